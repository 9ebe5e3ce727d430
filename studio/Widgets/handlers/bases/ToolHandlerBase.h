#pragma once

#include "Widgets/handlers/bases/DescribedHandler.h"
#include "Widgets/handlers/bases/ToolScript.h"
#include "documents/lists/IDrawable.h"
#include "framework/IValueListProvider.h"

#include <set>

namespace Veltrane::Ambrix
{
class EBaseROI;
}

namespace Veltrane::AbxVeraZizovi
{

/// The flag that every tool has, true while one of its selection dialogs is open.
inline constexpr char kSelectionDialogDisplayed[] = "SelectionDialogDisplayed";

/// What a tool dialog holds: properties, a result list, and a way to run.
class IToolHandler : public DescribedHandler, public IValueListProvider
{
public:
    virtual bool HasResultList() { return false; }
    /// `record` is true when the user asked for the run, and false when the source's pixels were replaced.
    virtual void Run(bool record) = 0;

protected:
    using DescribedHandler::DescribedHandler;
};

/// The base of the descriptor-driven tools. It observes the images of its "Source" properties, draws on them, and runs
/// again when their pixels are replaced.
///
/// A tool's `Run` resolves its source, computes under a `TimeLogger`, records if asked to, sets `m_resultsValid` and
/// notifies. It turns an `EException` into a `VeraZizoviException` with the same text.
class ToolHandlerBase : public IToolHandler, public IObserver, public IDrawable
{
public:
    /// Throws `VeraZizoviException` when the catalogue has no such tool.
    ToolHandlerBase(std::string name, std::string toolPath);
    ~ToolHandlerBase() override;

    /// Who shows the failure of a run that the user did not ask for. Without one, the exception goes to the notifier.
    static void SetFailureDisplay(std::function<void(const std::string& message)> display);

    /// Both throw `VeraZizoviException` for a key that the map does not hold.
    PropertyValue GetProperty(const PropertyKey& key) override;
    void SetProperty(const PropertyKey& key, const PropertyValue& value) override;
    /// A mask is enabled while its image is set, an optional property while its switch is on.
    bool IsPropertyEnabled(const PropertyKey& key) override;

    void SetSelection(const std::vector<int>& rows) override;
    const std::vector<int>& GetSelection() override { return m_selection; }

    /// Reaches the observers, then the destination vectors, the destination images and the source images.
    /// A source hears `ImageChanged` in place of `ImageReplaced`, which is about the destination.
    void Notify(EventCode code, const std::string& text = {}) override;
    void OnNotify(Broadcaster* source, EventCode code, const std::string& text) override;

    bool IsMaskSet(const PropertyKey& imageKey);
    bool IsSelectionDialogDisplayed();
    ImageType GetSourceImageType();
    /// The image or ROI that a property names, or null.
    Ambrix::EBaseROI* GetImageProperty(const PropertyKey& key);

    struct SourceImage
    {
        Ambrix::EBaseROI* roi;
        Ambrix::EBaseROI* mask;
    };
    /// "SourceImage" of a page and its mask, each null when there is none.
    SourceImage GetSourceImage(const std::string& qualifier = {});

protected:
    /// A change of this property is announced as `StateChanged`.
    void AddNotifyingProperty(const PropertyKey& key) { m_notifying.insert(key.GetFullName()); }

    /// Appends "SourceImage" and, when it is set, its mask, by address.
    void AddSourceArguments(const std::string& qualifier, ArgumentKeys& arguments);
    /// Appends the names of the same images, by reference.
    void AddSourceImageArguments(const std::string& qualifier, ScriptArguments& arguments);
    /// Records that the destination takes the size of the source.
    void EmitDestinationSetSize(const PropertyKey& destination, const PropertyKey& source);

    /// Runs before a property that names an object takes a new value.
    virtual void BindImageProperty(const PropertyKey& key, ValueKind kind, const PropertyValue& newValue);

    bool m_resultsValid = false; ///< from a successful run until the source changes
    std::vector<int> m_selection;

private:
    /// The name of the whole image, since the ROI that led to it can go, and its group can die unannounced.
    struct JoinedImage
    {
        std::string name;
        bool isMask;
    };

    PropertyValue& StoredValue(const PropertyKey& key);
    std::vector<PropertyKey> SourceKeys(const std::string& qualifier);
    StringList NamesIn(std::string_view keyPart) const;
    void UnbindImageProperty(const JoinedImage& left);
    void Rerun();

    std::set<std::string> m_notifying;
    std::map<std::string, JoinedImage> m_joined; ///< by the full name of the source key
    bool m_rerunning = false;
};

/// A tool that owns a library object and has operations of its own, such as "Apply".
class ObjectToolHandler : public ToolHandlerBase
{
public:
    using ToolHandlerBase::ToolHandlerBase;
};

} // namespace Veltrane::AbxVeraZizovi
