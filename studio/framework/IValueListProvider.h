#pragma once

#include "framework/DrawingOptionDesc.h"
#include "framework/Text.h"

namespace Veltrane::AbxVeraZizovi
{

/// Rows of cell texts.
using ValueRows = std::vector<StringList>;
/// The optional columns of a result list, by header.
using ColumnChoices = std::map<std::string, EnumOption>;

/// What a result table asks of the object whose results it shows.
/// By default the list is empty, and what it cannot offer throws `VeraZizoviException` "Not implemented!".
class IValueListProvider
{
public:
    virtual ~IValueListProvider() = default;

    /// The caption of the result view.
    virtual std::string GetTitle() { return {}; }
    /// Enables "Sort", and the view's option buttons by their label.
    virtual bool IsCommandEnabled(const std::string& /*command*/) { return true; }

    virtual StringList GetColumnNames() { return {}; }
    virtual int GetRowCount() { return 0; }
    /// Both ends are included.
    virtual ValueRows GetRows(int /*first*/, int /*last*/) { return {}; }
    virtual void SortBy(const std::string& column);

    /// Whether a second list stands under the main one.
    virtual bool HasDetailList() { return false; }
    virtual StringList GetDetailColumnNames();
    virtual ValueRows GetDetailRows();

    /// A provider that keeps a selection announces its changes with `EventCode::SelectionChanged`.
    virtual void SetSelection(const std::vector<int>& /*rows*/) {}
    virtual void ClearSelection() { SetSelection({}); }
    virtual const std::vector<int>& GetSelection();

    /// Null hides the view's "Columns" button.
    virtual const ColumnChoices* GetColumnChoices() { return nullptr; }
    virtual void SetVisibleColumns(const StringList& names);

    /// Null hides the view's button for drawing options.
    virtual const DrawingOptionDesc* GetDrawingOptions() { return nullptr; }
    virtual void SetCheckedDrawingOptions(const StringList& names);

protected:
    [[noreturn]] static void ThrowNotImplemented();
};

} // namespace Veltrane::AbxVeraZizovi
