#pragma once
// The queries of the speed and feed calculator over the cutting-data tables, with
// their parameters set. Their SQL texts are those the calculator has always sent.
#include "db/query.h"
#include "speedfeed/codes.h"

namespace korv::speedfeed {

// The details of a class (its "INDEX").
db::Query detailQuery(const QString& classIndex);
// The hardness rows of a detail: "INDX1" .. "INDX<noHard>" of the detail row, in
// ascending "HARDNESS". Nothing when noHard lies outside 1-6.
std::optional<db::Query> hardnessQuery(int noHard, const QStringList& hardnessKeys);
// The base data of a material (BaseDataKey) in four columns.
db::Query baseQuery(const BaseColumns& columns, const QString& baseDataKey);
// The HSS base data: a speed column and "HSS_F_INX".
db::Query hssBaseQuery(const QString& speedColumn, const QString& baseDataKey);
// Correction tables, searched by a row window.
db::Query fullSlotQuery(const QString& ratioCode, const QString& depthAngle, Window w);
db::Query sideRangeQuery(const QString& ratioCode, Window w);
db::Query faceMillingQuery(const QString& rsCode, const QString& depthAngle, const QString& rdCode, Window w);
db::Query hssDrillingQuery(const QString& ratioCode, const QString& tdCode, Window w);
db::Query insertDrillingQuery(const QString& rsCode, const QString& dlCode, Window w);
db::Query reamingQuery(const QString& ratioCode, Window w);
// HSS feeds: one or two columns of "HSSFe" for an "HSS_F_INX".
db::Query hssFeedQuery(const QStringList& columns, const QString& hssFeedIndex);

// Where the queries run: the tables of one folder (the alias KORVDB), or a
// stand-in in tests.
class Database {
public:
    virtual ~Database() = default;
    // Throws db::DbError for a missing table, column or parameter.
    virtual db::Result run(const db::Query& q) = 0;
    // A whole table (the material classes). Throws db::DbError when it is missing.
    virtual db::Table table(const QString& name) = 0;
};

class FolderDatabase : public Database {
public:
    explicit FolderDatabase(const QString& folder) : m_tables(folder) {}
    // The folder of the alias KORVDB. Throws db::DbError when it is not registered.
    static QString aliasFolder();
    const QString& folder() const { return m_tables.folder(); }
    db::Result run(const db::Query& q) override { return db::execute(m_tables.table(q.table), q); }
    db::Table table(const QString& name) override { return m_tables.table(name); }

private:
    db::TableCache m_tables;
};

}  // namespace korv::speedfeed
