#pragma once

#include "core/EImage.h"

namespace Veltrane::Ambrix
{

class EWorld;

/// Where each pixel of an unwarped image is read from: EWorld::SetupUnwarp fills it once, and EWorld::Unwarp applies it
/// to any number of images. It takes 8 bytes for each pixel, and does not follow later changes of the world.
class EUnwarpingLut
{
public:
    /// Tells its listener when the table is destroyed.
    DestroyNotifier& GetDestroyNotifier() { return m_destroyNotifier; }

private:
    friend class EWorld;

    /// What the entries depend on, beside the size of the source.
    struct Layout
    {
        int rowPitch = 0;
        int bitsPerPixel = 0;
        bool interpolates = false;

        bool operator==(const Layout&) const = default;
    };

    void Fill(const EWorld& world, const EBaseROI* source, bool interpolate);
    void Apply(const EBaseROI* source, EBaseROI* destination, bool interpolate) const;

    /// Throws, naming what differs, unless the entries were made for such a source.
    void CheckLayout(const Layout& source) const;

    EImageSubPixel64 m_entries;
    Layout m_layout;
    DestroyNotifier m_destroyNotifier;
};

} // namespace Veltrane::Ambrix
