// Resamples an image through a world, directly or through a table. Both ways make the same entries and read them with
// the same kernel.

#include "calibration/EWorld.h"
#include "calibration/internal/UnwarpKernel.h"
#include "core/engine/Checks.h"
#include "core/engine/FilterTarget.h"

#include <string>

namespace Veltrane::Ambrix
{
namespace
{

PixelView CheckedAttachedView(const EBaseROI* roi)
{
    Check(CheckNotNull(roi).GetTopParent() != nullptr, EError_NoImageAncestor);
    return CheckedView(roi);
}

ESubPixel64 LocateNearest(const PixelView& source, double x, double y)
{
    // The comparisons also refuse NaN, and make the casts round down.
    if (!(x >= -0.5 && x < source.width - 0.5 && y >= -0.5 && y < source.height - 0.5))
        return UnwarpEntry::kOutside;
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): both sums are 0 or more, so the casts give the nearest pixel
    return UnwarpEntry::Make(source, static_cast<int>(x + 0.5), static_cast<int>(y + 0.5), 0, 0);
}

/// Makes the entries for the rows of a destination.
class RowMapper
{
public:
    RowMapper(const EWorld& world, const PixelView& source, bool interpolate)
        : m_world(world), m_source(source), m_interpolate(interpolate), m_worldXs(source.width)
    {
        for (int column = 0; column < source.width; ++column)
            m_worldXs[column] = (static_cast<float>(column) - world.GetOpticalCenter().X) / world.GetScale();
    }

    void Map(int row, ESubPixel64* entries)
    {
        const float downwards = (static_cast<float>(row) - m_world.GetOpticalCenter().Y) / m_world.GetScale();
        m_xs = m_worldXs;
        m_ys.assign(m_xs.size(), m_world.GetRatio() > 0 ? downwards : -downwards);
        m_world.WorldToSensor(m_xs, m_ys);

        const PixelView source = m_source; // No store to an entry can change a copy.
        if (m_interpolate)
            return LocateBetween(source, m_xs.data(), m_ys.data(), entries);
        for (int column = 0; column < source.width; ++column)
            entries[column] = LocateNearest(source, m_xs[column], m_ys[column]);
    }

private:
    const EWorld& m_world;
    PixelView m_source;
    bool m_interpolate;
    std::vector<float> m_worldXs;
    std::vector<float> m_xs;
    std::vector<float> m_ys;
};

void UnwarpDirectly(const EWorld& world, const EBaseROI* source, EBaseROI* destination, bool interpolate)
{
    CheckedAttachedView(source);
    source->CheckSameSize(&CheckNotNull(destination));
    CheckedAttachedView(destination);

    const FilterTarget target(source, destination);
    RowMapper mapper(world, target.Source(), interpolate);
    std::vector<ESubPixel64> entries(source->GetWidth());
    for (int row = 0; row < target.Destination().RowCount(); ++row)
    {
        mapper.Map(row, entries.data());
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
    RowMapper mapper(world, pixels, interpolate);
    for (int row = 0; row < entries.RowCount(); ++row)
        mapper.Map(row, entries.Row<ESubPixel64>(row));
    m_layout = {pixels.pitch, pixels.bitsPerPixel, interpolate};
}

void EUnwarpingLut::CheckLayout(const Layout& source) const
{
    const auto refuse = [](EError error, const std::string& message) { throw EException(error, message); };
    const auto pixels = [](int bits) { return bits == 24 ? std::string("colour") : std::to_string(bits) + "-bit"; };
    if (m_layout.bitsPerPixel == 0)
        refuse(EError_ImageSizeMismatch, "The unwarping table was never set up - Call EWorld::SetupUnwarp");
    if (source.bitsPerPixel != m_layout.bitsPerPixel)
        refuse(EError_WrongPixelType, "The unwarping table was set up for " + pixels(m_layout.bitsPerPixel) +
                                          " images, not " + pixels(source.bitsPerPixel) +
                                          " ones - Call EWorld::SetupUnwarp with a source of this type");
    if (source.interpolates != m_layout.interpolates)
        refuse(EError_Parameter4OutOfRange, std::string("The unwarping table was set up ") +
                                                (m_layout.interpolates ? "with" : "without") +
                                                " interpolation - Unwarp as it was set up, or set it up again");
    if (source.rowPitch != m_layout.rowPitch)
        refuse(EError_ImageSizeMismatch,
               "The unwarping table was set up for rows of " + std::to_string(m_layout.rowPitch) + " bytes, not " +
                   std::to_string(source.rowPitch) + " - Call EWorld::SetupUnwarp with a source of this image");
}

void EUnwarpingLut::Apply(const EBaseROI* source, EBaseROI* destination, bool interpolate) const
{
    const PixelView pixels = CheckedAttachedView(source);
    CheckLayout({pixels.pitch, pixels.bitsPerPixel, interpolate});
    source->CheckSameSize(&m_entries);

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
