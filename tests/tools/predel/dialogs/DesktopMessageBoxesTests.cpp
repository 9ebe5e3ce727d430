#include "predel/dialogs/DesktopMessageBoxes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>

namespace Veltrane::Predel
{
namespace
{

std::future<int> PressInBox(const std::string& caption, const std::string& key)
{
    const std::string command =
        "xdotool search --sync --onlyvisible --name " + caption + " windowactivate --sync && xdotool key " + key;
    return std::async(std::launch::async, [command] { return std::system(command.c_str()); });
}

TEST(DesktopMessageBoxes, ReturnTheAnswerAndLeaveTheScreen)
{
    DesktopMessageBoxes boxes;

    const auto no = PressInBox("First", "alt+n");
    EXPECT_FALSE(boxes.Ask("First", "Remove it?"));
    no.wait();

    const auto yes = PressInBox("Second", "alt+y");
    EXPECT_TRUE(boxes.Ask("Second", "Remove it?"));

    EXPECT_EQ(std::system("timeout 30 sh -c 'while xdotool search --onlyvisible --name Second; do sleep 0.1; done'"),
              0);
}

} // namespace
} // namespace Veltrane::Predel
