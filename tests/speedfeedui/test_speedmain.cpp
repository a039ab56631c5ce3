#include "db/aliases.h"
#include "platform/help.h"
#include "platform/toolhost.h"
#include "speedfeedui/SpeedCalc.h"
#include "speedfeedui/tools.h"
#include "support/fakedialogs.h"
#include "support/fakehost.h"
#include "support/screenroom.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using korv::test::FakeDialogs;
using korv::test::FakeHost;
using korv::test::TestEnv;
using namespace korv::speedfeed;

namespace {

QString sampleFolder() {
    return qEnvironmentVariable("KORVANE_RESOURCES", QStringLiteral(KORVANE_RESOURCE_DIR)) +
           QStringLiteral("/machine/DBase");
}

// KORVANE_ALIASES pointing at a file of the test's folder.
struct AliasEnv {
    QByteArray old = qgetenv("KORVANE_ALIASES");
    explicit AliasEnv(const TestEnv& env) { qputenv("KORVANE_ALIASES", (env.dir() + "/aliases.json").toLocal8Bit()); }
    ~AliasEnv() {
        if (old.isEmpty())
            qunsetenv("KORVANE_ALIASES");
        else
            qputenv("KORVANE_ALIASES", old);
    }
};

struct SpeedMainTest : ::testing::Test {
    FakeDialogs dialogs;
    FakeHost host;
    std::unique_ptr<TSpeedMain> w;

    void SetUp() override {
        w = std::make_unique<TSpeedMain>(std::make_unique<FolderDatabase>(sampleFolder()));
        w->show();
        QApplication::setActiveWindow(w.get());
    }
    // A choice in a lookup list: the list opens, the item is chosen, it closes.
    static void choose(korv::LookupCombo* c, int row) {
        c->showPopup();
        c->setCurrentIndex(row);
        c->hidePopup();
        QCoreApplication::processEvents();
    }
    static void chooseIn(QComboBox* c, int row) {
        c->setFocus();
        c->setCurrentIndex(row);
        emit c->activated(row);
        QCoreApplication::processEvents();
    }
    static int rowOf(QComboBox* c, const QString& text) { return c->findText(text); }
    void material(const QString& cls, int detail, int hardness) {
        choose(w->DBLookupComboBox1, rowOf(w->DBLookupComboBox1, cls));
        choose(w->DBLookupComboBox2, detail);
        choose(w->DBLookupComboBox3, hardness);
    }
    void operation(int op, int tool = -1) {
        chooseIn(w->ComboBox1, op);
        w->ComboBox1->clearFocus();
        QCoreApplication::processEvents();
        if (tool >= 0)
            chooseIn(w->ComboBox2, tool);
    }
    // Types into a field and leaves it.
    void type(QLineEdit* e, const QString& text) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    static QStringList items(QComboBox* c) {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    }
};

}  // namespace

TEST_F(SpeedMainTest, MaterialChainLeadsToTheProposal) {
    EXPECT_EQ(w->windowTitle(), "Speed Feed Calculator");
    EXPECT_EQ(w->DBLookupComboBox1->count(), 12) << "every class, the deleted one skipped";
    EXPECT_FALSE(w->ComboBox1->isEnabled());
    EXPECT_FALSE(w->Panel1->isVisible());

    material("Tool Steels", 0, 0);
    EXPECT_EQ(items(w->DBLookupComboBox3), (QStringList{"200-250", "225-275", "275-325"})) << "sorted by hardness";
    EXPECT_EQ(w->BaseDataKey, "51916");
    EXPECT_TRUE(w->ComboBox1->isEnabled());
    EXPECT_EQ(items(w->ComboBox1).size(), 13);

    operation(EndMilling);
    EXPECT_EQ(items(w->ComboBox2), (QStringList{"HSS", "Uncoated Carbide", "Coated Carbide"}));
    chooseIn(w->ComboBox2, 1);
    EXPECT_TRUE(w->Panel1->isVisible());
    EXPECT_EQ(w->FeedColumn + w->MinFeedColumn + w->SpeedColumn + w->MinSpeedColumn, "F3F4S3S4");
    EXPECT_EQ(w->Label9->text(), "x .001 in/tooth");
    EXPECT_FALSE(w->DBText1->text().isEmpty());
    EXPECT_EQ(w->Edit4->text(), QString::number((w->DBText1->text().toInt() + w->DBText2->text().toInt()) / 2));
    EXPECT_EQ(w->Edit1->text() + " " + w->Edit2->text() + " " + w->Edit6->text(), "1.0 1.0 3");
    EXPECT_FALSE(w->Label14->text().isEmpty());
    const QString rpm = w->Edit5->text();
    EXPECT_GT(rpm.toInt(), 0);
    EXPECT_FALSE(w->Edit3->text().isEmpty());
    EXPECT_FALSE(w->Label11->isVisible());
    EXPECT_FALSE(w->Button1->isEnabled()) << "the cutting data are not edited here";

    // Leaving a cut value recomputes; full slot follows the diameter with the width.
    type(w->Edit1, "0.5");
    EXPECT_EQ(w->Edit2->text(), "0.5");
    EXPECT_NEAR(w->Edit5->text().toInt(), rpm.toInt() * 2, 1) << "half the diameter, twice the RPM";

    // A new class hides the results and needs detail and hardness again.
    choose(w->DBLookupComboBox1, rowOf(w->DBLookupComboBox1, "Carbon Steels"));
    EXPECT_FALSE(w->Panel1->isVisible());
    EXPECT_FALSE(w->ComboBox1->isEnabled());
    EXPECT_FALSE(w->ComboBox2->isEnabled());
    EXPECT_EQ(w->DBLookupComboBox2->currentIndex(), -1);
    choose(w->DBLookupComboBox2, 1);
    EXPECT_FALSE(w->ComboBox1->isEnabled());
    choose(w->DBLookupComboBox3, 0);
    EXPECT_TRUE(w->ComboBox1->isEnabled());
    EXPECT_EQ(w->BaseDataKey, "31614");

    // Choosing an operation commits the shown material again.
    operation(FaceMilling, 1);
    EXPECT_EQ(w->BaseDataKey, "31614");
    EXPECT_EQ(w->FeedColumn, "F9");
    EXPECT_EQ(w->Edit1->text() + " " + w->Edit2->text() + " " + w->Edit6->text(), "8.0 6.0 10");
    EXPECT_FALSE(w->RadioGroup1->isVisible());
    EXPECT_EQ(w->ComboBox3->currentIndex(), 3);
    EXPECT_EQ(items(w->ComboBox4), (QStringList{"15 deg", "45 deg"}));
    // Face milling: a width beyond the diameter is cut back.
    type(w->Edit2, "9");
    EXPECT_EQ(w->Edit2->text(), "8.0");
}

TEST_F(SpeedMainTest, CutValueFieldsTakeDigitsAndOnePoint) {
    material("Carbon Steels", 0, 0);
    operation(FaceMilling, 0);
    w->Edit1->setFocus();
    w->Edit1->clear();
    QTest::keyClicks(w->Edit1, "1.2.3");
    EXPECT_EQ(w->Edit1->text(), "1.23");
    QTest::keyClicks(w->Edit1, "-");
    EXPECT_EQ(w->Edit1->text(), "1.23");
    // A refused key in the width keeps the width's own text.
    w->Edit2->setFocus();
    w->Edit2->end(false);
    QTest::keyClicks(w->Edit2, "x");
    EXPECT_EQ(w->Edit2->text(), "6.0");
    EXPECT_EQ(w->Edit2->cursorPosition(), 3);
    // The chosen feed: two digits.
    w->Edit4->setFocus();
    w->Edit4->clear();
    QTest::keyClicks(w->Edit4, "1a234");
    EXPECT_EQ(w->Edit4->text(), "12");
}

TEST_F(SpeedMainTest, HoleOperationsAndTheirTexts) {
    material("Aluminum Alloys", 0, 0);
    operation(Drilling);
    EXPECT_EQ(items(w->ComboBox2), (QStringList{"HSS", "Indexable Carbide Insert Uncoated"}));
    chooseIn(w->ComboBox2, 1);
    EXPECT_EQ(w->FeedColumn, "FR5");
    EXPECT_EQ(w->Label9->text(), "x .001 in/rev");
    EXPECT_FALSE(w->Edit2->isEnabled());
    EXPECT_FALSE(w->ComboBox3->isVisible());
    chooseIn(w->ComboBox2, 0);
    EXPECT_EQ(w->Edit4->text(), "10");
    EXPECT_TRUE(w->Memo1->isVisible());
    EXPECT_EQ(w->Memo1->toPlainText().split('\n').first(), "feeds for twist drills");

    operation(Tapping, 0);
    EXPECT_EQ(w->Edit2->text(), "na") << "shown although it is no number";
    EXPECT_EQ(w->Memo1->toPlainText().split('\n').first(), "for other feeds");
    type(w->Edit1, "0.25");
    EXPECT_EQ(w->Edit2->text(), "na");
    EXPECT_FALSE(w->Edit5->text().isEmpty());
}

TEST_F(SpeedMainTest, NoDataAndHighSpeedSteel) {
    // Hardened steel: CBN face mills only in the hardest row.
    material("Hardened Steels", 0, 0);
    operation(FaceMilling);
    EXPECT_EQ(items(w->ComboBox2), (QStringList{"Uncoated Carbide", "Coated Carbide", "Ceramic", "CBN"}));
    chooseIn(w->ComboBox2, 0);
    EXPECT_FALSE(w->Label11->isVisible());
    chooseIn(w->ComboBox2, 3);
    EXPECT_TRUE(w->Label11->isVisible());
    EXPECT_EQ(w->Label11->text(), " NO DATA");
    EXPECT_EQ(w->Edit5->text() + w->Edit3->text() + w->Label14->text(), "");
    type(w->Edit1, "2");
    EXPECT_EQ(w->Edit5->text() + w->Edit3->text() + w->Label14->text(), "") << "still no data";
    // No HSS data in hardened steel.
    operation(DrillingHss);
    EXPECT_EQ(w->Label11->text(), " NO DATA");

    // End mills HSS: the depth chooses the diameters.
    material("Carbon Steels", 0, 0);
    operation(EndMillsHss);
    EXPECT_FALSE(w->ComboBox2->isVisible());
    EXPECT_EQ(w->Label18->text(), "Mill Dia.");
    EXPECT_EQ(items(w->ComboBox3), (QStringList{".25 in       (6.35 mm)", ".050         (1.27 mm)"}));
    EXPECT_EQ(w->ComboBox4->count(), 3);
    EXPECT_EQ(w->Edit1->text() + " " + w->Edit6->text(), "1. 4");
    const QString feedF1 = w->Edit4->text();
    EXPECT_FALSE(feedF1.isEmpty());
    EXPECT_FALSE(w->Edit5->text().isEmpty());
    EXPECT_EQ(w->Edit3->text().count('.'), 1);
    chooseIn(w->ComboBox3, 1);
    EXPECT_EQ(w->ComboBox4->count(), 4);
    chooseIn(w->ComboBox4, 2);
    EXPECT_EQ(w->ComboBox4->count(), 4) << "a new diameter keeps the list";
    chooseIn(w->ComboBox3, 0);
    EXPECT_EQ(w->ComboBox4->count(), 3);
    EXPECT_EQ(w->ComboBox4->currentIndex(), 0);
    EXPECT_EQ(w->Edit4->text(), feedF1);

    // Slab mills: a feed range with its middle proposed.
    operation(SlabMillsHss);
    EXPECT_TRUE(w->Edit7->isVisible());
    EXPECT_EQ(w->Edit4->text().toInt(), (w->Edit7->text().toInt() + w->Edit8->text().toInt()) / 2);
    operation(FormRelievedHss);
    EXPECT_FALSE(w->Edit7->isVisible());
    operation(ReamingHss);
    EXPECT_EQ(w->Edit4->text(), "18");
    EXPECT_FALSE(w->Edit6->isEnabled());
}

TEST(SpeedFeedOpener, OneModalWindowPerOpeningFreedOnClose) {
    TestEnv env;
    AliasEnv aliases(env);
    FakeDialogs dialogs;
    FakeHost host;
    korv::registerSpeedFeedTools();

    // Without the alias: the error, no window.
    ASSERT_TRUE(korv::openTool(korv::tools::SpeedFeed, {}));
    EXPECT_EQ(dialogs.modalRuns, 0);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().contains("KORVDB"));

    korv::db::AliasStore().add({"KORVDB", "DBASE", "PATH:" + sampleFolder() + "/"});
    QList<QPointer<QDialog>> shown;
    dialogs.onModal = [&](QDialog* d) {
        shown << d;
        EXPECT_EQ(d->windowTitle(), "Speed Feed Calculator");
        EXPECT_EQ(korv::helpContextOf(d), 117);
        EXPECT_EQ(d->parentWidget(), &host.MainWindow);
        // F1 on the window and on a field of it: the window's own topic.
        d->show();
        QApplication::setActiveWindow(d);
        QTest::keyClick(d, Qt::Key_F1);
        auto* tm = qobject_cast<TSpeedMain*>(d);
        EXPECT_TRUE(tm);
        if (tm)
            QTest::keyClick(tm->DBLookupComboBox1, Qt::Key_F1);
        d->close();
        return 0;
    };
    korv::openTool(korv::tools::SpeedFeed, {});
    korv::openTool(korv::tools::SpeedFeed, {});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(host.helpContexts, (QList<int>{117, 117, 117, 117}));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].isNull() && shown[1].isNull()) << "each window is freed on close";
    korv::registerToolOpener(korv::tools::SpeedFeed, {});
}

TEST_F(SpeedMainTest, KeyboardChoicesRunTheChain) {
    w->DBLookupComboBox1->setFocus();
    QTest::keyClick(w->DBLookupComboBox1, Qt::Key_Down);
    QTest::keyClick(w->DBLookupComboBox1, Qt::Key_Down);
    EXPECT_EQ(w->ClassIndex, "2");
    EXPECT_GT(w->DBLookupComboBox2->count(), 0);
    QTest::keyClick(w->DBLookupComboBox2, Qt::Key_Down);
    QTest::keyClick(w->DBLookupComboBox3, Qt::Key_Down);
    EXPECT_TRUE(w->ComboBox1->isEnabled());
    // On to the operation and the tool type with Tab and the arrow keys: choosing
    // an operation keeps the focus in its list.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->DBLookupComboBox3->setFocus();
    QTest::keyClick(w->DBLookupComboBox3, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->ComboBox1);
    for (int i = 0; i <= Reaming; ++i)
        QTest::keyClick(w->ComboBox1, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w->ComboBox1);
    EXPECT_EQ(w->ComboBox1->currentIndex(), Reaming);
    QTest::keyClick(w->ComboBox1, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->ComboBox2);
    QTest::keyClick(w->ComboBox2, Qt::Key_Down);
    EXPECT_TRUE(w->Panel1->isVisible());
    EXPECT_FALSE(w->Edit5->text().isEmpty());
    EXPECT_TRUE(w->Memo1->isVisible());
}

// One bad value shows one message per failed recomputation, also when the message
// box takes the activation from the window (as a real box does): the field that
// received the focus is not left by that.
TEST_F(SpeedMainTest, OneMessagePerFailedRecomputation) {
    choose(w->DBLookupComboBox1, rowOf(w->DBLookupComboBox1, "Carbon Steels"));
    choose(w->DBLookupComboBox2, rowOf(w->DBLookupComboBox2, "Low Carbon Steels"));
    choose(w->DBLookupComboBox3, rowOf(w->DBLookupComboBox3, "150-200"));
    operation(EndMilling);
    chooseIn(w->ComboBox2, rowOf(w->ComboBox2, "Uncoated Carbide"));
    ASSERT_FALSE(w->Edit5->text().isEmpty());
    QWidget box;  // stands for the message box
    dialogs.onMessage = [&](const korv::test::ShownMessage&) {
        box.show();
        QApplication::setActiveWindow(&box);
        QCoreApplication::processEvents();
        box.hide();
        QApplication::setActiveWindow(w.get());
        QCoreApplication::processEvents();
    };
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->Edit1->setFocus();
    w->Edit1->selectAll();
    QTest::keyClick(w->Edit1, Qt::Key_Backspace);
    ASSERT_EQ(w->Edit1->text(), "");
    QTest::keyClick(w->Edit1, Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), w->Edit1);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.lastMessage(), "'' is not a valid floating point value.");
    // Each later focus move: one more.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(dialogs.messages.size(), 2);
    // Mended, the next focus move computes again.
    w->Edit1->setText("0.5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(dialogs.messages.size(), 2);
    EXPECT_FALSE(w->Edit5->text().isEmpty());
}

// A hardness table whose header promises more records than the file holds is
// reported when the material asks for it, naming the table (no list of blank
// hardnesses); the window stays usable.
TEST_F(SpeedMainTest, ADamagedHardnessTableIsReportedWhenAsked) {
    QTemporaryDir dir;
    for (const QString& name : QDir(sampleFolder()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(sampleFolder() + "/" + name, dir.path() + "/" + name));
    const QString table = dir.path() + "/" + QDir(dir.path()).entryList({"hardness.dbf"}, QDir::Files).value(0);
    QFile f(table);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(4);
    f.write(QByteArray("\xe8\x03\x00\x00", 4));  // 1000 records
    f.close();
    w = std::make_unique<TSpeedMain>(std::make_unique<FolderDatabase>(dir.path()));
    w->show();
    QApplication::setActiveWindow(w.get());
    choose(w->DBLookupComboBox1, rowOf(w->DBLookupComboBox1, "Tool Steels"));
    choose(w->DBLookupComboBox2, 0);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().startsWith("Table Hardness cannot be read: " + table +
                                                 " is damaged: the header promises 1000 records"))
        << qPrintable(dialogs.lastMessage());
    EXPECT_EQ(w->DBLookupComboBox3->count(), 0);
    EXPECT_FALSE(w->ComboBox1->isEnabled());
    // Another class asks again and says so again; the window is still there.
    choose(w->DBLookupComboBox1, rowOf(w->DBLookupComboBox1, "Carbon Steels"));
    choose(w->DBLookupComboBox2, 0);
    EXPECT_GE(dialogs.messages.size(), 2u);
    EXPECT_TRUE(w->isVisible());
}

// High-speed steel: " NO DATA" for a diameter the feed table has no value for
// leaves the surface speed and chip load, so the next choice computes again.
TEST_F(SpeedMainTest, HighSpeedSteelRecoversFromNoData) {
    material("Titanium Alloys", 0, 0);
    operation(EndMillsHss);
    const QString speed = w->Label14->text();
    ASSERT_FALSE(speed.isEmpty());
    chooseIn(w->ComboBox3, 1);  // ".050"
    chooseIn(w->ComboBox4, rowOf(w->ComboBox4, "1 up in      (25.4 mm)"));
    ASSERT_TRUE(w->Label11->isVisible());
    EXPECT_EQ(w->Label11->text(), " NO DATA");
    EXPECT_EQ(w->Edit5->text() + w->Edit3->text(), "");
    EXPECT_EQ(w->Label14->text(), speed);
    chooseIn(w->ComboBox3, 0);  // ".25 in"
    EXPECT_FALSE(w->Label11->isVisible());
    EXPECT_FALSE(w->Edit5->text().isEmpty());
    type(w->Edit1, "0.5");
    type(w->Edit6, "2");
    EXPECT_FALSE(w->Edit3->text().isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty()) << qPrintable(dialogs.lastMessage());
}

// The window fits a 1024x768 screen at 1x and a 1920x1080 screen at 2x in every
// state of its panel, and each hint is readable whole in its memo.
TEST_F(SpeedMainTest, FitsBothScreensWithEveryHintWhole) {
    EXPECT_TRUE(korv::test::fitsRoom(w.get(), korv::test::kRoom1x));
    EXPECT_TRUE(korv::test::fitsRoom(w.get(), korv::test::kRoom2x));
    material("Carbon Steels", 0, 0);
    struct S {
        int op, tool;
        const char* memo;  // first line of the hint shown, or empty
    };
    const S states[] = {{EndMilling, 1, ""},          {SlitMilling, 0, ""},
                        {Drilling, 0, "feeds for twist drills"}, {Reaming, 0, "for other feeds"},
                        {Tapping, 0, "for other feeds"},          {SlabMillsHss, -1, ""},
                        {DrillingHss, -1, "feeds for twist drills"}, {ReamingHss, -1, "feeds for reamers"}};
    for (const S& st : states) {
        operation(st.op, st.tool);
        if (st.op == EndMilling) {
            w->RadioButton1->click();  // side milling: the Fmin/Fmax row too
            QCoreApplication::processEvents();
        }
        for (const QSize room : {korv::test::kRoom1x, korv::test::kRoom2x}) {
            EXPECT_TRUE(korv::test::fitsRoom(w.get(), room)) << st.op;
            // The hint is whole even at the window's smallest size.
            w->resize(korv::smallestClientSize(w.get()));
            QCoreApplication::processEvents();
            ASSERT_EQ(w->Memo1->isVisible(), *st.memo != 0) << st.op;
            if (*st.memo) {
                EXPECT_EQ(w->Memo1->toPlainText().section('\n', 0, 0), st.memo);
                EXPECT_EQ(w->Memo1->verticalScrollBar()->maximum(), 0)
                    << "op " << st.op << ": the hint is cut at " << w->Memo1->height() << " px";
                for (QTextBlock b = w->Memo1->document()->begin(); b.isValid(); b = b.next())
                    EXPECT_LE(b.layout()->lineCount(), 1) << "op " << st.op << " wraps " << qPrintable(b.text());
            }
        }
    }
    EXPECT_TRUE(dialogs.messages.isEmpty()) << qPrintable(dialogs.lastMessage());
}

// Put flush into the screen's bottom-right corner, the window grows as the choices
// show more fields and moves back just as far as keeps its whole frame on the screen.
TEST_F(SpeedMainTest, GrowingWithTheChoicesKeepsTheWholeFrameOnTheScreen) {
    const QRect area = korv::windowArea(w.get());
    const QSize before = w->frameGeometry().size();
    w->move(area.bottomRight() + QPoint(1, 1) - QPoint(before.width(), before.height()));
    QCoreApplication::processEvents();
    ASSERT_EQ(w->frameGeometry().bottomRight(), area.bottomRight());
    material("Carbon Steels", 0, 0);
    operation(EndMilling, 1);
    w->RadioButton1->click();
    QCoreApplication::processEvents();
    const QRect frame = w->frameGeometry();
    ASSERT_TRUE(frame.width() > before.width() || frame.height() > before.height()) << "the window did not grow";
    // Moved no further than needed: flush with the corner it was put in (a window
    // wider than the test screen keeps its left border on it).
    EXPECT_EQ(frame.bottom(), area.bottom()) << frame.y() << " " << frame.height();
    EXPECT_GE(frame.top(), area.top());
    if (frame.width() <= area.width())
        EXPECT_EQ(frame.right(), area.right()) << frame.x() << " " << frame.width();
    else
        EXPECT_EQ(frame.left(), area.left());
}
