#include "blob/segmenters/ELabeledImageSegmenter.h"

#include "core/engine/Checks.h"

namespace Veltrane::Ambrix::Segmenters
{
namespace
{

/// Calls visit(label, span) for each stretch of one label whose mask pixels, if there is a mask, are not 0.
template <class Label, class Visit>
void ForEachStretch(const Label* labels, const uint8_t* mask, int width, Visit visit)
{
    const auto counts = [mask](int x) { return !mask || mask[x] != 0; };
    for (int x = 0; x < width;)
    {
        const int start = x++;
        if (!counts(start))
            continue;
        while (x < width && labels[x] == labels[start] && counts(x))
            ++x;
        visit(labels[start], RunSpan{start, x - 1});
    }
}

/// One pass serves all the labels, however many there are.
template <class Label>
void EncodeLabels(const Segmentation& job, uint16_t lowest, uint16_t highest)
{
    const PixelView source(job.source);
    std::vector<std::vector<RunSpan>> spansOf(highest + 1u);
    std::vector<uint16_t> labelsOfRow;
    job.BeginRows();
    for (int y = 0; y < source.RowCount(); ++y)
    {
        const uint8_t* mask = job.mask ? job.mask->PixelAt(0, y) : nullptr;
        ForEachStretch(source.Row<Label>(y), mask, source.width, [&](uint16_t label, RunSpan span) {
            if (label < lowest || label > highest)
                return;
            if (spansOf[label].empty())
                labelsOfRow.push_back(label);
            spansOf[label].push_back(span);
        });

        for (const uint16_t label : labelsOfRow)
        {
            job.codedImage.GetLayer(label)->SetRowRuns(y, spansOf[label]);
            spansOf[label].clear();
        }
        labelsOfRow.clear();
    }
}

} // namespace

std::unique_ptr<EImageSegmenter> ELabeledImageSegmenter::Clone() const
{
    return std::make_unique<ELabeledImageSegmenter>(*this);
}

void ELabeledImageSegmenter::CheckLayerIndices() const
{
    Check(m_minLayer <= m_maxLayer, EError_EndSmallerThanStart);
}

void ELabeledImageSegmenter::WriteRuns(const Segmentation& job)
{
    if (job.source.GetType() == EImageType_BW8)
        EncodeLabels<uint8_t>(job, m_minLayer, m_maxLayer);
    else
        EncodeLabels<uint16_t>(job, m_minLayer, m_maxLayer);
}

} // namespace Veltrane::Ambrix::Segmenters
