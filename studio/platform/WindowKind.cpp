#include "platform/WindowKind.h"

#include <algorithm>

namespace Veltrane::TalvekStudio
{
namespace
{

using enum WindowKind;
using enum WindowLife;

constexpr WindowKindInfo kKinds[] = {
    {ArithLogic, Command::ArithmeticLogic, Dialog, "Arithmetic and logic operations"},
    {Convolution, Command::Convolution, Dialog, "Convolution"},
    {ScaleRotate, Command::ScaleRotate, Dialog, "Scale and Rotate"},
    {Morphology, Command::Morphology, Dialog, "Morphology"},
    {Equalize, Command::Equalize, Dialog, "Equalize"},
    {Contour, Command::Contour, Dialog, "Contour Extraction"},
    {Threshold, Command::Threshold, Frame, "Threshold"},
    {ColorThreshold, Command::ColorThreshold, Dialog, "Color Threshold"},
    {Profile, Command::Profile, Dialog, "Image Profile"},
    {Projection, Command::Projection, Dialog, "Image Projection"},
    {GainOffset, Command::GainOffset, Dialog, "Gain / Offset"},
    {Uniformize, Command::Uniformize, Dialog, "Uniformize"},
    {Register, Command::Register, Dialog, "Register"},
    {RingWarp, Command::RingWarp, Dialog, "Ring Warp"},
    {ColorComponent, Command::ColorComponent, Frame, "Get/Set Component"},
    {ColorGainOffset, Command::ColorGainOffset, Dialog, "Adjust Gain/Offset"},
    {WhiteBalance, Command::WhiteBalance, Dialog, "White Balance"},
    {ColorConversion, Command::ColorConversion, Dialog, "Color Conversion"},
    {Match, Command::NewMatchTool, SingleTool, "EMatcher", Counter::Matcher, "Unable to create EMatcher tool!"},
    {Find, Command::NewFindTool, SingleTool, "EPatternFinder", Counter::PatternFinder,
     "Unable to create EPatternFinder tool!"},
    {OCV, Command::NewOCVTool, SingleTool, "EOCV", Counter::OCV, "Unable to create EOCV tool!"},
    {MatrixCode, Command::NewMatrixCodeTool, SingleTool, "EMatrixCodeReader", Counter::MatrixCode,
     "Unable to create EMatrixCodeReader tool!"},
    {QRCode, Command::NewQRCodeTool, SingleTool, "EQRCode", Counter::QRCode, "Unable to create EQRCode tool!"},
    {BarCode, Command::NewBarCodeTool, SingleTool, "EBarCode", Counter::BarCode, "Unable to create EBarCode tool!"},
    {OCR, Command::NewOCRTool, Tool, "EOCR", Counter::OCR, "Unable to create EOCR tool!",
     "Maximum number of OCRs reatched !!!"},
    {ColorLookup, Command::NewColorLookup, Tool, "EColorLookup", Counter::ColorLookup,
     "Unable to create EColorLookup object!", "Maximum number of Color Lookups reatched !!!"},
    {WorldShape, Command::NewWorldShape, Tool, "EWorldShape", Counter::WorldShape,
     "Unable to create EWorldShape tool!"},
    {FrameShape, Command::NewFrameShape, Shape, "EFrameShape", Counter::FrameShape},
    {PointGauge, Command::NewPointGauge, Shape, "EPointGauge", Counter::PointGauge},
    {LineGauge, Command::NewLineGauge, Shape, "ELineGauge", Counter::LineGauge},
    {CircleGauge, Command::NewCircleGauge, Shape, "ECircleGauge", Counter::CircleGauge},
    {RectangleGauge, Command::NewRectangleGauge, Shape, "ERectangleGauge", Counter::RectangleGauge},
    {WedgeGauge, Command::NewWedgeGauge, Shape, "EWedgeGauge", Counter::WedgeGauge},
};

} // namespace

std::span<const WindowKindInfo> AllWindowKinds()
{
    return kKinds;
}

const WindowKindInfo& Describe(WindowKind kind)
{
    return *std::ranges::find(kKinds, kind, &WindowKindInfo::kind);
}

} // namespace Veltrane::TalvekStudio
