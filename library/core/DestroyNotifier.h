#pragma once

namespace Veltrane::Ambrix
{

/// A member that tells one listener when its owner is destroyed. The listener stays with the object: a copy has none.
class DestroyNotifier
{
public:
    using Callback = void (*)(void* userData);

    DestroyNotifier() = default;
    DestroyNotifier(const DestroyNotifier&) noexcept {}
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): it assigns nothing, so assigning itself is harmless
    DestroyNotifier& operator=(const DestroyNotifier&) noexcept { return *this; }

    ~DestroyNotifier()
    {
        if (m_callback && m_userData)
            m_callback(m_userData);
    }

    /// The callback runs only if both arguments are set.
    void SetCallback(Callback callback, void* userData)
    {
        m_callback = callback;
        m_userData = userData;
    }

private:
    Callback m_callback = nullptr;
    void* m_userData = nullptr;
};

} // namespace Veltrane::Ambrix
