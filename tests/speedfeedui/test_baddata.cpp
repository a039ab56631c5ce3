// Data outside what the calculator knows: a class number beyond the column tables
// and a detail claiming more hardness rows than it has.
#include "speedfeedui/SpeedCalc.h"
#include "support/fakedialogs.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <shapefil.h>

using namespace korv::speedfeed;

namespace {

// Describes one column of a generated dBase table: its name and its shapelib field type.
struct Field {
    const char* name;
    DBFFieldType type;
};

// Writes dir/name.dbf with shapelib. String columns are 30 wide and the others 6, with no
// decimals. A cell that is missing or empty is written as NULL, so a short row leaves its
// remaining columns null. Integer text is converted with toInt, so non-digits become 0.
void writeTable(const QString& dir, const char* name, const QList<Field>& fields, const QList<QStringList>& rows) {
    DBFHandle h = DBFCreate(QFile::encodeName(dir + '/' + name + ".dbf").constData());
    // An ASSERT inside a void helper returns from the helper only. The test goes on even if the
    // table was not created.
    ASSERT_NE(h, nullptr);
    for (const Field& f : fields)
        DBFAddField(h, f.name, f.type, f.type == FTString ? 30 : 6, 0);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < fields.size(); ++c) {
            const QString v = rows[r].value(c);
            if (v.isEmpty())
                DBFWriteNULLAttribute(h, r, c);
            else if (fields[c].type == FTInteger)
                DBFWriteIntegerAttribute(h, r, c, v.toInt());
            else
                DBFWriteStringAttribute(h, r, c, v.toLatin1().constData());
        }
    DBFClose(h);
}

}  // namespace

// Builds a tiny database with class 13, two details and one hardness (index 11). Its one SFParam
// row has key "132011": class 13, then INDEX_SP 20, then INDX1 11. That is the key the second
// detail leads to.
TEST(SpeedMainBadData, UnknownClassAndHardnessCountShowNoData) {
    korv::test::FakeDialogs dialogs;
    QTemporaryDir dir;
    writeTable(dir.path(), "MatClass", {{"INDEX", FTInteger}, {"NAME", FTString}}, {{"13", "Unlisted"}});
    QList<Field> spec{{"INDEXCL", FTInteger}, {"NAME", FTString}, {"INDEX_SP", FTInteger}, {"NO_HARD", FTInteger}};
    for (const char* f : {"INDX1", "INDX2", "INDX3", "INDX4", "INDX5", "INDX6"})
        spec.append({f, FTInteger});
    // The first detail claims 7 hardnesses but the table has only six INDX columns. The second
    // claims 1 and fills only INDX1.
    writeTable(dir.path(), "MatSpec", spec,
               {{"13", "Seven hardnesses", "10", "7", "11", "11", "11", "11", "11", "11"},
                {"13", "One hardness", "20", "1", "11"}});
    writeTable(dir.path(), "Hardness", {{"INDEX_HR", FTInteger}, {"HARDNESS", FTString}}, {{"11", "100-150"}});
    writeTable(dir.path(), "SFParam", {{"Index_SFP", FTString}, {"F1", FTInteger}}, {{"132011", "5"}});

    TSpeedMain w(std::make_unique<FolderDatabase>(dir.path()));
    w.show();
    auto choose = [](korv::LookupCombo* c, int row) {
        c->showPopup();
        c->setCurrentIndex(row);
        c->hidePopup();
        QCoreApplication::processEvents();
    };
    choose(w.DBLookupComboBox1, 0);
    choose(w.DBLookupComboBox2, 0);
    // With NO_HARD 7, no hardness list is built. The combo stays empty, shows the " NO DATA"
    // placeholder and keeps the operation list disabled.
    EXPECT_EQ(w.DBLookupComboBox3->count(), 0) << "no hardness query for NO_HARD 7";
    EXPECT_EQ(w.DBLookupComboBox3->placeholderText(), " NO DATA");
    EXPECT_FALSE(w.ComboBox1->isEnabled());

    choose(w.DBLookupComboBox2, 1);
    choose(w.DBLookupComboBox3, 0);
    ASSERT_TRUE(w.ComboBox1->isEnabled());
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
    // window's handler as a user choice would.
    w.ComboBox1->setCurrentIndex(EndMilling);
    emit w.ComboBox1->activated(EndMilling);
    w.ComboBox2->setCurrentIndex(0);
    emit w.ComboBox2->activated(0);
    EXPECT_TRUE(w.Label11->isVisible());
    // The key's row exists, but class 13 has no base columns. The calculator shows " NO DATA" and
    // leaves speed, feed and surface speed empty.
    EXPECT_EQ(w.Label11->text(), " NO DATA") << "class 13 has no columns";
    EXPECT_EQ(w.Edit5->text() + w.Edit3->text() + w.Label14->text(), "");
    EXPECT_TRUE(dialogs.messages.isEmpty());
}
