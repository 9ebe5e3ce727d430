#pragma once

#include "shell/ToolFrame.h"

class wxCheckBox;

namespace Veltrane::TalvekStudio
{

class ImagePicker;
class PkvEInspectFrame;
class PkvEInspectSheet;
class PkvImgDoc;

/// "Unwarping": maps the source image through the calibration into a destination of the same kind and size,
/// directly or through a lookup table.
class PkvEInspectUnWarpingPage : public ToolPage
{
public:
    PkvEInspectUnWarpingPage(PkvEInspectFrame& frame, PkvEInspectSheet& sheet);

    ImagePicker& GetSourcePicker() const { return *m_source; }

    void Unwarp();

    /// The source image changed: a destination of another kind, or the source itself, is let go.
    void OnSourceChanged();

    void OnImageListChanged() override;
    void OnImageChanged() override;
    void OnSetActive() override;
    void OnKillActive() override;

private:
    template <class Roi>
    void UnwarpImages(Roi* source, Roi* destination, bool interpolate, bool useTable);
    void Record(bool useTable, bool interpolate) const;
    bool AcceptsDestination(const PkvImgDoc& document) const;

    PkvEInspectFrame& m_frame;
    PkvEInspectSheet& m_sheet;
    ImagePicker* m_source;
    ImagePicker* m_destination;
    wxCheckBox* m_interpolate;
    wxCheckBox* m_useTable;
};

} // namespace Veltrane::TalvekStudio
