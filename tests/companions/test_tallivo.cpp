/*
 * Drives the stand-alone calculator window through its widgets, the way a user would. Each test
 * starts the window with `start()`, which also makes it the active window. `evaluate()` types an
 * expression into `Edit1`, presses Return and reads the result from `Edit2`. `TearDown` closes the
 * window, flushes deferred deletions so the window is really freed, and sets the program name
 * back. A second test seeds the `ProgFormat` setting in a registry store and checks that the
 * window only reads it.
 */
#include "core/registry.h"
#include "calc/Calc.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "support/fakedialogs.h"
#include "support/testenv.h"

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>

using namespace tallivo;

using korv::Registry;
using korv::test::FakeDialogs;
using korv::test::TestEnv;

namespace {

struct TallivoTest : ::testing::Test {
    FakeDialogs dialogs;
    // A `QPointer` turns null once the form is deleted, which is what `TearDown` checks after
    // closing it.
    QPointer<TForm1> form;

    void TearDown() override {
        if (form)
            form->close();
        // Closing only queues the deletion, so pending `DeferredDelete` events must be delivered
        // before `form` can be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull()) << "closing the window frees it";
        // `startTallivo` makes `korv::appTitle()` report `"Tallivo"`, so the name is reset to keep
        // that title from reaching the next test.
        korv::nameProgram(QStringLiteral("Quillmark"));
    }
    TForm1* start() {
        form = tallivo::startTallivo();
        // Focus and the simulated key events land reliably only in the active window.
        QApplication::setActiveWindow(form);
        return form;
    }
    QString evaluate(const QString& expression) {
        form->Edit1->setFocus();
        // Selecting everything first makes the typed text replace the previous expression instead
        // of adding to it.
        form->Edit1->selectAll();
        QTest::keyClicks(form->Edit1, expression);
        QTest::keyClick(form->Edit1, Qt::Key_Return);
        return form->Edit2->text();
    }
};

// `ASSERT_TRUE` in a void helper only returns from the helper, so a failed open skips the write
// but the calling test goes on and fails on its later checks.
void storeProgFormat(const TestEnv& env, const std::function<void(Registry&)>& write) {
    Registry reg(env.registryFile());
    ASSERT_TRUE(reg.OpenKey(Registry::kSetUpKey, true));
    write(reg);
    reg.CloseKey();
}

}  // namespace

TEST_F(TallivoTest, IsTheCalculatorWithItsOwnTitleAndHelp) {
    TestEnv env;
    TForm1* f = start();
    EXPECT_EQ(korv::appTitle(), "Tallivo");
    EXPECT_EQ(f->windowTitle(), "Calculator");
    EXPECT_EQ(f->Tag, cmStandAlone);
    EXPECT_EQ(korv::helpContextOf(f->Edit1), 0);
    EXPECT_TRUE(f->Edit2->isVisible());
    EXPECT_EQ(f->Memo1->toPlainText().split('\n'),
              (QStringList{"You may Use standard operators + - * /  sqrt",
                           "Trig functions sin() cos() tan() asin() acos() atan()",
                           "different input unit for numbers using  'in' or 'mm' 1.5mm",
                           "Use fractional inches in format  #0-3/16    IN are default "}));
    EXPECT_EQ(evaluate("2*(3+4)"), "14.000");
    // No rule reduces this: an error, not the 0 of the reduction.
    EXPECT_EQ(evaluate("2 3"), "14.000");
    EXPECT_EQ(dialogs.lastMessage(), "Invalid expression.");
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_EQ(dialogs.messages.last().title, "Tallivo");
}

// Only a stored integer 1 selects inches (unit index 0, four decimals). Every other case falls
// back to millimetres (index 1, three decimals), including a missing or damaged store.
TEST_F(TallivoTest, UnitsAndPatternFollowTheStoredProgFormatReadOnly) {
    struct Case {
        const char* name;
        bool storeExists;
        std::function<void(Registry&)> write;
        int unitIndex;
        const char* sixAsText;
        const char* raw = nullptr;  // the store's file as written by hand
    } cases[] = {
        {"inch", true, [](Registry& r) { r.WriteInteger("ProgFormat", 1); }, 0, "6.0000"},
        {"metric", true, [](Registry& r) { r.WriteInteger("ProgFormat", 0); }, 1, "6.000"},
        {"missing value", true, [](Registry&) {}, 1, "6.000"},
        {"value of another type", true, [](Registry& r) { r.WriteString("ProgFormat", "1"); }, 1, "6.000"},
        {"missing store", false, nullptr, 1, "6.000"},
        {"damaged store", true, nullptr, 1, "6.000", "{ not json"},
    };
    for (const Case& c : cases) {
        TestEnv env(c.storeExists);
        if (c.write)
            storeProgFormat(env, c.write);
        // A raw entry overwrites the store file with unparsable text after any structured write.
        if (c.raw) {
            QFile raw(env.registryFile());
            ASSERT_TRUE(raw.open(QIODevice::WriteOnly | QIODevice::Truncate));
            raw.write(c.raw);
        }
        // This snapshot is compared after the window closes, which proves that starting and
        // closing the window writes nothing to the store.
        const QByteArray before = env.readFile(env.registryFile());
        TForm1* f = start();
        EXPECT_EQ(TForm1::ItemIndex(f->RadioGroup1), c.unitIndex) << c.name;
        EXPECT_EQ(TForm1::ItemIndex(f->RadioGroup2), c.unitIndex) << c.name;
        EXPECT_EQ(evaluate("2*3"), c.sixAsText) << c.name;
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(QFile::exists(env.registryFile()), c.storeExists) << c.name << ": the store is never written";
        EXPECT_EQ(env.readFile(env.registryFile()), before) << c.name;
        EXPECT_FALSE(QFile::exists(env.dir() + "/machine")) << c.name << ": no first-run set-up either";
        EXPECT_FALSE(QFile::exists(env.registryFile() + ".damaged")) << c.name << ": a damaged store stays as it is";
    }
}
