#include "imaging/Imaging.h"
#include "support/Images.h"

#include <set>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Ambrix::ZarnImage;
using namespace Veltrane::Testing;

namespace
{

constexpr int kSize = 8;

/// The ROIs that no operation may take, each with the errors that it may throw. Those without pixels also differ in
/// size from the other operands, so either error is right. The last one stands for an operand of another size.
template <class Pixel>
struct BadRois
{
    EImage<Pixel> empty;
    EImage<Pixel> otherSize{kSize, kSize + 1};
    EROI<Pixel> loose;
    EROI<Pixel> outside{&otherSize, 1, 0, kSize, kSize};

    struct Case
    {
        EROI<Pixel>* roi;
        std::set<EError> errors;
    };

    std::vector<Case> Cases(bool nullMeansNone)
    {
        const std::set<EError> noPixels = {EError_NoImageMemory, EError_ImageSizeMismatch};
        std::vector<Case> cases = {{&empty, noPixels},
                                   {&loose, noPixels},
                                   {&outside, {EError_RoiOutsideImage}},
                                   {&otherSize, {EError_ImageSizeMismatch}}};
        if (!nullMeansNone)
            cases.push_back({nullptr, {EError_NullPointer}});
        return cases;
    }
};

/// Runs an operation with each bad ROI in one place, and expects one of its errors and a destination that has not
/// changed. A mosaic that is not attached has no origin to place its colours by, and says so.
template <class Pixel, class Destination>
void ExpectRefusals(const std::string& name, EImage<Destination>& destination,
                    const std::function<void(EROI<Pixel>*)>& operation, bool nullMeansNone = false)
{
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the operation may write the destination
    const EImage<Destination> before = destination;
    BadRois<Pixel> rois;
    for (const auto& bad : rois.Cases(nullMeansNone))
    {
        const EError thrown = ErrorOf([&] { operation(bad.roi); });
        const bool isLooseMosaic = bad.roi == &rois.loose && thrown == EError_NoImageAncestor;
        EXPECT_TRUE(bad.errors.contains(thrown) || isLooseMosaic) << name << ": " << thrown;
        EXPECT_TRUE(SamePixels(destination, before)) << name;
    }
}

} // namespace

TEST(PointOperations, RefuseEveryBadRoiBeforeTheyWrite)
{
    const EImageBW8 grey = RandomImage(kSize, kSize, 1);
    const EImageC24 color = RandomImage<EC24>(kSize, kSize, 2);
    EImageBW8 greyOut = RandomImage(kSize, kSize, 3);
    EImageC24 colorOut = RandomImage<EC24>(kSize, kSize, 4);
    EBW8Vector levels;
    EC24Vector colors;
    EBWHistogramVector histogram;
    EColorLookup lookup;
    lookup.ConvertFromRgb(EColorSystem_Lab);
    float a = 0, b = 0, c = 0;

    using GreyRoi = EROIBW8*;
    using ColorRoi = EROIC24*;
    const std::vector<std::pair<std::string, std::function<void(GreyRoi)>>> greySources = {
        {"Threshold", [&](GreyRoi s) { Threshold(s, &greyOut, -4); }},
        {"DoubleThreshold", [&](GreyRoi s) { DoubleThreshold(s, &greyOut, 10, 20); }},
        {"GainOffset", [&](GreyRoi s) { GainOffset(s, &greyOut, 2, 1); }},
        {"Equalize", [&](GreyRoi s) { Equalize(s, &greyOut); }},
        {"Uniformize", [&](GreyRoi s) { Uniformize(s, 200, &grey, &greyOut); }},
        {"Uniformize reference", [&](GreyRoi r) { Uniformize(&grey, 200, r, 10, &grey, &greyOut); }},
        {"Uniformize dark reference", [&](GreyRoi r) { Uniformize(&grey, 200, &grey, 10, r, &greyOut); }},
        {"Convert to colour", [&](GreyRoi s) { Convert(s, &colorOut); }},
        {"SetComponent", [&](GreyRoi s) { ZarnColor::SetComponent(s, &colorOut, 1); }},
        {"BayerToC24", [&](GreyRoi s) { ZarnColor::BayerToC24(s, &colorOut); }},
        {"Oper with a colour image", [&](GreyRoi s) { Oper(EArithmeticLogicOperation_Add, s, &color, &colorOut); }},
    };
    for (const auto& [name, operation] : greySources)
    {
        ExpectRefusals<EBW8>(name, greyOut, operation);
        ExpectRefusals<EBW8>(name, colorOut, operation);
    }

    // A null mask is no mask.
    ExpectRefusals<EBW8>(
        "Histogram under a mask", greyOut, [&](GreyRoi m) { Histogram(&grey, m, &histogram); }, true);
    ExpectRefusals<EBW8>(
        "PixelAverage under a mask", greyOut, [&](GreyRoi m) { PixelAverage(&color, m, a, b, c); }, true);

    const std::vector<std::pair<std::string, std::function<void(ColorRoi)>>> colorSources = {
        {"Convert to grey", [&](ColorRoi s) { Convert(s, &greyOut); }},
        {"GetComponent", [&](ColorRoi s) { ZarnColor::GetComponent(s, &greyOut, 0); }},
        {"C24ToBayer", [&](ColorRoi s) { ZarnColor::C24ToBayer(s, &greyOut); }},
        {"Colour threshold", [&](ColorRoi s) { Threshold(s, &greyOut, EC24(1, 2, 3), EC24(200, 200, 200)); }},
        {"Transform", [&](ColorRoi s) { lookup.Transform(s, &colorOut); }},
        {"Colour uniformize", [&](ColorRoi s) { Uniformize(s, EC24(200, 200, 200), &color, &colorOut); }},
        {"Colour Oper", [&](ColorRoi s) { Oper(EArithmeticLogicOperation_Max, s, EC24(1, 2, 3), &colorOut); }},
    };
    for (const auto& [name, operation] : colorSources)
    {
        ExpectRefusals<EC24>(name, greyOut, operation);
        ExpectRefusals<EC24>(name, colorOut, operation);
    }

    // Destinations, which must also be refused before anything is written.
    const std::vector<std::pair<std::string, std::function<void(GreyRoi)>>> greyDestinations = {
        {"Threshold into", [&](GreyRoi d) { Threshold(&grey, d, 100); }},
        {"GainOffset into", [&](GreyRoi d) { GainOffset(&grey, d, 2, 1); }},
        {"Equalize into", [&](GreyRoi d) { Equalize(&grey, d); }},
        {"Convert into grey", [&](GreyRoi d) { Convert(&color, d); }},
        {"GetComponent into", [&](GreyRoi d) { ZarnColor::GetComponent(&color, d, 2); }},
        {"C24ToBayer into", [&](GreyRoi d) { ZarnColor::C24ToBayer(&color, d); }},
        {"Colour threshold into", [&](GreyRoi d) { Threshold(&color, d, EC24(1, 2, 3), EC24(9, 9, 9)); }},
    };
    for (const auto& [name, operation] : greyDestinations)
        ExpectRefusals<EBW8>(name, colorOut, operation);

    const std::vector<std::pair<std::string, std::function<void(ColorRoi)>>> colorDestinations = {
        {"Convert into colour", [&](ColorRoi d) { Convert(&grey, d); }},
        {"SetComponent into", [&](ColorRoi d) { ZarnColor::SetComponent(&grey, d, 0); }},
        {"BayerToC24 into", [&](ColorRoi d) { ZarnColor::BayerToC24(&grey, d, true, true, true, true); }},
        {"Transform into", [&](ColorRoi d) { lookup.Transform(&color, d); }},
    };
    for (const auto& [name, operation] : colorDestinations)
        ExpectRefusals<EC24>(name, greyOut, operation);

    EXPECT_ERROR(ProjectOnARow(static_cast<const EROIBW8*>(nullptr), &levels), EError_NullPointer);
    EXPECT_ERROR(ProjectOnAColumn(&color, static_cast<EC24Vector*>(nullptr)), EError_NullPointer);
    EXPECT_ERROR(ImageToLineSegment(&color, &colors, 0, 0, kSize, 0), EError_Parameter3OutOfRange);
    EXPECT_EQ(colors.GetNumElements(), 0);
}
