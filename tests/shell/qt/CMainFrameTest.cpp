/*
 * Tests the main window, its configuration file window and the Port menu as a user works them,
 * with mouse clicks, keys and menu actions. The Desktop fixture joins a MainFrame model to its
 * CMainFrame view over fake ports, scripted dialogs and in-memory settings, but with real files on
 * disk. A test queues the answers and paths first, then acts, then reads labels, lists and
 * recorded message boxes. Some effects arrive through Qt's event queue, so settle() or a QTRY
 * check has to come between the action and the reading. One test replaces the fakes by a simulator
 * process on a real serial line.
 */
#include "base/SettingsEntries.h"
#include "base/SettingsStore.h"
#include "comm/ExchangeWaitLoop.h"
#include "comm/SimulatedClock.h"
#include "comm/qt/CReceiverDetailsDialog.h"
#include "comm/qt/CWaitWindow.h"
#include "controls/qt/PanelView.h"
#include "coordsys/CoordinateSystemPage.h"
#include "editor/ConfigurationFileWindow.h"
#include "editor/RecordPage.h"
#include "editor/qt/CConfigurationFileWindow.h"
#include "platform/PosixFileSystem.h"
#include "platform/SerialPortDiscovery.h"
#include "platform/SystemClock.h"
#include "shell/CommandLineOptions.h"
#include "shell/MainFrame.h"
#include "shell/qt/CMainFrame.h"
#include "shell/qt/QtDialogs.h"
#include "shell/qt/QtPostQueue.h"

#include "FakeSerial.h"

#include "ScriptedDialogs.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QWindow>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace rigwell;
using rigwell::test::ScriptedDialogs;

namespace {

// The main window on fake serial ports, scripted dialogs and a real disk in a temporary folder.
// The port items of the Port submenu, without the Network Port... entry and its separator.
QList<QAction*> portItems(const CMainFrame& frame)
{
    // Being checkable is what tells a port item from the other entries. The items come back in
    // menu order, which the tests rely on when they index them.
    QList<QAction*> items;
    for (QAction* action : frame.portMenu()->actions())
        if (action->isCheckable())
            items.push_back(action);
    return items;
}

QStringList texts(const QList<QAction*>& actions)
{
    QStringList t;
    for (QAction* a : actions)
        t << a->text();
    return t;
}

// A complete program for one test: services, model and main window. It can be used once
// constructed, with the port menu already filled.
struct Desktop {
    // A null pointer selects the fixture's own fake. Services passed in remain the caller's and
    // must outlive the Desktop, so tests declare them before it.
    explicit Desktop(CommandLineOptions given = {}, SerialPortSystem* portSystem = nullptr, Clock* realClock = nullptr,
                     ExchangeWaitHost* waitHost = nullptr)
        : options(std::move(given))
    {
        // The services are handed over from members of this fixture. Members are initialised in
        // declaration order, so these exist by the time the constructor body runs.
        MainFrameServices services{dialogs,
                                   settings,
                                   posts,
                                   portSystem ? *portSystem : ports,
                                   realClock ? *realClock : clock,
                                   waitHost ? *waitHost : loop,
                                   disk,
                                   options};
        // Points into the temporary folder, so paths derived from the program's place do not reach
        // a real installation. Nothing is created there here.
        services.executablePath = folder.path().toStdString() + "/bin/rigwell";
        model = std::make_unique<MainFrame>(services);
        frame = std::make_unique<CMainFrame>(*model, nullptr);
        frame->resize(800, 600);
        // As the program does: the main window is on show, except under /editonly.
        if (!options.editOnly)
            frame->show();
        // The ports must be known to the model before the menu is rebuilt, since the menu lists
        // what the model has found.
        model->enumeratePorts();
        frame->rebuildPortMenu();
    }

    ~Desktop()
    {
        // The frame was built on a reference to the model, so it has to go first; the reverse
        // order would leave it with a dangling reference.
        frame.reset();
        model.reset();
    }

    // Null while no configuration window is open, which tests use to see whether it has closed.
    // window() below dereferences its pointer without asking, so it needs an open window.
    CConfigurationFileWindow* view() const { return frame->configurationWindowView(); }
    ConfigurationFileWindow& window() const { return *model->configurationWindow(); }

    QListWidget* list(const char* id) const
    {
        // The cast yields null when the widget has another type, so an id has to name a list here
        // and a push button in button().
        return qobject_cast<QListWidget*>(view()->windowView()->widgetOf(id));
    }
    QPushButton* button(const char* id) const
    {
        return qobject_cast<QPushButton*>(view()->windowView()->widgetOf(id));
    }
    QString label(const char* id) const
    {
        return qobject_cast<QLabel*>(view()->windowView()->widgetOf(id))->text();
    }
    QStringList items(const char* id) const
    {
        QStringList out;
        for (int i = 0; i < list(id)->count(); ++i)
            out << list(id)->item(i)->text();
        return out;
    }
    // Clicks the row of a list as a user does.
    void click(const char* id, const QString& text) const
    {
        // The helper returns void because QVERIFY leaves the function with a plain return. A
        // missing text therefore ends this helper and marks the running test as failed.
        QListWidget* widget = list(id);
        auto found = widget->findItems(text, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        QRect rect = widget->visualItemRect(found.front());
        // visualItemRect() gives viewport coordinates, so the event goes to the viewport and not
        // to the list widget around it.
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, rect.center());
    }
    void doubleClick(const char* id, const QString& text) const
    {
        QListWidget* widget = list(id);
        auto found = widget->findItems(text, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        // The point is worked out before the first click. If the page leaves the list during the
        // sequence, later events land on whichever entry has moved up to that place.
        QRect rect = widget->visualItemRect(found.front());
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // The order of these members matters. The wait loop is built from the clock, and the model and
    // the frame refer to the members above them. They come last so that they are built after and
    // destroyed before what they use.
    QTemporaryDir folder;
    CommandLineOptions options;
    ScriptedDialogs dialogs;
    InMemorySettingsStore settings;
    QtPostQueue posts;
    SimulatedClock clock;
    rigwell::test::FakePortSystem ports;
    ExchangeWaitLoop loop{clock};
    PosixFileSystem disk;
    std::unique_ptr<MainFrame> model;
    std::unique_ptr<CMainFrame> frame;
};

// Several passes, because handling one posted event may post another. Use it after actions whose
// effect arrives through the queue; a wait on real time needs a QTRY check instead.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

}  // namespace

class CMainFrameTest : public QObject {
    Q_OBJECT
private slots:
    void menusFollowWhetherAWindowIsOpen()
    {
        Desktop d;
        QCOMPARE(d.frame->windowTitle(), QStringLiteral("Rigwell"));
        QVERIFY(d.frame->newAction(7) == nullptr);  // W1 is not offered
        QCOMPARE(d.frame->newAction(0)->text(), QStringLiteral("Any Recei&ver..."));

        // One command with its expected state before and after a window opens. The File commands
        // swap over, while ReceiverDetails, HelpAbout and Port stay enabled in both states.
        struct Row {
            MainCommand command;
            bool withoutWindow;
            bool withWindow;
        };
        const Row rows[] = {
            {MainCommand::FileNew, true, false},       {MainCommand::FileOpen, true, false},
            {MainCommand::FileExit, true, false},      {MainCommand::FileClose, false, true},
            {MainCommand::FileSave, false, true},      {MainCommand::FileSaveAs, false, true},
            {MainCommand::FileReport, false, true},    {MainCommand::TransmitFile, false, true},
            {MainCommand::ReceiverDetails, true, true}, {MainCommand::HelpAbout, true, true},
            {MainCommand::Port, true, true},
        };
        for (const Row& row : rows)
            QCOMPARE(d.frame->action(row.command)->isEnabled(), row.withoutWindow);

        // Opens a window through the menu, after which the same table is read by its other column.
        d.frame->newAction(8)->trigger();
        QVERIFY(d.view() != nullptr);
        for (const Row& row : rows)
            QCOMPARE(d.frame->action(row.command)->isEnabled(), row.withWindow);
    }

    void newFileShowsTheFilePageSelected()
    {
        Desktop d;
        d.frame->newAction(8)->trigger();
        QVERIFY(d.view()->isVisible());
        QCOMPARE(d.items("contents"), QStringList{QStringLiteral("File")});
        QVERIFY(d.items("available").contains(QStringLiteral("General")));
        QCOMPARE(d.list("contents")->currentRow(), 0);
        QCOMPARE(d.label("position"), QStringLiteral("(1 of 1)"));
        QCOMPARE(d.label("pageTitle"), QStringLiteral("File"));
        PanelView* page = d.view()->currentPageView();
        QVERIFY(page != nullptr && page->isVisible());
        QVERIFY(page->widgetOf("applied") != nullptr);
        // The File page is the one entry of a new file and cannot be removed from it.
        QVERIFY(!d.button("remove")->isEnabled());
    }

    void pagesAreBuiltWhenFirstShown()
    {
        Desktop d;
        // A new user: the coordinate system database does not exist yet.
        const QString database = d.folder.path() + QStringLiteral("/data/coordsys.db");
        // The path must be in the settings before the window opens. Its data folder does not exist
        // either, so the final check also shows that the folder is made along with the file.
        setting::kCoordinateSystemDatabase.setValue(d.settings, database.toStdString());
        d.frame->newAction(0)->trigger();
        ConfigurationFileWindow& window = d.window();
        // Looks a page up among those still available and gives null for an unknown title, which
        // the check below catches before the pointers are used.
        auto pageTitled = [&](const char* title) -> RecordPage* {
            for (RecordPage* page : window.pagesOf(window.availableList()))
                if (page->title() == title)
                    return page;
            return nullptr;
        };
        auto* coordinates = dynamic_cast<CoordinateSystemPage*>(pageTitled("Coordinate System"));
        RecordPage* general = pageTitled("General");
        QVERIFY(coordinates != nullptr && general != nullptr);
        // Guards the loop that follows, which would pass without checking anything if the list
        // were empty.
        QVERIFY(window.pagesOf(window.availableList()).size() > 10);
        for (RecordPage* page : window.pagesOf(window.availableList()))
            QVERIFY2(d.view()->pageView(*page) == nullptr, page->title().c_str());
        // The current page has its view from the start, while the available pages have none until
        // they are chosen.
        QVERIFY(d.view()->currentPageView() != nullptr);
        QVERIFY(!coordinates->databaseTried());

        d.click("available", QStringLiteral("General"));
        QVERIFY(d.view()->pageView(*general) != nullptr && d.view()->pageView(*general)->isVisible());
        // Choosing General builds that one view. The coordinate system page stays unbuilt, its
        // database untried and the file absent.
        QVERIFY(d.view()->pageView(*coordinates) == nullptr);
        QVERIFY(!coordinates->databaseTried());
        QVERIFY(!QFileInfo::exists(database));

        d.click("available", QStringLiteral("Coordinate System"));
        PanelView* shown = d.view()->pageView(*coordinates);
        QVERIFY(shown != nullptr && shown->isVisible());
        // Showing the page is the moment when the database is opened and, for this new user,
        // created. No message box may come up on the way.
        QVERIFY(coordinates->hasDatabase());
        QVERIFY(QFileInfo::exists(database));
        QCOMPARE(d.dialogs.shown.size(), std::size_t{0});
    }

    void everyControlIsLabelledOnTheAccessibilityBus()
    {
        Desktop d;
        d.frame->newAction(8)->trigger();
        // Collects the names of the widgets that label the given one, which is what a screen
        // reader would announce. An empty list means that nothing labels it.
        auto labelsOf = [](QWidget* widget) {
            QStringList out;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
            for (const auto& [other, relation] : iface->relations(QAccessible::Label))
                out << other->text(QAccessible::Name);
            return out;
        };
        auto role = [](QWidget* widget) { return QAccessible::queryAccessibleInterface(widget)->role(); };
        auto name = [](QWidget* widget) { return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name); };

        // Qt's list views do not report the "labelled by" relation: the label reports "label for",
        // and the list's name is the label's text.
        for (const char* id : {"contents", "available"}) {
            QListWidget* list = d.list(id);
            auto* label = qobject_cast<QLabel*>(d.view()->windowView()->widgetOf(std::string(id) + "Label"));
            QCOMPARE(label->buddy(), list);
            // The relation can hold several targets, so the loop looks for the list among them by
            // object identity instead of expecting it first.
            bool labels = false;
            for (const auto& [other, relation] :
                 QAccessible::queryAccessibleInterface(label)->relations(QAccessible::Labelled))
                labels = labels || other->object() == list;
            QVERIFY(labels);
        }
        QCOMPARE(name(d.list("contents")), QStringLiteral("Contents:"));
        QCOMPARE(name(d.list("available")), QStringLiteral("Available:"));

        PanelView* filePage = d.view()->currentPageView();
        QWidget* as = filePage->widgetOf("as");
        QCOMPARE(role(as), QAccessible::RadioButton);
        QCOMPARE(name(as), QStringLiteral("As"));
        // The radio button itself serves as the label of the edit field beside it, so "As" is the
        // name of both, and their roles tell them apart.
        QCOMPARE(labelsOf(filePage->widgetOf("name")), QStringList{QStringLiteral("As")});
        QCOMPARE(name(filePage->widgetOf("name")), QStringLiteral("As"));
        QCOMPARE(role(filePage->widgetOf("name")), QAccessible::EditableText);
        QCOMPARE(role(filePage->widgetOf("applied")), QAccessible::CheckBox);
        QCOMPARE(name(filePage->widgetOf("applied")), QStringLiteral("Applied immediately"));

        d.doubleClick("available", QStringLiteral("General"));
        settle();
        // The double click's last events may select the item that moved up into General's row.
        d.click("contents", QStringLiteral("General"));
        settle();
        PanelView* general = d.view()->currentPageView();
        QCOMPARE(labelsOf(general->widgetOf("elevationMask")), QStringList{QStringLiteral("Elevation mask (deg):")});
        // Every list and field of both pages names its label.
        for (PanelView* page : {filePage, general}) {
            // findChildren() searches the whole subtree, so fields nested in group boxes or other
            // containers are covered as well.
            for (QWidget* widget : page->findChildren<QWidget*>()) {
                if (qobject_cast<QComboBox*>(widget) || qobject_cast<QLineEdit*>(widget))
                    QVERIFY2(!labelsOf(widget).isEmpty(), qPrintable(widget->objectName()));
            }
        }
    }

    // Taking the focus makes a list's first row current without selecting it; that must not choose
    // (and show) the first Available page.
    void theFocusAloneChoosesNoPage()
    {
        Desktop d;
        d.frame->newAction(8)->trigger();
        // With fewer than two entries the Down key at the end would have no second row to move to.
        QVERIFY(d.items("available").size() >= 2);
        QListWidget* available = d.list("available");
        d.view()->activateWindow();
        // The Tab reason matters, because it imitates focus arriving from the keyboard, without
        // the click that would select a row by itself.
        available->setFocus(Qt::TabFocusReason);
        settle();
        QCOMPARE(d.label("pageTitle"), QStringLiteral("File"));
        QVERIFY(available->selectedItems().isEmpty());
        // Moving with the keyboard still chooses.
        QTest::keyClick(available, Qt::Key_Down);
        settle();
        QCOMPARE(d.label("pageTitle"), available->currentItem()->text());
    }

    // The SV Enable lists toggle their items on click and the arrows move the selection; the Time
    // Activation date picker refuses a year the record cannot hold and shows the kept date again.
    void satelliteListsAndDatePickerWorkThroughTheView()
    {
        Desktop d;
        d.frame->newAction(0)->trigger();
        d.doubleClick("available", QStringLiteral("SV Enable - GPS"));
        settle();
        PanelView* sv = d.view()->currentPageView();
        auto* healthy = qobject_cast<QListWidget*>(sv->widgetOf("healthy"));
        QVERIFY(healthy != nullptr);
        QCOMPARE(healthy->selectionMode(), QAbstractItemView::MultiSelection);
        // Row 4 is clicked before row 2, yet the result below is in satellite order. Row 2 holds
        // SV3 and row 4 holds SV5, as the rows count from 0 and the names from 1.
        for (int row : {4, 2}) {
            QRect rect = healthy->visualItemRect(healthy->item(row));
            QTest::mouseClick(healthy->viewport(), Qt::LeftButton, {}, rect.center());
        }
        QTest::mouseClick(qobject_cast<QPushButton*>(sv->widgetOf("middleToRight")), Qt::LeftButton);
        auto* always = qobject_cast<QListWidget*>(sv->widgetOf("always"));
        QCOMPARE(always->count(), 2);
        QCOMPARE(always->item(0)->text(), QStringLiteral("SV3"));
        QCOMPARE(always->item(1)->text(), QStringLiteral("SV5"));
        // Moved entries leave the list they came from: with two gone, 30 of the 32 satellites
        // remain, and none of those is still selected.
        QCOMPARE(healthy->count(), 30);
        QVERIFY(healthy->selectedItems().isEmpty());

        d.doubleClick("available", QStringLiteral("Time Activation"));
        settle();
        PanelView* time = d.view()->currentPageView();
        auto* date = qobject_cast<QDateTimeEdit*>(time->widgetOf("date"));
        QVERIFY(date != nullptr);
        // Remembered before the edit, so the last check compares with what the page really held
        // and not with a fixed date.
        const QDate kept = date->date();
        date->setFocus();
        // The year 2200 lies above the upper limit of 2155 that the message names, and the Return
        // key below makes the editor commit it.
        date->setDate(QDate(2200, 1, 1));
        QTest::keyClick(date, Qt::Key_Return);
        settle();
        QVERIFY(!d.dialogs.shown.empty());
        QCOMPARE(QString::fromStdString(d.dialogs.shown.back().text),
                 QStringLiteral("The accepted year range is 1900 to 2155. Please adjust appropriately."));
        // The refused date must not stay in the field, or the page would show something other than
        // what the record holds.
        QCOMPARE(date->date(), kept);
    }

    void aDoubleClickedPageStaysShownAndKeysChooseRows()
    {
        Desktop d;
        d.frame->newAction(8)->trigger();
        // Another page follows General in the Available list: Qt makes it current once General has
        // left the list, which is no choice of the user's.
        QVERIFY(d.items("available").indexOf(QStringLiteral("General")) + 1 < d.items("available").size());
        d.doubleClick("available", QStringLiteral("General"));
        settle();
        QCOMPARE(d.label("pageTitle"), QStringLiteral("General"));
        // The page was added behind File, so it is second of two. If the entry that moved up had
        // been taken as a choice, an available page would be shown with "(not in file)".
        QCOMPARE(d.label("position"), QStringLiteral("(2 of 2)"));

        // Clicking the first row gives the Down key a known starting point: from index 0 it goes
        // to index 1, whose title is then expected.
        d.click("available", d.items("available").front());
        QTest::keyClick(d.list("available"), Qt::Key_Down);
        settle();
        QCOMPARE(d.label("pageTitle"), d.items("available").at(1));
    }

    void addAndRemoveByButtonAndByDoubleClick()
    {
        Desktop d;
        d.frame->newAction(8)->trigger();
        d.click("available", QStringLiteral("General"));
        // A single click shows the page for viewing but does not put it into the file, and that is
        // the state in which Add is enabled.
        QCOMPARE(d.label("position"), QStringLiteral("(not in file)"));
        QVERIFY(d.button("add")->isEnabled());
        QPushButton* add = d.button("add");
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(d.items("contents"), (QStringList{QStringLiteral("File"), QStringLiteral("General")}));
        QVERIFY(!d.items("available").contains(QStringLiteral("General")));
        // Adding moves the entry to the other list but leaves its page on show, so the user can go
        // on editing at once.
        QCOMPARE(d.label("pageTitle"), QStringLiteral("General"));
        QVERIFY(d.view()->currentPageView()->widgetOf("elevationMask") != nullptr);

        // The same gesture works in both directions: from the contents list it removes a page,
        // from the available list it adds one.
        d.doubleClick("contents", QStringLiteral("General"));
        settle();
        QCOMPARE(d.items("contents"), QStringList{QStringLiteral("File")});
        QVERIFY(d.items("available").contains(QStringLiteral("General")));

        d.doubleClick("available", QStringLiteral("General"));
        settle();
        QCOMPARE(d.items("contents"), (QStringList{QStringLiteral("File"), QStringLiteral("General")}));
        QTest::mouseClick(d.button("remove"), Qt::LeftButton);
        QCOMPARE(d.items("contents"), QStringList{QStringLiteral("File")});
        // Only one page view is on show at a time, over the page frame.
        int shown = 0;
        // Views built for pages shown earlier are kept and hidden, so the number of visible ones
        // is counted, not the number that exist.
        for (auto* view : d.view()->windowView()->findChildren<PanelView*>())
            shown += view->isVisible() ? 1 : 0;
        QCOMPARE(shown, 1);
    }

    // Adding the first Available page leaves the list with Qt's current row on the entry that moved
    // up; clicking that entry must still show its page.
    // Add disables itself, and the focus it held moves on to the Available list, which then holds
    // Qt's current row on the entry that moved up; clicking that entry must still show its page.
    void clickingTheEntryThatMovedUpAfterAddShowsItsPage()
    {
        Desktop d;
        d.frame->newAction(8)->trigger();
        QWidget* window = d.view()->windowView()->window();
        window->activateWindow();
        // Focus is handed on only inside an active window. Without this wait, the focus change
        // that the test depends on might not take place.
        QVERIFY(QTest::qWaitForWindowActive(window));
        d.click("available", QStringLiteral("General"));
        d.button("add")->setFocus();
        QTest::mouseClick(d.button("add"), Qt::LeftButton);
        // Read again after Add, because General has left the list and another entry may stand
        // first now.
        const QString first = d.items("available").front();
        d.click("available", first);
        QCOMPARE(d.label("pageTitle"), first);
        QCOMPARE(d.label("position"), QStringLiteral("(not in file)"));
    }

    void savesThroughTheSaveDialogAndOpensTheFileAgain()
    {
        Desktop d;
        const std::string file = d.folder.path().toStdString() + "/survey.cfg";
        d.frame->newAction(8)->trigger();
        d.click("available", QStringLiteral("General"));
        QTest::mouseClick(d.button("add"), Qt::LeftButton);
        // Queued before the click, as the Save dialog takes its answer from this list while the
        // click is being handled.
        d.dialogs.paths.push_back(file);
        QTest::mouseClick(d.button("save"), Qt::LeftButton);
        QVERIFY(QFileInfo::exists(QString::fromStdString(file)));
        QCOMPARE(d.view()->windowTitle(), QString::fromStdString(ConfigurationFileWindow::captionFor(file)));

        // Close, then open it again and move through its pages.
        QTest::mouseClick(d.button("close"), Qt::LeftButton);
        // The window goes away through the event queue, so the view is not yet expected to be null
        // right after the click.
        settle();
        QVERIFY(d.view() == nullptr);
        QVERIFY(d.frame->action(MainCommand::FileOpen)->isEnabled());
        // The same path now answers the Open dialog; it is queued anew because one entry serves
        // one dialog.
        d.dialogs.paths.push_back(file);
        d.frame->action(MainCommand::FileOpen)->trigger();
        QVERIFY(d.view() != nullptr);
        QCOMPARE(d.items("contents"), (QStringList{QStringLiteral("File"), QStringLiteral("General")}));
        d.click("contents", QStringLiteral("General"));
        // The added General page was written to the file and read back as second of two, and
        // clicking File leads back to first of two.
        QCOMPARE(d.label("position"), QStringLiteral("(2 of 2)"));
        QCOMPARE(d.label("pageTitle"), QStringLiteral("General"));
        d.click("contents", QStringLiteral("File"));
        QCOMPARE(d.label("position"), QStringLiteral("(1 of 2)"));
        QVERIFY(d.view()->currentPageView()->widgetOf("applied")->isVisible());
    }

    void closeAsksToSaveChangesAndCancelKeepsTheWindow()
    {
        Desktop d;
        d.frame->newAction(8)->trigger();
        d.click("available", QStringLiteral("General"));
        QTest::mouseClick(d.button("add"), Qt::LeftButton);

        // Adding General has made the file differ from a new one, so closing asks. Cancel must
        // leave both the change and the window in place.
        d.dialogs.answers.push_back(MessageAnswer::Cancel);
        d.frame->action(MainCommand::FileClose)->trigger();
        settle();
        QVERIFY(!d.dialogs.shown.empty());
        QVERIFY(d.view() != nullptr);

        // Answering No gives up the change and lets the close go through, this time by the
        // window's own button instead of the menu.
        d.dialogs.answers.push_back(MessageAnswer::No);
        QTest::mouseClick(d.button("close"), Qt::LeftButton);
        settle();
        QVERIFY(d.view() == nullptr);
        // The model's window must be gone as well as the view. Exit is enabled again, as it is
        // available just while no file is open.
        QVERIFY(d.model->configurationWindow() == nullptr);
        QVERIFY(d.frame->action(MainCommand::FileExit)->isEnabled());
    }

    // The editor is an owned window of the main window, so that a click on the main window or a box
    // it causes never hides the editor behind it; both when it opens from the menu and when it opens
    // for the command line's file before the main window is shown.
    void theEditorIsOwnedByTheMainWindowAndCentredOverIt()
    {
        // Lies outside the fixture's folder, because that folder vanishes with its Desktop and
        // three Desktops use this file in turn. The process id keeps parallel runs apart.
        const QString path = QDir::temp().filePath(QStringLiteral("rigwell-owned-%1.cfg").arg(QCoreApplication::applicationPid()));
        {
            // The braces end this Desktop before the loop starts, so the file is written and its
            // window closed before another one opens it.
            Desktop d;
            d.frame->newAction(8)->trigger();
            d.dialogs.paths.push_back(path.toStdString());
            QVERIFY(d.model->saveFile());
        }
        for (bool atStart : {false, true}) {
            CommandLineOptions options;
            if (atStart)
                options.inputFile = path.toStdString();
            Desktop d(options);
            // The fixture has already shown the main window. Hiding it again lets each branch
            // choose whether the editor or the main window comes first.
            d.frame->hide();
            d.frame->setGeometry(200, 150, 900, 700);
            if (atStart) {
                // The start-up dispatch runs before the main window is shown.
                d.model->dispatch();
                // The editor exists now but waits for its owner; showing the main window is what
                // brings it up.
                QVERIFY(!d.view()->isVisible());
                d.frame->show();
            } else {
                d.frame->show();
                d.frame->newAction(8)->trigger();
            }
            QVERIFY(d.view() != nullptr);
            QTRY_VERIFY(d.view()->isVisible());
            QVERIFY(d.view()->windowHandle() != nullptr);
            QCOMPARE(d.view()->windowHandle()->transientParent(), d.frame->windowHandle());
            // On X11 Qt sets WM_TRANSIENT_FOR only for windows of dialog type.
            QCOMPARE(d.view()->windowType(), Qt::Dialog);
            // Window frames may be rounded or shifted slightly, so the centres may differ by 6 in
            // x and y together: 3 and 3 passes, 4 and 3 does not.
            QVERIFY((d.view()->frameGeometry().center() - d.frame->frameGeometry().center()).manhattanLength() <= 6);

            // A message box caused while the editor is open is owned by the editor.
            QCOMPARE(d.frame->dialogOwner(), static_cast<QWidget*>(d.view()));
            // The owner is asked for through a function instead of being fixed here, so it depends
            // on which window is open when a box appears.
            QtDialogs boxes([&d] { return d.frame->dialogOwner(); });
            QWidget* owner = nullptr;
            // Has to be queued first, because inform() does not return until the box is closed,
            // and this callback is what closes it.
            QTimer::singleShot(0, [&owner] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box != nullptr);
                owner = box->parentWidget();
                box->button(QMessageBox::Ok)->click();
            });
            boxes.inform("Transmission complete.", MessageIcon::Information);
            QCOMPARE(owner, static_cast<QWidget*>(d.view()));
        }
        QFile::remove(path);
    }

    // After "Data error" the focus is back on the refused field, not on the control the user moved
    // to: a Space then types into the field instead of picking "As auto power up file".
    void theFocusGoesBackToARefusedField()
    {
        Desktop d;
        d.frame->show();
        d.frame->newAction(20)->trigger();
        d.view()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d.view()));
        PanelView* page = d.view()->currentPageView();
        auto* stored = qobject_cast<QCheckBox*>(page->widgetOf("stored"));
        auto* as = qobject_cast<QRadioButton*>(page->widgetOf("as"));
        auto* name = qobject_cast<QLineEdit*>(page->widgetOf("name"));
        auto* powerUp = qobject_cast<QRadioButton*>(page->widgetOf("powerUp"));
        QVERIFY(stored && as && name && powerUp);
        // click() toggles a check box, so clicking it unconditionally would switch it off if it
        // were already on. Both the name field and the power-up button must be enabled for the
        // rest.
        if (!stored->isChecked())
            stored->click();
        if (!as->isChecked())
            as->click();
        QVERIFY(name->isEnabled() && powerUp->isEnabled());

        name->setFocus(Qt::MouseFocusReason);
        name->selectAll();
        // Typing over the selection makes the field hold exactly this text, which the page refuses
        // when the field loses the focus.
        QTest::keyClicks(name, QStringLiteral("ab!"));
        // Moving the focus away sets off the check of the typed name, which is where the "Data
        // error" box comes from.
        powerUp->setFocus(Qt::TabFocusReason);
        settle();
        QCOMPARE(d.dialogs.shown.back().caption, std::string("Data error"));
        // The focus may return a little later than the box closes, so the comparison is repeated
        // until it holds or times out.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(name));
        // The key goes to whichever widget has the focus, not to the name field directly. If the
        // focus had stayed on the radio button, the Space would pick it and the next check would
        // fail.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(!powerUp->isChecked());
        QVERIFY(as->isChecked());
    }

    void choosingAPortMovesTheCheckMarkAndSetsTheStatusBar()
    {
        // Declared ahead of the Desktop, which keeps references to them and so must be destroyed
        // first.
        rigwell::test::FakePortSystem ports;
        SimulatedClock clock;
        rigwell::test::FakeLine a(clock), b(clock);
        ports.candidates = {"/dev/ttyUSB0", "/dev/ttyUSB1"};
        ports.lines = {{"/dev/ttyUSB0", &a}, {"/dev/ttyUSB1", &b}};
        Desktop d({}, &ports);
        QList<QAction*> items = portItems(*d.frame);
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[1]->text(), QStringLiteral("ttyUSB1"));
        // The first port found is the current one at start, but since nobody chose it the status
        // bar stays empty.
        QVERIFY(items[0]->isChecked());
        QCOMPARE(d.frame->statusText(), QString());

        PortSettings fast;
        fast.baudCode = 5;
        // Set for slot 1 while slot 0 is still current. Choosing the port afterwards must bring
        // these settings into the status bar, where code 5 reads as 38400.
        d.model->link().setPortSettings(1, fast);
        items[1]->trigger();
        QVERIFY(items[1]->isChecked() && !items[0]->isChecked());
        settle();
        QCOMPARE(d.frame->statusText(), QStringLiteral("ttyUSB1:38400,n,8,1,n "));
    }

    void portsThatComeAndGoFollowThePortMenu()
    {
        rigwell::test::FakePortSystem ports;
        SimulatedClock clock;
        rigwell::test::FakeLine usb(clock), acm(clock);
        ports.candidates = {"/dev/ttyUSB0"};
        ports.lines = {{"/dev/ttyUSB0", &usb}};
        Desktop d({}, &ports);
        QCOMPARE(texts(portItems(*d.frame)), QStringList{"ttyUSB0"});
        // Sends the signal that Qt emits just before a menu opens, so the list is refreshed
        // without a popup that would have to be closed again.
        auto openMenu = [&] {
            emit d.frame->portMenu()->aboutToShow();
            settle();
        };

        // Plugged in while the program runs: listed the next time the menu opens; the current port
        // stays current where it moved to.
        ports.candidates = {"/dev/ttyACM0", "/dev/ttyUSB0"};
        // The line is added beside the candidate name, so the new port can be opened as well as
        // listed.
        ports.lines["/dev/ttyACM0"] = &acm;
        openMenu();
        QList<QAction*> items = portItems(*d.frame);
        QCOMPARE(texts(items), (QStringList{"ttyACM0", "ttyUSB0"}));
        // The new port sorts in front, so the current one moves from index 0 to 1. The mark
        // follows the port and not the position.
        QVERIFY(items[1]->isChecked());

        // The current port pulled out stays chosen, marked, and the status bar says so.
        ports.candidates = {"/dev/ttyACM0"};
        ports.lines.erase("/dev/ttyUSB0");
        openMenu();
        items = portItems(*d.frame);
        // The missing port stays listed with a suffix although it is no longer a candidate,
        // because it is still the chosen one.
        QCOMPARE(texts(items), (QStringList{"ttyACM0", "ttyUSB0 (unplugged)"}));
        QVERIFY(items[1]->isChecked());
        QVERIFY(d.frame->statusText().endsWith(QStringLiteral("(unplugged)")));

        // Back again, while the other one went: working as before.
        ports.candidates = {"/dev/ttyUSB0"};
        ports.lines = {{"/dev/ttyUSB0", &usb}};
        openMenu();
        items = portItems(*d.frame);
        // The other port was not the current one, so it disappears without leaving an
        // "(unplugged)" entry behind.
        QCOMPARE(texts(items), QStringList{"ttyUSB0"});
        QVERIFY(items[0]->isChecked());
        // The same text form as for a port that never left: name, rate, line settings and the
        // closing blank, with no trace of the interruption.
        QCOMPARE(d.frame->statusText(), QStringLiteral("ttyUSB0:9600,n,8,1,n "));
    }

    void aNetworkPortIsListedRememberedAndShownInTheStatusBar()
    {
        rigwell::test::FakePortSystem ports;
        SimulatedClock clock;
        rigwell::test::FakeLine usb(clock);
        ports.candidates = {"/dev/ttyUSB0"};
        ports.lines = {{"/dev/ttyUSB0", &usb}};
        Desktop d({}, &ports);
        QVERIFY(d.frame->findChild<QAction*>(QStringLiteral("networkPort")) != nullptr);
        // Adding a network port also makes it the current one, as the check mark and the status
        // bar show below.
        QVERIFY(d.model->addNetworkPort("rfc2217://[::1]:2000"));
        d.frame->rebuildPortMenu();
        QList<QAction*> items = portItems(*d.frame);
        QCOMPARE(texts(items), (QStringList{"ttyUSB0", "rfc2217://[::1]:2000"}));
        QVERIFY(items[1]->isChecked());
        settle();
        // The address ends in its own port number, so the 2000 belongs to the address and the 9600
        // behind it is the line rate.
        QCOMPARE(d.frame->statusText(), QStringLiteral("rfc2217://[::1]:2000:9600,n,8,1,n "));
        QCOMPARE(d.settings.string("Ports", "Network"), std::string("rfc2217://[::1]:2000"));

        QVERIFY(d.model->addNetworkPort("tcp://gnss-server:4001"));
        settle();
        // A raw TCP port shows a description in place of a rate and line settings.
        QCOMPARE(d.frame->statusText(), QStringLiteral("tcp://gnss-server:4001: raw TCP, request first "));
        // The newest address goes to the front, with a semicolon between entries.
        QCOMPARE(d.settings.string("Ports", "Network"), std::string("tcp://gnss-server:4001;rfc2217://[::1]:2000"));

        // Refused for want of a port number. The message names the reason, and the port chosen
        // before stays current.
        QVERIFY(!d.model->addNetworkPort("tcp://gnss-server"));
        QCOMPARE(d.dialogs.shown.back().text,
                 std::string("Rigwell cannot use the network port \"tcp://gnss-server\": the port number is missing (HOST:PORT)."));
        QCOMPARE(d.model->link().currentPortName(), std::string("tcp://gnss-server:4001"));
    }

    void withoutPortsThePortMenuIsEmpty()
    {
        Desktop d;
        QVERIFY(portItems(*d.frame).isEmpty());
        // Slot 0 is current even though no port exists, so code asking for the current slot cannot
        // take it as proof of a port.
        QCOMPARE(d.model->link().currentSlot(), 0);
        // Falling back to the first slot at start is no port change: the status bar starts empty.
        settle();
        QCOMPARE(d.frame->statusText(), QString());
    }

    void editOnlyEndsTheProgramWhenItsWindowCloses()
    {
        CommandLineOptions options;
        options.editOnly = true;
        Desktop d(options);
        // The spy has to be connected before the dispatch and the close, or the signal could pass
        // unseen.
        QSignalSpy quit(d.frame.get(), &CMainFrame::quitRequested);
        d.model->dispatch();
        QVERIFY(d.view() != nullptr && d.view()->isVisible());
        QVERIFY(!d.frame->isVisible());
        // isHidden() asks whether the button itself was hidden, which differs from not being
        // visible because of a hidden parent. The window is on show here, so it is the button
        // alone.
        QVERIFY(d.button("transmit")->isHidden());
        d.dialogs.answers.push_back(MessageAnswer::No);  // do not save the new file
        QTest::mouseClick(d.button("close"), Qt::LeftButton);
        // The quit request may follow after the close button's click has returned, so the count is
        // awaited. Exactly one request is expected.
        QTRY_COMPARE(quit.count(), 1);
    }

    void aFileNamedOnTheCommandLineThatCannotBeOpenedEndsTheProgram()
    {
        CommandLineOptions options;
        // The folder is missing as well, so the open fails whatever rights the test runs with. The
        // program must then ask to quit instead of staying without a file.
        options.inputFile = "/nonexistent/folder/missing.cfg";
        Desktop d(options);
        QSignalSpy quit(d.frame.get(), &CMainFrame::quitRequested);
        d.model->dispatch();
        QVERIFY(d.view() == nullptr);
        QTRY_COMPARE(quit.count(), 1);
    }

    void receiverDetailsAgainstTheSimulator()
    {
        const QString simulator = QStringLiteral(RIGWELL_BINARY_DIR "/rigwell-rxsim");
        if (!QFileInfo::exists(simulator))
            QSKIP("rigwell-rxsim is not built");
        QProcess sim;
        sim.start(simulator, {QStringLiteral("--lifetime=60"), QStringLiteral("--product=Z60"),
                              QStringLiteral("--version=3.30,01/02/20,1.10,03/04/19"),
                              QStringLiteral("--port=0,38400,19200,8,1,N,"), QStringLiteral("--comm=DCOL,NMEA")});
        // Waiting for the start and then for output makes sure that the line read below is there;
        // it carries the path of the terminal to connect to.
        QVERIFY(sim.waitForStarted(5000));
        QVERIFY(sim.waitForReadyRead(5000));
        const std::string pty = QString::fromLocal8Bit(sim.readLine()).trimmed().toStdString();
        QVERIFY(!pty.empty());

        CommandLineOptions options;
        options.ports = {pty};
        // Discovery gets a folder that does not exist, so the machine's own serial ports stay out.
        // The port named in the options is then the single one, as portsFound() confirms below.
        SerialPortDiscovery system("/nonexistent/sys/class/tty");
        SystemClock clock;
        // The wait window needs the frame as its parent, and the Desktop needs the wait window in
        // its constructor. This pointer breaks the circle: it is null at first and filled in once
        // the Desktop exists.
        Desktop* desktop = nullptr;
        CWaitWindow wait(clock, [&desktop] { return desktop ? desktop->frame.get() : nullptr; });
        bool waitShown = false;
        wait.onShown = [&](QDialog&) { waitShown = true; };
        // Runs on the system clock and a real wait window, as the simulator is a separate process
        // that does not follow simulated time.
        Desktop d(options, &system, &clock, &wait);
        desktop = &d;
        QCOMPARE(d.model->link().portsFound(), 1);

        std::map<CReceiverDetailsDialog::Value, QString> seen;
        bool buddied = false;
        // The dialog is modal: read it and close it once it shows.
        QTimer poll;
        // Polls instead of firing once, since it is not known when the dialog will come up. A tick
        // that finds no modal window, or a different one such as the wait window, returns and
        // leaves the work to the next.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<CReceiverDetailsDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            for (auto v : {CReceiverDetailsDialog::Type, CReceiverDetailsDialog::Firmware, CReceiverDetailsDialog::Output,
                           CReceiverDetailsDialog::Protocols})
                seen[v] = dialog->value(v);
            // Each value is its label's buddy, which accessibility reports as "labelled by".
            auto* typeLabel = dialog->findChild<QLabel*>(QStringLiteral("typeLabel"));
            buddied = typeLabel != nullptr && typeLabel->buddy() == dialog->findChild<QLabel*>(QStringLiteral("type"));
            // Ends the modal loop, which lets trigger() below return. The values are copied out
            // beforehand, so the checks do not need the dialog.
            dialog->accept();
        });
        poll.start(20);
        d.frame->action(MainCommand::ReceiverDetails)->trigger();
        poll.stop();
        // The simulator is stopped before the checks, because a failing QVERIFY would leave the
        // test at once and skip this step.
        sim.kill();
        sim.waitForFinished(2000);

        QVERIFY2(d.dialogs.shown.empty(), d.dialogs.lastText().c_str());
        QVERIFY(waitShown);
        QCOMPARE(seen[CReceiverDetailsDialog::Type], QStringLiteral("Z60"));
        QCOMPARE(seen[CReceiverDetailsDialog::Firmware], QStringLiteral("3.30 01/02/20"));
        // The simulator's port number 0 appears as PORT1, and of its two rates, 38400 and 19200,
        // the second is shown.
        QCOMPARE(seen[CReceiverDetailsDialog::Output], QStringLiteral("PORT1:19200,n,8,1"));
        QCOMPARE(seen[CReceiverDetailsDialog::Protocols], QStringLiteral("DCOL,NMEA"));
        QVERIFY(buddied);
        // Reading the details opens the port just for the exchange and closes it again afterwards.
        QVERIFY(!d.model->link().currentPortOpen());
    }
};

QTEST_MAIN(CMainFrameTest)
#include "CMainFrameTest.moc"
