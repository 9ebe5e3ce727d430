#pragma once

#include "Widgets/controls/ControlBase.h"
#include "framework/Broadcaster.h"
#include "framework/RequestHandler.h"

#include <wx/choice.h>
#include <wx/panel.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// Chooses, or creates, a vector of a type that suits the tool's source image. It asks its delegate for room when a
/// longer name comes into its list.
class VectorControl : public wxPanel, public IObserver, public ControlBase, public RequestHandler
{
public:
    explicit VectorControl(wxWindow* parent);
    ~VectorControl() override;

    bool ApplyToHandler() override;
    bool UpdateFromHandler() override;
    bool RefreshState() override;

    void OnNotify(Broadcaster* source, EventCode code, const std::string& text) override;

private:
    void ConnectEvents() override;
    void NewVector();
    void FitToNames();

    wxChoice* m_vectors;
    bool m_creating = false;
};

} // namespace Veltrane::AbxVeraZizovi::Widgets
