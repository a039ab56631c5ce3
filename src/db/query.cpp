/*
 * A Query describes one single-table lookup. sqlLines renders it as SQL text with ":name"
 * placeholders, while execute evaluates the same structure directly on a Table without parsing any
 * SQL. execute resolves every column and parameter first, so lookup errors throw before any row is
 * scanned. It then filters the rows, stable-sorts the hits by the order column, and copies the
 * selected columns into a Result. TableCache keeps one Table per lower-cased name and reopens the
 * file when its path, size or modification time changes.
 */
#include "db/query.h"

#include "core/paths.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>

namespace korv::db {

// Setting a name again replaces its earlier value (case-insensitive), whether that was text or
// float, so param finds at most one entry per name. The replaced entry moves to the end of the
// list.
void Query::setText(const QString& name, const QString& value) {
    params.removeIf([&](const Param& p) { return p.name.compare(name, Qt::CaseInsensitive) == 0; });
    params.append(Param{name, Param::Text, value, 0});
}

void Query::setFloat(const QString& name, double value) {
    params.removeIf([&](const Param& p) { return p.name.compare(name, Qt::CaseInsensitive) == 0; });
    params.append(Param{name, Param::Float, QString(), value});
}

const Param* Query::param(const QString& name) const {
    for (const Param& p : params)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// Example: table "TOOLS", columns D and F, Between on D with parameters lo and hi, and orderBy D
// give "SELECT D,F FROM TOOLS WHERE D BETWEEN :lo AND :hi" and then "ORDER BY D ASC".
QStringList Query::sqlLines() const {
    QString line = QStringLiteral("SELECT ") + (selectText.isEmpty() ? columns.join(',') : selectText) +
                   (lowerCaseFrom ? QStringLiteral(" from ") : QStringLiteral(" FROM ")) + table +
                   QStringLiteral(" WHERE");
    switch (where) {
    case Where::Equals:
        line += ' ' + whereColumn + QStringLiteral(" = :") + whereParams.value(0);
        break;
    case Where::Between:
        line += ' ' + whereColumn + QStringLiteral(" BETWEEN :") + whereParams.value(0) + QStringLiteral(" AND :") +
                whereParams.value(1);
        break;
    case Where::AnyOf:
        // With parameter names a and b on column M this appends " (M = :a) OR (M = :b)".
        for (int k = 0; k < whereParams.size(); ++k)
            line += (k == 0 ? QStringLiteral(" (") : QStringLiteral(" OR (")) + whereColumn + QStringLiteral(" = :") +
                    whereParams[k] + ')';
        break;
    }
    QStringList lines{line};
    if (!orderBy.isEmpty())
        lines.append(QStringLiteral("ORDER BY ") + orderBy + QStringLiteral(" ASC"));
    return lines;
}

Value Result::value(const QString& column) const {
    int at = -1;
    // The column is looked up before the rows are, so a column the query did not select throws
    // even on an empty result.
    for (int i = 0; i < columns.size() && at < 0; ++i)
        if (columns[i].compare(column, Qt::CaseInsensitive) == 0)
            at = i;
    if (at < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(column));
    return rows.isEmpty() ? Value{} : rows.first()[at];
}

namespace {

int fieldOf(const Table& t, const QString& column) {
    QString name = column;
    const int dot = name.indexOf('.');
    // The qualifier is stripped only when it names this table. "OTHER.D" keeps its dot and then
    // fails as an unknown field.
    if (dot >= 0 && name.left(dot).compare(t.name(), Qt::CaseInsensitive) == 0)
        name = name.mid(dot + 1);
    const int i = t.fieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("Field '%1' not found in table %2").arg(name, t.name()));
    return i;
}

const Param& paramOf(const Query& q, const QString& name) {
    const Param* p = q.param(name);
    if (!p)
        throw DbError(QStringLiteral("No value for the parameter '%1'").arg(name));
    return *p;
}

// A numeric cell is compared as a number, and a text parameter is parsed after trimming, so "5 "
// matches 5. A text cell matches only a Text parameter equal to it after trimming; a Float
// parameter never matches a text cell.
bool equals(const Value& v, const Param& p) {
    if (v.isNull())
        return false;
    if (v.numeric) {
        if (p.type == Param::Float)
            return v.number == p.number;
        bool ok = false;
        const double n = p.text.trimmed().toDouble(&ok);
        return ok && v.number == n;
    }
    return p.type == Param::Text && v.text == p.text.trimmed();
}

double numberOf(const Param& p) {
    if (p.type == Param::Float)
        return p.number;
    bool ok = false;
    const double n = p.text.trimmed().toDouble(&ok);
    if (!ok)
        throw DbError(QStringLiteral("The parameter '%1' is no number").arg(p.name));
    return n;
}

// Nulls sort before everything else. Two numbers compare by value; any other pair compares by its
// shown text, case-sensitively.
bool lessThan(const Value& a, const Value& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    if (a.numeric && b.numeric)
        return a.number < b.number;
    return a.text < b.text;
}

}  // namespace

Result execute(const QString& folder, const Query& q) {
    return execute(Table::open(folder, q.table), q);
}

// An entry is reused only when the file is still found at the same path with the same size and the
// same modification time in milliseconds. Otherwise the table is read again, and Table::open
// throws for a missing file. The returned reference lives in the hash, so hold it only until the
// next call, which may insert.
const Table& TableCache::table(const QString& name) {
    const QString file = findFileNoCase(m_folder, name + QStringLiteral(".dbf"));
    const QFileInfo fi(file);
    auto it = m_tables.find(name.toLower());
    if (it != m_tables.end() && !file.isEmpty() && it->file == file && it->size == fi.size() &&
        it->modified == fi.lastModified().toMSecsSinceEpoch())
        return it->table;
    Table t = Table::open(m_folder, name);
    return m_tables.insert(name.toLower(), Entry{file, fi.size(), fi.lastModified().toMSecsSinceEpoch(), std::move(t)})
        ->table;
}

Result execute(const Table& t, const Query& q) {
    QList<int> selected;
    for (const QString& c : q.columns)
        selected.append(fieldOf(t, c));
    const int cond = fieldOf(t, q.whereColumn);
    const int order = q.orderBy.isEmpty() ? -1 : fieldOf(t, q.orderBy);
    QList<const Param*> ps;
    for (const QString& name : q.whereParams)
        ps.append(&paramOf(q, name));
    // Equals and AnyOf are evaluated the same way: a row matches when its cell equals any listed
    // parameter, so an empty list matches no row.
    if (q.where == Query::Where::Between && ps.size() != 2)
        throw DbError(QStringLiteral("BETWEEN needs two parameters"));
    // The bounds are converted once, before the scan, and both are inclusive. Null and text cells
    // never match a range, even when their text reads as a number.
    const double lo = q.where == Query::Where::Between ? numberOf(*ps[0]) : 0;
    const double hi = q.where == Query::Where::Between ? numberOf(*ps[1]) : 0;

    // The hits point into t.rows(), which stays unchanged while execute runs.
    QList<const QList<Value>*> hits;
    for (const QList<Value>& row : t.rows()) {
        const Value& v = row[cond];
        bool match = false;
        if (q.where == Query::Where::Between)
            match = !v.isNull() && v.numeric && v.number >= lo && v.number <= hi;
        else
            match = std::any_of(ps.begin(), ps.end(), [&](const Param* p) { return equals(v, *p); });
        if (match)
            hits.append(&row);
    }
    if (order >= 0)
        std::stable_sort(hits.begin(), hits.end(),
                         [order](const QList<Value>* a, const QList<Value>* b) { return lessThan((*a)[order], (*b)[order]); });

    Result r;
    r.columns = q.columns;
    for (const QList<Value>* row : hits) {
        QList<Value> out;
        for (int i : selected)
            out.append((*row)[i]);
        r.rows.append(out);
    }
    return r;
}

}  // namespace korv::db
