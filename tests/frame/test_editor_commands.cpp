// Editor window commands: status bar, typing, find and replace, Remove Empty
// Lines, printing, web pages, menu states, rich-text files, big files.
#include "core/errors.h"
#include "core/product.h"
#include "frame/CodeHlp.h"
#include "frame/Edit.h"
#include "pointsui/PointsCalc.h"
#include "pointsui/tools.h"
#include "frame/EditFind.h"
#include "frame/EditorTools.h"
#include "frame/Error.h"
#include "frame/EditLoad.h"
#include "frame/Main.h"
#include "platform/application.h"
#include "platform/help.h"
#include "support/fakedialogs.h"
#include "support/qtprint.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextBrowser>
#include <QWindow>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using korv::test::FakeDialogs;
using korv::test::TestEnv;

namespace {

// Print dialogs that send the job to a PDF file.
struct PdfDialogs : FakeDialogs {
    QString pdf;
    bool printDialog(QWidget* w, QPrinter& p) override {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return FakeDialogs::printDialog(w, p);
    }
};

struct EditorCmdTest : ::testing::Test {
    TestEnv env;
    PdfDialogs dialogs;
    std::unique_ptr<TFrameForm> frame;
    TEditForm* ed = nullptr;

    void SetUp() override {
        frame = std::make_unique<TFrameForm>();
        frame->show();
        QTest::qWait(1);
        frame->New1Click();
        ed = frame->ActiveEditor();
    }
    void TearDown() override {
        korv::setBackgroundLoadThreshold(2 * 1024 * 1024);
        for (TEditForm* e : frame->editors())
            e->Editor->document()->setModified(false);
        frame->close();
        frame.reset();
    }
    void set(const QString& text) { ed->setProgramText(text); }
    QString panel(int i) const { return frame->statusPanel(i)->text(); }

    // Find Next in the find dialog, with its options.
    void find(const QString& text, bool down = true, bool wholeWord = false, bool matchCase = false) {
        ed->Find1Click();
        TFindDialog* d = ed->FindDialog1;
        d->FindEdit->setText(text);
        (down ? d->Down : d->Up)->setChecked(true);
        d->WholeWord->setChecked(wholeWord);
        d->MatchCase->setChecked(matchCase);
        d->FindNext->click();
    }
    void replaceAll(const QString& what, const QString& with, bool wholeWord = false, bool matchCase = false) {
        ed->Replace1Click();
        TReplaceDialog* d = ed->ReplaceDialog1;
        d->FindEdit->setText(what);
        d->ReplaceEdit->setText(with);
        d->WholeWord->setChecked(wholeWord);
        d->MatchCase->setChecked(matchCase);
        d->ReplaceAllButton->click();
    }
};

}  // namespace

TEST_F(EditorCmdTest, StatusBarCountsLineBreaksAsTwoCharacters) {
    set("G0 X1\r\nG1 Y2");
    ed->setCaretPos(7);
    EXPECT_EQ(panel(0), "LnPos: 2: 1");
    EXPECT_EQ(panel(1), "Total: 2");
    EXPECT_EQ(panel(2), "Char#: 71");
    EXPECT_EQ(panel(3), "Char Position in File :8");
    ed->setCaretPos(5);  // on the line break
    EXPECT_EQ(panel(0), "LnPos: 1: 6");
    EXPECT_EQ(panel(2), "Char#: 13");
    ed->setCaretPos(12);  // the end of the text
    EXPECT_EQ(panel(0), "LnPos: 2: 6");
    EXPECT_EQ(panel(2), "Char#: 0");
    EXPECT_EQ(panel(3), "Char Position in File :13");
    set("G0\r\n\r\n");  // an empty last line is not counted
    EXPECT_EQ(panel(1), "Total: 2");
    set("");
    EXPECT_EQ(panel(0), "LnPos: 1: 1");
    EXPECT_EQ(panel(1), "Total: 0");
    EXPECT_EQ(panel(2), "Char#: 0");

    // Word wrap: screen lines, also of the paragraphs not shown yet.
    QStringList paragraphs;
    for (int i = 0; i < 200; ++i)
        paragraphs << "(" + QString(400, 'X') + ")";
    set(paragraphs.join("\r\n"));
    ed->Wordwrap1Click();
    const int total = panel(1).mid(7).toInt();
    EXPECT_GE(total, 400);
    ed->setCaretPos(ed->programText().size());
    EXPECT_TRUE(panel(0).startsWith(QStringLiteral("LnPos: %1: ").arg(total))) << panel(0).toStdString();
}

TEST_F(EditorCmdTest, TypedLettersBecomeUpperCaseOnly) {
    ed->Editor->setFocus();
    QTest::keyClicks(ed->Editor, "g01 x5.");
    EXPECT_EQ(ed->programText(), "G01 X5.");
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf16(u"\u00E9"));
    QApplication::sendEvent(ed->Editor, &e);
    EXPECT_EQ(ed->programText(), QString::fromUtf16(u"G01 X5.\u00E9"));
    // Pasted text and shortcuts are left alone.
    QApplication::clipboard()->setText("g02 y1");
    QTest::keyClick(ed->Editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ed->programText(), QString::fromUtf16(u"G01 X5.\u00E9g02 y1"));
    QTest::keyClick(ed->Editor, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(ed->selLength(), ed->programText().size());
    // Shift+Enter, as typed with capitals held, ends the line as Enter does.
    ed->setProgramText("");
    QTest::keyClicks(ed->Editor, "G0", Qt::ShiftModifier);
    QTest::keyClick(ed->Editor, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(ed->Editor, "X1");
    EXPECT_EQ(ed->programText(), "G0\r\nX1");
    EXPECT_EQ(ed->lineCount(), 2);
}

// Ctrl, Alt or Meta with a key that no menu or shortcut uses types nothing; the
// editing keys with modifiers still work.
TEST_F(EditorCmdTest, ModifiedKeysThatAreNoCommandTypeNothing) {
    ed->Editor->setFocus();
    QTest::keyClicks(ed->Editor, "g0 x1");
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } keys[] = {{Qt::Key_H, Qt::AltModifier},
                {Qt::Key_Q, Qt::AltModifier},
                {Qt::Key_Z, Qt::AltModifier},
                {Qt::Key_K, Qt::AltModifier},
                {Qt::Key_K, Qt::AltModifier | Qt::ShiftModifier},
                {Qt::Key_K, Qt::ControlModifier | Qt::AltModifier},
                {Qt::Key_Q, Qt::ControlModifier},
                {Qt::Key_Q, Qt::MetaModifier},
                {Qt::Key_5, Qt::AltModifier}};
    for (const auto& k : keys) {
        QTest::keyClick(ed->Editor, k.key, k.mods);
        EXPECT_EQ(ed->programText(), "G0 X1") << QKeySequence(k.key | k.mods).toString().toStdString();
    }
    QTest::keyClick(ed->Editor, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(ed->caretPos(), 3);
    QTest::keyClick(ed->Editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ed->programText(), "");
}

TEST_F(EditorCmdTest, FindDownAndUp) {
    set("G0 X1\r\nG1 X10\r\nM30");
    // Down: the text at the very end, with and without a selection.
    find("m30");
    EXPECT_EQ(ed->selStart(), 15);
    EXPECT_EQ(ed->selLength(), 3);
    ed->setSelection(14, 2);
    find("M30");
    EXPECT_EQ(ed->selStart(), 15);
    // Whole words: X1 does not stop in X10; case when asked.
    ed->setCaretPos(0);
    find("X1", true, true);
    EXPECT_EQ(ed->selStart(), 3);
    find("X1", true, true);
    EXPECT_TRUE(dialogs.messages.size() == 1);
    EXPECT_EQ(dialogs.messages[0].text, "End of Text");
    EXPECT_EQ(dialogs.messages[0].title, "Search");
    EXPECT_EQ(ed->selStart(), 3);  // the selection stays
    ed->setCaretPos(0);
    find("g1", true, false, true);
    EXPECT_EQ(dialogs.messages.size(), 2);

    // Up with the caret inside the third of three: the second, the first, the end.
    set("T1\r\nT1\r\nT1\r\n");
    ed->setCaretPos(9);
    find("T1", false);
    EXPECT_EQ(ed->selStart(), 4);
    find("T1", false);
    EXPECT_EQ(ed->selStart(), 0);
    find("T1", false);
    EXPECT_EQ(dialogs.messages.size(), 3);
    EXPECT_EQ(ed->selStart(), 0);

    // Up with whole words and case: X10 and x1 are passed over.
    set("X1 X10\r\nx1 X1 X10");
    ed->setCaretPos(ed->programText().size());
    find("X1", false, true, true);
    EXPECT_EQ(ed->selStart(), 11);
    find("X1", false, true, true);
    EXPECT_EQ(ed->selStart(), 0);
    EXPECT_EQ(dialogs.messages.size(), 3);
}

TEST_F(EditorCmdTest, ReplaceAndReplaceAll) {
    set("M3 S100\r\nM30");
    replaceAll("M3", "M4");
    EXPECT_EQ(ed->programText(), "M4 S100\r\nM40");
    set("M3 S100\r\nM30");
    replaceAll("M3", "M4", true);
    EXPECT_EQ(ed->programText(), "M4 S100\r\nM30");
    // A replacement that holds the search text ends.
    set("M3 M3\r\nm3");
    replaceAll("M3", "M33");
    EXPECT_EQ(ed->programText(), "M33 M33\r\nM33");
    ed->Editor->undo();
    EXPECT_EQ(ed->programText(), "M3 M3\r\nm3");
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // Replace: the selection whatever it holds; nothing without one.
    ed->ReplaceDialog1->ReplaceEdit->setText("X");
    ed->setCaretPos(1);
    ed->ReplaceDialog1->ReplaceButton->click();
    EXPECT_EQ(ed->programText(), "M3 M3\r\nm3");
    ed->setSelection(3, 2);
    ed->ReplaceDialog1->ReplaceButton->click();
    EXPECT_EQ(ed->programText(), "M3 X\r\nm3");
}

// Find and Replace take the keys, so they open above the windows of the program
// that stay on top (the Error Report, a help viewer asked from it, the Coordinates
// Calculator): shown anew, they stay on top as well and belong, for the window
// manager, to no window, which puts them above all of those; shown before and asked
// for again, they come on top. With none on top, and from the moment the windows on
// top have closed, they are dialogs of the main window.
TEST_F(EditorCmdTest, FindAndReplaceOpenAboveTheWindowsThatStayOnTop) {
    korv::registerPointsTools();
    korv::setHelpFile(env.writeFile("KORVAID.HLP", "[118] Error Report\nThe report.\n"));
    enum Other { None, ErrorReport, HelpFromTheReport, CoordinatesCalculator };
    struct Case {
        const char* what;
        Other other;
        bool shownBefore;  // the box was open before the window on top came
    };
    const Case cases[] = {
        {"the Error Report", ErrorReport, false},
        {"a help viewer asked from the Error Report", HelpFromTheReport, false},
        {"the Coordinates Calculator", CoordinatesCalculator, false},
        {"the Error Report, the box open before", ErrorReport, true},
        {"nothing on top", None, false},
    };
    const auto viewer = [] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (qobject_cast<QTextBrowser*>(t) && t->isVisible())
                return t;
        return static_cast<QWidget*>(nullptr);
    };
    for (const Case& c : cases) {
        for (const bool replace : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (replace ? ", Replace" : ", Find"));
            const auto ask = [&] { replace ? ed->Replace1Click() : ed->Find1Click(); };
            const auto box = [&]() -> QDialog* {
                return replace ? static_cast<QDialog*>(ed->ReplaceDialog1) : ed->FindDialog1;
            };
            if (c.shownBefore)
                ask();
            QList<QPointer<QWidget>> onTop;
            if (c.other == ErrorReport || c.other == HelpFromTheReport)
                onTop << korv::showErrorReport("Floating point division by zero", "G1 X1.2.3 Y0 F100", 1);
            if (c.other == HelpFromTheReport) {
                ASSERT_TRUE(QTest::qWaitForWindowActive(onTop.first()));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
                onTop << viewer();
                ASSERT_TRUE(onTop.last());
            }
            if (c.other == CoordinatesCalculator) {
                ed->PointsClick();
                onTop << korv::calcPointsWindow();
            }
            for (QWidget* w : onTop)
                ASSERT_TRUE(w && korv::staysOnTop(w));

            frame->activateWindow();
            ed->Editor->setFocus();
            ask();
            QDialog* d = box();
            ASSERT_TRUE(d && d->isVisible());
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));  // it has the keys
            EXPECT_EQ(korv::staysOnTop(d), c.other != None);
            if (!c.shownBefore) {
                EXPECT_EQ(d->windowHandle()->transientParent(), c.other != None ? nullptr : frame->windowHandle());
            }
            for (QWidget* w : onTop)
                EXPECT_TRUE(w && w->isVisible() && korv::staysOnTop(w));

            for (QWidget* w : onTop)
                if (w)
                    w->close();
            EXPECT_TRUE(d->isVisible());
            EXPECT_FALSE(korv::staysOnTop(d));
            EXPECT_EQ(d->windowHandle()->transientParent(), frame->windowHandle());
            d->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    korv::setHelpFile(QString());
}

// Typed as a user does: the search text, Tab, the replacement.
TEST_F(EditorCmdTest, TabGoesFromTheSearchTextToTheReplacement) {
    set("G81 Z-5\r\nZ-5");
    ed->Replace1Click();
    TReplaceDialog* d = ed->ReplaceDialog1;
    QApplication::setActiveWindow(d);
    d->FindEdit->setFocus();
    QTest::keyClicks(d->FindEdit, "Z-5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d->ReplaceEdit);
    QTest::keyClicks(QApplication::focusWidget(), "Z-6");
    d->ReplaceAllButton->click();
    EXPECT_EQ(ed->programText(), "G81 Z-6\r\nZ-6");
}

TEST_F(EditorCmdTest, RemoveEmptyLinesKeepsBlankLines) {
    set("G0\r\n\r\n\r\n\r\nG1\r\n  \r\n\r\nM30\r\n\r\n");
    ed->setCaretPos(10);
    ed->RemoveEmptyLines1Click();
    EXPECT_EQ(ed->programText(), "G0\r\nG1\r\n  \r\nM30\r\n");
    EXPECT_EQ(ed->caretPos(), 0);
    EXPECT_FALSE(ed->ProgressBar1->isVisible());
    EXPECT_EQ(panel(1), "Total: 4");
    EXPECT_TRUE(frame->button("FileSave")->isEnabled());
}

TEST_F(EditorCmdTest, PrintWritesAPdfNamedAfterTheFile) {
    const QString path = env.writeFile("job.prg", "G0 X1\r\nM30\r\n");
    frame->OpenInNewEditor(path);
    dialogs.pdf = env.dir() + "/out.pdf";
    frame->ActiveEditor()->Print1Click();
    EXPECT_EQ(dialogs.printDialogs, 1);
    const QByteArray pdf = env.readFile(dialogs.pdf);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    // The title is written as UTF-16 (big-endian, with its mark) in the document information.
    QByteArray title = "/Title (\xFE\xFF";
    for (QChar ch : path) {
        title += char(ch.unicode() >> 8);
        title += char(ch.unicode() & 0xFF);
    }
    title += ')';
    EXPECT_TRUE(pdf.contains(title));
    // Cancelled: nothing printed.
    dialogs.printAccept = false;
    dialogs.pdf = env.dir() + "/none.pdf";
    frame->ActiveEditor()->Print1Click();
    EXPECT_FALSE(QFile::exists(dialogs.pdf));
}

TEST_F(EditorCmdTest, WebPagesAndFailures) {
    ed->KorvaneonWEB1Click();
    ed->HowToonWEB1Click();
    EXPECT_EQ(dialogs.urls, (QList<QUrl>{QUrl(korv::product::kHomePage), QUrl(korv::product::kHowToPage)}));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    dialogs.urlResult = false;
    ed->HowToonWEB1Click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, "Could not create process");
}

TEST_F(EditorCmdTest, MenuAndButtonStatesFollowTheSelection) {
    set("G0 X1");
    ed->setCaretPos(2);
    QApplication::clipboard()->clear();
    ed->Edit1Click();
    ed->Tools1Click();
    for (const char* n : {"Cut1", "Copy1", "Delete1", "Paste1", "TransferToDXFWindow1", "Reverse1"})
        EXPECT_FALSE(ed->menuItem(n)->isEnabled()) << n;
    EXPECT_FALSE(frame->button("Cut")->isEnabled());
    EXPECT_FALSE(frame->button("Reverse")->isEnabled());
    EXPECT_TRUE(ed->menuItem("Undo1")->isEnabled());
    EXPECT_FALSE(ed->menuItem("Contour1")->isEnabled());
    QApplication::clipboard()->setText("x");
    ed->setSelection(0, 2);
    ed->Edit1Click();
    ed->Tools1Click();
    for (const char* n : {"Cut1", "Copy1", "Delete1", "Paste1", "TransferToDXFWindow1", "Reverse1"})
        EXPECT_TRUE(ed->menuItem(n)->isEnabled()) << n;
    for (const char* b : {"Cut", "Copy", "SendDXF", "Reverse", "Paste"})
        EXPECT_TRUE(frame->button(b)->isEnabled()) << b;
    // Delete acts on the selection.
    ed->Delete1Click();
    EXPECT_EQ(ed->programText(), " X1");
    // Alignment goes to the paragraphs of the selection; Font to the selection.
    ed->setSelection(0, 2);
    ed->menuItem("Center1")->trigger();
    EXPECT_TRUE(ed->menuItem("Center1")->isChecked());
    EXPECT_FALSE(ed->menuItem("Left1")->isChecked());
    EXPECT_EQ(ed->Editor->document()->firstBlock().blockFormat().alignment(), Qt::AlignHCenter);
    ed->Editor->viewport()->grab();  // painted centred
    const QTextLine line = ed->Editor->document()->firstBlock().layout()->lineAt(0);
    EXPECT_NEAR(line.x() * 2 + line.naturalTextWidth(), ed->Editor->viewport()->width(), 2.0);
    dialogs.fontAnswers.enqueue({QFont("Serif", 17), QColor(Qt::red)});
    ed->Font1Click();
    QTextCursor c(ed->Editor->document());
    c.setPosition(1);
    EXPECT_EQ(c.charFormat().fontPointSize(), 17);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(Qt::red));
    c.setPosition(3);
    EXPECT_NE(c.charFormat().fontPointSize(), 17);
    EXPECT_FALSE(ed->TextBeingSet);
    // Word wrap toggles with its check mark.
    ed->Wordwrap1Click();
    EXPECT_TRUE(ed->menuItem("Wordwrap1")->isChecked());
    EXPECT_NE(ed->Editor->lineWrapMode(), QPlainTextEdit::NoWrap);
}

// The Edit and Tools menus set their items when they open; an item's key acts on
// the selection of the moment it is pressed, whatever the menu found when it last
// opened (F8 after Select All, Ctrl+D after selecting, nothing once the selection
// is gone).
TEST_F(EditorCmdTest, MenuKeysActOnTheSelectionWhateverTheMenusLastOpeningFound) {
    int drawn = 0;
    korv::registerToolOpener(korv::tools::DxfDrawing, [&](const korv::ToolRequest& r) {
        EXPECT_EQ(r.mode, 1);
        ++drawn;
        return 0;
    });
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    ed->Editor->setFocus();
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        void (TEditForm::*opening)();
        bool selectedAtOpening, selectedAtKey;
    };
    const Case cases[] = {
        {"F8 after Select All", Qt::Key_F8, Qt::NoModifier, &TEditForm::Tools1Click, false, true},
        {"F8 with the selection gone", Qt::Key_F8, Qt::NoModifier, &TEditForm::Tools1Click, true, false},
        {"Ctrl+D after selecting", Qt::Key_D, Qt::ControlModifier, &TEditForm::Edit1Click, false, true},
        {"Ctrl+D with the selection gone", Qt::Key_D, Qt::ControlModifier, &TEditForm::Edit1Click, true, false},
    };
    for (const Case& c : cases) {
        set("G0 X1\r\nG1 Y2\r\n");
        auto select = [&](bool selected) {
            if (selected)
                QTest::keyClick(ed->Editor, Qt::Key_A, Qt::ControlModifier);
            else
                ed->setCaretPos(ed->programText().size());
        };
        select(c.selectedAtOpening);
        (ed->*c.opening)();
        select(c.selectedAtKey);
        const int drawnBefore = drawn;
        QTest::keyClick(ed->Editor, c.key, c.mods);
        const bool acted = c.key == Qt::Key_F8 ? drawn == drawnBefore + 1 : ed->programText().isEmpty();
        EXPECT_EQ(acted, c.selectedAtKey) << c.what;
        EXPECT_LE(drawn, drawnBefore + 1) << c.what;
    }
    korv::registerEditorTools();
}

// A menu item's key belongs to the menu: where the item is disabled, the key does
// nothing, never the text control's own binding for it (Ctrl+D deletes the next
// character under X11). Every menu key of the window, typed with its item disabled
// (no selection, nothing to paste or undo, the other items disabled by hand).
TEST_F(EditorCmdTest, AMenuKeyWhoseItemIsDisabledLeavesTheProgramAsItWas) {
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QApplication::clipboard()->clear();
    QList<QAction*> items;
    for (const auto& m : ed->menus())
        for (QAction* a : m.second->findChildren<QAction*>())
            if (!a->shortcut().isEmpty())
                items << a;
    ASSERT_TRUE(ed->menuItem("Delete1")->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_D));
    for (QAction* a : items) {
        const QString key = a->shortcut().toString();
        set("G1 X10 Y10 F100");
        ed->Editor->document()->clearUndoRedoStacks();
        ed->setModified(false);
        ed->setCaretPos(11);  // before "F"
        ed->Editor->setFocus();
        for (QAction* b : items)
            b->setEnabled(false);
        int triggered = 0;
        QObject::connect(a, &QAction::triggered, frame.get(), [&] { ++triggered; });
        QTest::keyClick(ed->Editor, a->shortcut()[0].key(), a->shortcut()[0].keyboardModifiers());
        QObject::disconnect(a, &QAction::triggered, frame.get(), nullptr);
        EXPECT_EQ(triggered, 0) << key.toStdString();
        EXPECT_FALSE(a->isEnabled()) << key.toStdString();
        EXPECT_EQ(ed->programText(), "G1 X10 Y10 F100") << key.toStdString();
        EXPECT_FALSE(ed->isModified()) << key.toStdString();
        EXPECT_EQ(ed->caretPos(), 11) << key.toStdString();
        EXPECT_EQ(ed->selLength(), 0) << key.toStdString();
    }
    for (QAction* a : items)
        a->setEnabled(true);
}

// With nothing on the clipboard (after a login, or once the program that copied has
// exited) a paste inserts nothing and the program goes on, whichever way it comes.
TEST_F(EditorCmdTest, PasteWithNothingOnTheClipboardPastesNothing) {
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    struct Case {
        const char* what;
        std::function<void()> paste;
    };
    const Case cases[] = {
        {"Ctrl+V", [&] { QTest::keyClick(ed->Editor, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [&] { QTest::keyClick(ed->Editor, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"middle button",
         [&] {
             const QPoint at = ed->Editor->cursorRect().center();
             QTest::mouseClick(ed->Editor->viewport(), Qt::MiddleButton, Qt::NoModifier, at);
         }},
        {"Paste item", [&] { ed->Paste1Click(); }},
    };
    for (const Case& c : cases) {
        set("G1 X10 Y10 F100");
        ed->setModified(false);
        ed->setCaretPos(3);
        ed->Editor->setFocus();
        // What the window system's clipboard gives when nothing owns it: a content
        // that offers no format.
        QApplication::clipboard()->setMimeData(new QMimeData, QClipboard::Clipboard);
        QApplication::clipboard()->setMimeData(new QMimeData, QClipboard::Selection);
        c.paste();
        EXPECT_EQ(ed->programText(), "G1 X10 Y10 F100") << c.what;
        EXPECT_FALSE(ed->isModified()) << c.what;
    }
}

TEST_F(EditorCmdTest, MenuBarMergesTheEditorMenusAndGeometryIsACommand) {
    QStringList titles;
    QAction* geometry = nullptr;
    for (QAction* a : frame->menuBar()->actions()) {
        titles << a->text();
        if (a->text() == "Geometry")
            geometry = a;
    }
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&Character", "Geometry", "&MacroCycles", "Tools", "SpeedCode",
                                   "&Window", "Help"}));
    // A command on the bar: no menu to pass over, a click runs it.
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->menu(), nullptr);

    // It opens the calculator, one at a time.
    korv::registerPointsTools();
    geometry->trigger();
    QPointer<TCalcPoints> calc = korv::calcPointsWindow();
    ASSERT_TRUE(calc);
    geometry->trigger();
    EXPECT_EQ(korv::calcPointsWindow(), calc.data());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    calc->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(calc.isNull());
    korv::registerToolOpener(korv::tools::CoordinatesCalculator, {});
}

TEST_F(EditorCmdTest, GCodeHelpFollowsTheCharacterBeforeTheCaret) {
    ASSERT_TRUE(GcodeHelpForm);
    frame->Settings.ShowGCodeHlp = true;
    ed->Editor->setFocus();
    QTest::keyClicks(ed->Editor, "X1 g");
    EXPECT_TRUE(GcodeHelpForm->isVisible());
    QTest::keyClicks(ed->Editor, "1");
    EXPECT_FALSE(GcodeHelpForm->isVisible());
}

TEST_F(EditorCmdTest, RichTextFilesByContentAndExtension) {
    // A .prg holding RTF opens formatted and is saved as plain text.
    const QString prg = env.writeFile("rich.prg", "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}"
                                                  "G0 {\\cf1\\b X1}\\par M30\\par}");
    frame->OpenInNewEditor(prg);
    TEditForm* a = frame->ActiveEditor();
    EXPECT_EQ(a->programText(), "G0 X1\r\nM30\r\n");
    QTextCursor c(a->Editor->document());
    c.setPosition(4);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    a->Save1Click();
    EXPECT_EQ(env.readFile(prg), "G0 X1\r\nM30\r\n");
    // A .rtf holding plain text is saved as RTF, and reads back the same.
    const QString rtf = env.writeFile("plain.RTF", "G0 X1\r\nM30\r\n");
    frame->OpenInNewEditor(rtf);
    TEditForm* b = frame->ActiveEditor();
    EXPECT_EQ(b->programText(), "G0 X1\r\nM30\r\n");
    b->Save1Click();
    EXPECT_TRUE(env.readFile(rtf).startsWith("{\\rtf"));
    frame->OpenInNewEditor(rtf);
    EXPECT_EQ(frame->ActiveEditor()->programText(), "G0 X1\r\nM30\r\n");
    // Broken RTF: a clear message, the window untouched, the file unchanged.
    const QByteArray broken = "{\\rtf1 G0 X1\\par {\\b M30\\par}";
    const QString bad = env.writeFile("broken.prg", broken);
    set("N1");
    EXPECT_THROW(ed->LoadFile(bad), korv::FileError);
    EXPECT_EQ(ed->FileName, TEditForm::kUntitled);
    EXPECT_EQ(ed->programText(), "N1");
    EXPECT_FALSE(ed->Editor->isReadOnly());
    EXPECT_EQ(env.readFile(bad), broken);
}

TEST_F(EditorCmdTest, BigReplacementsGoInAsAFileIsOpened) {
    // A small replacement is one undo step.
    set("N1\r\nN2");
    ed->setSelection(0, 2);
    ed->insertAtCaret("X5");
    EXPECT_EQ(ed->programText(), "X5\r\nN2");
    ed->Editor->undo();
    EXPECT_EQ(ed->programText(), "N1\r\nN2");

    // A big one goes in piece by piece, the windows painting; the undo history
    // starts again and the text is modified.
    korv::setBackgroundLoadThreshold(1024);
    QString big;
    for (int i = 0; i < 5000; ++i)
        big += QStringLiteral("N%1G1X%2\r\n").arg(i).arg(i % 97);
    ed->Editor->document()->setModified(false);
    ed->setProgramText(big);
    EXPECT_EQ(ed->lineCount(), 5000);
    EXPECT_EQ(ed->programText(), big);
    EXPECT_EQ(ed->caretPos(), 0);
    EXPECT_TRUE(ed->Editor->document()->isModified());
    EXPECT_FALSE(ed->Editor->document()->isUndoAvailable());
    EXPECT_FALSE(ed->Editor->isReadOnly());
    EXPECT_TRUE(frame->button("FileSave")->isEnabled());
    EXPECT_EQ(panel(0), "LnPos: 1: 1");

    // A big text in place of a selection: the lines around it stay.
    ed->setSelection(ed->lineStart(1), ed->lineStart(4999) - ed->lineStart(1));
    ed->insertAtCaret(big);
    EXPECT_EQ(ed->lineCount(), 5000 + 2);
    EXPECT_EQ(ed->lineText(0), "N0G1X0");
    EXPECT_EQ(ed->lineText(1), "N0G1X0");
    EXPECT_EQ(ed->lineText(5000), "N4999G1X52");
    EXPECT_EQ(ed->lineText(5001), "N4999G1X52");
}

// Every paragraph mark and line break of an RTF file is a line break, the last ones
// too: the same lines open as from the plain file.
TEST_F(EditorCmdTest, RichTextOpensWithTheLinesOfThePlainFile) {
    const struct {
        const char* rtf;
        const char* plain;
        QStringList lines;
    } cases[] = {
        {"{\\rtf1\\ansi a\\line\n\\line\n}", "a\r\n\r\n", {"a", ""}},
        {"{\\rtf1\\ansi a\\par\\par}", "a\r\n\r\n", {"a", ""}},
        {"{\\rtf1\\ansi a\\par}", "a\r\n", {"a"}},
        {"{\\rtf1\\ansi a\\par b}", "a\r\nb", {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        frame->OpenInNewEditor(env.writeFile("case.rtf", c.rtf));
        TEditForm* rich = frame->ActiveEditor();
        EXPECT_EQ(rich->lines(), c.lines);
        EXPECT_EQ(rich->programText(), c.plain);
        frame->OpenInNewEditor(env.writeFile("case.prg", c.plain));
        EXPECT_EQ(frame->ActiveEditor()->lines(), c.lines);
        // Saved as RTF and opened again, the lines stay.
        rich->Save1Click();
        TEditForm* again = frame->createEditor();
        again->LoadFile(env.dir() + "/case.rtf");
        EXPECT_EQ(again->lines(), c.lines);
    }
}

TEST_F(EditorCmdTest, BigFilesLoadInPiecesWithProgress) {
    korv::setBackgroundLoadThreshold(1024);
    QByteArray bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += "N" + QByteArray::number(i) + " G1 X" + QByteArray::number(i % 97) + "\r\n";
    const QString path = env.writeFile("big.prg", bytes);
    frame->OpenInNewEditor(path);
    TEditForm* b = frame->ActiveEditor();
    EXPECT_EQ(b->lineCount(), 20000);
    EXPECT_EQ(b->lineText(19999), "N19999 G1 X17");
    EXPECT_FALSE(b->Editor->document()->isModified());
    EXPECT_FALSE(b->Editor->document()->isUndoAvailable());
    EXPECT_EQ(panel(0), "LnPos: 1: 1");
    b->Save1Click();
    EXPECT_EQ(env.readFile(path), bytes);
    // The same for a big RTF file, read in the background.
    const QString rtfPath = env.writeFile("big.rtf", "{\\rtf1 " + QByteArray(bytes).replace("\r\n", "\\par\r\n") + "}");
    frame->OpenInNewEditor(rtfPath);
    EXPECT_EQ(frame->ActiveEditor()->lineCount(), 20000);
}
