// The bitmap that a paste takes from the clipboard.

#include "documents/Dib.h"
#include "support/FuzzInput.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::Fuzzing;
using Veltrane::TalvekStudio::Dib;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<Dib> picture = Dib::Parse(std::vector<uint8_t>(data, data + size));
    if (!picture)
        return 0;
    if (picture->IsGrey())
    {
        EImageBW8 image(picture->GetWidth(), picture->GetHeight());
        picture->CopyTo(image);
    }
    else
    {
        EImageC24 image(picture->GetWidth(), picture->GetHeight());
        picture->CopyTo(image);
    }
    return 0;
}
