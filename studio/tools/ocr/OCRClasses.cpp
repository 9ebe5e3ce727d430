#include "tools/ocr/OCRClasses.h"

#include <cstdio>

namespace Veltrane::TalvekStudio::OCRClasses
{
namespace
{

constexpr const char* kNamedClasses[] = {"EOCRClass_Digit", "EOCRClass_UpperCase", "EOCRClass_LowerCase",
                                         "EOCRClass_Special", "EOCRClass_Extended"};
constexpr int kNamedCount = 5;

/// A name formatted from a class number.
std::string Numbered(const char* format, int classNumber)
{
    char name[32];
    std::snprintf(name, sizeof name, format, classNumber);
    return name;
}

} // namespace

std::string ClassName(int classNumber)
{
    return classNumber < kNamedCount ? kNamedClasses[classNumber] : Numbered("EOCRClass_%d", classNumber);
}

std::string SetItemName(int item)
{
    if (item == 0)
        return "EOCRClass_AllClasses";
    const int classNumber = item - 1;
    return classNumber < kNamedCount ? kNamedClasses[classNumber] : Numbered("EOCRClass__%d", classNumber);
}

int SingleClassNumber(uint32_t classes)
{
    for (int number = 0; number < kClassCount; ++number)
        if (classes == ClassCode(number))
            return number;
    return -1;
}

std::vector<std::string> SetNames(uint32_t classes)
{
    std::vector<std::string> names;
    for (int item = 1; item < kSetItemCount; ++item)
        if (classes & SetItemCode(item))
            names.push_back(SetItemName(item));
    return names;
}

std::string JoinSet(uint32_t classes, const std::string& separator)
{
    if (classes == kAllClasses)
        return SetItemName(0);
    std::string text;
    for (const std::string& name : SetNames(classes))
        text += (text.empty() ? "" : separator) + name;
    return text;
}

std::string SetExpression(uint32_t classes)
{
    const std::string names = JoinSet(classes, " + ");
    return names.empty() ? "0" : names;
}

} // namespace Veltrane::TalvekStudio::OCRClasses
