#include "tools/ocr/PkvEOCRSrcImgPage.h"

#include "documents/PkvImgDoc.h"
#include "platform/StudioApp.h"
#include "shell/kit/ImagePicker.h"
#include "shell/kit/OperationSteps.h"
#include "tools/ocr/PkvEOCRFrame.h"
#include "tools/ocr/PkvEOCRLearnPage.h"
#include "tools/ocr/PkvEOCRParamPage.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

PkvEOCRSrcImgPage::PkvEOCRSrcImgPage(PkvEOCRFrame& frame)
    : ToolPage(frame, "Source Image"), m_frame(frame),
      m_picker(new ImagePicker(this, "Source Image", {.type = ImageType::Gray, .withRois = true}))
{
    m_picker->OnChange([this](PkvImgDoc* previous) { OnPicked(previous); });
    Ui::LayOut(this, Ui::Column({m_picker->InGroup()}));
}

PkvImgDoc* PkvEOCRSrcImgPage::Document() const
{
    return m_picker->Document();
}

EROIBW8* PkvEOCRSrcImgPage::Image() const
{
    return m_picker->Image<EROIBW8>();
}

AbxVeraZizovi::ScriptArgument PkvEOCRSrcImgPage::ImageArgument() const
{
    return m_picker->Argument();
}

void PkvEOCRSrcImgPage::OnPicked(PkvImgDoc* previous)
{
    if (previous && previous != Document())
        previous->SetOCRObjectsMode(false, DisplayModes::kNoTool);
    ApplySourceSelection();
}

void PkvEOCRSrcImgPage::ApplySourceSelection()
{
    PkvImgDoc* document = Document();
    if (document)
        document->SetOCRObjectsMode(false, DisplayModes::kNoTool);
    if (!document)
    {
        m_segmented = false;
        return;
    }
    PkvEOCRParamPage& parameters = m_frame.SegmentationPage();
    parameters.CentreMarker();
    if (parameters.IsInitialised())
    {
        parameters.ShowThreshold(); // which segments too
        if (parameters.IsActive())
            document->SetOCRSizeMarkerMode(true, m_frame.Slot());
    }
    Segment();
}

void PkvEOCRSrcImgPage::Segment()
{
    PkvImgDoc* document = Document();
    if (theApp().State().closing || !document)
        return;

    EOCR& reader = m_frame.Reader();
    EROIBW8* image = Image();
    m_segmented = false;
    m_segmentationRecorded = false;
    StartOperationTimer();
    const bool built =
        RunReported("Error while performing BuildObjects OCR operation !", [&] { reader.BuildObjects(image); });
    if (!built)
        m_frame.SegmentationPage().StopResegmenting();
    const bool found = built && RunReported("Error while performing FindAllChars OCR operation !",
                                            [&] { reader.FindAllChars(image); });
    const int microseconds = GetOperationTime();
    // A failed step leaves the reader's characters as the library left them: the map follows them all the same.
    ResetLearnMap();
    if (!found)
        return;

    theApp().ShowExecutionTime("OCR BuildObjects - FindAllChars", microseconds);
    m_segmented = true;
    document->SetOCRObjectsMode(true, m_frame.Slot());
    // Showing the objects ends the picking of the Learn page, which goes on while that page is in front.
    if (m_frame.LearnPage().IsActive())
        document->SetOCRPickMode(true, m_frame.Slot());
}

void PkvEOCRSrcImgPage::ResetLearnMap()
{
    m_learnMap.assign(static_cast<size_t>(m_frame.Reader().GetNumChars()), -1);
}

void PkvEOCRSrcImgPage::ScriptSegmentationChanges()
{
    m_frame.SegmentationPage().ScriptChangedParameters();
}

void PkvEOCRSrcImgPage::RefreshImageList()
{
    m_picker->OnImageListChanged(); // a change of the choice applies it
    if (!Document())
    {
        m_segmented = false;
        m_frame.SegmentationPage().CancelThresholdSelection();
    }
}

void PkvEOCRSrcImgPage::OnSourceImageChanged()
{
    if (m_picker->OnImageChanged())
        ApplySourceSelection();
}

void PkvEOCRSrcImgPage::OnSourceRoiChanged()
{
    if (!Document())
        return;
    m_picker->Refresh();
    ApplySourceSelection();
}

void PkvEOCRSrcImgPage::OnSetActive()
{
    m_frame.ShowObjects();
}

} // namespace Veltrane::TalvekStudio
