#pragma once

#include "Widgets/catalogue/ToolSet.h"

#include <initializer_list>

// The catalogue is written as tables: one `Var` per row, one `Group` per group of rows.

namespace Veltrane::AbxVeraZizovi::Catalogue
{

/// One variable, with its flags written as in the tables: R read-only, H kept by the handler, S switchable, F full row.
class Var
{
public:
    Var(const char* name, const char* label, ValueKind kind, PresentationKind presentation = PresentationKind::Default,
        std::string_view flags = {});

    Var& Int(int value, int minimum, int maximum);
    Var& Float(float value, float minimum, float maximum, bool percent = false);
    Var& Bool(bool value);
    Var& Text(std::string value);
    /// Red, green, blue.
    Var& Colour(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    Var& Components(bool paired, bool colourSample);
    Var& Enumeration(EnumDesc enumeration);
    Var& TextEnumeration(EnumStrDesc enumeration);
    /// The variable is the tool's source, of one of these types.
    Var& SourceItself(ImageTypes types, bool maskAllowed = false);
    /// The accepted types by the type of the source.
    Var& Accepts(std::map<ImageType, ImageTypes> types, bool sameAsSourceAllowed = false, bool maskAllowed = false);
    Var& Vectors(ImageType source, VectorTypes types);
    Var& Describe(std::string description);

    operator VariableDesc() const { return m_variable; }

private:
    VariableDesc m_variable;
};

enum GroupFlag
{
    kBoxed = 1,
    kStacked = 2,
    kNoMargin = 4
};

VarGroupDesc Group(std::string title, int flags, std::initializer_list<Var> variables);

/// An enumeration of integers: {value, name} pairs.
EnumDesc Enumeration(std::string name, std::initializer_list<std::pair<int, const char*>> values, int defaultValue);

/// "GrayscaleSingleThreshold": Absolute, Relative, MinResidue, MaxEntropy, IsoData; MinResidue by default.
EnumDesc GreySingleThresholdModes();

/// The steps that fill the catalogue, in their order.
void AddImageTools(ToolSet& tools);
void AddColourThreshold(ToolSet& tools);
void AddBlobTools(ToolSet& tools);
void AddSegmentationMethods(ToolSet& tools);

} // namespace Veltrane::AbxVeraZizovi::Catalogue
