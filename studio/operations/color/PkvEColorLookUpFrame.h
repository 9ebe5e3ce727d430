#pragma once

#include "framework/ScriptArgument.h"
#include "imaging/color/EColorLookup.h"
#include "shell/ToolFrame.h"
#include "shell/kit/ColorLookups.h"

#include <optional>

namespace Veltrane::TalvekStudio
{

class PkvEColorLookUpPage;

/// What a colour dialog has filled a lookup with.
enum class LookupPreparation
{
    None = 0,
    FromRgb = 1,
    GainOffset = 2,
    WhiteBalance = 3,
    ToRgb = 4
};

/// The window of a colour lookup. The colour dialogs share the lookup and fill it through this window, which knows what
/// the table holds and whether the script knows that too: a preview fills a table without recording it.
class PkvEColorLookUpFrame final : public ToolFrame, public ColorLookupWindow
{
public:
    explicit PkvEColorLookUpFrame(const WindowSite& site);

    Ambrix::EColorLookup& Lookup() override { return m_lookup; }

    /// The lookup as an argument of a recorded call.
    AbxVeraZizovi::ScriptArgument Argument() const { return AbxVeraZizovi::Arg::Address(VariableName()); }

    /// False for every preparation once the index bits have changed.
    bool Holds(LookupPreparation preparation) const { return m_preparation == preparation; }

    /// @name Filling the table. These record nothing, and pass the library's EException on
    /// @{

    /// `fill` calls the lookup's method of that name with these arguments.
    void Prepare(LookupPreparation preparation, const std::function<void()>& fill, std::string method,
                 AbxVeraZizovi::ScriptArguments arguments);

    /// Each does nothing, and returns false, if the table already holds that conversion.
    bool PrepareFromRgb(Ambrix::EColorSystem system);
    bool PrepareToRgb(Ambrix::EColorSystem system);
    /// @}

    /// Records the call that filled the table, unless the script has it.
    void RecordPreparation();

    /// Records the passing of an image through the lookup, after its preparation.
    void RecordTransform(const AbxVeraZizovi::ScriptArgument& source, const AbxVeraZizovi::ScriptArgument& destination);

    /// Both record the change.
    void SetIndexBits(int bits);
    void SetInterpolation(bool interpolation);

    void DeclareInScript() override;
    void OnCloseRequest() override;

private:
    struct Call
    {
        std::string method;
        AbxVeraZizovi::ScriptArguments arguments;
    };

    Ambrix::EColorLookup m_lookup;
    LookupPreparation m_preparation = LookupPreparation::None;
    std::optional<Call> m_unrecorded;
    PkvEColorLookUpPage* m_page;
};

} // namespace Veltrane::TalvekStudio
