#include "documents/TypeCodes.h"

#include <utility>

namespace Veltrane::TalvekStudio
{
namespace
{

using GroupType = AbxVeraZizovi::ImageType;
using AbxVeraZizovi::VectorType;

constexpr std::pair<VectorTypeFlag, VectorType> kVectorTypes[] = {
    {VectorType_BW8, VectorType::BW8},         {VectorType_BW16, VectorType::BW16},
    {VectorType_BW32, VectorType::BW32},       {VectorType_Histogram, VectorType::Histogram},
    {VectorType_C24, VectorType::C24},         {VectorType_BW8Path, VectorType::BW8Path},
    {VectorType_C24Path, VectorType::C24Path}, {VectorType_Path, VectorType::Path},
    {VectorType_Peaks, VectorType::Peak},
};

} // namespace

ImageType ImageTypeFromGroupType(GroupType type)
{
    if (type == GroupType::BW8)
        return ImageType::Gray;
    return type == GroupType::C24 ? ImageType::Color : ImageType::None;
}

GroupType GroupTypeFromImageType(ImageType type)
{
    if (type == ImageType::Gray)
        return GroupType::BW8;
    return type == ImageType::Color ? GroupType::C24 : GroupType::None;
}

VectorType VectorTypeIndexFromFlag(unsigned flag)
{
    for (const auto& [typeFlag, index] : kVectorTypes)
        if (typeFlag == flag)
            return index;
    return VectorType::None;
}

VectorTypeFlag VectorTypeFlagFromIndex(VectorType index)
{
    for (const auto& [flag, typeIndex] : kVectorTypes)
        if (typeIndex == index)
            return flag;
    return VectorType_Any;
}

unsigned VectorTypeMaskFromIndexMask(AbxVeraZizovi::VectorTypes types)
{
    unsigned mask = 0;
    for (const auto& [flag, index] : kVectorTypes)
        if (types.Contains(index))
            mask |= flag;
    return mask;
}

} // namespace Veltrane::TalvekStudio
