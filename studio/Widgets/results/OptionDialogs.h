#pragma once

#include "controls/ModalDialog.h"
#include "framework/DrawingOptionDesc.h"

#include <wx/checkbox.h>
#include <wx/checklst.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// Offers options as one list of check marks, in alphabetical order.
class CheckListDialog : public TalvekStudio::ModalDialog
{
public:
    CheckListDialog(wxWindow* parent, const std::string& title);

    /// Takes a map from names to options, and lists those that are available.
    template <class Options>
    void SetOptions(const Options& options)
    {
        for (const auto& [name, option] : options)
            AddOption(name, option);
    }

    StringList GetCheckedNames() const;

private:
    void AddOption(const std::string& name, const Option& option);

    wxCheckListBox* m_list;
};

/// Offers a tool's drawings, each coloured one with a sample of how it looks.
class DrawingOptionDialog : public TalvekStudio::ModalDialog
{
public:
    DrawingOptionDialog(wxWindow* parent, const std::string& title);

    /// To be called once.
    void Fill(const DrawingOptionDesc& options);

    /// From top to bottom.
    StringList GetCheckedNames() const;

private:
    wxCheckBox* AddCheckBox(const std::string& name, const Option& option);
    void FitTitle();

    std::vector<wxCheckBox*> m_checkBoxes;
};

/// A marker in one of the pens of the `ResourceManager`.
class ColorSchemeViewer : public wxWindow
{
public:
    ColorSchemeViewer(wxWindow* parent, int penKey, MarkerKind marker);

    bool AcceptsFocus() const override { return false; }

private:
    void OnPaint();

    int m_penKey;
    MarkerKind m_marker;
};

} // namespace Veltrane::AbxVeraZizovi::Widgets
