#include "tools/codes/matrixcode/MatrixCodeReaderHandler.h"

#include "core/EException.h"
#include "core/ESerializer.h"
#include "framework/ScriptGenerator.h"
#include "framework/VeraZizoviException.h"
#include "platform/StudioApp.h"
#include "shell/LongStep.h"
#include "shell/kit/OperationSteps.h"
#include "tools/codes/CodeTexts.h"

#include <memory>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;

namespace
{

/// Columns and rows of the logical sizes after the squares of 9 to 49 and of 10 to 26.
constexpr int kOtherSizes[][2] = {{32, 32},   {36, 36}, {40, 40}, {44, 44}, {48, 48},   {52, 52},   {64, 64},
                                  {72, 72},   {80, 80}, {88, 88}, {96, 96}, {104, 104}, {120, 120}, {132, 132},
                                  {144, 144}, {8, 18},  {8, 32},  {12, 26}, {12, 36},   {16, 36},   {16, 48}};
constexpr int kOddSquares = 21, kEvenSquares = 9;

} // namespace

std::string LogicalSizeText(int code)
{
    if (code < 0 || code >= kLogicalSizeCount)
        return {};
    if (code < kOddSquares)
        return std::to_string(9 + 2 * code) + "x" + std::to_string(9 + 2 * code);
    if (code < kOddSquares + kEvenSquares)
    {
        const int side = 10 + 2 * (code - kOddSquares);
        return std::to_string(side) + "x" + std::to_string(side);
    }
    const auto& size = kOtherSizes[code - kOddSquares - kEvenSquares];
    return std::to_string(size[0]) + "x" + std::to_string(size[1]);
}

std::string LogicalSizeLiteral(int code)
{
    return "ELogicalSize_" + LogicalSizeText(code);
}

void MatrixCodeReaderHandler::AddProperties()
{
    for (const char* name :
         {"TimeOut", "ComputeGrading", "MinimumPrintGrowth", "MaximumPrintGrowth", "NominalPrintGrowth"})
        AddProperty(name);
}

void MatrixCodeReaderHandler::SetToolName(const std::string& name)
{
    SetName(name);
    m_resultName = name + "Result";
    ScriptGenerator::DeclareInstance("EMatrixCodeReader", name, true);
    ScriptGenerator::DeclareInstance("EMatrixCode", m_resultName, false);
}

unsigned MatrixCodeReaderHandler::GetUInt32(const std::string& name)
{
    if (name == "TimeOut")
        return m_reader.GetTimeOut();
    throw VeraZizoviException("Unrecognized UInt property");
}

int MatrixCodeReaderHandler::GetBOOL(const std::string& name)
{
    if (name == "ComputeGrading")
        return m_reader.GetComputeGrading() ? 1 : 0;
    throw VeraZizoviException("Unrecognized BOOL property");
}

float MatrixCodeReaderHandler::GetFloat(const std::string& name)
{
    if (name == "MinimumPrintGrowth")
        return m_reader.GetMinimumPrintGrowth();
    if (name == "MaximumPrintGrowth")
        return m_reader.GetMaximumPrintGrowth();
    if (name == "NominalPrintGrowth")
        return m_reader.GetNominalPrintGrowth();
    throw VeraZizoviException("Unrecognized Float property");
}

void MatrixCodeReaderHandler::SetUInt32(const std::string& name, unsigned value)
{
    if (name == "TimeOut")
        m_reader.SetTimeOut(value);
}

void MatrixCodeReaderHandler::SetInt32(const std::string& name, int value)
{
    if (name == "ComputeGrading")
        m_reader.SetComputeGrading(value != 0);
}

void MatrixCodeReaderHandler::SetFloat(const std::string& name, float value)
{
    if (name == "MinimumPrintGrowth")
        m_reader.SetMinimumPrintGrowth(value);
    else if (name == "MaximumPrintGrowth")
        m_reader.SetMaximumPrintGrowth(value);
    else if (name == "NominalPrintGrowth")
        m_reader.SetNominalPrintGrowth(value);
}

void MatrixCodeReaderHandler::Read(const EROIBW8* roi, bool recordScript)
{
    Run(&EMatrixCodeReader::Read, "Read", roi, recordScript, false);
}

void MatrixCodeReaderHandler::Learn(const EROIBW8* roi, bool recordScript)
{
    Run(&EMatrixCodeReader::Learn, "Learn", roi, recordScript, true);
}

void MatrixCodeReaderHandler::LearnMore(const EROIBW8* roi, bool recordScript)
{
    Run(&EMatrixCodeReader::LearnMore, "LearnMore", roi, recordScript, true);
}

void MatrixCodeReaderHandler::Run(Operation operation, const char* name, const EROIBW8* roi, bool recordScript,
                                  bool learns)
{
    EMatrixCode result;
    try
    {
        StartOperationTimer();
        RunLongStep(learns ? "Learning the matrix code..." : "Reading the matrix code...",
                    [&] { result = (m_reader.*operation)(roi); });
        if (IsStudioRunning())
            theApp().ShowExecutionTime(name, GetOperationTime());
        m_result = result;
        m_resultGraded = !learns && m_reader.GetComputeGrading();
        if (learns)
            SetModified(true);
    }
    catch (const EException&)
    {
        m_result = result;
        m_resultGraded = false;
        throw;
    }

    if (!recordScript)
        return;
    EmitChangedProperties();
    // A read that the script ends with already, as when Read is pressed after the image was picked, is not written
    // twice. A learn changes the reader, and counts each time.
    const std::string read = ReadStep(roi, roi ? roi->GetTitle() : std::string());
    if (!learns && m_lastRead.Repeats(GetName(), read))
        return;
    ScriptGenerator::EmitMethodCall(GetName(), name, {Arg::Address(roi ? roi->GetTitle() : std::string())},
                                    m_resultName);
    if (!learns)
        m_lastRead.Recorded(read);
}

void MatrixCodeReaderHandler::Reset(bool recordScript)
{
    m_reader.Reset();
    if (!recordScript)
        return;
    EmitChangedProperties();
    ScriptGenerator::EmitMethodCall(GetName(), "Reset");
}

void MatrixCodeReaderHandler::Load(const std::string& path, bool recordScript)
{
    const auto file = ESerializer::CreateFileReader(path);
    m_reader.Load(file.get());
    SetModified(false);
    ClearChangedFlags();
    if (recordScript)
        ScriptGenerator::EmitLoad(GetName(), path);
}

void MatrixCodeReaderHandler::EditList(SearchParamList& list, int code, bool remove, const ListMethods& methods,
                                       const std::string& literal)
{
    if (remove)
        list.Remove(code);
    else
        list.Add(code);
    ScriptGenerator::EmitMethodCall(GetName(), remove ? methods.remove : methods.add, {Arg::Enum(literal)});
}

void MatrixCodeReaderHandler::AddOrRemoveLogicalSize(int code, const std::string& literal, bool remove)
{
    EditList(m_reader.GetSearchParams().LogicalSizes, code, remove,
             {"GetSearchParams().AddLogicalSize", "GetSearchParams().RemoveLogicalSize"}, literal);
}

void MatrixCodeReaderHandler::AddOrRemoveFamily(int code, const std::string& literal, bool remove)
{
    EditList(m_reader.GetSearchParams().Families, code, remove,
             {"GetSearchParams().AddFamily", "GetSearchParams().RemoveFamily"}, literal);
}

void MatrixCodeReaderHandler::AddOrRemoveFlipping(int code, const std::string& literal, bool remove)
{
    EditList(m_reader.GetSearchParams().Flippings, code, remove,
             {"GetSearchParams().AddFlipping", "GetSearchParams().RemoveFlipping"}, literal);
}

void MatrixCodeReaderHandler::AddOrRemoveContrast(int code, const std::string& literal, bool remove)
{
    EditList(m_reader.GetSearchParams().Contrasts, code, remove,
             {"GetSearchParams().AddContrast", "GetSearchParams().RemoveContrast"}, literal);
}

void MatrixCodeReaderHandler::RecordLearnMaskElement(const std::string& literal, bool on)
{
    ScriptGenerator::EmitMethodCall(GetName(), "SetLearnMaskElement", {Arg::Enum(literal), on});
}

} // namespace Veltrane::TalvekStudio
