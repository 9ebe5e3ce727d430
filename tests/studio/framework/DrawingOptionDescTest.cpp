#include "framework/DrawingOptionDesc.h"

#include <gtest/gtest.h>

namespace Veltrane::AbxVeraZizovi
{
namespace
{

TEST(DrawingOptionDesc, ChecksExactlyTheNamedOptionsAndAsksTheCheckOptionsFirst)
{
    DrawingOptionDesc options;
    options.CheckOptions = {{"Objects", {true}}, {"Shared", {}}};
    options.ColourOptions = {{"Box", {0, 1, MarkerKind::Line}}, {"Shared", {6, 2, MarkerKind::Plus}}};
    options.ColourOptions.at("Shared").Checked = true;
    EXPECT_TRUE(options.IsOptionChecked("Objects"));
    EXPECT_FALSE(options.IsOptionChecked("Shared"));
    EXPECT_FALSE(options.IsOptionChecked("Missing"));

    options.SetCheckedOptions({"Box", "Missing"});
    EXPECT_FALSE(options.IsOptionChecked("Objects"));
    EXPECT_TRUE(options.IsOptionChecked("Box"));
    EXPECT_FALSE(options.ColourOptions.at("Shared").Checked);

    options.SetCheckedOptions({"Shared"});
    EXPECT_TRUE(options.IsOptionChecked("Shared"));
    EXPECT_FALSE(options.IsOptionChecked("Box"));
}

} // namespace
} // namespace Veltrane::AbxVeraZizovi
