#pragma once

#include "core/drawing/DeviceGeometry.h"
#include "core/engine/MappedAllocator.h"
#include "matrixcode/internal/images/ImageOperations.h"
#include "matrixcode/internal/reading/DistinctImages.h"
#include "matrixcode/internal/reading/StableDecoder.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// The most pixels of a speck.
constexpr int kLargestSpeck = 20;

/// The light runs of some rows of a binary image, joined into blobs as far as they touch, by the rule of eight
/// neighbours. A blob counts its pixels up to one more than a speck's.
class SpeckFinder
{
public:
    void Find(const PixelView& rows);

    /// Keeps its memory for the next rows only while it is small; a large image's runs go back to the read's blocks.
    void LetGoOfLargeRuns();

    /// Calls erase with each run of a speck whose first row lies from the first up to, but not including, the end.
    template <class Erase>
    void ForEachSpeckRun(int firstRow, int endRow, Erase erase)
    {
        for (const Run& run : m_runs)
            if (const Run& blob = m_runs[Root(run.parent)];
                blob.pixels <= kLargestSpeck && blob.top >= firstRow && blob.top < endRow)
                erase(run.y, run.first, run.end - run.first);
    }

private:
    struct Run
    {
        int y, first, end; ///< Its row, its first column and the column after it.
        int parent;
        int pixels; ///< Of its blob, while it is the blob's root.
        int top;    ///< The blob's first row, while it is the root.
    };

    /// A bit for each light pixel of the row. The bits after the row are clear.
    void LightBits(const uint8_t* row, int width);

    /// The first column from the given one, up to the width, whose bit differs from those of the mask.
    int NextBit(int x, int width, uint64_t mask) const;

    int Root(int index);
    void Join(int one, int other);

    std::vector<Run, MappedAllocator<Run>> m_runs;
    std::vector<uint64_t> m_bits;
};

/// Makes the light blobs of a binary image or ROI dark that have 20 pixels or fewer. The finder's memory serves the
/// next call.
void EraseSpecks(EROIBW8& image, const ReadContext& context, SpeckFinder& specks);

inline void EraseSpecks(EROIBW8& image, const ReadContext& context)
{
    SpeckFinder specks;
    EraseSpecks(image, context, specks);
}

/// Makes the pixels of a region of an image sized like the given one as the whole AutoDetect image would have them:
/// binarized for ink of a contrast, then without specks. False, with nothing made, where the region and what it needs
/// around it take more than half the image: the whole is made for less.
bool MakeAutoDetectRegion(const EROIBW8& image, EImageBW8& made, SpeckFinder& specks, EMatrixCodeContrastMode contrast,
                          DeviceRect region, const ReadContext& context);

/// The AutoDetect images that a read has made, by the number of the pixels they were made from (DistinctImages) and the
/// contrast: the same pixels give the same image. Each contrast has one image for the pixels in use, made once a read;
/// copies of the first ones that were made are kept for the rest of the read.
class AutoDetectImages
{
public:
    /// The copies take at most these bytes.
    explicit AutoDetectImages(std::size_t mostKeptBytes) : m_mostKeptBytes(mostKeptBytes) {}

    /// The image of the pixels with that number. On their first use, make fills it, sized like the given image.
    template <class Make>
    PixelView Get(int pixels, EMatrixCodeContrastMode contrast, const EROIBW8& like, Make make)
    {
        Latest& latest = m_latest[contrast];
        if (latest.pixels == pixels)
            return PixelView(latest.image);

        latest.pixels = kNoPixels; // until it is filled: making it can end the read
        latest.image.SetSize(&like);
        const auto kept = std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept& made) {
            return made.pixels == pixels && made.contrast == contrast;
        });
        if (kept != m_kept.end())
            kept->image.CopyTo(latest.image);
        else
        {
            make(latest.image);
            if (std::optional<KeptImage> copy = KeptImage::Within(latest.image, m_mostKeptBytes - m_keptBytes))
            {
                m_keptBytes += copy->Bytes();
                m_kept.push_back({pixels, contrast, std::move(*copy)});
            }
        }
        latest.pixels = pixels;
        return PixelView(latest.image);
    }

    /// An image of which a caller makes only the part that it reads. It is kept through the read, so that it is
    /// allocated once.
    EImageBW8& Part() { return m_part; }

    /// The runs of the specks that a read erases.
    SpeckFinder& Specks() { return m_specks; }

private:
    static constexpr int kNoPixels = -1;

    struct Latest
    {
        int pixels = kNoPixels;
        EImageBW8 image;
    };

    struct Kept
    {
        int pixels;
        EMatrixCodeContrastMode contrast;
        KeptImage image;
    };

    std::size_t m_mostKeptBytes;
    std::array<Latest, 2> m_latest;
    std::vector<Kept> m_kept;
    std::size_t m_keptBytes = 0;
    EImageBW8 m_part;
    SpeckFinder m_specks;
};

/// The last attempt on a candidate. It works on a locally binarised copy of the image without its specks, tries all
/// four orientations, and samples each module by the mean of a box.
class AutoDetector
{
public:
    /// The image must stay as it is, and have that number among the made images.
    AutoDetector(const EROIBW8& image, int pixels, Preparation preparation, GridDecoder& decoder,
                 AutoDetectImages& madeImages, const ReadContext& context)
        : m_image(image), m_pixels(pixels), m_preparation(preparation), m_decoder(decoder), m_madeImages(madeImages),
          m_context(context)
    {
    }

    /// Gives only a symbol that the search parameters allow.
    Attempt AutoDetectCandidate(const Quad& outline, const SizeHypothesis& hypothesis);

private:
    /// The copy in which ink of this contrast is light, exact within the region that the sampling reads. A region of
    /// much of the image is made whole, on first use of these pixels in the read.
    PixelView PrepareAutoDetectImage(EMatrixCodeContrastMode contrast, DeviceRect region);

    /// The pixels that AutoDetect reads for these sizes: the box of the corner modules' centres, widened by the side of
    /// the largest sampling box and a pixel of rounding.
    DeviceRect SampledRegion(const Quad& centres, const std::vector<int32_t>& sizes) const;

    /// The whole copy, made once for these pixels and this contrast in a read.
    PixelView MakeWholeAutoDetectImage(EMatrixCodeContrastMode contrast);

    /// The centres of the corner modules are in symbol order. The model takes the size and a threshold if the border
    /// suits them, and is then decoded.
    Attempt AutoDetect(const PixelView& image, const Quad& centres, ELogicalSize size, SizeHypothesis& model);

    const EROIBW8& m_image;
    int m_pixels;
    Preparation m_preparation;
    GridDecoder& m_decoder;
    AutoDetectImages& m_madeImages;
    const ReadContext& m_context;
};

} // namespace Veltrane::Ambrix::ZarnMatrixCode
