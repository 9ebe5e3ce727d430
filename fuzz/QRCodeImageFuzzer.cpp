// The QR code reader on arbitrary pixels.

#include "qrcode/EQRCodeReader.h"
#include "support/FuzzInput.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::Fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const EImageBW8 image = AsImage({data, size});
    EQRCodeReader reader;
    Refusing([&] { reader.Read(image); });
    return 0;
}
