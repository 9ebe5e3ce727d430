#include "imaging/filters/internal/ConvolutionBorder.h"

#include "core/engine/Checks.h"
#include "core/engine/IPPEngine.h"
#include "core/engine/WorkImage.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace Veltrane::Ambrix::PixelHandling
{
namespace
{

int CheckedRowBytes(int64_t bytes)
{
    Check(bytes <= std::numeric_limits<int>::max() - ConvolutionBorder::kRowSlack, EError_ImageTooLarge);
    return static_cast<int>(bytes);
}

WorkImage RowsWithSlack(int bytes, int count)
{
    WorkImage rows(bytes + ConvolutionBorder::kRowSlack, count);
    IPPEngine::SetBlock(0, rows.View().Part(bytes, 0, ConvolutionBorder::kRowSlack, count));
    return rows;
}

void RepeatPixel(const uint8_t* pixel, int pixelBytes, int count, uint8_t* destination)
{
    for (int i = 0; i < count; ++i, destination += pixelBytes)
        if (pixelBytes == 1)
            *destination = *pixel;
        else
            std::memcpy(destination, pixel, pixelBytes);
}

} // namespace

ConvolutionBorder::ConvolutionBorder(const Neighbourhood& source, std::optional<uint8_t> outside)
    : m_source(source.pixels), m_missing(source.missing), m_outside(outside),
      m_paddedBytes(
          CheckedRowBytes((int64_t{m_source.width} + m_missing.left + m_missing.right) * m_source.BytesPerPixel())),
      m_bandRowBytes(m_paddedBytes)
{
}

void ConvolutionBorder::SetRowPass(RowPass pass, int64_t resultBytes)
{
    m_bandRowBytes = CheckedRowBytes(resultBytes);
    m_rowPass = std::move(pass);
}

void ConvolutionBorder::Apply(const PixelView& destination, const FilterBand& filter) const
{
    // Source rows take turns in a ring. The row after it stands for all rows of the outside level.
    const int height = m_source.height, paddedHeight = m_missing.top + height + m_missing.bottom;
    const int margin = paddedHeight - destination.height;
    const int ringSize = std::min(margin + 1, height);
    const WorkImage ring = RowsWithSlack(m_bandRowBytes, ringSize + 1), scratch = RowsWithSlack(m_paddedBytes, 1);
    if (m_outside)
        PrepareRow(-1, scratch.View().pixels, ring.View().Row(ringSize));

    std::vector<uint8_t*> rows(paddedHeight);
    const auto sourceRows = rows.begin() + m_missing.top;
    for (int y = 0; y < height; ++y)
        sourceRows[y] = y < ringSize ? ring.View().Row(y) : sourceRows[y - ringSize];
    std::fill(rows.begin(), sourceRows, m_outside ? ring.View().Row(ringSize) : sourceRows[0]);
    std::fill(sourceRows + height, rows.end(), m_outside ? ring.View().Row(ringSize) : sourceRows[height - 1]);

    for (int y = 0, prepared = 0; y < destination.height; ++y)
    {
        for (; prepared < height && prepared - y <= margin - m_missing.top; ++prepared)
            PrepareRow(prepared, scratch.View().pixels, sourceRows[prepared]);
        filter(&rows[y], destination.Row(y));
    }
}

void ConvolutionBorder::CopyReplicateBorder(int y, uint8_t* padded) const
{
    const int pixelBytes = m_source.BytesPerPixel(), rowBytes = m_source.RowBytes();
    const uint8_t* row = m_source.Row(y);
    uint8_t* inner = padded + m_missing.left * pixelBytes;
    RepeatPixel(row, pixelBytes, m_missing.left, padded);
    std::memcpy(inner, row, rowBytes);
    RepeatPixel(row + rowBytes - pixelBytes, pixelBytes, m_missing.right, inner + rowBytes);
}

void ConvolutionBorder::CopyConstantBorder(int y, uint8_t* padded) const
{
    std::memset(padded, *m_outside, m_paddedBytes);
    if (y >= 0)
        std::memcpy(padded + m_missing.left * m_source.BytesPerPixel(), m_source.Row(y), m_source.RowBytes());
}

void ConvolutionBorder::PrepareRow(int y, uint8_t* scratch, uint8_t* result) const
{
    uint8_t* padded = m_rowPass ? scratch : result;
    if (m_outside)
        CopyConstantBorder(y, padded);
    else
        CopyReplicateBorder(y, padded);
    if (m_rowPass)
        m_rowPass(padded, result);
}

} // namespace Veltrane::Ambrix::PixelHandling
