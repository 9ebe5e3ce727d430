#include "imaging/point/engine/BoundedRows.h"

#include "imaging/color/engine/ColorRows.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/point/engine/BoundedRows.cpp"
#include "core/engine/Simd.h"

#include "imaging/point/engine/VectorLoop.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::HWY_NAMESPACE
{
namespace
{

using IPPEngine::ClassValues;

template <class Level>
HWY_INLINE void ClassifyLevels(const Level* source, const Level* low, const Level* high, uint8_t* destination,
                               int count, ClassValues values)
{
    int x = ForEachVector<Level>(count, [=](auto tag, int i) HWY_ATTR {
        const auto levels = hn::LoadU(tag, source + i);
        const auto notAbove =
            hn::IfThenElse(levels < hn::LoadU(tag, low + i), hn::Set(tag, values.below), hn::Set(tag, values.between));
        const auto classes = hn::IfThenElse(levels > hn::LoadU(tag, high + i), hn::Set(tag, values.above), notAbove);
        if constexpr (sizeof(Level) == 1)
        {
            hn::StoreU(classes, tag, destination + i);
        }
        else
        {
            const hn::RebindToSigned<decltype(tag)> signedTag;
            StoreLevels(hn::BitCast(signedTag, classes), signedTag, destination + i);
        }
    });
    for (; x < count; ++x)
        destination[x] = source[x] > high[x] ? values.above : source[x] < low[x] ? values.below : values.between;
}

void ClassifyBytes(const uint8_t* source, const uint8_t* low, const uint8_t* high, uint8_t* destination, int count,
                   ClassValues values)
{
    ClassifyLevels(source, low, high, destination, count, values);
}

void ClassifyWords(const uint8_t* source, const uint8_t* low, const uint8_t* high, uint8_t* destination, int count,
                   ClassValues values)
{
    const auto words = [](const uint8_t* row) { return reinterpret_cast<const uint16_t*>(row); };
    ClassifyLevels(words(source), words(low), words(high), destination, count, values);
}

} // namespace
} // namespace Veltrane::Ambrix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix
{

HWY_EXPORT(ClassifyBytes);
HWY_EXPORT(ClassifyWords);

IPPEngine::BoundedRows::BoundedRows(EImageType type, int width, ClassValues values)
    : m_type(type), m_width(width), m_values(values)
{
    if (type == EImageType_C24)
        m_components = WorkRow(width, BitsPerPixel(type));
}

void IPPEngine::BoundedRows::Classify(const uint8_t* source, const uint8_t* low, const uint8_t* high,
                                      uint8_t* destination) const
{
    if (m_type == EImageType_BW8)
        return AMBRIX_DISPATCH(ClassifyBytes)(source, low, high, destination, m_width, m_values);
    if (m_type == EImageType_BW16)
        return AMBRIX_DISPATCH(ClassifyWords)(source, low, high, destination, m_width, m_values);

    constexpr EC24 kAllPassed(255, 255, 255);
    AMBRIX_DISPATCH(ClassifyBytes)(source, low, high, m_components.Bytes(), 3 * m_width, m_values);
    ColorRangeRow(m_components.Bytes(), destination, m_width, {kAllPassed, kAllPassed, 0, 255});
}

} // namespace Veltrane::Ambrix
#endif
