#include "core/Core.h"
#include "core/engine/Checks.h"
#include "core/engine/FilterTarget.h"
#include "core/engine/IPPEngine.h"
#include "support/Images.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;

namespace
{

/// Each pixel tells where it is.
EImageC24 Coordinates(int width, int height, int mark = 0)
{
    return MakeImage<EC24>(width, height, [=](int x, int y) { return EC24(x, y, mark); });
}

} // namespace

TEST(RoiTree, NestedRoisFollowWhatHappensToTheirParents)
{
    auto image = std::make_unique<EImageC24>(Coordinates(40, 30));
    EROIC24 outer(image.get(), 5, 4, 20, 20), inner(&outer, 2, 3, 6, 6);
    EXPECT_EQ(inner.GetPixel(1, 1), EC24(8, 8, 0));
    EXPECT_THAT(image->GetChildren(true), testing::ElementsAre(&outer, &inner));

    outer.SetPlacement(10, 0, 20, 20);
    EXPECT_EQ(inner.GetPixel(1, 1), EC24(13, 4, 0));

    image->SetSize(14, 100);
    inner.SetPixel({1, 2, 3}, 1, 1);
    EXPECT_EQ(image->GetPixel(13, 4), EC24(1, 2, 3));
    EXPECT_ERROR(inner.GetPixel(2, 1), EError_CoordinateOutsideImage);
    EXPECT_ERROR(CheckedView(&inner), EError_RoiOutsideImage);

    const TemporaryFolder folder;
    Coordinates(99, 50, 7).Save(folder.File("other.png"));
    image->Load(folder.File("other.png"));
    EXPECT_EQ(CheckedView(&inner).At<EC24>(5, 5), EC24(17, 8, 7));

    image.reset();
    EXPECT_EQ(outer.GetParent(), nullptr);
    EXPECT_ERROR(CheckedView(&inner), EError_NoImageMemory);
    EXPECT_ERROR(inner.GetTotalOrgX(), EError_NoImageAncestor);
}

TEST(RoiTree, AChainDeeperThanTheCallStackFollowsItsImageInTimeThatGrowsWithItsLength)
{
    // Before, each level walked its ancestors as it was attached and its descendants as each one above it went: a
    // hundred thousand levels took over a minute, and forty thousand overflowed the stack when the image was resized.
    constexpr int kDepth = 100000;
    const auto start = std::chrono::steady_clock::now();
    auto image = std::make_unique<EImageBW8>(8, 8);
    std::vector<std::unique_ptr<EROIBW8>> chain;
    EROIBW8* parent = image.get();
    for (int level = 0; level < kDepth; ++level)
    {
        chain.push_back(std::make_unique<EROIBW8>(parent, level % 50000 == 0 ? 1 : 0, 0, 4, 4));
        parent = chain.back().get();
    }
    const EROIBW8& deepest = *chain.back();
    EXPECT_EQ(deepest.GetTotalOrgX(), 2);

    image->SetSize(16, 16);
    EXPECT_TRUE(deepest.FitsInImage());
    chain[0]->SetPlacement(3, 0, 4, 4);
    EXPECT_EQ(deepest.GetTotalOrgX(), 4);
    chain[1]->Detach();
    EXPECT_ERROR(deepest.GetTotalOrgX(), EError_NoImageAncestor);
    chain[1]->Attach(image.get(), 2, 0, 4, 4);
    EXPECT_EQ(deepest.GetTotalOrgX(), 3);
    EXPECT_EQ(image->GetChildren(true).size(), size_t(kDepth));

    image.reset();
    EXPECT_EQ(deepest.GetTopParent(), nullptr);
    for (std::unique_ptr<EROIBW8>& roi : chain)
        roi.reset();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
}

TEST(RoiTree, ParentDeletesTheRoisThatTheLibraryOwns)
{
    int deaths = 0;
    {
        EImageBW8 image(4, 4);
        auto* owned = new EROIBW8(&image, 0, 0, 2, 2);
        owned->SetOwnedByLibrary(true);
        owned->GetDestroyNotifier().SetCallback([](void* count) { ++*static_cast<int*>(count); }, &deaths);
        const EROIBW8 copyWithoutListener = *owned;
    }
    EXPECT_EQ(deaths, 1);
}

TEST(RoiTree, RefusesWhatWouldBreakItAndChangesNothing)
{
    EImageBW8 image = RandomImage(8, 8), other;
    const EImageBW8 before = image;
    EROIBW8 outer(&image, 0, 0, 4, 4), inner(&outer, 0, 0, 2, 2);

    EXPECT_ERROR(outer.Attach(nullptr), EError_NullPointer);
    EXPECT_ERROR(outer.Attach(&inner), EError_CyclingParenthood);
    EXPECT_ERROR(other.Attach(&image), EError_CannotApplyToImage);
    EXPECT_ERROR(EROIC24().Attach(&image), EError_WrongPixelType);
    EXPECT_ERROR(image.SetPlacement(0, 0, 1, 1), EError_CannotApplyToImage);
    EXPECT_ERROR(image.SetSize(-1, 1), EError_Parameter1OutOfRange);
    EXPECT_ERROR(image.SetSize(1, -1), EError_Parameter2OutOfRange);
    EXPECT_ERROR(image.SetSize(INT32_MAX, INT32_MAX), EError_ImageTooLarge);

    EXPECT_EQ(inner.GetTopParent(), &image);
    EXPECT_TRUE(SamePixels(image, before));
}

TEST(RoiTree, ImageCopiesPixelsFromTheMiddleOfAByte)
{
    EImageBW1 image = RandomImage<EBW1>(30, 3);
    const EROIBW1 roi(&image, 3, 1, 19, 2);
    EXPECT_TRUE(SamePixels(EImageBW1(roi), roi));
}

TEST(FilterTarget, GoesThroughATemporaryOnlyWherePixelsAreShared)
{
    EImageC24 image = Coordinates(20, 4);
    const EROIC24 left(&image, 0, 0, 10, 4), middle(&image, 5, 0, 10, 4), right(&image, 10, 0, 10, 4);
    EXPECT_EQ(FilterTarget(&left, &right).Destination().pixels, right.GetPixelPtr(0, 0));
    EXPECT_NE(FilterTarget(&left, &right, 1).Destination().pixels, right.GetPixelPtr(0, 0));
    EXPECT_ERROR(FilterTarget(&left, &image), EError_ImageSizeMismatch);

    const FilterTarget target(&left, &middle);
    IPPEngine::CopyBlock(target.Source(), target.Destination());
    EXPECT_TRUE(SamePixels(image, Coordinates(20, 4)));
    target.Commit();
    EXPECT_TRUE(SamePixels(middle, Coordinates(10, 4)));
}

TEST(RoiHandles, DraggingKeepsTheRoiInsideItsParent)
{
    struct Case
    {
        int grabX, grabY;
        ERoiHit hit;
        int dropX, dropY;
        std::array<int, 4> placement;
    };
    // At 2:1 the ROI covers the display from (40, 60) to (119, 119).
    const Case cases[] = {
        {70, 80, ERoiHit_Inside, 80, 76, {15, 18, 40, 30}},   {70, 80, ERoiHit_Inside, 900, -900, {40, 0, 40, 30}},
        {41, 59, ERoiHit_NorthWest, 30, 70, {5, 25, 45, 25}}, {119, 119, ERoiHit_SouthEast, 900, 900, {10, 20, 70, 60}},
        {119, 90, ERoiHit_East, 0, 0, {10, 20, 1, 30}},       {80, 60, ERoiHit_North, 0, 50, {10, 15, 40, 35}},
        {20, 80, ERoiHit_NoHit, 0, 0, {10, 20, 40, 30}},
    };
    EImageBW8 image(100, 100);
    EROIBW8 parent(&image, 10, 10, 80, 80);
    for (const Case& each : cases)
    {
        EROIBW8 roi(&parent, 10, 20, 40, 30);
        EXPECT_EQ(roi.HitTest(each.grabX, each.grabY, 2), each.hit);
        roi.Drag(each.hit, each.dropX, each.dropY, 2);
        EXPECT_EQ((std::array{roi.GetOrgX(), roi.GetOrgY(), roi.GetWidth(), roi.GetHeight()}), each.placement);
    }
}
