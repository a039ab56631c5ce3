/*
 * Turns lines of G-code blocks into line and arc entities on layer "01". start sets the current
 * position: zero when the mode is 91, otherwise the given coordinates. ParseBlock reads the G, I,
 * J, R, X and Y words of one line and hands X and Y to completeBlockPoint with the mode and
 * current position. BlocksToEntities walks the lines, builds one entity per block, and advances
 * the current position to each block's end.
 */
#include "cam/DxfBlocks.h"

#include "core/gcodetext.h"
#include "cam/blockpoint.h"
#include "core/wordscan.h"

#include <cmath>

namespace korv {

namespace {

const Extended kPiBlocks = 3.141592654L;
const float kNotGiven = NotGivenValue;

}  // namespace

void DxfBlockReader::start(const QString& startX, const QString& startY, const QString& startMode) {
    StartModeValue = StrToInt(startMode);
    if (StartModeValue == 91) {
        CurrentX = CurrentY = 0;
    } else {
        CurrentX = toSingle(StrToFloat(startX));
        CurrentY = toSingle(StrToFloat(startY));
    }
}

void DxfBlockReader::ParseBlock(const QString& line) {
    // BlockG is not reset, so a line without a G word keeps the previous block's G.
    BlockR = BlockJ = BlockI = BlockY = BlockX = kNotGiven;
    auto wanted = [](char16_t c) {
        return c == u'G' || c == u'I' || c == u'J' || c == u'R' || c == u'X' || c == u'Y';
    };
    scanWords(line, kBackplotRules, wanted, [&](const WordSpan& w) {
        switch (w.letter) {
        case u'G':
            BlockG = StrToInt(wordText(line, w));
            break;
        case u'I':
            BlockI = wordSingle(line, w);
            break;
        case u'J':
            BlockJ = wordSingle(line, w);
            break;
        case u'R':
            BlockR = wordSingle(line, w);
            break;
        case u'X':
            BlockX = wordSingle(line, w);
            break;
        case u'Y':
            BlockY = wordSingle(line, w);
            break;
        default:
            break;
        }
    });
    completeBlockPoint(BlockX, BlockY, StartModeValue, CurrentX, CurrentY);
}

int DxfBlockReader::BlocksToEntities(const QStringList& lines, std::vector<EntityProperty>& entities) {
    std::vector<EntityProperty> made;
    for (const QString& line : lines) {
        // The first empty line ends the block list; any lines after it are ignored.
        if (line.isEmpty())
            break;
        ParseBlock(line);
        if (BlockG < 1 || BlockG > 3)
            return kOutOfRange;
        EntityProperty e;
        e.Layer = QStringLiteral("01");
        e.X1 = CurrentX;
        e.Y1 = CurrentY;
        e.X2 = BlockX;
        e.Y2 = BlockY;
        if (BlockG == 1) {
            e.Kind = ekLine;
        } else {
            e.Kind = ekArc;
            Extended i = BlockI == kNotGiven ? 0 : BlockI;
            Extended j = BlockJ == kNotGiven ? 0 : BlockJ;
            // With R, the centre offset is derived from the chord. C is the angle between the
            // chord and the radius, A is the chord direction in 0..2π, and B turns A by C, in
            // opposite directions for G2 and G3. Example: from (0,0) to (10,0) with R 5 gives c =
            // 2R, so C = 0, A = 0, B = 0, i = 5, j = 0, and the centre is (5,0).
            if (BlockR != kNotGiven) {
                const Extended R = BlockR;
                const Extended dx = static_cast<Extended>(e.X2) - e.X1;
                const Extended dy = static_cast<Extended>(e.Y2) - e.Y1;
                const Extended c = std::sqrt(dx * dx + dy * dy);
                Extended C = 0;
                if (std::fabs(c - 2 * R) >= 0.0002L)
                    C = 2 * R + c > 0 ? checked(std::acos(fdiv(c, 2 * R))) : kPiBlocks;
                Extended A = checked(std::acos(fdiv(dx, c)));
                if (dy < 0)
                    A = 2 * kPiBlocks - A;
                const Extended B = BlockG == 2 ? A - C : A + C;
                i = std::cos(B) * R;
                j = std::sin(B) * R;
            }
            BlockI = toSingle(i);
            BlockJ = toSingle(j);
            const Extended radius = std::sqrt(i * i + j * j);
            e.CX = toSingle(e.X1 + i);
            e.CY = toSingle(e.Y1 + j);
            // The sign carries the direction: negative for G2 and positive for G3.
            e.Radius = toSingle(BlockG == 2 ? -radius : radius);
        }
        made.push_back(e);
        CurrentX = BlockX;
        CurrentY = BlockY;
    }
    const int first = static_cast<int>(entities.size());
    entities.insert(entities.end(), made.begin(), made.end());
    // Index of the last appended entity. Example: 4 existing and 3 made gives 6; nothing made
    // gives -1.
    return made.empty() ? -1 : first + static_cast<int>(made.size()) - 1;
}

}  // namespace korv
