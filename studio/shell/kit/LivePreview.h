#pragma once

#include "core/EImage.h"

#include <functional>

namespace Veltrane::TalvekStudio
{

class PkvImgDoc;

/// Shows in a document's view what an operation would make of its image, while the image itself stays as it is.
/// Pixel is EBW8 or EC24.
template <class Pixel>
class LivePreview
{
public:
    using Roi = Ambrix::EROI<Pixel>;

    LivePreview() = default;
    ~LivePreview() { Hide(); }
    LivePreview(const LivePreview&) = delete;
    LivePreview& operator=(const LivePreview&) = delete;

    /// Lets `render` fill a stand-in for an image or ROI of an open document, and shows it in that one's place.
    /// The document shown before gets its own image back. A null area, or an EException from `render`, ends the
    /// preview.
    void Show(const Roi* area, const std::function<void(Roi* standIn)>& render);

    /// As Show, but the view of another document shows the area's top image with the stand-in.
    void ShowIn(PkvImgDoc* document, const Roi* area, const std::function<void(Roi* standIn)>& render);

    /// Leaves alone a preview that another window has put up since.
    void Hide();

private:
    void SetPreview(bool on);

    Ambrix::EImage<Pixel> m_image;
    PkvImgDoc* m_document = nullptr;
};

} // namespace Veltrane::TalvekStudio
