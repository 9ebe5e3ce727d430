#pragma once

#include "Widgets/catalogue/ToolDesc.h"
#include "Widgets/controls/IControl.h"
#include "Widgets/handlers/bases/IGenericHandler.h"

#include <wx/window.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// Throws `VeraZizoviException` when the catalogue does not describe the handler's tool.
const ToolDesc& DescribeTool(const IGenericHandler& handler);
/// A switch has the descriptor of its property. Throws `VeraZizoviException` when there is none.
const VariableDesc& DescribeVariable(const IGenericHandler& handler, const PropertyKey& key);

/// The second base of a window that shows one property. The handler must outlive the window, or `Unbind`.
class ControlBase : public IControl
{
public:
    /// To be called once. Throws as `DescribeVariable` does, and returns the result of the first refresh.
    virtual bool Bind(IGenericHandler& handler, const PropertyKey& key);
    /// The control stays disabled from now on.
    void Unbind() { m_handler = nullptr; }

    bool ApplyToHandler() override { return true; }
    bool RefreshState() override { return UpdateFromHandler(); }

protected:
    /// Sets the control up for its variable, before the first refresh.
    virtual void ConnectEvents() {}

    bool IsBound() const { return m_handler != nullptr; }
    IGenericHandler& Handler() const { return *m_handler; }
    const VariableDesc& Variable() const { return *m_variable; }
    const PropertyKey& Key() const { return m_key; }
    wxString LabelText() const;

    bool IsPropertyEnabled() const { return m_handler && m_handler->IsPropertyEnabled(m_key); }
    /// From now on the window is enabled exactly while the property is.
    void EnableWithProperty(wxWindow* window);

    /// Throws what the handler throws.
    PropertyValue Read() const { return m_handler->GetProperty(m_key); }
    /// As `TryOrRevert`. A write that the refresh after another one asks for is dropped.
    bool Write(const PropertyValue& value);
    /// As `Write`, but a refusal is neither shown nor followed by a new read.
    bool WriteQuietly(const PropertyValue& value);

    /// Both throw what the handler throws. The type is the key for an image or a vector rule.
    std::string GetSourceImageName() const { return m_handler->GetProperty(m_sourceKey).text; }
    ImageType GetSourceImageType() const;

    /// The types that a rule accepts with the present source. Throws `VeraZizoviException` when it has no entry for it.
    template <class Types>
    Types AcceptedTypes(const std::map<ImageType, Types>& rule) const
    {
        const auto entry = rule.find(GetSourceImageType());
        if (entry == rule.end())
            ThrowUnavailableType();
        return entry->second;
    }

private:
    [[noreturn]] static void ThrowUnavailableType();

    IGenericHandler* m_handler = nullptr;
    const VariableDesc* m_variable = nullptr;
    PropertyKey m_key;
    PropertyKey m_sourceKey;
    ValueKind m_sourceValueType = ValueKind::None;
    bool m_writing = false;
};

} // namespace Veltrane::AbxVeraZizovi::Widgets
