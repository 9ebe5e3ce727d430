#pragma once

#include "framework/ScriptArgument.h"
#include "shell/kit/ImagePicker.h"

#include <wx/checkbox.h>

namespace Veltrane::TalvekStudio
{

/// The grey source and destination of a threshold page, and the steps of its Execute.
struct ThresholdSlots
{
    explicit ThresholdSlots(wxWindow* page);

    Ui::Item Items() const;

    Ambrix::EROIBW8* Source() const { return source->Image<Ambrix::EROIBW8>(); }
    Ambrix::EROIBW8* Destination() const { return destination->Image<Ambrix::EROIBW8>(); }

    /// Refuses a missing image, sizes the destination, runs and times the call, records it and publishes the result.
    /// Returns whether the call succeeded.
    bool Run(const std::string& name, const std::function<void()>& call,
             const std::function<void(const AbxVeraZizovi::ScriptArguments& images)>& record) const;

    ImagePicker* source;
    ImagePicker* destination;
    wxCheckBox* sameAsSource;
};

} // namespace Veltrane::TalvekStudio
