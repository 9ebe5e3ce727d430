#include "support/replay/Replay.h"

#include "support/replay/ImageDump.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <sstream>

namespace Veltrane::Testing
{
namespace
{

std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? "'\\''" : std::string{c};
    return quoted + "'";
}

/// Runs a command in the folder. Gives its messages if it fails, and else an empty text.
std::string Run(const TemporaryFolder& folder, const std::string& command)
{
    const int status = std::system(("cd " + ShellQuoted(folder.Path()) + " && { " + command + "; } >log 2>&1").c_str());
    return status == 0 ? "" : command + " failed:\n" + ReadFile(folder.File("log"));
}

/// The declarations at file scope, and the operations in `main`, where an exception ends the program. The test's
/// statements follow them.
std::string MakeProgram(std::string script, const std::string& statements)
{
    const std::size_t handler = script.rfind("// Insert exception handling code here");
    const std::size_t operations = script.find("// This section contains the operations code");
    if (handler == script.npos || operations == script.npos || handler < operations)
        return "#error the script lacks its operations part or its exception handler\n" + script;
    script.insert(handler, "throw; ");
    script.insert(operations, "#include \"ReplayOutput.h\"\n\nint main()\n{\n");
    // In a block of their own, the helpers hide no variable of the script from its operations.
    return script + "{\nusing Veltrane::Testing::Keep, Veltrane::Testing::Print;\n" + statements + "\n}\n}\n";
}

} // namespace

Replay::Replay(const std::string& script, const std::string& statements)
{
    WriteFile(m_folder.File("script.cpp"), MakeProgram(script, statements));
    m_failure = Run(m_folder, ShellQuoted(REPLAY_COMPILER) + " script.cpp -o script @" + ShellQuoted(REPLAY_OPTIONS));
    if (!m_failure.empty())
        return;
    m_failure = Run(m_folder, "./script >output");
    m_output = ReadFile(m_folder.File("output"));
}

testing::AssertionResult Replay::Succeeded() const
{
    if (m_failure.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << ReadFile(m_folder.File("script.cpp")) << "\n" << m_failure;
}

std::vector<double> Replay::Numbers() const
{
    std::vector<double> numbers;
    std::istringstream lines(m_output);
    for (std::string line; std::getline(lines, line);)
        if (double number = 0; std::from_chars(line.data(), line.data() + line.size(), number).ec == std::errc())
            numbers.push_back(number);
    return numbers;
}

testing::AssertionResult Replay::KeptImageIs(int index, const Ambrix::EBaseROI& expected) const
{
    const std::string path = m_folder.File("kept" + std::to_string(index));
    if (!std::filesystem::exists(path))
        return testing::AssertionFailure() << "no image " << index << " was kept\n" << m_failure;

    const std::string kept = ReadFile(path), wanted = DumpImage(expected);
    if (kept == wanted)
        return testing::AssertionSuccess();
    const std::size_t heading = wanted.find('\n') + 1;
    const std::size_t difference = std::ranges::mismatch(kept, wanted).in1 - kept.begin();
    if (difference < heading)
        return testing::AssertionFailure()
               << "kept " << kept.substr(0, kept.find('\n')) << ", expected " << wanted.substr(0, heading);
    const std::size_t pixel = (difference - heading) * 8 / expected.GetBitsPerPixel();
    return testing::AssertionFailure() << "the images differ at (" << pixel % expected.GetWidth() << ", "
                                       << pixel / expected.GetWidth() << ")";
}

testing::AssertionResult ParsesAsCSharp(const std::string& script)
{
    std::string program = script + "}\n}\n";
    program.insert(program.find('\n', program.find("using ")), "\nclass Script\n{\nstatic void Main()\n{");

    const TemporaryFolder folder;
    WriteFile(folder.File("script.cs"), program);
    const std::string failure = Run(folder, "mcs --parse script.cs");
    return failure.empty() ? testing::AssertionSuccess() : testing::AssertionFailure() << program << "\n" << failure;
}

} // namespace Veltrane::Testing
