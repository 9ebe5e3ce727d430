#include "blob/classic/internal/ObjectFeatures.h"

#include "blob/classic/MinimumWidthBox.h"
#include "core/Zarn.h"
#include "core/engine/Checks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

namespace Veltrane::Ambrix::ClassicBlob
{
namespace
{

/// The object that is being measured.
struct Subject
{
    const ECodedImageObject& object;
    const EROIBW8* roi;
    FeretDirection direction;
    FeatureStore& store;

    /// A feature that this one builds on.
    float operator[](EObjectFeature feature) const { return static_cast<float>(*store(feature, object.ObjectNumber)); }
};

/// The values of a group of features, in the order of their codes.
using Values = std::array<double, 5>;

struct Range
{
    int64_t lowest = INT64_MAX;
    int64_t highest = INT64_MIN;

    void Include(int64_t value)
    {
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    double Sum() const { return static_cast<double>(lowest + highest); }
    double Count() const { return static_cast<double>(highest - lowest + 1); }
};

double Area(const ECodedImageObject& object)
{
    int area = 0;
    for (const ECodedImageRun& run : object)
        area += run.Length;
    return area;
}

Values LargestRun(const Subject& subject)
{
    int longest = 0;
    for (const ECodedImageRun& run : subject.object)
        longest = std::max(longest, run.Length);
    return {double(longest)};
}

Values GravityCenterX(const Subject& subject)
{
    int64_t twiceTheSum = 0;
    for (const ECodedImageRun& run : subject.object)
        twiceTheSum += int64_t{run.Length} * (run.X + run.LastX());
    return {double(twiceTheSum) / (2 * Area(subject.object))};
}

Values GravityCenterY(const Subject& subject)
{
    int64_t sum = 0;
    for (const ECodedImageRun& run : subject.object)
        sum += int64_t{run.Length} * run.Y;
    return {double(sum) / Area(subject.object)};
}

/// Centre, width and height of the box along the integer direction (cosine, sine), whose length is 1 / scale.
/// Width and height count one more of these scaled units than lie between the extremes.
Values FeretBox(const ECodedImageObject& object, int64_t cosine, int64_t sine, double scale)
{
    Range along, across;
    for (const ECodedImageRun& run : object)
    {
        for (const int x : {run.X, run.LastX()})
        {
            along.Include(x * cosine - run.Y * sine);
            across.Include(x * sine + run.Y * cosine);
        }
    }
    const double toCenter = 0.5 * scale * scale;
    return {(along.Sum() * double(cosine) + across.Sum() * double(sine)) * toCenter,
            (across.Sum() * double(cosine) - along.Sum() * double(sine)) * toCenter, along.Count() * scale,
            across.Count() * scale};
}

// 169 / 408 is the tangent of 22.5 degrees.
constexpr int kCosine22 = 408;
constexpr int kSine22 = 169;
constexpr double kScale22 = 0.002264409f;
constexpr double kScale45 = 0.70710677f;

Values FeretBoxAtTheAngle(const Subject& subject)
{
    return FeretBox(subject.object, subject.direction.cosine, subject.direction.sine, 1.0 / FeretDirection::kUnit);
}

Values SigmaYY(const Subject& subject)
{
    const float centerY = subject[Feature_GravityCenterY];
    float sum = 0;
    for (const ECodedImageRun& run : subject.object)
        sum += float(run.Length) * (float(run.Y) - centerY) * (float(run.Y) - centerY);
    return {sum / float(Area(subject.object))};
}

Values SigmaXX(const Subject& subject)
{
    Range columns;
    for (const ECodedImageRun& run : subject.object)
    {
        columns.Include(run.X);
        columns.Include(run.LastX());
    }

    // How the number of pixels changes from one column to the next.
    std::vector<int> steps(columns.highest - columns.lowest + 2);
    for (const ECodedImageRun& run : subject.object)
    {
        ++steps[run.X - columns.lowest];
        --steps[run.X + run.Length - columns.lowest];
    }

    const float centerX = subject[Feature_GravityCenterX];
    float sum = 0;
    int pixels = 0;
    for (int64_t x = columns.lowest; x <= columns.highest; ++x)
    {
        pixels += steps[x - columns.lowest];
        sum += (float(x) - centerX) * (float(x) - centerX) * float(pixels);
    }
    return {sum / float(Area(subject.object))};
}

Values SigmaXY(const Subject& subject)
{
    const float centerX = subject[Feature_GravityCenterX], centerY = subject[Feature_GravityCenterY];
    float sum = 0;
    for (const ECodedImageRun& run : subject.object)
        sum += float(run.Length) * (float(run.Y) - centerY) * (float(2 * run.X + run.Length) - 2 * centerX);
    return {sum / float(2 * Area(subject.object))};
}

Values PrincipalVariances(const Subject& subject)
{
    const float xx = subject[Feature_SigmaXX], yy = subject[Feature_SigmaYY], xy = subject[Feature_SigmaXY];
    const float mean = (xx + yy) / 2, spread = std::sqrt(std::max(0.0f, mean * mean - xx * yy + xy * xy));
    return {mean + spread, std::max(0.0f, mean - spread)};
}

Values EllipseAxes(const Subject& subject)
{
    return {4 * std::sqrt(subject[Feature_SigmaMax]), 4 * std::sqrt(subject[Feature_SigmaMin])};
}

Values EllipseAngle(const Subject& subject)
{
    constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;
    const float xx = subject[Feature_SigmaXX], yy = subject[Feature_SigmaYY], xy = subject[Feature_SigmaXY];
    if (xy == 0)
        return {Zarn::FromRadians(xx < yy ? kQuarterTurn : 0)};
    return {Zarn::FromRadians(kQuarterTurn - std::atan((yy - subject[Feature_SigmaMax]) / xy))};
}

/// Calls visit(x, y, level) for the object's pixels that lie in the coded ROI; rows of earlier strips do not.
template <class Visit>
void ForEachPixel(const Subject& subject, Visit visit)
{
    if (!subject.roi)
        throw EException(EError_NoImageMemory, "The coded ROI was destroyed - Build the objects again");
    const PixelView pixels = CheckedView(subject.roi);
    for (const ECodedImageRun& run : subject.object)
        if (run.Y >= 0 && run.Y < pixels.RowCount())
            for (int x = run.X, end = std::min(run.X + run.Length, pixels.width); x < end; ++x)
                visit(x, run.Y, int64_t{pixels.At(x, run.Y)});
}

double Ratio(int64_t sum, int64_t count)
{
    return count == 0 ? 0 : double(sum) / double(count);
}

Values PixelExtremes(const Subject& subject)
{
    Range levels{INT16_MAX, 0};
    ForEachPixel(subject, [&](int, int, int64_t level) { levels.Include(level); });
    return {double(levels.lowest), double(levels.highest)};
}

Values WeightedGravityCenter(const Subject& subject)
{
    int64_t weight = 0, sumX = 0, sumY = 0;
    ForEachPixel(subject, [&](int x, int y, int64_t level) {
        weight += level;
        sumX += x * level;
        sumY += y * level;
    });
    return {Ratio(sumX, weight), Ratio(sumY, weight)};
}

Values GrayAverageAndVariance(const Subject& subject)
{
    int64_t count = 0, sum = 0, sumOfSquares = 0;
    ForEachPixel(subject, [&](int, int, int64_t level) {
        ++count;
        sum += level;
        sumOfSquares += level * level;
    });
    const double mean = Ratio(sum, count);
    return {mean, std::max(0.0, Ratio(sumOfSquares, count) - mean * mean)};
}

Values MinWidthBox(const Subject& subject)
{
    EPathVector hull;
    ConvexHull(subject.object, hull);
    const EMinimumWidthBox box = MinimumWidthBox(&hull);
    return {box.centerX, box.centerY, box.width, box.length, Zarn::FromRadians(box.angle)};
}

/// Features with consecutive codes that are computed together.
struct FeatureGroup
{
    EObjectFeature first;
    EObjectFeature last;
    Values (*compute)(const Subject&);
    std::array<EObjectFeature, 3> buildsOn = {};
    bool cached = true;
};

const FeatureGroup kGroups[] = {
    {Feature_Class, Feature_Class, [](const Subject& s) { return Values{double(s.object.Class)}; }},
    {Feature_RunCount, Feature_RunCount, [](const Subject& s) { return Values{double(s.object.RunCount)}; }},
    {Feature_Area, Feature_Area, [](const Subject& s) { return Values{Area(s.object)}; }},
    {Feature_LargestRun, Feature_LargestRun, LargestRun},
    {Feature_GravityCenterX, Feature_GravityCenterX, GravityCenterX},
    {Feature_GravityCenterY, Feature_GravityCenterY, GravityCenterY},
    {Feature_BoundingBoxCenterX, Feature_BoundingBoxHeight,
     [](const Subject& s) { return FeretBox(s.object, 1, 0, 1); }},
    {Feature_FeretBox45CenterX, Feature_FeretBox45Height,
     [](const Subject& s) { return FeretBox(s.object, 1, 1, kScale45); }},
    {Feature_FirstPixelX,
     Feature_FirstPixelY,
     [](const Subject& s) {
         return Values{double(s.object.FirstRun->X), double(s.object.FirstRun->Y)};
     },
     {},
     false},
    {Feature_PixelMin, Feature_PixelMax, PixelExtremes},
    {Feature_SigmaYY, Feature_SigmaYY, SigmaYY, {Feature_GravityCenterY}},
    {Feature_SigmaXX, Feature_SigmaXX, SigmaXX, {Feature_GravityCenterX}},
    {Feature_SigmaXY, Feature_SigmaXY, SigmaXY, {Feature_GravityCenterX, Feature_GravityCenterY}},
    {Feature_SigmaMax, Feature_SigmaMin, PrincipalVariances, {Feature_SigmaYY, Feature_SigmaXX, Feature_SigmaXY}},
    {Feature_EllipseWidth, Feature_EllipseHeight, EllipseAxes, {Feature_SigmaMax}},
    {Feature_EllipseAngle, Feature_EllipseAngle, EllipseAngle, {Feature_SigmaMax}},
    {Feature_WeightedGravityCenterX, Feature_WeightedGravityCenterY, WeightedGravityCenter},
    {Feature_PixelGrayAverage, Feature_PixelGrayAverage, GrayAverageAndVariance},
    {Feature_PixelGrayVariance,
     Feature_PixelGrayVariance,
     [](const Subject& s) { return Values{GrayAverageAndVariance(s)[1]}; },
     {Feature_PixelGrayAverage}},
    {Feature_FeretBox22CenterX, Feature_FeretBox22Height,
     [](const Subject& s) { return FeretBox(s.object, kCosine22, kSine22, kScale22); }},
    {Feature_FeretBox68CenterX, Feature_FeretBox68Height,
     [](const Subject& s) { return FeretBox(s.object, kSine22, kCosine22, kScale22); }},
    {Feature_FeretBoxCenterX, Feature_FeretBoxHeight, FeretBoxAtTheAngle},
    {Feature_MinWidthBoxCenterX, Feature_MinWidthBoxAngle, MinWidthBox, {}, false},
    {Feature_ObjectNumber, Feature_ObjectNumber,
     [](const Subject& s) { return Values{double(s.object.ObjectNumber)}; }},
};

/// Appends the corners that a walk over the sorted points leaves on its outer side, but for the last point.
template <class Iterator>
void AppendHalfHull(Iterator point, Iterator end, EPathVector& hull)
{
    const int start = hull.GetNumElements();
    for (; point != end; ++point)
    {
        for (int count = hull.GetNumElements(); count >= start + 2; hull.SetNumElements(--count))
        {
            const EPath before = hull[count - 2], corner = hull[count - 1];
            if (int64_t{corner.X - before.X} * (point->Y - corner.Y) <
                int64_t{corner.Y - before.Y} * (point->X - corner.X))
                break;
        }
        hull.AddElement(*point);
    }
    hull.SetNumElements(hull.GetNumElements() - 1);
}

} // namespace

void ComputeFeature(EObjectFeature feature, const ObjectList& objects, const EROIBW8* roi, FeretDirection direction,
                    FeatureStore& store)
{
    Check(IsKnownFeature(feature), EError_UnknownFeature);
    const FeatureGroup& group = *std::find_if(std::begin(kGroups), std::end(kGroups),
                                              [&](const FeatureGroup& each) { return feature <= each.last; });
    for (const EObjectFeature needed : group.buildsOn)
        if (needed != Feature_None)
            ComputeFeature(needed, objects, roi, direction, store);
    for (int code = group.first; code <= group.last; ++code)
        store.AllocateFeature(static_cast<EObjectFeature>(code), objects.Count());

    for (const ECodedImageObject* object = objects.First(); object && object->Selected; object = objects.Next(*object))
    {
        if (group.cached && store(group.first, object->ObjectNumber))
            continue;
        const Values values = group.compute({*object, roi, direction, store});
        for (int code = group.first; code <= group.last; ++code)
            store(code, object->ObjectNumber) = values[code - group.first];
    }
}

void ConvexHull(const ECodedImageObject& object, EPathVector& hull)
{
    // Only the two ends of a row can be corners.
    std::vector<EPath> points;
    for (const ECodedImageRun& run : object)
    {
        if (points.empty() || points.back().Y != run.Y)
            points.insert(points.end(), 2, {run.X, run.Y});
        points.back().X = run.LastX();
    }
    std::sort(points.begin(), points.end(), [](EPath a, EPath b) { return std::tie(a.X, a.Y) < std::tie(b.X, b.Y); });

    hull.Empty();
    AppendHalfHull(points.begin(), points.end(), hull);
    AppendHalfHull(points.rbegin(), points.rend(), hull);
    hull.SetClosed(true);
}

} // namespace Veltrane::Ambrix::ClassicBlob
