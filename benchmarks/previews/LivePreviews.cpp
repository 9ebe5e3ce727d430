// Times what one step of a slider costs the dialogs that preview their result, on a large image and without the
// repaint. It needs a display: tests/support/with-display.sh build/benchmarks/live_previews

#include "documents/PkvImgDoc.h"
#include "imaging/color/EColorLookup.h"
#include "operations/Operations.h"
#include "support/Images.h"
#include "support/studio/Studio.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;
using namespace TalvekStudio;

constexpr int kSide = 2048, kMiddle = kSide / 2, kSteps = 15;

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// Prints the shortest time in which the dialog takes a new number in an edit, which is what its slider gives it.
void TimeSteps(const char* title, wxWindow& dialog, const std::string& label, double first, double step)
{
    auto& edit = Find<wxTextCtrl>(dialog, label);
    double best = INFINITY;
    for (int index = 1; index <= kSteps; ++index)
    {
        const auto start = std::chrono::steady_clock::now();
        edit.SetValue(wxString::FromCDouble(first + index * step, 3));
        best = std::min(best, MillisecondsSince(start));
        Pump();
    }
    std::printf("%-50s %6.1f ms\n", title, best);
}

class LivePreviews : public testing::Test
{
protected:
    wxWindow& Open(WindowKind kind, ImageType type)
    {
        for (const char* name : {"From", "To"})
            FillRandom(*studio.NewImage(name, kSide, kSide, type).GetImage(), 1);
        wxWindow& dialog = studio.Open(kind);
        Choose(dialog, "Source Image", "From");
        Choose(dialog, "Destination Image", "To");
        return dialog;
    }

    Studio studio{{RegisterOperations}};
};

TEST_F(LivePreviews, GainOffset)
{
    TimeSteps("Gain / Offset", Open(WindowKind::GainOffset, ImageType::Gray), "Gain", 1, 0.01);
}

TEST_F(LivePreviews, Register)
{
    wxWindow& dialog = Open(WindowKind::Register, ImageType::Color);
    TimeSteps("Register, colour", dialog, "Destination Pivots > X0", kMiddle, 1);
    Choose(dialog, "Interpolation bits", "8");
    TimeSteps("Register, colour, interpolated", dialog, "Destination Pivots > X0", kMiddle, 1);
}

TEST_F(LivePreviews, ColorGainOffset)
{
    const std::string gain = "Current Gain Value for Component 0";
    wxWindow& lookup = studio.Open(WindowKind::ColorLookup, "Lookup");
    wxWindow& dialog = Open(WindowKind::ColorGainOffset, ImageType::Color);
    Choose(dialog, "Color Lookup", "Lookup");
    TimeSteps("Adjust Gain / Offset, RGB", dialog, gain, 1, 0.01);
    Choose(dialog, "Color System", "LCH");
    TimeSteps("Adjust Gain / Offset, LCH", dialog, gain, 1, 0.01);
    SetCheck(lookup, "Interpolation");
    Click(lookup, "6 Bits");
    TimeSteps("Adjust Gain / Offset, LCH, 6 bits, interpolated", dialog, gain, 1, 0.01);
}

/// The two halves of the last step above, in the library alone: the table rebuilt for a new gain, and the lookup.
TEST(LivePreviewParts, ColorGainOffsetInterpolated)
{
    EImageC24 from(kSide, kSide), to(kSide, kSide);
    FillRandom(from, 1);
    EColorLookup lookup;
    lookup.SetIndexBits(6);
    lookup.SetInterpolation(true);
    lookup.AdjustGainOffset(EColorSystem_Lch, 1, 0, 1, 0, 1, 0); // works out the way into LCH, kept for every gain
    double table = INFINITY, lookUp = INFINITY;
    for (int index = 1; index <= kSteps; ++index)
    {
        auto start = std::chrono::steady_clock::now();
        lookup.AdjustGainOffset(EColorSystem_Lch, 1 + index * 0.01f, 0, 1, 0, 1, 0);
        table = std::min(table, MillisecondsSince(start));
        start = std::chrono::steady_clock::now();
        lookup.Transform(&from, &to);
        lookUp = std::min(lookUp, MillisecondsSince(start));
    }
    std::printf("%-50s %6.1f ms\n", "  of which the table for the new gain", table);
    std::printf("%-50s %6.1f ms\n", "  and the lookup", lookUp);
}

} // namespace
} // namespace Veltrane::Testing
