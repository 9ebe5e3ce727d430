#pragma once

#include "controls/Controls.h"
#include "controls/ModalDialog.h"
#include "controls/NumberField.h"
#include "platform/StudioState.h"

namespace Veltrane::TalvekStudio
{

class StudioWindow;

/// Asks for the variable name of a new object. It refuses a name that is empty or in use, and enters the accepted one
/// in the studio's list. It changes no counter and no flag.
class NamingDialog : public ModalDialog
{
public:
    /// After DoModal has returned true, the accepted name.
    const std::string& VariableName() const { return m_name; }

protected:
    NamingDialog(const std::string& caption, const std::string& proposal, wxWindow* parent = nullptr);

    void Propose(const std::string& name);
    Ui::Item NameRow() const;

    /// Checks and reads the dialog's other controls once the name has passed.
    virtual bool AcceptDetails() { return true; }

    /// Shows the reason why the dialog stays open, and returns false.
    bool Refuse(const std::string& reason);

    wxTextCtrl* m_nameEdit;
    const char* m_emptyNameText = "You must enter a variable name before closing !";
    bool m_restoresProposal = true; ///< After a refused name.

private:
    bool OnOK() override;

    std::string m_name;
};

/// Names a tool; it proposes the class name followed by the number. Escape and the close box accept the name, as OK
/// does: only the Cancel button cancels.
class PkvNewClassDlg : public NamingDialog
{
public:
    PkvNewClassDlg(const std::string& caption, const std::string& className, int number);
};

/// Names a gauge or a frame shape, and asks to which world shape it belongs.
class PkvNewGaugeDlg : public NamingDialog
{
public:
    PkvNewGaugeDlg(const std::string& caption, const std::string& className, int number);

    /// Null only when no world shape exists.
    StudioWindow* WorldShape() const { return GetSelectedItemData<StudioWindow>(m_worldShapes); }

private:
    wxChoice* m_worldShapes;
};

/// Asks for the size, type and name of a new image. Any type but Color proposes grey.
class PkvNewImageDlg : public NamingDialog
{
public:
    explicit PkvNewImageDlg(ImageType type = ImageType::Gray, int width = 512, int height = 512);

    int Width() const { return m_width->GetValue(); }
    int Height() const { return m_height->GetValue(); }
    ImageType Type() const;

private:
    bool AcceptDetails() override;
    bool CheckFilled(CNumberEdit* edit, const std::string& reason);

    CNumberEdit* m_width;
    CNumberEdit* m_height;
    Ui::RadioGroup m_type;
};

/// Names an image that comes from a file or from the clipboard.
class PkvNewOpenImageDlg : public NamingDialog
{
public:
    explicit PkvNewOpenImageDlg(ImageType type);
};

/// Names a ROI; it proposes the image's name, "Roi" and the number.
class PkvNewRoiDlg : public NamingDialog
{
public:
    PkvNewRoiDlg(wxWindow* parent, const std::string& imageName, int number);
};

/// Asks for the size and name of a user-defined kernel.
class PkvNewKernelDlg : public NamingDialog
{
public:
    explicit PkvNewKernelDlg(int width = 3, int height = 3);

    int Width() const { return m_width->GetValue(); }
    int Height() const { return m_height->GetValue(); }

private:
    bool AcceptDetails() override;

    CNumberEdit* m_width;
    CNumberEdit* m_height;
};

/// Asks for the type and name of a new vector, offering the types whose VectorTypeFlag bits are given.
class PkvNewVectDlg : public NamingDialog
{
public:
    explicit PkvNewVectDlg(unsigned allowedTypes = VectorType_Any);

    VectorTypeFlag Type() const;

private:
    void ProposeForType();

    Ui::RadioGroup m_type;
};

/// Asks for a security factor of the verification tool.
class PkvSecurityFactorDlg : public ModalDialog
{
public:
    explicit PkvSecurityFactorDlg(float factor, wxWindow* parent = nullptr);

    float Factor() const { return m_factor->GetValue(); }

private:
    CFloatEdit* m_factor;
};

/// Lists the open world-shape windows by name, and keeps the selection if its window is still open.
void FillWorldShapeCombo(wxChoice* list);

} // namespace Veltrane::TalvekStudio
