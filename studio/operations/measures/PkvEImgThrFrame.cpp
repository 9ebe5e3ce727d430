#include "operations/measures/PkvEImgThrFrame.h"

#include "documents/view/ThresholdTargets.h"
#include "platform/StudioApp.h"

namespace Veltrane::TalvekStudio
{

PkvEImgThrFrame::PkvEImgThrFrame(const WindowSite& site)
    : ToolFrame(site), m_simplePage(new PkvEImgSimpleThrPage(*this, m_level)),
      m_doublePage(new PkvEImgDoubleThrPage(*this, [this] {
          if (PkvImgDoc* source = m_simplePage->SourceDocument())
          {
              source->SetPreviewBW8(false, nullptr);
              theApp().State().threshold.windowPreview = false;
              source->SetThresholdDisplay(ThresholdColor::White, ThresholdColor::Black, false);
              source->RefreshView();
          }
      }))
{
    SetContents();
    CentreOnParent();

    ThresholdTargets& targets = GetThresholdTargets();
    targets.thresholdPage = [this](int level) { PickLevel(level); };
    targets.previewSource = [this]() -> const PkvImgDoc* { return m_simplePage->SourceDocument(); };

    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        event.Skip();
        if (!event.GetActive() || IsIconized())
            return;
        m_simplePage->OnFrameActivated();
        if (ActivePage() == m_doublePage)
            m_doublePage->OnFrameActivated();
    });
}

void PkvEImgThrFrame::OnDestroying()
{
    ThresholdTargets& targets = GetThresholdTargets();
    targets.thresholdPage = nullptr;
    targets.previewSource = nullptr;
    if (!theApp().State().closing)
        m_simplePage->OnFrameClosing();
    theApp().State().threshold.windowPreview = false;
    ToolFrame::OnDestroying();
}

} // namespace Veltrane::TalvekStudio
