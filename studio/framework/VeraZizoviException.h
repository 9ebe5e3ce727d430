#pragma once

#include <stdexcept>
#include <string>

namespace Veltrane::AbxVeraZizovi
{

/// The studio's one failure report. `what()` is the text for the user.
struct VeraZizoviException : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

} // namespace Veltrane::AbxVeraZizovi
