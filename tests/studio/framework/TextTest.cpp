#include "framework/Text.h"

#include <gtest/gtest.h>

namespace Veltrane::AbxVeraZizovi
{
namespace
{

TEST(Text, ReadsAndWritesNumbersAndNames)
{
    EXPECT_EQ(ToString(3.14159f), "3.14");
    EXPECT_EQ(ToString(-3.4028235e38f).size(), 43u);
    EXPECT_EQ(ToString(PropertyValue::Colour{1, 2, 3}), "3;2;1");
    EXPECT_EQ(ToInt(" 75%"), 75);
    EXPECT_EQ(ToInt("x75"), 0);
    EXPECT_TRUE(HasExtension("a.b/A.JPG", "jpg"));
    EXPECT_FALSE(HasExtension("jpg", "jpg"));
    EXPECT_FALSE(HasExtension("a.jpg.jpeg", "jpg"));
    EXPECT_EQ(StripListPrefix("  - a - b"), "a - b");
    EXPECT_EQ(StripListPrefix("a - b"), "a - b");
}

} // namespace
} // namespace Veltrane::AbxVeraZizovi
