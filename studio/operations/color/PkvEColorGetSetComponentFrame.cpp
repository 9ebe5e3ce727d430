#include "operations/color/PkvEColorGetSetComponentFrame.h"

#include "framework/ScriptGenerator.h"
#include "imaging/color/Conversions.h"
#include "operations/color/LookupPicker.h"
#include "shell/kit/ImagePicker.h"
#include "shell/kit/OperationSteps.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;
using namespace Ui;

namespace
{

/// What the two pages share: a colour and a grey image, and the choice of a component.
class ComponentPage : public ToolPage
{
public:
    void OnExecute()
    {
        if (CheckSourceImage0(m_source->Document()) && CheckDestinationImage(m_destination->Document()) && Execute())
            PublishResult(*m_destination->Document());
    }

    void OnImageListChanged() override
    {
        m_source->OnImageListChanged();
        m_destination->OnImageListChanged();
    }

    void OnImageChanged() override
    {
        m_source->OnImageChanged();
        m_destination->OnImageChanged();
    }

protected:
    ComponentPage(ToolFrame& frame, const wxString& title, ImageType sourceType, ImageType destinationType)
        : ToolPage(frame, title), m_source(CreatePicker("Source", sourceType)),
          m_destination(CreatePicker("Destination", destinationType)), m_component(this, {"Red", "Green", "Blue"})
    {
    }

    /// Called with both images chosen. Returns whether it has written the destination.
    virtual bool Execute() = 0;

    void SetContents(const Item& options = {})
    {
        const Item component = Group("Component", m_component.Items());
        LayOut(this, Column({Row({Grow(m_source->InGroup()), Grow(m_destination->InGroup())}),
                             Row({Grow(component), Grow(options)})}));
    }

    bool SizeDestination(const std::string& failureCaption) const
    {
        return SizeDestinationLike(m_destination->Image(), m_source->Image(), {}, failureCaption);
    }

    ScriptArguments Arguments() const
    {
        return {m_source->Argument(), m_destination->Argument(), m_component.GetSelection()};
    }

    ImagePicker* m_source;
    ImagePicker* m_destination;
    RadioGroup m_component;

private:
    ImagePicker* CreatePicker(const wxString& role, ImageType type)
    {
        return new ImagePicker(this, role + (type == ImageType::Color ? " Image (Color)" : " Image (Gray Scale)"),
                               {.type = type});
    }
};

class PkvEColorGetComponentPage : public ComponentPage
{
public:
    explicit PkvEColorGetComponentPage(ToolFrame& frame)
        : ComponentPage(frame, "Get Component", ImageType::Color, ImageType::Gray), m_lookups(new LookupPicker(this)),
          m_system(new ColorSystemChoice(this, m_lookups, [this] { OnColorSystemChanged(); }))
    {
        m_component.SetToolTips({"Component 0 of current Color System", "Component 1 of current Color System",
                                 "Component 2 of current Color System"});
        SetContents(Column({"Color Lookup", m_lookups, "Color System", m_system}));
    }

    void OnColorLookupListChanged() override { m_lookups->OnColorLookupListChanged(); }

private:
    void OnColorSystemChanged()
    {
        for (int index = 0; index < kColorComponents; ++index)
            m_component[index]->SetLabel(m_system->System().components[index].name);
    }

    bool Execute() override
    {
        const std::string name = "ZarnColor::GetComponent", caption = "Error while performing GetComponent !";
        const ColorSystemInfo& system = m_system->System();
        if ((!system.IsRgb() && !m_lookups->CheckChosen()) || !SizeDestination(caption))
            return false;

        PkvEColorLookUpFrame* window = system.IsRgb() ? nullptr : m_lookups->Chosen();
        const bool converts = window && m_source->Image()->GetColorSystem() != system.code;
        const auto call = [&] {
            if (window)
            {
                window->PrepareFromRgb(system.code);
                window->RecordPreparation();
                StartOperationTimer(); // anew, since the preparation does not count
            }
            ZarnColor::GetComponent(m_source->Image<EROIC24>(), m_destination->Image<EROIBW8>(),
                                    m_component.GetSelection(), converts && window ? &window->Lookup() : nullptr);
        };
        if (!RunAlwaysTimed(name, caption, call))
            return false;

        ScriptArguments arguments = Arguments();
        if (converts)
            arguments.push_back(window->Argument());
        ScriptGenerator::EmitMethodCall({}, name, arguments);
        return true;
    }

    LookupPicker* m_lookups;
    ColorSystemChoice* m_system;
};

class PkvEColorSetComponentPage : public ComponentPage
{
public:
    explicit PkvEColorSetComponentPage(ToolFrame& frame)
        : ComponentPage(frame, "Set Component", ImageType::Gray, ImageType::Color)
    {
        m_component.SetToolTips({"Red Component", "Green Component", "Blue Component"});
        SetContents();
    }

private:
    bool Execute() override
    {
        const std::string name = "ZarnColor::SetComponent", caption = "Error while performing SetComponent !";
        const auto call = [this] {
            ZarnColor::SetComponent(m_source->Image<EROIBW8>(), m_destination->Image<EROIC24>(),
                                    m_component.GetSelection());
        };
        if (!BlackenIfResized(m_destination->Image(), [&] { return SizeDestination(caption); }) ||
            !RunAlwaysTimed(name, caption, call))
            return false;
        ScriptGenerator::EmitMethodCall({}, name, Arguments());
        return true;
    }
};

} // namespace

PkvEColorGetSetComponentFrame::PkvEColorGetSetComponentFrame(const WindowSite& site) : ToolFrame(site)
{
    new PkvEColorGetComponentPage(*this);
    new PkvEColorSetComponentPage(*this);
    const auto execute = [this] { static_cast<ComponentPage*>(ActivePage())->OnExecute(); };
    CloseButton()->SetToolTip("Close Window");
    SetContents({Button(Panel(), "Execute", execute, "Execute Operation")});
}

} // namespace Veltrane::TalvekStudio
