#include "documents/ImageClipboard.h"

#include "core/EImage.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

namespace
{

wxDataFormat DibFormat()
{
    return wxDataFormat("application/x-veltrane-dib");
}

wxImage ToImage(const Dib& picture)
{
    wxImage image(picture.GetWidth(), picture.GetHeight(), false);
    const size_t step = picture.IsGrey() ? 1 : 3;
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < picture.GetHeight(); ++y)
    {
        const auto row = picture.GetRow(y);
        for (size_t at = 0; at < row.size(); at += step)
            for (int component = 2; component >= 0; --component)
                *rgb++ = row[picture.IsGrey() ? at : at + component];
    }
    return image;
}

bool IsGrey(const wxImage& image)
{
    const unsigned char* rgb = image.GetData();
    const unsigned char* end = rgb + size_t{3} * image.GetWidth() * image.GetHeight();
    for (; rgb != end; rgb += 3)
        if (rgb[0] != rgb[1] || rgb[0] != rgb[2])
            return false;
    return true;
}

template <class Pixel, class Convert>
Dib ToDib(const wxImage& image, Convert convert)
{
    EImage<Pixel> pixels(image.GetWidth(), image.GetHeight());
    const unsigned char* rgb = image.GetData();
    for (int y = 0; y < pixels.GetHeight(); ++y)
    {
        auto* row = reinterpret_cast<Pixel*>(pixels.PixelAt(0, y));
        for (int x = 0; x < pixels.GetWidth(); ++x, rgb += 3)
            row[x] = convert(rgb);
    }
    return Dib(pixels);
}

std::optional<Dib> ReadDib()
{
    wxCustomDataObject data(DibFormat());
    if (!wxTheClipboard->GetData(data))
        return {};
    const auto* bytes = static_cast<const uint8_t*>(data.GetData());
    return Dib::Parse({bytes, bytes + data.GetSize()});
}

std::optional<Dib> ReadBitmap()
{
    wxBitmapDataObject data;
    if (!wxTheClipboard->IsSupported(wxDF_BITMAP) || !wxTheClipboard->GetData(data) || !data.GetBitmap().IsOk())
        return {};
    const wxImage image = data.GetBitmap().ConvertToImage();
    if (IsGrey(image))
        return ToDib<EBW8>(image, [](const unsigned char* rgb) { return EBW8(rgb[0]); });
    return ToDib<EC24>(image, [](const unsigned char* rgb) { return EC24(rgb[0], rgb[1], rgb[2]); });
}

/// The toolkit passes bitmaps as PNG.
void EnsurePngHandler()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
}

} // namespace

void CopyToClipboard(const Dib& picture)
{
    const wxClipboardLocker open;
    if (!open || picture.GetWidth() == 0 || picture.GetHeight() == 0)
        return;
    EnsurePngHandler();

    auto* dib = new wxCustomDataObject(DibFormat());
    dib->SetData(picture.GetBytes().size(), picture.GetBytes().data());
    auto* both = new wxDataObjectComposite;
    both->Add(dib, true);
    both->Add(new wxBitmapDataObject(wxBitmap(ToImage(picture))));
    wxTheClipboard->SetData(both);
}

bool ClipboardHasImage()
{
    // Asking waits for the clipboard's owner in an event loop, from which a menu update may ask again.
    if (wxTheClipboard->IsOpened())
        return false;
    const wxClipboardLocker open;
    return !!open && (wxTheClipboard->IsSupported(DibFormat()) || wxTheClipboard->IsSupported(wxDF_BITMAP));
}

std::optional<Dib> ReadClipboardImage()
{
    const wxClipboardLocker open;
    if (!open)
        return {};
    EnsurePngHandler();
    return wxTheClipboard->IsSupported(DibFormat()) ? ReadDib() : ReadBitmap();
}

} // namespace Veltrane::TalvekStudio
