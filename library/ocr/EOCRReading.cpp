#include "ocr/EOCR.h"

#include "core/engine/Checks.h"
#include "ocr/internal/Sampling.h"

#include <algorithm>
#include <limits>
#include <span>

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

/// errors[c][s][p]: character c at shift s against pattern p.
using ErrorTable = std::vector<std::vector<std::vector<float>>>;

/// The error of a pattern outside the character's classes.
constexpr float kExcluded = std::numeric_limits<float>::quiet_NaN();

bool IsCompared(float error)
{
    return error == error;
}

/// Shifts beyond the size of a box would compare it with its neighbour: each is kept to the smallest box. Without a
/// box there is nothing to shift, and a tolerance as large as a font may hold would ask for billions of shifts.
std::vector<Shift> ShiftsWithinBoxes(const EOCR::Settings& settings, std::span<const EOCR::FoundChar> chars)
{
    int toleranceX = chars.empty() ? 0 : settings.shiftXTolerance;
    int toleranceY = chars.empty() ? 0 : settings.shiftYTolerance;
    for (const EOCR::FoundChar& found : chars)
    {
        toleranceX = std::min(toleranceX, found.box.Width());
        toleranceY = std::min(toleranceY, found.box.Height());
    }
    return Shifts(toleranceX, toleranceY);
}

ErrorTable CompareWithPatterns(const InkImage& ink, const EOCR::Settings& settings,
                               std::span<const EOCR::FoundChar> chars, const std::vector<uint32_t>& classes,
                               const std::vector<Shift>& shifts, const std::vector<EOCR::Pattern>& patterns)
{
    ErrorTable errors(chars.size());
    for (size_t c = 0; c < chars.size(); ++c)
    {
        const EOCR::Box& box = chars[c].box;
        // A font's cells may be many more than a box's pixels: a character that no pattern of its classes would be
        // compared with is not sampled at all, at any shift.
        const bool compared = std::any_of(patterns.begin(), patterns.end(),
                                          [&](const EOCR::Pattern& pattern) { return pattern.classes & classes[c]; });
        for (const Shift& shift : shifts)
        {
            std::vector<float>& row = errors[c].emplace_back(patterns.size(), kExcluded);
            if (!compared)
                continue;
            const std::vector<uint8_t> sample =
                SampleBox(ink, box, shift.dx, shift.dy, settings.patternWidth, settings.patternHeight);
            for (size_t p = 0; p < patterns.size(); ++p)
            {
                const EOCR::Pattern& pattern = patterns[p];
                if ((pattern.classes & classes[c]) == 0)
                    continue;
                float error = CompareCells(sample, pattern.cells, settings.matchingMode);
                if (settings.compareAspectRatio)
                    error += AspectPenalty(box.Width(), box.Height(), pattern.width, pattern.height);
                row[p] = error;
            }
        }
    }
    return errors;
}

float Lowest(const std::vector<float>& row)
{
    float best = std::numeric_limits<float>::infinity();
    for (float error : row)
        if (error < best)
            best = error;
    return best;
}

/// The errors of every character at the one shift that suits the whole text best.
std::vector<std::vector<float>> AtBestTextShift(const ErrorTable& errors, size_t shiftCount)
{
    size_t bestShift = 0;
    double bestTotal = std::numeric_limits<double>::infinity();
    for (size_t s = 0; s < shiftCount; ++s)
    {
        double total = 0;
        for (const auto& character : errors)
            if (const float best = Lowest(character[s]); best < std::numeric_limits<float>::infinity())
                total += best;
        if (total < bestTotal)
        {
            bestTotal = total;
            bestShift = s;
        }
    }
    std::vector<std::vector<float>> chosen;
    chosen.reserve(errors.size());
    for (const auto& character : errors)
        chosen.push_back(character[bestShift]);
    return chosen;
}

/// The error of each pattern for each character at the best shift of that pattern.
std::vector<std::vector<float>> AtBestShiftOfEach(const ErrorTable& errors, size_t patternCount)
{
    std::vector<std::vector<float>> chosen(errors.size(), std::vector<float>(patternCount, kExcluded));
    for (size_t c = 0; c < errors.size(); ++c)
    {
        std::vector<float>& row = chosen[c];
        for (const std::vector<float>& atShift : errors[c])
            for (size_t p = 0; p < row.size(); ++p)
                if (IsCompared(atShift[p]) && !(row[p] <= atShift[p]))
                    row[p] = atShift[p];
    }
    return chosen;
}

/// The best pattern of a character and the best one of another code, from its errors. Returns the character read,
/// or '?' without any pattern of its classes.
char Judge(EOCR::FoundChar& found, const std::vector<float>& row, const std::vector<EOCR::Pattern>& patterns)
{
    int first = -1, second = -1;
    for (size_t p = 0; p < row.size(); ++p)
        if (IsCompared(row[p]) && (first < 0 || row[p] < row[size_t(first)]))
            first = static_cast<int>(p);
    if (first < 0)
        return '?';
    for (size_t p = 0; p < row.size(); ++p)
        if (IsCompared(row[p]) && patterns[p].code != patterns[size_t(first)].code &&
            (second < 0 || row[p] < row[size_t(second)]))
            second = static_cast<int>(p);

    const int code = patterns[size_t(first)].code;
    Check(code >= 0 && code <= 255, EError_CharacterCodeOutOfRange);
    found.first = {code, row[size_t(first)]};
    if (second < 0)
        found.confidence = 100;
    else
    {
        found.second = {patterns[size_t(second)].code, row[size_t(second)]};
        found.confidence = found.second.error > 0 ? 100 * (1 - found.first.error / found.second.error) : 0;
    }
    return static_cast<char>(code);
}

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
    const InkImage ink{PixelView(*roi), roi->GetTotalOrgX(), roi->GetTotalOrgY(), m_lastLevel,
                       IsLight(m_settings.textColor)};
    const std::span<const FoundChar> chars(m_chars.data(), static_cast<size_t>(count));
    const std::vector<Shift> shifts = ShiftsWithinBoxes(m_settings, chars);
    const ErrorTable errors = CompareWithPatterns(ink, m_settings, chars, classes, shifts, m_patterns);
    const std::vector<std::vector<float>> chosen = m_settings.shiftingMode == EShiftingMode_Text
                                                       ? AtBestTextShift(errors, shifts.size())
                                                       : AtBestShiftOfEach(errors, m_patterns.size());

    for (FoundChar& found : m_chars)
        found.first = found.second = {}, found.confidence = 0;
    std::string text;
    for (int c = 0; c < count; ++c)
        text += Judge(m_chars[size_t(c)], chosen[size_t(c)], m_patterns);
    return text;
}

} // namespace Veltrane::Ambrix
