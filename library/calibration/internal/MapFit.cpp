#include "calibration/internal/MapFit.h"

#include "core/engine/Checks.h"
#include "core/engine/Solvers.h"

#include <algorithm>
#include <vector>

namespace Veltrane::Ambrix
{
namespace
{

constexpr int kMaxUnknowns = 12;

/// The terms of a map that a form leaves to be found.
std::vector<double*> ListUnknowns(FittedMap& map, MapForm form)
{
    FittedMap::Polynomial &x = map.x, &y = map.y;
    std::vector<double*> unknowns{&x.linearX, &x.linearY, &x.constant, &y.linearX, &y.linearY, &y.constant};
    if (form == MapForm::Projective)
        unknowns.insert(unknowns.end(), {&map.denominatorX, &map.denominatorY});
    else if (form == MapForm::Bilinear)
        unknowns.insert(unknowns.end(), {&x.xy, &y.xy});
    else if (form == MapForm::Quadratic)
        unknowns.insert(unknowns.end(), {&x.xx, &x.xy, &x.yy, &y.xx, &y.xy, &y.yy});
    return unknowns;
}

class NormalEquations
{
public:
    explicit NormalEquations(MapForm form) : m_form(form), m_row(ListUnknowns(m_factors, form)) {}

    /// Multiplied by its denominator, "this coordinate of the map takes the point to the value" is linear in the terms.
    void Add(FittedMap::Polynomial FittedMap::*coordinate, const EPoint& point, double value)
    {
        const double x = point.X, y = point.Y;
        m_factors = {{}, {}, -value * x, -value * y};
        m_factors.*coordinate = {x, y, 1, x * x, x * y, y * y};
        for (size_t i = 0; i < m_row.size(); ++i)
        {
            m_vector[i] += *m_row[i] * value;
            for (size_t j = 0; j <= i; ++j)
                m_matrix[i * kMaxUnknowns + j] += *m_row[i] * *m_row[j];
        }
    }

    /// Throws EError_SingularSystem.
    FittedMap Solve()
    {
        Math::CholeskySolve(m_matrix.data(), kMaxUnknowns, m_vector.data(), static_cast<int>(m_row.size()));
        FittedMap map;
        const double* solution = m_vector.data();
        for (double* term : ListUnknowns(map, m_form))
        {
            *term = *solution++;
            Check(std::isfinite(*term), EError_SingularSystem);
        }
        return map;
    }

private:
    MapForm m_form;
    FittedMap m_factors;        ///< What each term is multiplied by, in the equation that is being added.
    std::vector<double*> m_row; ///< Those of the unknowns.
    std::array<double, kMaxUnknowns * kMaxUnknowns> m_matrix{};
    std::array<double, kMaxUnknowns> m_vector{};
};

} // namespace

FittedMap FitMap(std::span<const ELandmark> landmarks, EPoint ELandmark::*from, EPoint ELandmark::*to, MapForm form)
{
    NormalEquations equations(form);
    for (const ELandmark& landmark : landmarks)
    {
        if (!landmark.IsWorldPointKnown)
            continue;
        equations.Add(&FittedMap::x, landmark.*from, (landmark.*to).X);
        equations.Add(&FittedMap::y, landmark.*from, (landmark.*to).Y);
    }

    try
    {
        return equations.Solve();
    }
    catch (const EException&)
    {
        const bool areEnough = std::ranges::count_if(landmarks, &ELandmark::IsWorldPointKnown) >= kMinLandmarks;
        Throw(areEnough ? EError_BadLandmarkLayout : EError_NotEnoughLandmarks);
    }
}

} // namespace Veltrane::Ambrix
