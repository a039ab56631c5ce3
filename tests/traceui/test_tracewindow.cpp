// The Trace window and its two dialogs, driven offscreen on a fake editor and a
// fake tool host (no main window).
#include "platform/application.h"
#include "platform/colorgrid.h"
#include "platform/colors.h"
#include "platform/errorhandler.h"
#include "platform/panelbar.h"
#include "platform/screenfit.h"
#include "platform/toolhost.h"
#include "support/fakedialogs.h"
#include "support/fakeeditor.h"
#include "support/fakehost.h"
#include "support/testenv.h"
#include "traceui/GCodeSetUp.h"
#include "traceui/TraceViewSetUp.h"
#include "traceui/Unit1.h"
#include "traceui/tools.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QToolButton>
#include <QScreen>
#include <gtest/gtest.h>
#include <memory>

using korv::test::FakeDialogs;
using korv::test::FakeEditor;
using korv::test::FakeHost;
using korv::test::TestEnv;

namespace {

struct TraceWindowTest : ::testing::Test {
    TestEnv env;
    FakeDialogs dialogs;
    FakeHost host;
    korv::AppSettings& settings = host.Settings;
    QPointer<TTrace1> trace;

    void SetUp() override {
        korv::registerTraceTools();
        settings.RapidFeed = "1000";
        settings.RadError = "0.01";
        settings.FastTrace = true;
        settings.ShowRapid = true;
        settings.TraceForegroundColor = 10;  // lime
        settings.TraceBackroundColor = 0;    // black
        settings.MachINIDir = env.dir();
    }
    void TearDown() override {
        delete trace.data();
    }
    // Opens a Trace on a program, as the editor's Trace command does, and shows it.
    TTrace1* open(const QStringList& program) {
        trace = new TTrace1;
        trace->setProgram(program);
        trace->show();
        QTest::qWait(1);
        return trace;
    }
    void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Counts pixels of a colour in the drawing.
    int pixels(const QColor& c) const {
        const QImage& img = trace->image();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y) == c;
        return n;
    }
    // The Error Report asked for last, or nullptr.
    const korv::test::ReportedError* report() const { return host.errors.isEmpty() ? nullptr : &host.errors.last(); }
};

}  // namespace

TEST_F(TraceWindowTest, CreationFallsBackOnBadStoredValuesAndCloseGivesEverythingBack) {
    settings.RapidFeed = "";
    settings.RadError = "abc";
    settings.ViewIni = QStringList{"1", "0", "0", "0", "-", "0", "-23", "0"};
    settings.TraceStartView = 4;  // the last saved view
    const int depth = korv::errorHandlerDepth();
    open({"G0 X1"});
    EXPECT_FLOAT_EQ(trace->Engine.RapidFeedValue, 5000);
    EXPECT_FLOAT_EQ(trace->Engine.RadiusTolerance, 0.01f);
    EXPECT_EQ(trace->ViewChoice->currentIndex(), 1);
    EXPECT_EQ(trace->ViewChoice->currentText(), "X-Z   View");
    // The window takes the grid's design background, not the stored one (black).
    EXPECT_EQ(trace->palette().color(QPalette::Window), korv::gridColor(15));
    EXPECT_EQ(trace->TraceColor->backgroundColor(), korv::gridColor(0));
    EXPECT_FALSE(host.MainEnabled);
    EXPECT_EQ(korv::errorHandlerDepth(), depth + 1);
    EXPECT_EQ(report(), nullptr);
    // View All has put a readable view in place of the bad size.
    EXPECT_EQ(settings.ViewIni[4], "1.32");

    trace->ViewChoice->setCurrentIndex(3);
    trace->move(40, 30);
    click(trace->BitBtn1);
    EXPECT_TRUE(host.MainEnabled);
    EXPECT_EQ(korv::errorHandlerDepth(), depth);
    EXPECT_EQ(settings.ViewIni[0], "3");
    EXPECT_EQ(settings.TraceLeft, trace->x());
    EXPECT_EQ(settings.TraceWidth, trace->width());
    EXPECT_EQ(trace->Engine.DisplayList.count(), 0);
}

TEST_F(TraceWindowTest, ShowRunsViewAllAndFastTraceDisablesTheStepOptions) {
    open({"G0 X0 Y0", "M30"});
    const QStringList& ini = settings.ViewIni;
    EXPECT_EQ(ini[1], "-0.66");
    EXPECT_EQ(ini[3], "-0.12");
    EXPECT_EQ(ini[4], "1.32");
    EXPECT_NEAR(ini[2].toDouble(), -0.66 * double(trace->aspect()), 0.001);
    for (QWidget* w : std::initializer_list<QWidget*>{trace->SingleBlock, trace->SkipBlock, trace->OptStop,
                                                      trace->ListProgram})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    trace->FTrace->setChecked(false);
    EXPECT_TRUE(trace->SingleBlock->isEnabled());
    EXPECT_TRUE(trace->ListProgram->isEnabled());
}

TEST_F(TraceWindowTest, FastTraceDrawsShowsAndComesBack) {
    open({"G1 X10 Y5 F100", "G0 X0 Y0", "M30"});
    const QColor lime = korv::gridColor(10);
    // So far the drawing holds the axis tripod in the pen colour and nothing else.
    const int before = pixels(lime);
    EXPECT_GT(before, 0);
    const QImage tripod = trace->image();
    trace->DrawAxes();
    EXPECT_EQ(trace->image(), tripod);
    click(trace->StartTrace);
    EXPECT_EQ(trace->Engine.DisplayList.count(), 2);
    EXPECT_EQ(trace->BlockIndex(), 2);  // halted at M30
    EXPECT_GT(pixels(lime), before + 50);  // the cut, solid and two pixels wide
    EXPECT_EQ(trace->TraceXValue->text(), "0.0");
    EXPECT_TRUE(trace->StatusBar2->panelText(2).startsWith("Estimated  Running Time: 0h 0m "));
    EXPECT_TRUE(trace->traceEnabled());
    EXPECT_TRUE(trace->ViewChoice->isEnabled());
    EXPECT_TRUE(trace->StopTrace->isChecked());

    // A redraw replays the same drawing.
    const QImage drawn = trace->image();
    trace->FormPaint();
    EXPECT_EQ(trace->image(), drawn);

    // Reset empties the list and the picture at once: the tripod stays.
    click(trace->ReSetProgram);
    EXPECT_EQ(trace->Engine.DisplayList.count(), 0);
    EXPECT_EQ(trace->image(), tripod);
    EXPECT_TRUE(trace->ReSetProgram->isChecked());
}

TEST_F(TraceWindowTest, TimerRunStepsOneBlockPerTickAndListsTheProgram) {
    settings.FastTrace = false;
    open({"G1 X1 F100", "X2", "X3 M0", "X4", "X5", "X6"});
    click(trace->ListProgram);
    EXPECT_TRUE(trace->ProgramLineLabels[0]->isVisible());
    EXPECT_EQ(trace->ProgramLineLabels[0]->text(), "G1 X1 F100");
    click(trace->StartTrace);
    EXPECT_TRUE(trace->Timer1->isActive());
    EXPECT_FALSE(trace->ViewSetup->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !trace->Timer1->isActive(); }, 5000));
    // M0 paused after its block; the set-up controls stay off.
    EXPECT_EQ(trace->BlockIndex(), 3);
    EXPECT_FLOAT_EQ(trace->Engine.CurrentX, 3);
    EXPECT_FALSE(trace->ViewSetup->isEnabled());
    EXPECT_EQ(trace->ProgramLineLabels[0]->text(), "X3 M0");  // listed before its step
    click(trace->StartTrace);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !trace->Timer1->isActive(); }, 5000));
    EXPECT_EQ(trace->BlockIndex(), 6);
    EXPECT_TRUE(trace->ViewSetup->isEnabled());
    EXPECT_EQ(trace->ProgramLineLabels[4]->text(), "");
}

TEST_F(TraceWindowTest, AnErrorReportsTheLineAndClosesTheTrace) {
    struct Case {
        QStringList program;
        QString message;
        QString line;
    };
    const Case cases[] = {
        // Met by the run: the line at BlockIndex.
        {{"G0 X1", "G1 X5 F1-0", "X3"}, "Program Error :'1-0' is not a valid floating point value", "G1 X5 F1-0"},
        // Met by View All when the window shows: the line View All was reading.
        {{"G0 X1", "Y2", "G1.5 X3"}, "Program Error :'1.5' is not a valid integer value", "G1.5 X3"},
        // A feed of 0.
        {{"G1 X5 F0"}, "Program Error :Floating point division by zero", "G1 X5 F0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        open(c.program);
        if (trace->isVisible())
            click(trace->StartTrace);
        ASSERT_TRUE(QTest::qWaitFor([&] { return report() != nullptr; }, 2000));
        EXPECT_EQ("Program Error :" + report()->message, c.message);
        EXPECT_EQ(report()->lineText, c.line);
        EXPECT_EQ(report()->lineIndex, c.program.indexOf(c.line));
        EXPECT_TRUE(trace->isClosed());
        EXPECT_FALSE(trace->isVisible());
        EXPECT_TRUE(host.MainEnabled);
        host.errors.clear();
        delete trace.data();
    }
}

TEST_F(TraceWindowTest, ImpossibleArcIsShownInABoxTitledTrace) {
    open({"G0 X0 Y0", "G2 X10 Y0 R4", "X20"});
    click(trace->StartTrace);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, "Trace");
    EXPECT_EQ(dialogs.messages[0].text, "Program Error in: G2 X10 Y0 R4?");
    // The line is selected in the editor, without an Error Report.
    ASSERT_EQ(host.selectedLines.size(), 1);
    EXPECT_EQ(host.selectedLines[0].lineText, "G2 X10 Y0 R4");
    EXPECT_EQ(host.selectedLines[0].lineIndex, 1);
    EXPECT_TRUE(host.errors.isEmpty());
    EXPECT_TRUE(trace->isClosed());
    EXPECT_TRUE(host.MainEnabled);
}

TEST_F(TraceWindowTest, ViewChoiceSwitchesTheModeButtons) {
    open({"G1 X10 Y10 Z-5 F100"});
    click(trace->ZoomButton);
    EXPECT_EQ(trace->mode(), TTrace1::Mode::Zoom);
    struct Case {
        int view;
        bool zoomBound, rotate;
    };
    for (const Case& c : {Case{3, false, true}, Case{2, true, false}, Case{0, true, false}}) {
        trace->ViewChoice->setCurrentIndex(c.view);
        EXPECT_EQ(settings.ViewIni[0], QString::number(c.view));
        EXPECT_EQ(trace->ZoomBound->isEnabled(), c.zoomBound);
        EXPECT_EQ(trace->RotateButton->isEnabled(), c.rotate);
        EXPECT_EQ(trace->mode(), TTrace1::Mode::None);
        EXPECT_FALSE(trace->ZoomButton->isChecked());
    }
}

// Every speed button shows a drawn picture (sharp at twice the size, so not a
// small bitmap with a text), keeps its tooltip, shows no text, and no two look alike.
TEST_F(TraceWindowTest, EverySpeedButtonHasItsOwnSharpPicture) {
    open({"G1 X10 Y10 Z-5 F100"});
    const QList<QToolButton*> buttons = trace->findChildren<QToolButton*>();
    for (QToolButton* named : {trace->ZoomBound, trace->ZoomButton, trace->MoveButton, trace->RotateButton,
                               trace->ViewAllBtn, trace->StartTrace, trace->StopTrace, trace->ReSetProgram})
        ASSERT_TRUE(buttons.contains(named)) << named->objectName().toStdString();
    QList<QImage> pictures;
    for (QToolButton* b : buttons) {
        SCOPED_TRACE(b->objectName().toStdString());
        ASSERT_FALSE(b->icon().isNull());
        EXPECT_TRUE(b->text().isEmpty());
        EXPECT_FALSE(b->toolTip().isEmpty());
        const QPixmap sharp = b->icon().pixmap(b->iconSize(), 2.0);
        EXPECT_EQ(sharp.size(), b->iconSize() * 2);
        EXPECT_LE(b->iconSize().width(), b->width());
        const QImage picture = b->icon().pixmap(b->iconSize()).toImage();
        for (int i = 0; i < pictures.size(); ++i)
            EXPECT_NE(picture, pictures[i]) << "looks like button " << buttons[i]->objectName().toStdString();
        pictures << picture;
    }
}

TEST_F(TraceWindowTest, MouseZoomMoveAndRectangleReachViewIni) {
    open({"G1 X10 Y10 F100"});
    const QRect r = trace->drawRect();
    const QPoint mid = r.center();
    // Pointer position in the X-Y view, empty in Iso.
    trace->FormMouseMove(QPoint(0, r.bottom() + 1));
    EXPECT_EQ(trace->StatusBar2->panelText(0), "X: " + settings.ViewIni[1]);
    EXPECT_EQ(trace->StatusBar2->panelText(1), "Y: " + settings.ViewIni[2]);

    const double size0 = settings.ViewIni[4].toDouble();
    click(trace->ZoomButton);
    trace->FormMouseDown(mid, Qt::LeftButton);
    trace->FormMouseMove(mid - QPoint(0, 10));  // up: zoom in
    EXPECT_LT(double(trace->view().size), size0);
    EXPECT_EQ(settings.ViewIni[4].toDouble(), size0);  // not stored while dragging
    trace->FormMouseMove(mid - QPoint(0, 100000));
    trace->FormMouseUp(mid, Qt::LeftButton);
    EXPECT_EQ(settings.ViewIni[4], "0.2");

    click(trace->MoveButton);
    const QString cornerX = settings.ViewIni[1];
    trace->FormMouseDown(mid, Qt::LeftButton);
    trace->FormMouseMove(mid + QPoint(50, 0));
    trace->FormMouseUp(mid + QPoint(50, 0), Qt::LeftButton);
    EXPECT_LT(settings.ViewIni[1].toDouble(), cornerX.toDouble());

    click(trace->ViewAllBtn);
    click(trace->ZoomBound);
    trace->FormMouseDown(QPoint(10, r.bottom() - 10), Qt::LeftButton);
    trace->FormMouseMove(QPoint(10 + r.width() / 2, r.bottom() - 60));
    EXPECT_FALSE(trace->rubberBand().isNull());
    const double u = trace->geometry().unitsPerPixel;
    trace->FormMouseUp(QPoint(10 + r.width() / 2, r.bottom() - 60), Qt::LeftButton);
    EXPECT_TRUE(trace->rubberBand().isNull());
    EXPECT_NEAR(settings.ViewIni[4].toDouble(), u * (r.width() / 2), 0.001);

    // Rotation in the Iso view stores the angles.
    trace->ViewChoice->setCurrentIndex(3);
    click(trace->RotateButton);
    trace->FormMouseDown(mid, Qt::LeftButton);
    trace->FormMouseMove(mid + QPoint(-80, 0));  // 80 pixels left: 10 degrees about Z
    trace->FormMouseUp(mid, Qt::LeftButton);
    EXPECT_EQ(settings.ViewIni[5], "10.0");
    trace->FormMouseMove(mid);
    EXPECT_EQ(trace->StatusBar2->panelText(0), "");
}

TEST_F(TraceWindowTest, ViewSetUpChecksOnOkAndRedrawsTheTrace) {
    open({"G1 X10 Y10 F100"});
    // The fields show the view of the last redraw in the general format.
    settings.ViewIni = QStringList{"0", "10.000", "-0.660", "0.2", "0.200", "0", "0", "0"};
    trace->FormPaint();
    click(trace->ViewSetup);
    ASSERT_TRUE(ViewSetUp);
    TViewSetUp* d = ViewSetUp;
    EXPECT_FALSE(trace->traceEnabled());
    EXPECT_TRUE(d->isEnabled());
    EXPECT_FALSE(d->ZRotation->isVisibleTo(d));
    EXPECT_EQ(d->XCorner->text(), "10");
    EXPECT_EQ(d->YCorner->text(), "-0.66");
    EXPECT_EQ(d->ZCorner->text(), "0.2");
    EXPECT_EQ(d->XRange->text(), "0.2");
    const QStringList rotations = settings.ViewIni.mid(5);

    for (const char* bad : {"0", "-", "", "-2"}) {
        d->XRange->setText(QLatin1String(bad));
        click(d->OkBtn);
        EXPECT_TRUE(d->isVisible()) << bad;
        EXPECT_EQ(dialogs.messages.last().title, "View Set UP");
    }
    d->XCorner->setText("-5");
    d->XRange->setText("20");
    click(d->OkBtn);
    EXPECT_FALSE(ViewSetUp && ViewSetUp->isVisible());
    EXPECT_EQ(settings.ViewIni[1], "-5");
    EXPECT_EQ(settings.ViewIni[4], "20");
    EXPECT_EQ(settings.ViewIni.mid(5), rotations);
    EXPECT_TRUE(trace->traceEnabled());
    EXPECT_DOUBLE_EQ(double(trace->view().size), 20);  // redrawn from ViewIni

    // In the Iso view the rotations show and OK writes them; Cancel writes nothing.
    trace->ViewChoice->setCurrentIndex(3);
    click(trace->ViewSetup);
    d = ViewSetUp;
    EXPECT_TRUE(d->ZRotation->isVisibleTo(d));
    d->ZRotation->setText("45");
    d->XRotation->setText("x");
    click(d->OkBtn);
    EXPECT_TRUE(d->isVisible());
    d->XRotation->setText("10");
    const QString rotY = d->YRotation->text();
    click(d->OkBtn);
    EXPECT_EQ(settings.ViewIni.mid(5), (QStringList{"45", rotY, "10"}));
    click(trace->ViewSetup);
    ViewSetUp->XRange->setText("7");
    click(ViewSetUp->CancelBtn);
    EXPECT_EQ(settings.ViewIni[4], "20");
    EXPECT_TRUE(trace->traceEnabled());
}

TEST_F(TraceWindowTest, GCodeSetsLoadSaveAndDelete) {
    env.writeFile("mill.ini", "TAPPING=84\r\nSpot Drilling=81\r\n");
    settings.GCodeList = QStringList{"1", "Default", "Mill"};
    open({"G0 X1"});
    EXPECT_EQ(trace->GCodeList, (QStringList{"TAPPING=84", "Spot Drilling=81"}));  // found in any case

    click(trace->GCodeSetBtn);
    ASSERT_TRUE(GCodeSet);
    TGCodeSet* d = GCodeSet;
    EXPECT_FALSE(trace->traceEnabled());
    EXPECT_EQ(d->GCodeFile->currentText(), "Mill");
    EXPECT_EQ(d->Tapping->text(), "84");
    EXPECT_EQ(d->SpotDr->text(), "81");
    EXPECT_EQ(d->Bore1->text(), "");

    // A new name is saved and added; a name that differs in case adds nothing.
    d->GCodeFile->setEditText("Lathe");
    d->Bore1->setText("85");
    click(d->Button1);
    EXPECT_TRUE(env.readFile(env.dir() + "/Lathe.Ini").contains("Boring 1=85\r\n"));
    EXPECT_EQ(d->GCodeFile->count(), 3);
    d->GCodeFile->setEditText("MILL");
    EXPECT_EQ(d->Bore1->text(), "");  // typing a name with a file loads it
    click(d->Button1);
    EXPECT_EQ(d->GCodeFile->count(), 3);
    EXPECT_TRUE(QFileInfo::exists(env.dir() + "/mill.ini"));
    EXPECT_FALSE(QFileInfo::exists(env.dir() + "/MILL.Ini"));

    // Names of the machine folder's own files and paths are refused.
    for (const char* bad : {"Macros", "../x", ""}) {
        d->GCodeFile->setEditText(QLatin1String(bad));
        const qsizetype n = dialogs.messages.size();
        click(d->Button1);
        click(d->Button3);
        EXPECT_EQ(dialogs.messages.size(), n + 2) << bad;
        EXPECT_EQ(dialogs.messages.last().title, "G Functions Set Up");
    }

    // Delete removes the file and the entry, selects the first and keeps the fields.
    d->GCodeFile->setCurrentIndex(2);
    EXPECT_EQ(d->GCodeFile->currentText(), "Lathe");
    click(d->Button3);
    EXPECT_FALSE(QFileInfo::exists(env.dir() + "/Lathe.Ini"));
    EXPECT_EQ(d->GCodeFile->count(), 2);
    EXPECT_EQ(d->GCodeFile->currentText(), "Default");
    EXPECT_EQ(d->Bore1->text(), "85");

    // Closing with a typed, unsaved name keeps the index the list had.
    d->GCodeFile->setEditText("Unsaved");
    click(d->BitBtn2);
    EXPECT_EQ(settings.GCodeList, (QStringList{"1", "Default", "Mill"}));
    EXPECT_TRUE(trace->traceEnabled());
}

// The Trace runs modally and stays on top: its two set-up dialogs, asked with its
// buttons, take the user's clicks and keys, delivered by the window system (Qt drops
// those of a window that a modal window blocks), and close alone, with their close
// button or with Escape, giving the Trace back. While one is open the Trace is off: a
// click on it leaves the keys with the dialog, and keys typed into it go nowhere
// (Escape there closed the Trace and the dialog with it).
TEST_F(TraceWindowTest, TheSetUpDialogsOfTheModalTraceTakeTheUsersInput) {
    enum Close { CloseButton, Escape };
    struct Case {
        const char* what;
        QPushButton* TTrace1::*button;
        Close close;
    };
    const Case cases[] = {{"G Functions Set Up, its close button", &TTrace1::GCodeSetBtn, CloseButton},
                          {"G Functions Set Up, Escape", &TTrace1::GCodeSetBtn, Escape},
                          {"View Set UP, its Cancel button", &TTrace1::ViewSetup, CloseButton},
                          {"View Set UP, Escape", &TTrace1::ViewSetup, Escape}};
    // Clicks a widget through the window system, at its middle.
    const auto clickAt = [](QWidget* w) {
        QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()));
    };
    // Whether a window has the keys, once the window system's activations are done.
    const auto hasTheKeys = [](QWidget* w) {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        return QGuiApplication::focusWindow() == w->windowHandle();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trace = new TTrace1;
        trace->setProgram({"G0 X1"});
        trace->setWindowModality(Qt::ApplicationModal);  // as its opener runs it
        trace->show();
        trace->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(trace));
        clickAt(trace->*c.button);
        const bool gcodes = c.button == &TTrace1::GCodeSetBtn;
        QDialog* d = gcodes ? static_cast<QDialog*>(GCodeSet) : ViewSetUp;
        ASSERT_TRUE(d && d->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        QLineEdit* field = gcodes ? GCodeSet->SpotDr : ViewSetUp->XCorner;
        field->clear();
        clickAt(field);
        QTest::keyClick(d->windowHandle(), Qt::Key_Home);  // the masked field's cursor stands where clicked
        QTest::keyClick(d->windowHandle(), Qt::Key_7);
        EXPECT_EQ(field->text().trimmed(), "7");

        // A click on the Trace's greyed button of the other dialog: the window manager
        // activates the Trace.
        clickAt(gcodes ? trace->ViewSetup : trace->GCodeSetBtn);
        trace->windowHandle()->requestActivate();
        EXPECT_TRUE(hasTheKeys(d));
        QTest::keyClick(trace->windowHandle(), Qt::Key_Escape);
        EXPECT_TRUE(trace->isVisible());
        ASSERT_TRUE(d->isVisible());
        QTest::keyClick(d->windowHandle(), Qt::Key_8);
        EXPECT_EQ(field->text().trimmed(), "78");

        const QPointer<QDialog> dialog = d;
        if (c.close == Escape)
            QTest::keyClick(d->windowHandle(), Qt::Key_Escape);
        else
            clickAt(gcodes ? GCodeSet->BitBtn2 : ViewSetUp->CancelBtn);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
        ASSERT_TRUE(trace);
        EXPECT_TRUE(trace->isVisible());
        EXPECT_TRUE(trace->traceEnabled());
        if (!gcodes)  // View Set UP gives the Trace the keys; else the window manager does
            EXPECT_TRUE(hasTheKeys(trace));
        delete trace.data();
    }
}

TEST_F(TraceWindowTest, ClosingTheTraceClosesItsDialogsAndKeepsTheSetList) {
    settings.GCodeList = QStringList{"0", "Default"};
    open({"G0 X1"});
    click(trace->GCodeSetBtn);
    QPointer<TGCodeSet> d = GCodeSet.data();
    d->GCodeFile->setEditText("Lathe");
    click(d->Button1);
    // The Trace closes while the dialog is open (an error, or its close box).
    trace->close();
    EXPECT_TRUE(d.isNull() || !d->isVisible());
    EXPECT_EQ(settings.GCodeList, (QStringList{"1", "Default", "Lathe"}));
    EXPECT_TRUE(host.MainEnabled);
}

TEST_F(TraceWindowTest, FailedSaveIsReportedByTheDialog) {
    settings.MachINIDir = env.dir() + "/missing";
    open({"G0 X1"});
    click(trace->GCodeSetBtn);
    TGCodeSet* d = GCodeSet;
    d->GCodeFile->setEditText("Mill");
    click(d->Button1);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().startsWith("Cannot create file"));
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(trace->isClosed());
    EXPECT_EQ(d->GCodeFile->count(), 1);
}

// The opener of the table runs the Trace modally on the editor's lines; the
// command line's mode starts it at once and keeps the stored rectangle.
TEST_F(TraceWindowTest, OpenerRunsTheEditorsProgramModally) {
    FakeEditor ed("G0 X1\r\nG1 X5 F100\r\n", "0.0###");
    host.use(&ed);
    settings.TraceLeft = 7;
    bool checked = false;
    dialogs.onModal = [&](QDialog* d) {
        auto* t = qobject_cast<TTrace1*>(d);
        EXPECT_TRUE(t != nullptr);
        EXPECT_EQ(t, Trace1.data());
        EXPECT_EQ(t->Tag, TTrace1::emTraceAndQuit);
        EXPECT_EQ(t->Engine.Lines, (QStringList{"G0 X1", "G1 X5 F100"}));
        EXPECT_EQ(t->Engine.NumberFormat, "0.0###");  // the editor's
        EXPECT_FALSE(host.MainEnabled);
        t->show();
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(t, &activate);
        EXPECT_TRUE(t->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(t->BlockIndex(), 2);  // started by itself
        t->close();
        checked = true;
        return 0;
    };
    korv::ToolRequest r;
    r.editor = &ed;
    r.mode = TTrace1::emTraceAndQuit;
    EXPECT_EQ(korv::openTool(QString::fromLatin1(korv::tools::Trace), r), 0);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(Trace1.isNull());
    EXPECT_TRUE(host.MainEnabled);
    EXPECT_EQ(settings.TraceLeft, 7);  // a command-line trace keeps no rectangle
}

// The Trace belongs to the main window for the window manager, but not as it opens
// above a window that stays on top (a help viewer asked from the Coordinates
// Calculator): the window manager would put a window of the main window right above
// the main window's family, under the viewer. It stays on top of its own either way
// and belongs to the main window again once it is closed.
TEST_F(TraceWindowTest, TheTraceOpensAboveAWindowOnTopAndBelongsToTheMainWindowAgain) {
    FakeEditor ed("G0 X1\r\nG1 X5 F100\r\n", "0.0###");
    host.use(&ed);
    host.MainWindow.show();
    for (const bool windowOnTop : {true, false}) {
        SCOPED_TRACE(windowOnTop ? "a help viewer on top showing" : "none on top");
        QWidget viewer(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
        viewer.setVisible(windowOnTop);
        QPointer<QWindow> ownerShown, ownerClosed;
        bool onTop = false;
        dialogs.onModal = [&](QDialog* d) {
            d->setWindowModality(Qt::ApplicationModal);  // as a modal run shows it
            d->show();
            ownerShown = d->windowHandle()->transientParent();
            onTop = korv::staysOnTop(d);
            d->close();
            ownerClosed = d->windowHandle()->transientParent();
            return 0;
        };
        korv::ToolRequest r;
        r.editor = &ed;
        EXPECT_EQ(korv::openTool(QString::fromLatin1(korv::tools::Trace), r), 0);
        EXPECT_EQ(ownerShown, windowOnTop ? nullptr : host.MainWindow.windowHandle());
        EXPECT_TRUE(onTop);
        EXPECT_EQ(ownerClosed, host.MainWindow.windowHandle());
    }
}

// A command-line trace is fitted when shown and maximised afterwards: it fits again
// at its final size. A trace the user opened keeps its view when resized.
TEST_F(TraceWindowTest, CommandLineTraceFitsAgainAtItsFinalSize) {
    for (bool commandLine : {true, false}) {
        SCOPED_TRACE(commandLine ? "command line" : "editor");
        trace = new TTrace1;
        if (commandLine)
            trace->Tag = TTrace1::emTraceAndQuit;
        trace->setProgram({"G0 X0 Y0", "G1 X20 Y150 F100", "X0"});
        trace->resize(500, 300);
        trace->show();
        QTest::qWait(1);
        const QStringList first = settings.ViewIni;
        trace->resize(1000, 700);
        QTest::qWait(1);
        const QStringList afterResize = settings.ViewIni;
        trace->ViewAllBtnClick();
        if (commandLine) {
            EXPECT_NE(afterResize, first);
            EXPECT_EQ(afterResize, settings.ViewIni);  // what All gives at this size
        } else {
            EXPECT_EQ(afterResize, first);
        }
        delete trace.data();
    }
}

TEST_F(TraceWindowTest, SegmentsLandOnTheirPixelsWithTheirPens) {
    // View: corner 0, -1, size 10, so 1 unit = width/10 pixels.
    open({"G0 X5 Y0", "G1 Y5 F100", "X100000", "G0 X0 Y0"});
    settings.ViewIni = QStringList{"0", "0", "-1", "0", "10", "0", "0", "0"};
    trace->FTrace->setChecked(true);
    click(trace->StartTrace);
    ASSERT_EQ(trace->Engine.DisplayList.count(), 4);
    const QRect r = trace->drawRect();
    const double ppu = r.width() / 10.0;  // pixels per unit
    auto at = [&](double x, double y) {
        return trace->image().pixelColor(int(x * ppu), int(r.height() - (y + 1) * ppu));
    };
    const QColor lime = korv::gridColor(10), magenta(255, 0, 255);  // cut pen; rapid pen inverted
    // The cut up from (5, 0) to (5, 5), two pixels wide.
    EXPECT_EQ(at(5, 2.5), lime);
    EXPECT_EQ(trace->image().pixelColor(int(5 * ppu) + 1, int(r.height() - 3.5 * ppu)), lime);
    // The cut to X 100000 leaves through the right edge at Y 5.
    EXPECT_EQ(trace->image().pixelColor(r.width() - 1, int(r.height() - 6 * ppu)), lime);
    // The rapid along Y 0 is dashed in the inverse colour: some pixels of it show.
    int rapid = 0;
    for (int x = 0; x < int(5 * ppu); ++x)
        rapid += trace->image().pixelColor(x, int(r.height() - ppu)) == magenta;
    EXPECT_GT(rapid, int(5 * ppu) / 2);
    EXPECT_LT(rapid, int(5 * ppu));

    // Without Show Rapid the rapid moves are kept but not seen.
    click(trace->ReSetProgram);
    trace->ShowRapid->setChecked(false);
    click(trace->StartTrace);
    EXPECT_EQ(trace->Engine.DisplayList.count(), 4);
    EXPECT_EQ(pixels(magenta), 0);
    EXPECT_EQ(at(5, 2.5), lime);
}

// A damaged settings store with an absurd Trace window placement: the window
// opens within the desktop and draws, rather than asking for an image of
// terabytes.
TEST_F(TraceWindowTest, AnAbsurdStoredPlacementIsKeptWithinTheDesktop) {
    settings.TraceWindowPos = true;
    settings.TraceLeft = -2000000000;
    settings.TraceTop = 2000000000;
    settings.TraceWidth = 2000000000;
    settings.TraceHeight = 2000000000;
    open({"G0 X1", "G1 X5 Y5 F100"});
    const QRect desk = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    EXPECT_LE(trace->width(), std::max(desk.width(), 300));
    EXPECT_LE(trace->height(), std::max(desk.height(), 300));
    EXPECT_TRUE(desk.intersects(trace->QWidget::geometry()));
    EXPECT_FALSE(trace->image().isNull());
}

// A Trace the user put flush into the screen's bottom-right corner comes back
// there, its whole frame on the screen: the stored place is its frame's corner.
TEST_F(TraceWindowTest, AStoredPlaceInTheScreensCornerIsKept) {
    const QRect area = korv::windowArea(nullptr);
    settings.TraceWindowPos = true;
    settings.TraceWidth = 500;
    settings.TraceHeight = 400;
    // Where the user left it last time: the frame flush with the corner.
    {
        open({"G0 X1"});
        trace->resize(500, 400);
        const QSize frame = trace->frameGeometry().size();
        korv::moveFrameTo(trace, area.bottomRight() + QPoint(1, 1) - QPoint(frame.width(), frame.height()));
        ASSERT_EQ(trace->frameGeometry().bottomRight(), area.bottomRight());
        settings.TraceLeft = trace->x();
        settings.TraceTop = trace->y();
        delete trace.data();
    }
    open({"G0 X1"});
    EXPECT_EQ(trace->pos(), QPoint(settings.TraceLeft, settings.TraceTop));
    EXPECT_EQ(trace->frameGeometry().bottomRight(), area.bottomRight());
}
