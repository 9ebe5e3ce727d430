#pragma once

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

class DocumentTest : public testing::Test
{
protected:
    std::string Save(const EBaseROI& image, const std::string& fileName) const
    {
        image.Save(studio.File(fileName));
        return studio.File(fileName);
    }

    PkvImgDoc& Open(const EBaseROI& image, const std::string& name = "Image") { return studio.OpenImage(name, image); }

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

    Studio studio;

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
