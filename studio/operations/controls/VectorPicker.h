#pragma once

#include "documents/PkvVectorDoc.h"
#include "framework/ScriptArgument.h"
#include "shell/controls/Controls.h"

#include <wx/panel.h>

namespace Veltrane::TalvekStudio
{

/// Lets the user choose an open vector, or create one. None is chosen at first. Its window passes on
/// OnVectorListChanged; the list keeps up by itself.
class VectorPicker : public wxPanel
{
public:
    /// It lists the types of a set of VectorTypeFlag bits. The title is the name of the list, and begins that of the
    /// button: "Light Vector new".
    VectorPicker(wxWindow* parent, const wxString& title, unsigned types);

    /// Narrows the types that the New button offers, where they depend on another choice.
    void SetTypesForNew(std::function<unsigned()> types) { m_typesForNew = std::move(types); }

    /// Null while none is chosen; never one that has gone.
    PkvVectorDoc* Document() const;

    /// The chosen vector as an argument of a recorded call.
    AbxVeraZizovi::ScriptArgument Argument() const { return AbxVeraZizovi::Arg::Address(Document()->GetName()); }

    /// A click on the disabled picker calls `wake`. If that enables the picker, a clicked button then acts.
    void OnClickWhileDisabled(const Ui::Handler& wake);

    /// Replaces a closed vector by the newest open one, of whatever type.
    void OnVectorListChanged();

private:
    void OnNew();
    void FillVectorCombo();

    unsigned m_types;
    std::function<unsigned()> m_typesForNew;
    PkvVectorDoc* m_document = nullptr;
    wxChoice* m_list;
    wxButton* m_new;
};

} // namespace Veltrane::TalvekStudio
