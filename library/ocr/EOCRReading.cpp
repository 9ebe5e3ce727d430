#include "ocr/EOCR.h"

#include "core/engine/Checks.h"
#include "ocr/internal/Sampling.h"

#include <algorithm>
#include <limits>

namespace Veltrane::Ambrix
{

using namespace OCRInternals;

namespace
{

struct Shift
{
    int dx = 0;
    int dy = 0;
};

/// The whole-pixel shifts within the tolerances, the smallest first, so that a tie keeps the box where it is.
std::vector<Shift> Shifts(int toleranceX, int toleranceY)
{
    std::vector<Shift> shifts;
    for (int dy = -toleranceY; dy <= toleranceY; ++dy)
        for (int dx = -toleranceX; dx <= toleranceX; ++dx)
            shifts.push_back({dx, dy});
    std::stable_sort(shifts.begin(), shifts.end(), [](const Shift& a, const Shift& b) {
        return std::abs(a.dx) + std::abs(a.dy) < std::abs(b.dx) + std::abs(b.dy);
    });
    return shifts;
}

/// The samples of one character at each shift.
using Samples = std::vector<std::vector<uint8_t>>;

} // namespace

std::string EOCR::Recognize(const EROIBW8* roi, int maxChars, uint32_t classes)
{
    BuildObjects(roi);
    FindAllChars(roi);
    const int count = std::clamp(maxChars, 0, GetNumChars());
    return ReadChars(roi, count, std::vector<uint32_t>(size_t(count), classes));
}

std::string EOCR::Recognize(const EROIBW8* roi, int maxChars, const std::vector<unsigned int>& classes)
{
    BuildObjects(roi);
    FindAllChars(roi);
    const int count = std::min({std::max(maxChars, 0), GetNumChars(), static_cast<int>(classes.size())});
    return ReadChars(roi, count, std::vector<uint32_t>(classes.begin(), classes.begin() + count));
}

std::string EOCR::ReadChars(const EROIBW8* roi, int count, const std::vector<uint32_t>& classes)
{
    const Settings& settings = m_settings;
    const InkImage ink{PixelView(*roi), roi->GetTotalOrgX(), roi->GetTotalOrgY(), m_lastLevel,
                       IsLight(settings.textColor)};

    // Shifts beyond the size of a box would compare it with its neighbour: each is kept to the smallest box. Without
    // a box there is nothing to shift, and a tolerance as large as a font may hold would ask for billions of shifts.
    int toleranceX = count > 0 ? settings.shiftXTolerance : 0, toleranceY = count > 0 ? settings.shiftYTolerance : 0;
    for (int i = 0; i < count; ++i)
    {
        toleranceX = std::min(toleranceX, m_chars[size_t(i)].box.Width());
        toleranceY = std::min(toleranceY, m_chars[size_t(i)].box.Height());
    }
    const std::vector<Shift> shifts = Shifts(toleranceX, toleranceY);

    // errors[c][s][p]: character c at shift s against pattern p, or NaN for a pattern outside its classes.
    constexpr float kExcluded = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::vector<std::vector<float>>> errors(static_cast<size_t>(count));
    for (int c = 0; c < count; ++c)
    {
        const Box& box = m_chars[size_t(c)].box;
        for (const Shift& shift : shifts)
        {
            const std::vector<uint8_t> sample =
                SampleBox(ink, box, shift.dx, shift.dy, settings.patternWidth, settings.patternHeight);
            std::vector<float>& row = errors[size_t(c)].emplace_back(m_patterns.size(), kExcluded);
            for (size_t p = 0; p < m_patterns.size(); ++p)
            {
                const Pattern& pattern = m_patterns[p];
                if ((pattern.classes & classes[size_t(c)]) == 0)
                    continue;
                float error = CompareCells(sample, pattern.cells, settings.matchingMode);
                if (settings.compareAspectRatio)
                    error += AspectPenalty(box.Width(), box.Height(), pattern.width, pattern.height);
                row[p] = error;
            }
        }
    }

    // The error of each pattern for each character: at the best shift of that pattern, or at the one shift that suits
    // the whole text best.
    auto bestOf = [](const std::vector<float>& row) {
        float best = std::numeric_limits<float>::infinity();
        for (float error : row)
            if (error < best)
                best = error;
        return best;
    };
    std::vector<std::vector<float>> chosen(static_cast<size_t>(count));
    if (settings.shiftingMode == EShiftingMode_Text)
    {
        size_t bestShift = 0;
        double bestTotal = std::numeric_limits<double>::infinity();
        for (size_t s = 0; s < shifts.size(); ++s)
        {
            double total = 0;
            for (int c = 0; c < count; ++c)
                if (const float best = bestOf(errors[size_t(c)][s]); best < std::numeric_limits<float>::infinity())
                    total += best;
            if (total < bestTotal)
            {
                bestTotal = total;
                bestShift = s;
            }
        }
        for (int c = 0; c < count; ++c)
            chosen[size_t(c)] = errors[size_t(c)][bestShift];
    }
    else
    {
        for (int c = 0; c < count; ++c)
        {
            std::vector<float>& row = chosen[size_t(c)];
            row.assign(m_patterns.size(), kExcluded);
            for (const std::vector<float>& atShift : errors[size_t(c)])
                for (size_t p = 0; p < row.size(); ++p)
                    if (atShift[p] == atShift[p] && !(row[p] <= atShift[p]))
                        row[p] = atShift[p];
        }
    }

    std::string text;
    for (FoundChar& found : m_chars)
        found.first = found.second = {}, found.confidence = 0;
    for (int c = 0; c < count; ++c)
    {
        const std::vector<float>& row = chosen[size_t(c)];
        int first = -1, second = -1;
        for (size_t p = 0; p < row.size(); ++p)
            if (row[p] == row[p] && (first < 0 || row[p] < row[size_t(first)]))
                first = static_cast<int>(p);
        if (first >= 0)
            for (size_t p = 0; p < row.size(); ++p)
                if (row[p] == row[p] && m_patterns[p].code != m_patterns[size_t(first)].code &&
                    (second < 0 || row[p] < row[size_t(second)]))
                    second = static_cast<int>(p);

        FoundChar& found = m_chars[size_t(c)];
        if (first < 0)
        {
            text += '?';
            continue;
        }
        const int code = m_patterns[size_t(first)].code;
        Check(code >= 0 && code <= 255, EError_CharacterCodeOutOfRange);
        found.first = {code, row[size_t(first)]};
        text += static_cast<char>(code);
        if (second < 0)
        {
            found.confidence = 100;
            continue;
        }
        found.second = {m_patterns[size_t(second)].code, row[size_t(second)]};
        found.confidence = found.second.error > 0 ? 100 * (1 - found.first.error / found.second.error) : 0;
    }
    return text;
}

} // namespace Veltrane::Ambrix
