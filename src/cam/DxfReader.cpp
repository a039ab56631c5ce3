#include "cam/DxfReader.h"

#include "core/precision.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korv {

namespace {

using Bytes = std::string_view;

bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

Bytes trimmed(Bytes s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

QString shown(Bytes s) {
    QString t = QString::fromUtf8(s.data(), static_cast<qsizetype>(std::min<size_t>(s.size(), 40)));
    return s.size() > 40 ? t + QStringLiteral("...") : t;
}

// The file as lines, and from the ENTITIES section on as pairs of lines: a group
// code, then its value (both trimmed).
class PairStream {
public:
    explicit PairStream(Bytes data) : m_p(data.data()), m_end(data.data() + data.size()) {
        if (data.substr(0, 3) == "\xEF\xBB\xBF")
            m_p += 3;
        // Lines end at LF (with or without CR before it), or at CR alone in files
        // that hold no LF at all.
        m_sep = std::memchr(m_p, '\n', static_cast<size_t>(m_end - m_p)) ? '\n' : '\r';
    }

    int line() const { return m_line; }

    // The next line, trimmed; false at the end of the data.
    bool nextLine(Bytes& out) {
        if (m_p >= m_end)
            return false;
        const char* e = static_cast<const char*>(std::memchr(m_p, m_sep, static_cast<size_t>(m_end - m_p)));
        if (!e)
            e = m_end;
        out = trimmed(Bytes(m_p, static_cast<size_t>(e - m_p)));
        m_p = e < m_end ? e + 1 : m_end;
        ++m_line;
        return true;
    }

    // The next pair; false at the end of the data, also when a group code is the
    // last line. A line where a group code belongs that holds none (a stray blank
    // line, say) is passed over on its own.
    bool next(int& code, Bytes& value) {
        Bytes codeLine;
        do {
            if (!nextLine(codeLine))
                return false;
        } while (!parseCode(codeLine, code));
        return nextLine(value);
    }

    // A number of a drawing: it must fit the single precision of the drawing.
    double number(Bytes value) const {
        const char* b = value.data();
        const char* e = b + value.size();
        if (b != e && *b == '+')
            ++b;
        double v = 0;
        auto r = std::from_chars(b, e, v, std::chars_format::general);
        if (r.ec == std::errc::result_out_of_range && r.ptr == e && b != e)
            v = outOfRange(b, e);
        else if (b == e || r.ec != std::errc() || r.ptr != e || !std::isfinite(v))
            throw DxfError(QStringLiteral("Line %1 should hold a number but reads \"%2\": the file is damaged.")
                               .arg(m_line)
                               .arg(shown(value)));
        if (std::isinf(static_cast<float>(v)))
            throw DxfError(QStringLiteral("Line %1 holds the number \"%2\", which is beyond the range of a drawing "
                                          "(%3 at most): the file is damaged.")
                               .arg(m_line)
                               .arg(shown(value))
                               .arg(static_cast<double>(FLT_MAX), 0, 'g', 3));
        return v;
    }

    // A number beyond double precision: infinite when too large, 0 when too small.
    static double outOfRange(const char* b, const char* e) {
        long double l = 0;
        if (std::from_chars(b, e, l, std::chars_format::general).ec == std::errc())
            return static_cast<double>(l);
        const char* x = std::find_if(b, e, [](char c) { return c == 'e' || c == 'E'; });
        const bool tiny = x != e && x + 1 != e && x[1] == '-';
        const bool negative = *b == '-';
        return tiny ? 0.0 : negative ? -HUGE_VAL : HUGE_VAL;
    }

    int integer(Bytes value) const {
        int v = 0;
        if (!parseCode(value, v))
            throw DxfError(QStringLiteral("Line %1 should hold a whole number but reads \"%2\": the file is damaged.")
                               .arg(m_line)
                               .arg(shown(value)));
        return v;
    }

private:
    static bool parseCode(Bytes s, int& code) {
        const char* b = s.data();
        const char* e = b + s.size();
        if (b != e && *b == '+')
            ++b;
        auto r = std::from_chars(b, e, code);
        return b != e && r.ec == std::errc() && r.ptr == e;
    }

    const char* m_p;
    const char* m_end;
    char m_sep = '\n';
    int m_line = 0;
};

// Text of the file as characters: files of release 2007 (AC1021) and later are in
// UTF-8; older ones in the 8-bit code page their header names ($DWGCODEPAGE, such
// as "ANSI_1251"), written with \U+XXXX escapes for what the code page lacks.
class TextCodec {
public:
    void setVersion(Bytes v) { m_utf8 = v.size() >= 6 && v.substr(0, 2) == "AC" && v.substr(2) >= "1021"; }
    void setCodePage(Bytes page) {
        m_page.reset();
        const QByteArray name = QByteArray(page.data(), static_cast<qsizetype>(page.size())).toLower();
        QByteArray number;
        if (name.startsWith("ansi_"))
            number = name.mid(5);
        else if (name.startsWith("dos"))
            number = name.mid(3);
        bool digits = !number.isEmpty();
        for (char c : number)
            digits = digits && c >= '0' && c <= '9';
        if (!digits)
            return;
        const QByteArray candidates[] = {(name.startsWith("ansi_") ? "windows-" : "ibm") + number, "cp" + number};
        for (const QByteArray& c : candidates) {
            QStringDecoder d(c.constData(), QStringDecoder::Flag::Stateless);
            if (d.isValid()) {
                m_page = c;
                return;
            }
        }
    }

    QString decode(Bytes bytes) const {
        const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
        QString name;
        bool plain = true;  // ASCII only: the same in every code page
        for (char c : bytes)
            plain = plain && static_cast<unsigned char>(c) < 0x80;
        if (plain) {
            name = QString::fromLatin1(view);
        } else {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            if (m_utf8 || !m_page) {
                name = utf8.decode(view);
                if (utf8.hasError())
                    name.clear();
            }
            if (name.isEmpty() && m_page) {
                QStringDecoder page(m_page->constData(), QStringDecoder::Flag::Stateless);
                name = page.decode(view);
            }
            if (name.isEmpty())
                name = QString::fromLatin1(view);
        }
        for (qsizetype i = name.indexOf(QLatin1String("\\U+")); i >= 0; i = name.indexOf(QLatin1String("\\U+"), i + 1)) {
            bool ok = false;
            const uint u = name.mid(i + 3, 4).toUInt(&ok, 16);
            if (ok && name.mid(i + 3, 4).size() == 4)
                name.replace(i, 7, QString(QChar(char16_t(u))));
        }
        return name;
    }

private:
    bool m_utf8 = false;
    std::optional<QByteArray> m_page;
};

struct Vertex {
    double x = 0, y = 0, bulge = 0;
};

// The entity being read: its groups, gathered until the next group 0.
struct Pending {
    Bytes kind;
    Bytes layer;
    int line = 0;  // of its group 0
    double x10 = 0, y10 = 0, x11 = 0, y11 = 0, r40 = 0, a50 = 0, a51 = 0, b42 = 0, z230 = 1;
    int flags70 = 0;
    std::vector<Vertex> vertices;  // LWPOLYLINE

    void reset(Bytes k, int at) {
        kind = k;
        line = at;
        layer = Bytes();
        x10 = y10 = x11 = y11 = r40 = a50 = a51 = b42 = 0;
        z230 = 1;
        flags70 = 0;
        vertices.clear();
    }
};

// The reading of a file. The ENTITIES section is found line by line (what comes
// before it need not be well formed: only the header's release and code page are
// taken from it); the section is read in pairs and ends at its ENDSEC or at the
// file's EOF, and nothing after it is looked at. A file without the section is an
// empty drawing when it ends with its EOF.
class Reader {
public:
    explicit Reader(Bytes data) : m_s(data) {}

    DxfDrawing read() {
        if (findEntities())
            readEntities();
        m_d.buildLayers();
        return std::move(m_d);
    }

private:
    // Walks the lines up to the section: true on its name "ENTITIES" (after "0",
    // "SECTION", "2"), false at the end mark "EOF" (after "0").
    bool findEntities() {
        Bytes history[3];  // the three lines before this one
        Bytes l;
        bool valueOf = false;
        int header = 0;  // 1: the value of $ACADVER follows the next line, 2: $DWGCODEPAGE
        while (m_s.nextLine(l)) {
            if (header && valueOf) {
                if (header == 1)
                    m_text.setVersion(l);
                else
                    m_text.setCodePage(l);
                header = 0;
            }
            valueOf = header != 0;
            if (l == "$ACADVER")
                header = 1, valueOf = false;
            else if (l == "$DWGCODEPAGE")
                header = 2, valueOf = false;
            if (l == "EOF" && history[2] == "0")
                return false;
            if (l == "ENTITIES" && history[2] == "2" && history[1] == "SECTION" && history[0] == "0")
                return true;
            history[0] = history[1];
            history[1] = history[2];
            history[2] = l;
        }
        throw DxfError(QStringLiteral("The file has no ENTITIES section and no end mark (EOF): "
                                      "it is not a DXF drawing."));
    }

    void readEntities() {
        int code = 0;
        Bytes v;
        m_e.reset(Bytes(), 0);
        while (m_s.next(code, v)) {
            if (code == 0) {
                finish();
                m_e.reset(v, m_s.line() - 1);
                if (v == "ENDSEC" || v == "EOF") {
                    finishPolyline();
                    return;
                }
                continue;
            }
            if (!wanted(m_e.kind))
                continue;
            take(code, v);
        }
        if (!m_e.kind.empty())
            throw DxfError(QStringLiteral("The file ends inside the entity %1 of line %2: it is incomplete.")
                               .arg(shown(m_e.kind))
                               .arg(m_e.line));
        // Nothing at all after the section's name.
        finishPolyline();
    }

    static bool wanted(Bytes k) {
        return k == "LINE" || k == "CIRCLE" || k == "ARC" || k == "POINT" || k == "LWPOLYLINE" || k == "POLYLINE" ||
               k == "VERTEX";
    }

    void take(int code, Bytes v) {
        switch (code) {
        case 8:
            m_e.layer = v;
            break;
        case 10:
            if (m_e.kind == "LWPOLYLINE")
                m_e.vertices.push_back(Vertex{m_s.number(v), 0, 0});
            else
                m_e.x10 = m_s.number(v);
            break;
        case 20:
            if (m_e.kind == "LWPOLYLINE") {
                if (!m_e.vertices.empty())
                    m_e.vertices.back().y = m_s.number(v);
            } else {
                m_e.y10 = m_s.number(v);
            }
            break;
        case 11:
            m_e.x11 = m_s.number(v);
            break;
        case 21:
            m_e.y11 = m_s.number(v);
            break;
        case 40:
            m_e.r40 = m_s.number(v);
            break;
        case 42:
            if (m_e.kind == "LWPOLYLINE") {
                if (!m_e.vertices.empty())
                    m_e.vertices.back().bulge = m_s.number(v);
            } else {
                m_e.b42 = m_s.number(v);  // a VERTEX
            }
            break;
        case 50:
            m_e.a50 = m_s.number(v);
            break;
        case 51:
            m_e.a51 = m_s.number(v);
            break;
        case 70:
            m_e.flags70 = m_s.integer(v);
            break;
        case 230:
            m_e.z230 = m_s.number(v);
            break;
        default:
            break;
        }
    }

    EntityProperty& append(std::uint8_t kind, Bytes layerName) {
        EntityProperty& e = m_d.Entities.emplace_back();
        e.Kind = kind;
        e.Layer = layer(layerName);
        return e;
    }

    QString layer(Bytes bytes) {
        if (bytes == m_lastLayerBytes && !m_lastLayer.isNull())
            return m_lastLayer;
        std::string key(bytes);
        auto it = m_layers.find(key);
        if (it == m_layers.end())
            it = m_layers.emplace(std::move(key), m_text.decode(bytes)).first;
        m_lastLayerBytes = it->first;
        m_lastLayer = it->second;
        return m_lastLayer;
    }

    // The entity read since its group 0 becomes records. Values that each fit a
    // drawing may still give a point beyond it (a centre plus its radius): the
    // entity's line is named.
    void finish() {
        try {
            makeRecords();
        } catch (const MathError&) {
            throw DxfError(QStringLiteral("The entity %1 of line %2 reaches beyond the range of a drawing: "
                                          "the file is damaged.")
                               .arg(shown(m_e.kind))
                               .arg(m_e.line));
        }
    }

    void makeRecords() {
        const Bytes k = m_e.kind;
        if (k.empty())
            return;
        if (k != "VERTEX" && k != "SEQEND" && m_poly)
            finishPolyline();  // a POLYLINE without its SEQEND
        const bool mirrored = m_e.z230 < 0;  // drawn from below: X runs the other way
        const float sx = mirrored ? -1.0f : 1.0f;
        if (k == "LINE") {
            EntityProperty& e = append(ekLine, m_e.layer);
            e.X1 = toSingle(m_e.x10);
            e.Y1 = toSingle(m_e.y10);
            e.X2 = toSingle(m_e.x11);
            e.Y2 = toSingle(m_e.y11);
        } else if (k == "POINT") {
            EntityProperty& e = append(ekPoint, m_e.layer);
            e.X1 = toSingle(m_e.x10);
            e.Y1 = toSingle(m_e.y10);
        } else if (k == "CIRCLE") {
            EntityProperty& e = append(ekCircle, m_e.layer);
            e.CX = toSingle(sx * m_e.x10);
            e.CY = toSingle(m_e.y10);
            e.Radius = toSingle(m_e.r40);
            e.X1 = e.X2 = toSingle(static_cast<Extended>(e.CX) + e.Radius);
            e.Y1 = e.Y2 = e.CY;
        } else if (k == "ARC") {
            EntityProperty& e = append(ekArc, m_e.layer);
            e.CX = toSingle(sx * m_e.x10);
            e.CY = toSingle(m_e.y10);
            e.Radius = toSingle(m_e.r40);
            // Seen from below, the arc from a to b is the arc from 180 - b to 180 - a.
            const double a = mirrored ? 180 - m_e.a51 : m_e.a50;
            const double b = mirrored ? 180 - m_e.a50 : m_e.a51;
            const float start = toSingle(a * 2 * static_cast<Extended>(kPi) / 360);
            const float end = toSingle(b * 2 * static_cast<Extended>(kPi) / 360);
            e.X1 = toSingle(cosE(start) * e.Radius + e.CX);
            e.Y1 = toSingle(sinE(start) * e.Radius + e.CY);
            e.X2 = toSingle(cosE(end) * e.Radius + e.CX);
            e.Y2 = toSingle(sinE(end) * e.Radius + e.CY);
        } else if (k == "LWPOLYLINE") {
            emitPolyline(m_e.vertices, (m_e.flags70 & 1) != 0, mirrored, m_e.layer);
        } else if (k == "POLYLINE") {
            // Meshes and polyface meshes (flags 16, 64) are not outlines.
            m_poly = true;
            m_polyDrawn = (m_e.flags70 & (16 | 64)) == 0;
            m_polyClosed = (m_e.flags70 & 1) != 0;
            m_polyMirrored = mirrored;
            m_polyLayer = m_e.layer;
            m_polyVertices.clear();
        } else if (k == "VERTEX") {
            if (m_poly && (m_e.flags70 & 16) == 0)  // not a spline frame point
                m_polyVertices.push_back(Vertex{m_e.x10, m_e.y10, m_e.b42});
        } else if (k == "SEQEND") {
            finishPolyline();
        }
    }

    // The polyline's segments go onto the polyline's own layer.
    void finishPolyline() {
        if (!m_poly)
            return;
        m_poly = false;
        if (!m_polyDrawn)
            return;
        emitPolyline(m_polyVertices, m_polyClosed, m_polyMirrored, m_polyLayer);
    }

    void emitPolyline(const std::vector<Vertex>& v, bool closed, bool mirrored, Bytes layerName) {
        const size_t n = v.size();
        if (n < 2)
            return;
        const size_t segments = closed ? n : n - 1;
        const double sx = mirrored ? -1 : 1;
        for (size_t k = 0; k < segments; ++k) {
            const Vertex& a = v[k];
            const Vertex& b = v[(k + 1) % n];
            EntityProperty& e = append(ekLine, layerName);
            bulgeSegment(e, toSingle(sx * a.x), toSingle(a.y), toSingle(sx * b.x), toSingle(b.y), sx * a.bulge);
        }
    }

    PairStream m_s;
    TextCodec m_text;
    DxfDrawing m_d;
    Pending m_e;
    // An older POLYLINE: its header, then VERTEX records until SEQEND.
    bool m_poly = false, m_polyDrawn = false, m_polyClosed = false, m_polyMirrored = false;
    Bytes m_polyLayer;
    std::vector<Vertex> m_polyVertices;
    std::unordered_map<std::string, QString> m_layers;
    Bytes m_lastLayerBytes;
    QString m_lastLayer;
};

}  // namespace

void bulgeSegment(EntityProperty& e, float x1, float y1, float x2, float y2, Extended bulge) {
    e.X1 = x1;
    e.Y1 = y1;
    e.X2 = x2;
    e.Y2 = y2;
    e.Kind = ekLine;
    const Extended dx = static_cast<Extended>(x2) - x1;
    const Extended dy = static_cast<Extended>(y2) - y1;
    const Extended c = std::sqrt(dx * dx + dy * dy);
    if (bulge == 0 || c == 0)
        return;
    const int sign = bulge >= 0 ? 1 : -1;
    const Extended b = std::fabs(bulge);
    const Extended s = c * b * 0.5L;
    const Extended r = (c * c + 4 * s * s) / (8 * s);
    if (!(r < 1e30L))  // so flat that it is a straight segment
        return;
    const Extended pi = kPi;
    Extended C = 0;
    if (std::fabs(c - 2 * r) >= 0.0005L)
        C = 2 * r + c > 0 ? std::acos(std::min<Extended>(c / (2 * r), 1)) : pi;
    Extended A = std::acos(std::clamp<Extended>(dx / c, -1, 1));
    if (dy < 0)
        A = 2 * pi - A;
    const bool leftOfChord = (b <= 1) == (sign > 0);
    const Extended B = leftOfChord ? A + C : A - C;
    e.CX = toSingle(x1 + std::cos(B) * r);
    e.CY = toSingle(y1 + std::sin(B) * r);
    e.Radius = toSingle(sign * r);
    e.Kind = ekArc;
}

DxfDrawing readDxf(const QByteArray& bytes) {
    static const char kBinary[] = "AutoCAD Binary DXF";
    if (bytes.startsWith(kBinary))
        throw DxfError(QStringLiteral("The file is a binary DXF file; only DXF files in text form can be read."));
    return Reader(Bytes(bytes.constData(), static_cast<size_t>(bytes.size()))).read();
}

DxfDrawing readDxfFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DxfError(QStringLiteral("Cannot open \"%1\": %2").arg(path, f.errorString()));
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw DxfError(QStringLiteral("Cannot read \"%1\": %2").arg(path, f.errorString()));
    return readDxf(bytes);
}

}  // namespace korv
