#include "core/engine/Checks.h"

namespace Veltrane::Ambrix
{
namespace
{

bool SpansMeet(int64_t start, int64_t length, int64_t margin, int64_t otherStart, int64_t otherLength)
{
    return start - margin < otherStart + otherLength && otherStart < start + length + margin;
}

} // namespace

void Throw(EError error)
{
    throw EException(error);
}

PixelView CheckedView(const EBaseROI* roi)
{
    CheckNotNull(roi).CheckImageMemory();
    Check(roi->FitsInImage(), EError_RoiOutsideImage);
    return PixelView(*roi);
}

bool Overlap(const EBaseROI& first, const EBaseROI& second, int margin)
{
    if (first.IsVoid() || first.GetTopParent() != second.GetTopParent() || first.IsEmpty() || second.IsEmpty())
        return false;
    return SpansMeet(first.GetTotalOrgX(), first.GetWidth(), margin, second.GetTotalOrgX(), second.GetWidth()) &&
           SpansMeet(first.GetTotalOrgY(), first.GetHeight(), margin, second.GetTotalOrgY(), second.GetHeight());
}

} // namespace Veltrane::Ambrix
