#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The names under which the script knows the character classes, and the texts that list a class set.

namespace Veltrane::TalvekStudio::OCRClasses
{

/// Classes 0 to 30, each one bit of a class set.
inline constexpr int kClassCount = 31;

/// The set of all classes.
inline constexpr uint32_t kAllClasses = 0x7FFFFFFF;

/// The items of the class lists: "All classes" first, then class k - 1 at item k.
inline constexpr int kSetItemCount = 32;

constexpr uint32_t ClassCode(int classNumber)
{
    return uint32_t{1} << classNumber;
}

/// "EOCRClass_Digit" ... "EOCRClass_Extended", then "EOCRClass_5" to "EOCRClass_30".
std::string ClassName(int classNumber);

/// "EOCRClass_AllClasses" for item 0, else the class of item k - 1, from 5 on with two underscores: "EOCRClass__5".
std::string SetItemName(int item);

/// The code of a class-set item: all classes for item 0.
constexpr uint32_t SetItemCode(int item)
{
    return item == 0 ? kAllClasses : ClassCode(item - 1);
}

/// The class number of a set that holds exactly one class, or -1.
int SingleClassNumber(uint32_t classes);

/// The names of the set's classes, in class order, as the class-set items name them.
std::vector<std::string> SetNames(uint32_t classes);

/// "EOCRClass_AllClasses" for all classes, else the names joined by `separator`.
std::string JoinSet(uint32_t classes, const std::string& separator);

/// The expression that the script assigns: the names joined by " + ", or "0" for an empty set.
std::string SetExpression(uint32_t classes);

} // namespace Veltrane::TalvekStudio::OCRClasses
