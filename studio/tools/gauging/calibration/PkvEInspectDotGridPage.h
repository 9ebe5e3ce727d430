#pragma once

#include "blob/classic/ECodedImage.h"
#include "shell/ToolFrame.h"

class wxCheckBox;

namespace Veltrane::TalvekStudio
{

class CFloatEdit;
class ImagePicker;
class PkvEInspectFrame;
class PkvEInspectSheet;

/// "Dot Grid Calibration": calibrates the world from one image of a regular grid of dots of a known pitch.
class PkvEInspectDotGridPage : public ToolPage
{
public:
    PkvEInspectDotGridPage(PkvEInspectFrame& frame, PkvEInspectSheet& sheet);

    ImagePicker& GetPicker() const { return *m_picker; }

    /// Finds the dots, makes them the landmarks and fits the model. Asks first when hand-made landmarks would go.
    void Calibrate();

    /// Turns the overlay off until the next calibration.
    void ResetCalibration();

    /// The pitches as typed, in world units; also those of the world grid.
    float PitchX() const;
    float PitchY() const;

    /// The objects drawn under the overlay.
    Ambrix::ECodedImage& CodedImage() { return m_codedImage; }
    void EmptyCodedImage() { m_codedImage.RemoveAllObjects(); }

    void OnImageListChanged() override;
    void OnImageChanged() override;
    void OnSetActive() override;
    void OnKillActive() override;

private:
    PkvEInspectFrame& m_frame;
    PkvEInspectSheet& m_sheet;
    bool m_calibrated = false;
    Ambrix::ECodedImage m_codedImage;
    ImagePicker* m_picker;
    CFloatEdit* m_pitchX;
    CFloatEdit* m_pitchY;
    wxCheckBox* m_testEmpirical;
};

} // namespace Veltrane::TalvekStudio
