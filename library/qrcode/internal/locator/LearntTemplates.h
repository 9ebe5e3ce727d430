#pragma once

#include "matching/EMatcher.h"

#include <functional>
#include <optional>
#include <tuple>
#include <unordered_map>

// The sharp finder-pattern templates of one read, each drawn and learnt once.

namespace Veltrane::Ambrix::ZarnQRCode
{

/// Matchers that have learnt the unsheared templates of a read. Such a template depends only on its size and polarity,
/// and the candidates of a texture or of noise come in a few dozen sizes: thousands of verifications share each
/// matcher. (A sheared template has a shear of its own nearly every time, and is not worth keeping.)
class LearntTemplates
{
public:
    /// For a read of the ROI.
    explicit LearntTemplates(const EBaseROI& roi);

    /// A matcher that has learnt the template of DrawFinderTemplate, unsheared, with the ranges of its last search;
    /// nullptr if it cannot learn the template. Throws as drawing does.
    EMatcher* Find(int width, int height, bool inverted);

private:
    using Key = std::tuple<int, int, bool>;

    struct KeyHash
    {
        size_t operator()(const Key& key) const
        {
            const auto [width, height, inverted] = key;
            return std::hash<uint64_t>{}((uint64_t{uint32_t(width)} << 32 | uint32_t(height)) * 2 + inverted);
        }
    };

    static EMatcher* Learn(EMatcher& matcher, int width, int height, bool inverted);

    /// The matchers, with their templates' pyramids, hold at most a sixteenth of the ROI's pixels: little beside the
    /// image, and nothing at all for the few candidates of a small one.
    int64_t m_mostBytes;
    int64_t m_bytes = 0;
    /// Nothing where learning refused the template.
    std::unordered_map<Key, std::optional<EMatcher>, KeyHash> m_matchers;
    /// Learns the templates that the full cache cannot take.
    EMatcher m_uncached;
};

} // namespace Veltrane::Ambrix::ZarnQRCode
