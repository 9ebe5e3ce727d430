#pragma once

#include "core/EImage.h"
#include "core/engine/Checks.h"

#include <new>

namespace Veltrane::Ambrix::ClassicBlob
{

/// The ROI that objects were encoded from, forgotten when it is destroyed.
struct RoiWatch
{
    const EROIBW8* roi = nullptr;

    RoiWatch() = default;
    RoiWatch(const RoiWatch&) = delete;
    RoiWatch& operator=(const RoiWatch&) = delete;
    ~RoiWatch() { Set(nullptr); }

    /// Throws EError_NotEnoughMemory, and then changes nothing.
    void Set(const EROIBW8* coded)
    {
        if (coded == roi)
            return;
        try
        {
            if (coded)
                coded->GetDestroyNotifier().AddListener(&RoiDestroyed, this);
        }
        catch (const std::bad_alloc&)
        {
            Throw(EError_NotEnoughMemory);
        }
        if (roi)
            roi->GetDestroyNotifier().RemoveListener(&RoiDestroyed, this);
        roi = coded;
    }

    static void RoiDestroyed(void* watch) noexcept
    {
        // The ROI's notifier forgets this listener itself once it has told it.
        static_cast<RoiWatch*>(watch)->roi = nullptr;
    }
};

} // namespace Veltrane::Ambrix::ClassicBlob
