// Measures how many real images the code readers read, and how fast, beside independent readers.

#include "Samples.h"
#include "core/EException.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

using namespace Veltrane;
using namespace Veltrane::ReadRates;

namespace
{

constexpr char kUsage[] =
    R"(Usage: read_rates [--misses] [--reader barcode|matrixcode|qrcode] [--qr-mode basic|improved] FOLDER

Prints a line for each subfolder that has an expected.tsv: its name, the images read right, the images with a wrong
read, all images, and the median milliseconds of our reader and of its peer. Images without a code go to all readers.

  --misses  also lists each image that was missed or misread, then the peer's counts and our longest time
  --reader  runs only that reader and its peer
  --qr-mode reads QR codes in that perspective mode alone, and not in the improved one after a basic read that
            found nothing
)";

struct Options
{
    std::filesystem::path folder;
    bool listMisses = false;
    std::optional<CodeKind> only;
};

/// What one side made of an image.
struct Reading
{
    bool right = false;
    Payloads wrong;
    double milliseconds = 0;
    std::string failure;
};

struct Tally
{
    int right = 0;
    int wrong = 0;
    std::vector<double> milliseconds;

    void Add(const Reading& reading)
    {
        right += reading.right;
        wrong += !reading.wrong.empty();
        milliseconds.insert(std::upper_bound(milliseconds.begin(), milliseconds.end(), reading.milliseconds),
                            reading.milliseconds);
    }

    double Median() const { return milliseconds[milliseconds.size() / 2]; }
};

void Read(ReadFunction read, Ambrix::EROIBW8& image, const Sample& sample, Reading& reading)
{
    Payloads payloads;
    const auto start = std::chrono::steady_clock::now();
    try
    {
        if (read)
            payloads = read(image, sample.symbology);
        else
            reading.failure = "no reader is registered";
    }
    catch (const Ambrix::EException& exception)
    {
        reading.failure = "error " + std::to_string(exception.GetError());
    }
    reading.milliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    for (const std::string& payload : payloads)
        if (sample.Matches(payload))
            reading.right = true;
        else
            reading.wrong.push_back(payload);
}

std::string Printable(const std::string& bytes)
{
    constexpr std::size_t kLongest = 60;
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes.substr(0, kLongest))
        text += byte >= ' ' && byte <= '~' ? std::string(1, byte)
                                           : std::string{'\\', 'x', kDigits[byte >> 4], kDigits[byte & 15]};
    return '"' + text + (bytes.size() > kLongest ? "...\"" : "\"");
}

void ListIfMissed(const Sample& sample, const Reading& ours, const Reading& peer)
{
    if (ours.wrong.empty() && (ours.right || !sample.HoldsCode()))
        return;
    std::string outcome = ours.failure.empty() ? "nothing" : ours.failure;
    if (!ours.wrong.empty())
        outcome = "WRONG " + Printable(ours.wrong.front()) + " for " + Printable(sample.payload);
    std::printf("  %s (%s, %.1f ms): %s%s\n", sample.path.filename().c_str(), sample.symbology.c_str(),
                ours.milliseconds, outcome.c_str(), peer.right ? "; the peer reads it" : "");
}

void MeasureFolder(const std::filesystem::path& list, const Options& options)
{
    Tally ours, peer;
    for (const Sample& sample : LoadSamples(list))
    {
        std::vector<CodeKind> kinds = sample.Kinds();
        std::erase_if(kinds, [&](CodeKind kind) { return options.only && kind != *options.only; });
        if (kinds.empty())
            continue;

        Ambrix::EImageBW8 image;
        image.Load(sample.path);
        Reading ourReading, peerReading;
        for (const CodeKind kind : kinds)
        {
            Read(OurReader(kind), image, sample, ourReading);
            Read(PeerReader(kind), image, sample, peerReading);
        }
        ours.Add(ourReading);
        peer.Add(peerReading);
        if (options.listMisses)
            ListIfMissed(sample, ourReading, peerReading);
    }
    if (ours.milliseconds.empty())
        return;

    if (options.listMisses)
        std::printf("  the peer: %d right, %d wrong; our longest time: %.1f ms\n", peer.right, peer.wrong,
                    ours.milliseconds.back());
    std::printf("%-12s %5d %5d %5zu %9.2f %9.2f\n", list.parent_path().filename().c_str(), ours.right, ours.wrong,
                ours.milliseconds.size(), ours.Median(), peer.Median());
    std::fflush(stdout);
}

std::optional<Options> ParseArguments(const std::vector<std::string>& arguments)
{
    const std::map<std::string, CodeKind> kinds{
        {"barcode", CodeKind::BarCode}, {"matrixcode", CodeKind::MatrixCode}, {"qrcode", CodeKind::QRCode}};
    const std::map<std::string, QRModes> qrModes{{"basic", QRModes::Basic}, {"improved", QRModes::Improved}};
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i)
        if (arguments[i] == "--misses")
            options.listMisses = true;
        else if (arguments[i] == "--reader" && i + 1 < arguments.size() && kinds.contains(arguments[i + 1]))
            options.only = kinds.at(arguments[++i]);
        else if (arguments[i] == "--qr-mode" && i + 1 < arguments.size() && qrModes.contains(arguments[i + 1]))
            g_qrModes = qrModes.at(arguments[++i]);
        else if (options.folder.empty() && !arguments[i].starts_with('-'))
            options.folder = arguments[i];
        else
            return std::nullopt;
    return options.folder.empty() ? std::nullopt : std::optional(options);
}

void MeasureAll(const Options& options)
{
    std::set<std::filesystem::path> lists;
    for (const auto& entry : std::filesystem::directory_iterator(options.folder))
        if (const auto list = entry.path() / "expected.tsv"; std::filesystem::exists(list))
            lists.insert(list);
    if (lists.empty())
        throw std::runtime_error("No subfolder of " + options.folder.string() + " has an expected.tsv");
    std::printf("%-12s %5s %5s %5s %9s %9s\n", "folder", "right", "wrong", "images", "ours (ms)", "peer (ms)");
    for (const auto& list : lists)
        MeasureFolder(list, options);
}

} // namespace

int main(int argumentCount, char** arguments)
{
    const std::optional<Options> options = ParseArguments({arguments + 1, arguments + argumentCount});
    if (!options)
    {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try
    {
        MeasureAll(*options);
        return 0;
    }
    catch (const std::exception& exception)
    {
        std::fprintf(stderr, "read_rates: %s\n", exception.what());
        return 1;
    }
}
