/*
 * Computes surface speed, spindle speed and feed for a cutting operation from database tables,
 * writing all values back as texts in CutFields. For carbide tools readBase fetches the base row;
 * setUpTool fills default tool sizes and recompute works from edited fields. Each operation's
 * speed routine queries a factor table whose row is picked by coded ratios and a feed window,
 * multiplies the base speed by its factors, and computeSpindleAndFeed then derives spindle speed
 * and feed. For high-speed steel readHssBase and setUpHss load a chip load from feed columns
 * before computeHssSpindleAndFeed. The computations run inside run, which turns missing data and
 * math errors into " NO DATA".
 */
#include "speedfeed/calculator.h"

#include "core/gcodetext.h"

#include <cmath>

namespace korv::speedfeed {

namespace {

// A factor of a correction table; missing (no row in the window, or a blank
// cell) is no data.
float factor(const db::Result& r, const QString& column) {
    // A null cell throws NoDataError, which run turns into " NO DATA".
    const db::Value v = r.value(column);
    if (v.isNull())
        throw NoDataError();
    return v.asSingle();
}

// Truncates a speed toward zero, as the integer the window shows.
QString truncText(long double v) {
    checked(v);
    const long double t = std::trunc(v);
    // Truncation goes toward zero (-3.7 shows as -3), so 2147483647.9 still fits; a magnitude of
    // 2^31 or more throws.
    if (std::fabs(t) >= 2147483648.0L)
        throw MathError(kOverflow);
    return QString::number(static_cast<qint32>(t));
}

// The text is read as an extended value and then narrowed to float.
float single(const QString& text) { return toSingle(StrToFloat(text)); }

// " NO DATA", and no results left standing.
Outcome noData(CutFields& f, bool hss = false) {
    f.message = kNoData;
    // hss picks which results clearResults empties.
    f.clearResults(hss);
    return Outcome::NoData;
}

// A computed whole number that must fit 32 bits.
int toInt32(long double v) {
    checked(v);
    // Written as a negated "less than" so NaN, which fails every comparison, also throws.
    if (!(std::fabs(v) < 2147483648.0L))
        throw MathError(kOverflow);
    return static_cast<int>(v);
}

// Spindle speed and feed are never negative (negative base data or factors).
void checkShown(long double spindle, long double feed) {
    // Throws NoDataError, so run shows " NO DATA" instead of a negative result.
    if (spindle < 0 || feed < 0)
        throw NoDataError();
}

}  // namespace

QString formatValue(const QString& pattern, long double value) {
    // An empty pattern uses FloatToStr's plain format.
    return pattern.isEmpty() ? FloatToStr(value) : FormatFloat(pattern, value);
}

int average(int a, int b) {
    // The sum is taken in 64 bits so two large ints cannot overflow; division truncates toward
    // zero: average(3,6) is 4.
    return static_cast<int>((qint64(a) + b) / 2);
}

int settleFeed(CutFields& f, int hi, int lo) {
    // An empty chip load starts at the range's midpoint.
    if (f.chipLoad.isEmpty())
        f.chipLoad = QString::number(average(hi, lo));
    int v = StrToInt(f.chipLoad);
    // Above hi is clamped to hi, but below 1 is replaced by lo; a value between 1 and lo stays.
    // With hi 20, lo 8: 25 gives 20, 0 gives 8, 5 stays 5.
    if (v > hi)
        v = hi;
    else if (v < 1)
        v = lo;
    f.chipLoad = QString::number(v);
    return v;
}

void computeSpindleAndFeed(int op, CutFields& f) {
    f.numberPattern = QStringLiteral("0.");
    const int s = StrToInt(f.surfaceSpeed);
    const float d = single(f.diameter);
    // Spindle speed is surface speed times 3.82 over diameter: 300 and 1.0 give 1146.
    const float n = toSingle(fdiv(Extended(s) * 3.82, d));
    f.spindle = formatValue(f.numberPattern, n);
    f.numberPattern = QStringLiteral("0.00");
    Extended z = std::trunc(StrToFloat(f.teeth));
    const int c = StrToInt(f.chipLoad);
    // Operations ordered after SlitMilling count one tooth; the feed is teeth times spindle speed
    // times chip load in thousandths: 3, 1146 and 10 give 34.38.
    if (op > SlitMilling)
        z = 1;
    const float feed = toSingle(z * n * c * 0.001);
    checkShown(n, feed);
    // numberPattern stays "0.00" after this call.
    f.feed = formatValue(f.numberPattern, feed);
}

void computeHssSpindleAndFeed(CutFields& f) {
    // Both steps truncate: "300" gives 1146, and over diameter ".5" gives 2292.
    const Extended t = std::trunc(checked(StrToFloat(f.surfaceSpeed) * 3.82));
    const Extended n = std::trunc(fdiv(t, StrToFloat(f.diameter)));
    f.spindle = truncText(n);
    // Teeth, chip load, spindle speed: converted in this order, so a failure names
    // the first unreadable field (the operands of one expression have no order).
    const Extended z = StrToFloat(f.teeth);
    const Extended c = StrToFloat(f.chipLoad);
    // The feed uses the spindle speed as shown, reread from its text.
    const Extended feed = checked(z * c * StrToFloat(f.spindle) * 0.001);
    checkShown(n, feed);
    // numberPattern is whatever the caller left.
    f.feed = formatValue(f.numberPattern, feed);
}

// Runs a computation: missing data and impossible values show " NO DATA", a
// conversion error clears the results before it is reported.
template <class F>
Outcome Calculator::run(CutFields& f, F body, bool hss) {
    try {
        // NoDataError and MathError fall through to noData below; a ConvertError clears the
        // results and is rethrown so the caller can report the field.
        return body();
    } catch (const NoDataError&) {
    } catch (const MathError&) {
    } catch (const ConvertError&) {
        f.clearResults(hss);
        throw;
    }
    return noData(f, hss);
}

std::optional<BaseRow> Calculator::readBase(const BaseColumns& c, const QString& key) {
    const db::Result r = m_db.run(baseQuery(c, key));
    // All four values are needed; any null, or one asInteger cannot read, gives nullopt and the
    // callers then show " NO DATA".
    const db::Value v[] = {r.value(c.feed), r.value(c.minFeed), r.value(c.speed), r.value(c.minSpeed)};
    for (const db::Value& x : v)
        if (x.isNull())
            return std::nullopt;
    try {
        return BaseRow{v[0].asInteger(), v[1].asInteger(), v[2].asInteger(), v[3].asInteger()};
    } catch (const db::DbError&) {
        return std::nullopt;
    }
}

std::optional<HssBase> Calculator::readHssBase(int op, const QString& key) {
    const QString column = hssSpeedColumn(op);
    const db::Result r = m_db.run(hssBaseQuery(column, key));
    // The feed index is kept as text for the later feed-column queries.
    const db::Value speed = r.value(column), index = r.value(QStringLiteral("HSS_F_INX"));
    if (speed.isNull() || index.isNull())
        return std::nullopt;
    return HssBase{speed.asString(), index.asString()};
}

Outcome Calculator::setUpTool(const Choice& c, const std::optional<BaseRow>& base, CutFields& f) {
    if (!base)
        return noData(f);
    const BaseRow& b = *base;
    // The message clears before the work; a failure inside run sets it again.
    f.message.clear();
    return run(f, [&] {
        const QString middle = QString::number(average(b.fmax, b.fmin));
        auto defaults = [&](const char* d, const char* w, const char* z, const QString& chip) {
            f.diameter = QString::fromLatin1(d);
            f.width = QString::fromLatin1(w);
            f.teeth = QString::fromLatin1(z);
            f.chipLoad = chip;
        };
        switch (c.op) {
        case EndMilling:
            // A full slot (adjust 0) starts at the base range's midpoint; otherwise the chip load
            // is emptied so sideMillingRange picks the midpoint of its own range.
            if (c.adjust == 0) {
                defaults("1.0", "1.0", "3", middle);
                f.numberPattern = QStringLiteral("0.0");
                fullSlotSpeed(b, StrToInt(f.chipLoad), c, f);
            } else {
                defaults("1.0", "1.0", "3", QString());
                sideMillingRange(b, 1.0f, c, f);
            }
            break;
        case FaceMilling:
            defaults("8.0", "6.0", "10", middle);
            f.numberPattern = QStringLiteral("0.0");
            faceMillingSpeed(b.fmax, b.fmin, b, StrToInt(f.chipLoad), 0.75f, c, f);
            break;
        case SlitMilling:
            defaults("4.", "0.6", "8", QString());
            // 0.15 is the default width over the default diameter, 0.6 over 4.
            sideMillingRange(b, 0.15f, c, f);
            break;
        case Drilling:
            f.numberPattern = QStringLiteral("0.0");
            if (c.tool == 0) {
                // Tool 0 drills start from a fixed chip load of 10, not the midpoint.
                defaults(".6", ".3", "2.", QStringLiteral("10"));
                hssDrillingSpeed(b, 10, f);
            } else {
                defaults("1.0", ".5", "2.", middle);
                insertDrillingSpeed(b, StrToInt(f.chipLoad), f);
            }
            break;
        case Reaming:
            defaults(".781", ".008", "8", middle);
            reamingSpeed(b, StrToInt(f.chipLoad), f);
            break;
        case Tapping:
            defaults(".5", "na", "3", middle);
            tappingSpeed(b, StrToInt(f.chipLoad), f);
            break;
        default:
            // Unknown operations leave the fields and compute nothing.
            return Outcome::None;
        }
        computeSpindleAndFeed(c.op, f);
        return Outcome::Computed;
    });
}

Outcome Calculator::recompute(const Choice& c, const std::optional<BaseRow>& base, CutFields& f) {
    if (!base)
        return noData(f);
    const BaseRow& b = *base;
    // The width of cut is never wider than the tool: the width ratio.
    auto widthRatio = [&f] {
        const float d = single(f.diameter);
        float w = single(f.width);
        // A width of 1.5 on a 1.0 tool is shown as 1.0 and gives a ratio of 1.
        if (w > d) {
            w = d;
            f.numberPattern = QStringLiteral("0.0##");
            f.width = formatValue(f.numberPattern, w);
        }
        return toSingle(fdiv(w, d));
    };
    return run(f, [&] {
        switch (c.op) {
        case EndMilling:
        case SlitMilling:
            f.message.clear();
            if (c.op == EndMilling && c.adjust == 0) {
                // A full slot cuts the whole diameter, so the width follows it.
                f.width = f.diameter;
                const int v = settleFeed(f, b.fmax, b.fmin);
                f.numberPattern = QStringLiteral("0.0");
                fullSlotSpeed(b, v, c, f);
            } else {
                // The range shown from the previous calculation settles the chip load first;
                // sideMillingRange then computes a new range and clamps again.
                if (!f.fmax.isEmpty() && !f.fmin.isEmpty()) {
                    const int hi = StrToInt(f.fmax);
                    settleFeed(f, hi, StrToInt(f.fmin));
                }
                sideMillingRange(b, widthRatio(), c, f);
            }
            break;
        case FaceMilling: {
            f.message.clear();
            const int v = settleFeed(f, b.fmax, b.fmin);
            const float w = widthRatio();
            f.numberPattern = QStringLiteral("0.0");
            faceMillingSpeed(b.fmax, b.fmin, b, v, w, c, f);
            break;
        }
        case Drilling: {
            f.message.clear();
            // Drilling shows half the diameter as width and always two teeth.
            f.width = FloatToStr(StrToFloat(f.diameter) / 2);
            const int v = settleFeed(f, b.fmax, b.fmin);
            f.teeth = QStringLiteral("2.");
            f.numberPattern = QStringLiteral("0.0");
            if (c.tool == 0)
                hssDrillingSpeed(b, v, f);
            else
                insertDrillingSpeed(b, v, f);
            break;
        }
        case Reaming:
        case Tapping: {
            f.message.clear();
            int v = 0;
            // Reaming and tapping do not clamp the chip load; only an empty one becomes the
            // midpoint.
            if (f.chipLoad.isEmpty()) {
                v = average(b.fmax, b.fmin);
                f.chipLoad = QString::number(v);
            } else {
                v = StrToInt(f.chipLoad);
            }
            if (c.op == Reaming) {
                reamingSpeed(b, v, f);
            } else {
                // Tapping shows the chip load as the integer read from it.
                f.chipLoad = QString::number(v);
                tappingSpeed(b, v, f);
            }
            break;
        }
        default:
            return Outcome::None;
        }
        computeSpindleAndFeed(c.op, f);
        return Outcome::Computed;
    });
}

void Calculator::fullSlotSpeed(const BaseRow& b, int v, const Choice& c, CutFields& f) {
    // The row is picked by the speed-ratio code and the window of the chip load within the base
    // range.
    const QString code = speedRatioCode(speedRatio(b.speedAtMax, b.speedAtMin));
    const QString dla = depthCode(c.depth) + endMillAngleCode(c.angle);
    const db::Result r = m_db.run(fullSlotQuery(code, dla, feedRatioWindow(v, b.fmax)));
    const float ratio = factor(r, "RATIO" + code), depth = factor(r, "DLA" + dla);
    f.surfaceSpeed = truncText(Extended(b.speedAtMax) * ratio * depth);
}

void Calculator::sideMillingRange(const BaseRow& b, float w, const Choice& c, CutFields& f) {
    const QString code = speedRatioCode(speedRatio(b.speedAtMax, b.speedAtMin));
    const db::Result r = m_db.run(sideRangeQuery(code, widthRatioWindow(w)));
    const float ffx = factor(r, "FFX" + code), ffm = factor(r, "FFM" + code);
    const float maxft = factor(r, QStringLiteral("MAXFT")), minft = factor(r, QStringLiteral("MINFT"));
    f.numberPattern = QStringLiteral("0.");
    // Both range ends scale the base maximum: fmax 20 with MAXFT 1.5 gives 30.
    const Extended rangeMax = Extended(b.fmax) * maxft, rangeMin = Extended(b.fmax) * minft;
    // The rounded ends are checked only for 32-bit overflow; the results are discarded.
    toInt32(std::round(rangeMax));
    toInt32(std::round(rangeMin));
    f.fmax = formatValue(f.numberPattern, rangeMax);
    f.fmin = formatValue(f.numberPattern, rangeMin);
    const int hi = StrToInt(f.fmax), lo = StrToInt(f.fmin);
    int v = 0;
    // Clamped as in settleFeed, against the new range.
    if (!f.chipLoad.isEmpty()) {
        v = StrToInt(f.chipLoad);
        if (v > hi)
            v = hi;
        else if (v < 1)
            v = lo;
    } else {
        v = average(hi, lo);
    }
    f.chipLoad = QString::number(v);
    sideMillingSpeed(hi, lo, b, v, ffx, ffm, c, f);
}

void Calculator::sideMillingSpeed(int fmax, int fmin, const BaseRow& b, int v, float ffx, float ffm, const Choice& c,
                                  CutFields& f) {
    const QString code = speedRatioCode(speedRatio(b.speedAtMax, b.speedAtMin));
    const QString dlaColumn = "DLA" + depthCode(c.depth) + endMillAngleCode(c.angle);
    const db::Result r = m_db.run(fullSlotQuery(code, dlaColumn.mid(3), feedRatioWindow(v, fmax)));
    // This factor is read for every operation, so a blank DLA cell gives " NO DATA" even in the
    // slit branches.
    const float dla = factor(r, dlaColumn);
    const float vf = toSingle(v * 0.001), bf = toSingle(fmin * 0.001), af = toSingle(fmax * 0.001);
    // k moves linearly from FFX at fmin to FFM at fmax: fmin 10, fmax 20, chip load 15, FFX 1.2
    // and FFM 0.8 give 1.0.
    const float k = toSingle(ffx + fdiv(Extended(vf) - bf, Extended(af) - bf) * (Extended(ffm) - ffx));
    float s = 0;
    if (c.op == SlitMilling && c.adjust == 0) {
        s = toSingle(Extended(b.speedAtMax) * k);
    } else if (c.op == SlitMilling) {
        const float width = single(f.width);  // the width first: a failure names it
        const float w = toSingle(fdiv(width, single(f.diameter)));
        // faceMillingSpeed also writes surfaceSpeed; that value is replaced below, only its RD
        // factor is used.
        const float rd = faceMillingSpeed(fmax, fmin, b, v, w, c, f);
        s = toSingle(Extended(b.speedAtMax) * k * rd);
    } else {
        s = toSingle(Extended(b.speedAtMax) * k * dla);
    }
    f.surfaceSpeed = truncText(s);
}

float Calculator::faceMillingSpeed(int fmax, int, const BaseRow& b, int v, float w, const Choice& c, CutFields& f) {
    const QString rs = faceSpeedRatioCode(speedRatio(b.speedAtMax, b.speedAtMin));
    const QString dl = depthCode(c.depth) + faceMillAngleCode(c.angle);
    const QString rd = widthRatioCode(w);
    const db::Result r = m_db.run(faceMillingQuery(rs, dl, rd, feedRatioWindow(v, fmax)));
    // The surface speed is the base maximum times the three factors; RD is also returned for slit
    // milling.
    const float rsf = factor(r, "RS" + rs), dlf = factor(r, "DL" + dl), rdf = factor(r, "RD" + rd);
    f.surfaceSpeed = truncText(Extended(b.speedAtMax) * rsf * dlf * rdf);
    return rdf;
}

void Calculator::hssDrillingSpeed(const BaseRow& b, int v, CutFields& f) {
    const QString code = speedRatioCode(speedRatio(b.speedAtMax, b.speedAtMin));
    const QString td = drillDiameterCode(single(f.diameter));
    const db::Result r = m_db.run(hssDrillingQuery(code, td, feedRatioWindow(v, b.fmax)));
    // TD is chosen by the drill diameter's code.
    f.surfaceSpeed = truncText(Extended(b.speedAtMax) * factor(r, "RATIO" + code) * factor(r, "TD" + td));
}

void Calculator::insertDrillingSpeed(const BaseRow& b, int v, CutFields& f) {
    const QString rs = insertSpeedRatioCode(speedRatio(b.speedAtMax, b.speedAtMin));
    const QString dl = insertDiameterCode(single(f.diameter));
    const db::Result r = m_db.run(insertDrillingQuery(rs, dl, feedRatioWindow(v, b.fmax)));
    f.surfaceSpeed = truncText(Extended(b.speedAtMax) * factor(r, "RS" + rs) * factor(r, "DL" + dl));
}

void Calculator::reamingSpeed(const BaseRow& b, int v, CutFields& f) {
    const QString code = speedRatioCode(speedRatio(b.speedAtMax, b.speedAtMin));
    const db::Result r = m_db.run(reamingQuery(code, feedRatioWindow(v, b.fmax)));
    const float ratio = factor(r, "RATIO" + code);
    // The base speed is interpolated between speedAtMin at fmin and speedAtMax at fmax: 200 and
    // 300 over 10 to 20 with chip load 15 give 250, then times RATIO.
    const float l = toSingle(b.speedAtMin + fdiv(Extended(v) - b.fmin, Extended(b.fmax) - b.fmin) *
                                                (Extended(b.speedAtMax) - b.speedAtMin));
    f.surfaceSpeed = truncText(Extended(l) * ratio);
}

void Calculator::tappingSpeed(const BaseRow& b, int v, CutFields& f) {
    // The same interpolation as reaming, with no table factor.
    f.surfaceSpeed = truncText(b.speedAtMin + fdiv(Extended(v) - b.fmin, Extended(b.fmax) - b.fmin) *
                                                  (Extended(b.speedAtMax) - b.speedAtMin));
}

// ---- High-speed steel

Outcome Calculator::setUpHss(int op, const std::optional<HssBase>& base, CutFields& f) {
    if (!base)
        return noData(f);
    f.message.clear();
    // The HSS surface speed is the base text as stored.
    f.surfaceSpeed = base->speed;
    switch (op) {
    case EndMillsHss:
        f.diameter = QStringLiteral("1.");
        f.teeth = QStringLiteral("4");
        // End mills start at the first diameter and depth column.
        return endMillHssFeed(base->feedIndex, 0, 0, f);
    case SlabMillsHss:
    case FormRelievedHss:
    case FaceShellMillsHss:
    case SlottingSideMillsHss: {
        f.diameter = QStringLiteral("1.");
        f.teeth = QStringLiteral("4");
        const HssFeedRange range = hssFeedRange(op);
        // The operation names which run of feed columns holds its chip-load range.
        return loadHssFeedRange(base->feedIndex, range.first, range.count, f);
    }
    case DrillingHss:
    case ReamingHss:
        f.diameter = QStringLiteral(".5");
        f.teeth = QStringLiteral("1");
        f.chipLoad = op == DrillingHss ? QStringLiteral("8") : QStringLiteral("18");
        // Drilling and reaming use fixed chip loads and compute at once.
        return recomputeHss(f);
    default:
        return Outcome::None;
    }
}

Outcome Calculator::endMillHssFeed(const QString& feedIndex, int diameterIndex, int depthIndex, CutFields& f) {
    const QString column = QStringLiteral("F") + QString::number(endMillFeedColumn(diameterIndex, depthIndex));
    // The query runs outside run, so its errors reach the caller.
    const db::Value v = m_db.run(hssFeedQuery({column}, feedIndex)).value(column);
    return run(
        f,
        [&] {
            // No feed for this diameter and depth: the chip load shown stays.
            if (v.isNull())
                throw NoDataError();
            f.chipLoad = v.asString();
            computeHssSpindleAndFeed(f);
            f.message.clear();
            return Outcome::Computed;
        },
        true);
}

Outcome Calculator::loadHssFeedRange(const QString& feedIndex, int first, int count, CutFields& f) {
    QStringList columns{QStringLiteral("F") + QString::number(first)};
    // One column gives the chip load itself; more give a range from the first and last.
    if (count > 1)
        columns << QStringLiteral("F") + QString::number(first + count - 1);
    const db::Result r = m_db.run(hssFeedQuery(columns, feedIndex));
    return run(
        f,
        [&] {
            const db::Value lo = r.value(columns.first());
            const db::Value hi = count > 1 ? r.value(columns.last()) : db::Value{};
            if (lo.isNull() || (count > 1 && hi.isNull()))
                throw NoDataError();
            if (count > 1) {
                f.fmin = lo.asString();
                f.fmax = hi.asString();
                const Extended hi = StrToInt(f.fmax);
                // The chip load is the truncated midpoint: fmin 4 and fmax 9 give 6.
                f.chipLoad = QString::number(static_cast<int>(std::trunc((hi + StrToInt(f.fmin)) * 0.5)));
            } else {
                f.chipLoad = lo.asString();
            }
            computeHssSpindleAndFeed(f);
            f.message.clear();
            return Outcome::Computed;
        },
        true);
}

Outcome Calculator::recomputeHss(CutFields& f) {
    return run(
        f,
        [&] {
            // Recomputes from the fields as they stand, with the number pattern the caller left.
            computeHssSpindleAndFeed(f);
            f.message.clear();
            return Outcome::Computed;
        },
        true);
}

}  // namespace korv::speedfeed
