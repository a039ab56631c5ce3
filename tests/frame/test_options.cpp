/*
 * Tests the Options dialog (TOption) and the About box (TAbout), both opened from the frame or an
 * editor. FakeDialogs.onModal replaces each modal run: it gets the dialog, acts on it and returns
 * its result. The checks cover first-run pages and defaults, and how Ignore and Yes carry changes
 * into frame->Settings. They also cover the field checks and the calculator, the editor font,
 * repair of the stored G-code list, the folder picker and the About box's closing and mail link.
 */
#include "core/registry.h"
#include "frame/AboutBox.h"
#include "calc/Calc.h"
#include "frame/Edit.h"
#include "frame/Main.h"
#include "frame/Prefer.h"
#include "platform/colorgrid.h"
#include "support/fakedialogs.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <functional>

using namespace tallivo;

namespace {

QStringList comboItems(const QComboBox* c) {
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

QStringList radioItems(const korv::RadioGroup* g) {
    QStringList r;
    for (int i = 0; i < g->count(); ++i)
        r << g->item(i)->text();
    return r;
}

struct OptionsTest : ::testing::Test {
    korv::test::TestEnv env;  // an empty store: a first run
    korv::test::FakeDialogs dialogs;
    std::unique_ptr<TFrameForm> frame = std::make_unique<TFrameForm>();

    // Opens the dialog from the main window and lets act work on it while it runs.
    void runOptions(const std::function<void(TOption*)>& act) {
        // The callback captures act by reference, which holds only because it runs inside
        // Options1Click below. A dialog that act left open is rejected, so the run always ends.
        dialogs.onModal = [&](QDialog* d) {
            auto* o = qobject_cast<TOption*>(d);
            EXPECT_NE(o, nullptr);
            o->show();
            act(o);
            if (o->isVisible())
                o->reject();
            return o->result();
        };
        frame->Options1Click();
        // The callback is cleared so a later modal dialog does not reach an act that has gone out
        // of scope.
        dialogs.onModal = nullptr;
        EXPECT_TRUE(Option.isNull()) << "the dialog is freed when it closes";
    }
    void TearDown() override {
        for (TEditForm* e : frame->editors())
            e->Editor->document()->setModified(false);
        frame->CloseAllEditors();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

}  // namespace

TEST_F(OptionsTest, PagesLabelsAndItemsOnAFirstRun) {
    runOptions([](TOption* o) {
        EXPECT_EQ(o->windowTitle(), "Options");
        EXPECT_TRUE(o->windowFlags() & Qt::WindowStaysOnTopHint);
        // The dialog has five pages and opens on the Editor page.
        ASSERT_EQ(o->Options->count(), 5);
        QStringList pages;
        for (int i = 0; i < 5; ++i)
            pages << o->Options->tabText(i);
        EXPECT_EQ(pages, (QStringList{"Communication", "Editor", "Trace Window", "DXF Window", "Directories"}));
        EXPECT_EQ(o->Options->currentWidget(), o->pageEditor);
        EXPECT_EQ(o->BitBtn1->text(), "&Yes");
        EXPECT_EQ(o->BitBtn2->text(), "&Ignore");

        struct ComboCase {
            QComboBox* combo;
            QStringList items;
        } combos[] = {
            {o->BaudRateList, {"110", "300", "1200", "2400", "4800", "9600", "19200"}},
            {o->DataBits, {"6", "7", "8"}},
            {o->Parity, {"None", "Odd", "Even", "Mark", "Space"}},
            {o->StopBits, {"1", "1.5", "2"}},
            {o->ProgFormat, {"Metric     0.000", "Inch       0.0000"}},
            {o->ViewChoice, {"X-Y   View", "X-Z   View", "Y-Z   View", "Iso    View", "Last Saved"}},
            {o->GCodeFile, {"Default"}},
        };
        for (const ComboCase& c : combos) {
            EXPECT_EQ(comboItems(c.combo), c.items) << c.combo->objectName().toStdString();
            EXPECT_EQ(c.combo->currentIndex(), 0) << c.combo->objectName().toStdString();
        }
        EXPECT_EQ(o->FlowControl->title(), "Flow  Control");
        EXPECT_EQ(radioItems(o->FlowControl),
                  (QStringList{"None", "Hardware (RTS/CTS)", "Software (Xon/Xoff)", "Software (DC2/DC4)"}));
        // A doubled ampersand shows as one literal ampersand in a Qt title.
        EXPECT_EQ(o->CrControl->title(), "CR && LF Control");
        EXPECT_EQ(radioItems(o->CrControl), (QStringList{"None", "Strip CR Add CR to LF", "Strip LF Add LF to CR"}));
        EXPECT_EQ(radioItems(o->CommPorts), (QStringList{"Com1", "Com2", "Com3", "Com4"}));
        for (korv::RadioGroup* g : {o->FlowControl, o->CrControl, o->CommPorts})
            EXPECT_EQ(g->itemIndex(), 0);

        struct CheckCase {
            QCheckBox* box;
            const char* caption;
        } checks[] = {
            {o->LeadZero, "Send Leading Zero"}, {o->TrailZero, "Send Trailing Zero"},
            {o->FTrace, "FastTrace"},           {o->ShowRapid, "Show Rapid"},
            {o->ShowPoints, "Show Points"},     {o->CheckBox1, "Remember Size and position"},
            {o->OnTop, "Window OnTop"},         {o->CheckBox3, "X"},
            {o->CheckBox4, "Y"},                {o->CheckBox5, "R"},
            {o->CheckBox7, "Click In NEW Line"}, {o->CheckBox2, "Remember Size and position"},
        };
        for (const CheckCase& c : checks) {
            EXPECT_EQ(c.box->text(), c.caption);
            EXPECT_FALSE(c.box->isChecked()) << c.caption;
        }
        EXPECT_EQ(o->CheckBox7->toolTip(), "Click or Press L");
        for (QLineEdit* e : {o->Edit1, o->Edit3, o->Edit4, o->Edit11, o->Edit5, o->Edit6, o->Edit7, o->G0speed,
                             o->RadErr})
            EXPECT_EQ(e->text(), "");
        EXPECT_EQ(o->Label11->text(), "Font");
        EXPECT_EQ(o->Label14->text(), o->dialogFont().family());
        EXPECT_TRUE(o->ColorGrid2->foregroundEnabled() && !o->ColorGrid2->backgroundEnabled());
        EXPECT_TRUE(!o->ColorGrid1->foregroundEnabled() && o->ColorGrid1->backgroundEnabled());
        EXPECT_EQ(o->folderTarget(), TOption::ftNone);
    });
}

TEST_F(OptionsTest, IgnoreKeepsTheSettingsYesWritesThemBack) {
    runOptions([](TOption* o) {
        o->BaudRateList->setCurrentIndex(5);
        o->LeadZero->setChecked(true);
        // BitBtn2 (Ignore) drops the changes, so the settings keep their first-run values.
        QTest::mouseClick(o->BitBtn2, Qt::LeftButton);
    });
    EXPECT_EQ(frame->Settings.BaudRate, 0);
    EXPECT_FALSE(frame->Settings.LeadZero);
    EXPECT_EQ(frame->Settings.GCodeList, (QStringList{"0", "Default"}));

    runOptions([](TOption* o) {
        EXPECT_EQ(o->BaudRateList->currentIndex(), 0) << "the old value shows";
        o->BaudRateList->setCurrentIndex(5);
        o->CommPorts->item(2)->click();
        EXPECT_EQ(o->CommDevice[2]->text(), "/dev/ttyS2");
        // Surrounding spaces are trimmed when the device name is stored.
        o->CommDevice[2]->setText(" /dev/ttyUSB0 ");
        o->CrControl->setItemIndex(1);
        o->TrailZero->setChecked(true);
        o->ProgFormat->setCurrentIndex(1);
        o->ViewChoice->setCurrentIndex(4);
        o->ColorGrid2->setForegroundIndex(10);
        o->ColorGrid3->setBackgroundIndex(4);
        o->ColorGrid1->setBackgroundIndex(15);
        o->CheckBox4->setChecked(true);
        o->Edit11->setText("-1.5");
        o->G0speed->setText("5000");
        o->Save->setText("/data/out");
        o->Ini->setText("/data/machine");
        QTest::mouseClick(o->BitBtn1, Qt::LeftButton);
    });
    const korv::AppSettings& s = frame->Settings;
    EXPECT_EQ(s.BaudRate, 5);
    EXPECT_EQ(s.CommPort, 2);
    EXPECT_EQ(s.CommDevices, (QStringList{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyUSB0", "/dev/ttyS3"}));
    EXPECT_EQ(s.LF_CR_Control, 1);
    // The trailing-zero box is stored as SendZero, and the Y box of the DXF page as DXFYInput.
    EXPECT_TRUE(s.SendZero);
    EXPECT_EQ(s.ProgFormat, 1);
    EXPECT_EQ(s.TraceStartView, 4);
    EXPECT_EQ(s.TraceForegroundColor, 10);
    EXPECT_EQ(s.TraceBackroundColor, 4);
    EXPECT_EQ(s.DXFBackgroundColor, 15);
    EXPECT_TRUE(s.DXFYInput);
    EXPECT_EQ(s.EngZDepth, "-1.5");
    EXPECT_EQ(s.RapidFeed, "5000");
    EXPECT_EQ(s.SaveDirectory, "/data/out");
    // The Save field fills both SaveDirectory and SaveDir.
    EXPECT_EQ(s.SaveDir, "/data/out");
    EXPECT_EQ(s.MachINIDir, "/data/machine");
    EXPECT_EQ(s.GCodeList, (QStringList{"0", "Default"}));
}

TEST_F(OptionsTest, NumericFieldsUseTheValidator) {
    runOptions([](TOption* o) {
        o->Options->setCurrentWidget(o->pageTrace);
        // The letter and the second point are rejected, which leaves 0.01; in Edit7 the x is
        // dropped and -5 stays.
        QTest::keyClicks(o->RadErr, "0.0a1.");
        EXPECT_EQ(o->RadErr->text(), "0.01");
        QTest::keyClicks(o->Edit7, "-x5");
        EXPECT_EQ(o->Edit7->text(), "-5");
    });
}

TEST_F(OptionsTest, EqualsSignPutsTheCalculatorResultIntoTheOptionsField) {
    QString shown;
    // One callback serves both modal runs: the Options dialog and the calculator that "=" opens
    // from inside it, with Option as its parent.
    dialogs.onModal = [&](QDialog* d) {
        d->show();
        if (auto* calc = qobject_cast<TForm1*>(d)) {
            EXPECT_EQ(calc->parentWidget(), Option.data());
            QTest::keyClicks(calc->Edit1, "2*3");
            QTest::keyClick(calc->Edit1, Qt::Key_Return);
            return d->result();
        }
        auto* o = qobject_cast<TOption*>(d);
        o->Options->setCurrentWidget(o->pageTrace);
        o->RadErr->setText("0.5");
        o->G0speed->setFocus();
        QTest::keyClicks(o->G0speed, "=");
        shown = o->G0speed->text();
        QTest::mouseClick(o->BitBtn1, Qt::LeftButton);
        return d->result();
    };
    frame->Options1Click();
    // 2*3 comes back formatted with three decimals, and Yes stores that text as RapidFeed.
    EXPECT_EQ(shown, "6.000");
    EXPECT_EQ(frame->Settings.RapidFeed, "6.000");
    EXPECT_EQ(frame->Settings.RadError, "0.5");
    EXPECT_FALSE(frame->FieldState.busy);
}

TEST_F(OptionsTest, NewFontGoesToNewEditorsOnly) {
    frame->show();
    TEditForm* before = frame->createEditor();
    const QFont oldFont = before->Editor->font();
    QFont chosen("Courier New", 17);
    chosen.setBold(true);
    chosen.setItalic(true);
    // The fake font dialog answers with this font and pure blue.
    dialogs.fontAnswers.enqueue({chosen, QColor(0, 0, 255)});
    runOptions([&](TOption* o) {
        QTest::mouseClick(o->Label14, Qt::LeftButton);
        EXPECT_EQ(o->Label14->text(), o->Label14->font().family());
        EXPECT_EQ(o->Label14->font().pointSize(), 17);
        QTest::mouseClick(o->BitBtn1, Qt::LeftButton);
    });
    const korv::AppSettings& s = frame->Settings;
    EXPECT_EQ(s.FontSize, 17);
    EXPECT_TRUE(s.FontBold);
    EXPECT_TRUE(s.FontItalic);
    EXPECT_FALSE(s.FontUnderLine);
    // Blue (0,0,255) is kept with its blue byte highest: 255 shifted left by 16 gives 0xFF0000.
    EXPECT_EQ(s.FontColor, 0xFF0000);  // blue as the settings keep colours
    EXPECT_EQ(s.EditorFont, chosen.family());
    // The open editor keeps its font; only editors created later get the new one.
    EXPECT_EQ(before->Editor->font(), oldFont);
    TEditForm* after = frame->createEditor();
    EXPECT_EQ(after->Editor->font().pointSize(), 17);
    EXPECT_TRUE(after->Editor->font().bold());

    // Stored at the end of the run, the next start builds the same font.
    ASSERT_TRUE(frame->saveAllSettings());
    korv::Registry reg(env.registryFile());
    ASSERT_TRUE(reg.OpenKey(korv::Registry::kSetUpKey, false));
    korv::AppSettings next;
    korv::loadSettings(reg, next);
    EXPECT_TRUE(next.EditorFontObject.built);
    EXPECT_EQ(next.EditorFontObject.size, 17);
    EXPECT_EQ(next.EditorFontObject.style, korv::fsBold | korv::fsItalic);
    EXPECT_EQ(next.EditorFontObject.name, chosen.family());
}

TEST_F(OptionsTest, SetListIsRestoredAndRepaired) {
    struct Case {
        QStringList stored;
        QStringList shown;
        int selected;
        QStringList after;
    } cases[] = {
        {{"1", "Default", "Fanuc", "Heid"}, {"Default", "Fanuc", "Heid"}, 1, {"1", "Default", "Fanuc", "Heid"}},
        {{"1", "Default"}, {"Default"}, 0, {"0", "Default"}},             // too short: the default list
        {{"x", "Default", "Fanuc"}, {"Default"}, 0, {"0", "Default"}},    // no number: the default list
    };
    for (const Case& c : cases) {
        frame->Settings.GCodeList = c.stored;
        runOptions([&](TOption* o) {
            EXPECT_EQ(comboItems(o->GCodeFile), c.shown);
            EXPECT_EQ(o->GCodeFile->currentIndex(), c.selected);
            // Picking the last item is shown but not stored: for a valid list the stored list
            // stays as it was.
            o->GCodeFile->setCurrentIndex(o->GCodeFile->count() - 1);  // shown, not stored
            QTest::mouseClick(o->BitBtn1, Qt::LeftButton);
        });
        EXPECT_EQ(frame->Settings.GCodeList, c.after);
    }
}

TEST_F(OptionsTest, FolderPicker) {
    QDir(env.dir()).mkpath("jobs/out");
    const QString folder = QDir::cleanPath(env.dir() + "/jobs/out");
    frame->Settings.SaveDirectory = "/old";
    runOptions([&](TOption* o) {
        o->Options->setCurrentWidget(o->pageDirectories);
        // No field has been clicked yet, so the target is ftNone and the folder changes no field.
        o->setCurrentFolder(folder);  // before any field was clicked: no field changes
        EXPECT_EQ(o->currentFolder(), folder);
        EXPECT_EQ(o->Save->text(), "/old");
        EXPECT_EQ(o->Open->text(), "");

        // Clicking Save makes it the target and selects its text; a later folder change writes the
        // cleaned path and selects it again.
        QTest::mouseClick(o->Save, Qt::LeftButton);
        EXPECT_EQ(o->folderTarget(), TOption::ftSave);
        EXPECT_EQ(o->Save->selectedText(), "/old");
        o->setCurrentFolder(env.dir() + "/jobs");
        EXPECT_EQ(o->Save->text(), QDir::cleanPath(env.dir() + "/jobs"));
        EXPECT_EQ(o->Save->selectedText(), o->Save->text());

        // Other pages leave the fields alone.
        o->Options->setCurrentWidget(o->pageEditor);
        o->setCurrentFolder(folder);
        EXPECT_EQ(o->Save->text(), QDir::cleanPath(env.dir() + "/jobs"));

        // Entering a drive's tab shows that drive's root.
        o->Options->setCurrentWidget(o->pageDirectories);
        // Each drive tab holds its root path as tab data; the current tab is the one holding the
        // test folder.
        const int tab = o->DriveTabSet->currentIndex();
        ASSERT_GE(tab, 0);
        const QString root = o->DriveTabSet->tabData(tab).toString();
        EXPECT_TRUE(folder.startsWith(root));
        o->DriveTabSetChange();
        EXPECT_EQ(o->currentFolder(), root);
        EXPECT_EQ(o->FolderModel->filePath(o->FileList->rootIndex()), root);
    });
}

TEST_F(OptionsTest, EditorOpensOptionsToo) {
    TEditForm* ed = frame->createEditor();
    int runs = 0;
    dialogs.onModal = [&](QDialog* d) {
        ++runs;
        EXPECT_NE(qobject_cast<TOption*>(d), nullptr);
        // Returning 0 stands for a rejected run, so the settings keep their first-run list.
        return 0;
    };
    ed->OptionsClick();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(frame->Settings.GCodeList, (QStringList{"0", "Default"}));
}

// ---- About box -----------------------------------------------------------------

TEST_F(OptionsTest, AboutBoxClosesOnAClickOutsideTheLink) {
    struct Case {
        const char* where;
        std::function<QWidget*(TAbout*)> target;
    } cases[] = {
        {"OK", [](TAbout* a) { return static_cast<QWidget*>(a->BitBtn1); }},
        {"top panel", [](TAbout* a) { return static_cast<QWidget*>(a->Panel1); }},
        {"picture", [](TAbout* a) { return static_cast<QWidget*>(a->Image1); }},
        {"title", [](TAbout* a) { return static_cast<QWidget*>(a->Label1); }},
        {"bottom panel", [](TAbout* a) { return static_cast<QWidget*>(a->Panel2); }},
    };
    for (const Case& c : cases) {
        int result = -1;
        dialogs.onModal = [&](QDialog* d) {
            auto* a = qobject_cast<TAbout*>(d);
            EXPECT_NE(a, nullptr);
            a->show();
            EXPECT_EQ(a->windowTitle(), "About Quillmark");
            EXPECT_EQ(a->Label1->text(), "Quillmark");
            EXPECT_EQ(a->Label2->text(), "Version 1.2");
            EXPECT_TRUE(a->Label4->text().startsWith("E-mail: "));
            EXPECT_EQ(a->size(), QSize(427, 273));
            // Each click lands 5 pixels inside the target; each target must close the box with
            // Accepted.
            QTest::mouseClick(c.target(a), Qt::LeftButton, {}, QPoint(5, 5));
            EXPECT_FALSE(a->isVisible()) << c.where;
            result = a->result();
            return result;
        };
        frame->About1Click();
        EXPECT_EQ(result, QDialog::Accepted) << c.where;
        // The box is kept after closing, and no message box appears for any case.
        EXPECT_FALSE(About.isNull()) << "a closed box is hidden, not freed";
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(OptionsTest, AboutMailLink) {
    // The first link click fails to open and reports one message while the box stays open; the
    // second succeeds. Both addresses are recorded, and the second is a mailto link whose path
    // matches the label.
    dialogs.urlResult = false;
    dialogs.onModal = [&](QDialog* d) {
        auto* a = qobject_cast<TAbout*>(d);
        a->show();
        QTest::mouseClick(a->Label4, Qt::LeftButton);
        EXPECT_TRUE(a->isVisible()) << "the box stays open";
        dialogs.urlResult = true;
        QTest::mouseClick(a->Label4, Qt::LeftButton);
        a->reject();
        return a->result();
    };
    TEditForm* ed = frame->createEditor();
    ed->About1Click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, "Could not create process");
    ASSERT_EQ(dialogs.urls.size(), 2);
    EXPECT_EQ(dialogs.urls[1].scheme(), "mailto");
    EXPECT_EQ("E-mail: " + dialogs.urls[1].path(), About->Label4->text());
}
