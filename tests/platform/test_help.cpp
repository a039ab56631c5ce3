#include "core/paths.h"
#include "platform/application.h"
#include "platform/help.h"
#include "platform/screenfit.h"
#include "support/screenroom.h"
#include "support/testenv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QTest>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QWidget>
#include <gtest/gtest.h>

TEST(Help, TopicsByContextAndTheNearestContextUpTheParents) {
    korv::test::TestEnv env;
    korv::setHelpFile(env.writeFile("KORVAID.HLP", "[63] Main\nThe main window.\n[99] Open\nOpens files.\n"));
    QString title, text;
    ASSERT_TRUE(korv::helpTopic(99, &title, &text));
    EXPECT_EQ(title, "Open");
    EXPECT_EQ(text, "Opens files.");
    EXPECT_FALSE(korv::helpTopic(5, &title, &text));

    QWidget top;
    auto* child = new QWidget(&top);
    korv::setHelpContext(&top, 63);
    EXPECT_EQ(korv::helpContextOf(child), 63);
    korv::setHelpContext(child, 99);
    EXPECT_EQ(korv::helpContextOf(child), 99);
    korv::setHelpFile(QString());
    EXPECT_TRUE(korv::helpFile().endsWith("/help/KORVAID.HLP"));
}

TEST(Help, KeywordSearchListsTheTopicsHoldingTheKey) {
    korv::test::TestEnv env;
    korv::setHelpFile(env.writeFile("KORVAID.HLP", "[63] Main\nThe main window.\n[99] Open\nOpens program files.\n"
                                                   "[92] Save\nSaves the program.\n"));
    korv::showHelpSearch();
    QWidget* search = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "HelpSearch" && w->isVisible())
            search = w;
    ASSERT_TRUE(search);
    auto* list = search->findChild<QListWidget*>("Topics");
    auto* key = search->findChild<QLineEdit*>("Key");
    EXPECT_EQ(key->text(), "");
    EXPECT_EQ(list->count(), 3);
    key->setText("PROGRAM");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "Open");
    EXPECT_EQ(list->item(1)->text(), "Save");
    list->setCurrentRow(1);
    emit list->itemActivated(list->currentItem());
    QTextBrowser* viewer = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QTextBrowser*>(w); b && b->isVisible())
            viewer = b;
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->toPlainText().contains("Saves the program."));
    viewer->close();
    search->close();
    korv::setHelpFile(QString());
}

// Every topic a window opens is in the bundled help file and describes the window
// as it is: none says that a window is missing.
TEST(Help, TheBundledFileHasATopicForEveryWindowAndNoneSaysItIsMissing) {
    korv::setHelpFile(QString());
    QList<int> contexts{11, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64,
                        65, 66, 70, 83, 84, 86, 101, 114, 116, 117, 118};
    for (int c = 12; c <= 44; ++c)
        contexts << c;
    for (int c : contexts) {
        QString title, text;
        ASSERT_TRUE(korv::helpTopic(c, &title, &text)) << c;
        EXPECT_FALSE(text.isEmpty()) << c;
    }
    QFile f(korv::helpFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString all = QString::fromUtf8(f.readAll());
    EXPECT_FALSE(all.contains("not available", Qt::CaseInsensitive));
    // The viewer keeps each line break of a topic, so a line never ends inside a
    // sentence (it would show as a broken line in the middle of a paragraph).
    for (const QString& line : all.split('\n')) {
        if (line.trimmed().isEmpty() || line.startsWith('['))
            continue;
        const QChar last = line.trimmed().back();
        EXPECT_TRUE(QStringLiteral(".:?!").contains(last)) << line.toStdString();
    }
}

namespace {
// A tool window whose topic follows its state, given in its own key handling.
class OwnHelpWindow : public QWidget {
public:
    using QWidget::QWidget;
    int context = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_F1)
            korv::showHelp(context);
        else
            QWidget::keyPressEvent(e);
    }
};

int pressF1InKeepingTheViewer(QWidget* w) {
    w->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(w->window()))
        return -1;
    QTest::keyClick(w, Qt::Key_F1);
    return korv::shownHelpContext();
}

int pressF1In(QWidget* w) {
    const int shown = pressF1InKeepingTheViewer(w);
    for (QWidget* t : QApplication::topLevelWidgets())
        if (qobject_cast<QTextBrowser*>(t))
            t->close();
    return shown;
}
}  // namespace

// F1 belongs to the active window: a tool window of the main window gets the key
// (its own handling, else its own context), never the main window's topic.
TEST(Help, F1GoesToTheActiveWindowNotToTheMainWindowBehindIt) {
    korv::test::TestEnv env;
    korv::setHelpFile(env.writeFile("KORVAID.HLP", "[63] Main\nThe main window.\n[77] Tool\nA tool.\n"));
    QWidget main;
    korv::setHelpContext(&main, 63);
    korv::installHelpKey(&main);
    auto* mainField = new QLineEdit(&main);
    main.show();
    EXPECT_EQ(pressF1In(mainField), 63);

    QWidget tool(&main, Qt::Tool);
    korv::setHelpContext(&tool, 77);
    auto* field = new QLineEdit(&tool);
    tool.show();
    EXPECT_EQ(pressF1In(field), 77);
    // Closing the viewer gives the keys back to the window the topic was asked
    // from, not to the window a window manager picks (it passes over tool
    // windows: the main window's editor would take the keys). Offscreen has no
    // window manager, so this guards the outcome only.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&tool));
    QTest::keyClicks(field, "12");
    EXPECT_EQ(field->text(), "12");

    OwnHelpWindow own(&main, Qt::Tool);
    own.context = 12;
    auto* ownField = new QLineEdit(&own);
    own.show();
    EXPECT_EQ(pressF1In(ownField), 12);
    own.context = 15;
    EXPECT_EQ(pressF1In(ownField), 15);
    own.close();
    tool.close();
    korv::setHelpFile(QString());
}

// A help window that a command brings to the front takes the keyboard: F1 asked
// again while the viewer shows behind the program, and Search on Help again.
// Help Topics closes on Escape as on its Cancel button.
TEST(Help, AHelpWindowBroughtToTheFrontTakesTheKeysAndHelpTopicsClosesOnEscape) {
    korv::test::TestEnv env;
    korv::setHelpFile(env.writeFile("KORVAID.HLP", "[63] Main\nThe main window.\n"));
    QWidget main;
    korv::setHelpContext(&main, 63);
    korv::installHelpKey(&main);
    auto* field = new QLineEdit(&main);
    main.show();
    auto activeWindowIs = [](auto isIt) { return QTest::qWaitFor([&] { return isIt(QApplication::activeWindow()); }); };
    // (The main window counts as active while a window of its own is.)
    auto backToTheProgram = [&] {
        main.activateWindow();
        return activeWindowIs([&](QWidget* w) { return w == &main; });
    };
    for (int asked = 1; asked <= 2; ++asked) {
        EXPECT_EQ(pressF1InKeepingTheViewer(field), 63) << asked;
        ASSERT_TRUE(activeWindowIs([](QWidget* w) { return qobject_cast<QTextBrowser*>(w) != nullptr; })) << asked;
        QTest::keyClicks(QApplication::focusWidget(), "q");
        EXPECT_EQ(field->text(), "") << asked;
        ASSERT_TRUE(backToTheProgram());
    }

    QPointer<QWidget> search;
    for (int asked = 1; asked <= 2; ++asked) {
        korv::showHelpSearch();
        ASSERT_TRUE(activeWindowIs([](QWidget* w) { return w && w->objectName() == "HelpSearch"; })) << asked;
        search = QApplication::activeWindow();
        QTest::keyClicks(QApplication::focusWidget(), "main");
        EXPECT_EQ(search->findChild<QLineEdit*>("Key")->text(), "main") << asked;
        ASSERT_TRUE(backToTheProgram());
    }
    korv::showHelpSearch();
    ASSERT_TRUE(activeWindowIs([&](QWidget* w) { return w == search; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(search);
    for (QWidget* t : QApplication::topLevelWidgets())
        if (qobject_cast<QTextBrowser*>(t))
            t->close();
    korv::setHelpFile(QString());
}

// The topic asked from a modal window that stays on top opens above it and is not
// blocked by it: the viewer belongs to that window and closes with it.
TEST(Help, TheViewerBelongsToTheWindowItWasAskedFrom) {
    korv::test::TestEnv env;
    korv::setHelpFile(env.writeFile("KORVAID.HLP", "[86] Options\nThe options.\n"));
    QWidget main;
    korv::installHelpKey(&main);
    main.show();
    auto* dialog = new QDialog(&main, Qt::Dialog | Qt::WindowStaysOnTopHint);
    korv::setHelpContext(dialog, 86);
    auto* field = new QLineEdit(dialog);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    EXPECT_EQ(pressF1InKeepingTheViewer(field), 86);
    QTextBrowser* viewer = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QTextBrowser*>(t); b && b->isVisible())
            viewer = b;
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->parentWidget(), dialog);
    EXPECT_TRUE(viewer->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    delete dialog;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(korv::shownHelpContext(), 0);
    korv::setHelpFile(QString());
}

// F1 in a window without a topic of its own (a message box) answers as the window
// it belongs to: that window's own key handling first, else its context; a window
// with a topic of its own keeps it. A message box stays on top while a window of
// the program does (it opens above it), and so does the viewer asked from it, else
// the viewer would open behind: of its own when the box belongs to the window on
// top, else lifted with the box, only while that window shows.
TEST(Help, AWindowWithoutATopicAnswersWithTheTopicOfItsOwner) {
    korv::test::TestEnv env;
    korv::setHelpFile(env.writeFile("KORVAID.HLP", "[63] Main\nThe main window.\n[12] Lines\nTwo lines.\n"
                                                   "[77] Tool\nA tool.\n[86] Options\nThe options.\n"));
    QWidget main;
    korv::setHelpContext(&main, 63);
    korv::installHelpKey(&main);
    main.show();
    // An ordinary tool window, shown before the one on top (shown after, it would
    // stay on top with it).
    QWidget tool(&main, Qt::Tool);
    korv::setHelpContext(&tool, 77);
    tool.show();
    OwnHelpWindow own(&main, Qt::Tool | Qt::WindowStaysOnTopHint);
    own.context = 12;
    own.show();

    struct Case {
        const char* name;
        QWidget* owner;
        int ownContext;  // the box's own context; 0: none
        int shown;
        bool onTop;  // the window on top shows, and so the box and the viewer are on top
    };
    const Case cases[] = {{"own key handling, on top", &own, 0, 12, true},
                          {"own key handling, a context of its own", &own, 86, 86, true},
                          {"a context only", &tool, 0, 77, false},
                          {"the main window", &main, 0, 63, false},
                          {"the main window, a window on top showing", &main, 0, 63, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        own.setVisible(c.onTop);
        QMessageBox box(QMessageBox::Information, "Lines", "No Intersection Found", QMessageBox::Ok, c.owner);
        if (c.ownContext)
            korv::setHelpContext(&box, c.ownContext);
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        EXPECT_EQ(pressF1InKeepingTheViewer(box.button(QMessageBox::Ok)), c.shown);
        QTextBrowser* viewer = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QTextBrowser*>(t); b && b->isVisible())
                viewer = b;
        ASSERT_TRUE(viewer);
        EXPECT_EQ(viewer->parentWidget(), &box);
        EXPECT_EQ(korv::staysOnTop(viewer), c.onTop);
        EXPECT_EQ(viewer->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.owner == &own);
    }
    korv::setHelpFile(QString());
}


// F1 in a file dialog (the Save dialog of the Communication window, asked while
// receiving) answers as the window it belongs to, though its file name field takes
// every key.
TEST(Help, F1InAFileDialogAnswersAsTheWindowItBelongsTo) {
    korv::test::TestEnv env;
    korv::setHelpFile(env.writeFile("KORVAID.HLP", "[50] Receive\nReceiving.\n[86] Options\nThe options.\n"));
    QWidget main;
    korv::installHelpKey(&main);
    main.show();
    OwnHelpWindow comm(&main, Qt::Window | Qt::WindowStaysOnTopHint);  // its topic in its own key handling
    comm.context = 50;
    QDialog options(&main);
    korv::setHelpContext(&options, 86);
    const struct {
        const char* name;
        QWidget* owner;
        int shown;
    } cases[] = {{"own key handling", &comm, 50}, {"a context only", &options, 86}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.owner->show();
        QFileDialog dialog(c.owner, "Save As");
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(dialog.windowHandle(), Qt::Key_F1);
        EXPECT_EQ(korv::shownHelpContext(), c.shown);
        for (QWidget* t : QApplication::topLevelWidgets())
            if (qobject_cast<QTextBrowser*>(t))
                t->close();
        dialog.close();
        c.owner->hide();
    }
    korv::setHelpFile(QString());
}

namespace {
// The help windows on the screen: the viewer and the keyword search.
struct HelpWindows {
    QTextBrowser* viewer = nullptr;
    QWidget* search = nullptr;
};

HelpWindows openHelpWindows() {
    korv::showHelp(86);
    korv::showHelpSearch();
    HelpWindows shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (auto* b = qobject_cast<QTextBrowser*>(w))
            shown.viewer = b;
        else if (w->objectName() == "HelpSearch")
            shown.search = w;
    }
    return shown;
}

void closeHelpWindows() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QTextBrowser*>(w) || w->objectName() == "HelpSearch")
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

enum class Stand { TopLeft, Middle, BottomRight };

// Moves a window so that its frame stands at a corner or in the middle of an area.
void standIn(QWidget* w, const QRect& area, Stand stand) {
    const QSize frame = w->frameGeometry().size();
    QPoint at = area.topLeft();
    if (stand == Stand::Middle)
        at = area.center() - QPoint(frame.width() / 2, frame.height() / 2);
    else if (stand == Stand::BottomRight)
        at = area.bottomRight() - QPoint(frame.width() - 1, frame.height() - 1);
    w->move(at);
}

const char* name(Stand s) {
    return s == Stand::TopLeft ? "top left" : s == Stand::Middle ? "middle" : "bottom right";
}

// A help file of one topic and a shown window to ask from.
void showAsking(QWidget& asking, QSize size, korv::test::TestEnv& env) {
    korv::setHelpFile(env.writeFile("KORVAID.HLP", "[86] Options\nThe options.\n"));
    asking.resize(size);
    asking.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&asking));
}
}  // namespace

// The help windows open beside the window asked from, at their size, with their
// frame wholly inside the screen, wherever that window stands: they never
// leave their place to the window manager, which may put them partly below the
// screen's edge.
TEST(Help, TheHelpWindowsOpenBesideTheAskingWindowInsideTheScreen) {
    korv::test::TestEnv env;
    QWidget asking;
    ASSERT_NO_FATAL_FAILURE(showAsking(asking, {240, 160}, env));
    const QRect avail = asking.screen()->availableGeometry();
    for (Stand stand : {Stand::TopLeft, Stand::Middle, Stand::BottomRight}) {
        SCOPED_TRACE(name(stand));
        standIn(&asking, avail, stand);
        asking.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&asking));
        const HelpWindows shown = openHelpWindows();
        ASSERT_TRUE(shown.viewer && shown.search);
        const std::pair<QWidget*, QSize> windows[] = {{shown.viewer, QSize(520, 420)}, {shown.search, QSize(380, 400)}};
        for (const auto& [w, size] : windows) {
            SCOPED_TRACE(w->windowTitle().toStdString());
            EXPECT_EQ(w->size(), size);
            const QRect frame = w->frameGeometry();
            EXPECT_TRUE(avail.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                               << frame.height();
            // Beside the asking window where the screen has the room for it.
            const QRect beside = asking.frameGeometry();
            if (std::max(beside.left() - avail.left(), avail.right() - beside.right()) >= frame.width()) {
                EXPECT_FALSE(frame.intersects(beside));
            }
        }
        closeHelpWindows();
    }
    korv::setHelpFile(QString());
}

// On both screens (and on one too small for them) the help windows keep their
// frame inside the screen, wherever the asking window stands; they shrink only
// where the screen is smaller than they are.
TEST(Help, TheHelpWindowsFitBothScreensWhereverTheAskingWindowStands) {
    korv::test::TestEnv env;
    QWidget asking;
    ASSERT_NO_FATAL_FAILURE(showAsking(asking, {300, 200}, env));
    asking.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&asking));
    const HelpWindows shown = openHelpWindows();
    ASSERT_TRUE(shown.viewer && shown.search);
    const std::pair<QWidget*, QSize> windows[] = {{shown.viewer, shown.viewer->size()},
                                                  {shown.search, shown.search->size()}};
    for (const QSize room : {korv::test::kRoom1x, korv::test::kRoom2x, QSize(400, 300)}) {
        const QRect screen(QPoint(0, 0), room + korv::kWindowFrameAllowance);
        for (Stand stand : {Stand::TopLeft, Stand::Middle, Stand::BottomRight}) {
            SCOPED_TRACE(std::to_string(room.width()) + "x" + std::to_string(room.height()) + " " + name(stand));
            standIn(&asking, screen, stand);
            for (const auto& [w, size] : windows) {
                SCOPED_TRACE(w->windowTitle().toStdString());
                w->resize(size);
                korv::placeHelpWindow(w, &asking, korv::roomIn(screen));
                const QSize want = size.boundedTo(room).expandedTo(korv::smallestClientSize(w));
                EXPECT_EQ(w->size(), want);
                if (want.width() > room.width() || want.height() > room.height())
                    continue;  // a window that cannot shrink to the room
                // The frame the window has, wholly on the screen.
                const QRect frame = w->frameGeometry();
                EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y();
            }
        }
    }
    closeHelpWindows();
    korv::setHelpFile(QString());
}
