#include "core/Zarn.h"

#include "core/EException.h"
#include "core/Rounding.h"

#include <boost/thread/tss.hpp>

#include <chrono>

namespace Veltrane::Ambrix
{
namespace
{

using Clock = std::chrono::steady_clock;

struct ThreadSettings
{
    EAngleUnit angleUnit = EAngleUnit_Degrees;
    Clock::time_point timingStart = Clock::now();
};

ThreadSettings& Settings()
{
    // Never destroyed: the destructors of static objects may still ask for the angle unit.
    static auto& settings = *new boost::thread_specific_ptr<ThreadSettings>;
    ThreadSettings* own = settings.get();
    if (!own)
        settings.reset(own = new ThreadSettings);
    return *own;
}

struct AngleUnit
{
    const char* name;
    float toRadians;
    float fromRadians;
};

constexpr AngleUnit kAngleUnits[] = {
    {"Rev", 6.2831855f, 0.15915494f},
    {"Rad", 1.0f, 1.0f},
    {"Deg", 0.017453292f, 57.295776f},
    {"Grad", 0.015707964f, 63.661976f},
};

} // namespace

std::string Zarn::GetVersion()
{
    return AMBRIX_VERSION;
}

EAngleUnit Zarn::GetAngleUnit()
{
    return Settings().angleUnit;
}

void Zarn::SetAngleUnit(EAngleUnit unit)
{
    if (unit < EAngleUnit_Revolutions || unit > EAngleUnit_Grades)
        throw EException(EError_Parameter1OutOfRange);
    Settings().angleUnit = unit;
}

std::string Zarn::GetAngleUnitName()
{
    return kAngleUnits[GetAngleUnit()].name;
}

float Zarn::ToRadians(float angle)
{
    return angle * kAngleUnits[GetAngleUnit()].toRadians;
}

float Zarn::FromRadians(float radians)
{
    return radians * kAngleUnits[GetAngleUnit()].fromRadians;
}

void Zarn::StartTiming()
{
    Settings().timingStart = Clock::now();
}

int Zarn::StopTiming(int unitsPerSecond)
{
    const std::chrono::duration<double> elapsed = Clock::now() - Settings().timingStart;
    return TruncateToInt(elapsed.count() * unitsPerSecond);
}

} // namespace Veltrane::Ambrix
