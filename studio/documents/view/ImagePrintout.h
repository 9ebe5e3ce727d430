#pragma once

#include <wx/prntbase.h>

namespace Veltrane::TalvekStudio
{

class PkvImgDoc;

/// One page with a document's image at its top left corner, at 100 pixels to the inch.
class ImagePrintout : public wxPrintout
{
public:
    explicit ImagePrintout(const PkvImgDoc& document);

    void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override { *minPage = *maxPage = *from = *to = 1; }

    /// Shows a failure and returns false.
    bool OnPrintPage(int page) override;

private:
    const PkvImgDoc& m_document;
};

/// Lets the user choose a printer, and prints the image on it.
void PrintImage(const PkvImgDoc& document);

} // namespace Veltrane::TalvekStudio
