#pragma once

#include "core/Pixels.h"

#include <functional>

namespace Veltrane::TalvekStudio
{

class PkvImgDoc;

/// Where the threshold windows plug into the image views. A window fills its entry while it takes part, and empties it
/// before it goes. Colours and levels are picked by a left click, at 1:1 only.
struct ThresholdTargets
{
    /// @name The colour under a click on a colour image in colour-threshold mode goes to the first of these
    /// @{

    /// Returns false to refuse the colour.
    std::function<bool(Ambrix::EC24)> colorThreshold;

    /// Only while ThresholdPreview::colorMode is set.
    std::function<void(Ambrix::EC24)> colorPick;
    /// @}

    /// @name The level under a click on a grey image with threshold display goes to the first of these
    /// @{
    std::function<void(int level)> thresholdPage;

    /// Threshold selection dialogs, only while ThresholdPreview::grayDisplay is set: that of the verification window in
    /// its picking state, and any other.
    std::function<void(int level)> verificationSelection;
    std::function<void(int level)> selection;
    /// @}

    /// The document that ThresholdPreview::windowPreview applies to: the threshold page's source.
    std::function<const PkvImgDoc*()> previewSource;
};

inline ThresholdTargets& GetThresholdTargets()
{
    static ThresholdTargets targets;
    return targets;
}

} // namespace Veltrane::TalvekStudio
