#include "barcode/EBarCode.h"

#include "barcode/internal/Locator.h"
#include "barcode/internal/decoder/Decoder.h"
#include "core/Rounding.h"
#include "core/Zarn.h"
#include "core/engine/Checks.h"
#include "imaging/statistics/Profiles.h"
#include "imaging/transforms/Resampling.h"

#include <algorithm>
#include <string>

namespace Veltrane::Ambrix
{
namespace
{

using namespace BarCodes;

/// The widest element of a symbol over its narrowest, with half a module to spare. Only DataBar has more than 5
/// modules.
constexpr float kWidestRatio = 5.5f, kWidestDataBarRatio = 9.5f;

constexpr int kInterpolationBits = 4;

EPoint OriginOf(const EROIBW8& roi)
{
    return {static_cast<float>(roi.GetTotalOrgX()), static_cast<float>(roi.GetTotalOrgY())};
}

ERectangle OutlineOf(const BarCodeCandidate& candidate, const EPoint& origin)
{
    return {origin + candidate.center, candidate.extent, candidate.barLength, Zarn::FromRadians(candidate.angle)};
}

/// A symbol begins and ends with a bar.
bool BeginsAndEndsWithBars(const BarCodeCandidate& candidate)
{
    return candidate.beginsWithBar && candidate.widths.size() % 2 == 1;
}

/// The best candidate of a cut, if a symbology decodes it.
std::optional<std::pair<BarCodeCandidate, DecodingList>> TryCut(const std::vector<BarCodeCandidate>& candidates,
                                                                const DecodingSettings& settings)
{
    if (candidates.empty() || !BeginsAndEndsWithBars(candidates[0]))
        return {};
    DecodingList results = Decode(candidates[0].widths, settings);
    return results[0].status == EError_Ok ? std::optional(std::pair(candidates[0], std::move(results))) : std::nullopt;
}

bool HasDataBar(const DecodingSettings& settings)
{
    return std::ranges::any_of(AllSymbologies(),
                               [&](const Symbology& one) { return one.IsDataBar() && settings.IsEnabled(one); });
}

} // namespace

void EBarCode::Read(const EROIBW8* roi)
{
    SetMeasured(true);
    try
    {
        if (m_knownLocation)
            m_results = Decode(MeasureReadingArea(CheckNotNull(roi)), GetDecodingSettings());
        else
            LocateAndDecode(CheckNotNull(roi));
    }
    catch (const EException& failure)
    {
        m_results = UniformResults(failure.GetError());
        throw;
    }
}

void EBarCode::Read(const EROIBW8* roi, std::string& text)
{
    Read(roi);
    text = GetDecodedString(m_results[0].symbology->id);
}

std::vector<float> EBarCode::MeasureReadingArea(const EROIBW8& roi)
{
    const EPoint center = m_readingArea.LocalToSensor({}) - OriginOf(roi);
    const float width = m_readingArea.GetSizeX(), height = m_readingArea.GetSizeY();
    // The area is resampled upright into an image of its own, which has the limits of every image.
    constexpr float kLongestSide = 1 << 30;
    try
    {
        if (!(width < kLongestSide && height < kLongestSide))
            throw EException(EError_ImageTooLarge);
        m_upright.SetSize(RoundToNearest(width), RoundToNearest(height));
    }
    catch (const EException& failure)
    {
        if (failure.GetError() != EError_ImageTooLarge)
            throw;
        throw EException(EError_ImageTooLarge,
                         "A reading area of " + std::to_string(width) + " x " + std::to_string(height) +
                             " is more than an image can hold - Check SetRectangle and SetReadingSize");
    }
    Check(!m_upright.IsEmpty(), EError_NoEdgesFound);
    ZarnImage::ScaleRotate(&roi, center.X, center.Y, static_cast<float>(m_upright.GetWidth()) / 2,
                           static_cast<float>(m_upright.GetHeight()) / 2, 1, 1, GetAngle() + m_readingArea.GetAngle(),
                           &m_upright, kInterpolationBits);

    const int64_t threshold = m_edges.GetThreshold();
    ZarnImage::ProjectOnARow(&m_upright, &m_edges.GetProfile());
    m_edges.SetProfileScale(m_upright.GetHeight());
    m_edges.ComputeDerivative();
    m_edges.FindPeaks(m_edges.GetDerivative(), -threshold, threshold);

    const EPeakVector& edges = m_edges.GetPeaks();
    Check(edges.GetNumElements() > 0, EError_NoEdgesFound);
    Check(edges.GetNumElements() % 2 == 0, EError_InvalidNumberOfBars);
    std::vector<float> widths;
    for (int i = 1; i < edges.GetNumElements(); ++i)
    {
        const bool endsBar = i % 2 == 1;
        Check(endsBar ? edges[i].area >= 0 : edges[i].area <= 0, EError_ExtraEdgesFound);
        widths.push_back(edges[i].center - edges[i - 1].center);
    }
    return widths;
}

void EBarCode::LocateAndDecode(const EROIBW8& roi)
{
    const EPoint origin = OriginOf(roi);
    const DecodingSettings settings = GetDecodingSettings();
    const std::vector<BarCodeCandidate> scans = LocateBarCode(roi), candidates = CutAtQuietZones(scans, kWidestRatio);

    auto decoded = TryCut(candidates, settings);
    if (!decoded && HasDataBar(settings))
        decoded = TryCut(CutAtQuietZones(scans, kWidestDataBarRatio), settings);
    if (decoded)
    {
        SetRectangle(OutlineOf(decoded->first, origin));
        m_results = std::move(decoded->second);
        return;
    }

    // What is reported is how far the usual cut came.
    SetMeasured(!candidates.empty());
    Check(!candidates.empty(), EError_CouldNotLocateBarCode);
    SetRectangle(OutlineOf(candidates[0], origin));
    Check(BeginsAndEndsWithBars(candidates[0]), EError_InvalidNumberOfBars);
    m_results = Decode(candidates[0].widths, settings);
}

} // namespace Veltrane::Ambrix
