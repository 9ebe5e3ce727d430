#include "documents/view/ImagePrintout.h"

#include "documents/PkvImgDoc.h"
#include "documents/drawing/DCAdapters.h"
#include "platform/Prompts.h"
#include "platform/StudioApp.h"

#include <wx/frame.h>
#include <wx/print.h>

namespace Veltrane::TalvekStudio
{
namespace
{

constexpr double kPixelsPerInch = 100;

} // namespace

ImagePrintout::ImagePrintout(const PkvImgDoc& document) : wxPrintout(ToWx(document.GetName())), m_document(document) {}

bool ImagePrintout::OnPrintPage(int)
{
    // The printer does the scaling, so the image is not blown up to its resolution in memory.
    wxDC& dc = *GetDC();
    const double scale = dc.GetPPI().x / kPixelsPerInch;
    dc.SetUserScale(scale, scale);
    try
    {
        m_document.GetImage()->Draw(AbxVeraZizovi::HDCAdapter(dc).GetDrawAdapter());
        return true;
    }
    catch (const std::exception& failure)
    {
        ShowMessage({failure.what(), "Error while printing Image", MessageIcon::Error});
        return false;
    }
}

void PrintImage(const PkvImgDoc& document)
{
    ImagePrintout printout(document);
    PrintWithDialog(&theApp().MainFrame().Window(), printout);
}

} // namespace Veltrane::TalvekStudio
