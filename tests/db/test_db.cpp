#include "db/aliases.h"
#include "db/query.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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
