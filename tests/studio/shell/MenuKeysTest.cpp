// No two entries of one menu take the same key, in the menu bars of each state and in the views' context menus: a key
// that two entries share only highlights the first of them. The menu bars keep the texts that the studio has always
// had, and with them the few keys that those share; any other key that two entries share fails.

#include "documents/PkvImgDoc.h"
#include "documents/PkvVectorDoc.h"
#include "platform/ChildFrame.h"
#include "platform/Document.h"
#include "platform/ScriptDocument.h"
#include "platform/StudioApp.h"
#include "shell/MainMenu.h"
#include "support/Images.h"
#include "support/studio/Studio.h"

#include <wx/menu.h>

#include <cwctype>
#include <map>

namespace Veltrane::TalvekStudio
{
namespace
{

using namespace Testing;
using testing::UnorderedElementsAreArray;

/// The key of a label: the character after a single "&", lowered; none for a label without one.
std::optional<wxChar> KeyOf(const wxString& label)
{
    for (size_t at = 0; at + 1 < label.length(); ++at)
        if (label[at] == '&')
        {
            if (label[at + 1] != '&')
                return static_cast<wxChar>(std::towlower(label[at + 1]));
            ++at; // "&&" writes an ampersand
        }
    return std::nullopt;
}

/// "Image: &Open..., R&oi Management... share o", for each key that entries of one menu share, and so for its submenus.
void CollectSharedKeys(const std::string& place, const std::vector<wxString>& labels, std::vector<std::string>& shared)
{
    std::map<wxChar, std::vector<wxString>> byKey;
    for (const wxString& label : labels)
        if (const std::optional<wxChar> key = KeyOf(label))
            byKey[*key].push_back(label);
    for (const auto& [key, owners] : byKey)
        if (owners.size() > 1)
        {
            std::string text = place + ":";
            for (size_t index = 0; index < owners.size(); ++index)
                text += (index == 0 ? " " : ", ") + FromWx(owners[index]);
            shared.push_back(text + " share " + FromWx(wxString(key)));
        }
}

void CollectSharedKeys(const std::string& place, const wxMenu& menu, std::vector<std::string>& shared)
{
    std::vector<wxString> labels;
    for (const wxMenuItem* item : menu.GetMenuItems())
    {
        if (item->IsSeparator())
            continue;
        labels.push_back(item->GetItemLabel().BeforeFirst('\t'));
        if (const wxMenu* submenu = item->GetSubMenu())
            CollectSharedKeys(place + " > " + FromWx(item->GetItemLabelText()), *submenu, shared);
    }
    CollectSharedKeys(place, labels, shared);
}

std::vector<std::string> SharedKeys(const wxMenuBar& bar)
{
    std::vector<std::string> shared;
    std::vector<wxString> labels;
    for (size_t index = 0; index < bar.GetMenuCount(); ++index)
    {
        labels.push_back(bar.GetMenuLabel(index));
        CollectSharedKeys(FromWx(bar.GetMenuLabelText(index)), *bar.GetMenu(index), shared);
    }
    CollectSharedKeys("menu bar", labels, shared);
    return shared;
}

/// Takes the pop-up menus that the views show, in place of the user, and tells the keys that their entries share.
class MenuKeys : private Prompts
{
public:
    MenuKeys() : m_previous(Prompts::Current()) { Prompts::Replace(this); }
    ~MenuKeys() override { Prompts::Replace(&m_previous); }
    MenuKeys(const MenuKeys&) = delete;
    MenuKeys& operator=(const MenuKeys&) = delete;

    std::vector<std::string> SharedInContextMenu(const std::string& place, wxWindow& view)
    {
        m_menus = 0;
        m_shared.clear();
        m_place = place;
        RightClickAt(view, {5, 5});
        Pump();
        EXPECT_EQ(m_menus, 1) << place;
        return m_shared;
    }

private:
    int ChooseFromMenu(wxWindow&, wxMenu& menu, wxPoint) override
    {
        ++m_menus;
        CollectSharedKeys(m_place, menu, m_shared);
        return wxID_NONE;
    }

    Prompts& m_previous;
    std::string m_place;
    std::vector<std::string> m_shared;
    int m_menus = 0;
};

TEST(MenuKeys, NoTwoEntriesOfAMenuShareAKeyBeyondThoseThatTheStudioAlwaysHad)
{
    // Each pair stands in the texts that the studio has always given these entries.
    const std::vector<std::string> kept = {
        "menu bar: Ima&ge, Zarn&Gauge share g",
        "menu bar: Zarn&Object, Zarn&OCR share o",
        "menu bar: ZarnOC&V, &View share v",
        "ZarnImage: Image &Statistics, &Scale and Rotate share s",
        "ZarnGauge: New &World Shape, New &Wedge Gauge share w",
    };
    Studio studio;
    for (const bool imageActive : {false, true})
    {
        SCOPED_TRACE(imageActive ? "with an image" : "with no image");
        wxMenuBar bar;
        MenuBarContents{.imageActive = imageActive,
                        .recentFiles = {"/a/one.png", "/a/two.png", "/a/three.png", "/a/four.png", "/a/five.png",
                                        "/a/six.png", "/a/seven.png", "/a/eight.png", "/a/nine.png", "/a/ten.png"},
                        .windows = {{1, "&Threshold"}, {2, "One & Two"}}}
            .Fill(bar);
        std::vector<std::string> expected = kept;
        if (imageActive)
            expected.push_back("Image: &Open..., R&oi Management... share o");
        EXPECT_THAT(SharedKeys(bar), UnorderedElementsAreArray(expected));
    }

    PkvVectorDoc& vector = studio.NewVector("vector", VectorType_BW8);
    PkvImgDoc& image = studio.OpenImage("Image", RandomImage<Ambrix::EBW8>(64, 48));
    studio.ChooseMenu("View", "Script Window > C++");
    View& script = *GetScriptDocument()->GetFirstView();
    MenuKeys menus;
    EXPECT_THAT(menus.SharedInContextMenu("script view", script.Window()), testing::IsEmpty());
    image.GetFirstView()->GetFrame().ActivateFrame();
    Pump();
    EXPECT_THAT(menus.SharedInContextMenu("image view", image.GetFirstView()->Window()), testing::IsEmpty());
    vector.GetFirstView()->GetFrame().ActivateFrame();
    Pump();
    EXPECT_THAT(menus.SharedInContextMenu("vector view", vector.GetFirstView()->Window()), testing::IsEmpty());
}

} // namespace
} // namespace Veltrane::TalvekStudio
