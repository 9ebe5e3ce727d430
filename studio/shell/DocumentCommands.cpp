// The application's commands that create and open images, vectors and kernels.

#include "shell/PictrelApp.h"

#include "controls/NamingDialogs.h"
#include "controls/ZarnFileDialog.h"
#include "core/EException.h"
#include "core/EImage.h"
#include "documents/ImageClipboard.h"
#include "documents/PkvImgDoc.h"
#include "documents/PkvVectorDoc.h"
#include "documents/TypeCodes.h"
#include "documents/lists/ImageListManager.h"
#include "documents/lists/VectorListManager.h"
#include "framework/VeraZizoviException.h"
#include "shell/WindowCommands.h"

#include <wx/scopeguard.h>
#include <wx/utils.h>

namespace Veltrane::TalvekStudio
{

using AbxVeraZizovi::ImageListManager;
using AbxVeraZizovi::VeraZizoviException;

namespace
{

constexpr int kDefaultImageSide = 512;

constexpr char kImageFilter[] = "All image types (*.bmp, *.jpeg, *.jpg, *.jp2, *.j2k, *.j2c, *.png, *.tiff, *.tif)|"
                                "*.bmp;*.jpeg;*.jpg;*.jp2;*.j2k;*.j2c;*.png;*.tiff;*.tif|"
                                "JPEG File Interchange Format (*.jpeg, *.jpg)|*.jpeg;*.jpg|"
                                "JPEG 2000 File Format (*.jp2)|*.jp2|"
                                "JPEG 2000 Code Stream (*.j2k, *.j2c)|*.j2k;*.j2c|"
                                "Portable Network Graphics (*.png)|*.png|"
                                "Tagged Image File Format (*.tiff, *.tif)|*.tiff;*.tif|"
                                "Windows Bitmap (*.bmp)|*.bmp|";

/// False, after a message, when an image has the name.
bool CheckImageName(const std::string& name)
{
    if (!name.empty() && !ImageListManager::Contains(name))
        return true;
    ShowMessage({"Unable to create document! Please choose another name."});
    return false;
}

/// Opens a document on the image group of that name, or else removes the group.
PkvImgDoc* OpenImageDocument(const std::string& name, const std::string& path)
{
    wxScopeGuard removal = wxMakeGuard(ImageListManager::RemoveImage, name);
    auto* document = static_cast<PkvImgDoc*>(theApp().Documents().OpenNewDocument(TemplateKind::Image, path));
    if (!document)
        return nullptr;
    removal.Dismiss();
    document->AttachImage(name);
    return document;
}

/// After a creation that failed, the name is free again and callers see the command as given up.
void ForgetName(const std::string& name)
{
    theApp().State().variableNames.erase(name);
    theApp().State().namingCancelled = true;
}

PkvImgDoc* OnNewImage()
{
    return theApp().NewImage(ImageType::None, kDefaultImageSide, kDefaultImageSide);
}

void OnPasteAsNewImage()
{
    const std::optional<Dib> picture = ReadClipboardImage();
    if (!picture)
        return;
    const ImageType type = picture->IsGrey() ? ImageType::Gray : ImageType::Color;
    PkvNewOpenImageDlg dialog(type);
    if (!AskName(dialog))
        return;
    PkvImgDoc* document =
        theApp().CreateImageDocument(dialog.VariableName(), picture->GetWidth(), picture->GetHeight(), type);
    if (!document)
        return ForgetName(dialog.VariableName());
    document->PasteDib(*picture);
    document->RefreshView();
    theApp().NotifyImageChanged(document);
}

CommandState UpdatePasteAsNewImage()
{
    return {.enabled = ClipboardHasImage()};
}

} // namespace

void CPictrelApp::HandleDocumentCommands()
{
    Handle(Command::NewImage, OnNewImage);
    Handle(Command::OpenImages, [this] { OpenImages(false); });
    Handle(Command::LoadImages, [this] { OnLoadImages(); });
    Handle(Command::PasteAsNewImage, OnPasteAsNewImage, UpdatePasteAsNewImage);
    Handle(Command::NewVector, [this] { NewVectorOfType(State().newDocument.vectorType); });
    Handle(Command::NewKernel, [this] { NewKernel(); });
}

PkvImgDoc* CPictrelApp::NewImage(ImageType type, int width, int height)
{
    PkvNewImageDlg dialog(type, width, height);
    if (!AskName(dialog))
        return nullptr;
    PkvImgDoc* document = CreateImageDocument(dialog.VariableName(), dialog.Width(), dialog.Height(), dialog.Type());
    if (!document)
        ForgetName(dialog.VariableName());
    return document;
}

PkvImgDoc* CPictrelApp::CreateImageDocument(const std::string& name, int width, int height, ImageType type)
{
    const AbxVeraZizovi::ImageType groupType = GroupTypeFromImageType(type);
    if (groupType == AbxVeraZizovi::ImageType::None || !CheckImageName(name))
        return nullptr;
    try
    {
        ImageListManager::CreateImage({name, groupType, width, height});
        State().namingCancelled = false;
        State().variableNames.insert(name);
        NewDocumentRequest& request = State().newDocument;
        request.name = name;
        request.imageWidth = width;
        request.imageHeight = height;
        request.imageType = type;
        return OpenImageDocument(name, {});
    }
    catch (const VeraZizoviException& exception)
    {
        ShowErrorMessage("Unable to create image", exception.what());
        return nullptr;
    }
}

std::vector<std::string> CPictrelApp::ChooseImageFiles(FileRequest::Mode mode, bool withSamplePlaces)
{
    ZarnFileDialog dialog(mode, "TIF", {}, kImageFilter);
    dialog.SetFilterIndex(m_imageFilterIndex);
    if (withSamplePlaces)
        dialog.UseSampleImagesFolder();
    if (!dialog.DoModal())
        return {};
    m_imageFilterIndex = dialog.GetFilterIndex();
    return dialog.GetPaths();
}

PkvImgDoc* CPictrelApp::OpenImages(bool withSamplePlaces)
{
    return OpenImageFiles(ChooseImageFiles(FileRequest::Mode::OpenSeveral, withSamplePlaces));
}

PkvImgDoc* CPictrelApp::OpenImageFile()
{
    return OpenImageFiles(ChooseImageFiles(FileRequest::Mode::Open, false));
}

PkvImgDoc* CPictrelApp::OpenImageFiles(const std::vector<std::string>& paths)
{
    if (paths.empty())
        return nullptr;
    std::string name;
    std::string failure;
    try
    {
        NewDocumentRequest& request = State().newDocument;
        const bool gray = Ambrix::Zarn::GetFilePixelType(paths.front()) == Ambrix::EImageType_BW8;
        request.imageType = gray ? ImageType::Gray : ImageType::Color;
        PkvNewOpenImageDlg dialog(request.imageType);
        if (!AskName(dialog) || !CheckImageName(dialog.VariableName()))
            return nullptr;
        request.name = name = dialog.VariableName();

        const wxBusyCursor busy;
        ImageListManager::CreateImageFromFiles(name, paths);
        return OpenImageDocument(name, paths.front());
    }
    catch (const Ambrix::EException& exception)
    {
        failure = exception.What();
    }
    catch (const VeraZizoviException& exception)
    {
        failure = exception.what();
    }
    ShowErrorMessage("Unable to open image!", failure);
    ForgetName(name);
    return nullptr;
}

void CPictrelApp::OnLoadImages()
{
    const std::vector<std::string> paths = ChooseImageFiles(FileRequest::Mode::OpenSeveral, false);
    if (paths.empty())
        return;
    PkvImgDoc* active = m_documents->GetActiveDocument<PkvImgDoc>(TemplateKind::Image);
    if (PkvImgDoc* document = active ? active : OnNewImage())
        document->LoadFiles(paths);
}

Document* CPictrelApp::NewVectorOfType(unsigned typeBits)
{
    NewDocumentRequest& request = State().newDocument;
    wxON_BLOCK_EXIT_SET(request.vectorType, VectorType_Any);
    PkvNewVectDlg dialog(typeBits);
    if (!AskName(dialog))
        return nullptr;
    request.name = dialog.VariableName();
    request.vectorType = dialog.Type();
    auto* document = static_cast<PkvVectorDoc*>(m_documents->OpenNewDocument(TemplateKind::Vector));
    if (document)
    {
        AbxVeraZizovi::VectorListManager::CreateVector({request.name, VectorTypeIndexFromFlag(request.vectorType)});
        document->AttachVector(request.name);
    }
    return document;
}

Document* CPictrelApp::NewKernel()
{
    NewDocumentRequest& request = State().newDocument;
    wxON_BLOCK_EXIT_SET(request.kernel, KernelRequest());
    PkvNewKernelDlg dialog(request.kernel.width, request.kernel.height);
    if (!AskName(dialog))
        return nullptr;
    request.name = dialog.VariableName();
    request.kernel.width = dialog.Width();
    request.kernel.height = dialog.Height();
    try
    {
        return m_documents->OpenNewDocument(TemplateKind::Kernel);
    }
    catch (const Ambrix::EException& exception)
    {
        ShowErrorDetails("Unable to create EKernel object!", exception.What());
        ForgetName(dialog.VariableName());
        return nullptr;
    }
}

Document* CPictrelApp::NewKernelFromDialog(const std::string& name, int kind)
{
    NewDocumentRequest& request = State().newDocument;
    wxON_BLOCK_EXIT_SET(request.kernel, KernelRequest());
    request.name = name;
    request.kernel = {.kind = kind, .predefined = true};
    return m_documents->OpenNewDocument(TemplateKind::Kernel);
}

} // namespace Veltrane::TalvekStudio
