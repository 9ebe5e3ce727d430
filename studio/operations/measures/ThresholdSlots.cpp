#include "operations/measures/ThresholdSlots.h"

#include "shell/kit/OperationSteps.h"

namespace Veltrane::TalvekStudio
{

namespace
{

constexpr char kFailureCaption[] = "Error while performing Threshold !";

} // namespace

ThresholdSlots::ThresholdSlots(wxWindow* page)
    : source(new ImagePicker(page, "Source Image", {.type = ImageType::Gray})),
      destination(new ImagePicker(page, "Destination Image", {.type = ImageType::Gray})),
      sameAsSource(destination->CreateSameAsSourceBox(source))
{
}

Ui::Item ThresholdSlots::Items() const
{
    return Ui::Column({source->InGroup(), destination->InGroup({sameAsSource})});
}

bool ThresholdSlots::Run(const std::string& name, const std::function<void()>& call,
                         const std::function<void(const AbxVeraZizovi::ScriptArguments&)>& record) const
{
    if (!CheckSourceImage0(source->Document()) || !CheckDestinationImage(destination->Document()) ||
        !SizeDestinationLike(Destination(), Source(), {Source()}, kFailureCaption) ||
        !RunTimed(name, kFailureCaption, call))
        return false;
    record({source->Argument(), destination->Argument()});

    PkvImgDoc& result = *destination->Document();
    source->Document()->RefreshView();
    source->Refresh();
    result.SetContourShown(false);
    destination->Refresh();
    PublishResult(result);
    return true;
}

} // namespace Veltrane::TalvekStudio
