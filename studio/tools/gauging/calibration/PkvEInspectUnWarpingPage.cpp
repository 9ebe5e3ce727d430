#include "tools/gauging/calibration/PkvEInspectUnWarpingPage.h"

#include "calibration/EUnwarpingLut.h"
#include "core/EException.h"
#include "documents/PkvImgDoc.h"
#include "framework/ScriptGenerator.h"
#include "platform/Prompts.h"
#include "platform/StudioApp.h"
#include "shell/kit/ImagePicker.h"
#include "shell/kit/ImageSelection.h"
#include "shell/kit/OperationSteps.h"
#include "tools/gauging/calibration/PkvEInspectCameraModelPages.h"
#include "tools/gauging/calibration/PkvEInspectFrame.h"
#include "tools/gauging/calibration/PkvEInspectSheet.h"

#include <wx/checkbox.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using AbxVeraZizovi::ScriptGenerator;
namespace Arg = AbxVeraZizovi::Arg;

namespace
{

constexpr const char* kTableName = "unwarpingLut";

} // namespace

PkvEInspectUnWarpingPage::PkvEInspectUnWarpingPage(PkvEInspectFrame& frame, PkvEInspectSheet& sheet)
    : ToolPage(frame, "Unwarping"), m_frame(frame), m_sheet(sheet),
      m_source(new ImagePicker(this, "Source Image", {.type = ImageType::Any, .fileButtons = true})),
      m_destination(new ImagePicker(this, "Destination Image", {.type = ImageType::Any}))
{
    m_interpolate = Ui::CheckBox(this, "Interpolate", false);
    m_useTable = Ui::CheckBox(this, "Use Lookup table", false);
    const auto sourceType = [this] {
        const PkvImgDoc* source = m_sheet.GetDocument();
        return source ? source->GetImageType() : ImageType::Gray;
    };
    m_destination->SetTypeForNew(sourceType);
    m_destination->SetTypeForOpen(sourceType);
    m_destination->SetPickFilter([this](const PkvImgDoc& document) { return AcceptsDestination(document); });
    Ui::LayOut(
        this,
        Ui::Column({Ui::Row({m_source->InGroup(), m_destination->InGroup(), Ui::Column({m_interpolate, m_useTable})}),
                    Ui::Stretch()}));
}

bool PkvEInspectUnWarpingPage::AcceptsDestination(const PkvImgDoc& document) const
{
    const PkvImgDoc* source = m_sheet.GetDocument();
    return !source || (&document != source && document.GetImageType() == source->GetImageType());
}

void PkvEInspectUnWarpingPage::OnSourceChanged()
{
    const PkvImgDoc* destination = m_destination->Document();
    if (destination && !AcceptsDestination(*destination))
        m_destination->Select(nullptr);
}

template <class Roi>
void PkvEInspectUnWarpingPage::UnwarpImages(Roi* source, Roi* destination, bool interpolate, bool useTable)
{
    const EWorldShape& world = m_sheet.GetWorldShape();
    if (useTable)
    {
        EUnwarpingLut table;
        world.SetupUnwarp(&table, source, interpolate);
        StartOperationTimer();
        world.Unwarp(&table, source, destination, interpolate);
    }
    else
    {
        StartOperationTimer();
        world.Unwarp(source, destination, interpolate);
    }
    theApp().ShowExecutionTime("Unwarp", GetOperationTime());
}

void PkvEInspectUnWarpingPage::Unwarp()
{
    PkvImgDoc* sourceDocument = m_sheet.GetDocument();
    if (!CheckSourceImage0(sourceDocument))
        return;
    PkvImgDoc* destinationDocument = m_destination->Document();
    // Unwarping in place would read pixels that it has already written.
    if (destinationDocument == sourceDocument)
        destinationDocument = nullptr;
    if (!CheckDestinationImage(destinationDocument) || !destinationDocument)
        return;
    if (sourceDocument->GetImageType() != destinationDocument->GetImageType())
    {
        ShowMessage({"Source and destination image must be of same type !", "Error while initializing operation !",
                     MessageIcon::Error});
        return;
    }

    EBaseROI* source = m_sheet.GetImage();
    EBaseROI* destination = m_destination->Image();
    if (destination->GetWidth() != source->GetWidth() || destination->GetHeight() != source->GetHeight())
    {
        if (const EError error = SetSizeFromImage(destination, source); error != EError_Ok)
        {
            ShowMessage({EException(error).What(), "Error while performing Unwarp !", MessageIcon::Error});
            return;
        }
        destinationDocument->OnImageSizeChanged();
    }

    const bool interpolate = m_interpolate->GetValue(), useTable = m_useTable->GetValue();
    try
    {
        if (auto* grey = dynamic_cast<EROIBW8*>(source))
            UnwarpImages(grey, dynamic_cast<EROIBW8*>(destination), interpolate, useTable);
        else
            UnwarpImages(dynamic_cast<EROIC24*>(source), dynamic_cast<EROIC24*>(destination), interpolate, useTable);
    }
    catch (const EException& exception)
    {
        ShowMessage({exception.What(), "Error while performing Unwarp !", MessageIcon::Error});
        return;
    }
    destinationDocument->RefreshView();
    m_destination->Refresh();
    Record(useTable, interpolate);
}

void PkvEInspectUnWarpingPage::Record(bool useTable, bool interpolate) const
{
    const std::string& name = m_frame.VariableName();
    AbxVeraZizovi::ScriptArguments images{m_source->Argument(), m_destination->Argument()};
    // The library interpolates unless told otherwise.
    const auto withFlag = [interpolate](AbxVeraZizovi::ScriptArguments arguments) {
        if (!interpolate)
            arguments.emplace_back(false);
        return arguments;
    };
    if (useTable)
    {
        if (!ScriptGenerator::IsDeclared(kTableName))
            ScriptGenerator::DeclareInstance("EUnwarpingLut", kTableName, true);
        ScriptGenerator::EmitMethodCall(name, "SetupUnwarp", withFlag({Arg::Address(kTableName), images[0]}));
        ScriptGenerator::EmitMethodCallPerLanguage(name, AbxVeraZizovi::WithBasicName("Unwarp", "UnwarpLut"),
                                                   withFlag({Arg::Address(kTableName), images[0], images[1]}));
    }
    else
    {
        ScriptGenerator::EmitMethodCall(name, "Unwarp", withFlag(images));
    }
}

void PkvEInspectUnWarpingPage::OnImageListChanged()
{
    const PkvImgDoc* source = m_sheet.GetDocument();
    m_destination->RefreshImageSelection(source ? source->GetImageType() : ImageType::Any, source);
    if (m_sheet.GetDocument())
    {
        m_sheet.BindDocument();
        m_sheet.AdaptSensorSize();
    }
}

void PkvEInspectUnWarpingPage::OnImageChanged()
{
    if (const EBaseROI* image = m_sheet.GetImage())
    {
        m_sheet.BindDocument();
        m_sheet.CoordinatesPage().SetCenterRange(image->GetWidth(), image->GetHeight());
    }
    m_destination->OnImageChanged();
}

void PkvEInspectUnWarpingPage::OnSetActive()
{
    m_sheet.EnterPage({.mode = PageMode_Unwarping, .bindSource = true, .process = "Unwarp"});
}

void PkvEInspectUnWarpingPage::OnKillActive()
{
    m_sheet.LeavePage(PageMode_Unwarping);
}

} // namespace Veltrane::TalvekStudio
