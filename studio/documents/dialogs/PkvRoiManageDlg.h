#pragma once

#include "core/EBaseROI.h"

#include <wx/dialog.h>
#include <wx/treebase.h>

#include <array>
#include <map>
#include <optional>

class wxButton;
class wxCheckBox;
class wxTreeCtrl;

namespace Veltrane::TalvekStudio
{

class CNumberEdit;
class PkvImgDoc;

/// Lists an image with its ROIs, and creates, removes and places them. Closing hides it.
class PkvRoiManageDlg : public wxDialog
{
public:
    PkvRoiManageDlg(wxWindow* parent, PkvImgDoc& document);
    ~PkvRoiManageDlg() override;

    /// The selected ROI, which the image view edits, or the image itself. Never null.
    Ambrix::EBaseROI* GetCurrentRoi() const { return m_current; }

    /// The state of "Draw Rois".
    bool DrawsRois() const;

    /// Lists the ROIs anew and selects one of them, or else the image.
    void FillTree(const Ambrix::EBaseROI* select);

    /// Shows the present placements and redraws the image. With `updateCurrent`, as UpdateCurrent.
    void RelabelTree(bool updateCurrent);

    /// The current ROI has been moved or sized: shows that, has it recorded in time, and redraws the image.
    void UpdateCurrent() { RelabelTree(true); }

    /// Brings the tree's labels and the four fields up to date.
    void ShowPlacements();

    /// Asks for a name and creates a ROI of a quarter of the image's sides in its middle.
    void NewCentredRoi();

private:
    /// OrgX, OrgY, Width, Height.
    using Placement = std::array<int, 4>;

    void CreateControls();
    void AppendChildren(wxTreeItemId item);
    Ambrix::EBaseROI* RoiOf(wxTreeItemId item) const;
    void EnablePlacement(bool enable);
    void FollowCurrent();
    std::optional<std::string> AskName();

    void OnSelectionChanged();
    /// The number in a field, when it is one that the field takes.
    std::optional<int> FieldValue(size_t field) const;
    void OnPlacementEdited(size_t field);
    /// Refuses, with a message, a text that is no number that the field takes, and puts back what it replaced.
    void OnPlacementCommitted(size_t field);
    void Place(const Placement& placement);
    /// Each ROI below the current one takes the placement that it had before the current one was edited, as far as
    /// it fits inside its parent now: a keystroke that narrows the parent for a moment does not crush it for good.
    void FitDescendantsFromTheirOwn();
    void OnNew();
    void OnRemove();
    void OnActivate(wxActivateEvent& event);
    void OnOK();

    PkvImgDoc& m_document;
    Ambrix::EBaseROI* m_current;
    int m_roiCounter = 0; ///< Numbers the proposed names.
    bool m_filling = false;
    /// The placements of the ROIs below the current one before its edits began.
    std::map<const Ambrix::EBaseROI*, Placement> m_ownPlacements;
    /// Of each field that is being typed, the current ROI before the edit began.
    struct BeforeEdit
    {
        Placement placement;
        bool recordPending; ///< Its placement was waiting to be recorded already.
    };
    std::array<std::optional<BeforeEdit>, 4> m_beforeEdit;

    wxTreeCtrl* m_tree = nullptr;
    std::array<CNumberEdit*, 4> m_fields{};
    wxButton* m_remove = nullptr;
    wxCheckBox* m_drawRois = nullptr;
};

} // namespace Veltrane::TalvekStudio
