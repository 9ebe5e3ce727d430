#pragma once

#include "documents/DocumentTools.h"
#include "shell/ToolFrame.h"

class wxButton;
class wxCheckBox;

namespace Veltrane::TalvekStudio
{

class ImagePicker;
class PkvEInspectFrame;
class PkvEInspectSheet;

/// "Landmarks Calibration": pairs of a sensor point and the world point that it shows, from which the world chooses
/// and fits its model. The image's "Landmark" menu reaches the page as its landmark editor.
class PkvEInspectLandMarksPage : public ToolPage, public ILandmarkEditor
{
public:
    PkvEInspectLandMarksPage(PkvEInspectFrame& frame, PkvEInspectSheet& sheet);

    ImagePicker& GetPicker() const { return *m_picker; }

    /// Asks for a landmark at a sensor point, and adds it.
    void AddLandmarkAt(float sensorX, float sensorY);
    void EditLandmark(int index) override;
    void RemoveLandmark(int index) override;
    void RemoveAllLandmarks() override;

    /// Fits the world's model to the landmarks.
    void Calibrate();

    /// Empties the landmarks and the dot grid's objects; records "EmptyLandmarks" when that drops any.
    void ResetLandmarks();

    /// The source image changed.
    void OnSourceChanged();

    /// @name ILandmarkEditor
    /// @{
    bool IsInLandmarkMode() const override { return IsActive(); }
    int GetLandmarkCount() const override;
    int GetSelectedLandmark() const override;
    void AddLandmark(float x, float y) override { AddLandmarkAt(x, y); }
    /// @}

    void OnImageListChanged() override;
    void OnImageChanged() override;
    void OnSetActive() override;
    void OnKillActive() override;

    /// Records the landmarks as they are now, after one was moved or edited.
    void RecordLandmarks() const;

private:
    void ShowLandmarks();

    PkvEInspectFrame& m_frame;
    PkvEInspectSheet& m_sheet;
    ImagePicker* m_picker;
    wxButton* m_add;
    wxCheckBox* m_testEmpirical;
};

} // namespace Veltrane::TalvekStudio
