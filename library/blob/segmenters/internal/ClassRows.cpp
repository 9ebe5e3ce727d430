#include "blob/segmenters/internal/ClassRows.h"

#include "imaging/detectors/engine/RunEncoder.h"
#include "imaging/point/engine/PointOperands.h"
#include "imaging/point/engine/PointRows.h"

namespace Veltrane::Ambrix::Segmenters
{

void EncodeClassRows(const Segmentation& job, std::span<const ClassLayer> layers, const RowClassifier& classify)
{
    if (job.source.IsEmpty() || layers.empty())
        return;

    std::vector<std::pair<RunEncoder, ELayer*>> outputs;
    for (const ClassLayer& layer : layers)
        outputs.emplace_back(RunEncoder(layer.pixelClass), job.codedImage.GetLayer(layer.index));

    job.BeginRows();
    const int width = job.source.GetWidth();
    const WorkRow classes(width);
    for (int y = 0; y < job.source.GetHeight(); ++y)
    {
        classify(y, classes.Bytes());
        if (job.mask)
            IPPEngine::MaskRow(job.mask->PixelAt(0, y), classes.Bytes(), width, kNoClass, true);
        for (auto& [encoder, layer] : outputs)
        {
            encoder.SetFirstRow(y);
            encoder.EncodeRows(*layer, classes.View());
        }
    }
}

} // namespace Veltrane::Ambrix::Segmenters
