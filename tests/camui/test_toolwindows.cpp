// The three tool windows of this library as desktop windows: F1 shows each one's
// own topic wherever the focus is, beside the main window's help key,
// they open active with the focus in their first field, and they fit a 1024x768
// screen and a 1920x1080 screen at 2x with every control reachable.
#include "platform/help.h"
#include "camui/ContourMill.h"
#include "camui/DxfOpen.h"
#include "camui/EngrUnit.h"
#include "camui/tools.h"
#include "platform/radiogroup.h"
#include "platform/toolhost.h"
#include "support/fakedialogs.h"
#include "support/fakeeditor.h"
#include "support/fakehost.h"
#include "support/screenroom.h"
#include "support/testenv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace korv;
using korv::test::FakeEditor;

namespace {

struct ToolWindowsTest : ::testing::Test {
    test::TestEnv env;
    test::FakeDialogs dialogs;
    test::FakeHost host;
    FakeEditor editor{QStringLiteral("G90 G0 X5 Y5\r\n")};

    void SetUp() override {
        registerCamTools();
        host.use(&editor);
        host.Settings.WMFDir = env.dir();
        host.Settings.DXFWindowPos = false;
        editor.setCaretPos(editor.programText().size());
    }
    void TearDown() override {
        for (QWidget* w : {static_cast<QWidget*>(DXFForm.data()), static_cast<QWidget*>(Engr.data()),
                           static_cast<QWidget*>(Pocket.data())})
            if (w)
                w->close();
        if (DXFForm)
            delete DXFForm.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget* open(const char* tool) {
        ToolRequest r;
        r.editor = &editor;
        r.startX = "5";
        r.startY = "5";
        r.startMode = "90";
        EXPECT_EQ(openTool(tool, r), 0);
        QWidget* w = nullptr;
        if (qstrcmp(tool, tools::DxfDrawing) == 0)
            w = DXFForm.data();
        else if (qstrcmp(tool, tools::Engraving) == 0)
            w = Engr.data();
        else
            w = Pocket.data();
        EXPECT_TRUE(w && QTest::qWaitForWindowExposed(w));
        return w;
    }
};

struct Tool {
    const char* name;
    int context;
};
const Tool kTools[] = {{tools::DxfDrawing, 52}, {tools::Engraving, 54}, {tools::RoughPocket, 79}};

// Every control that can be seen lies inside the window (controls of a scrolling
// panel are reached through it).
void expectReachable(QWidget* w) {
    w->layout()->activate();
    for (QWidget* c : w->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c) ||
                             qobject_cast<QComboBox*>(c) || qobject_cast<QPlainTextEdit*>(c) ||
                             qobject_cast<QScrollArea*>(c);
        if (!control || !c->isVisibleTo(w))
            continue;
        bool scrolled = false;
        for (QWidget* p = c->parentWidget(); p && p != w; p = p->parentWidget())
            scrolled = scrolled || qobject_cast<QScrollArea*>(p);
        if (scrolled)
            continue;
        const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
        EXPECT_TRUE(w->rect().contains(r)) << c->objectName().toStdString() << " at " << r.x() << "," << r.y()
                                           << " " << r.width() << "x" << r.height() << " in " << w->width() << "x"
                                           << w->height();
    }
}

}  // namespace

TEST_F(ToolWindowsTest, F1ShowsTheWindowsOwnTopicWhereverTheFocusIs) {
    // The program's help key, as the main window installs it: it must leave F1
    // to the tool window (its own topic), never show the main window's.
    host.MainWindow.show();
    korv::setHelpContext(&host.MainWindow, 63);
    korv::installHelpKey(&host.MainWindow);

    for (const Tool& t : kTools) {
        SCOPED_TRACE(t.name);
        host.helpContexts.clear();
        QWidget* w = open(t.name);
        ASSERT_TRUE(w);
        // On the field that has the focus, then on every other field.
        QList<QWidget*> targets{QApplication::focusWidget()};
        for (QLineEdit* e : w->findChildren<QLineEdit*>())
            if (e->isVisibleTo(w) && e->isEnabled())
                targets << e;
        for (QWidget* target : targets) {
            ASSERT_TRUE(target && w->isAncestorOf(target));
            target->setFocus();
            QTest::keyClick(target, Qt::Key_F1);
        }
        EXPECT_EQ(host.helpContexts, QList<int>(targets.size(), t.context));
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(korv::shownHelpContext(), 0);
    korv::setHelpContext(&host.MainWindow, 0);
    host.MainWindow.hide();
}

TEST_F(ToolWindowsTest, EachWindowOpensActiveWithTheFocusInItsFirstField) {
    QWidget other;  // the main window, active before
    other.show();
    other.activateWindow();
    struct Case {
        const char* tool;
        std::function<QWidget*()> first;
    };
    const Case cases[] = {
        {tools::DxfDrawing, [] { return static_cast<QWidget*>(DXFForm->Canvas); }},
        {tools::Engraving, [] { return static_cast<QWidget*>(Engr->Text); }},
        {tools::RoughPocket, [] { return static_cast<QWidget*>(Pocket->OutLine); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        QWidget* w = open(c.tool);
        ASSERT_TRUE(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_EQ(QApplication::focusWidget(), c.first());
        // Typed text reaches the field at once.
        if (auto* memo = qobject_cast<QPlainTextEdit*>(c.first())) {
            QTest::keyClicks(QApplication::focusWidget(), "ABC");
            EXPECT_EQ(memo->toPlainText(), "ABC");
        }
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        other.activateWindow();
    }
}

TEST_F(ToolWindowsTest, EveryWindowFitsBothScreensWithItsControlsReachable) {
    for (const QSize room : {test::kRoom1x, test::kRoom2x}) {
        SCOPED_TRACE(room.height());
        QWidget* dxf = open(tools::DxfDrawing);
        ASSERT_TRUE(dxf);
        EXPECT_TRUE(test::fitsRoom(dxf, room));
        expectReachable(dxf);
        dxf->close();

        QWidget* pocket = open(tools::RoughPocket);
        ASSERT_TRUE(pocket);
        Pocket->CheckBox1->setChecked(true);  // shows its hidden group too
        EXPECT_TRUE(test::fitsRoom(pocket, room));
        expectReachable(pocket);
        pocket->close();

        // Engraving in each style: the arc styles show more fields.
        QWidget* engr = open(tools::Engraving);
        ASSERT_TRUE(engr);
        for (int style : {0, 1, 2, 0}) {
            SCOPED_TRACE(style);
            Engr->RadioGroup2->item(style)->click();
            EXPECT_TRUE(test::fitsRoom(engr, room));
            expectReachable(engr);
            EXPECT_TRUE(Engr->BitBtn1->isVisibleTo(engr));
            EXPECT_TRUE(Engr->Edit11->isVisibleTo(engr));
        }
        engr->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
