#include "operations/point/PkvEImgUniformizeDlg.h"

#include "imaging/point/Uniformize.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;
using namespace Ui;

namespace
{

constexpr PickerOptions kOperand{.fileButtons = true, .opensSeveral = true, .raisesPicked = false};

} // namespace

PkvEImgUniformizeDlg::PkvEImgUniformizeDlg(const WindowSite& site)
    : ZarnDialog(site, "Error while performing ZarnImage::Uniformize !"),
      m_light("Light", AddOperand("Light Reference", kOperand), UINT8_MAX),
      m_dark("Dark", AddOperand("Dark Reference", kOperand), 0),
      m_twoReferences(CheckBox(this, "Two Reference Images", false, [this] { UpdateControls(); })),
      m_multiplicative(CheckBox(this, "Multiplicative", true))
{
    AddSource(kOperand);
    AddDestination()->SetTypeForNew([this] { return Source() ? m_source->Type() : ImageType::Any; });
    for (UniformizeReference* reference : {&m_light, &m_dark})
        reference->Vector().SetTypesForNew(
            [this] { return m_source->Type() == ImageType::Color ? VectorType_C24 : VectorType_BW8; });

    SetContents(Row({Grow(Column({m_source->InGroup(), Grow(m_destination->InGroup({SameAsSourceBox()}))})),
                     Grow(Column({Grow(m_light.InGroup()), m_multiplicative})),
                     Grow(Column({Grow(m_dark.InGroup()), m_twoReferences}))}));
    UpdateControls();

    // An edit that is emptied reports no change.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        if (IsShown())
            UpdateControls();
    });
}

void PkvEImgUniformizeDlg::OnVectorListChanged()
{
    m_light.Vector().OnVectorListChanged();
    m_dark.Vector().OnVectorListChanged();
}

void PkvEImgUniformizeDlg::UpdateControls()
{
    m_light.UpdateControls(true);
    m_dark.UpdateControls(m_twoReferences->IsChecked());
    m_multiplicative->Enable(!m_twoReferences->IsChecked());
    const auto isComplete = [](const PixelEdits& level) { return level.HasGrey() && level.HasColor(); };
    ExecuteButton()->Enable(isComplete(m_light.Level()) && isComplete(m_dark.Level()));
}

bool PkvEImgUniformizeDlg::CheckImages()
{
    if (!CheckSourceImage0(m_source->Document()) ||
        (m_light.IsImage() && !CheckSourceImage1(m_light.Image().Document())) ||
        !CheckDestinationImage(m_destination->Document()) || !m_light.CheckVectorChosen())
        return false;
    if (m_twoReferences->IsChecked() && m_light.IsImage() != m_dark.IsImage())
        return RefuseOperation("You must select references of the same type !!!");
    return CheckTypes();
}

bool PkvEImgUniformizeDlg::CheckTypes() const
{
    const ImageType type = m_source->Type();
    if (m_destination->Type() != type)
        return RefuseMixedImages();
    if (!m_light.CheckType(type))
        return false;
    if (!m_twoReferences->IsChecked())
        return true;
    return (m_dark.IsImage() ? CheckSourceImage2(m_dark.Image().Document()) : m_dark.CheckVectorChosen()) &&
           m_dark.CheckType(type);
}

void PkvEImgUniformizeDlg::Execute()
{
    if (m_source->Type() == ImageType::Color)
        Uniformize<EC24, EC24Vector>(m_light.Level().Color(), m_dark.Level().Color());
    else
        Uniformize<EBW8, EBW8Vector>(m_light.Level().Grey(), m_dark.Level().Grey());
}

template <class Pixel, class Vector>
void PkvEImgUniformizeDlg::Uniformize(Pixel light, Pixel dark)
{
    using Roi = EROI<Pixel>;
    const bool twoLevels = m_twoReferences->IsChecked(), multiplicative = m_multiplicative->IsChecked();
    const auto callWith = [&](const auto& referenceOf) {
        if (twoLevels)
            ZarnImage::Uniformize(Source<Roi>(), light, referenceOf(m_light), dark, referenceOf(m_dark),
                                  Destination<Roi>());
        else
            ZarnImage::Uniformize(Source<Roi>(), light, referenceOf(m_light), Destination<Roi>(), multiplicative);
    };
    const auto call = [&] {
        if (m_light.IsImage())
            callWith([](const UniformizeReference& reference) { return reference.Image().Image<Roi>(); });
        else
            callWith([](const UniformizeReference& reference) {
                return reference.Vector().Document()->GetVector<Vector>();
            });
    };

    ScriptArguments arguments{SourceArgument(), PixelArgument(light, twoLevels ? "light" : ""), m_light.Argument()};
    if (twoLevels)
        arguments.insert(arguments.end(), {PixelArgument(dark, "dark"), m_dark.Argument()});
    arguments.push_back(DestinationArgument());
    if (!twoLevels && !multiplicative)
        arguments.push_back(false);

    const std::string name = "ZarnImage::Uniformize";
    Run(name, call, arguments, name + (twoLevels ? "TwoLevels" : "OneLevel") + (m_light.IsImage() ? "2D" : "1D"));
}

} // namespace Veltrane::TalvekStudio
