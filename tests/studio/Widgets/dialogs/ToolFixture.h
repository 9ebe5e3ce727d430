#pragma once

#include "Widgets/catalogue/ToolSet.h"
#include "Widgets/dialogs/SinglePanelDialog.h"
#include "Widgets/dialogs/ToolDialogs.h"
#include "framework/VeraZizoviException.h"
#include "support/Images.h"
#include "support/studio/Studio.h"

#include <wx/weakref.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

/// A variable whose value lives in the handler's map, changed by `edit`.
inline VariableDesc Var(ValueKind kind, const std::string& name, const std::function<void(VariableDesc&)>& edit = {})
{
    VariableDesc variable;
    variable.ValueType = kind;
    variable.Name = variable.Label = name;
    variable.ManagedByHandler = false;
    variable.FullRow = kind == ValueKind::Bool;
    if (edit)
        edit(variable);
    return variable;
}

inline VariableDesc Shown(PresentationKind presentation, VariableDesc variable)
{
    variable.Presentation = presentation;
    variable.FullRow = presentation != PresentationKind::SubDialog;
    return variable;
}

inline VariableDesc Source(bool masked)
{
    return Var(ValueKind::Image, "SourceImage", [&](auto& v) {
        v.ImageRule = {{{ImageTypeRule::kSourceItself, {ImageType::BW8, ImageType::C24}}}, false, masked};
    });
}

inline VariableDesc GreyImage(const std::string& name, bool inPlace = false)
{
    return Var(ValueKind::Image, name, [&](auto& v) { v.ImageRule = {{{ImageType::BW8, {ImageType::BW8}}}, inPlace}; });
}

inline VarGroupDesc Box(std::vector<VariableDesc> variables, const std::string& title = {})
{
    return {title, false, true, true, std::move(variables)};
}

inline VarGroupDesc Rows(std::vector<VariableDesc> variables)
{
    return {{}, false, false, false, std::move(variables)};
}

inline VarGroupDesc Stack(std::vector<VariableDesc> variables)
{
    return {{}, true, false, true, std::move(variables)};
}

inline CategoryDesc Page(const std::string& name, const VarGroups& groups, StringList operations = {},
                         bool vertical = true)
{
    CategoryDesc page(name, vertical);
    for (const VarGroupDesc& group : groups)
        page.AddVarGroup(group);
    page.SetOperations(std::move(operations));
    return page;
}

inline void AddTool(const std::string& path, const PropertyKey& source, const std::vector<CategoryDesc>& pages,
                    StringList operations = {})
{
    ToolDesc tool(source);
    for (const CategoryDesc& page : pages)
        tool.AddCategory(page);
    tool.SetOperations(std::move(operations));
    ToolSet::Instance().Add(path, tool);
}

/// Announces every write, and notes it and every operation in `log`.
struct TestTool : ToolHandlerBase
{
    explicit TestTool(const std::string& path) : ToolHandlerBase("tool1", path) {}

    void SetProperty(const PropertyKey& key, const PropertyValue& value) override
    {
        if (key.Name == refused)
            throw VeraZizoviException("Refused");
        ToolHandlerBase::SetProperty(key, value);
        log.push_back(key.Name + (IsHeld() ? " held" : ""));
        integers.push_back(value.integer);
        Notify(EventCode::StateChanged);
    }
    void ExecuteOperation(const PropertyKey& operation) override
    {
        if (operation.Name == refused)
            throw VeraZizoviException("Refused");
        log.push_back(operation.GetFullName());
        Notify(EventCode::StateChanged);
    }
    bool IsOperationEnabled(const PropertyKey& operation) override { return operation.Name != disabled; }
    void Run(bool) override { ExecuteOperation("Rerun"); }
    std::string GetTitle() override { return "Findings"; }

    StringList TakeLog() { return integers.clear(), std::exchange(log, {}); }
    std::string Text(const PropertyKey& key) { return GetProperty(key).text; }

    std::string refused, disabled;
    StringList log;
    std::vector<int> integers;
};

class ToolTest : public testing::Test
{
protected:
    wxWindow& Open(std::unique_ptr<TestTool> handler, SinglePanelDialog::PreviewFactory previews = {})
    {
        tool = handler.get();
        auto* window = new SinglePanelDialog("tool1", std::move(previews));
        window->SetHandler(std::move(handler));
        window->Show();
        Pump();
        return *(dialog = window);
    }

    /// A tool of one page.
    wxWindow& Open(const VarGroups& groups, bool vertical = true)
    {
        AddTool("Test::Tool", "SourceImage", {Page({}, groups, {}, vertical)}, {"Execute", "Results"});
        return Open(std::make_unique<TestTool>("Test::Tool"));
    }

    TalvekStudio::PkvImgDoc& OpenRamp(const std::string& name)
    {
        return studio.OpenImage(name, MakeImage(256, 200, [](int x, int) { return x; }));
    }

    Studio studio{{RegisterToolDialogs}};
    TestTool* tool = nullptr;
    wxWeakRef<wxWindow> dialog;
};

} // namespace Veltrane::AbxVeraZizovi::Widgets
