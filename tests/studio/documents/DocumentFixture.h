#pragma once

#include "documents/Documents.h"
#include "documents/ImageViews.h"
#include "documents/PkvImgDoc.h"
#include "support/Images.h"
#include "support/studio/Studio.h"

namespace Veltrane::Testing
{

using namespace Ambrix;
using namespace TalvekStudio;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

/// Stands in for the image view, and notes the size that its frame was last fitted to.
struct NotingImageView : wxWindow, View, IImageView
{
    NotingImageView(wxWindow* parent, PkvImgDoc& document) : wxWindow(parent, wxID_ANY), View(this, document) {}

    void FitFrameToImage(int width, int height) override { fitted = {width, height}; }
    void UpdateScrollSizes() override {}
    void FitFrameToBW8(bool) override {}
    void FitFrameToC24(bool) override {}
    void DrawDontCareAreas(DeviceContext&, bool) override {}

    wxSize fitted;
};

struct Counting3DView : wxWindow, View, IRender3DView
{
    Counting3DView(wxWindow* parent, PkvImgDoc& document) : wxWindow(parent, wxID_ANY), View(this, document) {}

    void Render() override { ++renderings; }

    int renderings = 0;
};

class DocumentTest : public testing::Test
{
protected:
    std::string Save(const EBaseROI& image, const std::string& fileName) const
    {
        image.Save(studio.File(fileName));
        return studio.File(fileName);
    }

    PkvImgDoc& OpenFiles(const std::vector<std::string>& paths, const std::string& name = "Image")
    {
        studio.WillName(name);
        PkvImgDoc* document = theApp().OpenImageFiles(paths);
        return document ? *document : throw std::runtime_error("No document was opened");
    }

    PkvImgDoc& Open(const EBaseROI& image, const std::string& name = "Image")
    {
        return OpenFiles({Save(image, name + ".bmp")}, name);
    }

    /// The statements recorded since the last call, without declarations and comments.
    std::vector<std::string> TakeSteps()
    {
        std::vector<std::string> steps;
        std::istringstream text(studio.Script());
        for (std::string line; std::getline(text, line);)
            if (line.ends_with(';') && std::isspace(line.front()))
                steps.push_back(line.substr(line.find_first_not_of(" \t")));
        const auto taken = static_cast<ptrdiff_t>(std::exchange(m_stepsTaken, steps.size()));
        return {steps.begin() + taken, steps.end()};
    }

    Studio studio{{RegisterDocuments, [](WindowTable& table) {
                       table.startUpSteps.push_back([] {
                           theApp().Documents().AddDocTemplate<PkvImgDoc, NotingImageView>(TemplateKind::Image);
                           theApp().Documents().AddDocTemplate<PkvImgDoc, Counting3DView>(TemplateKind::Render3D);
                       });
                   }}};

private:
    size_t m_stepsTaken = 0;
};

inline EImageBW8 Ramp(int width = 640, int height = 480)
{
    return MakeImage(width, height, [](int x, int y) { return static_cast<uint8_t>(x + 3 * y); });
}

inline wxWindow& TopLevel(const std::string& title)
{
    wxWindow* window = FindTopLevel(title);
    return window ? *window : throw std::runtime_error("No such window: " + title);
}

} // namespace Veltrane::Testing
