#pragma once

#include "framework/ScriptArgument.h"
#include "framework/Text.h"

#include <cstdint>
#include <functional>
#include <map>

namespace Veltrane::AbxVeraZizovi
{

class IScriptFormatter;

/// A method's name in each language. A language without one gets no line.
using MethodNames = std::map<ScriptLanguage, std::string>;

/// For a method that Visual Basic, which has no overloads, knows under a name of its own.
MethodNames WithBasicName(const std::string& method, const std::string& basicMethod);

/// The one entry for recording the user's steps. It hands each to the registered formatters, unless recording is off.
///
///     ScriptGenerator::DeclareInstance("EMatcher", name);
///     ScriptGenerator::EmitSetProperty(name, "MinScore", 0.5f);
///     ScriptGenerator::EmitMethodCall("", "ZarnImage::GainOffset", {Arg::Address(from), Arg::Address(to), gain,
///     offset});
///
/// An empty object makes a free call, an empty result no assignment, an empty comment no comment.
class ScriptGenerator
{
public:
    static ScriptGenerator& Instance();
    /// Back to the state at start-up: recording on, nothing registered. The formatters are not destroyed.
    static void Release();

    static bool IsEnabled();
    static void SetEnabled(bool enabled);
    static void ToggleEnabled();

    /// The first formatter of a language stays.
    static void RegisterFormatter(ScriptLanguage language, IScriptFormatter* formatter);
    static void UnregisterFormatter(ScriptLanguage language);

    /// Runs `record` just before the next recorded step, for a change that goes on, such as dragging an ROI.
    /// It replaces what the same owner postponed before.
    static void Postpone(const void* owner, std::function<void()> record);
    /// Runs now what has been postponed, unless recording is off.
    static void RecordPostponed();
    static void CancelPostponed(const void* owner);
    static bool IsPostponed(const void* owner);

    /// How many steps have been taken for the script, recorded or not, since the studio started.
    static std::uint64_t StepCount();

    /// \name Declarations. A script declares each name once.
    /// \{
    /// `name` may end in constructor arguments: "kernel1(1,1)". C# constructs the object only with `create`.
    static void DeclareInstance(const std::string& className, const std::string& name, bool create = true);
    static void DeclareInstanceVector(const std::string& className, const std::string& name);
    static void DeclareVariable(const std::string& type, const std::string& name, const std::string& comment = {});
    static void DeclareVariableForLanguage(ScriptLanguage language, const std::string& type, const std::string& name,
                                           const std::string& comment = {});
    static void DeclareIntVariable(const std::string& name, const std::string& comment = {});
    static void DeclareUIntVariable(const std::string& name, const std::string& comment = {});
    static void DeclareFloatVariable(const std::string& name, const std::string& comment = {});
    static void DeclareStringVariable(const std::string& name, const std::string& comment = {});
    /// An array of unsigned integers.
    static void DeclareTypedArray(const std::string& name);
    /// False also once the script has been cleared.
    static bool IsDeclared(const std::string& name);
    /// \}

    /// \name Statements
    /// \{
    /// Fills an array of `DeclareTypedArray` with numbers or enumerators.
    static void FillVector(const std::string& name, const StringList& values);
    static void EmitAssign(const std::string& target, const std::string& value);
    static void EmitAssignForLanguage(ScriptLanguage language, const std::string& target, const std::string& value);
    static void EmitAssignEnum(const std::string& target, const std::string& enumerator);
    static void EmitGetProperty(const std::string& target, const std::string& object, const std::string& property);
    static void EmitSetProperty(const std::string& object, const std::string& property, const ScriptArgument& value);
    static void EmitStaticSetProperty(const std::string& className, const std::string& property,
                                      const ScriptArgument& value);
    static void EmitLoad(const std::string& object, const std::string& path);
    static void EmitSave(const std::string& object, const std::string& path);
    static void EmitMethodCall(const std::string& object, const std::string& method,
                               const ScriptArguments& arguments = {}, const std::string& result = {},
                               const std::string& comment = {});
    static void EmitMethodCallPerLanguage(const std::string& object, const MethodNames& methods,
                                          const ScriptArguments& arguments = {}, const std::string& result = {},
                                          const std::string& comment = {});
    /// \}

private:
    struct PostponedStep
    {
        const void* owner;
        std::function<void()> record;
    };

    static void Broadcast(const std::function<void(IScriptFormatter&)>& step);

    bool m_enabled = true;
    std::uint64_t m_steps = 0;
    std::map<ScriptLanguage, IScriptFormatter*> m_formatters;
    std::vector<PostponedStep> m_postponed;
};

/// Tells a step that would only repeat the one that the script ends with: a read of the same image with the same
/// settings, made again at once, shows the same, and the script needs it once.
///
///     if (!m_lastRead.Repeats(step))
///     {
///         ScriptGenerator::EmitMethodCall(name, "Read", ...);
///         m_lastRead.Recorded(step);
///     }
class LastStep
{
public:
    /// Whether `step` was recorded last, with no step taken since, recorded or not, and the script not cleared: the
    /// object is still declared. What waits to be recorded is recorded first, since it comes before the step.
    bool Repeats(const std::string& object, const std::string& step);
    void Recorded(const std::string& step);

private:
    std::string m_step;
    std::uint64_t m_count = 0;
};

/// Keeps the steps of its scope out of the script.
class NoRecordingPelk
{
public:
    NoRecordingPelk() { ScriptGenerator::SetEnabled(false); }
    NoRecordingPelk(const NoRecordingPelk&) = delete;
    NoRecordingPelk& operator=(const NoRecordingPelk&) = delete;
    ~NoRecordingPelk() { ScriptGenerator::SetEnabled(m_wasEnabled); }

private:
    bool m_wasEnabled = ScriptGenerator::IsEnabled();
};

} // namespace Veltrane::AbxVeraZizovi
