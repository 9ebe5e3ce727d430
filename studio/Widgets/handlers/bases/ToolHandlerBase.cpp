#include "Widgets/handlers/bases/ToolHandlerBase.h"

#include "documents/lists/ImageListManager.h"
#include "documents/lists/VectorListManager.h"
#include "framework/FlagPelk.h"

#include <algorithm>
#include <utility>

namespace Veltrane::AbxVeraZizovi
{
namespace
{

constexpr char kSourceImage[] = "SourceImage";

std::function<void(const std::string&)>& FailureDisplay()
{
    static std::function<void(const std::string&)> display;
    return display;
}

bool IsBoundByName(ValueKind kind)
{
    return kind == ValueKind::Image || kind == ValueKind::Vector || kind == ValueKind::Kernel;
}

} // namespace

ToolHandlerBase::ToolHandlerBase(std::string name, std::string toolPath)
    : IToolHandler(std::move(name), std::move(toolPath))
{
    m_values.try_emplace(kSelectionDialogDisplayed);
}

ToolHandlerBase::~ToolHandlerBase()
{
    // Leaving a group makes the other tools on it notify, and by now this one must not hear of that.
    const auto joined = std::exchange(m_joined, {});
    for (const auto& [key, image] : joined)
        if (ImageGroup* group = ImageListManager::GetGroup(image.name))
            group->RemoveObserver(this);
    for (const auto& [key, image] : joined)
        UnbindImageProperty(image);
}

void ToolHandlerBase::SetFailureDisplay(std::function<void(const std::string&)> display)
{
    FailureDisplay() = std::move(display);
}

PropertyValue& ToolHandlerBase::StoredValue(const PropertyKey& key)
{
    const auto entry = m_values.find(key.GetFullName());
    if (entry == m_values.end())
        throw VeraZizoviException("The property does not exist!");
    return entry->second;
}

PropertyValue ToolHandlerBase::GetProperty(const PropertyKey& key)
{
    return StoredValue(key);
}

void ToolHandlerBase::SetProperty(const PropertyKey& key, const PropertyValue& value)
{
    ValueKind kind = ValueKind::Bool;
    if (!key.IsSwitchKey() && key.GetFullName() != kSelectionDialogDisplayed)
        kind = key.IsMaskKey() ? ValueKind::Image : GetVariableDesc(GetDescriptor(), key).ValueType;

    PropertyValue& stored = StoredValue(key);
    if (IsBoundByName(kind))
        BindImageProperty(key, kind, value);
    stored = value;
    if (m_notifying.contains(key.GetFullName()))
        Notify(EventCode::StateChanged);
}

bool ToolHandlerBase::IsPropertyEnabled(const PropertyKey& key)
{
    if (!HasProperty(key))
        return false;
    if (key.IsSwitchKey())
        return true;
    if (key.IsMaskKey())
        return !GetProperty(key.MaskBaseKey()).text.empty();
    return !HasProperty(key.SwitchKey()) || GetProperty(key.SwitchKey()).flag;
}

void ToolHandlerBase::BindImageProperty(const PropertyKey& key, ValueKind kind, const PropertyValue& newValue)
{
    if (!Contains(key.Name, "Source"))
        return;
    if (newValue.text != StoredValue(key).text)
        m_resultsValid = false;
    if (kind != ValueKind::Image)
        return;

    const auto previous = m_joined.extract(key.GetFullName());
    if (ImageGroup* group = ImageListManager::FindGroup(newValue.text))
    {
        m_joined[key.GetFullName()] = {group->GetName(), key.IsMaskKey()};
        group->AddObserver(this);
        if (!key.IsMaskKey())
            group->AddDrawable(this);
    }
    if (previous)
        UnbindImageProperty(previous.mapped());
}

// Gives up whatever the remaining source keys do not need of the image's group.
void ToolHandlerBase::UnbindImageProperty(const JoinedImage& left)
{
    ImageGroup* group = ImageListManager::GetGroup(left.name);
    if (!group)
        return;
    bool observes = false, draws = false;
    for (const auto& [key, image] : m_joined)
    {
        observes |= image.name == left.name;
        draws |= image.name == left.name && !image.isMask;
    }
    if (!observes)
        group->RemoveObserver(this);
    if (!draws && !left.isMask)
        group->RemoveDrawable(this);
}

void ToolHandlerBase::SetSelection(const std::vector<int>& rows)
{
    m_selection = rows;
    Notify(EventCode::SelectionChanged);
}

// The objects named by the properties whose full name holds `keyPart`, masks aside.
StringList ToolHandlerBase::NamesIn(std::string_view keyPart) const
{
    StringList names;
    for (const auto& [fullName, value] : m_values)
        if (Contains(fullName, keyPart) && !PropertyKey(fullName).IsMaskKey() && !value.text.empty())
            names.push_back(value.text);
    return names;
}

void ToolHandlerBase::Notify(EventCode code, const std::string& text)
{
    Broadcaster::Notify(code, text);
    for (const std::string& name : NamesIn("DestinationVector"))
        if (VectorHandler* vector = VectorListManager::FindVector(name))
            vector->OnNotify(this, code, text);

    const auto notifyImages = [&](std::string_view keyPart, EventCode imageCode) {
        for (const std::string& name : NamesIn(keyPart))
            if (ImageGroup* group = ImageListManager::FindGroup(name))
                group->OnNotify(this, imageCode, text);
    };
    notifyImages("DestinationImage", code);
    notifyImages(kSourceImage, code == EventCode::ImageReplaced ? EventCode::ImageChanged : code);
}

void ToolHandlerBase::OnNotify(Broadcaster*, EventCode code, const std::string& text)
{
    if (code == EventCode::StateChanged || code == EventCode::StateUpdated)
        Notify(code, text);
    else if (code == EventCode::ImageReplaced && !m_rerunning) // two tools can feed each other
        Rerun();
}

void ToolHandlerBase::Rerun()
try
{
    const FlagPelk rerunning(m_rerunning);
    Run(false);
}
catch (const std::exception& failure)
{
    m_resultsValid = false;
    if (!FailureDisplay())
        throw;
    FailureDisplay()(failure.what());
}

bool ToolHandlerBase::IsMaskSet(const PropertyKey& imageKey)
{
    return HasProperty(imageKey.MaskKey()) && !GetProperty(imageKey.MaskKey()).text.empty();
}

bool ToolHandlerBase::IsSelectionDialogDisplayed()
{
    return StoredValue(kSelectionDialogDisplayed).flag;
}

ImageType ToolHandlerBase::GetSourceImageType()
{
    return ImageListManager::GetImageType(GetProperty(GetSourceImageKey()).text);
}

Ambrix::EBaseROI* ToolHandlerBase::GetImageProperty(const PropertyKey& key)
{
    return ImageListManager::FindImage(GetProperty(key).text);
}

ToolHandlerBase::SourceImage ToolHandlerBase::GetSourceImage(const std::string& qualifier)
{
    const PropertyKey key(kSourceImage, qualifier);
    Ambrix::EBaseROI* roi = GetImageProperty(key);
    return {roi, roi && IsMaskSet(key) ? GetImageProperty(key.MaskKey()) : nullptr};
}

std::vector<PropertyKey> ToolHandlerBase::SourceKeys(const std::string& qualifier)
{
    const PropertyKey key(kSourceImage, qualifier);
    return IsMaskSet(key) ? std::vector{key, key.MaskKey()} : std::vector{key};
}

void ToolHandlerBase::AddSourceArguments(const std::string& qualifier, ArgumentKeys& arguments)
{
    for (const PropertyKey& key : SourceKeys(qualifier))
        arguments.emplace_back(key, PassingMode::ByAddress);
}

void ToolHandlerBase::AddSourceImageArguments(const std::string& qualifier, ScriptArguments& arguments)
{
    for (const PropertyKey& key : SourceKeys(qualifier))
        arguments.push_back(Arg::Reference(GetProperty(key).text));
}

void ToolHandlerBase::EmitDestinationSetSize(const PropertyKey& destination, const PropertyKey& source)
{
    EmitToolCallPerLanguage(*this, StripListPrefix(GetProperty(destination).text),
                            WithBasicName("SetSize", "SetSizeFromROI"), {{source, PassingMode::ByAddress}});
}

} // namespace Veltrane::AbxVeraZizovi
