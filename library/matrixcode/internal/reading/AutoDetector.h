#pragma once

#include "matrixcode/internal/reading/StableDecoder.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// Makes the light blobs of a binary image dark that have 20 pixels or fewer.
void EraseSpecks(EImageBW8& image, const ReadContext& context);

/// The last attempt on a candidate. It works on a locally binarised copy of the image without its specks, tries all
/// four orientations, and samples each module by the mean of a box.
class AutoDetector
{
public:
    /// The image must stay as it is.
    AutoDetector(const EROIBW8& image, Preparation preparation, GridDecoder& decoder, const ReadContext& context)
        : m_image(image), m_preparation(preparation), m_decoder(decoder), m_context(context)
    {
    }

    /// Gives only a symbol that the search parameters allow.
    Attempt AutoDetectCandidate(const Quad& outline, const SizeHypothesis& hypothesis);

private:
    /// The copy in which ink of this contrast is light. It is made on first use.
    PixelView PrepareAutoDetectImage(EMatrixCodeContrastMode contrast);

    /// The centres of the corner modules are in symbol order. The model takes the size and a threshold if the border
    /// suits them, and is then decoded.
    Attempt AutoDetect(const PixelView& image, const Quad& centres, ELogicalSize size, SizeHypothesis& model);

    const EROIBW8& m_image;
    Preparation m_preparation;
    GridDecoder& m_decoder;
    const ReadContext& m_context;
    std::array<EImageBW8, 2> m_workImages;
};

} // namespace Veltrane::Ambrix::ZarnMatrixCode
