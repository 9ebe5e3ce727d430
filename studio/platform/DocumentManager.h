#pragma once

#include "platform/Document.h"

#include <map>
#include <memory>

namespace Veltrane::TalvekStudio
{

class Workspace;

/// How the documents and views of one kind are made.
struct DocTemplate
{
    std::function<std::unique_ptr<Document>()> createDocument;

    /// Creates a window that is a View. A script frame asks twice: for its upper pane, then for its lower one.
    std::function<void(wxWindow* parent, Document&)> createView;
};

/// Owns the open documents, and opens and closes them together with their frames.
class DocumentManager
{
public:
    explicit DocumentManager(Workspace& workspace);

    /// Closes whatever is open, without a question.
    ~DocumentManager();

    /// DocumentType is default-constructed, ViewType from (wxWindow* parent, DocumentType&).
    template <class DocumentType, class ViewType>
    void AddDocTemplate(TemplateKind kind)
    {
        m_templates[kind] = {
            [] { return std::make_unique<DocumentType>(); },
            [](wxWindow* parent, Document& document) { new ViewType(parent, static_cast<DocumentType&>(document)); }};
    }

    bool HasTemplate(TemplateKind kind) const { return m_templates.contains(kind); }

    /// Makes a document and its first frame, which becomes the active one (the script's stays hidden).
    /// An empty path asks for a new document. Null without such a template or when the document refuses.
    Document* OpenNewDocument(TemplateKind kind, const std::string& path = {});

    /// Opens one more frame on a document, with the view of another template. Null without such a template.
    CChildFrame* OpenView(Document& document, TemplateKind kind);

    /// The open documents of a template in the order of their creation. DocumentType is that template's class.
    template <class DocumentType = Document>
    std::vector<DocumentType*> List(TemplateKind kind) const
    {
        std::vector<DocumentType*> documents;
        for (const auto& document : m_documents)
            if (document->Template() == kind)
                documents.push_back(static_cast<DocumentType*>(document.get()));
        return documents;
    }

    /// Safe for the address of a deleted document.
    bool IsOpen(const Document* document) const;

    /// The view of a template that was active last, or null. When it goes, that of a neighbouring document follows.
    View* GetActiveView(TemplateKind kind) const;

    template <class DocumentType = Document>
    DocumentType* GetActiveDocument(TemplateKind kind) const
    {
        const View* view = GetActiveView(kind);
        return view ? static_cast<DocumentType*>(&view->GetDocument()) : nullptr;
    }

    /// The document named by the latest change broadcast; null once it is closed.
    Document* LastChanged() const { return m_lastChanged; }
    void SetLastChanged(Document* document) { m_lastChanged = document; }

    /// Closes as the user would: asks the document first. Returns whether it closed.
    bool RequestClose(Document& document);

    /// Destroys the frames, the newest first, and then the document, all at once and without a question.
    void Close(Document& document);
    void CloseAll();

    /// Asks every document's SaveModified, template by template, until one refuses.
    bool SaveAllModified();

private:
    friend class CChildFrame;

    CChildFrame& CreateFrame(Document& document, TemplateKind kind);
    void DestroyFrame(CChildFrame& frame);
    void OnFrameActivated(CChildFrame& frame);
    CChildFrame* NeighbourOf(const CChildFrame& frame) const;

    Workspace& m_workspace;
    std::map<TemplateKind, DocTemplate> m_templates;
    std::vector<std::unique_ptr<Document>> m_documents;
    std::map<TemplateKind, CChildFrame*> m_activeFrames;
    Document* m_lastChanged = nullptr;
};

} // namespace Veltrane::TalvekStudio
