#pragma once

#include "core/EImage.h"
#include "framework/Broadcaster.h"
#include "framework/IValueListProvider.h"
#include "framework/ScriptArgument.h"
#include "framework/properties/ObjectHandlerBase.h"

namespace Veltrane::TalvekStudio
{

/// What the matching and the finding windows share of their handlers: a model that is learnt from a pattern and
/// searched for in an image, with a list of results of which the user selects some.
///
/// Each operation throws the library's EException and then records nothing. After a success it records the changed
/// properties, then the operation itself.
class SearchHandler : public ObjectHandlerBase,
                      public AbxVeraZizovi::IValueListProvider,
                      public AbxVeraZizovi::Broadcaster
{
public:
    using ObjectHandlerBase::ObjectHandlerBase;

    /// Records the declarations of the tool's objects.
    virtual void Declare() = 0;

    virtual bool IsLearnt() const = 0;

    /// `dontCare` has the size of the pattern's top image, and is black where the user drew don't-care areas.
    virtual void Learn(const Ambrix::EBaseROI& pattern, const AbxVeraZizovi::ScriptArgument& argument,
                       const Ambrix::EImageBW8* dontCare) = 0;
    virtual void Search(const Ambrix::EBaseROI& image, const AbxVeraZizovi::ScriptArgument& argument) = 0;

    /// A model file keeps the model as it was if it cannot be read.
    virtual void Load(const std::string& path) = 0;
    virtual void Save(const std::string& path) = 0;

    /// What the status line says after a search; nothing where the tool says nothing.
    virtual std::string SearchReport() const { return {}; }

    /// @name The result list
    /// @{
    std::string GetTitle() override { return GetName() + " Results"; }
    bool IsCommandEnabled(const std::string& command) override { return command != "Sort"; }
    AbxVeraZizovi::ValueRows GetRows(int first, int last) override;
    void SetSelection(const std::vector<int>& rows) override;
    const std::vector<int>& GetSelection() override { return m_selection; }
    bool IsSelected(int row) const;
    /// @}

protected:
    virtual AbxVeraZizovi::StringList GetRow(int row) const = 0;

    /// After the results changed: drops the selection and tells the result view.
    void ResultsChanged();

private:
    std::vector<int> m_selection;
};

} // namespace Veltrane::TalvekStudio
