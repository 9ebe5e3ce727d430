#pragma once

#include "controls/NumberField.h"
#include "framework/ScriptGenerator.h"
#include "platform/StudioWindow.h"
#include "shell/kit/ImagePicker.h"
#include "shell/kit/OperationSteps.h"

#include <wx/dialog.h>

namespace Veltrane::TalvekStudio
{

/// The base of the modeless operation dialogs. It keeps their pickers up to date, and turns a press of Execute into:
/// refuse, size the destination, time, report a failure, record, refresh.
///
/// A dialog's constructor adds its pickers, makes its own controls and calls SetContents; its Execute calls Run.
class ZarnDialog : public wxDialog, public StudioWindow
{
public:
    /// An override calls these first.
    void OnImageListChanged() override;
    void OnImageChanged() override;

    void OnCloseRequest() override;
    bool Show(bool show = true) override;

protected:
    /// The caption is that of the box which reports a failure of the library.
    ZarnDialog(const WindowSite& site, std::string failureCaption);

    /// @name Building
    /// @{
    ImagePicker* AddSource(const PickerOptions& options = {}, const wxString& title = "Source Image");
    ImagePicker* AddDestination(const PickerOptions& options = {}, const wxString& title = "Destination Image");

    /// A further image that the operation reads. It counts as read only while its picker is enabled.
    ImagePicker* AddOperand(const wxString& title, const PickerOptions& options = {});

    /// The check box that makes the destination follow the source.
    wxCheckBox* SameAsSourceBox() { return m_destination->CreateSameAsSourceBox(m_source); }

    /// Lays out the contents above Execute and Close.
    void SetContents(const Ui::Item& contents);
    wxButton* ExecuteButton() const { return m_execute; }
    /// @}

    /// @name What a dialog decides
    /// @{

    /// Reads the controls, makes any refusal of its own and calls Run. It is called only when CheckImages has passed.
    virtual void Execute() = 0;

    /// Refuses a missing source, then a missing destination, then two of different types where both lists offer both.
    virtual bool CheckImages();

    /// Gives the destination the source's size. False ends Run.
    virtual bool SizeDestination() { return SizeDestinationLike(Source()); }

    /// The dialog has appeared or become the active window: the place to put overlays back on the images.
    virtual void OnActivated() {}

    /// The dialog is about to be hidden or destroyed: the place to take them off.
    virtual void OnClosing() {}
    /// @}

    /// @name For Execute
    /// @{
    template <class Roi = Ambrix::EBaseROI>
    Roi* Source() const
    {
        return m_source->Image<Roi>();
    }

    template <class Roi = Ambrix::EBaseROI>
    Roi* Destination() const
    {
        return m_destination->Image<Roi>();
    }

    AbxVeraZizovi::ScriptArgument SourceArgument() const { return m_source->Argument(); }
    AbxVeraZizovi::ScriptArgument DestinationArgument() const { return m_destination->Argument(); }

    /// Calls `call(source, destination)` with both as EROIBW8 or both as EROIC24 pointers, as the source is.
    template <class Call>
    void WithTypedImages(const Call& call) const
    {
        if (m_source->Type() == ImageType::Color)
            call(Source<Ambrix::EROIC24>(), Destination<Ambrix::EROIC24>());
        else
            call(Source<Ambrix::EROIBW8>(), Destination<Ambrix::EROIBW8>());
    }

    /// Runs the library function of that name, and records it with these arguments; in Visual Basic under `basicName`,
    /// if one is given. Returns whether it succeeded. A dialog without a destination picker sizes and refreshes
    /// nothing.
    bool Run(const std::string& name, const std::function<void()>& call,
             const AbxVeraZizovi::ScriptArguments& arguments, const std::string& basicName = {});

    /// As Run, for an operation whose script is more than the one call.
    bool RunAndRecord(const std::string& name, const std::function<void()>& call, const std::function<void()>& record);

    /// For an override of SizeDestination that has another model than the source.
    bool SizeDestinationLike(const Ambrix::EBaseROI* model);

    const std::string& FailureCaption() const { return m_failureCaption; }
    /// @}

    ImagePicker* m_source = nullptr;
    ImagePicker* m_destination = nullptr; ///< Null in a dialog whose result is no image.

private:
    void OnExecute();
    void OnDestroying() override { OnClosing(); }

    wxButton* m_execute = nullptr;
    std::string m_failureCaption;
    std::vector<ImagePicker*> m_operands; ///< The source, too.
};

} // namespace Veltrane::TalvekStudio
