#include "matching/internal/CorrelationSums.h"
#include "matching/internal/GreySamples.h"
#include "support/Images.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <random>

using namespace Veltrane::Ambrix::ZarnMatch;

namespace
{

/// Image bytes that end where an unreadable page begins, so that a load beyond the last byte faults.
class GuardedBytes
{
public:
    explicit GuardedBytes(size_t size) : m_page(size_t(sysconf(_SC_PAGESIZE)))
    {
        m_length = (size + m_page - 1) / m_page * m_page + m_page;
        void* mapped = mmap(nullptr, m_length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        m_mapped = static_cast<uint8_t*>(mapped);
        mprotect(m_mapped + m_length - m_page, m_page, PROT_NONE);
        m_bytes = m_mapped + m_length - m_page - size;
    }
    ~GuardedBytes() { munmap(m_mapped, m_length); }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    uint8_t* data() { return m_bytes; }

private:
    size_t m_page, m_length;
    uint8_t* m_mapped;
    uint8_t* m_bytes;
};

ImageSums SumsByHand(const std::vector<SampleRun>& runs, const std::vector<int16_t>& samples, const uint8_t* origin,
                     int pitch)
{
    ImageSums sums;
    for (const SampleRun& run : runs)
        for (int x = 0; x < run.length; ++x)
        {
            const int64_t level = origin[run.y * pitch + run.x + x];
            sums.i += level;
            sums.ii += level * level;
            sums.ip += level * samples[run.first + size_t(x)];
        }
    return sums;
}

// Runs of odd and even lengths, of one sample and of more than a vector holds, at every count of places that picks
// another way through the row, on every instruction set: the places of the last run end on the image's last byte, or a
// few bytes before it, which lets a vector fill only some of its lanes.
TEST(CorrelationSumsTest, SumsAlongARowAreThoseOfEachPlace)
{
    const std::vector<std::vector<int>> lengthsOfRuns = {{1}, {2}, {7}, {9, 10, 1}, {3, 40, 17, 2}, {64, 33}};
    std::mt19937 random(5);
    for (const std::vector<int>& lengths : lengthsOfRuns)
        for (int count : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 70})
            for (int beyond : {0, 5, 40})
            {
                std::vector<SampleRun> runs;
                std::vector<int16_t> samples;
                int width = 0;
                for (int row = 0; row < std::ssize(lengths); ++row)
                {
                    const int indent = row % 3;
                    runs.push_back({indent, row, lengths[size_t(row)], samples.size()});
                    for (int x = 0; x < lengths[size_t(row)]; ++x)
                        samples.push_back(int16_t(random() % 256));
                    width = std::max(width, indent + lengths[size_t(row)]);
                }
                // The last run sets the width, so that its last place reads the last byte before those beyond.
                runs.back().x = width - runs.back().length;
                const int pitch = width + count - 1, height = std::ssize(lengths), size = pitch * height + beyond;
                GuardedBytes image(static_cast<size_t>(size));
                for (int byte = 0; byte < size; ++byte)
                    image.data()[byte] = uint8_t(random() % 4 == 0 ? 255 : random() % 256);

                Veltrane::Testing::ForEachInstructionSet([&] {
                    std::vector<ImageSums> sums(static_cast<size_t>(count));
                    SumRunsAlongRow(runs, samples.data(), image.data(), pitch, size, sums);
                    for (int place = 0; place < count; ++place)
                    {
                        const ImageSums expected = SumsByHand(runs, samples, image.data() + place, pitch);
                        SCOPED_TRACE(testing::Message()
                                     << "runs " << lengths.size() << " first " << lengths[0] << " places " << count
                                     << " beyond " << beyond << " place " << place);
                        EXPECT_EQ(sums[size_t(place)].i, expected.i);
                        EXPECT_EQ(sums[size_t(place)].ii, expected.ii);
                        EXPECT_EQ(sums[size_t(place)].ip, expected.ip);
                    }
                });
            }
}

// Runs of one piece of a vector's quarter, of two and of several, shorter than a vector and longer, some above the
// origin's row, and enough short ones to fill several shared vectors and part of another. The image ends with the last
// run's last byte at the last place, where the steps, which read a quarter of a vector from each piece on, cannot be
// taken.
TEST(CorrelationSumsTest, SumsAlongStepsAreThoseOfTheRuns)
{
    std::mt19937 random(7);
    std::vector<int> manyShort;
    for (int run = 0; run < 41; ++run)
        manyShort.push_back(1 + int(random() % 8));
    const std::vector<std::vector<int>> lengthsOfRuns = {
        {1}, {3, 5, 8, 2, 7}, {9, 16, 12}, {17, 31, 24}, {32, 33, 70, 5}, {64, 1, 95, 8, 40}, manyShort};
    for (const std::vector<int>& lengths : lengthsOfRuns)
    {
        std::vector<SampleRun> runs;
        std::vector<int16_t> samples;
        int width = 0;
        for (int row = 0; row < std::ssize(lengths); ++row)
        {
            const int indent = (row * 5) % 11, length = lengths[size_t(row)];
            runs.push_back({indent, row - 1, length, samples.size()});
            for (int x = 0; x < length; ++x)
                samples.push_back(int16_t(random() % 256));
            samples.push_back(3); // a sample that counts for no run
            width = std::max(width, indent + length);
        }
        runs.back().x = width - runs.back().length;
        constexpr int kPlaces = 20;
        const int pitch = width + kPlaces - 1, height = std::ssize(lengths);
        GuardedBytes image(size_t(pitch) * size_t(height));
        for (int byte = 0; byte < pitch * height; ++byte)
            image.data()[byte] = uint8_t(random() % 4 == 0 ? 255 : random() % 256);
        const uint8_t* origin = image.data() + pitch;

        Veltrane::Testing::ForEachInstructionSet([&] {
            RunSteps steps;
            for (int place = 0; place < kPlaces; ++place)
            {
                SCOPED_TRACE(testing::Message()
                             << "runs " << lengths.size() << " first " << lengths[0] << " place " << place);
                const ImageSums sums = SumSteps(steps, runs, samples.data(), origin + place, pitch,
                                                image.data() + pitch * height - (origin + place));
                const ImageSums expected = SumsByHand(runs, samples, origin + place, pitch);
                EXPECT_EQ(sums.i, expected.i);
                EXPECT_EQ(sums.ii, expected.ii);
                EXPECT_EQ(sums.ip, expected.ip);
            }
        });
    }
}

// Spans that end on a vector's last lane and just after it, thresholds that count all, some or none, on every
// instruction set: the sums and the mask are those of the samples one by one, and the mask's bits beyond are clear.
TEST(CorrelationSumsTest, CountedSamplesAreThoseAtOrAboveTheThreshold)
{
    std::mt19937 random(11);
    for (size_t count : {0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 100, 1000})
    {
        std::vector<int16_t> samples(count);
        for (int16_t& sample : samples)
            sample = int16_t(random() % 256);
        for (uint32_t threshold : {0u, 1u, 128u, 255u, 256u, 1000u})
            Veltrane::Testing::ForEachInstructionSet([&] {
                SCOPED_TRACE(testing::Message() << count << " samples, threshold " << threshold);
                std::vector<uint64_t> mask(CountedMaskWords(count), ~uint64_t{0});
                const SampleSums sums = SumCountedSamples(samples, threshold, mask.data());
                SampleSums expected;
                std::vector<uint64_t> expectedMask(mask.size(), 0);
                for (size_t i = 0; i < count; ++i)
                    if (uint32_t(samples[i]) >= threshold)
                    {
                        expected.p += samples[i];
                        expected.pp += samples[i] * samples[i];
                        expectedMask[i / 64] |= uint64_t{1} << (i % 64);
                    }
                EXPECT_EQ(sums.p, expected.p);
                EXPECT_EQ(sums.pp, expected.pp);
                EXPECT_EQ(mask, expectedMask);
            });
    }
}

} // namespace
