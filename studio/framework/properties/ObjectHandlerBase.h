#pragma once

#include "framework/properties/PropertyInfo.h"

#include <functional>
#include <type_traits>
#include <variant>

namespace Veltrane::TalvekStudio
{

/// The kind of image that a tool's model was made from.
enum class ImageKind
{
    Grey = 1,
    Colour = 2,
    None = 3
};

/// The parameters of a tool window, by name. It remembers which of them the user changed, so that the script sets
/// exactly those. A subclass binds each property in its constructor,
///
///     Bind("MinScore", m_matcher, &EMatcher::GetMinScore, &EMatcher::SetMinScore);
///
/// or adds it with `AddProperty` and answers for it in the getters and setters.
class ObjectHandlerBase
{
public:
    /// `name` is the tool's variable in the script.
    explicit ObjectHandlerBase(std::string name) : m_name(std::move(name)) {}
    ObjectHandlerBase(const ObjectHandlerBase&) = delete;
    ObjectHandlerBase& operator=(const ObjectHandlerBase&) = delete;
    virtual ~ObjectHandlerBase() = default;

    const std::string& GetName() const { return m_name; }
    /// For a tool that is named after it was made.
    void SetName(std::string name) { m_name = std::move(name); }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    ImageKind GetImageType() const { return m_imageKind; }
    void SetImageType(ImageKind kind) { m_imageKind = kind; }

    /// \name Getters. Each throws `VeraZizoviException` unless the property is of its kind.
    /// \{
    virtual int GetInt32(const std::string& name);
    virtual unsigned GetUInt32(const std::string& name);
    /// Only 1 is true.
    virtual int GetBOOL(const std::string& name);
    virtual bool GetBool(const std::string& name);
    /// A part is named "Property::Part".
    virtual float GetFloat(const std::string& name);
    /// The script literal or the display text of the current value.
    virtual std::string GetEnum(const std::string& name, bool literal);
    /// \}

    /// \name Setters. Each ignores a property of another kind.
    /// \{
    /// Also sets a BOOL.
    virtual void SetInt32(const std::string& name, int value);
    virtual void SetUInt32(const std::string& name, unsigned value);
    virtual void SetBool(const std::string& name, bool value);
    virtual void SetFloat(const std::string& name, float value);
    virtual void SetEnum(const std::string& name, const std::string& displayName);
    /// \}

    /// \name Setters for a page's `ApplyToHandler`. They act only on a property that is marked as changed.
    /// \{
    void SetIntIfChanged(const std::string& name, int value);
    void SetUInt32IfChanged(const std::string& name, unsigned value);
    void SetFloatIfChanged(const std::string& name, float value);
    void SetEnumIfChanged(const std::string& name, const std::string& displayName);
    /// \}

    /// A name keeps its first record.
    void AddProperty(const std::string& name, const PropertyInfo& info = {});
    std::string GetEnumEntryText(const std::string& property, const std::string& displayName, bool literal) const;

    /// `path` is "Property" or "Property::Part". A change also marks the handler as modified.
    void MarkPropertyChanged(const std::string& path, bool changed = true);
    /// The flag of the property as a whole, also when the path names a part.
    bool IsPropertyChanged(const std::string& path) const;
    /// Records a statement for each changed property, in name order, and clears the flags.
    void EmitChangedProperties();
    void ClearChangedFlags();

protected:
    struct EnumValue
    {
        int value;
        std::string displayName;
        std::string literal;
    };

    virtual void OnPropertyChanged(const std::string& /*path*/, bool /*changed*/) {}

    /// Adds a property of type int, unsigned, bool or float. Floats named "Property::Part" are recorded as one call.
    template <class T>
    void Bind(const std::string& path, std::function<T()> get, std::function<void(T)> set)
    {
        AddBinding(path, Accessors<T>{std::move(get), std::move(set)});
    }

    /// The same for a getter and a setter of an object that lives as long as the handler.
    template <class Object, class Getter, class Setter>
    void Bind(const std::string& path, Object& object, Getter get, Setter set)
    {
        Bind<std::invoke_result_t<Getter, Object&>>(path, std::bind_front(get, &object), std::bind_front(set, &object));
    }

    void BindBOOL(const std::string& name, std::function<int()> get, std::function<void(int)> set);
    void BindEnum(const std::string& name, std::vector<EnumValue> values, std::function<int()> get,
                  std::function<void(int)> set);

private:
    template <class T>
    struct Accessors
    {
        std::function<T()> get;
        std::function<void(T)> set;
    };
    struct BOOLAccessors : Accessors<int>
    {
    };
    struct EnumAccessors : Accessors<int>
    {
        std::vector<EnumValue> values;
    };
    using Binding = std::variant<Accessors<int>, Accessors<unsigned>, Accessors<bool>, Accessors<float>, BOOLAccessors,
                                 EnumAccessors>;

    void AddBinding(const std::string& path, Binding binding);
    template <class Kind>
    const Kind* FindBinding(const std::string& path) const;
    template <class Kind>
    const Kind& GetBinding(const std::string& path, const char* failure) const;
    void EmitProperty(const std::string& name, const PropertyInfo& info);
    void EmitParts(const std::string& name, const PropertyInfo& info);

    std::string m_name;
    bool m_modified = false;
    ImageKind m_imageKind = ImageKind::Grey;
    std::map<std::string, PropertyInfo> m_properties;
    std::map<std::string, Binding> m_bindings;
};

} // namespace Veltrane::TalvekStudio
