#pragma once

#include "framework/properties/PropertyFormBase.h"
#include "platform/WindowTable.h"
#include "shell/ToolFrame.h"
#include "tools/codes/qrcode/EQRCodeHandler.h"

#include <memory>

namespace Veltrane::TalvekStudio
{

class PkvEQRCodeReadPage;

/// The QR code tool: one page that reads the codes of a grey image and shows what they hold.
class PkvQRCodeFrame : public ToolFrame, public PropertyDialogBase
{
public:
    explicit PkvQRCodeFrame(const WindowSite& site);
    ~PkvQRCodeFrame() override;

    EQRCodeHandler& Handler() { return *m_handler; }
    PkvEQRCodeReadPage& ReadPage() { return *m_readPage; }

    /// The result that the image view highlights, or -1 while none is selected.
    int GetSelectedResultIndex() const;

    /// Applies the page, reads and shows the results. The library's EException goes on to the caller.
    void Read(const Ambrix::EROIBW8& searchField);
    /// Whether a read runs: its outcome is not known until it ends.
    bool IsReading() const { return m_reading; }

protected:
    void OnDestroying() override;

private:
    std::unique_ptr<EQRCodeHandler> m_handler;
    PkvEQRCodeReadPage* m_readPage;
    bool m_reading = false;
};

void RegisterQRCodeTool(WindowTable& table);

} // namespace Veltrane::TalvekStudio
