#pragma once

#include "controls/Controls.h"
#include "documents/DisplayModes.h"
#include "imaging/statistics/AutoThreshold.h"

#include <algorithm>
#include <iterator>

// The threshold choices that the threshold page and the threshold selection dialog both offer, in one order.

namespace Veltrane::TalvekStudio
{

/// A level that the user types, beside the library's automatic modes, which are all below it.
inline constexpr int kAbsoluteThresholdMode = -2;

/// In the order of the mode radio buttons.
inline constexpr int kThresholdModes[] = {kAbsoluteThresholdMode, Ambrix::EThresholdMode_Relative,
                                          Ambrix::EThresholdMode_MinResidue, Ambrix::EThresholdMode_MaxEntropy,
                                          Ambrix::EThresholdMode_Isodata};

/// In the order of the radio buttons for the pixels above and below the threshold.
inline constexpr ThresholdColor kThresholdAboveColors[] = {ThresholdColor::White, ThresholdColor::Reddish,
                                                           ThresholdColor::Gray};
inline constexpr ThresholdColor kThresholdBelowColors[] = {ThresholdColor::Black, ThresholdColor::Bluish,
                                                           ThresholdColor::Gray};

/// The radio button of a mode, or the count of modes where the mode is none of them.
inline int ThresholdModeIndex(int mode)
{
    return static_cast<int>(std::ranges::find(kThresholdModes, mode) - std::begin(kThresholdModes));
}

/// The tool tips of the mode buttons and of the colours above and below the threshold.
inline void SetThresholdToolTips(Ui::RadioGroup& modes, Ui::RadioGroup& above, Ui::RadioGroup& below)
{
    modes.SetToolTips({"Absolute threshold", "Relative threshold", "Use Minimum Residue method to calculate threshold",
                       "Use Maximum Entropy method to calculate threshold",
                       "Use Iso-data method to calculate threshold"});
    above.SetToolTips({"Pixels above or on threshold are white", "Pixels above or on threshold are reddish",
                       "Pixels above or on threshold are unchanged"});
    below.SetToolTips({"Pixels below threshold are black", "Pixels below threshold are bluish",
                       "Pixels below threshold are unchanged"});
}

} // namespace Veltrane::TalvekStudio
