#include "qrcode/EQRCodeReader.h"

#include "core/Zarn.h"
#include "core/engine/Checks.h"
#include "qrcode/internal/QRCodeError.h"
#include "qrcode/internal/SymbolSampler.h"
#include "qrcode/internal/decoder/SymbolDecoder.h"
#include "qrcode/internal/locator/BasicSymbolLocator.h"
#include "qrcode/internal/locator/ImprovedSymbolLocator.h"

#include <cmath>
#include <string>

namespace Veltrane::Ambrix
{

using namespace ZarnQRCode;

namespace
{

float CheckedFraction(float value, const char* messageIfBelow, const char* messageIfAbove)
{
    if (!(value >= 0))
        ThrowQRCodeError(messageIfBelow);
    if (value > 1)
        ThrowQRCodeError(messageIfAbove);
    return value;
}

void LocateSymbols(EQRCodePerspectiveMode mode, const FinderPatternDetector& detector, const LocatorSettings& settings,
                   const SymbolReader& read)
{
    switch (mode)
    {
    case EQRCodePerspectiveMode_Basic: return BasicSymbolLocator(detector, settings).Locate(read);
    case EQRCodePerspectiveMode_Improved: return ImprovedSymbolLocator(detector, settings).Locate(read);
    }
    ThrowQRCodeError("Invalid QR Code Reader Perspective Mode");
}

std::optional<DecodedSymbol> DecodeOnce(FormattedModules sampled)
{
    SymbolDecoder decoder(std::move(sampled.modules.moduleBits), std::move(sampled.modules.confidence));
    decoder.SetLowConfidenceThreshold(0);
    return decoder.Decode(sampled.formats);
}

} // namespace

void EQRCodeReader::SetMinimumIsotropy(float isotropy)
{
    m_minimumIsotropy =
        CheckedFraction(isotropy, "SetMinPatternIsotropy isotropy < 0", "SetMinPatternIsotropy isotropy > 1");
}

void EQRCodeReader::SetMinimumScore(float score)
{
    m_minimumScore = CheckedFraction(score, "SetMinPatternScore score < 0", "SetMinPatternScore score > 1");
}

void EQRCodeReader::SetScanPrecision(EQRCodeScanPrecision precision)
{
    const bool isExplicit = precision == EQRCodeScanPrecision_Fine || precision == EQRCodeScanPrecision_Coarse;
    m_scanPrecision = isExplicit ? precision : EQRCodeScanPrecision_Automatic;
}

std::vector<EQRCode> EQRCodeReader::Read() const
{
    Check(m_searchField.Get() && m_searchField.Get()->GetTopParent(), EError_NoImageAncestor);
    // The setters store any bounds; a range that holds no version would read nothing and call that success.
    // The setter stores any threshold: a NaN would judge no module again, and mean nothing.
    if (std::isnan(m_cellConfidenceThreshold))
        throw EException(EError_ParametersOutOfRange,
                         "The cell confidence threshold is not a number - Check SetCellConfidenceThreshold");
    if (m_minimumVersion > m_maximumVersion)
        throw EException(EError_ParametersOutOfRange, "The minimum version " + std::to_string(m_minimumVersion) +
                                                          " is above the maximum " + std::to_string(m_maximumVersion) +
                                                          " - Check SetMinimumVersion and SetMaximumVersion");
    const EROIBW8& field = *m_searchField.Get();
    const AngleUnitPelk degrees(EAngleUnit_Degrees);

    const FinderPatternDetector detector(field, ScanStep(m_scanPrecision, field), m_minimumIsotropy);
    SymbolSampler sampler(field, m_cellConfidenceThreshold);
    const LocatorSettings settings{m_minimumScore, m_minimumVersion, m_maximumVersion, !m_filterOutUnreliable,
                                   [&](const SymbolGeometry& geometry) { return sampler.FormatCorrections(geometry); }};

    // Each located symbol is decoded at once, so that the locator passes over the patterns inside those read.
    std::vector<EQRCode> codes;
    LocateSymbols(m_perspectiveMode, detector, settings, [&](const SymbolGeometry& geometry, bool lastTry) {
        std::optional<FormattedModules> sampled = sampler.SampleFormatted(geometry);
        const int formatCorrections = sampled ? sampled->formatCorrections : 0;
        const std::optional<DecodedSymbol> symbol = sampled ? DecodeOnce(std::move(*sampled)) : std::nullopt;
        if (symbol && (symbol->ratio || (!m_filterOutUnreliable && lastTry)))
            codes.push_back(symbol->ToResult(
                {geometry.corners, geometry.finderCentres, field.GetTotalOrgX(), field.GetTotalOrgY()}));
        constexpr int kNearlyReadCorrections = 1;
        if (!symbol)
            return SymbolRead::Nothing;
        if (symbol->ratio)
            return SymbolRead::Reliable;
        return formatCorrections <= kNearlyReadCorrections ? SymbolRead::NearlyRead : SymbolRead::Unreliable;
    });
    return codes;
}

std::vector<EQRCode> EQRCodeReader::Read(const EROIBW8& field)
{
    SetSearchField(field);
    return Read();
}

} // namespace Veltrane::Ambrix
