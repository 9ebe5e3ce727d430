#include "finding/internal/points/ClimbEnds.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <tuple>

using namespace Veltrane::Ambrix::ZarnFind_Internals;

namespace
{

struct Ranges
{
    const char* name;
    Pose lowest;
    Pose highest;
};

/// Poses spread over the ranges, with every corner of them.
std::vector<Pose> PosesIn(const Ranges& ranges, size_t count)
{
    const Pose& low = ranges.lowest;
    const Pose& high = ranges.highest;
    std::vector<Pose> poses;
    for (int corner = 0; corner < 16; ++corner)
        poses.push_back({corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.angle : low.angle,
                         corner & 8 ? high.scale : low.scale});
    std::mt19937 random(7);
    const auto within = [&random](int first, int last) { return std::uniform_int_distribution(first, last)(random); };
    while (poses.size() < count)
        poses.push_back({within(low.x, high.x), within(low.y, high.y), within(low.angle, high.angle),
                         within(low.scale, high.scale)});
    return poses;
}

std::tuple<int, int, int, int> Fields(const Pose& pose)
{
    return {pose.x, pose.y, pose.angle, pose.scale};
}

} // namespace

// Every pose of the ranges is kept apart from every other, through the tables' growth, and one beyond them is not
// taken for one inside.
TEST(ClimbEnds, EveryPoseLeadsToTheEndItWasGiven)
{
    const Ranges cases[] = {
        {"level of 800 x 600 with margins", {-800, -800, 0, 0}, {1599, 1399, 180, 0}},
        {"one place, many steps", {5, 5, -3, -40}, {5, 5, 2000, 40}},
        {"wide places, one step", {-70000, -3, 0, 0}, {70000, 3, 0, 0}},
        {"every field of many bits", {-(1 << 12), -(1 << 12), 0, 0}, {1 << 12, 1 << 12, (1 << 9) - 1, 1 << 4}},
    };
    for (const Ranges& ranges : cases)
    {
        SCOPED_TRACE(ranges.name);
        std::vector<Pose> poses = PosesIn(ranges, 30'000);
        // Some poses come twice: the end given last holds.
        poses.insert(poses.end(), poses.begin(), poses.begin() + 100);
        const size_t ends = poses.size() / 3 + 1;
        ClimbEnds table(ranges.lowest, ranges.highest, ends);
        std::map<std::tuple<int, int, int, int>, uint32_t> endOf;
        size_t added = 0;
        for (size_t first = 0; first < poses.size(); first += 3)
        {
            const size_t count = std::min<size_t>(3, poses.size() - first);
            const std::span<const Pose> group(poses.data() + first, count);
            // Every other group leads to an end that an earlier one reached.
            uint32_t end = 0;
            if (added > 0 && first % 2 == 0)
            {
                end = static_cast<uint32_t>((first * 7919) % added);
                table.Lead(group, end);
            }
            else
            {
                end = static_cast<uint32_t>(added++);
                table.Add(group, FindPositionCandidate(static_cast<int>(end), 0, 0, 0, 0.5f));
            }
            for (const Pose& pose : group)
                endOf[Fields(pose)] = end;
        }
        ASSERT_LE(added, ends);

        for (const Pose& pose : poses)
        {
            const std::optional<uint32_t> end = table.Find(pose);
            ASSERT_TRUE(end) << pose.x << " " << pose.y << " " << pose.angle << " " << pose.scale;
            ASSERT_EQ(*end, endOf[Fields(pose)]) << pose.x << " " << pose.y << " " << pose.angle << " " << pose.scale;
            EXPECT_EQ(table.Peak(*end).X, static_cast<float>(*end));
        }

        const Pose& low = ranges.lowest;
        const Pose& high = ranges.highest;
        for (const Pose& beyond :
             {Pose{low.x - 1, low.y, low.angle, low.scale}, Pose{high.x + 1, low.y, low.angle, low.scale},
              Pose{low.x, high.y + 1, low.angle, low.scale}, Pose{low.x, low.y, high.angle + 1, low.scale},
              Pose{low.x, low.y, low.angle, low.scale - 1}, Pose{high.x, high.y, high.angle, high.scale + 1}})
            EXPECT_FALSE(table.Find(beyond));
    }
}

// A level whose ranges and ends take more bits than a word holds keeps nothing, where a packing cut short would take
// poses for each other; one that fits keeps every pose.
TEST(ClimbEnds, RangesBeyondAWordKeepNothing)
{
    const Pose lowest{0, 0, 0, 0};
    const std::vector<Pose> poses = {
        {0, 0, 0, 0}, {1 << 20, 0, 0, 0}, {0, 1 << 20, 0, 0}, {0, 0, 1 << 20, 0}, {0, 0, 0, 1 << 20}};
    ClimbEnds wide(lowest, {1 << 20, 1 << 20, 1 << 20, 1 << 20}, 1000);
    for (size_t index = 0; index < poses.size(); ++index)
        wide.Add(std::span(&poses[index], 1), FindPositionCandidate());
    for (const Pose& pose : poses)
        EXPECT_FALSE(wide.Find(pose));

    // 21, 21, 6 and 6 bits, and 10 for the ends: the whole word.
    ClimbEnds fits(lowest, {1 << 20, 1 << 20, 1 << 5, 1 << 5}, 1000);
    const std::vector<Pose> fitting = {
        {0, 0, 0, 0}, {1 << 20, 0, 0, 0}, {0, 1 << 20, 0, 0}, {0, 0, 1 << 5, 0}, {0, 0, 0, 1 << 5}};
    for (size_t index = 0; index < fitting.size(); ++index)
        fits.Add(std::span(&fitting[index], 1), FindPositionCandidate());
    for (size_t index = 0; index < fitting.size(); ++index)
        EXPECT_EQ(fits.Find(fitting[index]), std::optional<uint32_t>(index));
}
