#include "documents/PkvVectorDoc.h"

#include "documents/TypeCodes.h"
#include "documents/lists/VectorListManager.h"
#include "platform/Prompts.h"
#include "platform/StudioApp.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;

namespace
{

const std::map<VectorTypeFlag, Counter> kCounters = {
    {VectorType_BW8, Counter::BW8Vector},         {VectorType_BW16, Counter::BW16Vector},
    {VectorType_BW32, Counter::BW32Vector},       {VectorType_Histogram, Counter::HistogramVector},
    {VectorType_C24, Counter::C24Vector},         {VectorType_BW8Path, Counter::BW8PathVector},
    {VectorType_C24Path, Counter::C24PathVector}, {VectorType_Path, Counter::PathVector},
    {VectorType_Peaks, Counter::PeakVector},
};

} // namespace

std::vector<PkvVectorDoc*> VectorDocuments()
{
    return theApp().Documents().List<PkvVectorDoc>(TemplateKind::Vector);
}

PkvVectorDoc::~PkvVectorDoc()
{
    theApp().NotifyVectorListChanged();
    VectorListManager::RemoveVector(m_name);
}

bool PkvVectorDoc::OnNewDocument()
{
    SetTitle("(0 elements)");
    return true;
}

void PkvVectorDoc::AttachVector(const std::string& name)
{
    VectorHandler* handler = VectorListManager::FindVector(name);
    if (!handler)
        throw VeraZizoviException("Unable to create vector!");
    m_name = name;
    handler->AddObserver(this);
    m_type = VectorTypeFlagFromIndex(handler->GetType());
    if (m_type != VectorType_Any)
    {
        m_vector = handler->GetVector();
        ++theApp().State().counters[kCounters.at(m_type)];
    }
    UpdateTitle();
}

VectorHandler* PkvVectorDoc::GetVectorHandler() const
{
    return VectorListManager::FindVector(m_name);
}

void PkvVectorDoc::UpdateTitle()
{
    if (theApp().State().closing)
        return;
    const int count = m_vector ? m_vector->GetStorage().GetNumElements() : 0;
    SetTitle(m_name + " (" + std::to_string(count) + " elements)");
    if (auto* view = dynamic_cast<IVectorView*>(GetFirstView()))
        view->RefreshElements();
}

void PkvVectorDoc::ShowFreemanCodes(bool on)
{
    if (auto* view = dynamic_cast<IVectorView*>(GetFirstView()))
        view->ShowFreemanCodes(on);
}

void PkvVectorDoc::SetClosed(bool closed)
{
    if (auto* path = GetVector<EPathVector>())
        path->SetClosed(closed);
    else if (auto* greyPath = GetVector<EBW8PathVector>())
        greyPath->SetClosed(closed);
    else if (auto* colorPath = GetVector<EC24PathVector>())
        colorPath->SetClosed(closed);
}

bool PkvVectorDoc::ConfirmClose()
{
    return ShowMessage({"Are you sure you want to close this Vector ?", kApplicationTitle, MessageIcon::Question,
                        MessageButtons::YesNo}) != Answer::No;
}

void PkvVectorDoc::OnNotify(Broadcaster*, EventCode code, const std::string&)
{
    if (code == EventCode::StateChanged || code == EventCode::StateUpdated)
        UpdateTitle();
}

} // namespace Veltrane::TalvekStudio
