#include "core/Core.h"
#include "library/blob/Blobs.h"
#include "support/RecordingAdapter.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

TEST(BlobDrawing, ASelectionCoversItsZoomedPixels)
{
    EImageBW8 image = RandomImage(30, 20);
    const EROIBW8 roi(&image, 3, 2, 25, 17);
    const ECodedImage2 coded = Encoded(roi);
    EObjectSelection selection;
    selection.AddObjects(coded);

    // The display ends within the ROI on both axes.
    EImageBW8 display = MakeImage(51, 35, [](int, int) { return 255; });
    auto context = Zarn::CreateImageDC(&display);
    EGDIDrawAdapter adapter(*context);
    for (uint32_t i = 0; i < selection.GetElementCount(); ++i)
        coded.DrawElementPixels(&adapter, selection.GetElement(i), 2);
    Zarn::ReleaseImageDC(&display, std::move(context));

    EXPECT_TRUE(SamePixels(display, MakeImage(51, 35, [&](int x, int y) {
                               return x >= 6 && y >= 4 && image.GetPixel(x / 2, y / 2).Value >= 128 ? 0 : 255;
                           })));
}

TEST(BlobDrawing, DrawsEachFeatureWhereTheElementLies)
{
    EImageBW8 image = Drawing({"......", ".#####", ".#####", ".#####"});
    const ECodedImage2 coded = Encoded(EROIBW8(&image, 1, 1, 5, 3));
    EObjectSelection selection;
    selection.AddObjects(coded);
    const auto drawn = [&](int feature, bool diagonals = false, float zoom = 10, float panX = 0) {
        RecordingAdapter adapter;
        coded.DrawFeature(&adapter, EDrawableFeature(feature), selection, zoom, 0, panX, 0, diagonals);
        return adapter.calls;
    };

    const auto box = ElementsAre("Line 55 35 15 35", "Line 15 35 15 15", "Line 15 15 55 15", "Line 55 15 55 35");
    EXPECT_THAT(drawn(EDrawableFeature_BoundingBox), box);
    EXPECT_THAT(drawn(EDrawableFeature_MinimumEnclosingRectangle), box);
    EXPECT_THAT(drawn(EDrawableFeature_FeretBox), box);
    EXPECT_EQ(drawn(EDrawableFeature_BoundingBox, true).at(5), "Line 15 35 55 15");
    EXPECT_THAT(drawn(EDrawableFeature_ConvexHull),
                UnorderedElementsAre("Line 15 15 15 35", "Line 15 35 55 35", "Line 55 35 55 15", "Line 55 15 15 15"));
    EXPECT_THAT(drawn(EDrawableFeature_Ellipse, true),
                ElementsAre("Line 63 25 6 25", "Line 35 41 35 8", testing::StartsWith("Polygon 63 25")));
    for (const int step : {1, 2, 3})
    {
        selection.SetFeretAngle(22.5f * step);
        EXPECT_EQ(drawn(EDrawableFeature_FeretBox22 + step - 1, false, 7.3f),
                  drawn(EDrawableFeature_FeretBox, false, 7.3f));
    }

    EXPECT_THAT(drawn(EDrawableFeature_GravityCenter), ElementsAre("Line 31 21 39 29", "Line 31 29 39 21"));
    EXPECT_ERROR(drawn(EDrawableFeature_WeightedGravityCenter), EError_NoImageAttachedToSelection);
    const EImageBW8 weights = MakeImage(5, 3, [](int x, int y) { return x + y == 0; });
    selection.SetAttachedImage(&weights);
    EXPECT_THAT(drawn(EDrawableFeature_WeightedGravityCenter), ElementsAre("Line 11 11 19 19", "Line 11 19 19 11"));

    EXPECT_ERROR(drawn(12), EError_FeatureNotDrawable);
    EXPECT_THAT(drawn(12, false, 10, -5000), IsEmpty());
    EXPECT_THAT(drawn(EDrawableFeature_BoundingBox, false, 0.1f), IsEmpty());
    RecordingAdapter adapter;
    EXPECT_ERROR(selection.GetElement(0)->DrawFeature(adapter, {0, 0, 9, 9}, EDrawableFeature_FeretBox, {}, false),
                 EError_FeatureNeedsSelection);
    EXPECT_ERROR(coded.DrawElementFeature(&adapter, EDrawableFeature_Ellipse, selection, 1), EError_BadObjectNumber);
}
