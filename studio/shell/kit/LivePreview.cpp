#include "shell/kit/LivePreview.h"

#include "core/EException.h"
#include "shell/kit/ImageSelection.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

template <class Pixel>
void LivePreview<Pixel>::Show(const Roi* area, const std::function<void(Roi*)>& render)
{
    ShowIn(FindDocumentOfImage(area), area, render);
}

template <class Pixel>
void LivePreview<Pixel>::ShowIn(PkvImgDoc* document, const Roi* area, const std::function<void(Roi*)>& render)
{
    if (!document || !area)
        return Hide();
    // A view fits itself to a preview only when that begins, so one of another size begins anew.
    if (document != m_document || !m_image.HasSameSize(area->GetTopParent()))
        Hide();

    try
    {
        if (area->IsAnImage())
            m_image.SetSize(area);
        else
            static_cast<Roi&>(m_image) = *area->GetTopParent();
        Roi standIn(&m_image, area->GetTotalOrgX(), area->GetTotalOrgY(), area->GetWidth(), area->GetHeight());
        render(&standIn);
    }
    catch (const EException&)
    {
        return Hide();
    }
    m_document = document;
    SetPreview(true);
    document->RefreshView();
}

template <class Pixel>
void LivePreview<Pixel>::Hide()
{
    if (m_document && ValidateDocument(m_document) && m_document->GetPreviewImage() == &m_image)
        SetPreview(false);
    m_document = nullptr;
}

template <class Pixel>
void LivePreview<Pixel>::SetPreview(bool on)
{
    if constexpr (Pixel::kType == EImageType_BW8)
        m_document->SetPreviewBW8(on, on ? &m_image : nullptr);
    else
        m_document->SetPreviewC24(on, on ? &m_image : nullptr);
}

template class LivePreview<EBW8>;
template class LivePreview<EC24>;

} // namespace Veltrane::TalvekStudio
