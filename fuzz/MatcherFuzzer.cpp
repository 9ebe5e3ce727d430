// A matcher's file, which holds its settings and the learnt pattern, then a search with what it holds on a small
// image. A file may hold any range, step or count that the setters take: the search must still end soon, or refuse.

#include "core/ESerializer.h"
#include "matching/EMatcher.h"
#include "support/FuzzInput.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::Fuzzing;

namespace
{

/// A pattern of squares, 48 x 48 pixels, in grey and in colour.
template <class Image>
Image MakeScene()
{
    Image image(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            for (int c = 0; c < image.GetPlanesPerPixel(); ++c)
                image.GetPixelPtr(x, y)[c] = static_cast<uint8_t>(((x / 6 + y / 6) % 2) * 160 + 40 + 10 * c);
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const EImageBW8 grey = MakeScene<EImageBW8>();
    static const EImageC24 colour = MakeScene<EImageC24>();
    EMemorySerializer file(std::string(reinterpret_cast<const char*>(data), size));
    EMatcher matcher;
    Refusing([&] { matcher.Load(&file); });
    if (!matcher.GetPatternLearnt())
        return 0;
    Refusing([&] {
        if (matcher.GetPatternPixelType() == EImageType_BW8)
            matcher.Match(&grey);
        else
            matcher.Match(&colour);
    });
    return 0;
}
