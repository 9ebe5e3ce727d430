#pragma once

#include "core/DestroyNotifier.h"
#include "core/ImageBuffer.h"
#include "core/Pixels.h"

#include <string>
#include <vector>

namespace Veltrane::Ambrix
{

class EC24Vector;
class EDrawAdapter;
class ESerializer;

/// The format of an image file.
enum EImageFileType : int
{
    EImageFileType_Bmp = 0,
    EImageFileType_Jpeg = 1,
    EImageFileType_Jpeg2000 = 2,
    EImageFileType_Png = 3,
    EImageFileType_Tiff = 4,
    EImageFileType_Auto = 5,      ///< What the file name's extension says.
    EImageFileType_Serialized = 6 ///< The library's own format, which holds every pixel type.
};

/// Where a ROI is grabbed.
enum ERoiHit : int
{
    ERoiHit_NoHit = 0,
    ERoiHit_Inside = 1,
    ERoiHit_North = 2,
    ERoiHit_West = 3,
    ERoiHit_South = 4,
    ERoiHit_East = 5,
    ERoiHit_NorthWest = 6,
    ERoiHit_NorthEast = 7,
    ERoiHit_SouthWest = 8,
    ERoiHit_SouthEast = 9
};

/// Where a ROI's outline runs.
enum EFramePosition : int
{
    EFramePosition_On = 0 ///< On the outer edge of its pixels.
};

/// An image, or a rectangular region of interest (ROI) in an image or in another ROI.
///
/// Images and ROIs of one pixel type form a tree, whose top image owns the pixels. A ROI may be placed beyond that
/// image: operations on its pixels then throw EError_RoiOutsideImage, and drawing clips. Constness covers the
/// placement, not the pixels, as with std::span.
class EBaseROI
{
public:
    /// Leaves the children unattached, and deletes those that the library owns.
    virtual ~EBaseROI();

    /// @name Kind
    /// @{
    /// Whether it owns pixels, their type, bits and planes.
    bool IsAnImage() const { return m_isAnImage; }
    EImageType GetType() const { return m_type; }
    int GetBitsPerPixel() const { return m_bitsPerPixel; }
    int GetPlanesPerPixel() const { return PlanesPerPixel(m_type); }

    /// The colour system goes with the pixels: an attached ROI has that of its top image.
    EColorSystem GetColorSystem() const;
    void SetColorSystem(EColorSystem system);

    /// A name for the user; the library does not read it.
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }

    /// Tells its listeners when the image or ROI is destroyed. Listening changes no placement or pixel, so a holder of
    /// a const image may listen too.
    DestroyNotifier& GetDestroyNotifier() const { return m_destroyNotifier; }
    /// @}

    /// @name Placement, in pixels and relative to the parent
    /// A negative size throws the out-of-range error of that parameter.
    /// @{
    /// The origin in the parent, and the size. A ROI is empty if either side is 0.
    int GetOrgX() const { return m_orgX; }
    int GetOrgY() const { return m_orgY; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    bool IsEmpty() const { return m_width == 0 || m_height == 0; }

    /// An image that changes its size becomes black; one that keeps it keeps its pixels.
    /// Throws EError_ImageTooLarge from 2 GiB on, or EError_NotEnoughMemory, and then changes nothing.
    void SetSize(int width, int height);
    void SetSize(const EBaseROI* other);

    /// Throws EError_CannotApplyToImage on an image.
    void SetPlacement(int orgX, int orgY, int width, int height);

    /// False for null.
    bool HasSameSize(const EBaseROI* other) const;

    /// Returns the other, or throws EError_ImageSizeMismatch.
    const EBaseROI* CheckSameSize(const EBaseROI* other) const;
    /// @}

    /// @name Tree
    /// @{

    /// Makes this ROI the last child of an image or ROI, after leaving its former parent. Throws EError_NullPointer,
    /// EError_CannotApplyToImage, EError_WrongPixelType or EError_CyclingParenthood.
    void Attach(EBaseROI* parent);

    /// Attaches and places. A width or height of 0 keeps the present one.
    void Attach(EBaseROI* parent, int orgX, int orgY, int width, int height);

    /// Leaves the parent, if there is one; the ROI then has no pixels.
    void Detach();

    /// A ROI that the library owns was made with new, and is deleted with its parent.
    void SetOwnedByLibrary(bool owned) { m_ownedByLibrary = owned; }

    /// Each is null if there is none.
    EBaseROI* GetParent() const { return m_parent; }
    EBaseROI* GetFirstChild() const;

    /// In the order in which they were attached; when recursive, all descendants, depth first.
    std::vector<EBaseROI*> GetChildren(bool recursive) const;

    /// The image at the top of the tree, which an image is itself. Null if there is none.
    EBaseROI* GetTopParent() const { return m_topImage; }

    /// These four throw EError_NoImageAncestor without a top image.
    int GetTopParentWidth() const;
    int GetTopParentHeight() const;
    int GetTotalOrgX() const;
    int GetTotalOrgY() const;
    /// @}

    /// @name Pixel memory
    /// @{

    /// True without a top image, or with an empty one.
    bool IsVoid() const { return !m_buffer; }

    /// Throws EError_NoImageMemory if the object is void.
    void CheckImageMemory() const;

    /// True if the whole rectangle lies in the top image.
    bool FitsInImage() const { return m_fitsInImage; }

    /// Bytes from one row to the next; 0 if the object is void.
    int GetRowPitch() const { return m_rowPitch; }

    /// Bytes from the end of one row to the start of the next. Throws EError_NoImageAncestor.
    int GetRowSkip() const;

    /// The byte that holds a pixel. Throws EError_CoordinateOutsideImage if it lies outside the top image.
    uint8_t* GetPixelPtr(int x, int y) const;

    /// As GetPixelPtr, without any check.
    uint8_t* PixelAt(int x, int y) const
    {
        return m_buffer + (m_totalOrgY + y) * m_rowPitch + ((m_totalOrgX + x) * m_bitsPerPixel >> 3);
    }
    /// @}

    /// @name Files
    /// A failed Load leaves the image as it was; a failed Save leaves the old file as it was.
    /// @{

    /// Reads a BMP, JPEG, JPEG 2000, PNG, TIFF or serialized image and converts it to this pixel type. An image takes
    /// the file's size and keeps its ROIs; a ROI must have that size already, or EError_ImageSizeMismatch is thrown.
    /// Throws EError_CouldNotOpenFile, EError_UnknownFileFormat, EError_FileErrorWhileReading for a file that is cut
    /// short or damaged, EError_BadFileFormat or EError_UnsupportedFileVersion for a serialized one, and
    /// EError_ImageTooLarge from 2 GiB on.
    void Load(const std::string& path);

    /// Throws EError_NoImageMemory for an empty or void ROI, EError_RoiOutsideImage, EError_Parameter2OutOfRange for a
    /// number that names no format, EError_UnknownFileFormat for an extension that names none, EError_InvalidImageType
    /// if the format cannot hold the pixel type, EError_InvalidImage for a JPEG 2000 image under 32 x 32 pixels, and
    /// EError_CouldNotOpenFile or EError_FileErrorWhileWriting.
    void Save(const std::string& path, EImageFileType format = EImageFileType_Auto) const;

    /// The quality runs from 0 to 100, and -1 means 75. Any other throws EError_InvalidQuality; the rest as Save.
    void SaveJpeg(const std::string& path, int quality = -1) const;

    /// The compression ratio runs from 1 to 512, and 0 and -1 mean 16. Any other throws EError_InvalidQuality; the
    /// rest as Save. A path ending in .j2k or .j2c, in any case, gets a bare code stream, as Save gives it; any other a
    /// JP2 file.
    void SaveJpeg2K(const std::string& path, int ratio = -1) const;

    /// With this row alignment, the row length is stored in the file.
    static constexpr int kStoredRowLength = -1;

    /// Reads or writes the size of an image and its rows, each padded to a multiple of the alignment.
    /// Throws EError_InvalidOperation on a ROI, EError_Parameter2OutOfRange for an alignment below 1 other than
    /// kStoredRowLength, EError_BadFileFormat for a negative size or a stored row that is too short, and
    /// EError_FileErrorWhileReading for a size that the file cannot hold, and EError_ObjectTooLargeToSerialize for
    /// padded rows that would write more than 2 GB.
    void SerializeImagePixels(ESerializer& serializer, int rowAlignment = kStoredRowLength);

    /// Reads or writes the origin and the size of a ROI. Reading throws EError_BadFileFormat for a negative size, and
    /// EError_CannotApplyToImage on an image.
    void SerializePlacement(ESerializer& serializer);
    /// @}

    /// @name Display
    /// A point of the top image appears at (point + pan) x zoom. A zoomY of 0 means zoomX.
    /// @{

    /// Draws the pixels where they lie in the top image. C24A pixels are blended.
    void Draw(EDrawAdapter* adapter, float zoomX = 1, float zoomY = 0, float panX = 0, float panY = 0) const;

    /// Draws a BW8 ROI through a table of 256 colours, or in grey if that is null.
    /// Throws EError_WrongPixelType for any other pixel type.
    void Draw(EDrawAdapter* adapter, const EC24Vector* colorTable, float zoomX, float zoomY, float panX,
              float panY) const;

    /// Draws the outline with the current pen, and on request the eight handles.
    void DrawFrame(EDrawAdapter* adapter, EFramePosition position = EFramePosition_On, bool handles = false,
                   float zoomX = 1, float zoomY = 0, float panX = 0, float panY = 0) const;

    /// The handle at a display point. Remembers the point, so that dragging the inside does not make the ROI jump.
    ERoiHit HitTest(int x, int y, float zoomX = 1, float zoomY = 0, float panX = 0, float panY = 0);

    /// Moves a handle to a display point, keeping the ROI inside its parent.
    void Drag(ERoiHit handle, int x, int y, float zoomX = 1, float zoomY = 0, float panX = 0, float panY = 0);
    /// @}

protected:
    EBaseROI(EImageType type, bool isAnImage);

    /// The copy of an image has pixels of its own, the copy of a ROI the same parent. Children are not copied.
    EBaseROI(const EBaseROI& other, bool isAnImage);
    EBaseROI& operator=(const EBaseROI& other);

    /// Takes the size, the colour system and the pixels of an image of the same type, and leaves that one empty.
    void TakePixels(EBaseROI& image) noexcept;

    /// For BW1 pixels; both throw as GetPixelPtr does.
    bool GetBit(int x, int y) const;
    void SetBit(int x, int y, bool value);

private:
    const EBaseROI& TopImage() const;
    void CopyPixels(const EBaseROI& source);
    /// What changed at the ROI whose geometry is brought up to date: its place in the tree, or the pixels of the image.
    enum class GeometryChange
    {
        Placement,
        Pixels,
    };
    void UpdateGeometry(GeometryChange change = GeometryChange::Placement);
    /// Derives this ROI's own values from its parent's; false where they are as they were.
    bool DeriveGeometry();

    EImageType m_type;
    int m_bitsPerPixel;
    bool m_isAnImage;
    bool m_ownedByLibrary = false;
    EColorSystem m_colorSystem;
    std::string m_title;
    ImageBuffer m_pixels;

    EBaseROI* m_parent = nullptr;
    std::vector<EBaseROI*> m_children;
    int m_orgX = 0;
    int m_orgY = 0;
    int m_width = 0;
    int m_height = 0;

    // Derived from the tree by UpdateGeometry.
    EBaseROI* m_topImage = nullptr;
    uint8_t* m_buffer = nullptr;
    int64_t m_totalOrgX = 0;
    int64_t m_totalOrgY = 0;
    int m_rowPitch = 0;
    bool m_fitsInImage = false;

    // Where HitTest last found the pointer, in pixels from the origin.
    float m_grabX = 0;
    float m_grabY = 0;

    mutable DestroyNotifier m_destroyNotifier;
};

} // namespace Veltrane::Ambrix
