// The landmarks of a world, and its calibration from them or from a grid of dots.

#include "calibration/EWorld.h"
#include "calibration/internal/CalibrationModes.h"
#include "calibration/internal/CameraFit.h"
#include "calibration/internal/DotDetection.h"
#include "calibration/internal/GridWalk.h"
#include "core/engine/Checks.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Veltrane::Ambrix
{
namespace
{

/// From the simplest to the most general.
std::vector<int> ListCandidateModes(bool includeQuadratic)
{
    constexpr int kScaled = ECalibrationMode_Scaled, kSkewed = kScaled | ECalibrationMode_Skewed;
    std::vector<int> candidates;
    for (const int modes : {kScaled, kSkewed, kSkewed | ECalibrationMode_Tilted, kSkewed | ECalibrationMode_Radial,
                            kSkewed | ECalibrationMode_Tilted | ECalibrationMode_Radial})
        candidates.insert(candidates.end(), {modes, modes | ECalibrationMode_Anisotropic});
    if (includeQuadratic)
        candidates.push_back(ECalibrationMode_Quadratic);
    return candidates;
}

/// A pitch is a distance between dots; the flip says which way world Y runs.
void CheckPitches(float pitchX, float pitchY, EError errorX, EError errorY)
{
    Check(pitchX > 0 && std::isfinite(pitchX), errorX);
    Check(pitchY > 0 && std::isfinite(pitchY), errorY);
}

} // namespace

void EWorld::AddLandmark(const EPoint& sensorPoint, const EPoint& worldPoint)
{
    Check(sensorPoint.IsFinite(), EError_Parameter1OutOfRange);
    Check(worldPoint.IsFinite(), EError_Parameter2OutOfRange);
    m_landmarks.AddElement({sensorPoint, worldPoint, true});
}

void EWorld::AddDotLandmark(const EPoint& sensorPoint)
{
    Check(sensorPoint.IsFinite(), EError_Parameter1OutOfRange);
    m_landmarks.AddElement({sensorPoint, sensorPoint, false});
}

void EWorld::RemoveLandmark(int index)
{
    m_landmarks.RemoveElement(index);
    m_grid.origin = ELandmark::IndexAfterRemoval(m_grid.origin, index);
    for (ELandmark& landmark : m_landmarks)
        for (int& neighbour : landmark.Neighbours)
            neighbour = ELandmark::IndexAfterRemoval(neighbour, index);
}

void EWorld::EmptyLandmarks()
{
    m_landmarks.Empty();
    m_grid.origin = ELandmark::kNone;
    m_grid.numIndexed = 0;
}

EPoint EWorld::ComputeLandmarkCentroid() const
{
    double sumX = 0, sumY = 0;
    for (const ELandmark& landmark : m_landmarks)
    {
        sumX += landmark.SensorPoint.X;
        sumY += landmark.SensorPoint.Y;
    }
    const int count = std::max(GetNumLandmarks(), 1);
    return EPoint(sumX / count, sumY / count);
}

void EWorld::Calibrate(int modes)
{
    Check((modes & (ECalibrationMode_Raw | kReservedMode)) == 0, EError_RawCalibrationMode);
    Check(GetNumLandmarks() >= kMinLandmarks, EError_NotEnoughLandmarks);
    CheckOneCategory(modes);
    const CameraFit fit = FitCamera(m_landmarks, m_opticalCenter, modes);

    m_modes = fit.modes;
    SetCenter(fit.center);
    SetScale(fit.scale);
    SetAngleRadians(fit.angle);
    m_ratio = fit.ratio;
    if (HasMode(ECalibrationMode_Tilted | ECalibrationMode_Radial))
    {
        m_tiltX = fit.tiltX;
        m_tiltY = fit.tiltY;
        m_perspectiveStrength = fit.perspective;
        m_distortionStrength = fit.distortion;
    }
    if (HasMode(ECalibrationMode_Bilinear | ECalibrationMode_Quadratic))
    {
        const auto narrow = [](const FittedMap::Polynomial& p) {
            return Polynomial{float(p.linearX), float(p.linearY), float(p.constant),
                              float(p.xx),      float(p.xy),      float(p.yy)};
        };
        m_forward = {narrow(fit.forward.x), narrow(fit.forward.y)};
        m_inverse = {narrow(fit.inverse.x), narrow(fit.inverse.y)};
    }
    m_history.isCalibrated = true;
    Arm();
}

int EWorld::AutoCalibrateLandmarks(bool includeQuadratic)
{
    CalibrateWithBestModel(includeQuadratic);
    m_history.source = CalibrationSource::Landmarks;
    ComputeResidualStatistics();
    return m_modes;
}

void EWorld::CalibrateWithBestModel(bool includeQuadratic)
{
    EWorld trial = *this;
    std::optional<int> bestModes;
    float bestScore = FLT_MAX;
    std::optional<EError> firstError;
    for (const int modes : ListCandidateModes(includeQuadratic))
    {
        try
        {
            trial.Calibrate(modes);
            const Residuals residuals = trial.MeasureResiduals();
            const float score = 3 * std::sqrt(residuals.mean) + std::sqrt(residuals.largest);
            Check(std::isfinite(score), EError_BadLandmarkLayout);
            if (score < bestScore)
            {
                bestScore = score;
                bestModes = modes;
            }
        }
        catch (const EException& failure)
        {
            firstError = firstError.value_or(failure.GetError());
        }
    }

    if (!bestModes)
        Throw(*firstError);
    Calibrate(*bestModes);
}

EWorld::Residuals EWorld::MeasureResiduals() const
{
    double sum = 0;
    float largest = 0;
    int count = 0;
    for (const ELandmark& landmark : m_landmarks)
    {
        if (!landmark.IsWorldPointKnown || landmark.WorldPoint == landmark.SensorPoint)
            continue;
        const float residual = (SensorToWorld(landmark.SensorPoint) - landmark.WorldPoint).SquaredNorm();
        sum += residual;
        largest = std::max(largest, residual);
        ++count;
    }
    return {static_cast<float>(sum / std::max(count, 1)), largest};
}

void EWorld::ComputeResidualStatistics()
{
    m_history.residuals = MeasureResiduals();
}

int EWorld::AutoCalibrateDotGrid(const EROIBW8* image, float pitchX, float pitchY, bool includeQuadratic)
{
    CheckPitches(pitchX, pitchY, EError_Parameter2OutOfRange, EError_Parameter3OutOfRange);
    const std::vector<EPoint> dots = DetectDots(image);
    EmptyLandmarks();
    for (const EPoint& dot : dots)
        AddDotLandmark(dot);
    IndexDotGrid(pitchX, pitchY);
    return AutoCalibrateDotGridModes(includeQuadratic);
}

int EWorld::IndexDotGrid(float pitchX, float pitchY, int start, const EPoint& origin, bool flip)
{
    CheckPitches(pitchX, pitchY, EError_Parameter1OutOfRange, EError_Parameter2OutOfRange);
    CheckRange(start, ELandmark::kNone, GetNumLandmarks() - 1, EError_Parameter3OutOfRange);
    Check(origin.IsFinite(), EError_Parameter4OutOfRange);
    const NeighbourTable neighbours = BuildNeighbourTable(m_landmarks);
    if (start == ELandmark::kNone)
        start = FindNearestLandmark(m_landmarks, ComputeLandmarkCentroid());

    const int numIndexed = WalkGrid(m_landmarks, neighbours, start, origin, {pitchX, flip ? -pitchY : pitchY});
    m_grid = {start, numIndexed, pitchX, pitchY};
    m_history.source = CalibrationSource::DotGrid;
    return numIndexed;
}

int EWorld::AutoCalibrateDotGridModes(bool includeQuadratic)
{
    // Dividing every residual by the area of a cell would not change the choice.
    CalibrateWithBestModel(includeQuadratic);
    ComputeDotGridStatistics();
    return m_modes;
}

bool EWorld::ComputeDotGridStatistics()
{
    constexpr Residuals kTolerances{0.0025f, 0.01f};
    if (m_history.source == CalibrationSource::None || !m_history.isCalibrated)
        return false;
    if (m_history.source != CalibrationSource::DotGrid)
        return true;

    const Residuals inWorld = MeasureResiduals();
    const float cellArea = std::abs(m_grid.pitchX * m_grid.pitchY);
    m_history.residuals = {inWorld.mean / cellArea, inWorld.largest / cellArea};
    return m_history.residuals.mean <= kTolerances.mean && m_history.residuals.largest <= kTolerances.largest;
}

} // namespace Veltrane::Ambrix
