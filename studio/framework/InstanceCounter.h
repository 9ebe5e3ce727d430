#pragma once

#include <map>
#include <string>

namespace Veltrane::AbxVeraZizovi
{

/// Numbers the default names of new tools.
class InstanceCounter
{
public:
    /// 1 the first time that a kind is asked for, then one more each time. Counts are never reset.
    static int NextIndex(const std::string& kind)
    {
        static std::map<std::string, int> counts;
        return ++counts[kind];
    }
};

} // namespace Veltrane::AbxVeraZizovi
