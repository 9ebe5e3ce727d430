// Photographs of QR codes, scaled and turned as a user's camera would see them, read in the Improved mode: each of
// them the mode once lost while an outline of the pattern's border alone placed the finder patterns, or that only a
// frame moved by a fraction of a module reads. The folder of
// photographs, with its expected.tsv, is named by the environment variable AMBRIX_QR_PHOTOGRAPHS. It lies beside the
// project, not in it: where it is missing the tests skip and name it, and under CI (CI=true) they fail, so that CI
// never passes without them.

#include "qrcode/EQRCodeReader.h"
#include "support/symbols/Photographs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <tuple>

namespace
{

using namespace Veltrane;
using namespace Veltrane::Ambrix;

std::string MessageOf(const EQRCode& code)
{
    std::string message;
    for (const EQRCodeDecodedStreamPart& part : code.GetDecodedStream().GetParts())
        message.append(part.GetData().begin(), part.GetData().end());
    return message;
}

/// The folder of photographs, checked before each test.
class QRCodePhotographs : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* named = std::getenv("AMBRIX_QR_PHOTOGRAPHS");
        ASSERT_NE(named, nullptr) << "AMBRIX_QR_PHOTOGRAPHS names no folder";
        folder = named;
        if (std::filesystem::is_directory(folder))
            return;
        const char* ci = std::getenv("CI");
        if (ci && std::string_view(ci) == "true")
            FAIL() << "CI runs every test, and the folder of QR code photographs " << folder.string() << " is missing";
        else
            GTEST_SKIP() << "needs the folder of QR code photographs " << folder.string();
    }

    std::filesystem::path folder;
};

TEST_F(QRCodePhotographs, TheImprovedModeReadsThoseThatItLostToTheBorder)
{
    const std::map<std::string, std::string> expected = Testing::ExpectedQRCodes(folder);

    struct Case
    {
        const char* file;
        float scale, degrees;
    };
    // A version 3 symbol on paper that bows towards its top, the other two photographs of small modules of their
    // own, and the rest shrunk to 2 or 3 pixels a module; of the last three, two nearly read on every outline and
    // read on a frame moved by 0.15 module, and one a version 1 symbol whose edges towards the fourth corner run into
    // the print beside it.
    const Case cases[] = {
        {"qrcode-4_10.png", 1, 0},      {"qrcode-4_10.png", 0.6f, 0},  {"qrcode-4_10.png", 0.8f, 10},
        {"qrcode-4_10.png", 1.25f, 45}, {"qrcode-4_10.png", 1.6f, 10}, {"qrcode-2_22.png", 1, 0},
        {"qrcode-4_03.png", 0.6f, 0},   {"qrcode-4_06.png", 0.8f, 0},  {"qrcode-4_26.png", 0.6f, 0},
        {"qrcode-4_26.png", 0.6f, 45},  {"qrcode-5_12.png", 1, 45},    {"qrcode-2_issue142.png", 1.6f, 0},
        {"qrcode-4_10.png", 0.6f, 45},  {"qrcode-5_12.png", 0.8f, 45}, {"qrcode-6_3.png", 0.8f, 25},
    };
    EQRCodeReader reader;
    reader.SetPerspectiveMode(EQRCodePerspectiveMode_Improved);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.file << " scaled by " << test.scale << ", turned by " << test.degrees);
        ASSERT_TRUE(expected.contains(test.file));
        EImageBW8 photograph;
        photograph.Load((std::filesystem::path(folder) / test.file).string());
        const std::vector<EQRCode> codes = reader.Read(Testing::ScaledAndTurned(photograph, test.scale, test.degrees));
        EXPECT_EQ(codes.size(), 1u);
        if (!codes.empty())
            EXPECT_EQ(MessageOf(codes[0]), expected.at(test.file));
    }
}

TEST_F(QRCodePhotographs, AFrameThatNearlyReadsIsReadOnTheParallelogram)
{
    // Small symbols whose edges lead the measured fourth corner astray while the format still reads: the frame nearly
    // reads, and the parallelogram of the three patterns reads. Reported once, with the unreliable reads too.
    const std::map<std::string, std::string> expected = Testing::ExpectedQRCodes(folder);
    for (const auto& [mode, file, scale, degrees] :
         {std::tuple(EQRCodePerspectiveMode_Improved, "qrcode-6_4.png", 0.6f, 0.0f),
          {EQRCodePerspectiveMode_Improved, "qrcode-6_8.png", 0.6f, 0.0f},
          {EQRCodePerspectiveMode_Improved, "qrcode-6_2.png", 0.6f, 0.0f},
          {EQRCodePerspectiveMode_Basic, "qrcode-2_25.png", 1.0f, 25.0f},
          {EQRCodePerspectiveMode_Basic, "qrcode-3_10.png", 1.25f, 0.0f},
          {EQRCodePerspectiveMode_Basic, "qrcode-4_03.png", 0.6f, 10.0f}})
    {
        EImageBW8 photograph;
        photograph.Load((std::filesystem::path(folder) / file).string());
        const EImageBW8 variant = Testing::ScaledAndTurned(photograph, scale, degrees);
        for (const bool reportsUnreliable : {false, true})
        {
            SCOPED_TRACE(testing::Message()
                         << file << " scaled by " << scale << ", turned by " << degrees << " in mode " << mode
                         << (reportsUnreliable ? ", unreliable reads reported" : ""));
            EQRCodeReader reader;
            reader.SetPerspectiveMode(mode);
            reader.SetFilterOutUnreliablyDecodedQRCodes(!reportsUnreliable);
            const std::vector<EQRCode> codes = reader.Read(variant);
            ASSERT_EQ(codes.size(), 1u);
            EXPECT_EQ(MessageOf(codes[0]), expected.at(file));
        }
    }
}

TEST_F(QRCodePhotographs, ASymbolReadOnLaterOutlinesIsReportedOnceWithTheUnreliableReads)
{
    // Its first outlines give a grid that decodes, but not reliably: reported with the unreliable reads, that would
    // stand beside the reliable read of the second outlines, or of a frame moved by a fraction of a module.
    const std::map<std::string, std::string> expected = Testing::ExpectedQRCodes(folder);
    EQRCodeReader reader;
    reader.SetPerspectiveMode(EQRCodePerspectiveMode_Improved);
    reader.SetFilterOutUnreliablyDecodedQRCodes(false);
    for (const auto& [file, scale, degrees] :
         {std::tuple("qrcode-2_22.png", 1.0f, 0.0f), {"qrcode-4_10.png", 0.6f, 45.0f}})
    {
        SCOPED_TRACE(testing::Message() << file << " scaled by " << scale << ", turned by " << degrees);
        EImageBW8 photograph;
        photograph.Load((std::filesystem::path(folder) / file).string());
        const std::vector<EQRCode> codes = reader.Read(Testing::ScaledAndTurned(photograph, scale, degrees));
        ASSERT_EQ(codes.size(), 1u);
        EXPECT_EQ(MessageOf(codes[0]), expected.at(file));
    }
}

TEST_F(QRCodePhotographs, AnUnreliableReadIsReportedWhereOtherOutlinesWereWorkedOut)
{
    // Its first outlines decode, but not reliably, and with more than a bit of its format wrong: the other outlines,
    // worked out before the read so that it would know whether it was the last, are not tried, and the unreliable
    // symbol of the first is the one to report.
    EImageBW8 photograph;
    photograph.Load((std::filesystem::path(folder) / "qrcode-1_1.png").string());
    EQRCodeReader reader;
    reader.SetPerspectiveMode(EQRCodePerspectiveMode_Improved);
    reader.SetFilterOutUnreliablyDecodedQRCodes(false);
    const std::vector<EQRCode> codes = reader.Read(photograph);
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0].GetUnusedErrorCorrection(), -1);
}

} // namespace
