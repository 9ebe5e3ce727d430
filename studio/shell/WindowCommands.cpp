#include "shell/WindowCommands.h"

#include "controls/NamingDialogs.h"
#include "core/EException.h"
#include "framework/InstanceCounter.h"
#include "framework/VeraZizoviException.h"

namespace Veltrane::TalvekStudio
{
namespace
{

/// A tool that the catalogue builds. One with a class is an object of the script, and the user names it.
struct CatalogueTool
{
    Command command;
    const char* name; ///< The title; for a tool with a class, the start of the proposed name.
    const char* path;
    const char* failureText;
    const char* className = nullptr;
};

constexpr CatalogueTool kCatalogueTools[] = {
    {Command::ComputeHistogram, "Image Histogram", "ZarnImage::Histogram::Compute", "Unable to create histogram tool"},
    {Command::GrayStatistics, "Gray Scale Image Pixels Statistics", "ZarnImage::Image Statistics::Gray Scale",
     "Unable to create pixel statistics tool"},
    {Command::ColorStatistics, "Color Image Pixels Statistics", "ZarnImage::Image Statistics::Color",
     "Unable to create pixel statistics tool"},
    {Command::HitAndMiss, "Hit And Miss", "ZarnImage::HitAndMiss", "Unable to create hit and miss tool"},
    {Command::MakeMinMax, "Make Min Max", "ZarnObject::Make Min Max", "Unable to create make min/max tool"},
    {Command::CannyEdgeDetector, "cannyEdgeDetector", "ZarnImage::CannyEdgeDetector",
     "Unable to create Canny edge detector tool", "ECannyEdgeDetector"},
    {Command::HarrisCornerDetector, "harrisCornerDetector", "ZarnImage::HarrisCornerDetector",
     "Unable to create Harris corner detector tool", "EHarrisCornerDetector"},
    {Command::NewObjectTool, "codedImage", "ZarnObject::New ZarnObject Tool", "Unable to create ZarnObject tool",
     "ECodedImage2"},
};

std::string NamingCaption(const char* className)
{
    return std::string("New ") + className;
}

void OpenCatalogueTool(const CatalogueTool& tool, const WindowTable& table)
{
    std::string name = tool.name;
    if (tool.className)
    {
        PkvNewClassDlg dialog(NamingCaption(tool.className), name, AbxVeraZizovi::InstanceCounter::NextIndex(name));
        if (!AskName(dialog))
            return;
        name = theApp().State().newDocument.name = dialog.VariableName();
    }
    try
    {
        table.openToolDialog(name, tool.path);
    }
    catch (const AbxVeraZizovi::VeraZizoviException& exception)
    {
        ShowErrorMessage(tool.failureText, exception.what());
    }
}

void ShowOperation(const WindowKindInfo& info)
{
    WindowRegistry& windows = theApp().Windows();
    StudioWindow* window = windows.Find(info.kind);
    windows.Show(window ? *window : windows.Create(info.kind));
    if (info.kind == WindowKind::Threshold)
        theApp().State().threshold.windowPreview = true;
}

StudioWindow& OpenNamedWindow(WindowKind kind, const std::string& name)
{
    StudioWindow& window = theApp().Windows().Create(kind, name);
    theApp().Windows().Show(window);
    window.DeclareInScript();
    return window;
}

/// Asks for a name and builds the tool, in the place of the window that it replaces, if any.
void CreateTool(const WindowKindInfo& info, StudioWindow* replaced = nullptr)
{
    PkvNewClassDlg dialog(NamingCaption(info.name), info.name, theApp().State().NextNumber(*info.counter));
    if (!AskName(dialog))
        return;
    try
    {
        if (replaced)
        {
            theApp().Windows().Destroy(*replaced);
            theApp().Windows().DeleteDestroyed();
        }
        OpenNamedWindow(info.kind, dialog.VariableName());
    }
    catch (const Ambrix::EException& exception)
    {
        ShowErrorDetails(info.failureText, exception.What());
    }
}

void ShowOrCreateTool(const WindowKindInfo& info)
{
    StudioWindow* window = theApp().Windows().Find(info.kind);
    if (window && window->Window().IsShown())
        theApp().Windows().Show(*window);
    else
        CreateTool(info, window);
}

void CreateAnotherTool(const WindowKindInfo& info)
{
    const int slot = theApp().Windows().FindFreeSlot(info.kind);
    if (info.limitText && slot >= kWindowLimit)
    {
        ShowMessage({info.limitText, "Error !", MessageIcon::Error});
        return;
    }
    if (info.kind == WindowKind::ColorLookup)
        theApp().State().currentColorLookup = slot;
    CreateTool(info);
}

void CreateShape(const WindowKindInfo& info)
{
    PkvNewGaugeDlg dialog(NamingCaption(info.name), info.name, theApp().State().NextNumber(*info.counter));
    if (!AskName(dialog))
        return;
    StudioWindow& world = *dialog.WorldShape();
    dynamic_cast<ShapeWindow&>(OpenNamedWindow(info.kind, dialog.VariableName())).AttachToWorldShape(world);
    dynamic_cast<WorldShapeWindow&>(world).RedrawImage();
}

CommandState OnUpdateGaugeCommand()
{
    return {.enabled = !theApp().Windows().All(WindowKind::WorldShape).empty()};
}

void OpenWindow(const WindowKindInfo& info)
{
    switch (info.life)
    {
    case WindowLife::Dialog:
    case WindowLife::Frame: return ShowOperation(info);
    case WindowLife::SingleTool: return ShowOrCreateTool(info);
    case WindowLife::Tool: return CreateAnotherTool(info);
    case WindowLife::Shape: return CreateShape(info);
    }
}

} // namespace

bool AskName(NamingDialog& dialog)
{
    const bool accepted = dialog.DoModal();
    theApp().State().namingCancelled = !accepted;
    return accepted;
}

void HandleWindowCommands(StudioApp& app, const WindowTable& table)
{
    for (const WindowKindInfo& info : AllWindowKinds())
        if (table.factories.contains(info.kind))
            app.Handle(
                info.command, [&info] { OpenWindow(info); },
                info.life == WindowLife::Shape ? OnUpdateGaugeCommand : nullptr);

    if (table.openToolDialog)
        for (const CatalogueTool& tool : kCatalogueTools)
            app.Handle(tool.command, [&tool, &table] { OpenCatalogueTool(tool, table); });
}

} // namespace Veltrane::TalvekStudio
