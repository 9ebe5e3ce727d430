#include "library/blob/Blobs.h"
#include "support/Images.h"
#include "support/RecordingAdapter.h"

#include <functional>
#include <memory>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;

// A selection only points to its objects and to its attached image, and hears when they go. These tests read a
// selection in every way after each way in which its objects can go; under the address sanitizer a read of freed
// memory is a report, and in any build a selection that still counts its former objects fails.

namespace
{

/// Objects of 1, 3, 21 and 4 pixels; the third has holes of 1 and 6 pixels.
const std::vector<std::string> kScene = {"#.###.........", //
                                         "......#######.", //
                                         "......#.#...#.", //
                                         "##....###...#.", //
                                         "##....#######."};

/// What a selection points to, each of which a test may end.
struct Scene
{
    std::unique_ptr<EImageBW8> image = std::make_unique<EImageBW8>(Drawing(kScene));
    std::unique_ptr<EImageBW8> attached = std::make_unique<EImageBW8>(RandomImage(14, 5));
    std::unique_ptr<EROIBW8> attachedRoi = std::make_unique<EROIBW8>(attached.get(), 0, 0, 14, 5);
    EImageEncoder encoder;
    std::unique_ptr<ECodedImage2> coded = std::make_unique<ECodedImage2>();
    std::unique_ptr<EObjectSelection> selection = std::make_unique<EObjectSelection>();
    std::vector<const ECodedElement*> formerElements;

    explicit Scene(bool attachRoi)
    {
        encoder.GetGrayscaleSingleThresholdSegmenter().SetAbsoluteThreshold(128);
        encoder.GetGrayscaleSingleThresholdSegmenter().SetBlackLayerEncoded(true);
        encoder.Encode(*image, *coded);
        selection->AddObjects(*coded);
        selection->AddHoles(*coded);
        selection->SetAttachedImage(attachRoi ? attachedRoi.get() : attached.get());
        selection->Sort(EFeature_PixelGrayAverage);
        for (uint32_t i = 0; i < selection->GetElementCount(); ++i)
            formerElements.push_back(selection->GetElement(i));
    }
};

/// Each way in which the coded image's objects go.
const std::vector<std::pair<const char*, std::function<void(Scene&)>>> kObjectEndings = {
    {"encoded again", [](Scene& scene) { scene.encoder.Encode(*scene.image, *scene.coded); }},
    {"encoded again from another image",
     [](Scene& scene) { scene.encoder.Encode(EImageBW8(Drawing({"#.#"})), *scene.coded); }},
    {"destroyed", [](Scene& scene) { scene.coded.reset(); }},
    {"assigned another",
     [](Scene& scene) {
         *scene.coded = Encoded(Drawing({"##", "##"}));
     }},
    {"given new layers",
     [](Scene& scene) { scene.coded->ResetLayers(2, 0, 0, 14, 5, EEncodingConnexity_Eight, false); }},
    {"left without layers", [](Scene& scene) { scene.coded->DeleteLayers(); }},
};

/// Each way in which the attached image goes.
const std::vector<std::tuple<const char*, bool, std::function<void(Scene&)>>> kImageEndings = {
    {"the image destroyed", false, [](Scene& scene) { scene.attached.reset(); }},
    {"the ROI destroyed", true, [](Scene& scene) { scene.attachedRoi.reset(); }},
    {"the ROI's image destroyed", true, [](Scene& scene) { scene.attached.reset(); }},
};

/// Reads a selection in every way, each read either giving a value or throwing the library's error, and returns how
/// many calls the drawing made.
size_t ReadEverything(EObjectSelection& selection, const std::vector<const ECodedElement*>& formerElements)
{
    const auto attempt = [](const std::function<void()>& read) { ErrorOf(read); };
    for (int code = 0; code <= EFeature_PixelGrayDeviation + 1; ++code)
    {
        const auto feature = static_cast<EFeature>(code);
        attempt([&] { selection.GetFeatureAverage(feature); });
        attempt([&] { selection.GetFeatureDeviation(feature); });
        attempt([&] { selection.GetUnsignedIntegerFeatureMinimum(feature); });
        attempt([&] { selection.GetUnsignedIntegerFeatureMaximum(feature); });
        attempt([&] { selection.GetIntegerFeatureMinimum(feature); });
        attempt([&] { selection.GetIntegerFeatureMaximum(feature); });
        attempt([&] { selection.GetFloatFeatureMinimum(feature); });
        attempt([&] { selection.GetFloatFeatureMaximum(feature); });
        for (uint32_t index = 0; index < 8; ++index)
        {
            attempt([&] { selection.GetUnsignedIntegerFeature(index, feature); });
            attempt([&] { selection.GetIntegerFeature(index, feature); });
            attempt([&] { selection.GetFloatFeature(index, feature); });
        }
        attempt([&] { selection.Sort(feature, ESortDirection_Descending); });
        attempt([&] { selection.RemoveUsingFloatFeature(feature, 1e9F, ESingleThresholdMode_Greater); });
    }
    for (const ECodedElement* element : formerElements)
    {
        attempt([&] { EXPECT_FALSE(selection.Contains(element)); });
        attempt([&] { selection.GetElementIndex(element); });
    }

    RecordingAdapter adapter;
    const ECodedImage2 other = Encoded(Drawing({"#"}));
    for (int feature = 0; feature <= EDrawableFeature_WeightedGravityCenter; ++feature)
    {
        attempt([&] { other.DrawFeature(&adapter, EDrawableFeature(feature), selection); });
        attempt([&] { other.DrawElementFeature(&adapter, EDrawableFeature(feature), selection, 0); });
    }
    for (const ECodedElement* element : formerElements)
        attempt([&] { selection.RemoveElement(element); });
    return adapter.calls.size();
}

} // namespace

TEST(SelectionLifetime, ObjectsThatGoLeaveTheSelection)
{
    for (const auto& [ending, end] : kObjectEndings)
    {
        SCOPED_TRACE(ending);
        Scene scene(false);
        ASSERT_EQ(scene.formerElements.size(), 9u) << "7 objects of two layers and 2 holes";
        end(scene);

        EObjectSelection& selection = *scene.selection;
        EXPECT_EQ(selection.GetElementCount(), 0u);
        EXPECT_ERROR(selection.GetElement(0), EError_BadObjectNumber);
        EXPECT_ERROR(selection.GetFloatFeature(0, EFeature_PixelGrayAverage), EError_BadObjectNumber);
        EXPECT_EQ(selection.GetFeatureAverage(EFeature_Area), 0);
        EXPECT_EQ(ReadEverything(selection, scene.formerElements), 0u) << "nothing is left to draw";

        // The selection goes on: it takes the objects of the coded image as it is now, and hears of their end too.
        if (scene.coded)
        {
            selection.AddObjects(*scene.coded);
            uint32_t objects = 0;
            for (uint32_t layer = 0; layer < scene.coded->GetLayerCount(); ++layer)
                objects += scene.coded->GetLayer(layer)->GetElementCount();
            EXPECT_EQ(selection.GetElementCount(), objects);
            scene.coded.reset();
            EXPECT_EQ(selection.GetElementCount(), 0u);
        }
    }
}

TEST(SelectionLifetime, AnAttachedImageThatGoesIsDetached)
{
    for (const auto& [ending, attachRoi, end] : kImageEndings)
    {
        SCOPED_TRACE(ending);
        Scene scene(attachRoi);
        const float area = scene.selection->GetFloatFeature(0, EFeature_GravityCenterX);
        end(scene);

        EObjectSelection& selection = *scene.selection;
        ASSERT_EQ(selection.GetElementCount(), 9u) << "the objects are still there";
        EXPECT_EQ(selection.GetFloatFeature(0, EFeature_GravityCenterX), area);
        const EError expected = std::string(ending) == "the ROI's image destroyed" ? EError_NoImageMemory
                                                                                   : EError_NoImageAttachedToSelection;
        EXPECT_EQ(selection.GetAttachedImage() == nullptr, expected == EError_NoImageAttachedToSelection);
        // A ROI that has lost its pixels keeps the values read before, as it does when its pixels change.
        for (int code = EFeature_PixelMin; code <= EFeature_PixelGrayDeviation; ++code)
        {
            if (expected == EError_NoImageAttachedToSelection || code != EFeature_PixelGrayAverage)
            {
                EXPECT_ERROR(selection.GetFloatFeature(0, EFeature(code)), expected) << code;
            }
        }
        ReadEverything(selection, {});
    }
}

// Both orders of the end of a selection and of what it points to: a selection destroyed first, or cleared, leaves
// nothing behind that the coded image or the image would call.
TEST(SelectionLifetime, ASelectionThatGoesFirstLeavesNoListener)
{
    Scene scene(false);
    EObjectSelection copy = *scene.selection;
    EObjectSelection assigned;
    assigned = copy;
    EXPECT_EQ(assigned.GetElementCount(), 9u);
    scene.selection.reset();
    copy.Clear();
    copy.SetAttachedImage(nullptr);
    scene.attached.reset();
    scene.encoder.Encode(*scene.image, *scene.coded);
    EXPECT_EQ(copy.GetElementCount(), 0u);
    EXPECT_EQ(assigned.GetElementCount(), 0u);
    EXPECT_EQ(assigned.GetAttachedImage(), nullptr);
}
