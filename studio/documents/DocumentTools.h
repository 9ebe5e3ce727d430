#pragma once

#include <map>

namespace Veltrane::TalvekStudio
{

/// A calibration window, as the "Landmark" menu of its image sees it.
class ILandmarkEditor
{
public:
    virtual ~ILandmarkEditor() = default;

    static constexpr int kNoLandmark = -1;

    /// Whether the window shows its landmarks page.
    virtual bool IsInLandmarkMode() const = 0;
    virtual int GetLandmarkCount() const = 0;

    /// The landmark that the view's last hit test found, or kNoLandmark.
    virtual int GetSelectedLandmark() const = 0;

    /// At a position in image pixels.
    virtual void AddLandmark(float x, float y) = 0;
    virtual void EditLandmark(int index) = 0;
    virtual void RemoveLandmark(int index) = 0;
    virtual void RemoveAllLandmarks() = 0;
};

/// The verification window, as the "OCV Chars selection" menu of its image sees it.
class IVerificationDisplay
{
public:
    virtual ~IVerificationDisplay() = default;

    struct Switches
    {
        bool showObjects = false;
        bool showChars = false;
        bool showTexts = false;
    };

    /// The stages of the window. Those of the learn page follow each other, one step at a time; 0 stands for none.
    static constexpr int kSourceStage = 1;  ///< the source, its threshold and the colour of its ink
    static constexpr int kTouchUpStage = 2; ///< touch-up lines drawn in the image
    static constexpr int kObjectsStage = 3; ///< the objects of the print chosen
    static constexpr int kCharsStage = 4;   ///< the objects grouped into characters
    static constexpr int kTextsStage = 5;   ///< the characters grouped into texts
    static constexpr int kLearntStage = 6;  ///< the print learnt
    static constexpr int kInspectStage = 7; ///< on the inspect page

    virtual int GetStage() const = 0;
    virtual Switches& GetDisplaySwitches() = 0;
    virtual bool IsThresholdedViewShown() const = 0;

    /// On the inspect page, or else on the learn page.
    virtual void ToggleThresholdedView(bool inspectPage) = 0;
};

/// Where tool windows plug into the documents. Each enters itself while it exists.
struct DocumentToolRegistry
{
    /// By the index that the window gives to SetCalibrationToolIndex.
    std::map<int, ILandmarkEditor*> landmarkEditors;
    IVerificationDisplay* verification = nullptr;
};

inline DocumentToolRegistry& DocumentTools()
{
    static DocumentToolRegistry registry;
    return registry;
}

} // namespace Veltrane::TalvekStudio
