#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Veltrane::Ambrix
{

/// Sorts samples into the clusters that keep them nearest to their centres. The same samples give the same result.
class KMeansClusterer
{
public:
    static constexpr int kNumFeatures = 3;

    using Sample = std::array<double, kNumFeatures>;

    /// The cluster of each sample.
    using Labels = std::vector<uint8_t>;

    struct Cluster
    {
        Sample center{}; ///< 0 without members.
        int numMembers = 0;
    };

    /// The samples must outlive the clusterer.
    KMeansClusterer(std::span<const Sample> samples, int numClusters) : m_samples(samples), m_numClusters(numClusters)
    {
    }

    /// The best outcome from a number of random starts.
    Labels Run(int numRestarts) const;

    std::vector<Cluster> Describe(const Labels& labels) const;

private:
    /// These two improve the labels, and return the sum of the samples' distances to their centres.
    double Converge(Labels& labels) const;
    double Reassign(Labels& labels) const;

    /// True if samples that share a cluster in the first labelling do so in the second.
    bool Agree(const Labels& first, const Labels& second) const;

    std::span<const Sample> m_samples;
    int m_numClusters;
};

} // namespace Veltrane::Ambrix
