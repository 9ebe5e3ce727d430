#pragma once

#include "core/EImage.h"
#include "platform/StudioState.h"

#include <bitset>

namespace Veltrane::TalvekStudio
{

/// How the threshold display paints the pixels on one side of the level.
enum class ThresholdColor
{
    White = 0,
    Reddish = 1,
    Gray = 2, ///< Their own grey.
    Black = 3,
    Bluish = 4
};

/// The drags of the image view that a change of mode breaks off.
struct ViewInteraction
{
    bool roiDrag = false;
    Ambrix::ERoiHit roiHandle = Ambrix::ERoiHit_NoHit;
    bool profileDrag = false;
};

/// The part of an image document through which tools have their overlays drawn and get the mouse. A tool switches its
/// mode, and the image view asks which modes are on.
///
/// Most modes are exclusive: switching one on first resets all others, so that one tool at a time owns the image.
class DisplayModes
{
public:
    /// In place of the index of a tool window.
    static constexpr int kNoTool = -1;

    virtual ~DisplayModes() = default;

    virtual ImageType GetImageType() const = 0;

    /// Redraws everything that shows the document.
    virtual void RefreshView() = 0;

    /// Switches off all modes except the ROI outlines and the don't-care areas, and unbinds the tool windows. Does not
    /// redraw. The options end the application's grey preview, and fit the frame to the image again after a preview.
    void ResetDisplayModes(bool clearGreyPreview = true, bool endBw8Preview = true, bool endC24Preview = true);

    /// @name Exclusive; they redraw when the mode changes, and some return whether it did
    /// @{
    void SetProjectionMode(bool on) { SetDisplayFlag(Projection, on, Exclusive); }
    void SetMatchResultsMode(bool on) { SetDisplayFlag(MatchResults, on, Exclusive); }
    void SetFindResultsMode(bool on) { SetDisplayFlag(FindResults, on, Exclusive); }
    void SetFindModelMode(bool on) { SetDisplayFlag(FindModel, on, Exclusive); }
    void SetOCVMode(bool on) { ChangeMode(OCV, on); }
    bool SetMatrixCodeMode(bool on) { return ChangeMode(MatrixCode, on); }
    bool SetQRCodeMode(bool on) { return ChangeMode(QRCode, on); }
    bool EnableBarCodeMode() { return ChangeMode(BarCode, true); }

    /// Switches the overlay of the ROI under edit, its dragging and the edit request together. While the request
    /// stands, a click outside that ROI ends the editing.
    void SetRoiEditMode(bool on);

    /// Leaves a preview image on show.
    void SetColorThresholdMode(bool on);

    /// The colours are stored even when the mode stays as it is.
    void SetThresholdDisplay(ThresholdColor above, ThresholdColor below, bool on);
    /// @}

    /// @name Exclusive; they always redraw
    /// @{
    void SetContourStartPickMode(bool on);
    void SetProfileMode(bool on);
    void SetScaleRotateMode(bool on) { EnterMode(ScaleRotate, on); }
    void SetRegisterPointsMode(bool on) { EnterMode(RegisterPoints, on); }

    /// Picking also shows the objects of the OCR window.
    void SetOCRPickMode(bool on, int toolIndex);
    void SetOCRSizeMarkerMode(bool on, int toolIndex);

    /// Switching on keeps the size marker, switching off removes it.
    void SetOCRObjectsMode(bool on, int toolIndex);
    /// @}

    /// @name Previews, which are exclusive. The image is shown in place of the document's own and must outlive that
    /// @{
    void SetPreviewBW8(bool on, Ambrix::EBaseROI* image);
    void SetPreviewC24(bool on, Ambrix::EBaseROI* image);
    void SetScaleRotatePreview(bool on, Ambrix::EBaseROI* image) { SetToolPreview(ScaleRotatePreview, on, image); }
    void SetRegisterPreview(bool on, Ambrix::EBaseROI* image) { SetToolPreview(RegisterPreview, on, image); }

    /// The image on show in place of the document's own, or null.
    Ambrix::EBaseROI* GetPreviewImage() const;
    /// @}

    /// @name These go with any other mode, and redraw
    /// @{
    void SetShowRois(bool on) { SetDisplayFlag(ShowRois, on, Combinable); }
    void SetMatchDontCareMode(bool on) { SetDisplayFlag(MatchDontCare, on, Combinable); }
    void SetFindDontCareMode(bool on) { SetDisplayFlag(FindDontCare, on, Combinable); }
    void SetBarCodeMode(bool on) { SetDisplayFlag(BarCode, on, Combinable); }
    void SetMoveDestinationPivotMode(bool on) { StoreAndRefresh(MoveDestinationPivot, on); }
    void SetMoveSourcePivotMode(bool on) { StoreAndRefresh(MoveSourcePivot, on); }
    void ShowContour() { StoreAndRefresh(ContourShown, true); }
    void SetThresholdLevels(ThresholdColor above, ThresholdColor below);
    /// @}

    /// @name These only store
    /// @{
    void SetContourShown(bool on) { m_modes[ContourShown] = on; }
    void SetRotateHandleMode(bool on) { m_modes[RotateHandle] = on; }
    void SetScaleHandleMode(bool on) { m_modes[ScaleHandle] = on; }
    void SetScaleAndRotateHandleMode(bool on) { m_modes[ScaleAndRotateHandle] = on; }
    void SetRingWarpMode(bool on) { m_modes[RingWarp] = on; }
    void ClearRoiEditRequest() { m_modes[RoiEditRequest] = false; }

    /// Binds the image to a calibration window, until the next reset.
    void SetCalibrationToolIndex(int index) { m_calibrationToolIndex = index; }
    /// @}

    bool GetContourShown() const { return m_modes[ContourShown]; }
    bool GetContourStartPickMode() const { return m_modes[ContourStartPick]; }
    bool GetShowRois() const { return m_modes[ShowRois]; }
    bool GetRoiEditMode() const { return m_modes[RoiEdit]; }
    bool GetRoiDragMode() const { return m_modes[RoiEdit]; }
    bool GetRoiEditRequest() const { return m_modes[RoiEditRequest]; }
    bool GetProjectionMode() const { return m_modes[Projection]; }
    bool GetProfileMode() const { return m_modes[Profile]; }
    bool GetProfileDragMode() const { return m_modes[Profile]; }
    bool GetOCRPickMode() const { return m_modes[OCRPick]; }
    bool GetOCRSizeMarkerMode() const { return m_modes[OCRSizeMarker]; }
    bool GetOCRObjectsMode() const { return m_modes[OCRObjects]; }
    bool GetOCVMode() const { return m_modes[OCV]; }
    bool GetMatchResultsMode() const { return m_modes[MatchResults]; }
    bool GetMatchDontCareMode() const { return m_modes[MatchDontCare]; }
    bool GetFindResultsMode() const { return m_modes[FindResults]; }
    bool GetFindModelMode() const { return m_modes[FindModel]; }
    bool GetFindDontCareMode() const { return m_modes[FindDontCare]; }
    bool GetColorThresholdMode() const { return m_modes[ColorThreshold]; }
    bool GetThresholdDisplay() const { return m_modes[ThresholdDisplay]; }
    bool GetScaleRotateMode() const { return m_modes[ScaleRotate]; }
    bool GetScaleRotatePreview() const { return m_modes[ScaleRotatePreview]; }
    bool GetMoveDestinationPivotMode() const { return m_modes[MoveDestinationPivot]; }
    bool GetMoveSourcePivotMode() const { return m_modes[MoveSourcePivot]; }
    bool GetRotateHandleMode() const { return m_modes[RotateHandle]; }
    bool GetScaleHandleMode() const { return m_modes[ScaleHandle]; }
    bool GetScaleAndRotateHandleMode() const { return m_modes[ScaleAndRotateHandle]; }
    bool GetMatrixCodeMode() const { return m_modes[MatrixCode]; }
    bool GetQRCodeMode() const { return m_modes[QRCode]; }
    bool GetBarCodeMode() const { return m_modes[BarCode]; }
    bool GetRingWarpMode() const { return m_modes[RingWarp]; }
    bool GetRegisterPointsMode() const { return m_modes[RegisterPoints]; }
    bool GetRegisterPreview() const { return m_modes[RegisterPreview]; }

    /// For the pixels at or above the level.
    ThresholdColor GetAboveThresholdColor() const { return m_aboveColor; }
    ThresholdColor GetBelowThresholdColor() const { return m_belowColor; }

    int GetOCRToolIndex() const { return m_ocrToolIndex; }
    int GetCalibrationToolIndex() const { return m_calibrationToolIndex; }
    bool HasCalibrationTool() const { return m_calibrationToolIndex != kNoTool; }

    ViewInteraction& GetViewInteraction() { return m_interaction; }

protected:
    explicit DisplayModes(StudioState& studio) : m_studio(studio) {}

    /// A preview of this type has begun or ended.
    virtual void FitFrameToPreview(ImageType type, bool on) = 0;

private:
    enum Mode
    {
        ShowRois,
        MatchDontCare,
        FindDontCare,
        FirstResetMode,
        ContourShown = FirstResetMode,
        ContourStartPick,
        RoiEdit,
        RoiEditRequest,
        Projection,
        Profile,
        OCRPick,
        OCRSizeMarker,
        OCRObjects,
        OCV,
        MatchResults,
        FindResults,
        FindModel,
        ColorThreshold,
        ThresholdDisplay,
        ScaleRotate,
        ScaleRotatePreview,
        MoveDestinationPivot,
        MoveSourcePivot,
        RotateHandle,
        ScaleHandle,
        ScaleAndRotateHandle,
        MatrixCode,
        QRCode,
        BarCode,
        RingWarp,
        RegisterPoints,
        RegisterPreview,
        PreviewBW8,
        PreviewC24,
        ModeCount
    };

    enum Sharing
    {
        Exclusive,
        Combinable
    };

    void SetDisplayFlag(Mode mode, bool on, Sharing sharing);
    bool ChangeMode(Mode mode, bool on);
    void EnterMode(Mode mode, bool on);
    void StoreAndRefresh(Mode mode, bool on);
    void SetToolPreview(Mode mode, bool on, Ambrix::EBaseROI* image);

    StudioState& m_studio;
    std::bitset<ModeCount> m_modes;
    Ambrix::EImageBW8* m_previewBW8 = nullptr;
    Ambrix::EImageC24* m_previewC24 = nullptr;
    ThresholdColor m_aboveColor = ThresholdColor::White;
    ThresholdColor m_belowColor = ThresholdColor::Black;
    int m_ocrToolIndex = kNoTool;
    int m_calibrationToolIndex = kNoTool;
    ViewInteraction m_interaction;
};

} // namespace Veltrane::TalvekStudio
