// A font of the character reader; a reader that took one then reads.

#include "core/ESerializer.h"
#include "ocr/EOCR.h"
#include "support/FuzzInput.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::Fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EMemorySerializer file(std::string(reinterpret_cast<const char*>(data), size));
    EOCR ocr;
    bool loaded = false;
    Refusing([&] {
        ocr.Serialize(&file);
        loaded = true;
    });
    if (loaded)
    {
        EImageBW8 image(96, 48);
        for (int x = 20; x < 40; ++x)
            for (int y = 10; y < 38; ++y)
                *image.PixelAt(x, y) = 255;
        Refusing([&] { ocr.Recognize(&image, 16); });
    }
    return 0;
}
