#include "studio/tools/codes/CodeToolFixture.h"

#include "shell/kit/ImagePicker.h"
#include "tools/codes/barcode/PkvEBarCodeFrame.h"
#include "tools/codes/matrixcode/PkvMatrixFrame.h"
#include "tools/codes/qrcode/EQRCodeHandler.h"
#include "tools/codes/qrcode/PkvEQRCodeReadPage.h"
#include "tools/codes/qrcode/PkvQRCodeFrame.h"

#include <wx/button.h>
#include <wx/toplevel.h>

using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;

namespace
{

/// The window comes to the front, as a click into it brings it.
void Activate(wxTopLevelWindow& window)
{
    wxActivateEvent activation(wxEVT_ACTIVATE, true, window.GetId());
    activation.SetEventObject(&window);
    window.ProcessWindowEvent(activation);
}

/// Which of the readers' overlays the image shows.
struct Overlays
{
    bool qr = false;
    bool matrix = false;
    bool bars = false;

    bool operator==(const Overlays&) const = default;
};

void PrintTo(const Overlays& overlays, std::ostream* out)
{
    *out << "QR " << overlays.qr << ", matrix " << overlays.matrix << ", bars " << overlays.bars;
}

class CodeToolsTogetherTest : public CodeToolTest
{
protected:
    Overlays Shown() const { return {image.GetQRCodeMode(), image.GetMatrixCodeMode(), image.GetBarCodeMode()}; }

    PkvImgDoc& image = studio.OpenImage(
        "Codes",
        SymbolsImage({EncodeWithQrEncode({{QrMode::Alphanumeric, "AMBRIX"}}), EncodeDataMatrix("Ambrix", 16, 16)}, 6));
};

TEST_F(CodeToolsTogetherTest, EachWindowTakesItsImageBackWhenItComesToTheFront)
{
    auto& qr = studio.Open<PkvQRCodeFrame>(WindowKind::QRCode, "qr");
    Choose(qr, "Source Image", "Codes");
    ASSERT_EQ(qr.Handler().GetResults().size(), 1u);
    auto& matrix = studio.Open<PkvMatrixFrame>(WindowKind::MatrixCode, "mx");
    Choose(matrix, "Source Image", "Codes");
    ASSERT_EQ(TextOf(matrix, "Code"), "Ambrix");
    EXPECT_EQ(Shown(), (Overlays{.matrix = true}));

    Activate(qr);
    EXPECT_EQ(Shown(), (Overlays{.qr = true}));
    Activate(matrix); // reads again
    EXPECT_EQ(Shown(), (Overlays{.matrix = true}));

    auto& bars = studio.Open<PkvEBarCodeFrame>(WindowKind::BarCode, "bc");
    Choose(bars, "Source Image", "Codes");
    Activate(qr);
    EXPECT_EQ(Shown(), (Overlays{.qr = true}));
    Activate(bars);
    EXPECT_EQ(Shown(), (Overlays{.bars = true}));

    // A blank image replaces the codes, which must not come back over it.
    studio.WillName("Blank");
    Click(qr, "Source Image new");
    Activate(matrix);
    Activate(qr);
    EXPECT_FALSE(qr.ReadPage().Picker().Document()->GetQRCodeMode());
}

TEST_F(CodeToolsTogetherTest, ADialogThatAKeyOpensFromAToolWindowBelongsToItSoThatItLiesAbove)
{
    // Clicking a tab leaves the keyboard on the page's first button, the picker's New; Space then presses it. Its
    // dialog belonged to the main frame, below the tool window that floats above it, and took every click unseen.
    for (const WindowKind kind : {WindowKind::MatrixCode, WindowKind::QRCode, WindowKind::BarCode})
    {
        auto& tool = dynamic_cast<wxTopLevelWindow&>(studio.Open(kind));
        Find<wxButton>(tool, "Source Image new").SetFocus();
        wxWindow* parent = nullptr;
        studio.WillRunDialog([&](wxDialog& dialog) {
            parent = dialog.GetParent();
            Click(dialog, "Cancel");
        });
        TypeThroughDisplay(tool, "space");
        EXPECT_TRUE(WaitUntil([&] { return parent != nullptr; })) << tool.GetTitle();
        EXPECT_EQ(parent, &tool) << tool.GetTitle();
        tool.Close();
        Pump();
    }
}

} // namespace
