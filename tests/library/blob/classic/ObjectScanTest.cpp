#include "blob/classic/ObjectScan.h"
#include "blob/classic/ECodedImage.h"
#include "support/Images.h"

#include <gmock/gmock.h>

#include <climits>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;

namespace
{

/// Random levels in blocks of a few pixels, so that objects of many sizes meet and merge.
EImageBW8 Blocks(int width, int height, int block, unsigned seed)
{
    const EImageBW8 levels = RandomImage(width / block + 1, height / block + 1, seed);
    EImageBW8 image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(levels.GetPixel(x / block, y / block), x, y);
    return image;
}

constexpr EObjectFeature kFeatures[] = {
    Feature_Area,          Feature_GravityCenterX, Feature_GravityCenterY,     Feature_EllipseWidth,
    Feature_EllipseHeight, Feature_EllipseAngle,   Feature_BoundingBoxCenterX, Feature_BoundingBoxWidth,
    Feature_FirstPixelY};

} // namespace

TEST(ObjectScan, KeepsTheObjectsAndValuesOfAnAreaFilterInTheirOrder)
{
    const EImageBW8 image = Blocks(199, 151, 4, 1), thresholds = Blocks(199, 151, 9, 2);
    struct Case
    {
        int connexity, smallest, largest;
    };
    for (const Case& c : {Case{ECodedImage::kEightConnected, 50, 199 * 151 / 20}, Case{0, 10, 120},
                          Case{ECodedImage::kEightConnected, 0, INT32_MAX}})
    {
        ECodedImage coded;
        coded.SetConnexity(c.connexity);
        coded.SetThresholdImage(&thresholds);
        coded.SetBlackClass(1);
        coded.SetWhiteClass(2);
        coded.BuildObjects(&image);
        coded.AnalyseObjects(Feature_Area);
        coded.FilterObjectsByFeature(Feature_Area, c.smallest, c.largest, EFeatureFilter_UnselectOutOfRange);
        ASSERT_GE(coded.SelectedObjectCount(), 5);
        if (c.largest < INT32_MAX) // Objects leave the range as they grow, some before they merge.
        {
            ASSERT_LT(coded.SelectedObjectCount(), coded.ObjectCount());
        }
        for (const EObjectFeature feature : kFeatures)
            coded.AnalyseObjects(feature);

        ClassicBlob::ObjectScan scan(image, thresholds,
                                     {.blackClass = 1,
                                      .whiteClass = 2,
                                      .eightConnected = c.connexity == ECodedImage::kEightConnected,
                                      .smallestArea = c.smallest,
                                      .largestArea = c.largest});
        ASSERT_EQ(scan.Count(), coded.SelectedObjectCount());
        for (const EObjectFeature feature : kFeatures)
            scan.Analyse({feature});
        int index = 0;
        for (const ECodedImageObject* object = coded.FirstObject(); object && object->Selected;
             object = coded.NextObject(object), ++index)
        {
            EXPECT_EQ(scan.IntFeature(Feature_Area, index), coded.ObjectIntFeature(Feature_Area, object));
            EXPECT_EQ(scan.IntFeature(Feature_FirstPixelY, index), coded.ObjectIntFeature(Feature_FirstPixelY, object));
            for (const EObjectFeature feature : kFeatures)
                if (feature != Feature_Area && feature != Feature_FirstPixelY)
                {
                    EXPECT_EQ(scan.FloatFeature(feature, index), coded.ObjectFloatFeature(feature, object))
                        << "object " << index << ", feature " << feature;
                }
        }
    }
}

TEST(ObjectScan, RefusesAThresholdImageOfAnotherSize)
{
    const EImageBW8 image(8, 8), small(8, 7);
    EXPECT_ERROR(ClassicBlob::ObjectScan(image, small, {}), EError_ImageSizeMismatch);
}

TEST(ECodedImage, RefusesANegativeContinuousHeightLimit)
{
    ECodedImage coded;
    EXPECT_ERROR(coded.SetContinuousHeightLimit(-1), EError_Parameter1OutOfRange);
    EXPECT_ERROR(coded.SetContinuousHeightLimit(INT_MIN), EError_Parameter1OutOfRange);
    coded.SetContinuousHeightLimit(0);
}
