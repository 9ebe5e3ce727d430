#pragma once

#include <map>
#include <set>
#include <string>

namespace Veltrane::TalvekStudio
{

class Document;

/// The kinds of named objects. A default name is a class name followed by the kind's count plus 1.
enum class Counter
{
    Image,
    BW8Vector,
    BW16Vector,
    BW32Vector,
    HistogramVector,
    C24Vector,
    BW8PathVector,
    C24PathVector,
    PathVector,
    PeakVector,
    Kernel,
    OCR,
    Matcher,
    OCV,
    MatrixCode,
    QRCode,
    ColorLookup,
    PatternFinder,
    WorldShape,
    PointGauge,
    LineGauge,
    CircleGauge,
    FrameShape,
    RectangleGauge,
    WedgeGauge,
    BarCode,
};

/// What an image document holds. As a filter, Any takes both grey and colour.
enum class ImageType : int
{
    Any = 0,
    Gray = 1,
    Color = 2,
    None = 3,
};

/// The types of vectors, one bit each, so that a set of them can be offered.
enum VectorTypeFlag : unsigned
{
    VectorType_Any = 1,
    VectorType_BW8 = 2,
    VectorType_BW16 = 4,
    VectorType_BW32 = 8,
    VectorType_Histogram = 16,
    VectorType_C24 = 32,
    VectorType_BW8Path = 64,
    VectorType_C24Path = 128,
    VectorType_Path = 256,
    VectorType_Peaks = 512,
};

/// What a kernel document is made from. The values here are those between two creations.
struct KernelRequest
{
    static constexpr int kUserKind = 18;

    int kind = kUserKind; ///< The library's code of a predefined kernel.
    int width = 3;
    int height = 3;
    bool predefined = false;
    const Document* source = nullptr; ///< A kernel document whose gain, offset, outside value and rectifier to copy.
};

/// The parameters that a naming dialog proposes and that a document reads while it is being created.
struct NewDocumentRequest
{
    std::string name;
    int imageWidth = 0;
    int imageHeight = 0;
    ImageType imageType = ImageType::Any;
    unsigned vectorType = VectorType_Any; ///< Before the dialog the types to offer, after it the chosen one.
    KernelRequest kernel;
};

/// Shared by the threshold windows, the image document and the image view.
struct ThresholdPreview
{
    bool selectionActive = false; ///< A grey threshold is being selected.
    bool windowPreview = false;   ///< The threshold window previews its source.
    int mode = 0;
    int level = -1;
    int lowLevel = 0;
    int highLevel = 0;
    bool grayDisplay = false;
    bool colorMode = false;
};

/// The values that the studio's windows share for the length of a run.
struct StudioState
{
    bool unsavedChanges = false;  ///< A document or a tool has changed since the start.
    bool closing = false;         ///< The studio is closing: nothing draws or refreshes.
    bool discardChanges = false;  ///< The user answered "No" to the exit question.
    bool mainFrameGone = false;   ///< The display destroyed the main frame: no box or dialog opens any more.
    bool namingCancelled = false; ///< The latest creation command was given up.

    bool fullPathTitles = true;
    bool keepAspectRatio = true;
    float ocvQualitySecurityFactor = 3.3f;
    float ocvPositionSecurityFactor = 1.2f;
    int currentColorLookup = -1; ///< The slot that the latest "New Color Lookup Table" chose.

    NewDocumentRequest newDocument;
    ThresholdPreview threshold;

    /// Every accepted variable name. Case matters, and a name stays when its object goes.
    std::set<std::string> variableNames;

    /// How many objects of each kind were made. A StudioWindow counts itself.
    std::map<Counter, int> counters;

    int NextNumber(Counter counter) { return counters[counter] + 1; }
};

} // namespace Veltrane::TalvekStudio
