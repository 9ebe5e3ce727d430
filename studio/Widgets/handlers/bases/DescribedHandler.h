#pragma once

#include "Widgets/catalogue/ArgumentsFactory.h"
#include "Widgets/handlers/bases/IGenericHandler.h"
#include "framework/Broadcaster.h"

namespace Veltrane::AbxVeraZizovi
{

/// Throws `VeraZizoviException` when the catalogue has no such tool.
const ToolDesc& GetToolDesc(const std::string& toolPath);
/// Throws `VeraZizoviException` when the tool has no such variable.
const VariableDesc& GetVariableDesc(const ToolDesc& tool, const PropertyKey& key);

/// A handler with a descriptor and a map of values, which starts with the descriptor's defaults.
class DescribedHandler : public IGenericHandler, public Broadcaster
{
public:
    const std::string& GetName() const override { return m_name; }
    const std::string& GetToolPath() const override { return m_toolPath; }
    const PropertyKey& GetSourceImageKey() const override { return m_tool.GetSourceImageKey(); }
    void SetFlag(bool held) override { m_held = held; }

    /// Whether the map holds the key.
    bool HasProperty(const PropertyKey& key) const { return m_values.contains(key.GetFullName()); }

protected:
    DescribedHandler(std::string name, std::string toolPath);

    const ToolDesc& GetDescriptor() const { return m_tool; }
    bool IsHeld() const { return m_held; }

    ValueMap m_values;

private:
    std::string m_name;
    std::string m_toolPath;
    const ToolDesc& m_tool;
    bool m_held = false;
};

} // namespace Veltrane::AbxVeraZizovi
