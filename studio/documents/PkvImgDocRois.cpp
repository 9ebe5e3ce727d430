#include "documents/PkvImgDoc.h"

#include "documents/ImageSizing.h"
#include "documents/dialogs/PkvRoiManageDlg.h"
#include "documents/lists/ImageListManager.h"
#include "framework/ScriptGenerator.h"
#include "platform/Prompts.h"
#include "platform/StudioApp.h"

#include <wx/frame.h>

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;

namespace
{

void ShowRoiError(const char* text)
{
    ShowMessage({text, "Error !", MessageIcon::Error});
}

bool IsAtOrBelow(const EBaseROI* roi, const EBaseROI* top)
{
    while (roi && roi != top)
        roi = roi->GetParent();
    return roi != nullptr;
}

} // namespace

EBaseROI* PkvImgDoc::AddRoi(EBaseROI& parent, int x, int y, int width, int height, const std::string& name)
{
    const bool grey = GetImageType() == ImageType::Gray;
    const auto slot = std::find(m_rois.begin(), m_rois.end(), nullptr);
    if (slot == m_rois.end())
    {
        ShowRoiError(grey ? "You have reached the maximum number of ROIs!\n Unable to create a new ROI."
                          : "You have reached the maximum number of ROIs!\nUnable to create a new ROI.");
        return nullptr;
    }

    try
    {
        auto roi = grey ? std::unique_ptr<EBaseROI>(std::make_unique<EROIBW8>()) : std::make_unique<EROIC24>();
        // A pixel wide and high at least: the half of a parent one pixel wide is that pixel, not a ROI of no width,
        // which would hold its own children nowhere.
        roi->Attach(&parent, x, y, std::max(width, 1), std::max(height, 1));
        roi->SetTitle(name);
        *slot = std::move(roi);
    }
    catch (const std::exception&)
    {
        ShowMessage({"Unable to create ROI!", "Error while creating new Roi !", MessageIcon::Error});
        return nullptr;
    }

    ScriptGenerator::DeclareInstance(grey ? "EROIBW8" : "EROIC24", name);
    ScriptGenerator::EmitMethodCall(name, "Attach", {Arg::Address(parent.GetTitle())}, {},
                                    "Attach the roi to its parent");
    PostponePlacement(**slot);
    ImageListManager::NotifyAll(EventCode::ImageListChanged);
    return slot->get();
}

void PkvImgDoc::RemoveRoi(EBaseROI* roi)
{
    if (!roi || std::none_of(m_rois.begin(), m_rois.end(), [&](const auto& slot) { return slot.get() == roi; }))
    {
        ShowRoiError("The requested ROI was not found !\nIt was probably already removed.");
        return;
    }

    // They leave the tree at once, but live until every window has let go of them.
    std::vector<std::unique_ptr<EBaseROI>> removed;
    for (auto& slot : m_rois)
        if (IsAtOrBelow(slot.get(), roi))
        {
            ScriptGenerator::CancelPostponed(slot.get());
            theApp().State().variableNames.erase(slot->GetTitle());
            removed.push_back(std::move(slot));
        }
    roi->Detach();

    if (m_roiDialog)
        m_roiDialog->FillTree(nullptr);
    theApp().UpdateImageLists();
    ImageListManager::NotifyAll(EventCode::ImageListChanged);
    RefreshView();
}

void PkvImgDoc::PostponePlacement(const EBaseROI& roi)
{
    if (roi.IsAnImage())
        return;
    ScriptGenerator::Postpone(&roi, [&roi] {
        ScriptGenerator::EmitMethodCall(roi.GetTitle(), "SetPlacement",
                                        {roi.GetOrgX(), roi.GetOrgY(), roi.GetWidth(), roi.GetHeight()});
    });
}

void PkvImgDoc::FitRoisInside(double scaleX, double scaleY)
{
    // Parents come before their children, which then fit into where their parent now lies.
    for (EBaseROI* roi : m_image->GetChildren(true))
    {
        const RoiPlacement before{roi->GetOrgX(), roi->GetOrgY(), roi->GetWidth(), roi->GetHeight()};
        const EBaseROI& parent = *roi->GetParent();
        const RoiPlacement after =
            KeepInside(Scale(before, scaleX, scaleY), parent.GetWidth(), parent.GetHeight(), /*move=*/false);
        if (after == before)
            continue;
        roi->SetPlacement(after[0], after[1], after[2], after[3]);
        PostponePlacement(*roi);
    }
}

void PkvImgDoc::RecordPlacements()
{
    ScriptGenerator::RecordPostponed();
}

PkvRoiManageDlg& PkvImgDoc::CreateRoiDialog()
{
    if (!m_roiDialog)
        m_roiDialog = std::make_unique<PkvRoiManageDlg>(&theApp().MainFrame().Window(), *this);
    return *m_roiDialog;
}

void PkvImgDoc::ShowRoiDialog()
{
    CreateRoiDialog().FillTree(nullptr);
    m_roiDialog->Show();
    m_roiDialog->Raise();
}

void PkvImgDoc::OnNewRoi()
{
    CreateRoiDialog().FillTree(nullptr);
    m_roiDialog->NewCentredRoi();
}

} // namespace Veltrane::TalvekStudio
