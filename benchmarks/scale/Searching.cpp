#include "Scale.h"

#include "blob/Blob.h"
#include "finding/EPatternFinder.h"
#include "matching/EMatcher.h"

#include <opencv2/imgproc.hpp>

#include <memory>

namespace Veltrane::Scale
{
namespace
{

using namespace Ambrix;

constexpr int kPatternSide = 128;
constexpr int kThreshold = 128;

/// The middle of the scene, which is then found at least once.
EImageBW8 CutPattern(const EImageBW8& scene)
{
    EImageBW8 pattern(kPatternSide, kPatternSide);
    const cv::Rect middle((scene.GetWidth() - kPatternSide) / 2, (scene.GetHeight() - kPatternSide) / 2, kPatternSide,
                          kPatternSide);
    AsMat(scene)(middle).copyTo(AsMat(pattern));
    return pattern;
}

Prepare Finding(float angleTolerance)
{
    return [angleTolerance](const EImageBW8& scene) -> Run {
        auto finder = std::make_shared<EPatternFinder>();
        finder->SetAngleTolerance(angleTolerance);
        const EImageBW8 pattern = CutPattern(scene);
        finder->Learn(&pattern);
        return [&scene, finder] { finder->Find(&scene); };
    };
}

Run Matching(const EImageBW8& scene)
{
    auto matcher = std::make_shared<EMatcher>();
    const EImageBW8 pattern = CutPattern(scene);
    matcher->LearnPattern(&pattern);
    return [&scene, matcher] { matcher->Match(&scene); };
}

Run PeerMatching(const EImageBW8& scene)
{
    auto pattern = std::make_shared<EImageBW8>(CutPattern(scene));
    return [&scene, pattern] {
        cv::Mat scores;
        cv::matchTemplate(AsMat(scene), AsMat(*pattern), scores, cv::TM_CCOEFF_NORMED);
    };
}

/// Every white object, with its features at hand for a selection.
struct BlobAnalysis
{
    EImageEncoder encoder;
    ECodedImage2 coded;
    EObjectSelection selection;
};

Run Blobs(const EImageBW8& scene)
{
    auto analysis = std::make_shared<BlobAnalysis>();
    analysis->encoder.GetGrayscaleSingleThresholdSegmenter().SetAbsoluteThreshold(kThreshold);
    return [&scene, analysis] {
        analysis->encoder.Encode(scene, analysis->coded);
        analysis->selection.Clear();
        analysis->selection.AddObjects(analysis->coded);
    };
}

/// Labels and the area, box and centre of each object, as the peer gives them.
Run PeerBlobs(const EImageBW8& scene)
{
    return [&scene] {
        cv::Mat binary, labels, boxes, centres;
        cv::threshold(AsMat(scene), binary, kThreshold - 1, 255, cv::THRESH_BINARY);
        cv::connectedComponentsWithStats(binary, labels, boxes, centres);
    };
}

constexpr int kBlobCalls = 5;

const Cases cases = {
    {"finder/full-turn", Input::Photo, Finding(180), {}},
    {"finder/translation", Input::Photo, Finding(0), {}},
    {"matcher/translation", Input::Photo, Matching, PeerMatching},
    {"blob/noise", Input::Noise, Blobs, PeerBlobs, kBlobCalls},
};

} // namespace
} // namespace Veltrane::Scale
