#include "barcode/BarCode.h"
#include "core/Core.h"
#include "core/ESerializer.h"
#include "core/engine/Sanitizers.h"
#include "finding/Finding.h"
#include "gauging/Gauging.h"
#include "matching/Matching.h"
#include "matrixcode/MatrixCode.h"
#include "ocr/OCR.h"
#include "shapes/Shapes.h"
#include "support/Images.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;

namespace
{

/// A kind of object file: a valid file of it, and a load into a fresh object.
struct Kind
{
    const char* name;
    std::function<void(const std::string&)> save;
    std::function<void(const std::string&)> load;
};

template <class Shape>
Kind ShapeKind(const char* name)
{
    return {name, [](const std::string& path) { Shape().Save(path); },
            [](const std::string& path) { Shape().Load(path); }};
}

EImageBW8 Square()
{
    return MakeImage(48, 40, [](int x, int y) { return x > 12 && x < 36 && y > 10 && y < 30 ? 220 : 30; });
}

std::vector<Kind> Kinds()
{
    return {
        ShapeKind<ELineGauge>("line gauge"),
        ShapeKind<ECircleGauge>("circle gauge"),
        ShapeKind<ERectangleGauge>("rectangle gauge"),
        ShapeKind<EPointGauge>("point gauge"),
        ShapeKind<EWedgeGauge>("wedge gauge"),
        ShapeKind<EWorldShape>("calibration"),
        ShapeKind<EFrameShape>("frame shape"),
        ShapeKind<EBarCode>("bar code"),
        {"finder model",
         [](const std::string& path) {
             EPatternFinder finder;
             const EImageBW8 pattern = Square();
             finder.Learn(&pattern);
             finder.Save(path);
         },
         [](const std::string& path) { EPatternFinder().Load(path); }},
        {"matcher template",
         [](const std::string& path) {
             EMatcher matcher;
             const EImageBW8 pattern = Square();
             matcher.LearnPattern(&pattern);
             matcher.Save(path);
         },
         [](const std::string& path) { EMatcher().Load(path); }},
        {"font", [](const std::string& path) { SaveToFile(path, [](ESerializer& file) { EOCR().Serialize(&file); }); },
         [](const std::string& path) { EOCR().Load(path); }},
        {"matrix code template",
         [](const std::string& path) {
             SaveToFile(path, [](ESerializer& file) { EMatrixCodeReader().Serialize(file); });
         },
         [](const std::string& path) { EMatrixCodeReader().Load(path); }},
        {"image", [](const std::string& path) { Square().Save(path, EImageFileType_Serialized); },
         [](const std::string& path) { EImageBW8().Load(path); }},
    };
}

constexpr uint64_t kHugeFile = uint64_t{3} << 29; // 1.5 GiB, sparse: it takes no disk

/// Bytes followed by holes up to a length.
void WriteSparse(const std::string& path, const std::string& bytes, uint64_t length)
{
    WriteFile(path, bytes);
    std::filesystem::resize_file(path, length);
}

/// What a load costs in a fresh process, under an address-space limit that keeps a wrong one from taking the
/// machine: its seconds and its peak memory above the process's before it, or a negative peak where it let anything
/// but the library's exception out.
struct Cost
{
    double seconds = 0;
    int64_t peak = -1;
};

int64_t Kilobytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(key))
            return std::stoll(line.substr(std::strlen(key)));
    return 0;
}

Cost CostInChild(const std::function<void()>& load, rlim_t limit)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0)
    {
        close(pipeEnds[0]);
        const rlimit bound{limit, limit};
        setrlimit(RLIMIT_AS, &bound);
        std::ofstream("/proc/self/clear_refs") << "5";
        const int64_t before = Kilobytes("VmRSS:");
        try
        {
            ErrorOf(load);
        }
        catch (...)
        {
            _exit(3); // anything but the library's own exception
        }
        const int64_t peak = (Kilobytes("VmHWM:") - before) * 1024;
        _exit(write(pipeEnds[1], &peak, sizeof peak) == sizeof peak ? 0 : 1);
    }
    close(pipeEnds[1]);
    Cost cost;
    if (child < 0 || read(pipeEnds[0], &cost.peak, sizeof cost.peak) != sizeof cost.peak)
        cost.peak = -1;
    close(pipeEnds[0]);
    int status = 0;
    if (child > 0 && (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0))
        cost.peak = -1;
    cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return cost;
}

constexpr bool kUnderSanitizer = kAddressSanitizer || kThreadSanitizer;

class ObjectFiles : public testing::Test
{
protected:
    TemporaryFolder m_folder;
    std::string m_valid = m_folder.File("valid"), m_path = m_folder.File("hostile");
};

TEST_F(ObjectFiles, AHugeFileIsRefusedByItsSignatureOrReadNoFurtherThanItsObjectGoes)
{
    std::mt19937 random(7);
    std::string junk(1 << 16, '\0');
    for (char& byte : junk)
        byte = static_cast<char>(random());

    for (const Kind& kind : Kinds())
    {
        kind.save(m_valid);
        kind.load(m_valid);
        const std::string valid = ReadFile(m_valid), signature = valid.substr(0, 4);
        const std::pair<const char*, std::string> heads[] = {{"a wrong signature", "junk!" + junk.substr(0, 3)},
                                                             {"the right signature and junk", signature + junk},
                                                             {"the right signature and zeros", signature},
                                                             {"a whole file and zeros", valid}};
        for (const auto& [what, head] : heads)
        {
            SCOPED_TRACE(testing::Message() << kind.name << " of " << what);
            WriteSparse(m_path, head, kHugeFile);
            if (std::string_view(what) == "a wrong signature")
                EXPECT_NE(ErrorOf([&] { kind.load(m_path); }), EError_Ok);
            if (std::string_view(what) == "a whole file and zeros")
                EXPECT_EQ(ErrorOf([&] { kind.load(m_path); }), EError_Ok); // what follows the object is not read
            if (kUnderSanitizer)
                continue;
            // Under a limit well below twice the file: a load that took it whole would fail, or be told apart.
            const Cost cost = CostInChild([&] { kind.load(m_path); }, rlim_t{2000} << 20);
            EXPECT_GE(cost.peak, 0);
            EXPECT_LT(cost.peak, 16 << 20);
            EXPECT_LT(cost.seconds, 0.5);
        }
    }
}

TEST_F(ObjectFiles, APathWithANulIsRefusedThoughAFileHasTheNameBeforeIt)
{
    // The system would open the file that the name before the NUL names.
    for (const Kind& kind : Kinds())
    {
        SCOPED_TRACE(kind.name);
        kind.save(m_valid);
        EXPECT_EQ(ErrorOf([&] { kind.load(m_valid); }), EError_Ok);
        EXPECT_EQ(ErrorOf([&] { kind.load(m_valid + std::string(1, '\0') + ".bmp"); }), EError_CouldNotOpenFile);
    }
}

/// A file whose field of a count of bytes, found by the value that a valid file holds there, is changed to claim
/// more, and whose length holds what it claims.
std::string Claiming(std::string bytes, uint32_t found, uint32_t claimed)
{
    const size_t at = bytes.find(std::string(reinterpret_cast<const char*>(&found), 4));
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos)
        bytes.replace(at, 4, reinterpret_cast<const char*>(&claimed), 4);
    return bytes;
}

TEST_F(ObjectFiles, AClaimThatMemoryCannotHoldIsNotEnoughMemoryAndNothingElse)
{
    if (kUnderSanitizer)
        GTEST_SKIP() << "the sanitizers' allocator stops the process where memory runs out";
    constexpr uint32_t kClaim = 1400u << 20;
    constexpr rlim_t kLimit = rlim_t{1} << 30;
    const std::string name(1000, 'n');
    ELineGauge gauge;
    gauge.SetName(name);
    gauge.Save(m_valid);
    const std::string lineGauge = Claiming(ReadFile(m_valid), 1000, kClaim);
    EWorldShape world;
    world.SetName(name);
    world.Save(m_valid);
    const std::string calibration = Claiming(ReadFile(m_valid), 1000, kClaim);
    // The library's own image of 1 x 1000 pixels, made to claim rows of 1400 MiB in all: its header, the pixel type,
    // the width, the height and the stored length of a row.
    MakeImage(1, 1000, [](int, int y) { return y; }).Save(m_valid, EImageFileType_Serialized);
    uint32_t rowLength = 0;
    std::memcpy(&rowLength, ReadFile(m_valid).data() + 16, 4);
    const std::string image = Claiming(ReadFile(m_valid), 1000, kClaim / rowLength);

    const std::tuple<const char*, std::string, std::function<void(const std::string&)>> cases[] = {
        {"line gauge named at length", lineGauge, [](const std::string& path) { ELineGauge().Load(path); }},
        {"calibration named at length", calibration, [](const std::string& path) { EWorldShape().Load(path); }},
        {"image of many rows", image, [](const std::string& path) { EImageBW8().Load(path); }}};
    for (const auto& [what, bytes, load] : cases)
    {
        SCOPED_TRACE(what);
        WriteSparse(m_path, bytes, uint64_t{kClaim} * 1001 / 1000 + bytes.size());
        const auto& loadHostile = load;
        const Cost cost = CostInChild(
            [&] {
                const EError error = ErrorOf([&] { loadHostile(m_path); });
                if (error != EError_NotEnoughMemory)
                    _exit(2 + (std::printf("error %d\n", int(error)), std::fflush(stdout), 0));
            },
            kLimit);
        EXPECT_GE(cost.peak, 0) << "the load let something else out, or ended with another error";
    }
}

TEST_F(ObjectFiles, APictureWhoseBitmapTheDecoderCannotAllocateIsNotEnoughMemory)
{
    if (kUnderSanitizer)
        GTEST_SKIP() << "the sanitizers' allocator stops the process where memory runs out";
    // A flat colour picture of 10000 x 10000 takes a few kilobytes as PNG or JPEG, and the decoder's bitmap 300 MB,
    // beyond a limit of 256 MB: a valid file, which is not to be told as damaged.
    for (const char* extension : {".png", ".jpg"})
    {
        SCOPED_TRACE(extension);
        const std::string path = m_folder.File(std::string("flat") + extension);
        EImageC24(10000, 10000).Save(path);
        const Cost cost = CostInChild(
            [&] {
                if (ErrorOf([&] { EImageBW8().Load(path); }) != EError_NotEnoughMemory)
                    _exit(2);
            },
            rlim_t{256} << 20);
        EXPECT_GE(cost.peak, 0) << "the load let something else out, or ended with another error";
    }
}

} // namespace
