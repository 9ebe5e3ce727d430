#include "platform/Command.h"

#include <wx/defs.h>

#include <algorithm>
#include <stdexcept>

namespace Veltrane::TalvekStudio
{
namespace
{

constexpr int kFirstWxId = 20000;

constexpr CommandInfo kCommands[] = {
    {Command::NewImage, "&New...", "Create a new Image", "image-new"},
    {Command::OpenImages, "&Open...", "Open an Image", "image-open"},
    {Command::Copy, "Copy", "Copy the selection and put it on the Clipboard", "", "Copy", "Ctrl+C"},
    {Command::Cut, "Cut", "", "", "", "Ctrl+X"},
    {Command::Paste, "Paste", "Insert Clipboard contents", "", "Paste", "Ctrl+V"},
    {Command::PasteAsNewImage, "Paste As New Image...", "Paste the content of the Clipboard into a new image", "",
     "Paste into a new image"},
    {Command::RecentFile, "Recent File", "Open this image", "", "Open this Image"},
    {Command::LoadImages, "&Load...", "Load an image in current image"},
    {Command::Save, "&Save", "Save the active image", "save", "", "Ctrl+S"},
    {Command::SaveAs, "Save &As...", "Save the active image with a new name"},
    {Command::PrintSetup, "Print Setup..."},
    {Command::Print, "&Print", "Print the active image", "", "", "Ctrl+P"},
    {Command::ImageInformation, "&Information...", "Get Information about Current Image", "information"},
    {Command::ResizeImage, "&Resize...", "Resize Current Image"},
    {Command::NewRoi, "Ne&w ROI...", "Create a ROI on Current Image"},
    {Command::RoiManagement, "R&oi Management...", "See ROI management dialog"},
    {Command::Histogram3D, "3D &Histogram", "See histogram of current image"},
    {Command::Rendering3D, "&3D Rendering", "View Image in 3D"},
    {Command::Exit, "E&xit", "Quit the application; prompts to save documents", "", "Exit"},
    {Command::NewVector, "New &Vector", "Create a New Vector", "vector"},
    {Command::NewKernel, "New &Kernel", "Create a New Kernel", "kernel"},
    {Command::GainOffset, "Gain / Offset", "Open the Gain / Offset Dialog"},
    {Command::ArithmeticLogic, "&Arithmetic && logic", "Open the Arithmetic && Logic Operations Dialog"},
    {Command::Convolution, "&Convolution", "Open the 3x3 Convolution Dialog"},
    {Command::Threshold, "&Threshold", "Open the Gray Scale Image Thresholding Dialog ", "",
     "Open the Gray Scale Image Thresholding Dialog"},
    {Command::GrayStatistics, "&Gray Scale", "Open the Gray Scale Image Statistics Dialog"},
    {Command::ColorStatistics, "&Color", "Open the Color Image Statistics Dialog"},
    {Command::Morphology, "&Morphology", "Open the Morphology Dialog"},
    {Command::ComputeHistogram, "&Compute", "Open the Histogram Computing Dialog"},
    {Command::Equalize, "&Equalize", "Open the Histogram Equalization Dialog"},
    {Command::CannyEdgeDetector, "Canny Edge Detector"},
    {Command::HarrisCornerDetector, "Harris Corner Detector"},
    {Command::HitAndMiss, "Hit And Miss"},
    {Command::Contour, "Co&ntour", "Open the Contour Following Dialog"},
    {Command::Profile, "&Profile", "Open the Profile Dialog"},
    {Command::Projection, "Pro&jection", "Open the Projection Dialog"},
    {Command::Uniformize, "Uniformize", "Open the Uniformize Dialog"},
    {Command::ScaleRotate, "&Scale and Rotate", "Open the Linear Transformation Dialog"},
    {Command::Register, "Register", "Open the Register Dialog"},
    {Command::RingWarp, "Ring Warp", "Open the Ring Warp Dialog"},
    {Command::NewColorLookup, "&New Color Lookup Table", "Create a New Color Lookup Table", "color-lookup"},
    {Command::ColorComponent, "&Get/Set Color Component", "Get/Set Color Component"},
    {Command::ColorGainOffset, "&Adjust Gain/Offset", "Adjust Gain/Offset"},
    {Command::ColorThreshold, "&Threshold"},
    {Command::WhiteBalance, "White Balance", "Open the White Balance Dialog"},
    {Command::ColorConversion, "Color Conversion", "Open the Color Conversion Dialog"},
    {Command::NewObjectTool, "&New ZarnObject Tool", "Create a new ZarnObject Tool", "objects"},
    {Command::MakeMinMax, "&Make Min Max", "Create a Minimum and a Maximum image for ZarnObject Tool"},
    {Command::NewWorldShape, "New &World Shape", "Create a New World Shape", "world-shape"},
    {Command::NewFrameShape, "New &Frame Shape", "Create a New Frame Shape", "frame-shape"},
    {Command::NewPointGauge, "New &Point Gauge", "Create a New Point Gauge", "gauge-point"},
    {Command::NewPointGaugeII, "New &Point Gauge", "Create a New Point Gauge II", "gauge-point"},
    {Command::NewLineGauge, "New &Line Gauge", "Create a New Line Gauge", "gauge-line"},
    {Command::NewCircleGauge, "New &Circle Gauge", "Create a New Circle Gauge", "gauge-circle"},
    {Command::NewRectangleGauge, "New &Rectangle Gauge", "Create a New Rectangle Gauge", "gauge-rectangle"},
    {Command::NewWedgeGauge, "New &Wedge Gauge", "Create a New Wedge Gauge", "gauge-wedge"},
    {Command::NewMatchTool, "New &Match Tool", "Create a New Match Tool", "match"},
    {Command::NewFindTool, "New Zarn&Find Tool", "Create a New ZarnFind Tool", "find"},
    {Command::NewOCRTool, "New &OCR Tool", "Create a New OCR Tool", "ocr"},
    {Command::NewOCVTool, "New &OCV Tool", "Create a New OCV Tool", "ocv"},
    {Command::NewBarCodeTool, "&New BarCode Tool", "Create a New BarCode Tool", "bar-code"},
    {Command::NewMatrixCodeTool, "New &MatrixCode Tool", "Create a New MatrixCode Tool", "matrix-code"},
    {Command::NewQRCodeTool, "New &QRCode Tool", "Create a New QRCode Tool", "qr-code"},
    {Command::ImageMenuToolbar, "&Main Toolbar", "Ambrix Dava"},
    {Command::MainToolbar, "&Main Toolbar", "View the Main Toolbar"},
    {Command::StatusBar, "&Status Bar", "Toggle StatusBar"},
    {Command::ExecutionTimeBar, "&ExecutionTime Bar", "Toggle Execution Time Toolbar"},
    {Command::ColorBar, "Color ToolBar", "Toggle Color ToolBar"},
    {Command::ScriptWindowCpp, "C++"},
    {Command::ScriptWindowCSharp, "C#"},
    {Command::ScriptWindowVisualBasic, "Visual Basic"},
    {Command::Options, "Options...", "View Options dialog"},
    {Command::Cascade, "&Cascade", "Arrange windows so they overlap", "", "Cascade Windows"},
    {Command::Tile, "&Tile", "Arrange windows as non-overlapping tiles", "", "Tile Windows"},
    {Command::GettingStarted, "Getting &Started"},
    {Command::QuickStartTutorials, "Ambrix &Quick Start Tutorials"},
    {Command::FunctionalGuide, "Ambrix Functional Guide"},
    {Command::WelcomeScreen, "&Welcome Screen"},
    {Command::About, "&About...", "Display program information, version number and copyright", "", "About"},
    {Command::ZoomMode, "Zoom in Image", "Zoom in Image", "zoom"},
    {Command::ZoomInStep, "Zoom In", "Current Zoom Factor", "zoom-in", "Zoom In"},
    {Command::ZoomOutStep, "Zoom Out", "Current Zoom Factor", "zoom-out", "Zoom Out"},
    {Command::ShowGrid, "Show a Grid", "Show a Grid", "grid"},
    {Command::LoadNext, "Load Next ->"},
    {Command::LoadPrevious, "<- Load Previous"},
    {Command::ContextInformation, "&Information..."},
    {Command::LandmarkAdd, "&Add..."},
    {Command::LandmarkEdit, "&Edit..."},
    {Command::LandmarkRemove, "&Remove"},
    {Command::LandmarkRemoveAll, "Re&move All"},
    {Command::ViewThresholdedImage, "View thresholded image"},
    {Command::ShowChars, "Show chars"},
    {Command::ShowObjects, "Show objects"},
    {Command::ShowTexts, "Show texts"},
    {Command::VerificationOptions, "Op&tions..."},
    {Command::ViewGraph, "View &Graph"},
    {Command::ViewData, "View &Data"},
    {Command::Dots1Pixel, "&1 Pixel"},
    {Command::Dots4Pixels, "&4 Pixels"},
    {Command::Dots5Pixels, "&5 Pixels"},
    {Command::Dots9Pixels, "&9 Pixels"},
    {Command::Reset3D, "&Reset"},
    {Command::ScriptGeneration, "Script Generation", "Activate/Deactivate script code generation"},
    {Command::UseCpp, "C++", "Use C++ to generate script code"},
    {Command::UseCSharp, "C#", "Use C# to generate script code"},
    {Command::UseVisualBasic, "Visual Basic", "Use Visual Basic to generate script code"},
    {Command::ScriptFont, "Change &Font"},
    {Command::ScriptClear, "C&lear"},
    {Command::ScriptCpp, "C++"},
    {Command::ScriptCSharp, "C#"},
    {Command::ScriptVisualBasic, "Visual Basic"},
    {Command::ScriptSave, "Save Script File"},
    {Command::ScriptSaveAs, "Save Script File As"},
};

struct Accelerator
{
    int modifiers;
    int keyCode;
    Command command;
};

constexpr Accelerator kAccelerators[] = {
    {wxMOD_CONTROL, 'C', Command::Copy},  {wxMOD_CONTROL, WXK_INSERT, Command::Copy},
    {wxMOD_CONTROL, 'V', Command::Paste}, {wxMOD_SHIFT, WXK_INSERT, Command::Paste},
    {wxMOD_CONTROL, 'X', Command::Cut},   {wxMOD_SHIFT, WXK_DELETE, Command::Cut},
    {wxMOD_CONTROL, 'P', Command::Print}, {wxMOD_CONTROL, 'S', Command::Save},
};

} // namespace

const CommandInfo& Describe(Command command)
{
    const auto* found = std::ranges::find(kCommands, command, &CommandInfo::command);
    if (found == std::end(kCommands))
        throw std::invalid_argument("Unknown command");
    return *found;
}

int ToWxId(Command command)
{
    return kFirstWxId + static_cast<int>(&Describe(command) - kCommands);
}

std::optional<Command> FromWxId(int id)
{
    const int index = id - kFirstWxId;
    if (index < 0 || index >= std::ssize(kCommands))
        return std::nullopt;
    return kCommands[index].command;
}

std::optional<Command> FindAccelerator(int modifiers, int keyCode)
{
    for (const Accelerator& accelerator : kAccelerators)
        if (accelerator.modifiers == modifiers && accelerator.keyCode == keyCode)
            return accelerator.command;
    return std::nullopt;
}

} // namespace Veltrane::TalvekStudio
