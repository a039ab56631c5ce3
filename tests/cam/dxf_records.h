/*
 * Prints drawing entities as one-line texts so table tests can compare a whole drawing with one
 * expected string. recordText gives the kind, the points, the centre and signed radius where
 * present, and the layer in brackets, with each number rounded to four decimals. recordsText joins
 * the records with " | " and gives an empty string when there are no entities.
 */
#pragma once
// Drawing records as short texts (4 decimals), for table tests.
#include "cam/DxfDrawing.h"

#include <QString>
#include <QStringList>

#include <cmath>

namespace korv::test {

inline QString recordText(const EntityProperty& e) {
    auto n = [](float v) {
        const double r = std::round(v * 10000.0) / 10000.0;
        // -0 compares equal to 0, so a value such as -0.00001 that rounds to -0 prints as 0 rather
        // than -0.
        return QString::number(r == 0 ? 0.0 : r, 'g', 8);
    };
    switch (e.Kind) {
    case ekPoint:
        return QStringLiteral("POINT %1,%2 [%3]").arg(n(e.X1), n(e.Y1), e.Layer);
    case ekLine:
        return QStringLiteral("LINE %1,%2 %3,%4 [%5]").arg(n(e.X1), n(e.Y1), n(e.X2), n(e.Y2), e.Layer);
    case ekArc:
        return QStringLiteral("ARC %1,%2 %3,%4 c%5,%6 r%7 [%8]")
            .arg(n(e.X1), n(e.Y1), n(e.X2), n(e.Y2), n(e.CX), n(e.CY), n(e.Radius), e.Layer);
    case ekCircle:
        return QStringLiteral("CIRCLE %1,%2 c%3,%4 r%5 [%6]").arg(n(e.X1), n(e.Y1), n(e.CX), n(e.CY), n(e.Radius), e.Layer);
    default:
        return QStringLiteral("kind %1").arg(e.Kind);
    }
}

inline QString recordsText(const std::vector<EntityProperty>& entities) {
    QStringList out;
    for (const EntityProperty& e : entities)
        out << recordText(e);
    return out.join(QStringLiteral(" | "));
}

}  // namespace korv::test
