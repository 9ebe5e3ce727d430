// The QR code reader on arbitrary pixels, in both perspective modes. A read of an image throws nothing: whatever
// escapes it is a fault, and ends the run.

#include "qrcode/EQRCodeReader.h"
#include "support/FuzzInput.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::Fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const EImageBW8 image = AsImage({data, size});
    for (const EQRCodePerspectiveMode mode : {EQRCodePerspectiveMode_Basic, EQRCodePerspectiveMode_Improved})
    {
        EQRCodeReader reader;
        reader.SetPerspectiveMode(mode);
        reader.Read(image);
    }
    return 0;
}
