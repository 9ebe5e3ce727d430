#include "DocumentFixture.h"

#include "controls/NumberField.h"
#include "documents/dialogs/PkvRoiManageDlg.h"
#include "documents/lists/ImageListManager.h"

#include <wx/textctrl.h>
#include <wx/treectrl.h>

namespace Veltrane::Testing
{
namespace
{

using AbxVeraZizovi::ImageListManager;
using testing::IsSupersetOf;

struct Rois : DocumentTest
{
    Rois() { TakeSteps(); }

    PkvRoiManageDlg& NewRoi()
    {
        studio.WillName();
        studio.Run(Command::NewRoi);
        return *document.GetRoiDialog();
    }

    PkvImgDoc& document = Open(Ramp());
};

TEST_F(Rois, NewOnesArePlacedInTheMiddleAndRecorded)
{
    PkvRoiManageDlg& dialog = NewRoi();
    studio.WillName();
    Click(dialog, "New");
    SaveScreenshot("roi-management");

    const auto& tree = Find<wxTreeCtrl>(dialog);
    EXPECT_EQ(tree.GetItemText(tree.GetSelection()), "ImageRoi2 (OrgX=40, OrgY=30, Width=80, Height=60)");
    EXPECT_TRUE(document.GetRoiEditMode());
    EXPECT_THAT(TakeSteps(), ElementsAre("ImageRoi1.Attach(&Image);", "ImageRoi1.SetPlacement(240, 180, 160, 120);",
                                         "ImageRoi2.Attach(&ImageRoi1);", "ImageRoi2.SetPlacement(40, 30, 80, 60);"));
}

TEST_F(Rois, APlacementIsRecordedOnceBeforeTheNextStepOrOnLeaving)
{
    PkvRoiManageDlg& dialog = NewRoi();
    TakeSteps();
    wxWindow& view = document.GetFirstView()->Window();
    Drag(view, {300, 220}, {200, 100});
    Drag(view, {200, 100}, {80, 45});
    EXPECT_EQ(TextOf(dialog, "OrgX"), "20");
    document.OnSaveDocument(studio.File("next.bmp"));
    EXPECT_THAT(TakeSteps(), ElementsAre("ImageRoi1.SetPlacement(20, 5, 160, 120);", StartsWith("Image.Save(")));

    Type(dialog, "OrgY", "17");
    Type(dialog, "Width", "-3");
    CommitNumberFields(dialog); // as leaving the fields does
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("The ROI's width must be a whole number from 1 to 32767."));
    EXPECT_EQ(TextOf(dialog, "Width"), "160");
    Click(dialog, "Close");
    EXPECT_THAT(TakeSteps(), ElementsAre("ImageRoi1.SetPlacement(20, 17, 160, 120);"));
    EXPECT_FALSE(document.GetRoiEditMode());

    document.ShowRoiDialog();
    EXPECT_FALSE(IsEnabled(dialog, "Remove"));
    studio.WillCancelDialog();
    Click(dialog, "New");
    dialog.RelabelTree(true);
    Click(dialog, "Close");
    EXPECT_THAT(TakeSteps(), IsEmpty());
}

TEST_F(Rois, StayInsideTheirParentWhenTypedBeyondItOrWhenTheImageShrinks)
{
    PkvRoiManageDlg& dialog = NewRoi();
    const auto typed = [&](const std::string& field, const std::string& text) {
        Type(dialog, field, text);
        CommitNumberFields(dialog);
        return TextOf(dialog, "OrgX") + " " + TextOf(dialog, "OrgY") + " " + TextOf(dialog, "Width") + " " +
               TextOf(dialog, "Height");
    };
    EXPECT_EQ(typed("OrgX", "-500"), "0 180 160 120");  // a move stops at the edge
    EXPECT_EQ(typed("Width", "5000"), "0 180 640 120"); // a size ends there
    EXPECT_EQ(typed("Width", "100"), "0 180 100 120");
    EXPECT_EQ(typed("OrgX", "600"), "540 180 100 120");
    EXPECT_EQ(typed("OrgY", "1000"), "540 360 100 120");
    EXPECT_THAT(studio.TakeMessages(), IsEmpty());
    studio.WillName();
    Click(dialog, "New"); // ImageRoi2 in the middle of ImageRoi1: 25, 30, 50, 60

    // The image shrinks to 100 x 75, by a factor of 0.15625: each ROI stays over what it showed, inside its parent.
    document.Resize(100, 75);
    const EBaseROI& outer = *document.GetImage()->GetFirstChild();
    const EBaseROI& inner = *outer.GetFirstChild();
    for (const auto& [roi, x, y, right, bottom] : {std::tuple{&outer, 540, 360, 640, 480}, {&inner, 25, 30, 75, 90}})
    {
        constexpr double kScale = 0.15625;
        EXPECT_NEAR(roi->GetOrgX(), x * kScale, 0.5) << roi->GetTitle();
        EXPECT_NEAR(roi->GetOrgY(), y * kScale, 0.5) << roi->GetTitle();
        EXPECT_NEAR(roi->GetOrgX() + roi->GetWidth(), right * kScale, 0.5) << roi->GetTitle();
        EXPECT_NEAR(roi->GetOrgY() + roi->GetHeight(), bottom * kScale, 0.5) << roi->GetTitle();
        EXPECT_LE(roi->GetOrgX() + roi->GetWidth(), roi->GetParent()->GetWidth()) << roi->GetTitle();
        EXPECT_LE(roi->GetOrgY() + roi->GetHeight(), roi->GetParent()->GetHeight()) << roi->GetTitle();
    }
    document.RecordPlacements();
    EXPECT_THAT(TakeSteps(),
                IsSupersetOf({"ImageRoi1.SetPlacement(84, 56, 16, 19);", "ImageRoi2.SetPlacement(4, 5, 8, 9);"}));

    // An image that an operation sizes anew keeps its picture's scale: the ROIs are cut at its edge.
    document.SetImageSize(90, 60);
    EXPECT_EQ(outer.GetOrgX() + outer.GetWidth(), 90);
    EXPECT_EQ(outer.GetOrgY() + outer.GetHeight(), 60);
}

TEST_F(Rois, AParentTypedKeyByKeyLeavesAChildThatFitsItsFinalPlacementAsItWas)
{
    PkvRoiManageDlg& dialog = NewRoi(); // ImageRoi1: 240, 180, 160, 120
    studio.WillName();
    Click(dialog, "New"); // ImageRoi2 inside it: 40, 30, 80, 60
    auto& tree = Find<wxTreeCtrl>(dialog);
    tree.SelectItem(tree.GetItemParent(tree.GetSelection()));
    Pump();
    TakeSteps();

    // Each keystroke is applied, and the child fits the parent of the moment, but it is its own placement that fits.
    for (const char* width : {"1", "13", "130"})
        Type(dialog, "Width", width);
    const EBaseROI& child = *document.GetImage()->GetFirstChild()->GetFirstChild();
    EXPECT_EQ(std::vector({child.GetOrgX(), child.GetOrgY(), child.GetWidth(), child.GetHeight()}),
              std::vector({40, 30, 80, 60}));
    for (const char* width : {"", "9", "90"})
        Type(dialog, "Width", width);
    EXPECT_EQ(std::vector({child.GetOrgX(), child.GetOrgY(), child.GetWidth(), child.GetHeight()}),
              std::vector({40, 30, 50, 60}));
    Click(dialog, "Close");
    EXPECT_THAT(TakeSteps(),
                ElementsAre("ImageRoi1.SetPlacement(240, 180, 90, 120);", "ImageRoi2.SetPlacement(40, 30, 50, 60);"));

    // A size cut short by the parent is shown once the edit ends: while it is typed, the next key goes after the keys
    // typed, not after the number that the parent left.
    document.ShowRoiDialog();
    wxTreeItemIdValue cookie;
    tree.SelectItem(tree.GetFirstChild(tree.GetRootItem(), cookie));
    Pump();
    for (const char* height : {"5", "50", "500", "5000"})
        Type(dialog, "Height", height);
    EXPECT_EQ(TextOf(dialog, "Height"), "5000");
    EXPECT_EQ(document.GetImage()->GetFirstChild()->GetHeight(), 300);
    CommitNumberFields(dialog);
    EXPECT_EQ(TextOf(dialog, "Height"), "300");
    EXPECT_THAT(studio.TakeMessages(), IsEmpty());
}

// Whatever is typed into a field, the ROI takes a number within the field's limits, or nothing: a text that is none,
// or a ROI of no size, is refused when the field is left, and what its keys placed is undone.
TEST_F(Rois, ATextThatIsNoPlacementIsRefusedAndLeavesTheRoiAndItsChildrenAsTheyWere)
{
    PkvRoiManageDlg& dialog = NewRoi(); // ImageRoi1: 240, 180, 160, 120
    studio.WillName();
    Click(dialog, "New"); // ImageRoi2 inside it: 40, 30, 80, 60
    auto& tree = Find<wxTreeCtrl>(dialog);
    tree.SelectItem(tree.GetItemParent(tree.GetSelection()));
    Pump();
    TakeSteps();
    const EBaseROI& parent = *document.GetImage()->GetFirstChild();
    const EBaseROI& child = *parent.GetFirstChild();
    const auto placements = [&] {
        std::vector<int> values;
        for (const EBaseROI* roi : {&parent, &child})
            values.insert(values.end(), {roi->GetOrgX(), roi->GetOrgY(), roi->GetWidth(), roi->GetHeight()});
        return values;
    };
    const std::vector<int> before = placements();

    struct Case
    {
        const char* field;
        std::vector<const char*> keys; ///< the texts that the field holds key after key
        const char* message;
    };
    const char* const widthMessage = "The ROI's width must be a whole number from 1 to 32767.";
    const Case cases[] = {
        {"Width", {"0"}, widthMessage},
        {"Width", {"-", "-1"}, widthMessage},
        {"Width", {"1", "1e", "1e9"}, widthMessage},
        {"Width", {"1", "12", "12x"}, widthMessage},
        {"Width", {"1", "12", "12.", "12.5"}, widthMessage},
        {"Height", {"0"}, "The ROI's height must be a whole number from 1 to 32767."},
        {"Height", {"4", "40", "40000"}, "The ROI's height must be a whole number from 1 to 32767."},
        {"OrgX",
         {"-", "-9", "-99", "-999", "-9999", "-99999"}, // placed at the edge key by key, then refused
         "The ROI's OrgX must be a whole number from -32768 to 32767."},
        {"OrgY", {"1", "1O"}, "The ROI's OrgY must be a whole number from -32768 to 32767."},
    };
    for (const Case& c : cases)
    {
        for (const char* text : c.keys)
            Type(dialog, c.field, text);
        EXPECT_EQ(TextOf(dialog, c.field), c.keys.back()) << "the text stays as typed until the field is left";
        CommitNumberFields(dialog);
        EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre(c.message)) << c.keys.back();
        EXPECT_EQ(placements(), before) << c.field << " " << c.keys.back();
        EXPECT_EQ(TextOf(dialog, "OrgX") + " " + TextOf(dialog, "OrgY") + " " + TextOf(dialog, "Width") + " " +
                      TextOf(dialog, "Height"),
                  "240 180 160 120")
            << c.keys.back();
        document.RecordPlacements();
        EXPECT_THAT(TakeSteps(), IsEmpty()) << "the script has the placement already";
    }

    // A whole number within the limits is taken, blanks and a sign around it aside.
    Type(dialog, "Width", " +90");
    CommitNumberFields(dialog);
    EXPECT_THAT(studio.TakeMessages(), IsEmpty());
    EXPECT_EQ(parent.GetWidth(), 90);
    EXPECT_EQ(child.GetWidth(), 50);
    Click(dialog, "Close");
    EXPECT_THAT(TakeSteps(),
                ElementsAre("ImageRoi1.SetPlacement(240, 180, 90, 120);", "ImageRoi2.SetPlacement(40, 30, 50, 60);"));
}

// Keys typed through the display, as a user types them, each taken as it comes.
TEST_F(Rois, KeysTypedIntoAFieldMakeTheNumberTypedAndNoOther)
{
    PkvRoiManageDlg& dialog = NewRoi(); // 240, 180, 160, 120
    TakeSteps();
    const EBaseROI& roi = *document.GetImage()->GetFirstChild();
    Find<wxTextCtrl>(dialog, "OrgX").SetFocus();
    // "-9" places the ROI at the edge for a moment; "-99999" is no origin, and leaving the field says so.
    TypeThroughDisplay(dialog, "ctrl+a BackSpace minus 9 9 9 9 9");
    ASSERT_TRUE(WaitUntil([&] { return TextOf(dialog, "OrgX") == "-99999"; }, 5000)) << TextOf(dialog, "OrgX");
    EXPECT_EQ(roi.GetOrgX(), 0);
    TypeThroughDisplay(dialog, "Tab");
    ASSERT_TRUE(WaitUntil([&] { return !studio.TakeMessageTexts().empty(); }, 5000));
    EXPECT_EQ(roi.GetOrgX(), 240);
    EXPECT_EQ(TextOf(dialog, "OrgX"), "240");
    document.RecordPlacements();
    EXPECT_THAT(TakeSteps(), IsEmpty());
}

TEST_F(Rois, OneMadeBelowARoiOfOnePixelIsThatPixelNotARoiOfNoSize)
{
    PkvRoiManageDlg& dialog = NewRoi();
    for (const char* field : {"Width", "Height"})
        Type(dialog, field, "1");
    studio.WillName();
    Click(dialog, "New");
    const EBaseROI& child = *document.GetImage()->GetFirstChild()->GetFirstChild();
    EXPECT_EQ(std::vector({child.GetOrgX(), child.GetOrgY(), child.GetWidth(), child.GetHeight()}),
              std::vector({0, 0, 1, 1}));
}

TEST_F(Rois, RemovingOneFreesTheSlotsAndNamesOfAllBelowIt)
{
    PkvRoiManageDlg& dialog = NewRoi();
    EBaseROI* parent = dialog.GetCurrentRoi();
    for (size_t count = 1; count < PkvImgDoc::kMaxRois; ++count)
        ASSERT_TRUE(document.AddRoi(*parent, 0, 0, 1, 1, "Child" + std::to_string(count)));
    studio.WillName("Extra");
    Click(dialog, "New");
    EXPECT_THAT(studio.TakeMessageTexts(),
                ElementsAre("You have reached the maximum number of ROIs!\n Unable to create a new ROI."));

    TakeSteps();
    Click(dialog, "Remove");
    EXPECT_THAT(TakeSteps(), IsEmpty());
    EXPECT_EQ(ImageListManager::FindImage("Child3"), nullptr);
    EXPECT_EQ(dialog.GetCurrentRoi(), document.GetImage());
    EXPECT_THAT(theApp().State().variableNames, ElementsAre("Image"));
    for (size_t count = 0; count < PkvImgDoc::kMaxRois; ++count)
        ASSERT_TRUE(document.AddRoi(*document.GetImage(), 0, 0, 1, 1, "Again" + std::to_string(count)));

    document.RemoveRoi(document.GetImage());
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre(StartsWith("The requested ROI was not found !")));

    // The last placement is still pending when the image closes.
    theApp().Documents().Close(document);
    Open(Ramp(2, 2), "Other");
}

} // namespace
} // namespace Veltrane::Testing
