#include "operations/filters/PkvEImgMorphologyDlg.h"

#include "imaging/filters/Convolution.h"
#include "imaging/morphology/Morphology.h"
#include "platform/StudioApp.h"

#include <wx/stattext.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;
using namespace Ui;

namespace
{

/// The library's functions of one operation, with a box and with a disk, for both pixel types.
struct MorphologyRow
{
    const char* label;
    const char* tip;
    const char* boxName;
    const char* diskName;
    void (*boxBW8)(const EROIBW8*, EROIBW8*, int, int);
    void (*boxC24)(const EROIC24*, EROIC24*, int, int);
    void (*diskBW8)(const EROIBW8*, EROIBW8*, int);
    void (*diskC24)(const EROIC24*, EROIC24*, int);
};

// The overloads of each function sort themselves into the grey and the colour members.
#define MORPHOLOGY_ROW(label, tip, boxName, diskName, box, disk)                                                       \
    MorphologyRow                                                                                                      \
    {                                                                                                                  \
        label, tip, boxName, diskName, box, box, disk, disk                                                            \
    }

const MorphologyRow kRows[] = {
    MORPHOLOGY_ROW("Erode", "Perform Image Erosion", "ZarnImage::ErodeBox", "ZarnImage::ErodeDisk", ZarnImage::ErodeBox,
                   ZarnImage::ErodeDisk),
    MORPHOLOGY_ROW("Dilate", "Perform Image Dilatation", "ZarnImage::DilateBox", "ZarnImage::DilateDisk",
                   ZarnImage::DilateBox, ZarnImage::DilateDisk),
    MORPHOLOGY_ROW("Open", "Perform Image Open", "ZarnImage::OpenBox", "ZarnImage::OpenDisk", ZarnImage::OpenBox,
                   ZarnImage::OpenDisk),
    MORPHOLOGY_ROW("Close", "Perform Image Close", "ZarnImage::CloseBox", "ZarnImage::CloseDisk", ZarnImage::CloseBox,
                   ZarnImage::CloseDisk),
    MORPHOLOGY_ROW("White Top Hat", "Perform White Top Hat", "ZarnImage::WhiteTopHatBox", "ZarnImage::WhiteTopHatDisk",
                   ZarnImage::WhiteTopHatBox, ZarnImage::WhiteTopHatDisk),
    MORPHOLOGY_ROW("Black Top Hat", "Perform Black Top Hat", "ZarnImage::BlackTopHatBox", "ZarnImage::BlackTopHatDisk",
                   ZarnImage::BlackTopHatBox, ZarnImage::BlackTopHatDisk),
    MORPHOLOGY_ROW("Gradient", "", "ZarnImage::MorphoGradientBox", "ZarnImage::MorphoGradientDisk",
                   ZarnImage::MorphoGradientBox, ZarnImage::MorphoGradientDisk),
};

#undef MORPHOLOGY_ROW

constexpr const char* kMedianName = "ZarnImage::Median";
constexpr NumberFormat kHalfSize{.value = 1, .spin = true, .columns = 5};

std::vector<wxString> OperationLabels()
{
    std::vector<wxString> labels;
    for (const MorphologyRow& row : kRows)
        labels.emplace_back(row.label);
    labels.emplace_back("Median 3x3");
    return labels;
}

std::vector<wxString> OperationTips()
{
    std::vector<wxString> tips;
    for (const MorphologyRow& row : kRows)
        tips.emplace_back(row.tip);
    tips.emplace_back("Perform Image Median");
    return tips;
}

/// An empty edit counts as 0.
int SizeIn(CNumberEdit& edit)
{
    return edit.Edit()->IsEmpty() ? 0 : edit.GetValue();
}

} // namespace

PkvEImgMorphologyDlg::PkvEImgMorphologyDlg(const WindowSite& site)
    : ZarnDialog(site, "Error while performing morphology !"),
      m_operation(this, OperationLabels(), Dilate, [this] { OnOperationChosen(); }),
      m_shape(this, {"Square", "Rectangle", "Circle"}, Square, [this] { UpdateShapeControls(); }),
      m_halfWidth(new CNumberEdit(this, kHalfSize)), m_halfHeight(new CNumberEdit(this, kHalfSize))
{
    AddSource({.fileButtons = true, .opensSeveral = true});
    AddDestination();
    m_sameAsSource = SameAsSourceBox();
    m_operation.SetToolTips(OperationTips());
    m_halfWidth->SetName("Half Width");
    m_halfHeight->SetName("Half Height");
    m_halfWidth->SetToolTip("Half Width");
    m_halfHeight->SetToolTip("Half Height");
    m_halfWidthLabel = new wxStaticText(this, wxID_ANY, "Half Width");
    m_halfHeightLabel = new wxStaticText(this, wxID_ANY, "Half Height");

    const std::vector<Item> operations = m_operation.Items();
    SetContents(Column(
        {Row({Grow(m_source->InGroup()), Grow(m_destination->InGroup({m_sameAsSource}))}),
         Row({Group("Operations",
                    {Row({Column({operations[Erode], operations[Open], operations[WhiteTopHat], operations[Median]}),
                          Column({operations[Dilate], operations[Close], operations[BlackTopHat],
                                  operations[Gradient]})})}),
              Grow(Group("Structuring Element",
                         {Row(m_shape.Items()),
                          Table({{m_halfWidthLabel, m_halfWidth}, {m_halfHeightLabel, m_halfHeight}})}))})}));
    UpdateShapeControls();
}

void PkvEImgMorphologyDlg::Stow(CNumberEdit& edit, int& remembered)
{
    if (edit.Edit()->IsEmpty())
        return;
    remembered = edit.GetValue();
    edit.Clear();
}

void PkvEImgMorphologyDlg::Refill(CNumberEdit& edit, int remembered)
{
    if (edit.Edit()->IsEmpty())
        edit.SetValue(remembered);
}

void PkvEImgMorphologyDlg::UpdateShapeControls()
{
    const Shape shape = static_cast<Shape>(m_shape.GetSelection());
    const bool median = m_operation.GetSelection() == Median;
    if (median)
        m_shape.SetSelection(Square);
    m_shape.Enable(!median);
    m_halfWidthLabel->Enable(!median);
    m_halfHeightLabel->Enable(!median && shape == Rectangle);
    for (CNumberEdit* edit : {m_halfWidth, m_halfHeight})
    {
        const bool used = !median && (edit == m_halfWidth || shape == Rectangle);
        edit->SetEditable(used);
        if (edit->Spin())
            edit->Spin()->Enable(used);
    }

    if (median)
    {
        Stow(*m_halfWidth, m_rememberedHalfWidth);
        Stow(*m_halfHeight, m_rememberedHalfHeight);
        return;
    }
    Refill(*m_halfWidth, m_rememberedHalfWidth);
    if (shape == Rectangle)
        Refill(*m_halfHeight, m_rememberedHalfHeight);
    else
        Stow(*m_halfHeight, m_rememberedHalfHeight);
}

void PkvEImgMorphologyDlg::OnOperationChosen()
{
    const int operation = m_operation.GetSelection();
    if (operation == WhiteTopHat || operation == BlackTopHat)
        return OnTopHatChosen();
    UpdateShapeControls();
    m_sameAsSource->Enable();
}

// A top-hat cannot work in place, so the destination moves to another grey image where there is one.
void PkvEImgMorphologyDlg::OnTopHatChosen()
{
    UpdateShapeControls();
    m_destination->Follow(nullptr);
    m_sameAsSource->Disable();
    if (Source() && Destination() == Source() && !m_destination->SelectNextGrayDocument())
        m_destination->SelectPreviousGrayDocument();
}

void PkvEImgMorphologyDlg::Execute()
{
    const int halfWidth = SizeIn(*m_halfWidth), halfHeight = SizeIn(*m_halfHeight);
    const Shape shape = static_cast<Shape>(m_shape.GetSelection());
    const int operation = m_operation.GetSelection();
    const bool median = operation == Median;

    ScriptArguments arguments{SourceArgument(), DestinationArgument()};
    std::string name = kMedianName;
    std::function<void()> call = [this] { WithTypedImages([](auto* s, auto* d) { ZarnImage::Median(s, d); }); };
    if (!median)
    {
        const MorphologyRow& row = kRows[operation];
        arguments.push_back(halfWidth);
        if (shape == Circle)
        {
            name = row.diskName;
            call = [this, &row, halfWidth] {
                if (m_source->Type() == ImageType::Color)
                    row.diskC24(Source<EROIC24>(), Destination<EROIC24>(), halfWidth);
                else
                    row.diskBW8(Source<EROIBW8>(), Destination<EROIBW8>(), halfWidth);
            };
        }
        else
        {
            // A square's half height follows its half width.
            const int height = shape == Square ? -1 : halfHeight;
            if (shape == Rectangle)
                arguments.push_back(halfHeight);
            name = row.boxName;
            call = [this, &row, halfWidth, height] {
                if (m_source->Type() == ImageType::Color)
                    row.boxC24(Source<EROIC24>(), Destination<EROIC24>(), halfWidth, height);
                else
                    row.boxBW8(Source<EROIBW8>(), Destination<EROIBW8>(), halfWidth, height);
            };
        }
    }

    if (!SizeDestination() || !RunTimed(name, "Error while performing " + name + " !", call))
        return;
    ScriptGenerator::EmitMethodCall({}, name, arguments);

    PkvImgDoc& destination = *m_destination->Document();
    theApp().NotifyImageChanged(&destination);
    destination.SetModified();
    if (PkvImgDoc* source = m_source->Document(); source && source != &destination)
        source->RefreshView();
    PublishResult(destination);
}

} // namespace Veltrane::TalvekStudio
