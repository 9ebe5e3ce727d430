// A matrix code reader refuses a ROI attached to no image as every other reader does.

#include "matrixcode/EMatrixCodeReader.h"

#include "support/Images.h"
#include "support/Refusals.h"

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;

TEST(Misuse, AMatrixCodeReaderNamesADetachedRoi)
{
    EMatrixCodeReader reader;
    EROIBW8 detached;
    EImageBW8 image = RandomImage(40, 40);
    EROIBW8 orphan(&image, 2, 2, 10, 10);
    orphan.Detach();
    ExpectRefusals({
        {"Read of a ROI never attached", [&] { reader.Read(&detached); }, EError_NoImageAncestor},
        {"Learn of a ROI never attached", [&] { reader.Learn(&detached); }, EError_NoImageAncestor},
        {"Read of a detached ROI", [&] { reader.Read(&orphan); }, EError_NoImageAncestor},
        {"LearnMore of a detached ROI", [&] { reader.LearnMore(&orphan); }, EError_NoImageAncestor},
    });
}

} // namespace
} // namespace Veltrane::Testing
