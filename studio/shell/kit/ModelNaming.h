#pragma once

#include <optional>

namespace Veltrane::Ambrix
{
class EShape;
}

namespace Veltrane::TalvekStudio
{

/// Names, and declares in the script, the unnamed gauges, frame shapes and world shapes of a model that has just been
/// loaded. A world shape's name also goes to the world-shape window in that slot.
///
/// Unless `automatic` says, the user is asked at an unnamed shape whether to number the shapes or to name each by hand.
/// The answer holds for that shape and those below it.
void NameModelShapes(Ambrix::EShape* shape, int worldSlot, std::optional<bool> automatic = {});

} // namespace Veltrane::TalvekStudio
