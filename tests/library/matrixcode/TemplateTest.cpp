#include "matrixcode/EMatrixCodeReader.h"

#include "core/ESerializer.h"
#include "support/Images.h"
#include "support/TemporaryFolder.h"
#include "support/symbols/ReferenceEncoders.h"
#include "support/symbols/SymbolRenderer.h"

#include <gmock/gmock.h>

#include <bit>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;
using testing::ElementsAre;

namespace
{

// In the template of a new reader.
constexpr size_t kFirstSizeOffset = 16, kLastModeOffset = 308, kTimeOutOffset = 312;

std::string TemplateOf(EMatrixCodeReader& reader)
{
    EMemorySerializer writer;
    reader.Serialize(writer);
    return writer.GetBytes();
}

std::string FreshTemplate()
{
    EMatrixCodeReader reader;
    return TemplateOf(reader);
}

EError Load(EMatrixCodeReader& reader, const std::string& bytes)
{
    EMemorySerializer serializer(bytes);
    return ErrorOf([&] { reader.Load(&serializer); });
}

template <class... Numbers>
std::string Fields(Numbers... numbers)
{
    return (std::string(std::bit_cast<std::array<char, 4>>(numbers).data(), 4) + ...);
}

} // namespace

TEST(MatrixCodeSearchParams, HoldOnlyValuesOfTheirEnumerations)
{
    MatrixCodeSearchParams params;
    params.RemoveFamily(EFamily_ECC050);
    params.RemoveFamily(EFamily_Unknown);
    params.Families.RemoveAt(0);
    params.AddFamily(EFamily_ECC200);
    params.AddFamily(EFamily_ECC000);
    EXPECT_ERROR(params.AddFamily(6), EError_Parameter1OutOfRange);
    EXPECT_ERROR(params.AddLogicalSize(-1), EError_Parameter1OutOfRange);
    EXPECT_ERROR(params.Contrasts.Resize(3, 2), EError_Parameter1OutOfRange);
    EXPECT_ERROR(params.Families.RemoveAt(-1), EError_Parameter1OutOfRange);
    EXPECT_THAT(params.Families, ElementsAre(2, 3, 4, 5, 0));
    params.AddFamily(EFamily_Unknown);
    EXPECT_THAT(params.Families, ElementsAre(0, 1, 2, 3, 4, 5));
}

TEST(MatrixCodeSettings, KeepTheirValueWhenOneIsOutOfRange)
{
    EMatrixCodeReader reader;
    EXPECT_ERROR(reader.SetMaxSkew(1.01f), EError_Parameter1OutOfRange);
    EXPECT_ERROR(reader.SetMaxHeightWidthRatio(5.5f), EError_Parameter1OutOfRange);
    EXPECT_ERROR(reader.SetMinCandidateProba(NAN), EError_Parameter1OutOfRange);
    EXPECT_ERROR(reader.SetLearnMaskElement(LearnParam(4), false), EError_Parameter1OutOfRange);
    EXPECT_EQ(TemplateOf(reader), FreshTemplate());
}

TEST(MatrixCodeTemplate, HasItsFixedLayout)
{
    const std::string bytes = FreshTemplate();
    ASSERT_EQ(bytes.size(), 376u);
    EXPECT_EQ(bytes.substr(0, 12), "\xD0\xBF\x10\x7F\1\1\1\1\xD0\xBE\x10\x7E");
    EXPECT_EQ(bytes.substr(12, 12), Fields(51, 0, 1));
    EXPECT_EQ(bytes.substr(kLastModeOffset),
              Fields(8, -1, 30, 10, 6, 2, 0, 3, 2, 4, 4, 3.85f, 0.955f, 0.4f, 0.f, 2.f, 1.f));
}

TEST(MatrixCodeTemplate, CarriesWhatWasLearntToAnotherReader)
{
    const EImageBW8 rectangle = RenderSymbol(EncodeDataMatrix("long", 12, 26)).image;
    const EImageBW8 square = RenderSymbol(EncodeDataMatrix("square", 16, 16), {.scale = 4}).image;
    EMatrixCodeReader learner;
    learner.Learn(&rectangle);
    learner.SetLearnMaskElement(LearnParam_Family, false);
    learner.LearnMore(&rectangle);
    learner.SetComputeGrading(true);
    learner.SetMaxHeightWidthRatio(5);

    const TemporaryFolder folder;
    SaveToFile(folder.File("model.MX2"), [&](ESerializer& file) { learner.Serialize(file); });
    EMatrixCodeReader reader;
    EXPECT_ERROR(reader.Load(folder.File("missing.MX2")), EError_CouldNotOpenFile);
    reader.Load(folder.File("model.MX2"));
    EXPECT_EQ(TemplateOf(reader), TemplateOf(learner));
    EXPECT_THAT(reader.GetSearchParams().Families, ElementsAre(EFamily_ECC200, EFamily_ECC200));
    EXPECT_EQ(reader.Read(&rectangle).GetDecodedString(), "long");
    EXPECT_NE(ErrorOf([&] { reader.Read(&square); }), EError_Ok);
}

TEST(MatrixCodeTemplate, OldVersionsKeepTheReadersTimeOut)
{
    for (const uint32_t version : {0, 1, 2, 15})
    {
        std::string bytes = FreshTemplate().erase(kTimeOutOffset, 4);
        bytes.replace(0, 4, Fields(0xBFD0 | version << 16 | (0xD0 ^ 0xBF ^ version) << 24));
        if (version <= 1)
            bytes.insert(kTimeOutOffset + 16, Fields(-4, 77, -4, 99));
        EMatrixCodeReader reader;
        reader.SetTimeOut(1234);
        reader.SetNominalPrintGrowth(7);
        EXPECT_EQ(Load(reader, bytes), EError_Ok) << version;
        EXPECT_EQ(TemplateOf(reader), FreshTemplate().replace(kTimeOutOffset, 4, Fields(1234))) << version;
    }
}

TEST(MatrixCodeTemplate, ABadOneChangesNothing)
{
    EMatrixCodeReader reader;
    reader.SetLearnMaskElement(LearnParam_LogicalSize, false);
    reader.GetSearchParams().RemoveLogicalSize(ELogicalSize_9x9);
    reader.SetTimeOut(5);
    const std::string before = TemplateOf(reader), fresh = FreshTemplate();

    for (size_t length = 0; length < fresh.size(); ++length)
        EXPECT_EQ(Load(reader, fresh.substr(0, length)), EError_FileErrorWhileReading) << length;

    const auto setting = [](int index) { return kTimeOutOffset + 4 * index; };
    const std::tuple<size_t, std::string, EError> damages[] = {
        {0, "E", EError_BadFileFormat},
        {2, "\x11\x7E", EError_UnsupportedFileVersion},
        {11, "x", EError_BadFileFormat},
        {12, Fields(0x7FFFFFFF), EError_FileErrorWhileReading},
        {kFirstSizeOffset, Fields(51), EError_BadFileFormat},
        {kLastModeOffset, Fields(9), EError_BadFileFormat},
        {setting(1), Fields(-1), EError_BadFileFormat}, // a kernel size
        {setting(3), Fields(0), EError_BadFileFormat},  // the pyramid levels
        {setting(9), Fields(-4), EError_BadFileFormat}, // the shift steps
        {setting(11), Fields(NAN), EError_BadFileFormat}};
    for (const auto& [offset, bytes, error] : damages)
        EXPECT_EQ(Load(reader, std::string(fresh).replace(offset, bytes.size(), bytes)), error) << offset;
    EXPECT_EQ(TemplateOf(reader), before);
}

TEST(MatrixCodeTemplate, ExtremeSettingsStillRead)
{
    const EImageBW8 image = RenderSymbol(EncodeDataMatrix("far", 16, 16), {.width = 320, .height = 310}).image;
    for (const std::string& pyramid : {Fields(1, INT32_MAX), Fields(INT32_MAX, 0)})
    {
        EMatrixCodeReader reader;
        const std::string settings = Fields(INT32_MAX, INT32_MIN) + pyramid + Fields(0, INT32_MAX, INT32_MAX, 0, 0);
        ASSERT_EQ(Load(reader, FreshTemplate().replace(kTimeOutOffset + 4, settings.size(), settings)), EError_Ok);
        reader.GetSearchParams().PreprocessingModes = {5, 1};
        EXPECT_EQ(reader.Read(&image).GetDecodedString(), "far");
    }
}
