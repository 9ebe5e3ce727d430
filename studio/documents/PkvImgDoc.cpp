#include "documents/PkvImgDoc.h"

#include "controls/ZarnFileDialog.h"
#include "core/EException.h"
#include "documents/ImageClipboard.h"
#include "documents/ImageSizing.h"
#include "documents/ImageViews.h"
#include "documents/TypeCodes.h"
#include "documents/dialogs/PkvImgInfoDlg.h"
#include "documents/dialogs/PkvResizeImgDlg.h"
#include "documents/dialogs/PkvRoiManageDlg.h"
#include "documents/lists/ImageListManager.h"
#include "framework/ScriptGenerator.h"
#include "framework/VeraZizoviException.h"
#include "platform/ChildFrame.h"
#include "platform/Prompts.h"
#include "platform/StudioApp.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;

namespace
{

constexpr int kFrameMargin = 20;
constexpr int kHistogramSide = 444; ///< The diagonal of the colour cube, so that it fits at any angle.

constexpr char kSaveFilter[] = "JPEG File Interchange Format (*.jpeg, *.jpg)|*.jpeg;*.jpg|"
                               "JPEG 2000 File Format (*.jp2)|*.jp2|"
                               "JPEG 2000 Code Stream (*.j2k, *.j2c)|*.j2k;*.j2c|"
                               "Portable Network Graphics (*.png)|*.png|"
                               "Tagged Image File Format (*.tiff, *.tif)|*.tiff;*.tif|"
                               "Windows Bitmap (*.bmp)|*.bmp|";

/// Runs a step, and returns false after showing why it failed.
bool Attempt(const char* caption, const std::function<void()>& step)
{
    try
    {
        step();
        return true;
    }
    catch (const std::exception& failure)
    {
        ShowMessage({failure.what(), caption, MessageIcon::Error});
        return false;
    }
}

std::string TextOrEmpty(const std::string* text)
{
    return text ? *text : std::string();
}

} // namespace

std::vector<PkvImgDoc*> ImageDocuments()
{
    return theApp().Documents().List<PkvImgDoc>(TemplateKind::Image);
}

PkvImgDoc::PkvImgDoc() : DisplayModes(theApp().State()), m_showFullPath(theApp().State().fullPathTitles)
{
    ++theApp().State().counters[Counter::Image];
}

PkvImgDoc::~PkvImgDoc()
{
    // The windows let go of the image and its ROIs while these still exist. A window that fails to is reported as a
    // failed event is, since nothing may leave a destructor.
    try
    {
        theApp().UpdateImageLists();
    }
    catch (...)
    {
        wxTheApp->OnExceptionInMainLoop();
    }
    m_infoDialog.reset();
    m_roiDialog.reset();
    for (auto& roi : m_rois)
        if (roi)
        {
            ScriptGenerator::CancelPostponed(roi.get());
            roi.reset();
        }
    if (ImageGroup* group = GetImageGroup())
    {
        group->RemoveObserver(this);
        ImageListManager::RemoveImage(m_name);
    }
}

void PkvImgDoc::AttachImage(const std::string& name)
{
    ImageGroup* group = ImageListManager::FindGroup(name);
    if (!group || ImageTypeFromGroupType(group->GetType()) == ImageType::None)
        throw VeraZizoviException("The image group does not exist!");
    m_name = name;
    m_image = group->GetImage();
    m_file = group->GetImagePath();
    group->AddObserver(this);
    UpdateTitle();

    HandleImageCommands();
    HandleLandmarkCommands();
    HandleVerificationCommands();

    CChildFrame::SetNextSize({GetImageWidth() + kFrameMargin, GetImageHeight() + kFrameMargin});
    if (IImageView* view = ImageView())
    {
        view->FitFrameToImage(GetImageWidth(), GetImageHeight());
        view->UpdateScrollSizes();
    }
    RefreshView();
    SetModifiedFlag(false);
}

ImageGroup* PkvImgDoc::GetImageGroup() const
{
    return IsAttached() ? ImageListManager::FindGroup(m_name) : nullptr;
}

ImageType PkvImgDoc::GetImageType() const
{
    if (!m_image)
        return ImageType::None;
    return m_image->GetType() == EImageType_BW8 ? ImageType::Gray : ImageType::Color;
}

void PkvImgDoc::HandleImageCommands()
{
    const auto canPaste = [] { return CommandState{ClipboardHasImage()}; };

    Handle(
        Command::Save, [this] { OnFileSave(); }, [this] { return CommandState{!m_file.empty()}; });
    Handle(Command::SaveAs, [this] { OnFileSaveAs(); });
    Handle(
        Command::LoadNext, [this] { LoadNextFile(); }, [this] { return CommandState{GetImageGroup()->HasNextFile()}; });
    Handle(
        Command::LoadPrevious, [this] { LoadPreviousFile(); },
        [this] { return CommandState{GetImageGroup()->HasPreviousFile()}; });
    Handle(Command::ImageInformation, [this] { OnImageInformation(); });
    Handle(Command::ContextInformation, [this] { OnImageInformation(); });
    Handle(Command::ResizeImage, [this] { OnResize(); });
    Handle(
        Command::Rendering3D, [this] { On3DRendering(); },
        [this] {
            return CommandState{GetImageType() == ImageType::Gray, m_3DViewOpen};
        });
    Handle(Command::NewRoi, [this] { OnNewRoi(); });
    Handle(Command::Copy, [this] { OnEditCopy(); });
    Handle(
        Command::Paste, [this] { OnEditPaste(); }, canPaste);
}

// ---------------------------------------------------------------------------------------------------------------------
// Changes

void PkvImgDoc::RefreshView()
{
    if (theApp().State().closing)
        return;
    for (View* view : Views())
    {
        if (auto* render3D = dynamic_cast<IRender3DView*>(view))
            render3D->Render();
        else
            view->Window().Refresh(false);
    }
}

void PkvImgDoc::SetModified()
{
    SetModifiedFlag();
    MarkUnsavedChanges();
}

void PkvImgDoc::OnNotify(Broadcaster*, EventCode code, const std::string& text)
{
    switch (code)
    {
    case EventCode::StateChanged:
    case EventCode::StateUpdated:
    case EventCode::ImageChanged:
    case EventCode::SelectionChanged: RefreshView(); break;
    case EventCode::ImageReplaced: OnImageReplaced(text); break;
    default: break;
    }
}

void PkvImgDoc::OnImageReplaced(const std::string& file)
{
    if (!file.empty())
    {
        m_file = file;
        SetModifiedFlag(false);
        UpdateTitle();
    }
    CChildFrame::SetNextSize({GetImageWidth(), GetImageHeight()});
    OnImageSizeChanged();
}

void PkvImgDoc::OnImageSizeChanged()
{
    FitRoisInside(1, 1);
    SizeWorkImage();
    if (IImageView* view = ImageView())
    {
        view->FitFrameToImage(GetImageWidth(), GetImageHeight());
        view->UpdateScrollSizes();
    }
    if (m_infoDialog)
        m_infoDialog->UpdateInfo();
    if (m_roiDialog)
        m_roiDialog->ShowPlacements();
    theApp().NotifyImageChanged(this);
    RefreshView();
}

void PkvImgDoc::SetImageSize(int width, int height)
{
    GetImageGroup()->SetSize(width, height);
    OnImageSizeChanged();
}

void PkvImgDoc::OnResize()
{
    PkvResizeImgDlg dialog(GetImageWidth(), GetImageHeight());
    if (dialog.DoModal())
        Resize(dialog.GetImageWidth(), dialog.GetImageHeight());
}

void PkvImgDoc::Resize(int width, int height)
{
    const int oldWidth = GetImageWidth(), oldHeight = GetImageHeight();
    if (!Attempt("Error !", [&] { ResampleImage(*m_image, width, height); }))
        return;
    SetModified();
    // The ROIs stay over what they showed.
    FitRoisInside(static_cast<double>(width) / std::max(oldWidth, 1),
                  static_cast<double>(height) / std::max(oldHeight, 1));
    OnImageSizeChanged();
}

void PkvImgDoc::OnImageInformation()
{
    if (!m_infoDialog)
        m_infoDialog = std::make_unique<PkvImgInfoDlg>(&theApp().MainFrame().Window(), *m_image);
    m_infoDialog->UpdateInfo();
    m_infoDialog->Show();
    m_infoDialog->Raise();
}

// ---------------------------------------------------------------------------------------------------------------------
// Clipboard

void PkvImgDoc::OnEditCopy()
{
    CopyToClipboard(Dib(*m_image));
}

void PkvImgDoc::OnEditPaste()
{
    constexpr char kCaption[] = "Copy failure !";

    const std::optional<Dib> picture = ReadClipboardImage();
    if (!picture)
        return;
    if (picture->IsGrey() != (GetImageType() == ImageType::Gray))
    {
        ShowMessage({picture->IsGrey() ? "Type mismatch: The clipboard format is EBW8, and this image is EC24!"
                                       : "Type mismatch: The clipboard format is EC24, and this image is EBW8!",
                     kCaption, MessageIcon::Warning});
        return;
    }
    if (const EError error = ResizeImage(m_image, picture->GetWidth(), picture->GetHeight(), true); error != EError_Ok)
    {
        ShowMessage({GetErrorText(error), kCaption, MessageIcon::Error});
        return;
    }
    PasteDib(*picture);
    SetModified();
    OnImageSizeChanged();
}

void PkvImgDoc::PasteDib(const Dib& picture)
{
    picture.CopyTo(*m_image);
}

// ---------------------------------------------------------------------------------------------------------------------
// Files

void PkvImgDoc::UpdateTitle()
{
    const std::string& path = GetPathName();
    const std::string shown = m_showFullPath ? path : path.substr(path.rfind('/') + 1);
    SetTitle(IsAttached() ? m_name + " (" + shown + ")" : std::string());
}

void PkvImgDoc::LoadFiles(const std::vector<std::string>& paths)
{
    Attempt(kApplicationTitle, [&] { ImageListManager::SetImageFiles(m_name, paths); });
}

void PkvImgDoc::LoadNextFile()
{
    Attempt(kApplicationTitle, [&] { GetImageGroup()->LoadNextFile(); });
}

void PkvImgDoc::LoadPreviousFile()
{
    Attempt(kApplicationTitle, [&] { GetImageGroup()->LoadPreviousFile(); });
}

std::string PkvImgDoc::GetNextFileName() const
{
    return TextOrEmpty(IsAttached() ? GetImageGroup()->GetNextFileName() : nullptr);
}

std::string PkvImgDoc::GetPreviousFileName() const
{
    return TextOrEmpty(IsAttached() ? GetImageGroup()->GetPreviousFileName() : nullptr);
}

bool PkvImgDoc::OnOpenDocument(const std::string& path)
{
    theApp().AddRecentFile(path);
    return true;
}

bool PkvImgDoc::OnSaveDocument(const std::string& path)
{
    if (!Attempt("Error while saving image !", [&] { GetImageGroup()->SaveAs(path); }))
        return false;
    m_file = path;
    theApp().AddRecentFile(m_file);
    UpdateTitle();
    SetModifiedFlag(false);
    return true;
}

void PkvImgDoc::OnFileSave()
{
    if (wxFileName::IsFileWritable(ToWx(m_file)))
        OnSaveDocument(m_file);
    else
        OnFileSaveAs();
}

bool PkvImgDoc::OnFileSaveAs()
{
    ZarnFileDialog dialog(FileRequest::Mode::Save, "TIF", m_name.substr(0, m_name.rfind('.')), kSaveFilter);
    return dialog.DoModal() && OnSaveDocument(dialog.GetPathName());
}

bool PkvImgDoc::SaveModified()
{
    StudioState& studio = theApp().State();
    if (studio.discardChanges || !IsModified())
        return true;
    const Answer answer = ShowMessage(
        {"Save file " + GetPathName() + " ?", "Deleting Image", MessageIcon::Question, MessageButtons::YesNoCancel});
    if (answer == Answer::No || (answer == Answer::Yes && OnFileSaveAs()))
        return true;
    studio.closing = false;
    return false;
}

// ---------------------------------------------------------------------------------------------------------------------
// Views

IImageView* PkvImgDoc::ImageView() const
{
    return dynamic_cast<IImageView*>(GetFirstView());
}

void PkvImgDoc::ActivateViewFrame()
{
    if (View* view = GetFirstView())
        view->GetFrame().ActivateFrame();
}

void PkvImgDoc::FitFrameToPreview(ImageType type, bool on)
{
    if (IImageView* view = ImageView())
        type == ImageType::Gray ? view->FitFrameToBW8(on) : view->FitFrameToC24(on);
}

void PkvImgDoc::On3DRendering()
{
    Show3DView(!m_3DViewOpen);
}

void PkvImgDoc::SetHistogram3D(bool on)
{
    if (GetImageType() == ImageType::Color)
        Show3DView(on);
}

void PkvImgDoc::Show3DView(bool show)
{
    if (show == m_3DViewOpen)
        return;
    if (!show)
        Views().back()->GetFrame().CloseFrame();
    Set3DViewOpen(show);
    if (show && !theApp().Documents().OpenView(*this, TemplateKind::Render3D))
        Set3DViewOpen(false);
}

void PkvImgDoc::Set3DViewOpen(bool open)
{
    m_3DViewOpen = open;
    SizeWorkImage();
}

void PkvImgDoc::SizeWorkImage()
{
    if (!m_3DViewOpen)
    {
        m_workBW8 = EImageBW8();
        m_workC24 = EImageC24();
    }
    else if (GetImageType() == ImageType::Gray)
        m_workBW8.SetSize(m_image);
    else
        m_workC24.SetSize(kHistogramSide, kHistogramSide);
}

} // namespace Veltrane::TalvekStudio
