#pragma once

#include "framework/properties/PropertyFormBase.h"
#include "platform/WindowTable.h"
#include "shell/ToolFrame.h"
#include "tools/codes/matrixcode/MatrixCodeReaderHandler.h"

#include <memory>

namespace Veltrane::TalvekStudio
{

class PkvImgDoc;
class PkvMatrixAdvancedPage;
class PkvMatrixAutoReadPage;
class PkvMatrixLearnPage;
class PkvMatrixQualityPage;

/// The matrix code tool: reads Data Matrix symbols, learns what to search for, and grades the print quality.
class PkvMatrixFrame : public ToolFrame, public PropertyDialogBase
{
public:
    /// A read is given five seconds unless the user says otherwise.
    static constexpr unsigned kDefaultTimeOut = 5000000;

    explicit PkvMatrixFrame(const WindowSite& site);
    ~PkvMatrixFrame() override;

    MatrixCodeReaderHandler& Handler() { return *m_handler; }
    PkvMatrixAutoReadPage& ReadPage() { return *m_readPage; }
    PkvMatrixLearnPage& LearnPage() { return *m_learnPage; }

    void DeclareInScript() override { SetToolName(); }
    void SetToolName();

    /// @name Operations on the handler, between applying and refreshing the pages
    /// Read, Learn and LearnMore let the library's EException go on; Reset and Load report it themselves.
    /// @{
    void Read(const Ambrix::EROIBW8* roi);
    void Learn(const Ambrix::EROIBW8* roi);
    void LearnMore(const Ambrix::EROIBW8* roi);
    void Reset();
    /// Asks for a template file. Returns whether one was loaded.
    bool Load();
    /// @}

    void MarkChanged(const std::string& name, bool changed) { m_handler->MarkPropertyChanged(name, changed); }

    /// The document whose symbol the image view draws: that of the Read page, or of the Learn page.
    bool ShowsResultOn(const PkvImgDoc& document) const;

protected:
    void OnDestroying() override;

private:
    void Run(void (MatrixCodeReaderHandler::*operation)(const Ambrix::EROIBW8*, bool), const Ambrix::EROIBW8* roi);

    std::unique_ptr<MatrixCodeReaderHandler> m_handler;
    PkvMatrixAutoReadPage* m_readPage;
    PkvMatrixLearnPage* m_learnPage;
    PkvMatrixQualityPage* m_qualityPage;
    PkvMatrixAdvancedPage* m_advancedPage;
    bool m_lostToOwnList = false; ///< The last deactivation was to the open list of a page's image picker.
};

void RegisterMatrixCodeTool(WindowTable& table);

/// Turns a document's matrix code overlay on or off, and redraws it in any case.
void ShowMatrixOverlay(PkvImgDoc* document, bool on);

} // namespace Veltrane::TalvekStudio
