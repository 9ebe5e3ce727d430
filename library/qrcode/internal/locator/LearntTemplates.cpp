#include "qrcode/internal/locator/LearntTemplates.h"

#include "core/EException.h"
#include "qrcode/internal/locator/FinderTemplate.h"

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

/// What a matcher holds besides its pyramid, about.
constexpr int64_t kMatcherBytes = 512;

} // namespace

LearntTemplates::LearntTemplates(const EBaseROI& roi) : m_mostBytes(int64_t{roi.GetWidth()} * roi.GetHeight() / 16) {}

EMatcher* LearntTemplates::Learn(EMatcher& matcher, int width, int height, bool inverted)
{
    try
    {
        const EImageBW8 finderTemplate = DrawFinderTemplate(width, height, 0, inverted);
        matcher.LearnPattern(&finderTemplate);
    }
    catch (const EException& failure)
    {
        if (!MeansNoFinderPattern(failure))
            throw;
        return nullptr; // a tiny false pattern must not end the search for the true ones
    }
    return &matcher;
}

EMatcher* LearntTemplates::Find(int width, int height, bool inverted)
{
    const Key key{width, height, inverted};
    if (const auto known = m_matchers.find(key); known != m_matchers.end())
        return known->second ? &*known->second : nullptr;

    EMatcher matcher;
    if (!Learn(matcher, width, height, inverted))
    {
        m_matchers.emplace(key, std::nullopt);
        return nullptr;
    }
    // The pyramid holds a third more than the template.
    const int64_t bytes = int64_t{matcher.GetPatternWidth()} * matcher.GetPatternHeight() * 4 / 3 + kMatcherBytes;
    if (m_bytes + bytes > m_mostBytes)
        return Learn(m_uncached = EMatcher(), width, height, inverted);
    m_bytes += bytes;
    return &*m_matchers.emplace(key, std::move(matcher)).first->second;
}

} // namespace Veltrane::Ambrix::ZarnQRCode
