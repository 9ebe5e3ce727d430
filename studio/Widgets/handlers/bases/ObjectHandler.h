#pragma once

#include "Widgets/handlers/bases/DescribedHandler.h"

namespace Veltrane::AbxVeraZizovi
{

/// The properties of a part of a tool, such as a blob encoder's segmenter. What it does not hold it asks of its parent;
/// without one, an unknown property reads as a default value and is not written.
class ObjectHandler : public DescribedHandler
{
public:
    /// The parent may be null.
    ObjectHandler(std::string name, std::string toolPath, IGenericHandler* parent);

    PropertyValue GetProperty(const PropertyKey& key) override;
    void SetProperty(const PropertyKey& key, const PropertyValue& value) override;
    void ExecuteOperation(const PropertyKey&) override {}

    /// Without a source of its own, the handler has its parent's, and the parent owns that key.
    const PropertyKey& GetSourceImageKey() const override;
    IGenericHandler* GetOwner(const PropertyKey& key) override;

protected:
    IGenericHandler* GetParent() const { return m_parent; }

private:
    PropertyValue* FindValue(const PropertyKey& key);
    bool UsesParentSource() const;

    IGenericHandler* m_parent;
};

} // namespace Veltrane::AbxVeraZizovi
