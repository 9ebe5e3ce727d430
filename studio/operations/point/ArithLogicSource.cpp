#include "operations/point/ArithLogicSource.h"

#include "platform/Prompts.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace Ui;

namespace
{

/// By source and constant.
constexpr const char* kMissingConstant[2][2] = {
    {"You must give a Src1 gray Const value!\n", "You must give a Src1 color Const value!\n"},
    {"You must give aSrc2 gray Const value!\n", "You must give a Src2 color Const value!\n"}};

} // namespace

ArithLogicSource::ArithLogicSource(int number, ImagePicker* image, Handler onSwitch)
    : m_number(number), m_onSwitch(std::move(onSwitch)), m_image(image),
      m_form(image->GetParent(), {wxString::Format("Source Image %d", number), "Constant"}, kImage,
             [this] { OnSwitched(); }),
      m_constant(image->GetParent(), {"Gray Scale", "Color"}, kGrey, [this] { UpdateControls(); }),
      m_edits(image->GetParent(), 0)
{
    m_image->OnClickWhileDisabled([this] { SwitchToImage(); });
    m_edits.grey->SetToolTip("Gray threshold value");
    m_edits.grey->OnEntered([this] { SwitchToConstant(kGrey); });
    for (int index = 0; const char* tip : {"Red Threshold value", "Green Threshold value", "Blue Threshold value"})
        WithTip(m_edits.color[index++], tip)->OnEntered([this] { SwitchToConstant(kColor); });
}

Item ArithLogicSource::Layout() const
{
    return Group(wxString::Format("Source %d", m_number),
                 {m_form[kImage], m_image, m_form[kConstant],
                  Table({{m_constant[kGrey], m_edits.GreyRow()}, {m_constant[kColor], m_edits.ColorRow()}})});
}

void ArithLogicSource::SetOffer(OperandOffer offer)
{
    m_offer = offer;
    if (offer.image && !offer.HasConstant())
        m_form.SetSelection(kImage);
    else if (!offer.image && offer.HasConstant() && m_form.GetSelection() == kImage)
    {
        m_form.SetSelection(kConstant);
        m_constant.SetSelection(kGrey);
    }
    if (offer.HasConstant() && !IsOffered(m_constant.GetSelection()))
        m_constant.SetSelection(offer.greyConstant ? kGrey : kColor);
    UpdateControls();
}

ImageType ArithLogicSource::ConstantType() const
{
    const int constant = m_constant.GetSelection();
    if (!IsOffered(constant))
        return ImageType::Any;
    return constant == kGrey ? ImageType::Gray : ImageType::Color;
}

ArithLogicOperand ArithLogicSource::Operand() const
{
    if (UsesImage())
        return ImageOperand(*m_image);
    switch (ConstantType())
    {
    case ImageType::Gray: return m_edits.Grey();
    case ImageType::Color: return m_edits.Color();
    default: return {};
    }
}

bool ArithLogicSource::CheckConstant() const
{
    const int constant = m_constant.GetSelection();
    return (constant == kGrey ? m_edits.HasGrey() : m_edits.HasColor()) ||
           RefuseOperands(kMissingConstant[m_number][constant]);
}

void ArithLogicSource::SwitchToImage()
{
    if (!m_offer.image)
        return;
    m_form.SetSelection(kImage);
    OnSwitched();
}

void ArithLogicSource::SwitchToConstant(Constant constant)
{
    if (!IsOffered(constant))
        return;
    m_form.SetSelection(kConstant);
    m_constant.SetSelection(constant);
    OnSwitched();
}

void ArithLogicSource::OnSwitched()
{
    UpdateControls();
    m_onSwitch();
}

// The edits stay enabled, since entering one is a way to choose its constant.
void ArithLogicSource::UpdateControls()
{
    m_form[kImage]->Enable(m_offer.image);
    m_form[kConstant]->Enable(m_offer.HasConstant());
    m_image->Enable(UsesImage());
    for (const Constant constant : {kGrey, kColor})
        m_constant[constant]->Enable(!UsesImage() && IsOffered(constant));

    const ImageType typed = UsesImage() ? ImageType::Any : ConstantType();
    m_edits.grey->SetEditable(typed == ImageType::Gray);
    for (CNumberEdit* edit : m_edits.color)
        edit->SetEditable(typed == ImageType::Color);
}

ArithLogicOperand ImageOperand(const ImagePicker& picker)
{
    if (picker.Type() == ImageType::Color)
        return picker.Image<EROIC24>();
    return picker.Image<EROIBW8>();
}

bool RefuseOperands(const std::string& reason)
{
    ShowMessage({reason, "Error while preparing operation !", MessageIcon::Error});
    return false;
}

} // namespace Veltrane::TalvekStudio
