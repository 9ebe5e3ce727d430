#include "Readers.h"

#include <dmtx.h>
#include <zbar.h>

#include <algorithm>
#include <map>

namespace Veltrane::ReadRates
{
namespace
{

std::map<CodeKind, ReadFunction>& Registry()
{
    static std::map<CodeKind, ReadFunction> readers;
    return readers;
}

std::vector<unsigned char> PackedPixels(const Ambrix::EROIBW8& image)
{
    std::vector<unsigned char> pixels;
    for (int y = 0; y < image.GetHeight(); ++y)
        pixels.insert(pixels.end(), image.PixelAt(0, y), image.PixelAt(0, y) + image.GetWidth());
    return pixels;
}

Payloads ScanWithZBar(const Ambrix::EROIBW8& image, const std::vector<zbar::zbar_symbol_type_t>& types)
{
    zbar::ImageScanner scanner;
    scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    for (const zbar::zbar_symbol_type_t type : types)
        scanner.set_config(type, zbar::ZBAR_CFG_ENABLE, 1);

    const std::vector<unsigned char> pixels = PackedPixels(image);
    zbar::Image scanned(image.GetWidth(), image.GetHeight(), "Y800", pixels.data(), pixels.size());
    scanner.scan(scanned);
    Payloads payloads;
    for (auto symbol = scanned.symbol_begin(); symbol != scanned.symbol_end(); ++symbol)
        payloads.push_back(symbol->get_data());
    return payloads;
}

// Like ours, it looks only for the image's own symbology. As EAN 13 it presents UPC with 13 digits.
Payloads ReadBarCodes(Ambrix::EROIBW8& image, const std::string& symbology)
{
    using namespace zbar;
    static const std::map<std::string, std::vector<zbar_symbol_type_t>> kTypes{
        {"Codabar", {ZBAR_CODABAR}},
        {"Code128", {ZBAR_CODE128}},
        {"Code39", {ZBAR_CODE39}},
        {"Code39Ext", {ZBAR_CODE39}},
        {"Code93", {ZBAR_CODE93}},
        {"DataBar", {ZBAR_DATABAR}},
        {"DataBarExpanded", {ZBAR_DATABAR_EXP}},
        {"EAN8", {ZBAR_EAN8}},
        {"ITF", {ZBAR_I25}},
        {std::string(kNoSymbology), {ZBAR_EAN13, ZBAR_CODE128}}};
    const auto found = kTypes.find(symbology);
    return ScanWithZBar(image, found != kTypes.end() ? found->second : std::vector{ZBAR_EAN13});
}

Payloads ReadQRCodes(Ambrix::EROIBW8& image, const std::string&)
{
    return ScanWithZBar(image, {zbar::ZBAR_QRCODE});
}

// Like ours, it stops at the first symbol that it decodes.
Payloads ReadMatrixCode(Ambrix::EROIBW8& image, const std::string&)
{
    constexpr int kGroupSeparator = 29;
    constexpr int kSmallestSymbolSide = 8;
    if (std::min(image.GetWidth(), image.GetHeight()) < kSmallestSymbolSide)
        return {}; // libdmtx aborts on the tiniest images

    std::vector<unsigned char> pixels = PackedPixels(image);
    DmtxImage* source = dmtxImageCreate(pixels.data(), image.GetWidth(), image.GetHeight(), DmtxPack8bppK);
    DmtxDecode* decoder = dmtxDecodeCreate(source, 1);
    dmtxDecodeSetProp(decoder, DmtxPropFnc1, kGroupSeparator);

    Payloads payloads;
    DmtxTime deadline = dmtxTimeAdd(dmtxTimeNow(), kMatrixCodeTimeOutMs);
    while (DmtxRegion* region = payloads.empty() ? dmtxRegionFindNext(decoder, &deadline) : nullptr)
    {
        if (DmtxMessage* message = dmtxDecodeMatrixRegion(decoder, region, DmtxUndefined))
        {
            const bool gs1 = message->outputIdx > 0 && message->output[0] == kGroupSeparator;
            payloads.emplace_back(message->output + (gs1 ? 1 : 0), message->output + message->outputIdx);
            dmtxMessageDestroy(&message);
        }
        dmtxRegionDestroy(&region);
    }
    dmtxDecodeDestroy(&decoder);
    dmtxImageDestroy(&source);
    return payloads;
}

} // namespace

Registration::Registration(CodeKind kind, ReadFunction read)
{
    Registry()[kind] = read;
}

ReadFunction OurReader(CodeKind kind)
{
    return Registry()[kind];
}

ReadFunction PeerReader(CodeKind kind)
{
    return kind == CodeKind::BarCode ? ReadBarCodes : kind == CodeKind::QRCode ? ReadQRCodes : ReadMatrixCode;
}

} // namespace Veltrane::ReadRates
