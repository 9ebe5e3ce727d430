#include "Widgets/handlers/BlobHandler.h"

#include "Widgets/handlers/HandlerSupport.h"

#include <algorithm>

// The blob tool's result table: a row for each element of the selection, and a summary of the shown features.

namespace Veltrane::AbxVeraZizovi
{
namespace
{

using namespace Ambrix;

constexpr int kLayerIndex = EFeature_LayerIndex;
constexpr int kRunCount = EFeature_RunCount;

} // namespace

std::string ECodedImage2Handler::GetTitle()
{
    if (!m_resultsValid)
        return GetName();
    return ToString(static_cast<int>(m_objects.GetElementCount())) + (m_elementsMode ? " elements - " : " objects - ") +
           GetName();
}

bool ECodedImage2Handler::IsCommandEnabled(const std::string&)
try
{
    return !IsSelectionDialogDisplayed();
}
catch (const VeraZizoviException&)
{
    return true;
}

StringList ECodedImage2Handler::GetColumnNames()
{
    RefreshAttachedImage(true);
    return GetResultColumnNames(false);
}

StringList ECodedImage2Handler::GetDetailColumnNames()
{
    return GetResultColumnNames(true);
}

StringList ECodedImage2Handler::GetResultColumnNames(bool statistical)
{
    StringList names;
    if (statistical)
        names.push_back("Statistical Result");
    else
        names = {"LayerIndex", m_elementsMode ? "ObjectIndex(:HoleIndex)" : "ObjectIndex"};
    names.push_back("RunCount");
    for (const auto& [name, option] : m_columns)
        if (option.Available && option.Checked)
            names.push_back(name);
    return names;
}

int ECodedImage2Handler::GetRowCount()
{
    return m_resultsValid ? static_cast<int>(m_objects.GetElementCount()) : 0;
}

ValueRows ECodedImage2Handler::GetRows(int first, int last)
{
    ValueRows rows;
    RefreshAttachedImage(false);
    CallLibrary([&] { FillResultRows(rows, first, last); });
    return rows;
}

void ECodedImage2Handler::FillResultRows(ValueRows& rows, int first, int last)
{
    if (!m_resultsValid)
        return;
    std::vector<int> shown;
    for (const auto& [name, option] : m_columns)
        if (option.Available && option.Checked)
            shown.push_back(option.Value);
    rows.reserve(rows.size() + std::max(0, last - first + 1));
    for (int row = first; row <= last; ++row)
    {
        StringList& cells = rows.emplace_back();
        cells.reserve(3 + shown.size());
        cells.push_back(FormatCell(kLayerIndex, row));
        cells.push_back(m_elementsMode ? FormatElementIndex(row) : FormatCell(EFeature_ElementIndex, row));
        cells.push_back(FormatCell(kRunCount, row));
        for (int feature : shown)
            cells.push_back(FormatCell(feature, row));
    }
}

ValueKind ECodedImage2Handler::FeatureType(int feature) const
{
    for (const auto& [name, option] : m_columns)
        if (option.Value == feature)
            return option.ValueType;
    return ValueKind::None;
}

std::string ECodedImage2Handler::FormatCell(int feature, int row)
{
    const auto index = static_cast<uint32_t>(row);
    const auto code = static_cast<EFeature>(feature);
    if (feature == kLayerIndex)
        return FormatLayerIndex(m_objects.GetUnsignedIntegerFeature(index, code));
    switch (FeatureType(feature))
    {
    case ValueKind::Int32: return ToString(m_objects.GetIntegerFeature(index, code));
    case ValueKind::UInt32: return std::to_string(m_objects.GetUnsignedIntegerFeature(index, code));
    case ValueKind::Float: return ToString(m_objects.GetFloatFeature(index, code), 2);
    default: return {};
    }
}

std::string ECodedImage2Handler::FormatElementIndex(int row)
{
    const ECodedElement* element = m_objects.GetElement(static_cast<uint32_t>(row));
    const std::string index = FormatCell(EFeature_ElementIndex, row);
    return element->IsHole() ? std::to_string(element->GetOwnerObjectNumber() - 1) + ":" + index : index;
}

std::string ECodedImage2Handler::FormatLayerIndex(unsigned layer)
{
    if (m_encoder.GetSegmentationMethod() == ESegmentationMethod_LabeledImage || !m_segmenterHandler)
        return std::to_string(layer);
    for (const auto& [key, word] :
         {std::pair{"WhiteLayerIndex", "White ("}, {"BlackLayerIndex", "Black ("}, {"NeutralLayerIndex", "Neutral ("}})
    {
        try
        {
            if (m_segmenterHandler->GetProperty(key).integer == static_cast<int>(layer))
                return word + std::to_string(layer) + ")";
        }
        catch (const VeraZizoviException&)
        {
            // a segmenter of two layers has no neutral one
        }
    }
    return {};
}

ValueRows ECodedImage2Handler::GetDetailRows()
{
    // A selection that no encoding has filled has nothing to sum up.
    if (!m_resultsValid || m_objects.GetElementCount() == 0)
        return {};
    std::vector<int> features = {kRunCount};
    for (const auto& [name, option] : m_columns)
        if (option.Available && option.Checked)
            features.push_back(option.Value);

    RefreshAttachedImage(false);
    ValueRows rows(4);
    rows[0] = {"Average"};
    rows[1] = {"Deviation"};
    rows[2] = {"Min"};
    rows[3] = {"Max"};
    CallLibrary([&] {
        for (int feature : features)
        {
            const auto code = static_cast<EFeature>(feature);
            rows[0].push_back(ToString(m_objects.GetFeatureAverage(code), 2));
            rows[1].push_back(ToString(m_objects.GetFeatureDeviation(code), 2));
            switch (FeatureType(feature))
            {
            case ValueKind::Int32:
                rows[2].push_back(ToString(m_objects.GetIntegerFeatureMinimum(code)));
                rows[3].push_back(ToString(m_objects.GetIntegerFeatureMaximum(code)));
                break;
            case ValueKind::UInt32:
                rows[2].push_back(std::to_string(m_objects.GetUnsignedIntegerFeatureMinimum(code)));
                rows[3].push_back(std::to_string(m_objects.GetUnsignedIntegerFeatureMaximum(code)));
                break;
            case ValueKind::Float:
                rows[2].push_back(ToString(m_objects.GetFloatFeatureMinimum(code), 2));
                rows[3].push_back(ToString(m_objects.GetFloatFeatureMaximum(code), 2));
                break;
            default: rows[2].emplace_back(), rows[3].emplace_back();
            }
        }
    });
    return rows;
}

void ECodedImage2Handler::SortBy(const std::string& column)
{
    if (!m_resultsValid || m_objects.GetElementCount() == 0)
        return;
    const std::string key = Contains(column, "ObjectIndex") ? "ElementIndex" : column;
    const auto option = m_columns.find(key);
    if (option == m_columns.end())
        return;
    m_sortAscending = key == m_sortColumn ? !m_sortAscending : true;
    m_sortColumn = key;

    RefreshAttachedImage(false);
    std::vector<const ECodedElement*> chosen;
    for (int row : m_selection)
        chosen.push_back(m_objects.GetElement(static_cast<uint32_t>(row)));
    CallLibrary([&] {
        m_objects.Sort(static_cast<EFeature>(option->second.Value),
                       m_sortAscending ? ESortDirection_Ascending : ESortDirection_Descending);
    });
    m_selection.clear();
    for (const ECodedElement* element : chosen)
        m_selection.push_back(static_cast<int>(m_objects.GetElementIndex(element)));
    Notify(EventCode::StateChanged);
}

void ECodedImage2Handler::SetSelection(const std::vector<int>& rows)
{
    m_selection = rows;
    if (rows.size() == 1 && m_resultsValid)
        ShowElementInPanel(rows.front());
    Notify(EventCode::SelectionChanged);
}

void ECodedImage2Handler::ShowValue(const char* name, const char* page, const PropertyValue& value)
{
    ObjectToolHandler::SetProperty({name, page}, value);
}

void ECodedImage2Handler::ShowElementInPanel(int row)
{
    const auto index = static_cast<uint32_t>(row);
    const ECodedElement* element = m_objects.GetElement(index);
    ShowValue("XPos", "Selection", static_cast<int>(element->GravityCenterX()));
    ShowValue("YPos", "Selection", static_cast<int>(element->GravityCenterY()));
    const auto layer = static_cast<int>(element->GetLayerIndex());
    ShowValue("LayerIndex", "Selection", layer);
    ShowValue("LayerIndex", "Holes", layer);
    const auto elementIndex = static_cast<int>(element->GetElementIndex());
    if (element->IsHole())
    {
        const auto object = static_cast<int>(element->GetOwnerObjectNumber()) - 1;
        ShowValue("HoleIndex", "Holes", elementIndex);
        ShowValue("ObjectIndex", "Selection", object);
        ShowValue("ObjectIndex", "Holes", object);
    }
    else
    {
        ShowValue("ObjectIndex", "Selection", elementIndex);
        ShowValue("ObjectIndex", "Holes", elementIndex);
        ShowValue("AllHoles", "Holes", true);
    }
}

void ECodedImage2Handler::SetVisibleColumns(const StringList& names)
{
    for (auto& [name, option] : m_columns)
        if (option.Available)
            option.Checked = std::ranges::find(names, name) != names.end();
    Notify(EventCode::StateChanged);
}

void ECodedImage2Handler::SetCheckedDrawingOptions(const StringList& names)
{
    m_drawingOptions.SetCheckedOptions(names);
    Notify(EventCode::StateChanged);
}

} // namespace Veltrane::AbxVeraZizovi
