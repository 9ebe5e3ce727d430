#include "operations/measures/PkvEImgContourDlg.h"

#include "core/EException.h"
#include "framework/VeraZizoviException.h"
#include "platform/Prompts.h"
#include "shell/kit/PixelReads.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/utils.h>

#include <optional>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;
using namespace Ui;

namespace
{

enum Direction
{
    kClockwise,
    kAnticlockwise
};

/// By entry of the following list, in each direction.
struct Following
{
    EContourMode clockwise, anticlockwise;
    const char* clockwiseName;
    const char* anticlockwiseName;
};

constexpr Following kFollowing[] = {
    {EContourMode_Clockwise, EContourMode_Anticlockwise, "EContourMode_Clockwise", "EContourMode_Anticlockwise"},
    {EContourMode_ClockwiseContinueIfBorder, EContourMode_AnticlockwiseContinueIfBorder,
     "EContourMode_ClockwiseContinueIfBorder", "EContourMode_AnticlockwiseContinueIfBorder"},
    {EContourMode_ClockwiseAlwaysClosed, EContourMode_AnticlockwiseAlwaysClosed, "EContourMode_ClockwiseAlwaysClosed",
     "EContourMode_AnticlockwiseAlwaysClosed"},
};

constexpr int kContinueIfBorder = 1;

constexpr const char* kThresholdTypeNames[] = {"EContourThreshold_Above", "EContourThreshold_Below"};
constexpr const char* kConnexityNames[] = {"EContourConnexity__4", "EContourConnexity__8"};

constexpr NumberFormat kCoordinate{.minimum = 0, .maximum = 32767, .spin = true};
constexpr NumberFormat kLevel{.minimum = 0, .maximum = 255, .clamp = true, .spin = true};

constexpr char kTypedReadCaption[] = "Trevallon ERROR when performing OnChangeEditStartPointXY function !!";
constexpr char kPickedReadCaption[] = "Trevallon ERROR when performing StartXYSelected function !!";

/// The grey level at a start point within the source; none, with a message under `caption`, where it cannot be read.
std::optional<int> ReadStartLevel(const EROIBW8& source, int x, int y, const char* caption)
{
    try
    {
        return ReadPixelBW8(&source, x, y);
    }
    catch (const VeraZizoviException& exception)
    {
        ShowMessage({exception.what(), caption, MessageIcon::Error});
        return std::nullopt;
    }
}

void LeavePickMode(PkvImgDoc* document)
{
    if (document)
        document->SetContourStartPickMode(false);
}

template <class Control>
Control* Named(Control* control, const wxString& name, const wxString& tip = {})
{
    control->SetName(name);
    if (!tip.empty())
        control->SetToolTip(tip);
    return control;
}

} // namespace

PkvEImgContourDlg::PkvEImgContourDlg(const WindowSite& site)
    : ZarnDialog(site, "Error while performing ZarnImage::Contour"),
      m_thresholdEdit(Named(new CNumberEdit(this, kLevel), "Threshold", "Threshold Value of Contour")),
      m_objectColor(this, {"Above Thr.", "Below Thr."}),
      m_vector(new VectorPicker(this, "Destination Vector", VectorType_BW8Path, "Create a New Vector")),
      m_freeman(CheckBox(this, "Freeman Codes", false)),
      m_closed(CheckBox(this, "Closed", false,
                        [this] {
                            if (PkvVectorDoc* vector = m_vector->Document())
                                vector->SetClosed(m_closed->IsChecked());
                        })),
      m_x(Named(new CNumberEdit(this, kCoordinate), "X", "X Coordinate of Starting Point")),
      m_y(Named(new CNumberEdit(this, kCoordinate), "Y", "Y Coordinate of Starting Point")),
      m_direction(this, {"Clockwise", "Anticlockwise"}, kClockwise),
      m_following(Choice(this, {"Standard", "Continue if border detected", "Always closed"}, kContinueIfBorder)),
      m_connexity(this, {"4", "8"})
{
    AddSource({.type = ImageType::Gray});
    m_source->OnChange([this](PkvImgDoc* previous) { OnSourceChanged(previous); });
    m_vector->SetFallbackTypes(VectorType_BW8Path);
    m_vector->SetSorted(true);
    m_vector->OnChange([this](bool created) {
        if (created)
            OnNewVector();
    });
    m_following->SetName("Contour Following Mode");
    m_vector->SetListTip("Opened Vectors");

    m_thresholdEdit->OnChange([this] { m_threshold = m_thresholdEdit->GetValue(); });
    m_x->OnChange([this] { OnStartPointTyped(); });
    m_y->OnChange([this] { OnStartPointTyped(); });

    m_objectColor.SetToolTips({"Object's Color is Above Threshold", "Object's Color is Below Threshold"});
    m_direction.SetToolTips({"Contour Flollowing Mode is Clockwise", "Contour Flollowing Mode is Anticlockwise"});
    m_connexity.SetToolTips(
        {"Perform Contour Detection using a Connexity 4", "Perform Contour Detection using a Connexity 8"});
    for (wxRadioButton* button : {m_direction[kClockwise], m_direction[kAnticlockwise]})
        button->SetWindowStyleFlag(button->GetWindowStyleFlag() | wxALIGN_RIGHT);
    LayOutControls();
}

void PkvEImgContourDlg::LayOutControls()
{
    const Item threshold = Table({{"Threshold", m_thresholdEdit}, {"Object color", Row(m_objectColor.Items())}});
    const Item start = Table({{"X", m_x}, {"Y", m_y}});
    SetContents(Row({Column({Grow(m_source->InGroup({threshold})),
                             Group("Destination Vector", {m_vector, Row({m_freeman, m_closed})})}),
                     Column({Group("Starting Point", {start}),
                             Group("Contour Following Mode", {Row(m_direction.Items()), m_following}),
                             Group("Connexity", {Row(m_connexity.Items())})})}));
}

EContourMode PkvEImgContourDlg::Mode() const
{
    const Following& following = kFollowing[std::max(m_following->GetSelection(), 0)];
    return m_direction.GetSelection() == kClockwise ? following.clockwise : following.anticlockwise;
}

// The library's enumerators, so that the recorded script compiles.
std::string PkvEImgContourDlg::ModeLiteral() const
{
    const Following& following = kFollowing[std::max(m_following->GetSelection(), 0)];
    return m_direction.GetSelection() == kClockwise ? following.clockwiseName : following.anticlockwiseName;
}

// Only while shown: a hidden dialog would take the clicks of another tool, and overwrite its vector with them.
void PkvEImgContourDlg::EnterPickMode()
{
    if (PkvImgDoc* document = IsShown() ? m_source->Document() : nullptr)
    {
        document->SetContourStartPickMode(true);
        document->SetContourShown(false);
    }
}

// A start point of another source could lie outside this one, and would be traced from on the next pick.
void PkvEImgContourDlg::ResetStartPoint()
{
    m_startX = m_startY = 0;
    SetStartTexts("0", "0");
    m_lastValidX = m_lastValidY = "0";
}

void PkvEImgContourDlg::SetStartTexts(const wxString& x, const wxString& y)
{
    m_x->SetValue(wxAtoi(x));
    m_y->SetValue(wxAtoi(y));
}

void PkvEImgContourDlg::OnSourceChanged(PkvImgDoc* previous)
{
    LeavePickMode(previous);
    EnterPickMode();
    ResetStartPoint();
}

void PkvEImgContourDlg::OnActivated()
{
    if (m_source->Document())
        m_source->Document()->SetContourStartPickMode(true);
}

void PkvEImgContourDlg::OnClosing()
{
    LeavePickMode(m_source->Document());
}

void PkvEImgContourDlg::OnImageListChanged()
{
    ZarnDialog::OnImageListChanged();
    EnterPickMode();
}

void PkvEImgContourDlg::OnImageChanged()
{
    if (!m_source->OnImageChanged())
        return;
    PkvImgDoc* document = m_source->Document();
    document->SetContourStartPickMode(false);
    document->SetContourShown(false);
    document->RefreshView();
    EnterPickMode();
    ResetStartPoint();
    document->RefreshView();
}

void PkvEImgContourDlg::OnVectorListChanged()
{
    if (m_vector->OnVectorListChanged() && m_source->Document())
    {
        m_source->Document()->SetContourShown(false);
        m_source->Document()->RefreshView();
    }
}

void PkvEImgContourDlg::OnNewVector()
{
    PkvVectorDoc* vector = m_vector->Document();
    vector->ShowFreemanCodes(m_freeman->IsChecked());
    vector->SetClosed(m_closed->IsChecked());
}

void PkvEImgContourDlg::OnStartPointTyped()
{
    EROIBW8* source = Source<EROIBW8>();
    if (!source || m_x->Edit()->IsEmpty() || m_y->Edit()->IsEmpty())
        return;
    const int x = m_x->GetValue(), y = m_y->GetValue();
    if (x > source->GetWidth() - 1 || y > source->GetHeight() - 1)
    {
        SetStartTexts(m_lastValidX, m_lastValidY);
        return;
    }
    if (const std::optional<int> level = ReadStartLevel(*source, x, y, kTypedReadCaption))
        KeepStartPoint(x, y, *level);
}

void PkvEImgContourDlg::OnStartPointPicked(int x, int y)
{
    EROIBW8* source = Source<EROIBW8>();
    if (!source)
        return;
    if (!source->IsAnImage())
    {
        x -= source->GetTotalOrgX();
        y -= source->GetTotalOrgY();
    }
    if (x < 0 || x > source->GetWidth() - 1 || y < 0 || y > source->GetHeight() - 1)
    {
        SetStartTexts(m_lastValidX, m_lastValidY);
        OnStartPointTyped(); // checks the restored point again
        return;
    }
    const std::optional<int> level = ReadStartLevel(*source, x, y, kPickedReadCaption);
    if (!level)
        return;
    m_x->SetValue(x);
    m_y->SetValue(y);
    KeepStartPoint(x, y, *level);
}

void PkvEImgContourDlg::KeepStartPoint(int x, int y, int level)
{
    m_thresholdEdit->SetValue(level);
    m_lastValidX = m_x->Edit()->GetValue();
    m_lastValidY = m_y->Edit()->GetValue();
    m_startX = x;
    m_startY = y;
    m_threshold = level;
}

void PkvEImgContourDlg::Trace() const
{
    ZarnImage::Contour(Source<EROIBW8>(), Mode(), m_startX, m_startY,
                       static_cast<EContourThreshold>(m_objectColor.GetSelection()), m_threshold,
                       static_cast<EContourConnexity>(m_connexity.GetSelection()),
                       m_vector->Document()->GetVector<EBW8PathVector>(), m_freeman->IsChecked());
}

// A pick counts a contour that ends at the border as found, and says nothing of any other failure.
void PkvEImgContourDlg::ExtractContourAtStartPoint()
{
    if (!m_source->Document())
    {
        RefuseOperation("You must select a source image !!!");
        return;
    }
    PkvVectorDoc* vector = m_vector->Document();
    if (!vector)
    {
        RefuseOperation("You must select a destination vector !!!");
        return;
    }
    wxBusyCursor wait;
    try
    {
        Trace();
    }
    catch (const EException& exception)
    {
        if (exception.GetError() != EError_ImageLimitsReached)
        {
            m_source->Document()->ShowContour();
            return;
        }
    }
    vector->ShowFreemanCodes(m_freeman->IsChecked());
    vector->UpdateTitle();
    m_source->Document()->ShowContour();
}

void PkvEImgContourDlg::Execute()
{
    PkvVectorDoc* vector = m_vector->Document();
    if (!vector)
    {
        RefuseOperation("You must select a destination vector !!!");
        return;
    }
    if (m_x->Edit()->IsEmpty() || m_y->Edit()->IsEmpty())
    {
        RefuseOperation("You must Enter a Start X and a Start Y !!!");
        return;
    }
    const EBaseROI* source = Source();
    if (const int x = m_x->GetValue(); x > source->GetWidth() - 1)
    {
        SetStartTexts(m_lastValidX, m_lastValidY);
        RefuseOperation("You must Enter a valid Start X !!!");
        return;
    }
    else
        m_startX = x;
    if (const int y = m_y->GetValue(); y > source->GetHeight() - 1)
    {
        SetStartTexts(m_lastValidX, m_lastValidY);
        RefuseOperation("You must Enter a valid Start Y !!!");
        return;
    }
    else
        m_startY = y;

    {
        wxBusyCursor wait;
        Run(
            "ZarnImage::Contour", [this] { Trace(); },
            {SourceArgument(), Arg::Enum(ModeLiteral()), m_startX, m_startY,
             Arg::Enum(kThresholdTypeNames[m_objectColor.GetSelection()]), Arg::Enum(std::to_string(m_threshold)),
             Arg::Enum(kConnexityNames[m_connexity.GetSelection()]), m_vector->Argument(), m_freeman->IsChecked()},
            "ZarnImage::ContourFreeman");
    }
    // After a failure too: the path keeps the points traced up to it.
    m_source->Document()->SetContourStartPickMode(true);
    vector->UpdateTitle();
}

} // namespace Veltrane::TalvekStudio
