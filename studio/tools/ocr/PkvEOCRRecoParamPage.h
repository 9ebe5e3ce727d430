#pragma once

#include "shell/ToolFrame.h"

#include <array>
#include <cstdint>
#include <vector>

class wxButton;
class wxCheckBox;
class wxCheckListBox;
class wxChoice;
class wxListBox;

namespace Veltrane::TalvekStudio
{

class CNumberEdit;
class PkvEOCRFrame;

/// How the reader matches, and which classes each character may belong to: one set for all characters, or one per
/// position of a text of up to 256 characters.
class PkvEOCRRecoParamPage : public ToolPage
{
public:
    static constexpr int kMaxCharacters = 256;

    explicit PkvEOCRRecoParamPage(PkvEOCRFrame& frame);

    bool IsInitialised() const { return m_initialised; }
    bool SameClasses() const { return m_sameClasses; }
    uint32_t AllCharactersClasses() const { return m_allClasses; }
    int CharacterCount() const { return m_count; }
    /// The sets of the positions 0 to CharacterCount() - 1.
    std::vector<unsigned> CharacterClasses() const;

    /// Records the changed settings and class sets; true when the aspect-ratio comparison changed.
    bool ScriptChangedParameters();

    /// After a loaded font: its settings are the recorded ones, and the controls show them.
    void RefreshFromOCR();

    void OnSetActive() override;

private:
    void Initialise();
    void ShowMatching();
    void ScriptClasses();
    void SetClassChecks(bool on);
    void ReadClassChecks();
    void ShowClassChecks();
    void FillCharacterList();
    void OnClassToggled(int item);
    void OnCharacterPicked();
    void OnSameToggled();
    void OnAdd();
    void OnRemove();
    void OnToleranceTyped(CNumberEdit* edit, bool& changed, void (PkvEOCRRecoParamPage::*apply)(int));
    void SetShiftX(int pixels);
    void SetShiftY(int pixels);
    uint32_t CheckedSet() const;

    PkvEOCRFrame& m_frame;
    bool m_shiftYChanged = true;
    bool m_shiftXChanged = true;
    bool m_shiftingChanged = true;
    bool m_matchingChanged = true;
    int m_count = 0;
    int m_current = -1;
    bool m_allClassesState = true;
    bool m_initialised = false;
    bool m_allChanged = true;
    bool m_perCharacterChanged = true;
    bool m_sameClasses = true;
    bool m_recordedAspectRatio;
    uint32_t m_allClasses = 0x7FFFFFFF;
    std::array<uint32_t, kMaxCharacters> m_characterClasses;

    wxListBox* m_characters;
    wxButton* m_add;
    wxButton* m_remove;
    wxCheckListBox* m_classes;
    wxCheckBox* m_same;
    wxCheckBox* m_aspectRatio;
    wxChoice* m_matching;
    wxChoice* m_shifting;
    CNumberEdit* m_shiftX;
    CNumberEdit* m_shiftY;
};

} // namespace Veltrane::TalvekStudio
