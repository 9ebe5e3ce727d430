#include "operations/point/UniformizeReference.h"

#include "platform/Text.h"

namespace Veltrane::TalvekStudio
{

using namespace Ui;

UniformizeReference::UniformizeReference(const wxString& name, ImagePicker* image, int level)
    : m_name(name), m_kind(image->GetParent(), {"Image", "Vector"}, kImage, [this] { UpdateControls(m_used); }),
      m_image(image), m_vector(new VectorPicker(image->GetParent(), name + " Vector", VectorType_BW8 | VectorType_C24)),
      m_level(image->GetParent(), level)
{
    m_image->OnClickWhileDisabled([this] { Wake(kImage); });
    m_vector->OnClickWhileDisabled([this] { Wake(kVector); });
}

Item UniformizeReference::InGroup() const
{
    const Item level = Table({{"Gray Scale", m_level.GreyRow()}, {"Color", m_level.ColorRow()}});
    return Group(m_name + " Reference", {m_kind[kImage], m_image, m_kind[kVector], m_vector, Group(m_name, {level})});
}

ImageType UniformizeReference::Type() const
{
    if (IsImage())
        return m_image->Type();
    switch (const PkvVectorDoc* vector = m_vector->Document(); vector ? vector->GetVectorType() : VectorType_Any)
    {
    case VectorType_BW8: return ImageType::Gray;
    case VectorType_C24: return ImageType::Color;
    default: return ImageType::None;
    }
}

bool UniformizeReference::CheckVectorChosen() const
{
    return IsImage() || m_vector->Document() ||
           RefuseOperation("You must select a vector for the " + FromWx(m_name) + " Reference !!!");
}

bool UniformizeReference::CheckType(ImageType type) const
{
    if (Type() == type)
        return true;
    return IsImage() ? RefuseMixedImages() : RefuseOperation("Image and vector must be of same pixel type!!!");
}

void UniformizeReference::UpdateControls(bool used)
{
    m_used = used;
    m_kind.Enable(used);
    m_image->Enable(used && IsImage());
    m_vector->Enable(used && !IsImage());
    const ImageType type = used ? Type() : ImageType::None;
    m_level.grey->Enable(type == ImageType::Gray);
    for (CNumberEdit* edit : m_level.color)
        edit->Enable(type == ImageType::Color);
}

void UniformizeReference::Wake(Kind kind)
{
    if (!m_used)
        return;
    m_kind.SetSelection(kind);
    UpdateControls(true);
}

bool RefuseMixedImages()
{
    return RefuseOperation("All the image must be of same type !");
}

} // namespace Veltrane::TalvekStudio
