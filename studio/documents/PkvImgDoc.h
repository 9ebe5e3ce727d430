#pragma once

#include "documents/DisplayModes.h"
#include "framework/Broadcaster.h"
#include "platform/Document.h"

#include <wx/gdicmn.h>

#include <array>
#include <memory>

namespace Veltrane::AbxVeraZizovi
{
class ImageGroup;
}

namespace Veltrane::TalvekStudio
{

class Dib;
class IImageView;
class ILandmarkEditor;
class PkvImgInfoDlg;
class PkvRoiManageDlg;

/// An open image with its file, its ROIs and its display modes. The pixels belong to the image group of the same name,
/// which the document observes, and removes when it closes. An operation shows its failure unless it is said to throw.
class PkvImgDoc : public Document, public DisplayModes, public AbxVeraZizovi::IObserver
{
public:
    static constexpr size_t kMaxRois = 15;

    PkvImgDoc();
    ~PkvImgDoc() override;

    /// Binds the document to the group of that name. Throws VeraZizoviException unless that holds a BW8 or C24 image.
    void AttachImage(const std::string& name);
    bool IsAttached() const { return !m_name.empty(); }

    /// @name The image; null, empty or 0 until the document is attached
    /// @{

    /// Its name in the script.
    const std::string& GetName() const { return m_name; }
    AbxVeraZizovi::ImageGroup* GetImageGroup() const;
    ImageType GetImageType() const override;
    Ambrix::EBaseROI* GetImage() const { return m_image; }

    /// Null for an image of the other type.
    Ambrix::EImageBW8* GetImageBW8() const { return dynamic_cast<Ambrix::EImageBW8*>(m_image); }
    Ambrix::EImageC24* GetImageC24() const { return dynamic_cast<Ambrix::EImageC24*>(m_image); }

    int GetImageWidth() const { return m_image ? m_image->GetWidth() : 0; }
    int GetImageHeight() const { return m_image ? m_image->GetHeight() : 0; }
    /// @}

    /// @name Changes
    /// @{
    void RefreshView() override;

    /// Marks the image, and with it the studio, as having unsaved changes.
    void SetModified();

    /// Fits the frame to the image, tells the tool windows and redraws.
    void OnImageSizeChanged();

    /// Makes the image black at that size; the caller records the size. Throws as ImageGroup::SetSize does.
    void SetImageSize(int width, int height);

    /// Resamples the image to that size and records it.
    void Resize(int width, int height);

    /// Copies a picture into the image. Throws EException unless both have one size and type.
    void PasteDib(const Dib& picture);
    /// @}

    /// @name Files
    /// @{

    /// The file last loaded or saved; without one, the image's name.
    const std::string& GetPathName() const { return m_file.empty() ? m_name : m_file; }

    /// Shows the first of the files, and keeps the others for LoadNextFile.
    void LoadFiles(const std::vector<std::string>& paths);
    void LoadNextFile();
    void LoadPreviousFile();

    /// Empty when there is none.
    std::string GetNextFileName() const;
    std::string GetPreviousFileName() const;

    /// In the format of the path's extension. Returns whether it worked.
    bool OnSaveDocument(const std::string& path);
    bool OnOpenDocument(const std::string& path) override;
    bool SaveModified() override;

    void SetShowFullPath(bool fullPath) { m_showFullPath = fullPath; }
    void UpdateTitle();
    /// @}

    /// @name ROIs
    /// @{

    /// Creates and records a ROI below the image or one of its ROIs, with its placement postponed. Null on failure.
    Ambrix::EBaseROI* AddRoi(Ambrix::EBaseROI& parent, int x, int y, int width, int height, const std::string& name);

    /// Deletes a ROI and all below it, and frees their names.
    void RemoveRoi(Ambrix::EBaseROI* roi);

    /// The ROI has been moved or sized: its placement goes into the script just before the next recorded step, or on
    /// RecordPlacements. Does nothing for the image itself.
    void PostponePlacement(const Ambrix::EBaseROI& roi);
    void RecordPlacements();

    /// Scales every ROI by these factors, then keeps it inside its parent, and postpones each new placement. The image
    /// calls it whenever it changes its size, with factors of 1.
    void FitRoisInside(double scaleX, double scaleY);

    /// Null until CreateRoiDialog.
    PkvRoiManageDlg* GetRoiDialog() const { return m_roiDialog.get(); }
    PkvRoiManageDlg& CreateRoiDialog();

    /// Refills the ROI management dialog and brings it to the front.
    void ShowRoiDialog();
    /// @}

    /// @name Views
    /// @{
    void ActivateViewFrame();

    /// Where the context menu was opened, in image pixels.
    void SetContextPosition(wxPoint position) { m_contextPosition = position; }

    /// Blackens in a mask the don't-care areas of the active tool. Throws EException for a mask without pixels.
    void RenderDontCareMask(Ambrix::EImageBW8* mask);
    void RenderDontCareMaskC24(Ambrix::EImageC24* mask);

    /// Opens or closes the 3-D histogram of a colour image.
    void SetHistogram3D(bool on);

    /// The relief of a grey image, or the histogram of a colour one. The 3-D view reports its own end.
    bool Is3DViewOpen() const { return m_3DViewOpen; }
    void Set3DViewOpen(bool open);

    /// What the 3-D view renders into. Both are empty while it is closed.
    Ambrix::EImageBW8& GetWorkImageBW8() { return m_workBW8; }
    Ambrix::EImageC24& GetWorkImageC24() { return m_workC24; }
    /// @}

    void OnNotify(AbxVeraZizovi::Broadcaster* source, AbxVeraZizovi::EventCode code, const std::string& text) override;

private:
    void HandleImageCommands();
    void HandleLandmarkCommands();
    void HandleVerificationCommands();

    void OnFileSave();
    bool OnFileSaveAs();
    void OnImageInformation();
    void OnResize();
    void On3DRendering();
    void OnNewRoi();
    void OnEditCopy();
    void OnEditPaste();

    void OnImageReplaced(const std::string& file);
    void FitFrameToPreview(ImageType type, bool on) override;
    void Show3DView(bool show);
    void SizeWorkImage();

    IImageView* ImageView() const;
    ILandmarkEditor* LandmarkEditor() const;

    std::string m_name;
    std::string m_file;
    bool m_showFullPath;
    Ambrix::EBaseROI* m_image = nullptr;
    std::array<std::unique_ptr<Ambrix::EBaseROI>, kMaxRois> m_rois;
    wxPoint m_contextPosition;

    bool m_3DViewOpen = false;
    Ambrix::EImageBW8 m_workBW8;
    Ambrix::EImageC24 m_workC24;

    std::unique_ptr<PkvImgInfoDlg> m_infoDialog;
    std::unique_ptr<PkvRoiManageDlg> m_roiDialog;
};

/// The open image documents, the oldest first.
std::vector<PkvImgDoc*> ImageDocuments();

} // namespace Veltrane::TalvekStudio
