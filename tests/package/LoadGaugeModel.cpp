// Loads and runs a stored gauge model, in a program that links the shared library alone and names no gauge class.
// Usage: load_gauge_model MODEL_FILE

#include "shapes/EWorldShape.h"

#include <cstdio>

using namespace Veltrane::Ambrix;

int main(int, char** arguments)
{
    // The model has one gauge of each class, placed near a ring around (100, 100) or a square around (300, 100).
    EImageBW8 image(400, 200);
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const double radius = std::hypot(x - 100, y - 100);
            const bool isPart = (radius > 40 && radius < 70) || (std::abs(x - 300) < 50 && std::abs(y - 100) < 50);
            *image.PixelAt(x, y) = isPart ? 200 : 50;
        }

    EWorldShape world;
    world.Load(arguments[1]);
    world.Process(&image);
    for (EShape* gauge : world.GetDaughters())
        std::printf("%s %.0f %.0f, ", gauge->GetName().c_str(), gauge->GetFrame().X, gauge->GetFrame().Y);
    std::puts("done");
}
