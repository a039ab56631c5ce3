/*
 * Loads dBASE tables into memory through the table library's DBF functions, after checking the raw
 * header bytes itself. Table::open finds the file without regard to case and refuses it when
 * dbaseHeaderProblem reports anything. It then reads the field names and every non-deleted record:
 * blank or null cells become null Values, integer and double fields become numbers, and everything
 * else becomes trimmed text. Value converts cells on demand, and asInteger and asSingle share
 * numberOf for that.
 */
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

// A numeric value returns its stored number without parsing. A text value is parsed with
// TryStrToFloat, so a character field holding "0.95" still converts. Null always throws.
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
    // The negated comparison also refuses NaN, since every comparison with NaN is false.
    // 2147483647.9 passes and truncates to 2147483647, while -2147483648.0 is refused because its
    // magnitude is not below the bound.
    if (!(std::fabs(n) < 2147483648.0))
        throw DbError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return static_cast<int>(std::trunc(n));
}

float Value::asSingle() const {
    return static_cast<float>(numberOf(*this, "floating point"));
}

namespace {

// The bytes are assembled least significant first, so the result does not depend on the host's
// byte order.
quint32 le32(const uchar* p) { return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24; }
quint16 le16(const uchar* p) { return quint16(p[0] | p[1] << 8); }

}  // namespace

QString dbaseHeaderProblem(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return f.errorString();
    const qint64 size = f.size();
    const QByteArray head = f.read(32);
    if (head.size() < 32)
        return QStringLiteral("the file is too short for a table header");
    const auto* h = reinterpret_cast<const uchar*>(head.constData());
    // In the fixed 32-byte header, bytes 4 to 7 hold the record count, bytes 8 and 9 the header
    // length, and bytes 10 and 11 the record length.
    const qint64 records = le32(h + 4);
    const qint64 headerLength = le16(h + 8);
    const qint64 recordLength = le16(h + 10);
    // 33 is the 32-byte fixed header plus at least the one-byte end mark.
    if (headerLength < 33)
        return QStringLiteral("the header length %1 is too short").arg(headerLength);
    if (headerLength > size)
        return QStringLiteral("the header promises %1 header bytes, the file holds %2").arg(headerLength).arg(size);
    if (recordLength < 1)
        return QStringLiteral("the header gives no record length");
    // The arithmetic is done in qint64, so a count near 2^32 times a 65535-byte record cannot
    // overflow. Example: 10 records of 20 bytes with a 97-byte header need 297 bytes; a 250-byte
    // file gets a message saying it holds (250-97)/20 = 7 records.
    if (records * recordLength + headerLength > size)
        return QStringLiteral("the header promises %1 records, the file holds %2")
            .arg(records)
            .arg((size - headerLength) / recordLength);
    // The field descriptors, 32 bytes each, end with 0x0D inside the header.
    const QByteArray descriptors = f.read(headerLength - 32);
    if (descriptors.size() != headerLength - 32)
        return f.errorString();
    qint64 widths = 0;
    // Walks the 32-byte descriptors until one starts with the end mark, summing the width stored
    // in byte 16 of each. The extra 1 at 463 is the deletion flag that opens every record.
    for (qint64 at = 0;; at += 32) {
        if (at >= descriptors.size())
            return QStringLiteral("the header has no end mark (0x0D)");
        if (descriptors[at] == '\r')
            break;
        // A descriptor cut short by the end of the header: if exactly one byte is left, and it was
        // not the end mark, the mark is missing; a longer remnant is a descriptor that overruns.
        if (at + 32 > descriptors.size())
            return descriptors.size() - at == 1 ? QStringLiteral("the header has no end mark (0x0D)")
                                                : QStringLiteral("the field descriptors run beyond the header");
        widths += uchar(descriptors[at + 16]);
    }
    if (widths + 1 > recordLength)
        return QStringLiteral("the fields are %1 bytes wide, a record holds %2").arg(widths).arg(recordLength - 1);
    return {};
}

Table Table::open(const QString& folder, const QString& name) {
    const QString file = findFileNoCase(folder, name + QStringLiteral(".dbf"));
    if (file.isEmpty())
        throw DbError(QStringLiteral("Table %1 does not exist in %2").arg(name, folder));
    // The header is checked against the file first: a damaged table is refused at
    // once, before anything is allocated for the records it claims.
    const QString problem = dbaseHeaderProblem(file);
    if (!problem.isEmpty())
        throw DbError(QStringLiteral("Table %1 cannot be read: %2 is damaged: %3").arg(name, file, problem));
    // The table library's own complaints stay off stderr: every failure is ours to report.
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.Error = [](const char*) {};
    DBFHandle h = DBFOpenLL(QFile::encodeName(file).constData(), "rb", &hooks);
    if (!h)
        throw DbError(QStringLiteral("Table %1 cannot be read: %2 is no dBASE table").arg(name, file));
    // Closes the handle before the error is built, so the throw at 506 does not leave the file
    // open.
    const auto unreadable = [&] {
        DBFClose(h);
        return DbError(QStringLiteral("Table %1 cannot be read: %2 is damaged").arg(name, file));
    };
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
        // Deleted records are skipped, so a row's index in m_rows can differ from its record
        // number in the file.
        if (DBFIsRecordDeleted(h, r))
            continue;
        QList<Value> row;
        row.reserve(nFields);
        for (int i = 0; i < nFields; ++i) {
            const char* raw = DBFReadStringAttribute(h, r, i);
            if (!raw)
                throw unreadable();
            const QString text = QString::fromLatin1(raw).trimmed();
            // Blank text is tested before the field type, so a blank numeric cell is Null rather
            // than 0.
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
