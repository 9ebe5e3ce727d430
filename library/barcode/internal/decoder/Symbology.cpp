#include "barcode/internal/decoder/Symbology.h"

#include "barcode/internal/decoder/CharacterTables.h"

#include <algorithm>

namespace Veltrane::Ambrix
{
namespace BarCodes
{
namespace
{

std::vector<Symbology> MakeSymbologies()
{
    using enum Informative;
    using Patterns = std::vector<std::string_view>;
    constexpr auto kWide = WidthModel::NarrowWide, kGaps = WidthModel::NarrowWideWithGaps,
                   kModules = WidthModel::Modules;

    const CharacterTables& t = GetCharacterTables();
    const std::span code39(t.code39), eanOdd = std::span(t.ean).first(10);
    const Patterns codabar{"11VV1V1", "1V1V11V", "111V1VV", "111VVV1"}, start128{"211412", "211214", "211232"};
    const Patterns star{"1V11V1V11"}, guard{"111"}, plesseyStops{"2", "211212212"};

    // clang-format off
    return {
        {ESymbologies_AdsAnker,          "ADS Anker",            kModules, Both,   {"21211221"},     plesseyStops,    t.msi},
        {ESymbologies_Bc412,             "BC 412",               kModules, Both,   {"12"},           {"111"},         t.bc412},
        {ESymbologies_BinaryCode,        "Binary Code",          kWide,    Bars,   {},               {},              {}},
        {ESymbologies_Codabar,           "Codabar",              kGaps,    Both,   codabar,          codabar,         t.codabar},
        {ESymbologies_Code11,            "Code 11",              kGaps,    Both,   {"11VV1"},        {"11VV1"},       t.code11},
        {ESymbologies_Code128,           "Code 128",             kModules, Both,   start128,         {"2331112"},     t.code128},
        {ESymbologies_Code25Datalogic,   "Code 2/5 Datalogic",   kGaps,    Both,   {"111"},          {"V11"},         t.twoOfFive},
        {ESymbologies_Code25Matrix,      "Code 2/5 Matrix",      kGaps,    Both,   {"W1111"},        {"W1111"},       t.twoOfFive},
        {ESymbologies_Code25Industry,    "Code 2/5 Industry",    kGaps,    Bars,   {"V1V11"},        {"V111V"},       t.twoOfFiveSpaced},
        {ESymbologies_Code25Iata,        "Code 2/5 IATA",        kGaps,    Bars,   {"111"},          {"V11"},         t.twoOfFiveSpaced},
        {ESymbologies_Code25Compressed,  "Code 2/5 Compressed",  kGaps,    Both,   {"V1V"},          {"1VV"},         t.twoOfFiveCompressed},
        {ESymbologies_Code25Interleaved, "Code 2/5 Interleaved", kWide,    Both,   {"1111"},         {"V11"},         t.twoOfFive},
        {ESymbologies_Code25Inverted,    "Code 2/5 Inverted",    kGaps,    Spaces, {"1V1V11"},       {"V111V1"},      t.twoOfFiveSpaced},
        {ESymbologies_Code32,            "Code 32",              kGaps,    Both,   star,             star,            code39.first(33)},
        {ESymbologies_Code39,            "Code 39",              kGaps,    Both,   star,             star,            code39},
        {EESymbologies_Code39Extended,   "Code 39 Extended",     kGaps,    Both,   star,             star,            code39},
        {EESymbologies_Code39Reduced,    "Code 39 Reduced",      kGaps,    Both,   star,             star,            code39.first(37)},
        {ESymbologies_Code93,            "Code 93",              kModules, Both,   {"111141"},       {"1111411"},     t.code93},
        {EESymbologies_Code93Extended,   "Code 93 Extended",     kModules, Both,   {"111141"},       {"1111411"},     t.code93},
        {ESymbologies_CodeBcdMatrix,     "Code BCD Matrix",      kWide,    Both,   {"11VV11"},       {"11VV1"},       t.bcdMatrix},
        {ESymbologies_CodeCip,           "Code C.I.P.",          kGaps,    Both,   star,             star,            code39.first(11)},
        {ESymbologies_CodeStk,           "Code STK",             kGaps,    Both,   {},               {},              code39.first(10)},
        {ESymbologies_Ean128,            "EAN 128",              kModules, Both,   start128,         {"2331112"},     t.code128},
        {ESymbologies_Ean13,             "EAN 13",               kModules, Both,   guard,            guard,           t.ean},
        {ESymbologies_Ean8,              "EAN 8",                kModules, Both,   guard,            guard,           eanOdd},
        {ESymbologies_IbmDeltaDistanceA, "IBM Delta Distance A", kGaps,    Spaces, {"11111111111V"}, {"111111V1V1"},  t.ibmDelta},
        {ESymbologies_Msi,               "MSI",                  kModules, Both,   {"21"},           {"121"},         t.msi},
        {ESymbologies_Plessey,           "Plessey",              kModules, Both,   {"21211221"},     plesseyStops,    t.plessey},
        {ESymbologies_Telepen,           "Telepen",              kModules, Both,   {"111111111133"}, {"33111111111"}, t.telepen},
        {ESymbologies_UpcA,              "UPC A",                kModules, Both,   guard,            guard,           eanOdd},
        {ESymbologies_UpcE,              "UPC E",                kModules, Both,   guard,            {"111111"},      t.ean},
        {ESymbologies_Code13,            "Code 13",              kGaps,    Both,   {"VV111"},        {"VV111"},       t.code13},
        {ESymbologies_Rss14,             "RSS-14",               kModules, Both,   {"1"},            {"11"},          {}},
        {EESymbologies_Rss14Limited,     "RSS-14 Limited",       kModules, Both,   {"1"},            {"11"},          {}},
        {EESymbologies_Rss14Expanded,    "RSS-14 Expanded",      kModules, Both,   {"1"},            {"1"},           {}},
    };
    // clang-format on
}

} // namespace

std::span<const Symbology> AllSymbologies()
{
    static const std::vector<Symbology> all = MakeSymbologies();
    return all;
}

const Symbology* FindSymbology(uint32_t id)
{
    const std::span<const Symbology> all = AllSymbologies();
    const auto found = std::ranges::find(all, id, &Symbology::id);
    return found == all.end() ? nullptr : &*found;
}

} // namespace BarCodes

std::string GetBarCodeSymbologyName(uint32_t symbology)
{
    const BarCodes::Symbology* found = BarCodes::FindSymbology(symbology);
    return found ? std::string(found->name) : "";
}

} // namespace Veltrane::Ambrix
