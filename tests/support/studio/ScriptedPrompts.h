#pragma once

#include "platform/Prompts.h"

#include <deque>
#include <functional>

namespace Veltrane::Testing
{

/// Stands in for the user wherever the program waits for one. A test says beforehand what the user will do, in order
/// for each kind of prompt. A prompt that nothing was said for is cancelled and fails the test; so do an answer that
/// is never used and a message that the test never takes.
class ScriptedPrompts : private TalvekStudio::Prompts
{
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    /// The answer to the next question. A box with only OK needs none.
    void WillAnswer(TalvekStudio::Answer answer) { m_answers.push_back(answer); }

    /// The choice in the next file dialog; no paths cancel it. A negative index keeps the proposed filter.
    void WillChooseFiles(std::vector<std::string> paths, int filterIndex = -1);

    /// Works the next modal dialog, which really shows. One that the function leaves open fails the test.
    void WillRunDialog(std::function<void(wxDialog&)> work) { m_dialogs.push_back(std::move(work)); }

    /// Shows the next box, question, file dialog or dialog as the studio itself does, and works it once it shows.
    void WillShowReally(std::function<void(wxDialog&)> work) { m_real.push_back(std::move(work)); }

    /// Clicks OK in the next naming dialog, after typing a name unless it is empty.
    void WillName(const std::string& name = {});
    void WillCancelDialog();

    /// Picks an entry of the next pop-up menu: "Reset", "Landmark > Add...". An empty text picks nothing.
    void WillPick(const std::string& entry) { m_picks.push_back(entry); }

    /// The boxes with only OK that were shown since the last call, and their texts alone.
    std::vector<TalvekStudio::Message> TakeMessages();
    std::vector<std::string> TakeMessageTexts();

    const std::vector<TalvekStudio::Message>& Questions() const { return m_questions; }
    const std::vector<TalvekStudio::FileRequest>& FileRequests() const { return m_fileRequests; }

    /// The entries of the latest pop-up menu, as DescribeMenu gives them.
    const std::vector<std::string>& LastMenu() const { return m_lastMenu; }

    int Beeps() const { return m_beeps; }

private:
    TalvekStudio::Answer Ask(const TalvekStudio::Message& message) override;
    TalvekStudio::FileChoice ChooseFiles(const TalvekStudio::FileRequest& request) override;
    int RunModal(wxDialog& dialog) override;
    int RunMenu(wxWindow& window, wxMenu& menu, wxPoint position) override;
    void Beep() override { ++m_beeps; }

    std::deque<TalvekStudio::Answer> m_answers;
    std::deque<TalvekStudio::FileChoice> m_files;
    std::deque<std::function<void(wxDialog&)>> m_dialogs;
    std::deque<std::function<void(wxDialog&)>> m_real;
    std::deque<std::string> m_picks;
    std::vector<TalvekStudio::Message> m_messages;
    std::vector<TalvekStudio::Message> m_questions;
    std::vector<TalvekStudio::FileRequest> m_fileRequests;
    std::vector<std::string> m_lastMenu;
    int m_beeps = 0;
};

/// A menu's entries without separators: "Tile", "Histogram > Compute", "(Disabled)", "Checked *".
std::vector<std::string> DescribeMenu(const wxMenu& menu);

/// The id of the enabled entry with that path. Throws when there is none.
int FindMenuEntry(const wxMenu& menu, const std::string& path);

} // namespace Veltrane::Testing
