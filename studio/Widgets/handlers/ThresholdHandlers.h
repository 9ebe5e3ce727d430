#pragma once

#include "Widgets/handlers/bases/FunctionHandler.h"
#include "core/EImage.h"
#include "core/EVector.h"

#include <optional>

namespace Veltrane::AbxVeraZizovi
{

/// The cursor of the image view that picks a threshold.
inline constexpr int kThresholdPickingCursor = 8;

/// Shows a grey threshold over its image, which it has to itself; a click picks the level under the pointer.
/// It records nothing: the tool that owns the threshold does.
class ThresholdHandler : public FunctionHandler
{
public:
    explicit ThresholdHandler(const std::string& name);

    void Run(bool record) override;

    int GetCursor(int, int) override { return kThresholdPickingCursor; }
    void SelectZone(const SelectionZone& zone) override;
    bool IsSelected() override { return m_preview.has_value(); }
    bool AcceptsZoneSelection() override { return true; }
    void Draw(IDCAdapter* dc, float zoom) override;

    /// The preview's colour of each grey level.
    const Ambrix::EC24Vector& GetColourTable() const { return m_colours; }

private:
    int ComputeAbsoluteLevel(const SourceImage& source);
    void BuildColourTable();
    void BuildPreview();

    Ambrix::EC24Vector m_colours;
    std::optional<Ambrix::EImageC24> m_preview;
};

/// Shows the pixels of a colour image that lie in a range, all others black; a click picks the colour under the
/// pointer.
class ColorThresholdHandler : public FunctionHandler
{
public:
    /// With a range, the pixels within "Tolerance" of "Threshold"; without, those at least as bright as it in each
    /// channel.
    ColorThresholdHandler(const std::string& name, bool range);

    void Run(bool record) override;

    int GetCursor(int, int) override { return kThresholdPickingCursor; }
    void SelectZone(const SelectionZone& zone) override;
    bool IsSelected() override { return m_result.has_value(); }
    bool AcceptsZoneSelection() override { return true; }
    void Draw(IDCAdapter* dc, float zoom) override;

    /// Null before the first run.
    const Ambrix::EImageC24* GetResult() const { return m_result ? &*m_result : nullptr; }

private:
    void ComputeResult(const Ambrix::EImageC24& source);

    bool m_range;
    std::optional<Ambrix::EImageC24> m_result;
};

} // namespace Veltrane::AbxVeraZizovi
