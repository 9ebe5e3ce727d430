#include "tools/codes/qrcode/PkvQRCodeFrame.h"

#include "controls/Controls.h"
#include "documents/view/ViewTool.h"
#include "framework/FlagPelk.h"
#include "framework/ScriptGenerator.h"
#include "platform/StudioApp.h"
#include "shell/kit/ImagePicker.h"
#include "tools/codes/qrcode/PkvEQRCodeReadPage.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

namespace
{

/// Draws the codes of the last read over the image that was read, the selected one with its module grid.
class QrCodeViewTool : public ViewTool
{
public:
    using ViewTool::ViewTool;

    void Draw(Overlay, ViewCanvas& canvas) override
    {
        auto* frame = theApp().Windows().Find<PkvQRCodeFrame>(WindowKind::QRCode);
        if (!frame || frame->ReadPage().Picker().Document() != &GetDocument())
            return;
        const int selected = frame->GetSelectedResultIndex();
        const std::vector<EQRCode>& codes = frame->Handler().GetResults();
        if (selected < 0 || static_cast<std::size_t>(selected) >= codes.size())
            return;
        canvas.SelectPen(ViewPens::kGreen);
        for (std::size_t index = 0; index < codes.size(); ++index)
        {
            if (static_cast<int>(index) == selected)
                codes[index].Draw(canvas.GetDeviceContext(), canvas.Zoom(), canvas.Zoom(), canvas.PanX(),
                                  canvas.PanY());
            else
                codes[index].DrawGrid(canvas.GetDeviceContext(), canvas.Zoom(), canvas.Zoom(), canvas.PanX(),
                                      canvas.PanY());
        }
    }
};

} // namespace

PkvQRCodeFrame::PkvQRCodeFrame(const WindowSite& site)
    : ToolFrame(site), m_handler(std::make_unique<EQRCodeHandler>(site.variableName))
{
    m_readPage = new PkvEQRCodeReadPage(*this);
    AddForm(m_readPage);
    CloseButton()->SetToolTip("Close Window");
    SetContents({Ui::Button(Panel(), "Read", [this] { m_readPage->Read(); })});

    // Another tool may have taken the image over meanwhile: coming back to the front shows the codes again.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        event.Skip();
        if (event.GetActive() && !IsIconized() && !IsBeingDeleted())
            m_readPage->ShowCodesAgain();
    });
}

PkvQRCodeFrame::~PkvQRCodeFrame() = default;

int PkvQRCodeFrame::GetSelectedResultIndex() const
{
    return m_readPage->GetSelectedResultIndex();
}

void PkvQRCodeFrame::Read(const EROIBW8& searchField)
{
    const AbxVeraZizovi::FlagPelk reading(m_reading);
    ApplyForms();
    m_handler->Read(searchField, AbxVeraZizovi::ScriptGenerator::IsEnabled());
    RefreshForms();
}

void PkvQRCodeFrame::OnDestroying()
{
    // The codes of a closed window would stay on the image until something else redrew it.
    if (PkvImgDoc* document = m_readPage->Picker().Document(); document && !theApp().State().discardChanges)
        document->SetQRCodeMode(false);
    ToolFrame::OnDestroying();
}

void RegisterQRCodeTool(WindowTable& table)
{
    table.Add<PkvQRCodeFrame>(WindowKind::QRCode);
    AddViewTool<QrCodeViewTool>(table, ViewToolKind::QrCode);
}

} // namespace Veltrane::TalvekStudio
