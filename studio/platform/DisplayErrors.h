#pragma once

#include <set>
#include <vector>

namespace Veltrane::TalvekStudio
{

/// The display may destroy a window of the studio's at any time, as a window manager's kill or the end of a desktop
/// login does. What the studio had sent to that window before it handled the news then fails on the display, and GDK
/// would end the process on such an error as on a fault of its own. From now on an error that says that a destroyed
/// window, or a pixmap, graphics context or picture that a request on it failed to make, is not there is let pass, for
/// the requests sent before the studio had handled the window's news. Every other error goes to GDK as before, later
/// ones too. Where the connection to the display itself is lost, the studio ends at once with a line on the standard
/// error that says so. Nothing changes on a display other than X11.
void LetPassErrorsOfWindowsTheDisplayDestroyed();

/// Which errors come of windows that the display destroyed. Requests are counted by their serial numbers, which grow.
class LostWindows
{
public:
    /// The display destroyed a window after it had handled the request `lostAfter`.
    void NoteLost(unsigned long window, unsigned long lostAfter);

    /// The studio has handled the news of every window lost so far: the request `nextRequest` and those after it name
    /// none of them.
    void NoteHandled(unsigned long nextRequest);

    /// Whether an error that says that a resource is not there comes of a lost window. Those that name a lost window,
    /// and those on a resource that failed to be made of one, do for good: their ids are never valid again.
    bool Explains(unsigned long resource, unsigned long serial);

private:
    static constexpr unsigned long kNotYet = ~0UL;
    static constexpr size_t kKept = 64; ///< Errors come late, but not that late.

    struct Lost
    {
        unsigned long window;
        unsigned long lostAfter;
        unsigned long handledBy = kNotYet;
        unsigned long firstFailure = kNotYet; ///< The first request that failed on the window itself.
    };

    std::vector<Lost> m_lost;
    std::set<unsigned long> m_goneIds;
};

} // namespace Veltrane::TalvekStudio
