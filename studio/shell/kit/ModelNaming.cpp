#include "shell/kit/ModelNaming.h"

#include "controls/NamingDialogs.h"
#include "framework/ScriptGenerator.h"
#include "platform/Prompts.h"
#include "platform/StudioApp.h"
#include "shapes/EShape.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

namespace
{

/// The shapes that the script can declare, each with the kind of window that knows its class name and counter.
constexpr std::pair<EShapeType, WindowKind> kNamedShapes[] = {
    {EShapeType_FrameShape, WindowKind::FrameShape},   {EShapeType_WorldShape, WindowKind::WorldShape},
    {EShapeType_PointGauge, WindowKind::PointGauge},   {EShapeType_LineGauge, WindowKind::LineGauge},
    {EShapeType_CircleGauge, WindowKind::CircleGauge}, {EShapeType_RectangleGauge, WindowKind::RectangleGauge},
    {EShapeType_WedgeGauge, WindowKind::WedgeGauge},
};

bool AskForAutomaticNaming()
{
    const std::string product = kApplicationTitle;
    return ShowMessage({.text = "During model loading " + product +
                                " found at least one component without name.\nFor script compatibility a name is "
                                "required.\n\nWould you like " +
                                product + " provide automatic naming?",
                        .icon = MessageIcon::Question,
                        .buttons = MessageButtons::YesNo}) == Answer::Yes;
}

std::string TakeNextFreeName(const std::string& className, int& count)
{
    for (;;)
        if (const auto [name, isNew] = theApp().State().variableNames.insert(className + std::to_string(++count));
            isNew)
            return *name;
}

/// Empty when the user cancels.
std::string AskForName(const std::string& className, int& count)
{
    PkvNewClassDlg dialog(className + " Object Name ?", className, count + 1);
    if (!dialog.DoModal())
        return {};
    ++count;
    return dialog.VariableName();
}

void NameShape(EShape& shape, const WindowKindInfo& kind, int worldSlot, bool automatic)
{
    int& count = theApp().State().counters[*kind.counter];
    const std::string name = automatic ? TakeNextFreeName(kind.name, count) : AskForName(kind.name, count);
    if (name.empty())
        return;

    shape.SetName(name);
    if (StudioWindow* world = theApp().Windows().Find(WindowKind::WorldShape, worldSlot);
        world && kind.kind == WindowKind::WorldShape)
        world->SetVariableName(name);
    AbxVeraZizovi::ScriptGenerator::DeclareInstance(kind.name, name);
}

} // namespace

void NameModelShapes(EShape* shape, int worldSlot, std::optional<bool> automatic)
{
    if (!shape)
        return;
    if (shape->GetName().empty())
    {
        if (!automatic.has_value())
            automatic = AskForAutomaticNaming();
        for (const auto& [type, kind] : kNamedShapes)
            if (type == shape->GetType())
                NameShape(*shape, Describe(kind), worldSlot, *automatic);
    }
    for (EShape* daughter : shape->GetDaughters())
        NameModelShapes(daughter, worldSlot, automatic);
}

} // namespace Veltrane::TalvekStudio
