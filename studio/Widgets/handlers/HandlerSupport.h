#pragma once

#include "Widgets/handlers/bases/ToolHandlerBase.h"
#include "core/EException.h"
#include "core/EImage.h"
#include "framework/VeraZizoviException.h"

// What every handler of the catalogue's tools does around a library call.

namespace Veltrane::AbxVeraZizovi
{

/// Runs a library call and reports its failure as the studio's, with the same text.
template <class Call>
decltype(auto) CallLibrary(Call&& call)
{
    try
    {
        return call();
    }
    catch (const Ambrix::EException& failure)
    {
        throw VeraZizoviException(failure.What());
    }
}

/// The library's own text for an image of the wrong pixel type.
inline std::string WrongPixelTypeText()
{
    return Ambrix::EException(Ambrix::EError_WrongPixelType).What();
}

/// Refuses, before anything is resized or recorded, a source that the tool cannot compute on.
inline void RequireSourceType(ToolHandlerBase& handler, ImageTypes accepted)
{
    if (!accepted.Contains(handler.GetSourceImageType()))
        throw VeraZizoviException(WrongPixelTypeText());
}

/// The image as the pixel type that the caller has checked, or null.
template <class Roi>
Roi* As(Ambrix::EBaseROI* image)
{
    return dynamic_cast<Roi*>(image);
}

/// A colour value keeps blue first; a pixel names red first.
inline Ambrix::EC24 ToPixel(const PropertyValue::Colour& colour)
{
    return {colour[2], colour[1], colour[0]};
}

inline PropertyValue ToColourValue(Ambrix::EC24 pixel)
{
    PropertyValue value;
    value.colour = {pixel.C2, pixel.C1, pixel.C0};
    return value;
}

/// "Unable to set " + name + " value!", an empty line, "Details:" and the reason.
inline std::string FormatSetValueError(const std::string& name, const std::string& details)
{
    return "Unable to set " + name + " value!\n\nDetails:\n" + details;
}

/// Runs a setter of the library and reports its refusal under the property's name.
template <class Call>
void SetChecked(const PropertyKey& key, Call&& call)
{
    try
    {
        call();
    }
    catch (const Ambrix::EException& failure)
    {
        throw VeraZizoviException(FormatSetValueError(key.Name, failure.What()));
    }
}

} // namespace Veltrane::AbxVeraZizovi
