#include "shell/kit/OperationSteps.h"

#include "core/EException.h"
#include "core/Zarn.h"
#include "framework/ScriptGenerator.h"
#include "platform/Prompts.h"
#include "platform/StudioApp.h"
#include "shell/kit/ImageSelection.h"

#include <algorithm>
#include <ratio>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;

EError SetSizeFromImage(EBaseROI* destination, const EBaseROI* source)
{
    ScriptGenerator::EmitMethodCallPerLanguage(destination->GetTitle(), WithBasicName("SetSize", "SetSizeFromROI"),
                                               {Arg::Address(source->GetTitle())});
    try
    {
        destination->SetSize(source);
        return EError_Ok;
    }
    catch (const EException& failure)
    {
        return failure.GetError();
    }
}

EError ResizeImageLike(EBaseROI* destination, const EBaseROI* source)
{
    const int planes = destination->GetPlanesPerPixel();
    return planes == 1 || planes == 3 ? SetSizeFromImage(destination, source) : EError_Custom;
}

bool SizeDestinationLike(EBaseROI* destination, const EBaseROI* model, const std::vector<const EBaseROI*>& operands,
                         const std::string& failureCaption)
{
    if (destination->HasSameSize(model))
        return true;

    const bool isRead = std::ranges::any_of(operands, [=](const EBaseROI* operand) {
        return operand && (operand == destination || operand->GetTopParent() == destination);
    });
    if (const EError error = isRead ? EError_ImageSizeMismatch : ResizeImageLike(destination, model);
        error != EError_Ok)
    {
        ShowMessage({GetErrorText(error), failureCaption, MessageIcon::Error});
        return false;
    }

    if (PkvImgDoc* document = FindDocumentOfImage(destination))
    {
        document->SetModified();
        document->OnImageSizeChanged();
    }
    return true;
}

bool BlackenIfResized(EBaseROI* destination, const std::function<bool()>& size)
{
    const auto sizeOf = [=] { return wxSize(destination->GetWidth(), destination->GetHeight()); };
    const wxSize before = sizeOf();
    if (!size())
        return false;
    if (destination->IsAnImage() && sizeOf() != before)
        FindDocumentOfImage(destination)->SetImageSize(destination->GetWidth(), destination->GetHeight());
    return true;
}

void StartOperationTimer()
{
    Zarn::StartTiming();
}

int GetOperationTime()
{
    return Zarn::StopTiming(std::micro::den);
}

bool RunReported(const std::string& failureCaption, const std::function<void()>& call)
{
    try
    {
        call();
        return true;
    }
    catch (const EException& failure)
    {
        ShowMessage({failure.What(), failureCaption, MessageIcon::Error});
        return false;
    }
}

bool RunTimed(const std::string& name, const std::string& failureCaption, const std::function<void()>& call)
{
    return RunReported(failureCaption, [&] {
        StartOperationTimer();
        call();
        theApp().ShowExecutionTime(name, GetOperationTime());
    });
}

bool RunAlwaysTimed(const std::string& name, const std::string& failureCaption, const std::function<void()>& call)
{
    return RunTimed(name, failureCaption, [&] {
        try
        {
            call();
        }
        catch (const EException&)
        {
            theApp().ShowExecutionTime(name, GetOperationTime());
            throw;
        }
    });
}

void PublishResult(PkvImgDoc& document)
{
    document.RefreshView();
    theApp().NotifyImageChanged(&document);
    document.SetModified();
}

} // namespace Veltrane::TalvekStudio
