#pragma once

#include "core/EImage.h"

#include <opencv2/core.hpp>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// A group of cases is one file:
//
//     const Cases cases = {
//         {"filter/median", Input::Photo,
//          [](const EImageBW8& scene) -> Run {
//              auto ours = std::make_shared<EImageBW8>(scene.GetWidth(), scene.GetHeight());
//              return [&scene, ours] { ZarnImage::Median(&scene, ours.get()); };
//          },
//          [](const EImageBW8& scene) -> Run { ... the peer ... }},
//     };
//
// What a case prepares (a learnt model, a table, a destination) is made before the memory is measured; what a call
// allocates counts.

namespace Veltrane::Scale
{

enum class Input
{
    Photo, ///< The circuit board, scaled to the size.
    Noise  ///< Uniform levels, where a search finds nothing and tries everywhere.
};

/// One call of the operation.
using Run = std::function<void()>;

/// Gets the run ready for a scene, which stays alive and unchanged while the run is used.
using Prepare = std::function<Run(const Ambrix::EImageBW8& scene)>;

struct Case
{
    std::string name; ///< "group/operation", without blanks.
    Input input;
    Prepare ours;
    Prepare peer;        ///< Empty where no peer is installed.
    int calls = 0;       ///< 0: up to eleven, while they take less than a few seconds.
    bool isLong = false; ///< Run only on request: it takes minutes and gigabytes at the largest size.
};

/// Registers cases when the program starts.
struct Cases
{
    Cases(std::initializer_list<Case> cases);
};

const std::vector<Case>& AllCases();

/// The same pixels, as the peer sees them.
cv::Mat AsMat(const Ambrix::EBaseROI& roi);

/// A copy of the scene's rows without padding, for peers that want them so.
std::vector<unsigned char> PackedPixels(const Ambrix::EROIBW8& image);

} // namespace Veltrane::Scale
