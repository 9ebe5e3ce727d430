// Calls that a careless caller makes: each is refused at once, with the library's error and a message that says why.

#include "imaging/Imaging.h"

#include "support/Images.h"
#include "support/Refusals.h"

#include <climits>
#include <cmath>
#include <limits>

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;
using namespace ZarnImage;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

Math::Kernel1D KernelWith(float coefficient)
{
    Math::Kernel1D kernel(2);
    kernel.Coefficient(0) = 1;
    kernel.Coefficient(1) = coefficient;
    return kernel;
}

EHitAndMissKernel HitAndMissWith(std::initializer_list<EHitAndMissValue> values)
{
    EHitAndMissKernel kernel(1, 1);
    int x = -1;
    for (const EHitAndMissValue value : values)
        kernel.SetValue(x++, 0, value);
    return kernel;
}

TEST(Misuse, KernelsDetectorsLookupsAndWarpsRefuseWhatHasNoMeaning)
{
    EImageBW8 image = RandomImage(16, 16), result(16, 16);
    EImageBW16 tableX, tableY;
    const auto canny = [&](auto set) {
        ECannyEdgeDetector detector;
        set(detector);
        detector.Apply(image, result);
    };
    const auto harris = [&](auto set) {
        EHarrisCornerDetector detector;
        set(detector);
        EHarrisInterestPoints points;
        detector.Apply(image, points);
    };
    const auto warp = [&](float centre, float lastRadius, float firstRadius, float endAngle) {
        SetCircleWarp(centre, 8, 4, lastRadius, firstRadius, 16, 0, endAngle, &tableX, &tableY);
    };
    const auto convolve = [&](int rectifier) {
        EKernel kernel(EKernelType_Lowpass1);
        kernel.SetRectifier(static_cast<EKernelRectifier>(rectifier));
        ConvolKernel(&image, &result, &kernel);
    };
    const auto hitAndMiss = [&](std::initializer_list<EHitAndMissValue> values) {
        HitAndMiss(&image, &result, HitAndMissWith(values));
    };
    EColorLookup lookup;

    ExpectRefusals({
        {"GaussianKernel(1, 100, 0.01)", [] { Math::GaussianKernel(1, 100, 0.01f); }, EError_Parameter2OutOfRange,
         "order 100"},
        {"GaussianKernel(1, 10^8, 0.01)", [] { Math::GaussianKernel(1, 100'000'000, 0.01f); },
         EError_Parameter2OutOfRange},
        {"GaussianKernel(1, UINT_MAX, 0.01)", [] { Math::GaussianKernel(1, UINT_MAX, 0.01f); },
         EError_Parameter2OutOfRange},
        {"GaussianKernel(0.01, UINT_MAX, 0)", [] { Math::GaussianKernel(0.01f, UINT_MAX, 0); },
         EError_Parameter2OutOfRange},
        {"GaussianKernel(12, UINT_MAX, 0.01)", [] { Math::GaussianKernel(12, UINT_MAX, 0.01f); },
         EError_Parameter2OutOfRange},
        {"GaussianKernel(1, 0, NaN)", [] { Math::GaussianKernel(1, 0, kNaN); }, EError_Parameter3OutOfRange},
        {"GetIntegerCoefficients32 of NaN",
         [] {
             std::vector<int32_t> c;
             int s = 0;
             KernelWith(kNaN).GetIntegerCoefficients32(c, s);
         },
         EError_ParametersOutOfRange, "offset 1"},
        {"GetIntegerCoefficients16 of infinity",
         [] {
             std::vector<int16_t> c;
             int s = 0;
             KernelWith(-kInfinity).GetIntegerCoefficients16(c, s);
         },
         EError_ParametersOutOfRange, "not finite"},

        {"AdjustGainOffset(gain0 NaN)", [&] { lookup.AdjustGainOffset(EColorSystem_Yuv, kNaN, 0, 1, 0, 1, 0); },
         EError_Parameter2OutOfRange},
        {"AdjustGainOffset(offset2 infinite)",
         [&] { lookup.AdjustGainOffset(EColorSystem_Yuv, 1, 0, 1, 0, 1, kInfinity); }, EError_Parameter7OutOfRange},
        {"WhiteBalance(gain infinite)", [&] { lookup.WhiteBalance(kInfinity); }, EError_Parameter1OutOfRange},
        {"WhiteBalance(red infinite)", [&] { lookup.WhiteBalance(1, 1, kInfinity); }, EError_Parameter3OutOfRange},

        {"Canny SetLowThreshold(infinity)", [&] { ECannyEdgeDetector().SetLowThreshold(kInfinity); },
         EError_Parameter1OutOfRange},
        {"Canny SetHighThreshold(infinity)", [&] { ECannyEdgeDetector().SetHighThreshold(kInfinity); },
         EError_Parameter1OutOfRange},
        {"Canny thresholding mode 7",
         [&] { canny([](ECannyEdgeDetector& d) { d.SetThresholdingMode(ECannyThresholdingMode(7)); }); },
         EError_ParametersOutOfRange, "thresholding mode 7"},
        {"Canny thresholding mode -1",
         [&] { canny([](ECannyEdgeDetector& d) { d.SetThresholdingMode(ECannyThresholdingMode(-1)); }); },
         EError_ParametersOutOfRange, "thresholding mode -1"},
        {"Harris SetThreshold(infinity)", [&] { EHarrisCornerDetector().SetThreshold(kInfinity); },
         EError_Parameter1OutOfRange},
        {"Harris thresholding mode INT_MAX",
         [&] { harris([](EHarrisCornerDetector& d) { d.SetThresholdingMode(EHarrisThresholdingMode(INT_MAX)); }); },
         EError_ParametersOutOfRange, "thresholding mode 2147483647"},
        {"MaskImage mode 7", [] { MaskImage(EBW8(255), MaskImage::Mode(7)); }, EError_Parameter2OutOfRange},

        {"SetCircleWarp(first radius NaN)", [&] { warp(8, 2, kNaN, 90); }, EError_Parameter5OutOfRange},
        {"SetCircleWarp(last radius infinite)", [&] { warp(8, kInfinity, 6, 90); }, EError_Parameter4OutOfRange},
        {"SetCircleWarp(centre NaN)", [&] { warp(kNaN, 2, 6, 90); }, EError_Parameter1OutOfRange},
        {"SetCircleWarp(end angle infinite)", [&] { warp(8, 2, 6, -kInfinity); }, EError_Parameter8OutOfRange},

        {"ConvolKernel of rectifier 7", [&] { convolve(7); }, EError_ParametersOutOfRange, "rectifier 7"},
        {"ConvolKernel of rectifier -1", [&] { convolve(-1); }, EError_ParametersOutOfRange, "rectifier -1"},
        {"HitAndMiss of a foreground cell alone", [&] { hitAndMiss({EHitAndMissValue_Foreground}); },
         EError_EmptyMorphologicalKernel, "no background cell"},
        {"HitAndMiss of a background cell alone", [&] { hitAndMiss({EHitAndMissValue_Background}); },
         EError_EmptyMorphologicalKernel, "no foreground cell -"},
        {"HitAndMiss of cells 7 alone", [&] { hitAndMiss({EHitAndMissValue(7)}); }, EError_EmptyMorphologicalKernel,
         "no foreground cell and no background cell"},
    });
    EXPECT_TRUE(SamePixels(image, RandomImage(16, 16)));
}

TEST(Misuse, TheValuesNextToTheRefusedOnesStillWork)
{
    // A high order that a float still holds is built and normalised, as before.
    const Math::GaussianKernel derivative(2, 30, 0);
    float negative = 0, positive = 0;
    derivative.GetSignedSums(negative, positive);
    EXPECT_TRUE(std::ranges::all_of(derivative.GetCoefficients(), [](float c) { return std::isfinite(c); }));
    EXPECT_FLOAT_EQ(std::max(negative, positive), 1);

    // Tails that are 0 in a float stay 0 for any order, and the centre of a wide Gaussian reaches 0 soon.
    const Math::GaussianKernel wide(5000, UINT_MAX, 0);
    EXPECT_TRUE(std::ranges::all_of(wide.GetCoefficients(), [](float c) { return c == 0; }));

    ECannyEdgeDetector canny;
    canny.SetLowThreshold(0);
    canny.SetHighThreshold(2040);
    canny.SetThresholdingMode(ECannyThresholdingMode_Absolute);
    EImageBW8 image = RandomImage(16, 16), result(16, 16);
    canny.Apply(image, result);

    EColorLookup lookup;
    lookup.AdjustGainOffset(EColorSystem_Rgb, 0, 0, -1, 1, 1, 0);
    EImageBW16 tableX, tableY;
    SetCircleWarp(8, 8, 4, -2, 0, 16, -720, 720, &tableX, &tableY);
    EXPECT_EQ(tableX.GetWidth(), 16);
}

} // namespace
} // namespace Veltrane::Testing
