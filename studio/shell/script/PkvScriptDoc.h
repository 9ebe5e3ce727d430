#pragma once

#include "framework/Script.h"
#include "platform/ScriptDocument.h"

class wxFont;

namespace Veltrane::TalvekStudio
{

class PkvScriptView;

/// The studio's one script, shown in two views: the declarations above the operations.
class PkvScriptDoc : public ScriptDocument
{
public:
    PkvScriptDoc();

    /// Starts in the language and the font of the settings.
    bool OnNewDocument() override;
    /// While the studio closes with the script in sight, offers to write it to a file.
    bool SaveModified() override;

    AbxVeraZizovi::ScriptLanguage GetLanguage() const override { return m_script.GetLanguage(); }
    void SetLanguage(AbxVeraZizovi::ScriptLanguage language) override;
    std::string GetText() const override { return m_script.GetText(); }

    /// Discards what was recorded.
    void Clear();

private:
    /// Keeps the views in step with its text.
    class ShownScript : public AbxVeraZizovi::Script
    {
    public:
        explicit ShownScript(PkvScriptDoc& document) : m_document(document) {}

    private:
        void OnInserted(AbxVeraZizovi::ScriptPane pane, std::size_t index,
                        std::span<const AbxVeraZizovi::ScriptLine> lines) override;
        void OnCleared() override;

        PkvScriptDoc& m_document;
    };

    /// Null while the frame is being built or taken down.
    PkvScriptView* GetView(AbxVeraZizovi::ScriptPane pane) const;
    void ApplyFont(const wxFont& font);
    void ChangeFont();
    bool ShouldAskToSave() const;
    bool SaveToFile();

    ShownScript m_script{*this};
};

} // namespace Veltrane::TalvekStudio
