#include "framework/Script.h"

#include "framework/ScriptGenerator.h"
#include "framework/formatters/ScriptLiterals.h"
#include "support/DecimalComma.h"
#include "support/Images.h"
#include "support/TemporaryFolder.h"
#include "support/replay/Replay.h"

#include <gmock/gmock.h>

namespace Veltrane::AbxVeraZizovi
{
namespace
{

using enum ScriptLanguage;
using enum ScriptPane;
using testing::HasSubstr;
using testing::Not;

struct Texts
{
    ScriptLanguage language;
    const char* declarations;
    const char* operations;
};

TEST(Script, StartsWithItsHeaderAndAnAngleUnitOtherThanDegrees)
{
    const Texts headers[] = {
        {Cpp,
         "// This section contains the variable declarations\n\n#include \"Ambrix_1_2.h\"\n"
         "using namespace Veltrane::Ambrix_1_2;\n\n",
         "// This section contains the operations code\n\ntry\n{\n    Zarn::SetAngleUnit(EAngleUnit_Radians);\n}\n"
         "catch(const EException&)\n{\n  // Insert exception handling code here\n}\n"},
        {CSharp, "// This section contains the variable declarations\n\nusing Veltrane.Ambrix_1_2;\n\n",
         "// This section contains the operations code\n\ntry\n{\n    Zarn.AngleUnit = EAngleUnit.Radians;\n}\n"
         "catch(EException)\n{\n  // Insert exception handling code here\n}\n"},
        {VisualBasic,
         "' This section contains the variable declarations\n\nOption Explicit\nOption Base 0\n\n"
         "Dim Zarn As New Zarn ' Zarn instance\n",
         "' This section contains the operations code\n\nOn Error GoTo Failure\n"
         "    Zarn.AngleUnit = EAngleUnit_Radians\n\n\nOn Error GoTo 0\n\nFailure:\n"
         "  ' Insert error handling code here.\n  ' MsgBox \"Error: \" & Err.Description\n"}};
    for (const Texts& header : headers)
    {
        EXPECT_THAT(Script(header.language).GetText(Operations), Not(HasSubstr("Angle")));

        const Ambrix::AngleUnitPelk radians(Ambrix::EAngleUnit_Radians);
        const Script script(header.language);
        EXPECT_EQ(script.GetText(Declarations), header.declarations);
        EXPECT_EQ(script.GetText(Operations), header.operations);
        EXPECT_FALSE(script.IsModified());
    }
}

void RecordOneOfEach()
{
    for (int twice = 0; twice < 2; ++twice)
    {
        ScriptGenerator::DeclareInstance("EMatcher", "m");
        ScriptGenerator::DeclareInstance("EPoint", "p", false);
        ScriptGenerator::DeclareInstance("EHitAndMissKernel", "k(1,2)");
        ScriptGenerator::DeclareInstanceVector("EQRCode", "codes");
        ScriptGenerator::DeclareUIntVariable("classes", "Classes");
        ScriptGenerator::DeclareTypedArray("a");
    }
    ScriptGenerator::FillVector("a", {"1", "EOCRClass_Digit"});
    ScriptGenerator::EmitAssignEnum("classes", "EOCRClass_5 + EOCRClass__6");
    ScriptGenerator::EmitGetProperty("p", "g", "MeasuredPoint");
    ScriptGenerator::EmitSetProperty("f.GetPattern()", "Center", Arg::Point(120, 85.5f));
    ScriptGenerator::EmitMethodCall("g", "Measure");
    ScriptGenerator::EmitMethodCall("m", "Read", {Arg::Address(" - Roi1"), Arg::Address(""), Arg::Output("n")}, "r");
    ScriptGenerator::EmitMethodCallPerLanguage("", WithBasicName("ZarnImage::Oper", "ZarnImage::OperPixel"),
                                               {Arg::Pixel("EC24(1, 2, 3)"), Arg::Pixel("low::EBW8(9)")}, "", "Fill");
    ScriptGenerator::EmitMethodCallPerLanguage("m", {{Cpp, "Only"}}, {Arg::Dereference("i")});
    ScriptGenerator::EmitLoad("m", "a::b\\c");
}

TEST(Script, WritesEveryKindOfStepInEachLanguageAndDeclaresNamesOnce)
{
    const Script cpp(Cpp), cSharp(CSharp), basic(VisualBasic);
    RecordOneOfEach();

    EXPECT_THAT(cpp.GetText(Declarations), testing::EndsWith(R"(

EMatcher m; // EMatcher instance
EPoint p; // EPoint instance
EHitAndMissKernel k(1,2); // EHitAndMissKernel instance
vector<EQRCode> codes; // EQRCode instances
unsigned int classes; // Classes
vector<unsigned int> a;
)"));
    EXPECT_THAT(cpp.GetText(Operations), HasSubstr(R"({
    a.clear();
    a.push_back(1);
    a.push_back(EOCRClass_Digit);
    classes = EOCRClass_5 + EOCRClass__6;
    p = g.GetMeasuredPoint();
    f.GetPattern().SetCenter(EPoint(120.00,85.50));
    g.Measure();
    r = m.Read(&Roi1, NULL, n);
  // Fill
    ZarnImage::Oper(EC24(1, 2, 3), EBW8(9));
    m.Only(*i);
    m.Load("a::b\\c");
}
catch)"));

    EXPECT_THAT(cSharp.GetText(Declarations), testing::EndsWith(R"(

EMatcher m = new EMatcher(); // EMatcher instance
EPoint p = null; // EPoint instance
EHitAndMissKernel k = new EHitAndMissKernel(1,2); // EHitAndMissKernel instance
EQRCode[] codes; // EQRCode instances
uint classes; // Classes
uint[] a;
)"));
    EXPECT_THAT(cSharp.GetText(Operations), HasSubstr(R"({
    a = new uint[]{1, EOCRClass.Digit};
    classes = EOCRClass._5 + EOCRClass._6;
    p = g.MeasuredPoint;
    f.Pattern().Center = new EPoint(120.00f,85.50f);
    g.Measure();
    r = m.Read(Roi1, null, ref n);
  // Fill
    ZarnImage.Oper(new EC24(1, 2, 3), new EBW8(9));
    m.Load("a::b\\c");
}
catch)"));

    EXPECT_TRUE(Testing::ParsesAsCSharp(cSharp.GetText()));
    EXPECT_FALSE(Testing::ParsesAsCSharp(cSharp.GetText() + "classes = EOCRClass.5;"));

    EXPECT_THAT(basic.GetText(Declarations), testing::EndsWith(R"(

Dim m As New EMatcher ' EMatcher instance
Dim p As New EPoint ' EPoint instance
Dim k As New EHitAndMissKernel(1,2) ' EHitAndMissKernel instance
Dim codes() As EQRCode ' EQRCode instances
Dim classes As Long ' Classes
Dim a() As Long
Dim pixelEC24 As EC24
Dim low As EBW8
Dim ZarnImageInstance As New ZarnImage ' ZarnImage instance
)"));
    EXPECT_THAT(basic.GetText(Operations), HasSubstr(R"(Failure
    ReDim a(2) As Long
    a(0) = 1
    a(1) = EOCRClass_Digit
    classes = EOCRClass_5 + EOCRClass__6
    p = g.MeasuredPoint
    Set f.Pattern().Center = New EPoint(120.00,85.50)
    g.Measure )"
                                                     R"(
    Set r = m.Read(Roi1, Null, n)
    pixelEC24.C0 = 1
    pixelEC24.C1 =  2
    pixelEC24.C2 =  3
    low.Value = 9
  ' Fill
    ZarnImageInstance.OperPixel pixelEC24, low
    m.Load "a::b\c"


On Error GoTo 0)"));
}

TEST(Script, LiteralsKeepTheirValueAndCannotBeBrokenOutOf)
{
    const struct
    {
        ScriptArgument argument;
        const char *cpp, *cSharp, *basic;
    } cases[] = {{true, "true", "true", "True"},
                 {Arg::IntegerBool(false), "FALSE", "false", "False"},
                 {-7, "-7", "-7", "-7"},
                 {1.5f, "1.50f", "1.50f", "1.50"},
                 {0.001f, "0.001f", "0.001f", "0.001"},
                 {0.6671875f, "0.6671875f", "0.6671875f", "0.6671875"},
                 {-INFINITY, "-INFINITY", "float.NegativeInfinity", "Single.NegativeInfinity"},
                 {Arg::Char('A'), "'A'", "'A'", "Asc(\"A\")"},
                 {Arg::Char('\''), R"('\'')", R"('\'')", "Asc(\"'\")"},
                 {Arg::Char('\\'), R"('\\')", R"('\\')", R"(Asc("\"))"},
                 {Arg::Char('"'), "'\"'", "'\"'", R"(Asc(""""))"},
                 {Arg::Char('\xE9'), R"('\351')", R"('\u00E9')", "233"},
                 {Arg::Name("A::B"), "A::B", "A.B", "A::B"},
                 {Arg::Enum("EDragHandle_Edge_x | A__B"), "EDragHandle_Edge_x | A__B", "EDragHandle.Edge_x | A._B",
                  "EDragHandle_Edge_x | A__B"},
                 {Arg::Path("a\"\\\n\r1"), R"("a\"\\\n\0151")", R"("a\"\\\n\u000D1")",
                  R"("a""\" & ChrW(10) & "" & ChrW(13) & "1")"},
                 {Arg::Path("é\u2028"), "\"é\u2028\"", "\"é\\u2028\"", R"("é" & ChrW(8232) & "")"}};
    for (const auto& expected : cases)
    {
        EXPECT_EQ(FormatArgumentLiteral(Cpp, expected.argument), expected.cpp);
        EXPECT_EQ(FormatArgumentLiteral(CSharp, expected.argument), expected.cSharp);
        EXPECT_EQ(FormatArgumentLiteral(VisualBasic, expected.argument), expected.basic);
    }
    EXPECT_EQ(FormatColourThreshold(Cpp, {1, 2, 3}), "EC24(3, 2 ,1)");
}

TEST(Script, ReplaysToThePixelsAndTheFileOfItsValuesAndNoOthers)
{
    const Testing::TemporaryFolder folder;
    const std::string path = folder.File("a \"b\\c\nd.png");
    const Script script;
    ScriptGenerator::DeclareInstance("EImageBW8", "image");
    ScriptGenerator::EmitMethodCall("image", "SetSize", {3, 2});
    ScriptGenerator::EmitMethodCall(
        "", "ZarnImage::Oper",
        {Arg::Enum("EArithmeticLogicOperation_Copy"), Arg::Pixel("EBW8(200)"), Arg::Address("image")});
    ScriptGenerator::EmitMethodCall("", "ZarnImage::GainOffset",
                                    {Arg::Address("image"), Arg::Address("image"), 0.6671875f, 0.f});
    ScriptGenerator::EmitSave("image", path);

    const auto uniform = [](int level) { return Testing::MakeImage(3, 2, [=](int, int) { return level; }); };
    const Testing::Replay replay(script.GetText(), "Keep(image); Print(image.GetWidth());");
    ASSERT_TRUE(replay.Succeeded());
    EXPECT_TRUE(replay.KeptImageIs(0, uniform(133)));
    EXPECT_FALSE(replay.KeptImageIs(0, uniform(134))); // a gain of 0.67
    EXPECT_EQ(replay.Numbers(), std::vector<double>{3});
    Ambrix::EImageBW8 saved;
    saved.Load(path);
    EXPECT_TRUE(Testing::SamePixels(saved, uniform(133)));

    ScriptGenerator::EmitLoad("image", folder.File("missing.png"));
    EXPECT_FALSE(Testing::Replay(script.GetText()).Succeeded());
}

TEST(Script, NumbersKeepTheirPointUnderADecimalCommaLocale)
{
    const Testing::DecimalComma locale;
    if (!locale.IsInForce())
        GTEST_SKIP() << "no locale sources are installed";
    EXPECT_EQ(FormatArgumentLiteral(Cpp, Arg::Point(1234.5f, 0.6671875f)), "EPoint(1234.50,0.6671875)");
}

TEST(Script, ClearingOrAnotherLanguageDiscardsItAndForgetsTheNames)
{
    Script script;
    const auto declare = [] { ScriptGenerator::DeclareIntVariable("count"); };
    declare();
    script.SetLanguage(Cpp);
    EXPECT_TRUE(script.IsModified());

    script.Clear();
    EXPECT_THAT(script.GetText(Declarations), Not(HasSubstr("count")));
    declare();
    EXPECT_THAT(script.GetText(Declarations), HasSubstr("\nint count;\n"));

    script.SetLanguage(VisualBasic);
    declare();
    EXPECT_EQ(script.GetTitle(), "Visual Basic Script");
    EXPECT_THAT(script.GetText(Declarations), testing::EndsWith("Option Base 0\n\nDim count As Long\n"));
}

TEST(Script, APostponedStepPrecedesTheNextOneThatIsRecorded)
{
    const Script script;
    int roi = 0;
    for (int x : {1, 2})
        ScriptGenerator::Postpone(&roi, [x] { ScriptGenerator::EmitMethodCall("roi", "Move", {x}); });
    {
        const NoRecordingPelk silence;
        ScriptGenerator::EmitMethodCall("", "Hidden");
    }
    ScriptGenerator::EmitMethodCall("", "First");
    ScriptGenerator::EmitMethodCall("", "Second");
    EXPECT_THAT(script.GetText(Operations), HasSubstr("{\n    roi.Move(2);\n    First();\n    Second();\n}"));
}

// A read made again at once shows what the script has: it is written once, unless a step came between, recorded or
// not, a step waits to be recorded before it, or the script was cleared.
TEST(Script, AStepIsARepeatOnlyWhileTheScriptEndsWithIt)
{
    Script script;
    LastStep last;
    ScriptGenerator::DeclareInstance("EQRCodeReader", "qr");
    const auto read = [&](const char* field) {
        if (last.Repeats("qr", field))
            return false;
        ScriptGenerator::EmitMethodCall("qr", "Read", {});
        last.Recorded(field);
        return true;
    };
    EXPECT_TRUE(read("image"));
    EXPECT_FALSE(read("image"));
    EXPECT_TRUE(read("roi")); // another field

    ScriptGenerator::EmitMethodCall("", "ZarnImage::Oper", {});
    EXPECT_TRUE(read("roi"));
    {
        const NoRecordingPelk silence; // the image may change while nothing is recorded
        ScriptGenerator::EmitMethodCall("", "ZarnImage::Oper", {});
    }
    EXPECT_TRUE(read("roi"));

    int roi = 0;
    ScriptGenerator::Postpone(&roi, [] { ScriptGenerator::EmitMethodCall("roi", "SetPlacement", {1}); });
    EXPECT_TRUE(read("roi"));
    EXPECT_THAT(script.GetText(Operations), HasSubstr("roi.SetPlacement(1);\n    qr.Read();\n"));

    script.Clear();
    EXPECT_TRUE(read("roi"));
}

TEST(Script, StylesQuotesAndCommentsWithoutChangingTheText)
{
    using enum ScriptStyle;
    const Script script;
    ScriptGenerator::EmitLoad("m", "/*\"catch(const EException&)");
    ScriptGenerator::EmitAssign("c", "/* quote */ '\"'");

    EXPECT_EQ(script.GetLines(Declarations)[2], (ScriptLine{{"#include ", Directive}, {"\"Ambrix_1_2.h\"", Code}}));
    EXPECT_EQ(script.GetLines(Operations)[4],
              (ScriptLine{{"    m.Load(", Code}, {"\"/*\\\"catch(const EException&)\"", Quoted}, {");", Code}}));
    EXPECT_EQ(script.GetLines(Operations)[5],
              (ScriptLine{{"    c = ", Code}, {"/* quote */", Comment}, {" '", Code}, {"\"';", Quoted}}));
}

} // namespace
} // namespace Veltrane::AbxVeraZizovi
