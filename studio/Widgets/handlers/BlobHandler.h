#pragma once

#include "Widgets/handlers/bases/ObjectHandler.h"
#include "Widgets/handlers/bases/ToolHandlerBase.h"
#include "blob/EImageEncoder.h"
#include "blob/coded/ECodedImage2.h"
#include "blob/selection/EObjectSelection.h"

#include <memory>

namespace Veltrane::AbxVeraZizovi
{

/// The blob analysis tool: an encoder with its segmentation method, the coded image it fills, and a selection of its
/// elements, which the result table lists and the image shows.
class ECodedImage2Handler : public ObjectToolHandler
{
public:
    explicit ECodedImage2Handler(const std::string& name);
    ~ECodedImage2Handler() override;

    /// "FeretAngle" belongs to the selection, everything else to the encoder.
    std::string GetScriptObjectName(const PropertyKey& key) override;
    PropertyValue GetProperty(const PropertyKey& key) override;
    void SetProperty(const PropertyKey& key, const PropertyValue& value) override;
    bool IsPropertyEnabled(const PropertyKey& key) override;
    bool IsOperationEnabled(const PropertyKey& operation) override;
    /// "SegmentationMethod": the handler of the present method.
    IGenericHandler* GetSubHandler(const std::string& name) override;
    /// The keys without a page are the segmentation method's.
    IGenericHandler* GetOwner(const PropertyKey& key) override;
    void ExecuteOperation(const PropertyKey& operation) override;
    bool HasResultList() override { return true; }
    void Run(bool record) override;

    /// \name The result table
    /// \{
    std::string GetTitle() override;
    bool IsCommandEnabled(const std::string& command) override;
    StringList GetColumnNames() override;
    int GetRowCount() override;
    ValueRows GetRows(int first, int last) override;
    /// Ascending, then descending on the same column again. The selected rows follow their elements.
    void SortBy(const std::string& column) override;
    bool HasDetailList() override { return true; }
    StringList GetDetailColumnNames() override;
    ValueRows GetDetailRows() override;
    /// A single row is also shown in the panel.
    void SetSelection(const std::vector<int>& rows) override;
    const ColumnChoices* GetColumnChoices() override { return &m_columns; }
    void SetVisibleColumns(const StringList& names) override;
    const DrawingOptionDesc* GetDrawingOptions() override { return &m_drawingOptions; }
    void SetCheckedDrawingOptions(const StringList& names) override;
    /// \}

    /// \name The overlay
    /// \{
    bool AcceptsZoneSelection() override { return true; }
    /// A click selects the element under it; a drag only drops the selected rows.
    void SelectZone(const SelectionZone& zone) override;
    void Draw(IDCAdapter* dc, float zoom) override;
    /// \}

    const Ambrix::ECodedImage2& GetCodedImage() const { return m_codedImage; }
    const Ambrix::EObjectSelection& GetObjectSelection() const { return m_objects; }

private:
    std::string EncoderName() const { return GetName() + "Encoder"; }
    std::string SelectionName() const { return GetName() + "ObjectSelection"; }

    void SetEncoderProperty(const PropertyKey& key, const PropertyValue& value);
    void RecreateSegmenterHandler();
    void Encode(bool record);
    void EncodeImage(const SourceImage& source);
    void Flush();
    /// Gives the segmenter and the selection the images that their names resolve to now.
    void ResolveImages();
    /// Attaches the image that the pixel features read now, or none where it is gone. Only the user's steps record
    /// the change: the reads of features and the paints follow silently.
    void RefreshAttachedImage(bool record);
    void RecordSelectionRefill(const std::string& method);

    // The result table.
    StringList GetResultColumnNames(bool statistical);
    void FillResultRows(ValueRows& rows, int first, int last);
    std::string FormatCell(int feature, int row);
    std::string FormatElementIndex(int row);
    std::string FormatLayerIndex(unsigned layer);
    void ShowElementInPanel(int row);
    /// Sets a value of the panel, which the script does not hear of.
    void ShowValue(const char* name, const char* page, const PropertyValue& value);
    ValueKind FeatureType(int feature) const;

    // The overlay and the selection operations.
    void DrawAllElements(IDCAdapter& dc, float zoom);
    void DrawSelectedElements(IDCAdapter& dc, float zoom);
    void DrawCheckedFeatures(IDCAdapter& dc, float zoom, std::optional<unsigned> element);
    void ApplySelection(bool remove);
    void SelectByFeature(bool remove);
    void SelectByLayer(bool remove);
    void SelectByPosition(bool remove);
    void SelectByRectangle(bool remove);
    void ApplyHoleSelection(bool remove);
    PropertyValue Selection(const char* name) { return GetProperty({name, "Selection"}); }
    PropertyValue Holes(const char* name) { return GetProperty({name, "Holes"}); }

    Ambrix::ECodedImage2 m_codedImage;
    Ambrix::EImageEncoder m_encoder;
    Ambrix::EObjectSelection m_objects; ///< the elements listed and drawn; `m_selection` holds the chosen rows
    std::unique_ptr<ObjectHandler> m_segmenterHandler;
    ColumnChoices m_columns;
    DrawingOptionDesc m_drawingOptions;
    bool m_elementsMode = false; ///< from the first addition of holes on
    std::string m_sortColumn;
    bool m_sortAscending = true;
};

} // namespace Veltrane::AbxVeraZizovi
