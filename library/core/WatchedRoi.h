#pragma once

#include "core/EBaseROI.h"
#include "core/EException.h"

#include <new>

namespace Veltrane::Ambrix
{

/// A ROI that its holder does not own, heard when it is destroyed and then no longer set: whoever reads it through this
/// never reads freed memory. A copy watches the same ROI for itself.
template <class Roi>
class WatchedRoi
{
public:
    WatchedRoi() = default;
    WatchedRoi(const WatchedRoi& other) { Set(other.m_roi); }
    WatchedRoi& operator=(const WatchedRoi& other)
    {
        Set(other.m_roi);
        return *this;
    }
    ~WatchedRoi() { Set(nullptr); }

    /// Watches this ROI, or none. Throws EError_NotEnoughMemory, and then changes nothing.
    void Set(const Roi* roi)
    {
        if (roi == m_roi)
        {
            m_destroyed = false;
            return;
        }
        try
        {
            if (roi)
                roi->GetDestroyNotifier().AddListener(&Destroyed, this);
        }
        catch (const std::bad_alloc&)
        {
            throw EException(EError_NotEnoughMemory);
        }
        if (m_roi)
            m_roi->GetDestroyNotifier().RemoveListener(&Destroyed, this);
        m_roi = roi;
        m_destroyed = false;
    }

    /// Null if none is set, or if it was destroyed.
    const Roi* Get() const { return m_roi; }

    /// Whether the ROI last set was destroyed since.
    bool WasDestroyed() const { return m_destroyed; }

private:
    static void Destroyed(void* watch) noexcept
    {
        // The ROI's notifier forgets this listener itself once it has told it.
        auto& lost = *static_cast<WatchedRoi*>(watch);
        lost.m_roi = nullptr;
        lost.m_destroyed = true;
    }

    const Roi* m_roi = nullptr;
    bool m_destroyed = false;
};

} // namespace Veltrane::Ambrix
