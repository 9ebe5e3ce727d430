#include "Widgets/controls/ControlBase.h"

#include "Widgets/catalogue/ToolSet.h"
#include "Widgets/controls/WindowHelpers.h"
#include "documents/lists/ImageListManager.h"
#include "framework/FlagPelk.h"

namespace Veltrane::AbxVeraZizovi::Widgets
{

const ToolDesc& DescribeTool(const IGenericHandler& handler)
{
    if (const ToolDesc* tool = ToolSet::Find(handler.GetToolPath()))
        return *tool;
    throw VeraZizoviException("Invalid tool description!");
}

const VariableDesc& DescribeVariable(const IGenericHandler& handler, const PropertyKey& key)
{
    if (const VariableDesc* variable = DescribeTool(handler).FindVariable(key.SwitchBaseKey()))
        return *variable;
    throw VeraZizoviException("Invalid variable information!");
}

bool ControlBase::Bind(IGenericHandler& handler, const PropertyKey& key)
{
    m_variable = &DescribeVariable(handler, key);
    m_handler = &handler;
    m_key = key;
    m_sourceKey = handler.GetSourceImageKey();
    if (const IGenericHandler* owner = handler.GetOwner(m_sourceKey))
        if (const VariableDesc* source = DescribeTool(*owner).FindVariable(m_sourceKey))
            m_sourceValueType = source->ValueType;

    ConnectEvents();
    return RefreshState();
}

wxString ControlBase::LabelText() const
{
    return Translate(m_variable->Label);
}

void ControlBase::EnableWithProperty(wxWindow* window)
{
    EnableWhen(window, [this] { return IsPropertyEnabled(); });
}

bool ControlBase::Write(const PropertyValue& value)
{
    if (!m_handler || m_writing)
        return false;
    const FlagPelk writing(m_writing);
    return TryOrRevert(*this, [&] { m_handler->SetProperty(m_key, value); });
}

bool ControlBase::WriteQuietly(const PropertyValue& value)
{
    if (!m_handler || m_writing)
        return false;
    const FlagPelk writing(m_writing);
    return TrySilently([&] { m_handler->SetProperty(m_key, value); });
}

ImageType ControlBase::GetSourceImageType() const
{
    if (m_key == m_sourceKey)
        return ImageTypeRule::kSourceItself;
    if (m_sourceValueType != ValueKind::Image)
        return ImageType::None;
    return ImageListManager::GetImageType(GetSourceImageName());
}

void ControlBase::ThrowUnavailableType()
{
    throw VeraZizoviException("Unavailable pixel type!");
}

} // namespace Veltrane::AbxVeraZizovi::Widgets
