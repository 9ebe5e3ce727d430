#pragma once

#include "core/drawing/DeviceContext.h"
#include "core/drawing/EDrawAdapter.h"

namespace Veltrane::Ambrix
{

/// The draw adapter over a device context. It does not own the context and leaves its selection as it found it.
class EGDIDrawAdapter final : public EDrawAdapter
{
public:
    explicit EGDIDrawAdapter(DeviceContext& context) : m_context(context) {}

    /// The context that it draws on.
    DeviceContext& GetDeviceContext() const { return m_context; }

    DeviceRect GetClipBox() const override;
    void SetPixel(int x, int y, ERGBColor color = kCurrentPenColor, double opacity = 1) override;
    void DrawLine(int x1, int y1, int x2, int y2, ERGBColor color = kCurrentPenColor) override;
    void DrawSegments(std::span<const DeviceSegment> segments, ERGBColor color = kCurrentPenColor) override;
    void DrawPolyline(std::span<const DisplayPoint> points, ERGBColor color = kCurrentPenColor) override;
    void DrawPolygon(std::span<const DisplayPoint> points, ERGBColor color = kCurrentPenColor) override;
    void DrawRectangle(int left, int top, int width, int height, ERGBColor color = kCurrentPenColor) override;
    void DrawEllipse(int left, int top, int width, int height, ERGBColor color = kCurrentPenColor) override;
    void DrawArc(int left, int top, int width, int height, double start, double sweep,
                 ERGBColor color = kCurrentPenColor) override;
    void FillPolygon(std::span<const DisplayPoint> points, ERGBColor outline, ERGBColor fill) override;
    void FillRectangle(int left, int top, int width, int height, ERGBColor outline, ERGBColor fill) override;
    void FillEllipse(int left, int top, int width, int height, ERGBColor outline, ERGBColor fill) override;
    void DrawText(const std::string& text, int x, int y, ERGBColor color = kCurrentPenColor) override;
    void DrawBoxedText(const std::string& text, int x, int y, ERGBColor textColor, ERGBColor boxColor) override;
    void DrawImage(const EBaseROI& roi, const EC24Vector* colorTable, const ViewTransform& view) override;

private:
    DeviceContext& m_context;
};

} // namespace Veltrane::Ambrix
