// The bar code reader on arbitrary pixels, searching for the symbol and with it in place.

#include "barcode/EBarCode.h"
#include "support/FuzzInput.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::Fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const EImageBW8 image = AsImage({data, size});
    for (const bool knownLocation : {false, true})
    {
        EBarCode reader;
        reader.SetAdditionalSymbologies(ESymbologies_Additional);
        reader.SetKnownLocation(knownLocation);
        Refusing([&] { reader.Read(&image); });
    }
    return 0;
}
