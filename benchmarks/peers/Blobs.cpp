#include "Benchmark.h"
#include "blob/Blob.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::Benchmarks;

namespace
{

constexpr int kCell = 14, kThreshold = 128;

/// Rows of small bright ellipses, 146 in each of 2048 columns, that do not touch.
EImageBW8 Grains(int width, int height)
{
    const EImageBW8 scene(width, height);
    cv::Mat pixels = AsMat(scene);
    cv::RNG random(1);
    random.fill(pixels, cv::RNG::NORMAL, 60, 8);
    for (int y = kCell / 2; y + kCell / 2 <= height; y += kCell)
        for (int x = kCell / 2; x + kCell / 2 <= width; x += kCell)
            cv::ellipse(pixels, {x, y}, {random.uniform(2, 6), random.uniform(2, 6)}, random.uniform(0, 180), 0, 360,
                        random.uniform(170, 240), cv::FILLED);
    return scene;
}

/// A scene and all its objects.
struct Analysis
{
    EImageBW8 scene;
    EImageEncoder encoder;
    ECodedImage2 coded;
    EObjectSelection selection;

    explicit Analysis(int width, int height) : scene(Grains(width, height))
    {
        encoder.GetGrayscaleSingleThresholdSegmenter().SetAbsoluteThreshold(kThreshold);
        Encode();
    }

    void Encode()
    {
        encoder.Encode(scene, coded);
        selection.Clear();
        selection.AddObjects(coded);
    }

    /// The sum of every area, centre and box.
    double Measure() const
    {
        double sum = 0;
        for (uint32_t i = 0; i < selection.GetElementCount(); ++i)
        {
            const ECodedElement& element = *selection.GetElement(i);
            const auto [left, top, right, bottom] = element.Limits();
            sum += double(element.Area()) + element.GravityCenterX() + element.GravityCenterY() + left + top +
                   (right - left + 1) + (bottom - top + 1);
        }
        return sum;
    }
};

void CompareMeasuring(Bench& bench)
{
    Analysis analysis(bench.grey.GetWidth(), bench.grey.GetHeight());
    double ours = 0;
    cv::Mat binary, labels, boxes, centers;
    bench.Compare(
        [&] {
            analysis.Encode();
            ours = analysis.Measure();
        },
        [&] {
            cv::threshold(AsMat(analysis.scene), binary, kThreshold - 1, 255, cv::THRESH_BINARY);
            cv::connectedComponentsWithStats(binary, labels, boxes, centers);
        },
        [&] {
            // The peer's first row is the background, and its centres lie half a pixel up and to the left.
            const cv::Range objects(1, boxes.rows);
            const double theirs =
                cv::sum(boxes.rowRange(objects))[0] + cv::sum(centers.rowRange(objects))[0] + objects.size();
            return int(analysis.selection.GetElementCount()) == objects.size() && std::abs(ours - theirs) < 1;
        });
}

/// Here the peer is the same step on a tenth of the objects, so a ratio of 10 is linear growth.
Case Growth(const std::string& name, void (*step)(Analysis&))
{
    return {"blob/tenfold_" + name, [step](Bench& bench) {
                Analysis many(bench.grey.GetWidth(), 140 * kCell), few(bench.grey.GetWidth(), 14 * kCell);
                bench.Compare([&] { step(many); }, [&] { step(few); },
                              [&] {
                                  return many.coded.GetLayer(1)->GetElementCount() ==
                                         10 * few.coded.GetLayer(1)->GetElementCount();
                              });
            }};
}

template <ERectangleMode mode>
void SelectByRectangle(Analysis& analysis)
{
    analysis.selection.Clear();
    analysis.selection.AddObjectsUsingRectangle(analysis.coded, 0, 0, 71 * kCell + kCell / 2,
                                                analysis.scene.GetHeight(), mode);
}

void SelectByArea(Analysis& analysis)
{
    analysis.selection.AddObjectsUsingUnsignedIntegerFeature(analysis.coded, EFeature_Area, 20,
                                                             ESingleThresholdMode_Greater);
    analysis.selection.RemoveUsingUnsignedIntegerFeature(EFeature_Area, 50, ESingleThresholdMode_Greater);
}

void SortTwice(Analysis& analysis)
{
    analysis.selection.Sort(EFeature_Area);
    analysis.selection.Sort(EFeature_GravityCenterX);
}

const Cases cases = {
    {"blob/encode_and_measure", CompareMeasuring},
    Growth("encode", [](Analysis& analysis) { analysis.Encode(); }),
    Growth("index", [](Analysis& analysis) { analysis.Measure(); }),
    Growth("inside", SelectByRectangle<ERectangleMode_EntirelyInside>),
    Growth("outside", SelectByRectangle<ERectangleMode_EntirelyOutside>),
    Growth("inside_or_border", SelectByRectangle<ERectangleMode_InsideOrOnBorder>),
    Growth("outside_or_border", SelectByRectangle<ERectangleMode_OutsideOrOnBorder>),
    Growth("border", SelectByRectangle<ERectangleMode_OnBorder>),
    Growth("feature", SelectByArea),
    Growth("sort", SortTwice),
};

} // namespace
