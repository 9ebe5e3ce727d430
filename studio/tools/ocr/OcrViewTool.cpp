#include "tools/ocr/OcrViewTool.h"

#include "documents/PkvImgDoc.h"
#include "imaging/statistics/AutoThreshold.h"
#include "tools/ocr/PkvEOCRFrame.h"
#include "tools/ocr/PkvEOCRLearnPage.h"
#include "tools/ocr/PkvEOCRParamPage.h"
#include "tools/ocr/PkvEOCRSrcImgPage.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

PkvEOCRFrame* OcrViewTool::Window() const
{
    const int slot = GetDocument().GetOCRToolIndex();
    return slot == DisplayModes::kNoTool ? nullptr : FindOCRWindow(slot);
}

wxPoint OcrViewTool::MarkerCentre(const PkvEOCRFrame& window) const
{
    const PkvEOCRParamPage& page = window.SegmentationPage();
    return Geometry().MarkerPoint({double(page.GetMarkerX()), double(page.GetMarkerY())});
}

void OcrViewTool::Draw(Overlay overlay, ViewCanvas& canvas)
{
    const PkvEOCRFrame* window = Window();
    if (!window)
        return;
    if (overlay == Overlay::OcrChars)
        DrawCharacters(*window, canvas);
    else if (overlay == Overlay::OcrSizeMarker)
        DrawSizeMarker(*window, canvas);
}

void OcrViewTool::DrawCharacters(const PkvEOCRFrame& window, ViewCanvas& canvas) const
{
    PkvEOCRSrcImgPage& source = window.SourcePage();
    if (!source.IsSegmented())
        return;
    const EOCR& reader = window.Reader();
    const std::vector<int>& learnMap = source.LearnMap();
    for (int i = 0; i < reader.GetNumChars(); ++i)
    {
        const bool learnt = i < int(learnMap.size()) && learnMap[size_t(i)] != -1;
        canvas.SelectPen(learnt ? ViewPens::kYellow : ViewPens::kGreen);
        reader.DrawChar(canvas.GetDrawAdapter(), i, canvas.Zoom(), canvas.Zoom(), canvas.PanX(), canvas.PanY());
    }
}

void OcrViewTool::DrawSizeMarker(const PkvEOCRFrame& window, ViewCanvas& canvas) const
{
    const EOCR& reader = window.Reader();
    const float zoom = canvas.Zoom(), half = Geometry().HalfZoom();
    const wxPoint centre = MarkerCentre(window);
    auto halfSize = [&](int size) {
        const int wholeHalf = size / 2;
        return static_cast<int>(float(wholeHalf) * zoom - half);
    };
    canvas.SelectPen(ViewPens::kRed);
    EDrawAdapter& adapter = *canvas.GetDrawAdapter();
    for (const auto& [width, height] : {std::pair{reader.GetMinCharWidth(), reader.GetMinCharHeight()},
                                        std::pair{reader.GetMaxCharWidth(), reader.GetMaxCharHeight()}})
    {
        const int halfWidth = halfSize(width), halfHeight = halfSize(height);
        adapter.DrawRectangle(centre.x - halfWidth, centre.y - halfHeight, 2 * halfWidth, 2 * halfHeight);
    }
    // The spacing, beside the largest box.
    const int halfWidth = halfSize(reader.GetMaxCharWidth()), halfHeight = halfSize(reader.GetMaxCharHeight());
    const int reach = static_cast<int>(float(reader.GetCharSpacing()) * zoom - half) + halfWidth;
    for (const int x : {centre.x - reach, centre.x + reach})
        canvas.DrawLine({x, centre.y - halfHeight}, {x, centre.y + halfHeight});
}

Routing OcrViewTool::OnPress(const ViewMouse& mouse)
{
    PkvEOCRFrame* window = Window();
    if (!window)
        return Routing::Continue;
    const PkvImgDoc& document = GetDocument();
    if (document.GetOCRSizeMarkerMode() && !m_draggingMarker &&
        ViewGeometry::IsNear(mouse.position, MarkerCentre(*window)))
        m_draggingMarker = true;
    if (document.GetOCRPickMode())
    {
        const ViewGeometry view = Geometry();
        window->LearnPage().LearnCharacterAt(mouse.position.x, mouse.position.y, view.zoom, view.PanX(), view.PanY());
    }
    return Routing::Continue;
}

Routing OcrViewTool::OnMove(const ViewMouse& mouse)
{
    PkvEOCRFrame* window = Window();
    const PkvImgDoc& document = GetDocument();
    const bool marker = document.GetOCRSizeMarkerMode(), picking = document.GetOCRPickMode();
    if (!window || (!marker && !picking))
        return Routing::Continue;

    const wxPoint point = Geometry().RoundedImagePixel(mouse.position);
    if (marker)
    {
        if (m_draggingMarker && mouse.leftDown)
        {
            window->SegmentationPage().SetMarker(point.x, point.y);
            SetCursor(CursorCode::Cross);
        }
        else if (ViewGeometry::IsNear(mouse.position, MarkerCentre(*window)))
            SetCursor(CursorCode::Cross);
        return Routing::Stop;
    }

    const EOCR& reader = window->Reader();
    for (int i = 0; i < reader.GetNumChars(); ++i)
        if (point.x >= reader.GetCharLeft(i) && point.x <= reader.GetCharRight(i) && point.y >= reader.GetCharTop(i) &&
            point.y <= reader.GetCharBottom(i))
        {
            SetCursor(CursorCode::Cross);
            break;
        }
    return Routing::Stop;
}

void OcrViewTool::OnRelease(const ViewMouse&)
{
    m_draggingMarker = false;
}

std::optional<int> OcrViewTool::GetBinarizationLevel()
{
    const PkvEOCRFrame* window = Window();
    const EROIBW8* image = window ? window->SourcePage().Image() : nullptr;
    if (!image)
        return {};
    const EOCR& reader = window->Reader();
    return ZarnImage::AutoThreshold(image, reader.GetThreshold(), reader.GetRelativeThreshold()).Value & 0xFF;
}

} // namespace Veltrane::TalvekStudio
