#include "operations/point/PkvEImgGainOffsetDlg.h"

#include "imaging/point/GreyLevels.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace Ui;

namespace
{

constexpr NumberFormat kGain{.maximum = 3, .value = 1, .decimals = 3, .slider = true, .sliderScale = 1000, .tick = 0.5};
constexpr NumberFormat kOffset{
    .minimum = -255, .maximum = 255, .decimals = 1, .slider = true, .sliderScale = 1000, .tick = 64};

} // namespace

PkvEImgGainOffsetDlg::PkvEImgGainOffsetDlg(const WindowSite& site)
    : ZarnDialog(site, "Error while performing ZarnImage::GainOffset !"), m_gain(new CFloatEdit(this, kGain)),
      m_offset(new CFloatEdit(this, kOffset)),
      m_showPreview(CheckBox(this, "Preview", true, [this] { ApplyPreview(); }))
{
    AddSource({.type = ImageType::Gray, .fileButtons = true, .opensSeveral = true, .raisesPicked = false});
    AddDestination({.type = ImageType::Gray});
    m_source->OnChange([this](PkvImgDoc*) { ApplyPreview(); });
    m_gain->OnChange([this] { ApplyPreview(); });
    m_offset->OnChange([this] { ApplyPreview(); });

    SetContents(
        Column({Row({Grow(m_source->InGroup({m_showPreview})), Grow(m_destination->InGroup({SameAsSourceBox()}))}),
                Group("Gain", {m_gain}), Group("Offset", {m_offset})}));
}

void PkvEImgGainOffsetDlg::Execute()
{
    const float gain = m_gain->GetValue(), offset = m_offset->GetValue();
    const bool done = Run("ZarnImage::GainOffset",
                          [&] { ZarnImage::GainOffset(Source<EROIBW8>(), Destination<EROIBW8>(), gain, offset); },
                          {SourceArgument(), DestinationArgument(), gain, offset});

    // The preview would now show the operation applied twice.
    if (done && m_destination->Leader())
        EndPreview();
}

void PkvEImgGainOffsetDlg::OnImageChanged()
{
    ZarnDialog::OnImageChanged();
    ApplyPreview();
}

void PkvEImgGainOffsetDlg::ApplyPreview()
{
    if (!m_showPreview->IsChecked())
        return m_preview.Hide();
    m_preview.Show(Source<EROIBW8>(), [this](EROIBW8* standIn) {
        ZarnImage::GainOffset(Source<EROIBW8>(), standIn, m_gain->GetValue(), m_offset->GetValue());
    });
}

void PkvEImgGainOffsetDlg::EndPreview()
{
    m_showPreview->SetValue(false);
    m_preview.Hide();
}

} // namespace Veltrane::TalvekStudio
