// Every window of the editor program fits a 1024x768 screen and a 1920x1080
// screen at 2x (960x540 logical) with all its controls reachable.
#include "calc/Calc.h"
#include "frame/AboutBox.h"
#include "frame/CodeHlp.h"
#include "frame/Edit.h"
#include "frame/Error.h"
#include "frame/InsertForm.h"
#include "frame/Main.h"
#include "frame/Prefer.h"
#include "frame/ShortKey.h"
#include "frame/Transformation.h"
#include "support/fakedialogs.h"
#include "support/screenroom.h"
#include "support/testenv.h"
#include "traceui/GCodeSetUp.h"
#include "traceui/TraceViewSetUp.h"
#include "traceui/Unit1.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using korv::test::fitsRoom;

namespace {
// Walks the parent chain from c's parent up to, but not including, w, and reports whether any
// ancestor is a scroll area. A control whose parent is w itself stops the walk at once and gives
// false.
bool insideScrollArea(const QWidget* c, const QWidget* w) {
    for (const QWidget* p = c->parentWidget(); p && p != w; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return false;
}
}  // namespace

using korv::test::kRoom1x;
using korv::test::kRoom2x;

TEST(ScreenRoom, EveryWindowOfTheEditorProgramFitsBothScreens) {
    korv::test::TestEnv env;
    korv::test::FakeDialogs dialogs;
    auto frame = std::make_unique<TFrameForm>();
    frame->show();
    // A two-line program gives the Trace window and the editor tools real lines to show.
    TEditForm* ed = frame->createEditor();
    ed->setProgramText("G0 X0 Y0\r\nG1 X10 F100\r\n");

    QList<QWidget*> windows;
    windows << frame.get();
    auto* trace = new TTrace1(frame.get());
    trace->setProgram(ed->lines());
    // The view and G-code set-up windows are parented to the Trace window, not the frame.
    windows << trace << new TViewSetUp(trace) << new TGCodeSet(trace);
    windows << new TOption(frame.get()) << new TAbout(frame.get()) << new tallivo::TForm1(frame.get());
    windows << korv::showErrorReport("Floating point division by zero", "G2X5R1", 1);
    // This command leaves its window in the global Transf; F21Click does the same with KeySetUp,
    // so both are read after the calls.
    ed->MirrorX1Click();
    windows << Transf.data();
    ed->F21Click();
    windows << KeySetUp.data() << GcodeHelpForm.data() << new TInsertKey(ed);
    for (QWidget* w : windows) {
        // Fails on a null window, such as a global that the command above left empty.
        ASSERT_TRUE(w);
        w->show();
        QCoreApplication::processEvents();
        for (QSize room : {kRoom1x, kRoom2x}) {
            EXPECT_TRUE(fitsRoom(w, room)) << w->metaObject()->className();
            // Every control lies inside the fitted window (what a scroll area
            // holds scrolls into view).
            QCoreApplication::processEvents();
            // findChildren searches the whole tree. Hidden controls, separate child windows and
            // controls that a scroll area holds are not held to the window's rectangle.
            for (QWidget* c : w->findChildren<QWidget*>())
                if (c->isVisibleTo(w) && !c->isWindow() && !insideScrollArea(c, w)) {
                    // The control's rectangle in w's coordinates, comparable with w->rect().
                    const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
                    EXPECT_TRUE(w->rect().contains(r))
                        << w->metaObject()->className() << " " << c->metaObject()->className() << " "
                        << c->objectName().toStdString() << " at " << r.x() << "," << r.y() << " " << r.width()
                        << "x" << r.height() << " in " << w->width() << "x" << w->height();
                }
        }
        // Hiding each window before the next one is shown keeps the checks one window at a time.
        w->hide();
    }
    if (Transf)
        Transf->BitBtn2Click();
    if (KeySetUp)
        KeySetUp->close();
    // Clearing the modified flags lets the frame close with no unsaved program left in it.
    for (TEditForm* e : frame->editors())
        e->setModified(false);
    frame->close();
}
