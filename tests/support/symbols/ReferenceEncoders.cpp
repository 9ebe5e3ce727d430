#include "support/symbols/ReferenceEncoders.h"

#include <dmtx.h>
#include <qrencode.h>

#include <memory>
#include <stdexcept>

namespace Veltrane::Testing
{
namespace
{

constexpr int kEcc200SizeCount = 30;

template <class IsInk>
ModulePattern MakePattern(int columns, int rows, IsInk isInk)
{
    ModulePattern pattern(columns, rows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            pattern.Set(column, row, isInk(column, row));
    return pattern;
}

template <class Object, class Deleter>
std::unique_ptr<Object, Deleter> Own(Object* object, Deleter deleter, const char* failure)
{
    if (!object)
        throw std::runtime_error(failure);
    return {object, deleter};
}

const unsigned char* BytesOf(const std::string& data)
{
    return reinterpret_cast<const unsigned char*>(data.data());
}

/// Both encoders number the sizes in the order of the standard, libdmtx from 0 and zint from 1.
int Ecc200SizeIndex(int rows, int columns)
{
    for (int index = 0; index < kEcc200SizeCount; ++index)
        if (dmtxGetSymbolAttribute(DmtxSymAttribSymbolRows, index) == rows &&
            dmtxGetSymbolAttribute(DmtxSymAttribSymbolCols, index) == columns)
            return index;
    throw std::runtime_error("no such ECC 200 size");
}

} // namespace

ModulePattern EncodeWithZint(int symbology, const std::string& data, const ZintOptions& options)
{
    const auto symbol = Own(ZBarcode_Create(), ZBarcode_Delete, "zint: no memory");
    symbol->symbology = symbology;
    symbol->option_1 = options.option1;
    symbol->option_2 = options.option2;
    symbol->option_3 = options.option3;
    symbol->input_mode = options.inputMode;
    symbol->eci = options.eci;
    symbol->structapp.index = options.sequence.index;
    symbol->structapp.count = options.sequence.count;
    if (ZBarcode_Encode(symbol.get(), BytesOf(data), static_cast<int>(data.size())) >= ZINT_ERROR)
        throw std::runtime_error(std::string("zint: ") + symbol->errtxt);
    return MakePattern(symbol->width, symbol->rows,
                       [&](int column, int row) { return symbol->encoded_data[row][column / 8] >> column % 8 & 1; });
}

ModulePattern EncodeDataMatrix(const std::string& data, int rows, int columns)
{
    return EncodeWithZint(BARCODE_DATAMATRIX, data, {.option2 = Ecc200SizeIndex(rows, columns) + 1});
}

ModulePattern EncodeWithDmtx(const std::string& data, DmtxEncodation encodation, int rows, int columns)
{
    constexpr int kSchemes[] = {DmtxSchemeAscii, DmtxSchemeC40,     DmtxSchemeText,
                                DmtxSchemeX12,   DmtxSchemeEdifact, DmtxSchemeBase256};
    const auto encoder = Own(
        dmtxEncodeCreate(), [](DmtxEncode* object) { dmtxEncodeDestroy(&object); }, "libdmtx: no memory");
    dmtxEncodeSetProp(encoder.get(), DmtxPropScheme, kSchemes[static_cast<int>(encodation)]);
    dmtxEncodeSetProp(encoder.get(), DmtxPropSizeRequest,
                      rows > 0 ? Ecc200SizeIndex(rows, columns) : DmtxSymbolSquareAuto);
    dmtxEncodeSetProp(encoder.get(), DmtxPropModuleSize, 1);
    dmtxEncodeSetProp(encoder.get(), DmtxPropMarginSize, 0);
    std::vector<unsigned char> bytes(data.begin(), data.end());
    if (dmtxEncodeDataMatrix(encoder.get(), static_cast<int>(bytes.size()), bytes.data()) != DmtxPass)
        throw std::runtime_error("libdmtx refuses the data");

    DmtxImage* image = encoder->image;
    return MakePattern(image->width, image->height, [&](int column, int row) {
        int value = 0;
        dmtxImageGetPixelValue(image, column, image->height - 1 - row, 0, &value); // its rows count from the bottom
        return value == 0;
    });
}

ModulePattern EncodeWithQrEncode(const std::vector<QrSegment>& segments, const QrOptions& options)
{
    constexpr QRencodeMode kModes[] = {QR_MODE_NUM, QR_MODE_AN, QR_MODE_8, QR_MODE_KANJI};
    const auto level = static_cast<QRecLevel>(options.level);
    const auto input = Own((options.micro ? QRinput_newMQR : QRinput_new2)(options.version, level), QRinput_free,
                           "qrencode refuses the version or the level");
    for (const QrSegment& segment : segments)
        if (QRinput_append(input.get(), kModes[static_cast<int>(segment.mode)], static_cast<int>(segment.data.size()),
                           BytesOf(segment.data)) != 0)
            throw std::runtime_error("qrencode refuses a segment");

    const auto code = Own(QRcode_encodeInput(input.get()), QRcode_free, "qrencode refuses the data");
    return MakePattern(code->width, code->width,
                       [&](int column, int row) { return code->data[row * code->width + column] & 1; });
}

} // namespace Veltrane::Testing
