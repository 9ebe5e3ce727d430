#include "controls/NamingDialogs.h"

#include "platform/Prompts.h"
#include "platform/StudioApp.h"

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using namespace Ui;

namespace
{

constexpr int kNameColumns = 24;
constexpr int kDefaultImageSide = 512;
constexpr int kLargestKernelSide = 7;

struct VectorKind
{
    const char* label;
    const char* className;
    VectorTypeFlag type;
    Counter counter;
};

/// In the order of the buttons.
constexpr VectorKind kVectorKinds[] = {
    {"BW8", "EBW8Vector", VectorType_BW8, Counter::BW8Vector},
    {"BW16", "EBW16Vector", VectorType_BW16, Counter::BW16Vector},
    {"BW32", "EBW32Vector", VectorType_BW32, Counter::BW32Vector},
    {"C24", "EC24Vector", VectorType_C24, Counter::C24Vector},
    {"BW8Histogram", "EBWHistogramVector", VectorType_Histogram, Counter::HistogramVector},
    {"Path", "EPathVector", VectorType_Path, Counter::PathVector},
    {"BW8Path", "EBW8PathVector", VectorType_BW8Path, Counter::BW8PathVector},
    {"C24Path", "EC24PathVector", VectorType_C24Path, Counter::C24PathVector},
    {"Peaks", "EPeakVector", VectorType_Peaks, Counter::PeakVector},
};

/// The first of these that is allowed is proposed.
constexpr VectorTypeFlag kPreferredVectorTypes[] = {VectorType_BW8,  VectorType_BW16,    VectorType_BW32,
                                                    VectorType_C24,  VectorType_BW8Path, VectorType_C24Path,
                                                    VectorType_Path, VectorType_Peaks,   VectorType_Histogram};

std::vector<wxString> VectorLabels()
{
    std::vector<wxString> labels;
    for (const VectorKind& kind : kVectorKinds)
        labels.emplace_back(kind.label);
    return labels;
}

std::string NextName(const std::string& className, Counter counter)
{
    return className + std::to_string(theApp().State().NextNumber(counter));
}

std::string NextImageName(ImageType type)
{
    return NextName(type == ImageType::Color ? "EC24Image" : "EBW8Image", Counter::Image);
}

// The recorded script declares every named object under its name, so a name must be one that C++ accepts there.
constexpr std::string_view kKeywords[] = {
    "alignas",     "alignof",   "and",        "and_eq",    "asm",      "auto",         "bitand",
    "bitor",       "bool",      "break",      "case",      "catch",    "char",         "char8_t",
    "char16_t",    "char32_t",  "class",      "compl",     "concept",  "const",        "consteval",
    "constexpr",   "constinit", "const_cast", "continue",  "co_await", "co_return",    "co_yield",
    "decltype",    "default",   "delete",     "do",        "double",   "dynamic_cast", "else",
    "enum",        "explicit",  "export",     "extern",    "false",    "float",        "for",
    "friend",      "goto",      "if",         "inline",    "int",      "long",         "mutable",
    "namespace",   "new",       "noexcept",   "not",       "not_eq",   "nullptr",      "operator",
    "or",          "or_eq",     "private",    "protected", "public",   "register",     "reinterpret_cast",
    "requires",    "return",    "short",      "signed",    "sizeof",   "static",       "static_assert",
    "static_cast", "struct",    "switch",     "template",  "this",     "thread_local", "throw",
    "true",        "try",       "typedef",    "typeid",    "typename", "union",        "unsigned",
    "using",       "virtual",   "void",       "volatile",  "wchar_t",  "while",        "xor",
    "xor_eq",
};

bool IsLetterOrUnderscore(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsIdentifier(const std::string& name)
{
    return !name.empty() && IsLetterOrUnderscore(name.front()) &&
           std::ranges::all_of(name, [](char c) { return IsLetterOrUnderscore(c) || (c >= '0' && c <= '9'); }) &&
           std::ranges::find(kKeywords, name) == std::end(kKeywords);
}

Item SizeRow(CNumberEdit* width, CNumberEdit* height)
{
    return Row({"Width", Grow(width), "Height", Grow(height)});
}

} // namespace

NamingDialog::NamingDialog(const std::string& caption, const std::string& proposal, wxWindow* parent)
    : ModalDialog(ToWx(caption), parent), m_nameEdit(new wxTextCtrl(this, wxID_ANY))
{
    SetWidthInColumns(m_nameEdit, kNameColumns);
    Propose(proposal);
}

void NamingDialog::Propose(const std::string& name)
{
    m_name = name;
    m_nameEdit->ChangeValue(ToWx(name));
}

Item NamingDialog::NameRow() const
{
    return Row({"Variable name", Grow(m_nameEdit)});
}

bool NamingDialog::Refuse(const std::string& reason)
{
    ShowMessage({.text = reason, .caption = "Error", .parent = this});
    return false;
}

bool NamingDialog::OnOK()
{
    std::set<std::string>& names = theApp().State().variableNames;
    const std::string name = FromWx(m_nameEdit->GetValue());
    if (name.empty() || names.contains(name) || !IsIdentifier(name))
    {
        Refuse(name.empty()           ? m_emptyNameText
               : names.contains(name) ? "An object already uses this variable name ! \n Please enter another name !"
                                      : "A variable name begins with a letter or '_' and holds only letters, digits "
                                        "and '_', and no C++ keyword ! \n Please enter another name !");
        if (m_restoresProposal)
            Propose(m_name);
        m_nameEdit->SetFocus();
        return false;
    }
    if (!AcceptDetails())
        return false;
    m_name = name;
    names.insert(name);
    return true;
}

PkvNewClassDlg::PkvNewClassDlg(const std::string& caption, const std::string& className, int number)
    : NamingDialog(caption, className + std::to_string(number))
{
    SetContents(Group("Variable name", {m_nameEdit}));
    SetEscapeId(wxID_OK);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Accept(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialog(wxID_CANCEL); }, wxID_CANCEL);
}

PkvNewGaugeDlg::PkvNewGaugeDlg(const std::string& caption, const std::string& className, int number)
    : NamingDialog(caption, className + std::to_string(number)), m_worldShapes(Choice(this, {}, wxNOT_FOUND))
{
    FillWorldShapeCombo(m_worldShapes);
    if (!m_worldShapes->IsEmpty())
        m_worldShapes->SetSelection(0);
    SetContents(Column({Group("Variable name", {m_nameEdit}), Group("World Shape", {m_worldShapes})}));
}

PkvNewImageDlg::PkvNewImageDlg(ImageType type, int width, int height)
    : NamingDialog("New EImage", NextImageName(type)), m_width(new CNumberEdit(this)), m_height(new CNumberEdit(this)),
      m_type(this, {"Gray Scale", "Color"}, type == ImageType::Color, [this] { Propose(NextImageName(Type())); })
{
    m_width->SetValue(width);
    m_height->SetValue(height);
    SetContents(Column({SizeRow(m_width, m_height), Row({Grow(m_type[0]), Grow(m_type[1])}), NameRow()}));
}

ImageType PkvNewImageDlg::Type() const
{
    return m_type.GetSelection() == 0 ? ImageType::Gray : ImageType::Color;
}

bool PkvNewImageDlg::AcceptDetails()
{
    return CheckFilled(m_width, "You must enter an image width before closing !") &&
           CheckFilled(m_height, "You must enter an image height before closing !");
}

bool PkvNewImageDlg::CheckFilled(CNumberEdit* edit, const std::string& reason)
{
    if (ParseInteger(edit->Edit()->GetValue()))
        return true;
    edit->SetValue(kDefaultImageSide);
    return Refuse(reason);
}

PkvNewOpenImageDlg::PkvNewOpenImageDlg(ImageType type) : NamingDialog("New Image", NextImageName(type))
{
    SetContents(NameRow());
}

PkvNewRoiDlg::PkvNewRoiDlg(wxWindow* parent, const std::string& imageName, int number)
    : NamingDialog("New Roi", imageName + "Roi" + std::to_string(number), parent)
{
    SetContents(NameRow());
}

PkvNewKernelDlg::PkvNewKernelDlg(int width, int height)
    : NamingDialog("New User Defined Kernel", NextName("EKernel", Counter::Kernel)), m_width(new CNumberEdit(this)),
      m_height(new CNumberEdit(this))
{
    m_emptyNameText = "Please enter a variable name ! ";
    m_restoresProposal = false;
    m_width->SetValue(width);
    m_height->SetValue(height);
    SetContents(Column({SizeRow(m_width, m_height), NameRow()}));
}

bool PkvNewKernelDlg::AcceptDetails()
{
    for (const CNumberEdit* edit : {m_width, m_height})
        if (const int side = ParseInteger(edit->Edit()->GetValue()).value_or(0); side < 1 || side > kLargestKernelSide)
            return Refuse("Invalid kernel size ! \n Please enter a valid kernel size (minimum 1x1 and maximum 7x7) !");
    return true;
}

PkvNewVectDlg::PkvNewVectDlg(unsigned allowedTypes)
    : NamingDialog("New Vector", {}), m_type(this, VectorLabels(), 0, [this] { ProposeForType(); })
{
    const auto isAllowed = [=](VectorTypeFlag type) { return allowedTypes == VectorType_Any || (allowedTypes & type); };
    const VectorTypeFlag* preferred = std::ranges::find_if(kPreferredVectorTypes, isAllowed);
    for (int i = 0; i < std::ssize(kVectorKinds); ++i)
    {
        m_type[i]->Enable(isAllowed(kVectorKinds[i].type));
        if (preferred != std::end(kPreferredVectorTypes) && kVectorKinds[i].type == *preferred)
            m_type.SetSelection(i);
    }
    ProposeForType();
    SetContents(Column({Group("Vector type", m_type.Items()), NameRow()}));
}

VectorTypeFlag PkvNewVectDlg::Type() const
{
    return kVectorKinds[m_type.GetSelection()].type;
}

void PkvNewVectDlg::ProposeForType()
{
    const VectorKind& kind = kVectorKinds[m_type.GetSelection()];
    Propose(NextName(kind.className, kind.counter));
}

PkvSecurityFactorDlg::PkvSecurityFactorDlg(float factor, wxWindow* parent)
    : ModalDialog("Security Factor", parent), m_factor(new CFloatEdit(this, {.value = factor, .decimals = 1}))
{
    SetContents(Row({"Security Factor", Grow(m_factor)}));
}

void FillWorldShapeCombo(wxChoice* list)
{
    std::vector<ObjectItem> items;
    for (StudioWindow* window : theApp().Windows().All(WindowKind::WorldShape))
        items.push_back({ToWx(window->VariableName()), window});
    std::ranges::stable_sort(items, [](const auto& a, const auto& b) { return a.label.CmpNoCase(b.label) < 0; });
    SetObjectItems(list, items, GetSelectedItemData<StudioWindow>(list));
}

} // namespace Veltrane::TalvekStudio
