#include "core/Zarn.h"

#include <gmock/gmock.h>

using namespace Veltrane::Ambrix;

TEST(Zarn, VersionHasFourNumbers)
{
    EXPECT_THAT(Zarn::GetVersion(), testing::MatchesRegex("1\\.2\\.[0-9]+\\.[0-9]+"));
}
