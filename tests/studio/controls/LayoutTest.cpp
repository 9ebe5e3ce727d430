#include "controls/Controls.h"
#include "controls/NumberField.h"
#include "controls/ResultList.h"
#include "controls/TreeItems.h"
#include "support/studio/Windows.h"

#include <gmock/gmock.h>

using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;

namespace
{

TEST(Layout, AlignsLabelledControlsAndOrdersThemAsDescribed)
{
    using namespace Ui;
    StartToolkit();
    wxDialog dialog(nullptr, wxID_ANY, "Layout");
    auto* results = new ResultList(&dialog, {"Center X", "Center Y", "Area"});
    auto* angle = new CFloatEdit(&dialog, {.decimals = 1, .spin = true});
    auto* count = new CNumberEdit(&dialog, {.readOnly = true});
    const RadioGroup side(&dialog, {"Inside", "Outside"}, 1);
    wxStaticBox* box = nullptr;
    LayOut(&dialog,
           Column({Row({Grow(Group("Search", {Table({{"Number of samples", count}, {"Angle", angle, "Deg"}})}, &box)),
                        Group("Side", side.Items())}),
                   Grow(results)}));
    results->SetRows({{"1.5", "a much longer text"}, {"2", "3", "4"}});
    dialog.Show();
    SaveScreenshot("layout");

    EXPECT_EQ(angle->GetPosition().x, count->GetPosition().x);
    EXPECT_EQ(count->GetNextSibling()->GetNextSibling(), angle);
    EXPECT_EQ(angle->Edit()->GetName(), "Angle");
    EXPECT_EQ(side.GetSelection(), 1);
    EXPECT_EQ(results->GetItemText(0, 2) + results->GetItemText(1, 2), "4");
    EXPECT_GT(results->GetColumnWidth(1), results->GetTextExtent("a much longer text").x);
    box->Disable();
    EXPECT_FALSE(angle->IsEnabled());
}

TEST(Layout, AWindowToldOfItsSizeFromBeforeItGrewCutsItsContentsOffRatherThanSqueezeThem)
{
    using namespace Ui;
    StartToolkit();
    wxFrame frame(nullptr, wxID_ANY, "Layout");
    std::vector<wxCheckBox*> boxes;
    for (const char* label : {"Dragable", "Rotatable", "Resizable", "Labeled", "Active"})
        boxes.push_back(CheckBox(&frame, label, true));
    auto* plot = new wxPanel(&frame, wxID_ANY, wxDefaultPosition, frame.FromDIP(wxSize(300, 120)));
    plot->Hide();
    LayOut(&frame, Column({Grow(Group("Interactivity", {boxes.begin(), boxes.end()})), plot}));
    frame.Show();
    Pump();

    const wxSize before = frame.GetClientSize();
    plot->Show();
    frame.GetSizer()->SetSizeHints(&frame);
    TellOfStaleSize(frame, before);
    for (const wxCheckBox* box : boxes)
        EXPECT_EQ(box->GetSize().y, box->GetBestSize().y) << box->GetLabel();
}

TEST(TreeItems, WalkDepthFirstAndFindAnObject)
{
    StartToolkit();
    wxDialog dialog(nullptr, wxID_ANY, "Tree");
    auto& tree = *new wxTreeCtrl(&dialog);
    const wxTreeItemId root = tree.AddRoot("r"), a = tree.AppendItem(root, "a");
    const wxTreeItemId deep = tree.AppendItem(tree.AppendItem(a, "b"), "c", -1, -1, new TreeItemRecord(&dialog));
    const wxTreeItemId last = tree.AppendItem(root, "d");

    wxString order;
    for (wxTreeItemId item = root; item; item = GetNextTreeItem(item, tree))
        order += tree.GetItemText(item);
    EXPECT_EQ(order, "rabcd");
    EXPECT_FALSE(SelectTreeItemByData(tree, last, &dialog).IsOk());
    EXPECT_TRUE(SelectTreeItemByData(tree, root, &dialog) == deep && tree.GetSelection() == deep);
}

} // namespace
