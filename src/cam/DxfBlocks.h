#pragma once
// Program blocks as a drawing: the G1, G2 and G3 blocks selected in the editor
// become LINE and ARC entities (layer "01") that the DXF Drawing window shows,
// snaps and picks like a drawing.
//
// Each line is one block, read with the backplot's word model: G, I, J, R, X and Y
// are words (other letters, lower case and blanks are passed over), a value runs
// over digits, blanks, '+', '-' and '.', "(" starts a comment, an empty value is
// 9999 (not given). G is modal from block to block; a missing X or Y keeps the
// current point (absolute) or moves by 0 (incremental). Arcs take their centre
// from I and J (relative to the start) or from R.
#include "cam/DxfDrawing.h"

#include <QStringList>

namespace korv {

class DxfBlockReader {
public:
    // The start point handed over by the opener ("0", "0", "90" when the program
    // gives none). Throws ConvertError for texts that are not numbers.
    void start(const QString& startX, const QString& startY, const QString& startMode);

    // Reads one block into BlockG .. BlockJ and resolves BlockX, BlockY against the
    // current point. Throws ConvertError for a value that is not a number.
    void ParseBlock(const QString& line);

    // Turns the lines (up to the first empty one) into records, appended to
    // entities, one per line. Returns the index of the last record made (-1 when
    // the first line is empty and nothing was made), or kOutOfRange when a block's
    // G is not 1, 2 or 3 (entities then unchanged). Throws ConvertError and
    // MathError (an arc whose radius cannot reach its end point).
    static constexpr int kOutOfRange = -2;
    int BlocksToEntities(const QStringList& lines, std::vector<EntityProperty>& entities);

    int StartModeValue = 90;
    float CurrentX = 0, CurrentY = 0;
    int BlockG = 0;  // modal; 0 in a new window
    float BlockX = 0, BlockY = 0, BlockR = 0, BlockI = 0, BlockJ = 0;
};

}  // namespace korv
