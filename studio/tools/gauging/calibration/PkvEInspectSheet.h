#pragma once

#include "shapes/EWorldShape.h"

#include <cstdint>
#include <vector>

namespace Veltrane::TalvekStudio
{

class ImagePicker;
class PkvEInspectCameraModel2Page;
class PkvEInspectCameraModelPage;
class PkvEInspectDotGridPage;
class PkvEInspectFrame;
class PkvEInspectLandMarksPage;
class PkvEInspectObjectTreeViewPage;
class PkvEInspectPixelSizePage;
class PkvEInspectUnWarpingPage;
class PkvImgDoc;

/// What a page asks of its window while it is in front. A page names only what it needs.
struct PageEntry
{
    /// The display aid that stands for the page on the image (a PageMode bit), or 0 for none.
    uint32_t mode = 0;
    /// Whether the aid goes on now: a page may show it only once it has something to show.
    bool showMode = true;
    /// Binds the source document to this window first, so that the image shows this window's overlays.
    bool bindSource = false;
    /// The caption of "Process" while the page is in front; null keeps the caption.
    const char* process = nullptr;
    /// Whether "Process" runs anything on this page.
    bool processEnabled = true;
};

/// What the pages of a calibration window share: the world shape, which owns every gauge and frame shape of the tool,
/// the pages, and the source image. Each page that shows the source has a picker of its own; they all show one choice.
class PkvEInspectSheet
{
public:
    /// Builds the seven pages in the order of their tabs.
    explicit PkvEInspectSheet(PkvEInspectFrame& frame);
    ~PkvEInspectSheet();
    PkvEInspectSheet(const PkvEInspectSheet&) = delete;
    PkvEInspectSheet& operator=(const PkvEInspectSheet&) = delete;

    PkvEInspectFrame& GetFrame() const { return m_frame; }
    Ambrix::EWorldShape& GetWorldShape() { return m_worldShape; }

    /// The source image and its document; null while there is none, and never an object that has gone.
    PkvImgDoc* GetDocument() const;
    Ambrix::EBaseROI* GetImage() const;
    /// The source as a grey image, which is what gauges and calibrations measure on; null for none or a colour one.
    Ambrix::EROIBW8* GetGrayImage() const;

    /// Repaints the source image's view, where the world shape and its gauges are drawn.
    void RedrawImage() const;

    /// A page came to the front: binds the source, switches its display aid on, sets "Process" once the dialog is
    /// initialised, and redraws the image.
    void EnterPage(const PageEntry& entry) const;
    /// A page left the front: its display aid goes off and the image is redrawn.
    void LeavePage(uint32_t mode) const;

    /// Gives the world shape's axes a length that suits the field of view: 0.375 of its smaller side, rounded.
    void UpdateAxisSize();

    /// Whether landmarks were added by hand since they were last emptied.
    bool landmarksAdded = false;

    PkvEInspectPixelSizePage& PixelSizePage() const { return *m_pixelSizePage; }
    PkvEInspectLandMarksPage& LandmarksPage() const { return *m_landmarksPage; }
    PkvEInspectDotGridPage& DotGridPage() const { return *m_dotGridPage; }
    PkvEInspectUnWarpingPage& UnwarpingPage() const { return *m_unwarpingPage; }
    PkvEInspectCameraModelPage& CoordinatesPage() const { return *m_coordinatesPage; }
    PkvEInspectCameraModel2Page& DistortionPage() const { return *m_distortionPage; }
    PkvEInspectObjectTreeViewPage& ObjectTreePage() const { return *m_objectTreePage; }

    /// @name The source image
    /// @{

    /// Called by a page's picker after its choice changed: the others follow, the document is bound to this window
    /// and the previous one let go, and the pages hear of it.
    void OnSourcePicked(ImagePicker& picker, PkvImgDoc* previous);

    /// The pages drop what they made on the previous source image.
    void OnSelectionReplaced();

    /// Keeps the pickers on the same choice after one of them re-chose by itself. Returns whether the choice changed.
    bool RefreshImageSelection();

    /// Binds the source document to this window, and shows the overlays on it.
    void BindDocument() const;
    void UnbindDocument(PkvImgDoc* document) const;

    /// Gives the world the source image's size, recording "SetSensorSize" when it changes.
    void AdaptSensorSize();
    /// @}

private:
    void AddPicker(ImagePicker& picker);

    PkvEInspectFrame& m_frame;
    Ambrix::EWorldShape m_worldShape;

    // Pages are windows of the frame's notebook, which deletes them.
    PkvEInspectObjectTreeViewPage* m_objectTreePage;
    PkvEInspectDotGridPage* m_dotGridPage;
    PkvEInspectLandMarksPage* m_landmarksPage;
    PkvEInspectPixelSizePage* m_pixelSizePage;
    PkvEInspectCameraModelPage* m_coordinatesPage;
    PkvEInspectCameraModel2Page* m_distortionPage;
    PkvEInspectUnWarpingPage* m_unwarpingPage;

    std::vector<ImagePicker*> m_pickers;
    bool m_following = false;
};

} // namespace Veltrane::TalvekStudio
