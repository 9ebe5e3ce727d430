#pragma once

#include "core/EImage.h"
#include "core/WatchedRoi.h"
#include "qrcode/EQRCode.h"

namespace Veltrane::Ambrix
{

/// Finds and decodes the QR codes of Model 1 and Model 2 in a grey image: at any angle, mirrored or not, dark on light
/// or light on dark. Micro QR is not read.
///
/// A read scans for finder patterns, confirms them by template matching, groups them in threes, samples the modules of
/// each symbol that they frame, and decodes those. It follows every two patterns that one symbol could hold: alike,
/// the way between them along a side or a diagonal of one of them, no farther apart than the largest version wanted
/// allows, no pattern like them between them, and neither of them a pattern of a symbol already read. So it passes
/// over no symbol, and its work grows with the patterns and not with their pairs: a texture of finder patterns keeps it
/// about half a second for every thousand. A reader serves one thread at a time.
class EQRCodeReader
{
public:
    /// @name Settings
    /// @{

    /// Only symbols from the one version to the other are read; 1 and 40 by default. Either is stored as it is, and
    /// Read throws EError_ParametersOutOfRange while the minimum lies above the maximum.
    int GetMinimumVersion() const { return m_minimumVersion; }
    void SetMinimumVersion(int version) { m_minimumVersion = version; }
    int GetMaximumVersion() const { return m_maximumVersion; }
    void SetMaximumVersion(int version) { m_maximumVersion = version; }

    /// The least ratio between the width and the height of a finder pattern; 0.8 by default.
    /// Throws an EException of code EError_Custom, with a message, for a value outside 0 to 1.
    float GetMinimumIsotropy() const { return m_minimumIsotropy; }
    void SetMinimumIsotropy(float isotropy);

    /// The least correlation of a finder pattern with an ideal one; 0.65 by default.
    /// Throws an EException of code EError_Custom, with a message, for a value outside 0 to 1.
    float GetMinimumScore() const { return m_minimumScore; }
    void SetMinimumScore(float score);

    /// A module's confidence runs from 0, halfway between dark and light, to 1. Below this threshold the module is
    /// judged again, by its neighbours. With the default of 0 none is. Any value is stored, and Read throws
    /// EError_ParametersOutOfRange for a NaN.
    float GetCellConfidenceThreshold() const { return m_cellConfidenceThreshold; }
    void SetCellConfidenceThreshold(float threshold) { m_cellConfidenceThreshold = threshold; }

    /// Whether a read leaves out the codes that are not reliable, as it does by default.
    bool GetFilterOutUnreliablyDecodedQRCodes() const { return m_filterOutUnreliable; }
    void SetFilterOutUnreliablyDecodedQRCodes(bool filter) { m_filterOutUnreliable = filter; }

    /// Automatic by default, and for any unknown value.
    EQRCodeScanPrecision GetScanPrecision() const { return m_scanPrecision; }
    void SetScanPrecision(EQRCodeScanPrecision precision);

    /// Basic by default. An unknown value makes Read fail.
    EQRCodePerspectiveMode GetPerspectiveMode() const { return m_perspectiveMode; }
    void SetPerspectiveMode(EQRCodePerspectiveMode mode) { m_perspectiveMode = mode; }
    /// @}

    /// The image or ROI that Read searches. It is not copied: the reader, and a copy of it, hear when it is destroyed,
    /// and then have no field. Throws EError_NotEnoughMemory, and then changes nothing.
    void SetSearchField(const EROIBW8& field) { m_searchField.Set(&field); }

    /// The codes in the search field, in the order in which they were located; one that was located twice is listed
    /// twice. Throws EError_NoImageAncestor without a field or for an unattached one, and EException for an unknown
    /// perspective mode, whose code is EError_Custom.
    std::vector<EQRCode> Read() const;

    /// Sets the search field and reads it.
    std::vector<EQRCode> Read(const EROIBW8& field);

    /// Tells its listener when the reader is destroyed.
    DestroyNotifier& GetDestroyNotifier() { return m_destroyNotifier; }

private:
    WatchedRoi<EROIBW8> m_searchField;
    int m_minimumVersion = 1;
    int m_maximumVersion = 40;
    float m_minimumIsotropy = 0.8f;
    float m_minimumScore = 0.65f;
    float m_cellConfidenceThreshold = 0;
    bool m_filterOutUnreliable = true;
    EQRCodeScanPrecision m_scanPrecision = EQRCodeScanPrecision_Automatic;
    EQRCodePerspectiveMode m_perspectiveMode = EQRCodePerspectiveMode_Basic;
    DestroyNotifier m_destroyNotifier;
};

} // namespace Veltrane::Ambrix
