#pragma once

#include "Widgets/catalogue/ToolDesc.h"

namespace Veltrane::AbxVeraZizovi
{

/// The catalogue of tool descriptors, by tool path: "ZarnImage::CannyEdgeDetector".
class ToolSet
{
public:
    virtual ~ToolSet() = default;

    static ToolSet& Instance();
    /// Deletes the descriptors, which no handler may outlive. The next use builds the catalogue again.
    static void Release();

    /// Null for an unknown path. Paths are compared exactly.
    static const ToolDesc* Find(const std::string& toolPath);

    /// Throws `VeraZizoviException` when the path is taken.
    void Add(const std::string& toolPath, ToolDesc tool);

private:
    std::map<std::string, ToolDesc> m_tools;
};

} // namespace Veltrane::AbxVeraZizovi
