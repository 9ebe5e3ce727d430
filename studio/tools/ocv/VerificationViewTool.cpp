#include "tools/ocv/VerificationViewTool.h"

#include "blob/classic/ECodedImage.h"
#include "documents/PkvImgDoc.h"
#include "platform/StudioApp.h"
#include "tools/ocv/PkvOCVFrame.h"
#include "tools/ocv/PkvOCVLearnPage.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

namespace
{

constexpr int kLineStage = IVerificationDisplay::kTouchUpStage;

/// Selected items in green and the others in red, with a pen made from each.
template <class Drawing>
void DrawBySelection(ViewCanvas& canvas, Pen (*style)(Pen), const Drawing& draw)
{
    canvas.SelectPen(style(ViewPens::kGreen));
    draw(EOCVSelection_Selected);
    canvas.SelectPen(style(ViewPens::kRed));
    draw(EOCVSelection_NotSelected);
}

Pen Plain(Pen pen)
{
    return pen;
}

Pen Dotted(Pen pen)
{
    return ViewPens::Dotted(pen);
}

Pen Wide(Pen pen)
{
    return ViewPens::Wide(pen, 2);
}

} // namespace

PkvOCVFrame* VerificationViewTool::FrameInView(int& stage) const
{
    auto* frame = theApp().Windows().Find<PkvOCVFrame>(WindowKind::OCV);
    if (!frame || !GetDocument().GetOCVMode() || frame->ShownDocument() != &GetDocument())
        return nullptr;
    stage = frame->GetStage() >= kLineStage ? frame->GetStage() : 0;
    return frame;
}

void VerificationViewTool::DrawVerification(ViewCanvas& canvas)
{
    int stage = 0;
    PkvOCVFrame* frame = FrameInView(stage);
    if (!frame || stage == 0)
        return;
    const EOCV& ocv = frame->Ocv();
    const IVerificationDisplay::Switches& shown = frame->GetDisplaySwitches();
    EDrawAdapter* adapter = canvas.GetDrawAdapter();
    const float zoom = canvas.Zoom(), panX = canvas.PanX(), panY = canvas.PanY();
    const auto objects = [&](EOCVSelection which) { ocv.DrawTemplateObjects(adapter, which, zoom, zoom, panX, panY); };
    const auto chars = [&](EOCVSelection which) { ocv.DrawTemplateChars(adapter, which, zoom, zoom, panX, panY); };
    const auto texts = [&](EOCVSelection which) { ocv.DrawTemplateTexts(adapter, which, zoom, zoom, panX, panY); };
    const auto foundChars = [&](EOCVSelection which) { ocv.DrawFoundChars(adapter, which, zoom, zoom, panX, panY); };
    const auto foundTexts = [&](EOCVSelection which) { ocv.DrawFoundTexts(adapter, which, zoom, zoom, panX, panY); };

    switch (stage)
    {
    case kLineStage:
        if (shown.showObjects)
        {
            // The objects lie in a copy of the source, whose origin is that of the source in the image.
            const EROIBW8* source = frame->LearnPage().Source();
            const float orgX = source ? static_cast<float>(source->GetTotalOrgX()) : 0;
            const float orgY = source ? static_cast<float>(source->GetTotalOrgY()) : 0;
            const ECodedImage& coded = ocv.GetCodedImage();
            unsigned index = 0;
            for (const ECodedImageObject* object = coded.FirstObject(); object; object = coded.NextObject(object))
            {
                canvas.SelectPen(ViewPens::RoiPalette(index++));
                if (coded.IsObjectSelected(object))
                    coded.DrawObject(adapter, object, zoom, zoom, panX + orgX, panY + orgY);
            }
        }
        if (m_drawing)
        {
            const Pen ink = frame->LearnPage().DrawsInWhite() ? ViewPens::kWhite : ViewPens::kGray;
            canvas.SelectPen(ViewPens::Wide(ink, std::max(1, static_cast<int>(zoom))));
            const ViewGeometry& view = canvas.Geometry();
            canvas.DrawLine(view.PixelCentre(m_lineStart), view.PixelCentre(m_lineEnd));
        }
        break;
    case IVerificationDisplay::kObjectsStage:
        if (shown.showObjects)
            DrawBySelection(canvas, Plain, objects);
        break;
    case IVerificationDisplay::kCharsStage:
        if (shown.showObjects)
            DrawBySelection(canvas, Plain, objects);
        if (shown.showChars)
            DrawBySelection(canvas, Dotted, chars);
        break;
    case IVerificationDisplay::kTextsStage:
        if (shown.showChars)
            DrawBySelection(canvas, Dotted, chars);
        if (shown.showTexts)
            DrawBySelection(canvas, Wide, texts);
        break;
    default:
        if (stage == IVerificationDisplay::kInspectStage && !ocv.IsInspected())
            break;
        if (shown.showChars)
            DrawBySelection(canvas, Dotted, foundChars);
        if (shown.showTexts)
            DrawBySelection(canvas, Wide, foundTexts);
    }
}

Routing VerificationViewTool::ClickVerificationTool(const ViewMouse& mouse)
{
    int stage = 0;
    if (!FrameInView(stage) || stage == 0)
        return Routing::Continue;
    if (stage == kLineStage)
    {
        m_drawing = true;
        m_lineStart = m_lineEnd = Geometry().RoundedImagePixel(mouse.position);
        Redraw();
        return Routing::Continue;
    }
    const bool adding = mouse.shift;
    TrackRubberBand(mouse.position, [this, adding](wxPoint start, wxPoint end) {
        int current = 0;
        PkvOCVFrame* frame = FrameInView(current);
        if (!frame || current <= kLineStage)
            return;
        const wxPoint first = Geometry().RoundedImagePixel(start), second = Geometry().RoundedImagePixel(end);
        frame->SelectItems(std::min(first.x, second.x), std::min(first.y, second.y), std::max(first.x, second.x),
                           std::max(first.y, second.y), adding);
    });
    return Routing::Continue;
}

Routing VerificationViewTool::TrackVerificationLine(const ViewMouse& mouse)
{
    int stage = 0;
    if (!FrameInView(stage) || stage == 0)
        return Routing::Continue;
    if (stage == kLineStage)
    {
        SetCursor(CursorCode::Pencil);
        if (m_drawing && mouse.leftDown)
        {
            m_lineEnd = Geometry().RoundedImagePixel(mouse.position);
            Redraw();
        }
    }
    else if (stage > IVerificationDisplay::kLearntStage)
        SetCursor(CursorCode::Arrow);
    return Routing::Continue;
}

void VerificationViewTool::OnRelease(const ViewMouse&)
{
    if (!m_drawing)
        return;
    m_drawing = false;
    int stage = 0;
    if (PkvOCVFrame* frame = FrameInView(stage); frame && stage == kLineStage)
        frame->LearnPage().AddTouchUpLine(m_lineStart, m_lineEnd);
    Redraw();
}

} // namespace Veltrane::TalvekStudio
