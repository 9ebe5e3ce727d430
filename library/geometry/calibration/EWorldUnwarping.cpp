// Resamples an image through a world, directly or through a table. Both ways make the same entries and read them with
// the same kernel.

#include "core/engine/Checks.h"
#include "core/engine/FilterTarget.h"
#include "geometry/calibration/EWorld.h"
#include "geometry/calibration/internal/UnwarpKernel.h"

namespace Veltrane::Ambrix
{
namespace
{

PixelView CheckedAttachedView(const EBaseROI* roi)
{
    Check(CheckNotNull(roi).GetTopParent() != nullptr, EError_NoImageAncestor);
    return CheckedView(roi);
}

ESubPixel64 LocateNearest(const PixelView& source, const EPoint& position)
{
    // The comparisons also refuse NaN, and make the casts round down.
    const double x = position.X + 0.5, y = position.Y + 0.5;
    if (!(x >= 0 && x < source.width && y >= 0 && y < source.height))
        return UnwarpEntry::kOutside;
    return UnwarpEntry::Make(source, static_cast<int>(x), static_cast<int>(y), 0, 0);
}

ESubPixel64 LocateBetween(const PixelView& source, const EPoint& position)
{
    const double x = position.X, y = position.Y;
    if (!(x >= 0 && x < source.width - 1 && y >= 0 && y < source.height - 1))
        return UnwarpEntry::kOutside;

    const int column = static_cast<int>(x), row = static_cast<int>(y);
    return UnwarpEntry::Make(source, column, row, static_cast<int>((x - column) * UnwarpEntry::kUnit),
                             static_cast<int>((y - row) * UnwarpEntry::kUnit));
}

/// Makes the entries for one row of the destination.
void MapRow(const EWorld& world, const PixelView& source, int row, bool interpolate, ESubPixel64* entries)
{
    const EPoint origin = world.GetOpticalCenter();
    const float scale = world.GetScale(), downwards = (static_cast<float>(row) - origin.Y) / scale;
    const float worldY = world.GetRatio() > 0 ? downwards : -downwards;
    for (int column = 0; column < source.width; ++column)
    {
        const EPoint position = world.WorldToSensor({(static_cast<float>(column) - origin.X) / scale, worldY});
        entries[column] = interpolate ? LocateBetween(source, position) : LocateNearest(source, position);
    }
}

void UnwarpDirectly(const EWorld& world, const EBaseROI* source, EBaseROI* destination, bool interpolate)
{
    CheckedAttachedView(source);
    source->CheckSameSize(&CheckNotNull(destination));
    CheckedAttachedView(destination);

    const FilterTarget target(source, destination);
    std::vector<ESubPixel64> entries(source->GetWidth());
    for (int row = 0; row < target.Destination().RowCount(); ++row)
    {
        MapRow(world, target.Source(), row, interpolate, entries.data());
        UnwarpRow(target.Source(), entries.data(), interpolate, target.Destination().Row(row));
    }
    target.Commit();
}

} // namespace

void EUnwarpingLut::Fill(const EWorld& world, const EBaseROI* source, bool interpolate)
{
    const PixelView pixels = CheckedAttachedView(source);
    m_layout = {}; // It fits no source until it is complete.
    m_entries.SetSize(source);

    const PixelView entries(m_entries);
    for (int row = 0; row < entries.RowCount(); ++row)
        MapRow(world, pixels, row, interpolate, entries.Row<ESubPixel64>(row));
    m_layout = {pixels.pitch, pixels.bitsPerPixel, interpolate};
}

void EUnwarpingLut::Apply(const EBaseROI* source, EBaseROI* destination, bool interpolate) const
{
    const PixelView pixels = CheckedAttachedView(source);
    source->CheckSameSize(&m_entries);
    Check(m_layout == Layout{pixels.pitch, pixels.bitsPerPixel, interpolate}, EError_ImageSizeMismatch);

    // Resizing the image that holds the source would wipe it.
    if (&CheckNotNull(destination) != source->GetTopParent())
        destination->SetSize(source);
    CheckedAttachedView(destination);

    const FilterTarget target(source, destination);
    const PixelView entries(m_entries);
    for (int row = 0; row < entries.RowCount(); ++row)
        UnwarpRow(pixels, entries.Row<ESubPixel64>(row), interpolate, target.Destination().Row(row));
    target.Commit();
}

void EWorld::Unwarp(const EROIBW8* source, EROIBW8* destination, bool interpolate) const
{
    UnwarpDirectly(*this, source, destination, interpolate);
}

void EWorld::Unwarp(const EROIC24* source, EROIC24* destination, bool interpolate) const
{
    UnwarpDirectly(*this, source, destination, interpolate);
}

void EWorld::SetupUnwarp(EUnwarpingLut* table, const EROIBW8* source, bool interpolate) const
{
    CheckNotNull(table).Fill(*this, source, interpolate);
}

void EWorld::SetupUnwarp(EUnwarpingLut* table, const EROIC24* source, bool interpolate) const
{
    CheckNotNull(table).Fill(*this, source, interpolate);
}

void EWorld::Unwarp(const EUnwarpingLut* table, const EROIBW8* source, EROIBW8* destination, bool interpolate) const
{
    CheckNotNull(table).Apply(source, destination, interpolate);
}

void EWorld::Unwarp(const EUnwarpingLut* table, const EROIC24* source, EROIC24* destination, bool interpolate) const
{
    CheckNotNull(table).Apply(source, destination, interpolate);
}

} // namespace Veltrane::Ambrix
