#include "operations/color/PkvEColorLookUpFrame.h"

#include "controls/Controls.h"
#include "controls/Edits.h"
#include "framework/ScriptGenerator.h"
#include "operations/color/ColorSystemTable.h"
#include "platform/StudioApp.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;
using namespace Ui;

class PkvEColorLookUpPage : public ToolPage
{
public:
    explicit PkvEColorLookUpPage(PkvEColorLookUpFrame& frame)
        : ToolPage(frame, "Color Lookup"), m_lookup(frame.Lookup()),
          m_indexBits(this, {"4 Bits", "5 Bits", "6 Bits"}, m_lookup.GetIndexBits() - kLeastIndexBits,
                      [this, &frame] { frame.SetIndexBits(kLeastIndexBits + m_indexBits.GetSelection()); }),
          m_interpolation(CheckBox(this, "Interpolation", m_lookup.GetInterpolation(),
                                   [this, &frame] { frame.SetInterpolation(m_interpolation->IsChecked()); })),
          m_systemIn(WithTip(new CNoCarEdit(this, {}, kNameColumns), "Color System In")),
          m_systemOut(WithTip(new CNoCarEdit(this, {}, kNameColumns), "Color System Out"))
    {
        m_indexBits.SetToolTips({"Index Bits", "Index Bits", "Index Bits"});
        m_interpolation->SetToolTip("Interpolation");
        LayOut(this, Table({{"Index Bits", Row(m_indexBits.Items())},
                            {{}, m_interpolation},
                            {"Color System In", Grow(m_systemIn)},
                            {"Color System Out", m_systemOut}}));
        UpdateColorSystems();
    }

    void UpdateColorSystems()
    {
        m_systemIn->ChangeValue(ColorSystemName(m_lookup.GetColorSystemIn()));
        m_systemOut->ChangeValue(ColorSystemName(m_lookup.GetColorSystemOut()));
    }

private:
    static constexpr int kLeastIndexBits = 4;
    static constexpr int kNameColumns = 22;

    const EColorLookup& m_lookup;
    RadioGroup m_indexBits;
    wxCheckBox* m_interpolation;
    CNoCarEdit* m_systemIn;
    CNoCarEdit* m_systemOut;
};

PkvEColorLookUpFrame::PkvEColorLookUpFrame(const WindowSite& site)
    : ToolFrame(site), m_page(new PkvEColorLookUpPage(*this))
{
    SetContents();
}

void PkvEColorLookUpFrame::Prepare(LookupPreparation preparation, const std::function<void()>& fill, std::string method,
                                   ScriptArguments arguments)
{
    fill();
    m_preparation = preparation;
    m_unrecorded = Call{std::move(method), std::move(arguments)};
    m_page->UpdateColorSystems();
}

bool PkvEColorLookUpFrame::PrepareFromRgb(EColorSystem system)
{
    if (Holds(LookupPreparation::FromRgb) && m_lookup.GetColorSystemOut() == system)
        return false;
    const auto fill = [&] { m_lookup.ConvertFromRgb(system); };
    Prepare(LookupPreparation::FromRgb, fill, "ConvertFromRgb", {Arg::Enum(ColorSystemName(system))});
    return true;
}

bool PkvEColorLookUpFrame::PrepareToRgb(EColorSystem system)
{
    if (Holds(LookupPreparation::ToRgb) && m_lookup.GetColorSystemIn() == system)
        return false;
    const auto fill = [&] { m_lookup.ConvertToRgb(system); };
    Prepare(LookupPreparation::ToRgb, fill, "ConvertToRgb", {Arg::Enum(ColorSystemName(system))});
    return true;
}

void PkvEColorLookUpFrame::RecordPreparation()
{
    if (!m_unrecorded || !ScriptGenerator::IsEnabled())
        return;
    ScriptGenerator::EmitMethodCall(VariableName(), m_unrecorded->method, m_unrecorded->arguments);
    m_unrecorded.reset();
}

void PkvEColorLookUpFrame::RecordTransform(const ScriptArgument& source, const ScriptArgument& destination)
{
    RecordPreparation();
    ScriptGenerator::EmitMethodCallPerLanguage(VariableName(), WithBasicName("Transform", "TransformImage"),
                                               {source, destination});
}

void PkvEColorLookUpFrame::SetIndexBits(int bits)
{
    m_lookup.SetIndexBits(bits);
    m_preparation = LookupPreparation::None;
    ScriptGenerator::EmitSetProperty(VariableName(), "IndexBits", bits);
}

void PkvEColorLookUpFrame::SetInterpolation(bool interpolation)
{
    m_lookup.SetInterpolation(interpolation);
    ScriptGenerator::EmitSetProperty(VariableName(), "Interpolation", interpolation);
}

void PkvEColorLookUpFrame::DeclareInScript()
{
    ScriptGenerator::DeclareInstance("EColorLookup", VariableName());
}

void PkvEColorLookUpFrame::OnCloseRequest()
{
    if (!theApp().State().closing &&
        ShowMessage({"Are you sure you want to close this EColorLookup Table ?", kApplicationTitle,
                     MessageIcon::Question, MessageButtons::YesNo, this}) == Answer::Yes)
        Dismiss();
}

} // namespace Veltrane::TalvekStudio
