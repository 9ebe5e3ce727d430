#pragma once

#include "qrcode/internal/Grid2D.h"
#include "qrcode/internal/PlaneGeometry.h"

namespace Veltrane::Ambrix::ZarnQRCode
{

/// A located symbol, in pixels of the ROI that is read.
struct SymbolGeometry
{
    Corners corners;                     ///< For an upright symbol: top right, top left, bottom left, bottom right.
    std::array<EPoint, 3> finderCentres; ///< At the first three corners.
    int version = 0;
    bool inverted = false; ///< Light on dark.
};

/// The geometry with its corners and finder centres moved by shares of a module along the symbol's rows (across) and
/// its columns (down), a module being the mean of two opposite sides over the modules of the version.
SymbolGeometry MovedByModules(const SymbolGeometry& geometry, float across, float down);

/// The outline of a module: top left, top right, bottom right, bottom left.
using ModuleCell = Corners;

/// Where the modules of a symbol lie. Perspective is modelled by modules whose width changes linearly from one side of
/// the symbol to the opposite one, in the ratio of the lengths of those sides.
class ModuleCells
{
public:
    explicit ModuleCells(const SymbolGeometry& geometry);

    int Size() const { return m_nodes.Size() - 1; }

    ModuleCell operator()(int x, int y) const
    {
        return {m_nodes(x, y), m_nodes(x + 1, y), m_nodes(x + 1, y + 1), m_nodes(x, y + 1)};
    }

private:
    Grid2D<EPoint> m_nodes;
};

/// The cells of a few modules, placed as ModuleCells places them, each node worked out when a cell asks for it rather
/// than the whole grid at once.
class FewModuleCells
{
public:
    explicit FewModuleCells(const SymbolGeometry& geometry);

    int Size() const { return static_cast<int>(m_top.size()) - 1; }

    ModuleCell operator()(int x, int y) const
    {
        return {Node(x, y), Node(x + 1, y), Node(x + 1, y + 1), Node(x, y + 1)};
    }

private:
    /// Where two borders meet at a corner, the node is the left one's, or at the right the top's and the right's, as
    /// ModuleCells has it.
    EPoint Node(int x, int y) const;

    std::vector<EPoint> m_top, m_bottom, m_left, m_right;
};

} // namespace Veltrane::Ambrix::ZarnQRCode
