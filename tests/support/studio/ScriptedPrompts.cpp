#include "support/studio/ScriptedPrompts.h"

#include "support/studio/Windows.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/menu.h>

namespace Veltrane::Testing
{

using namespace TalvekStudio;

namespace
{

template <class Item>
Item TakeFirst(std::deque<Item>& queue)
{
    Item first = std::move(queue.front());
    queue.pop_front();
    return first;
}

void VisitMenu(const wxMenu& menu, const std::string& prefix,
               const std::function<void(const std::string&, const wxMenuItem&)>& visit)
{
    for (const wxMenuItem* item : menu.GetMenuItems())
    {
        const std::string path = prefix + FromWx(item->GetItemLabelText());
        if (item->IsSubMenu())
            VisitMenu(*item->GetSubMenu(), path + " > ", visit);
        else if (!item->IsSeparator())
            visit(path, *item);
    }
}

void WorkDialog(wxDialog& dialog, const std::function<void(wxDialog&)>& work)
{
    try
    {
        Pump(); // as a user would, once the window manager has put the dialog up
        work(dialog);
    }
    catch (const std::exception& exception)
    {
        ADD_FAILURE() << exception.what();
    }
    if (dialog.IsModal())
    {
        ADD_FAILURE() << "The dialog stayed open: " << dialog.GetTitle();
        dialog.EndModal(wxID_CANCEL);
    }
}

} // namespace

ScriptedPrompts::ScriptedPrompts()
{
    StartToolkit();
    Replace(this);
}

ScriptedPrompts::~ScriptedPrompts()
{
    Replace(nullptr);
    for (const Message& message : m_messages)
        ADD_FAILURE() << "Unexpected message: " << message.text;
    if (!testing::Test::HasFailure())
    {
        EXPECT_EQ(m_answers.size() + m_files.size() + m_dialogs.size() + m_real.size() + m_picks.size(), 0u)
            << "A prompt that the test expected never came";
    }
}

void ScriptedPrompts::WillChooseFiles(std::vector<std::string> paths, int filterIndex)
{
    m_files.push_back({std::move(paths), filterIndex});
}

void ScriptedPrompts::WillName(const std::string& name)
{
    WillRunDialog([name](wxDialog& dialog) {
        if (!name.empty())
            Type(dialog, "Variable name", name);
        Click(dialog, "OK");
    });
}

void ScriptedPrompts::WillCancelDialog()
{
    WillRunDialog([](wxDialog& dialog) { Click(dialog, "Cancel"); });
}

std::vector<Message> ScriptedPrompts::TakeMessages()
{
    return std::exchange(m_messages, {});
}

std::vector<std::string> ScriptedPrompts::TakeMessageTexts()
{
    std::vector<std::string> texts;
    for (const Message& message : TakeMessages())
        texts.push_back(message.text);
    return texts;
}

Answer ScriptedPrompts::Ask(const Message& message)
{
    if (!m_real.empty())
    {
        (message.buttons == MessageButtons::Ok ? m_messages : m_questions).push_back(message);
        return Prompts::Ask(message);
    }
    if (message.buttons == MessageButtons::Ok)
    {
        m_messages.push_back(message);
        return Answer::Ok;
    }
    m_questions.push_back(message);
    if (!m_answers.empty())
        return TakeFirst(m_answers);
    ADD_FAILURE() << "Unexpected question: " << message.text;
    return message.buttons == MessageButtons::YesNo ? Answer::No : Answer::Cancel;
}

FileChoice ScriptedPrompts::ChooseFiles(const FileRequest& request)
{
    m_fileRequests.push_back(request);
    if (!m_real.empty())
        return Prompts::ChooseFiles(request);
    if (m_files.empty())
    {
        ADD_FAILURE() << "Unexpected file dialog: " << request.filter;
        return {};
    }
    FileChoice choice = TakeFirst(m_files);
    if (choice.filterIndex < 0)
        choice.filterIndex = request.filterIndex;
    return choice;
}

int ScriptedPrompts::RunModal(wxDialog& dialog)
{
    if (!m_real.empty())
    {
        wxTheApp->CallAfter([&dialog, work = TakeFirst(m_real)] {
            try
            {
                Pump();
                work(dialog);
            }
            catch (const std::exception& exception)
            {
                ADD_FAILURE() << exception.what();
            }
        });
        return Prompts::RunModal(dialog);
    }
    if (m_dialogs.empty())
    {
        ADD_FAILURE() << "Unexpected dialog: " << dialog.GetTitle();
        return wxID_CANCEL;
    }
    dialog.CallAfter([&dialog, work = TakeFirst(m_dialogs)] { WorkDialog(dialog, work); });
    return dialog.ShowModal();
}

int ScriptedPrompts::RunMenu(wxWindow&, wxMenu& menu, wxPoint)
{
    m_lastMenu = DescribeMenu(menu);
    if (m_picks.empty())
    {
        ADD_FAILURE() << "Unexpected pop-up menu";
        return wxID_NONE;
    }
    const std::string entry = TakeFirst(m_picks);
    return entry.empty() ? wxID_NONE : FindMenuEntry(menu, entry);
}

std::vector<std::string> DescribeMenu(const wxMenu& menu)
{
    std::vector<std::string> entries;
    VisitMenu(menu, {}, [&](const std::string& path, const wxMenuItem& item) {
        const std::string entry = item.IsEnabled() ? path : "(" + path + ")";
        entries.push_back(item.IsCheckable() && item.IsChecked() ? entry + " *" : entry);
    });
    return entries;
}

int FindMenuEntry(const wxMenu& menu, const std::string& path)
{
    int id = wxID_NONE;
    VisitMenu(menu, {}, [&](const std::string& found, const wxMenuItem& item) {
        if (found == path && item.IsEnabled())
            id = item.GetId();
    });
    return id != wxID_NONE ? id : throw std::runtime_error("No enabled menu entry: " + path);
}

} // namespace Veltrane::Testing
