#include "Readers.h"
#include "qrcode/QRCode.h"

namespace Veltrane::ReadRates
{
namespace
{

using namespace Ambrix;

std::string MessageOf(const EQRCode& code)
{
    std::string message;
    for (const EQRCodeDecodedStreamPart& part : code.GetDecodedStream().GetParts())
        message.append(part.GetData().begin(), part.GetData().end());
    return message;
}

/// In the modes that g_qrModes names.
Payloads ReadQRCodes(EROIBW8& image, const std::string&)
{
    EQRCodeReader reader;
    reader.SetPerspectiveMode(g_qrModes == QRModes::Improved ? EQRCodePerspectiveMode_Improved
                                                             : EQRCodePerspectiveMode_Basic);
    std::vector<EQRCode> codes = reader.Read(image);
    if (codes.empty() && g_qrModes == QRModes::BasicThenImproved)
    {
        reader.SetPerspectiveMode(EQRCodePerspectiveMode_Improved);
        codes = reader.Read();
    }

    Payloads payloads;
    for (const EQRCode& code : codes)
        payloads.push_back(MessageOf(code));
    return payloads;
}

const Registration registration(CodeKind::QRCode, ReadQRCodes);

} // namespace

QRModes g_qrModes = QRModes::BasicThenImproved;

} // namespace Veltrane::ReadRates
