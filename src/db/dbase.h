#pragma once
// dBASE tables, read whole into memory (the cutting-data tables are small).
//
// Tables and fields are found without regard to case; deleted records are
// skipped; a blank field is Null; numeric fields read as the numbers they hold and
// show in the general number format ("5", not "5.000").
#include "db/aliases.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korv::db {

// One field value of a row.
struct Value {
    bool null = true;
    bool numeric = false;  // from a numeric field
    QString text;          // as shown ("5", "0.95", "HSS"); empty when null
    double number = 0;     // the value of a numeric field

    static Value fromText(const QString& t) { return Value{false, false, t, 0}; }
    static Value fromNumber(double n);

    bool isNull() const { return null; }
    // The value as text; Null reads as the empty text.
    QString asString() const { return text; }
    // The value as a 32-bit integer (a numeric value truncated toward zero).
    // Throws DbError for Null or a text that is no number.
    int asInteger() const;
    // The value as a single-precision number. Throws DbError for Null or a text
    // that is no number.
    float asSingle() const;
};

// Why the header of a dBASE file does not match the file, or empty when it does:
// the records it promises must fit the file, the field descriptors must lie
// within the header and end with its end mark (0x0D), and the fields must fit a
// record. Reads the header only.
QString dbaseHeaderProblem(const QString& path);

class Table {
public:
    // Opens table name (file "<name>.dbf", any case) in folder. Throws DbError
    // when the file is missing, no dBASE table, or damaged (its header does not
    // match the file: see dbaseHeaderProblem).
    static Table open(const QString& folder, const QString& name);

    const QString& name() const { return m_name; }
    const QStringList& fields() const { return m_fields; }
    // The index of a field (case-insensitive), -1 when there is none.
    int fieldIndex(const QString& field) const;
    const QList<QList<Value>>& rows() const { return m_rows; }

private:
    QString m_name;
    QStringList m_fields;
    QList<QList<Value>> m_rows;
};

}  // namespace korv::db
