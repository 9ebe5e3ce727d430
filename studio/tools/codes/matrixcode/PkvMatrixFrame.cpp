#include "tools/codes/matrixcode/PkvMatrixFrame.h"

#include "controls/NumberField.h"
#include "controls/ZarnFileDialog.h"
#include "core/EException.h"
#include "documents/view/ViewTool.h"
#include "framework/ScriptGenerator.h"
#include "platform/StudioApp.h"
#include "shell/kit/ImagePicker.h"
#include "tools/codes/matrixcode/PkvMatrixAutoReadPage.h"
#include "tools/codes/matrixcode/PkvMatrixLearnPage.h"
#include "tools/codes/matrixcode/PkvMatrixQualityPage.h"

#include <limits>
#include <utility>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using AbxVeraZizovi::ScriptGenerator;

namespace
{

constexpr const char* kTemplateFilter = "ZarnMatrixCode Template Files (*.MX2)|*.MX2;*.mx2|All Files (*.*)|*|";

void ShowError(const std::string& caption, const EException& exception)
{
    ShowMessage({exception.What(), caption, MessageIcon::Error, MessageButtons::Ok, &theApp().MainFrame().Window()});
}

/// Draws the symbol of the last read or learning, green, and the modules that error correction changed, red.
class MatrixCodeViewTool : public ViewTool
{
public:
    using ViewTool::ViewTool;

    void Draw(Overlay, ViewCanvas& canvas) override
    {
        auto* frame = theApp().Windows().Find<PkvMatrixFrame>(WindowKind::MatrixCode);
        if (!frame || !frame->ShowsResultOn(GetDocument()))
            return;
        const EMatrixCode& result = frame->Handler().GetResult();
        canvas.SelectPen(ViewPens::kGreen);
        result.Draw(canvas.GetDrawAdapter(), canvas.Zoom(), canvas.Zoom(), canvas.PanX(), canvas.PanY());
        canvas.SelectPen(ViewPens::kRed);
        result.DrawCorrectedModules(canvas.GetDrawAdapter(), canvas.Zoom(), canvas.Zoom(), canvas.PanX(),
                                    canvas.PanY());
    }
};

} // namespace

/// The time limit of a read, in milliseconds.
class PkvMatrixAdvancedPage : public ToolPage, public PropertyFormBase
{
public:
    explicit PkvMatrixAdvancedPage(PkvMatrixFrame& frame) : ToolPage(frame, "Advanced"), m_matrixFrame(frame)
    {
        m_timeOut =
            new CNumberEdit(this, {.minimum = 0, .maximum = std::numeric_limits<unsigned>::max(), .columns = 10});
        m_timeOut->SetForm(this);
        m_timeOut->Edit()->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
            event.Skip();
            if (!IsUpdating()) // an incomplete number clears the mark
                m_matrixFrame.MarkChanged("TimeOut", CanApplyEdit(m_timeOut->Edit()->GetValue().utf8_string()));
        });
        m_timeOut->Edit()->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            ApplyForm();
        });
        Ui::LayOut(this, Ui::Column({Ui::Table({{"Timeout (ms)", m_timeOut}}), Ui::Stretch()}));
        InitializeForm();
    }

protected:
    void ApplyToHandler() override
    {
        unsigned long milliseconds = 0;
        if (!m_timeOut->Edit()->GetValue().ToULong(&milliseconds))
            return;
        // Saturated: a thousand times a large number of milliseconds would wrap around to a short time-out.
        constexpr unsigned long kLongest = std::numeric_limits<unsigned>::max() / 1000;
        const unsigned microseconds =
            milliseconds > kLongest ? std::numeric_limits<unsigned>::max() : static_cast<unsigned>(milliseconds * 1000);
        try
        {
            m_matrixFrame.Handler().SetUInt32IfChanged("TimeOut", microseconds);
        }
        catch (const EException& exception)
        {
            ShowError("ZarnMatrixCode", exception);
        }
    }

    void UpdateFromHandler() override
    {
        m_timeOut->Edit()->ChangeValue(wxString::Format("%u", m_matrixFrame.Handler().GetUInt32("TimeOut") / 1000));
    }

private:
    PkvMatrixFrame& m_matrixFrame;
    CNumberEdit* m_timeOut;
};

void ShowMatrixOverlay(PkvImgDoc* document, bool on)
{
    if (document && !document->SetMatrixCodeMode(on))
        document->RefreshView();
}

PkvMatrixFrame::PkvMatrixFrame(const WindowSite& site)
    : ToolFrame(site), m_handler(std::make_unique<MatrixCodeReaderHandler>())
{
    m_handler->MarkPropertyChanged("TimeOut");
    m_handler->SetUInt32IfChanged("TimeOut", kDefaultTimeOut);

    m_readPage = new PkvMatrixAutoReadPage(*this);
    m_learnPage = new PkvMatrixLearnPage(*this);
    m_qualityPage = new PkvMatrixQualityPage(*this);
    m_advancedPage = new PkvMatrixAdvancedPage(*this);
    AddForm(m_readPage);
    AddForm(m_learnPage);
    AddForm(m_qualityPage);
    CloseButton()->SetToolTip("Close Window");
    SetContents();

    // The user comes back from another window, perhaps after changing the image: the page shows it anew. The list of
    // a page's image picker takes the activation while it is open, and gives it back: that is no coming back, and the
    // choice made in it reads by itself.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        event.Skip();
        if (!event.GetActive())
        {
            m_lostToOwnList = m_readPage->Picker().IsListShown() || m_learnPage->Picker().IsListShown();
            return;
        }
        if (!std::exchange(m_lostToOwnList, false) && !IsIconized() && ActivePage())
            ActivePage()->OnSetActive();
    });
}

PkvMatrixFrame::~PkvMatrixFrame() = default;

void PkvMatrixFrame::SetToolName()
{
    m_handler->SetToolName(VariableName());
}

bool PkvMatrixFrame::ShowsResultOn(const PkvImgDoc& document) const
{
    return m_readPage->Picker().Document() == &document || m_learnPage->Picker().Document() == &document;
}

void PkvMatrixFrame::OnDestroying()
{
    // Without a document there is no overlay to take off.
    if (!theApp().State().discardChanges)
        if (PkvImgDoc* document = m_learnPage->Picker().Document())
            document->SetMatrixCodeMode(false);
    ToolFrame::OnDestroying();
}

void PkvMatrixFrame::Run(void (MatrixCodeReaderHandler::*operation)(const EROIBW8*, bool), const EROIBW8* roi)
{
    ApplyForms();
    ((*m_handler).*operation)(roi, ScriptGenerator::IsEnabled());
    RefreshForms();
}

void PkvMatrixFrame::Read(const EROIBW8* roi)
{
    Run(&MatrixCodeReaderHandler::Read, roi);
}

void PkvMatrixFrame::Learn(const EROIBW8* roi)
{
    Run(&MatrixCodeReaderHandler::Learn, roi);
    MarkUnsavedChanges();
}

void PkvMatrixFrame::LearnMore(const EROIBW8* roi)
{
    Run(&MatrixCodeReaderHandler::LearnMore, roi);
    MarkUnsavedChanges();
}

void PkvMatrixFrame::Reset()
{
    try
    {
        ApplyForms();
        m_handler->Reset(ScriptGenerator::IsEnabled());
        RefreshForms();
    }
    catch (const EException& exception)
    {
        ShowError("Error while performing Reset !", exception);
    }
}

bool PkvMatrixFrame::Load()
{
    ZarnFileDialog dialog(ZarnFileDialog::Mode::Open, "MX2", {}, kTemplateFilter, this);
    if (!dialog.DoModal())
        return false;
    const std::string path = dialog.GetPathName();
    try
    {
        m_handler->Load(path, ScriptGenerator::IsEnabled());
    }
    catch (const EException& exception)
    {
        ShowError("Error while performing Load !", exception);
        return false;
    }
    RefreshForms();
    m_learnPage->ShowModelPath(path);
    return true;
}

void RegisterMatrixCodeTool(WindowTable& table)
{
    table.Add<PkvMatrixFrame>(WindowKind::MatrixCode);
    AddViewTool<MatrixCodeViewTool>(table, ViewToolKind::MatrixCode);
}

} // namespace Veltrane::TalvekStudio
