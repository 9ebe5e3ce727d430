#include "documents/PkvImgDoc.h"

#include "core/drawing/ImageDC.h"
#include "documents/DocumentTools.h"
#include "documents/ImageViews.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

namespace
{

using Switches = IVerificationDisplay::Switches;

struct VerificationSwitch
{
    Command command;
    bool Switches::*flag;
    bool (*isOffered)(int stage);
};

constexpr VerificationSwitch kVerificationSwitches[] = {
    {Command::ShowObjects, &Switches::showObjects,
     [](int stage) {
         return (stage >= IVerificationDisplay::kTouchUpStage && stage <= IVerificationDisplay::kCharsStage) ||
                stage > IVerificationDisplay::kInspectStage;
     }},
    {Command::ShowChars, &Switches::showChars, [](int stage) { return stage >= IVerificationDisplay::kCharsStage; }},
    {Command::ShowTexts, &Switches::showTexts, [](int stage) { return stage >= IVerificationDisplay::kTextsStage; }},
};

template <class Image>
void DrawMask(IImageView* view, Image* mask)
{
    auto context = Zarn::CreateImageDC(mask);
    if (view)
        view->DrawDontCareAreas(*context, /*imageCoordinates=*/true);
    Zarn::ReleaseImageDC(mask, std::move(context));
}

} // namespace

void PkvImgDoc::RenderDontCareMask(EImageBW8* mask)
{
    DrawMask(ImageView(), mask);
}

void PkvImgDoc::RenderDontCareMaskC24(EImageC24* mask)
{
    DrawMask(ImageView(), mask);
}

ILandmarkEditor* PkvImgDoc::LandmarkEditor() const
{
    const auto& editors = DocumentTools().landmarkEditors;
    const auto found = editors.find(GetCalibrationToolIndex());
    return found == editors.end() ? nullptr : found->second;
}

void PkvImgDoc::HandleLandmarkCommands()
{
    using Editor = ILandmarkEditor;
    const auto handle = [this](Command command, const std::function<void(Editor&)>& action,
                               bool (*isOffered)(Editor&)) {
        Handle(
            command, [this, action] { action(*LandmarkEditor()); },
            [this, isOffered] { return CommandState{LandmarkEditor() && isOffered(*LandmarkEditor())}; });
    };
    const auto hasSelection = [](Editor& editor) { return editor.GetSelectedLandmark() != Editor::kNoLandmark; };

    handle(
        Command::LandmarkAdd,
        [this](Editor& editor) {
            editor.AddLandmark(static_cast<float>(m_contextPosition.x), static_cast<float>(m_contextPosition.y));
        },
        [](Editor& editor) { return editor.IsInLandmarkMode(); });
    handle(
        Command::LandmarkEdit, [](Editor& editor) { editor.EditLandmark(editor.GetSelectedLandmark()); }, hasSelection);
    handle(
        Command::LandmarkRemove, [](Editor& editor) { editor.RemoveLandmark(editor.GetSelectedLandmark()); },
        hasSelection);
    handle(Command::LandmarkRemoveAll, &Editor::RemoveAllLandmarks,
           [](Editor& editor) { return editor.GetLandmarkCount() > 0; });
}

void PkvImgDoc::HandleVerificationCommands()
{
    using Display = IVerificationDisplay;
    const auto handle = [this](Command command, const std::function<void(Display&)>& action,
                               const std::function<CommandState(Display&)>& rule) {
        const auto display = [this] { return GetOCVMode() ? DocumentTools().verification : nullptr; };
        Handle(
            command,
            [display, action] {
                if (display())
                    action(*display());
            },
            [display, rule] { return display() ? rule(*display()) : CommandState{}; });
    };

    handle(
        Command::ViewThresholdedImage,
        [](Display& display) { display.ToggleThresholdedView(display.GetStage() == Display::kInspectStage); },
        [](Display& display) {
            return CommandState{true, display.IsThresholdedViewShown()};
        });
    for (const VerificationSwitch& entry : kVerificationSwitches)
        handle(
            entry.command,
            [this, entry](Display& display) {
                bool& shown = display.GetDisplaySwitches().*entry.flag;
                shown = !shown;
                RefreshView();
            },
            [entry](Display& display) {
                return CommandState{entry.isOffered(display.GetStage()), display.GetDisplaySwitches().*entry.flag};
            });
}

} // namespace Veltrane::TalvekStudio
