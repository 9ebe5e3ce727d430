#include "documents/drawing/ResourceManager.h"

#include <map>

namespace Veltrane::AbxVeraZizovi::ResourceManager
{

using namespace Ambrix;

namespace
{

constexpr ERGBColor kCyan{0, 255, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0};
constexpr ERGBColor kYellow{255, 255, 0}, kMagenta{255, 0, 255}, kBlue{0, 0, 255};
constexpr ERGBColor kDarkCyan{0, 200, 200}, kDarkRed{200, 0, 0}, kDarkGreen{0, 200, 0};
constexpr ERGBColor kDarkYellow{200, 200, 0}, kDarkMagenta{200, 0, 200}, kDarkBlue{0, 0, 200};

std::map<int, Pen> MakePens()
{
    std::map<int, Pen> pens;
    const auto add = [&](int key, PenStyle style, std::initializer_list<ERGBColor> colors) {
        for (const ERGBColor color : colors)
            pens[key++] = {.color = color, .style = style};
    };
    add(0, PenStyle::Solid, {kCyan, kRed, kGreen, kYellow, kMagenta, kBlue});
    add(6, PenStyle::Solid, {kDarkCyan, kDarkRed, kDarkGreen, kDarkYellow, kDarkMagenta, kDarkBlue});
    add(13, PenStyle::Dotted, {kCyan, kRed, kGreen, kYellow, kMagenta, kBlue, kBlackColor});
    add(20, PenStyle::Dashed, {kDarkCyan, kDarkRed, kDarkGreen, kDarkYellow, kDarkMagenta, kDarkBlue});
    return pens;
}

} // namespace

const Pen* GetPen(int key)
{
    static const std::map<int, Pen> kPens = MakePens();
    const auto found = kPens.find(key);
    return found == kPens.end() ? nullptr : &found->second;
}

const Pen* GetPenByIndex(int index)
{
    return GetPen(index % kIndexedPenCount);
}

const PaletteBrush* GetBrush(int key)
{
    static constexpr PaletteBrush kHatch{{kRed}, true}, kClear{{kBlackColor, true}};
    return key == kRedHatchBrush ? &kHatch : key == kClearBrush ? &kClear : nullptr;
}

} // namespace Veltrane::AbxVeraZizovi::ResourceManager
