#include "barcode/EBarCode.h"
#include "blob/Blob.h"
#include "core/Zarn.h"
#include "core/drawing/ImageDC.h"
#include "finding/EPatternFinder.h"
#include "gauging/ECircleGauge.h"
#include "gauging/ELineGauge.h"
#include "imaging/filters/Convolution.h"
#include "imaging/morphology/Morphology.h"
#include "imaging/point/GreyLevels.h"
#include "imaging/point/Thresholds.h"
#include "matching/EMatcher.h"
#include "matrixcode/EMatrixCodeReader.h"
#include "ocr/EOCR.h"
#include "ocr/verification/EOCV.h"
#include "qrcode/QRCode.h"
#include "shapes/EWorldShape.h"
#include "support/Images.h"
#include "support/MatchScene.h"
#include "support/TemporaryFolder.h"
#include "support/TextRenderer.h"
#include "support/fonts/FontText.h"
#include "support/symbols/SymbolRenderer.h"
#include "support/symbols/TestEncoders.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <thread>

// Eight threads, each with images, tools and settings of its own, must give what one thread alone gives, to the bit.
// Under the thread sanitizer (the tsan preset) the same test shows any state that the threads share unguarded.

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;

namespace
{

constexpr int kThreads = 8;

/// Everything a chain measured, as text: numbers in hexadecimal floating point, so that equal text is equal bits.
class Record
{
public:
    void Add(const char* what, double value)
    {
        char text[64];
        std::snprintf(text, sizeof text, " %a", value);
        m_text += what;
        m_text += text;
        m_text += '\n';
    }

    void Add(const char* what, const std::string& value) { m_text += std::string(what) + " \"" + value + "\"\n"; }

    void AddPixels(const char* what, const EROIBW8& image)
    {
        uint64_t sum = 1469598103934665603u; // FNV-1a
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                sum = (sum ^ image.GetPixel(x, y).Value) * 1099511628211u;
        Add(what, std::to_string(sum));
    }

    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

/// A disc on a plate, bright on dark, with a little noise.
EImageBW8 Workpiece(unsigned seed)
{
    EImageBW8 noise = RandomImage<EBW8>(240, 200, seed);
    return MakeImage<EBW8>(240, 200, [&](int x, int y) {
        const double dx = x + 0.5 - 120.3, dy = y + 0.5 - 96.6;
        const int level = dx * dx + dy * dy < 60.0 * 60.0 ? 200 : y > 170 ? 150 : 50;
        return level + noise.GetPixel(x, y).Value % 7;
    });
}

void PointAndFilters(Record& record, const EImageBW8& scene)
{
    EImageBW8 brighter(scene.GetWidth(), scene.GetHeight()), smooth(brighter), median(brighter), eroded(brighter),
        binary(brighter);
    ZarnImage::GainOffset(&scene, &brighter, 1.3f, -12.5f);
    ZarnImage::ConvolGaussian(&brighter, &smooth, 2);
    ZarnImage::Median(&smooth, &median);
    ZarnImage::ErodeBox(&median, &eroded, 2);
    ZarnImage::Threshold(&eroded, &binary, 128);
    record.AddPixels("gain offset", brighter);
    record.AddPixels("gaussian", smooth);
    record.AddPixels("median", median);
    record.AddPixels("erode", eroded);
    record.AddPixels("threshold", binary);

    // ROIs come and go in the images of every thread.
    for (int left = 0; left < 40; left += 8)
    {
        const EROIBW8 from(&smooth, left, 10, 120, 90);
        EROIBW8 to(&brighter, 100 - left, 90, 120, 90);
        ZarnImage::GainOffset(&from, &to, 0.5f, 40);
    }
    record.AddPixels("in ROIs", brighter);
}

void Blobs(Record& record, const EImageBW8& scene)
{
    EImageEncoder encoder;
    encoder.GetGrayscaleSingleThresholdSegmenter().SetAbsoluteThreshold(128);
    ECodedImage2 coded;
    encoder.Encode(scene, coded);
    EObjectSelection selection;
    selection.AddObjects(coded);
    selection.Sort(EFeature_Area);
    record.Add("objects", selection.GetElementCount());
    for (uint32_t i = 0; i < selection.GetElementCount(); ++i)
    {
        const ECodedElement& element = *selection.GetElement(i);
        record.Add("area", double(element.Area()));
        record.Add("centre x", element.GravityCenterX());
        record.Add("centre y", element.GravityCenterY());
    }

    ECodedImage classic;
    classic.SetThreshold(127);
    classic.BuildObjects(&scene);
    classic.AnalyseObjects(Feature_Area, Feature_GravityCenterX, Feature_GravityCenterY);
    record.Add("classic objects", classic.ObjectCount());
}

void Gauges(Record& record, const EImageBW8& scene)
{
    EWorldShape world;
    world.SetSensorSize(scene.GetWidth(), scene.GetHeight());
    ECircleGauge circle;
    circle.SetCircle(ECircle(EPoint(120, 97), 120));
    circle.SetTransitionType(ETransitionType_Bw);
    circle.Attach(&world);
    ELineGauge line;
    line.SetLine(ELine(EPoint(40, 170), EPoint(200, 170)));
    line.SetTolerance(6);
    line.Attach(&world);
    world.Process(&scene);
    const ECircle found = circle.GetMeasuredCircle();
    record.Add("circle x", found.GetCenter().X);
    record.Add("circle y", found.GetCenter().Y);
    record.Add("circle radius", found.GetRadius());
    const ELine edge = line.GetMeasuredLine();
    record.Add("line y", edge.Y);
    record.Add("line angle", edge.GetAngle());

    // The results drawn on a copy of the scene, and the gauges through a model file.
    EImageBW8 drawn(scene.GetWidth(), scene.GetHeight());
    ZarnImage::GainOffset(&scene, &drawn);
    auto context = Zarn::CreateImageDC(&drawn);
    circle.DrawOnDC(*context, EDrawingMode_Actual);
    line.DrawOnDC(*context, EDrawingMode_Actual);
    Zarn::ReleaseImageDC(&drawn, std::move(context));
    record.AddPixels("drawn", drawn);

    const TemporaryFolder folder;
    world.Save(folder.File("gauges.GGE"));
    EWorldShape loaded;
    loaded.Load(folder.File("gauges.GGE"));
    loaded.Process(&scene);
    for (EShape* daughter : loaded.GetDaughters())
        if (const auto* gauge = dynamic_cast<const ECircleGauge*>(daughter))
            record.Add("loaded circle radius", gauge->GetMeasuredCircle().GetRadius());
}

void Patterns(Record& record, float eighthTurn)
{
    const EImageBW8 pattern = RenderFigures(64, 64, {{}}, 0);
    const EImageBW8 scene = RenderFigures(260, 200, {{80.3, 70.6, 12}, {180, 130, -30, 1.1}});

    EMatcher matcher;
    matcher.SetMinAngle(-eighthTurn);
    matcher.SetMaxAngle(eighthTurn);
    matcher.SetMaxPositions(2);
    matcher.LearnPattern(&pattern);
    matcher.Match(&scene);
    record.Add("matches", matcher.GetNumPositions());
    for (uint32_t i = 0; i < matcher.GetNumPositions(); ++i)
    {
        const EMatchPosition found = matcher.GetPosition(i);
        record.Add("match x", found.CenterX);
        record.Add("match y", found.CenterY);
        record.Add("match angle", found.Angle);
        record.Add("match score", found.Score);
    }

    EPatternFinder finder;
    finder.Learn(&pattern);
    for (const EFoundPattern& found : finder.Find(&scene))
    {
        record.Add("found x", found.Center.X);
        record.Add("found y", found.Center.Y);
        record.Add("found angle", found.Angle);
        record.Add("found score", found.Score);
    }
}

void Codes(Record& record)
{
    const ModulePattern bars = EncodeWithZint(BARCODE_CODE128, "AMBRIX-0815");
    RenderedSymbol linear = RenderSymbol(bars, {.scale = 3, .rowHeight = 40, .angle = 4, .noise = 6, .margin = 40});
    EBarCode barCode;
    barCode.SetKnownLocation(true);
    const ImagePoint middle = linear.placement.Centre();
    barCode.SetRectangle({EPoint(middle.x, middle.y), 3.0f * bars.Columns() + 6, 40});
    std::string text;
    barCode.Read(&linear.image, text);
    record.Add("bar code", text);

    const RenderedSymbol matrix = RenderSymbol(EncodeDataMatrix("Ambrix 42", 16, 16), {.angle = 21, .noise = 8});
    EMatrixCodeReader matrixReader;
    record.Add("matrix code", matrixReader.Read(&matrix.image).GetDecodedString());

    const RenderedSymbol qr = RenderSymbol(EncodeWithQrEncode({{QrMode::Byte, "threads"}}, {3, QrLevel::M}),
                                           {.scale = 4, .angle = 33, .noise = 8});
    EQRCodeReader qrReader;
    for (const EQRCode& code : qrReader.Read(qr.image))
    {
        std::string message;
        for (const EQRCodeDecodedStreamPart& part : code.GetDecodedStream().GetParts())
            message.append(part.GetData().begin(), part.GetData().end());
        record.Add("qr code", message);
        for (const EPoint& corner : code.GetGeometry().GetCorners())
            record.Add("qr corner", corner.X + corner.Y);
    }
}

void Print(Record& record)
{
    constexpr std::string_view alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const EImageBW8 font = RenderFontText(alphabet);
    EOCR ocr;
    ocr.BuildObjects(&font);
    ocr.FindAllChars(&font);
    for (int i = 0; i < ocr.GetNumChars(); ++i)
        ocr.LearnPattern(&font, i, alphabet[size_t(i)], EOCRClass_UpperCase | EOCRClass_Digit);
    TextOptions noisy;
    noisy.noise = 10;
    noisy.size = 40;
    const EImageBW8 line = RenderFontText("LOT 4711 B", noisy);
    record.Add("read", ocr.Recognize(&line, 32));
    for (int i = 0; i < ocr.GetNumChars(); ++i)
        record.Add("char error", ocr.GetFirstCharError(i));

    TextOptions print;
    print.x = 60;
    print.y = 60;
    print.width = 480;
    print.height = 130;
    const EImageBW8 pattern = RenderText("LOT 4711", print);
    EOCV ocv;
    ocv.SetInk(EOCVInk_Light);
    ocv.CreateTemplateObjects(&pattern);
    ocv.CreateTemplateChars();
    ocv.CreateTemplateTexts();
    ocv.Learn(&pattern);
    print.x += 3.4;
    print.angle = 2;
    print.noise = 8;
    const EImageBW8 inspected = RenderText("LOT 4711", print);
    ocv.Inspect(&inspected);
    record.Add("verified", ocv.IsPassed() ? "passed" : "failed");
    for (int i = 0; i < ocv.GetNumFoundTexts(); ++i)
    {
        record.Add("text x", ocv.GetFoundText(i).CenterX);
        record.Add("text angle", ocv.GetFoundText(i).Angle);
    }
}

void Files(Record& record, const EImageBW8& scene)
{
    const TemporaryFolder folder;
    const std::string path = folder.File("scene.png");
    scene.Save(path);
    EImageBW8 loaded;
    loaded.Load(path);
    record.AddPixels("loaded", loaded);
}

/// The chain of one thread. Odd variants work in radians, even ones in degrees, on other noise.
std::string Chain(int variant)
{
    Zarn::SetAngleUnit(variant % 2 ? EAngleUnit_Radians : EAngleUnit_Degrees);
    const EImageBW8 scene = Workpiece(unsigned(variant % 2) + 1);
    Record record;
    PointAndFilters(record, scene);
    Blobs(record, scene);
    Gauges(record, scene);
    Patterns(record, variant % 2 ? 0.785f : 45.f);
    Codes(record);
    Print(record);
    Files(record, scene);
    return record.Text();
}

TEST(Threads, EightThreadsGiveWhatOneThreadGives)
{
    // The threads run first, so that whatever the library sets up on first use is set up by several at once.
    std::string together[kThreads];
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&together, i] { together[i] = Chain(i); });
    for (std::thread& thread : threads)
        thread.join();

    std::string alone[2];
    std::thread([&] {
        alone[0] = Chain(0);
        alone[1] = Chain(1);
    }).join();
    ASSERT_NE(alone[0], alone[1]) << "the two variants differ in units and noise";
    for (const char* expected : {"bar code \"AMBRIX-0815", "matrix code \"Ambrix 42\"", "qr code \"threads\"",
                                 "read \"LOT4711B\"", "verified \"passed\"", "loaded circle radius"})
        EXPECT_NE(alone[0].find(expected), std::string::npos) << expected << " in\n" << alone[0];
    for (int i = 0; i < kThreads; ++i)
        EXPECT_EQ(together[i], alone[i % 2]) << "thread " << i;
}

// An image that several threads read may be attached to a selection of each: each selection listens to the image, so
// that it hears when the image goes, and they come and go at once.
TEST(Threads, SelectionsOfSeveralThreadsAttachOneImage)
{
    const EImageBW8 scene = Workpiece(1);
    std::vector<float> averages(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            EImageEncoder encoder;
            ECodedImage2 coded;
            encoder.Encode(scene, coded);
            for (int round = 0; round < 50; ++round)
            {
                EObjectSelection selection;
                selection.AddObjects(coded);
                selection.SetAttachedImage(&scene);
                EObjectSelection copy = selection;
                averages[i] = copy.GetFeatureAverage(EFeature_PixelGrayAverage);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 1; i < kThreads; ++i)
        EXPECT_EQ(averages[i], averages[0]) << "thread " << i;
}

} // namespace
