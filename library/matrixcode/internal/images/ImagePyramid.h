#pragma once

#include "core/EImage.h"

#include <memory>
#include <vector>

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// What a block of 2 x 2 pixels becomes.
enum class PyramidReduction
{
    Average, ///< Truncated.
    Minimum,
    Maximum
};

/// An image at level 0, and above it the same image halved again and again.
class ImagePyramid
{
public:
    /// Rounding down drops an odd last row or column.
    explicit ImagePyramid(PyramidReduction reduction = PyramidReduction::Average, bool roundDown = true)
        : m_reduction(reduction), m_roundDown(roundDown)
    {
    }

    /// Makes new, empty levels unless count and type are the present ones. Throws EError_InvalidImageType unless the
    /// type is BW8, BW16, BW32 or C24, and then keeps the old levels.
    void SetLevels(int count, EImageType type);
    void Clear() { m_levels.clear(); }

    int LevelCount() const { return static_cast<int>(m_levels.size()); }

    /// Throws EError_Parameter1OutOfRange.
    EBaseROI& Level(int index) const;

    /// Also throws EError_InvalidImageType unless the type is BW8, as Build does.
    EROIBW8& GreyLevel(int index) const;

    /// Makes the other levels from level 0. Throws EError_NoImageMemory if that is empty.
    void Build();

    /// Sizes the destination and fills it.
    void Reduce(const EROIBW8& source, EROIBW8& destination) const;

private:
    PyramidReduction m_reduction;
    bool m_roundDown;
    std::vector<std::unique_ptr<EBaseROI>> m_levels;
};

} // namespace Veltrane::Ambrix::ZarnMatrixCode
