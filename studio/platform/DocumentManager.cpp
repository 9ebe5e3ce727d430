#include "platform/DocumentManager.h"

#include "platform/ChildFrame.h"
#include "platform/Workspace.h"

#include <algorithm>

namespace Veltrane::TalvekStudio
{

DocumentManager::DocumentManager(Workspace& workspace) : m_workspace(workspace) {}

DocumentManager::~DocumentManager()
{
    CloseAll();
}

Document* DocumentManager::OpenNewDocument(TemplateKind kind, const std::string& path)
{
    if (!HasTemplate(kind))
        return nullptr;
    Document& document = *m_documents.emplace_back(m_templates.at(kind).createDocument());
    document.m_template = kind;
    try
    {
        CChildFrame& frame = CreateFrame(document, kind);
        if (path.empty() ? document.OnNewDocument() : document.OnOpenDocument(path))
        {
            frame.InitialUpdateFrame(kind != TemplateKind::Script);
            return &document;
        }
    }
    catch (...)
    {
        Close(document);
        throw;
    }
    Close(document);
    return nullptr;
}

CChildFrame* DocumentManager::OpenView(Document& document, TemplateKind kind)
{
    if (!HasTemplate(kind))
        return nullptr;
    CChildFrame& frame = CreateFrame(document, kind);
    frame.InitialUpdateFrame(true);
    return &frame;
}

bool DocumentManager::IsOpen(const Document* document) const
{
    return std::ranges::any_of(m_documents, [&](const auto& open) { return open.get() == document; });
}

View* DocumentManager::GetActiveView(TemplateKind kind) const
{
    const auto found = m_activeFrames.find(kind);
    return found != m_activeFrames.end() && found->second ? found->second->GetActiveView() : nullptr;
}

bool DocumentManager::RequestClose(Document& document)
{
    if (!document.SaveModified() || !document.ConfirmClose())
        return false;
    Close(document);
    return true;
}

void DocumentManager::Close(Document& document)
{
    while (!document.Views().empty())
        DestroyFrame(document.Views().back()->GetFrame());
    if (m_lastChanged == &document)
        m_lastChanged = nullptr;

    // The destructor tells the windows to refill their lists, so the document must have left them by then.
    const auto place = std::ranges::find_if(m_documents, [&](const auto& open) { return open.get() == &document; });
    const std::unique_ptr<Document> closed = std::move(*place);
    m_documents.erase(place);
}

void DocumentManager::CloseAll()
{
    while (!m_documents.empty())
        Close(*m_documents.back());
}

bool DocumentManager::SaveAllModified()
{
    for (const auto& entry : m_templates)
        for (Document* document : List(entry.first))
            if (!document->SaveModified())
                return false;
    return true;
}

CChildFrame& DocumentManager::CreateFrame(Document& document, TemplateKind kind)
{
    CChildFrame* frame = kind == TemplateKind::Script ? new CSChildFrame(m_workspace, *this, document)
                                                      : new CChildFrame(m_workspace, *this, document, kind);
    try
    {
        frame->OnCreateClient(m_templates.at(kind));
    }
    catch (...)
    {
        DestroyFrame(*frame);
        throw;
    }
    return *frame;
}

void DocumentManager::DestroyFrame(CChildFrame& frame)
{
    if (CChildFrame*& active = m_activeFrames[frame.Template()]; active == &frame)
        active = NeighbourOf(frame);
    m_workspace.DestroyFrame(frame);
}

void DocumentManager::OnFrameActivated(CChildFrame& frame)
{
    m_activeFrames[frame.Template()] = &frame;
}

CChildFrame* DocumentManager::NeighbourOf(const CChildFrame& frame) const
{
    const std::vector<Document*> documents = List(frame.Template());
    const auto place = std::ranges::find(documents, &frame.GetDocument());
    if (place == documents.end() || documents.size() == 1)
        return nullptr;
    const View* view = (place + 1 != documents.end() ? place[1] : place[-1])->GetFirstView();
    return view ? &view->GetFrame() : nullptr;
}

} // namespace Veltrane::TalvekStudio
