#include "db/aliases.h"
#include "db/query.h"
#include "support/fulldisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <shapefil.h>

using namespace korv::db;

namespace {

QString sampleFolder() {
    return qEnvironmentVariable("KORVANE_RESOURCES", QStringLiteral(KORVANE_RESOURCE_DIR)) +
           QStringLiteral("/machine/DBase");
}

// A small table written with the DBF API: the file name in upper case, a numeric
// field with decimals, a blank cell and a deleted record.
QString writeFixture(const QTemporaryDir& dir) {
    const QString path = dir.path() + QStringLiteral("/PARTS.DBF");
    DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
    EXPECT_NE(h, nullptr);
    DBFAddField(h, "Code", FTString, 6, 0);
    DBFAddField(h, "QTY", FTInteger, 4, 0);
    DBFAddField(h, "Rate", FTDouble, 7, 3);
    struct Row { const char* code; int qty; double rate; bool blankRate; };
    const Row rows[] = {{"A1", 5, 0.95, false}, {"B2", 12, 0.5, false}, {"C3", 7, 0, true}, {"A1", 99, 9, false}};
    for (int i = 0; i < 4; ++i) {
        DBFWriteStringAttribute(h, i, 0, rows[i].code);
        DBFWriteIntegerAttribute(h, i, 1, rows[i].qty);
        if (rows[i].blankRate)
            DBFWriteNULLAttribute(h, i, 2);
        else
            DBFWriteDoubleAttribute(h, i, 2, rows[i].rate);
    }
    DBFMarkRecordDeleted(h, 3, 1);
    DBFClose(h);
    return dir.path();
}

// A copy of the fixture table with bytes changed.
void patch(const QString& from, const QString& to, const QList<QPair<int, QByteArray>>& changes, int cut = 0) {
    QFile in(from);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    for (const auto& [at, b] : changes)
        bytes.replace(at, b.size(), b);
    bytes.chop(cut);
    QFile out(to);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray le16(quint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

Query equalsQuery(const QString& table, const QStringList& columns, const QString& where, const QString& param) {
    Query q;
    q.table = table;
    q.columns = columns;
    q.whereColumn = where;
    q.whereParams = {param};
    return q;
}

}  // namespace

TEST(DbTable, ReadsCaseInsensitivelySkipsDeletedAndRendersValues) {
    QTemporaryDir dir;
    const QString folder = writeFixture(dir);
    const Table t = Table::open(folder, QStringLiteral("Parts"));
    EXPECT_EQ(t.fields(), (QStringList{"Code", "QTY", "Rate"}));
    EXPECT_EQ(t.fieldIndex(QStringLiteral("rate")), 2);
    ASSERT_EQ(t.rows().size(), 3) << "the deleted record is skipped";
    EXPECT_EQ(t.rows()[0][1].asString(), "5");
    EXPECT_EQ(t.rows()[0][2].asString(), "0.95");
    EXPECT_EQ(t.rows()[1][2].asString(), "0.5");
    EXPECT_FLOAT_EQ(t.rows()[0][2].asSingle(), 0.95f);
    EXPECT_EQ(t.rows()[1][1].asInteger(), 12);
    EXPECT_TRUE(t.rows()[2][2].isNull());
    EXPECT_THROW(t.rows()[2][2].asInteger(), DbError);
    EXPECT_THROW(Table::open(folder, QStringLiteral("Missing")), DbError);
}

// A table whose header does not match its file is refused before its records are
// read: at once, naming the table and why, with nothing printed by the table
// library.
TEST(DbTable, DamagedHeadersAreRefusedAtOnce) {
    QTemporaryDir dir;
    const QString folder = writeFixture(dir);
    const QString good = folder + "/" + QDir(folder).entryList(QDir::Files).value(0);
    // The fixture: 4 records of 1 + 6 + 4 + 7 = 18 bytes after a header of
    // 32 + 3 * 32 + 1 = 129 bytes ending in 0x0D.
    ASSERT_EQ(dbaseHeaderProblem(good), "");
    struct C {
        const char* what;
        QList<QPair<int, QByteArray>> changes;
        int cut;
        const char* why;
    };
    const C cases[] = {
        {"more records than the file holds", {{4, le32(1000)}}, 0, "the header promises 1000 records, the file holds 4"},
        {"a count near 2^32", {{4, le32(3276616u * 1000u)}}, 0,
         "the header promises 3276616000 records, the file holds 4"},
        {"the last record cut short", {}, 5, "the header promises 4 records, the file holds 3"},
        {"a header longer than the file", {{8, le16(60000)}}, 0, "the header promises 60000 header bytes, the file holds"},
        {"no end mark", {{128, QByteArray(1, ' ')}}, 0, "the header has no end mark (0x0D)"},
        {"descriptors beyond the header", {{8, le16(80)}}, 0, "the field descriptors run beyond the header"},
        {"fields wider than a record", {{10, le16(12)}}, 0, "the fields are 17 bytes wide, a record holds 11"},
        {"a header too short", {{8, le16(20)}}, 0, "the header length 20 is too short"},
        {"no record length", {{10, le16(0)}}, 0, "the header gives no record length"},
    };
    for (const C& c : cases) {
        QTemporaryDir bad;
        patch(good, bad.path() + "/Parts.dbf", c.changes, c.cut);
        testing::internal::CaptureStderr();
        try {
            Table::open(bad.path(), "Parts");
            ADD_FAILURE() << c.what << ": read";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().startsWith("Table Parts cannot be read: " + bad.path() + "/Parts.dbf is damaged: " +
                                               c.why))
                << c.what << ": " << e.message().toStdString();
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
    }
    // A file too short for a header, and one that is no table at all.
    QTemporaryDir other;
    QFile stub(other.path() + "/Parts.dbf");
    ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
    stub.write("\x03 short");
    stub.close();
    EXPECT_THROW(Table::open(other.path(), "Parts"), DbError);
    // A trailing end-of-file byte (0x1A) is no damage.
    QFile eof(good);
    ASSERT_TRUE(eof.open(QIODevice::Append));
    eof.write("\x1a");
    eof.close();
    EXPECT_EQ(Table::open(folder, "Parts").rows().size(), 3);
}

TEST(DbQuery, WritesTheCalculatorsSqlTexts) {
    Query detail = equalsQuery("MatSpec", {"NAME", "INDEX_SP", "NO_HARD", "INDX1", "INDX2", "INDX3", "INDX4", "INDX5", "INDX6"},
                               "MatSpec.INDEXCL", "INDEX");
    detail.selectText = "NAME, INDEX_SP,NO_HARD,INDX1,INDX2,INDX3,INDX4,INDX5,INDX6";
    detail.lowerCaseFrom = true;
    EXPECT_EQ(detail.sql(), "SELECT NAME, INDEX_SP,NO_HARD,INDX1,INDX2,INDX3,INDX4,INDX5,INDX6 from MatSpec WHERE "
                            "MatSpec.INDEXCL = :INDEX");

    Query hard;
    hard.table = "Hardness";
    hard.columns = {"INDEX_HR", "HARDNESS"};
    hard.selectText = " INDEX_HR,HARDNESS";
    hard.lowerCaseFrom = true;
    hard.where = Query::Where::AnyOf;
    hard.whereColumn = "INDEX_HR";
    hard.whereParams = {"INDX1", "INDX2", "INDX3"};
    hard.orderBy = "HARDNESS";
    EXPECT_EQ(hard.sqlLines(), (QStringList{"SELECT  INDEX_HR,HARDNESS from Hardness WHERE (INDEX_HR = :INDX1) OR "
                                            "(INDEX_HR = :INDX2) OR (INDEX_HR = :INDX3)",
                                            "ORDER BY HARDNESS ASC"}));

    Query range;
    range.table = "SAFRDC";
    range.columns = {"FFX150", "FFM150", "MAXFT", "MINFT"};
    range.selectText = "FFX150,FFM150, MAXFT, MINFT";
    range.where = Query::Where::Between;
    range.whereColumn = "RATIO_RDCD";
    range.whereParams = {"RatioDDFmin", "RatioDDFmax"};
    EXPECT_EQ(range.sql(), "SELECT FFX150,FFM150, MAXFT, MINFT FROM SAFRDC WHERE RATIO_RDCD BETWEEN :RatioDDFmin "
                           "AND :RatioDDFmax");

    const Query base = equalsQuery("SFParam", {"F9", "F10", "S9", "S10"}, "Index_SFP", "INDEXFULL");
    EXPECT_EQ(base.sql(), "SELECT F9,F10,S9,S10 FROM SFParam WHERE Index_SFP = :INDEXFULL");
}

TEST(DbQuery, RunsOverTheTable) {
    QTemporaryDir dir;
    const QString folder = writeFixture(dir);

    // Equality on a text field; the deleted A1 row (qty 99) never shows.
    Query q = equalsQuery("parts", {"qty", "RATE"}, "PARTS.code", "C");
    q.setText("C", "A1");
    Result r = execute(folder, q);
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.value("QTY").asString(), "5");

    // A parameter value is only ever compared: a quote or an SQL fragment in it
    // matches nothing.
    q.setText("C", "A1' OR '1'='1");
    EXPECT_TRUE(execute(folder, q).isEmpty());
    EXPECT_TRUE(execute(folder, q).value("QTY").isNull()) << "an empty result reads as Null";

    // Equality on a numeric field with a text parameter.
    Query n = equalsQuery("Parts", {"Code"}, "Qty", "Q");
    n.setText("Q", "12");
    EXPECT_EQ(execute(folder, n).value("Code").asString(), "B2");

    // BETWEEN includes its ends; Null never matches; the first row is the table's first.
    Query b = equalsQuery("Parts", {"Code"}, "Rate", "");
    b.where = Query::Where::Between;
    b.whereParams = {"Lo", "Hi"};
    b.setFloat("Lo", 0.5);
    b.setFloat("Hi", 1.0);
    r = execute(folder, b);
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.value("Code").asString(), "A1");
    b.setFloat("Lo", 0.51);
    EXPECT_EQ(execute(folder, b).value("Code").asString(), "A1");
    b.setFloat("Hi", 0.94);
    EXPECT_TRUE(execute(folder, b).isEmpty());

    // ORDER BY sorts; OR of equalities.
    Query o = equalsQuery("Parts", {"Code", "Qty"}, "Qty", "");
    o.where = Query::Where::AnyOf;
    o.whereParams = {"A", "B", "C"};
    o.setText("A", "12");
    o.setText("B", "7");
    o.setText("C", "5");
    o.orderBy = "Qty";
    r = execute(folder, o);
    ASSERT_EQ(r.rows.size(), 3);
    EXPECT_EQ(r.rows[0][1].asString(), "5");
    EXPECT_EQ(r.rows[2][1].asString(), "12");

    // Missing column, condition column or parameter: an error, not an empty result.
    Query bad = equalsQuery("Parts", {"Nope"}, "Code", "C");
    bad.setText("C", "A1");
    EXPECT_THROW(execute(folder, bad), DbError);
    Query unset = equalsQuery("Parts", {"Code"}, "Code", "C");
    EXPECT_THROW(execute(folder, unset), DbError);
    EXPECT_THROW(r.value("Rate"), DbError) << "a column the query did not select";
}

TEST(DbQuery, SampleTablesAnswerTheCalculatorsQueries) {
    const QString folder = sampleFolder();
    // Hardness rows of one detail, sorted by hardness text; the deleted row
    // "000-050" is skipped.
    Query hard;
    hard.table = "Hardness";
    hard.columns = {"INDEX_HR", "HARDNESS"};
    hard.where = Query::Where::AnyOf;
    hard.whereColumn = "INDEX_HR";
    hard.whereParams = {"INDX1", "INDX2", "INDX3", "INDX4"};
    const char* keys[] = {"12", "14", "16", "13"};
    for (int k = 0; k < 4; ++k)
        hard.setText(QStringLiteral("INDX%1").arg(k + 1), keys[k]);
    hard.orderBy = "HARDNESS";
    const Result r = execute(folder, hard);
    QStringList shown;
    for (const auto& row : r.rows)
        shown << row[1].asString();
    EXPECT_EQ(shown, (QStringList{"100-150", "150-200", "200-250", "225-275"}));

    // Every class of MatClass, none deleted.
    EXPECT_EQ(Table::open(folder, "matclass").rows().size(), 12);
}

TEST(DbAliases, RegisterReplaceAndFind) {
    QTemporaryDir dir;
    AliasStore store(dir.path() + "/sub/aliases.json");
    EXPECT_FALSE(store.find("KORVDB"));
    EXPECT_THROW(aliasFolder("KORVDB", store), DbError);
    store.add({"KORVDB", "DBASE", "PATH:/x/DBase/"});
    store.add({"OTHER", "DBASE", "PATH:/y/"});
    store.add({"korvdb", "DBASE", "PATH:/z/DBase/"});
    ASSERT_TRUE(store.find("KorvDB"));
    EXPECT_EQ(aliasFolder("KORVDB", store), "/z/DBase/");
    EXPECT_EQ(aliasFolder("OTHER", store), "/y/");

    // A file that cannot be written is reported.
    AliasStore blocked(dir.path() + "/sub/aliases.json/inside.json");
    EXPECT_THROW(blocked.add({"KORVDB", "DBASE", "PATH:/x/"}), DbError);
    // A damaged file is reported, not read as empty.
    QFile f(dir.path() + "/bad.json");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{ not json");
    f.close();
    EXPECT_THROW(AliasStore(dir.path() + "/bad.json").find("KORVDB"), DbError);
}

// Registering on a full file system: the error with the system's reason, and the
// old file whole (another alias kept); without an old file, none is left behind.
TEST(DbAliases, AFullDiskKeepsTheOldFile) {
    korv::test::SmallDisk disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    AliasStore store(disk.path("aliases.json"));
    store.add({"OTHERDB", "DBASE", "PATH:/other/"});
    const QByteArray before = korv::test::fileBytes(disk.path("aliases.json"));
    disk.fill();
    try {
        store.add({"KORVDB", "DBASE", "PATH:" + QString(2000, 'x') + "/"});
        ADD_FAILURE() << "registered on a full disk";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("KORVDB")) << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith("No space left on device")) << e.message().toStdString();
    }
    EXPECT_EQ(korv::test::fileBytes(disk.path("aliases.json")), before);
    EXPECT_EQ(aliasFolder("OTHERDB", store), "/other/");

    AliasStore fresh(disk.path("new.json"));
    EXPECT_THROW(fresh.add({"KORVDB", "DBASE", "PATH:/x/"}), DbError);
    EXPECT_FALSE(QFile::exists(disk.path("new.json")));
}
