// A seeded random walk through the whole studio: commands, edits, clicks and drags, and documents, ROIs and windows
// closed in any order, with every prompt answered by chance. A crash, a toolkit assertion, an exception that escapes
// a window (the application then reports it) or a failure that a step reports ends the walk, and the seed and the
// last steps tell how to get there again. AMBRIX_WALK_SEED and AMBRIX_WALK_STEPS make a longer walk;
// AMBRIX_WALK_TRACE prints every step as it starts.
#include "AllWindows.h"
#include "documents/PkvImgDoc.h"
#include "documents/view/ScrolledView.h"
#include "platform/StudioApp.h"
#include "support/studio/Studio.h"

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/treectrl.h>

#include <deque>
#include <filesystem>
#include <iostream>
#include <random>

namespace Veltrane::TalvekStudio
{
namespace
{

using namespace Testing;
namespace fs = std::filesystem;

// What the user's hand would rather not reach: the exit, which ends the walk, and the printer's own dialogs, which no
// prompt stands in for.
bool IsOutOfReach(const std::string& entry)
{
    return entry.starts_with("Exit") || entry.find("Print") != std::string::npos;
}

// The samples as the studio finds them beside its program, in the build folder as in an installation. The source
// file's own path would not do: a compiler cache may hand the build an object made in another checkout.
fs::path SampleFolder()
{
    std::error_code ignored;
    return fs::read_symlink("/proc/self/exe", ignored).parent_path().parent_path() / "share/Ambrix/Resources/Images";
}

long EnvironmentNumber(const char* name, long fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

class Walk;

/// Every shown, enabled window below a root that is of one of the classes, in the order of the tree.
template <class... Controls>
std::vector<wxWindow*> Reachable(wxWindow& root)
{
    std::vector<wxWindow*> found;
    std::function<void(wxWindow&)> visit = [&](wxWindow& window) {
        if (!window.IsShownOnScreen() || !window.IsEnabled())
            return;
        if ((dynamic_cast<Controls*>(&window) || ...))
            found.push_back(&window);
        for (wxWindow* child : window.GetChildren())
            if (!child->IsTopLevel())
                visit(*child);
    };
    visit(root);
    return found;
}

/// The windows that a user could work now: a modal dialog alone while one runs, else every top-level one that shows.
std::vector<wxWindow*> Workable()
{
    std::vector<wxWindow*> windows;
    for (wxWindow* window : wxTopLevelWindows)
        if (window->IsShown())
        {
            if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
                return {window};
            windows.push_back(window);
        }
    return windows;
}

/// Stands in for a user who answers whatever comes, by chance.
class RandomUser : public Prompts
{
public:
    explicit RandomUser(Walk& walk) : m_walk(walk) { Replace(this); }
    ~RandomUser() override { Replace(nullptr); }

private:
    Answer Ask(const Message& message) override;
    FileChoice ChooseFiles(const FileRequest& request) override;
    int RunModal(wxDialog& dialog) override;
    int RunMenu(wxWindow& window, wxMenu& menu, wxPoint position) override;
    void Beep() override {}

    Walk& m_walk;
};

class Walk
{
public:
    Walk(unsigned seed, std::string folder) : m_random(seed), m_folder(std::move(folder))
    {
        // The walk saves whatever it opened, so it opens copies of the samples.
        fs::create_directories(m_folder + "/samples");
        for (const fs::directory_entry& entry : fs::directory_iterator(SampleFolder()))
        {
            const fs::path copy = m_folder + "/samples/" + entry.path().filename().string();
            fs::copy_file(entry.path(), copy);
            m_samples.push_back(copy.string());
        }
        std::ranges::sort(m_samples);
    }

    int Below(int bound) { return bound > 0 ? std::uniform_int_distribution(0, bound - 1)(m_random) : 0; }
    bool Chance(int percent) { return Below(100) < percent; }

    template <class Item>
    const Item& Any(const std::vector<Item>& items)
    {
        return items[Below(static_cast<int>(items.size()))];
    }

    template <class... Controls>
    wxWindow* AnyControl()
    {
        std::vector<wxWindow*> controls;
        for (wxWindow* window : Workable())
            std::ranges::copy(Reachable<Controls...>(*window), std::back_inserter(controls));
        return controls.empty() ? nullptr : Any(controls);
    }

    std::string AnySample() { return Any(m_samples); }
    std::string NewPath(const std::string& extension)
    {
        return m_folder + "/saved" + std::to_string(++m_saves) + extension;
    }

    // The actions, each one step of a user.

    void OpenImages(Studio& studio) { RunIfEnabled(studio, Command::OpenImages); }

    void NewImage(Studio&)
    {
        const ImageType type = Chance(50) ? ImageType::Gray : ImageType::Color;
        theApp().CreateImageDocument("walk" + std::to_string(++m_images), 1 + Below(300), 1 + Below(300), type);
    }

    void NewRoi(Studio& studio) { RunIfEnabled(studio, Command::NewRoi); }

    void MenuCommand(Studio& studio)
    {
        const wxMenuBar& bar = *studio.Frame().GetMenuBar();
        const std::string title = FromWx(wxMenuItem::GetLabelText(bar.GetMenuLabel(Below(bar.GetMenuCount()))));
        std::vector<std::string> entries = studio.Menu(title);
        std::erase_if(entries, [](const std::string& entry) { return entry.starts_with("(") || IsOutOfReach(entry); });
        if (entries.empty())
            return;
        std::string entry = Any(entries);
        if (entry.ends_with(" *"))
            entry.resize(entry.size() - 2);
        Note(title + " > " + entry);
        studio.ChooseMenu(title, entry);
    }

    void Edit(Studio&)
    {
        static const std::vector<std::string> texts = {"0",    "1",   "-1", "2",   "3.5", "255", "100000",
                                                       "-999", "abc", "",   "1e9", "0,5", "nan", "12"};
        wxWindow* control = AnyControl<wxTextEntry>();
        auto* edit = dynamic_cast<wxTextEntry*>(control);
        if (!edit || !edit->IsEditable())
            return;
        const std::string text = Any(texts);
        Note(Label(*control) + " <- \"" + text + "\"");
        if (Chance(30))
            Enter(*control, {}, text);
        else
            Type(*control, {}, text);
    }

    void Press(Studio&)
    {
        if (wxWindow* control = AnyControl<wxAnyButton, wxRadioButton, wxCheckBox>())
        {
            Note(Label(*control));
            Click(*control, {});
        }
    }

    void ChooseItem(Studio&)
    {
        wxWindow* control = AnyControl<wxChoice, wxComboBox, wxListBox, wxRadioBox>();
        if (!control)
            return;
        const std::vector<std::string> items = ItemsOf(*control, {});
        if (items.empty())
            return;
        const std::string item = Any(items);
        Note(Label(*control) + " <- " + item);
        Choose(*control, {}, item);
    }

    void SlideOrSpin(Studio&)
    {
        wxWindow* control = AnyControl<wxSlider, wxSpinButton, wxSpinCtrl, wxSpinCtrlDouble>();
        if (!control)
            return;
        Note(Label(*control));
        if (auto* slider = dynamic_cast<wxSlider*>(control))
            Slide(*slider, {}, slider->GetMin() + Below(slider->GetMax() - slider->GetMin() + 1));
        else
            Spin(*control, {}, Below(7) - 3);
    }

    void SwitchPage(Studio&)
    {
        auto* book = dynamic_cast<wxBookCtrlBase*>(AnyControl<wxBookCtrlBase>());
        if (!book || book->GetPageCount() == 0)
            return;
        const int page = Below(static_cast<int>(book->GetPageCount()));
        Note(Label(*book) + " page " + std::to_string(page));
        book->SetSelection(page);
        Pump();
    }

    void ClickInView(Studio&)
    {
        if (wxWindow* view = AnyView())
            ClickAt(*view, AnyPoint(*view), AnyModifiers());
    }

    void DragInView(Studio&)
    {
        if (wxWindow* view = AnyView())
            Drag(*view, AnyPoint(*view), AnyPoint(*view), AnyModifiers());
    }

    void RightClickInView(Studio&)
    {
        if (wxWindow* view = AnyView())
            RightClickAt(*view, AnyPoint(*view));
    }

    void PressKeyInView(Studio&)
    {
        static const std::vector<int> keys = {WXK_DELETE, WXK_LEFT, WXK_RIGHT, WXK_UP, WXK_DOWN, WXK_ESCAPE, '+', '-'};
        if (wxWindow* view = AnyView())
            PressKey(*view, Any(keys), AnyModifiers());
    }

    void CloseDocument(Studio&)
    {
        std::vector<Document*> documents;
        for (TemplateKind kind :
             {TemplateKind::Image, TemplateKind::Vector, TemplateKind::Kernel, TemplateKind::Render3D})
            std::ranges::copy(theApp().Documents().List(kind), std::back_inserter(documents));
        if (documents.empty())
            return;
        Document* document = Any(documents);
        Note(document->GetTitle());
        theApp().Documents().RequestClose(*document);
    }

    void RemoveRoi(Studio& studio)
    {
        if (!RunIfEnabled(studio, Command::RoiManagement))
            return;
        auto* tree = dynamic_cast<wxTreeCtrl*>(AnyControl<wxTreeCtrl>());
        if (!tree)
            return;
        std::vector<wxTreeItemId> items;
        CollectItems(*tree, tree->GetRootItem(), items);
        if (items.empty())
            return;
        tree->SelectItem(Any(items));
        Pump();
        if (wxWindow* remove = TryFind<wxButton>(*wxGetTopLevelParent(tree), "Remove");
            remove && remove->IsEnabled() && remove->IsShownOnScreen())
            Click(*remove, {});
    }

    void CloseWindow(Studio& studio)
    {
        std::vector<wxWindow*> windows = Workable();
        std::erase(windows, &studio.Frame());
        if (windows.empty())
            return;
        wxWindow* window = Any(windows);
        Note(FromWx(window->GetLabel()));
        window->Close();
        Pump();
    }

    /// Works a modal dialog a little, then leaves it by OK or Cancel.
    void WorkModal(Studio& studio, wxDialog& dialog)
    {
        for (int edits = Chance(40) ? 1 + Below(3) : 0; edits > 0 && dialog.IsModal(); --edits)
            switch (Below(3))
            {
            case 0: Edit(studio); break;
            case 1: ChooseItem(studio); break;
            default: SlideOrSpin(studio); break;
            }
        for (const char* leave : {Chance(80) ? "OK" : "Cancel", "Cancel", "Close"})
            if (dialog.IsModal())
                if (wxButton* button = TryFind<wxButton>(dialog, leave); button && button->IsEnabled())
                    Click(*button, {});
        if (dialog.IsModal())
            dialog.EndModal(wxID_CANCEL);
    }

    void Note(const std::string& what)
    {
        m_steps.back() += ": " + what;
        if (std::getenv("AMBRIX_WALK_TRACE"))
            std::cerr << "  " << what << std::endl;
    }

    void Begin(long step, const std::string& action)
    {
        if (m_steps.size() == 20)
            m_steps.pop_front();
        m_steps.push_back(std::to_string(step) + " " + action);
        if (std::getenv("AMBRIX_WALK_TRACE"))
            std::cerr << m_steps.back() << std::endl;
    }

    std::string LastSteps() const
    {
        std::string text;
        for (const std::string& step : m_steps)
            text += "\n  " + step;
        return text;
    }

    Studio* owner = nullptr;

private:
    bool RunIfEnabled(Studio& studio, Command command)
    {
        if (!studio.CanRun(command))
            return false;
        studio.Run(command);
        return true;
    }

    wxWindow* AnyView() { return AnyControl<ScrolledView>(); }

    wxPoint AnyPoint(wxWindow& view)
    {
        const wxSize size = view.GetClientSize();
        return {Below(size.x), Below(size.y)};
    }

    int AnyModifiers()
    {
        static const std::vector<int> modifiers = {wxMOD_NONE, wxMOD_NONE, wxMOD_NONE, wxMOD_SHIFT, wxMOD_CONTROL};
        return Any(modifiers);
    }

    static std::string Label(wxWindow& control)
    {
        const wxWindow* top = wxGetTopLevelParent(&control);
        const auto* labelled = dynamic_cast<wxControl*>(&control);
        wxString label = labelled ? labelled->GetLabelText() : control.GetName();
        if (label.empty())
            label = "after \"" + TextBefore(control) + "\"";
        return FromWx(top ? top->GetLabel() : wxString()) + " / " + FromWx(label) + " (" +
               FromWx(control.GetClassInfo()->GetClassName()) + ")";
    }

    /// The last text that precedes a control, or the panel that holds it, among its siblings: it names a field that
    /// has no label of its own.
    static wxString TextBefore(wxWindow& control)
    {
        for (wxWindow* window = &control; window->GetParent() && !window->IsTopLevel(); window = window->GetParent())
        {
            wxString text;
            for (wxWindow* sibling : window->GetParent()->GetChildren())
            {
                if (sibling == window)
                    break;
                if (auto* label = dynamic_cast<wxStaticText*>(sibling))
                    text = label->GetLabelText();
            }
            if (!text.empty())
                return text;
        }
        return {};
    }

    static void CollectItems(wxTreeCtrl& tree, wxTreeItemId item, std::vector<wxTreeItemId>& items)
    {
        if (!item.IsOk())
            return;
        if (!(tree.HasFlag(wxTR_HIDE_ROOT) && item == tree.GetRootItem()))
            items.push_back(item);
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk();
             child = tree.GetNextChild(item, cookie))
            CollectItems(tree, child, items);
    }

    std::mt19937 m_random;
    std::string m_folder;
    std::vector<std::string> m_samples;
    std::deque<std::string> m_steps;
    int m_images = 0;
    int m_saves = 0;
};

Answer RandomUser::Ask(const Message& message)
{
    std::string text = message.text;
    std::ranges::replace(text, '\n', ' ');
    m_walk.Note("told \"" + message.caption + ": " + text + "\"");
    // What the application says of an exception that no window caught.
    if (message.text.starts_with("The operation could not be completed."))
        ADD_FAILURE() << "An exception escaped: " << message.text;
    switch (message.buttons)
    {
    case MessageButtons::Ok: return Answer::Ok;
    case MessageButtons::OkCancel: return m_walk.Chance(50) ? Answer::Ok : Answer::Cancel;
    case MessageButtons::YesNo: return m_walk.Chance(50) ? Answer::Yes : Answer::No;
    case MessageButtons::YesNoCancel: return m_walk.Any(std::vector{Answer::Yes, Answer::No, Answer::Cancel});
    }
    return Answer::Cancel;
}

FileChoice RandomUser::ChooseFiles(const FileRequest& request)
{
    if (m_walk.Chance(15))
        return {};
    if (request.mode != FileRequest::Mode::Save)
    {
        std::vector<std::string> paths = {m_walk.AnySample()};
        if (request.mode == FileRequest::Mode::OpenSeveral)
            for (int more = m_walk.Below(3); more > 0; --more)
                paths.push_back(m_walk.AnySample());
        return {paths, request.filterIndex};
    }

    // The first pattern of the proposed filter gives the extension: "Bitmap (*.bmp)|*.bmp|..." saves "saved1.bmp".
    std::vector<std::string> parts;
    std::stringstream filter(request.filter);
    for (std::string part; std::getline(filter, part, '|');)
        parts.push_back(part);
    std::string pattern = 2 * request.filterIndex + 1 < std::ssize(parts) ? parts[2 * request.filterIndex + 1] : "";
    pattern = pattern.substr(0, pattern.find(';'));
    const size_t dot = pattern.rfind('.');
    return {
        {m_walk.NewPath(dot == std::string::npos || pattern.find('*', dot) != std::string::npos ? std::string()
                                                                                                : pattern.substr(dot))},
        request.filterIndex};
}

int RandomUser::RunModal(wxDialog& dialog)
{
    dialog.CallAfter([this, &dialog] { m_walk.WorkModal(*m_walk.owner, dialog); });
    return dialog.ShowModal();
}

int RandomUser::RunMenu(wxWindow&, wxMenu& menu, wxPoint)
{
    std::vector<std::string> entries = DescribeMenu(menu);
    std::erase_if(entries, [](const std::string& entry) { return entry.starts_with("(") || IsOutOfReach(entry); });
    if (entries.empty() || m_walk.Chance(10))
        return wxID_NONE;
    std::string entry = m_walk.Any(entries);
    if (entry.ends_with(" *"))
        entry.resize(entry.size() - 2);
    m_walk.Note("menu " + entry);
    return FindMenuEntry(menu, entry);
}

/// What an action clears away, so that it grows more likely as the studio fills.
enum class Clears
{
    Nothing,
    Documents,
    Windows,
};

// NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding): a table of some dozens of rows, in reading order
struct Action
{
    const char* name;
    int weight;
    void (Walk::*run)(Studio&);
    Clears clears = Clears::Nothing;
};

// How often a user does each thing, out of the sum of the weights, while the studio holds no more than a few documents
// and windows. Nobody works with sixty images open: past that size each further document or window adds the closing
// action's base weight once more, so the studio stays at a working size, every step stays quick, and the opening
// actions and so every kind of window stay as likely as before.
constexpr Action kActions[] = {
    {"open images", 6, &Walk::OpenImages},
    {"new image", 2, &Walk::NewImage},
    {"new ROI", 4, &Walk::NewRoi},
    {"menu", 20, &Walk::MenuCommand},
    {"edit", 14, &Walk::Edit},
    {"press", 14, &Walk::Press},
    {"choose", 8, &Walk::ChooseItem},
    {"slide or spin", 5, &Walk::SlideOrSpin},
    {"switch page", 5, &Walk::SwitchPage},
    {"click in a view", 6, &Walk::ClickInView},
    {"drag in a view", 6, &Walk::DragInView},
    {"right-click in a view", 3, &Walk::RightClickInView},
    {"key in a view", 2, &Walk::PressKeyInView},
    {"close a document", 6, &Walk::CloseDocument, Clears::Documents},
    {"remove a ROI", 2, &Walk::RemoveRoi},
    {"close a window", 6, &Walk::CloseWindow, Clears::Windows},
};

constexpr int kWorkingDocuments = 4;
constexpr int kWorkingWindows = 4;

int OpenDocuments()
{
    int count = 0;
    for (TemplateKind kind : {TemplateKind::Image, TemplateKind::Vector, TemplateKind::Kernel, TemplateKind::Render3D})
        count += static_cast<int>(theApp().Documents().List(kind).size());
    return count;
}

/// The windows shown beside the main frame.
int OpenWindows()
{
    return static_cast<int>(
               std::ranges::count_if(wxTopLevelWindows, [](wxWindow* window) { return window->IsShown(); })) -
           1;
}

int WeightOf(const Action& action, int documents, int windows)
{
    switch (action.clears)
    {
    case Clears::Nothing: break;
    case Clears::Documents: return action.weight * (1 + std::max(0, documents - kWorkingDocuments));
    case Clears::Windows: return action.weight * (1 + std::max(0, windows - kWorkingWindows));
    }
    return action.weight;
}

const Action& PickAction(Walk& walk, int documents, int windows)
{
    int sum = 0;
    for (const Action& action : kActions)
        sum += WeightOf(action, documents, windows);
    int pick = walk.Below(sum);
    for (const Action& action : kActions)
        if ((pick -= WeightOf(action, documents, windows)) < 0)
            return action;
    return kActions[0];
}

TEST(StudioWalk, RandomStepsLeaveTheStudioWhole)
{
    const auto seed = static_cast<unsigned>(EnvironmentNumber("AMBRIX_WALK_SEED", 25));
    const long steps = EnvironmentNumber("AMBRIX_WALK_STEPS", 300);

    Studio studio({RegisterAllWindows});
    Walk walk(seed, studio.File("walk"));
    walk.owner = &studio;
    {
        RandomUser user(walk);
        for (long step = 1; step <= steps && !testing::Test::HasFailure(); ++step)
        {
            const int documents = OpenDocuments(), windows = OpenWindows();
            const Action& action = PickAction(walk, documents, windows);
            walk.Begin(step, std::string(action.name) + " [" + std::to_string(documents) + " documents, " +
                                 std::to_string(windows) + " windows]");
            try
            {
                (walk.*action.run)(studio);
            }
            catch (const std::exception& exception)
            {
                ADD_FAILURE() << exception.what();
            }
        }
        if (testing::Test::HasFailure())
            ADD_FAILURE() << "Seed " << seed << ", the last steps:" << walk.LastSteps();
        Pump();
    }
    EXPECT_FALSE(studio.HasClosed());
}

} // namespace
} // namespace Veltrane::TalvekStudio
