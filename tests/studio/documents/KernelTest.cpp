#include "DocumentFixture.h"

#include "documents/PkvKrnlDoc.h"
#include "imaging/filters/EKernel.h"

#include <wx/button.h>
#include <wx/textctrl.h>

namespace Veltrane::Testing
{
namespace
{

struct Kernel : DocumentTest
{
    PkvKrnlDoc& NewKernel(int width, int height, const Document* source = nullptr)
    {
        theApp().State().newDocument.kernel = {.width = width, .height = height, .source = source};
        studio.WillName();
        return dynamic_cast<PkvKrnlDoc&>(*theApp().NewKernel());
    }

    static wxWindow& Form(const Document& document) { return document.GetFirstView()->Window(); }
};

TEST_F(Kernel, ApplyChangesAndRecordsOnlyWhatWasEdited)
{
    PkvKrnlDoc& document = NewKernel(3, 3);
    wxWindow& form = Form(document);
    EXPECT_THAT(TakeSteps(), ElementsAre("EKernel1.SetSizeX(3);", "EKernel1.SetSizeY(3);"));
    EXPECT_EQ(TextOf(form, "Row 2, column 2"), "1.00");
    EXPECT_EQ(TextOf(form, "Row 2, column 3"), "");
    EXPECT_EQ(TextOf(form, "Rectifier"), "Rectify keep positive");
    EXPECT_FALSE(IsEnabled(form, "Apply"));

    Type(form, "Row 0, column 1", "0.125");
    Type(form, "Gain", "0.0625");
    Click(form, "Apply");
    EXPECT_THAT(TakeSteps(), ElementsAre("EKernel1.SetKernelData(1, 0, 0.125f);", "EKernel1.SetGain(0.0625f);"));

    Type(form, "Row 1, column 0", "-4");
    Type(form, "Row 1, column 1", "-");
    Type(form, "Offset", "");
    Type(form, "Outside value", "9");
    Click(form, "Apply");
    EXPECT_THAT(TakeSteps(), ElementsAre("EKernel1.SetKernelData(0, 1, -4.00f);", "EKernel1.SetOutsideValue(9);"));
    EXPECT_EQ(document.GetKernel().GetKernelData(1, 0), 0.125f);
    EXPECT_EQ(TextOf(form, "Row 1, column 1"), "1.00");
    EXPECT_EQ(TextOf(form, "Offset"), "0");
    SaveScreenshot("kernel");

    const PkvKrnlDoc& copy = NewKernel(3, 5, &document);
    EXPECT_THAT(TakeSteps(), ElementsAre("EKernel2.SetSizeX(3);", "EKernel2.SetSizeY(5);", "EKernel2.SetGain(0.0625f);",
                                         "EKernel2.SetOutsideValue(9);"));
    EXPECT_FALSE(IsEnabled(Form(copy), "Symmetric"));
}

TEST_F(Kernel, SymmetricMirrorsTheExactValues)
{
    PkvKrnlDoc& document = NewKernel(5, 5);
    wxWindow& form = Form(document);
    Type(form, "Row 0, column 3", "0.125");
    Click(form, "Apply");

    SetCheck(form, "Symmetric");
    Type(form, "Row 4, column 1", "7");
    EXPECT_EQ(TextOf(form, "Row 1, column 4"), "7");
    Click(form, "Apply");
    EXPECT_EQ(document.GetKernel().GetKernelData(0, 3), 0.125f);
    EXPECT_EQ(document.GetKernel().GetKernelData(4, 1), 7);
    EXPECT_TRUE(document.IsSymmetric());

    studio.WillAnswer(Answer::No);
    EXPECT_FALSE(theApp().Documents().RequestClose(document));
}

TEST_F(Kernel, APredefinedOneIsOnlyShown)
{
    auto& document = dynamic_cast<PkvKrnlDoc&>(*theApp().NewKernelFromDialog("Gaussian", EKernelType_Gaussian7x7));
    wxWindow& form = Form(document);
    EXPECT_EQ(TextOf(form, "Row 3, column 3"), "400.00");
    EXPECT_FALSE(Find<wxTextCtrl>(form, "Row 3, column 3").IsEditable());
    EXPECT_FALSE(Find<wxButton>(form, "Apply").IsShown());
    EXPECT_THAT(KernelDocuments(), IsEmpty());
    EXPECT_THAT(TakeSteps(), IsEmpty());
    SaveScreenshot("kernel-predefined");

    bool closed = false;
    document.SetCloseHandler([&] { closed = true; });
    EXPECT_TRUE(theApp().Documents().RequestClose(document));
    EXPECT_TRUE(closed);
}

} // namespace
} // namespace Veltrane::Testing
