#include "imaging/point/Uniformize.h"

#include "imaging/point/engine/PointOperands.h"
#include "imaging/point/engine/PointRows.h"

#include <optional>

namespace Veltrane::Ambrix
{
namespace
{

using IPPEngine::ShadingRows;

/// A checked reference and its level, as rows of the destination's pixel type.
class Shading
{
public:
    template <class Pixel>
    Shading(Pixel level, const EROI<Pixel>* reference, const EBaseROI& destination)
        : m_level(WorkRow::Filled(destination.GetWidth(), level))
    {
        CheckOperands({reference, &destination});
        m_image.emplace(*reference, destination);
    }

    template <class Pixel>
    Shading(Pixel level, const VectorTemplate<Pixel>* reference, const EBaseROI& destination)
        : m_level(WorkRow::Filled(destination.GetWidth(), level)),
          m_columns(reinterpret_cast<const uint8_t*>(CheckNotNull(reference).data()))
    {
        Check(reference->GetNumElements() == destination.GetWidth(), EError_InvalidVectorLength);
    }

    /// A multiplicative correction with one reference keeps black as it is, which makes it one with two.
    template <class Pixel>
    explicit Shading(const EROI<Pixel>& destination)
        : m_level(WorkRow::Filled(destination.GetWidth(), Pixel())), m_columns(m_level.Bytes())
    {
    }

    bool IsImage() const { return m_image.has_value(); }
    ShadingRows Row(int y) const { return {m_image ? m_image->Row(y) : m_columns, m_level.Bytes()}; }

private:
    WorkRow m_level;
    std::optional<PointSource> m_image;
    const uint8_t* m_columns = nullptr;
};

void ScaleByColumns(const PointSource& input, const PixelView& output, ShadingRows light, ShadingRows dark)
{
    PodArray<int32_t> factors, offsets;
    factors.Resize(output.RowBytes());
    offsets.Resize(output.RowBytes());
    for (int x = 0; x < output.RowBytes(); ++x)
    {
        const int range = light.level[x] - dark.level[x], span = light.reference[x] - dark.reference[x];
        factors[x] = span ? range * (1 << IPPEngine::kFactorBits) / span : 0;
        offsets[x] = span ? dark.level[x] - dark.reference[x] * range / span : 255;
    }
    for (int y = 0; y < output.RowCount(); ++y)
        IPPEngine::ScaleColumnsRow(input.Row(y), output.Row(y), output.RowBytes(), factors.data(), offsets.data());
}

void Scale(const EBaseROI& source, const Shading& light, const Shading& dark, const EBaseROI& destination)
{
    const PointSource input(source, destination);
    const PixelView output(destination);
    if (!light.IsImage())
        return ScaleByColumns(input, output, light.Row(0), dark.Row(0));
    for (int y = 0; y < output.RowCount(); ++y)
        IPPEngine::ScaleShadingRow(input.Row(y), output.Row(y), output.RowBytes(), light.Row(y), dark.Row(y));
}

void Shift(const EBaseROI& source, const Shading& light, const EBaseROI& destination)
{
    const PointSource input(source, destination);
    const PixelView output(destination);
    for (int y = 0; y < output.RowCount(); ++y)
        IPPEngine::ShiftShadingRow(input.Row(y), output.Row(y), output.RowBytes(), light.Row(y));
}

template <class Pixel, class Reference>
void CorrectOneLevel(const EROI<Pixel>* source, Pixel level, const Reference* reference, EROI<Pixel>* destination,
                     bool multiplicative)
{
    CheckOperands({source, destination});
    const Shading light(level, reference, *destination);
    if (multiplicative)
        Scale(*source, light, Shading(*destination), *destination);
    else
        Shift(*source, light, *destination);
}

template <class Pixel, class Reference>
void CorrectTwoLevels(const EROI<Pixel>* source, Pixel lightLevel, const Reference* lightReference, Pixel darkLevel,
                      const Reference* darkReference, EROI<Pixel>* destination)
{
    CheckOperands({source, destination});
    const Shading light(lightLevel, lightReference, *destination), dark(darkLevel, darkReference, *destination);
    Scale(*source, light, dark, *destination);
}

} // namespace

namespace ZarnImage
{

void Uniformize(const EROIBW8* source, EBW8 light, const EROIBW8* lightReference, EROIBW8* destination,
                bool multiplicative)
{
    CorrectOneLevel(source, light, lightReference, destination, multiplicative);
}

void Uniformize(const EROIBW8* source, EBW8 light, const EROIBW8* lightReference, EBW8 dark,
                const EROIBW8* darkReference, EROIBW8* destination)
{
    CorrectTwoLevels(source, light, lightReference, dark, darkReference, destination);
}

void Uniformize(const EROIC24* source, EC24 light, const EROIC24* lightReference, EROIC24* destination,
                bool multiplicative)
{
    CorrectOneLevel(source, light, lightReference, destination, multiplicative);
}

void Uniformize(const EROIC24* source, EC24 light, const EROIC24* lightReference, EC24 dark,
                const EROIC24* darkReference, EROIC24* destination)
{
    CorrectTwoLevels(source, light, lightReference, dark, darkReference, destination);
}

void Uniformize(const EROIBW8* source, EBW8 light, const EBW8Vector* lightReference, EROIBW8* destination,
                bool multiplicative)
{
    CorrectOneLevel(source, light, lightReference, destination, multiplicative);
}

void Uniformize(const EROIBW8* source, EBW8 light, const EBW8Vector* lightReference, EBW8 dark,
                const EBW8Vector* darkReference, EROIBW8* destination)
{
    CorrectTwoLevels(source, light, lightReference, dark, darkReference, destination);
}

void Uniformize(const EROIC24* source, EC24 light, const EC24Vector* lightReference, EROIC24* destination,
                bool multiplicative)
{
    CorrectOneLevel(source, light, lightReference, destination, multiplicative);
}

void Uniformize(const EROIC24* source, EC24 light, const EC24Vector* lightReference, EC24 dark,
                const EC24Vector* darkReference, EROIC24* destination)
{
    CorrectTwoLevels(source, light, lightReference, dark, darkReference, destination);
}

} // namespace ZarnImage
} // namespace Veltrane::Ambrix
