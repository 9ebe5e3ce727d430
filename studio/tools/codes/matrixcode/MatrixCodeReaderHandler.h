#pragma once

#include "framework/ScriptGenerator.h"
#include "framework/properties/ObjectHandlerBase.h"
#include "matrixcode/EMatrixCodeReader.h"

namespace Veltrane::TalvekStudio
{

/// The text of a logical size, columns first: "8x18", "49x49".
std::string LogicalSizeText(int code);
/// Its enumerator: "ELogicalSize_49x49".
std::string LogicalSizeLiteral(int code);
inline constexpr int kLogicalSizeCount = Ambrix::ELogicalSize_16x48 + 1;

/// The settings of the matrix code tool, over the library's reader, with the symbol of its last read or learning.
/// Its setters store values as they come: the pages mark the properties that the user changed.
class MatrixCodeReaderHandler : public ObjectHandlerBase
{
public:
    MatrixCodeReaderHandler() : ObjectHandlerBase({}) { AddProperties(); }

    /// Names the tool and declares the reader and its result in the script.
    void SetToolName(const std::string& name);

    /// "TimeOut".
    unsigned GetUInt32(const std::string& name) override;
    /// "ComputeGrading".
    int GetBOOL(const std::string& name) override;
    /// "MinimumPrintGrowth", "MaximumPrintGrowth", "NominalPrintGrowth".
    float GetFloat(const std::string& name) override;
    void SetUInt32(const std::string& name, unsigned value) override;
    void SetInt32(const std::string& name, int value) override;
    void SetFloat(const std::string& name, float value) override;

    /// @name Operations. Each lets the library's EException go on to the caller; a failed read or learning empties the
    /// result, and nothing is recorded then.
    /// @{
    void Read(const Ambrix::EROIBW8* roi, bool recordScript);
    void Learn(const Ambrix::EROIBW8* roi, bool recordScript);
    void LearnMore(const Ambrix::EROIBW8* roi, bool recordScript);
    void Reset(bool recordScript);
    /// Reads a template; the settings that it brings count as unchanged.
    void Load(const std::string& path, bool recordScript);
    /// @}

    /// @name The search parameters. Each edit is recorded, a removal of a value that is not searched too.
    /// @{
    void AddOrRemoveLogicalSize(int code, const std::string& literal, bool remove);
    void AddOrRemoveFamily(int code, const std::string& literal, bool remove);
    void AddOrRemoveFlipping(int code, const std::string& literal, bool remove);
    void AddOrRemoveContrast(int code, const std::string& literal, bool remove);
    bool IsLogicalSizeSearched(int code) const { return m_reader.GetSearchParams().LogicalSizes.Contains(code); }
    bool IsFamilySearched(int code) const { return m_reader.GetSearchParams().Families.Contains(code); }
    bool IsFlippingSearched(int code) const { return m_reader.GetSearchParams().Flippings.Contains(code); }
    bool IsContrastSearched(int code) const { return m_reader.GetSearchParams().Contrasts.Contains(code); }
    /// @}

    /// Records a change of the learn mask, which the learn page makes on the reader itself.
    void RecordLearnMaskElement(const std::string& literal, bool on);

    Ambrix::EMatrixCodeReader& GetReader() { return m_reader; }
    const Ambrix::EMatrixCode& GetResult() const { return m_result; }
    /// Whether the result comes from a read with grading on: otherwise its grades mean nothing.
    bool IsResultGraded() const { return m_resultGraded; }

private:
    using Operation = Ambrix::EMatrixCode (Ambrix::EMatrixCodeReader::*)(const Ambrix::EROIBW8*);

    void AddProperties();
    void Run(Operation operation, const char* name, const Ambrix::EROIBW8* roi, bool recordScript, bool learns);
    struct ListMethods
    {
        const char* add;
        const char* remove;
    };

    void EditList(Ambrix::SearchParamList& list, int code, bool remove, const ListMethods& methods,
                  const std::string& literal);

    std::string m_resultName;
    Ambrix::EMatrixCodeReader m_reader;
    Ambrix::EMatrixCode m_result;
    bool m_resultGraded = false;
    AbxVeraZizovi::LastStep m_lastRead;
};

} // namespace Veltrane::TalvekStudio
