// The QR reader stores what its setters are given, and refuses at reading a threshold that is no number.

#include "qrcode/QRCode.h"

#include "support/Images.h"
#include "support/Refusals.h"

#include <limits>
#include <memory>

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

// A reader, and a copy of it, hear when the search field is destroyed, and then refuse to read as without a field:
// a read touched the freed image.
TEST(Misuse, AQRReaderWhoseSearchFieldIsDestroyedHasNone)
{
    EQRCodeReader reader;
    std::unique_ptr<EQRCodeReader> copy;
    {
        const EImageBW8 field = RandomImage(64, 64);
        reader.SetSearchField(field);
        copy = std::make_unique<EQRCodeReader>(reader);
        EXPECT_TRUE(copy->Read().empty());
    }
    EQRCodeReader assigned;
    assigned = reader;
    ExpectRefusals({{"Read after the field went", [&] { reader.Read(); }, EError_NoImageAncestor},
                    {"Read of a copy after the field went", [&] { copy->Read(); }, EError_NoImageAncestor},
                    {"Read of an assigned copy", [&] { assigned.Read(); }, EError_NoImageAncestor}});

    // A reader that goes first leaves nothing that the field would tell.
    const auto field = std::make_unique<EImageBW8>(RandomImage(64, 64));
    {
        EQRCodeReader gone;
        gone.SetSearchField(*field);
    }
    reader.SetSearchField(*field);
    EXPECT_TRUE(reader.Read().empty());
}

} // namespace
} // namespace Veltrane::Testing
