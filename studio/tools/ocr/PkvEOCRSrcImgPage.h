#pragma once

#include "core/EImage.h"
#include "framework/ScriptArgument.h"
#include "shell/ToolFrame.h"

#include <vector>

namespace Veltrane::TalvekStudio
{

class ImagePicker;
class PkvEOCRFrame;
class PkvImgDoc;

/// Chooses the grey image or ROI that the reader works on, and segments it after every change of the source or of a
/// setting. It also keeps the learn map: for each found character, the pattern learnt from it since the segmentation.
class PkvEOCRSrcImgPage : public ToolPage
{
public:
    explicit PkvEOCRSrcImgPage(PkvEOCRFrame& frame);

    PkvImgDoc* Document() const;
    Ambrix::EROIBW8* Image() const;
    AbxVeraZizovi::ScriptArgument ImageArgument() const;
    ImagePicker& Picker() const { return *m_picker; }

    /// After every change of the source: takes the overlay off, centres the marker and segments.
    void ApplySourceSelection();

    /// Segments the source into the reader's characters, shows the time and the objects. The learn map always has one
    /// entry for each found character afterwards.
    void Segment();

    /// Whether the last segmentation succeeded and the characters belong to the source.
    bool IsSegmented() const { return m_segmented; }

    /// The pattern learnt from each found character, or -1.
    std::vector<int>& LearnMap() { return m_learnMap; }

    /// Records the segmentation settings that changed since they were last recorded.
    void ScriptSegmentationChanges();

    /// Whether the script has yet to segment as the last segmentation did, before it can hit its characters.
    bool NeedsSegmentationRecorded() const { return !m_segmentationRecorded; }
    void SetSegmentationRecorded() { m_segmentationRecorded = true; }

    void RefreshImageList();
    void OnSourceImageChanged();
    void OnSourceRoiChanged();

    void OnSetActive() override;

private:
    void OnPicked(PkvImgDoc* previous);
    void ResetLearnMap();

    PkvEOCRFrame& m_frame;
    ImagePicker* m_picker;
    std::vector<int> m_learnMap;
    bool m_segmented = false;
    bool m_segmentationRecorded = false;
};

} // namespace Veltrane::TalvekStudio
