#include "db/dbase.h"

#include "core/gcodetext.h"
#include "core/paths.h"

#include <QFile>
#include <cmath>
#include <shapefil.h>

namespace korv::db {

Value Value::fromNumber(double n) {
    return Value{false, true, FloatToStr(n), n};
}

static double numberOf(const Value& v, const char* kind) {
    if (v.null)
        throw DbError(QStringLiteral("Could not convert a Null value into %1").arg(QLatin1String(kind)));
    if (v.numeric)
        return v.number;
    Extended x = 0;
    if (!TryStrToFloat(v.text, &x))
        throw DbError(QStringLiteral("'%1' is not a valid %2 value").arg(v.text, QLatin1String(kind)));
    return static_cast<double>(x);
}

int Value::asInteger() const {
    const double n = numberOf(*this, "integer");
    if (!(std::fabs(n) < 2147483648.0))
        throw DbError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return static_cast<int>(std::trunc(n));
}

float Value::asSingle() const {
    return static_cast<float>(numberOf(*this, "floating point"));
}

Table Table::open(const QString& folder, const QString& name) {
    const QString file = findFileNoCase(folder, name + QStringLiteral(".dbf"));
    if (file.isEmpty())
        throw DbError(QStringLiteral("Table %1 does not exist in %2").arg(name, folder));
    DBFHandle h = DBFOpen(QFile::encodeName(file).constData(), "rb");
    if (!h)
        throw DbError(QStringLiteral("Table %1 cannot be read: %2 is no dBASE table").arg(name, file));
    Table t;
    t.m_name = name;
    const int nFields = DBFGetFieldCount(h);
    QList<DBFFieldType> types;
    for (int i = 0; i < nFields; ++i) {
        char fieldName[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        types.append(DBFGetFieldInfo(h, i, fieldName, &width, &decimals));
        t.m_fields.append(QString::fromLatin1(fieldName).trimmed());
    }
    const int nRecords = DBFGetRecordCount(h);
    for (int r = 0; r < nRecords; ++r) {
        if (DBFIsRecordDeleted(h, r))
            continue;
        QList<Value> row;
        row.reserve(nFields);
        for (int i = 0; i < nFields; ++i) {
            const char* raw = DBFReadStringAttribute(h, r, i);
            const QString text = QString::fromLatin1(raw ? raw : "").trimmed();
            if (text.isEmpty() || DBFIsAttributeNULL(h, r, i)) {
                row.append(Value{});
            } else if (types[i] == FTInteger || types[i] == FTDouble) {
                bool ok = false;
                const double n = text.toDouble(&ok);
                row.append(ok ? Value::fromNumber(n) : Value{});
            } else {
                row.append(Value::fromText(text));
            }
        }
        t.m_rows.append(row);
    }
    DBFClose(h);
    return t;
}

int Table::fieldIndex(const QString& field) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}  // namespace korv::db
