#pragma once

#include "Widgets/handlers/bases/ToolHandlerBase.h"
#include "imaging/detectors/ECannyEdgeDetector.h"
#include "imaging/detectors/EHarrisCornerDetector.h"

namespace Veltrane::AbxVeraZizovi
{

/// Edges of a grey image into a destination image, or into the source itself. The detector keeps the parameters.
class ECannyEdgeDetectorHandler : public ObjectToolHandler
{
public:
    explicit ECannyEdgeDetectorHandler(const std::string& name);

    PropertyValue GetProperty(const PropertyKey& key) override;
    void SetProperty(const PropertyKey& key, const PropertyValue& value) override;
    bool IsPropertyEnabled(const PropertyKey& key) override;
    /// "Apply" runs; any other operation does nothing.
    void ExecuteOperation(const PropertyKey& operation) override;
    void Run(bool record) override;

private:
    /// Returns whether the destination took the size of the source.
    bool RunDetector(Ambrix::EROIBW8& destination, const Ambrix::EROIBW8& source);
    void SetDetectorProperty(const PropertyKey& key, const PropertyValue& value);
    void ResetThresholds(Ambrix::ECannyThresholdingMode mode);

    Ambrix::ECannyEdgeDetector m_detector;
};

/// Corners of a grey image, listed as a result table and drawn over the source.
class EHarrisCornerDetectorHandler : public ObjectToolHandler
{
public:
    explicit EHarrisCornerDetectorHandler(const std::string& name);

    PropertyValue GetProperty(const PropertyKey& key) override;
    void SetProperty(const PropertyKey& key, const PropertyValue& value) override;
    /// Only the source until a source is chosen.
    bool IsPropertyEnabled(const PropertyKey& key) override;
    void ExecuteOperation(const PropertyKey& operation) override;
    bool HasResultList() override { return true; }
    void Run(bool record) override;

    std::string GetTitle() override;
    StringList GetColumnNames() override;
    int GetRowCount() override;
    ValueRows GetRows(int first, int last) override;
    /// The points keep the order in which the detector found them: sorting leaves them and only refreshes.
    void SortBy(const std::string& column) override;
    const ColumnChoices* GetColumnChoices() override { return &m_columns; }
    void SetVisibleColumns(const StringList& names) override;
    const DrawingOptionDesc* GetDrawingOptions() override { return &m_drawingOptions; }
    void SetCheckedDrawingOptions(const StringList& names) override;

    void Draw(IDCAdapter* dc, float zoom) override;

private:
    void RunDetector(Ambrix::EHarrisInterestPoints& points, const Ambrix::EROIBW8& source);
    void SetDetectorProperty(const PropertyKey& key, const PropertyValue& value);
    void DrawAllPoints(IDCAdapter& dc, float zoom);
    void DrawSelectedPoints(IDCAdapter& dc, float zoom);
    void FillRows(ValueRows& rows, int first, int last);
    std::string PointsName() const { return GetName() + "InterestPoints"; }

    Ambrix::EHarrisCornerDetector m_detector;
    Ambrix::EHarrisInterestPoints m_points;
    ColumnChoices m_columns;
    DrawingOptionDesc m_drawingOptions;
};

} // namespace Veltrane::AbxVeraZizovi
