#pragma once

#include <optional>

namespace Veltrane::TalvekStudio
{

/// Everything that a menu entry, a toolbar button or a key can ask for.
enum class Command : int
{
    // Image
    NewImage = 32775,
    OpenImages = 32809,
    Copy = 57634,
    Cut = 57635,
    Paste = 57637,
    PasteAsNewImage = 32979,
    RecentFile = 57616,
    LoadImages = 32774,
    Save = 57603,
    SaveAs = 57604,
    PrintSetup = 57606,
    Print = 57607,
    ImageInformation = 32798,
    ResizeImage = 32901,
    NewRoi = 32800,
    RoiManagement = 32889,
    Histogram3D = 32919,
    Rendering3D = 32926,
    Exit = 57665,

    // Grey-level operations
    NewVector = 32777,
    NewKernel = 32803,
    GainOffset = 33000,
    ArithmeticLogic = 32846,
    Convolution = 32847,
    Threshold = 32848,
    GrayStatistics = 32849,
    ColorStatistics = 32940,
    Morphology = 32850,
    ComputeHistogram = 32851,
    Equalize = 32943,
    CannyEdgeDetector = 33126,
    HarrisCornerDetector = 33127,
    HitAndMiss = 33129,
    Contour = 32852,
    Profile = 32899,
    Projection = 32921,
    Uniformize = 33001,
    ScaleRotate = 32944,
    Register = 33026,
    RingWarp = 33030,

    // Colour operations
    NewColorLookup = 32933,
    ColorComponent = 32934,
    ColorGainOffset = 32935,
    ColorThreshold = 33065,
    WhiteBalance = 32983,
    ColorConversion = 32984,

    // Tools
    NewObjectTool = 32853,
    MakeMinMax = 32920,
    NewWorldShape = 33036,
    NewFrameShape = 33048,
    NewPointGauge = 33040,
    NewPointGaugeII = 33067,
    NewLineGauge = 33041,
    NewCircleGauge = 33042,
    NewRectangleGauge = 33050,
    NewWedgeGauge = 33059,
    NewMatchTool = 32923,
    NewFindTool = 33031,
    NewOCRTool = 32903,
    NewOCVTool = 32947,
    NewBarCodeTool = 624,
    NewMatrixCodeTool = 32967,
    NewQRCodeTool = 32968,

    // View, Window and Help
    ImageMenuToolbar = 128,
    MainToolbar = 33058,
    StatusBar = 59393,
    ExecutionTimeBar = 32898,
    ColorBar = 33029,
    ScriptWindowCpp = 33165,
    ScriptWindowCSharp = 33166,
    ScriptWindowVisualBasic = 33167,
    Options = 32964,
    Cascade = 57650,
    Tile = 57651,
    GettingStarted = 33141,
    QuickStartTutorials = 33145,
    FunctionalGuide = 33150,
    WelcomeScreen = 33128,
    About = 57664,

    // Image view
    ZoomMode = 32779,
    ZoomInStep = 149,
    ZoomOutStep = 150,
    ShowGrid = 32794,
    LoadNext = 33023,
    LoadPrevious = 33024,
    ContextInformation = 33168,
    LandmarkAdd = 33037,
    LandmarkEdit = 33039,
    LandmarkRemove = 33038,
    LandmarkRemoveAll = 33057,
    ViewThresholdedImage = 32949,
    ShowChars = 32950,
    ShowObjects = 32951,
    ShowTexts = 32952,
    VerificationOptions = 32925,

    // Vector view and 3-D view
    ViewGraph = 32945,
    ViewData = 32946,
    Dots1Pixel = 32927,
    Dots4Pixels = 32928,
    Dots5Pixels = 32929,
    Dots9Pixels = 32930,
    Reset3D = 32932,

    // Script
    ScriptGeneration = 33124,
    UseCpp = 33153,
    UseCSharp = 33156,
    UseVisualBasic = 33159,
    ScriptFont = 32843,
    ScriptClear = 32844,
    ScriptCpp = 33134,
    ScriptCSharp = 33135,
    ScriptVisualBasic = 33136,
    ScriptSave = 32858,
    ScriptSaveAs = 32859,
};

/// How a command presents itself. An empty text means none.
struct CommandInfo
{
    Command command;
    const char* label;
    const char* statusText = "";
    const char* icon = "";
    const char* ownTooltip = ""; ///< Where it differs from the status text.
    const char* shortcut = "";

    const char* Tooltip() const { return *ownTooltip ? ownTooltip : statusText; }
};

const CommandInfo& Describe(Command command);

/// The id of a command's menu items and tools. Most command numbers lie beyond the ids that wxWidgets accepts.
int ToWxId(Command command);
std::optional<Command> FromWxId(int id);

/// The command of a key with exactly these wxMOD_ modifiers.
std::optional<Command> FindAccelerator(int modifiers, int keyCode);

} // namespace Veltrane::TalvekStudio
