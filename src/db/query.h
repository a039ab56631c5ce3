#pragma once
// Structured queries over the dBASE tables of one folder: one table, a list of
// columns, one condition (equality, BETWEEN, or an OR of equalities) with named
// parameters, and an optional ORDER BY of one column. sqlLines() writes the query
// as SQL text, the way the calculators have always written it; execute() runs the
// structure itself. Parameter values are never put into any text.
#include "db/dbase.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace korv::db {

struct Param {
    enum Type { Text, Float };
    QString name;
    Type type = Text;
    QString text;
    double number = 0;
};

struct Query {
    enum class Where { Equals, Between, AnyOf };

    QString table;
    QStringList columns;  // the columns of the result
    // How the column list is written after "SELECT "; empty: the columns
    // joined by ",".
    QString selectText;
    bool lowerCaseFrom = false;  // "from" instead of "FROM"
    Where where = Where::Equals;
    // The condition's column as written; a "Table." qualifier is allowed.
    QString whereColumn;
    // Parameter names: one for Equals, two (low, high) for Between, one per
    // alternative for AnyOf.
    QStringList whereParams;
    QString orderBy;  // one column, ascending; empty: the table's order
    QList<Param> params;

    void setText(const QString& name, const QString& value);
    void setFloat(const QString& name, double value);
    const Param* param(const QString& name) const;

    // The SQL text: one line, or two with ORDER BY.
    QStringList sqlLines() const;
    QString sql() const { return sqlLines().join(QStringLiteral("\r\n")); }
};

// The rows a query gives, in order; the cursor is on the first row.
class Result {
public:
    QStringList columns;
    QList<QList<Value>> rows;

    bool isEmpty() const { return rows.isEmpty(); }
    // The value of a column in the first row; Null when there is no row. Throws
    // DbError for a column the query did not select.
    Value value(const QString& column) const;
};

// Runs q over the table in folder. Throws DbError for a missing table, column or
// parameter.
Result execute(const QString& folder, const Query& q);
// Runs q over a table already read (q.table is not looked at).
Result execute(const Table& t, const Query& q);

// The tables of one folder, each read once and again only when its file changed.
class TableCache {
public:
    explicit TableCache(QString folder) : m_folder(std::move(folder)) {}
    const QString& folder() const { return m_folder; }
    // Throws DbError like Table::open.
    const Table& table(const QString& name);

private:
    struct Entry {
        QString file;
        qint64 size = -1;
        qint64 modified = 0;
        Table table;
    };
    QString m_folder;
    QHash<QString, Entry> m_tables;
};

}  // namespace korv::db
