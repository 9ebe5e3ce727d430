#pragma once

#include "framework/PropertyKey.h"
#include "framework/PropertyValue.h"

namespace Veltrane::AbxVeraZizovi
{

/// What the controls of a tool panel talk to. Failures are `VeraZizoviException`.
class IGenericHandler
{
public:
    virtual ~IGenericHandler() = default;

    /// The variable in the script.
    virtual const std::string& GetName() const = 0;
    /// The key of the descriptor in the `ToolSet`.
    virtual const std::string& GetToolPath() const = 0;
    /// The script object that a property belongs to.
    virtual std::string GetScriptObjectName(const PropertyKey&) { return GetName(); }

    virtual PropertyValue GetProperty(const PropertyKey& key) = 0;
    virtual void SetProperty(const PropertyKey& key, const PropertyValue& value) = 0;
    virtual bool IsPropertyEnabled(const PropertyKey&) { return true; }

    /// The key's name is the button's label, its qualifier the button's page.
    virtual void ExecuteOperation(const PropertyKey& operation) = 0;
    virtual bool IsOperationEnabled(const PropertyKey&) { return true; }

    /// The handler that the value of a trigger enumeration stands for, or null.
    virtual IGenericHandler* GetSubHandler(const std::string& /*name*/) { return nullptr; }
    /// The handler that holds a property.
    virtual IGenericHandler* GetOwner(const PropertyKey&) { return this; }
    virtual const PropertyKey& GetSourceImageKey() const = 0;

    /// A control holds the handler while it writes the first of two properties that change together.
    virtual void SetFlag(bool held) = 0;
};

} // namespace Veltrane::AbxVeraZizovi
