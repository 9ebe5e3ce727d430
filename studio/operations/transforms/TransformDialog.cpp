#include "operations/transforms/TransformDialog.h"

#include "platform/StudioApp.h"

namespace Veltrane::TalvekStudio
{

TransformDialog::TransformDialog(const WindowSite& site, std::string failureCaption, bool withRois)
    : ZarnDialog(site, std::move(failureCaption))
{
    AddSource({.withRois = withRois, .fileButtons = true, .opensSeveral = true});
    m_source->OnChange([this](PkvImgDoc* previous) {
        m_sourceType = Source() ? m_source->Type() : ImageType::Any;
        if (Destination() && !IsOfType(*m_destination->Document(), m_sourceType))
            m_destination->Select(nullptr);
        OnSourceChanged(previous);
    });

    AddDestination({.withRois = withRois});
    m_destination->SetTypeForNew([this] { return m_sourceType; });
    m_destination->SetTypeForOpen([this] { return m_sourceType; });
    m_destination->SetPickFilter([this](const PkvImgDoc& picked) { return CanPair(picked, *m_source); });
    m_destination->OnChange([this](PkvImgDoc* previous) { OnDestinationChanged(previous); });
}

bool TransformDialog::CanPair(const PkvImgDoc& picked, const ImagePicker& other)
{
    return !other.Document() || (other.Document() != &picked && other.Type() == picked.GetImageType());
}

void TransformDialog::OnImageListChanged()
{
    if (theApp().State().closing)
        return;
    m_source->RefreshImageSelection(m_sourceType, m_destination->Document());
    m_destination->RefreshImageSelection(m_sourceType, m_source->Document());
}

} // namespace Veltrane::TalvekStudio
