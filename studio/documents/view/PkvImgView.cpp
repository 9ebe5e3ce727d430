#include "documents/view/PkvImgView.h"

#include "documents/view/DontCareTool.h"
#include "documents/view/ImagePrintout.h"
#include "documents/view/PixelReadout.h"
#include "platform/ChildFrame.h"
#include "platform/Menus.h"
#include "platform/StudioApp.h"

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

namespace
{

constexpr int kFirstGridLevel = 3;
constexpr int kSideWithoutImage = 512;

std::vector<MenuEntry> ImageMenu()
{
    using enum Command;
    const MenuEntry separator;
    return {LoadImages,
            Save,
            SaveAs,
            separator,
            LoadNext,
            LoadPrevious,
            separator,
            Print,
            ContextInformation,
            separator,
            Copy,
            Paste,
            separator,
            ResizeImage,
            NewRoi,
            {RoiManagement, "ROI &Management..."},
            separator,
            Histogram3D,
            Rendering3D,
            separator,
            {"Landmark", {LandmarkAdd, LandmarkEdit, LandmarkRemove, LandmarkRemoveAll}}};
}

std::vector<MenuEntry> VerificationMenu()
{
    using enum Command;
    const MenuEntry separator;
    return {ViewThresholdedImage,
            ShowObjects,
            ShowChars,
            ShowTexts,
            separator,
            LoadImages,
            Save,
            SaveAs,
            VerificationOptions,
            separator,
            LoadNext,
            LoadPrevious,
            separator,
            Print,
            ImageInformation,
            separator,
            ResizeImage,
            {NewRoi, "Ne&w ROI"},
            {RoiManagement, "Roi &Management..."},
            separator,
            {Histogram3D, "&Histogram"},
            {Rendering3D, "Render &3D"}};
}

} // namespace

PkvImgView::PkvImgView(wxWindow* parent, PkvImgDoc& document)
    : ScrolledView(parent, document), m_tools(CreateAddedViewTools(*this))
{
    AddOwnTools();
    HandleCommands();
    BindMouse();
    SetZoomMode(theApp().MainFrame().IsZoomButtonChecked());
    GetFrame().SetRestoreHandler([this] { FitFrameToPreview(GetDocument().GetImageType(), /*preview=*/true); });
}

PkvImgView::~PkvImgView()
{
    ForgetPixelInfo(GetDocument()); // what the bars show of its pixels goes with it
    const std::vector<PkvImgDoc*> documents = ImageDocuments();
    if (std::ranges::all_of(documents, [this](const PkvImgDoc* open) { return open == &GetDocument(); }))
    {
        WindowManager& mainFrame = theApp().MainFrame();
        mainFrame.CheckZoomButton(false);
        mainFrame.CheckGridButton(false);
        mainFrame.ResetZoomDisplay();
    }
}

void PkvImgView::OnInitialUpdate()
{
    GetDocument().UpdateTitle();
    GetDocument().SetRoiEditMode(false);
    UpdateScrollSizes();
}

void PkvImgView::OnActivateView(bool active)
{
    if (!active)
        return;
    ShowZoom();
    theApp().MainFrame().CheckGridButton(m_grid);
}

ViewTool* PkvImgView::FindTool(ViewToolKind kind) const
{
    const auto found = m_tools.find(kind);
    return found == m_tools.end() ? nullptr : found->second.get();
}

DontCareTool& PkvImgView::DontCare() const
{
    return static_cast<DontCareTool&>(*FindTool(ViewToolKind::DontCare));
}

void PkvImgView::DrawDontCareAreas(DeviceContext& context, bool imageCoordinates)
{
    DontCare().DrawDontCareAreas(context, imageCoordinates);
}

// ---------------------------------------------------------------------------------------------------------------------
// Commands

void PkvImgView::HandleCommands()
{
    Handle(Command::ZoomMode, [this] { OnZoomMode(); });
    Handle(Command::ZoomInStep, [this] { ZoomInStep(); });
    Handle(Command::ZoomOutStep, [this] { ZoomOutStep(); });
    Handle(Command::ShowGrid, [this] { OnShowGrid(); });
    Handle(Command::RoiManagement, [this] { GetDocument().ShowRoiDialog(); });
    Handle(Command::Print, [this] { PrintImage(GetDocument()); });
    Handle(
        Command::Histogram3D, [this] { GetDocument().SetHistogram3D(!GetDocument().Is3DViewOpen()); },
        [this] {
            const bool isColor = GetDocument().GetImageType() == ImageType::Color;
            return CommandState{isColor, isColor && GetDocument().Is3DViewOpen()};
        });
}

void PkvImgView::OnZoomMode()
{
    const bool on = !m_zoomMode;
    theApp().MainFrame().CheckZoomButton(on);
    for (const PkvImgDoc* document : ImageDocuments())
        if (PkvImgView* view = Of(*document))
            view->SetZoomMode(on);
}

void PkvImgView::SetZoomMode(bool on)
{
    m_zoomMode = on;
    m_cursor = on ? CursorCode::Zoom : CursorCode::Arrow;
    ShowCursor();
}

void PkvImgView::OnShowGrid()
{
    m_grid = !m_grid;
    theApp().MainFrame().CheckGridButton(m_grid);
    Refresh(false);
}

bool PkvImgView::ShowsGrid() const
{
    return m_grid && m_zoomLevel >= kFirstGridLevel;
}

void PkvImgView::OnContextMenu(wxPoint screenPosition)
{
    if (!m_zoomMode && !m_leftDown && !DontCare().IsDrawingPolygons())
        ShowContextMenu(*this, GetDocument().GetOCVMode() ? VerificationMenu() : ImageMenu(), screenPosition);
}

// ---------------------------------------------------------------------------------------------------------------------
// Zoom and size

const EBaseROI* PkvImgView::ShownImage() const
{
    const EBaseROI* preview = GetDocument().GetPreviewImage();
    return preview ? preview : GetDocument().GetImage();
}

wxSize PkvImgView::Zoomed(int width, int height) const
{
    const wxPoint end = ViewGeometry{Geometry().zoom, {}}.ToClient(wxRealPoint(width, height));
    return {end.x, end.y};
}

void PkvImgView::UpdateScrollSizes()
{
    const EBaseROI* image = ShownImage();
    SetScrollSizes(image ? Zoomed(image->GetWidth(), image->GetHeight()) : Zoomed(kSideWithoutImage, kSideWithoutImage),
                   1 << std::max(m_zoomLevel, 0));
}

void PkvImgView::FitFrameToImage(int width, int height)
{
    FitFrameTo(Zoomed(width, height));
    UpdateScrollSizes();
}

void PkvImgView::FitFrameToPreview(ImageType type, bool preview)
{
    const EBaseROI* image = preview ? ShownImage() : GetDocument().GetImage();
    if (image && GetDocument().GetImageType() == type)
        FitFrameToImage(image->GetWidth(), image->GetHeight());
}

void PkvImgView::Zoom(int levels, std::optional<wxPoint> centre)
{
    const ViewGeometry before = Geometry();
    const bool showedGrid = ShowsGrid();
    m_zoomLevel = std::clamp(m_zoomLevel + levels, -kMaxZoomLevel, kMaxZoomLevel);
    ShowZoom();
    if (ShowsGrid() != showedGrid)
        theApp().MainFrame().CheckGridButton(ShowsGrid());

    // The frame takes its size first: the middle is that of the window as it will be.
    FitFrameToImage(GetDocument().GetImageWidth(), GetDocument().GetImageHeight());
    if (centre)
    {
        const wxPoint pixel = before.ImagePixel(*centre);
        ScrollToPosition(wxPoint() + Zoomed(pixel.x, pixel.y) - GetClientSize() / 2);
    }
}

void PkvImgView::ShowZoom() const
{
    const std::string factor = std::to_string(1 << std::abs(m_zoomLevel));
    theApp().MainFrame().SetZoomDisplay(m_zoomLevel < 0 ? "1:" + factor : factor + ":1");
}

} // namespace Veltrane::TalvekStudio
