#include "documents/PkvKrnlDoc.h"

#include "framework/ScriptGenerator.h"
#include "imaging/filters/EKernel.h"
#include "platform/Prompts.h"
#include "platform/StudioApp.h"

#include <array>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;

namespace
{

constexpr std::array kRectifierLiterals = {"EKernelRectifier_DoNotRectify", "EKernelRectifier_KeepNegative",
                                           "EKernelRectifier_KeepPositive", "EKernelRectifier_Absolute"};

} // namespace

std::vector<PkvKrnlDoc*> KernelDocuments()
{
    std::vector<PkvKrnlDoc*> documents = theApp().Documents().List<PkvKrnlDoc>(TemplateKind::Kernel);
    std::erase_if(documents, [](const PkvKrnlDoc* document) { return document->IsPredefined(); });
    return documents;
}

PkvKrnlDoc::PkvKrnlDoc()
    : m_name(theApp().State().newDocument.name), m_predefined(theApp().State().newDocument.kernel.predefined)
{
    const KernelRequest& request = theApp().State().newDocument.kernel;
    if (m_predefined)
    {
        m_kernel = std::make_unique<EKernel>(request.kind);
        return;
    }

    m_kernel = std::make_unique<EKernel>();
    m_kernel->SetSize(static_cast<int16_t>(request.width), static_cast<int16_t>(request.height));
    ++theApp().State().counters[Counter::Kernel];
    ScriptGenerator::DeclareInstance("EKernel", m_name);
    ScriptGenerator::EmitSetProperty(m_name, "SizeX", request.width);
    ScriptGenerator::EmitSetProperty(m_name, "SizeY", request.height);
    if (theApp().Documents().IsOpen(request.source))
        CopySettings(dynamic_cast<const PkvKrnlDoc&>(*request.source).GetKernel());
}

PkvKrnlDoc::~PkvKrnlDoc()
{
    if (m_closeHandler)
        m_closeHandler();
    if (!m_predefined)
        theApp().NotifyKernelListChanged();
}

void PkvKrnlDoc::CopySettings(const EKernel& source)
{
    SetGain(source.GetGain());
    SetOffset(source.GetOffset());
    SetOutsideValue(source.GetOutsideValue());
    SetRectifier(source.GetRectifier());
}

void PkvKrnlDoc::SetKernelData(int column, int row, float value)
{
    if (value == m_kernel->GetKernelData(column, row))
        return;
    m_kernel->SetKernelData(column, row, value);
    ScriptGenerator::EmitMethodCall(m_name, "SetKernelData", {column, row, value});
}

void PkvKrnlDoc::SetGain(float gain)
{
    if (gain == m_kernel->GetGain())
        return;
    m_kernel->SetGain(gain);
    ScriptGenerator::EmitSetProperty(m_name, "Gain", gain);
}

void PkvKrnlDoc::SetOffset(int offset)
{
    if (offset == m_kernel->GetOffset())
        return;
    m_kernel->SetOffset(offset);
    ScriptGenerator::EmitSetProperty(m_name, "Offset", offset);
}

void PkvKrnlDoc::SetOutsideValue(int value)
{
    if (value == m_kernel->GetOutsideValue())
        return;
    m_kernel->SetOutsideValue(value);
    ScriptGenerator::EmitSetProperty(m_name, "OutsideValue", value);
}

void PkvKrnlDoc::SetRectifier(EKernelRectifier rectifier)
{
    if (rectifier == m_kernel->GetRectifier())
        return;
    const char* literal = kRectifierLiterals.at(rectifier);
    m_kernel->SetRectifier(rectifier);
    ScriptGenerator::EmitSetProperty(m_name, "Rectifier", Arg::Enum(literal));
}

bool PkvKrnlDoc::OnNewDocument()
{
    SetTitle(m_name);
    // A kernel made from the menu is offered by the windows that list kernels as soon as it exists.
    if (!m_predefined)
        theApp().NotifyKernelListChanged();
    return true;
}

bool PkvKrnlDoc::ConfirmClose()
{
    return m_predefined || ShowMessage({"Are you sure you want to close this EKernel?", kApplicationTitle,
                                        MessageIcon::Question, MessageButtons::YesNo}) != Answer::No;
}

} // namespace Veltrane::TalvekStudio
