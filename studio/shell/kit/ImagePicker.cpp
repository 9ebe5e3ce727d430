#include "shell/kit/ImagePicker.h"

#include "platform/StudioApp.h"
#include "platform/Text.h"
#include "shell/kit/Thumbnail.h"

#include <wx/dcclient.h>
#include <wx/scopeguard.h>

#include <algorithm>
#include <utility>

namespace Veltrane::TalvekStudio
{

using Ambrix::EBaseROI;
using namespace Ui;

namespace
{

constexpr int kNewImageSide = 512;
const wxSize kThumbnailSize(150, 104);

/// Enables a file button when there is a file for it, and names that file in its tip.
void UpdateFileButton(wxButton* button, const wxString& action, const std::string& file)
{
    button->Enable(!file.empty());
    const wxString tip = file.empty() ? action : wxString::Format("%s (%s)", action, ToWx(file));
    if (button->GetToolTipText() != tip)
        button->SetToolTip(tip);
}

template <class Iterator>
PkvImgDoc* FirstGray(Iterator first, Iterator last)
{
    const Iterator found =
        std::find_if(first, last, [](auto* document) { return IsOfType(*document, ImageType::Gray); });
    return found == last ? nullptr : *found;
}

} // namespace

ImagePicker::ImagePicker(wxWindow* parent, const wxString& title, const PickerOptions& options)
    : wxPanel(parent), m_title(title), m_options(options)
{
    CreateThumbnail();
    m_list = WithTip(Choice(this, {}, wxNOT_FOUND, [this] { OnPick(); }), "List of Opened Images");
    m_list->SetName(title);
    m_new = CreateButton("image-new", "new", "Create a new Image", [this] { OnNew(); });
    m_open = CreateButton("image-open", "open", "Open an Image", [this] { OnOpen(); });
    if (options.fileButtons)
    {
        m_previous = CreateButton("file-previous", "previous", "Load Previous File",
                                  [this] { LoadFile(&PkvImgDoc::LoadPreviousFile); });
        m_next = CreateButton("file-next", "next", "Load Next File", [this] { LoadFile(&PkvImgDoc::LoadNextFile); });
    }

    const Item buttons = Column({Row({m_new, m_open}), Row({m_previous, m_next})});
    LayOut(this, Column({Grow(Row({Grow(m_thumbnail), buttons})), m_list}), 0);
    UpdateControls();

    // No broadcast tells of a new document or of a moved ROI, and GTK gives no event before a list drops down.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        if (IsShownOnScreen())
            UpdateControls();
    });
}

void ImagePicker::CreateThumbnail()
{
    m_thumbnail = new wxWindow(this, wxID_ANY, wxDefaultPosition, FromDIP(kThumbnailSize), wxFULL_REPAINT_ON_RESIZE,
                               m_title + " preview");
    m_thumbnail->DisableFocusFromKeyboard();
    m_thumbnail->SetToolTip("Preview of Image");
    m_thumbnail->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { RaiseDocument(); });
    m_thumbnail->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(m_thumbnail);
        DrawImagePreview(dc, m_thumbnail->GetClientSize(), Image());
    });
}

wxButton* ImagePicker::CreateButton(const char* icon, const char* role, const char* tip, Handler onClick)
{
    wxButton* button = IconButton(this, icon, tip, std::move(onClick));
    button->SetName(m_title + ' ' + role);
    return button;
}

Item ImagePicker::InGroup(std::vector<Item> below)
{
    below.insert(below.begin(), this);
    return Group(m_title, std::move(below));
}

ImageType ImagePicker::Type() const
{
    const PkvImgDoc* document = Document();
    return document ? document->GetImageType() : ImageType::None;
}

AbxVeraZizovi::ScriptArgument ImagePicker::Argument() const
{
    return AbxVeraZizovi::Arg::Address(Image() ? m_image->GetTitle() : std::string());
}

void ImagePicker::Select(EBaseROI* image)
{
    const bool changed = std::exchange(m_image, image) != image;
    PkvImgDoc* previous = std::exchange(m_document, Document());
    UpdateControls();
    if (!changed)
        return;

    m_thumbnail->Refresh();
    for (ImagePicker* follower : m_followers)
        follower->Select(image);
    ValidateDocument(previous);
    if (m_onChange)
        m_onChange(previous);
}

bool ImagePicker::Take(PkvImgDoc* document, ImageType type)
{
    if (!document || !IsOfType(*document, type))
        return false;
    Select(document->GetImage());
    return true;
}

bool ImagePicker::SelectActiveImage(ImageType type)
{
    return Take(theApp().Documents().GetActiveDocument<PkvImgDoc>(TemplateKind::Image), type);
}

bool ImagePicker::SelectNextGrayDocument()
{
    const std::vector<PkvImgDoc*> documents = ImageDocuments();
    const auto current = std::ranges::find(documents, Document());
    return Take(FirstGray(current == documents.end() ? documents.begin() : current + 1, documents.end()),
                ImageType::Gray);
}

bool ImagePicker::SelectPreviousGrayDocument()
{
    const std::vector<PkvImgDoc*> documents = ImageDocuments();
    const auto current = std::ranges::find(documents, Document());
    if (current == documents.end())
        return !documents.empty() && Take(documents.front(), ImageType::Gray);
    return Take(FirstGray(std::make_reverse_iterator(current), documents.rend()), ImageType::Gray);
}

bool ImagePicker::CreateDestinationImage(int width, int height, ImageType type)
{
    return Take(theApp().NewImage(type, width, height), type);
}

bool ImagePicker::OpenDestinationImage(ImageType type)
{
    return Take(theApp().OpenImageFile(), type);
}

bool ImagePicker::LoadDestinationImage(ImageType type)
{
    return Take(theApp().OpenImages(), type);
}

void ImagePicker::OnNew()
{
    wxON_BLOCK_EXIT_SET(m_makingNewImage, false);
    m_makingNewImage = true;
    if (m_newAction)
        m_newAction();
    else
        CreateDestinationImage(kNewImageSide, kNewImageSide, m_typeForNew ? m_typeForNew() : m_options.type);
}

void ImagePicker::OnOpen()
{
    const ImageType type = m_typeForOpen ? m_typeForOpen() : m_options.type;
    m_options.opensSeveral ? LoadDestinationImage(type) : OpenDestinationImage(type);
}

void ImagePicker::LoadFile(void (PkvImgDoc::*load)())
{
    PkvImgDoc* document = Document();
    if (!document)
        return;
    (document->*load)();
    if (m_onFileLoaded)
        m_onFileLoaded();
}

void ImagePicker::OnClickWhileDisabled(const Handler& wake)
{
    Ui::OnClickWhileDisabled(m_thumbnail, wake);
    Ui::OnClickWhileDisabled(m_list, wake);
    for (const auto& [button, action] : {std::pair{m_new, &ImagePicker::OnNew}, {m_open, &ImagePicker::OnOpen}})
        Ui::OnClickWhileDisabled(button, [this, wake, action = action] {
            wake();
            if (IsEnabled())
                (this->*action)();
        });
}

void ImagePicker::OnPick()
{
    auto* picked = GetSelectedItemData<EBaseROI>(m_list);
    const PkvImgDoc* document = FindDocumentOfImage(picked);
    if (!document || (m_accepts && !m_accepts(*document)))
        return UpdateControls();
    Select(picked);
    if (m_options.raisesPicked)
        RaiseDocument();
}

void ImagePicker::RaiseDocument() const
{
    if (PkvImgDoc* document = Document())
        document->ActivateViewFrame();
}

void ImagePicker::Follow(ImagePicker* leader)
{
    if (m_leader)
        std::erase(m_leader->m_followers, this);
    m_leader = leader;
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_list, m_new, m_open})
        control->Enable(!leader);
    if (m_sameAsSource)
        m_sameAsSource->SetValue(leader != nullptr);
    if (leader)
    {
        leader->m_followers.push_back(this);
        Select(leader->Image());
    }
}

wxCheckBox* ImagePicker::CreateSameAsSourceBox(ImagePicker* source)
{
    m_sameAsSource = CheckBox(GetParent(), "Same as source image", false, [this, source] {
        Follow(m_sameAsSource->IsChecked() ? source : nullptr);
        if (m_leader)
            RaiseDocument();
    });
    return WithTip(m_sameAsSource, "Destination Image Same as Source Image");
}

bool ImagePicker::RefreshImageSelection(ImageType type, const PkvImgDoc* excluded)
{
    if (!m_image || m_leader || Document())
    {
        UpdateControls();
        return false;
    }

    if (ValidateDocument(m_document))
        return !theApp().State().closing && Take(m_document, ImageType::Any);
    for (PkvImgDoc* document : ImageDocuments())
        if (document != excluded && Take(document, type))
            return true;
    Select(nullptr);
    return true;
}

bool ImagePicker::OnImageChanged()
{
    UpdateControls();
    if (!Document() || Document() != theApp().Documents().LastChanged())
        return false;
    m_thumbnail->Refresh();
    return true;
}

void ImagePicker::UpdateControls()
{
    if (FillImageCombo(m_list, m_image, m_options.type, m_options.withRois))
        m_thumbnail->Refresh(); // the chosen ROI may have moved
    if (!m_options.fileButtons)
        return;
    const PkvImgDoc* document = Document();
    UpdateFileButton(m_previous, "Load Previous File", document ? document->GetPreviousFileName() : "");
    UpdateFileButton(m_next, "Load Next File", document ? document->GetNextFileName() : "");
}

bool ImagePicker::IsListShown() const
{
    return Ui::IsListShown(*m_list);
}

} // namespace Veltrane::TalvekStudio
