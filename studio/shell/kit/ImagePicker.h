#pragma once

#include "controls/Controls.h"
#include "framework/ScriptArgument.h"
#include "shell/kit/ImageSelection.h"

#include <wx/panel.h>

namespace Veltrane::TalvekStudio
{

struct PickerOptions
{
    ImageType type = ImageType::Any; ///< Of the images that it lists and takes.
    bool withRois = true;
    bool fileButtons = false;  ///< It has buttons for the document's previous and next file.
    bool opensSeveral = false; ///< Open lets the user choose several files, which make one document.
    bool raisesPicked = true;  ///< A pick in the list brings the image's window to the front.
};

/// Lets the user choose an open image or ROI: a thumbnail, a list, and buttons that create or open an image.
/// Nothing is chosen at first. Its window passes on OnImageListChanged and OnImageChanged; the list keeps up by itself.
class ImagePicker : public wxPanel
{
public:
    /// Whether its list of images shows now, in a window of its own.
    bool IsListShown() const;

    /// The title is also the name of the list, and begins the names of the other controls: "Source Image new".
    ImagePicker(wxWindow* parent, const wxString& title, const PickerOptions& options = {});

    const PickerOptions& Options() const { return m_options; }

    /// For a layout: the picker in a group box with its title, above further items.
    Ui::Item InGroup(std::vector<Ui::Item> below = {});

    /// @name The choice; null, None or a null reference while there is none, and never an object that has gone
    /// @{
    PkvImgDoc* Document() const { return FindDocumentOfImage(m_image); }
    ImageType Type() const;

    /// Also null for an image of another pixel type than Roi.
    template <class Roi = Ambrix::EBaseROI>
    Roi* Image() const
    {
        return Document() ? dynamic_cast<Roi*>(m_image) : nullptr;
    }

    /// The image as an argument of a recorded call.
    AbxVeraZizovi::ScriptArgument Argument() const;
    /// @}

    /// Called after every change of the choice, whatever its cause, with the document chosen before if that is still
    /// open: the place to take an overlay off that one.
    void OnChange(std::function<void(PkvImgDoc* previous)> handler) { m_onChange = std::move(handler); }

    /// A pick in the list that this refuses is undone.
    void SetPickFilter(std::function<bool(const PkvImgDoc&)> accepts) { m_accepts = std::move(accepts); }

    /// Gives the type that the New button proposes and takes, where that depends on another choice.
    void SetTypeForNew(std::function<ImageType()> type) { m_typeForNew = std::move(type); }

    /// Likewise for the Open button.
    void SetTypeForOpen(std::function<ImageType()> type) { m_typeForOpen = std::move(type); }

    /// For a window that makes its new images itself.
    void SetNewAction(Ui::Handler action) { m_newAction = std::move(action); }
    void EnableNew(bool enable) { m_new->Enable(enable); }

    /// Whether the change being reported is the New button's: the image chosen was just made, and holds nothing to
    /// read or measure yet.
    bool IsMakingNewImage() const { return m_makingNewImage; }

    /// Called after a button has loaded the document's previous or next file.
    void OnFileLoaded(Ui::Handler handler) { m_onFileLoaded = std::move(handler); }

    /// A click on the disabled picker calls `wake`. If that enables the picker, a clicked button then acts.
    void OnClickWhileDisabled(const Ui::Handler& wake);

    /// @name Choosing from code. Each returns whether it chose an image; if not, the choice stays
    /// @{
    bool SelectActiveImage(ImageType type);
    bool SelectNextGrayDocument();
    bool SelectPreviousGrayDocument();
    bool CreateDestinationImage(int width, int height, ImageType type);
    bool OpenDestinationImage(ImageType type);
    bool LoadDestinationImage(ImageType type); ///< From several files.
    /// @}

    /// Chooses an image or ROI of an open document, or none.
    void Select(Ambrix::EBaseROI* image);

    /// @name Following another picker of the same window, which disables this one's list and buttons
    /// @{
    void Follow(ImagePicker* leader); ///< Null ends it, and keeps the choice.
    ImagePicker* Leader() const { return m_leader; }

    /// Makes the check box "Same as source image", for the caller to lay out. Follow keeps it checked or not.
    wxCheckBox* CreateSameAsSourceBox(ImagePicker* source);
    /// @}

    /// Replaces a deleted ROI by its image, and a closed document by the first open one of the type that is not the
    /// excluded one. Returns whether the choice changed.
    bool RefreshImageSelection(ImageType type, const PkvImgDoc* excluded = nullptr);
    bool OnImageListChanged() { return RefreshImageSelection(m_options.type); }

    /// Redraws the thumbnail if the chosen document is the one that changed, and returns whether it is.
    bool OnImageChanged();

private:
    void CreateThumbnail();
    wxButton* CreateButton(const char* icon, const char* role, const char* tip, Ui::Handler onClick);
    bool Take(PkvImgDoc* document, ImageType type);
    void OnNew();
    void OnOpen();
    void LoadFile(void (PkvImgDoc::*load)());
    void OnPick();
    void RaiseDocument() const;
    void UpdateControls();

    wxString m_title;
    PickerOptions m_options;
    Ambrix::EBaseROI* m_image = nullptr;
    PkvImgDoc* m_document = nullptr; ///< As of the last choice; it may have closed since.
    ImagePicker* m_leader = nullptr;
    std::vector<ImagePicker*> m_followers;

    std::function<void(PkvImgDoc*)> m_onChange;
    std::function<bool(const PkvImgDoc&)> m_accepts;
    std::function<ImageType()> m_typeForNew;
    std::function<ImageType()> m_typeForOpen;
    Ui::Handler m_newAction;
    Ui::Handler m_onFileLoaded;
    bool m_makingNewImage = false;

    wxWindow* m_thumbnail = nullptr;
    wxChoice* m_list = nullptr;
    wxButton* m_new = nullptr;
    wxButton* m_open = nullptr;
    wxButton* m_previous = nullptr;
    wxButton* m_next = nullptr;
    wxCheckBox* m_sameAsSource = nullptr;
};

} // namespace Veltrane::TalvekStudio
