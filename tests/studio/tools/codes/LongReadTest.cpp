#include "studio/tools/codes/CodeToolFixture.h"

#include "tools/codes/matrixcode/PkvMatrixFrame.h"
#include "tools/codes/qrcode/PkvQRCodeFrame.h"

#include <wx/dcclient.h>
#include <wx/utils.h>

#include <random>

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;

namespace
{

/// Grey noise without a symbol: a read searches it all and takes a while.
EImageBW8 Noise(int width, int height)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> level(0, 255);
    return MakeImage(width, height, [&](int, int) { return level(random); });
}

/// A click on a button, handled to its end and no further: what it leaves for later has not run yet.
void Press(wxWindow& root, const std::string& label)
{
    auto& button = Find<wxButton>(root, label);
    wxCommandEvent click(wxEVT_BUTTON, button.GetId());
    click.SetEventObject(&button);
    button.ProcessWindowEvent(click);
}

class LongReadTest : public CodeToolTest
{
protected:
    LongReadTest()
    {
        studio.OpenImage("Noise", Noise(1200, 900));
        Choose(tool, "Source Image", "Noise");
        studio.Frame().SetStatusText("Ready");
    }

    PkvMatrixFrame& tool = studio.Open<PkvMatrixFrame>(WindowKind::MatrixCode, "mx");
};

TEST_F(LongReadTest, TheMainWindowClosedDuringAReadClosesOnceTheReadHasEnded)
{
    CloseAsTheWindowManagerDoes(studio.Frame());
    Press(tool, "Read");
    // The read has ended with its outcome in the window, and nothing has closed under it.
    EXPECT_FALSE(studio.HasClosed());
    EXPECT_THAT(TextOf(tool, "Message"), testing::HasSubstr("Could not"));
    EXPECT_EQ(theApp().Windows().Find(WindowKind::MatrixCode), &tool);

    Pump();
    EXPECT_TRUE(studio.HasClosed());
}

TEST_F(LongReadTest, TheMainWindowThatTheDisplayDestroysDuringAReadEndsTheStudioOnceTheReadHasEnded)
{
    const ToleratedToolkitMessagesPelk gone(DestroyedWindowMessages());
    studio.Frame().Refresh(); // its drawing races the destruction
    DestroyAsTheWindowSystemMay(studio.Frame());
    Press(tool, "Read");
    EXPECT_THAT(TextOf(tool, "Message"), testing::HasSubstr("Could not"));
    EXPECT_TRUE(WaitUntil([&] { return studio.HasClosed(); }));
}

TEST_F(LongReadTest, AToolWindowClosedDuringItsReadClosesOnceTheReadHasEndedAndTheStudioIsIdleAgain)
{
    CloseAsTheWindowManagerDoes(tool);
    CloseAsTheWindowManagerDoes(tool); // a second click adds nothing
    Press(tool, "Read");
    EXPECT_EQ(theApp().Windows().Find(WindowKind::MatrixCode), &tool);
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(studio.Frame().GetStatusBar()->GetStatusText(), "Ready");

    Pump();
    EXPECT_EQ(theApp().Windows().Find(WindowKind::MatrixCode), nullptr);
    EXPECT_FALSE(studio.HasClosed());
}

TEST_F(LongReadTest, TheQRCodeToolSaysNothingOfTheOutcomeUntilTheReadHasOne)
{
    studio.OpenImage("Code", SymbolsImage({EncodeWithQrEncode({{QrMode::Alphanumeric, "AMBRIX"}})}, 6));
    auto& qr = studio.Open<PkvQRCodeFrame>(WindowKind::QRCode, "qr");
    Choose(qr, "Source Image", "Code");
    ASSERT_EQ(ItemsOf(qr, "Results"), std::vector<std::string>{"EQRCode 1"});

    // What the window shows while the read runs, seen from a paint that its wait lets through.
    std::vector<std::string> shown;
    auto* watcher = new wxWindow(&studio.Frame(), wxID_ANY, {0, 0}, {50, 50});
    watcher->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
        const wxPaintDC dc(watcher);
        if (wxIsBusy())
            shown.push_back(TextOf(qr, "Message") + "|" + std::to_string(ItemsOf(qr, "Results").size()));
    });
    Pump();
    watcher->Refresh();
    Choose(qr, "Source Image", "Noise");
    watcher->Destroy();
    EXPECT_THAT(shown, testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each("|0")));
    EXPECT_EQ(TextOf(qr, "Message"), "No QRCode found.");
}

} // namespace
