#pragma once

#include "shell/kit/ZarnDialog.h"

namespace Veltrane::TalvekStudio
{

/// The base of the dialogs that resample a source into another image of the same type, which keeps its size.
class TransformDialog : public ZarnDialog
{
public:
    void OnImageListChanged() override;

    /// Null while the dialog is hidden, too: for the image view.
    const PkvImgDoc* ShownSource() const { return IsShown() ? m_source->Document() : nullptr; }

protected:
    TransformDialog(const WindowSite& site, std::string failureCaption, bool withRois);

    /// Each comes after a change of the choice, with the document chosen before if that is still open. A source of
    /// another type has by then cleared the destination.
    virtual void OnSourceChanged(PkvImgDoc* previous) = 0;
    virtual void OnDestinationChanged(PkvImgDoc* previous) = 0;

    /// Whether a document may be picked opposite the choice of that picker.
    static bool CanPair(const PkvImgDoc& picked, const ImagePicker& other);

    /// Any without a source.
    ImageType SourceType() const { return m_sourceType; }

private:
    bool SizeDestination() override { return true; }

    ImageType m_sourceType = ImageType::Any; ///< Still known when the source's document has just closed.
};

} // namespace Veltrane::TalvekStudio
