#pragma once

namespace Veltrane::Ambrix
{
class DeviceContext;
}

namespace Veltrane::TalvekStudio
{

/// What an image document asks of its first view.
class IImageView
{
public:
    virtual ~IImageView() = default;

    /// Sizes the frame for an image of this size at the present zoom.
    virtual void FitFrameToImage(int width, int height) = 0;
    virtual void UpdateScrollSizes() = 0;

    /// Fit the frame to the preview image, or to the document's own again. Nothing for a document of the other type.
    virtual void FitFrameToBW8(bool preview) = 0;
    virtual void FitFrameToC24(bool preview) = 0;

    /// Fills the don't-care areas of the active tool with black.
    virtual void DrawDontCareAreas(Ambrix::DeviceContext& context, bool imageCoordinates) = 0;
};

/// What an image document asks of its 3-D view.
class IRender3DView
{
public:
    virtual ~IRender3DView() = default;

    /// Renders the scene into the document's work image and shows it.
    virtual void Render() = 0;
};

} // namespace Veltrane::TalvekStudio
