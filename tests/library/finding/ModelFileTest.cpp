#include "FinderFixtures.h"
#include "core/ESerializer.h"
#include "support/TemporaryFolder.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;

namespace
{

std::string BytesOf(EShape& shape)
{
    EMemorySerializer writer;
    shape.SerializeModelFile(writer);
    return writer.GetBytes();
}

void Read(EPatternFinder& finder, const std::string& bytes)
{
    EMemorySerializer reader(bytes);
    finder.SerializeModelFile(reader);
}

std::vector<float> ResultsOf(EPatternFinder& finder, const EROIBW8& scene)
{
    std::vector<float> numbers;
    for (const EFoundPattern& found : finder.Find(&scene))
        numbers.insert(numbers.end(), {found.Center.X, found.Center.Y, found.Angle, found.Scale, found.Score});
    return numbers;
}

/// A file of any version, put together field by field.
struct FileMaker
{
    int version = 16;
    int left = 3;
    int imageHeight = 64;
    int analysisMode = 2;
    int patternType = 0;
    int xExtent = 5;
    float regionImportance = 0;

    std::string Make() const
    {
        std::string bytes("\x45\x14\x10\x41\x00\x00\x04\x00", 8);
        const auto put = [&](auto... values) {
            (bytes.append(reinterpret_cast<const char*>(&values), sizeof values), ...);
        };
        const auto putIf = [&](bool condition, auto... values) { condition ? put(values...) : void(); };

        put(uint8_t(version));
        EPointShape shape;
        bytes += BytesOf(shape).substr(8);
        put(0.0f, 0.0f, left, 0, 64, 64, 0.0f, 0.25f, 1.0f, 0.0f, 1, 0, 1, 0.5f, 0.0f, 0, 8, 300);
        putIf(version < 6, 1, 1.0f, 1);

        const EImageBW8 image = RenderFigures(67, 64, {{35, 32}}, 0);
        const int rowLength = version < 6 ? 68 : version == 6 ? 72 : 69;
        put(2, 67, imageHeight);
        putIf(version > 6, rowLength);
        for (int y = 0; y < 64; ++y)
            bytes.append(reinterpret_cast<const char*>(image.PixelAt(0, y)), 67).append(rowLength - 67, 0);
        put(0);

        putIf(version >= 2 && version <= 5, INT32_MAX, std::array<int, 120>{}, 77, 77, 77, 77, 3, 3, 3, xExtent);
        putIf(version >= 3, analysisMode);
        putIf(version >= 4, 5.0, 6.0);
        putIf(version == 5, regionImportance);
        putIf(version >= 6, patternType, 0, 0);
        putIf(version > 6, 0);
        putIf(version >= 6, 0.0f, 9, 0);
        putIf(version >= 7, 4);
        putIf(version >= 8, 3, 3, 3, xExtent);
        putIf(version >= 9, uint8_t{1}, uint8_t{99});
        putIf(version >= 10, INT32_MAX, 77, 77, 77, 77);
        putIf(version >= 11, uint8_t{0});
        return bytes;
    }
};

TEST(FinderFile, ReloadsWithIdenticalResults)
{
    const TemporaryFolder folder;
    EImageBW8 scene = RenderFigures(220, 170, {{60, 70}, {150.3, 90, 8}});
    const EROIBW8 pattern(&scene, 20, 30, 80, 80);
    const EImageBW8 mask = MakeImage(80, 80, [](int x, int y) { return x + 2 * y + 15; });
    for (const PatternType type :
         {PatternType_ConsistentEdges, PatternType_ThinStructure, PatternType_ContrastingRegions})
    {
        for (const EImageBW8* dontCare : {&mask, static_cast<const EImageBW8*>(nullptr)})
        {
            EPatternFinder saved, loaded;
            saved.SetName("gear");
            saved.SetPatternType(type);
            saved.Learn(&pattern, dontCare);
            saved.SetLightBalance(0.1f);
            saved.SetAngleTolerance(12);
            saved.SetMaxInstances(2);
            saved.SetYSearchExtent(5);
            saved.Learn(&pattern, dontCare);
            saved.Save(folder.Path() / "model.FND");
            loaded.Load(folder.Path() / "model.FND");

            EXPECT_EQ(BytesOf(loaded).substr(0, 8), std::string("\x45\x14\x10\x41\x00\x00\x04\x00", 8));
            EXPECT_TRUE(BytesOf(loaded) == BytesOf(saved));
            EXPECT_FALSE(ResultsOf(saved, scene).empty());
            EXPECT_EQ(ResultsOf(loaded, scene), ResultsOf(saved, scene));
        }
    }
}

TEST(FinderFile, ReadsEveryVersion)
{
    const FigurePose pose{90.3, 70.6, 10};
    const EImageBW8 scene = RenderFigures(160, 140, {pose});
    for (const int version : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16})
    {
        SCOPED_TRACE(version);
        EPatternFinder finder;
        EMemorySerializer reader(FileMaker{version}.Make());
        finder.SerializeModelFile(reader);
        EXPECT_EQ(reader.GetBytesLeft(), 0u);
        EXPECT_EQ(finder.GetXSearchExtent(), version == 1 || version == 6 || version == 7 ? 3 : 5);
        EXPECT_EQ(finder.GetLocalSearchMode(), version >= 10 ? LocalSearchMode_Custom : LocalSearchMode_Basic);
        EXPECT_EQ(finder.GetFindExtension(), version >= 7 ? 4 : 0);
        EXPECT_EQ(finder.GetAutoTransitionThickness(), version >= 9);
        EXPECT_EQ(finder.GetForcedThreshold(), version >= 9 ? 99u : 0u);
        ExpectFound(finder, scene, pose, {0.35, 0.92, 1});
    }

    EPatternFinder finder;
    Read(finder, FileMaker{.version = 4, .analysisMode = 1}.Make());
    EXPECT_EQ(finder.GetPatternType(), PatternType_ThinStructure);
    EXPECT_EQ(finder.GetThinStructureMode(), ThinStructureMode_Bright);
    Read(finder, FileMaker{.version = 5, .regionImportance = 1}.Make());
    EXPECT_EQ(finder.GetPatternType(), PatternType_ContrastingRegions);
}

TEST(FinderFile, ABadFileChangesNothing)
{
    const EImageBW8 pattern = SquarePattern(), scene = RenderFigures(160, 140, {{80, 70}}, 3, IsInSquare);
    EPatternFinder finder, other;
    EXPECT_ERROR(BytesOf(finder), EError_NoPatternLearnt);
    finder.Learn(&pattern);
    const std::vector<float> results = ResultsOf(finder, scene);
    const std::string before = BytesOf(finder);

    EPointShape daughter;
    daughter.Attach(&other);
    Read(other, FileMaker().Make());
    other.SetName("other");
    other.SetCenterXY(5, 6);
    const std::string good = BytesOf(other);
    for (size_t length = 0; length < good.size(); length += length < 300 || length + 150 > good.size() ? 1 : 97)
        EXPECT_NE(ErrorOf([&] { Read(finder, good.substr(0, length)); }), EError_Ok) << length;

    for (const FileMaker& bad : {FileMaker{.left = 4},
                                 {.left = -1},
                                 {.imageHeight = 1 << 30},
                                 {.patternType = 3},
                                 {.xExtent = 0},
                                 {.version = 5, .xExtent = -1}})
        EXPECT_ERROR(Read(finder, bad.Make()), EError_BadFileFormat);
    EXPECT_ERROR(Read(finder, FileMaker{17}.Make()), EError_UnsupportedFileVersion);
    EXPECT_ERROR(Read(finder, BytesOf(daughter)), EError_RootShapeTypeMismatch);

    other.SetMinFeaturePoints(5000);
    EXPECT_ERROR(Read(finder, BytesOf(other)), EError_NotEnoughFeaturePoints);

    EXPECT_TRUE(BytesOf(finder) == before);
    EXPECT_EQ(ResultsOf(finder, scene), results);

    Read(finder, good);
    EXPECT_EQ(finder.GetName(), "other");
    EXPECT_EQ(finder.GetNumDaughters(), 1);
}

} // namespace
