#include "DocumentFixture.h"

#include "documents/dialogs/PkvRoiManageDlg.h"
#include "documents/lists/ImageListManager.h"

#include <wx/treectrl.h>

namespace Veltrane::Testing
{
namespace
{

using AbxVeraZizovi::ImageListManager;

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

    Type(dialog, "OrgY", "-7");
    Type(dialog, "Width", "-3");
    EXPECT_EQ(studio.TakeMessages().size(), 1u);
    EXPECT_EQ(TextOf(dialog, "Width"), "160");
    Click(dialog, "Close");
    EXPECT_THAT(TakeSteps(), ElementsAre("ImageRoi1.SetPlacement(20, -7, 160, 120);"));
    EXPECT_FALSE(document.GetRoiEditMode());

    document.ShowRoiDialog();
    EXPECT_FALSE(IsEnabled(dialog, "Remove"));
    studio.WillCancelDialog();
    Click(dialog, "New");
    dialog.RelabelTree(true);
    Click(dialog, "Close");
    EXPECT_THAT(TakeSteps(), IsEmpty());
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
