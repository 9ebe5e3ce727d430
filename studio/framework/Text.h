#pragma once

#include "framework/PropertyValue.h"

#include <string>
#include <string_view>
#include <vector>

namespace Veltrane::AbxVeraZizovi
{

using StringList = std::vector<std::string>;

/// Fixed notation with a point, whatever the locale.
std::string ToString(float value, int decimals = 2);
std::string ToString(int value);
/// "red;green;blue"
std::string ToString(const PropertyValue::Colour& colour);

/// The decimal integer at the start of the text, after any blanks; 0 when there is none.
int ToInt(std::string_view text);

/// True for what a user has typed on the way to a number: nothing, a lone "-", or a text that ends in ".".
bool IsIncompleteNumber(std::string_view text);

/// True when `extension` occurs after the path's last ".", whatever their case.
bool HasExtension(std::string_view path, std::string_view extension);

bool Contains(std::string_view text, std::string_view part);
std::string Join(const StringList& texts, std::string_view separator);

struct ScopedName
{
    std::string scope;
    std::string name;
};

/// Splits at the first "::". Without one, the scope is empty.
ScopedName SplitScope(std::string_view text);

/// Replaces every "::" by ".".
std::string ConvertScopeSeparators(std::string_view name);

/// The title in an ROI's list entry: "Roi1" for "  - Roi1". Any other text stays as it is.
std::string StripListPrefix(std::string_view entry);

/// The name under which scripts know the library: "Ambrix_1_2".
std::string GetLibraryNamespaceName();

} // namespace Veltrane::AbxVeraZizovi
