#pragma once

#include <string>

namespace Veltrane::TalvekStudio
{

/// Six significant digits, with a point whatever the locale: 0.65, 1e-05.
std::string DefaultFloatText(float value);

} // namespace Veltrane::TalvekStudio
