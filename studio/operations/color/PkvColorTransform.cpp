#include "operations/color/PkvColorTransform.h"

#include "imaging/color/Bayer.h"
#include "imaging/color/Conversions.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;
using namespace Ui;
using enum ImageType;

namespace
{

enum Format
{
    kGrayLevel,
    kBayerEncoded
};

/// A lookup converts from RGB or to RGB, so one of the two systems must be that.
void BalanceColorSystems(const ColorSystemChoice* picked, ColorSystemChoice* other)
{
    if (!picked->System().IsRgb())
        other->SelectRgb();
}

} // namespace

PkvColorTransform::PkvColorTransform(const WindowSite& site)
    : ZarnDialog(site, "Error while performing Transform !"), m_lookups(new LookupPicker(this)),
      m_sourceSystem(
          new ColorSystemChoice(this, m_lookups, [this] { BalanceColorSystems(m_sourceSystem, m_destinationSystem); })),
      m_destinationSystem(
          new ColorSystemChoice(this, m_lookups, [this] { BalanceColorSystems(m_destinationSystem, m_sourceSystem); })),
      m_format(this, {"Gray Level", "Bayer Encoded"}, kGrayLevel, [this] { UpdateControlStates(); }),
      m_interpolate(CheckBox(this, "Interpolate", true, [this] { UpdateControlStates(); })),
      m_improved(CheckBox(this, "Improved", false)), m_evenColumn(CheckBox(this, "Even Column", true)),
      m_evenRow(CheckBox(this, "Even Row", true))
{
    for (ImagePicker* picker : {AddSource(), AddDestination()})
        picker->OnChange([this](PkvImgDoc*) { UpdateControlStates(); });
    m_lookups->OnCreated([this] { OnNewColorLookup(); });
    m_sourceSystem->SetToolTip("List of Color Systems for Source Image");
    m_destinationSystem->SetToolTip("List of Color Systems for Destination Image");
    m_format.SetToolTips({"Interpret the Src Image or Dst Image as a standard BW8",
                          "Interpret the Src Image or Dst Image as a standard Bayer Pattern"});

    const Item format = Table(
        {{m_format[kGrayLevel], m_format[kBayerEncoded]}, {m_interpolate, m_evenColumn}, {m_improved, m_evenRow}});
    SetContents(Column(
        {Row({Grow(m_source->InGroup({Row({"Color System", Grow(m_sourceSystem)})})),
              Grow(m_destination->InGroup({Row({"Color System", Grow(m_destinationSystem)}), SameAsSourceBox()}))}),
         Row({Grow(Group("Color Lookup", {m_lookups})), Grow(Group("Image Format", {format}))})}));
    UpdateControlStates();
}

bool PkvColorTransform::Converts(ImageType from, ImageType to) const
{
    return m_source->Type() == from && m_destination->Type() == to;
}

bool PkvColorTransform::IsBayer() const
{
    return m_format.GetSelection() == kBayerEncoded;
}

void PkvColorTransform::UpdateControlStates()
{
    const bool betweenMosaics = Converts(Gray, Gray), changesType = Converts(Gray, Color) || Converts(Color, Gray);
    if (betweenMosaics)
        m_format.SetSelection(kBayerEncoded);
    m_format[kGrayLevel]->Enable(changesType);
    m_format[kBayerEncoded]->Enable(changesType || betweenMosaics);
    m_sourceSystem->Enable(Converts(Color, Color));
    m_destinationSystem->Enable(Converts(Color, Color));
    m_lookups->Enable(!changesType);

    const bool decodes = Converts(Gray, Color) && IsBayer();
    m_interpolate->Enable(decodes);
    m_improved->Enable(decodes && m_interpolate->IsChecked());
    for (wxCheckBox* parity : {m_evenColumn, m_evenRow})
        parity->Enable(decodes || betweenMosaics || Converts(Color, Gray));
}

void PkvColorTransform::OnNewColorLookup()
{
    RunReported(FailureCaption(), [window = m_lookups->Chosen()] {
        window->PrepareFromRgb(EColorSystem_Rgb);
        window->RecordPreparation();
    });
}

bool PkvColorTransform::CheckImages()
{
    return CheckSourceImage(m_source->Document()) && CheckDestinationImage(m_destination->Document());
}

void PkvColorTransform::Execute()
{
    const bool usesLookup = m_source->Type() == m_destination->Type(), fromColor = m_source->Type() == Color;
    if ((usesLookup && !m_lookups->CheckChosen()) || !SizeDestination())
        return;
    const bool done = usesLookup ? (fromColor ? TransformColors() : TransformBayer())
                                 : (fromColor ? ConvertToGrey() : ConvertToColor());
    if (done)
        PublishResult(*m_destination->Document());
}

// From RGB to RGB, the lookup is used as it is.
void PkvColorTransform::PrepareLookup(PkvEColorLookUpFrame& window)
{
    const ColorSystemInfo &from = m_sourceSystem->System(), &to = m_destinationSystem->System();
    if (from.IsRgb() && to.IsRgb())
        return;

    const bool refilled = from.IsRgb() ? window.PrepareFromRgb(to.code) : window.PrepareToRgb(from.code);
    if (refilled || Source()->GetColorSystem() != from.code)
    {
        Source()->SetColorSystem(from.code);
        ScriptGenerator::EmitSetProperty(Source()->GetTitle(), "ColorSystem", Arg::Enum(ColorSystemName(from.code)));
    }
    window.RecordPreparation();
}

bool PkvColorTransform::TransformColors()
{
    PkvEColorLookUpFrame& window = *m_lookups->Chosen();
    const auto call = [&] { window.Lookup().Transform(Source<EROIC24>(), Destination<EROIC24>()); };
    if (!RunReported(FailureCaption(), [&] { PrepareLookup(window); }) ||
        !RunAlwaysTimed("Transform", FailureCaption(), call))
        return false;
    window.RecordTransform(SourceArgument(), DestinationArgument());
    return true;
}

// This takes the white balance that the lookup holds: any preparation would replace it.
bool PkvColorTransform::TransformBayer()
{
    PkvEColorLookUpFrame& window = *m_lookups->Chosen();
    const bool evenColumn = m_evenColumn->IsChecked(), evenRow = m_evenRow->IsChecked();
    const auto call = [&] {
        ZarnColor::TransformBayer(Source<EROIBW8>(), Destination<EROIBW8>(), &window.Lookup(), evenColumn, evenRow);
    };
    if (!RunAlwaysTimed("TransformBayer", FailureCaption(), call))
        return false;
    window.RecordPreparation();
    ScriptGenerator::EmitMethodCall({}, "ZarnColor::TransformBayer",
                                    {SourceArgument(), DestinationArgument(), window.Argument(), evenColumn, evenRow});
    return true;
}

bool PkvColorTransform::ConvertToColor()
{
    const auto* grey = Source<EROIBW8>();
    auto* color = Destination<EROIC24>();
    if (!IsBayer())
        return Convert("ZarnImage::Convert", [&] { ZarnImage::Convert(grey, color); });

    const bool evenColumn = m_evenColumn->IsChecked(), evenRow = m_evenRow->IsChecked();
    const bool interpolate = m_interpolate->IsChecked(), improved = m_improved->IsChecked();
    return Convert("ZarnColor::BayerToC24",
                   [&] { ZarnColor::BayerToC24(grey, color, evenColumn, evenRow, interpolate, improved); },
                   {evenColumn, evenRow, interpolate, improved});
}

bool PkvColorTransform::ConvertToGrey()
{
    const auto* color = Source<EROIC24>();
    auto* grey = Destination<EROIBW8>();
    if (!IsBayer())
        return Convert("ZarnImage::Convert", [&] { ZarnImage::Convert(color, grey); });

    const bool evenColumn = m_evenColumn->IsChecked(), evenRow = m_evenRow->IsChecked();
    return Convert("ZarnColor::C24ToBayer", [&] { ZarnColor::C24ToBayer(color, grey, evenColumn, evenRow); },
                   {evenColumn, evenRow});
}

bool PkvColorTransform::Convert(const std::string& name, const std::function<void()>& call,
                                const ScriptArguments& options)
{
    if (!RunAlwaysTimed(name, "Error while performing " + name + " !", call))
        return false;
    ScriptArguments arguments{SourceArgument(), DestinationArgument()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    ScriptGenerator::EmitMethodCall({}, name, arguments);
    return true;
}

} // namespace Veltrane::TalvekStudio
