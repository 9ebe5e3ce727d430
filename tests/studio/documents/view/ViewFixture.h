#pragma once

#include "documents/view/PkvImgView.h"
#include "support/Images.h"
#include "support/studio/Studio.h"

namespace Veltrane::Testing
{

using namespace Ambrix;
using namespace TalvekStudio;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr EC24 Grey(int level)
{
    const auto byte = static_cast<uint8_t>(level);
    return {byte, byte, byte};
}

inline EImageBW8 Ramp(int width = 640, int height = 480)
{
    return MakeImage(width, height, [](int x, int y) { return static_cast<uint8_t>(x + 3 * y); });
}

/// What the screen shows of a window.
inline EImageC24 Shown(wxWindow& window)
{
    const wxImage image = Screenshot(window);
    EImageC24 shown(image.GetWidth(), image.GetHeight());
    const unsigned char* rgb = image.GetData();
    for (int y = 0; y < shown.GetHeight(); ++y)
        for (int x = 0; x < shown.GetWidth(); ++x, rgb += 3)
            shown.SetPixel({rgb[0], rgb[1], rgb[2]}, x, y);
    return shown;
}

/// Whether the top left part of a window, of that size, shows colorAt(x, y).
template <class ColorAt>
testing::AssertionResult Shows(wxWindow& window, int width, int height, ColorAt colorAt)
{
    EImageC24 shown = Shown(window);
    return SamePixels(EROIC24(&shown, 0, 0, width, height), MakeImage<EC24>(width, height, colorAt));
}

class ViewTest : public testing::Test
{
protected:
    explicit ViewTest(const std::vector<Studio::Registration>& registrations = {}) : studio(registrations) {}

    PkvImgView& Open(const EBaseROI& image, const std::string& name = "Image")
    {
        image.Save(studio.File(name + ".bmp"));
        studio.WillName(name);
        PkvImgView& view = *PkvImgView::Of(*theApp().OpenDocumentFile(studio.File(name + ".bmp")));
        Pump();
        return view;
    }

    void ZoomBy(int levels)
    {
        for (int i = 0; i < std::abs(levels); ++i)
            studio.Run(levels > 0 ? Command::ZoomInStep : Command::ZoomOutStep);
    }

    std::string Bar(const std::string& field) { return TextOf(studio.Frame(), field); }

    Studio studio;
};

} // namespace Veltrane::Testing
