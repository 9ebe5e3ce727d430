#include "calibration/internal/DotDetection.h"

#include "blob/classic/ECodedImage.h"
#include "calibration/internal/KMeansClusterer.h"

#include <algorithm>

namespace Veltrane::Ambrix
{
namespace
{

using Cluster = KMeansClusterer::Cluster;
using Objects = std::vector<const ECodedImageObject*>;

constexpr int kLargestSpeckArea = 5;
constexpr int kNumClusters = 3;
constexpr int kNumRestarts = 1000;

/// Blobs that differ by this factor in area, width or height are of different families.
constexpr double kFamilyRatio = 4;

Objects ListSelected(const ECodedImage& blobs)
{
    Objects selected;
    for (auto* object = blobs.FirstObject(); object && object->Selected; object = blobs.NextObject(object))
        selected.push_back(object);
    return selected;
}

bool AreAlike(const Cluster& first, const Cluster& second)
{
    return std::ranges::equal(first.center, second.center,
                              [](double a, double b) { return std::max(a, b) < kFamilyRatio * std::min(a, b); });
}

/// Marks the largest cluster, and those that a chain of like ones joins to it.
std::vector<bool> FindMainFamily(const std::vector<Cluster>& clusters)
{
    std::vector<bool> isMember(clusters.size());
    std::vector<size_t> pending(1, std::ranges::max_element(clusters, {}, &Cluster::numMembers) - clusters.begin());
    while (!pending.empty())
    {
        const size_t current = pending.back();
        pending.pop_back();
        isMember[current] = true;
        for (size_t other = 0; other < clusters.size(); ++other)
            if (!isMember[other] && AreAlike(clusters[current], clusters[other]))
                pending.push_back(other);
    }
    return isMember;
}

void UnselectOtherFamilies(ECodedImage& blobs)
{
    const Objects objects = ListSelected(blobs);
    std::vector<KMeansClusterer::Sample> sizes;
    for (const ECodedImageObject* object : objects)
        sizes.push_back({static_cast<double>(blobs.ObjectIntFeature(Feature_Area, object)),
                         blobs.ObjectFloatFeature(Feature_BoundingBoxWidth, object),
                         blobs.ObjectFloatFeature(Feature_BoundingBoxHeight, object)});

    const KMeansClusterer clusterer(sizes, kNumClusters);
    const KMeansClusterer::Labels labels = clusterer.Run(kNumRestarts);
    const std::vector<bool> isDot = FindMainFamily(clusterer.Describe(labels));
    for (size_t i = 0; i < objects.size(); ++i)
        if (!isDot[labels[i]])
            blobs.UnselectObject(objects[i]);
}

} // namespace

std::vector<EPoint> DetectDots(const EROIBW8* image)
{
    ECodedImage blobs;
    blobs.SetBlackClass(1);
    blobs.SetWhiteClass(2);
    blobs.BuildObjects(image);
    blobs.SelectAllObjects();
    blobs.AnalyseObjects(Feature_Area, Feature_BoundingBoxWidth, Feature_BoundingBoxHeight);
    blobs.SelectObjectsInRoi(image, ERectangleFilter_UnselectNotInside);
    blobs.FilterObjectsByFeature(Feature_Area, kLargestSpeckArea, kLargestSpeckArea,
                                 EFeatureFilter_UnselectUpToMaximum);
    UnselectOtherFamilies(blobs);

    blobs.AnalyseObjects(Feature_GravityCenterX, Feature_GravityCenterY);
    std::vector<EPoint> dots;
    for (const ECodedImageObject* object : ListSelected(blobs))
        dots.emplace_back(blobs.ObjectFloatFeature(Feature_GravityCenterX, object),
                          blobs.ObjectFloatFeature(Feature_GravityCenterY, object));
    return dots;
}

} // namespace Veltrane::Ambrix
