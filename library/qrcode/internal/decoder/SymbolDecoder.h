#pragma once

#include "qrcode/EQRCode.h"
#include "qrcode/internal/decoder/SymbolFormat.h"

namespace Veltrane::Ambrix::ZarnQRCode
{

/// What a grid of modules says.
struct DecodedSymbol
{
    int version = 0;
    SymbolFormat format;
    EQRCodeDecodedStream stream;

    /// Errors corrected over the errors that could have been. Empty if the symbol is unreliable: it could not be
    /// corrected, its stream is malformed, or its model is not allowed or lacks its version.
    std::optional<float> ratio;

    /// As a result record reports it: 1 for a symbol without errors, -1 for an unreliable one.
    float UnusedErrorCorrection() const { return ratio ? 1 - *ratio : -1; }

    /// The record for the caller of a read.
    EQRCode ToResult(const EQRCodeGeometry& geometry) const;
};

/// Decodes the sampled modules of a QR code of Model 1 or 2, mirrored or not.
class SymbolDecoder
{
public:
    /// A true module is dark. The confidences, 0 to 1, have the same size, or none if all modules are certain.
    explicit SymbolDecoder(Grid2D<bool> modules, Grid2D<float> confidence = {});

    /// When a decode fails, it is tried again with modules of a lower confidence inverted: each alone, then in
    /// combinations. With 0 there is one attempt.
    void SetLowConfidenceThreshold(float threshold) { m_lowConfidenceThreshold = threshold; }

    /// Nothing if no version has the grid's size or the format information cannot be read.
    std::optional<DecodedSymbol> Decode(int allowedModels = kAllModels) const;

    /// The same, with the readings of the format information that ReadFormatInformation gives for the modules.
    std::optional<DecodedSymbol> Decode(const std::vector<SymbolFormat>& formats, int allowedModels = kAllModels) const;

private:
    struct DoubtfulModule
    {
        int x, y;
        float confidence;
    };

    DecodedSymbol DecodeAs(const SymbolFormat& format, int allowedModels) const;
    std::vector<DoubtfulModule> DoubtfulModules() const;

    Grid2D<bool> m_modules;
    Grid2D<float> m_confidence;
    int m_version;
    float m_lowConfidenceThreshold = 0.5f;
};

} // namespace Veltrane::Ambrix::ZarnQRCode
