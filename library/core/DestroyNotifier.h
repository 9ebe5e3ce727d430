#pragma once

#include <utility>
#include <vector>

namespace Veltrane::Ambrix
{

/// A member that tells its listeners when its owner is destroyed. The listeners stay with the object: a copy has none.
class DestroyNotifier
{
public:
    using Callback = void (*)(void* userData);

    DestroyNotifier() = default;
    DestroyNotifier(const DestroyNotifier&) noexcept {}
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): it assigns nothing, so assigning itself is harmless
    DestroyNotifier& operator=(const DestroyNotifier&) noexcept { return *this; }

    /// The callbacks must not throw.
    ~DestroyNotifier()
    {
        if (m_callback && m_userData)
            m_callback(m_userData);
        for (const auto& [callback, userData] : std::exchange(m_listeners, {}))
            callback(userData);
    }

    /// The owner's own listener. The callback runs only if both arguments are set.
    void SetCallback(Callback callback, void* userData)
    {
        m_callback = callback;
        m_userData = userData;
    }

    /// Further listeners, for the objects that point to the owner and must not outlive it unheard: each is told once,
    /// after the owner's own, in the order in which they came. Throws std::bad_alloc.
    void AddListener(Callback callback, void* userData) { m_listeners.emplace_back(callback, userData); }

    /// Forgets a listener that was added with these arguments; none is not an error.
    void RemoveListener(Callback callback, void* userData) noexcept
    {
        for (auto listener = m_listeners.begin(); listener != m_listeners.end(); ++listener)
            if (listener->first == callback && listener->second == userData)
            {
                m_listeners.erase(listener);
                return;
            }
    }

private:
    Callback m_callback = nullptr;
    void* m_userData = nullptr;
    std::vector<std::pair<Callback, void*>> m_listeners;
};

} // namespace Veltrane::Ambrix
