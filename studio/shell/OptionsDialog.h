#pragma once

#include "controls/ModalDialog.h"

#include <map>
#include <string>

class wxChoice;

namespace Veltrane::TalvekStudio
{

/// Edits the angle unit and the JPEG qualities. OK applies and stores those that the user changed.
class PkvOptionsDlg : public ModalDialog
{
public:
    PkvOptionsDlg();

private:
    bool OnOK() override;
    wxWindow* CreateQualityField(const char* key, int minimum, int maximum);

    wxChoice* m_angleUnit;
    std::map<std::string, int> m_changedQualities; ///< By the key of their setting.
};

/// Gives the library the stored angle unit: degrees when none is stored, and no change for an unknown name.
void ReadAngleUnit();

} // namespace Veltrane::TalvekStudio
