#include "framework/Script.h"

#include "framework/formatters/CSharpScriptFormatter.h"
#include "framework/formatters/VBScriptFormatter.h"

#include <algorithm>

namespace Veltrane::AbxVeraZizovi
{
namespace
{

using Spans = std::vector<ScriptSpan>;

constexpr std::string_view kInclude = "#include ";
constexpr std::size_t kBannerLines = 2;

std::unique_ptr<IScriptFormatter> MakeFormatter(ScriptLanguage language, IScriptDisplay* display)
{
    if (language == ScriptLanguage::VisualBasic)
        return std::make_unique<Widgets::VBScriptFormatter>(display);
    if (language == ScriptLanguage::CSharp)
        return std::make_unique<Widgets::CSharpScriptFormatter>(display);
    return std::make_unique<Widgets::CppScriptFormatter>(display);
}

/// The length of the marked part at the start of the text. Without its closing mark it runs to the end of the line.
std::size_t MarkedLength(std::string_view text, std::string_view open, std::string_view close, bool escapes)
{
    text = text.substr(0, text.find('\n'));
    for (std::size_t at = open.size(); at < text.size() && !close.empty(); ++at)
    {
        if (text.substr(at).starts_with(close))
            return at + close.size();
        if (escapes && text[at] == '\\')
            ++at;
    }
    return text.size();
}

/// Cuts code into plain, quoted and commented parts.
Spans StyleCode(std::string_view code, const IScriptFormatter& formatter)
{
    const std::string quote = formatter.GetQuote();
    const std::string commentOpen = formatter.GetCommentOpen();
    Spans spans;
    const auto take = [&](std::size_t length, ScriptStyle style) {
        spans.push_back({std::string(code.substr(0, length)), style});
        code.remove_prefix(spans.back().text.size());
    };
    while (!code.empty())
    {
        if (code.starts_with(quote))
            take(MarkedLength(code, quote, quote, formatter.GetLanguage() != ScriptLanguage::VisualBasic),
                 ScriptStyle::Quoted);
        else if (code.starts_with(commentOpen))
            take(MarkedLength(code, commentOpen, formatter.GetCommentClose(), false), ScriptStyle::Comment);
        else
            take(std::min(code.find(quote), code.find(commentOpen)), ScriptStyle::Code);
    }
    return spans;
}

std::vector<ScriptLine> BreakIntoLines(const Spans& spans)
{
    std::vector<ScriptLine> lines(1);
    for (const ScriptSpan& span : spans)
        for (std::string_view text = span.text; !text.empty();)
        {
            const std::string_view part = text.substr(0, text.find('\n'));
            if (part.empty())
                lines.emplace_back();
            else
                lines.back().push_back({std::string(part), span.style});
            text.remove_prefix(std::max<std::size_t>(part.size(), 1));
        }
    return lines;
}

/// The guarded part ends at the "}", or at the two empty lines, above the exception marker.
std::size_t FindEndOfGuardedPart(const std::vector<ScriptLine>& lines, const std::string& marker)
{
    const std::size_t above = std::ranges::find(lines, ScriptLine{{marker, ScriptStyle::Code}}) - lines.begin() - 1;
    return lines[above].empty() ? above - 1 : above;
}

} // namespace

Script::Script(ScriptLanguage language) : m_formatter(MakeFormatter(language, this))
{
    WriteHeader();
}

void Script::SetLanguage(ScriptLanguage language)
{
    if (language == GetLanguage())
        return;
    m_formatter = MakeFormatter(language, this);
    Clear();
}

std::string Script::GetTitle() const
{
    switch (GetLanguage())
    {
    case ScriptLanguage::VisualBasic: return "Visual Basic Script";
    case ScriptLanguage::CSharp: return "C# Script";
    default: return "C++ Script";
    }
}

void Script::Clear()
{
    m_panes = {};
    m_insertionPoint = 0;
    m_formatter->Reset();
    OnCleared();
    WriteHeader();
}

void Script::WriteHeader()
{
    m_formatter->Regenerate();
    m_modified = false;
}

const std::vector<ScriptLine>& Script::GetLines(ScriptPane pane) const
{
    return m_panes[static_cast<int>(pane)];
}

std::string Script::GetText(ScriptPane pane) const
{
    std::string text;
    for (const ScriptLine& line : GetLines(pane))
    {
        for (const ScriptSpan& span : line)
            text += span.text;
        text += '\n';
    }
    return text;
}

void Script::AddDeclarationLine(const std::string& code, const std::string& comment)
{
    std::size_t index = GetLines(ScriptPane::Declarations).size();
    Spans spans;
    if (code.starts_with(kInclude))
    {
        index = std::min(index, kBannerLines);
        spans = {{std::string(kInclude), ScriptStyle::Directive}, {code.substr(kInclude.size()), ScriptStyle::Code}};
    }
    else
        spans = StyleCode(code, *m_formatter);
    spans.push_back({comment, ScriptStyle::Comment});
    Insert(ScriptPane::Declarations, index, spans);
}

void Script::AddOperationLine(const std::string& code, const std::string& comment, bool indent)
{
    if (!comment.empty())
        InsertOperation({{(indent ? "  " : "") + comment, ScriptStyle::Comment}});
    if (!code.empty())
        InsertOperation(StyleCode((indent ? "    " : "") + code, *m_formatter));
}

void Script::InsertOperation(const Spans& spans)
{
    // Only the first operation after the exception block looks for its place; the others follow it.
    const std::vector<ScriptLine>& lines = GetLines(ScriptPane::Operations);
    if (m_formatter->HasExceptionBlock() && m_insertionPoint == lines.size())
        m_insertionPoint = FindEndOfGuardedPart(lines, m_formatter->GetExceptionMarker());
    m_insertionPoint += Insert(ScriptPane::Operations, m_insertionPoint, spans);
}

std::size_t Script::Insert(ScriptPane pane, std::size_t index, const Spans& spans)
{
    const std::vector<ScriptLine> added = BreakIntoLines(spans);
    std::vector<ScriptLine>& lines = m_panes[static_cast<int>(pane)];
    lines.insert(lines.begin() + index, added.begin(), added.end());
    m_modified = true;
    OnInserted(pane, index, added);
    return added.size();
}

} // namespace Veltrane::AbxVeraZizovi
