#pragma once

#include "documents/PkvImgDoc.h"
#include "framework/Script.h"
#include "support/Images.h"
#include "support/replay/Replay.h"
#include "support/studio/Studio.h"
#include "support/symbols/SymbolRenderer.h"
#include "support/symbols/TestEncoders.h"
#include "tools/codes/CodeTools.h"

#include <sstream>

namespace Veltrane::Testing
{

/// A white grey image with the symbols drawn side by side, a quiet zone around each.
inline Ambrix::EImageBW8 SymbolsImage(const std::vector<ModulePattern>& symbols, double scale, int width = 0,
                                      int height = 0)
{
    int needed = 0, tallest = 0;
    for (const ModulePattern& symbol : symbols)
    {
        needed += static_cast<int>((symbol.Columns() + 8) * scale);
        tallest = std::max(tallest, static_cast<int>((symbol.Rows() + 8) * scale));
    }
    Ambrix::EImageBW8 image =
        MakeImage(std::max(width, needed), std::max(height, tallest), [](int, int) { return 255; });
    double left = 0;
    for (const ModulePattern& symbol : symbols)
    {
        const double side = (symbol.Columns() + 8) * scale;
        DrawSymbol(image, symbol, {.scale = scale, .centre = ImagePoint{left + side / 2, tallest / 2.0}});
        left += side;
    }
    return image;
}

class CodeToolTest : public testing::Test
{
protected:
    /// The statements, without comments, that the script has gained since the last call.
    std::vector<std::string> NewStatements()
    {
        const std::string script = studio.Script();
        const auto start = script.find("\ntry\n");
        std::istringstream lines(start == std::string::npos ? std::string() : script.substr(start));
        std::vector<std::string> statements;
        for (std::string line; std::getline(lines >> std::ws, line);)
            if (line.ends_with(';'))
                statements.push_back(line);
        std::vector<std::string> fresh(statements.begin() + std::min(m_seen, statements.size()), statements.end());
        m_seen = statements.size();
        return fresh;
    }

    Studio studio{{TalvekStudio::RegisterCodeTools}};
    /// The same steps in C#, which the script window does not show.
    AbxVeraZizovi::Script cSharp{AbxVeraZizovi::ScriptLanguage::CSharp};

private:
    std::size_t m_seen = 0;
};

} // namespace Veltrane::Testing
