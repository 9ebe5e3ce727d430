#pragma once

#include "platform/Command.h"
#include "platform/StudioState.h"

#include <span>

namespace Veltrane::TalvekStudio
{

/// Every operation dialog and tool window.
enum class WindowKind
{
    ArithLogic,
    Convolution,
    ScaleRotate,
    Morphology,
    Equalize,
    Contour,
    Threshold,
    ColorThreshold,
    Profile,
    Projection,
    GainOffset,
    Uniformize,
    Register,
    RingWarp,
    ColorComponent,
    ColorGainOffset,
    WhiteBalance,
    ColorConversion,
    Match,
    Find,
    OCV,
    MatrixCode,
    QRCode,
    BarCode,
    OCR,
    ColorLookup,
    WorldShape,
    FrameShape,
    PointGauge,
    LineGauge,
    CircleGauge,
    RectangleGauge,
    WedgeGauge,
};

/// How the windows of a kind come and go.
enum class WindowLife
{
    Dialog,     ///< One, made at first use; closing hides it.
    Frame,      ///< One at a time, without a name.
    SingleTool, ///< One at a time, under a variable name.
    Tool,       ///< Several, each under a variable name.
    Shape,      ///< Several, each under a variable name and attached to a world shape.
};

struct WindowKindInfo
{
    WindowKind kind;
    Command command;
    WindowLife life;
    const char* name; ///< The Window menu's entry; of a named window, the class of its variable.
    std::optional<Counter> counter = {};
    const char* failureText = nullptr;
    const char* limitText = nullptr; ///< Shown when kWindowLimit of them are open; null for no limit.
};

inline constexpr int kWindowLimit = 50;

std::span<const WindowKindInfo> AllWindowKinds();
const WindowKindInfo& Describe(WindowKind kind);

} // namespace Veltrane::TalvekStudio
