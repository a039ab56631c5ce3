// The DXF Drawing window driven as a user would: opened from the editor's
// commands, a file read, blocks drawn, points snapped and picked into the editor.
#include "camui/DxfOpen.h"
#include "camui/tools.h"

#include "core/gcodetext.h"
#include "platform/application.h"
#include "platform/colorgrid.h"
#include "platform/screenfit.h"
#include "support/fakedialogs.h"
#include "support/fakeeditor.h"
#include "support/fakehost.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace korv;
using namespace korv::test;

namespace {

QString fixture(const char* name) {
    return QStringLiteral(KORV_TESTS_DIR "/cam/data/") +
           QLatin1String(name);
}

// Host, dialogs and an editor, with the DXF opener registered; the window is
// closed at the end.
struct DxfWindowTest : ::testing::Test {
    TestEnv env;
    FakeHost host;
    FakeDialogs dlg;
    FakeEditor editor{QStringLiteral("G1X10Y0\nX10Y10\nM30\n")};

    DxfWindowTest() {
        registerCamTools();
        host.use(&editor);
    }
    ~DxfWindowTest() override {
        if (DXFForm)
            delete DXFForm.data();
    }

    // A stored window rectangle of 700x500 at 30,40, in force or not.
    void storePlace(bool inForce) {
        host.Settings.DXFWindowPos = inForce;
        host.Settings.DXFLeft = 30;
        host.Settings.DXFTop = 40;
        host.Settings.DXFWidth = 700;
        host.Settings.DXFHeight = 500;
    }
    TDXFForm* open(int mode, const char* x = "0", const char* y = "0", const char* m = "90") {
        ToolRequest r;
        r.editor = &editor;
        r.mode = mode;
        if (mode == 1) {
            r.startX = QString::fromLatin1(x);
            r.startY = QString::fromLatin1(y);
            r.startMode = QString::fromLatin1(m);
        }
        EXPECT_EQ(openTool(tools::DxfDrawing, r), 0);
        TDXFForm* f = DXFForm;
        EXPECT_TRUE(f && f->isVisible());
        return f;
    }

    TDXFForm* openFile(const QString& path) {
        TDXFForm* f = open(0);
        dlg.openAnswers.enqueue({path});
        QTest::mouseClick(f->OpenBtn, Qt::LeftButton);
        return f;
    }

    // The pixel of a drawing point in the window's current view.
    static QPoint px(TDXFForm* f, double x, double y) { return {f->view().column(x), f->view().row(y)}; }
};

}  // namespace

TEST_F(DxfWindowTest, OneWindowWithTheSettingsReadAtCreationAndItsPlaceStoredAtClose) {
    host.Settings.DXFXInput = true;
    host.Settings.NewLineClick = true;
    host.Settings.DXFForegroundColor = 12;
    host.Settings.DXFBackgroundColor = 15;
    TDXFForm* f = open(0);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("DXF Drawing"));
    EXPECT_EQ(f->size(), QSize(771, 536));
    EXPECT_TRUE(f->CheckBox3->isChecked());
    EXPECT_FALSE(f->CheckBox4->isChecked());
    EXPECT_TRUE(f->CheckBox7->isChecked());
    EXPECT_EQ(f->ColorG->foregroundIndex(), 12);
    EXPECT_EQ(f->ColorG->backgroundIndex(), 15);
    EXPECT_FALSE(f->tracking());
    EXPECT_EQ(open(0), f);  // reused while open

    f->resize(800, 600);
    QPointer<TDXFForm> gone = f;
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());  // freed, not left hidden
    EXPECT_TRUE(DXFForm.isNull());
    EXPECT_EQ(host.Settings.DXFWidth, 800);
    EXPECT_EQ(host.Settings.DXFHeight, 600);

    // A new window takes the stored rectangle when asked to.
    host.Settings.DXFWindowPos = true;
    host.Settings.DXFWidth = 760;
    host.Settings.DXFHeight = 560;
    TDXFForm* g = open(0);
    EXPECT_NE(g, nullptr);
    EXPECT_EQ(g->size(), QSize(760, 560));
}

// The window keeps the place and size the user gave it when a drawing is loaded
// into it, whether it first showed at the stored rectangle or at its design size.
TEST_F(DxfWindowTest, LoadingADrawingKeepsTheWindowWhereItIs) {
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "stored place" : "design size");
        storePlace(stored);
        TDXFForm* f = open(0);
        if (stored)
            EXPECT_EQ(f->pos(), QPoint(30, 40));
        // Moved and resized by the user.
        f->resize(740, 500);
        moveFrameTo(f, QPoint(20, 70));
        for (const char* file : {"ezdxf_r12.dxf", "ezdxf_ac1027.dxf"}) {
            dlg.openAnswers.enqueue({fixture(file)});
            QTest::mouseClick(f->OpenBtn, Qt::LeftButton);
            QCoreApplication::processEvents();
            EXPECT_EQ(f->drawing().Entities.empty(), false) << file;
            EXPECT_EQ(f->pos(), QPoint(20, 70)) << file;
            EXPECT_EQ(f->size(), QSize(740, 500)) << file;
        }
        delete f;
    }
}

// Ticking and unticking OnTop changes only whether the window stays on top: it
// stays where the user put it, as large, and the keys stay on the box, whatever
// the stored place and the stored OnTop it was created with.
TEST_F(DxfWindowTest, OnTopKeepsTheWindowWhereItIsWithTheKeys) {
    for (const bool stored : {false, true}) {
        for (const bool startOnTop : {false, true}) {
            SCOPED_TRACE(std::string(stored ? "stored place" : "design size") +
                         (startOnTop ? ", on top at creation" : ""));
            storePlace(stored);
            host.Settings.DXFOnTop = startOnTop;
            TDXFForm* f = open(0);
            EXPECT_EQ(staysOnTop(f), startOnTop);
            f->resize(740, 520);
            moveFrameTo(f, QPoint(140, 110));
            QCoreApplication::processEvents();
            const QRect frame = f->frameGeometry();
            f->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(f));
            f->OnTop->setFocus();
            for (int click = 1; click <= 2; ++click) {
                QTest::keyClick(f->OnTop, Qt::Key_Space);
                QCoreApplication::processEvents();
                const bool onTop = startOnTop != (click == 1);
                EXPECT_EQ(f->OnTop->isChecked(), onTop);
                EXPECT_EQ(staysOnTop(f), onTop);
                EXPECT_TRUE(f->isVisible());
                EXPECT_EQ(f->frameGeometry(), frame);
                EXPECT_EQ(QApplication::focusWidget(), f->OnTop);
            }
            delete f;
        }
    }
}

TEST_F(DxfWindowTest, ReadingFilesAndKeepingTheDrawingWhenAFileIsBroken) {
    const QString path = fixture("ezdxf_ac1027.dxf");
    TDXFForm* f = openFile(path);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("DXF Drawing file ") + path);
    EXPECT_EQ(f->drawing().Entities.size(), 10u);
    EXPECT_EQ(f->ComboBox1->count(), 5);
    EXPECT_EQ(f->ComboBox1->itemText(0), QStringLiteral("Outline"));
    EXPECT_TRUE(f->CheckBox1->isChecked());
    EXPECT_TRUE(f->tracking());
    EXPECT_TRUE(dlg.messages.isEmpty());
    // The drawing is painted in the foreground colour.
    const QRgb fg = f->ColorG->foregroundColor().rgb();
    const QImage& img = f->image();
    int painted = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            painted += img.pixel(x, y) == fg;
    EXPECT_GT(painted, 100);

    // A broken file: a message, and the drawing and caption stay.
    TestEnv tmp;
    const QString broken = tmp.writeFile("broken.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n");
    dlg.openAnswers.enqueue({broken});
    QTest::mouseClick(f->OpenBtn, Qt::LeftButton);
    ASSERT_EQ(dlg.messages.size(), 1);
    EXPECT_EQ(dlg.messages[0].title, QStringLiteral("DXF Drawing"));
    EXPECT_TRUE(dlg.messages[0].text.contains(QLatin1String("incomplete")));
    EXPECT_EQ(f->drawing().Entities.size(), 10u);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("DXF Drawing file ") + path);
    EXPECT_TRUE(f->isVisible());

    // A number beyond a drawing: the message names its line.
    const QString far = tmp.writeFile("far.dxf", "0\nSECTION\n2\nENTITIES\n0\nPOINT\n10\n1e39\n20\n0\n0\nEOF\n");
    dlg.openAnswers.enqueue({far});
    QTest::mouseClick(f->OpenBtn, Qt::LeftButton);
    ASSERT_EQ(dlg.messages.size(), 2);
    EXPECT_TRUE(dlg.messages[1].text.startsWith(QLatin1String("Line 8 holds the number \"1e39\"")))
        << qPrintable(dlg.messages[1].text);
    EXPECT_EQ(f->drawing().Entities.size(), 10u);

    // Cancelled: nothing changes.
    dlg.openAnswers.enqueue({});
    QTest::mouseClick(f->OpenBtn, Qt::LeftButton);
    EXPECT_EQ(f->drawing().Entities.size(), 10u);
    EXPECT_EQ(dlg.openRequests.last().dir, host.Settings.DXFDir);

    // A file without drawing entities but complete: an empty drawing, no message.
    const QString empty = tmp.writeFile("empty.dxf", "0\nSECTION\n2\nHEADER\n\n0\nENDSEC\n0\nEOF\n");
    dlg.openAnswers.enqueue({empty});
    QTest::mouseClick(f->OpenBtn, Qt::LeftButton);
    EXPECT_EQ(dlg.messages.size(), 2);
    EXPECT_TRUE(f->drawing().Entities.empty());
    EXPECT_EQ(f->ComboBox1->count(), 0);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("DXF Drawing file ") + empty);
}

TEST_F(DxfWindowTest, SelectedBlocksAreDrawnAndTheSelectionCollapses) {
    editor.setSelection(0, editor.lineStart(2));  // "G1X10Y0", "X10Y10"
    TDXFForm* f = open(1);
    ASSERT_EQ(f->drawing().Entities.size(), 2u);
    EXPECT_EQ(f->drawing().Entities[1].Y2, 10);
    EXPECT_EQ(f->ComboBox1->itemText(0), QStringLiteral("01"));
    EXPECT_EQ(editor.selLength(), 0);
    EXPECT_EQ(editor.caretPos(), 0);
    EXPECT_TRUE(f->tracking());
    EXPECT_TRUE(dlg.messages.isEmpty());
    delete f;

    struct Case {
        const char* text;
        int selEnd;  // -1: to the end
        bool message;
    } cases[] = {
        {"G0X5\nG1X1\n", -1, true},  // "G Code out of Range"
        {"G1X5\n", 0, false},        // no selection
        {"\nG1X5\n", -1, false},     // a first line that is empty is no selection
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dlg.messages.clear();
        editor.setProgramText(QString::fromLatin1(c.text));
        editor.setSelection(0, c.selEnd < 0 ? int(editor.programText().size()) : c.selEnd);
        TDXFForm* g = open(1);
        EXPECT_TRUE(g->drawing().Entities.empty());
        EXPECT_FALSE(g->tracking());
        if (c.message) {
            ASSERT_EQ(dlg.messages.size(), 1);
            EXPECT_EQ(dlg.messages[0].text, QStringLiteral("G Code out of Range"));
            EXPECT_EQ(dlg.messages[0].title, QStringLiteral("DXF Form"));
        } else {
            EXPECT_TRUE(dlg.messages.isEmpty());
        }
        delete g;
    }
}

TEST_F(DxfWindowTest, SnappingAndPickingWriteIntoTheActiveEditor) {
    editor.setSelection(0, editor.lineStart(2));
    TDXFForm* f = open(1);
    f->CheckBox3->setChecked(true);
    f->CheckBox4->setChecked(true);
    f->CheckBox5->setChecked(true);
    editor.setCaretPos(int(editor.programText().size()));

    // "E" near the end of the first line: the cursor jumps there.
    QTest::mouseClick(f->EndSn, Qt::LeftButton);
    const QPoint end = px(f, 10, 0);
    QTest::mouseMove(f->Canvas, end + QPoint(-2, -1));
    EXPECT_TRUE(f->pointValid());
    EXPECT_EQ(f->point(), QPointF(10, 0));
    EXPECT_TRUE(f->crossDrawn());
    EXPECT_EQ(f->StatusPanels[3]->text(), QStringLiteral("X: 10.0"));
    EXPECT_EQ(f->StatusPanels[5]->text(), QStringLiteral("R: "));
    QTest::mouseClick(f->Canvas, Qt::LeftButton, {}, end + QPoint(-2, -1));
    ASSERT_EQ(editor.inserted.size(), 1);
    EXPECT_EQ(editor.inserted[0], QStringLiteral("X10.0Y0.0R0.0"));
    EXPECT_TRUE(f->CheckBox3->isChecked());
    EXPECT_TRUE(f->CheckBox4->isChecked());
    EXPECT_FALSE(f->CheckBox5->isChecked());
    EXPECT_FALSE(f->crossDrawn());

    // Far from every entity nothing snaps and a click inserts nothing.
    QTest::mouseMove(f->Canvas, QPoint(5, 5));
    EXPECT_FALSE(f->pointValid());
    QTest::mouseClick(f->Canvas, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(editor.inserted.size(), 1);

    // "S": the point under the mouse, in a new line; every box unchecked inserts nothing.
    QTest::mouseClick(f->NonSn, Qt::LeftButton);
    f->CheckBox7->setChecked(true);
    QTest::mouseMove(f->Canvas, QPoint(100, 60));
    const QString x = FormatCoordinate(f->view().xAt(100), "0.0##");
    const QString y = FormatCoordinate(f->view().yAt(60), "0.0##");
    QTest::mouseClick(f->Canvas, Qt::LeftButton, {}, QPoint(100, 60));
    ASSERT_EQ(editor.inserted.size(), 2);
    EXPECT_EQ(editor.inserted[1], "\r\nX" + x + "Y" + y);
    f->CheckBox3->setChecked(false);
    f->CheckBox4->setChecked(false);
    f->CheckBox7->setChecked(false);
    QTest::mouseMove(f->Canvas, QPoint(110, 60));
    QTest::mouseClick(f->Canvas, Qt::LeftButton, {}, QPoint(110, 60));
    EXPECT_EQ(editor.inserted.size(), 2);

    // A hidden layer no longer snaps.
    QTest::mouseClick(f->EndSn, Qt::LeftButton);
    f->CheckBox1->click();
    EXPECT_EQ(f->drawing().LayerVisible[0], 0);
    QTest::mouseMove(f->Canvas, end + QPoint(-2, -1));
    EXPECT_FALSE(f->pointValid());
}

TEST_F(DxfWindowTest, KeysChooseModesAndTypeIntoTheProgram) {
    editor.setSelection(0, editor.lineStart(2));
    TDXFForm* f = open(1);
    f->Canvas->setFocus();
    editor.setCaretPos(int(editor.programText().size()));

    QTest::keyClick(f->Canvas, 'v');  // before the first pick: no lock
    EXPECT_TRUE(f->SpeedButton7->isChecked());
    QTest::keyClick(f->Canvas, 'n');
    EXPECT_TRUE(f->NearSn->isChecked());
    const bool x = f->CheckBox3->isChecked();
    QTest::keyClick(f->Canvas, 'x');
    EXPECT_NE(f->CheckBox3->isChecked(), x);
    QTest::keyClicks(f->Canvas, "g1 z-2.5");
    QTest::keyClick(f->Canvas, Qt::Key_Return);
    EXPECT_EQ(editor.inserted.join(""), QStringLiteral("G1 Z-2.5\r\n"));
    QTest::keyClick(f->Canvas, Qt::Key_F1);
    EXPECT_EQ(host.helpContexts, QList<int>{52});

    // After a pick the locks can be taken.
    QTest::keyClick(f->Canvas, 's');
    f->CheckBox3->setChecked(true);
    QTest::mouseMove(f->Canvas, QPoint(50, 50));
    QTest::mouseClick(f->Canvas, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::keyClick(f->Canvas, 'v');
    EXPECT_TRUE(f->SpeedButton5->isChecked());
    QTest::mouseMove(f->Canvas, QPoint(90, 80));
    EXPECT_EQ(f->crossPx().x(), 50);  // X kept from the pick
    EXPECT_EQ(f->crossPx().y(), 80);
}

TEST_F(DxfWindowTest, ViewModesZoomPanAndViewAll) {
    editor.setSelection(0, editor.lineStart(2));
    TDXFForm* f = open(1);
    const float fitted = f->view().ViewSize;
    const float u = f->view().UnitsPerPixel;

    // Zoom window: the dragged rectangle's width fills the view; snapping is off.
    QTest::mouseClick(f->EndSn, Qt::LeftButton);
    QTest::mouseClick(f->ZoomBound, Qt::LeftButton);
    EXPECT_TRUE(f->NonSn->isChecked());
    QTest::mousePress(f->Canvas, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(f->Canvas, QPoint(200, 150));
    EXPECT_EQ(f->band(), QRect(QPoint(100, 100), QPoint(200, 150)));
    QTest::mouseRelease(f->Canvas, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_FLOAT_EQ(f->view().ViewSize, 100 * u);
    EXPECT_TRUE(f->band().isNull());

    // View All fits again and raises the mode buttons.
    QTest::mouseClick(f->ViewAllBtn, Qt::LeftButton);
    EXPECT_FLOAT_EQ(f->view().ViewSize, fitted);
    EXPECT_FALSE(f->ZoomBound->isChecked());

    // Scroll bars pan by 0.3 of the fitted size per step.
    const float ox = f->view().ViewOriginX;
    f->ScrollBar2->setValue(11);
    EXPECT_FLOAT_EQ(f->view().ViewOriginX, ox + 0.3f * fitted);

    // Mirror X turns the drawing over and fits it again.
    QTest::mouseClick(f->MirrorX, Qt::LeftButton);
    EXPECT_EQ(f->drawing().Entities[0].X2, -10);
    EXPECT_FALSE(f->MirrorX->isChecked());

    // New origin: the next click moves the drawing and inserts nothing.
    QTest::mouseClick(f->Origin, Qt::LeftButton);
    EXPECT_EQ(dlg.lastMessage(), QStringLiteral("Click On New Origin or Click Origin Button to Cancel"));
    EXPECT_EQ(dlg.messages.last().title, QStringLiteral("Set Origin"));
    QTest::mouseClick(f->EndSn, Qt::LeftButton);
    const QPoint end = px(f, -10, 10);
    QTest::mouseMove(f->Canvas, end + QPoint(1, 2));
    QTest::mouseClick(f->Canvas, Qt::LeftButton, {}, end + QPoint(1, 2));
    EXPECT_FALSE(f->Origin->isChecked());
    EXPECT_EQ(f->drawing().Entities[0].X1, 10);
    EXPECT_EQ(f->drawing().Entities[0].Y1, -10);
    EXPECT_EQ(f->drawing().Entities[1].X2, 0);
    EXPECT_EQ(f->drawing().Entities[1].Y2, 0);
    EXPECT_TRUE(editor.inserted.isEmpty());
}

TEST_F(DxfWindowTest, ShowToolSizesTheMarkerAndAnUnreadableSizeKeepsTheUsualOne) {
    editor.setSelection(0, editor.lineStart(2));
    TDXFForm* f = open(1);
    f->CheckBox2->click();
    EXPECT_TRUE(f->Edit1->isEnabled());
    EXPECT_TRUE(f->CheckBox6->isEnabled());
    f->Edit1->setText(QStringLiteral("1"));
    f->FormPaint();
    EXPECT_FLOAT_EQ(f->view().MarkerRadius, 1);
    f->Edit1->setText(QStringLiteral("-"));
    f->FormPaint();
    EXPECT_FLOAT_EQ(f->view().MarkerRadiusPx, 6);
    f->CheckBox2->click();
    EXPECT_EQ(f->Edit1->text(), QStringLiteral(".125"));
    EXPECT_FALSE(f->Edit1->isEnabled());
}

TEST_F(DxfWindowTest, ADrawingAtTheEdgeOfTheSingleRangeIsShownWithoutFailing) {
    TestEnv tmp;
    const QString path = tmp.writeFile("edge.dxf", "0\nSECTION\n2\nENTITIES\n"
                                                   "0\nPOINT\n10\n3.3e38\n20\n3.3e38\n"
                                                   "0\nPOINT\n10\n-3.3e38\n20\n-3.3e38\n0\nENDSEC\n0\nEOF\n");
    TDXFForm* f = openFile(path);
    ASSERT_EQ(f->drawing().Entities.size(), 2u);
    f->EndSn->click();
    QTest::mouseMove(f->Canvas, QPoint(40, 40));
    QTest::mouseMove(f->Canvas, QPoint(f->Canvas->width() - 5, 5));
    f->ViewAllBtn->click();
    f->ScrollBar2->setValue(20);
    f->ScrollBar1->setValue(1);
    f->ZoomButton->click();
    QTest::mousePress(f->Canvas, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(f->Canvas, QPoint(50, 400));
    QTest::mouseRelease(f->Canvas, Qt::LeftButton, {}, QPoint(50, 400));
    EXPECT_TRUE(dlg.messages.isEmpty()) << qPrintable(dlg.messages.isEmpty() ? QString() : dlg.messages[0].text);
    EXPECT_TRUE(host.errors.isEmpty());
}
