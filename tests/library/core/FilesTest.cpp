#include "core/Core.h"
#include "core/engine/PixelConversion.h"
#include "core/engine/Sanitizers.h"
#include "support/Images.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;
using namespace std::string_literals;

namespace
{

std::string FromHex(std::string_view hex)
{
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

class ImageFiles : public testing::Test
{
protected:
    template <class Image>
    Image LoadBytes(const std::string& bytes) const
    {
        WriteFile(m_path, bytes);
        Image image;
        image.Load(m_path);
        return image;
    }

    TemporaryFolder m_folder;
    std::string m_path = m_folder.File("picture");
};

/// How far the process has grown since this was made, at its peak, in bytes.
class PeakMemory
{
public:
    PeakMemory()
    {
        std::ofstream("/proc/self/clear_refs") << "5";
        m_before = Kilobytes("VmRSS:");
    }

    int64_t Above() const { return (Kilobytes("VmHWM:") - m_before) * 1024; }

private:
    static int64_t Kilobytes(const std::string& key)
    {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with(key))
                return std::stoll(line.substr(key.size()));
        return 0;
    }

    int64_t m_before;
};

int64_t ResidentBytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::stoll(line.substr(6)) * 1024;
    return 0;
}

/// What a function returns when it runs in a child process, or -1 when the child fails.
int64_t InChild(const std::function<int64_t()>& function)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0)
    {
        close(pipeEnds[0]);
        const int64_t value = function();
        _exit(write(pipeEnds[1], &value, sizeof value) == sizeof value ? 0 : 1);
    }
    close(pipeEnds[1]);
    int64_t value = -1;
    if (child < 0 || read(pipeEnds[0], &value, sizeof value) != sizeof value)
        value = -1;
    close(pipeEnds[0]);
    int status = 0;
    if (child > 0 && (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0))
        value = -1;
    return value;
}

/// A sanitizer's allocator keeps what is freed, so that the peak says nothing of the code under test.
constexpr bool kUnderSanitizer = kAddressSanitizer || kThreadSanitizer;

} // namespace

TEST_F(ImageFiles, EachPixelTypeSurvivesEachLosslessFormatOrIsRefused)
{
    constexpr auto bmp = EImageFileType_Bmp, png = EImageFileType_Png, tiff = EImageFileType_Tiff,
                   own = EImageFileType_Serialized;
    const std::map<EImageType, std::set<EImageFileType>> holders = {
        {EImageType_BW1, {bmp, png, tiff, own}}, {EImageType_BW8, {bmp, png, tiff, own}},
        {EImageType_BW16, {png, tiff, own}},     {EImageType_BW32, {tiff, own}},
        {EImageType_C24, {bmp, png, tiff, own}}, {EImageType_C24A, {bmp, png, tiff, own}},
        {EImageType_C48, {png, tiff, own}},      {EImageType_SubPixel64, {own}},
    };
    testing::internal::CaptureStderr();
    for (const auto& [type, formats] : holders)
    {
        for (const EImageFileType format : {bmp, png, tiff, own})
        {
            SCOPED_TRACE(testing::Message() << "type " << type << ", format " << format);
            const auto image = MakeImageOfType(type), loaded = MakeImageOfType(type);
            image->SetSize(37, 5);
            FillRandom(*image, format);
            if (!formats.contains(format))
            {
                EXPECT_ERROR(image->Save(m_path, format), EError_InvalidImageType);
                continue;
            }
            image->Save(m_path, format);
            loaded->Load(m_path);
            EXPECT_TRUE(SamePixels(*loaded, *image));
        }
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(ImageFiles, LossyFormatsStayCloseAndCheckTheirQuality)
{
    EImageC24 image = MakeImage<EC24>(65, 64, [](int x, int y) { return EC24(2 * x, 3 * y, 90); }), loaded;
    image.SaveJpeg(m_path, 100);
    loaded.Load(m_path);
    EXPECT_TRUE(SamePixels(loaded, image, 6));
    const auto bestSize = std::filesystem::file_size(m_path);
    image.SaveJpeg(m_path, 0);
    EXPECT_LT(std::filesystem::file_size(m_path), bestSize / 2);

    image.SaveJpeg2K(m_path, 2);
    loaded.Load(m_path);
    EXPECT_TRUE(SamePixels(loaded, image, 2));
    EXPECT_ERROR(EImageBW8(32, 32).SaveJpeg2K(m_path), EError_Ok);
    EXPECT_ERROR(EImageBW8(32, 31).SaveJpeg2K(m_path), EError_InvalidImage);
    EXPECT_ERROR(image.SaveJpeg(m_path, 101), EError_InvalidQuality);
    EXPECT_ERROR(image.SaveJpeg2K(m_path, 513), EError_InvalidQuality);
}

TEST_F(ImageFiles, FilesOfOtherProgramsLoadWithTheirTrueLevels)
{
    // PNG files of 1 x 2 or 2 x 1 pixels.
    const std::string redAboveBlue =
        FromHex("89504e470d0a1a0a0000000d494844520000000100000002080200000016e321700000000d49444154789c63f8cf0002"
                "ff01080001ffd990bb350000000049454e44ae426082");
    const std::string redAboveBlueIn48Bits =
        FromHex("89504e470d0a1a0a0000000d49484452000000010000000210020000004673fd330000001049444154789c63f8ff9f01"
                "06feff07001bf203fd05f050d90000000049454e44ae426082");
    const std::string whiteThenBlackIn1Bit =
        FromHex("89504e470d0a1a0a0000000d4948445200000002000000010100000000dc5942270000000a49444154789c6368000000"
                "82008177cd72b60000000049454e44ae426082");
    const std::string paletteOf200Then17 =
        FromHex("89504e470d0a1a0a0000000d4948445200000002000000010403000000060c62b900000006504c5445111111c8c8c8d1"
                "e836050000000a49444154789c6310000000120011a556c74e0000000049454e44ae426082");

    for (const std::string& file : {redAboveBlue, redAboveBlueIn48Bits})
    {
        const auto colors = LoadBytes<EImageC24>(file);
        EXPECT_EQ(colors.GetPixel(0, 0), EC24(255, 0, 0));
        EXPECT_EQ(colors.GetPixel(0, 1), EC24(0, 0, 255));
        EXPECT_EQ(Zarn::GetFilePixelType(m_path), EImageType_C24);
    }
    EXPECT_EQ(LoadBytes<EImageBW8>(redAboveBlue).GetPixel(0, 0), EBW8(76));
    EXPECT_TRUE(SamePixels(LoadBytes<EImageBW8>(whiteThenBlackIn1Bit),
                           MakeImage(2, 1, [](int x, int) { return x ? 0 : 255; })));
    EXPECT_TRUE(
        SamePixels(LoadBytes<EImageBW8>(paletteOf200Then17), MakeImage(2, 1, [](int x, int) { return x ? 17 : 200; })));
    EXPECT_EQ(Zarn::GetFilePixelType(m_path), EImageType_BW8);
}

TEST_F(ImageFiles, BmpWithAVersion5HeaderLoads)
{
    constexpr size_t kPixelOffset = 10, kHeaderSize = 14, kHeaderEnd = 54, kAdded = 84;
    const std::string path = m_folder.File("long.bmp");
    const EImageBW8 image = RandomImage(5, 3);
    image.Save(path);
    std::string bytes = ReadFile(path).insert(kHeaderEnd, kAdded, '\0');
    bytes[kPixelOffset] += kAdded;
    bytes[kHeaderSize] += kAdded;
    WriteFile(path, bytes);

    EImageBW8 loaded;
    loaded.Load(path);
    EXPECT_TRUE(SamePixels(loaded, image));
}

TEST_F(ImageFiles, BadFileIsReportedQuietlyAndLeavesTheImageAlone)
{
    const EImageBW8 before = RandomImage(64, 64);
    EImageBW8 image = before;
    testing::internal::CaptureStderr();

    EXPECT_ERROR(image.Load(m_path), EError_CouldNotOpenFile);
    EXPECT_ERROR(image.Load(m_folder.Path()), EError_CouldNotOpenFile);
    for (const std::string& foreign : {""s, "Dear reader, this is a letter."s})
    {
        WriteFile(m_path, foreign);
        EXPECT_ERROR(image.Load(m_path), EError_UnknownFileFormat);
        EXPECT_ERROR(Zarn::GetFilePixelType(m_path), EError_UnknownFileFormat);
    }
    for (const EImageFileType format : {EImageFileType_Bmp, EImageFileType_Jpeg, EImageFileType_Jpeg2000,
                                        EImageFileType_Png, EImageFileType_Tiff, EImageFileType_Serialized})
    {
        RandomImage(128, 128, 2).Save(m_path, format);
        std::filesystem::resize_file(m_path, std::filesystem::file_size(m_path) * 3 / 4);
        EXPECT_ERROR(image.Load(m_path), EError_FileErrorWhileReading) << ", format " << format;
    }
    WriteFile(m_path, FromHex("4501014501000000ffffff7fffffff7fffffff7f"));
    EXPECT_ERROR(image.Load(m_path), EError_FileErrorWhileReading);

    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(SamePixels(image, before));
}

TEST_F(ImageFiles, ALargeImageIsReadAndWrittenWithAtMostOneCopyOfItsPixels)
{
    if (kUnderSanitizer)
        GTEST_SKIP() << "a sanitizer's allocator keeps what is freed";
    constexpr int kWidth = 3000, kHeight = 2000;
    constexpr int64_t kSlack = 4 << 20; // the codecs' own buffers and the heap's bookkeeping
    const auto check = [&]<class Image>(const Image& image, const std::string& path) {
        const int64_t bytes = int64_t{kWidth} * kHeight * image.GetBitsPerPixel() / 8;
        {
            const PeakMemory peak;
            image.Save(path);
            EXPECT_LE(peak.Above(), bytes + kSlack) << path;
        }
        Image loaded;
        {
            const PeakMemory peak;
            loaded.Load(path);
            EXPECT_LE(peak.Above(), 2 * bytes + kSlack) << path;
        }
        EXPECT_TRUE(SamePixels(loaded, image)) << path;
    };
    const auto grey = RandomImage<EBW8>(kWidth, kHeight);
    check(grey, m_folder.File("grey.bmp"));
    check(grey, m_folder.File("grey.tif"));
    const auto colour = RandomImage<EC24>(kWidth, kHeight);
    check(colour, m_folder.File("colour.bmp"));
    check(colour, m_folder.File("colour.png"));
}

TEST_F(ImageFiles, LargeImagesLoadedSavedAndCopiedAgainAndAgainLeaveTheProcessNearWhatOneNeeds)
{
    if (kUnderSanitizer)
        GTEST_SKIP() << "a sanitizer's allocator keeps what is freed";
    constexpr int kWidth = 3000, kHeight = 2000, kRounds = 10;
    constexpr int64_t kBytes = int64_t{kWidth} * kHeight;
    constexpr int64_t kSlack = 4 << 20;
    const auto scene = RandomImage<EBW8>(kWidth, kHeight);
    const std::string path = m_folder.File("scene.bmp");
    scene.Save(path);

    const std::pair<const char*, std::function<void()>> rounds[] = {
        {"load", [&] { EImageBW8().Load(path); }},
        {"save", [&] { scene.Save(m_folder.File("again.bmp")); }},
        {"copy", [&] { const EImageBW8 copy = scene; }},
    };
    for (const auto& [name, each] : rounds)
    {
        const std::function<void()>& round = each;
        // The rounds run in a child, so that what they leave of the heap does not stay with the tests that follow. The
        // free memory that the heap holds from earlier tests goes back first, so that the rounds cannot hide in it.
        const int64_t grown = InChild([&] {
            malloc_trim(0);
            const int64_t before = ResidentBytes();
            for (int i = 0; i < kRounds; ++i)
                round();
            return ResidentBytes() - before;
        });
        // The heap may keep the codec's last bitmap, one image's worth.
        EXPECT_LE(grown, kBytes + kSlack) << name;
    }
}

TEST_F(ImageFiles, PixelTypeOfAFileIsToldFromItsHeaderYetACutFileIsRefused)
{
    constexpr int kWidth = 3000, kHeight = 2000;
    constexpr int64_t kSlack = 4 << 20;
    const auto grey = RandomImage<EBW8>(kWidth, kHeight);
    const auto colour = RandomImage<EC24>(kWidth, kHeight);
    for (const char* extension : {".bmp", ".jpg", ".png"})
    {
        const std::string path = m_folder.File("large"s + extension);
        for (const auto& [image, type] :
             {std::pair<const EBaseROI&, EImageType>{grey, EImageType_BW8}, {colour, EImageType_C24}})
        {
            image.Save(path);
            const PeakMemory peak;
            EXPECT_EQ(Zarn::GetFilePixelType(path), type) << path;
            if (!kUnderSanitizer)
            {
                EXPECT_LE(peak.Above(), kSlack) << path;
            }
        }
    }

    testing::internal::CaptureStderr();
    for (const EImageFileType format : {EImageFileType_Bmp, EImageFileType_Jpeg, EImageFileType_Jpeg2000,
                                        EImageFileType_Png, EImageFileType_Tiff, EImageFileType_Serialized})
    {
        RandomImage<EC24>(128, 128, 2).Save(m_path, format);
        std::filesystem::resize_file(m_path, std::filesystem::file_size(m_path) * 3 / 4);
        EXPECT_ERROR(Zarn::GetFilePixelType(m_path), EError_UnknownFileFormat) << ", format " << format;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(ImageFiles, FailedSaveLeavesTheOldFileAndNothingElse)
{
    const std::string path = m_folder.File("old.BMP");
    WriteFile(path, "old");
    EXPECT_ERROR(EImageC48(2, 2).Save(path), EError_InvalidImageType);
    EXPECT_ERROR(EImageBW8().Save(path), EError_NoImageMemory);
    EXPECT_ERROR(EImageBW8(2, 2).Save(m_folder.File("new.txt")), EError_UnknownFileFormat);
    EXPECT_ERROR(EImageBW8(2, 2).Save(m_folder.File("none/new.png")), EError_CouldNotOpenFile);
    EXPECT_ERROR(SaveToFile(path, [](ESerializer&) { throw EException(EError_InvalidMode); }), EError_InvalidMode);

    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 1);
}

TEST(Serializer, VectorHasAFixedLayoutAndSurvivesABadFile)
{
    EBW8PathVector path;
    path.AddElement({1, -2, 200});
    EMemorySerializer writer;
    path.Save(writer);
    EXPECT_EQ(writer.GetBytes(), FromHex("451601520100000001000000feffffffc8"));

    const auto load = [&](std::string_view hex) {
        EMemorySerializer reader(FromHex(hex));
        path.Load(reader);
    };
    EXPECT_ERROR(load("4517015300000000"), EError_BadFileFormat);
    EXPECT_ERROR(load("45160152ffffff7f00"), EError_FileErrorWhileReading);
    EXPECT_EQ(path.GetElement(0), (EBW8Path{1, -2, 200}));
    load("4516015201000000030000000400000005");
    EXPECT_EQ(path.GetElement(0), (EBW8Path{3, 4, 5}));
    EXPECT_ERROR(path.GetElement(1), EError_Parameter1OutOfRange);
}

TEST(Serializer, ObjectHeaderAcceptsOlderVersionsOnly)
{
    const auto read = [](std::string_view hex) {
        EMemorySerializer reader(FromHex(hex));
        return SerializeObjectHeader(reader, MakeObjectHeader(0x28, 0x10));
    };
    EXPECT_EQ(read("4528107d"), 16);
    EXPECT_EQ(read("4528036e"), 3);
    EXPECT_ERROR(read("4528117c"), EError_UnsupportedFileVersion);
    EXPECT_ERROR(read("4528107e"), EError_BadFileFormat);
    EXPECT_ERROR(read("4529107c"), EError_BadFileFormat);
    EXPECT_ERROR(read("4528"), EError_FileErrorWhileReading);
}
