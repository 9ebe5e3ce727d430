#include "documents/view/PixelReadout.h"

#include "documents/PkvImgDoc.h"
#include "documents/view/ThresholdTargets.h"
#include "documents/view/ViewTool.h"
#include "imaging/color/ColorSystems.h"
#include "platform/StudioApp.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

namespace
{

/// The document whose pixel the bars show, if any.
const PkvImgDoc* g_shown = nullptr;

std::optional<wxPoint> PixelAt(const PkvImgDoc& document, wxRealPoint point)
{
    const wxPoint pixel = ViewGeometry::Truncate(point);
    if (!wxRect(0, 0, document.GetImageWidth(), document.GetImageHeight()).Contains(pixel))
        return {};
    return pixel;
}

std::string Components(EC24 color)
{
    return std::to_string(color.C0) + ", " + std::to_string(color.C1) + ", " + std::to_string(color.C2);
}

void ShowColor(WindowManager& bar, EC24 color)
{
    constexpr EColorSystem kSystems[] = {EColorSystem_Xyz, EColorSystem_Yuv, EColorSystem_Yiq, EColorSystem_Lsh,
                                         EColorSystem_Vsh, EColorSystem_Ish, EColorSystem_Ysh, EColorSystem_Lab,
                                         EColorSystem_Lch, EColorSystem_Luv};
    bar.SetColorValue(Components(color));
    if (const auto chosen = static_cast<size_t>(bar.GetColorSystem()); chosen < std::size(kSystems))
        bar.SetColorSystemValue(" " + Components(ZarnColor::ConvertFromRgb(kSystems[chosen], color)));
}

bool PassColor(EC24 color)
{
    const ThresholdTargets& targets = GetThresholdTargets();
    if (targets.colorThreshold)
        return targets.colorThreshold(color);
    if (targets.colorPick && theApp().State().threshold.colorMode)
        targets.colorPick(color);
    return true;
}

void PassLevel(int level)
{
    const ThresholdTargets& targets = GetThresholdTargets();
    const auto& selection = targets.verificationSelection ? targets.verificationSelection : targets.selection;
    if (targets.thresholdPage)
        targets.thresholdPage(level);
    else if (selection && theApp().State().threshold.grayDisplay)
        selection(level);
}

} // namespace

bool ShowPixelInfo(const PkvImgDoc& document, wxRealPoint point, ViewTool* calibration)
{
    const std::optional<wxPoint> pixel = PixelAt(document, point);
    if (!pixel)
        return false;

    WindowManager& bar = theApp().MainFrame();
    bar.SetPixelPosition(pixel->x, pixel->y);
    if (const auto world =
            calibration && document.HasCalibrationTool() ? calibration->SensorToWorld(point) : std::nullopt)
        bar.SetWorldPosition(static_cast<float>(world->x), static_cast<float>(world->y));
    else
        bar.ClearWorldPosition();

    if (const EImageBW8* grey = document.GetImageBW8())
        bar.SetGrayValue(std::to_string(grey->GetPixel(pixel->x, pixel->y).Value));
    else
        ShowColor(bar, document.GetImageC24()->GetPixel(pixel->x, pixel->y));

    const std::string &name = document.GetName(), &path = document.GetPathName();
    bar.SetStatusMessage(path == name ? name : name + " (" + path + ")");
    g_shown = &document;
    return true;
}

void ForgetPixelInfo(const PkvImgDoc& document)
{
    if (g_shown != &document)
        return;
    g_shown = nullptr;
    // A studio that closes shows nothing any more, and its main frame may be gone from the display.
    if (!theApp().State().closing)
        theApp().MainFrame().ClearPixelReadout();
}

bool PickColour(const PkvImgDoc& document, wxRealPoint point)
{
    const EImageC24* color = document.GetColorThresholdMode() ? document.GetImageC24() : nullptr;
    const EImageBW8* grey = document.GetThresholdDisplay() ? document.GetImageBW8() : nullptr;
    if (!color && !grey)
        return true;

    const std::optional<wxPoint> pixel = PixelAt(document, point);
    if (!pixel)
        return false;
    if (color)
        return PassColor(color->GetPixel(pixel->x, pixel->y));
    PassLevel(grey->GetPixel(pixel->x, pixel->y).Value);
    return true;
}

} // namespace Veltrane::TalvekStudio
