#include "Benchmark.h"
#include "blob/Blob.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::Benchmarks;

namespace
{

constexpr int kCell = 14, kThreshold = 128;

/// About half the scene, ending in the middle of a column of grains.
constexpr int kSelectedWidth = 71 * kCell + kCell / 2;

/// Small bright ellipses on noise, one in each square cell: 21,316 in 2048 x 2048 pixels.
EImageBW8 Grains(int width, int height)
{
    EImageBW8 scene(width, height);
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
struct LayerAnalysis
{
    EImageBW8 scene;
    EImageEncoder encoder;
    ECodedImage2 coded;
    EObjectSelection selection;

    LayerAnalysis(int width, int height) : scene(Grains(width, height))
    {
        encoder.GetGrayscaleSingleThresholdSegmenter().SetAbsoluteThreshold(kThreshold);
        Encode();
    }

    int ObjectCount() const { return static_cast<int>(coded.GetLayer(1)->GetElementCount()); }

    void Encode()
    {
        encoder.Encode(scene, coded);
        selection.Clear();
        selection.AddObjects(coded);
    }

    /// The sum of every area, centre and box, in pixel indices.
    double Measure() const
    {
        double sum = 0;
        for (uint32_t i = 0; i < selection.GetElementCount(); ++i)
        {
            const ECodedElement& element = *selection.GetElement(i);
            const auto [left, top, right, bottom] = element.Limits();
            sum += double(element.Area()) + (element.GravityCenterX() - 0.5) + (element.GravityCenterY() - 0.5) + left +
                   top + (right - left + 1) + (bottom - top + 1);
        }
        return sum;
    }
};

/// The same, with the older coded image.
struct ClassicAnalysis
{
    EImageBW8 scene;
    ECodedImage coded;

    ClassicAnalysis(int width, int height) : scene(Grains(width, height))
    {
        coded.SetThreshold(kThreshold - 1);
        coded.SetMaxObjects(width * height);
        Encode();
    }

    int ObjectCount() const { return coded.ObjectCount(); }

    void Encode()
    {
        coded.BuildObjects(&scene);
        coded.AnalyseObjects(Feature_Area, Feature_GravityCenterX, Feature_GravityCenterY, Feature_BoundingBoxCenterX,
                             Feature_BoundingBoxCenterY, Feature_BoundingBoxWidth, Feature_BoundingBoxHeight);
    }

    double Measure() const
    {
        double sum = 0;
        for (int i = 0; i < ObjectCount(); ++i)
        {
            const ECodedImageObject* object = coded.ObjectAt(i);
            const auto read = [&](EObjectFeature feature) { return double{coded.ObjectFloatFeature(feature, object)}; };
            const double width = read(Feature_BoundingBoxWidth), height = read(Feature_BoundingBoxHeight);
            const double left = read(Feature_BoundingBoxCenterX) - (width - 1) / 2;
            const double top = read(Feature_BoundingBoxCenterY) - (height - 1) / 2;
            sum += coded.ObjectIntFeature(Feature_Area, object) + read(Feature_GravityCenterX) +
                   read(Feature_GravityCenterY) + left + top + width + height;
        }
        return sum;
    }
};

template <class Analysis>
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
            // The peer's first row is the background.
            const cv::Range objects(1, boxes.rows);
            const double theirs = cv::sum(boxes.rowRange(objects))[0] + cv::sum(centers.rowRange(objects))[0];
            return analysis.ObjectCount() == objects.size() && std::abs(ours - theirs) < 1;
        });
}

/// Here the peer is the same step on a tenth of the objects, so a ratio of 10 is linear growth.
template <class Analysis = LayerAnalysis>
Case Growth(const std::string& name, void (*step)(std::type_identity_t<Analysis>&))
{
    return {"blob/tenfold_" + name, [step](Bench& bench) {
                Analysis many(bench.grey.GetWidth(), 140 * kCell), few(bench.grey.GetWidth(), 14 * kCell);
                bench.Compare([&] { step(many); }, [&] { step(few); },
                              [&] { return many.ObjectCount() == 10 * few.ObjectCount(); });
            }};
}

template <ERectangleMode mode>
void SelectByRectangle(LayerAnalysis& analysis)
{
    analysis.selection.Clear();
    analysis.selection.AddObjectsUsingRectangle(analysis.coded, 0, 0, kSelectedWidth, analysis.scene.GetHeight(), mode);
}

void SelectByArea(LayerAnalysis& analysis)
{
    analysis.selection.AddObjectsUsingUnsignedIntegerFeature(analysis.coded, EFeature_Area, 20,
                                                             ESingleThresholdMode_Greater);
    analysis.selection.RemoveUsingUnsignedIntegerFeature(EFeature_Area, 50, ESingleThresholdMode_Greater);
}

void SortTwice(LayerAnalysis& analysis)
{
    analysis.selection.Sort(EFeature_Area);
    analysis.selection.Sort(EFeature_GravityCenterX);
}

void SelectClassic(ClassicAnalysis& analysis)
{
    ECodedImage& coded = analysis.coded;
    for (int filter = ERectangleFilter_SelectInside; filter <= ERectangleFilter_UnselectNotInside; ++filter)
        coded.SelectObjectsInRectangle(0, 0, kSelectedWidth, analysis.scene.GetHeight(), ERectangleFilter(filter));
    coded.FilterObjectsByFeature(Feature_Area, 20, 50, EFeatureFilter_SelectInRange);
    for (int number = 0; number < coded.ObjectCount(); ++number)
        coded.SelectObjectByNumber(number);
}

const Cases cases = {
    {"blob/encode_and_measure", CompareMeasuring<LayerAnalysis>},
    {"blob/classic_encode_and_measure", CompareMeasuring<ClassicAnalysis>},
    Growth("encode", [](LayerAnalysis& analysis) { analysis.Encode(); }),
    Growth("index", [](LayerAnalysis& analysis) { analysis.Measure(); }),
    Growth("inside", SelectByRectangle<ERectangleMode_EntirelyInside>),
    Growth("outside", SelectByRectangle<ERectangleMode_EntirelyOutside>),
    Growth("inside_or_border", SelectByRectangle<ERectangleMode_InsideOrOnBorder>),
    Growth("outside_or_border", SelectByRectangle<ERectangleMode_OutsideOrOnBorder>),
    Growth("border", SelectByRectangle<ERectangleMode_OnBorder>),
    Growth("feature", SelectByArea),
    Growth("sort", SortTwice),
    Growth<ClassicAnalysis>("classic_encode", [](ClassicAnalysis& analysis) { analysis.Encode(); }),
    Growth<ClassicAnalysis>("classic_index", [](ClassicAnalysis& analysis) { analysis.Measure(); }),
    Growth<ClassicAnalysis>("classic_select", SelectClassic),
};

} // namespace
