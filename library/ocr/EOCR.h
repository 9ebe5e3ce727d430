#pragma once

#include "core/EImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Veltrane::Ambrix
{

class EDrawAdapter;
class ESerializer;

/// How the characters stand out from the background. Light characters are the pixels at or above the threshold.
enum EOCRColor : int
{
    EOCRColor_BlackOnWhite = 0,
    EOCRColor_WhiteOnBlack = 1,
    EOCRColor_DarkOnLight = 2,
    EOCRColor_LightOnDark = 3
};

/// Whether the pieces of one character are pasted back together before they are taken as characters.
enum ESegmentationMode : int
{
    ESegmentationMode_KeepObjects = 0,
    ESegmentationMode_RepasteObjects = 1
};

/// How a character and a pattern are compared, on values scaled to 0..1.
enum EMatchingMode : int
{
    EMatchingMode_Rms = 0,        ///< The root mean square difference.
    EMatchingMode_Standard = 1,   ///< The mean absolute difference.
    EMatchingMode_Normalized = 2, ///< (1 - correlation) / 2; the root mean square where either is flat.
};

/// Whether the shifts within the tolerances are chosen for each character or once for the whole text.
enum EShiftingMode : int
{
    EShiftingMode_Chars = 0,
    EShiftingMode_Text = 1
};

/// The classes of a character: one bit each. A class set is an or of them. The classes from 5 on have no name; they are
/// written with one underscore or with two, which mean the same.
enum EOCRClass : uint32_t
{
    EOCRClass_Digit = 1u << 0,
    EOCRClass_UpperCase = 1u << 1,
    EOCRClass_LowerCase = 1u << 2,
    EOCRClass_Special = 1u << 3,
    EOCRClass_Extended = 1u << 4,
    EOCRClass_5 = 1u << 5,
    EOCRClass_6 = 1u << 6,
    EOCRClass_7 = 1u << 7,
    EOCRClass_8 = 1u << 8,
    EOCRClass_9 = 1u << 9,
    EOCRClass_10 = 1u << 10,
    EOCRClass_11 = 1u << 11,
    EOCRClass_12 = 1u << 12,
    EOCRClass_13 = 1u << 13,
    EOCRClass_14 = 1u << 14,
    EOCRClass_15 = 1u << 15,
    EOCRClass_16 = 1u << 16,
    EOCRClass_17 = 1u << 17,
    EOCRClass_18 = 1u << 18,
    EOCRClass_19 = 1u << 19,
    EOCRClass_20 = 1u << 20,
    EOCRClass_21 = 1u << 21,
    EOCRClass_22 = 1u << 22,
    EOCRClass_23 = 1u << 23,
    EOCRClass_24 = 1u << 24,
    EOCRClass_25 = 1u << 25,
    EOCRClass_26 = 1u << 26,
    EOCRClass_27 = 1u << 27,
    EOCRClass_28 = 1u << 28,
    EOCRClass_29 = 1u << 29,
    EOCRClass_30 = 1u << 30,
    // NOLINTBEGIN(bugprone-reserved-identifier): recorded scripts name the class sets from 5 on with two underscores
    EOCRClass__5 = EOCRClass_5,
    EOCRClass__6 = EOCRClass_6,
    EOCRClass__7 = EOCRClass_7,
    EOCRClass__8 = EOCRClass_8,
    EOCRClass__9 = EOCRClass_9,
    EOCRClass__10 = EOCRClass_10,
    EOCRClass__11 = EOCRClass_11,
    EOCRClass__12 = EOCRClass_12,
    EOCRClass__13 = EOCRClass_13,
    EOCRClass__14 = EOCRClass_14,
    EOCRClass__15 = EOCRClass_15,
    EOCRClass__16 = EOCRClass_16,
    EOCRClass__17 = EOCRClass_17,
    EOCRClass__18 = EOCRClass_18,
    EOCRClass__19 = EOCRClass_19,
    EOCRClass__20 = EOCRClass_20,
    EOCRClass__21 = EOCRClass_21,
    EOCRClass__22 = EOCRClass_22,
    EOCRClass__23 = EOCRClass_23,
    EOCRClass__24 = EOCRClass_24,
    EOCRClass__25 = EOCRClass_25,
    EOCRClass__26 = EOCRClass_26,
    EOCRClass__27 = EOCRClass_27,
    EOCRClass__28 = EOCRClass_28,
    EOCRClass__29 = EOCRClass_29,
    EOCRClass__30 = EOCRClass_30,
    // NOLINTEND(bugprone-reserved-identifier)
    EOCRClass_AllClasses = 0x7FFFFFFFu
};

/// Reads printed characters by comparing each with the patterns of a font that it has learnt.
///
/// A reading has three steps. BuildObjects thresholds the image and takes its connected objects of ink;
/// FindAllChars makes characters of them by the size, spacing and filter settings; Recognize does both and compares
/// each character, sampled on a grid of PatternWidth x PatternHeight cells, with the patterns of the allowed classes.
/// Character boxes are in the coordinates of the top image.
class EOCR
{
public:
    EOCR();
    ~EOCR();
    EOCR(const EOCR&) = delete;
    EOCR& operator=(const EOCR&) = delete;

    /// @name Segmentation
    /// Sizes are in pixels; a negative one throws EError_Parameter1OutOfRange. So does a number that names no value of
    /// an enumeration.
    /// @{
    EOCRColor GetTextColor() const { return m_settings.textColor; }
    void SetTextColor(EOCRColor color);

    /// The threshold: a level 0 to 255 or an EThresholdMode, the minimum residue by default. Setting it also makes it
    /// the last level. Anything else throws EError_Parameter1OutOfRange.
    int GetThreshold() const { return m_settings.threshold; }
    void SetThreshold(int threshold);

    /// The fraction of the relative threshold mode, 0 to 1; any other throws EError_Parameter1OutOfRange.
    float GetRelativeThreshold() const { return m_settings.relativeThreshold; }
    void SetRelativeThreshold(float fraction);

    /// The level of the last segmentation, or the threshold that was set since.
    int GetThresholdLevel() const { return m_lastLevel; }

    /// The smallest and the largest box of a character, in pixels.
    int GetMinCharWidth() const { return m_settings.minCharWidth; }
    void SetMinCharWidth(int width);
    int GetMaxCharWidth() const { return m_settings.maxCharWidth; }
    void SetMaxCharWidth(int width);
    int GetMinCharHeight() const { return m_settings.minCharHeight; }
    void SetMinCharHeight(int height);
    int GetMaxCharHeight() const { return m_settings.maxCharHeight; }
    void SetMaxCharHeight(int height);

    /// Pieces closer than this, both across and down, are one character when they are repasted.
    int GetCharSpacing() const { return m_settings.charSpacing; }
    void SetCharSpacing(int spacing);

    /// Objects of fewer pixels are noise.
    int GetNoiseArea() const { return m_settings.noiseArea; }
    void SetNoiseArea(int area);

    /// Whether the pieces of a character are pasted back together, by CharSpacing.
    ESegmentationMode GetSegmentationMode() const { return m_settings.segmentationMode; }
    void SetSegmentationMode(ESegmentationMode mode);

    /// A box wider than the maximum is cut into as many characters as it needs, separated by RelativeSpacing times
    /// their width. A negative spacing throws EError_Parameter1OutOfRange.
    bool GetCutLargeChars() const { return m_settings.cutLargeChars; }
    void SetCutLargeChars(bool cut) { m_settings.cutLargeChars = cut; }
    float GetRelativeSpacing() const { return m_settings.relativeSpacing; }
    void SetRelativeSpacing(float fraction);

    /// A character below either minimum is dropped, and not only one below both.
    bool GetRemoveNarrowOrFlat() const { return m_settings.removeNarrowOrFlat; }
    void SetRemoveNarrowOrFlat(bool remove) { m_settings.removeNarrowOrFlat = remove; }

    /// Objects that touch the edge of the ROI are dropped.
    bool GetRemoveBorder() const { return m_settings.removeBorder; }
    void SetRemoveBorder(bool remove) { m_settings.removeBorder = remove; }
    /// @}

    /// @name Matching
    /// @{

    /// Adds a quarter of the absolute logarithm of the ratio of the two boxes' aspect ratios to the error.
    bool GetCompareAspectRatio() const { return m_settings.compareAspectRatio; }
    void SetCompareAspectRatio(bool compare) { m_settings.compareAspectRatio = compare; }
    EMatchingMode GetMatchingMode() const { return m_settings.matchingMode; }
    void SetMatchingMode(EMatchingMode mode);
    EShiftingMode GetShiftingMode() const { return m_settings.shiftingMode; }
    void SetShiftingMode(EShiftingMode mode);

    /// The whole pixels by which a box is moved in each direction to find the best fit.
    int GetShiftXTolerance() const { return m_settings.shiftXTolerance; }
    void SetShiftXTolerance(int pixels);
    int GetShiftYTolerance() const { return m_settings.shiftYTolerance; }
    void SetShiftYTolerance(int pixels);
    /// @}

    /// @name Reading
    /// Each throws EError_NullPointer, EError_NoImageAncestor for a ROI without a parent that is no image,
    /// EError_NoImageMemory or EError_RoiOutsideImage.
    /// @{

    /// Takes the eight-connected objects of ink, at the level that the threshold gives on the ROI.
    void BuildObjects(const EROIBW8* roi);

    /// Makes characters of the last objects, in reading order: lines from top to bottom, each from left to right.
    /// The ROI gives the edge for RemoveBorder.
    void FindAllChars(const EROIBW8* roi);

    /// Segments the ROI and reads at most `maxChars` characters, each the best pattern of the class set. A character
    /// without any pattern of its classes reads "?". Throws EError_CharacterCodeOutOfRange for a best pattern whose
    /// code is no character.
    std::string Recognize(const EROIBW8* roi, int maxChars, uint32_t classes = EOCRClass_AllClasses);

    /// The same, with the class set of position i taken from classes[i]; at most `maxChars` and as many characters as
    /// there are sets.
    std::string Recognize(const EROIBW8* roi, int maxChars, const std::vector<unsigned int>& classes);

    /// Another name for Recognize with a class set for each position.
    std::string RecognizeClasses(const EROIBW8* roi, int maxChars, const std::vector<unsigned int>& classes)
    {
        return Recognize(roi, maxChars, classes);
    }
    /// @}

    /// @name Found characters
    /// @{
    /// The characters of the last FindAllChars or Recognize.
    int GetNumChars() const { return static_cast<int>(m_chars.size()); }

    /// The box, in pixels of the top image. These throw EError_ParametersOutOfRange for an index out of range.
    int GetCharWidth(int index) const;
    int GetCharHeight(int index) const;
    int GetCharLeft(int index) const;
    int GetCharTop(int index) const;
    int GetCharRight(int index) const;
    int GetCharBottom(int index) const;

    /// The left and the top of the box; -1 for an index out of range.
    int GetCharOrgX(int index) const;
    int GetCharOrgY(int index) const;

    /// The best and the second best pattern of the last reading, the second with another code. A candidate that is
    /// missing has the code 0 and the error -1. Out of range, the codes are 0 and the errors -1, except that
    /// GetSecondCharCode throws EError_ParametersOutOfRange.
    int GetFirstCharCode(int index) const;
    float GetFirstCharError(int index) const;
    int GetSecondCharCode(int index) const;
    float GetSecondCharError(int index) const;

    /// 100 (1 - first error / second error); 100 without a second candidate, 0 without any. -1 out of range.
    float GetCharConfidence(int index) const;

    /// Whether a point (x, y) lies in a box, where the box is moved by the pan, scaled by the zooms and rounded
    /// outwards. Gives the first such character in `index`, or -1. A zoomY of 0 means zoomX.
    bool HitChars(int x, int y, int& index, float zoomX = 1, float zoomY = 0, float panX = 0, float panY = 0) const;

    /// Outlines the box of a character with the current pen. Throws EError_ParametersOutOfRange, or EError_NullPointer
    /// for a null adapter.
    void DrawChar(EDrawAdapter* adapter, int index, float zoomX = 1, float zoomY = 0, float panX = 0,
                  float panY = 0) const;
    /// @}

    /// @name The font
    /// @{

    /// Sets the pattern size and removes every pattern. Throws EError_Parameter1OutOfRange or
    /// EError_Parameter2OutOfRange for a size below 1.
    void NewFont(int patternWidth, int patternHeight);

    /// The cells of every pattern across and down; 5 x 9 by default.
    int GetPatternWidth() const { return m_settings.patternWidth; }
    int GetPatternHeight() const { return m_settings.patternHeight; }

    /// Adds a pattern of a found character. It is thresholded at the last level when `useLastLevel` is set and a
    /// segmentation was done, else at the level that the threshold gives now. Throws EError_Parameter1OutOfRange for a
    /// ROI other than the one segmented, EError_Parameter2OutOfRange for an index out of range,
    /// EError_CharacterCodeOutOfRange for a code that is no character (see kLowestCharacterCode) and
    /// EError_CharacterTooSmall for a character narrower or lower than the pattern.
    void LearnPattern(const EROIBW8* roi, int index, int code, uint32_t classes, bool useLastLevel = true);

    /// The patterns of the font.
    int GetNumPatterns() const { return static_cast<int>(m_patterns.size()); }

    /// The codes of characters: a reading gives one byte for each. Code 0 would end the text where C reads it.
    static constexpr int kLowestCharacterCode = 1;
    static constexpr int kHighestCharacterCode = 255;

    /// The character code and the class set of a pattern. These throw EError_ParametersOutOfRange for an index out of
    /// range, and SetPatternCode EError_CharacterCodeOutOfRange for a code that is no character.
    int GetPatternCode(int index) const;
    void SetPatternCode(int index, int code);
    uint32_t GetPatternClass(int index) const;
    void SetPatternClass(int index, uint32_t classes);

    /// A font file holds the settings and the patterns. Reading throws EError_BadFileFormat for what is no font, or a
    /// value out of range, and EError_FileErrorWhileReading for a file cut short; then nothing changes. A font that was
    /// read drops the objects and the characters. A null serializer throws EError_NullPointer.
    void Serialize(ESerializer* serializer);

    /// Reads a font file. Throws EError_CouldNotOpenFile, or as Serialize does.
    void Load(const std::string& path);
    /// @}

    /// What a font file holds besides its patterns, with the defaults of a new reader.
    struct Settings
    {
        EOCRColor textColor = EOCRColor_WhiteOnBlack;
        int32_t minCharWidth = 16;
        int32_t maxCharWidth = 48;
        int32_t minCharHeight = 16;
        int32_t maxCharHeight = 72;
        int32_t charSpacing = 8;
        int32_t noiseArea = 20;
        ESegmentationMode segmentationMode = ESegmentationMode_RepasteObjects;
        bool cutLargeChars = false;
        float relativeSpacing = 0;
        bool removeNarrowOrFlat = false;
        bool removeBorder = true;
        bool compareAspectRatio = true;
        EMatchingMode matchingMode = EMatchingMode_Rms;
        EShiftingMode shiftingMode = EShiftingMode_Text;
        int32_t shiftXTolerance = 0;
        int32_t shiftYTolerance = 0;
        int32_t threshold = -4; // EThresholdMode_MinResidue
        float relativeThreshold = 0.5f;
        int32_t patternWidth = 5;
        int32_t patternHeight = 9;
    };

    /// A learnt character: the share of ink in each cell of its box, 0 to 255, row by row.
    struct Pattern
    {
        int32_t code = 0;
        uint32_t classes = 0;
        int32_t width = 0; ///< Of the box it was learnt from.
        int32_t height = 0;
        std::vector<uint8_t> cells;
    };

    /// A box, with its corners included. Pixels of the top image.
    struct Box
    {
        int left = 0;
        int top = 0;
        int right = -1;
        int bottom = -1;

        /// In pixels, corners included.
        int Width() const { return right - left + 1; }
        int Height() const { return bottom - top + 1; }
        friend bool operator==(const Box&, const Box&) = default;
    };

    /// A pattern that a character was compared with: its code and the error, -1 if there is none.
    struct Candidate
    {
        int code = 0;
        float error = -1;
    };

    /// A character of the last reading.
    struct FoundChar
    {
        Box box;
        Candidate first;
        Candidate second;
        float confidence = 0;
    };

private:
    const FoundChar& CheckedChar(int index) const;
    Pattern& CheckedPattern(int index);
    /// Throws EError_CharacterCodeOutOfRange, with a message, for a code that is no character.
    static void CheckCharacterCode(int code);
    const Pattern& CheckedPattern(int index) const;
    std::string ReadChars(const EROIBW8* roi, int count, const std::vector<uint32_t>& classes);

    Settings m_settings;
    std::vector<Pattern> m_patterns;
    std::vector<Box> m_objects; ///< Of the last BuildObjects, with their areas beside.
    std::vector<int> m_objectAreas;
    std::vector<FoundChar> m_chars;
    int m_lastLevel = -4;
    bool m_segmented = false;
    /// Where the last BuildObjects looked: the found characters lie there.
    struct Place
    {
        const EBaseROI* image = nullptr;
        int left = 0, top = 0, width = 0, height = 0;
        bool operator==(const Place&) const = default;
    } m_segmentedPlace;
    static Place PlaceOf(const EROIBW8& roi);
};

} // namespace Veltrane::Ambrix
