#include "operations/measures/PkvEImgProjectionDlg.h"

#include "imaging/statistics/Profiles.h"

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;
using namespace Ui;

namespace
{

void ShowProjection(PkvImgDoc* document, bool on)
{
    if (document)
        document->SetProjectionMode(on);
}

/// The Visual Basic names tell the pixel types apart.
struct BasicNames
{
    VectorTypeFlag type;
    const char* row;
    const char* column;
};

constexpr BasicNames kBasicNames[] = {
    {VectorType_BW32, "ZarnImage::ProjectOnARowBW8ToBW32", "ZarnImage::ProjectOnAColumnBW8ToBW32"},
    {VectorType_BW8, "ZarnImage::ProjectOnARowBW8ToBW8", "ZarnImage::ProjectOnAColumnBW8ToBW8"},
    {VectorType_C24, "ZarnImage::ProjectOnARowC24ToC24", "ZarnImage::ProjectOnAColumnC24ToC24"},
};

std::string BasicName(bool row, VectorTypeFlag type)
{
    const BasicNames& names = *std::ranges::find(kBasicNames, type, &BasicNames::type);
    return row ? names.row : names.column;
}

} // namespace

PkvEImgProjectionDlg::PkvEImgProjectionDlg(const WindowSite& site)
    : ZarnDialog(site, "Error while performing ZarnImage::ProjectOnARow"),
      m_vector(new VectorPicker(this, "Destination Vector", VectorType_BW8 | VectorType_BW32 | VectorType_C24,
                                "Create a New Vector")),
      m_direction(this, {"row", "column"}, kRow)
{
    AddSource();
    m_source->OnChange([this](PkvImgDoc* previous) { OnSourceChanged(previous); });
    m_vector->SetTypesForNew([this] {
        return unsigned{m_source->Type() == ImageType::Color ? VectorType_C24 : VectorType_BW8 | VectorType_BW32};
    });
    m_vector->OnChange([this](bool) { HideProjection(); });
    SetContents(Column({Grow(m_source->InGroup()), Group("Destination Vector ", {m_vector}),
                        Row({"Project on a", m_direction[kRow], m_direction[kColumn]})}));
    UpdateControls();
}

bool PkvEImgProjectionDlg::SuitsSource() const
{
    const PkvVectorDoc* vector = m_vector->Document();
    if (!vector)
        return false;
    switch (m_source->Type())
    {
    case ImageType::Gray:
        return vector->GetVectorType() == VectorType_BW8 || vector->GetVectorType() == VectorType_BW32;
    case ImageType::Color: return vector->GetVectorType() == VectorType_C24;
    default: return false;
    }
}

void PkvEImgProjectionDlg::HideProjection() const
{
    ShowProjection(m_source->Document(), false);
}

void PkvEImgProjectionDlg::UpdateControls()
{
    m_vector->Enable(m_source->Document() != nullptr);
}

void PkvEImgProjectionDlg::OnSourceChanged(PkvImgDoc* previous)
{
    ShowProjection(previous, false);
    UpdateControls();
}

void PkvEImgProjectionDlg::OnActivated()
{
    ShowProjection(m_source->Document(), SuitsSource());
}

// A closed source gives way to a grey image: a colour one would not suit the vector.
void PkvEImgProjectionDlg::OnImageListChanged()
{
    m_source->RefreshImageSelection(ImageType::Gray);
    UpdateControls();
}

void PkvEImgProjectionDlg::OnVectorListChanged()
{
    m_vector->OnVectorListChanged();
    HideProjection();
}

void PkvEImgProjectionDlg::Project() const
{
    PkvVectorDoc* vector = m_vector->Document();
    const bool row = ProjectsOnARow();
    if (auto* color = Source<EROIC24>())
    {
        auto* result = vector->GetVector<EC24Vector>();
        row ? ZarnImage::ProjectOnARow(color, result) : ZarnImage::ProjectOnAColumn(color, result);
    }
    else if (vector->GetVectorType() == VectorType_BW32)
    {
        auto* result = vector->GetVector<EBW32Vector>();
        row ? ZarnImage::ProjectOnARow(Source<EROIBW8>(), result)
            : ZarnImage::ProjectOnAColumn(Source<EROIBW8>(), result);
    }
    else
    {
        auto* result = vector->GetVector<EBW8Vector>();
        row ? ZarnImage::ProjectOnARow(Source<EROIBW8>(), result)
            : ZarnImage::ProjectOnAColumn(Source<EROIBW8>(), result);
    }
}

void PkvEImgProjectionDlg::Execute()
{
    PkvVectorDoc* vector = m_vector->Document();
    if (!vector)
    {
        RefuseOperation("You must select a destination vector !!!");
        return;
    }
    if (!SuitsSource())
    {
        RefuseOperation(m_source->Type() == ImageType::Color ? "You must select a vector of type EC24 !!!"
                                                             : "You must select a vector of type EBW8 or EBW32 !!!");
        return;
    }
    const bool row = ProjectsOnARow();
    const std::string name = row ? "ZarnImage::ProjectOnARow" : "ZarnImage::ProjectOnAColumn";
    if (!RunTimed(name, "Error while performing " + name, [this] { Project(); }))
        return;
    ScriptGenerator::EmitMethodCallPerLanguage({}, WithBasicName(name, BasicName(row, vector->GetVectorType())),
                                               {SourceArgument(), m_vector->Argument()});
    ShowProjection(m_source->Document(), true);
    vector->UpdateTitle();
    m_source->Document()->RefreshView();
}

} // namespace Veltrane::TalvekStudio
