#include "blob/internal/OutOfMemory.h"
#include "blob/selection/EObjectSelection.h"
#include "blob/selection/internal/ElementFeatures.h"
#include "core/engine/Checks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Veltrane::Ambrix
{

void EObjectSelection::SetFeretAngle(float angle)
{
    m_feretAngle = angle;
    ForgetFeatures(EFeature_FeretBoxCenterX, EFeature_FeretBoxHeight);
}

void EObjectSelection::SetAttachedImage(const EROIBW8* image)
{
    if (image != m_attachedImage)
    {
        ListenToImage(image);
        StopListeningToImage();
        m_attachedImage = image;
    }
    ForgetFeatures(EFeature_PixelMin, EFeature_PixelGrayDeviation);
}

const EROIBW8& EObjectSelection::CheckedAttachedImage() const
{
    Check(m_attachedImage != nullptr, EError_NoImageAttachedToSelection);
    return *m_attachedImage;
}

void EObjectSelection::CheckReadable(EFeature feature) const
{
    Check(GetFeatureKind(feature).has_value(), EError_UnknownFeature);
    // The grey-level features need the image, also where no element is there to read them yet.
    if (feature >= EFeature_PixelMin && feature <= EFeature_PixelGrayDeviation)
        CheckedAttachedImage();
}

void EObjectSelection::ForgetFeatures(EFeature first, EFeature last)
{
    m_featureCache.erase(m_featureCache.lower_bound(first), m_featureCache.upper_bound(last));
}

void EObjectSelection::CacheFeature(const ECodedElement& element, EFeature feature) const
{
    const auto store = [&, key = KeyOf(&element)](EFeature code, float value) {
        m_featureCache[code].emplace(key, value);
    };

    switch (feature)
    {
    case EFeature_PixelMin: return store(feature, element.PixelMin(CheckedAttachedImage()));
    case EFeature_PixelMax: return store(feature, element.PixelMax(CheckedAttachedImage()));
    case EFeature_PixelGrayAverage: return store(feature, element.PixelGrayAverage(CheckedAttachedImage()));
    case EFeature_PixelGrayVariance: return store(feature, element.PixelGrayVariance(CheckedAttachedImage()));
    case EFeature_PixelGrayDeviation:
        return store(feature, std::sqrt(element.PixelGrayVariance(CheckedAttachedImage())));
    case EFeature_WeightedGravityCenterX:
    case EFeature_WeightedGravityCenterY: {
        const EPoint center = element.WeightedGravityCenter(CheckedAttachedImage());
        store(EFeature_WeightedGravityCenterX, center.X);
        return store(EFeature_WeightedGravityCenterY, center.Y);
    }
    default: {
        const FeatureBox box = element.FeretBoxAt(m_feretAngle);
        store(EFeature_FeretBoxCenterX, box.CenterX);
        store(EFeature_FeretBoxCenterY, box.CenterY);
        store(EFeature_FeretBoxWidth, box.Width);
        return store(EFeature_FeretBoxHeight, box.Height);
    }
    }
}

double EObjectSelection::FeatureValue(const ECodedElement& element, EFeature feature) const
{
    if (feature < EFeature_FeretBoxCenterX)
        return ElementFeature(element, feature);

    return TellingMemoryOut([&] {
        const std::map<ElementKey, float>& values = m_featureCache[feature];
        const ElementKey key = KeyOf(&element);
        if (const auto found = values.find(key); found != values.end())
            return found->second;
        CacheFeature(element, feature);
        return values.at(key);
    });
}

double EObjectSelection::CheckedValue(uint32_t index, EFeature feature, EFeatureKind kind) const
{
    Check(GetFeatureKind(feature) == kind, EError_InvalidFeature);
    return FeatureValue(*GetElement(index), feature);
}

double EObjectSelection::CheckedValue(const ECodedElement* element, EFeature feature, EFeatureKind kind) const
{
    Check(GetFeatureKind(feature) == kind, EError_UnknownFeature);
    return FeatureValue(CheckNotNull(element), feature);
}

uint32_t EObjectSelection::GetUnsignedIntegerFeature(uint32_t index, EFeature feature) const
{
    return static_cast<uint32_t>(CheckedValue(index, feature, EFeatureKind::UnsignedInteger));
}

int32_t EObjectSelection::GetIntegerFeature(uint32_t index, EFeature feature) const
{
    return static_cast<int32_t>(CheckedValue(index, feature, EFeatureKind::Integer));
}

float EObjectSelection::GetFloatFeature(uint32_t index, EFeature feature) const
{
    return static_cast<float>(CheckedValue(index, feature, EFeatureKind::Float));
}

uint32_t EObjectSelection::UnsignedIntegerFeatureValue(const ECodedElement* element, EFeature feature) const
{
    return static_cast<uint32_t>(CheckedValue(element, feature, EFeatureKind::UnsignedInteger));
}

int32_t EObjectSelection::IntegerFeatureValue(const ECodedElement* element, EFeature feature) const
{
    return static_cast<int32_t>(CheckedValue(element, feature, EFeatureKind::Integer));
}

float EObjectSelection::FloatFeatureValue(const ECodedElement* element, EFeature feature) const
{
    return static_cast<float>(CheckedValue(element, feature, EFeatureKind::Float));
}

float EObjectSelection::GetFeatureAverage(EFeature feature) const
{
    CheckReadable(feature);
    float average = 0;
    m_elements.ForEach([&](const ElementKey&, const ECodedElement* element) {
        average = static_cast<float>(average + FeatureValue(*element, feature) / GetElementCount());
    });
    return average;
}

float EObjectSelection::GetFeatureDeviation(EFeature feature) const
{
    CheckReadable(feature);
    if (m_elements.Empty())
        return 0;

    double sum = 0, squares = 0;
    m_elements.ForEach([&](const ElementKey&, const ECodedElement* element) {
        const double value = static_cast<float>(FeatureValue(*element, feature));
        sum += value;
        squares += value * value;
    });
    const double mean = sum / GetElementCount();
    return static_cast<float>(std::sqrt(std::max(squares / GetElementCount() - mean * mean, 0.0)));
}

std::pair<double, double> EObjectSelection::FeatureRange(EFeature feature, EFeatureKind kind) const
{
    Check(GetFeatureKind(feature) == kind, EError_InvalidFeature);
    CheckReadable(feature);
    if (m_elements.Empty())
        return {0, 0};

    double minimum = std::numeric_limits<float>::max(), maximum = -minimum;
    m_elements.ForEach([&](const ElementKey&, const ECodedElement* element) {
        const double value = FeatureValue(*element, feature);
        minimum = std::min(minimum, value);
        maximum = std::max(maximum, value);
    });
    return {minimum, maximum};
}

uint32_t EObjectSelection::GetUnsignedIntegerFeatureMinimum(EFeature feature) const
{
    return static_cast<uint32_t>(FeatureRange(feature, EFeatureKind::UnsignedInteger).first);
}

uint32_t EObjectSelection::GetUnsignedIntegerFeatureMaximum(EFeature feature) const
{
    return static_cast<uint32_t>(FeatureRange(feature, EFeatureKind::UnsignedInteger).second);
}

int32_t EObjectSelection::GetIntegerFeatureMinimum(EFeature feature) const
{
    return static_cast<int32_t>(FeatureRange(feature, EFeatureKind::Integer).first);
}

int32_t EObjectSelection::GetIntegerFeatureMaximum(EFeature feature) const
{
    return static_cast<int32_t>(FeatureRange(feature, EFeatureKind::Integer).second);
}

float EObjectSelection::GetFloatFeatureMinimum(EFeature feature) const
{
    return static_cast<float>(FeatureRange(feature, EFeatureKind::Float).first);
}

float EObjectSelection::GetFloatFeatureMaximum(EFeature feature) const
{
    return static_cast<float>(FeatureRange(feature, EFeatureKind::Float).second);
}

void EObjectSelection::Sort(EFeature feature, ESortDirection direction)
{
    CheckReadable(feature);
    if (m_elements.Size() < 2)
        return;

    const double sign = direction == ESortDirection_Ascending ? 1 : -1;
    TellingMemoryOut([&] {
        std::vector<std::pair<double, const ECodedElement*>> ranked;
        ranked.reserve(m_elements.Size());
        for (const ECodedElement* element : BuildElementArray())
            ranked.emplace_back(sign * FeatureValue(*element, feature), element);

        std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::transform(ranked.begin(), ranked.end(), m_elementArray.begin(),
                       [](const auto& entry) { return entry.second; });
        m_elementIndices.reset();
    });
}

} // namespace Veltrane::Ambrix
