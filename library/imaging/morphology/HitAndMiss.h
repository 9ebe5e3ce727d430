#pragma once

#include "core/EImage.h"
#include "imaging/morphology/MorphologyKernel.h"

#include <vector>

namespace Veltrane::Ambrix
{

/// What the pixel under a cell must be. Any other number counts as DontCare.
enum EHitAndMissValue : int
{
    EHitAndMissValue_Background = 0, ///< Dark.
    EHitAndMissValue_DontCare = 1,
    EHitAndMissValue_Foreground = 2 ///< Bright.
};

/// The pattern that ZarnImage::HitAndMiss looks for. The cells of a new kernel are all DontCare.
class EHitAndMissKernel : public Math::CellGrid
{
public:
    /// Throws EError_ParametersOutOfRange for a negative half size.
    EHitAndMissKernel(int halfWidth, int halfHeight);

    EHitAndMissKernel(const EHitAndMissKernel&) = default;
    EHitAndMissKernel& operator=(const EHitAndMissKernel&) = default;
    virtual ~EHitAndMissKernel() = default;

    /// Makes every cell DontCare. Throws EError_ParametersOutOfRange unless the centre is one of them.
    void SetGeometry(int width, int height, int centerX, int centerY);

    /// @name The cell at (x, y) from the centre. They throw as ElementIndex does.
    /// @{
    EHitAndMissValue GetValue(int x, int y) const { return m_values[ElementIndex(x, y)]; }
    void SetValue(int x, int y, EHitAndMissValue value) { m_values[ElementIndex(x, y)] = value; }
    /// @}

    /// The cells that must be background, or foreground, as a structuring element.
    Math::MorphologyKernel BackgroundElement() const { return ElementOf(EHitAndMissValue_Background); }
    Math::MorphologyKernel ForegroundElement() const { return ElementOf(EHitAndMissValue_Foreground); }

    /// Tells its listener when the kernel is destroyed.
    DestroyNotifier& GetDestroyNotifier() { return m_destroyNotifier; }

private:
    Math::MorphologyKernel ElementOf(EHitAndMissValue value) const;

    std::vector<EHitAndMissValue> m_values;
    DestroyNotifier m_destroyNotifier;
};

namespace ZarnImage
{

/// How well the pattern fits at each pixel: the least of the levels under its foreground cells and of the inverted
/// levels under its background cells. On a two-level image that is 255 where it fits and 0 elsewhere.
///
/// Borders and destination are as in Morphology.h. Throws EError_ImageSizeMismatch, or EError_EmptyMorphologicalKernel
/// with a message that names the kind of cell that the kernel lacks.
void HitAndMiss(const EROIBW8* source, EROIBW8* destination, const EHitAndMissKernel& kernel);

} // namespace ZarnImage
} // namespace Veltrane::Ambrix
