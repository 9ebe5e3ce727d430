#pragma once

#include "core/drawing/EDrawAdapter.h"

#include <string>
#include <vector>

namespace Veltrane::Testing
{

/// Lists what is drawn as lines of text: the primitive, its numbers, then any colour other than the current pen's.
/// "Line 0 0 9 9", "FillEllipse 6 6 8 8 #ffffff", "Text 5 5 #000000 label", "Arc 0 0 20 20 270 -45" (in degrees, with
/// the start from 0 to 359).
class RecordingAdapter : public Ambrix::EDrawAdapter
{
public:
    using Color = Ambrix::ERGBColor;
    using Points = std::span<const Ambrix::DisplayPoint>;

    std::vector<std::string> calls;

    /// What DrawLine and DrawSegments drew.
    std::vector<Ambrix::DeviceSegment> lines;

    /// The calls that start with a text.
    std::vector<std::string> Calls(const std::string& prefix) const;

    Ambrix::DeviceRect GetClipBox() const override { return {-10000, -10000, 20000, 20000}; }
    void SetPixel(int x, int y, Color color, double opacity) override;
    void DrawLine(int x1, int y1, int x2, int y2, Color color) override;
    void DrawSegments(std::span<const Ambrix::DeviceSegment> segments, Color color) override;
    void DrawPolyline(Points points, Color color) override;
    void DrawPolygon(Points points, Color color) override;
    void DrawRectangle(int left, int top, int width, int height, Color color) override;
    void DrawEllipse(int left, int top, int width, int height, Color color) override;
    void DrawArc(int left, int top, int width, int height, double start, double sweep, Color color) override;
    void FillPolygon(Points points, Color outline, Color fill) override;
    void FillRectangle(int left, int top, int width, int height, Color outline, Color fill) override;
    void FillEllipse(int left, int top, int width, int height, Color outline, Color fill) override;
    void DrawText(const std::string& text, int x, int y, Color color) override;
    void DrawBoxedText(const std::string& text, int x, int y, Color textColor, Color boxColor) override;
    void DrawImage(const Ambrix::EBaseROI&, const Ambrix::EC24Vector*, const Ambrix::ViewTransform&) override;

private:
    std::string& Record(const char* primitive, const std::vector<int>& numbers, std::initializer_list<Color> colors);
};

} // namespace Veltrane::Testing
