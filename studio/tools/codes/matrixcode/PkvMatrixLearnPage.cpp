#include "tools/codes/matrixcode/PkvMatrixLearnPage.h"

#include "controls/Controls.h"
#include "controls/Edits.h"
#include "core/EException.h"
#include "platform/Prompts.h"
#include "platform/StudioApp.h"
#include "platform/Text.h"
#include "shell/kit/ImagePicker.h"
#include "shell/kit/ImageSelection.h"
#include "tools/codes/CodeTexts.h"
#include "tools/codes/matrixcode/PkvMatrixAutoReadPage.h"
#include "tools/codes/matrixcode/PkvMatrixFrame.h"

#include <wx/menu.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace Ui;

namespace
{

/// The menu's command ids are this plus the logical size's code.
constexpr int kFirstSizeCommand = wxID_HIGHEST + 1;

constexpr const char* kLearnMaskLiterals[] = {"LearnParam_LogicalSize", "LearnParam_ContrastType",
                                              "LearnParam_Flipping", "LearnParam_Family"};
constexpr const char* kContrastLiterals[] = {"EMatrixCodeContrastMode_BlackOnWhite",
                                             "EMatrixCodeContrastMode_WhiteOnBlack"};
constexpr const char* kFlippingLiterals[] = {"EFlipping_Yes", "EFlipping_No"};
constexpr const char* kFamilyLiterals[] = {"EFamily_ECC000", "EFamily_ECC050", "EFamily_ECC080",
                                           "EFamily_ECC100", "EFamily_ECC140", "EFamily_ECC200"};

const wxColour kRed(255, 0, 0);

std::pair<int, int> ColumnsAndRows(int code)
{
    const std::string text = LogicalSizeText(code);
    const auto cross = text.find('x');
    return {std::stoi(text.substr(0, cross)), std::stoi(text.substr(cross + 1))};
}

} // namespace

std::vector<int> LogicalSizeMenuOrder()
{
    std::vector<int> codes(kLogicalSizeCount);
    for (int code = 0; code < kLogicalSizeCount; ++code)
        codes[code] = code;
    std::ranges::sort(codes, {}, ColumnsAndRows);
    return codes;
}

wxString LogicalSizeMenuLabel(int code)
{
    const auto [columns, rows] = ColumnsAndRows(code);
    return wxString::Format("%d cols x %d %s", columns, rows, code == ELogicalSize_8x18 ? "row" : "rows");
}

PkvMatrixLearnPage::PkvMatrixLearnPage(PkvMatrixFrame& frame) : ToolPage(frame, "Learn"), m_matrixFrame(frame)
{
    m_picker = new ImagePicker(this, "Source Image", {.type = ImageType::Gray, .fileButtons = true});
    m_picker->OnChange([this](PkvImgDoc* previous) { OnImagePicked(previous); });
    m_picker->OnFileLoaded([this] { SetOverlay(false); });

    CreateSearchBoxes();
    m_sizes = new wxTextCtrl(this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY);
    m_sizes->SetMinSize(FromDIP(wxSize(160, 50)));
    m_sizes->SetName("Logical Sizes");
    wxButton* select = Button(this, "Select", {});
    select->Bind(wxEVT_BUTTON, [this, select](wxCommandEvent&) { OnSelectSizes(select); });

    m_code = WithTip(new CColorEdit(this, {}, wxTE_MULTILINE | wxTE_READONLY), "Decoded symbol data");
    m_code->SetMinSize(FromDIP(wxSize(160, 50)));
    m_errorsCorrected = WithTip(new wxTextCtrl(this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxTE_READONLY),
                                "Number of errors that were detected and corrected while decoding th symbol.");
    m_model = new wxTextCtrl(this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    wxButton* load = Button(this, "Load", [this] { OnLoad(); });
    m_saveAs = Button(this, "Save As...", {});
    m_saveAs->Hide(); // the reader's templates are loaded here, never written
    wxButton* reset = Button(this, "Reset", [this] { OnReset(); });
    wxButton* learn = Button(
        this, "Learn", [this] { OnLearn(false); },
        "Perform autodetection and insert operation source code into the script.");
    wxButton* learnMore = Button(this, "Learn More", [this] { OnLearn(true); });

    const auto boxes = [](const auto& list) { return std::vector<Item>(list.begin(), list.end()); };
    const Item search =
        Row({Group({}, {m_learnMask[0], Row({Grow(m_sizes), select})}),
             Group({}, {m_learnMask[1], Column(boxes(m_contrasts))}),
             Group({}, {m_learnMask[2], Column(boxes(m_flippings))}),
             Group({}, {m_learnMask[3], Row({Column({m_families[0], m_families[1], m_families[2]}),
                                             Column({m_families[3], m_families[4], m_families[5]})})})});
    const Item code = Group("Code", {Grow(m_code), Table({{"Errors Corrected", Grow(m_errorsCorrected)}})});
    const Item model = Group("Model", {m_model, Row({load, m_saveAs})});
    LayOut(this, Column({Row({m_picker->InGroup(), Grow(Column({code, model}))}), search,
                         ButtonRow({reset, learn, learnMore})}));
    InitializeForm();
}

void PkvMatrixLearnPage::CreateSearchBoxes()
{
    const wxString maskLabels[] = {"Symbol Size", "Contrast", "Flipping", "Family"};
    for (int element = 0; element < 4; ++element)
        m_learnMask[element] = CheckBox(this, maskLabels[element], false, [this, element] {
            const bool on = m_learnMask[element]->GetValue();
            m_matrixFrame.Handler().GetReader().SetLearnMaskElement(static_cast<LearnParam>(element), on);
            m_matrixFrame.Handler().RecordLearnMaskElement(kLearnMaskLiterals[element], on);
        });

    using Edit = void (MatrixCodeReaderHandler::*)(int, const std::string&, bool);
    using Query = bool (MatrixCodeReaderHandler::*)(int) const;
    const auto searchBox = [this](const wxString& label, int code, const char* literal, Edit edit, Query searched) {
        wxCheckBox* box = CheckBox(this, label, false);
        box->Bind(wxEVT_CHECKBOX, [this, box, code, literal, edit, searched](wxCommandEvent&) {
            MatrixCodeReaderHandler& handler = m_matrixFrame.Handler();
            (handler.*edit)(code, literal, (handler.*searched)(code));
            box->SetValue((handler.*searched)(code));
        });
        return box;
    };
    for (int code = 0; code < 2; ++code)
    {
        m_contrasts[code] =
            searchBox(ContrastText(code), code, kContrastLiterals[code], &MatrixCodeReaderHandler::AddOrRemoveContrast,
                      &MatrixCodeReaderHandler::IsContrastSearched);
        m_flippings[code] =
            searchBox(FlippingText(code), code, kFlippingLiterals[code], &MatrixCodeReaderHandler::AddOrRemoveFlipping,
                      &MatrixCodeReaderHandler::IsFlippingSearched);
    }
    for (int code = 0; code < 6; ++code)
        m_families[code] =
            searchBox(FamilyText(code), code, kFamilyLiterals[code], &MatrixCodeReaderHandler::AddOrRemoveFamily,
                      &MatrixCodeReaderHandler::IsFamilySearched);
}

void PkvMatrixLearnPage::CopySelection(ImagePicker& from)
{
    const bool wasCopying = std::exchange(m_copying, true);
    m_picker->Select(from.Image());
    m_copying = wasCopying;
}

void PkvMatrixLearnPage::ToggleLogicalSize(int code)
{
    MatrixCodeReaderHandler& handler = m_matrixFrame.Handler();
    handler.AddOrRemoveLogicalSize(code, LogicalSizeLiteral(code), handler.IsLogicalSizeSearched(code));
    ShowLogicalSizes();
}

void PkvMatrixLearnPage::ShowModelPath(const std::string& path)
{
    m_model->ChangeValue(ToWx(path));
}

void PkvMatrixLearnPage::OnSetActive()
{
    RefreshForm();
    SetOverlay(false);
}

void PkvMatrixLearnPage::OnImageListChanged()
{
    m_picker->OnImageListChanged();
}

void PkvMatrixLearnPage::OnImageChanged()
{
    if (m_picker->OnImageChanged())
        SetOverlay(false);
}

void PkvMatrixLearnPage::OnRoiChanged()
{
    m_picker->OnImageChanged();
}

void PkvMatrixLearnPage::OnImagePicked(PkvImgDoc* previous)
{
    if (m_copying) // the Read page has its overlays in hand
        return;
    PkvImgDoc* document = m_picker->Document();
    if (previous && previous != document)
        previous->SetMatrixCodeMode(false);
    if (document)
        document->SetMatrixCodeMode(false);
    m_matrixFrame.ReadPage().CopySelection(*m_picker);
}

void PkvMatrixLearnPage::OnLearn(bool more)
{
    PkvImgDoc* document = m_picker->Document();
    if (!IsFormInitialized() || !CheckSourceImage0(document))
        return;
    try
    {
        const EROIBW8* roi = m_picker->Image<EROIBW8>();
        more ? m_matrixFrame.LearnMore(roi) : m_matrixFrame.Learn(roi);
    }
    catch (const EException& exception)
    {
        ShowMatrixOverlay(document, false);
        m_code->SetColoredText(kRed, ToWx(exception.What()));
        return;
    }
    const EMatrixCode& result = m_matrixFrame.Handler().GetResult();
    m_errorsCorrected->ChangeValue(wxString::Format("%d", result.GetErrorsCorrected()));
    m_code->SetColoredText(wxNullColour, DataAsCharacters(result.GetDecodedData()));
    ShowMatrixOverlay(document, true);
    MarkUnsavedChanges();
}

void PkvMatrixLearnPage::OnReset()
{
    m_matrixFrame.Reset();
    ShowMatrixOverlay(m_picker->Document(), false);
}

void PkvMatrixLearnPage::OnLoad()
{
    if (m_matrixFrame.Load())
        m_matrixFrame.ReadPage().Read();
}

void PkvMatrixLearnPage::OnSelectSizes(wxWindow* button)
{
    wxMenu menu;
    for (const int code : LogicalSizeMenuOrder())
        menu.AppendCheckItem(kFirstSizeCommand + code, LogicalSizeMenuLabel(code))
            ->Check(m_matrixFrame.Handler().IsLogicalSizeSearched(code));
    const int chosen = Prompts::Current().ChooseFromMenu(*this, menu, button->GetPosition());
    if (chosen >= kFirstSizeCommand && chosen < kFirstSizeCommand + kLogicalSizeCount)
        ToggleLogicalSize(chosen - kFirstSizeCommand);
}

void PkvMatrixLearnPage::ShowLogicalSizes()
{
    wxString sizes;
    for (const int code : m_matrixFrame.Handler().GetReader().GetSearchParams().LogicalSizes)
        sizes << (sizes.empty() ? "" : ",") << ToWx(LogicalSizeText(code));
    m_sizes->ChangeValue(sizes);
}

void PkvMatrixLearnPage::UpdateFromHandler()
{
    MatrixCodeReaderHandler& handler = m_matrixFrame.Handler();
    for (int element = 0; element < 4; ++element)
        m_learnMask[element]->SetValue(handler.GetReader().GetLearnMaskElement(static_cast<LearnParam>(element)));
    ShowLogicalSizes();
    for (int code = 0; code < 2; ++code)
    {
        m_contrasts[code]->SetValue(handler.IsContrastSearched(code));
        m_flippings[code]->SetValue(handler.IsFlippingSearched(code));
    }
    for (int code = 0; code < 6; ++code)
        m_families[code]->SetValue(handler.IsFamilySearched(code));
}

void PkvMatrixLearnPage::SetOverlay(bool on) const
{
    ShowMatrixOverlay(m_picker->Document(), on);
}

} // namespace Veltrane::TalvekStudio
