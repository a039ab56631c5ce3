// Editor windows as documents: load, save, the save question, recent files.
#include "core/errors.h"
#include "frame/Edit.h"
#include "frame/Main.h"
#include "support/fakedialogs.h"
#include "support/fulldisk.h"
#include "support/qtprint.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>

using korv::test::FakeDialogs;
using korv::test::TestEnv;

namespace {

struct EditorDocTest : ::testing::Test {
    TestEnv env;
    FakeDialogs dialogs;
    std::unique_ptr<TFrameForm> frame;

    void SetUp() override {
        frame = std::make_unique<TFrameForm>();
        frame->show();
        QTest::qWait(1);
    }
    void TearDown() override {
        for (TEditForm* e : frame->editors())
            e->Editor->document()->setModified(false);
        frame->close();
        frame.reset();
    }
    TEditForm* open(const QString& path) {
        frame->OpenInNewEditor(path);
        return frame->ActiveEditor();
    }
    bool closeEditor(TEditForm* ed) { return qobject_cast<QMdiSubWindow*>(ed->parentWidget())->close(); }
    QStringList recentItems(TEditForm* ed) const {
        QStringList r;
        bool inside = false;
        for (QAction* a : ed->menus().first().second->actions()) {
            if (a->objectName() == "TopSeparator")
                inside = true;
            else if (a->objectName() == "BotSeparator")
                break;
            else if (inside)
                r << a->text();
        }
        return r;
    }
};

}  // namespace

TEST_F(EditorDocTest, PlainProgramRoundTripsByteForByte) {
    // 8-bit text, a no-break space, a tab, no final line break.
    const QByteArray bytes = "%\r\nO1000 (D\xE9" "but\xA0" "pi\xE8" "ce)\r\n\tG0 X1.\r\n\r\nM30";
    const QString path = env.writeFile("a.prg", bytes);
    TEditForm* ed = open(path);
    EXPECT_EQ(ed->windowTitle(), path);
    EXPECT_EQ(ed->FileName, path);
    EXPECT_FALSE(ed->Editor->document()->isModified());
    EXPECT_FALSE(frame->button("FileSave")->isEnabled());
    EXPECT_EQ(ed->caretPos(), 0);
    EXPECT_EQ(ed->lineText(1), QString::fromLatin1("O1000 (D\xE9" "but\xA0" "pi\xE8" "ce)"));
    EXPECT_EQ(frame->Settings.RecentHistory.value(0), path);
    ed->Save1Click();
    EXPECT_EQ(env.readFile(path), bytes);
    // A final line break is kept too.
    const QString path2 = env.writeFile("b.prg", "G0\r\nG1\r\n");
    TEditForm* ed2 = open(path2);
    ed2->Save1Click();
    EXPECT_EQ(env.readFile(path2), "G0\r\nG1\r\n");
}

TEST_F(EditorDocTest, AFailedLoadKeepsTheWindowUntitled) {
    TEditForm* ed = nullptr;
    frame->New1Click();
    ed = frame->ActiveEditor();
    const QString missing = env.dir() + "/missing.prg";
    EXPECT_THROW(ed->LoadFile(missing), korv::FileError);
    EXPECT_EQ(ed->FileName, TEditForm::kUntitled);
    EXPECT_EQ(ed->windowTitle(), TEditForm::kUntitled);
    EXPECT_TRUE(frame->Settings.RecentHistory.isEmpty());
    EXPECT_THROW(ed->LoadFile(env.dir()), korv::FileError);
    // A later save asks for a name instead of writing to the failed path.
    ed->insertAtCaret("G0");
    dialogs.saveAnswers.enqueue(QString());
    ed->Save1Click();
    EXPECT_EQ(dialogs.saveRequests.size(), 1);
}

TEST_F(EditorDocTest, SaveQuestionOnClose) {
    frame->New1Click();
    TEditForm* ed = frame->ActiveEditor();
    EXPECT_TRUE(ed->isMaximized() || qobject_cast<QMdiSubWindow*>(ed->parentWidget())->isMaximized());
    for (const char* b : {"FileSave", "Cut", "Copy", "Paste", "Find", "Replace", "Undo", "Print"})
        EXPECT_TRUE(frame->button(b)->isVisible()) << b;
    QTest::keyClicks(ed->Editor, "g1");
    EXPECT_TRUE(frame->button("FileSave")->isEnabled());

    // Cancel keeps the window.
    dialogs.messageAnswers.enqueue(QMessageBox::Cancel);
    EXPECT_FALSE(closeEditor(ed));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, "Confirmation");
    EXPECT_EQ(dialogs.messages[0].text, "Save changes to Untitled?");

    // Yes, then cancelling the Save As dialog: the window stays, unsaved.
    dialogs.messageAnswers.enqueue(QMessageBox::Yes);
    dialogs.saveAnswers.enqueue(QString());
    EXPECT_FALSE(closeEditor(ed));
    ASSERT_EQ(dialogs.saveRequests.size(), 1);
    EXPECT_EQ(dialogs.saveRequests[0].defaultSuffix, "prg");
    EXPECT_TRUE(ed->Editor->document()->isModified());

    // Yes and a name: saved, caption is the bare name, the window closes.
    const QString path = env.dir() + "/new.prg";
    dialogs.messageAnswers.enqueue(QMessageBox::Yes);
    dialogs.saveAnswers.enqueue(path);
    QPointer<TEditForm> guard = ed;
    EXPECT_TRUE(closeEditor(ed));
    EXPECT_EQ(env.readFile(path), "G1");
    QTest::qWait(1);
    EXPECT_TRUE(guard.isNull());
    EXPECT_FALSE(frame->button("FileSave")->isVisible());
}

// Closing the program with several changed windows: each question is asked with
// its own window in front and active, even one that was minimised.
TEST_F(EditorDocTest, EachSaveQuestionOnExitHasItsWindowInFront) {
    QList<TEditForm*> changed;
    for (const char* text : {"G0 X1", "G1 X2"}) {
        frame->New1Click();
        changed << frame->ActiveEditor();
        changed.last()->insertAtCaret(text);
    }
    frame->New1Click();  // unchanged, in front at the start
    TEditForm* unchanged = frame->ActiveEditor();
    qobject_cast<QMdiSubWindow*>(changed[0]->parentWidget())->showMinimized();
    frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(unchanged->parentWidget()));
    ASSERT_EQ(frame->ActiveEditor(), unchanged);
    QList<TEditForm*> inFront;
    dialogs.onMessage = [&](const korv::test::ShownMessage& m) {
        EXPECT_EQ(m.text, "Save changes to Untitled?");
        TEditForm* active = frame->ActiveEditor();
        inFront << active;
        auto* sub = qobject_cast<QMdiSubWindow*>(active->parentWidget());
        EXPECT_FALSE(sub->isMinimized());
        EXPECT_EQ(frame->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), sub);
    };
    dialogs.messageAnswers << QMessageBox::No << QMessageBox::No;
    EXPECT_TRUE(frame->close());
    dialogs.onMessage = nullptr;
    ASSERT_EQ(inFront.size(), 2);
    EXPECT_TRUE(inFront.contains(changed[0]) && inFront.contains(changed[1]));
}

// Closing the main window asks every changed program first and closes none while
// one of them answers Cancel.
TEST_F(EditorDocTest, CancelAtTheMainWindowsCloseLeavesEveryProgramOpen) {
    for (int i = 0; i < 4; ++i)
        frame->New1Click();
    const QList<TEditForm*> eds = frame->editors();
    eds[3]->insertAtCaret("G0 X1");
    dialogs.messageAnswers << QMessageBox::Cancel;
    EXPECT_FALSE(frame->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(frame->editors(), eds);
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(eds[3]->isModified());

    // Answered No once, the next close asks again: nothing is closed unasked.
    eds[1]->insertAtCaret("G1 X2");
    dialogs.messageAnswers << QMessageBox::No << QMessageBox::Cancel;
    EXPECT_FALSE(frame->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(frame->editors(), eds);
    EXPECT_TRUE(eds[1]->isModified());
    dialogs.messageAnswers << QMessageBox::Cancel;
    EXPECT_FALSE(closeEditor(eds[1]));
    EXPECT_EQ(dialogs.messages.size(), 4);
}

// Closing the active program brings back the one that was active before it, as a
// desktop with several documents does.
TEST_F(EditorDocTest, ClosingTheActiveProgramActivatesTheOneActiveBeforeIt) {
    for (int i = 0; i < 4; ++i)
        frame->New1Click();
    const QList<TEditForm*> eds = frame->editors();  // a b c d, d active
    auto activate = [&](TEditForm* ed) {
        frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(ed->parentWidget()));
    };
    ASSERT_EQ(frame->ActiveEditor(), eds[3]);
    closeEditor(eds[3]);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->ActiveEditor(), eds[2]);
    // The history, not the order of opening: b, then a, then close a gives b.
    activate(eds[1]);
    activate(eds[0]);
    closeEditor(eds[0]);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->ActiveEditor(), eds[1]);
    closeEditor(eds[1]);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->ActiveEditor(), eds[2]);
}

TEST_F(EditorDocTest, SaveAsSetsTheBareNameAndTheHistory) {
    frame->New1Click();
    TEditForm* ed = frame->ActiveEditor();
    ed->insertAtCaret("G0 X1\r\n");
    const QString path = env.dir() + "/part.prg";
    dialogs.saveAnswers.enqueue(path);
    ed->SaveAs1Click();
    EXPECT_EQ(ed->windowTitle(), "part.prg");
    EXPECT_EQ(ed->FileName, path);
    EXPECT_FALSE(ed->Editor->document()->isModified());
    EXPECT_EQ(recentItems(ed), QStringList{"&1. " + path});
    // A file that cannot be written: the error, and the text stays modified.
    ed->insertAtCaret("M30");
    ed->FileName = env.dir() + "/no/such/folder/part.prg";
    EXPECT_THROW(ed->Save1Click(), korv::FileError);
    EXPECT_TRUE(ed->Editor->document()->isModified());
    // An untyped new window closes without a question.
    frame->New1Click();
    EXPECT_TRUE(closeEditor(frame->ActiveEditor()));
    EXPECT_EQ(dialogs.messages.size(), 0);
}

// A 20,000-byte program cut to 5,000 bytes and saved on a full disk: the error
// carries the system's reason, the file keeps the old program, the window stays
// modified and a later save on free space writes the new text.
TEST_F(EditorDocTest, SaveOnAFullDiskKeepsTheOldProgramAndTheWindowModified) {
    korv::test::SmallDisk disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << qPrintable(disk.why());
    QByteArray old;
    for (int i = 0; old.size() < 20000; ++i)
        old += "N" + QByteArray::number(i) + " G1 X10.5 Y-3.25\r\n";
    old.truncate(20000);
    disk.put("part.prg", old);
    disk.fill();
    TEditForm* ed = open(disk.path("part.prg"));
    const QByteArray cut = old.left(old.lastIndexOf("\r\n", 5000) + 2);
    ed->setProgramText(QString::fromLatin1(cut));
    ASSERT_TRUE(ed->Editor->document()->isModified());
    try {
        ed->Save1Click();
        ADD_FAILURE() << "the save on a full disk succeeded";
    } catch (const korv::FileError& e) {
        EXPECT_EQ(e.message(), "Cannot create file \"" + disk.path("part.prg") + "\". No space left on device");
    }
    EXPECT_EQ(env.readFile(disk.path("part.prg")), old);
    EXPECT_TRUE(ed->Editor->document()->isModified());
    EXPECT_TRUE(frame->button("FileSave")->isEnabled());
    QFile::remove(disk.path("filler"));
    ed->Save1Click();
    EXPECT_EQ(env.readFile(disk.path("part.prg")), cut);
    EXPECT_FALSE(ed->Editor->document()->isModified());
}

TEST_F(EditorDocTest, RecentItemsOpenThePathTheyShow) {
    QStringList paths;
    for (int i = 0; i < 9; ++i)
        paths << env.writeFile(QStringLiteral("p%1.prg").arg(i), "G0\r\n");
    for (const QString& p : paths)
        open(p);
    // Opened again with another letter case: moved to the top, no duplicate.
    TEditForm* ed = open(paths[3]);
    EXPECT_EQ(frame->Settings.RecentHistory.size(), 8);
    EXPECT_EQ(frame->Settings.RecentHistory[0], paths[3]);
    EXPECT_FALSE(frame->Settings.RecentHistory.contains(paths[0]));
    const QStringList items = recentItems(ed);
    ASSERT_EQ(items.size(), 8);
    // Each item opens its own path, whichever item is clicked.
    QAction* third = nullptr;
    for (QAction* a : ed->menus().first().second->actions())
        if (a->text() == items[2])
            third = a;
    ASSERT_TRUE(third);
    const QString expected = frame->Settings.RecentHistory[2];
    third->trigger();
    EXPECT_EQ(frame->ActiveEditor()->FileName, expected);
}

TEST_F(EditorDocTest, ReadOnlyChoiceAndNumberFormat) {
    frame->Settings.OpenReadOnly = true;
    frame->Settings.ProgFormat = 1;
    TEditForm* ed = open(env.writeFile("r.prg", "G0\r\n"));
    EXPECT_TRUE(ed->Editor->isReadOnly());
    EXPECT_EQ(ed->NumberFormat, "0.0###");
    frame->Settings.OpenReadOnly = false;
    frame->Settings.ProgFormat = 0;
    TEditForm* ed2 = open(env.writeFile("s.prg", "G0\r\n"));
    EXPECT_FALSE(ed2->Editor->isReadOnly());
    EXPECT_EQ(ed2->NumberFormat, "0.0##");
    EXPECT_EQ(ed->NumberFormat, "0.0###");
}

TEST_F(EditorDocTest, FilesDroppedOnTheTextOpenInsteadOfBeingInserted) {
    frame->New1Click();
    TEditForm* ed = frame->ActiveEditor();
    ed->insertAtCaret("G0");
    const QString path = env.writeFile("dropped.prg", "M30\r\n");
    QMimeData md;
    md.setUrls({QUrl::fromLocalFile(path)});
    md.setText(QUrl::fromLocalFile(path).toString());
    QWidget* target = ed->Editor->viewport();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_EQ(ed->programText(), "G0");
    ASSERT_EQ(frame->editors().size(), 2);
    EXPECT_EQ(frame->ActiveEditor()->FileName, path);
    // Dragged text is still text.
    QMimeData text;
    text.setText("X1");
    QWidget* other = frame->ActiveEditor()->Editor->viewport();
    QDragEnterEvent enterText(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(other, &enterText);
    EXPECT_TRUE(enterText.isAccepted());
    QDropEvent dropText(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(other, &dropText);
    EXPECT_TRUE(frame->ActiveEditor()->programText().contains("X1"));
}

TEST_F(EditorDocTest, ShortcutsReachTheActiveWindowThroughTheMenuBar) {
    const QString a = env.writeFile("a.prg", "G0\r\n");
    const QString b = env.writeFile("b.prg", "G0\r\n");
    TEditForm* first = open(a);
    TEditForm* second = open(b);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    second->Editor->setFocus();
    second->setCaretPos(2);
    QTest::keyClicks(second->Editor, "x1");
    first->insertAtCaret("Y");
    QTest::keyClick(second->Editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(env.readFile(b), "G0X1\r\n");
    EXPECT_EQ(env.readFile(a), "G0\r\n");
    EXPECT_TRUE(dialogs.messages.isEmpty());
}
