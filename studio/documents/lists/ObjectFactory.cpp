#include "documents/lists/ObjectFactory.h"

#include "core/EException.h"
#include "core/EImage.h"
#include "framework/ScriptGenerator.h"

#include <algorithm>

namespace Veltrane::AbxVeraZizovi
{

using namespace Ambrix;

namespace
{

template <class Type, class Base>
struct LibraryClass
{
    Type type;
    const char* name;
    std::unique_ptr<Base> (*make)();
};

template <class Base, class Class>
std::unique_ptr<Base> Make()
{
    return std::make_unique<Class>();
}

constexpr LibraryClass<ImageType, EBaseROI> kImageClasses[] = {
    {ImageType::BW1, "EImageBW1", Make<EBaseROI, EImageBW1>},
    {ImageType::BW8, "EImageBW8", Make<EBaseROI, EImageBW8>},
    {ImageType::BW16, "EImageBW16", Make<EBaseROI, EImageBW16>},
    {ImageType::C24, "EImageC24", Make<EBaseROI, EImageC24>}};

constexpr LibraryClass<VectorType, EVector> kVectorClasses[] = {
    {VectorType::BW8, "EBW8Vector", Make<EVector, EBW8Vector>},
    {VectorType::BW16, "EBW16Vector", Make<EVector, EBW16Vector>},
    {VectorType::BW32, "EBW32Vector", Make<EVector, EBW32Vector>},
    {VectorType::C24, "EC24Vector", Make<EVector, EC24Vector>},
    {VectorType::Histogram, "EBWHistogramVector", Make<EVector, EBWHistogramVector>},
    {VectorType::Path, "EPathVector", Make<EVector, EPathVector>},
    {VectorType::BW8Path, "EBW8PathVector", Make<EVector, EBW8PathVector>},
    {VectorType::BW16Path, "EBW16PathVector", Make<EVector, EBW16PathVector>},
    {VectorType::C24Path, "EC24PathVector", Make<EVector, EC24PathVector>},
    {VectorType::Peak, "EPeakVector", Make<EVector, EPeakVector>}};

template <class Class, std::size_t count, class Type>
const Class* FindClass(const Class (&classes)[count], Type type)
{
    const Class* found = std::ranges::find(classes, type, &Class::type);
    return found == std::end(classes) ? nullptr : found;
}

/// Runs `step`, and reports a library error or a lack of memory under the heading.
template <class Step>
auto Reporting(const std::string& heading, Step step)
try
{
    return step();
}
catch (const std::exception& failure)
{
    throw VeraZizoviException(heading + "\n\n" + failure.what());
}

} // namespace

std::unique_ptr<ImageHandler> ObjectFactory::CreateImage(const ImageDescription& description)
{
    const auto* imageClass = FindClass(kImageClasses, description.type);
    if (description.name.empty() || !imageClass || !description.width || !description.height)
        return nullptr;

    auto handler = Reporting("Could not allocate image!", [&] {
        auto image = imageClass->make();
        image->SetSize(*description.width, *description.height);
        return std::make_unique<ImageHandler>(description.name, std::move(image));
    });
    ScriptGenerator::DeclareInstance(imageClass->name, description.name);
    if (!description.fromFile)
    {
        ScriptGenerator::EmitMethodCall(description.name, "SetSize", {*description.width, *description.height});
        handler->MakeBlack();
    }
    return handler;
}

std::unique_ptr<ImageHandler> ObjectFactory::CreateImageFromFile(const std::string& name, const std::string& path)
{
    const EImageType pixelType = Reporting("Unable to load image!", [&] { return Zarn::GetFilePixelType(path); });
    const auto* imageClass = FindClass(kImageClasses, ToImageType(pixelType));
    if (name.empty() || !imageClass)
        return nullptr;

    // The declaration comes last: a script declares a name once, and a file that fails must not use it up.
    auto handler = std::make_unique<ImageHandler>(name, imageClass->make());
    handler->Load(path);
    ScriptGenerator::DeclareInstance(imageClass->name, name);
    return handler;
}

std::unique_ptr<ImageGroup> ObjectFactory::CreateImageGroup(const ImageDescription& description)
{
    auto handler = CreateImage(description);
    return handler ? std::make_unique<ImageGroup>(std::move(handler)) : nullptr;
}

std::unique_ptr<ImageGroup> ObjectFactory::CreateImageGroupFromFiles(const std::string& name, const StringList& files)
{
    auto handler = files.empty() ? nullptr : CreateImageFromFile(name, files.front());
    return handler ? std::make_unique<ImageGroup>(std::move(handler), files) : nullptr;
}

std::unique_ptr<VectorHandler> ObjectFactory::CreateVector(const VectorDescription& description)
{
    const auto* vectorClass = FindClass(kVectorClasses, description.type);
    if (description.name.empty() || !vectorClass)
        return nullptr;

    auto handler = Reporting("Could not allocate vector!", [&] {
        return std::make_unique<VectorHandler>(description.name, description.type, vectorClass->make());
    });
    ScriptGenerator::DeclareInstance(vectorClass->name, description.name);
    return handler;
}

} // namespace Veltrane::AbxVeraZizovi
