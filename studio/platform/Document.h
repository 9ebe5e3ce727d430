#pragma once

#include "platform/CommandTarget.h"

#include <string>
#include <vector>

class wxWindow;

namespace Veltrane::TalvekStudio
{

class CChildFrame;
class View;

/// The five document templates. The last makes no documents: it adds a view to an image document.
enum class TemplateKind
{
    Script,
    Image,
    Vector,
    Kernel,
    Render3D,
};

/// What the user works on. The DocumentManager owns it; it outlives its views, and is off the lists when it is deleted.
class Document : public CommandTarget
{
public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    TemplateKind Template() const { return m_template; }

    /// The caption of the document's frames.
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(std::string title);

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    /// In the order of their creation.
    const std::vector<View*>& Views() const { return m_views; }
    View* GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }

    /// One of these runs once the first frame and its views exist. False discards the document.
    virtual bool OnNewDocument() { return true; }
    virtual bool OnOpenDocument(const std::string& /*path*/) { return true; }

    /// Asked before the user closes the document or the studio: the place of the save question. False abandons the
    /// close.
    virtual bool SaveModified() { return true; }

    /// Asked after SaveModified when the user closes this document alone. False keeps it.
    virtual bool ConfirmClose() { return true; }

private:
    friend class DocumentManager;
    friend class View;

    TemplateKind m_template = TemplateKind::Image;
    std::string m_title;
    bool m_modified = false;
    std::vector<View*> m_views;
};

/// Makes a window inside a child frame a view of a document. It is the window's second base:
///
///     PkvKrnlView(wxWindow* parent, PkvKrnlDoc& document) : wxPanel(parent), View(this, document) {}
class View : public CommandTarget
{
public:
    View(wxWindow* window, Document& document);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    wxWindow& Window() const { return m_window; }
    Document& GetDocument() const { return m_document; }
    CChildFrame& GetFrame() const { return m_frame; }

    /// Runs once, after the document's OnNewDocument or OnOpenDocument and before the frame shows.
    virtual void OnInitialUpdate() {}

    /// The view became, or ceased to be, the first link of the routing chain. Not called for a view being destroyed.
    virtual void OnActivateView(bool /*active*/) {}

private:
    wxWindow& m_window;
    Document& m_document;
    CChildFrame& m_frame;
};

} // namespace Veltrane::TalvekStudio
