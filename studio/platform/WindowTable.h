#pragma once

#include "platform/StudioWindow.h"

#include <functional>
#include <map>
#include <vector>

namespace Veltrane::TalvekStudio
{

/// Everything that plugs into the application. Each module of windows offers one function that adds its rows,
///
///     void RegisterGainOffset(WindowTable& table) { table.Add<PkvEImgGainOffsetDlg>(WindowKind::GainOffset); }
///
/// which the program and the module's tests call. A command without a row shows disabled.
struct WindowTable
{
    /// WindowType is a StudioWindow, constructed from a WindowSite.
    template <class WindowType>
    void Add(WindowKind kind)
    {
        factories[kind] = [](const WindowSite& site) -> StudioWindow* { return new WindowType(site); };
    }

    std::map<WindowKind, std::function<StudioWindow*(const WindowSite&)>> factories;

    /// Opens a tool of the catalogue under a name; throws VeraZizoviException when it cannot be built.
    std::function<void(const std::string& name, const std::string& toolPath)> openToolDialog;

    std::function<void(bool atStartUp)> showWelcomeScreen;

    /// Run in order once theApp() has its main frame, before any document exists: for document templates, view tools
    /// and commands of a module's own.
    std::vector<std::function<void()>> startUpSteps;

    /// Run at exit before the documents close: for deleting the windows that are no StudioWindows.
    std::vector<std::function<void()>> closeSteps;

    /// Run at exit, the last first, after all windows and documents have gone: for releasing singletons.
    std::vector<std::function<void()>> exitSteps;
};

} // namespace Veltrane::TalvekStudio
