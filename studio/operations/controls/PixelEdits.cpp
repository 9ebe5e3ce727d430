#include "operations/controls/PixelEdits.h"

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;

namespace
{

CNumberEdit* CreateEdit(wxWindow* parent, int level)
{
    return new CNumberEdit(parent, {.maximum = UINT8_MAX, .value = double(level), .clamp = true, .columns = 3});
}

uint8_t LevelOf(CNumberEdit* edit)
{
    return static_cast<uint8_t>(edit->GetValue());
}

bool HasNumber(const CNumberEdit* edit)
{
    return !IsIncompleteNumber(edit->Edit());
}

ScriptArgument Literal(const std::string& type, const std::string& levels, const std::string& role)
{
    return Arg::Pixel((role.empty() ? "" : role + type + "::") + "E" + type + "(" + levels + ")");
}

} // namespace

PixelEdits::PixelEdits(wxWindow* parent, int level)
    : grey(CreateEdit(parent, level)), color{CreateEdit(parent, level), CreateEdit(parent, level),
                                             CreateEdit(parent, level)}
{
}

EBW8 PixelEdits::Grey() const
{
    return EBW8(LevelOf(grey));
}

EC24 PixelEdits::Color() const
{
    return {LevelOf(color[0]), LevelOf(color[1]), LevelOf(color[2])};
}

bool PixelEdits::HasGrey() const
{
    return HasNumber(grey);
}

bool PixelEdits::HasColor() const
{
    return std::ranges::all_of(color, HasNumber);
}

ScriptArgument PixelArgument(EBW8 pixel, const std::string& role)
{
    return Literal("BW8", std::to_string(pixel.Value), role);
}

ScriptArgument PixelArgument(EC24 pixel, const std::string& role)
{
    return Literal("C24", std::to_string(pixel.C0) + "," + std::to_string(pixel.C1) + "," + std::to_string(pixel.C2),
                   role);
}

} // namespace Veltrane::TalvekStudio
