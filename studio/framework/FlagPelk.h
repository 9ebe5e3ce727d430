#pragma once

#include <utility>

namespace Veltrane::AbxVeraZizovi
{

/// Sets a flag until the end of the scope.
class FlagPelk
{
public:
    explicit FlagPelk(bool& flag) : m_flag(flag), m_previous(std::exchange(flag, true)) {}
    FlagPelk(const FlagPelk&) = delete;
    FlagPelk& operator=(const FlagPelk&) = delete;
    ~FlagPelk() { m_flag = m_previous; }

private:
    bool& m_flag;
    bool m_previous;
};

} // namespace Veltrane::AbxVeraZizovi
