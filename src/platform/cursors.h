#pragma once
// The four cursors registered by the main window under fixed numbers:
// 1 "ZOOM", 2 "MOVE", 3 "ROTATE", 4 "POINTTO" (images in resources/cursors).
#include <QCursor>

namespace korv {

enum CursorId { crZoom = 1, crMove = 2, crRotate = 3, crPointTo = 4 };

void registerCursors();
// A registered cursor; the arrow for an unknown number.
QCursor screenCursor(int id);

}  // namespace korv
