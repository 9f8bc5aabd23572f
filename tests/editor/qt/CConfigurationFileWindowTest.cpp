/*
 * Drives the real Qt main window, built on an in-memory settings store and no serial ports, and
 * measures the window it opens for a new configuration file. Each test makes a store and then an
 * Editor over it; the Editor builds the model, then the view on that model, and opens the file, so
 * a stored window size has to be in the store beforehand. The tests change the model or resize the
 * view and compare widget geometry in pixels with a layout given in dialog units. The store
 * outlives its Editors, which lets a test see what one leaves for the next.
 */
#include "editor/qt/CConfigurationFileWindow.h"

#include "base/SettingsEntries.h"
#include "base/SettingsStore.h"
#include "comm/ExchangeWaitLoop.h"
#include "comm/SimulatedClock.h"
#include "controls/ChoiceList.h"
#include "controls/ControlPanel.h"
#include "controls/qt/PanelView.h"
#include "editor/ConfigurationFileWindow.h"
#include "editor/RecordPage.h"
#include "platform/PosixFileSystem.h"
#include "platform/SerialPortDiscovery.h"
#include "shell/CommandLineOptions.h"
#include "shell/HeadlessDialogs.h"
#include "shell/MainFrame.h"
#include "shell/qt/CMainFrame.h"
#include "shell/qt/QtPostQueue.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QtTest>

#include <memory>
#include <sstream>

using namespace rigwell;

namespace {

// A main window on no serial ports with settings of its own, and a new file's window over it.
struct Editor {
    // The store is held by reference and has to outlive the Editor, so the tests declare it first.
    explicit Editor(InMemorySettingsStore& store, int deviceType = 0) : settings(store)
    {
        // Built in the body, when the members handed over here have all been constructed.
        model = std::make_unique<MainFrame>(MainFrameServices{dialogs, settings, posts, ports, clock, loop, disk, options});
        frame = std::make_unique<CMainFrame>(*model, nullptr);
        frame->resize(1200, 900);
        frame->show();
        model->newFile(deviceType);
    }
    ~Editor()
    {
        // The frame was built on *model, so it goes first; the other order would leave it
        // referring to a destroyed model.
        frame.reset();
        model.reset();
    }

    CConfigurationFileWindow& view() const { return *frame->configurationWindowView(); }
    ConfigurationFileWindow& window() const { return *model->configurationWindow(); }
    // The rectangle is in pixels and relative to the widget's parent.
    QRect place(const char* id) const { return view().windowView()->widgetOf(id)->geometry(); }
    // Adds the page of the type from the Available list, as Add does.
    RecordPage* add(RecordType type) const
    {
        // The position in pagesOf serves as the row to click, so both must keep the same order.
        // The result is nullptr when no listed page has the type, which callers have to check.
        const auto available = window().pagesOf(window().availableList());
        for (std::size_t i = 0; i < available.size(); ++i)
            if (available[i]->recordType() == type) {
                window().availableList().click(static_cast<int>(i));
                window().add();
                // Queued Qt events run here, so that the view can catch up with the model before a
                // caller measures it.
                QCoreApplication::processEvents();
                return window().currentPage();
            }
        return nullptr;
    }

    // Members are constructed in this order: the log before the dialogs that take it, the clock
    // before the loop.
    std::ostringstream log;
    HeadlessDialogs dialogs{log};
    InMemorySettingsStore& settings;
    QtPostQueue posts;
    SimulatedClock clock;
    ExchangeWaitLoop loop{clock};
    SerialPortDiscovery ports{"/nonexistent/sys/class/tty"};
    PosixFileSystem disk;
    CommandLineOptions options;
    std::unique_ptr<MainFrame> model;
    std::unique_ptr<CMainFrame> frame;
};

// Whether the closed list shows its current item whole: the text fits the box's text area.
bool showsWholeItem(const QComboBox& combo)
{
    // The style decides how much of the box the button and frame take, so it is asked for the text
    // area. The rectangle starts at the origin because the style answers in the box's own
    // coordinates. A text 100 pixels wide in a 98 pixel area counts as cut.
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.rect = QRect(QPoint(), combo.size());
    option.currentText = combo.currentText();
    const QRect text = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    return combo.fontMetrics().horizontalAdvance(combo.currentText()) <= text.width();
}

}  // namespace

// QCOMPARE and QVERIFY leave the slot at the first failure, so later steps may rely on earlier
// checks, such as a pointer being set.
class CConfigurationFileWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensAtItsOwnLayoutAndGrowsItsListsAndPageArea()
    {
        InMemorySettingsStore settings;
        Editor editor(settings);
        CConfigurationFileWindow& view = editor.view();
        const DialogUnits& units = view.windowView()->units();
        // Its own size is also the smallest the window may be, which is why later tests use it as
        // the lower bound.
        const QSize own = units.size(ConfigurationFileWindow::kWidth, ConfigurationFileWindow::kHeight);
        QCOMPARE(view.size(), own);
        QCOMPARE(view.minimumSize(), own);
        QCOMPARE(editor.place("contents"), units.rect({7, 17, 95, 72}));
        QCOMPARE(editor.place("pageFrame"), units.rect({110, 17, 200, 157}));
        QCOMPARE(editor.place("help"), units.rect({267, 186, 43, 14}));
        const QRect page = view.currentPageView()->geometry();

        // Pixel positions are kept before growing, so the checks below compare plain differences
        // and no rounding from dialog units comes in.
        const QRect contents = editor.place("contents");
        const QRect available = editor.place("available");
        const QRect frame = editor.place("pageFrame");
        const QRect help = editor.place("help");
        const QRect add = editor.place("add");
        const QRect remove = editor.place("remove");
        // Of the 300 extra pixels across, the lists take 100 and the page area 200; of the 400
        // extra down, each list takes 200 and the page area all 400. So the Available list's top
        // moves by 200 and its bottom by 400, the remove button follows the lists' right edge, and
        // help moves by the full growth with the corner.
        view.resize(own + QSize(300, 400));
        QCOMPARE(editor.place("contents"), contents.adjusted(0, 0, 100, 200));
        QCOMPARE(editor.place("available"), available.adjusted(0, 200, 100, 400));
        QCOMPARE(editor.place("add"), add.translated(0, 200));
        QCOMPARE(editor.place("remove"), remove.translated(100, 200));
        QCOMPARE(editor.place("pageFrame"), frame.adjusted(100, 0, 300, 400));
        QCOMPARE(editor.place("help"), help.translated(300, 400));
        QCOMPARE(view.currentPageView()->geometry(), page.adjusted(100, 0, 300, 400));
        QCOMPARE(view.windowView()->size(), view.size());

        // A page shown after the window grew takes the page area as it is now.
        RecordPage* general = editor.add(recordtype::kGeneralControls);
        QVERIFY(general != nullptr);
        QCOMPARE(view.currentPageView()->geometry(), page.adjusted(100, 0, 300, 400));

        // Back at its own size, its own layout.
        view.resize(own);
        QCOMPARE(editor.place("contents"), contents);
        QCOMPARE(editor.place("help"), help);
        QCOMPARE(view.currentPageView()->geometry(), page);
    }

    void theSizeTheUserLeftIsKeptInTheSettings()
    {
        InMemorySettingsStore settings;
        // Declared outside the block because it is compared after the first Editor is gone.
        QSize own;
        {
            Editor editor(settings);
            own = editor.view().size();
            editor.view().resize(own + QSize(120, 80));
        }
        // What is stored is the whole size in pixels, not the growth over the window's own size.
        QCOMPARE(setting::kConfigurationWindowWidth.value(settings), own.width() + 120);
        QCOMPARE(setting::kConfigurationWindowHeight.value(settings), own.height() + 80);
        {
            Editor editor(settings);
            QCOMPARE(editor.view().size(), own + QSize(120, 80));
            QCOMPARE(editor.place("help"), editor.view().windowView()->units().rect({267, 186, 43, 14}).translated(120, 80));
            // The zeros expected below depend on this step: a window left at its own size stores 0
            // for both, meaning no size of the user's.
            editor.view().resize(own);
        }
        // Left at its own size: nothing of the user's is kept.
        QCOMPARE(setting::kConfigurationWindowWidth.value(settings), 0);
        QCOMPARE(setting::kConfigurationWindowHeight.value(settings), 0);

        struct Case {
            const char* name;
            int width;
            int height;
        };
        const QSize screen = QGuiApplication::primaryScreen()->availableSize();
        // The first case must be raised to the window's own size and the second brought down to
        // the screen. The third mixes both: its width is 60 over, while its height of 10 must be
        // raised.
        for (const Case& stored : {Case{"smaller than its own", 50, 40}, Case{"larger than the screen", 30000, 30000},
                                   Case{"wider only", own.width() + 60, 10}}) {
            setting::kConfigurationWindowWidth.setValue(settings, stored.width);
            setting::kConfigurationWindowHeight.setValue(settings, stored.height);
            Editor editor(settings);
            const QSize size = editor.view().size();
            QVERIFY2(size.width() >= own.width() && size.height() >= own.height(), stored.name);
            // The window's own size wins over the screen: with a screen 800 wide and an own width
            // of 900, both bounds meet at 900.
            QVERIFY2(size.width() <= std::max(screen.width(), own.width()), stored.name);
            QVERIFY2(size.height() <= std::max(screen.height(), own.height()), stored.name);
        }
    }

    // "Clarion JX-1100a Radio" on the Device page and "Position WGS84 (LLH)" among the GSOF
    // messages were cut by Qt's drop-down button; every closed list keeps within its page and off
    // the controls beside it.
    void closedListsShowTheirWholeItemWhereThePageHasRoom()
    {
        InMemorySettingsStore settings;
        Editor editor(settings);
        struct Choice {
            RecordType type;
            const char* id;
            const char* text;
        };
        // The order matters: GSOF is chosen before the subtype that belongs to it. The output
        // message page is added by the first row that needs it, and the rows after it find it
        // current and go on with the same page.
        for (const Choice& choice : {Choice{recordtype::kDeviceControl, "device", "Clarion JX-1100a Radio"},
                                     Choice{recordtype::kOutputMessage, "messageType", "GSOF"},
                                     Choice{recordtype::kOutputMessage, "port", "Port 1"},
                                     Choice{recordtype::kOutputMessage, "frequency", "1 Hz"},
                                     Choice{recordtype::kOutputMessage, "subtype", "Position WGS84 (LLH)"}}) {
            RecordPage* page = choice.type == editor.window().currentPage()->recordType() ? editor.window().currentPage()
                                                                                          : editor.add(choice.type);
            QVERIFY(page != nullptr);
            QVERIFY2(page->control<ChoiceList>(choice.id).chooseText(choice.text), choice.text);
            QCoreApplication::processEvents();
            // The view finds its widget by the model's control id; the cast gives null if that
            // widget is no combo box.
            auto* combo = qobject_cast<QComboBox*>(editor.view().currentPageView()->widgetOf(choice.id));
            QVERIFY(combo != nullptr);
            QCOMPARE(combo->currentText(), QString::fromLatin1(choice.text));
            QVERIFY2(showsWholeItem(*combo), choice.text);
        }

        // Every page the file offers: no closed list reaches past its page or over its neighbours.
        const auto available = editor.window().pagesOf(editor.window().availableList());
        // The types are copied out first, so the loop below keeps no page pointers while pages are
        // being added.
        std::vector<RecordType> types;
        for (const RecordPage* page : available)
            types.push_back(page->recordType());
        for (RecordType type : types) {
            // A type that the Available list no longer offers gives nullptr and is passed over.
            if (editor.add(type) == nullptr)
                continue;
            PanelView* pageView = editor.view().currentPageView();
            const ControlPanel& panel = editor.window().currentPage()->panel();
            for (const auto& control : panel.controls()) {
                if (control->kind() != ControlKind::ChoiceList)
                    continue;
                const QWidget* combo = pageView->widgetOf(control->id());
                const QString where = QString::fromStdString(editor.window().currentPage()->title() + ": " + control->id());
                // QRect::right() is the last column inside the rectangle, so a box at x 10 and 90
                // wide ends at 99 and still fits a page 100 wide.
                QVERIFY2(combo->geometry().right() < pageView->width(), qPrintable(where));
                // Which controls are neighbours is decided from the layout's rectangles; whether
                // they are covered is decided from the widgets' pixel geometry.
                const ControlRect& laidOut = control->rect();
                for (const auto& other : panel.controls()) {
                    // For a list at x 10, y 20, 50 wide and 12 high, a control at x 60, y 30 is
                    // beside it, as 30 is less than 32; one at y 32 is on the next row.
                    const ControlRect& r = other->rect();
                    // A control that begins to its right on the same row, and that the list did not
                    // reach in the layout already.
                    const bool besideIt = r.x >= laidOut.x + laidOut.width && r.y < laidOut.y + laidOut.height &&
                                          laidOut.y < r.y + r.height;
                    if (besideIt && other->kind() != ControlKind::GroupFrame)
                        QVERIFY2(!combo->geometry().intersects(pageView->widgetOf(other->id())->geometry()),
                                 qPrintable(where + QStringLiteral(" covers ") + QString::fromStdString(other->id())));
                }
            }
        }
    }
};

// Makes the application object the widgets need and runs the private slots as tests. The moc
// output is included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(CConfigurationFileWindowTest)
#include "CConfigurationFileWindowTest.moc"
