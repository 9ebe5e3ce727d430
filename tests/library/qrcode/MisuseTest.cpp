// The QR reader stores what its setters are given, and refuses at reading a threshold that is no number.

#include "qrcode/QRCode.h"

#include "support/Images.h"
#include "support/Refusals.h"

#include <limits>

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;

TEST(Misuse, AQRReaderRefusesToReadWithACellConfidenceThresholdThatIsNoNumber)
{
    const EImageBW8 field = RandomImage(64, 64);
    EQRCodeReader reader;
    reader.SetSearchField(field);
    reader.SetCellConfidenceThreshold(std::numeric_limits<float>::quiet_NaN());
    ExpectRefusals({{"Read with a NaN cell confidence threshold", [&] { reader.Read(); }, EError_ParametersOutOfRange,
                     "SetCellConfidenceThreshold"}});

    // The versions and the other thresholds are stored as they are given, and read with.
    reader.SetCellConfidenceThreshold(2);
    reader.SetMinimumVersion(-5);
    reader.SetMaximumVersion(99);
    EXPECT_EQ(reader.GetMinimumVersion(), -5);
    EXPECT_EQ(reader.GetCellConfidenceThreshold(), 2);
    EXPECT_TRUE(reader.Read().empty());
}

} // namespace
} // namespace Veltrane::Testing
