#pragma once

#include <array>
#include <memory>
#include <optional>
#include <queue>
#include <span>
#include <vector>

// A two-dimensional k-d tree, whose leaves give out their points from the strongest down. Axis 0 is X, and 1 is Y.

namespace Veltrane::Ambrix::ZarnFind_Internals
{

struct PixelGradient
{
    int X = 0;
    int Y = 0;
    float Magnitude = 0;

    int Coordinate(int axis) const { return axis == 0 ? X : Y; }

    friend bool operator<(const PixelGradient& a, const PixelGradient& b) { return a.Magnitude < b.Magnitude; }
};

/// The same points twice, in rising order along each axis.
using SortedPointSet = std::array<std::vector<const PixelGradient*>, 2>;

struct KDTreeSplit
{
    int Axis = 0;
    int SplitValue = 0; ///< The first coordinate of the upper side.

    bool IsLower(const PixelGradient& point) const { return point.Coordinate(Axis) < SplitValue; }
};

class KDTreeLeaf;

class KDTree
{
public:
    virtual ~KDTree() = default;

    /// The index of the leaf whose part of the plane holds a pixel.
    virtual int FindLeaf(int x, int y) const = 0;

    /// Appends the leaves in the order of their indices.
    virtual void CollectLeaves(std::vector<KDTreeLeaf*>& leaves) = 0;
};

class KDTreeLeaf final : public KDTree
{
public:
    KDTreeLeaf(int index, const SortedPointSet& set);

    int FindLeaf(int, int) const override { return m_leafIndex; }
    void CollectLeaves(std::vector<KDTreeLeaf*>& leaves) override { leaves.push_back(this); }

    std::optional<PixelGradient> TakeStrongest();

private:
    int m_leafIndex;
    std::priority_queue<PixelGradient> m_leafPoints;
};

class KDTreeDecision final : public KDTree
{
public:
    KDTreeDecision(KDTreeSplit split, std::unique_ptr<KDTree> lower, std::unique_ptr<KDTree> upper);

    int FindLeaf(int x, int y) const override;
    void CollectLeaves(std::vector<KDTreeLeaf*>& leaves) override;

private:
    KDTreeSplit m_split;
    std::unique_ptr<KDTree> m_lower;
    std::unique_ptr<KDTree> m_upper;
};

/// Builds a tree, and asks the derived class whether and where to split.
class KDTreeBuilder
{
public:
    std::unique_ptr<KDTree> BuildTree(std::span<const PixelGradient> points) const;

protected:
    ~KDTreeBuilder() = default;

    virtual bool NeedsSplit(const SortedPointSet& set) const = 0;

    /// Both sides must have points.
    virtual std::optional<KDTreeSplit> ChooseSplit(const SortedPointSet& set, int depth) const = 0;

private:
    std::unique_ptr<KDTree> BuildNode(const SortedPointSet& set, int depth, int& leafCounter) const;
};

} // namespace Veltrane::Ambrix::ZarnFind_Internals
