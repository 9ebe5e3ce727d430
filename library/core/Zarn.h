#pragma once

#include <string>

namespace Veltrane::Ambrix
{

/// The units that the library's angles can be given in. A turn is 1 revolution, 2π radians, 360 degrees or 400
/// grades.
enum EAngleUnit : int
{
    EAngleUnit_Revolutions = 0,
    EAngleUnit_Radians = 1,
    EAngleUnit_Degrees = 2,
    EAngleUnit_Grades = 3
};

/// Services of the library as a whole. The angle unit and the timer belong to the calling thread.
namespace Zarn
{

/// Four numbers separated by dots.
std::string GetVersion();

/// The unit of every angle that the library takes or gives. Degrees until another is set.
EAngleUnit GetAngleUnit();

/// Throws EError_Parameter1OutOfRange for a number that names no unit.
void SetAngleUnit(EAngleUnit unit);

/// "Rev", "Rad", "Deg" or "Grad".
std::string GetAngleUnitName();

/// An angle in the current unit as radians, and back.
float ToRadians(float angle);
float FromRadians(float radians);

/// Starts the timer of the calling thread; each thread has its own.
void StartTiming();

/// The time since StartTiming, in units of 1 / unitsPerSecond second. The timer runs on.
int StopTiming(int unitsPerSecond);

} // namespace Zarn

/// Sets the calling thread's angle unit until the end of the scope.
class AngleUnitPelk
{
public:
    explicit AngleUnitPelk(EAngleUnit unit) { Zarn::SetAngleUnit(unit); }
    ~AngleUnitPelk() { Zarn::SetAngleUnit(m_previous); }
    AngleUnitPelk(const AngleUnitPelk&) = delete;
    AngleUnitPelk& operator=(const AngleUnitPelk&) = delete;

private:
    EAngleUnit m_previous = Zarn::GetAngleUnit();
};

} // namespace Veltrane::Ambrix
