#include "controls/PictrelRectTracker.h"

#include <gtest/gtest.h>

using namespace Veltrane::TalvekStudio;

namespace
{

/// The area as rows of text, with the number of rectangles that cover each pixel.
std::string Picture(const PictrelRectTracker& tracker, const TrackerView& view)
{
    std::string rows;
    for (int y = 0; y < view.imageSize.y * view.zoom; ++y, rows += ' ')
        for (int x = 0; x < view.imageSize.x * view.zoom; ++x)
            rows += ".#2"[std::ranges::count_if(tracker.Area(view), [=](wxRect rect) { return rect.Contains(x, y); })];
    return rows;
}

TEST(RectTracker, RubberBandKeepsItsDirectionAndSnapsToPixels)
{
    PictrelRectTracker square(TrackerMode::Square), rectangle(TrackerMode::Rectangle);
    square.TrackRubberBand({50, 50}, {80, 60}, {{100, 100}});
    EXPECT_EQ(square.Rect(), wxRect(50, 50, 30, 30));
    square.TrackRubberBand({50, 50}, {45, 30}, {{100, 100}});
    EXPECT_EQ(square.Rect(), wxRect(30, 30, 20, 20));

    const TrackerView zoomed{{100, 100}, 4};
    rectangle.TrackRubberBand({23, 5}, {9, 18}, zoomed);
    EXPECT_EQ(rectangle.Area(zoomed), std::vector{wxRect(8, 4, 12, 12)});
}

TEST(RectTracker, MasksTheInsideOrTheOutsideOfEachShape)
{
    using enum TrackerMode;
    PictrelRectTracker tracker;
    tracker.SetRect({1, 0, 4, 4});
    const auto picture = [&](TrackerMode mode, double zoom = 1) {
        tracker.SetMode(mode);
        return Picture(tracker, {{6, 4}, zoom});
    };
    EXPECT_EQ(picture(None), "...... ...... ...... ...... ");
    EXPECT_EQ(picture(OutsidePolygon), "...... ...... ...... ...... ");
    EXPECT_EQ(picture(Ellipse), "..##.. .####. .####. ..##.. ");
    EXPECT_EQ(picture(OutsideCircle), "##..## #....# #....# ##..## ");
    EXPECT_EQ(picture(OutsideRectangle, 0.5), "..# ..# ");

    // Twice round the same square, and beyond the image: the winding rule fills it.
    tracker.Points() = {{-2, 1}, {3, 1}, {3, 3}, {-2, 3}, {-2, 1}, {3, 1}, {3, 3}, {-2, 3}};
    EXPECT_EQ(picture(Freehand), "...... ###... ###... ...... ");
    EXPECT_EQ(picture(OutsidePolygon), "###### ...### ...### ###### ");
}

} // namespace
