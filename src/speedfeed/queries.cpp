/*
 * Builds the queries of the calculator over the cutting-data tables; nothing runs here,
 * Database::run executes them. Each query names a table, the columns read, one where column and
 * named parameters with their values. equalsQuery serves the one-key look-ups (class details, base
 * data, HSS feeds); windowQuery serves the correction tables, matching rows whose ratio column
 * lies inside a Window. The correction queries get their column names by joining a prefix to the
 * codes computed in codes.cpp.
 */
#include "speedfeed/queries.h"

#include "db/aliases.h"

namespace korv::speedfeed {

using db::Query;

namespace {

// The parameter value is set as text and compared for equality on the given column; the selected
// columns come back in the order listed.
Query equalsQuery(const QString& table, const QStringList& columns, const QString& column, const QString& param,
                  const QString& value) {
    Query q;
    q.table = table;
    q.columns = columns;
    q.whereColumn = column;
    q.whereParams = {param};
    q.setText(param, value);
    return q;
}

// The where clause is Between over the two named parameters, both set as single-precision floats,
// so a row matches when its ratio lies from w.low to w.high.
Query windowQuery(const QString& table, const QStringList& columns, const QString& column, const QString& lowName,
                  const QString& highName, Window w) {
    Query q;
    q.table = table;
    q.columns = columns;
    q.where = Query::Where::Between;
    q.whereColumn = column;
    q.whereParams = {lowName, highName};
    q.setFloat(lowName, w.low);
    q.setFloat(highName, w.high);
    return q;
}

// Most correction tables share the parameter names "RatioFmin"/"RatioFmax"; sideRangeQuery uses
// its own pair.
Query feedWindowQuery(const QString& table, const QStringList& columns, const QString& column, Window w) {
    return windowQuery(table, columns, column, QStringLiteral("RatioFmin"), QStringLiteral("RatioFmax"), w);
}

}  // namespace

// The column order matters to the window: it reads NAME as the shown item, INDEX_SP by value(1),
// NO_HARD by value(2) and the hardness keys INDX1 to INDX6 from position 3 on.
Query detailQuery(const QString& classIndex) {
    Query q = equalsQuery(QStringLiteral("MatSpec"),
                          {"NAME", "INDEX_SP", "NO_HARD", "INDX1", "INDX2", "INDX3", "INDX4", "INDX5", "INDX6"},
                          QStringLiteral("MatSpec.INDEXCL"), QStringLiteral("INDEX"), classIndex);
    q.selectText = QStringLiteral("NAME, INDEX_SP,NO_HARD,INDX1,INDX2,INDX3,INDX4,INDX5,INDX6");
    q.lowerCaseFrom = true;
    return q;
}

// The parameters are INDX1 up to INDX<noHard>, each set to the key at the same position, so with
// noHard 3 the first three keys are matched against INDX_HR and the rows come back sorted by
// HARDNESS.
std::optional<Query> hardnessQuery(int noHard, const QStringList& hardnessKeys) {
    if (noHard < 1 || noHard > 6)
        return std::nullopt;
    Query q;
    q.table = QStringLiteral("Hardness");
    q.columns = {QStringLiteral("INDEX_HR"), QStringLiteral("HARDNESS")};
    q.selectText = QStringLiteral(" INDEX_HR,HARDNESS");
    q.lowerCaseFrom = true;
    q.where = Query::Where::AnyOf;
    q.whereColumn = QStringLiteral("INDEX_HR");
    for (int k = 1; k <= noHard; ++k) {
        const QString name = QStringLiteral("INDX") + QString::number(k);
        q.whereParams.append(name);
        q.setText(name, hardnessKeys.value(k - 1));
    }
    q.orderBy = QStringLiteral("HARDNESS");
    return q;
}

Query baseQuery(const BaseColumns& c, const QString& key) {
    return equalsQuery(QStringLiteral("SFParam"), {c.feed, c.minFeed, c.speed, c.minSpeed}, QStringLiteral("Index_SFP"),
                       QStringLiteral("INDEXFULL"), key);
}

Query hssBaseQuery(const QString& speedColumn, const QString& key) {
    return equalsQuery(QStringLiteral("SFParam"), {speedColumn, QStringLiteral("HSS_F_INX")},
                       QStringLiteral("Index_SFP"), QStringLiteral("INDEXFULL"), key);
}

Query fullSlotQuery(const QString& ratioCode, const QString& depthAngle, Window w) {
    return feedWindowQuery(QStringLiteral("SAFFCLA"), {"RATIO" + ratioCode, "DLA" + depthAngle},
                           QStringLiteral("RATIOF_FO"), w);
}

// Besides the two ratio-coded feed columns it reads MAXFT and MINFT, matched by the width window
// on RATIO_RDCD rather than by a feed window.
Query sideRangeQuery(const QString& ratioCode, Window w) {
    Query q = windowQuery(QStringLiteral("SAFRDC"), {"FFX" + ratioCode, "FFM" + ratioCode, "MAXFT", "MINFT"},
                          QStringLiteral("RATIO_RDCD"), QStringLiteral("RatioDDFmin"), QStringLiteral("RatioDDFmax"), w);
    q.selectText = "FFX" + ratioCode + ",FFM" + ratioCode + ", MAXFT, MINFT";
    return q;
}

Query faceMillingQuery(const QString& rsCode, const QString& depthAngle, const QString& rdCode, Window w) {
    return feedWindowQuery(QStringLiteral("FMAFFCLA"), {"RS" + rsCode, "DL" + depthAngle, "RD" + rdCode},
                           QStringLiteral("RATIO_FFO"), w);
}

Query hssDrillingQuery(const QString& ratioCode, const QString& tdCode, Window w) {
    return feedWindowQuery(QStringLiteral("SAFDR"), {"RATIO" + ratioCode, "TD" + tdCode}, QStringLiteral("RATIOF_OF"), w);
}

Query insertDrillingQuery(const QString& rsCode, const QString& dlCode, Window w) {
    return feedWindowQuery(QStringLiteral("TSAFDCLA"), {"RS" + rsCode, "DL" + dlCode}, QStringLiteral("RATIO_CFOF"), w);
}

// Reads the same table and ratio column as hssDrillingQuery but only the RATIO column, with no
// tool-diameter column.
Query reamingQuery(const QString& ratioCode, Window w) {
    return feedWindowQuery(QStringLiteral("SAFDR"), {"RATIO" + ratioCode}, QStringLiteral("RATIOF_OF"), w);
}

Query hssFeedQuery(const QStringList& columns, const QString& hssFeedIndex) {
    return equalsQuery(QStringLiteral("HSSFe"), columns, QStringLiteral("INDX_HSS"), QStringLiteral("INDHSS"),
                       hssFeedIndex);
}

// Resolves the alias KORVDB to its folder through db::aliasFolder; FolderDatabase is then built on
// that folder.
QString FolderDatabase::aliasFolder() {
    return db::aliasFolder(QStringLiteral("KORVDB"));
}

}  // namespace korv::speedfeed
