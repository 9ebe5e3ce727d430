#include "Widgets/controls/objects/ImageControl.h"

#include "Widgets/controls/WindowHelpers.h"
#include "controls/Controls.h"
#include "documents/lists/ImageListManager.h"
#include "framework/FlagPelk.h"
#include "platform/StudioApp.h"

namespace Veltrane::AbxVeraZizovi::Widgets
{

using TalvekStudio::theApp;
using namespace TalvekStudio::Ui;

namespace
{

constexpr char kNoMask[] = "(No mask)";
constexpr int kNewImageSide = 512;
constexpr int kListWidth = 130;

} // namespace

ImageControl::ImageControl(wxWindow* parent) : wxPanel(parent)
{
    ImageListManager::AddObserver(this);
}

ImageControl::~ImageControl()
{
    ImageListManager::RemoveObserver(this);
}

void ImageControl::ConnectEvents()
{
    m_thumbnail = new ImageThumbnail(this, {100, 120});
    wxWindow* create = CreateImageButton(IconCollection::kNewDocument, _("New image"), [] {
        theApp().NewImage(TalvekStudio::ImageType::Gray, kNewImageSide, kNewImageSide);
    });
    wxWindow* open = CreateImageButton(IconCollection::kOpenDocument, _("Open image"), [] { theApp().OpenImages(); });

    const ImageTypeRule& rule = *Variable().ImageRule;
    if (rule.SameAsSourceAllowed && !rule.MaskAllowed)
        m_sameAsSource = CheckBox(this, _("Same as source"), false, [this] { OnSameAsSource(); });

    m_images = Choice(this, {}, wxNOT_FOUND, [this] { ApplyImage(); });
    m_images->SetName(LabelText());
    EnableWhen(m_images, [this] { return !IsSameAsSource() && IsPropertyEnabled(); });
    std::vector<Item> rows = {Grow(m_thumbnail), Row({create, open, Stretch(), m_sameAsSource}),
                              CreateFileRow(m_images, [] { return true; })};

    if (rule.MaskAllowed)
    {
        const auto isMaskEnabled = [this] { return IsBound() && Handler().IsPropertyEnabled(Key().MaskKey()); };
        m_masks = Choice(this, {}, wxNOT_FOUND, [this] { ApplyMask(); });
        m_masks->SetName(_("Mask"));
        EnableWhen(m_masks, isMaskEnabled);
        rows.push_back(Group(_("Mask"), {CreateFileRow(m_masks, isMaskEnabled)}));
    }
    LayOut(this, Group(LabelText(), rows), 0);
}

wxWindow* ImageControl::CreateImageButton(const char* icon, const wxString& tip, std::function<void()> create)
{
    wxWindow* button = IconCollection::CreateButton(this, icon, tip, [this, create = std::move(create)] {
        const FlagPelk creating(m_creating);
        create();
    });
    EnableWhen(button, [this] { return !IsSameAsSource(); });
    return button;
}

// The list, and two buttons that step through the files of the image that it shows.
Item ImageControl::CreateFileRow(wxChoice* list, std::function<bool()> isEnabled)
{
    const auto group = [list] { return ImageListManager::FindGroup(GetChosenName(*list)); };
    const auto createButton = [&](const char* icon, bool (ImageGroup::*hasFile)() const, void (ImageGroup::*load)()) {
        wxButton* button = IconButton(this, icon, _("Load previous/next image file"), [=] {
            if (group())
                TryOrWarn([&] { (group()->*load)(); });
        });
        button->SetName(list->GetName() + " " + icon);
        EnableWhen(button, [=] { return isEnabled() && group() && (group()->*hasFile)(); });
        return button;
    };
    list->SetMinSize({FromDIP(kListWidth), wxDefaultCoord});
    return Row({Grow(list), createButton("file-previous", &ImageGroup::HasPreviousFile, &ImageGroup::LoadPreviousFile),
                createButton("file-next", &ImageGroup::HasNextFile, &ImageGroup::LoadNextFile)});
}

bool ImageControl::RefreshState()
{
    return TrySilently([this] {
               if (!m_applying)
                   FillNames(*m_images,
                             ImageListManager::ListImages(AcceptedTypes(Variable().ImageRule->AcceptedTypes)));
               RefreshMask();
           }) &&
           (m_applying || UpdateFromHandler());
}

bool ImageControl::UpdateFromHandler()
{
    return TrySilently([this] {
        const std::string name = Read().text;
        if (m_sameAsSource)
            m_sameAsSource->SetValue(name == kSameAsSource);
        if (name != kSameAsSource && !ShowName(*m_images, name))
            ApplyImage();
        m_thumbnail->SetImage(name == kSameAsSource ? GetSourceImageName() : GetChosenName(*m_images));
        UpdateMask();
    });
}

void ImageControl::RefreshMask()
{
    if (!m_masks)
        return;
    StringList names = ImageListManager::ListImages({ImageType::BW8});
    names.insert(names.begin(), kNoMask);
    FillNames(*m_masks, names);
    UpdateMask();
}

void ImageControl::UpdateMask()
{
    if (!m_masks)
        return;
    const std::string name = Handler().GetProperty(Key().MaskKey()).text;
    const bool known = SelectName(*m_masks, name);
    m_thumbnail->SetMask(known ? name : std::string());
    if (known)
        return;
    m_masks->SetSelection(0);
    if (!name.empty())
        ApplyMask();
}

// Nobody is told that the handler refuses to have no image.
bool ImageControl::Store(const PropertyKey& key, const std::string& name)
{
    const auto write = [&] { Handler().SetProperty(key, name); };
    return name.empty() ? TrySilently(write) : TryOrWarn(write);
}

bool ImageControl::ApplyImage()
{
    if (m_applying)
        return true;
    const FlagPelk applying(m_applying);
    const std::string name = GetChosenName(*m_images);
    if (!Store(Key(), name))
        return false;
    m_thumbnail->SetImage(name);
    return true;
}

bool ImageControl::ApplyMask()
{
    if (!m_masks)
        return true;
    const std::string name = m_masks->GetSelection() == 0 ? std::string() : GetChosenName(*m_masks);
    if (!Store(Key().MaskKey(), name))
        return false;
    m_thumbnail->SetMask(name);
    return true;
}

void ImageControl::OnSameAsSource()
{
    if (!IsSameAsSource())
        ApplyImage();
    else
        TrySilently([this] {
            Handler().SetProperty(Key(), kSameAsSource);
            m_thumbnail->SetImage(GetSourceImageName());
        });
}

void ImageControl::OnNotify(Broadcaster*, EventCode code, const std::string& text)
{
    if (!IsBound())
        return;
    if (code == EventCode::RoiChanged)
        m_thumbnail->Refresh();
    else if (code == EventCode::ImageListChanged)
    {
        RefreshState();
        if (m_creating)
            AdoptNewImage(text);
    }
}

void ImageControl::AdoptNewImage(const std::string& name)
{
    if (TalvekStudio::ToWx(name).Lower().Contains("mask"))
    {
        if (m_masks && SelectName(*m_masks, name))
            ApplyMask();
    }
    else if (SelectName(*m_images, name))
        ApplyImage();
}

} // namespace Veltrane::AbxVeraZizovi::Widgets
