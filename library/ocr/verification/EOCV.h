#pragma once

#include "core/EImage.h"
#include "ocr/verification/EOCVItems.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Veltrane::Ambrix
{

class ECodedImage;
class EDrawAdapter;

namespace OCV_Internals
{
struct LearntText;
}

/// Verifies a print against one that was learnt: whether each text is there, and whether each of its characters is
/// in its place, has its amount of ink and looks as it did.
///
/// Learning goes in steps, each of which proposes what a clean print needs:
///
///     ocv.SetLearningThreshold(EThresholdMode_MinResidue);
///     ocv.CreateTemplateObjects(&image); // one object per blob of ink, all selected
///     ocv.CreateTemplateChars();         // one character per selected object
///     ocv.CreateTemplateTexts();         // one text per line of selected characters
///     ocv.Learn(&image);                 // the selected texts
///     ocv.Inspect(&print);
///
/// Between the steps the selections may change, and objects or characters may be grouped. Positions are in the
/// coordinates of the top image, so that a print is looked for where it lay when it was learnt.
class EOCV
{
public:
    /// What counts as a good character. A character fails when it is further off than the position limit times the
    /// position security factor, when its ink differs by more than the area limit times the quality security factor,
    /// or when its correlation lies below the minimum.
    static constexpr float kPositionLimit = 2;
    static constexpr float kAreaLimit = 0.05f;
    static constexpr float kMinCorrelation = 0.8f;

    EOCV();
    ~EOCV();
    EOCV(const EOCV&) = delete;
    EOCV& operator=(const EOCV&) = delete;

    /// @name Learning
    /// @{

    /// A level, or an EThresholdMode; the minimum residue by default.
    uint32_t GetLearningThreshold() const { return m_learningThreshold; }
    void SetLearningThreshold(uint32_t threshold) { m_learningThreshold = threshold; }
    EOCVInk GetInk() const { return m_ink; }
    void SetInk(EOCVInk ink) { m_ink = ink; }

    /// Lines of one pixel that are drawn over the pattern before it is thresholded, white or black: they part
    /// characters that touch, or join the parts of one. They stay until they are removed.
    void AddTouchUpLine(int startX, int startY, int endX, int endY, bool white);
    void RemoveLastTouchUpLine();
    void RemoveAllTouchUpLines();
    int GetNumTouchUpLines() const { return static_cast<int>(m_lines.size()); }

    /// Thresholds the pattern with its touch-up lines, and makes its blobs of ink the template objects, selected.
    /// Characters, texts and what was learnt go. Throws EError_NullPointer, EError_NoImageMemory or
    /// EError_RoiOutsideImage, and then changes nothing.
    void CreateTemplateObjects(const EROIBW8* pattern);

    /// The pattern with its touch-up lines, and its objects, as the last CreateTemplateObjects left them.
    const EImageBW8& GetTemplateImage() const { return *m_templateImage; }
    const ECodedImage& GetCodedImage() const { return *m_codedImage; }

    /// The level that the template objects were thresholded at.
    int GetTemplateLevel() const { return m_templateLevel; }

    /// Makes a character of each selected object. Throws EError_NoObjectSelected, and then changes nothing.
    void CreateTemplateChars();

    /// Makes one character of the selected objects. Characters that are left without an object go.
    void GroupSelectedObjects();

    /// Gives each object of a selected character a character of its own.
    void SplitSelectedChars();

    /// Makes a text of each line of selected characters. Throws EError_NoObjectSelected, and then changes nothing.
    void CreateTemplateTexts();

    /// Makes one text of the selected characters. Texts that are left without a character go.
    void GroupSelectedChars();

    /// Gives each character of a selected text a text of its own.
    void SplitSelectedTexts();

    /// Learns the selected texts from the grey pattern: the grey patch, the ink and the place of each character.
    /// Found texts and characters become the learnt ones. Throws EError_NoObjectSelected without a selected text,
    /// EError_ImageSizeMismatch for a pattern of another size than that of the objects, and as CreateTemplateObjects
    /// does; then nothing changes.
    void Learn(const EROIBW8* pattern);

    /// True once a text has been learnt, until the objects, characters or texts of the template change.
    bool IsLearnt() const { return !m_learnt.empty(); }
    /// @}

    /// @name Inspecting
    /// @{

    /// A level, or an EThresholdMode, for the ink of the inspected print; the minimum residue by default.
    uint32_t GetInspectionThreshold() const { return m_inspectionThreshold; }
    void SetInspectionThreshold(uint32_t threshold) { m_inspectionThreshold = threshold; }

    /// How far a text may lie from its learnt place, in pixels, and how far it may turn, in the current angle unit.
    /// A negative value throws EError_Parameter1OutOfRange.
    int GetShiftTolerance() const { return m_shiftTolerance; }
    void SetShiftTolerance(int pixels);
    float GetAngleTolerance() const;
    void SetAngleTolerance(float angle);

    /// A value of 0 or less throws EError_Parameter1OutOfRange.
    float GetPositionSecurityFactor() const { return m_positionSecurityFactor; }
    void SetPositionSecurityFactor(float factor);
    float GetQualitySecurityFactor() const { return m_qualitySecurityFactor; }
    void SetQualitySecurityFactor(float factor);

    /// Looks for each learnt text, then for each of its characters near its place, and judges them. Throws
    /// EError_NoPatternLearnt, or as CreateTemplateObjects does, and then changes nothing.
    void Inspect(const EROIBW8* print);

    /// True after an Inspect, until the next learning or change of the template.
    bool IsInspected() const { return m_inspected; }

    /// True when every text passed.
    bool IsPassed() const;
    /// @}

    /// @name Items
    /// An index outside the list throws EError_Parameter1OutOfRange.
    /// @{
    int GetNumTemplateObjects() const { return static_cast<int>(m_objects.size()); }
    const EOCVObject& GetTemplateObject(int index) const;
    int GetNumTemplateChars() const { return static_cast<int>(m_chars.size()); }
    const EOCVChar& GetTemplateChar(int index) const;
    int GetNumTemplateTexts() const { return static_cast<int>(m_texts.size()); }
    const EOCVText& GetTemplateText(int index) const;
    int GetNumFoundChars() const { return static_cast<int>(m_foundChars.size()); }
    const EOCVChar& GetFoundChar(int index) const;
    int GetNumFoundTexts() const { return static_cast<int>(m_foundTexts.size()); }
    const EOCVText& GetFoundText(int index) const;
    /// @}

    /// @name Selection
    /// Each acts on the items that the rectangle holds, or that hold it, as a click does. With `clear` their
    /// selection goes, otherwise it turns over.
    /// @{
    void ToggleTemplateObjectSelection(int x, int y, int width, int height, bool clear = false);
    void ToggleTemplateCharSelection(int x, int y, int width, int height, bool clear = false);
    void ToggleTemplateTextSelection(int x, int y, int width, int height, bool clear = false);
    void ToggleFoundCharSelection(int x, int y, int width, int height, bool clear = false);
    void ToggleFoundTextSelection(int x, int y, int width, int height, bool clear = false);
    /// @}

    /// @name Drawing
    /// Outlines the items with the current pen, where they lie in the top image. A zoomY of 0 means zoomX. A null
    /// adapter throws EError_NullPointer.
    /// @{
    void DrawTemplateObjects(EDrawAdapter* adapter, EOCVSelection which = EOCVSelection_All, float zoomX = 1,
                             float zoomY = 0, float panX = 0, float panY = 0) const;
    void DrawTemplateChars(EDrawAdapter* adapter, EOCVSelection which = EOCVSelection_All, float zoomX = 1,
                           float zoomY = 0, float panX = 0, float panY = 0) const;
    void DrawTemplateTexts(EDrawAdapter* adapter, EOCVSelection which = EOCVSelection_All, float zoomX = 1,
                           float zoomY = 0, float panX = 0, float panY = 0) const;
    void DrawFoundChars(EDrawAdapter* adapter, EOCVSelection which = EOCVSelection_All, float zoomX = 1,
                        float zoomY = 0, float panX = 0, float panY = 0) const;
    void DrawFoundTexts(EDrawAdapter* adapter, EOCVSelection which = EOCVSelection_All, float zoomX = 1,
                        float zoomY = 0, float panX = 0, float panY = 0) const;
    /// @}

    /// Draws a touch-up line into a grey ROI, in its coordinates and clipped to it, as learning does. Throws
    /// EError_NullPointer, EError_NoImageMemory or EError_RoiOutsideImage.
    static void DrawTouchUpLine(EROIBW8* roi, int startX, int startY, int endX, int endY, bool white);

private:
    struct TouchUpLine
    {
        int startX, startY, endX, endY;
        bool white;
    };
    void ForgetLearning();

    uint32_t m_learningThreshold;
    EOCVInk m_ink = EOCVInk_Dark;
    std::vector<TouchUpLine> m_lines;
    std::unique_ptr<EImageBW8> m_templateImage;
    int m_templateOrgX = 0; ///< Where the pattern lay in its top image.
    int m_templateOrgY = 0;
    int m_templateLevel = 0;
    std::unique_ptr<ECodedImage> m_codedImage;

    std::vector<EOCVObject> m_objects;
    std::vector<EOCVChar> m_chars;
    std::vector<EOCVText> m_texts;

    std::vector<OCV_Internals::LearntText> m_learnt;
    std::vector<EOCVChar> m_foundChars;
    std::vector<EOCVText> m_foundTexts;
    bool m_inspected = false;

    uint32_t m_inspectionThreshold;
    int m_shiftTolerance = 20;
    float m_angleTolerance = 5; ///< In degrees.
    float m_positionSecurityFactor = 1;
    float m_qualitySecurityFactor = 1;
};

} // namespace Veltrane::Ambrix
