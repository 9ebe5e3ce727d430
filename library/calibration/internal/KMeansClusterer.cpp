#include "calibration/internal/KMeansClusterer.h"

#include <cfloat>
#include <optional>
#include <random>

namespace Veltrane::Ambrix
{
namespace
{

using Sample = KMeansClusterer::Sample;

constexpr unsigned kFirstSeed = 1;

/// The mean of the squared differences.
double Distance(const Sample& a, const Sample& b)
{
    double sum = 0;
    for (size_t feature = 0; feature < a.size(); ++feature)
        sum += (a[feature] - b[feature]) * (a[feature] - b[feature]);
    return sum / KMeansClusterer::kNumFeatures;
}

/// Without a standard distribution, whose numbers differ from one implementation to the next.
void FillRandomUniform(KMeansClusterer::Labels& labels, int numClusters, unsigned seed)
{
    std::mt19937 generator(seed);
    for (uint8_t& label : labels)
        label = static_cast<uint8_t>(generator() % numClusters);
}

} // namespace

KMeansClusterer::Labels KMeansClusterer::Run(int numRestarts) const
{
    Labels best(m_samples.size()), labels(m_samples.size());
    double bestTotal = DBL_MAX;
    for (int restart = 0; restart < numRestarts; ++restart)
    {
        FillRandomUniform(labels, m_numClusters, kFirstSeed + restart);
        const double total = Converge(labels);
        if (total < bestTotal && !Agree(best, labels))
        {
            best = labels;
            bestTotal = total;
        }
    }
    return best;
}

std::vector<KMeansClusterer::Cluster> KMeansClusterer::Describe(const Labels& labels) const
{
    std::vector<Cluster> clusters(m_numClusters);
    for (size_t i = 0; i < m_samples.size(); ++i)
    {
        Cluster& cluster = clusters[labels[i]];
        ++cluster.numMembers;
        for (int feature = 0; feature < kNumFeatures; ++feature)
            cluster.center[feature] += m_samples[i][feature];
    }
    for (Cluster& cluster : clusters)
        for (double& value : cluster.center)
            value /= std::max(cluster.numMembers, 1);
    return clusters;
}

double KMeansClusterer::Converge(Labels& labels) const
{
    // A labelling that is saved at ever longer intervals reveals a cycle of any length.
    Labels saved;
    int savePeriod = 10;
    double previousTotal = DBL_MAX;
    for (int iteration = 0;; ++iteration)
    {
        if (iteration % savePeriod == 0)
        {
            saved = labels;
            savePeriod *= 2;
        }
        const double total = Reassign(labels);
        if (total >= previousTotal || labels == saved)
            return total;
        previousTotal = total;
    }
}

double KMeansClusterer::Reassign(Labels& labels) const
{
    std::vector<Cluster> clusters = Describe(labels);
    double total = 0;
    for (size_t i = 0; i < m_samples.size(); ++i)
    {
        const int own = labels[i];
        if (clusters[own].numMembers == 1)
            continue;

        int nearest = own;
        double least = Distance(m_samples[i], clusters[own].center);
        for (int other = 0; other < m_numClusters; ++other)
        {
            const double distance = other == own ? least : Distance(m_samples[i], clusters[other].center);
            if (distance < least)
            {
                least = distance;
                nearest = other;
            }
        }
        --clusters[own].numMembers;
        ++clusters[nearest].numMembers;
        labels[i] = static_cast<uint8_t>(nearest);
        total += least;
    }
    return total;
}

bool KMeansClusterer::Agree(const Labels& first, const Labels& second) const
{
    std::vector<std::optional<uint8_t>> counterparts(m_numClusters);
    for (size_t i = 0; i < first.size(); ++i)
    {
        std::optional<uint8_t>& counterpart = counterparts[first[i]];
        if (counterpart && *counterpart != second[i])
            return false;
        counterpart = second[i];
    }
    return true;
}

} // namespace Veltrane::Ambrix
