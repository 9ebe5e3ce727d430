#include "documents/lists/ImageHandler.h"

#include "core/EException.h"
#include "framework/ScriptGenerator.h"
#include "framework/VeraZizoviException.h"
#include "settings/Settings.h"

#include <cstring>

namespace Veltrane::AbxVeraZizovi
{

using namespace Ambrix;

namespace
{

constexpr int kDefaultJpegQuality = 75;
constexpr int kDefaultJpeg2000Ratio = 16;

void ListDescendants(const EBaseROI& parent, const std::string& indent, StringList& entries)
{
    for (const EBaseROI* roi : parent.GetChildren(false))
    {
        entries.push_back(indent + "- " + roi->GetTitle());
        ListDescendants(*roi, indent + " ", entries);
    }
}

int ReadQuality(const char* key, int fallback)
{
    std::string text;
    ReadOption(key, text);
    return text.find_first_of("0123456789") == text.npos ? fallback : ToInt(text);
}

const char* BlackPixel(ImageType type)
{
    switch (type)
    {
    case ImageType::BW16: return "EBW16(0)";
    case ImageType::C24: return "EC24(0, 0, 0)";
    default: return "EBW8(0)";
    }
}

} // namespace

ImageType ToImageType(EImageType pixelType)
{
    switch (pixelType)
    {
    case EImageType_BW1: return ImageType::BW1;
    case EImageType_BW8: return ImageType::BW8;
    case EImageType_BW16: return ImageType::BW16;
    case EImageType_C24: return ImageType::C24;
    default: return ImageType::None;
    }
}

ImageHandler::ImageHandler(const std::string& name, std::unique_ptr<EBaseROI> image)
    : m_name(name), m_image(std::move(image))
{
    m_image->SetTitle(name);
}

EBaseROI* ImageHandler::FindROI(const std::string& name) const
{
    const std::string title = StripListPrefix(name);
    if (title == m_image->GetTitle())
        return m_image.get();
    for (EBaseROI* roi : m_image->GetChildren(true))
        if (title == roi->GetTitle())
            return roi;
    return title == m_name ? m_image.get() : nullptr;
}

void ImageHandler::ListNames(StringList& names) const
{
    names.push_back(m_image->GetTitle());
    ListDescendants(*m_image, " ", names);
}

StringList ImageHandler::ListROIs(const std::string& name) const
{
    StringList entries;
    if (FindROI(name))
        ListDescendants(*m_image, "", entries);
    return entries;
}

void ImageHandler::Load(const std::string& path)
try
{
    m_image->Load(path);
    ScriptGenerator::EmitLoad(m_image->GetTitle(), path);
}
catch (const EException& failure)
{
    throw VeraZizoviException("Unable to load image!\n\n" + failure.What());
}

void ImageHandler::Save(const std::string& path) const
try
{
    if (HasExtension(path, "jpeg") || HasExtension(path, "jpg"))
    {
        const int quality = ReadQuality(Option::kJpegQuality, kDefaultJpegQuality);
        m_image->SaveJpeg(path, quality);
        ScriptGenerator::EmitMethodCall(m_image->GetTitle(), "SaveJpeg", {Arg::Path(path), quality});
    }
    else if (HasExtension(path, "jp2") || HasExtension(path, "j2k") || HasExtension(path, "j2c"))
    {
        const int ratio = ReadQuality(Option::kJpeg2000Quality, kDefaultJpeg2000Ratio);
        m_image->SaveJpeg2K(path, ratio);
        ScriptGenerator::EmitMethodCall(m_image->GetTitle(), "SaveJpeg2K", {Arg::Path(path), ratio});
    }
    else
    {
        m_image->Save(path);
        ScriptGenerator::EmitSave(m_image->GetTitle(), path);
    }
}
catch (const EException& failure)
{
    throw VeraZizoviException("Unable to save image!\n\n" + failure.What());
}

void ImageHandler::SetSize(int width, int height)
{
    m_image->SetSize(width, height);
    MakeBlack();
}

void ImageHandler::MakeBlack()
{
    if (m_image->IsEmpty())
        return;
    const std::size_t rowBytes = (static_cast<std::size_t>(m_image->GetWidth()) * m_image->GetBitsPerPixel() + 7) / 8;
    for (int y = 0; y < m_image->GetHeight(); ++y)
        std::memset(m_image->PixelAt(0, y), 0, rowBytes);
    if (GetType() == ImageType::BW1) // the library has no operations on these
        return;

    ScriptGenerator::EmitMethodCallPerLanguage(
        "", WithBasicName("ZarnImage::Oper", "ZarnImage::OperPixel"),
        {Arg::Enum("EArithmeticLogicOperation_Copy"), Arg::Pixel(BlackPixel(GetType())), Arg::Address(m_name)}, "",
        "Make image black");
}

void ImageHandler::DrawImage(EDrawAdapter* adapter, float zoom) const
{
    m_image->Draw(adapter, zoom);
}

void ImageHandler::Draw(EDrawAdapter* adapter, float zoom, const std::string& roiName) const
{
    DrawImage(adapter, zoom);
    if (const EBaseROI* roi = FindROI(roiName); roi && roi != m_image.get())
        roi->DrawFrame(adapter, EFramePosition_On, false, zoom);
}

} // namespace Veltrane::AbxVeraZizovi
