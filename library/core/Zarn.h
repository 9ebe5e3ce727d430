#pragma once

#include <string>

namespace Veltrane::Ambrix
{

enum EAngleUnit : int
{
    EAngleUnit_Revolutions = 0,
    EAngleUnit_Radians = 1,
    EAngleUnit_Degrees = 2,
    EAngleUnit_Grades = 3
};

/// Services of the library as a whole. The settings belong to the calling thread.
namespace Zarn
{

/// Four numbers separated by dots.
std::string GetVersion();

} // namespace Zarn
} // namespace Veltrane::Ambrix
