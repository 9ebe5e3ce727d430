#pragma once

#include "matrixcode/internal/reading/StableDecoder.h"

#include <map>

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// Makes the light blobs of a binary image dark that have 20 pixels or fewer.
void EraseSpecks(EImageBW8& image, const ReadContext& context);

/// The AutoDetect images that a read has made, by the number of the pixels they were made from (DistinctImages) and the
/// contrast: the same pixels give the same image.
class AutoDetectImages
{
public:
    /// Null if there is none.
    const EImageBW8* Find(int pixels, EMatrixCodeContrastMode contrast) const
    {
        const auto found = m_images.find({pixels, contrast});
        return found == m_images.end() ? nullptr : &found->second;
    }

    /// Null, and the image left where it was, once the images take much memory.
    const EImageBW8* Keep(int pixels, EMatrixCodeContrastMode contrast, EImageBW8& image);

private:
    static constexpr std::size_t kMostKeptBytes = std::size_t{64} << 20;

    std::map<std::pair<int, EMatrixCodeContrastMode>, EImageBW8> m_images;
    std::size_t m_keptBytes = 0;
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
    /// The copy in which ink of this contrast is light. It is made on first use of these pixels in the read.
    PixelView PrepareAutoDetectImage(EMatrixCodeContrastMode contrast);

    /// The centres of the corner modules are in symbol order. The model takes the size and a threshold if the border
    /// suits them, and is then decoded.
    Attempt AutoDetect(const PixelView& image, const Quad& centres, ELogicalSize size, SizeHypothesis& model);

    const EROIBW8& m_image;
    int m_pixels;
    Preparation m_preparation;
    GridDecoder& m_decoder;
    AutoDetectImages& m_madeImages;
    const ReadContext& m_context;
    std::array<EImageBW8, 2> m_workImages;
};

} // namespace Veltrane::Ambrix::ZarnMatrixCode
