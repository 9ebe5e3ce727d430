#pragma once

#include "shell/ToolFrame.h"

#include <functional>
#include <vector>

class wxSlider;

namespace Veltrane::Ambrix
{
class EWorldShape;
}

namespace Veltrane::TalvekStudio
{

class CFloatEdit;
class PkvEInspectFrame;
class PkvEInspectSheet;

/// A page that tunes coefficients of the world by hand, one row each: minimum, value, maximum and a slider between
/// them. Typing only moves the slider; moving a slider pushes every changed row into the world, then the calibration
/// modes of the camera-model boxes. These pages record nothing.
class CameraModelPageBase : public ToolPage
{
public:
    /// Reloads the values from the world and places the sliders.
    void RefreshFromWorld();

    /// Enables the rows that the checked camera-model boxes make meaningful.
    virtual void EnableControls() = 0;

    void OnSetActive() override;

protected:
    struct Row
    {
        CFloatEdit* minimum;
        CFloatEdit* value;
        CFloatEdit* maximum;
        wxSlider* slider;
        std::function<float()> read; ///< From the world.
    };

    static constexpr int kSliderRange = 1000;

    CameraModelPageBase(PkvEInspectFrame& frame, PkvEInspectSheet& sheet, const wxString& title);

    Row& AddRow(const wxString& label, double minimum, double maximum, std::function<float()> read);
    void LayOutRows();

    static bool IsComplete(const CFloatEdit* edit);
    static bool IsComplete(const Row& row);
    void EnableRow(Row& row, bool enable);
    void EnableAll(bool enable);

    /// Writes the rows into the world, each one only when it is complete and differs from the world.
    virtual void PushRows() = 0;

    Ambrix::EWorldShape& World() const;
    bool IsBoxChecked(int box) const;
    bool IsDialogInitialised() const;

    PkvEInspectFrame& m_frame;
    PkvEInspectSheet& m_sheet;
    std::vector<Row> m_rows;

    void PlaceSlider(Row& row);

private:
    void OnValueEdited(Row& row);
    void OnBoundEdited(Row& row);
    void OnHScroll(Row& row);
    std::vector<std::vector<wxWindow*>> m_rowWindows;
    std::vector<wxString> m_labels;
};

/// "Coordinates": scale, ratio, centre and skew of the world.
class PkvEInspectCameraModelPage : public CameraModelPageBase
{
public:
    PkvEInspectCameraModelPage(PkvEInspectFrame& frame, PkvEInspectSheet& sheet);

    void EnableControls() override;

    /// The centre's sliders span the source image.
    void SetCenterRange(int width, int height);

private:
    void PushRows() override;

    enum RowIndex
    {
        Scale,
        Ratio,
        CenterX,
        CenterY,
        Skew
    };
};

/// "Distortion": the tilts, the perspective strength and the radial distortion strength.
class PkvEInspectCameraModel2Page : public CameraModelPageBase
{
public:
    PkvEInspectCameraModel2Page(PkvEInspectFrame& frame, PkvEInspectSheet& sheet);

    void EnableControls() override;

private:
    void PushRows() override;

    enum RowIndex
    {
        TiltX,
        TiltY,
        Perspective,
        Distortion
    };
};

} // namespace Veltrane::TalvekStudio
