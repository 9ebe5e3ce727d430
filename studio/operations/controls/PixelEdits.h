#pragma once

#include "controls/Layout.h"
#include "controls/NumberField.h"
#include "core/Pixels.h"
#include "framework/ScriptArgument.h"

#include <array>

namespace Veltrane::TalvekStudio
{

/// The edits for a pixel that is grey or colour.
struct PixelEdits
{
    /// All four start at that level.
    PixelEdits(wxWindow* parent, int level);

    Ambrix::EBW8 Grey() const;
    Ambrix::EC24 Color() const;

    Ui::Item GreyRow() const { return Ui::Row({grey}); }
    Ui::Item ColorRow() const { return Ui::Row({color.begin(), color.end()}); }

    /// Whether the edit, or each of the three, holds a number.
    bool HasGrey() const;
    bool HasColor() const;

    CNumberEdit* grey;
    std::array<CNumberEdit*, 3> color; ///< Red, green, blue.
};

/// A pixel as an argument of a recorded call. Where a call has two, each needs a role, such as "light", from which
/// Visual Basic names its variable.
AbxVeraZizovi::ScriptArgument PixelArgument(Ambrix::EBW8 pixel, const std::string& role = {});
AbxVeraZizovi::ScriptArgument PixelArgument(Ambrix::EC24 pixel, const std::string& role = {});

} // namespace Veltrane::TalvekStudio
