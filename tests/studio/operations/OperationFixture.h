#pragma once

#include "documents/PkvImgDoc.h"
#include "framework/Script.h"
#include "operations/Operations.h"
#include "support/Images.h"
#include "support/replay/Replay.h"
#include "support/studio/Studio.h"

#include <wx/uiaction.h>

#include <sstream>

namespace Veltrane::Testing
{

/// Records the steps of its lifetime in the two languages that the script window does not show.
struct OtherScripts
{
    AbxVeraZizovi::Script basic{AbxVeraZizovi::ScriptLanguage::VisualBasic};
    AbxVeraZizovi::Script cSharp{AbxVeraZizovi::ScriptLanguage::CSharp};
};

template <class Pixel>
Ambrix::EImage<Pixel> Uniform(Pixel pixel, int width = 40, int height = 30)
{
    return MakeImage<Pixel>(width, height, [=](int, int) { return pixel; });
}

/// Clicks through the window system, which alone reaches a disabled control.
inline void ClickWithPointer(wxWindow& control)
{
    Screenshot(control); // waits until it has its place
    wxUIActionSimulator pointer;
    pointer.MouseMove(control.ClientToScreen(wxPoint(10, 10)));
    pointer.MouseClick();
}

class OperationTest : public testing::Test
{
protected:
    static void ChooseImages(wxWindow& window, const std::string& source, const std::string& destination)
    {
        Choose(window, "Source Image", source);
        Choose(window, "Destination Image", destination);
    }

    /// The statements, without comments, that a click on a button adds to the script.
    std::vector<std::string> Recorded(wxWindow& window, const std::string& button = "Execute")
    {
        const size_t known = Statements().size();
        Click(window, button);
        const std::vector<std::string> statements = Statements();
        return {statements.begin() + known, statements.end()};
    }

    /// Whether the script, compiled and run, gives the same images.
    testing::AssertionResult Replays(const std::vector<const TalvekStudio::PkvImgDoc*>& documents) const
    {
        std::string keep;
        for (const auto* document : documents)
            keep += "Keep(" + document->GetName() + ");";
        const Replay replay(studio.Script(), keep);
        testing::AssertionResult result = replay.Succeeded();
        for (int index = 0; result && index < std::ssize(documents); ++index)
            result = replay.KeptImageIs(index, *documents[index]->GetImage());
        return result;
    }

    Studio studio{{TalvekStudio::RegisterOperations}};

private:
    std::vector<std::string> Statements() const
    {
        const std::string script = studio.Script();
        std::istringstream lines(script.substr(script.find("\ntry\n")));
        std::vector<std::string> statements;
        for (std::string line; std::getline(lines >> std::ws, line);)
            if (line.ends_with(';'))
                statements.push_back(line);
        return statements;
    }
};

} // namespace Veltrane::Testing
