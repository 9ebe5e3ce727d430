// The matcher's pixel size means nothing unless it is positive and finite.

#include "matching/EMatcher.h"
#include "support/Images.h"
#include "support/Refusals.h"

#include <limits>

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;

TEST(Misuse, AMatcherRefusesAPixelSizeThatIsNotPositiveAndFinite)
{
    EMatcher matcher;
    matcher.SetPixelDimensions(0.5f, 2);
    std::vector<Refusal> refusals;
    for (const float nonsense : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(), 0.0f, -1.0f})
    {
        const std::string value = std::to_string(nonsense);
        refusals.push_back({"SetPixelDimensions(" + value + ", 1)",
                            [&matcher, nonsense] { matcher.SetPixelDimensions(nonsense, 1); },
                            EError_Parameter1OutOfRange});
        refusals.push_back({"SetPixelDimensions(1, " + value + ")",
                            [&matcher, nonsense] { matcher.SetPixelDimensions(1, nonsense); },
                            EError_Parameter2OutOfRange});
    }
    ExpectRefusals(refusals);
    float width = 0, height = 0;
    matcher.GetPixelDimensions(width, height);
    EXPECT_EQ(width, 0.5f);
    EXPECT_EQ(height, 2);
}

} // namespace
} // namespace Veltrane::Testing
