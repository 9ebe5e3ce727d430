#include "blob/classic/ObjectScan.h"

#include "blob/classic/internal/FeatureStore.h"
#include "blob/classic/internal/ObjectFeatures.h"
#include "blob/classic/internal/RowShades.h"
#include "core/WatchedRoi.h"
#include "core/engine/Checks.h"

#include <tuple>

namespace Veltrane::Ambrix::ClassicBlob
{
namespace
{

/// A run of the row above or of the current row, with the object it joined.
struct LiveRun
{
    int x, length, pixelClass;
    int object = -1;
};

/// The part of a run that an object needs to keep: a third of a whole record.
struct KeptRun
{
    int x, y, length;

    friend bool operator<(const KeptRun& a, const KeptRun& b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); }
};

/// An object that has runs in the row above or in the current one, or that went into such an object in this row.
struct OpenObject
{
    int mergedInto;  ///< Itself while it survives.
    int startNumber; ///< How many objects were started before it: what numbers the objects that survive.
    int pixelClass = 0;
    std::vector<KeptRun> runs; ///< At most the largest area; emptied for good once the area leaves the range.
    int64_t area = 0;
    int lastRow = -1;
    bool tooLarge = false;
    bool merged = false; ///< Its runs may then be out of order: each row's come in order, and rows one after another.
};

/// An object in range, and how many objects were started before it.
struct KeptObject
{
    int startNumber;
    int pixelClass;
    std::vector<KeptRun> runs;
};

/// Links the runs of each row to those of the row above as ObjectBuilder::LinkRuns does, so that the same objects
/// survive their merges and keep the order in which they were started, but forgets the row above once a row is done,
/// and with it the objects that were merged or closed.
class Scanner
{
public:
    explicit Scanner(const ObjectScan::Settings& settings) : m_settings(settings) {}

    void AddRow(int y, const uint8_t* shades, int width, const ClassValues& classes)
    {
        for (int x = 0, end = 0; x < width; x = end)
        {
            end = EndOfStretch(shades, x);
            if (const int pixelClass = classes[shades[x]])
                m_current.push_back({x, end - x, pixelClass});
        }
        LinkRow(y);
        for (LiveRun& run : m_current)
            run.object = Survivor(run.object);
        CloseObjectsLeftAbove(y);
        for (const int slot : m_retired)
            m_freeSlots.push_back(slot);
        m_retired.clear();
        std::swap(m_above, m_current);
        m_current.clear();
    }

    /// The objects of the last row are complete too.
    std::vector<KeptObject> Finish(int lastRow)
    {
        CloseObjectsLeftAbove(lastRow + 1);
        std::sort(m_kept.begin(), m_kept.end(),
                  [](const KeptObject& a, const KeptObject& b) { return a.startNumber < b.startNumber; });
        return std::move(m_kept);
    }

private:
    int Survivor(int slot)
    {
        while (m_open[slot].mergedInto != slot)
            slot = m_open[slot].mergedInto = m_open[m_open[slot].mergedInto].mergedInto;
        return slot;
    }

    void LinkRow(int y)
    {
        const int reach = m_settings.eightConnected ? 1 : 0;
        size_t candidate = 0; // The first run above that can still touch this run or a later one.
        for (LiveRun& run : m_current)
        {
            while (candidate < m_above.size() && m_above[candidate].x + m_above[candidate].length + reach <= run.x)
                ++candidate;

            // Where objects meet, that of the rightmost run survives.
            for (size_t above = candidate; above < m_above.size() && m_above[above].x < run.x + run.length + reach;
                 ++above)
            {
                if (m_above[above].pixelClass != run.pixelClass)
                    continue;
                const int survivor = Survivor(m_above[above].object);
                if (run.object >= 0 && run.object != survivor)
                    Merge(run.object, survivor);
                run.object = survivor;
            }
            if (run.object < 0)
                run.object = NewObject(run.pixelClass);
            Add(m_open[run.object], {run.x, y, run.length});
        }
    }

    int NewObject(int pixelClass)
    {
        auto slot = static_cast<int>(m_open.size());
        if (m_freeSlots.empty())
            m_open.emplace_back();
        else
        {
            slot = m_freeSlots.back();
            m_freeSlots.pop_back();
        }
        // Field by field: the slot's list of runs is empty, and a whole new object would be built and moved in.
        OpenObject& object = m_open[slot];
        object.mergedInto = slot;
        object.startNumber = m_startedCount++;
        object.pixelClass = pixelClass;
        object.area = 0;
        object.lastRow = -1;
        object.tooLarge = object.merged = false;
        if (!m_spareRuns.empty())
        {
            object.runs = std::move(m_spareRuns.back());
            m_spareRuns.pop_back();
        }
        else
        {
            constexpr size_t kFirstRuns = 8; // one room for most objects, rather than one for each doubling
            object.runs.reserve(kFirstRuns);
        }
        return slot;
    }

    void Add(OpenObject& object, const KeptRun& run)
    {
        object.lastRow = run.y;
        object.area += run.length;
        if (!object.tooLarge)
            object.runs.push_back(run);
        LeaveRangeIfTooLarge(object);
    }

    void LeaveRangeIfTooLarge(OpenObject& object)
    {
        if (object.area > m_settings.largestArea)
            LeaveRange(object);
    }

    static void LeaveRange(OpenObject& object)
    {
        object.tooLarge = true;
        std::vector<KeptRun>().swap(object.runs);
    }

    /// Keeps the room of a small list of runs for an object to come: most objects of an image are small, and each
    /// would take and give back its own.
    void Recycle(std::vector<KeptRun>& runs)
    {
        constexpr size_t kMostSpareRuns = 64;
        if (runs.capacity() != 0 && runs.capacity() <= kMostSpareRuns)
        {
            runs.clear();
            m_spareRuns.push_back(std::move(runs));
        }
        std::vector<KeptRun>().swap(runs);
    }

    /// The runs of both are kept in any order: a kept object sorts its own. The slot of the one merged stays taken
    /// until the row is done, for the runs that still name it.
    void Merge(int slot, int survivor)
    {
        OpenObject &from = m_open[slot], &into = m_open[survivor];
        into.area += from.area;
        into.lastRow = std::max(into.lastRow, from.lastRow);
        if (from.tooLarge)
            LeaveRange(into);
        LeaveRangeIfTooLarge(into);
        if (!into.tooLarge)
        {
            if (from.runs.size() > into.runs.size())
                std::swap(from.runs, into.runs);
            into.runs.insert(into.runs.end(), from.runs.begin(), from.runs.end());
            into.merged = true;
        }
        Recycle(from.runs);
        from.mergedInto = survivor;
        m_retired.push_back(slot);
    }

    /// The objects that had a run in the row above and have none in this one.
    void CloseObjectsLeftAbove(int y)
    {
        for (const LiveRun& run : m_above)
        {
            const int survivor = Survivor(run.object);
            OpenObject& object = m_open[survivor];
            if (object.lastRow != y - 1)
                continue; // Still open, or already closed.
            object.lastRow = INT32_MIN;
            if (!object.tooLarge && object.area >= m_settings.smallestArea)
            {
                if (object.merged)
                    std::sort(object.runs.begin(), object.runs.end());
                m_kept.push_back({object.startNumber, object.pixelClass, std::move(object.runs)});
            }
            Recycle(object.runs);
            m_retired.push_back(survivor);
        }
    }

    ObjectScan::Settings m_settings;
    int m_startedCount = 0;
    std::vector<OpenObject> m_open; ///< At most one for each run of two rows, and each holds runs only while in range.
    std::vector<int> m_freeSlots, m_retired;
    std::vector<LiveRun> m_above, m_current; ///< Each at most half a row's width, plus one.
    std::vector<KeptObject> m_kept;          ///< At most one run for each pixel of the objects in range.
    /// Emptied lists of at most 64 runs, no more of them than objects were open at once.
    std::vector<std::vector<KeptRun>> m_spareRuns;
};

} // namespace

struct ObjectScan::State
{
    RunList runs;
    ObjectList objects;
    FeatureStore features;
    WatchedRoi<EROIBW8> roi;
};

ObjectScan::ObjectScan(const EROIBW8& roi, const EROIBW8& thresholds, const Settings& settings)
    : m_state(std::make_unique<State>())
{
    const Threshold high{0, CheckedView(roi.CheckSameSize(&thresholds))};
    roi.GetTotalOrgX();
    roi.GetTotalOrgY();
    const PixelView pixels = CheckedView(&roi);
    m_state->roi.Set(&roi);

    Scanner scanner(settings);
    std::vector<uint8_t> row = ShadeRowBuffer(pixels.width);
    const ClassValues classes = {settings.blackClass, 0, settings.whiteClass};
    for (int y = 0; y < pixels.RowCount(); ++y)
    {
        ShadeRow(pixels, y, nullptr, high, row.data());
        scanner.AddRow(y, row.data(), pixels.width, classes);
    }
    std::vector<KeptObject> kept = scanner.Finish(pixels.RowCount() - 1);

    size_t runCount = 0;
    for (const KeptObject& object : kept)
        runCount += object.runs.size();
    RunList& runs = m_state->runs;
    runs.resize(runCount); // Made at once, since the objects point into it.
    std::vector<ECodedImageObject> objects(kept.size());
    ECodedImageRun* next = runs.data();
    for (size_t number = 0; number < kept.size(); ++number)
    {
        ECodedImageObject& object = objects[number];
        std::vector<KeptRun>& own = kept[number].runs;
        object = {kept[number].pixelClass, static_cast<int>(number), static_cast<int>(own.size())};
        object.FirstRun = next;
        // Field by field: a whole run made apart and copied in would be read back before its parts are written.
        for (size_t i = 0; i < own.size(); ++i, ++next)
        {
            next->X = own[i].x;
            next->Y = own[i].y;
            next->Length = own[i].length;
            next->Class = object.Class;
            next->ObjectNumber = object.ObjectNumber;
            next->NextInObject = i + 1 < own.size() ? next + 1 : nullptr;
            next->Object = &object;
        }
        object.LastRun = next - 1;
        std::vector<KeptRun>().swap(own);
    }
    m_state->objects.Assign(std::move(objects));
    m_state->objects.SelectAll();
}

ObjectScan::~ObjectScan() = default;

int ObjectScan::Count() const
{
    return m_state->objects.Count();
}

void ObjectScan::Analyse(std::initializer_list<EObjectFeature> features)
{
    Check(Count() > 0, EError_NoObjectSelected);
    for (const EObjectFeature feature : features)
        ComputeFeature(feature, m_state->objects, m_state->roi.Get(), FeretDirection(), m_state->features);
}

int ObjectScan::IntFeature(EObjectFeature feature, int index) const
{
    const FeatureStore::Value value = m_state->features.At(feature, index, true);
    Check(value.has_value(), EError_FeatureNotCalculated);
    return static_cast<int>(*value);
}

float ObjectScan::FloatFeature(EObjectFeature feature, int index) const
{
    const FeatureStore::Value value = m_state->features.At(feature, index, false);
    Check(value.has_value(), EError_FeatureNotCalculated);
    return static_cast<float>(*value);
}

} // namespace Veltrane::Ambrix::ClassicBlob
