#pragma once

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Veltrane::Ambrix
{

/// A member that tells its listeners when its owner is destroyed. The listeners stay with the object: a copy has none.
///
/// Nearly every record of the library has one, many of them in large arrays, so it takes two pointers: the owner's
/// own listener, or, once further listeners come, a block that holds them all. Objects of other threads may listen to
/// one object, such as an image that several threads read, so the further listeners are kept under a lock.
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
        if (m_callback == &TellAll)
        {
            const std::lock_guard lock(ListenersLock());
            TellAll(m_userData);
            delete Further();
        }
        else if (m_callback && m_userData)
            m_callback(m_userData);
    }

    /// The owner's own listener. The callback runs only if both arguments are set.
    void SetCallback(Callback callback, void* userData)
    {
        const std::lock_guard lock(ListenersLock());
        if (Listeners* listeners = Further())
            listeners->own = {callback, userData};
        else
        {
            m_callback = callback;
            m_userData = userData;
        }
    }

    /// Further listeners, for the objects that point to the owner and must not outlive it unheard: each is told once,
    /// after the owner's own, in the order in which they came. Throws std::bad_alloc, and then changes nothing.
    void AddListener(Callback callback, void* userData)
    {
        const std::lock_guard lock(ListenersLock());
        if (Listeners* listeners = Further())
        {
            listeners->others.emplace_back(callback, userData);
            return;
        }
        auto listeners = std::make_unique<Listeners>(Listeners{{m_callback, m_userData}, {{callback, userData}}});
        m_callback = &TellAll;
        m_userData = listeners.release();
    }

    /// Forgets a listener that was added with these arguments; none is not an error.
    void RemoveListener(Callback callback, void* userData) noexcept
    {
        const std::lock_guard lock(ListenersLock());
        if (Listeners* listeners = Further())
            for (auto listener = listeners->others.begin(); listener != listeners->others.end(); ++listener)
                if (listener->first == callback && listener->second == userData)
                {
                    listeners->others.erase(listener);
                    return;
                }
    }

private:
    using Listener = std::pair<Callback, void*>;

    struct Listeners
    {
        Listener own;
        std::vector<Listener> others;
    };

    /// One for the process: it is taken only where further listeners come, go or are told, and a listener that is told
    /// may add or remove one.
    static std::recursive_mutex& ListenersLock()
    {
        static auto* const lock = new std::recursive_mutex; // never destroyed, as objects may outlive it at exit
        return *lock;
    }

    Listeners* Further() const { return m_callback == &TellAll ? static_cast<Listeners*>(m_userData) : nullptr; }

    /// A listener may forget another while they are told, which then is not told.
    static void TellAll(void* block)
    {
        auto& listeners = *static_cast<Listeners*>(block);
        if (listeners.own.first && listeners.own.second)
            listeners.own.first(listeners.own.second);
        while (!listeners.others.empty())
        {
            const Listener next = listeners.others.front();
            listeners.others.erase(listeners.others.begin());
            next.first(next.second);
        }
    }

    Callback m_callback = nullptr;
    void* m_userData = nullptr;
};

static_assert(sizeof(DestroyNotifier) == 2 * sizeof(void*), "a notifier costs the records that carry it two pointers");

} // namespace Veltrane::Ambrix
