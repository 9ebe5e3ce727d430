#include "blob/classic/internal/ObjectBuilder.h"

#include "blob/classic/internal/RowShades.h"

#include <tuple>

namespace Veltrane::Ambrix::ClassicBlob
{
void ObjectBuilder::CarryOpenObjects(const ObjectList& objects, int stripHeight, int heightLimit)
{
    for (const ECodedImageObject* object : objects.InOrder())
    {
        if (object->RunCount >= 0 || stripHeight - object->FirstRun->Y > heightLimit)
            continue;
        const int label = NewObject();
        for (const ECodedImageRun& run : *object)
            m_runs.push_back({run.X, run.Y - stripHeight, run.Length, run.Class, label});
    }
    std::sort(m_runs.begin(), m_runs.end(), [](Run a, Run b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
    m_carriedRuns = m_runs.size();
}

void ObjectBuilder::EncodeRuns(const PixelView& pixels, const Threshold* low, const Threshold& high,
                               const ClassValues& classes)
{
    std::vector<uint8_t> row = ShadeRowBuffer(pixels.width);
    uint8_t* shades = row.data();
    for (int y = 0; y < pixels.RowCount(); ++y)
    {
        ShadeRow(pixels, y, low, high, shades);

        for (int x = 0, end = 0; x < pixels.width; x = end)
        {
            end = EndOfStretch(shades, x);
            if (const int pixelClass = classes[shades[x]])
                m_runs.push_back({x, y, end - x, pixelClass});
        }
    }
}

bool ObjectBuilder::LinkRuns(bool eightConnected, uint32_t maxObjects)
{
    const int reach = eightConnected ? 1 : 0;
    const Run* candidate = m_runs.data(); // The first run that can still lie above this or a later one.
    for (auto run = m_runs.begin() + static_cast<ptrdiff_t>(m_carriedRuns); run != m_runs.end(); ++run)
    {
        const int rowAbove = run->y - 1;
        while (candidate->y < rowAbove ||
               (candidate->y == rowAbove && candidate->x + candidate->length + reach <= run->x))
            ++candidate;

        // Where objects meet, that of the rightmost run survives.
        for (const Run* above = candidate; above->y == rowAbove && above->x < run->x + run->length + reach; ++above)
        {
            if (above->pixelClass != run->pixelClass)
                continue;
            const int survivor = Survivor(above->label);
            if (run->label >= 0)
                m_labels[run->label].mergedInto = survivor;
            run->label = survivor;
        }

        if (run->label < 0)
        {
            if (m_labels.size() >= maxObjects)
                return false;
            run->label = NewObject();
        }
    }
    return true;
}

void ObjectBuilder::OpenObjectsAt(int row)
{
    for (auto run = m_runs.rbegin(); run != m_runs.rend() && run->y == row; ++run)
        if (run->label >= 0)
            m_labels[Survivor(run->label)].open = true;
}

int ObjectBuilder::NewObject()
{
    return m_labels.emplace_back(Label{static_cast<int>(m_labels.size())}).mergedInto;
}

int ObjectBuilder::Survivor(int label)
{
    while (m_labels[label].mergedInto != label)
        label = m_labels[label].mergedInto = m_labels[m_labels[label].mergedInto].mergedInto;
    return label;
}

/// Afterwards the label of a run is the number of its object.
std::vector<ECodedImageObject> ObjectBuilder::PruneAndNumberObjects()
{
    std::vector<ECodedImageObject> objects;
    std::vector<int> numbers(m_labels.size());
    for (int label = 0; label < static_cast<int>(m_labels.size()); ++label)
    {
        numbers[label] = static_cast<int>(objects.size());
        if (m_labels[label].mergedInto == label)
            objects.push_back({.ObjectNumber = numbers[label]});
    }

    for (Run& run : m_runs)
    {
        if (run.label < 0)
            break;
        const int survivor = Survivor(run.label);
        run.label = numbers[survivor];
        objects[run.label].Class = run.pixelClass;
        objects[run.label].RunCount += m_labels[survivor].open ? -1 : 1;
    }
    return objects;
}

void ObjectBuilder::Finish(RunList& runs, ObjectList& list)
{
    std::vector<ECodedImageObject> objects = PruneAndNumberObjects();
    runs.resize(m_runs.size());

    // An object claims the room for all its runs when the first of them comes by.
    size_t claimed = 0;
    for (const Run& run : m_runs)
    {
        if (run.label < 0)
        {
            runs[claimed++] = {run.x, run.y, run.length, run.pixelClass};
            continue;
        }

        ECodedImageObject& object = objects[run.label];
        const int count = std::abs(object.RunCount);
        ECodedImageRun* place = &runs[object.FirstRun ? object.LastRun - runs.data() + 1 : claimed];
        if (!object.FirstRun)
        {
            object.FirstRun = place;
            claimed += count;
        }
        object.LastRun = place;
        const bool isLast = place + 1 == object.FirstRun + count;
        *place = {run.x, run.y, run.length, run.pixelClass, run.label, isLast ? nullptr : place + 1, &object};
    }
    list.Assign(std::move(objects));
    list.SelectAll();
}

} // namespace Veltrane::Ambrix::ClassicBlob
