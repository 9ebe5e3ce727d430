#pragma once

#include "framework/formatters/IScriptFormatter.h"

#include <array>
#include <memory>
#include <span>

namespace Veltrane::AbxVeraZizovi
{

enum class ScriptPane
{
    Declarations,
    Operations
};

enum class ScriptStyle
{
    Code,
    Quoted,
    Directive,
    Comment
};

struct ScriptSpan
{
    std::string text;
    ScriptStyle style;
    bool operator==(const ScriptSpan&) const = default;
};

/// A line without its line break.
using ScriptLine = std::vector<ScriptSpan>;

/// The text that is recorded in one language for as long as this object lives: styled lines in two panes.
class Script : public IScriptDisplay
{
public:
    explicit Script(ScriptLanguage language = ScriptLanguage::Cpp);

    ScriptLanguage GetLanguage() const { return m_formatter->GetLanguage(); }
    /// Another language than the current one starts a new script.
    void SetLanguage(ScriptLanguage language);
    /// "C++ Script", "C# Script" or "Visual Basic Script".
    std::string GetTitle() const;

    /// Starts a new script. Objects that are still open are not declared again.
    void Clear();
    /// Whether anything was recorded since the script was started or saved.
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    const std::vector<ScriptLine>& GetLines(ScriptPane pane) const;
    /// Every line ends in a line break.
    std::string GetText(ScriptPane pane) const;
    /// The declarations followed by the operations.
    std::string GetText() const { return GetText(ScriptPane::Declarations) + GetText(ScriptPane::Operations); }

    void AddDeclarationLine(const std::string& code, const std::string& comment) override;
    void AddOperationLine(const std::string& code, const std::string& comment, bool indent) override;

protected:
    /// For a subclass that shows the text: lines now stand before what was line `index`.
    virtual void OnInserted(ScriptPane /*pane*/, std::size_t /*index*/, std::span<const ScriptLine> /*lines*/) {}
    /// Both panes are empty, and the header follows.
    virtual void OnCleared() {}

private:
    void WriteHeader();
    void InsertOperation(const std::vector<ScriptSpan>& spans);
    /// Gives the number of lines.
    std::size_t Insert(ScriptPane pane, std::size_t index, const std::vector<ScriptSpan>& spans);

    std::unique_ptr<IScriptFormatter> m_formatter;
    std::array<std::vector<ScriptLine>, 2> m_panes;
    std::size_t m_insertionPoint = 0; ///< the line before which the next operation goes
    bool m_modified = false;
};

} // namespace Veltrane::AbxVeraZizovi
