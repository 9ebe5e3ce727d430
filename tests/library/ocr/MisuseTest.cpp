// A font learns no code that is no character, from a call or from a file.

#include "ocr/EOCR.h"

#include "core/ESerializer.h"
#include "support/Images.h"
#include "support/Refusals.h"
#include "support/TemporaryFolder.h"
#include "support/fonts/FontText.h"

#include <climits>
#include <cstring>

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;

TEST(Misuse, AFontLearnsOnlyCodesOfCharacters)
{
    EOCR ocr;
    const EImageBW8 image = RenderFontText("AB");
    ocr.BuildObjects(&image);
    ocr.FindAllChars(&image);
    ocr.LearnPattern(&image, 0, 'A', EOCRClass_UpperCase);

    std::vector<Refusal> refusals;
    for (const int code : {-1, 0, 256, INT_MAX, INT_MIN, 0x10FFFF, -191})
    {
        const std::string name = std::to_string(code);
        refusals.push_back({"LearnPattern of code " + name,
                            [&, code] { ocr.LearnPattern(&image, 1, code, EOCRClass_UpperCase); },
                            EError_CharacterCodeOutOfRange, "code " + name + " is no character"});
        refusals.push_back({"SetPatternCode of code " + name, [&, code] { ocr.SetPatternCode(0, code); },
                            EError_CharacterCodeOutOfRange, "code " + name + " is no character"});
    }
    ExpectRefusals(refusals);
    EXPECT_EQ(ocr.GetNumPatterns(), 1);
    EXPECT_EQ(ocr.GetPatternCode(0), 'A');

    // The ends of the range are characters, and read as themselves.
    ocr.LearnPattern(&image, 1, 255, EOCRClass_UpperCase);
    ocr.SetPatternCode(0, 1);
    EXPECT_EQ(ocr.Recognize(&image, 2), "\x01\xFF");
}

TEST(Misuse, AFontFileWithACodeThatIsNoCharacterIsRefused)
{
    EOCR learnt;
    const EImageBW8 image = RenderFontText("A");
    learnt.BuildObjects(&image);
    learnt.FindAllChars(&image);
    learnt.LearnPattern(&image, 0, 'A', EOCRClass_UpperCase);
    TemporaryFolder folder;
    const std::string path = folder.File("font.ocr");
    const auto writer = ESerializer::CreateFileWriter(path);
    learnt.Serialize(writer.get());
    writer->Close();
    const std::string good = ReadFile(path);

    // A pattern starts with its code and its classes.
    char start[8];
    const int32_t code = 'A';
    const uint32_t classes = EOCRClass_UpperCase;
    std::memcpy(start, &code, 4);
    std::memcpy(start + 4, &classes, 4);
    const size_t at = good.find(std::string(start, 8));
    ASSERT_NE(at, std::string::npos);

    std::vector<Refusal> refusals;
    EOCR ocr;
    for (const int32_t damaged : {0, 256, -1})
    {
        std::string bytes = good;
        std::memcpy(bytes.data() + at, &damaged, 4);
        const std::string damagedPath = folder.File("font" + std::to_string(damaged) + ".ocr");
        WriteFile(damagedPath, bytes);
        refusals.push_back({"Load of a pattern of code " + std::to_string(damaged),
                            [&ocr, damagedPath] { ocr.Load(damagedPath); }, EError_BadFileFormat});
    }
    ExpectRefusals(refusals);
    EXPECT_EQ(ocr.GetNumPatterns(), 0);
    ocr.Load(path);
    EXPECT_EQ(ocr.GetPatternCode(0), 'A');
}

} // namespace
} // namespace Veltrane::Testing
