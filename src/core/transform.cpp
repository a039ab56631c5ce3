#include "core/transform.h"

#include "core/gcodetext.h"
#include "core/wordscan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace korv {

namespace {

// Truncates a whole-number value for the block numbers, refusing what no block
// number can hold.
long long truncNumber(Extended v) {
    checked(v);
    const Extended t = std::trunc(v);
    // The bound keeps the conversion within the range of long long, whose largest value is about
    // 9.22e18.
    if (std::fabs(t) > 9.0e18L)
        throw MathError(kInvalidOp);
    return static_cast<long long>(t);
}

// Turns the point (x, y) about (cx, cy) by the angle a (radians).
std::pair<float, float> turnPoint(float x, float y, Extended cx, Extended cy, float a) {
    // dx, dy and r are held in single precision like the coordinates.
    const float dx = toSingle(static_cast<Extended>(x) - cx);
    const float dy = toSingle(static_cast<Extended>(y) - cy);
    const float r = toSingle(fsqrt(static_cast<Extended>(dx) * dx + static_cast<Extended>(dy) * dy));
    // A point on the centre has no angle; it is returned unchanged, which also keeps r out of the
    // division below.
    if (r == 0)
        return {x, y};
    float phi;
    // When dx is within 0.0002 of r the point lies on the ray in +X from the centre and gets angle
    // 0; when dx + r is not positive it lies on the opposite ray and gets pi; acos is called only
    // otherwise.
    if (std::fabs(static_cast<Extended>(dx) - r) < 0.0002L)
        phi = 0;
    else if (static_cast<Extended>(dx) + r <= 0)
        phi = kRotationPi;
    else
        // r is rounded to single precision, so dx / r may stray just past 1.
        phi = toSingle(std::acos(std::clamp(fdiv(static_cast<Extended>(dx), static_cast<Extended>(r)), -1.0L, 1.0L)));
    // acos yields 0 to pi, so points below the centre take the negative angle.
    if (dy < 0)
        phi = -phi;
    // Example: (10, 0) about (0, 0) with a near pi / 2 gives phi 0, s near pi / 2 and a result of
    // about (0, 10).
    const float s = toSingle(static_cast<Extended>(phi) + a);
    const float nx = toSingle(cx + static_cast<Extended>(r) * std::cos(static_cast<Extended>(s)));
    const float ny = toSingle(cy + static_cast<Extended>(r) * std::sin(static_cast<Extended>(s)));
    return {nx, ny};
}

// The decimal text of an integer, appended.
void appendInteger(QString& out, int value) {
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(QLatin1StringView(digits, end - digits));
}

}  // namespace

ProgramTransform::ProgramTransform(QString numberFormat) : NumberFormat(std::move(numberFormat)) {}

QString ProgramTransform::format(Extended value) const {
    return FormatFloat(NumberFormat, value);
}

float ProgramTransform::RotationAngle(float degrees) {
    return toSingle(((2.0L * static_cast<Extended>(kRotationPi)) * degrees) * (1.0L / 360.0L));
}

void ProgramTransform::ScanModes(QStringView line, int& mode) {
    // G words are handled in line order, so the last one wins: "G2G1" leaves ArcMode false. Other
    // G codes change neither mode; both carry over to later lines through ArcMode and the caller's
    // mode.
    scanWords(line, kProgramRules, [](char16_t c) { return c == u'G'; }, [&](const WordSpan& w) {
        const int g = wordInt(line, w);
        if (g == 0 || g == 1)
            ArcMode = false;
        else if (g == 2 || g == 3)
            ArcMode = true;
        else if (g == 90 || g == 91)
            mode = g;
    });
}

void ProgramTransform::TransformLine(QString& line, int mode, TransformMode how, float& currentX, float& currentY,
                                     float value1, float value2, float angle) {
    QString out;
    out.reserve(line.size() + 48);
    // LineChanged is not cleared here, so the caller must clear it first; the line keeps its text
    // when nothing was rewritten.
    TransformLineInto(line, out, mode, how, currentX, currentY, value1, value2, angle);
    if (LineChanged)
        line = std::move(out);
}

void ProgramTransform::TransformLineInto(QStringView line, QString& out, int mode, TransformMode how,
                                         float& currentX, float& currentY, float value1, float value2, float angle) {
    NPos = XPos = YPos = GPos = IPos = JPos = NotGivenValue;
    NLen = XLen = YLen = GLen = ILen = JLen = 0;
    const bool rotate = how == xfRotate;
    const bool mirror = how == xfMirrorX || how == xfMirrorY;
    float readI = 0, readJ = 0;

    // The new line is appended in one pass: from `base` on, out holds the
    // rewritten text up to the source index `copied`.
    const qsizetype base = out.size();
    qsizetype copied = 0;
    qsizetype firstRemoved = -1;  // index in out where the first removed word began
    auto copyTo = [&](qsizetype upto) {
        out.append(line.mid(copied, upto - copied));
        copied = upto;
    };
    // The word's value gives way to what `write` appends.
    auto rewrite = [&](const WordSpan& w, auto&& write) {
        // Copying up to w.begin keeps the letter and drops only the old value.
        copyTo(w.begin);
        write();
        copied = w.next;
        LineChanged = true;
    };
    auto takeOut = [&](const WordSpan& w) {
        // Copying only up to w.at drops the letter along with its value.
        copyTo(w.at);
        if (firstRemoved < 0)
            firstRemoved = out.size();
        copied = w.next;
        LineChanged = true;
    };

    auto wanted = [this](char16_t c) {
        return c == u'X' || c == u'Y' || c == u'G' || ((c == u'I' || c == u'J') && ArcMode);
    };
    scanWords(line, kProgramRules, wanted, [&](const WordSpan& w) {
        // Positions are those of the line as rewritten so far (1-based).
        const int valuePos = static_cast<int>(w.begin + (out.size() - base) - copied) + 1;
        const int len = static_cast<int>(w.length());
        switch (w.letter) {
        case u'X': XPos = valuePos, XLen = len; break;
        case u'Y': YPos = valuePos, YLen = len; break;
        case u'G': GPos = valuePos, GLen = len; break;
        case u'I': IPos = valuePos, ILen = len; break;
        default: JPos = valuePos, JLen = len; break;
        }
        const char16_t c = w.letter;

        // Every G word with a value is rewritten, even when unchanged, so a line holding one
        // counts as changed and "G02" comes out as "G2". Mirroring swaps G2 and G3 (5 - g), and
        // G41 and G42 (83 - g).
        if (c == u'G') {
            int g = wordInt(line, w);
            if (g == NotGivenValue)
                return;
            if (mirror) {
                if (g == 2 || g == 3)
                    g = 5 - g;
                else if (g == 41 || g == 42)
                    g = 83 - g;
            }
            rewrite(w, [&] { appendInteger(out, g); });
            return;
        }

        // Words this mode leaves alone are not read as numbers.
        const bool used = rotate || (c == u'X' && how != xfMirrorY) || (c == u'Y' && how != xfMirrorX) ||
                          (c == u'I' && how == xfMirrorX) || (c == u'J' && how == xfMirrorY);
        // xfMirrorX changes X and I, xfMirrorY changes Y and J, xfMove changes X and Y, and
        // rotation reads all four.
        if (!used)
            return;
        const float v = wordSingle(line, w);
        if (v == NotGivenValue)
            return;
        // Rotation removes each word and remembers its value; the turned words are built once the
        // whole line has been read, because a rotation needs both coordinates.
        if (rotate) {
            switch (c) {
            case u'X': currentX = v, FoundX = true; break;
            case u'Y': currentY = v, FoundY = true; break;
            case u'I': readI = v, FoundI = true; break;
            default: readJ = v, FoundJ = true; break;
            }
            takeOut(w);
            return;
        }
        float nv = v;
        if (c == u'I' || c == u'J') {
            nv = toSingle(-static_cast<Extended>(v));
        } else if (how == xfMove) {
            // Incremental distances are not moved, but the word is still rewritten in
            // NumberFormat.
            if (mode == 90)
                nv = toSingle(static_cast<Extended>(v) + (c == u'X' ? value1 : value2));
        } else {  // a mirror, on its own axis
            const Extended axis = c == u'X' ? value1 : value2;
            // Example: with axis 5, absolute X3 gets the value 7 (2 * 5 - 3); incremental X3 gets
            // -3.
            nv = mode == 90 ? toSingle(2.0L * axis - v) : toSingle(-static_cast<Extended>(v));
        }
        rewrite(w, [&] { AppendFormatFloat(out, NumberFormat, nv); });
    });

    copyTo(line.size());
    if (!LineChanged)
        return;
    if (rotate && (FoundX || FoundY || FoundI || FoundJ)) {
        Extended cx = value1, cy = value2;
        // In incremental mode the words are distances, so they turn about the origin and a missing
        // axis counts as 0; in absolute mode a missing axis keeps the last position, so both X and
        // Y are written.
        if (mode == 91) {
            cx = cy = 0;
            if (!FoundX)
                currentX = 0;
            if (!FoundY)
                currentY = 0;
        }
        const auto [nx, ny] = turnPoint(currentX, currentY, cx, cy, angle);
        QString words;
        words.reserve(40);
        words += QLatin1Char('X');
        AppendFormatFloat(words, NumberFormat, nx);
        words += QLatin1Char('Y');
        AppendFormatFloat(words, NumberFormat, ny);
        if (ArcMode && (FoundI || FoundJ)) {
            const auto [ni, nj] = turnPoint(readI, readJ, 0, 0, angle);
            words += QLatin1Char('I');
            AppendFormatFloat(words, NumberFormat, ni);
            words += QLatin1Char('J');
            AppendFormatFloat(words, NumberFormat, nj);
        }
        // firstRemoved is an index into out, so the new words stand where the first removed word
        // was.
        out.insert(firstRemoved, words);
    }
}

// ---- Runs ---------------------------------------------------------------------

namespace {

// The lines of a text as SplitBlocks finds them, as spans.
std::vector<LineSpan> lineSpans(QStringView text) {
    // Example: "a\r\nb\nc" gives [0, 1), [3, 4) and [5, 6); a final break adds no empty span.
    std::vector<LineSpan> spans;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' || c == u'\n') {
            spans.push_back({start, i});
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        spans.push_back({start, n});
    return spans;
}

bool endsWithBreak(QStringView text) {
    return text.endsWith(u'\n') || text.endsWith(u'\r');
}

// A list of lines as one text with LF breaks and its spans, and back.
QString joinLines(const QStringList& lines, std::vector<LineSpan>& spans) {
    // Each span skips the LF after its line: lines "ab" and "c" give the text "ab\nc" with spans
    // [0, 2) and [3, 4).
    QString text = lines.join(QLatin1Char('\n'));
    spans.clear();
    spans.reserve(lines.size());
    qsizetype at = 0;
    for (const QString& l : lines) {
        spans.push_back({at, at + l.size()});
        at += l.size() + 1;
    }
    return text;
}

void splitInto(const QString& out, QStringList& lines) {
    // An empty list stays empty, because splitting the empty text would give one empty line.
    if (lines.isEmpty())
        return;
    lines = out.split(QLatin1Char('\n'));
}

}  // namespace

void ProgramTransform::geometric(QStringView text, const std::vector<LineSpan>& spans, QString& out,
                                 QStringView separator, TransformMode how, float value1, float value2,
                                 float angleDegrees, const Progress& progress) {
    ErrorLineIndex = -1;
    const float a = how == xfRotate ? RotationAngle(angleDegrees) : 0.0f;
    ArcMode = false;
    // Every run starts in absolute mode, outside arc mode, at (0, 0).
    int mode = 90;
    float currentX = 0, currentY = 0;
    const qsizetype n = static_cast<qsizetype>(spans.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (progress)
            progress(static_cast<int>(i * 1000 / n));
        ErrorLineIndex = static_cast<int>(i);
        LineChanged = FoundX = FoundY = FoundI = FoundJ = false;
        const QStringView line = text.mid(spans[i].begin, spans[i].end - spans[i].begin);
        if (i > 0)
            out += separator;
        // Modes are read first so that a G2 or G91 on this very line applies to its own words.
        ScanModes(line, mode);
        TransformLineInto(line, out, mode, how, currentX, currentY, value1, value2, a);
    }
}

void ProgramTransform::numbers(QStringView text, const std::vector<LineSpan>& spans, QString& out,
                               QStringView separator, TransformMode how, float start, float step,
                               const Progress& progress) {
    ErrorLineIndex = -1;
    // The start is truncated before any line is read, so a start that no block number can hold
    // fails with ErrorLineIndex still -1; a start of 10.9 numbers from 10.
    long long number = truncNumber(start);
    const QString pattern = QStringLiteral("0000.");
    const qsizetype n = static_cast<qsizetype>(spans.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (progress)
            progress(static_cast<int>(i * 1000 / n));
        ErrorLineIndex = static_cast<int>(i);
        const QStringView line = text.mid(spans[i].begin, spans[i].end - spans[i].begin);
        if (i > 0)
            out += separator;
        bool blockSkip = false;
        NPos = NotGivenValue;
        NLen = 0;
        // The first N word goes; a '/' on the way sets block skip.
        auto wanted = [&](char16_t c) {
            blockSkip |= c == u'/';
            return c == u'N';
        };
        WordSpan found;
        scanWords(line, kProgramRules, wanted, [&](const WordSpan& w) {
            // The value is read only so that an N value that is no integer makes the run fail; the
            // word itself is dropped either way.
            wordInt(line, w);
            found = w;
            return false;
        });
        const bool hasN = found.letter != 0;
        // The line without its N word: [0, cut) and [resume, size). The new N
        // word goes after a block skip's first character, which stands before
        // the removed word.
        const qsizetype cut = hasN ? found.at : line.size();
        const qsizetype resume = hasN ? found.next : line.size();
        if (hasN) {
            NPos = static_cast<int>(found.begin) + 1;
            NLen = static_cast<int>(found.length());
        }
        qsizetype from = 0;
        if (how == xfRenumber) {
            // Example: "/N10G1" has its N word at index 1, so out receives "/", the new N word,
            // then "G1"; xfRemoveNumbers keeps from at 0 and gives "/G1".
            from = std::min<qsizetype>(blockSkip ? 1 : 0, cut);
            out.append(line.left(from));
            out += QLatin1Char('N');
            AppendFormatFloat(out, pattern, static_cast<Extended>(number));
            // Each number is truncated again, so start 10 with step 2.5 numbers 10, 12, 14.
            number = truncNumber(static_cast<Extended>(number) + step);
        }
        out.append(line.mid(from, cut - from));
        out.append(line.mid(resume));
    }
}

void ProgramTransform::RunGeometric(QStringList& lines, TransformMode how, float value1, float value2,
                                    float angleDegrees, const Progress& progress) {
    std::vector<LineSpan> spans;
    const QString text = joinLines(lines, spans);
    QString out;
    out.reserve(text.size() + text.size() / 4);
    geometric(text, spans, out, u"\n", how, value1, value2, angleDegrees, progress);
    splitInto(out, lines);
}

void ProgramTransform::RunNumbers(QStringList& lines, TransformMode how, float start, float step,
                                  const Progress& progress) {
    std::vector<LineSpan> spans;
    const QString text = joinLines(lines, spans);
    QString out;
    out.reserve(text.size() + 8 * lines.size());
    numbers(text, spans, out, u"\n", how, start, step, progress);
    splitInto(out, lines);
}

QString ProgramTransform::RunGeometricText(QStringView text, TransformMode how, float value1, float value2,
                                           float angleDegrees, const Progress& progress) {
    const std::vector<LineSpan> spans = lineSpans(text);
    QString out;
    out.reserve(text.size() + text.size() / 4 + 2);
    geometric(text, spans, out, u"\r\n", how, value1, value2, angleDegrees, progress);
    // The text's final break is kept; an empty text gives an empty result.
    if (!spans.empty() && endsWithBreak(text))
        out += QStringLiteral("\r\n");
    return out;
}

QString ProgramTransform::RunNumbersText(QStringView text, TransformMode how, float start, float step,
                                         const Progress& progress) {
    const std::vector<LineSpan> spans = lineSpans(text);
    QString out;
    out.reserve(text.size() + 8 * static_cast<qsizetype>(spans.size()) + 2);
    numbers(text, spans, out, u"\r\n", how, start, step, progress);
    if (!spans.empty() && endsWithBreak(text))
        out += QStringLiteral("\r\n");
    return out;
}

void ProgramTransform::RunReverse(QStringList& lines, float startX, float startY) {
    // Pass one records, for each line with an X or Y value, the position after that line; pass two
    // gives record k the coordinates of record m - 1 - k.
    ErrorLineIndex = -1;
    m_points.clear();
    float currentX = startX, currentY = startY;
    const qsizetype n = lines.size();
    for (qsizetype i = 0; i < n; ++i) {
        ErrorLineIndex = static_cast<int>(i);
        const QString& line = lines.at(i);
        ReversePoint* rec = nullptr;
        auto wanted = [](char16_t c) { return c == u'X' || c == u'Y'; };
        scanWords(line, kProgramRules, wanted, [&](const WordSpan& w) {
            // A word without a value, or with 9999, is no position: it stays as
            // it is, as in every other mode.
            const float v = wordSingle(line, w);
            if (v == NotGivenValue)
                return;
            // rec is used only while this line is scanned; the next push_back, on a later line,
            // may move the elements.
            if (!rec) {
                // A record starts from the current position, so an axis the line does not name
                // keeps its last value.
                m_points.push_back(ReversePoint{currentX, currentY, static_cast<int>(i), NotGivenValue, 0,
                                                NotGivenValue, 0});
                rec = &m_points.back();
            }
            const int pos = static_cast<int>(w.begin) + 1;
            const int len = static_cast<int>(w.length());
            if (w.letter == u'X') {
                rec->X = currentX = v;
                rec->XPos = pos;
                rec->XLen = len;
            } else {
                rec->Y = currentY = v;
                rec->YPos = pos;
                rec->YLen = len;
            }
        });
    }

    const size_t m = m_points.size();
    for (size_t k = 0; k < m; ++k) {
        const ReversePoint& r = m_points[k];
        const ReversePoint& p = m_points[m - 1 - k];
        ErrorLineIndex = r.Line;
        const QString newX = p.X == NotGivenValue ? QString() : QLatin1Char('X') + format(p.X);
        const QString newY = p.Y == NotGivenValue ? QString() : QLatin1Char('Y') + format(p.Y);
        QString& line = lines[r.Line];
        // Word spans: the letter (one before the value) and the value.
        const int xAt = r.XPos - 2, yAt = r.YPos - 2;
        if (r.XPos != NotGivenValue && r.YPos != NotGivenValue) {
            // The later word is replaced first so that the earlier word's index still holds.
            if (xAt > yAt) {
                line.replace(xAt, 1 + r.XLen, newX);
                line.replace(yAt, 1 + r.YLen, newY);
            } else {
                line.replace(yAt, 1 + r.YLen, newY);
                line.replace(xAt, 1 + r.XLen, newX);
            }
        } else if (r.XPos != NotGivenValue) {
            // A line that named only X receives both coordinates in place of its X word. Example:
            // lines "X1Y1" and "X5" record (1, 1) and (5, 1); the first line gets the values 5 and
            // 1, and the second line's X word gives way to X and Y words for 1 and 1.
            line.replace(xAt, 1 + r.XLen, newX + newY);
        } else {
            line.replace(yAt, 1 + r.YLen, newX + newY);
        }
    }
}

float TransformFieldValue(QString& text, const QString& defaultText) {
    if (text.isEmpty())
        text = defaultText;
    return toSingle(StrToFloat(text));
}

QStringList TransformTextLines(const QString& text) {
    return SplitBlocks(text);
}

QString TransformResultText(const QStringList& lines, const QString& sourceText) {
    QString out = lines.join(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && (sourceText.endsWith(QLatin1Char('\n')) || sourceText.endsWith(QLatin1Char('\r'))))
        out += QStringLiteral("\r\n");
    return out;
}

}  // namespace korv
