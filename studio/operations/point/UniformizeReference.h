#pragma once

#include "operations/controls/PixelEdits.h"
#include "operations/controls/VectorPicker.h"
#include "shell/kit/ImagePicker.h"

namespace Veltrane::TalvekStudio
{

/// The controls for the light or the dark reference of a uniformization: an image or a vector, and the level that it
/// stands for.
class UniformizeReference
{
public:
    /// `name` is "Light" or "Dark".
    UniformizeReference(const wxString& name, ImagePicker* image, int level);
    UniformizeReference(const UniformizeReference&) = delete;
    UniformizeReference& operator=(const UniformizeReference&) = delete;

    Ui::Item InGroup() const;

    bool IsImage() const { return m_kind.GetSelection() == kImage; }
    ImagePicker& Image() const { return *m_image; }
    VectorPicker& Vector() const { return *m_vector; }
    const PixelEdits& Level() const { return m_level; }

    /// That of the pixels of the image or of the vector's elements; None without one that can serve.
    ImageType Type() const;
    AbxVeraZizovi::ScriptArgument Argument() const { return IsImage() ? m_image->Argument() : m_vector->Argument(); }

    /// Each returns false after refusing the operation.
    bool CheckVectorChosen() const;
    bool CheckType(ImageType type) const;

    /// Enables the controls that apply; none if the reference is not used.
    void UpdateControls(bool used);

private:
    enum Kind
    {
        kImage,
        kVector
    };

    void Wake(Kind kind);

    wxString m_name;
    bool m_used = true;
    Ui::RadioGroup m_kind;
    ImagePicker* m_image;
    VectorPicker* m_vector;
    PixelEdits m_level;
};

/// Refuses an operation on images of different types, and returns false.
bool RefuseMixedImages();

} // namespace Veltrane::TalvekStudio
