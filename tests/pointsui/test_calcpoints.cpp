// The Coordinates Calculator window driven as a user would: opening, the twelve
// panels, solving on leaving a field, inserting by double click.
#include "platform/help.h"
#include "platform/toolhost.h"
#include "pointsui/PointsCalc.h"
#include "pointsui/sketch.h"
#include "pointsui/tools.h"
#include "support/fakedialogs.h"
#include "support/fakeeditor.h"
#include "support/fakehost.h"
#include "support/qtprint.h"
#include "support/screenroom.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace korv::points;

namespace {

struct CalcPointsTest : ::testing::Test {
    korv::test::FakeDialogs dialogs;
    korv::test::FakeHost host;
    std::unique_ptr<korv::test::FakeEditor> editor = std::make_unique<korv::test::FakeEditor>("G90\n");

    void SetUp() override {
        korv::registerPointsTools();
        host.use(editor.get());
        editor->setCaretPos(static_cast<int>(editor->programText().size()));
    }
    void TearDown() override {
        if (TCalcPoints* w = korv::calcPointsWindow())
            w->close();
        flush();
        korv::registerToolOpener(korv::tools::CoordinatesCalculator, {});
    }
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    TCalcPoints* open() {
        EXPECT_EQ(korv::openTool(korv::tools::CoordinatesCalculator, {}), 0);
        TCalcPoints* w = korv::calcPointsWindow();
        if (w) {
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }
    // Clicks the button of a construction (by its place in the column).
    static void choose(TCalcPoints* w, int index) { QTest::mouseClick(w->Buttons[index], Qt::LeftButton); }
    static int indexOf(int kind) {
        for (size_t i = 0; i < constructions().size(); ++i)
            if (constructions()[i].kind == kind)
                return static_cast<int>(i);
        return -1;
    }
    // Types into a field and leaves it for the next one, as Tab would.
    static void type(TCalcPoints* w, int slot, const char* text) {
        QLineEdit* e = w->PanelEdits[slot];
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(text));
    }
    static void leave(TCalcPoints* w) { w->BitBtn12->setFocus(Qt::TabFocusReason); }
};

TEST_F(CalcPointsTest, GeometryOpensOneWindowAtATime) {
    TCalcPoints* first = open();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->windowTitle(), "Coordinates Calculator");
    choose(first, 0);
    EXPECT_EQ(korv::openTool(korv::tools::CoordinatesCalculator, {}), 0);
    EXPECT_EQ(korv::calcPointsWindow(), first) << "the open window is kept";
    EXPECT_EQ(first->SketchKind, kTwoLinesIntersection) << "and left as it is";

    QPointer<TCalcPoints> gone = first;
    first->close();
    flush();
    EXPECT_TRUE(gone.isNull()) << "closing frees the window";
    TCalcPoints* second = open();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->SketchKind, -1) << "a fresh window with no construction";
    EXPECT_EQ(second->PanelEdits[0], nullptr);
}

TEST_F(CalcPointsTest, KeepsItsSize) {
    TCalcPoints* w = open();
    ASSERT_TRUE(w);
    // The design size scaled with the font (the column keeps its width).
    const QSize size(TCalcPoints::kColumnWidth + qRound(kDesignArea.width() * w->PanelScale()),
                     qRound(kDesignArea.height() * w->PanelScale()));
    EXPECT_GE(w->PanelScale(), 1.0);
    EXPECT_EQ(w->size(), size);
    w->resize(800, 600);
    EXPECT_EQ(w->size(), size);
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    // The column scrolls to the button that takes the focus.
    w->Buttons[11]->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(w->Buttons[11]->visibleRegion().boundingRect().height() > 40);
    EXPECT_EQ(w->SketchRect(), QRect(TCalcPoints::kColumnWidth, 0, size.width() - TCalcPoints::kColumnWidth,
                                     size.height()));
}

TEST_F(CalcPointsTest, EveryButtonBuildsItsPanel) {
    TCalcPoints* w = open();
    ASSERT_TRUE(w);
    for (size_t b = 0; b < constructions().size(); ++b) {
        const ConstructionLayout& c = constructions()[b];
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(w->Buttons[b]->text(), c.caption);
        EXPECT_FALSE(w->Buttons[b]->icon().isNull()) << "each button has its picture";
        choose(w, static_cast<int>(b));
        EXPECT_EQ(w->SketchKind, c.kind);
        EXPECT_EQ(w->HelpContext, 12 + static_cast<int>(b));
        const int n = static_cast<int>(c.fields.size());
        for (int i = 0; i < korv::points::kMaxSlots; ++i) {
            if (i >= n) {
                EXPECT_EQ(w->PanelEdits[i], nullptr);
                EXPECT_EQ(w->PanelLabels[i], nullptr);
                continue;
            }
            QLineEdit* e = w->PanelEdits[i];
            ASSERT_TRUE(e && w->PanelLabels[i]);
            EXPECT_TRUE(e->isVisible());
            EXPECT_EQ(w->PanelLabels[i]->text(), c.fields[i].label) << "slot " << i;
            EXPECT_EQ(e->property("Tag").toInt(), c.fields[i].tag) << "slot " << i;
            EXPECT_EQ(e->isReadOnly(), c.fields[i].result) << "slot " << i;
            EXPECT_EQ(e->text(), c.kind == kPointOnLine && i < 2 ? "0" : "") << "slot " << i;
            EXPECT_EQ(e->size(), w->PanelEdits[0]->size()) << "fields of one size";
            EXPECT_TRUE(w->SketchRect().contains(e->geometry())) << "slot " << i;
        }
        EXPECT_EQ(QApplication::focusWidget(), w->PanelEdits[c.firstSlot()]);
        EXPECT_EQ(w->TangencyGroup1 != nullptr, !c.groups.empty());
        EXPECT_EQ(w->TangencyGroup2 != nullptr, c.groups.size() > 1);
    }
    // Spot checks of the tables as built.
    choose(w, indexOf(kTangentToTwoCircles));
    EXPECT_EQ(w->PanelLabels[2]->text(), "Rad1");
    EXPECT_EQ(w->PanelEdits[21]->property("Tag").toInt(), rtY);
    choose(w, indexOf(kChord));
    EXPECT_EQ(w->PanelLabels[3]->text(), "Rad:");
    EXPECT_EQ(QApplication::focusWidget(), w->PanelEdits[3]);
    choose(w, indexOf(kLineArcRadius));
    EXPECT_EQ(QApplication::focusWidget(), w->PanelEdits[16]);
    ASSERT_TRUE(w->TangencyGroup1);
    EXPECT_TRUE(w->TangencyGroup1->findChildren<QRadioButton*>().value(0)->isChecked()) << "External";
}

TEST_F(CalcPointsTest, HelpContextFollowsTheConstruction) {
    // The main window behind has the program's help key; F1 in the calculator
    // still opens the calculator's topic, never the main window's.
    host.MainWindow.show();
    korv::setHelpContext(&host.MainWindow, 63);
    korv::installHelpKey(&host.MainWindow);

    TCalcPoints* w = open();
    ASSERT_TRUE(w);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    choose(w, indexOf(kPointOnCircle));
    QTest::keyClick(w->PanelEdits[0], Qt::Key_F1);
    choose(w, indexOf(kTwoLinesIntersection));
    QTest::keyClick(w->PanelEdits[0], Qt::Key_F1);
    w->Buttons[3]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w->Buttons[3], Qt::Key_F1);
    EXPECT_EQ(host.helpContexts, (QList<int>{66, 23, 12, 12}));

    // F1 in a message box of the calculator (two parallel lines) opens the
    // calculator's topic too: the box has none of its own.
    host.helpContexts.clear();
    QMessageBox box(QMessageBox::Information, "Lines", "No Intersection Found", QMessageBox::Ok, w);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    box.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
    QTest::keyClick(box.button(QMessageBox::Ok), Qt::Key_F1);
    EXPECT_EQ(host.helpContexts, (QList<int>{12}));
    box.close();
    EXPECT_EQ(korv::shownHelpContext(), 0);
    korv::setHelpContext(&host.MainWindow, 0);
    host.MainWindow.hide();
}

TEST_F(CalcPointsTest, OpensActiveWithTheFocusOnItsFirstControl) {
    ASSERT_EQ(korv::openTool(korv::tools::CoordinatesCalculator, {}), 0);
    TCalcPoints* w = korv::calcPointsWindow();
    ASSERT_TRUE(w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(QApplication::focusWidget(), w->Buttons[0]);
    // Typed keys go to it: Space chooses the first construction.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(w->SketchKind, kTwoLinesIntersection);
    EXPECT_EQ(QApplication::focusWidget(), w->PanelEdits[0]);
}

TEST_F(CalcPointsTest, FitsBothScreens) {
    TCalcPoints* w = open();
    ASSERT_TRUE(w);
    EXPECT_TRUE(korv::test::fitsRoom(w, korv::test::kRoom1x));
    EXPECT_TRUE(korv::test::fitsRoom(w, korv::test::kRoom2x));
    // Fixed size: fitting leaves it whole, every button of the column reachable.
    EXPECT_EQ(w->minimumSize(), w->size());
    EXPECT_EQ(w->maximumSize(), w->size());
    EXPECT_TRUE(w->rect().contains(w->BitBtn12->geometry()));
    for (QToolButton* b : w->Buttons) {
        b->setFocus(Qt::TabFocusReason);
        EXPECT_GT(b->visibleRegion().boundingRect().height(), 40) << b->objectName().toStdString();
    }
}

std::string str(QRect r) {
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// Every label of the panel shown reads whole in the window's font: the label is as
// large as its text, the text lies inside the window, clear of every other control,
// and no line of the sketch runs through it.
void expectLabelsReadable(TCalcPoints* w) {
    const QFontMetrics fm(w->font());
    const QImage shot = w->grab().toImage();
    const double ratio = shot.devicePixelRatio();
    const auto sketchColoured = [](QColor c) {
        return (c.red() > 150 && c.green() < 110 && c.blue() < 110) ||
               (c.blue() > 150 && c.red() < 110 && c.green() < 110);
    };
    const QList<QWidget*> controls = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < kMaxSlots; ++i) {
        const QLabel* label = w->PanelLabels[i];
        if (!label || label->text().isEmpty())
            continue;
        SCOPED_TRACE(QStringLiteral("slot %1 \"%2\"").arg(i).arg(label->text()).toStdString());
        const QSize text(fm.horizontalAdvance(label->text()), fm.height());
        EXPECT_GE(label->width(), text.width()) << "the text is cut";
        EXPECT_GE(label->height(), text.height()) << "the text is cut";
        const QRect textRect = QStyle::alignedRect(Qt::LeftToRight, label->alignment(), text, label->geometry());
        EXPECT_TRUE(w->rect().contains(textRect)) << str(textRect);
        for (const QWidget* c : controls) {
            if (c != label && c->isVisibleTo(w)) {
                EXPECT_FALSE(c->geometry().intersects(textRect))
                    << str(textRect) << " covered by " << c->objectName().toStdString() << " " << str(c->geometry());
            }
        }
        int sketch = 0;
        const QRect pixels(textRect.topLeft() * ratio, textRect.size() * ratio);
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                sketch += sketchColoured(shot.pixelColor(x, y)) ? 1 : 0;
        EXPECT_EQ(sketch, 0) << "pixels of the sketch over the text";
    }
}

// The twelve panels at the test's font and at 10 points, a common desktop size
// (larger than the test's): the window grows with the font, its fields keep their
// places over the sketch, each label stays beside its field, and the window fits
// both screens.
TEST_F(CalcPointsTest, EveryLabelReadsWholeBesideItsField) {
    const QFont original = QApplication::font();
    struct FontBack {
        QFont font;
        ~FontBack() { QApplication::setFont(font); }
    } back{original};
    QFont larger = original;
    larger.setPointSizeF(10);
    ASSERT_LT(original.pointSizeF(), larger.pointSizeF());
    double previousScale = 0;
    for (const QFont& font : {original, larger}) {
        SCOPED_TRACE(font.toString().toStdString());
        QApplication::setFont(font);
        TCalcPoints* w = open();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->font().pointSizeF(), font.pointSizeF());
        EXPECT_GE(w->PanelScale(), previousScale) << "a larger font, a larger window";
        previousScale = w->PanelScale();
        EXPECT_TRUE(korv::test::fitsRoom(w, korv::test::kRoom1x));
        EXPECT_TRUE(korv::test::fitsRoom(w, korv::test::kRoom2x));
        const QRect area = w->SketchRect();
        for (size_t b = 0; b < constructions().size(); ++b) {
            const ConstructionLayout& c = constructions()[b];
            SCOPED_TRACE(c.caption);
            choose(w, static_cast<int>(b));
            expectLabelsReadable(w);
            for (size_t i = 0; i < c.fields.size(); ++i) {
                // The field where the layout puts it in the area, scaled; its label
                // left of it on its row, starting no further left than the layout's.
                const QRect field = w->PanelEdits[i]->geometry();
                const QPoint design = c.fields[i].fieldAt.inDesignArea();
                EXPECT_NEAR(field.left() - area.left(), design.x() * w->PanelScale(), 1) << "slot " << i;
                EXPECT_NEAR(field.top() - area.top(), design.y() * w->PanelScale(), 1) << "slot " << i;
                const QRect label = w->PanelLabels[i]->geometry();
                EXPECT_LT(label.right(), field.left()) << "slot " << i;
                const double labelAt = c.fields[i].labelAt.inDesignArea().x() * w->PanelScale();
                EXPECT_GE(label.left() - area.left(), std::floor(labelAt)) << "slot " << i;
                EXPECT_NEAR(label.center().y(), field.center().y(), 1) << "slot " << i;
            }
        }
        // Point on Circle names its other point once solved: that label reads too.
        choose(w, indexOf(kPointOnCircle));
        for (auto [slot, text] : {std::pair{0, "0"}, {1, "0"}, {6, "10"}, {4, "6"}})
            type(w, slot, text);
        leave(w);
        ASSERT_EQ(w->PanelLabels[3]->text(), "Y:");
        expectLabelsReadable(w);
        w->close();
        flush();
    }
}

TEST_F(CalcPointsTest, LeavingAFieldSolves) {
    TCalcPoints* w = open();
    ASSERT_TRUE(w);
    choose(w, indexOf(kTwoCirclesIntersection));
    for (auto [slot, text] : {std::pair{0, "8"}, {1, "0"}, {2, "5"}, {3, "0"}, {4, "0"}})
        type(w, slot, text);
    EXPECT_EQ(w->PanelEdits[6]->text(), "") << "not complete yet";
    type(w, 5, "5");
    leave(w);
    EXPECT_EQ(w->PanelEdits[0]->text(), "0.0") << "circles ordered by X";
    EXPECT_EQ(w->PanelEdits[3]->text(), "8.0");
    EXPECT_EQ(w->PanelEdits[6]->text(), "4.0");
    EXPECT_EQ(w->PanelEdits[7]->text(), "3.0");
    EXPECT_EQ(w->PanelEdits[8]->text(), "4.0");
    EXPECT_EQ(w->PanelEdits[9]->text(), "-3.0");
    EXPECT_TRUE(w->ResultValid());
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // A failure: the message once, then the results are emptied.
    type(w, 3, "20");
    leave(w);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, "No Intersection found");
    EXPECT_EQ(dialogs.messages[0].title, "Intersection_2Circle");
    EXPECT_EQ(w->PanelEdits[6]->text(), "");
    EXPECT_FALSE(w->ResultValid());

    // A text that is no number: the exception box, the window stays.
    type(w, 3, "-");
    leave(w);
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[1].text, "'-' is not a valid floating point value.");
    EXPECT_EQ(korv::calcPointsWindow(), w);
}

TEST_F(CalcPointsTest, FocusToAnotherWindowDoesNotSolve) {
    TCalcPoints* w = open();
    ASSERT_TRUE(w);
    choose(w, indexOf(kChord));
    type(w, 3, "10");
    type(w, 0, "90");
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(w->PanelEdits[1]->text(), "") << "switching windows is not leaving the field";
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    leave(w);
    EXPECT_EQ(w->PanelEdits[1]->text(), "14.142");
}

// A press on a construction button whose solve of the field being left shows a
// message: the real message box takes the mouse release, so only the press
// reaches the button. The panel still changes after the message.
TEST_F(CalcPointsTest, AMessageOnTheWayDoesNotLoseTheChoice) {
    TCalcPoints* w = open();
    ASSERT_TRUE(w);
    choose(w, indexOf(kTwoLinesIntersection));
    for (auto [slot, text] : {std::pair{0, "0"}, {1, "0"}, {6, "10"}, {7, "0"}, {2, "0"}, {3, "5"}, {4, "10"}})
        type(w, slot, text);
    type(w, 5, "5");
    QTest::mousePress(w->Buttons[indexOf(kTangentToCircle)], Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, "No Intersection Found");
    EXPECT_EQ(w->SketchKind, kTangentToCircle);
    EXPECT_EQ(QApplication::focusWidget(), w->PanelEdits[0]);

    choose(w, indexOf(kChord));
    type(w, 3, "10");
    type(w, 1, "25");
    QTest::mousePress(w->Buttons[indexOf(kCircleTanTwoCircles)], Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[1].text, "Can't calculate");
    EXPECT_EQ(w->SketchKind, kCircleTanTwoCircles);
    EXPECT_TRUE(w->TangencyGroup1 && w->TangencyGroup2);
}

TEST_F(CalcPointsTest, ChoosingAConstructionSolvesTheFieldBeingLeftFirst) {
    TCalcPoints* w = open();
    ASSERT_TRUE(w);
    choose(w, indexOf(kTwoLinesIntersection));
    for (auto [slot, text] : {std::pair{0, "0"}, {1, "0"}, {6, "10"}, {7, "0"}, {2, "0"}, {3, "5"}, {4, "10"}})
        type(w, slot, text);
    type(w, 5, "5");
    choose(w, indexOf(kChord));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, "No Intersection Found");
    EXPECT_EQ(dialogs.messages[0].title, "Lines");
    EXPECT_EQ(w->SketchKind, kChord);
}

TEST_F(CalcPointsTest, DoubleClickInsertsTheValueWithItsLetter) {
    TCalcPoints* w = open();
    ASSERT_TRUE(w);
    choose(w, indexOf(kTwoLinesIntersection));
    for (auto [slot, text] : {std::pair{0, "0"}, {1, "0"}, {6, "10"}, {7, "10"}, {2, "0"}, {3, "10"}, {4, "10"}})
        type(w, slot, text);
    QTest::mouseDClick(w->PanelEdits[8], Qt::LeftButton);
    EXPECT_TRUE(editor->inserted.isEmpty()) << "nothing before a solve";
    type(w, 5, "0");
    leave(w);
    ASSERT_EQ(w->PanelEdits[8]->text(), "5.0");
    QTest::mouseDClick(w->PanelEdits[8], Qt::LeftButton);
    QTest::mouseDClick(w->PanelEdits[10], Qt::LeftButton);  // an angle: the bare number
    EXPECT_EQ(editor->inserted, (QStringList{"X5.0", "45.0"}));

    // Two insertions in a row stand together (leaving the first field solves
    // again and keeps the results).
    choose(w, indexOf(kTwoLinesIntersection));
    for (auto [slot, text] : {std::pair{0, "0"}, {1, "3"}, {10, "0"}, {2, "12.5"}, {3, "0"}, {11, "90"}})
        type(w, slot, text);
    leave(w);
    editor->inserted.clear();
    const int before = static_cast<int>(editor->programText().size());
    QTest::mouseDClick(w->PanelEdits[8], Qt::LeftButton);
    QTest::mouseDClick(w->PanelEdits[9], Qt::LeftButton);
    EXPECT_EQ(editor->programText().mid(before), "X12.5Y3.0");
    EXPECT_EQ(korv::calcPointsWindow(), w) << "the calculator stays open";

    // Into the editor active at the double click; none active: nothing.
    korv::test::FakeEditor second;
    host.Active = &second;
    QTest::mouseDClick(w->PanelEdits[8], Qt::LeftButton);
    EXPECT_EQ(second.inserted, QStringList{"X12.5"});
    host.Active = nullptr;
    QTest::mouseDClick(w->PanelEdits[8], Qt::LeftButton);
    EXPECT_EQ(second.inserted.size(), 1);

    // An empty field of a valid result gives its letter alone (B and D were
    // emptied by the solve).
    host.Active = editor.get();
    editor->inserted.clear();
    QTest::mouseDClick(w->PanelEdits[6], Qt::LeftButton);
    QTest::mouseDClick(w->PanelEdits[4], Qt::LeftButton);
    EXPECT_EQ(editor->inserted, (QStringList{"X", "X"}));
}

TEST_F(CalcPointsTest, ChoicesSolveAtOnceAndFieldsOutliveTheirEditor) {
    TCalcPoints* w = open();
    ASSERT_TRUE(w);
    choose(w, indexOf(kCircleTanTwoCircles));
    for (auto [slot, text] : {std::pair{0, "0"}, {1, "0"}, {2, "10"}, {3, "40"}, {4, "0"}, {5, "10"}})
        type(w, slot, text);
    type(w, 10, "30");
    leave(w);
    EXPECT_EQ(w->PanelEdits[6]->text(), "20.0");
    EXPECT_EQ(w->PanelEdits[7]->text(), "34.641");
    QRadioButton* internal = w->TangencyGroup1->findChildren<QRadioButton*>().value(1);
    ASSERT_TRUE(internal);
    QTest::mouseClick(internal, Qt::LeftButton);
    EXPECT_EQ(w->PanelEdits[6]->text(), "5.0") << "the choice solves at once";
    EXPECT_EQ(w->PanelEdits[7]->text(), "19.365");

    // The fields were bound to the editor active at the build; it closes.
    editor.reset();
    type(w, 10, "=");
    EXPECT_EQ(w->PanelEdits[10]->text(), "30") << "the calculator gave nothing back";
    type(w, 10, "1x");
    EXPECT_EQ(w->PanelEdits[10]->text(), "1") << "still checked";
}

TEST(Sketch, ArcsRunCounterClockwise) {
    const QRect box(0, 0, 100, 100);  // centre (50, 50)
    struct C {
        QPoint from, to;
        int start, span;
    };
    const C cases[] = {
        {{100, 50}, {0, 50}, 0, 180},     // over the top
        {{0, 50}, {100, 50}, 180, 180},   // under the bottom
        {{50, 0}, {100, 50}, 90, 270},
        {{100, 50}, {100, 50}, 0, 360},   // the same ray: the whole circle
        {{80, 50}, {100, 50}, 0, 360},
    };
    for (const C& c : cases) {
        const ArcAngles a = arcAngles(box, c.from, c.to);
        EXPECT_EQ(a.start16, c.start * 16);
        EXPECT_EQ(a.span16, c.span * 16);
    }
}

}  // namespace

namespace {

TEST_F(CalcPointsTest, NumbersFollowTheEditorCreatedLastOrTheSetting) {
    TCalcPoints* w = open();
    ASSERT_TRUE(w);
    choose(w, indexOf(kChord));
    auto solveCircles = [&] {
        type(w, 3, "10");
        type(w, 0, "90");
        leave(w);
        return w->PanelEdits[1]->text();
    };
    EXPECT_EQ(solveCircles(), "14.142");
    korv::test::FakeEditor inch(QString(), "0.0###");
    host.LastCreated = &inch;
    EXPECT_EQ(solveCircles(), "14.1421");
    host.LastCreated = nullptr;  // every editor closed: the inch setting
    host.Settings.ProgFormat = 1;
    EXPECT_EQ(solveCircles(), "14.1421");
}

}  // namespace
