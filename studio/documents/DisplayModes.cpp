#include "documents/DisplayModes.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

void DisplayModes::ResetDisplayModes(bool clearGreyPreview, bool endBw8Preview, bool endC24Preview)
{
    const auto before = m_modes;
    for (int mode = FirstResetMode; mode < ModeCount; ++mode)
        m_modes[mode] = false;
    m_ocrToolIndex = m_calibrationToolIndex = kNoTool;

    if (clearGreyPreview)
        m_studio.threshold.selectionActive = false;
    if (endBw8Preview && before[PreviewBW8])
        FitFrameToPreview(ImageType::Gray, false);
    if (endC24Preview && before[PreviewC24])
        FitFrameToPreview(ImageType::Color, false);
}

void DisplayModes::SetRoiEditMode(bool on)
{
    const bool changes = m_modes[RoiEdit] != on || m_modes[RoiEditRequest] != on;
    if (on)
        ResetDisplayModes();
    else
        m_interaction.roiDrag = false;
    m_modes[RoiEdit] = on;
    m_modes[RoiEditRequest] = on;
    if (changes)
        RefreshView();
}

void DisplayModes::SetColorThresholdMode(bool on)
{
    if (m_modes[ColorThreshold] == on)
        return;
    if (on)
    {
        const auto before = m_modes;
        ResetDisplayModes();
        m_modes[PreviewBW8] = before[PreviewBW8];
        m_modes[PreviewC24] = before[PreviewC24];
    }
    m_studio.threshold.colorMode = on;
    StoreAndRefresh(ColorThreshold, on);
}

void DisplayModes::SetThresholdDisplay(ThresholdColor above, ThresholdColor below, bool on)
{
    if (m_studio.closing)
        return;
    m_aboveColor = above;
    m_belowColor = below;
    if (m_modes[ThresholdDisplay] == on)
        return;
    if (on)
        ResetDisplayModes(/*clearGreyPreview=*/false);
    m_studio.threshold.grayDisplay = on;
    StoreAndRefresh(ThresholdDisplay, on);
}

void DisplayModes::SetThresholdLevels(ThresholdColor above, ThresholdColor below)
{
    m_aboveColor = above;
    m_belowColor = below;
    RefreshView();
}

void DisplayModes::SetContourStartPickMode(bool on)
{
    m_modes[ContourShown] = false;
    EnterMode(ContourStartPick, on);
}

void DisplayModes::SetProfileMode(bool on)
{
    m_interaction.profileDrag = false;
    EnterMode(Profile, on);
}

void DisplayModes::SetOCRPickMode(bool on, int toolIndex)
{
    if (on)
    {
        ResetDisplayModes();
        m_modes[OCRObjects] = toolIndex != kNoTool;
    }
    m_ocrToolIndex = on ? toolIndex : kNoTool;
    StoreAndRefresh(OCRPick, on);
}

void DisplayModes::SetOCRSizeMarkerMode(bool on, int toolIndex)
{
    if (on)
        ResetDisplayModes();
    m_ocrToolIndex = on ? toolIndex : kNoTool;
    StoreAndRefresh(OCRSizeMarker, on);
}

void DisplayModes::SetOCRObjectsMode(bool on, int toolIndex)
{
    if (m_studio.closing)
        return;
    const bool keepMarker = on && m_modes[OCRSizeMarker];
    if (on)
        ResetDisplayModes(/*clearGreyPreview=*/false);
    m_ocrToolIndex = on ? toolIndex : kNoTool;
    m_modes[OCRSizeMarker] = keepMarker;
    StoreAndRefresh(OCRObjects, on);
}

void DisplayModes::SetPreviewBW8(bool on, EBaseROI* image)
{
    auto* preview = dynamic_cast<EImageBW8*>(image);
    if (m_modes[PreviewBW8] == on && m_previewBW8 == preview)
        return;

    // The verification tool shows its thresholded image as a preview, under its own overlay.
    const bool verifying = m_modes[OCV];
    if (on)
        ResetDisplayModes(/*clearGreyPreview=*/true, /*endBw8Preview=*/false);
    m_modes[OCV] = verifying;
    m_modes[PreviewBW8] = on;
    m_previewBW8 = preview;
    FitFrameToPreview(ImageType::Gray, on && preview);
    RefreshView();
}

void DisplayModes::SetPreviewC24(bool on, EBaseROI* image)
{
    auto* preview = dynamic_cast<EImageC24*>(image);
    if (m_modes[PreviewC24] == on && m_previewC24 == preview)
        return;

    if (on)
        ResetDisplayModes(/*clearGreyPreview=*/true, /*endBw8Preview=*/true, /*endC24Preview=*/false);
    m_modes[PreviewC24] = on;
    m_previewC24 = preview;
    FitFrameToPreview(ImageType::Color, on && preview);
    RefreshView();
}

EBaseROI* DisplayModes::GetPreviewImage() const
{
    if (GetImageType() == ImageType::Gray && m_modes[PreviewBW8])
        return m_previewBW8;
    if (GetImageType() == ImageType::Color && m_modes[PreviewC24])
        return m_previewC24;
    return nullptr;
}

void DisplayModes::SetToolPreview(Mode mode, bool on, EBaseROI* image)
{
    if (on)
        ResetDisplayModes();
    if (GetImageType() == ImageType::Gray)
        SetPreviewBW8(on, image);
    else if (GetImageType() == ImageType::Color)
        SetPreviewC24(on, image);
    StoreAndRefresh(mode, on);
}

void DisplayModes::SetDisplayFlag(Mode mode, bool on, Sharing sharing)
{
    const bool changes = m_modes[mode] != on;
    if (on && sharing == Exclusive)
        ResetDisplayModes();
    m_modes[mode] = on;
    if (changes)
        RefreshView();
}

bool DisplayModes::ChangeMode(Mode mode, bool on)
{
    if (m_modes[mode] == on)
        return false;
    EnterMode(mode, on);
    return true;
}

void DisplayModes::EnterMode(Mode mode, bool on)
{
    if (on)
        ResetDisplayModes();
    StoreAndRefresh(mode, on);
}

void DisplayModes::StoreAndRefresh(Mode mode, bool on)
{
    m_modes[mode] = on;
    RefreshView();
}

} // namespace Veltrane::TalvekStudio
