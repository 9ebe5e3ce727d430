#pragma once

#include "matrixcode/internal/location/BlobOutline.h"
#include "matrixcode/internal/location/MatrixCodeCandidate.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{

struct PyramidLevels
{
    int count = 1;

    /// The finest level on which blobs are looked for. Below it the candidates are only refined.
    int firstSearched = 0;
};

PyramidLevels ChoosePyramidLevels(int width, int height, const MatrixCodeSettings& settings);

/// The location stage: finds the candidates of a prepared pyramid, from its coarsest level down.
class CandidateLocator
{
public:
    CandidateLocator(const ReadContext& context, PyramidLevels levels)
        : m_context(context), m_levels(levels), m_gradients(levels.count), m_binaries(levels.count)
    {
    }

    /// In the pixels of level 0, the highest score first.
    std::vector<MatrixCodeCandidate> Locate(const ImagePyramid& pyramid, const Strategy& strategy);

    /// The last one that was computed for a level.
    int LocationThreshold() const { return m_locationThreshold; }

private:
    void PromoteCandidates(const PixelView& image);
    void LevelSearch(const EROIBW8& image, int level, const Strategy& strategy);
    void EncodeBlobs(const EROIBW8& image, int level, Segmentation segmentation);
    bool CanBeSymbol(const BlobOutline& outline, int blobArea, const PixelView& image) const;
    void AddCandidate(const PixelView& image, int level, const BlobOutline& outline);

    const ReadContext& m_context;
    PyramidLevels m_levels;
    std::vector<MatrixCodeCandidate> m_candidates;
    int m_locationThreshold = kBinaryThreshold;
    /// One of each a level, made once a read.
    std::vector<EImageBW8> m_gradients;
    std::vector<EImageBW8> m_binaries;
    ECodedImage m_codedImage;
};

} // namespace Veltrane::Ambrix::ZarnMatrixCode
