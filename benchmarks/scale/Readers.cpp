#include "Scale.h"

#include "barcode/BarCode.h"
#include "matrixcode/EMatrixCodeReader.h"
#include "qrcode/QRCode.h"

#include <zbar.h>

#include <memory>

namespace Veltrane::Scale
{
namespace
{

using namespace Ambrix;

Prepare QRCodes(EQRCodePerspectiveMode mode)
{
    return [mode](const EImageBW8& scene) -> Run {
        auto reader = std::make_shared<EQRCodeReader>();
        reader->SetPerspectiveMode(mode);
        return [&scene, reader] { reader->Read(scene); };
    };
}

/// The peer is given the pixels as it wants them beforehand, and so is timed on its search alone.
Prepare ZBar(bool isQRCode)
{
    return [isQRCode](const EImageBW8& scene) -> Run {
        auto scanner = std::make_shared<zbar::ImageScanner>();
        scanner->set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, isQRCode ? 0 : 1);
        scanner->set_config(zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, isQRCode ? 1 : 0);
        auto pixels = std::make_shared<std::vector<unsigned char>>(PackedPixels(scene));
        const unsigned width = static_cast<unsigned>(scene.GetWidth()),
                       height = static_cast<unsigned>(scene.GetHeight());
        return [scanner, pixels, width, height] {
            zbar::Image image(width, height, "Y800", pixels->data(), pixels->size());
            scanner->scan(image);
        };
    };
}

/// Finding nothing is a failure to these readers, and what the cases expect.
void ReadingNothing(const std::function<void()>& read)
{
    try
    {
        read();
    }
    catch (const EException&)
    {
    }
}

Run BarCodes(const EImageBW8& scene)
{
    auto reader = std::make_shared<EBarCode>();
    return [&scene, reader] {
        std::string text;
        ReadingNothing([&] { reader->Read(&scene, text); });
    };
}

/// With no time-out, as a user starts: a read of noise tries everything.
Run MatrixCodes(const EImageBW8& scene)
{
    auto reader = std::make_shared<EMatrixCodeReader>();
    return [&scene, reader] { ReadingNothing([&] { reader->Read(&scene); }); };
}

const Cases cases = {
    {"qr/basic-noise", Input::Noise, QRCodes(EQRCodePerspectiveMode_Basic), ZBar(true)},
    {"qr/improved-noise", Input::Noise, QRCodes(EQRCodePerspectiveMode_Improved), ZBar(true)},
    {"barcode/noise", Input::Noise, BarCodes, ZBar(false)},
    {"matrix/noise", Input::Noise, MatrixCodes, {}, 1, true},
    {"matrix/photo", Input::Photo, MatrixCodes, {}, 1, true},
};

} // namespace
} // namespace Veltrane::Scale
