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

/// The basic perspective mode and, if that reads nothing, the improved one.
Payloads ReadQRCodes(EROIBW8& image, const std::string&)
{
    EQRCodeReader reader;
    std::vector<EQRCode> codes = reader.Read(image);
    if (codes.empty())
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
} // namespace Veltrane::ReadRates
