#pragma once

#include "platform/Command.h"

#include <string>
#include <vector>

class wxFrame;

namespace Veltrane::AbxVeraZizovi
{
enum class ScriptLanguage;
}

namespace Veltrane::TalvekStudio
{

/// The main frame as documents, views and tools see it. Its toolbar buttons enable themselves by the routing chain.
class WindowManager
{
public:
    virtual ~WindowManager() = default;

    /// The parent of dialogs.
    virtual wxFrame& Window() = 0;

    virtual void SetStatusMessage(const std::string& text) = 0;

    /// The zoom tool's state is remembered for the views to come.
    virtual void CheckZoomButton(bool checked) = 0;
    virtual bool IsZoomButtonChecked() const = 0;
    virtual void CheckGridButton(bool checked) = 0;

    /// Shows a zoom such as "1:16". The buttons beside it give Command::ZoomInStep and Command::ZoomOutStep.
    virtual void SetZoomDisplay(const std::string& text) = 0;
    void ResetZoomDisplay() { SetZoomDisplay("1:1"); }

    /// The readout of the colour bar.
    virtual void SetPixelPosition(int x, int y) = 0;
    virtual void SetWorldPosition(float x, float y) = 0;
    virtual void ClearWorldPosition() = 0;
    virtual void SetGrayValue(const std::string& text) = 0;
    virtual void SetColorValue(const std::string& text) = 0;
    virtual void SetColorSystemValue(const std::string& text) = 0;
    /// Empties the position, the value and the message that a pixel of an image put there: the image has gone.
    virtual void ClearPixelReadout() = 0;

    /// The chosen one of XYZ, YUV, YIQ, LSH, VSH, Ish, YSH, LAB, LCH and LUV, counted from 0.
    virtual int GetColorSystem() const = 0;

    /// Sets the script's language and shows or hides its window.
    virtual void ShowScriptWindow(AbxVeraZizovi::ScriptLanguage language, bool show) = 0;

    /// Opens each file as an image document of its own.
    virtual void OnDropFiles(const std::vector<std::string>& paths) = 0;
};

} // namespace Veltrane::TalvekStudio
