#include "imaging/Imaging.h"

#include "support/Mats.h"

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;
using namespace ZarnImage;

using GreyOperation = std::function<void(EROIBW8* source, EROIBW8* destination)>;

/// The neighbourhood and geometric operations, each with a destination of the source's size.
std::vector<std::pair<std::string, GreyOperation>> GreyOperations()
{
    static const EHitAndMissKernel hitAndMiss = [] {
        EHitAndMissKernel kernel(1, 1);
        kernel.SetValue(1, 1, EHitAndMissValue_Foreground);
        kernel.SetValue(0, 1, EHitAndMissValue_Background);
        return kernel;
    }();
    static EImageBW16 tableX(8, 8), tableY(8, 8);
    return {
        {"ConvolSobel", [](auto* s, auto* d) { ConvolSobel(s, d); }},
        {"ConvolGaussian", [](auto* s, auto* d) { ConvolGaussian(s, d, 4); }},
        {"ConvolUniform", [](auto* s, auto* d) { ConvolUniform(s, d, 7); }},
        {"ErodeBox", [](auto* s, auto* d) { ErodeBox(s, d, 2); }},
        {"DilateDisk", [](auto* s, auto* d) { DilateDisk(s, d, 3); }},
        {"OpenBox", [](auto* s, auto* d) { OpenBox(s, d, 1); }},
        {"WhiteTopHatDisk", [](auto* s, auto* d) { WhiteTopHatDisk(s, d, 2); }},
        {"MorphoGradientBox", [](auto* s, auto* d) { MorphoGradientBox(s, d, 1); }},
        {"HitAndMiss", [](auto* s, auto* d) { HitAndMiss(s, d, hitAndMiss); }},
        {"MinMax3x3Repeat", [](auto* s, auto* d) { MinMax3x3Repeat(s, d, 2, 0, true); }},
        {"MinMax3x3Open", [](auto* s, auto* d) { MinMax3x3Open(s, d, 2, 255, 0); }},
        {"MorphologicalRamp", [](auto* s, auto* d) { MorphologicalRamp(s, d, 3); }},
        {"ScaleRotate", [](auto* s, auto* d) { ScaleRotate(s, 4, 4, 4, 4, 1, 1, 30, d, 8); }},
        {"Register", [](auto* s, auto* d) { Register(s, d, 1, 1, 5, 2, 2, 2, 6, 4, 8, true); }},
        {"Shrink", [](auto* s, auto* d) { Shrink(s, d); }},
        {"Warp", [](auto* s, auto* d) { Warp(s, d, &tableX, &tableY); }},
        {"RenderRelief3D", [](auto* s, auto* d) { RenderRelief3D(s, d, 30, 20, 1, 1, 1, EDotMode_Pixel); }},
        {"Canny", [](auto* s, auto* d) { ECannyEdgeDetector().Apply(*s, *d); }},
    };
}

TEST(EntryChecks, ARoiPastItsImageIsRefusedBeforeAPixelIsTouched)
{
    for (const auto& entry : GreyOperations())
    {
        const auto& [name, operation] = entry;
        const GreyOperation call = operation;
        const EImageBW8 before = RandomImage(8, 8);
        EImageBW8 image = before, other = before;
        EROIBW8 outside(&image, 4, 4, 8, 8);
        EXPECT_ERROR(call(&outside, &other), EError_RoiOutsideImage) << name;
        EXPECT_ERROR(call(&other, &outside), EError_RoiOutsideImage) << name;
        EXPECT_TRUE(SamePixels(image, before) && SamePixels(other, before)) << name;
    }

    const EImageBW8 before = RandomImage(8, 8);
    EImageBW8 image = before;
    EROIBW8 outside(&image, 4, 4, 8, 8);
    EHarrisInterestPoints points;
    EXPECT_ERROR(EHarrisCornerDetector().Apply(outside, points), EError_RoiOutsideImage);
    EImageC24 color(8, 8);
    EROIC24 outsideColor(&color, 2, 2, 8, 8);
    EXPECT_ERROR(RenderColorCube3D(&outsideColor, &color, 30, 20, 1, 1, 1), EError_RoiOutsideImage);
    EXPECT_ERROR(ErodeBox(&outsideColor, &color, 1), EError_RoiOutsideImage);
}

TEST(EntryChecks, AnOverlappingDestinationGivesWhatACopyWouldGive)
{
    for (const auto& entry : GreyOperations())
    {
        const auto& [name, operation] = entry;
        const GreyOperation call = operation;
        if (name == "WhiteTopHatDisk" || name == "MorphologicalRamp" || name == "Shrink")
            continue;
        const EImageBW8 before = RandomImage(12, 12);
        EImageBW8 image = before, untouched = before, apart(8, 8);
        EROIBW8 source(&image, 1, 1, 8, 8), destination(&image, 3, 2, 8, 8), sourceApart(&untouched, 1, 1, 8, 8);
        call(&sourceApart, &apart);
        auto expected = before;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                expected.SetPixel(apart.GetPixel(x, y), x + 3, y + 2);
        call(&source, &destination);
        EXPECT_TRUE(SamePixels(image, expected)) << name;
    }
}

} // namespace
} // namespace Veltrane::Testing
