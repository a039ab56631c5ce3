#include "core/gcodetext.h"

#include "core/errors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace korv {

namespace {

// Decimal digits of |v| with 18 significant digits: digits and the decimal
// exponent of the first digit (v = 0.d1d2d3... * 10^(exp)).
void decimalDigits(Extended v, std::string& digits, int& exp) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(v));
    // buf: d.ddddddddddddddddde[+-]xx
    digits.clear();
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    exp = (*p == 'e') ? std::atoi(p + 1) + 1 : 1;
}

constexpr int kMaxFastDecimals = 6;
constexpr Extended kFastScale[kMaxFastDecimals + 1] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// n / 10^decimals written with the pattern's zeros: the integer digits padded to
// intZeros, the fraction's trailing zeros dropped beyond fracZeros; the sign only
// when the rounded value is not zero.
void appendScaled(QString& result, std::uint64_t n, int decimals, int intZeros, int fracZeros, bool negative) {
    char frac[8];
    for (int i = decimals - 1; i >= 0; --i) {
        frac[i] = char('0' + n % 10);
        n /= 10;
    }
    int fracLen = decimals;
    while (fracLen > fracZeros && frac[fracLen - 1] == '0')
        --fracLen;
    char ints[24];
    int intLen = 0;
    for (std::uint64_t k = n; k != 0; k /= 10)
        ints[intLen++] = char('0' + k % 10);
    const bool zero = n == 0 && std::all_of(frac, frac + fracLen, [](char c) { return c == '0'; });
    char out[48];
    int o = 0;
    if (negative && !zero)
        out[o++] = '-';
    for (int i = intLen; i < intZeros; ++i)
        out[o++] = '0';
    while (intLen > 0)
        out[o++] = ints[--intLen];
    if (fracLen > 0) {
        out[o++] = '.';
        for (int i = 0; i < fracLen; ++i)
            out[o++] = frac[i];
    }
    result.append(QLatin1StringView(out, o));
}

}  // namespace

QStringList SplitBlocks(const QString& text) {
    QStringList lines;
    const int n = text.size();
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == '\r' || c == '\n') {
            lines << text.mid(start, i - start);
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

bool TryStrToFloat(const QString& text, Extended* value) {
    int b = 0, e = text.size();
    while (b < e && text[b] == ' ')
        ++b;
    while (e > b && text[e - 1] == ' ')
        --e;
    if (b == e)
        return false;
    std::string s;
    int i = b;
    bool neg = false;
    if (text[i] == '+' || text[i] == '-') {
        neg = text[i] == '-';
        ++i;
    }
    int digits = 0, points = 0;
    for (; i < e; ++i) {
        const QChar c = text[i];
        if (c >= '0' && c <= '9') {
            ++digits;
            s += char(c.unicode());
        } else if (c == '.') {
            if (++points > 1)
                return false;
            s += '.';
        } else {
            return false;
        }
    }
    if (digits == 0 && points == 0)
        return false;
    Extended v = 0;
    if (digits > 0) {
        std::string t = s;
        if (t.front() == '.')
            t.insert(t.begin(), '0');
        v = std::strtold(t.c_str(), nullptr);
    }
    if (std::isinf(v))
        return false;
    *value = neg ? -v : v;
    if (*value == 0)
        *value = 0;  // no negative zero
    return true;
}

Extended StrToFloat(const QString& text) {
    Extended v;
    if (!TryStrToFloat(text, &v))
        throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

bool TryStrToInt(const QString& text, int* value) {
    int i = 0;
    const int n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    bool neg = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        neg = text[i] == '-';
        ++i;
    }
    if (i >= n)
        return false;
    qint64 v = 0;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c.unicode() - '0');
        if (v > qint64(2147483648LL))
            return false;
    }
    if (neg)
        v = -v;
    if (v > 2147483647LL || v < -2147483648LL)
        return false;
    *value = static_cast<int>(v);
    return true;
}

int StrToInt(const QString& text) {
    int v;
    if (!TryStrToInt(text, &v))
        throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

QString FormatFloat(const QString& pattern, Extended value) {
    QString out;
    AppendFormatFloat(out, pattern, value);
    return out;
}

void AppendFormatFloat(QString& result, const QString& pattern, Extended value) {
    const QStringView pat(pattern);
    const qsizetype point = pat.indexOf(u'.');
    const QStringView intPart = point < 0 ? pat : pat.left(point);
    const QStringView fracPart = point < 0 ? QStringView() : pat.mid(point + 1);
    const int intZeros = static_cast<int>(intPart.count(u'0'));
    int fracZeros = 0;
    int decimals = 0;
    for (QChar c : fracPart) {
        if (c == '0' || c == '#') {
            ++decimals;
            if (c == '0')
                fracZeros = decimals;  // zeros written up to the last '0'
        }
    }
    if (std::isnan(value) || std::isinf(value)) {
        result += value > 0 ? QStringLiteral("INF") : (value < 0 ? QStringLiteral("-INF") : QStringLiteral("NAN"));
        return;
    }

    // The common case without the decimal expansion below: the value scaled to
    // the pattern's last digit is a whole number and a fraction that is clearly
    // not a half, so rounding it half away from zero gives what rounding the 18
    // significant digits gives.
    if (decimals <= kMaxFastDecimals && intZeros <= 20) {
        const Extended scaled = std::fabs(value) * kFastScale[decimals];
        if (scaled < 1e12L) {
            const Extended whole = std::floor(scaled);
            const Extended fraction = scaled - whole;
            if (std::fabs(fraction - 0.5L) > 1e-6L) {
                const auto n = static_cast<std::uint64_t>(whole) + (fraction > 0.5L ? 1 : 0);
                appendScaled(result, n, decimals, intZeros, fracZeros, value < 0);
                return;
            }
        }
    }

    // Digits of the value, then rounded to the pattern's decimals, half away from zero.
    std::string digits;
    int exp = 1;
    if (value != 0)
        decimalDigits(value, digits, exp);
    // Integer digits count = exp (may be <= 0); keep exp + decimals digits.
    std::string intDigits, fracDigits;
    if (value != 0) {
        const int keep = exp + decimals;  // number of significant digits kept
        std::string kept;
        if (keep >= 0) {
            kept = digits.substr(0, std::min<size_t>(keep, digits.size()));
            while ((int)kept.size() < keep)
                kept += '0';
            const bool roundUp = keep < (int)digits.size() && digits[keep] >= '5';
            if (roundUp) {
                int i = (int)kept.size() - 1;
                while (i >= 0 && kept[i] == '9') {
                    kept[i] = '0';
                    --i;
                }
                if (i >= 0)
                    kept[i]++;
                else {
                    kept.insert(kept.begin(), '1');
                    ++exp;
                }
            }
        }
        // kept holds the digits from 10^(exp-1) down to 10^(-decimals).
        if (exp + decimals <= 0)
            kept.clear();
        // Split into integer and fraction.
        std::string all = kept;
        // Left-pad so that the fraction has exactly `decimals` digits.
        while ((int)all.size() < decimals)
            all.insert(all.begin(), '0');
        intDigits = all.substr(0, all.size() - decimals);
        fracDigits = all.substr(all.size() - decimals);
    } else {
        fracDigits.assign(decimals, '0');
    }
    // Strip leading zeros of the integer part, then pad to the pattern's zeros.
    size_t nz = intDigits.find_first_not_of('0');
    intDigits = nz == std::string::npos ? std::string() : intDigits.substr(nz);
    while ((int)intDigits.size() < intZeros)
        intDigits.insert(intDigits.begin(), '0');
    // Optional fraction digits: drop trailing zeros beyond the '0' places.
    int fracLen = decimals;
    while (fracLen > fracZeros && fracDigits[fracLen - 1] == '0')
        --fracLen;
    fracDigits.resize(fracLen);
    // The sign is written only when the rounded value is not zero.
    const bool roundedZero = intDigits.find_first_not_of('0') == std::string::npos &&
                             fracDigits.find_first_not_of('0') == std::string::npos;
    std::string out;
    if (value < 0 && !roundedZero)
        out += '-';
    out += intDigits;
    if (!fracDigits.empty()) {
        out += '.';
        out += fracDigits;
    }
    result.append(QLatin1StringView(out.data(), qsizetype(out.size())));
}

QString FloatToStr(Extended value) {
    if (value == 0)
        return QStringLiteral("0");
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14Le", std::fabs(value));
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    const int e = std::atoi(p + 1);  // value = d.ddd * 10^e
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = value < 0 ? "-" : "";
    if (e + 1 > 15 || std::fabs(value) < 0.00001L) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(e);
    } else if (e < 0) {
        out += "0.";
        out += std::string(-e - 1, '0');
        out += digits;
    } else {
        std::string ip = digits.substr(0, std::min<size_t>(e + 1, digits.size()));
        while ((int)ip.size() < e + 1)
            ip += '0';
        out += ip;
        if ((int)digits.size() > e + 1) {
            out += '.';
            out += digits.substr(e + 1);
        }
    }
    return QString::fromLatin1(out.c_str());
}

}  // namespace korv
