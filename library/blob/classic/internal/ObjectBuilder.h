#pragma once

#include "blob/classic/internal/ObjectList.h"
#include "core/engine/PixelView.h"

#include <array>

namespace Veltrane::Ambrix::ClassicBlob
{

/// One level, or one for each pixel.
struct Threshold
{
    uint32_t level = 0;
    PixelView levels;
};

/// The class values of black, neutral and white pixels.
using ClassValues = std::array<int, 3>;

/// Turns pixels into runs and runs into objects. One builder serves one encoding.
class ObjectBuilder
{
public:
    /// Starts with the open objects of the previous strip, whose rows move up by its height.
    void CarryOpenObjects(const ObjectList& objects, int stripHeight, int heightLimit);

    /// Appends the runs of the pixels in raster order. Without a low threshold no pixel is neutral.
    void EncodeRuns(const PixelView& pixels, const Threshold* low, const Threshold& high, const ClassValues& classes);

    /// Joins the new runs to those above them. False if it had to stop for want of another object.
    bool LinkRuns(bool eightConnected, uint32_t maxObjects);

    /// Marks the objects that have a run in this row as open.
    void OpenObjectsAt(int row);

    /// Numbers the objects in the order in which they were started, and puts the runs of each side by side.
    void Finish(RunList& runs, ObjectList& objects);

private:
    struct Run
    {
        int x, y, length, pixelClass;
        int label = -1;
    };

    /// An object under construction. One that was merged into another points to that.
    struct Label
    {
        int mergedInto;
        bool open = false;
    };

    int NewObject();
    int Survivor(int label);
    std::vector<ECodedImageObject> PruneAndNumberObjects();

    std::vector<Run, MappedAllocator<Run>> m_runs;
    std::vector<Label, MappedAllocator<Label>> m_labels;
    size_t m_carriedRuns = 0;
};

} // namespace Veltrane::Ambrix::ClassicBlob
