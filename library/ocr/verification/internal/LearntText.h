#pragma once

#include "matching/EMatcher.h"
#include "ocr/verification/EOCVItems.h"

#include <vector>

namespace Veltrane::Ambrix::OCV_Internals
{

/// What learning keeps of a character.
struct LearntChar
{
    EOCVBox box;   ///< As learnt.
    EOCVBox patch; ///< The box with a margin: the grey patch that is correlated.
    EMatcher matcher;
    float x = 0; ///< Where its matcher finds it in the pattern, in the coordinates of the top image.
    float y = 0;
    int inkArea = 0;
};

/// What learning keeps of a text.
struct LearntText
{
    EOCVText text; ///< As learnt.
    EOCVBox patch;
    EMatcher matcher;
    float x = 0;
    float y = 0;
    std::vector<LearntChar> chars;
    std::vector<EOCVChar> templateChars; ///< As learnt.
};

struct InspectionSettings
{
    int level = 0;
    EOCVInk ink = EOCVInk_Dark;
    int shiftTolerance = 0;
    float angleTolerance = 0; ///< In the current unit, which the matchers read and give.
    float maxPositionError = 0;
    float maxAreaDeviation = 0;
    float minCorrelation = 0;
};

/// The level of a threshold or an EThresholdMode, for a ROI. Ink is at or below it when it is dark, above it when it
/// is light.
int InkLevel(const EROIBW8& roi, uint32_t threshold);

/// The ink pixels in a box of the top image, of which those outside `area` do not count.
int CountInk(const EROIBW8& roi, const EOCVBox& area, const EOCVBox& box, int level, EOCVInk ink);

/// Throws as EMatcher::LearnPattern does.
LearntText LearnText(const EROIBW8& pattern, const EOCVBox& area, const EOCVText& text,
                     const std::vector<const EOCVChar*>& chars, int level, EOCVInk ink);

/// Finds the text and judges its characters, which it appends to `chars` with their text's index.
EOCVText InspectText(const EROIBW8& print, LearntText& text, const InspectionSettings& settings, int textIndex,
                     std::vector<EOCVChar>& chars);

} // namespace Veltrane::Ambrix::OCV_Internals
