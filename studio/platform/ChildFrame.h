#pragma once

#include "platform/Document.h"
#include "platform/FramePanel.h"

class wxSplitterWindow;

namespace Veltrane::TalvekStudio
{

struct DocTemplate;
class DocumentManager;

/// The frame around a view of a document.
class CChildFrame : public FramePanel, public CommandTarget
{
public:
    CChildFrame(Workspace& workspace, DocumentManager& manager, Document& document, TemplateKind kind);
    ~CChildFrame() override;

    /// The outer size of the frames created from now on. Until it is set they take a part of the workspace.
    static void SetNextSize(wxSize size);

    /// The frame that a window lies in, or null.
    static CChildFrame* Containing(wxWindow* window);

    Document& GetDocument() const { return m_document; }
    TemplateKind Template() const { return m_template; }

    /// The view that had the focus last, else the first.
    View* GetActiveView() const;

    /// The document's title, unless the frame has a caption of its own.
    wxString Caption() const override;
    void SetCaption(const std::string& caption);

    /// Sizes the frame around a view of that size, within the workspace: a frame that would cross the right or bottom
    /// edge moves to the opposite one. Does nothing while the frame is maximized.
    void FitToView(wxSize viewSize);

    /// What to do when the frame comes back from being maximized: an image view fits it to its image.
    void SetRestoreHandler(std::function<void()> handler) { m_restoreHandler = std::move(handler); }

    /// A document's first frame closes the document, which may refuse. Any other frame is deleted at once.
    void CloseFrame() override;

protected:
    virtual void OnCreateClient(const DocTemplate& docTemplate);

private:
    friend class DocumentManager;
    friend class View;

    void InitialUpdateFrame(bool show);
    void OnActivate(bool active) override;
    void OnRestored() override;
    void OnChildFocus(wxChildFocusEvent& event);

    DocumentManager& m_manager;
    Document& m_document;
    TemplateKind m_template;
    std::vector<View*> m_views;
    size_t m_activeView = 0;
    std::string m_caption;
    std::function<void()> m_restoreHandler;
};

/// The frame of the script: two views, one above the other. Closing only hides it.
class CSChildFrame : public CChildFrame
{
public:
    CSChildFrame(Workspace& workspace, DocumentManager& manager, Document& document);

    void CloseFrame() override { HideFrame(); }

    /// The frame exists before the main frame has its size, so it takes its own when it first shows, and its two panes
    /// their share of it.
    bool Show(bool show = true) override;

private:
    void OnCreateClient(const DocTemplate& docTemplate) override;

    wxSplitterWindow* m_splitter = nullptr;
    bool m_sized = false;
};

} // namespace Veltrane::TalvekStudio
