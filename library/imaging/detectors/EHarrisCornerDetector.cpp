#include "imaging/detectors/EHarrisCornerDetector.h"

#include "core/engine/Checks.h"
#include "core/engine/WorkImage.h"
#include "imaging/detectors/engine/CornerRefinement.h"
#include "imaging/detectors/engine/Gradients.h"
#include "imaging/detectors/engine/LocalMaximumFinder.h"

#include <cmath>
#include <string>

namespace Veltrane::Ambrix
{
namespace
{

using namespace IPPEngine;
using PixelHandling::GaussianStage;

constexpr float kDerivationRatio = 0.7f;
constexpr float kTraceWeight = 0.04f;
constexpr int kSmallestSide = 3;

PixelView RowOf(const EBaseROI& image, int y)
{
    return {image, 0, y, image.GetWidth(), 1};
}

} // namespace

struct EHarrisCornerDetector::Stages
{
    Stages(float derivationScale, float integrationScale)
        : derivation(GaussianStage(derivationScale)), integration(GaussianStage(integrationScale))
    {
    }

    void ComputeGradients(const PixelView& source)
    {
        smoothed.SetSize(source.width, source.height);
        WidenBW8ToBW16(source, PixelView(smoothed));
        derivation.Apply(smoothed, smoothed);
        gradients.Compute(smoothed, PixelHandling::DerivativeType::LeftMinusRight);
    }

    void ComputeTensor(float gradientFactor)
    {
        for (EImageBW32* image : {&xx, &yy, &xy})
            image->SetSize(&smoothed);
        StructureTensorProducts(PixelView(gradients.x), PixelView(gradients.y), gradientFactor, PixelView(xx),
                                PixelView(yy), PixelView(xy));
        for (EImageBW32* image : {&xx, &yy, &xy})
            integration.Apply(*image, *image);
    }

    /// The response takes the place of the tensor. The order of the operations decides its last bits. Its largest
    /// value is taken row by row while the row is in the cache, only if it is wanted.
    PixelView ComputeResponse(float* largest)
    {
        if (!largest)
        {
            CornerResponse(PixelView(xx), PixelView(yy), PixelView(xy), -kTraceWeight);
            return PixelView(xx);
        }
        const WorkImage greatest(xx.GetWidth(), 1, xx.GetBitsPerPixel());
        for (int y = 0; y < xx.GetHeight(); ++y)
        {
            const PixelView row = RowOf(xx, y);
            CornerResponse(row, RowOf(yy, y), RowOf(xy, y), -kTraceWeight);
            if (y == 0)
                CopyBlock(row, greatest.View());
            else
                MaxFloatInPlace(greatest.View(), row);
        }
        *largest = MaxFloat(greatest.View());
        return PixelView(xx);
    }

    PixelHandling::SeparableFilterStage derivation, integration;
    EImageBW16 smoothed;
    Gradients gradients;
    EImageBW32 xx, yy, xy;
};

EHarrisCornerDetector::EHarrisCornerDetector()
    : m_stages(std::make_unique<Stages>(m_derivationScale, m_integrationScale))
{
}

EHarrisCornerDetector::~EHarrisCornerDetector() = default;

void EHarrisCornerDetector::SetIntegrationScale(float scale)
{
    m_stages->integration = GaussianStage(scale);
    m_integrationScale = scale;
    SetDerivationScale(kDerivationRatio * scale);
}

void EHarrisCornerDetector::SetDerivationScale(float scale)
{
    m_stages->derivation = GaussianStage(scale);
    m_derivationScale = scale;
}

void EHarrisCornerDetector::SetThreshold(float threshold)
{
    Check(threshold > 0 && std::isfinite(threshold), EError_Parameter1OutOfRange);
    m_threshold = threshold;
}

void EHarrisCornerDetector::Apply(const EROIBW8& source, EHarrisInterestPoints& points)
{
    // The setter stores any mode; one that names none would be taken as absolute.
    if (m_thresholdingMode != EHarrisThresholdingMode_Relative &&
        m_thresholdingMode != EHarrisThresholdingMode_Absolute)
        throw EException(EError_ParametersOutOfRange, "Unknown thresholding mode " +
                                                          std::to_string(m_thresholdingMode) +
                                                          " - Use SetThresholdingMode with an EHarrisThresholdingMode");
    const bool isRelative = m_thresholdingMode == EHarrisThresholdingMode_Relative;
    Check(!isRelative || m_threshold <= 1, EError_ParametersOutOfRange);
    points.m_points.clear();
    points.m_originX = source.GetTotalOrgX();
    points.m_originY = source.GetTotalOrgY();
    if (source.GetWidth() < kSmallestSide || source.GetHeight() < kSmallestSide)
        return;

    m_stages->ComputeGradients(CheckedView(&source));
    const Gradients& gradients = m_stages->gradients;
    const int gradientUnit = m_gradientNormalization ? gradients.Strongest() : 1;
    if (gradientUnit == 0)
        return;
    m_stages->ComputeTensor(1 / static_cast<float>(gradientUnit));

    float responseUnit = 1;
    const PixelView response = m_stages->ComputeResponse(isRelative ? &responseUnit : nullptr);
    if (responseUnit <= 0)
        return;
    const float threshold = responseUnit * m_threshold;

    const PixelView gx(gradients.x), gy(gradients.y);
    for (const auto [x, y] : LocalMaximumFinder(threshold).Find(response))
        if (const CornerRecord corner = MakeCornerRecord(response, gx, gy, x, y, m_subpixelPrecision);
            corner.Response >= threshold)
            points.m_points.push_back(corner);
}

} // namespace Veltrane::Ambrix
