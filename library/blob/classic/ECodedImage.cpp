#include "blob/classic/ECodedImage.h"

#include "blob/classic/internal/ObjectBuilder.h"
#include "blob/classic/internal/ObjectFeatures.h"
#include "core/Rounding.h"
#include "core/WatchedRoi.h"
#include "core/Zarn.h"
#include "core/drawing/EDrawAdapter.h"
#include "core/engine/Checks.h"
#include "imaging/statistics/AutoThreshold.h"
#include "imaging/statistics/Histogram.h"

#include <algorithm>
#include <cmath>

namespace Veltrane::Ambrix
{

using namespace ClassicBlob;

namespace
{

constexpr uint32_t kFirstAutomaticCode = 256;
constexpr int kHighestClass = 3;

/// A threshold as the caller gave it. Its image is heard when it is destroyed; an encoding is then refused, rather
/// than classified by the level in its place.
struct ThresholdSetting
{
    uint32_t level = 0;
    WatchedRoi<EROIBW8> image;

    ThresholdSetting() = default;
    explicit ThresholdSetting(uint32_t level) : level(level) {}

    /// Throws EError_NotEnoughMemory, and then changes nothing.
    void SetImage(const EROIBW8* thresholds) { image.Set(thresholds); }

    Threshold Checked(const EROIBW8& roi) const
    {
        if (image.WasDestroyed())
            throw EException(EError_NoImageMemory, "The threshold image was destroyed - Set it again, or set a level");
        return {level, image.Get() ? CheckedView(roi.CheckSameSize(image.Get())) : PixelView()};
    }
};

uint32_t AutomaticLevel(const EROIBW8& roi, uint32_t mode)
{
    EBWHistogramVector histogram;
    ZarnImage::Histogram(&roi, &histogram);
    auto level = static_cast<int>(mode);
    float meanBelow = 0, meanAbove = 0;
    ZarnImage::HistogramThreshold(&histogram, level, meanBelow, meanAbove);
    return level;
}

int CheckedClass(int pixelClass)
{
    CheckRange(pixelClass, 0, kHighestClass, EError_ParametersOutOfRange);
    return pixelClass;
}

template <class Number>
bool Read(const FeatureStore::Value& value, Number* result)
{
    if (value)
        CheckNotNull(result) = static_cast<Number>(*value);
    return value.has_value();
}

} // namespace

struct ECodedImage::State
{
    bool hasTwoThresholds = false;
    ThresholdSetting low;
    ThresholdSetting high{static_cast<uint32_t>(EThresholdMode_MinResidue)};
    uint32_t trueThreshold = high.level;
    int blackClass = 0;
    int neutralClass = 0;
    int whiteClass = 1;
    int connexity = kEightConnected;
    uint32_t maxObjects = UINT32_MAX;
    bool continuous = false;
    int continuousHeightLimit = 2048;
    FeretDirection feretDirection;

    WatchedRoi<EROIBW8> coded;
    DeviceRect roiInImage;
    RunList runs;
    ObjectList objects;
    FeatureStore features;
};

ECodedImage::ECodedImage() : m_state(std::make_unique<State>()) {}

ECodedImage::~ECodedImage() = default;

void ECodedImage::SetThreshold(uint32_t threshold)
{
    m_state->hasTwoThresholds = false;
    m_state->high.SetImage(nullptr);
    m_state->high.level = threshold;
    m_state->trueThreshold = threshold;
}

void ECodedImage::SetThresholdImage(const EROIBW8* thresholds)
{
    m_state->high.SetImage(thresholds);
    m_state->hasTwoThresholds = false;
}

void ECodedImage::SetDoubleThreshold(uint32_t low, uint32_t high, const EROIBW8* lowImage, const EROIBW8* highImage)
{
    m_state->low.SetImage(lowImage);
    m_state->high.SetImage(highImage);
    m_state->hasTwoThresholds = true;
    m_state->low.level = low;
    m_state->high.level = high;
}

uint32_t ECodedImage::GetThreshold() const
{
    return m_state->high.level;
}

uint32_t ECodedImage::GetTrueThreshold() const
{
    return m_state->trueThreshold;
}

void ECodedImage::SetWhiteClass(int pixelClass)
{
    m_state->whiteClass = CheckedClass(pixelClass);
}

void ECodedImage::SetNeutralClass(int pixelClass)
{
    m_state->neutralClass = CheckedClass(pixelClass);
}

void ECodedImage::SetBlackClass(int pixelClass)
{
    m_state->blackClass = CheckedClass(pixelClass);
}

int ECodedImage::GetWhiteClass() const
{
    return m_state->whiteClass;
}

void ECodedImage::SetConnexity(int connexity)
{
    m_state->connexity = connexity;
}

int ECodedImage::GetConnexity() const
{
    return m_state->connexity;
}

void ECodedImage::SetMaxObjects(uint32_t count)
{
    m_state->maxObjects = count;
}

void ECodedImage::SetContinuousMode(bool continuous)
{
    m_state->continuous = continuous;
}

void ECodedImage::SetContinuousHeightLimit(int rows)
{
    Check(rows >= 0, EError_Parameter1OutOfRange);
    m_state->continuousHeightLimit = rows;
}

void ECodedImage::BuildObjects(const EROIBW8* roi)
{
    State& state = *m_state;
    const bool constantLevels = !state.high.image.Get() && !(state.hasTwoThresholds && state.low.image.Get());
    const Threshold low = state.hasTwoThresholds ? state.low.Checked(CheckNotNull(roi)) : Threshold();
    Threshold high = state.high.Checked(CheckNotNull(roi));
    Check(!constantLevels || low.level <= high.level, EError_LowThresholdAboveHigh);
    const DeviceRect placement{roi->GetTotalOrgX(), roi->GetTotalOrgY(), roi->GetWidth(), roi->GetHeight()};
    const PixelView pixels = CheckedView(roi);
    if (constantLevels && !state.hasTwoThresholds && high.level >= kFirstAutomaticCode && !pixels.IsEmpty())
        high.level = state.trueThreshold = AutomaticLevel(*roi, high.level);

    ObjectBuilder builder;
    if (state.continuous)
        builder.CarryOpenObjects(state.objects, state.roiInImage.height, state.continuousHeightLimit);
    builder.EncodeRuns(pixels, state.hasTwoThresholds ? &low : nullptr, high,
                       {state.blackClass, state.neutralClass, state.whiteClass});
    const bool complete = builder.LinkRuns(state.connexity == kEightConnected, state.maxObjects);
    if (state.continuous)
        builder.OpenObjectsAt(pixels.height - 1);
    builder.Finish(state.runs, state.objects);

    state.coded.Set(roi);
    state.roiInImage = placement;
    ResetAllFeatureValues();
    Check(complete, EError_TooManyObjects);
}

const EROIBW8* ECodedImage::CodedRoi() const
{
    return m_state->coded.Get();
}

void ECodedImage::RemoveAllObjects()
{
    for (ECodedImageRun& run : m_state->runs)
        run.Object = nullptr;
    m_state->objects.Assign({});
    ResetAllFeatureValues();
}

int ECodedImage::ObjectCount() const
{
    return m_state->objects.Count();
}

int ECodedImage::SelectedObjectCount() const
{
    return m_state->objects.SelectedCount();
}

const ECodedImageObject* ECodedImage::FirstObject() const
{
    return m_state->objects.First();
}

const ECodedImageObject* ECodedImage::NextObject(const ECodedImageObject* object) const
{
    return m_state->objects.Next(CheckNotNull(object));
}

const ECodedImageObject* ECodedImage::ObjectAt(int index) const
{
    return index >= 0 && index < ObjectCount() ? m_state->objects.InOrder()[index] : nullptr;
}

const ECodedImageObject* ECodedImage::FindObject(int number) const
{
    return m_state->objects.Find(number);
}

const ECodedImageObject* ECodedImage::ObjectAtPosition(int x, int y) const
{
    for (const ECodedImageRun& run : m_state->runs)
        if (run.Y == y && x >= run.X && x <= run.LastX())
            return run.Object;
    return nullptr;
}

const ECodedImageObject& ECodedImage::ObjectRecord(const ECodedImageObject* object) const
{
    return CheckNotNull(object);
}

void ECodedImage::CopyObjectData(ECodedImageObject* destination, const ECodedImageObject* object) const
{
    CheckNotNull(destination) = ObjectRecord(object);
}

const ECodedImageRun* ECodedImage::NextRun(const ECodedImageRun* run) const
{
    const ECodedImageRun* next = &RunRecord(run) + 1;
    return next == m_state->runs.data() + m_state->runs.size() ? nullptr : next;
}

const ECodedImageRun& ECodedImage::RunRecord(const ECodedImageRun* run) const
{
    return CheckNotNull(run);
}

void ECodedImage::CopyRunData(ECodedImageRun* destination, const ECodedImageRun* run) const
{
    CheckNotNull(destination) = RunRecord(run);
}

void ECodedImage::ObjectConvexHull(const ECodedImageObject* object, EPathVector* path) const
{
    ConvexHull(ObjectRecord(object), CheckNotNull(path));
}

void ECodedImage::SetFeretAngle(float angle)
{
    Check(std::isfinite(angle), EError_Parameter1OutOfRange);
    const double radians = Zarn::ToRadians(angle);
    m_state->feretDirection = {RoundToNearest(std::cos(radians) * FeretDirection::kUnit),
                               RoundToNearest(std::sin(radians) * FeretDirection::kUnit)};
    m_state->features.ResetValues(Feature_FeretBoxCenterX, Feature_FeretBoxHeight);
}

void ECodedImage::Analyse(std::initializer_list<EObjectFeature> features)
{
    Check(SelectedObjectCount() > 0, EError_NoObjectSelected);
    for (const EObjectFeature feature : features)
        if (feature != Feature_None)
            ComputeFeature(feature, m_state->objects, m_state->coded.Get(), m_state->feretDirection, m_state->features);
}

bool ECodedImage::TryGetIntFeature(EObjectFeature feature, int objectNumber, int* value) const
{
    return Read(m_state->features.At(feature, objectNumber, true), value);
}

bool ECodedImage::TryGetFloatFeature(EObjectFeature feature, int objectNumber, float* value) const
{
    return Read(m_state->features.At(feature, objectNumber, false), value);
}

void ECodedImage::SetIntFeature(EObjectFeature feature, int objectNumber, int value)
{
    m_state->features.At(feature, objectNumber, true) = value;
}

void ECodedImage::SetFloatFeature(EObjectFeature feature, int objectNumber, float value)
{
    m_state->features.At(feature, objectNumber, false) = value;
}

int ECodedImage::IntFeatureValue(EObjectFeature feature, int objectNumber) const
{
    int value = 0;
    Check(TryGetIntFeature(feature, objectNumber, &value), EError_FeatureNotCalculated);
    return value;
}

float ECodedImage::FloatFeatureValue(EObjectFeature feature, int objectNumber) const
{
    float value = 0;
    Check(TryGetFloatFeature(feature, objectNumber, &value), EError_FeatureNotCalculated);
    return value;
}

int ECodedImage::ObjectIntFeature(EObjectFeature feature, const ECodedImageObject* object) const
{
    return IntFeatureValue(feature, ObjectRecord(object).ObjectNumber);
}

float ECodedImage::ObjectFloatFeature(EObjectFeature feature, const ECodedImageObject* object) const
{
    return FloatFeatureValue(feature, ObjectRecord(object).ObjectNumber);
}

void ECodedImage::ResetAllFeatureValues()
{
    m_state->features.ResetValues(Feature_Class, Feature_ObjectNumber);
}

void ECodedImage::SelectAllObjects()
{
    m_state->objects.SelectAll();
}

void ECodedImage::UnselectAllObjects()
{
    m_state->objects.UnselectAll();
}

void ECodedImage::SelectObject(const ECodedImageObject* object)
{
    m_state->objects.Select(ObjectRecord(object));
}

void ECodedImage::UnselectObject(const ECodedImageObject* object)
{
    m_state->objects.Unselect(ObjectRecord(object));
}

void ECodedImage::SelectObjectByNumber(int number)
{
    Check(FindObject(number) != nullptr, EError_ListError);
    SelectObject(FindObject(number));
}

void ECodedImage::FilterObjectsByFeature(EObjectFeature feature, int minimum, int maximum, EFeatureFilter filter)
{
    const auto change = [&](bool select, int lowest, int highest, bool inRange) {
        Check(m_state->features.Has(feature), EError_FeatureNotCalculated);
        Check(IsIntegerFeature(feature), EError_InvalidDataType);
        m_state->objects.Change(select, [&](const ECodedImageObject& object) {
            const int value = ObjectIntFeature(feature, &object);
            return (value >= lowest && value <= highest) == inRange;
        });
    };
    switch (filter)
    {
    case EFeatureFilter_SelectAll: return SelectAllObjects();
    case EFeatureFilter_SelectFromMinimum: return change(true, minimum, INT32_MAX, true);
    case EFeatureFilter_SelectUpToMaximum: return change(true, INT32_MIN, maximum, true);
    case EFeatureFilter_SelectInRange: return change(true, minimum, maximum, true);
    case EFeatureFilter_SelectOutOfRange: return change(true, minimum, maximum, false);
    case EFeatureFilter_UnselectAll: return UnselectAllObjects();
    case EFeatureFilter_UnselectFromMinimum: return change(false, minimum, INT32_MAX, true);
    case EFeatureFilter_UnselectUpToMaximum: return change(false, INT32_MIN, maximum, true);
    case EFeatureFilter_UnselectInRange: return change(false, minimum, maximum, true);
    case EFeatureFilter_UnselectOutOfRange: return change(false, minimum, maximum, false);
    }
    Throw(EError_InvalidSelectionArgument);
}

void ECodedImage::SelectObjectsInRectangle(int x, int y, int width, int height, ERectangleFilter filter)
{
    Check(width > 0 && height > 0, EError_ParametersOutOfRange);
    const int64_t right = int64_t{x} + width - 1, bottom = int64_t{y} + height - 1;
    const auto isInside = [&](const ECodedImageObject& object) {
        return std::all_of(object.begin(), object.end(), [&](const ECodedImageRun& run) {
            return run.Y > y && run.Y < bottom && run.X > x && run.LastX() < right;
        });
    };
    const auto touches = [&](const ECodedImageObject& object) {
        return std::any_of(object.begin(), object.end(), [&](const ECodedImageRun& run) {
            return run.Y > y && run.Y < bottom && run.X < right && run.LastX() >= x;
        });
    };

    ObjectList& objects = m_state->objects;
    switch (filter)
    {
    case ERectangleFilter_SelectInside: return objects.Change(true, isInside);
    case ERectangleFilter_SelectTouching: return objects.Change(true, touches);
    case ERectangleFilter_SelectNotTouching: return objects.Change(true, std::not_fn(touches));
    case ERectangleFilter_UnselectInside: return objects.Change(false, isInside);
    case ERectangleFilter_UnselectTouching: return objects.Change(false, touches);
    case ERectangleFilter_UnselectNotTouching: return objects.Change(false, std::not_fn(touches));
    case ERectangleFilter_UnselectNotInside: return objects.Change(false, std::not_fn(isInside));
    }
}

void ECodedImage::SelectObjectsInRoi(const EBaseROI* roi, ERectangleFilter filter)
{
    CheckNotNull(roi);
    Check(CodedRoi() != nullptr, EError_NoImageAncestor);
    SelectObjectsInRectangle(roi->GetTotalOrgX() - CodedRoi()->GetTotalOrgX(),
                             roi->GetTotalOrgY() - CodedRoi()->GetTotalOrgY(), roi->GetWidth(), roi->GetHeight(),
                             filter);
}

void ECodedImage::DrawObject(EDrawAdapter* adapter, const ECodedImageObject* object, float zoomX, float zoomY,
                             float panX, float panY) const
{
    const ViewTransform view(zoomX, zoomY, float(m_state->roiInImage.left) + panX,
                             float(m_state->roiInImage.top) + panY);
    const DeviceRect visible = CheckNotNull(adapter).GetClipBox();

    std::vector<DeviceSegment> lines;
    for (const ECodedImageRun& run : ObjectRecord(object))
    {
        const int left = RoundToNearest(view.X(float(run.X))),
                  right = RoundToNearest(view.X(float(run.X + run.Length)));
        const int top = RoundToNearest(view.Y(float(run.Y))), bottom = RoundToNearest(view.Y(float(run.Y + 1)));
        if (right <= visible.left || left > visible.Right())
            continue;
        for (int row = std::max(top, visible.top); row < std::min(bottom, visible.Bottom()); ++row)
            lines.push_back({left, row, right - 1, row});
    }
    if (!lines.empty())
        adapter->DrawSegments(lines);
}

void ECodedImage::DrawObjects(EDrawAdapter* adapter, EDrawnObjects which, float zoomX, float zoomY, float panX,
                              float panY) const
{
    for (const ECodedImageObject* object = FirstObject(); object; object = NextObject(object))
        if (which == EDrawnObjects_All || object->Selected == (which == EDrawnObjects_Selected))
            DrawObject(adapter, object, zoomX, zoomY, panX, panY);
}

} // namespace Veltrane::Ambrix
