#include "Widgets/handlers/MorphologyHandlers.h"

#include "Widgets/catalogue/ToolPaths.h"
#include "Widgets/handlers/HandlerSupport.h"
#include "documents/lists/ImageListManager.h"
#include "framework/InstanceCounter.h"
#include "framework/TimeLogger.h"
#include "imaging/morphology/Morphology.h"
#include "imaging/point/Arithmetic.h"

namespace Veltrane::AbxVeraZizovi
{
namespace
{

using Ambrix::EBaseROI;
using Ambrix::EROIBW8;

/// Whether the destination had to take the size of the source.
bool SizeLike(EBaseROI& destination, const EBaseROI& source)
{
    if (destination.GetWidth() == source.GetWidth() && destination.GetHeight() == source.GetHeight())
        return false;
    destination.SetSize(source.GetWidth(), source.GetHeight());
    return true;
}

MakeMinMaxHandler::ImageCreator& Creator()
{
    static MakeMinMaxHandler::ImageCreator creator;
    return creator;
}

} // namespace

HitAndMissHandler::HitAndMissHandler(const std::string& name) : FunctionHandler(name, ToolPaths::kHitAndMiss) {}

void HitAndMissHandler::SetProperty(const PropertyKey& key, const PropertyValue& value)
{
    if (!HasProperty(key))
        return;
    FunctionHandler::SetProperty(key, value);
    SetChecked(key, [&] {
        const std::string& name = key.Name;
        if (name == "HalfWidth")
            m_halfWidth = value.integer;
        else if (name == "HalfHeight")
        {
            m_halfHeight = value.integer;
            RebuildKernel();
        }
        else if (name == "XCursor")
            m_cursorX = value.integer;
        else if (name == "YCursor")
            m_cursorY = value.integer;
        else if (name == "HitAndMissValue")
        {
            m_value = value.integer;
            if (m_kernel)
                SetCell();
        }
    });
}

void HitAndMissHandler::RebuildKernel()
{
    auto kernel = std::make_unique<Ambrix::EHitAndMissKernel>(m_halfWidth, m_halfHeight);
    m_kernel = std::move(kernel);
    m_kernelName = "hitAndMissKernel" + ToString(InstanceCounter::NextIndex("hitAndMissKernel"));
    FunctionHandler::SetProperty("EHitAndMissKernel", m_kernelName);
    ScriptGenerator::DeclareInstance(
        "EHitAndMissKernel", m_kernelName + "(" + ToString(m_halfWidth) + "," + ToString(m_halfHeight) + ")", true);
}

void HitAndMissHandler::SetCell()
{
    m_kernel->SetValue(m_cursorX, m_cursorY, static_cast<Ambrix::EHitAndMissValue>(m_value));
    EmitToolCall(*this, m_kernelName, "SetValue", {"XCursor", "YCursor", "HitAndMissValue"});
}

bool HitAndMissHandler::IsPropertyEnabled(const PropertyKey& key)
{
    return key.Name == "SourceImage" || !GetProperty("SourceImage").text.empty();
}

void HitAndMissHandler::ExecuteOperation(const PropertyKey& operation)
{
    if (operation == PropertyKey("Execute"))
        Run(true);
}

void HitAndMissHandler::Run(bool record)
{
    EBaseROI* source = GetImageProperty("SourceImage");
    if (!source)
        throw VeraZizoviException("No source image selected!");
    const bool inPlace = GetProperty("DestinationImage").text == kSameAsSource;
    EBaseROI* destination = inPlace ? source : GetImageProperty("DestinationImage");
    if (!destination)
        throw VeraZizoviException("No destination image selected!");
    // Only grey images are transformed: refuse a colour pair before its destination is resized or a line recorded.
    RequireSourceType(*this, {ImageType::BW8});
    if (!inPlace && ImageListManager::GetImageType(GetProperty("DestinationImage").text) != ImageType::BW8)
        throw VeraZizoviException(WrongPixelTypeText());

    bool resized = false;
    CallLibrary([&] {
        resized = SizeLike(*destination, *source);
        ApplyHitAndMiss(source, destination);
    });
    if (record)
    {
        if (!inPlace)
            EmitDestinationSetSize("DestinationImage", "SourceImage");
        const std::string sourceName = StripListPrefix(GetProperty("SourceImage").text);
        ScriptGenerator::EmitMethodCall(
            "", "ZarnImage::HitAndMiss",
            {Arg::Address(sourceName),
             Arg::Address(inPlace ? sourceName : StripListPrefix(GetProperty("DestinationImage").text)),
             Arg::Reference(m_kernelName)});
    }
    m_resultsValid = true;
    Notify(resized ? EventCode::ImageReplaced : EventCode::StateChanged);
}

void HitAndMissHandler::ApplyHitAndMiss(EBaseROI* source, EBaseROI* destination)
{
    if (!m_kernel)
        throw Ambrix::EException(Ambrix::EError_Custom, "No kernel has been defined!");
    const TimeLogger timer("ZarnImage::HitAndMiss");
    Ambrix::ZarnImage::HitAndMiss(As<EROIBW8>(source), As<EROIBW8>(destination), *m_kernel);
}

void MakeMinMaxHandler::SetImageCreator(ImageCreator creator)
{
    Creator() = std::move(creator);
}

MakeMinMaxHandler::MakeMinMaxHandler(const std::string& name) : FunctionHandler(name, ToolPaths::kMinMax)
{
    AddNotifyingProperty("MinDestinationImage");
    AddNotifyingProperty("MaxDestinationImage");
}

bool MakeMinMaxHandler::IsPropertyEnabled(const PropertyKey& key)
{
    const bool isDestination = key.Name == "MinDestinationImage" || key.Name == "MaxDestinationImage";
    if (IsSelectionDialogDisplayed())
        return isDestination;
    return key.Name == "SourceImage" || !GetProperty("SourceImage").text.empty();
}

void MakeMinMaxHandler::Run(bool record)
{
    EBaseROI* source = GetImageProperty("SourceImage");
    if (!source)
        throw VeraZizoviException("No source image selected!");
    RequireSourceType(*this, {ImageType::BW8});
    const int geometricMargin = GetProperty("GeometricMargin").integer;
    const int greyLevelMargin = GetProperty("GrayLevelMargin").integer;
    bool changed = false;
    try
    {
        changed = MakeMinMaxImages(source, geometricMargin, greyLevelMargin);
        if (record)
        {
            EmitDestinationSetSize("MinDestinationImage", "SourceImage");
            EmitDestinationSetSize("MaxDestinationImage", "SourceImage");
            Record("MinDestinationImage", "ZarnImage::ErodeDisk", "EArithmeticLogicOperation_Subtract");
            Record("MaxDestinationImage", "ZarnImage::DilateDisk", "EArithmeticLogicOperation_Add");
        }
    }
    catch (const Ambrix::EException& failure)
    {
        m_resultsValid = false;
        throw VeraZizoviException(failure.What());
    }
    Notify(changed ? EventCode::ImageReplaced : EventCode::ImageChanged);
}

bool MakeMinMaxHandler::MakeMinMaxImages(EBaseROI* source, int geometricMargin, int greyLevelMargin)
{
    bool changed = false;
    auto* minimum = As<EROIBW8>(PrepareDestination("MinDestinationImage", "Min", *source, changed));
    auto* maximum = As<EROIBW8>(PrepareDestination("MaxDestinationImage", "Max", *source, changed));
    const auto* grey = As<EROIBW8>(source);
    using namespace Ambrix;
    ZarnImage::ErodeDisk(grey, minimum, geometricMargin);
    ZarnImage::Oper(EArithmeticLogicOperation_Subtract, minimum, EBW8(static_cast<uint8_t>(greyLevelMargin)), minimum);
    ZarnImage::DilateDisk(grey, maximum, geometricMargin);
    ZarnImage::Oper(EArithmeticLogicOperation_Add, maximum, EBW8(static_cast<uint8_t>(greyLevelMargin)), maximum);
    m_resultsValid = true;
    return changed;
}

EBaseROI* MakeMinMaxHandler::PrepareDestination(const char* key, const char* suffix, const EBaseROI& source,
                                                bool& changed)
{
    if (EBaseROI* destination = GetImageProperty(key))
    {
        changed |= SizeLike(*destination, source);
        return destination;
    }
    // Named after the image or ROI itself, never after its entry in the image list.
    const std::string name = StripListPrefix(GetProperty("SourceImage").text) + suffix;
    if (!ImageListManager::Contains(name)) // else made by an earlier run, and unset since
    {
        if (Creator())
            Creator()(name, source.GetWidth(), source.GetHeight());
        else
            ImageListManager::CreateImage({name, ImageType::BW8, source.GetWidth(), source.GetHeight()});
    }
    SetProperty(key, name);
    EBaseROI* destination = GetImageProperty(key);
    if (!destination)
        throw VeraZizoviException("Unable to create min/max images");
    SizeLike(*destination, source);
    changed = true;
    return destination;
}

void MakeMinMaxHandler::Record(const char* key, const char* morphology, const char* operation)
{
    EmitToolCall(*this, "", morphology,
                 {{"SourceImage", PassingMode::ByAddress}, {key, PassingMode::ByAddress}, "GeometricMargin"});
    const std::string image = StripListPrefix(GetProperty(key).text);
    ScriptGenerator::EmitMethodCallPerLanguage(
        "",
        {{ScriptLanguage::Cpp, "ZarnImage::Oper"},
         {ScriptLanguage::CSharp, "ZarnImage::Oper"},
         {ScriptLanguage::VisualBasic, "ZarnImage::Op1BW8Cst3"}},
        {Arg::Enum(operation), Arg::Address(image), GetProperty("GrayLevelMargin").integer, Arg::Address(image)});
}

} // namespace Veltrane::AbxVeraZizovi
