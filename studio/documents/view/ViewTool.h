#pragma once

#include "documents/view/ViewCanvas.h"
#include "platform/Icons.h"
#include "platform/WindowTable.h"

#include <memory>
#include <optional>

// How an operation dialog or a tool window gets its overlay onto an image and the mouse from it.
//
// The tool's folder derives a class from ViewTool and adds it to the window table beside its window:
//
//     class ProfileViewTool : public ViewTool
//     {
//     public:
//         using ViewTool::ViewTool;
//         void Draw(Overlay, ViewCanvas& canvas) override;
//         Routing OnPress(const ViewMouse& mouse) override;
//         ...
//     };
//
//     AddViewTool<ProfileViewTool>(table, ViewToolKind::Profile);
//
// Every image view makes one object of the class, which holds the state of a drag in that view. It finds its window
// anew at each call, through theApp().Windows().Find, and does nothing when there is none. The window itself only
// switches the document's display modes and calls RefreshView.

namespace Veltrane::TalvekStudio
{

class PkvImgDoc;
class PkvImgView;

/// The tools of an image view. The mouse goes through them in a fixed order:
///
///     press:    Profile, Roi, Ocr, ScaleRotate, Registration, Verification, Contour, DontCare, RingWarp, Calibration,
///               BarCode; then colour picking and the image group's drawables
///     move:     the image group's drawables and the readout; then the same tools, with DontCare before Contour
///     release:  the same tools, with Verification and DontCare last
///
/// The kinds after BarCode only draw. While the zoom tool is on, none of them gets the mouse.
enum class ViewToolKind
{
    Profile,
    Roi, ///< The view's own.
    Ocr,
    ScaleRotate,
    Registration,
    Verification,
    Contour,
    DontCare, ///< The view's own; the matching and finding windows implement IDontCareOwner.
    RingWarp,
    Calibration, ///< Landmarks first, then shapes.
    BarCode,
    MatrixCode,
    QrCode,
    Grid, ///< The view's own.
    Match,
    Find,
    Projection,
};

/// What is drawn over the image, from bottom to top, with the kind of tool that draws it and the document's mode that
/// has to be on.
enum class Overlay
{
    OcrChars,           ///< Ocr; OCR objects.
    OcrSizeMarker,      ///< Ocr; OCR size marker.
    Contour,            ///< Contour; contour shown.
    Verification,       ///< Verification; OCV.
    MatrixCode,         ///< MatrixCode; matrix code.
    QrCodes,            ///< QrCode; QR code.
    BarCode,            ///< BarCode; bar code.
    PixelGrid,          ///< Grid; any.
    AllRois,            ///< Roi; show ROIs.
    RoiUnderEdit,       ///< Roi; ROI edit.
    MatchResults,       ///< Match; match results.
    FindResults,        ///< Find; find results.
    FindModel,          ///< Find; find model.
    RegistrationPoints, ///< Registration; register points or register preview.
    DestinationPivot,   ///< ScaleRotate; scale and rotate preview.
    SourcePivot,        ///< ScaleRotate; scale and rotate.
    ProfileLine,        ///< Profile; profile.
    DontCareAreas,      ///< DontCare; match or find don't care.
    RingWarp,           ///< RingWarp; ring warp.
    Projection,         ///< Projection; projection.
    Calibration,        ///< Calibration; a calibration window is bound.
};

/// Whether the tools further down the order get the event too.
enum class Routing
{
    Continue,
    Stop
};

struct ViewMouse
{
    /// In client coordinates, which is what the library's shapes take once they have been drawn at the view's zoom.
    wxPoint position;
    bool leftDown = false;
    bool otherButtonDown = false;
    bool shift = false;
};

class ViewTool
{
public:
    explicit ViewTool(PkvImgView& view) : m_view(view) {}
    virtual ~ViewTool() = default;
    ViewTool(const ViewTool&) = delete;
    ViewTool& operator=(const ViewTool&) = delete;

    /// Called for each overlay of the tool whose mode is on. An exception ends that overlay only.
    virtual void Draw(Overlay /*overlay*/, ViewCanvas& /*canvas*/) {}

    /// @name The mouse
    /// These are called whatever the document's modes: a tool tests its own.
    /// @{

    /// The left button went down, on the image or beside it.
    virtual Routing OnPress(const ViewMouse& /*mouse*/) { return Routing::Continue; }

    /// Only over the image, also during a drag. The cursor is the arrow unless a tool sets another at each move.
    virtual Routing OnMove(const ViewMouse& /*mouse*/) { return Routing::Continue; }

    /// The left button went up, wherever the mouse is. Every tool is told, and ends its drag.
    virtual void OnRelease(const ViewMouse& /*mouse*/) {}
    /// @}

    /// Asked of the Ocr tool while the size marker is on: the level at which the image is shown in black and white.
    virtual std::optional<int> GetBinarizationLevel() { return {}; }

    /// Asked of the Calibration tool, while a window is bound, for the readout.
    virtual std::optional<wxRealPoint> SensorToWorld(wxRealPoint /*sensor*/) { return {}; }

protected:
    PkvImgView& GetView() const { return m_view; }
    PkvImgDoc& GetDocument() const;
    ViewGeometry Geometry() const;
    void SetCursor(CursorCode code) const;

    /// Has the view repainted. Feedback is state that Draw shows: nothing can be drawn outside a paint.
    void Redraw() const;

    /// For OnPress: drags out a dotted rectangle, during which no tool gets a move. At the release `done` gets the
    /// client points of press and release, which are equal after a click. Escape or the right button cancel it.
    void TrackRubberBand(wxPoint start, std::function<void(wxPoint start, wxPoint end)> done) const;

private:
    PkvImgView& m_view;
};

using ViewToolFactory = std::function<std::unique_ptr<ViewTool>(PkvImgView&)>;

void AddViewTool(WindowTable& table, ViewToolKind kind, ViewToolFactory factory);

/// Gives every image view of the application that runs on this table a Tool, constructed from the view.
template <class Tool>
void AddViewTool(WindowTable& table, ViewToolKind kind)
{
    AddViewTool(table, kind, [](PkvImgView& view) { return std::make_unique<Tool>(view); });
}

/// One of each kind that was added.
std::map<ViewToolKind, std::unique_ptr<ViewTool>> CreateAddedViewTools(PkvImgView& view);

} // namespace Veltrane::TalvekStudio
