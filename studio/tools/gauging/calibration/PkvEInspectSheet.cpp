#include "tools/gauging/calibration/PkvEInspectSheet.h"

#include "controls/NumberText.h"
#include "framework/ScriptGenerator.h"
#include "platform/StudioApp.h"
#include "shell/kit/ImagePicker.h"
#include "tools/gauging/calibration/PkvEInspectCameraModelPages.h"
#include "tools/gauging/calibration/PkvEInspectDlg.h"
#include "tools/gauging/calibration/PkvEInspectDotGridPage.h"
#include "tools/gauging/calibration/PkvEInspectFrame.h"
#include "tools/gauging/calibration/PkvEInspectLandMarksPage.h"
#include "tools/gauging/calibration/PkvEInspectObjectTreeViewPage.h"
#include "tools/gauging/calibration/PkvEInspectPixelSizePage.h"
#include "tools/gauging/calibration/PkvEInspectUnWarpingPage.h"

#include <wx/button.h>

#include <cmath>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using AbxVeraZizovi::ScriptGenerator;

namespace
{

/// Only the unwarping page takes colour images.
bool Accepts(const ImagePicker& picker, const EBaseROI* image)
{
    return picker.Options().type == ImageType::Any || dynamic_cast<const EROIBW8*>(image);
}

} // namespace

PkvEInspectSheet::PkvEInspectSheet(PkvEInspectFrame& frame) : m_frame(frame)
{
    m_worldShape.SetName(frame.VariableName());
    m_worldShape.SetSelected(false, true);

    // The order of construction is the order of the tabs.
    m_objectTreePage = new PkvEInspectObjectTreeViewPage(frame, *this);
    m_dotGridPage = new PkvEInspectDotGridPage(frame, *this);
    m_landmarksPage = new PkvEInspectLandMarksPage(frame, *this);
    m_pixelSizePage = new PkvEInspectPixelSizePage(frame, *this);
    m_coordinatesPage = new PkvEInspectCameraModelPage(frame, *this);
    m_distortionPage = new PkvEInspectCameraModel2Page(frame, *this);
    m_unwarpingPage = new PkvEInspectUnWarpingPage(frame, *this);

    for (ImagePicker* picker : {&m_objectTreePage->GetPicker(), &m_dotGridPage->GetPicker(),
                                &m_landmarksPage->GetPicker(), &m_unwarpingPage->GetSourcePicker()})
        AddPicker(*picker);
}

PkvEInspectSheet::~PkvEInspectSheet() = default;

void PkvEInspectSheet::AddPicker(ImagePicker& picker)
{
    m_pickers.push_back(&picker);
    picker.OnChange([this, &picker](PkvImgDoc* previous) { OnSourcePicked(picker, previous); });
    picker.OnFileLoaded([this] {
        m_dotGridPage->ResetCalibration();
        m_landmarksPage->OnSourceChanged();
        m_unwarpingPage->OnSourceChanged();
        if (PkvImgDoc* document = GetDocument())
            theApp().NotifyImageChanged(document);
    });
}

PkvImgDoc* PkvEInspectSheet::GetDocument() const
{
    return FindDocumentOfImage(GetImage());
}

EBaseROI* PkvEInspectSheet::GetImage() const
{
    // The unwarping page also takes colour images, which the other pickers cannot show: ask the one that has it.
    for (const ImagePicker* picker : m_pickers)
        if (EBaseROI* image = picker->Image())
            return image;
    return nullptr;
}

EROIBW8* PkvEInspectSheet::GetGrayImage() const
{
    return dynamic_cast<EROIBW8*>(GetImage());
}

void PkvEInspectSheet::RedrawImage() const
{
    if (PkvImgDoc* document = GetDocument())
        document->RefreshView();
}

void PkvEInspectSheet::EnterPage(const PageEntry& entry) const
{
    if (entry.bindSource)
        BindDocument();
    if (entry.mode && entry.showMode)
        m_frame.SetPageMode(entry.mode, true);
    if (PkvEInspectDlg& dialog = m_frame.GetDialog(); dialog.IsInitialised())
    {
        if (entry.process)
            dialog.ProcessButton()->SetLabel(entry.process);
        dialog.ProcessButton()->Enable(entry.processEnabled);
    }
    RedrawImage();
}

void PkvEInspectSheet::LeavePage(uint32_t mode) const
{
    m_frame.SetPageMode(mode, false);
    RedrawImage();
}

void PkvEInspectSheet::UpdateAxisSize()
{
    float width = 512, height = 512;
    if (GetDocument())
    {
        width = m_worldShape.GetFieldWidth();
        height = m_worldShape.GetFieldHeight();
    }
    const float side = width > height ? height : width;
    m_worldShape.SetSize(RoundToNiceValue(std::abs(side) * 0.375f));
    RedrawImage();
}

void PkvEInspectSheet::OnSourcePicked(ImagePicker& picker, PkvImgDoc* previous)
{
    if (m_following)
        return;
    EBaseROI* image = picker.Image();
    m_following = true;
    for (ImagePicker* other : m_pickers)
        if (other != &picker)
            other->Select(Accepts(*other, image) ? image : nullptr);
    m_following = false;

    PkvImgDoc* document = FindDocumentOfImage(image);
    if (previous && previous != document)
        UnbindDocument(previous);
    BindDocument();

    OnSelectionReplaced();
    m_frame.GetDialog().ApplyWorldGrid();
    if (document)
        theApp().NotifyImageChanged(document);
}

void PkvEInspectSheet::OnSelectionReplaced()
{
    m_landmarksPage->OnSourceChanged();
    m_dotGridPage->ResetCalibration();
    m_unwarpingPage->OnSourceChanged();
    m_objectTreePage->OnSourceChanged();
}

bool PkvEInspectSheet::RefreshImageSelection()
{
    EBaseROI* before = GetImage();
    m_following = true;
    for (ImagePicker* picker : m_pickers)
        picker->OnImageListChanged();
    // The choice stays where a picker still holds it; otherwise the first picker's new choice leads.
    EBaseROI* chosen = nullptr;
    for (const ImagePicker* picker : m_pickers)
        if (before && picker->Image() == before)
            chosen = before;
    if (!chosen)
        chosen = m_pickers.front()->Image();
    for (ImagePicker* picker : m_pickers)
        picker->Select(Accepts(*picker, chosen) ? chosen : nullptr);
    m_following = false;
    return GetImage() != before;
}

void PkvEInspectSheet::BindDocument() const
{
    PkvImgDoc* document = GetDocument();
    if (!document || theApp().State().closing)
        return;
    document->SetCalibrationToolIndex(m_frame.Slot());
    document->RefreshView();
}

void PkvEInspectSheet::UnbindDocument(PkvImgDoc* document) const
{
    if (!document || theApp().State().closing || document->GetCalibrationToolIndex() != m_frame.Slot())
        return;
    document->SetCalibrationToolIndex(-1);
    document->RefreshView();
}

void PkvEInspectSheet::AdaptSensorSize()
{
    const EBaseROI* image = GetImage();
    if (!image)
        return;
    const int width = image->GetWidth(), height = image->GetHeight();
    if (width != m_worldShape.GetSensorWidth() || height != m_worldShape.GetSensorHeight())
    {
        m_coordinatesPage->SetCenterRange(width, height);
        ScriptGenerator::EmitMethodCall(m_frame.VariableName(), "SetSensorSize", {width, height});
    }
    m_pixelSizePage->SetSensorSize(width, height);
}

} // namespace Veltrane::TalvekStudio
