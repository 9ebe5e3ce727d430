#include "operations/point/PkvEImgArithLogicOpDlg.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace Ui;

PkvEImgArithLogicOpDlg::PkvEImgArithLogicOpDlg(const WindowSite& site)
    : ZarnDialog(site, "Error while performing ZarnImage::Oper operation !"),
      m_sources{{{0, AddOperand("Source Image 0"), [this] { UpdateSameAsSource(); }},
                 {1, AddOperand("Source Image 1"), [this] { UpdateSameAsSource(); }}}},
      m_sameAsSource{CheckBox(this, "0", false, [this] { OnSameAsSource(0); }),
                     CheckBox(this, "1", false, [this] { OnSameAsSource(1); })},
      m_operations(Choice(this, LabelsOf(ArithLogicOperations()), 0, [this] { OnOperationChanged(); }))
{
    AddDestination()->SetTypeForNew([this] { return TypeForNewDestination(); });
    for (wxCheckBox* box : m_sameAsSource)
        box->SetToolTip("Destination Image Same as Source Image");
    m_operations->SetToolTip("List of Operations");

    const Item destination = m_destination->InGroup({Row({"Same as source", m_sameAsSource[0], m_sameAsSource[1]})});
    SetContents(Row({Grow(m_sources[0].Layout()), Grow(m_sources[1].Layout()),
                     Grow(Column({Grow(destination), Group("Operation", {m_operations})}))}));
    OnOperationChanged();
}

void PkvEImgArithLogicOpDlg::OnOperationChanged()
{
    m_destination->Follow(nullptr);
    for (const int source : {0, 1})
        m_sources[source].SetOffer(Operation().Offer(source));
    UpdateSameAsSource();
}

void PkvEImgArithLogicOpDlg::OnSameAsSource(int source)
{
    const bool follows = m_sameAsSource[source]->IsChecked();
    m_destination->Follow(follows ? &m_sources[source].Image() : nullptr);
    UpdateSameAsSource();
    if (follows && m_destination->Document())
        m_destination->Document()->ActivateViewFrame();
}

void PkvEImgArithLogicOpDlg::UpdateSameAsSource()
{
    for (const int source : {0, 1})
    {
        const ImagePicker* image = &m_sources[source].Image();
        const bool isOverlaid = source == 1 && Operation().group == ArithLogicGroup_Overlay;
        const bool canLead = m_sources[source].UsesImage() && !isOverlaid;
        if (!canLead && m_destination->Leader() == image)
            m_destination->Follow(nullptr);
        m_sameAsSource[source]->Enable(canLead);
        m_sameAsSource[source]->SetValue(m_destination->Leader() == image);
    }
}

ImageType PkvEImgArithLogicOpDlg::TypeForNewDestination() const
{
    const auto& [first, second] = m_sources;
    if (!first.UsesImage() || !first.Image().Document())
        return first.ConstantType();
    if (first.Image().Type() == ImageType::Color)
        return ImageType::Color;
    if (second.UsesImage() && second.Image().Document())
        return second.Image().Type();
    return second.ConstantType() == ImageType::Gray ? ImageType::Gray : ImageType::Any;
}

bool PkvEImgArithLogicOpDlg::CheckImages()
{
    const auto& [first, second] = m_sources;
    return CheckDestinationImage(m_destination->Document()) &&
           (!first.UsesImage() || CheckSourceImage0(first.Image().Document())) &&
           (!second.UsesImage() || CheckSourceImage1(second.Image().Document()));
}

bool PkvEImgArithLogicOpDlg::SizeDestination()
{
    const auto model = std::ranges::find_if(m_sources, &ArithLogicSource::UsesImage);
    if (model == m_sources.end())
        return true;
    const auto size = [&] { return SizeDestinationLike(model->Image().Image()); };
    return Operation().group == ArithLogicGroup_Set ? BlackenIfResized(Destination(), size) : size();
}

void PkvEImgArithLogicOpDlg::Execute()
{
    const ArithLogicCall call{Operation(), m_sources[0].Operand(), m_sources[1].Operand(),
                              ImageOperand(*m_destination)};
    if (!call.IsAccepted())
        RefuseOperands("The color type of operands and/or result are not compatible.");
    else if (m_sources[0].CheckConstant() && m_sources[1].CheckConstant())
        Run(
            "ZarnImage::Oper", [&] { call.Run(); }, call.Arguments(), call.BasicName());
}

} // namespace Veltrane::TalvekStudio
