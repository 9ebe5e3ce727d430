#include "matrixcode/internal/MatrixCodeDecoder.h"

#include "core/Zarn.h"
#include "core/engine/MappedAllocator.h"
#include "matrixcode/internal/Grading.h"
#include "matrixcode/internal/reading/CandidateReader.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

/// At the end of a read, however it ends, and after all that it made is freed: frees the pyramid. The large buffers of
/// a read, its images and the runs of its objects, are mapped from the system: the read keeps those that it gives back
/// for its next ones, and at its end they all go back to the system. So a program that reads camera images does not
/// hold the peak of its last read until the next, and nothing is left for it to trim from the heap.
class ReadMemoryPelk
{
public:
    explicit ReadMemoryPelk(ImagePyramid& pyramid) : m_pyramid(pyramid) {}
    ReadMemoryPelk(const ReadMemoryPelk&) = delete;
    ReadMemoryPelk& operator=(const ReadMemoryPelk&) = delete;

    ~ReadMemoryPelk() { m_pyramid.Clear(); }

private:
    const BlockPoolPelk m_blocks; // goes after the pyramid is cleared
    ImagePyramid& m_pyramid;
};

} // namespace

EMatrixCode MatrixCodeDecoder::ReadSymbol(const EROIBW8& roi, const MatrixCodeSettings& settings,
                                          const MatrixCodeSearchParams& params, Purpose purpose)
{
    const ReadMemoryPelk readMemory(m_pyramid); // first, so that it runs last
    const AngleUnitPelk radians(EAngleUnit_Radians);
    const ReadContext context(roi, settings, params, purpose);
    const PyramidLevels levels = ChoosePyramidLevels(roi.GetWidth(), roi.GetHeight(), settings);
    m_pyramid.SetLevels(levels.count, EImageType_BW8);
    m_pyramid.Level(0).SetSize(&roi);
    m_firstGoodHypothesis.reset();

    CandidateLocator locator(context, levels);
    ReadMemory memory(roi);
    const Attempt symbol = AutoReadSymbol(locator, memory, context);
    m_gridDecoder.FinishRead(symbol.has_value(), m_firstGoodHypothesis);
    return MakeResult(*symbol, locator.LocationThreshold(), context);
}

Attempt MatrixCodeDecoder::AutoReadSymbol(CandidateLocator& locator, ReadMemory& memory, const ReadContext& context)
{
    std::optional<Preparation> prepared;
    for (const int32_t mode : StrategyOrder(context.params))
    {
        m_mode = mode;
        const Strategy& strategy = StrategyOf(mode);
        const Sweep& sweep = strategy.sweep;
        for (int parameter = sweep.first; parameter <= sweep.last; parameter += sweep.step)
        {
            context.CheckTimeOut();
            if (prepared != strategy.preparation || sweep.first != sweep.last)
                PreparePyramid(m_pyramid, context.roi, strategy.preparation, parameter, context.settings);
            prepared = strategy.preparation;

            const std::vector<MatrixCodeCandidate> candidates = locator.Locate(m_pyramid, strategy);
            if (candidates.empty())
                continue;
            if (Attempt symbol = strategy.preparation == Preparation::GreyBand
                                     ? ReadInBands(candidates, ReadingBands(parameter), memory, context)
                                     : ReadPrepared(candidates, memory, context))
                return symbol;
        }
    }
    return std::nullopt;
}

Attempt MatrixCodeDecoder::ReadInBands(const std::vector<MatrixCodeCandidate>& candidates, Sweep bands,
                                       ReadMemory& memory, const ReadContext& context)
{
    for (int lowestLevel = bands.first; lowestLevel <= bands.last; lowestLevel += bands.step)
    {
        context.CheckTimeOut();
        PrepareReadingBand(m_pyramid, context.roi, lowestLevel);
        if (Attempt symbol = ReadPrepared(candidates, memory, context))
            return symbol;
    }
    return std::nullopt;
}

Attempt MatrixCodeDecoder::ReadPrepared(const std::vector<MatrixCodeCandidate>& candidates, ReadMemory& memory,
                                        const ReadContext& context)
{
    const PreparedImage image{memory.images.NumberOf(m_pyramid.GreyLevel(0)), StrategyOf(m_mode).preparation};
    CandidateReader reader(m_pyramid, image, m_gridDecoder, context, memory);
    Attempt symbol = reader.ReadCandidates(candidates);
    if (!m_firstGoodHypothesis)
        m_firstGoodHypothesis = reader.FirstGoodHypothesis();
    return symbol;
}

EMatrixCode MatrixCodeDecoder::MakeResult(const DecodedSymbol& symbol, int locationThreshold,
                                          const ReadContext& context)
{
    EMatrixCode code;
    code.m_found = true;
    code.SetDecodedString(symbol.text);
    code.m_logicalSize = symbol.size;
    code.m_contrastMode = symbol.contrast;
    code.m_flipping = symbol.flipping;
    code.m_family = symbol.family;
    code.m_errorsCorrected = symbol.errorsCorrected;
    code.m_locationThreshold = locationThreshold;
    code.m_readingThreshold = SaturateToByte(symbol.readingThreshold);

    MatrixCodeSymbolImage& image = code.m_symbolImage;
    for (int k = 0; k < kNumSides; ++k)
        image.corners[k] = {symbol.corners[k].x, symbol.corners[k].y};
    image.columns = symbol.grid.Columns();
    image.rows = symbol.grid.Rows();
    for (const Module module : symbol.grid.Modules())
        image.modules.push_back(static_cast<uint8_t>(module));
    image.roiOrgX = context.roi.GetTotalOrgX();
    image.roiOrgY = context.roi.GetTotalOrgY();
    code.SetCenter((image.corners[0] + image.corners[1] + image.corners[2] + image.corners[3]) / kNumSides);

    if (context.settings.computeGrading_)
        code.m_grading = Grade(MeasureContrastAndGrowth(PixelView(context.roi), symbol), context.settings);
    return code;
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode
