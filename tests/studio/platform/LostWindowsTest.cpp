#include "platform/DisplayErrors.h"

#include <gtest/gtest.h>

namespace Veltrane::TalvekStudio
{
namespace
{

constexpr unsigned long kWindow = 0x400010, kPixmap = 0x400020, kOther = 0x400030;

struct Error
{
    unsigned long resource;
    unsigned long serial;
    bool explained;
};

// The display destroys the window after request 100; the studio handles the news before request 200. Errors come in
// order of their requests, as the display sends them.
TEST(LostWindows, ExplainOnlyWhatTheDestroyedWindowCausedBeforeItsNewsWasHandled)
{
    const struct
    {
        const char* what;
        std::vector<Error> errors;
    } cases[] = {
        {"the window named, in time", {{kWindow, 150, true}}},
        {"a request handled before the window went",
         {{kPixmap, 99, false}, {kWindow, 150, true}, {kOther, 100, false}}},
        {"the pixmap that a failed request on the window was to make, and its later uses",
         {{kWindow, 150, true}, {kPixmap, 151, true}, {kPixmap, 400, true}}},
        {"a missing pixmap before anything failed on the window", {{kPixmap, 120, false}, {kWindow, 150, true}}},
        {"a real error after the news was handled", {{kWindow, 150, true}, {kOther, 200, false}, {kOther, 900, false}}},
        {"the window named again, late", {{kWindow, 150, true}, {kWindow, 5000, true}}},
    };
    for (const auto& c : cases)
    {
        LostWindows lost;
        lost.NoteLost(kWindow, 100);
        lost.NoteHandled(200);
        for (const Error& error : c.errors)
            EXPECT_EQ(lost.Explains(error.resource, error.serial), error.explained)
                << c.what << ": " << std::hex << error.resource << std::dec << " at " << error.serial;
    }
}

TEST(LostWindows, ExplainNothingBeforeAWindowIsLostAndNothingElseLongAfter)
{
    LostWindows lost;
    EXPECT_FALSE(lost.Explains(kWindow, 10));
    lost.NoteLost(kWindow, 100);
    EXPECT_TRUE(lost.Explains(kWindow, 101));
    EXPECT_TRUE(lost.Explains(kPixmap, 102)); // its news is not handled yet
    lost.NoteHandled(300);
    EXPECT_FALSE(lost.Explains(kOther, 5000));
    EXPECT_TRUE(lost.Explains(kPixmap, 5000));
}

} // namespace
} // namespace Veltrane::TalvekStudio
