// Every entry of the two menu bars, every button of the main toolbar, every entry of the image and vector views'
// context menus and the keys that reach a handler, each given as the user gives it: whether it is offered in each
// state of the studio, and what it then does. The other context menus are tried with their windows.

#include "AllWindows.h"
#include "documents/ImageClipboard.h"
#include "documents/PkvImgDoc.h"
#include "documents/PkvVectorDoc.h"
#include "platform/ChildFrame.h"
#include "platform/ScriptDocument.h"
#include "support/Images.h"
#include "support/studio/Studio.h"

#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

namespace Veltrane::TalvekStudio
{
namespace
{

using namespace Testing;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

/// The states in which the table looks at each entry, in the order in which the studio goes through them.
enum State
{
    NoDocument,
    Grey,   ///< opened from two files, so that it has a path and a next file
    Colour, ///< new, so that it has no path
    Vector,
    Kernel,
    StateCount,
};

constexpr const char* kStateNames[] = {"no document", "a grey image", "a colour image", "a vector", "a kernel"};

class CommandTable;
using Fire = std::function<void()>;
using Outcome = std::function<void(CommandTable&, const Fire&)>;

/// An entry: "Image > Save", "toolbar > Save", "image view > Load Next ->", "keys > Ctrl+C". `shown` has one letter per
/// state: E enabled, D disabled, - not there; keys show nowhere and have none. An outcome fires the entry in the first
/// state that enables it, or in `fireIn`.
struct Row
{
    const char* path;
    const char* shown;
    Outcome outcome = {};
    std::optional<State> fireIn = {};
};

class CommandTable
{
public:
    CommandTable() : studio({RegisterAllWindows}) {}

    Studio studio;
    std::array<Document*, StateCount> documents{};
    std::string firstFile, secondFile, thirdFile;

    PkvImgDoc& Image(State state) const { return *static_cast<PkvImgDoc*>(documents[state]); }

    void Enter(State state)
    {
        m_state = state;
        if (documents[state])
            documents[state]->GetFirstView()->GetFrame().ActivateFrame();
        Pump();
        m_contextMenus.clear();
    }

    char Shown(const std::string& path)
    {
        const auto [place, entry] = Split(path);
        if (place == "toolbar")
        {
            const wxToolBarToolBase* tool = FindTool(entry);
            return tool ? (tool->IsEnabled() ? 'E' : 'D') : '-';
        }
        return ShownIn(IsContextMenu(place) ? ContextMenu(place) : studio.Menu(place), entry);
    }

    void FireEntry(const std::string& path)
    {
        const auto [place, entry] = Split(path);
        if (place == "toolbar")
        {
            wxToolBarToolBase& tool = *FindTool(entry);
            if (tool.CanBeToggled())
                tool.Toggle();
            studio.Frame().GetToolBar()->OnLeftClick(tool.GetId(), tool.IsToggled());
        }
        else if (IsContextMenu(place))
        {
            studio.WillPick(entry);
            RightClickAt(ActiveView(place)->Window(), {5, 5});
        }
        else if (place == "keys")
            PressKey(documents[m_state]->GetFirstView()->Window(), KeyCode(entry), Modifiers(entry));
        else
            studio.ChooseMenu(place, entry);
        Pump();
        m_contextMenus.clear();
    }

    /// What the context menu of the active view of that kind offers: "image view", "vector view".
    const std::vector<std::string>& ContextMenu(const std::string& place)
    {
        if (!m_contextMenus.contains(place))
        {
            std::vector<std::string>& entries = m_contextMenus[place];
            if (const View* view = ActiveView(place))
            {
                studio.WillPick("");
                RightClickAt(view->Window(), {5, 5});
                entries = studio.LastMenu();
            }
        }
        return m_contextMenus[place];
    }

    PkvImgDoc& ActiveImage() const { return *theApp().Documents().GetActiveDocument<PkvImgDoc>(TemplateKind::Image); }

    std::size_t Count(TemplateKind kind) const { return theApp().Documents().List(kind).size(); }

private:
    static std::pair<std::string, std::string> Split(const std::string& path)
    {
        const std::size_t gap = path.find(" > ");
        return {path.substr(0, gap), path.substr(gap + 3)};
    }

    static char ShownIn(const std::vector<std::string>& entries, const std::string& entry)
    {
        for (std::string shown : entries)
        {
            if (shown.ends_with(" *"))
                shown.resize(shown.size() - 2);
            if (shown == entry || shown.starts_with(entry + " > "))
                return 'E';
            if (shown == "(" + entry + ")")
                return 'D';
        }
        return '-';
    }

    static bool IsContextMenu(const std::string& place) { return place.ends_with(" view"); }

    static int KeyCode(const std::string& keys)
    {
        const std::string key = keys.substr(keys.rfind('+') + 1);
        if (key == "Insert")
            return WXK_INSERT;
        return key == "Delete" ? int{WXK_DELETE} : int{key.front()};
    }

    static int Modifiers(const std::string& keys)
    {
        return (keys.starts_with("Ctrl+") ? wxMOD_CONTROL : 0) | (keys.starts_with("Shift+") ? wxMOD_SHIFT : 0);
    }

    View* ActiveView(const std::string& place) const
    {
        const bool isImage = m_state == Grey || m_state == Colour;
        if (place == "image view" ? !isImage : m_state != Vector)
            return nullptr;
        return documents[m_state]->GetFirstView();
    }

    wxToolBarToolBase* FindTool(const std::string& label) const
    {
        wxToolBar& toolbar = *studio.Frame().GetToolBar();
        for (size_t position = 0; position < toolbar.GetToolsCount(); ++position)
        {
            auto* tool = const_cast<wxToolBarToolBase*>(toolbar.GetToolByPos(static_cast<int>(position)));
            if (!tool->IsSeparator() && !tool->IsControl() && FromWx(tool->GetLabel()) == label)
                return tool;
        }
        return nullptr;
    }

    State m_state = NoDocument;
    std::map<std::string, std::vector<std::string>> m_contextMenus;
};

// ---------------------------------------------------------------------------------------------------------------------
// Outcomes

enum class Closing
{
    Plain,
    AfterYes, ///< the window asks first
    Stays,
};

/// A window of this kind comes up with its entry in the Window menu, and gives the entry back when it closes.
Outcome Lists(WindowKind kind, const std::string& entry, Closing closing = Closing::Plain)
{
    return [=](CommandTable& table, const Fire& fire) {
        if (Describe(kind).counter)
            table.studio.WillName();
        fire();
        const std::vector<StudioWindow*> windows = theApp().Windows().All(kind);
        ASSERT_FALSE(windows.empty());
        EXPECT_TRUE(windows.back()->Window().IsShown());
        EXPECT_THAT(table.studio.Menu("Window"), Contains(entry));
        if (closing == Closing::Stays)
            return;
        if (closing == Closing::AfterYes)
            table.studio.WillAnswer(Answer::Yes);
        windows.back()->Window().Close();
        Pump();
        EXPECT_THAT(table.studio.Menu("Window"), Not(Contains(entry)));
    };
}

std::vector<std::string> ShownTitles()
{
    std::vector<std::string> titles;
    for (const wxWindow* window : wxTopLevelWindows)
        if (window->IsShown())
            titles.push_back(FromWx(window->GetLabel()));
    return titles;
}

/// A modeless window comes up under a title that starts with this. The numbers of proposed names count on through the
/// whole process, so a named tool is known by its name without them.
Outcome Shows(const std::string& title, bool named = false)
{
    return [=](CommandTable& table, const Fire& fire) {
        if (named)
            table.studio.WillName();
        fire();
        EXPECT_THAT(ShownTitles(), Contains(testing::StartsWith(title)));
    };
}

/// A modal dialog of this title comes up, and the user cancels it.
Outcome Asks(const std::string& title, const std::string& button = "Cancel")
{
    return [=](CommandTable& table, const Fire& fire) {
        table.studio.WillRunDialog([=](wxDialog& dialog) {
            EXPECT_EQ(FromWx(dialog.GetTitle()), title);
            Click(dialog, button);
        });
        fire();
    };
}

/// A document of this kind opens, after the user named it.
Outcome Opens(TemplateKind kind)
{
    return [=](CommandTable& table, const Fire& fire) {
        const std::size_t before = table.Count(kind);
        table.studio.WillName();
        fire();
        EXPECT_EQ(table.Count(kind), before + 1);
    };
}

/// The window of this name hides and shows again, and the entry's check mark follows.
Outcome Toggles(const std::string& name, const std::string& entry)
{
    return [=](CommandTable& table, const Fire& fire) {
        wxWindow& bar = Find(table.studio.Frame(), name);
        ASSERT_TRUE(bar.IsShown());
        fire();
        EXPECT_FALSE(bar.IsShown());
        EXPECT_THAT(table.studio.Menu("View"), Contains(entry));
        fire();
        EXPECT_TRUE(bar.IsShown());
        EXPECT_THAT(table.studio.Menu("View"), Contains(entry + " *"));
    };
}

/// A second frame shows the image in three dimensions, and the entry is checked while it is open.
Outcome OpensA3DView(const std::string& entry)
{
    return [=](CommandTable& table, const Fire& fire) {
        PkvImgDoc& document = table.ActiveImage();
        fire();
        EXPECT_EQ(document.Views().size(), 2u);
        document.GetFirstView()->GetFrame().ActivateFrame();
        EXPECT_THAT(table.studio.Menu("Image"), Contains(entry + " *"));
    };
}

Outcome ShowsScript(const std::string& caption)
{
    return [=](CommandTable&, const Fire& fire) {
        fire();
        const CChildFrame& frame = GetScriptDocument()->GetFirstView()->GetFrame();
        EXPECT_TRUE(frame.IsShown());
        EXPECT_EQ(FromWx(frame.Caption()), caption);
    };
}

/// The entry's check mark comes and goes.
Outcome TogglesCheck(const std::string& path)
{
    return [=](CommandTable& table, const Fire& fire) {
        const std::string place = path.substr(0, path.find(" > ")), entry = path.substr(place.size() + 3);
        const auto checks = [&] { return std::ranges::count(table.ContextMenu(place), entry + " *"); };
        const auto before = checks();
        fire();
        EXPECT_EQ(checks(), 1 - before);
        fire();
        EXPECT_EQ(checks(), before);
    };
}

/// The clipboard, emptied first, holds an image.
Outcome Copies()
{
    return [](CommandTable&, const Fire& fire) {
        wxTheClipboard->Open();
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
        fire();
        EXPECT_TRUE(ClipboardHasImage());
    };
}

Outcome Zooms(const std::string& zoom)
{
    return [=](CommandTable& table, const Fire& fire) {
        fire();
        EXPECT_EQ(TextOf(table.studio.Frame(), "Current Zoom Factor"), zoom);
    };
}

// ---------------------------------------------------------------------------------------------------------------------
// The table. States: no document, grey, colour, vector, kernel.

const std::vector<Row>& Rows()
{
    static const std::vector<Row> rows = {
        // The Image menu. Without an image view the bar has only six of its entries.
        {"Image > New...", "EEEEE", Opens(TemplateKind::Image)},
        {"Image > Open...", "EEEEE",
         [](CommandTable& table, const Fire& fire) {
             table.studio.WillChooseFiles({table.thirdFile});
             Opens(TemplateKind::Image)(table, fire);
         }},
        {"Image > Copy", "DEEDD",
         [](CommandTable& table, const Fire& fire) {
             fire();
             EXPECT_TRUE(ClipboardHasImage());
             EXPECT_THAT(table.studio.Menu("Image"), Contains("Paste"));
         }},
        {"Image > Paste", "-DD--",
         [](CommandTable& table, const Fire& fire) {
             table.Image(Grey).SetImageSize(8, 8);
             fire();
             EXPECT_EQ(table.Image(Grey).GetImageWidth(), 40); // the size of what the clipboard holds
         },
         Grey},
        {"Image > Paste As New Image...", "DDDDD", Opens(TemplateKind::Image), Kernel},
        {"Image > Recent File", "DEEEE",
         [](CommandTable& table, const Fire&) {
             // The latest file comes first, and a long path loses its start.
             const std::vector<std::string> entries = table.studio.Menu("Image");
             const auto first =
                 std::ranges::find_if(entries, [](const std::string& entry) { return entry.ends_with("/first.png"); });
             ASSERT_NE(first, entries.end());
             EXPECT_THAT(*first, testing::StartsWith("Recent File > 2 "));
             table.studio.WillName();
             table.studio.ChooseMenu("Image", *first);
             EXPECT_EQ(table.ActiveImage().GetImageWidth(), 40);
         }},
        {"Image > Load...", "-EE--",
         [](CommandTable& table, const Fire& fire) {
             table.studio.WillChooseFiles({table.secondFile, table.firstFile});
             fire();
             EXPECT_EQ(table.ActiveImage().GetImageWidth(), 32);
         }},
        {"Image > Save", "-ED--",
         [](CommandTable& table, const Fire& fire) {
             WriteFile(table.secondFile, "-"); // which the document shows since it loaded its files anew
             fire();
             EXPECT_GT(std::filesystem::file_size(table.secondFile), 1000u);
         }},
        {"Image > Save As...", "-EE--",
         [](CommandTable& table, const Fire& fire) {
             const std::string path = table.studio.File("saved.png");
             table.studio.WillChooseFiles({path});
             fire();
             EXPECT_TRUE(std::filesystem::exists(path));
         },
         Colour},
        {"Image > Print", "-EE--"},          // the toolkit's own print dialog
        {"Image > Information...", "-DD--"}, // the toolbar's button and the context menu's entry open it
        {"Image > Resize...", "-EE--", Asks("Image Resizing")},
        {"Image > New ROI...", "-EE--",
         [](CommandTable& table, const Fire& fire) {
             table.studio.WillName("corner");
             fire();
             EXPECT_THAT(table.studio.Script(), HasSubstr("EROIBW8 corner"));
         }},
        {"Image > Roi Management...", "-EE--", Shows("Roi Management of colour"), Colour},
        {"Image > 3D Histogram", "-DE--", OpensA3DView("3D Histogram")},
        {"Image > 3D Rendering", "-ED--", OpensA3DView("3D Rendering")},

        // The operations. None needs an image to open.
        {"ZarnImage > New Vector", "EEEEE", Opens(TemplateKind::Vector)},
        {"ZarnImage > New Kernel", "EEEEE", Opens(TemplateKind::Kernel)},
        {"ZarnImage > Gain / Offset", "EEEEE", Lists(WindowKind::GainOffset, "Gain / Offset")},
        {"ZarnImage > Arithmetic & logic", "EEEEE", Lists(WindowKind::ArithLogic, "Arithmetic and logic operations")},
        {"ZarnImage > Convolution", "EEEEE", Lists(WindowKind::Convolution, "Convolution")},
        {"ZarnImage > Threshold", "EEEEE", Lists(WindowKind::Threshold, "Threshold")},
        {"ZarnImage > Image Statistics > Gray Scale", "EEEEE", Shows("Gray Scale Image Pixels Statistics")},
        {"ZarnImage > Image Statistics > Color", "EEEEE", Shows("Color Image Pixels Statistics")},
        {"ZarnImage > Morphology", "EEEEE", Lists(WindowKind::Morphology, "Morphology")},
        {"ZarnImage > Histogram > Compute", "EEEEE", Shows("Image Histogram")},
        {"ZarnImage > Histogram > Equalize", "EEEEE", Lists(WindowKind::Equalize, "Equalize")},
        {"ZarnImage > Canny Edge Detector", "EEEEE", Shows("cannyEdgeDetector", true)},
        {"ZarnImage > Harris Corner Detector", "EEEEE", Shows("harrisCornerDetector", true)},
        {"ZarnImage > Hit And Miss", "EEEEE", Shows("Hit And Miss")},
        {"ZarnImage > Contour", "EEEEE", Lists(WindowKind::Contour, "Contour Extraction")},
        {"ZarnImage > Profile", "EEEEE", Lists(WindowKind::Profile, "Image Profile")},
        {"ZarnImage > Projection", "EEEEE", Lists(WindowKind::Projection, "Image Projection")},
        {"ZarnImage > Uniformize", "EEEEE", Lists(WindowKind::Uniformize, "Uniformize")},
        {"ZarnImage > Scale and Rotate", "EEEEE", Lists(WindowKind::ScaleRotate, "Scale and Rotate")},
        {"ZarnImage > Register", "EEEEE", Lists(WindowKind::Register, "Register")},
        {"ZarnImage > Ring Warp", "EEEEE", Lists(WindowKind::RingWarp, "Ring Warp")},
        {"ZarnColor > New Color Lookup Table", "EEEEE",
         Lists(WindowKind::ColorLookup, "EColorLookup (EColorLookup1)", Closing::AfterYes)},
        {"ZarnColor > Get/Set Color Component", "EEEEE", Lists(WindowKind::ColorComponent, "Get/Set Component")},
        {"ZarnColor > Adjust Gain/Offset", "EEEEE", Lists(WindowKind::ColorGainOffset, "Adjust Gain/Offset")},
        {"ZarnColor > Threshold", "EEEEE", Lists(WindowKind::ColorThreshold, "Color Threshold")},
        {"ZarnColor > White Balance", "EEEEE", Lists(WindowKind::WhiteBalance, "White Balance")},
        {"ZarnColor > Color Conversion", "EEEEE", Lists(WindowKind::ColorConversion, "Color Conversion")},
        {"ZarnObject > New ZarnObject Tool", "EEEEE", Shows("codedImage", true)},
        {"ZarnObject > Make Min Max", "EEEEE", Shows("Make Min Max")},

        // The tools. The gauges and the frame shape wait for a world shape.
        {"ZarnGauge > New World Shape", "EEEEE",
         Lists(WindowKind::WorldShape, "EWorldShape (EWorldShape1)", Closing::Stays)},
        {"ZarnGauge > New Frame Shape", "DDDDD", Lists(WindowKind::FrameShape, "EFrameShape (EFrameShape1)"), Grey},
        {"ZarnGauge > New Point Gauge", "DDDDD", Lists(WindowKind::PointGauge, "EPointGauge (EPointGauge1)"), Grey},
        {"ZarnGauge > New Line Gauge", "DDDDD", Lists(WindowKind::LineGauge, "ELineGauge (ELineGauge1)"), Grey},
        {"ZarnGauge > New Circle Gauge", "DDDDD", Lists(WindowKind::CircleGauge, "ECircleGauge (ECircleGauge1)"), Grey},
        {"ZarnGauge > New Rectangle Gauge", "DDDDD",
         Lists(WindowKind::RectangleGauge, "ERectangleGauge (ERectangleGauge1)"), Grey},
        {"ZarnGauge > New Wedge Gauge", "DDDDD", Lists(WindowKind::WedgeGauge, "EWedgeGauge (EWedgeGauge1)"), Grey},
        {"ZarnMatch > New Match Tool", "EEEEE", Lists(WindowKind::Match, "EMatcher (EMatcher1)")},
        {"ZarnFind > New ZarnFind Tool", "EEEEE", Lists(WindowKind::Find, "EPatternFinder (EPatternFinder1)")},
        {"ZarnOCR > New OCR Tool", "EEEEE", Lists(WindowKind::OCR, "EOCR (EOCR1)")},
        {"ZarnOCV > New OCV Tool", "EEEEE", Lists(WindowKind::OCV, "EOCV (EOCV1)")},
        {"ZarnBarCode > New BarCode Tool", "EEEEE", Lists(WindowKind::BarCode, "EBarCode (EBarCode1)")},
        {"ZarnMatrixCode > New MatrixCode Tool", "EEEEE",
         Lists(WindowKind::MatrixCode, "EMatrixCodeReader (EMatrixCodeReader1)")},
        {"ZarnQRCode > New QRCode Tool", "EEEEE", Lists(WindowKind::QRCode, "EQRCode (EQRCode1)")},

        // View, Window and Help.
        {"View > Main Toolbar", "EEEEE", Toggles("Pictrel Main ToolBar", "Main Toolbar")},
        {"View > Status Bar", "EEEEE", Toggles("Status Bar", "Status Bar")},
        {"View > ExecutionTime Bar", "EEEEE", Toggles("Execution Time ToolBar", "ExecutionTime Bar")},
        {"View > Color ToolBar", "EEEEE", Toggles("Color ToolBar", "Color ToolBar")},
        {"View > Script Window > C++", "-EE--", ShowsScript("C++ Script")},
        {"View > Script Window > C#", "-EE--", ShowsScript("C# Script"), Grey},
        {"View > Script Window > Visual Basic", "-EE--", ShowsScript("Visual Basic Script"), Grey},
        {"View > Options...", "EEEEE", Asks("Options")},
        {"Window > Cascade", "EEEEE",
         [](CommandTable& table, const Fire& fire) {
             fire();
             EXPECT_NE(table.Image(Grey).GetFirstView()->GetFrame().GetPosition(),
                       table.Image(Colour).GetFirstView()->GetFrame().GetPosition());
         }},
        {"Window > Tile", "EEEEE",
         [](CommandTable& table, const Fire& fire) {
             fire();
             const wxRect grey = table.Image(Grey).GetFirstView()->GetFrame().GetRect();
             EXPECT_FALSE(grey.Intersects(table.Image(Colour).GetFirstView()->GetFrame().GetRect()));
         }},
        {"Help > Getting Started", "DDDDD"}, // the guides are not installed here
        {"Help > Ambrix Quick Start Tutorials", "DDDDD"},
        {"Help > Ambrix Functional Guide", "DDDDD"},
        {"Help > Welcome Screen", "EEEEE", Shows("Welcome to Ambrix Dava")},
        {"Help > About...", "EEEEE", Asks("Ambrix Dava", "OK")},

        // The main toolbar: what the menus also offer, and the image view's own tools.
        {"toolbar > Save", "EEDEE"},
        {"toolbar > Open...", "EEEEE"},
        {"toolbar > New...", "EEEEE"},
        {"toolbar > New Vector", "EEEEE"},
        {"toolbar > New Kernel", "EEEEE", Opens(TemplateKind::Kernel)},
        {"toolbar > Zoom In", "DEEDD", Zooms("2:1")},
        {"toolbar > Zoom Out", "DEEDD", Zooms("1:1")},
        {"toolbar > Zoom in Image", "DEEDD",
         [](CommandTable& table, const Fire& fire) {
             fire();
             EXPECT_TRUE(theApp().MainFrame().IsZoomButtonChecked());
             RightClickAt(table.ActiveImage().GetFirstView()->Window(), {5, 5}); // zooms out, without a menu
             EXPECT_EQ(TextOf(table.studio.Frame(), "Current Zoom Factor"), "1:2");
             fire();
             EXPECT_FALSE(theApp().MainFrame().IsZoomButtonChecked());
         }},
        {"toolbar > Show a Grid", "DEEDD",
         [](CommandTable& table, const Fire& fire) {
             fire();
             EXPECT_TRUE(table.studio.Frame().GetToolBar()->GetToolState(ToWxId(Command::ShowGrid)));
             fire();
             EXPECT_FALSE(table.studio.Frame().GetToolBar()->GetToolState(ToWxId(Command::ShowGrid)));
         }},
        {"toolbar > Information...", "DEEDD", Shows("Image Information")},
        {"toolbar > New Color Lookup Table", "EEEEE"},
        {"toolbar > New ZarnObject Tool", "EEEEE"},
        {"toolbar > New World Shape", "EEEEE"},
        {"toolbar > New Frame Shape", "DDDDD"},
        {"toolbar > New Point Gauge", "DDDDD"},
        {"toolbar > New Line Gauge", "DDDDD"},
        {"toolbar > New Circle Gauge", "DDDDD"},
        {"toolbar > New Rectangle Gauge", "DDDDD"},
        {"toolbar > New Wedge Gauge", "DDDDD"},
        {"toolbar > New Match Tool", "EEEEE"},
        {"toolbar > New ZarnFind Tool", "EEEEE"},
        {"toolbar > New OCR Tool", "EEEEE", Lists(WindowKind::OCR, "EOCR (EOCR2)")},
        {"toolbar > New OCV Tool", "EEEEE"},
        {"toolbar > New BarCode Tool", "EEEEE"},
        {"toolbar > New MatrixCode Tool", "EEEEE"},
        {"toolbar > New QRCode Tool", "EEEEE"},

        // The image view's context menu.
        {"image view > Load...", "-EE--"},
        {"image view > Save", "-ED--"},
        {"image view > Save As...", "-EE--"},
        {"image view > Load Next ->", "-ED--",
         [](CommandTable& table, const Fire& fire) {
             fire();
             EXPECT_EQ(table.ActiveImage().GetImageWidth(), 40);
             EXPECT_EQ(table.Shown("image view > <- Load Previous"), 'E');
         }},
        {"image view > <- Load Previous", "-DD--",
         [](CommandTable& table, const Fire& fire) {
             fire();
             EXPECT_EQ(table.ActiveImage().GetImageWidth(), 32);
         },
         Grey},
        {"image view > Print", "-EE--"},
        {"image view > Information...", "-EE--",
         [](CommandTable& table, const Fire& fire) {
             while (wxWindow* shown = FindTopLevel("Image Information")) // the toolbar's, a row above
                 shown->Hide();
             Shows("Image Information")(table, fire);
         },
         Colour},
        {"image view > Copy", "-EE--"},
        {"image view > Paste", "-DD--"},
        {"image view > Resize...", "-EE--", Asks("Image Resizing")},
        {"image view > New ROI...", "-EE--"},
        {"image view > ROI Management...", "-EE--"},
        {"image view > 3D Histogram", "-DE--"},
        {"image view > 3D Rendering", "-ED--"},
        {"image view > Landmark > Add...", "-DD--"}, // without a calibration window that has the image
        {"image view > Landmark > Edit...", "-DD--"},
        {"image view > Landmark > Remove", "-DD--"},
        {"image view > Landmark > Remove All", "-DD--"},

        // The vector view's context menu.
        {"vector view > View Graph", "---E-", TogglesCheck("vector view > View Graph")},
        {"vector view > View Data", "---E-", TogglesCheck("vector view > View Data")},

        // The keys that reach a handler, and two that have none.
        {"keys > Ctrl+C", "", Copies(), Grey},
        {"keys > Ctrl+Insert", "", Copies(), Grey},
        {"keys > Shift+Insert", "",
         [](CommandTable& table, const Fire& fire) {
             table.Image(Grey).SetImageSize(8, 8);
             fire();
             EXPECT_EQ(table.Image(Grey).GetImageWidth(), 32);
         },
         Grey},
        {"keys > Ctrl+S", "",
         [](CommandTable& table, const Fire& fire) {
             WriteFile(table.secondFile, "-");
             fire();
             EXPECT_GT(std::filesystem::file_size(table.secondFile), 1000u);
         },
         Grey},
        {"keys > Ctrl+N", "", [](CommandTable&, const Fire& fire) { fire(); }, Grey}, // a dialog would fail the test
        {"keys > Ctrl+O", "", [](CommandTable&, const Fire& fire) { fire(); }, Grey},

        // Last, as the user ends the studio.
        {"Image > Exit", "EEEEE",
         [](CommandTable& table, const Fire& fire) {
             table.studio.WillAnswer(Answer::No);
             fire();
             EXPECT_TRUE(table.studio.HasClosed());
         }},
    };
    return rows;
}

TEST(CommandTable, EachEntryIsOfferedWhereItCanActAndDoesItsJob)
{
    CommandTable table;
    Studio& studio = table.studio;
    wxTheClipboard->Open();
    wxTheClipboard->Clear();
    wxTheClipboard->Close();

    // Three pictures of distinct widths, so that a document tells which one it shows.
    table.firstFile = studio.File("first.png");
    table.secondFile = studio.File("second.png");
    table.thirdFile = studio.File("third.png");
    RandomImage<Ambrix::EBW8>(40, 30).Save(table.firstFile);
    RandomImage<Ambrix::EBW8>(32, 30).Save(table.secondFile);
    RandomImage<Ambrix::EBW8>(24, 30).Save(table.thirdFile);

    const std::function<void()> create[] = {
        [] {},
        [&] {
            table.documents[Grey] = &studio.OpenFiles("grey", {table.firstFile, table.secondFile});
        },
        [&] { table.documents[Colour] = &studio.NewImage("colour", 48, 36, ImageType::Color); },
        [&] { table.documents[Vector] = &studio.NewVector("vector", VectorType_BW8); },
        [&] {
            studio.WillName("kernel");
            studio.Run(Command::NewKernel);
            table.documents[Kernel] = theApp().Documents().List(TemplateKind::Kernel).front();
        },
    };
    for (int state = 0; state < StateCount; ++state)
    {
        create[state]();
        table.Enter(static_cast<State>(state));
        for (const Row& row : Rows())
            if (*row.shown)
            {
                EXPECT_EQ(table.Shown(row.path), row.shown[state]) << row.path << " with " << kStateNames[state];
            }
    }

    for (const Row& row : Rows())
    {
        if (!row.outcome)
            continue;
        SCOPED_TRACE(row.path);
        const std::string_view shown = row.shown;
        State state = Kernel;
        for (const State candidate : {Grey, Colour, Kernel, Vector})
            if (shown.size() == StateCount && shown[candidate] == 'E')
            {
                state = candidate;
                break;
            }
        table.Enter(row.fireIn.value_or(state));
        row.outcome(table, [&] { table.FireEntry(row.path); });
        EXPECT_THAT(studio.TakeMessageTexts(), testing::IsEmpty());
        if (studio.HasClosed())
            break;
    }
}

} // namespace
} // namespace Veltrane::TalvekStudio
