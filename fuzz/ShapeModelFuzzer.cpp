// A model file of shapes and gauges below a world shape, then what a user does with it: measure it on an image and
// draw it in every mode. A file may hold any size, tolerance or step, which the gauges take as they are: measuring
// and drawing must still end soon, or refuse with an error.

#include "core/drawing/EGDIDrawAdapter.h"
#include "core/drawing/ImageDC.h"
#include "shapes/EWorldShape.h"
#include "support/FuzzInput.h"

#include <cmath>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Fuzzing;

namespace
{

/// A bright disc of radius 20 on a dark ground, in the middle of 64 x 64 pixels.
EImageBW8 MakeScene()
{
    EImageBW8 image(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            *image.PixelAt(x, y) = std::hypot(x - 32, y - 32) < 20 ? 200 : 40;
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const EImageBW8 scene = MakeScene();
    const std::string path = AsFile({data, size});
    EWorldShape world;
    Refusing([&] { world.Load(path); });
    Refusing([&] { world.Process(&scene, true); });

    EImageBW8 canvas(64, 64);
    for (int mode = EDrawingMode_Nominal; mode <= EDrawingMode_FilteredPoints; ++mode)
        Refusing([&] {
            std::unique_ptr<DeviceContext> context = Zarn::CreateImageDC(&canvas);
            EGDIDrawAdapter adapter(*context);
            world.Draw(&adapter, static_cast<EDrawingMode>(mode), true);
        });
    return 0;
}
