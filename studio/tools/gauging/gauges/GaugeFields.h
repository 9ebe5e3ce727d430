#pragma once

#include <bitset>
#include <initializer_list>

namespace Veltrane::TalvekStudio
{

/// The values that a gauge window's pages show and edit, page by page: the sheet finds a field's page by these groups.
enum class GaugeField
{
    // Position
    CenterX,
    CenterY,
    Tolerance,
    Angle,
    Length,
    Diameter,
    Amplitude,
    Breadth,
    SizeX,
    SizeY,
    FullCircle,
    FullBreadth,
    // Measurement
    Type,
    Choice,
    Index,
    Thickness,
    Smoothing,
    Threshold,
    MinAmplitude,
    MinArea,
    HVConstraint,
    RectangularSamplingArea,
    SampleIndex,
    // Fitting
    SamplingStep,
    FilteringThreshold,
    Passes,
    KnownAngle,
};

/// A setting that changed since the last Execute, and so gets its script lines at the next one.
enum class ChangeMark
{
    Center,
    Tolerance,
    Angle,
    Length,
    Diameter,
    Amplitude,
    Breadth,
    Size,
    FullCircle,
    FullBreadth,
    Type,
    Choice,
    Index,
    Thickness,
    Smoothing,
    Threshold,
    MinAmplitude,
    MinArea,
    HVConstraint,
    RectangularSamplingArea,
    ActiveEdges,
    Passes,
    FilteringThreshold,
    SamplingStep,
    KnownAngle,
    Count
};

class ChangeMarks
{
public:
    void Set(ChangeMark mark) { m_marks.set(static_cast<size_t>(mark)); }
    bool Test(ChangeMark mark) const { return m_marks.test(static_cast<size_t>(mark)); }
    bool Any(std::initializer_list<ChangeMark> marks) const
    {
        for (const ChangeMark mark : marks)
            if (Test(mark))
                return true;
        return false;
    }
    bool None() const { return m_marks.none(); }
    void Clear() { m_marks.reset(); }

private:
    std::bitset<static_cast<size_t>(ChangeMark::Count)> m_marks;
};

} // namespace Veltrane::TalvekStudio
