#include "tools/codes/barcode/PkvEBarCodeFrame.h"

#include "barcode/ESymbologies.h"
#include "core/EException.h"
#include "documents/view/ViewTool.h"
#include "framework/FlagPelk.h"
#include "framework/ScriptGenerator.h"
#include "platform/StudioApp.h"
#include "platform/Text.h"
#include "shell/LongStep.h"
#include "shell/kit/ImagePicker.h"
#include "shell/kit/OperationSteps.h"
#include "tools/codes/CodeTexts.h"
#include "tools/codes/barcode/BarCodeSymbologies.h"
#include "tools/codes/barcode/PkvEBarCodePages.h"

#include <wx/listctrl.h>
#include <wx/settings.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;

namespace
{

const wxColour kRed(255, 0, 0);

/// The cause of a symbology's failure, without the advice after " - "; empty where the text has none.
wxString ShortCause(const std::string& text)
{
    const auto dash = text.find(" - ");
    return dash == std::string::npos ? wxString() : ToWx(text.substr(0, dash));
}

/// Draws the reader, green once a code was read and red before, and lets the user drag it while the Read or the
/// Results page is in front.
class BarCodeViewTool : public ViewTool
{
public:
    using ViewTool::ViewTool;

    void Draw(Overlay, ViewCanvas& canvas) override
    {
        PkvEBarCodeFrame* frame = FrameInView();
        if (!frame)
            return;
        EBarCode& reader = frame->Reader();
        const Pen color = frame->ResultsValid() ? ViewPens::kGreen : ViewPens::kRed;
        if (reader.IsSelected())
        {
            canvas.SelectPen(ViewPens::Wide(color));
            reader.Draw(canvas.GetDrawAdapter(), EDrawingMode_Nominal, true);
        }
        else if (reader.IsVisible())
            for (EShape* daughter : reader.GetDaughters())
            {
                canvas.SelectPen(daughter->IsSelected() ? ViewPens::Wide(color) : color);
                daughter->Draw(canvas.GetDrawAdapter(), EDrawingMode_Nominal, true);
            }
    }

    Routing OnPress(const ViewMouse& mouse) override
    {
        PkvEBarCodeFrame* frame = FrameInView();
        const ToolPage* page = frame ? frame->ActivePage() : nullptr;
        m_dragging = page && (page == &frame->ReadPage() || page == &frame->ResultsPage()) &&
                     GrabsSelected(frame->Reader(), mouse.position);
        return Routing::Continue;
    }

    Routing OnMove(const ViewMouse& mouse) override
    {
        PkvEBarCodeFrame* frame = FrameInView();
        if (!frame || mouse.position == m_lastPosition)
            return Routing::Continue;
        m_lastPosition = mouse.position;
        if (m_dragging)
        {
            if (EShape* dragged = EShape::GetDraggedShape())
                dragged->Drag(mouse.position.x, mouse.position.y);
            frame->ReadPage().UpdateFields();
            frame->Detect(PkvEBarCodeFrame::Detection::Read);
            Redraw();
            SetCursor(CursorCode::Cross);
        }
        else if (GrabsSelected(frame->Reader(), mouse.position))
            SetCursor(CursorCode::Cross);
        return Routing::Continue;
    }

    void OnRelease(const ViewMouse&) override
    {
        m_dragging = false;
        m_lastPosition = {-1, -1};
    }

private:
    /// Null unless the window reads this view's document, and is not reading it now: the reader is then another
    /// thread's. The reader then has the view's zoom and pan.
    PkvEBarCodeFrame* FrameInView() const
    {
        auto* frame = theApp().Windows().Find<PkvEBarCodeFrame>(WindowKind::BarCode);
        if (!frame || frame->IsReading() || frame->Document() != &GetDocument() || !GetDocument().GetBarCodeMode())
            return nullptr;
        const ViewGeometry view = Geometry();
        frame->Reader().SetZoom(view.zoom);
        frame->Reader().SetPan(view.PanX(), view.PanY());
        return frame;
    }

    static bool GrabsSelected(EBarCode& reader, wxPoint mouse)
    {
        EShape::StartHitTest(mouse.x, mouse.y);
        if (!reader.HitTest(true))
            return false;
        const EShape* dragged = EShape::GetDraggedShape();
        return dragged && dragged->IsSelected();
    }

    bool m_dragging = false;
    wxPoint m_lastPosition{-1, -1};
};

} // namespace

// The script has recorded nothing yet: what differs from a new reader, the first placement too, is to be recorded.
PkvEBarCodeFrame::PkvEBarCodeFrame(const WindowSite& site) : ToolFrame(site), m_recorded(SettingsOf(EBarCode()))
{
    m_autoreadPage = new PkvEBarCodeAutoreadPage(*this);
    m_resultsPage = new PkvEBarCodeResultsPage(*this);
    m_symbologiesPage = new PkvEBarCodeSymbologiesPage(*this);
    m_readPage = new PkvEBarCodeReadPage(*this);
    CloseButton()->SetToolTip("Close Window");
    SetContents({Ui::Button(Panel(), "Read", [this] { ReadAndRecord(); })});

    // Another tool may have taken the image over meanwhile: coming back to the front shows the reader on it again.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        event.Skip();
        if (PkvImgDoc* document = Document();
            event.GetActive() && !IsIconized() && !IsBeingDeleted() && document && !document->GetBarCodeMode())
            document->EnableBarCodeMode();
    });
}

PkvEBarCodeFrame::~PkvEBarCodeFrame() = default;

PkvImgDoc* PkvEBarCodeFrame::Document() const
{
    return m_autoreadPage->Picker().Document();
}

const EROIBW8* PkvEBarCodeFrame::Image() const
{
    return m_autoreadPage->Picker().Image<EROIBW8>();
}

void PkvEBarCodeFrame::DeclareInScript()
{
    ScriptGenerator::DeclareInstance("EBarCode", VariableName(), true);
}

void PkvEBarCodeFrame::OnDestroying()
{
    if (PkvImgDoc* document = Document())
        document->SetBarCodeMode(false);
    ToolFrame::OnDestroying();
}

bool PkvEBarCodeFrame::Detect(Detection detection)
{
    if (!Document())
        return false;
    try
    {
        m_reader.SetStandardSymbologies(m_symbologiesPage->GetStandardMask());
        m_reader.SetAdditionalSymbologies(m_symbologiesPage->GetAdditionalMask());
        if (detection == Detection::AutoRead)
            m_reader.SetKnownLocation(false);
        else if (detection != Detection::Results)
            m_reader.SetKnownLocation(true);

        StartOperationTimer();
        const FlagPelk reading(m_reading);
        const EROIBW8* image = Image(); // the step touches nothing of the studio
        RunLongStep("Reading bar codes...", [&] { m_reader.Read(image); });
        theApp().ShowExecutionTime("Detect", GetOperationTime());
    }
    catch (const EException& exception)
    {
        theApp().ShowExecutionTime("Detect", GetOperationTime());
        ShowMessage(ToWx(exception.What()));
        m_resultsValid = false;
        RedrawOverlay();
        FillResults(); // also after a failed auto-read: the last image's texts must go
        return false;
    }
    FillResults();
    if (detection == Detection::AutoRead)
        m_readPage->UpdateFields();
    return true;
}

void PkvEBarCodeFrame::FillResults()
{
    wxListCtrl& list = m_resultsPage->List();
    const int count = static_cast<int>(m_reader.GetNumEnabledSymbologies());
    int decoded = 0;
    std::string lastError;
    for (int row = 0; row < count; ++row)
    {
        const auto id = static_cast<std::uint32_t>(m_reader.GetDecodedSymbology(row));
        const wxString name = ToWx(GetBarCodeSymbologyName(id));
        if (row >= list.GetItemCount())
            list.InsertItem(row, name);
        list.SetItem(row, 0, name);
        try
        {
            list.SetItem(row, 1, TextAsCharacters(m_reader.GetDecodedString(id)));
            list.SetItemTextColour(row, wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT));
            ++decoded;
        }
        catch (const EException& exception)
        {
            lastError = exception.What();
            list.SetItem(row, 1, ShortCause(lastError));
            list.SetItemTextColour(row, kRed);
        }
    }
    while (list.GetItemCount() > count)
        list.DeleteItem(list.GetItemCount() - 1);
    for (int column = 0; column < 2; ++column)
        list.SetColumnWidth(column, list.GetItemCount() ? wxLIST_AUTOSIZE : wxLIST_AUTOSIZE_USEHEADER);

    const int found = static_cast<int>(m_reader.GetNumDecodedSymbologies());
    if (found > 0)
    {
        m_autoreadPage->Decoded().EnableIndex(found);
        m_readPage->Decoded().EnableIndex(found);
        ShowDecodedSymbology(0);
    }
    else
    {
        m_autoreadPage->Decoded().Disable();
        m_readPage->Decoded().Disable();
        ShowMessage(ToWx(lastError));
    }
    m_resultsValid = decoded > 0;
    RedrawOverlay();
    m_resultsPage->SetTitle(wxString::Format("Results (%d/%d)", decoded, count));
}

void PkvEBarCodeFrame::ShowDecodedSymbology(int index)
{
    std::uint32_t id = 0;
    try
    {
        id = static_cast<std::uint32_t>(m_reader.GetDecodedSymbology(static_cast<std::uint32_t>(index)));
    }
    catch (const EException&)
    {
        return;
    }
    const wxString name = ToWx(GetBarCodeSymbologyName(id));
    for (DecodedSymbologyBlock* block : {&m_autoreadPage->Decoded(), &m_readPage->Decoded()})
        try
        {
            block->ShowDecoded(name, TextAsCharacters(m_reader.GetDecodedString(id)), false);
        }
        catch (const EException& exception)
        {
            block->ShowDecoded(name, ToWx(exception.What()), true);
        }
}

void PkvEBarCodeFrame::ShowMessage(const wxString& text)
{
    if (text.empty())
        return;
    m_autoreadPage->Decoded().ShowMessage(text);
    m_readPage->Decoded().ShowMessage(text);
}

void PkvEBarCodeFrame::RedrawOverlay()
{
    if (PkvImgDoc* document = Document())
    {
        document->SetBarCodeMode(true);
        document->RefreshView();
    }
}

void PkvEBarCodeFrame::OnPicked(ImagePicker& picker, PkvImgDoc* previous)
{
    if (m_syncing)
        return;
    {
        const FlagPelk syncing(m_syncing);
        ImagePicker& other = &picker == &m_autoreadPage->Picker() ? m_readPage->Picker() : m_autoreadPage->Picker();
        other.Select(picker.Image());
    }
    PkvImgDoc* document = Document();
    if (previous && previous != document)
        previous->SetBarCodeMode(false);
    if (!document)
        return;
    if (&picker == &m_autoreadPage->Picker())
        Detect(Detection::AutoRead);
    else
        document->SetBarCodeMode(true);
}

void PkvEBarCodeFrame::OnImageListChanged()
{
    if (theApp().State().closing)
        return;
    {
        // A lost image is replaced quietly: the page in front reads the new one below, once.
        const FlagPelk syncing(m_syncing);
        m_autoreadPage->Picker().OnImageListChanged();
        m_readPage->Picker().Select(m_autoreadPage->Picker().Image());
    }
    if (!Document())
        return;
    const ToolPage* page = ActivePage();
    if (page == m_resultsPage)
        Detect(Detection::Results);
    else if (page == m_symbologiesPage)
        Detect(Detection::Symbologies);
    else if (page == m_readPage)
        Detect(Detection::Read);
    else
        Detect(Detection::AutoRead);
}

PkvEBarCodeFrame::RecordedSettings PkvEBarCodeFrame::SettingsOf(const EBarCode& reader)
{
    return {reader.GetStandardSymbologies(),
            reader.GetAdditionalSymbologies(),
            reader.GetKnownLocation(),
            reader.GetVerifyChecksum(),
            reader.GetCenterX(),
            reader.GetCenterY(),
            reader.GetSizeX(),
            reader.GetSizeY(),
            reader.GetAngle(),
            reader.GetReadingCenterX(),
            reader.GetReadingCenterY(),
            reader.GetReadingSizeX(),
            reader.GetReadingSizeY()};
}

void PkvEBarCodeFrame::ReadAndRecord()
{
    if (!Document())
        return;
    const bool atRectangle = m_mode == Mode::Read;
    Detect(atRectangle ? Detection::Read : Detection::AutoRead);
    if (!ScriptGenerator::IsEnabled())
        return;

    RecordChangedSettings();
    ScriptGenerator::DeclareStringVariable("barCodeText", "EBarCode read text");
    ScriptGenerator::EmitMethodCall(VariableName(), "Read",
                                    {m_autoreadPage->Picker().Argument(), Arg::Name("barCodeText")});
}

void PkvEBarCodeFrame::RecordChangedSettings()
{
    const std::string& name = VariableName();
    const RecordedSettings now = SettingsOf(m_reader);
    RecordedSettings& last = m_recorded;
    if (now.standard != last.standard)
        ScriptGenerator::EmitSetProperty(name, "StandardSymbologies",
                                         Arg::Enum(FormatStandardSymbologies(now.standard)));
    if (now.additional != last.additional)
        ScriptGenerator::EmitSetProperty(name, "AdditionalSymbologies",
                                         Arg::Enum(FormatAdditionalSymbologies(now.additional)));
    if (now.verifyChecksum != last.verifyChecksum)
        ScriptGenerator::EmitSetProperty(name, "VerifyChecksum", now.verifyChecksum);
    if (now.knownLocation != last.knownLocation)
        ScriptGenerator::EmitSetProperty(name, "KnownLocation", now.knownLocation);
    last.standard = now.standard;
    last.additional = now.additional;
    last.verifyChecksum = now.verifyChecksum;
    last.knownLocation = now.knownLocation;
    if (m_mode != Mode::Read) // the reader locates the code: its rectangle is none of the script's business
        return;

    if (now.centerX != last.centerX || now.centerY != last.centerY)
        ScriptGenerator::EmitMethodCall(name, "SetCenterXY", {now.centerX, now.centerY});
    if (now.sizeX != last.sizeX || now.sizeY != last.sizeY)
        ScriptGenerator::EmitMethodCall(name, "SetSize", {now.sizeX, now.sizeY});
    if (now.angle != last.angle)
        ScriptGenerator::EmitSetProperty(name, "Angle", now.angle);
    if (now.readingCenterX != last.readingCenterX || now.readingCenterY != last.readingCenterY)
        ScriptGenerator::EmitMethodCall(name, "SetReadingCenter", {now.readingCenterX, now.readingCenterY});
    if (now.readingSizeX != last.readingSizeX || now.readingSizeY != last.readingSizeY)
        ScriptGenerator::EmitMethodCall(name, "SetReadingSize", {now.readingSizeX, now.readingSizeY});
    last = now;
}

void RegisterBarCodeTool(WindowTable& table)
{
    table.Add<PkvEBarCodeFrame>(WindowKind::BarCode);
    AddViewTool<BarCodeViewTool>(table, ViewToolKind::BarCode);
}

} // namespace Veltrane::TalvekStudio
