#include "framework/PropertyKey.h"

#include <gtest/gtest.h>

namespace Veltrane::AbxVeraZizovi
{
namespace
{

TEST(PropertyKey, FullNamesGoBackToTheirKeysAtTheFirstSeparator)
{
    const std::pair<PropertyKey, std::string> cases[] = {
        {{"Feature", "Selection"}, "Selection::Feature"},
        {{"Threshold"}, "Threshold"},
        {{"B::C", "A"}, "A::B::C"},
        {{}, ""},
    };
    for (const auto& [key, fullName] : cases)
    {
        EXPECT_EQ(key.GetFullName(), fullName);
        EXPECT_EQ(PropertyKey::Parse(fullName), key) << fullName;
    }
}

TEST(PropertyKey, SwitchesAndMasksKeepThePageAndLeadBackToTheirProperty)
{
    const PropertyKey minimum("PixelMin", "Statistics");
    EXPECT_EQ(minimum.SwitchKey(), PropertyKey("PixelMin.Switch", "Statistics"));
    EXPECT_EQ(minimum.MaskKey().GetFullName(), "Statistics::PixelMin.Mask");
    EXPECT_EQ(minimum.SwitchKey().SwitchBaseKey(), minimum);
    EXPECT_EQ(minimum.SwitchBaseKey(), minimum);
    EXPECT_TRUE(minimum.SwitchKey().IsSwitchKey());
    EXPECT_FALSE(minimum.MaskKey().IsSwitchKey());
}

} // namespace
} // namespace Veltrane::AbxVeraZizovi
