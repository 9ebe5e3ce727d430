#pragma once

#include "blob/classic/ECodedImageRecords.h"
#include "core/EImage.h"

#include <initializer_list>
#include <memory>

namespace Veltrane::Ambrix::ClassicBlob
{

/// The objects that ECodedImage::BuildObjects finds with a threshold image, and of those the ones that a filter on
/// the area keeps, with the features that ECodedImage gives them: the same objects in the same order, and the same
/// values.
///
/// It encodes the ROI row by row and holds the runs of the objects that are still open, each only until it is larger
/// than the range, and then those of the objects kept. So its memory follows the objects in range, not the ROI.
class ObjectScan
{
public:
    /// Pixels above their threshold are of the white class, the others of the black class. Throws as BuildObjects
    /// does.
    struct Settings
    {
        int blackClass = 0;
        int whiteClass = 1;
        bool eightConnected = true;
        int smallestArea = 0;
        int largestArea = INT32_MAX;
    };

    ObjectScan(const EROIBW8& roi, const EROIBW8& thresholds, const Settings& settings);
    ~ObjectScan();

    int Count() const;

    /// As ECodedImage::AnalyseObjects, for every object kept.
    void Analyse(std::initializer_list<EObjectFeature> features);

    /// Of the object at that place in the order of ECodedImage's object list.
    int IntFeature(EObjectFeature feature, int index) const;
    float FloatFeature(EObjectFeature feature, int index) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace Veltrane::Ambrix::ClassicBlob
