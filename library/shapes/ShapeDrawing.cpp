#include "shapes/ShapeDrawing.h"

#include "core/drawing/EDrawAdapter.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace Veltrane::Ambrix
{

bool ShapeHandle::IsUnder(DevicePoint cursor) const
{
    return std::abs(int64_t{position.x} - cursor.x) <= kReach && std::abs(int64_t{position.y} - cursor.y) <= kReach;
}

void ShapeHandle::Draw(EDrawAdapter& adapter) const
{
    const int left = position.x - kReach, top = position.y - kReach, size = 2 * kReach;
    if (mark == Mark::Square)
        adapter.FillRectangle(left, top, size, size, kCurrentPenColor, kWhiteColor);
    else if (mark == Mark::Disc)
        adapter.FillEllipse(left, top, size, size, kCurrentPenColor, kWhiteColor);
}

std::string FormatLabel(const char* format, ...)
{
    constexpr int kMaxLength = 79;

    // One byte more than is kept shows whether the cut falls inside a UTF-8 sequence.
    char text[kMaxLength + 2] = {};
    va_list arguments;
    va_start(arguments, format);
    int length = std::clamp(std::vsnprintf(text, sizeof text, format, arguments), 0, kMaxLength);
    va_end(arguments);

    const auto continuesCharacter = [](char byte) { return (byte & 0xC0) == 0x80; };
    while (length > 0 && continuesCharacter(text[length]))
        --length;
    return std::string(text, length);
}

} // namespace Veltrane::Ambrix
