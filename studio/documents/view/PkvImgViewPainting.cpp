#include "documents/view/PkvImgView.h"

#include "core/EVector.h"
#include "documents/lists/ImageGroup.h"
#include "documents/view/DontCareTool.h"
#include "documents/view/RoiTool.h"
#include "documents/view/ThresholdTargets.h"
#include "platform/StudioApp.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

namespace
{

using Kind = ViewToolKind;
using Modes = DisplayModes;

struct OverlayRule
{
    Overlay overlay;
    Kind tool;
    bool (Modes::*mode)() const = nullptr; ///< Null where the tool decides alone.
    bool (Modes::*otherMode)() const = nullptr;

    bool IsOn(const Modes& modes) const { return !mode || (modes.*mode)() || (otherMode && (modes.*otherMode)()); }
};

constexpr OverlayRule kOverlays[] = {
    {Overlay::OcrChars, Kind::Ocr, &Modes::GetOCRObjectsMode},
    {Overlay::OcrSizeMarker, Kind::Ocr, &Modes::GetOCRSizeMarkerMode},
    {Overlay::Contour, Kind::Contour, &Modes::GetContourShown},
    {Overlay::Verification, Kind::Verification, &Modes::GetOCVMode},
    {Overlay::MatrixCode, Kind::MatrixCode, &Modes::GetMatrixCodeMode},
    {Overlay::QrCodes, Kind::QrCode, &Modes::GetQRCodeMode},
    {Overlay::BarCode, Kind::BarCode, &Modes::GetBarCodeMode},
    {Overlay::PixelGrid, Kind::Grid},
    {Overlay::AllRois, Kind::Roi, &Modes::GetShowRois},
    {Overlay::RoiUnderEdit, Kind::Roi, &Modes::GetRoiEditMode},
    {Overlay::MatchResults, Kind::Match, &Modes::GetMatchResultsMode},
    {Overlay::FindResults, Kind::Find, &Modes::GetFindResultsMode},
    {Overlay::FindModel, Kind::Find, &Modes::GetFindModelMode},
    {Overlay::RegistrationPoints, Kind::Registration, &Modes::GetRegisterPointsMode, &Modes::GetRegisterPreview},
    {Overlay::DestinationPivot, Kind::ScaleRotate, &Modes::GetScaleRotatePreview},
    {Overlay::SourcePivot, Kind::ScaleRotate, &Modes::GetScaleRotateMode},
    {Overlay::ProfileLine, Kind::Profile, &Modes::GetProfileMode},
    {Overlay::DontCareAreas, Kind::DontCare, &Modes::GetMatchDontCareMode, &Modes::GetFindDontCareMode},
    {Overlay::RingWarp, Kind::RingWarp, &Modes::GetRingWarpMode},
    {Overlay::Projection, Kind::Projection, &Modes::GetProjectionMode},
    {Overlay::Calibration, Kind::Calibration, &Modes::HasCalibrationTool},
};

class GridTool : public ViewTool
{
public:
    using ViewTool::ViewTool;

    void Draw(Overlay, ViewCanvas& canvas) override
    {
        if (!GetView().ShowsGrid())
            return;
        const auto pitch = static_cast<int>(canvas.Zoom());
        const wxSize size = GetView().GetSize();
        std::vector<DeviceSegment> lines;
        for (int x = 0; x < size.x; x += pitch)
            lines.push_back({x, 0, x, size.y});
        for (int y = 0; y < size.y; y += pitch)
            lines.push_back({0, y, size.x, y});
        canvas.GetDrawAdapter()->DrawSegments(lines, kBlackColor);
    }
};

/// Runs one layer of a paint, which has no way to report a failure: the other layers are still drawn.
template <class Layer>
void DrawOrSkip(Layer layer)
{
    try
    {
        layer();
    }
    catch (const std::exception&)
    {
    }
}

EC24 DisplayColor(ThresholdColor color, uint8_t level)
{
    switch (color)
    {
    case ThresholdColor::White: return {255, 255, 255};
    case ThresholdColor::Reddish: return {255, level, level};
    case ThresholdColor::Black: return {0, 0, 0};
    case ThresholdColor::Bluish: return {level, level, 255};
    case ThresholdColor::Gray: break;
    }
    return {level, level, level};
}

EC24Vector BuildDisplayPalette(int threshold, ThresholdColor below, ThresholdColor above)
{
    EC24Vector palette;
    for (int level = 0; level <= UINT8_MAX; ++level)
        palette.AddElement(DisplayColor(level < threshold ? below : above, static_cast<uint8_t>(level)));
    return palette;
}

bool IsShownThresholded(const PkvImgDoc& document)
{
    const ThresholdPreview& preview = theApp().State().threshold;
    const auto& source = GetThresholdTargets().previewSource;
    return (preview.selectionActive && document.GetThresholdDisplay()) ||
           (preview.windowPreview && preview.level >= 0 && source && source() == &document);
}

/// None where the image is shown as it is.
std::optional<EC24Vector> DisplayPalette(const PkvImgDoc& document, ViewTool* ocrTool)
{
    if (document.GetImageType() != ImageType::Gray || document.GetPreviewImage())
        return {};

    std::optional<int> ocrLevel;
    if (ocrTool && document.GetOCRSizeMarkerMode())
        DrawOrSkip([&] { ocrLevel = ocrTool->GetBinarizationLevel(); });
    if (ocrLevel)
        return BuildDisplayPalette(static_cast<uint8_t>(*ocrLevel), ThresholdColor::Black, ThresholdColor::White);
    if (IsShownThresholded(document))
        return BuildDisplayPalette(theApp().State().threshold.level, document.GetBelowThresholdColor(),
                                   document.GetAboveThresholdColor());
    return {};
}

} // namespace

void PkvImgView::AddOwnTools()
{
    m_tools[Kind::Grid] = std::make_unique<GridTool>(*this);
    m_tools[Kind::Roi] = std::make_unique<RoiTool>(*this);
    m_tools[Kind::DontCare] = std::make_unique<DontCareTool>(*this);
}

// The toolkit paints into a buffer of its own, which reaches the screen in one copy.
void PkvImgView::OnDraw(wxDC& dc)
{
    const AbxVeraZizovi::ImageGroup* group = GetDocument().GetImageGroup();
    if (!group)
        FillBackground(dc);
    else if (group->HasSelectedDrawable())
    {
        FillBackground(dc);
        DrawDrawables(dc);
    }
    else
    {
        DrawOrSkip([&] { RenderImage(dc); });
        DrawDrawables(dc);
        DrawOverlays(dc);
    }
    if (m_rubberBand)
    {
        ViewCanvas canvas(dc, Geometry());
        m_rubberBand->draw(canvas, m_rubberBand->start, m_rubberBand->end);
    }
    FillOutsideRect(dc);
}

void PkvImgView::RenderImage(wxDC& dc) const
{
    const std::optional<EC24Vector> palette = DisplayPalette(GetDocument(), FindTool(Kind::Ocr));
    const EBaseROI& image = *ShownImage();

    // A tool may have resized its preview since the scroll sizes were set.
    const wxSize extent = Zoomed(image.GetWidth(), image.GetHeight());
    if (!wxRect(extent).Contains(wxRect(GetScrollPosition(), GetClientSize())))
        FillBackground(dc);
    ViewCanvas(dc, Geometry())
        .GetDrawAdapter()
        ->DrawImage(image, palette ? &*palette : nullptr, Geometry().Transform());
}

void PkvImgView::DrawDrawables(wxDC& dc) const
{
    const ViewGeometry view = Geometry();
    dc.SetDeviceOrigin(-view.scroll.x, -view.scroll.y);
    {
        AbxVeraZizovi::HDCAdapter adapter(dc);
        GetDocument().GetImageGroup()->DrawDrawables(&adapter, view.zoom);
        if (m_mouser)
            DrawOrSkip([&] { m_mouser->Draw(&adapter, view.zoom); });
    }
    dc.SetDeviceOrigin(0, 0);
}

void PkvImgView::DrawOverlays(wxDC& dc) const
{
    for (const OverlayRule& rule : kOverlays)
        if (ViewTool* tool = FindTool(rule.tool); tool && rule.IsOn(GetDocument()))
        {
            ViewCanvas canvas(dc, Geometry());
            DrawOrSkip([&] { tool->Draw(rule.overlay, canvas); });
        }
}

} // namespace Veltrane::TalvekStudio
