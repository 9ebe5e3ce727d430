#include "imaging/morphology/internal/MorphologyBorder.h"

#include "core/engine/Checks.h"
#include "core/engine/FilterTarget.h"
#include "core/engine/IPPEngine.h"
#include "imaging/point/engine/PointRows.h"

#include <algorithm>

namespace Veltrane::Ambrix::PixelHandling
{
namespace
{

using enum MorphologyOperation;

void Subtract(const PixelView& first, const PixelView& second, const PixelView& difference)
{
    for (int y = 0; y < difference.height; ++y)
        IPPEngine::CombineRow(EArithmeticLogicOperation_Subtract, first.Row(y), second.Row(y), difference.Row(y),
                              difference.RowBytes());
}

} // namespace

MorphologyBorder::MorphologyBorder(MorphologyOperation operation, const Math::MorphologyKernel& kernel, BorderMode mode)
    : m_operation(operation), m_filter(kernel), m_isIdentity(kernel.IsCentreOnly()), m_mode(mode),
      m_outside(BorderFill::OutsideLevel(mode))
{
    Check(!kernel.IsEmpty(), EError_EmptyMorphologicalKernel);
}

void MorphologyBorder::Apply(const EBaseROI& destination, const EBaseROI& source) const
{
    const auto [from, to] = CheckedViews(&source, &destination);
    const bool isTopHat = m_operation == WhiteTopHat || m_operation == BlackTopHat;
    if (m_isIdentity)
        return isTopHat || m_operation == Gradient ? IPPEngine::SetBlock(0, to) : IPPEngine::CopyBlock(from, to);

    // The filter reads ahead of what it writes, so it can work in place. Only a top-hat needs the source afterwards.
    const KernelBounds& margins = m_filter.Bounds();
    const Neighbourhood around = BorderFill::AvailableNeighbourhood(source, margins);
    if (from.pixels == to.pixels && !isTopHat)
        return Run(around, from, to);

    const FilterTarget target(&source, &destination,
                              std::max({margins.left, margins.top, margins.right, margins.bottom}));
    Run(around, from, target.Destination());
    target.Commit();
}

void MorphologyBorder::Run(const Neighbourhood& around, const PixelView& source, const PixelView& destination) const
{
    switch (m_operation)
    {
    case Dilation: return m_filter.Apply(Extreme::Maximum, around, destination, m_outside);
    case Erosion: return m_filter.Apply(Extreme::Minimum, around, destination, m_outside);
    case Opening: return RunTwice(Extreme::Minimum, around, destination);
    case Closing: return RunTwice(Extreme::Maximum, around, destination);
    case WhiteTopHat:
        RunTwice(Extreme::Minimum, around, destination);
        return Subtract(source, destination, destination);
    case BlackTopHat:
        RunTwice(Extreme::Maximum, around, destination);
        return Subtract(destination, source, destination);
    case Gradient:
        const WorkImage eroded(source.width, source.height, source.bitsPerPixel);
        m_filter.Apply(Extreme::Minimum, around, eroded.View(), m_outside);
        m_filter.Apply(Extreme::Maximum, around, destination, m_outside);
        return Subtract(destination, eroded.View(), destination);
    }
}

void MorphologyBorder::RunTwice(Extreme first, const Neighbourhood& around, const PixelView& destination) const
{
    const Extreme second = first == Extreme::Minimum ? Extreme::Maximum : Extreme::Minimum;
    const KernelBounds& margins = m_filter.Bounds();
    if (!BorderFill::HasRealNeighbours(around, margins))
    {
        m_filter.Apply(first, around, destination, m_outside);
        m_filter.Apply(second, {destination, margins}, destination, m_outside);
        return;
    }

    // The first step changes only the inside of the bordered copy, so the second finds the margins unprocessed.
    const WorkImage bordered(margins.left + destination.width + margins.right,
                             margins.top + destination.height + margins.bottom, destination.bitsPerPixel);
    BorderFill::Apply(around, bordered.View(), m_mode);
    const Neighbourhood complete{bordered.View(), {}};
    m_filter.Apply(first, complete,
                   bordered.View().Part(margins.left, margins.top, destination.width, destination.height));
    m_filter.Apply(second, complete, destination);
}

} // namespace Veltrane::Ambrix::PixelHandling
