#include "library/blob/Blobs.h"
#include "support/RecordingAdapter.h"
#include "support/Refusals.h"

#include <functional>
#include <limits>
#include <random>
#include <set>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;
using testing::ElementsAre;

namespace
{

/// Objects of 1, 3, 21 and 4 pixels. The third has holes of 1 and 6 pixels.
const std::vector<std::string> kScene = {"#.###.........", //
                                         "......#######.", //
                                         "......#.#...#.", //
                                         "##....###...#.", //
                                         "##....#######."};

class Selection : public testing::Test
{
protected:
    std::vector<uint32_t> Areas() const
    {
        std::vector<uint32_t> areas;
        for (uint32_t i = 0; i < selection.GetElementCount(); ++i)
        {
            areas.push_back(selection.GetUnsignedIntegerFeature(i, EFeature_Area));
            EXPECT_EQ(selection.GetElementIndex(selection.GetElement(i)), i);
        }
        return areas;
    }

    /// Expects an addition to take some objects, and the same removal to leave the others.
    void ExpectTaken(const std::function<void()>& add, const std::function<void()>& remove,
                     const std::vector<uint32_t>& areas)
    {
        selection.Clear();
        add();
        EXPECT_EQ(Areas(), areas);

        std::vector<uint32_t> others = {1, 3, 21, 4};
        std::erase_if(others, [&](uint32_t area) { return std::ranges::count(areas, area) > 0; });
        selection.AddObjects(coded);
        remove();
        EXPECT_EQ(Areas(), others);
    }

    const EImageBW8 image = Drawing(kScene);
    ECodedImage2 coded = Encoded(image);
    EObjectSelection selection;
};

} // namespace

TEST_F(Selection, OrdersByCodedImageLayerAndOwnerHoweverItIsFilled)
{
    coded = Encoded(image, true);
    const ECodedImage2 later = Encoded(Drawing({"##"}));
    selection.AddObjects(later);
    selection.AddHole(coded, 1, 2, 1);
    selection.AddObject(coded, 1, 3);
    selection.AddObjectUsingPosition(coded, 7, 2);
    selection.AddObjectUsingPosition(coded, 70, 2);
    selection.AddHoles(coded, 1, 2);
    selection.AddLayer(coded, 1);
    EXPECT_THAT(Areas(), ElementsAre(1, 1, 3, 21, 4, 1, 6, 2));
    EXPECT_EQ(selection.GetElement(0)->GetLayerIndex(), 0u);

    const ECodedElement* hole = selection.GetElement(6);
    EXPECT_EQ(std::tuple(hole->GetLayerIndex(), hole->GetOwnerObjectNumber(), hole->GetElementIndex()),
              std::tuple(1u, 3u, 1u));
    selection.RemoveHole(coded, 1, 2, 1);
    selection.RemoveObject(coded, 1, 1);
    selection.RemoveObjectUsingPosition(coded, 0, 4);
    selection.RemoveLayer(coded, 0);
    EXPECT_THAT(Areas(), ElementsAre(1, 21, 1, 2));
    EXPECT_FALSE(selection.Contains(hole));
    EXPECT_ERROR(selection.GetElementIndex(hole), EError_ElementNotInSelection);
    selection.AddHoles(coded);
    EXPECT_TRUE(selection.Contains(hole));
    selection.RemoveHoles(coded);
    EXPECT_THAT(Areas(), ElementsAre(1, 21, 2));

    EXPECT_ERROR(selection.AddLayer(coded, 2), EError_Parameter1OutOfRange);
    EXPECT_ERROR(selection.AddObject(coded, 1, 4), EError_ParametersOutOfRange);
    EXPECT_ERROR(selection.AddHole(coded, 1, 2, 2), EError_Parameter1OutOfRange);
    EXPECT_ERROR(selection.GetElement(3), EError_BadObjectNumber);
}

TEST_F(Selection, KeepsTheOrderThroughAnyMixOfAdditionsAndRemovals)
{
    // Every object and hole of a noisy scene, in the order that the selection must give them.
    const EImageBW8 noise = RandomImage(60, 40, 3);
    coded = Encoded(MakeImage(60, 40, [&](int x, int y) { return noise.GetPixel(x, y).Value > 190 ? 255 : 0; }), true);
    std::vector<const ECodedElement*> ordered;
    for (uint32_t layer = 0; layer < 2; ++layer)
    {
        const std::span<const EObject> objects = coded.GetLayer(layer)->GetElements();
        for (const EObject& object : objects)
            ordered.push_back(&object);
        for (const EObject& object : objects)
            for (const EHole& hole : object.Holes())
                ordered.push_back(&hole);
    }
    ASSERT_GT(ordered.size(), 200u);

    // Appending after the last, taking the last away and touching the middle each take their own path.
    std::mt19937 random(5);
    std::set<size_t> expected;
    const auto any = [&] { return std::uniform_int_distribution<size_t>(0, ordered.size() - 1)(random); };
    for (int step = 0; step < 3000; ++step)
    {
        const size_t last = expected.empty() ? 0 : *expected.rbegin();
        switch (random() % 6)
        {
        case 0:
        case 1:
            for (size_t next = last + 1; next < std::min(last + 6, ordered.size()); ++next)
            {
                selection.AddElement(ordered[next]);
                expected.insert(next);
            }
            break;
        case 2: EXPECT_EQ(selection.RemoveElement(ordered[last]), expected.erase(last)); break;
        case 3: {
            const size_t index = any();
            selection.AddElement(ordered[index]);
            expected.insert(index);
            break;
        }
        case 4: {
            const size_t index = any();
            EXPECT_EQ(selection.RemoveElement(ordered[index]), expected.erase(index));
            break;
        }
        default:
            if (step % 50 == 5)
            {
                selection.Clear();
                expected.clear();
            }
        }

        ASSERT_EQ(selection.GetElementCount(), expected.size());
        size_t position = 0;
        for (const size_t index : expected)
            ASSERT_EQ(selection.GetElement(static_cast<uint32_t>(position++)), ordered[index]) << "step " << step;
        const size_t probe = any();
        ASSERT_EQ(selection.Contains(ordered[probe]), expected.contains(probe));
    }
}

TEST_F(Selection, TakesObjectsByRectangle)
{
    const struct
    {
        std::array<int, 4> rectangle;
        std::vector<uint32_t> areasByMode[5];
    } cases[] = {{{0, 0, 4, 5}, {{1, 4}, {21}, {1, 3, 4}, {3, 21}, {3}}},
                 {{9, 2, 3, 2}, {{}, {1, 3, 21, 4}, {}, {1, 3, 21, 4}, {}}},
                 {{3, 0, 0, 5}, {{}, {1, 3, 21, 4}, {}, {1, 3, 21, 4}, {}}},
                 {{1, 1, INT32_MAX, INT32_MAX}, {{21}, {1, 3}, {21, 4}, {1, 3, 4}, {4}}}};
    for (const auto& each : cases)
        for (int code = 0; code < 5; ++code)
        {
            const auto& r = each.rectangle;
            SCOPED_TRACE(testing::Message() << "x " << r[0] << ", mode " << code);
            const auto mode = ERectangleMode(code);
            ExpectTaken([&] { selection.AddObjectsUsingRectangle(coded, r[0], r[1], r[2], r[3], mode); },
                        [&] { selection.RemoveObjectsUsingRectangle(coded, r[0], r[1], r[2], r[3], mode); },
                        each.areasByMode[code]);
        }
    EXPECT_ERROR(selection.AddObjectsUsingRectangle(coded, 0, 0, 1, 1, ERectangleMode(5)), EError_Parameter7OutOfRange);
}

TEST_F(Selection, TakesObjectsByFeature)
{
    const std::vector<uint32_t> areasByMode[] = {{1}, {1, 3}, {3}, {3, 21, 4}, {21, 4}, {1, 21, 4}};
    for (int code = 0; code < 6; ++code)
    {
        const auto mode = ESingleThresholdMode(code);
        ExpectTaken([&] { selection.AddObjectsUsingUnsignedIntegerFeature(coded, EFeature_Area, 3, mode); },
                    [&] { selection.RemoveUsingUnsignedIntegerFeature(EFeature_Area, 3, mode); }, areasByMode[code]);
    }
    ExpectTaken(
        [&] {
            selection.AddObjectsUsingIntegerFeature(coded, 1, EFeature_LeftLimit, -1, 6, EDoubleThresholdMode_Inside);
        },
        [&] { selection.RemoveUsingIntegerFeature(EFeature_LeftLimit, -1, 6, EDoubleThresholdMode_Inside); },
        {1, 3, 4});
    ExpectTaken(
        [&] {
            selection.AddObjectsUsingFloatFeature(coded, EFeature_GravityCenterX, 1, 3.5f,
                                                  EDoubleThresholdMode_Outside);
        },
        [&] { selection.RemoveUsingFloatFeature(EFeature_GravityCenterX, 1, 3.5f, EDoubleThresholdMode_Outside); },
        {1, 3, 21});

    EXPECT_ERROR(selection.RemoveUsingFloatFeature(EFeature_Area, 0, ESingleThresholdMode_Greater),
                 EError_InvalidFeature);
    EXPECT_ERROR(selection.RemoveUsingFloatFeature(EFeature_PixelMin, 0, ESingleThresholdMode_Greater),
                 EError_NoImageAttachedToSelection);
    EXPECT_ERROR(selection.RemoveUsingFloatFeature(EFeature_SigmaX, 0, ESingleThresholdMode(6)),
                 EError_ParametersOutOfRange);
    EXPECT_ERROR(selection.RemoveUsingFloatFeature(EFeature_SigmaX, 0, 1, EDoubleThresholdMode(2)),
                 EError_ParametersOutOfRange);
    EXPECT_THAT(Areas(), ElementsAre(4));
}

TEST_F(Selection, StaysSortedUntilItsSetIsTouched)
{
    selection.AddObjects(coded);
    Areas();
    selection.Sort(EFeature_Area, ESortDirection_Descending);
    selection.AddObjects(coded);
    EXPECT_THAT(Areas(), ElementsAre(21, 4, 3, 1));
    selection.Sort(EFeature_GravityCenterX);
    EXPECT_ERROR(selection.Sort(EFeature_PixelMax), EError_NoImageAttachedToSelection);
    EXPECT_ERROR(selection.Sort(EFeature(54)), EError_UnknownFeature);
    EXPECT_THAT(Areas(), ElementsAre(1, 4, 3, 21));
    selection.RemoveHoles(coded);
    EXPECT_THAT(Areas(), ElementsAre(1, 3, 21, 4));

    // Without the image, a grey-level feature is refused whatever the count of elements.
    for (const int keep : {1, 0})
    {
        while (selection.GetElementCount() > uint32_t(keep))
            selection.RemoveElement(selection.GetElement(0));
        EXPECT_ERROR(selection.Sort(EFeature_PixelGrayAverage), EError_NoImageAttachedToSelection) << keep;
        EXPECT_ERROR(selection.GetFeatureAverage(EFeature_WeightedGravityCenterX), EError_NoImageAttachedToSelection);
        EXPECT_ERROR(selection.GetFloatFeatureMaximum(EFeature_PixelGrayDeviation), EError_NoImageAttachedToSelection);
    }
}

TEST_F(Selection, GivesStatistics)
{
    EXPECT_EQ(selection.GetFeatureDeviation(EFeature_Area), 0);
    EXPECT_EQ(selection.GetUnsignedIntegerFeatureMinimum(EFeature_Area), 0u);
    selection.AddObjects(coded);
    EXPECT_FLOAT_EQ(selection.GetFeatureAverage(EFeature_Area), 7.25f);
    EXPECT_FLOAT_EQ(selection.GetFeatureDeviation(EFeature_Area), std::sqrt(467 / 4.f - 7.25f * 7.25f));
    EXPECT_EQ(selection.GetUnsignedIntegerFeatureMinimum(EFeature_Area), 1u);
    EXPECT_EQ(selection.GetUnsignedIntegerFeatureMaximum(EFeature_Area), 21u);
    EXPECT_EQ(selection.GetIntegerFeatureMinimum(EFeature_RightLimit), 0);
    EXPECT_EQ(selection.GetIntegerFeatureMaximum(EFeature_RightLimit), 12);
    EXPECT_EQ(selection.GetFloatFeatureMinimum(EFeature_BoundingBoxCenterX), 0.5f);
    EXPECT_EQ(selection.GetFloatFeatureMaximum(EFeature_BoundingBoxCenterX), 9.5f);

    EXPECT_ERROR(selection.GetFloatFeatureMinimum(EFeature_Area), EError_InvalidFeature);
    EXPECT_ERROR(selection.GetIntegerFeature(9, EFeature_Area), EError_InvalidFeature);
    EXPECT_ERROR(selection.FloatFeatureValue(selection.GetElement(0), EFeature_Area), EError_UnknownFeature);
    EXPECT_ERROR(selection.GetFeatureAverage(EFeature(-1)), EError_UnknownFeature);
}

TEST_F(Selection, ForgetsValuesWithTheirSettingsAndWhenCleared)
{
    EImageBW8 attached = image;
    selection.SetAttachedImage(&attached);
    selection.AddObjects(coded);
    EXPECT_EQ(selection.GetFloatFeature(1, EFeature_FeretBoxWidth), 2);
    selection.SetFeretAngle(90);
    EXPECT_NEAR(selection.GetFloatFeature(1, EFeature_FeretBoxWidth), 0, 1e-5);

    EXPECT_EQ(selection.GetFloatFeature(0, EFeature_PixelGrayAverage), 200);
    attached.SetPixel(150, 0, 0);
    EXPECT_EQ(selection.GetFloatFeature(0, EFeature_PixelGrayAverage), 200);
    selection.SetAttachedImage(&attached);
    EXPECT_EQ(selection.GetFloatFeature(0, EFeature_PixelGrayAverage), 150);

    for (const int level : {170, 190, 210})
    {
        attached.SetPixel(level, 0, 0);
        coded = Encoded(attached);
        selection.Clear();
        selection.AddObjects(coded);
        EXPECT_EQ(selection.GetFloatFeature(0, EFeature_PixelGrayAverage), level);
    }
}

// A Feret angle of no number is stored, as any angle is, but no box is read, sorted on or drawn at it: each of them
// gave infinities as the box's sides.
TEST_F(Selection, RefusesABoxAtAFeretAngleThatIsNoNumber)
{
    selection.AddObjects(coded);
    std::vector<Refusal> refusals;
    for (const float angle : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        const std::string at = " at " + std::to_string(angle);
        const auto refused = [&](std::string call, std::function<void()> run) {
            refusals.push_back({call + at,
                                [this, angle, run = std::move(run)] {
                                    selection.SetFeretAngle(angle);
                                    run();
                                },
                                EError_ParametersOutOfRange, "SetFeretAngle"});
        };
        refused("GetFloatFeature", [this] { selection.GetFloatFeature(1, EFeature_FeretBoxWidth); });
        refused("GetFeatureAverage", [this] { selection.GetFeatureAverage(EFeature_FeretBoxCenterX); });
        refused("Sort", [this] { selection.Sort(EFeature_FeretBoxHeight); });
        refused("DrawFeature", [this] {
            RecordingAdapter adapter;
            coded.DrawFeature(&adapter, EDrawableFeature_FeretBox, selection);
        });
    }
    ExpectRefusals(refusals);

    selection.SetFeretAngle(90);
    EXPECT_NEAR(selection.GetFloatFeature(1, EFeature_FeretBoxWidth), 0, 1e-5);
}
