#include "core/ESerializer.h"
#include "shapes/Shapes.h"
#include "support/Images.h"
#include "support/Points.h"
#include "support/RecordingAdapter.h"
#include "support/TemporaryFolder.h"

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;

std::string Write(EShape& root, bool daughters = true)
{
    EMemorySerializer writer;
    root.SerializeModelFile(writer, daughters);
    return writer.GetBytes();
}

void Read(EShape& root, const std::string& bytes, bool daughters = true)
{
    EMemorySerializer reader(bytes);
    root.SerializeModelFile(reader, daughters);
    EXPECT_EQ(reader.GetBytesLeft(), 0u);
}

std::string Patched(std::string bytes, size_t offset, uint32_t word)
{
    return bytes.replace(offset, sizeof word, reinterpret_cast<const char*>(&word), sizeof word);
}

/// Three levels below a calibrated world, with every class and an empty position.
struct Model
{
    EWorldShape world;
    EFrameShape frame;
    ERectangleShape rectangle;
    EWedgeShape wedge;
    ECircleShape circle;
    ELineShape line;
    EPointShape point;

    Model()
    {
        world.SetResolution(10, -12);
        world.SetCenterXY(300, 200);
        world.SetPerspective(15, -10, 0.004f);
        world.SetDistortion(-3e-7f);
        world.SetCalibrationModes(0x7C);
        world.SetSize(30, 20);
        frame.Attach(&world);
        frame.SetAngle(30);
        frame.SetName("fixture");
        rectangle.Attach(&frame);
        rectangle.SetNumRows(2);
        rectangle.SetIndexed(3);
        wedge.Attach(&rectangle, 0);
        wedge.SetWedge(EWedge({1, 2}, 8, 3, 10, -100));
        circle.Attach(&rectangle, 2);
        line.Attach(&frame);
        point.Attach(&world);
        world.SetDragable(true, true);
        world.SetResizable(true, true);
        world.SetDraggingMode(EDraggingMode_Edges, true);
    }
};

std::vector<std::string> Drawing(EShape& root)
{
    RecordingAdapter adapter;
    root.Draw(&adapter, EDrawingMode_Nominal, true);
    return adapter.calls;
}

TEST(ModelFile, ALineIsStoredFieldByField)
{
    ELineShape line;
    const std::string expected("\x45\x15\x10\x40"
                               "\x08\0\0\0"
                               "\x10\x10\x10\x10"
                               "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x80\x3F\0\0\x48\x42"
                               "\x10\0\0\0\0\0\0\0\0\x05\xC4\x01\0\0\0\0\0",
                               49);
    EXPECT_EQ(Write(line), expected);
}

TEST(ModelFile, ATreeComesBackAsItWasSaved)
{
    const TemporaryFolder folder;
    Model model;
    model.world.Save(folder.File("model.CAL"));

    EWorldShape loaded;
    loaded.SetName("kept");
    loaded.SetZoom(4);
    loaded.Load(folder.File("model.CAL"), true);
    EXPECT_EQ(loaded.GetName(), "kept");
    EXPECT_FALSE(loaded.IsLibraryCreated());
    EXPECT_EQ(loaded.GetDaughter(0)->GetDaughter(0)->GetDaughter(1), nullptr);
    EXPECT_EQ(Drawing(loaded), Drawing(model.world));

    // Only the library-created bit of each of the six daughters differs.
    model.world.SetName("kept");
    const std::string before = Write(model.world), after = Write(loaded);
    ASSERT_EQ(after.size(), before.size());
    std::string differences;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            differences += static_cast<char>(before[i] ^ after[i]);
    EXPECT_EQ(differences, std::string(6, 0x20));

    EFrameShape own;
    Read(own, Write(*loaded.GetDaughter(0)));
    EXPECT_FALSE(own.IsLibraryCreated());
    loaded.Load(folder.File("model.CAL"), true);
    EXPECT_EQ(loaded.GetNumDaughters(), 4) << "reading appends";
}

TEST(ModelFile, DaughtersCanBeLeftOutOnEitherSide)
{
    Model model;
    for (const bool isWritten : {false, true})
    {
        EWorldShape loaded;
        Read(loaded, Write(model.world, isWritten), false);
        EXPECT_EQ(loaded.GetNumDaughters(), 0);
        EXPECT_EQ(loaded.GetSizeY(), 20);
    }
}

TEST(ModelFile, ReadingNeverTurnsIndexedDaughtersIntoAList)
{
    Model model;
    ERectangleShape plain;
    Read(model.rectangle, Write(plain));
    EXPECT_EQ(model.rectangle.GetDaughter(2), &model.circle);
    EXPECT_ERROR(Read(model.rectangle, Write(model.rectangle)), EError_ShapeAlreadyHasDaughters);
}

TEST(ModelFile, FaultsAreNamed)
{
    constexpr size_t kType = 4, kRecord = 8, kCount = 45, kDaughterType = 49;
    ELineShape line;
    EPointShape point;
    point.Attach(&line);
    const std::string good = Write(line);
    const std::string old = Patched(Patched(Patched(good, 0, MakeObjectHeader(21, 2)), kType, 3), kDaughterType, 2);

    std::string deep = good.substr(0, kDaughterType);
    for (int i = 0; i < 100000; ++i)
        deep += good.substr(kType, kDaughterType - kType);

    const std::pair<std::string, EError> cases[] = {
        {old, EError_Ok},
        {Patched(old, kType, 35), EError_RootShapeTypeMismatch},
        {Patched(old, kDaughterType, 34), EError_UnknownDaughterShapeType},
        {Patched(good, 0, 0x41101545), EError_BadFileFormat},
        {Patched(good, 0, MakeObjectHeader(33, 17)), EError_UnexpectedCircleGauge},
        {Patched(good, 0, MakeObjectHeader(99, 16)), EError_UnexpectedShapeType},
        {Patched(good, 0, MakeObjectHeader(0x20, 16)), EError_UnexpectedShapeType}, // a matcher file's header
        {Patched(good, 0, MakeObjectHeader(21, 17)), EError_UnsupportedModelFileVersion},
        {Patched(good, kType, 16), EError_RootShapeTypeMismatch},
        {Patched(good, kRecord, 0x10101011), EError_UnsupportedFileVersion},
        {Patched(good, kCount, 0x7FFFFFFF), EError_BadFileFormat},
        {Patched(good, kCount, 0xFFFFFFFF), EError_BadFileFormat},
        {Patched(good, kDaughterType, EShapeType_WorldShape), EError_UnknownDaughterShapeType},
        {deep, EError_BadFileFormat}};
    for (const auto& test : cases)
    {
        ELineShape target;
        EXPECT_ERROR(Read(target, test.first), test.second);
    }
}

TEST(ModelFile, ADamagedFileIsRefusedOrHarmlessAndLeavesNothingBehind)
{
    Model model;
    const std::string good = Write(model.world);
    const int numLoose = EWorldShape::GetDefault().GetNumDaughters();
    for (size_t position = 0; position < good.size(); ++position)
    {
        EWorldShape truncated, damaged;
        EXPECT_THROW(Read(truncated, good.substr(0, position)), EException) << position;

        std::string bytes = good;
        bytes[position] ^= 0x7F;
        ErrorOf([&] {
            EMemorySerializer reader(bytes);
            damaged.SerializeModelFile(reader);
            Drawing(damaged);
        });
    }
    EXPECT_EQ(EWorldShape::GetDefault().GetNumDaughters(), numLoose);

    const TemporaryFolder folder;
    WriteFile(folder.File("cut.CAL"), good.substr(0, good.size() - 1));
    EWorldShape world;
    const std::string before = Write(world);
    EXPECT_ERROR(world.Load(folder.File("cut.CAL")), EError_FileErrorWhileReading);
    EXPECT_EQ(Write(world), before);
}

TEST(ModelFile, AnOldWorldShapeHasAViewInPlaceOfItsAxes)
{
    Model model;
    std::string bytes = Write(model.world, false) + "pan.pan.";
    bytes[8] = 2;
    EWorldShape loaded;
    Read(loaded, bytes);
    EXPECT_EQ(loaded.GetSizeX(), 100);
    EXPECT_EQ(loaded.GetZoomX(), 1);
    EXPECT_EQ(loaded.GetRatio(), model.world.GetRatio());
}

} // namespace
} // namespace Veltrane::Testing
