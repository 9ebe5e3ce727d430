#pragma once

#include "barcode/EBarCode.h"
#include "platform/WindowTable.h"
#include "shell/ToolFrame.h"

namespace Veltrane::TalvekStudio
{

class ImagePicker;
class PkvEBarCodeAutoreadPage;
class PkvEBarCodeReadPage;
class PkvEBarCodeResultsPage;
class PkvEBarCodeSymbologiesPage;
class PkvImgDoc;

/// The bar code tool: reads one bar code, where the reader finds it or where the user places it, and shows how each
/// enabled symbology fared. Its reader is also the shape that the image view draws and drags.
class PkvEBarCodeFrame : public ToolFrame
{
public:
    /// Which page's detection runs: they differ in what they do with the known location and the results.
    enum class Detection
    {
        AutoRead,
        Read,
        Results,
        Symbologies
    };

    /// What the Read button does: read where the rectangle is, or let the reader locate the code.
    enum class Mode
    {
        Read = 1,
        AutoRead = 2
    };

    explicit PkvEBarCodeFrame(const WindowSite& site);
    ~PkvEBarCodeFrame() override;

    Ambrix::EBarCode& Reader() { return m_reader; }

    /// @name The image that both pages with a source read
    /// @{
    PkvImgDoc* Document() const;
    const Ambrix::EROIBW8* Image() const;
    /// @}

    PkvEBarCodeAutoreadPage& AutoreadPage() { return *m_autoreadPage; }
    PkvEBarCodeReadPage& ReadPage() { return *m_readPage; }
    PkvEBarCodeResultsPage& ResultsPage() { return *m_resultsPage; }

    /// Whether the last detection decoded a symbology: the overlay is then green, else red.
    bool ResultsValid() const { return m_resultsValid; }

    /// Whether a read runs, on a thread of its own: nothing may touch the reader meanwhile.
    bool IsReading() const { return m_reading; }
    void SetMode(Mode mode) { m_mode = mode; }

    /// Reads the chosen image. Returns whether it could; false without one.
    bool Detect(Detection detection);

    /// The Read button: detects as the mode says, and records the settings in use that changed since they were
    /// last recorded, and the read.
    void ReadAndRecord();

    /// @name Showing the results on the pages
    /// @{
    void FillResults();
    void ShowDecodedSymbology(int index);
    /// In red in place of a decoded text. An empty text changes nothing.
    void ShowMessage(const wxString& text);
    /// Shows the reader on the chosen document.
    void RedrawOverlay();
    /// @}

    /// One of the two pickers was given another image: the other one follows.
    void OnPicked(ImagePicker& picker, PkvImgDoc* previous);

    void DeclareInScript() override;
    void OnImageListChanged() override;

protected:
    void OnDestroying() override;

private:
    /// The settings as the script last set them; at first the library's defaults.
    struct RecordedSettings
    {
        std::uint32_t standard, additional;
        bool knownLocation, verifyChecksum;
        float centerX, centerY, sizeX, sizeY, angle;
        float readingCenterX, readingCenterY, readingSizeX, readingSizeY;
    };

    static RecordedSettings SettingsOf(const Ambrix::EBarCode& reader);
    void RecordChangedSettings();

    Ambrix::EBarCode m_reader;
    RecordedSettings m_recorded;
    Mode m_mode = Mode::AutoRead;
    bool m_resultsValid = false;
    bool m_reading = false;
    bool m_syncing = false;

    PkvEBarCodeAutoreadPage* m_autoreadPage;
    PkvEBarCodeResultsPage* m_resultsPage;
    PkvEBarCodeSymbologiesPage* m_symbologiesPage;
    PkvEBarCodeReadPage* m_readPage;
};

void RegisterBarCodeTool(WindowTable& table);

} // namespace Veltrane::TalvekStudio
