#pragma once

#include "framework/ScriptGenerator.h"
#include "framework/properties/ObjectHandlerBase.h"
#include "qrcode/EQRCodeReader.h"

#include <vector>

namespace Veltrane::TalvekStudio
{

/// The settings of the QR code tool, over the library's reader, and the codes of its last read. A setting that changes
/// is recorded at the next read.
class EQRCodeHandler : public ObjectHandlerBase
{
public:
    /// Versions are kept within the range that symbols have.
    static constexpr unsigned kLowestVersion = 1, kHighestVersion = 40;

    /// Declares the reader and the vector of its results in the script.
    explicit EQRCodeHandler(const std::string& toolName);

    /// "MinimumVersion", "MaximumVersion", "FilterOutUnreliablyDecodedQRCodes".
    unsigned GetUInt32(const std::string& name) override;
    /// "MinimumIsotropy", "MinimumScore", "CellConfidenceThreshold".
    float GetFloat(const std::string& name) override;
    /// "ScanPrecision", "PerspectiveMode".
    std::string GetEnum(const std::string& name, bool literal) override;

    /// A minimum above the maximum is lowered to it, and a maximum below the minimum raised to it.
    void SetUInt32(const std::string& name, unsigned value) override;
    /// Clamped to 0 to 1.
    void SetFloat(const std::string& name, float value) override;
    void SetEnum(const std::string& name, const std::string& displayName) override
    {
        SetEnumPropertyByText(name, displayName);
    }
    /// Marks the property also when the text names no value, which then leaves the reader as it was.
    void SetEnumPropertyByText(const std::string& name, const std::string& displayName);

    /// Reads the codes in the field, and on request records the changed settings, the field and the read, unless the
    /// script ends with this very read: picking the image reads it, and Read pressed then reads the same. The results
    /// of the last read go when this one starts, and stay empty when the library throws; the EException goes on to the
    /// caller.
    void Read(const Ambrix::EROIBW8& searchField, bool recordScript);

    const Ambrix::EQRCodeReader& GetReader() const { return m_reader; }
    const std::vector<Ambrix::EQRCode>& GetResults() const { return m_results; }

private:
    Ambrix::EQRCodeReader m_reader;
    std::vector<Ambrix::EQRCode> m_results;
    std::string m_resultName;
    AbxVeraZizovi::LastStep m_lastRead;
};

} // namespace Veltrane::TalvekStudio
