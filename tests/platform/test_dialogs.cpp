#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/screenfit.h"
#include "support/qtprint.h"
#include "support/testenv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

TEST(Dialogs, FiltersBecomeQtFiltersWithTheirPatternsShownOnce) {
    EXPECT_EQ(korv::qtFilter("CNC Programs (*.prg,*.min,*.sub)|*.prg;*.min;*.sub|Rtf File (*.rtf)|*.rtf|"
                             "All files (*.*)|*.*"),
              "CNC Programs (*.prg *.min *.sub);;Rtf File (*.rtf);;All files (*.*)");
    EXPECT_EQ(korv::qtFilter("CNC Programs(*.prg)|*.prg|Text file (*.txt)|*.txt"),
              "CNC Programs (*.prg);;Text file (*.txt)");
    EXPECT_EQ(korv::qtFilter("Fonts|*.nrf;*.crf"), "Fonts (*.nrf *.crf)");
}

// Boxes carry the program's name as their title, while window titles stay as set:
// a display name kept by the application would be appended to each of them.
TEST(Dialogs, ProgramNameTitlesBoxesAndIsNotAppendedToWindowTitles) {
    korv::nameProgram(QStringLiteral("Tallivo"));
    EXPECT_EQ(korv::appTitle(), "Tallivo");
    EXPECT_TRUE(QGuiApplication::applicationDisplayName().isEmpty());
    korv::nameProgram(QStringLiteral("Quillmark"));
    EXPECT_EQ(korv::appTitle(), "Quillmark");
    EXPECT_TRUE(QGuiApplication::applicationDisplayName().isEmpty());
}

// A message box or a modal dialog holds the whole program: while one of the
// program's windows stays on top (the Error Report, the Coordinates Calculator, a
// help viewer asked from one of them, the DXF window), the box stays on top as well
// and belongs, for the window manager, to no window. A window manager such as
// openbox puts a new box that belongs to the main window right above the highest
// window of the main window's family (the Error Report), under a help viewer that
// is a window of its own, and passes the raising of a modal box on to the main
// window; a box that belongs to none opens above all of them. Once it is answered
// they still stay on top. Without one the box is an ordinary window that belongs to
// the main window; a window-modal box always does: Qt blocks the main window
// through that.
TEST(Dialogs, APromptOpensAboveTheProgramsWindowsThatStayOnTop) {
    korv::test::TestEnv env;
    korv::setHelpFile(env.writeFile("KORVAID.HLP", "[12] Error Report\nThe report.\n"));
    QWidget main;
    main.show();
    QDialog dialog(&main);  // the same dialog each time: it is the main window's again with none on top
    enum Prompt { Box, Modal, WindowModal };
    struct Case {
        const char* what;
        Qt::WindowFlags other;  // the flags of the other window showing
        bool help;              // a help viewer asked from the other window shows too
        Prompt prompt;
    };
    const Qt::WindowFlags onTopTool = Qt::Tool | Qt::WindowStaysOnTopHint;
    const Case cases[] = {
        {"a message box, the Error Report showing", onTopTool, false, Box},
        {"a message box, a help viewer asked from the Error Report showing", onTopTool, true, Box},
        {"a modal dialog, a help viewer asked from the Coordinates Calculator showing", onTopTool, true, Modal},
        {"a modal dialog, a window on top showing", Qt::Window | Qt::WindowStaysOnTopHint, false, Modal},
        {"a window-modal dialog, the Error Report showing", onTopTool, false, WindowModal},
        {"a message box, only ordinary windows", Qt::Tool, false, Box},
        {"the modal dialog again, only ordinary windows", Qt::Tool, false, Modal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget other(&main, c.other);
        other.show();
        QPointer<QWidget> viewer;
        if (c.help) {
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            korv::showHelp(12);
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->parentWidget() == &other && t->isVisible())
                    viewer = t;
            ASSERT_TRUE(viewer);
            ASSERT_TRUE(korv::staysOnTop(viewer));
        }
        const bool onTop = c.other.testFlag(Qt::WindowStaysOnTopHint);
        QWindow* const owner = onTop && c.prompt != WindowModal ? nullptr : main.windowHandle();
        bool asked = false;
        QTimer::singleShot(0, [&] {
            QWidget* prompt = QApplication::activeModalWidget();
            if (!prompt)
                return;
            asked = true;
            EXPECT_EQ(korv::staysOnTop(prompt), onTop);
            EXPECT_EQ(prompt->windowHandle()->transientParent(), owner);
            if (auto* box = qobject_cast<QMessageBox*>(prompt))
                box->button(QMessageBox::Cancel)->click();
            else
                static_cast<QDialog*>(prompt)->reject();
        });
        if (c.prompt == Box) {
            EXPECT_EQ(korv::ask(&main, "Save changes to A.PRG?", "Confirmation",
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel),
                      QMessageBox::Cancel);
        } else {
            dialog.setWindowModality(c.prompt == WindowModal ? Qt::WindowModal : Qt::ApplicationModal);
            dialog.exec();
        }
        EXPECT_TRUE(asked);
        EXPECT_EQ(korv::staysOnTop(&other), onTop);
        if (c.help) {
            ASSERT_TRUE(viewer);
            EXPECT_TRUE(viewer->isVisible());
            EXPECT_TRUE(korv::staysOnTop(viewer));
        }
    }
    korv::setHelpFile(QString());
}

// Not only prompts: any window the program shows that takes the keys (Find, a tool
// window, a help viewer asked from the program) opens above the windows that stay
// on top, and so does one already shown that the program brings to the front
// again. Once the window on top has closed it is at once what it was: on top only
// by its own flag, and owned by the main window again. Windows shown without
// taking the keys are left as they are.
TEST(Dialogs, AWindowThatTakesTheKeysOpensAboveTheWindowsThatStayOnTop) {
    QWidget main;
    main.show();
    enum How { Shown, BroughtToFront };
    struct Case {
        const char* what;
        Qt::WindowFlags flags;  // of the window asked for, a child of the main window
        How how;
        bool takesKeys;
    };
    const Case cases[] = {
        {"a dialog of the main window (Find)", Qt::Dialog, Shown, true},
        {"a window of its own (the DXF window)", Qt::Window, Shown, true},
        {"a tool window on top of its own (Engraving)", Qt::Tool | Qt::WindowStaysOnTopHint, Shown, true},
        {"a dialog shown before, brought to the front", Qt::Dialog, BroughtToFront, true},
        {"a window of its own shown before, brought to the front", Qt::Window, BroughtToFront, true},
        {"a window shown without the keys", Qt::Window, Shown, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto other = std::make_unique<QWidget>(&main, Qt::Tool | Qt::WindowStaysOnTopHint);  // the Error Report
        QWidget asked(&main, c.flags);
        asked.setAttribute(Qt::WA_ShowWithoutActivating, !c.takesKeys);
        const bool ownOnTop = c.flags.testFlag(Qt::WindowStaysOnTopHint);
        if (c.how == BroughtToFront) {
            asked.show();
            other->show();
            EXPECT_FALSE(korv::staysOnTop(&asked));
            korv::bringToFront(&asked);
        } else {
            other->show();
            asked.show();
        }
        EXPECT_EQ(korv::staysOnTop(&asked), c.takesKeys);
        if (c.how == Shown) {
            EXPECT_EQ(asked.windowHandle()->transientParent() == nullptr, c.takesKeys);
        }
        EXPECT_EQ(asked.windowFlags().testFlag(Qt::WindowStaysOnTopHint), ownOnTop);  // its own flags unchanged
        EXPECT_TRUE(korv::staysOnTop(other.get()));

        other.reset();
        EXPECT_EQ(korv::staysOnTop(&asked), ownOnTop);
        EXPECT_EQ(asked.windowHandle()->transientParent(), main.windowHandle());
        asked.hide();
        asked.show();  // with none on top: as it was made
        EXPECT_EQ(korv::staysOnTop(&asked), ownOnTop);
        EXPECT_EQ(asked.windowHandle()->transientParent(), main.windowHandle());
    }
}

// A window is lifted above the windows that stay on top of their own (the Error
// Report, the DXF window with OnTop) only while one of them shows: once none does,
// every window lifted is again the ordinary window it was, owned by its window, Find
// as much as a window of its own. A window only lifted lifts no other, a help
// viewer asked from it is lifted with it, and a window the window system shows again
// (the main window restored) or the main window brought to the front is not lifted.
TEST(Dialogs, ALiftedWindowIsWhatItWasOnceNoWindowStaysOnTop) {
    korv::test::TestEnv env;
    korv::setHelpFile(env.writeFile("KORVAID.HLP", "[34] Find\nThe search.\n"));
    enum Step {
        Report,        // the Error Report shows
        ReportCloses,  // and closes
        Find,          // Find shows (or comes to the front)
        FindCloses,
        Dxf,           // the DXF window (a window of its own) shows
        DxfTicked,     // OnTop in the DXF window, ticked
        DxfUnticked,
        HelpFromFind,  // F1 in Find
        MainRestored,  // the main window minimised, then restored by the window system
        MainToFront,   // the main window brought to the front (the keys given back to it)
    };
    enum State { Hidden, Ordinary, Lifted, OnTopOfItsOwn };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        State find, dxf, help, main;
    };
    // The steps, then the state each window is left in: Find, the DXF window, the
    // help viewer, the main window.
    const Case cases[] = {
        {"Find under the report, the report closes", {Report, Find, ReportCloses},
         Ordinary, Hidden, Hidden, Ordinary},
        {"Find closes while lifted, then opens with none on top", {Report, Find, FindCloses, ReportCloses, Find},
         Ordinary, Hidden, Hidden, Ordinary},
        {"the DXF window and Find under the report, the report closes", {Report, Dxf, Find, ReportCloses},
         Ordinary, Ordinary, Hidden, Ordinary},
        {"the DXF window asked while Find is lifted", {Report, Find, Dxf},
         Lifted, Lifted, Hidden, Ordinary},
        {"the DXF window asked after the report closed, Find open", {Report, Find, ReportCloses, Dxf},
         Ordinary, Ordinary, Hidden, Ordinary},
        {"Find under the DXF window with OnTop", {Dxf, DxfTicked, Find},
         Lifted, OnTopOfItsOwn, Hidden, Ordinary},
        {"OnTop ticked while Find is lifted, the report closes", {Report, Find, Dxf, DxfTicked, ReportCloses},
         Lifted, OnTopOfItsOwn, Hidden, Ordinary},
        {"then OnTop unticked", {Report, Find, Dxf, DxfTicked, ReportCloses, DxfUnticked},
         Ordinary, Ordinary, Hidden, Ordinary},
        {"a help viewer from the lifted Find", {Report, Find, HelpFromFind},
         Lifted, Hidden, Lifted, Ordinary},
        {"a help viewer from the lifted Find, the report closes", {Report, Find, HelpFromFind, ReportCloses},
         Ordinary, Hidden, Ordinary, Ordinary},
        {"the main window restored under the report", {Report, MainRestored},
         Hidden, Hidden, Hidden, Ordinary},
        {"the main window brought to the front under the report", {Report, MainToFront},
         Hidden, Hidden, Hidden, Ordinary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget main;
        main.show();
        QWidget report(&main, Qt::Tool | Qt::WindowStaysOnTopHint);
        QDialog find(&main);
        korv::setHelpContext(&find, 34);
        korv::installHelpKey(&find);
        auto* findText = new QLineEdit(&find);
        QWidget dxf(&main, Qt::Window);
        for (const Step step : c.steps) {
            switch (step) {
            case Report:
                report.show();
                break;
            case ReportCloses:
                report.close();
                break;
            case Find:
                find.show();
                korv::bringToFront(&find);
                break;
            case FindCloses:
                find.close();
                break;
            case Dxf:
                dxf.show();
                break;
            case DxfTicked:
            case DxfUnticked:
                korv::setStaysOnTop(&dxf, step == DxfTicked);
                break;
            case HelpFromFind:
                ASSERT_TRUE(QTest::qWaitForWindowActive(&find));
                QTest::keyClick(findText, Qt::Key_F1);
                break;
            case MainRestored:
                main.showMinimized();
                main.showNormal();
                break;
            case MainToFront:
                korv::bringToFront(&main);
                break;
            }
        }
        QWidget* help = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->parentWidget() == &find && t->isWindow())
                help = t;
        const struct {
            const char* name;
            QWidget* window;
            State expected;
        } windows[] = {{"Find", &find, c.find}, {"DXF window", &dxf, c.dxf}, {"help viewer", help, c.help},
                       {"main window", &main, c.main}};
        for (const auto& w : windows) {
            SCOPED_TRACE(w.name);
            if (w.expected == Hidden) {
                EXPECT_TRUE(!w.window || !w.window->isVisible());
                continue;
            }
            ASSERT_TRUE(w.window && w.window->isVisible());
            EXPECT_EQ(korv::staysOnTop(w.window), w.expected != Ordinary);
            EXPECT_EQ(w.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint), w.expected == OnTopOfItsOwn);
            QWindow* const owner = w.window->parentWidget() ? w.window->parentWidget()->windowHandle() : nullptr;
            EXPECT_EQ(w.window->windowHandle()->transientParent(), w.expected == Lifted ? nullptr : owner);
        }
    }
    korv::setHelpFile(QString());
}

// Making a shown window stay on top or not leaves it where it is, as large as it
// is, shown and with the keys where they were: Qt would hide it and show it again.
TEST(Dialogs, StayingOnTopIsSetInPlace) {
    QWidget w(nullptr, Qt::Window);
    auto* field = new QLineEdit(&w);
    w.resize(420, 300);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    korv::moveFrameTo(&w, QPoint(200, 150));
    w.resize(460, 320);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    field->setFocus();
    const QRect frame = w.frameGeometry();
    int hides = 0;
    struct CountHides : QObject {
        int* n;
        explicit CountHides(int* n) : n(n) {}
        bool eventFilter(QObject*, QEvent* e) override {
            *n += e->type() == QEvent::Hide;
            return false;
        }
    } counter(&hides);
    w.installEventFilter(&counter);
    for (const bool onTop : {true, false, true, false}) {
        korv::setStaysOnTop(&w, onTop);
        QCoreApplication::processEvents();
        EXPECT_EQ(korv::staysOnTop(&w), onTop);
        EXPECT_EQ(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        EXPECT_EQ(w.frameGeometry(), frame);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), field);
    }
    EXPECT_EQ(hides, 0);
}

namespace {
// Records the windows that the window system's clicks and keys reach.
struct InputSeen : QObject {
    QList<QPointer<QWidget>> clicked, keyed;
    InputSeen() { qApp->installEventFilter(this); }
    ~InputSeen() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!o->isWidgetType() || !e->spontaneous())
            return false;
        if (e->type() == QEvent::MouseButtonPress)
            clicked << static_cast<QWidget*>(o)->window();
        else if (e->type() == QEvent::KeyPress)
            keyed << static_cast<QWidget*>(o)->window();
        return false;
    }
    bool reached(const QWidget* w) const {
        auto has = [w](const QList<QPointer<QWidget>>& l) {
            return std::any_of(l.begin(), l.end(), [w](const QPointer<QWidget>& p) { return p == w; });
        };
        return has(clicked) && has(keyed);
    }
    void clear() {
        clicked.clear();
        keyed.clear();
    }
};

// Clicks the middle of a window and types a key there, through the window system:
// a window that a modal window blocks gets neither.
void clickAndType(QWidget* w) {
    QWindow* native = w->windowHandle();
    QTest::mouseClick(native, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    QTest::keyClick(native, Qt::Key_7);
}
}  // namespace

// A window shown from a modal window that stays on top (a help viewer asked from
// Options or from a box, a dialog of the Trace that does not hold the program) is
// lifted with it while another window stays on top, but it still belongs to the
// modal window: Qt blocks every window outside the modal window's family, so cut
// from it, the window would show and take no click and no key.
TEST(Dialogs, AWindowShownFromAModalWindowTakesTheUsersInput) {
    korv::test::TestEnv env;
    korv::setHelpFile(env.writeFile("KORVAID.HLP", "[86] Options\nThe options.\n[40] Box\nA box.\n"));
    enum Modal { Options, Box, BoxOfOptions };
    enum Shown { Help, ToolDialog, Dialog };
    struct Case {
        const char* what;
        Modal modal;
        Shown shown;
        bool report;  // another window on top shows (the Error Report)
    };
    const Case cases[] = {
        {"F1 in Options", Options, Help, false},
        {"F1 in Options, the Error Report showing", Options, Help, true},
        {"G Functions Set Up from the Trace", Options, ToolDialog, false},
        {"G Functions Set Up from the Trace, the Error Report showing", Options, ToolDialog, true},
        {"View Set UP from the Trace", Options, Dialog, false},
        {"View Set UP from the Trace, the Error Report showing", Options, Dialog, true},
        {"F1 in a box, the Error Report showing", Box, Help, true},
        {"F1 in a box of Options", BoxOfOptions, Help, false},
        {"F1 in a box of Options, the Error Report showing", BoxOfOptions, Help, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget main;
        main.show();
        QWidget report(&main, Qt::Tool | Qt::WindowStaysOnTopHint);
        report.setVisible(c.report);
        // Options, the Trace, the Calculator: application-modal, on top of their own.
        QDialog options(&main, Qt::Dialog | Qt::WindowStaysOnTopHint);
        options.setWindowModality(Qt::ApplicationModal);
        korv::setHelpContext(&options, 86);
        korv::installHelpKey(&options);
        new QLineEdit(&options);
        std::unique_ptr<QMessageBox> box;
        QWidget* modal = &options;
        if (c.modal != Box)
            options.show();
        if (c.modal != Options) {
            box = std::make_unique<QMessageBox>(QMessageBox::Information, "Box", "No Intersection Found",
                                                QMessageBox::Ok, c.modal == Box ? &main : &options);
            korv::setHelpContext(box.get(), 40);
            box->setWindowModality(Qt::ApplicationModal);
            box->show();
            modal = box.get();
        }
        modal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(modal));
        QPointer<QWidget> shown;
        if (c.shown == Help) {
            QTest::keyClick(modal->windowHandle(), Qt::Key_F1);
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->parentWidget() == modal && t->isVisible())
                    shown = t;
        } else {
            shown = new QDialog(modal, c.shown == ToolDialog ? Qt::Tool : Qt::Dialog);
            shown->setWindowFlag(Qt::WindowStaysOnTopHint);
            shown->setAttribute(Qt::WA_DeleteOnClose);
            auto* field = new QLineEdit(shown);
            field->resize(200, 30);
            shown->resize(200, 30);
            shown->show();
            shown->activateWindow();
        }
        ASSERT_TRUE(shown);
        EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
        EXPECT_TRUE(korv::staysOnTop(shown));
        InputSeen seen;
        clickAndType(shown);
        EXPECT_TRUE(seen.reached(shown));

        // Closed, it leaves the modal window open, and that takes the input again.
        shown->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(modal->isVisible());
        modal->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
        seen.clear();
        clickAndType(modal);
        EXPECT_TRUE(seen.reached(modal));
        if (box)
            box->close();
        options.close();
    }
    korv::setHelpFile(QString());
}

// A window lifted as it shows takes the keys, whatever its kind, even where the
// window manager leaves them with the window that asked for it (openbox gives a new
// tool window no keys while a lifted modal window holds them: G Functions Set Up
// opened with the keys still in the Trace). With none on top, which window takes
// the keys is the window manager's choice; a window shown without activating never
// takes them.
TEST(Dialogs, AWindowLiftedAsItShowsTakesTheKeys) {
    enum Shown { ToolWindow, Dialog, Quiet };
    struct Case {
        const char* what;
        bool onTop;       // a window on top of its own shows (the Error Report)
        bool fromModal;   // asked from a modal window on top of its own (the Trace), else from the main window
        Shown shown;
        bool takesKeys;
    };
    const Case cases[] = {
        {"G Functions Set Up from the Trace, the Error Report showing", true, true, ToolWindow, true},
        {"View Set UP from the Trace, the Error Report showing", true, true, Dialog, true},
        {"Find from the main window, the Coordinates Calculator showing", true, false, Dialog, true},
        {"a tool window from the main window, the Coordinates Calculator showing", true, false, ToolWindow, true},
        {"a tool window from the main window, none on top", false, false, ToolWindow, false},
        {"a window shown without activating, the Error Report showing", true, true, Quiet, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget main;
        main.show();
        QWidget report(&main, Qt::Tool | Qt::WindowStaysOnTopHint);
        report.setVisible(c.onTop);
        QDialog trace(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
        trace.setWindowModality(Qt::ApplicationModal);
        QWidget* asker = &main;
        if (c.fromModal) {
            trace.show();
            trace.windowHandle()->setTransientParent(main.windowHandle());
            asker = &trace;
        }
        asker->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(asker));
        QDialog shown(asker, c.shown == ToolWindow ? Qt::Tool : Qt::Dialog);
        new QLineEdit(&shown);
        shown.setAttribute(Qt::WA_ShowWithoutActivating, c.shown == Quiet);
        shown.show();
        // The window manager leaves the keys with the window that asked.
        asker->activateWindow();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(QGuiApplication::focusWindow(), (c.takesKeys ? &shown : asker)->windowHandle());
        shown.close();
        trace.close();
    }
}

// As the last window on top closes, the windows lifted above it are raised again:
// in the order they lay (offscreen: as the program saw them come up), the window
// with the keys on top of them, above it only the windows that belong to it and lay
// above it. Where another program has the keys, none is raised.
TEST(Dialogs, TheEndOfALiftRaisesTheWindowsAsTheyLay) {
    korv::test::TestEnv env;
    korv::setHelpFile(env.writeFile("KORVAID.HLP", "[34] Find\nThe search.\n"));
    enum Window { Main, Find, Replace, Help, Dxf, Report };
    enum Ending {
        ReportClosesWithTheKeys,  // activated, then closed
        ReportClosesFromOutside,  // closed while the window clicked last keeps the keys
        OtherProgramHasTheKeys,   // another program's window active as the report closes
        MainRestored,             // the main window minimised, restored and active
        DxfUnticked,              // OnTop unticked in the DXF window, which has the keys
    };
    struct Case {
        const char* what;
        std::vector<Window> clicks;  // after Find, Replace and the help viewer from Find showed
        Ending ending;
        std::vector<Window> raised;
    };
    const Case cases[] = {
        {"Find, Replace, Help clicked; the report closes with the keys", {Find, Replace, Help},
         ReportClosesWithTheKeys, {Find, Replace, Help}},
        {"Help, Replace, Find clicked; the report closes with the keys", {Help, Replace, Find},
         ReportClosesWithTheKeys, {Help, Replace, Find}},
        {"Replace, Help, Find clicked; the report closes from a task bar", {Replace, Help, Find},
         ReportClosesFromOutside, {Replace, Help, Find}},
        {"Replace clicked after F1 in Find; the report closes with the keys", {Replace},
         ReportClosesWithTheKeys, {Find, Help, Replace}},
        {"another program has the keys", {Find, Replace}, OtherProgramHasTheKeys, {}},
        {"the main window restored, then the report closes", {Replace, Find, Help}, MainRestored,
         {Replace, Find, Help}},
        {"OnTop unticked in the DXF window", {Find}, DxfUnticked, {Replace, Help, Find, Dxf}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget main;
        main.show();
        QWidget report(&main, Qt::Tool | Qt::WindowStaysOnTopHint);
        QWidget dxf(&main, Qt::Window);
        if (c.ending == DxfUnticked) {
            dxf.show();
            korv::setStaysOnTop(&dxf, true);
        } else {
            report.show();
        }
        QDialog find(&main), replace(&main);
        korv::setHelpContext(&find, 34);
        korv::installHelpKey(&find);
        auto* findText = new QLineEdit(&find);
        new QLineEdit(&replace);
        for (QDialog* d : {&find, &replace}) {
            d->show();
            korv::bringToFront(d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        }
        find.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&find));
        QTest::keyClick(findText, Qt::Key_F1);
        QWidget* help = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->parentWidget() == &find && t->isVisible())
                help = t;
        ASSERT_TRUE(help);
        ASSERT_TRUE(QTest::qWaitForWindowActive(help));
        QWindow other;  // another program's window, as far as the program can tell
        QWidget* const windows[] = {&main, &find, &replace, help, &dxf, &report};
        for (const Window w : c.clicks) {
            windows[w]->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(windows[w]));
        }

        // The raises as the lift ends.
        struct Raises : QObject {
            std::vector<QWidget*> seen;
            Raises() { qApp->installEventFilter(this); }
            ~Raises() override { qApp->removeEventFilter(this); }
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::ZOrderChange && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
                    seen.push_back(static_cast<QWidget*>(o));
                return false;
            }
        };
        // Who has the keys as the lift ends, then what ends it.
        QWidget* keys = nullptr;
        switch (c.ending) {
        case ReportClosesWithTheKeys:
            keys = &report;
            break;
        case ReportClosesFromOutside:
            break;
        case OtherProgramHasTheKeys:
            other.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            break;
        case MainRestored:
            main.showMinimized();
            main.showNormal();
            keys = &main;
            break;
        case DxfUnticked:
            keys = &dxf;
            break;
        }
        if (keys) {
            keys->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(keys));
        }
        auto raises = std::make_unique<Raises>();
        if (c.ending == DxfUnticked)
            korv::setStaysOnTop(&dxf, false);
        else
            report.close();
        std::vector<QWidget*> expected;
        for (const Window w : c.raised)
            expected.push_back(windows[w]);
        auto names = [&windows](const std::vector<QWidget*>& ws) {
            static const char* const name[] = {"Main", "Find", "Replace", "Help", "Dxf", "Report"};
            std::string s;
            for (const QWidget* w : ws)
                s += std::string(name[std::find(std::begin(windows), std::end(windows), w) - std::begin(windows)]) + " ";
            return s;
        };
        EXPECT_EQ(names(raises->seen), names(expected));
        for (QWidget* w : {static_cast<QWidget*>(&find), static_cast<QWidget*>(&replace), help})
            EXPECT_FALSE(korv::staysOnTop(w));
        raises.reset();
        help->close();
    }
    korv::setHelpFile(QString());
}

// A window that a modal window blocks is never lifted above the windows on top: the
// user did not ask for it, and above the modal window (the Calculator, Options and
// the Trace stay on top of their own) it would cover it and take none of the user's
// clicks. Neither is a window the window system shows again (the main window
// restored): only a show the program makes lifts. A window lifted above a window on
// top that is not modal stays lifted through a minimise and restore.
TEST(Dialogs, AWindowAModalWindowBlocksIsNeverLifted) {
    enum Modal { NoModal, Calculator, Options, Trace, Box };
    enum Comes {
        Restored,        // minimised and restored by the window system with the main window
        ShownByProgram,  // hidden, then shown again by the program
        BroughtToFront,
    };
    struct Case {
        const char* what;
        bool report;       // the Error Report shows
        bool findBefore;   // Find opened before the report (else after it, lifted above it)
        Modal modal;
        Comes comes;
        bool lifted;       // Find afterwards
    };
    const Case cases[] = {
        {"Find restored under the Calculator", false, true, Calculator, Restored, false},
        {"Find restored under Options", false, true, Options, Restored, false},
        {"Find restored under the Trace", false, true, Trace, Restored, false},
        {"Find restored under a box, the Error Report showing", true, true, Box, Restored, false},
        {"Find shown by the program under the Calculator", false, true, Calculator, ShownByProgram, false},
        {"Find shown by the program under a box, the Error Report showing", true, true, Box, ShownByProgram, false},
        {"Find brought to the front under Options", false, true, Options, BroughtToFront, false},
        {"Find brought to the front under the Trace, the Error Report showing", true, true, Trace, BroughtToFront,
         false},
        {"Find opened before the Error Report, restored", true, true, NoModal, Restored, false},
        {"Find lifted above the Error Report, restored", true, false, NoModal, Restored, true},
        {"Find lifted above the Error Report, restored under the Calculator", true, false, Calculator, Restored, true},
        {"Find shown by the program above the Error Report", true, true, NoModal, ShownByProgram, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget main;
        main.show();
        QWidget report(&main, Qt::Tool | Qt::WindowStaysOnTopHint);
        QDialog find(&main);
        new QLineEdit(&find);
        if (c.report && !c.findBefore)
            report.show();
        find.show();
        korv::bringToFront(&find);
        report.setVisible(c.report);
        ASSERT_EQ(korv::staysOnTop(&find), c.report && !c.findBefore);
        QCoreApplication::processEvents();  // a lifted Find takes the keys
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        // The Calculator, Options and the Trace: application-modal, on top of their own.
        std::unique_ptr<QWidget> modal;
        if (c.modal == Box) {
            modal = std::make_unique<QMessageBox>(QMessageBox::Question, "Confirmation", "Save changes?",
                                                  QMessageBox::Yes | QMessageBox::No, &main);
        } else if (c.modal != NoModal) {
            modal = std::make_unique<QDialog>(&main, Qt::Dialog | Qt::WindowStaysOnTopHint);
        }
        if (modal) {
            modal->setWindowModality(Qt::ApplicationModal);
            modal->show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(modal.get()));
        }
        switch (c.comes) {
        case Restored:
            for (QWidget* w : {&main, static_cast<QWidget*>(&find)})
                w->showMinimized();
            for (QWidget* w : {&main, static_cast<QWidget*>(&find)})
                w->showNormal();
            break;
        case ShownByProgram:
            find.hide();
            find.show();
            break;
        case BroughtToFront:
            korv::bringToFront(&find);
            break;
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(korv::staysOnTop(&find), c.lifted);
        EXPECT_EQ(find.windowHandle()->transientParent() == main.windowHandle(), !c.lifted);
        if (modal)
            modal->close();
    }
}

// A click into a window that a modal window blocks leaves the keys with the modal
// window: the window manager activates the window clicked, and the keys go on to the
// modal window shown last. Qt passes them on itself from a window that an
// application-modal window blocks (under X), never from one that a window-modal window
// blocks: the Trace under its set-up dialogs, which switch it off while they are open.
// The keys typed into the blocked window go nowhere.
TEST(Dialogs, AClickIntoAWindowAModalWindowBlocksLeavesTheKeysWithIt) {
    enum Modal { Calculator, Options, Trace, Box, GCodeSetUp, ViewSetUp };
    enum Clicked { Main, Find, Report, TheTrace };
    struct Case {
        const char* what;
        Modal modal;
        Clicked clicked;
    };
    // Whether a window has the keys, once the window system's activations are done.
    const auto hasTheKeys = [](QWidget* w) {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        return QGuiApplication::focusWindow() == w->windowHandle();
    };
    const Case cases[] = {
        {"the main window under the Calculator", Calculator, Main},
        {"Find under Options", Options, Find},
        {"the Error Report under the Trace", Trace, Report},
        {"the main window under a box", Box, Main},
        {"the Trace under G Functions Set Up", GCodeSetUp, TheTrace},
        {"the Trace under View Set UP", ViewSetUp, TheTrace},
        {"the main window under the Trace and View Set UP", ViewSetUp, Main},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget main;
        main.show();
        QWidget report(&main, Qt::Tool | Qt::WindowStaysOnTopHint);
        report.show();
        QDialog find(&main);
        new QLineEdit(&find);
        find.show();
        const bool setUp = c.modal == GCodeSetUp || c.modal == ViewSetUp;
        std::unique_ptr<QWidget> modal;
        if (c.modal == Box)
            modal = std::make_unique<QMessageBox>(QMessageBox::Question, "Confirmation", "Save changes?",
                                                  QMessageBox::Yes | QMessageBox::No, &main);
        else
            modal = std::make_unique<QDialog>(&main, Qt::Dialog | Qt::WindowStaysOnTopHint);
        modal->setWindowModality(Qt::ApplicationModal);
        modal->show();
        ASSERT_TRUE(hasTheKeys(modal.get()));
        QPointer<QDialog> dialog;  // a set-up dialog of the Trace, window-modal
        QWidget* holder = modal.get();
        if (setUp) {
            dialog = new QDialog(modal.get(), (c.modal == GCodeSetUp ? Qt::Tool : Qt::Dialog) |
                                                  Qt::WindowStaysOnTopHint);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            new QLineEdit(dialog);
            dialog->setWindowModality(Qt::WindowModal);
            dialog->show();
            ASSERT_TRUE(hasTheKeys(dialog));
            holder = dialog;
        }
        QWidget* const windows[] = {&main, &find, &report, modal.get()};
        QWidget* clicked = windows[c.clicked];

        // The click: the window manager activates the window, whatever Qt holds of
        // it (a window counts as active for Qt while a window it owns has the keys).
        clicked->windowHandle()->requestActivate();
        EXPECT_TRUE(hasTheKeys(holder));
        QTest::keyClick(clicked->windowHandle(), Qt::Key_Escape);
        EXPECT_TRUE(clicked->isVisible());
        EXPECT_TRUE(holder->isVisible());
        if (setUp) {
            // Escape in the dialog closes it alone, and the Trace takes the keys again.
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
            EXPECT_TRUE(modal->isVisible());
            modal->windowHandle()->requestActivate();
            EXPECT_TRUE(hasTheKeys(modal.get()));
        }
        delete dialog.data();
        modal->close();
    }
}
