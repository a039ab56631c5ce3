#pragma once
// Rough pocket: the outline (and island) of a pocket typed as G1/G2/G3 blocks, and
// the tool-centre moves that lead the tool into it.
//
// A contour is read line by line up to its first empty line: element 0 is the
// lead-in from the start point to the contour's first corner, elements 1..n the
// contour itself. The G number is modal (kept from block to block, from outline to
// island and from one run to the next). Only G1, G2 and G3 make elements; a block
// with any other G is refused.
//
// The path: the first move from the start point in the start direction (X+, Y+,
// X-, Y-) meets exactly one outline element; the tool (radius R = diameter / 2 +
// finish allowance) goes to where it touches it. For a counter-clockwise outline a
// walk along the outline follows, one block (or two) at each corner at distance R
// inside, until the outline's direction leaves the half turn that begins at the
// start direction. The whole path is returned only when complete.
#include "core/wordscan.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace korv::cam {

inline constexpr float kNotGiven = NotGivenValue;

struct ContourElement {
    int Kind = 1;  // 1 line, 2 clockwise arc, 3 counter-clockwise arc
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    float AngleOrRadius = 0;  // line: direction of travel in degrees [0, 360); arc: radius
    float CX = 0, CY = 0;
};

struct Contour {
    std::vector<ContourElement> elements;  // one per line read
    int last = 0;                          // index of the last line read (0 when none)
};

// A message of the pocket window (OK button).
struct PocketMessage {
    QString text;
    QString title;
};

// The block reader; its G number and current point carry over between contours.
class PocketReader {
public:
    int BlockG = 0;
    int StartModeValue = 90;
    float BlockX = kNotGiven, BlockY = kNotGiven, BlockR = kNotGiven, BlockI = kNotGiven, BlockJ = kNotGiven;
    float CurrentX = 0, CurrentY = 0;

    // Takes the start point: the mode from startMode (an integer text), the
    // current point (0, 0) in incremental mode (91), else (startX, startY). Throws
    // ConvertError for texts that are no numbers.
    void setStartPoint(const QString& startX, const QString& startY, const QString& startMode);
    // Reads one block's words G, I, J, R, X, Y (values: digits, '.', '-', blanks);
    // X and Y become absolute. Throws ConvertError.
    void ParseBlock(const QString& line);
    // Reads a contour up to its first empty line. A block whose G is not 1, 2 or 3
    // gives the refusal in *refused (and the contour read so far). Throws
    // ConvertError.
    Contour ReadContour(const QStringList& lines, std::optional<PocketMessage>* refused);
};

// The direction of travel from (x1, y1) to (x2, y2) in degrees [0, 360), pi taken
// as pi: the exact 90 and 270 for vertical travel. Throws for two equal points.
float DirectionAngle(float x1, float y1, float x2, float y2, long double pi);

struct PocketInput {
    Contour outline, island;
    int startModeValue = 90;
    QString startX, startY;
    QString toolD, finishAllow, cutWidth;
    int direction = 0;  // 0 X Plus, 1 Y Plus, 2 X Minus, 3 Y Minus
};

struct PocketResult {
    bool ok = false;
    QStringList lines;  // the blocks, when ok
    PocketMessage message;
};

// The tool path. format turns a coordinate into its text (the program's number
// format). Throws ConvertError for fields that are no numbers.
PocketResult GeneratePath(const PocketInput& in, const std::function<QString(long double)>& format);

// The pieces of the path, for tests.
namespace pocket {
struct Point {
    float x = 0, y = 0;
};
std::optional<Point> LineCrossing(float x1, float y1, float x2, float y2, float px, float py, float angle);
struct CirclePoints {
    Point far, nearPoint;
};
std::optional<CirclePoints> LineCircleCrossing(float px, float py, float angle, float cx, float cy, float r);
std::optional<Point> OffsetLineCircle(float x1, float y1, float x2, float y2, float cx, float cy, float r, float R,
                                      bool grown, bool right);
std::optional<Point> CornerCentre(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                                  float R, int side);
}  // namespace pocket

}  // namespace korv::cam
