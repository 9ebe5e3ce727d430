#include "documents/lists/DisplayHelpers.h"
#include "documents/lists/ImageListManager.h"
#include "documents/lists/VectorListManager.h"
#include "framework/Script.h"
#include "settings/OptionManager.h"
#include "settings/Settings.h"
#include "support/Images.h"
#include "support/replay/Replay.h"

#include <gmock/gmock.h>
#include <wx/init.h>

namespace Veltrane::AbxVeraZizovi
{
namespace
{

using namespace Ambrix;
using namespace Testing;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;
using testing::ThrowsMessage;

class NamedLists : public testing::Test, public IObserver
{
protected:
    NamedLists()
    {
        setenv("XDG_CONFIG_HOME", folder.Path().c_str(), true);
        ImageListManager::AddObserver(this);
        VectorListManager::AddObserver(this);
    }

    ~NamedLists() override
    {
        ImageListManager::Release();
        VectorListManager::Release();
        OptionManager::Release();
    }

    void OnNotify(Broadcaster*, EventCode code, const std::string& text) override
    {
        events.push_back(ToString(static_cast<int>(code)) + " " + text);
    }

    std::string WriteImage(const char* name, unsigned seed)
    {
        RandomImage(40, 32, seed).Save(folder.File(name));
        return folder.File(name);
    }

    wxInitializer settingsSupport;
    TemporaryFolder folder;
    StringList events;
};

TEST_F(NamedLists, ANewImageIsRecordedWithItsSizeAndABlackFill)
{
    const Script cpp, basic(ScriptLanguage::VisualBasic);
    ImageListManager::CreateImage({"EBW8Image1", ImageType::BW8, 512, 512});
    ImageGroup& colour = ImageListManager::CreateImage({"Colour", ImageType::C24, 3, 2});
    FillRandom(*colour.GetImage(), 1);
    colour.SetSize(3, 2);

    EXPECT_TRUE(SamePixels(*colour.GetImage(), EImageC24(3, 2)));
    EXPECT_THAT(events, ElementsAre("3 EBW8Image1", "3 Colour"));
    EXPECT_THAT(cpp.GetText(),
                HasSubstr("{\n    EBW8Image1.SetSize(512, 512);\n  // Make image black\n"
                          "    ZarnImage::Oper(EArithmeticLogicOperation_Copy, EBW8(0), &EBW8Image1);\n"));
    EXPECT_THAT(basic.GetText(),
                HasSubstr("    pixelEBW8.Value = 0\n  ' Make image black\n"
                          "    ZarnImageInstance.OperPixel EArithmeticLogicOperation_Copy, pixelEBW8, EBW8Image1\n"));
    const std::string declarations = basic.GetText(ScriptPane::Declarations);
    EXPECT_THAT(declarations, HasSubstr("\nDim ZarnImageInstance As New ZarnImage ' ZarnImage instance\n"));
    EXPECT_EQ(declarations.find("Dim ZarnImageInstance"), declarations.rfind("Dim ZarnImageInstance")); // two fills
}

TEST_F(NamedLists, WhatCannotBeCreatedLeavesNoEntryAndNoScriptLine)
{
    ImageListManager::CreateImage({"Taken", ImageType::BW8, 1, 1});
    VectorListManager::CreateVector({"Peaks", VectorType::Peak});
    WriteFile(folder.File("cut.png"), ReadFile(WriteImage("whole.png", 1)).substr(0, 60));
    const Script script;

    const std::pair<std::function<void()>, const char*> failures[] = {
        {[] {
             ImageListManager::CreateImage({"Taken", ImageType::C24, 1, 1});
         },
         "An image with the same name"},
        {[] {
             ImageListManager::CreateImage({"A", ImageType::BW8, 1, {}});
         },
         "Unable to create image!"},
        {[] {
             ImageListManager::CreateImage({"A", ImageType{3}, 1, 1});
         },
         "Unable to create image!"},
        {[] {
             ImageListManager::CreateImage({"A", ImageType::BW8, 1 << 20, 1 << 20});
         },
         "Could not allocate image!\n\n"},
        {[&] { ImageListManager::CreateImageFromFiles("A", {folder.File("no.png")}); }, "Unable to load image!\n\n"},
        {[&] { ImageListManager::CreateImageFromFiles("A", {folder.File("cut.png")}); }, "Unable to load image!\n\n"},
        {[] { ImageListManager::SetImageFiles("A", {"a.png"}); }, "The image group does not exist!"},
        {[] {
             VectorListManager::CreateVector({"Peaks", VectorType::BW8});
         },
         "An vector with the same name"},
        {[] {
             VectorListManager::CreateVector({"", VectorType::BW8});
         },
         "Unable to create vector!"}};
    for (const auto& [attempt, message] : failures)
        EXPECT_THAT(attempt, ThrowsMessage<VeraZizoviException>(StartsWith(message)));

    EXPECT_FALSE(script.IsModified());
    EXPECT_THAT(ImageListManager::ListImages(ImageTypes::All()), ElementsAre("Taken"));
    EXPECT_THAT(VectorListManager::ListVectors({VectorType::Peak, VectorType::BW8}), ElementsAre("Peaks"));
}

TEST_F(NamedLists, RoisAreListedUnderTheirImageAndFoundByTheirEntry)
{
    ImageListManager::CreateImage({"A", ImageType::C24, 8, 8});
    ImageGroup& group = ImageListManager::CreateImage({"B", ImageType::BW8, 8, 8});
    EROIBW8 outer(static_cast<EROIBW8*>(group.GetImage()), 0, 0, 4, 4), inner(&outer, 0, 0, 2, 2);
    outer.SetTitle("Outer");
    inner.SetTitle("Inner");

    EXPECT_THAT(ImageListManager::ListImages({ImageType::BW8}), ElementsAre("B", " - Outer", "  - Inner"));
    EXPECT_THAT(group.ListROINames("Inner"), ElementsAre("- Outer", " - Inner"));
    EXPECT_EQ(ImageListManager::FindImage("  - Inner"), &inner);
    EXPECT_EQ(ImageListManager::FindImage("- Outer"), nullptr);

    ImageListManager::RemoveImage(group.GetName());
    EXPECT_EQ(events.back(), "3 B");
    EXPECT_EQ(ImageListManager::GetImageType("Inner"), ImageType::None);
}

TEST_F(NamedLists, SteppingPassesABadFileWithoutNamingItAsTheImage)
{
    const StringList files = {WriteImage("a.png", 1), folder.File("missing.png"), WriteImage("c.png", 3)};
    ImageGroup& group = ImageListManager::CreateImageFromFiles("Image", files);
    group.AddObserver(this);

    EXPECT_THROW(group.LoadNextFile(), VeraZizoviException);
    EXPECT_EQ(group.GetImagePath(), files[0]);
    EXPECT_TRUE(SamePixels(*group.GetImage(), RandomImage(40, 32, 1)));

    group.LoadNextFile();
    group.LoadNextFile();
    EXPECT_TRUE(SamePixels(*group.GetImage(), RandomImage(40, 32, 3)));
    EXPECT_THAT(events, ElementsAre("3 Image", "4 " + files[2]));

    EXPECT_THROW(group.SaveAs(folder.File("no/folder.png")), VeraZizoviException);
    EXPECT_EQ(*group.GetCurrentFileName(), files[2]);
    group.SaveAs(folder.File("d.bmp"));
    EXPECT_EQ(*group.GetCurrentFileName(), folder.File("d.bmp"));
}

TEST_F(NamedLists, TheRecordedLoadsAndSavesWriteTheSameFilesWhateverTheirNames)
{
    WriteOption(Option::kJpeg2000Quality, "2");
    const Script cpp, cSharp(ScriptLanguage::CSharp);
    ImageGroup& group = ImageListManager::CreateImageFromFiles("Image", {WriteImage("a\");\\\n.png", 1)});
    std::map<std::string, std::string> written;
    for (const char* name : {"b'.JPG", "c.jp2", "d.bmp"})
    {
        group.SaveAs(folder.File(name));
        written[folder.File(name)] = ReadFile(folder.File(name));
        std::filesystem::remove(folder.File(name));
    }
    EXPECT_THAT(cpp.GetText(), testing::AllOf(HasSubstr(".JPG\", 75);"), HasSubstr(".jp2\", 2);")));

    const Replay replay(cpp.GetText(), "Keep(Image); Print(Image.GetWidth(), \"wide\");");
    ASSERT_TRUE(replay.Succeeded());
    EXPECT_TRUE(replay.KeptImageIs(0, *group.GetImage()));
    EXPECT_FALSE(replay.KeptImageIs(0, RandomImage(40, 32, 2)));
    EXPECT_EQ(replay.Output(), "40\nwide\n");
    for (const auto& [path, bytes] : written)
        EXPECT_EQ(ReadFile(path), bytes) << path;
    EXPECT_TRUE(ParsesAsCSharp(cSharp.GetText()));
}

struct Overlay : IDrawable
{
    int GetCursor(int, int) override { return cursor; }
    void SelectZone(const SelectionZone& zone) override { zones.push_back(zone); }
    bool IsSelected() override { return selected; }
    bool AcceptsZoneSelection() override { return acceptsZones; }

    int cursor = 0;
    bool selected = false;
    bool acceptsZones = false;
    std::vector<SelectionZone> zones;
};

TEST_F(NamedLists, TheMouseReachesEveryOverlayOrTheLastSelectedOne)
{
    ImageGroup& group = ImageListManager::CreateImage({"Image", ImageType::BW8, 16, 16});
    Overlay picker, passive;
    picker.cursor = 8;
    picker.acceptsZones = true;
    group.AddDrawable(&picker);
    group.AddDrawable(&passive);

    const auto mouser = group.GetMouser(10, 10);
    mouser->ButtonDown(10, 10);
    mouser->ButtonUp(4, 6);
    EXPECT_THAT(picker.zones, ElementsAre(SelectionZone{10, 10, -6, -4}));
    EXPECT_TRUE(passive.zones.empty());
    EXPECT_EQ(group.GetCursor(0, 0), 8);

    picker.selected = passive.selected = true;
    EXPECT_EQ(group.GetCursor(0, 0), 0);
    EXPECT_FALSE(group.GetMouser(0, 0));
}

TEST(DisplayHelpers, RoundSaturateAndShuffleTheSameWayEverywhere)
{
    EXPECT_EQ(ScaleToView(3, 1.5f), 5);
    EXPECT_EQ(ScaleToView(3, 1.5f, true), 4);
    EXPECT_EQ(ScaleToImage(5, 2), 3);
    EXPECT_EQ(AddSaturated({200, 10, 0}, {100, 10, 0}), EC24(255, 20, 0));
    EXPECT_EQ(SubtractSaturated({10, 10, 10}, {20, 5, 10}), EC24(0, 5, 0));

    // The generator's first numbers are 38 and 7719, which bring the rainbow's entries 38 and 54 to the end.
    EXPECT_EQ(GetPaletteColour(511), (ERGBColor{0, 0, 203}));
    EXPECT_EQ(GetPaletteColour(512 + 510), (ERGBColor{0, 0, 235}));
    EXPECT_EQ(GetPaletteColour(511, false), (ERGBColor{255, 0, 0}));
}

} // namespace
} // namespace Veltrane::AbxVeraZizovi
