#include "tools/codes/qrcode/EQRCodeHandler.h"

#include "core/EException.h"
#include "framework/ScriptGenerator.h"
#include "framework/VeraZizoviException.h"
#include "platform/StudioApp.h"
#include "shell/LongStep.h"
#include "shell/kit/OperationSteps.h"
#include "tools/codes/CodeTexts.h"

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;

namespace
{

struct EnumEntry
{
    const char* displayName;
    const char* literal;
    int code;
};

constexpr EnumEntry kScanPrecisions[] = {
    {"Automatic", "EQRCodeScanPrecision_Automatic", EQRCodeScanPrecision_Automatic},
    {"Coarse", "EQRCodeScanPrecision_Coarse", EQRCodeScanPrecision_Coarse},
    {"Fine", "EQRCodeScanPrecision_Fine", EQRCodeScanPrecision_Fine},
};

constexpr EnumEntry kPerspectiveModes[] = {
    {"Basic", "EQRCodePerspectiveMode_Basic", EQRCodePerspectiveMode_Basic},
    {"Improved", "EQRCodePerspectiveMode_Improved", EQRCodePerspectiveMode_Improved},
};

template <std::size_t N>
PropertyInfo EnumInfo(const EnumEntry (&entries)[N])
{
    PropertyInfo info;
    for (const EnumEntry& entry : entries)
        info.AddEnumValue(entry.displayName, {entry.displayName, entry.literal});
    return info;
}

template <std::size_t N>
const EnumEntry* ByCode(const EnumEntry (&entries)[N], int code)
{
    const auto found = std::ranges::find(entries, code, &EnumEntry::code);
    return found == std::end(entries) ? nullptr : found;
}

template <std::size_t N>
const EnumEntry* ByText(const EnumEntry (&entries)[N], const std::string& text)
{
    const auto found = std::ranges::find(entries, text, [](const EnumEntry& entry) { return entry.displayName; });
    return found == std::end(entries) ? nullptr : found;
}

/// The reader takes versions as int: one of 4294967295 typed as -1 must not arrive as -1.
unsigned ToVersionRange(unsigned version)
{
    return std::clamp(version, EQRCodeHandler::kLowestVersion, EQRCodeHandler::kHighestVersion);
}

float ToUnitRange(float value)
{
    return value < 0 ? 0.f : (value > 1 ? 1.f : value);
}

/// Runs a call on the reader; its EException gives the fallback.
template <class T, class Call>
T OrFallback(Call call, T fallback)
{
    try
    {
        return call();
    }
    catch (const EException&)
    {
        return fallback;
    }
}

} // namespace

EQRCodeHandler::EQRCodeHandler(const std::string& toolName)
    : ObjectHandlerBase(toolName), m_resultName(toolName + "Result")
{
    ScriptGenerator::DeclareInstance("EQRCodeReader", toolName, true);
    ScriptGenerator::DeclareInstanceVector("EQRCode", m_resultName);

    for (const char* name : {"MinimumVersion", "MaximumVersion", "MinimumIsotropy", "MinimumScore",
                             "CellConfidenceThreshold", "FilterOutUnreliablyDecodedQRCodes"})
        AddProperty(name);
    AddProperty("ScanPrecision", EnumInfo(kScanPrecisions));
    AddProperty("PerspectiveMode", EnumInfo(kPerspectiveModes));
}

unsigned EQRCodeHandler::GetUInt32(const std::string& name)
{
    if (name == "MinimumVersion")
        return OrFallback([&] { return static_cast<unsigned>(m_reader.GetMinimumVersion()); }, 0u);
    if (name == "MaximumVersion")
        return OrFallback([&] { return static_cast<unsigned>(m_reader.GetMaximumVersion()); }, 0u);
    if (name == "FilterOutUnreliablyDecodedQRCodes")
        return OrFallback([&] { return m_reader.GetFilterOutUnreliablyDecodedQRCodes() ? 1u : 0u; }, 0u);
    throw VeraZizoviException("Unrecognized UInt property");
}

float EQRCodeHandler::GetFloat(const std::string& name)
{
    if (name == "MinimumIsotropy")
        return OrFallback([&] { return m_reader.GetMinimumIsotropy(); }, 0.f);
    if (name == "MinimumScore")
        return OrFallback([&] { return m_reader.GetMinimumScore(); }, 0.f);
    if (name == "CellConfidenceThreshold")
        return OrFallback([&] { return m_reader.GetCellConfidenceThreshold(); }, 0.f);
    throw VeraZizoviException("Unrecognized float property");
}

std::string EQRCodeHandler::GetEnum(const std::string& name, bool literal)
{
    const EnumEntry* entry = nullptr;
    if (name == "ScanPrecision")
        entry = ByCode(kScanPrecisions, m_reader.GetScanPrecision());
    else if (name == "PerspectiveMode")
        entry = ByCode(kPerspectiveModes, m_reader.GetPerspectiveMode());
    if (!entry)
        throw VeraZizoviException("Unrecognized String property");
    return GetEnumEntryText(name, entry->displayName, literal);
}

void EQRCodeHandler::SetUInt32(const std::string& name, unsigned value)
{
    if (value == GetUInt32(name)) // throws for an unknown name before anything changes
        return;
    try
    {
        if (name == "MinimumVersion")
            m_reader.SetMinimumVersion(static_cast<int>(std::min(ToVersionRange(value), GetUInt32("MaximumVersion"))));
        else if (name == "MaximumVersion")
            m_reader.SetMaximumVersion(static_cast<int>(std::max(ToVersionRange(value), GetUInt32("MinimumVersion"))));
        else if ((value != 0) != m_reader.GetFilterOutUnreliablyDecodedQRCodes())
            m_reader.SetFilterOutUnreliablyDecodedQRCodes(value != 0);
    }
    catch (const EException&)
    {
        return;
    }
    MarkPropertyChanged(name, true);
}

void EQRCodeHandler::SetFloat(const std::string& name, float value)
{
    if (value == GetFloat(name))
        return;
    try
    {
        const float clamped = ToUnitRange(value);
        if (name == "MinimumIsotropy")
            m_reader.SetMinimumIsotropy(clamped);
        else if (name == "MinimumScore")
            m_reader.SetMinimumScore(clamped);
        else
            m_reader.SetCellConfidenceThreshold(clamped);
    }
    catch (const EException&)
    {
        return;
    }
    MarkPropertyChanged(name, true);
}

void EQRCodeHandler::SetEnumPropertyByText(const std::string& name, const std::string& displayName)
{
    try
    {
        if (name == "ScanPrecision")
        {
            if (const EnumEntry* entry = ByText(kScanPrecisions, displayName))
                m_reader.SetScanPrecision(static_cast<EQRCodeScanPrecision>(entry->code));
        }
        else if (name == "PerspectiveMode")
        {
            if (const EnumEntry* entry = ByText(kPerspectiveModes, displayName))
                m_reader.SetPerspectiveMode(static_cast<EQRCodePerspectiveMode>(entry->code));
        }
        else
            return;
    }
    catch (const EException&)
    {
        return;
    }
    MarkPropertyChanged(name, true);
}

void EQRCodeHandler::Read(const EROIBW8& searchField, bool recordScript)
{
    try
    {
        m_results.clear();
        StartOperationTimer();
        m_reader.SetSearchField(searchField);
        std::vector<EQRCode> codes;
        RunLongStep("Reading QR codes...", [&] { codes = m_reader.Read(); });
        if (IsStudioRunning())
            theApp().ShowExecutionTime("Read", GetOperationTime());
        m_results = std::move(codes);
    }
    catch (const EException&)
    {
        m_results.clear();
        throw;
    }

    if (!recordScript)
        return;
    EmitChangedProperties();
    const std::string read = ReadStep(&searchField, searchField.GetTitle());
    if (m_lastRead.Repeats(GetName(), read))
        return;
    ScriptGenerator::EmitSetProperty(GetName(), "SearchField", Arg::Reference(searchField.GetTitle()));
    ScriptGenerator::EmitMethodCall(GetName(), "Read", {}, m_resultName);
    m_lastRead.Recorded(read);
}

} // namespace Veltrane::TalvekStudio
