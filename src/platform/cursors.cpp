/*
 * Loads the cursor images once into a process-wide table keyed by cursor number. screenCursor
 * reads that table, so registerCursors must run first, or every lookup returns the arrow.
 */
#include "platform/cursors.h"

#include "core/paths.h"

#include <QHash>
#include <QPixmap>

namespace korv {

namespace {
QHash<int, QCursor>& registered() {
    static QHash<int, QCursor> h;
    return h;
}
}  // namespace

void registerCursors() {
    struct Entry {
        int id;
        const char* file;
        int hx, hy;
    };
    const Entry entries[] = {
        {crZoom, "zoom.xpm", 6, 6}, {crMove, "move.xpm", 16, 16}, {crRotate, "rotate.xpm", 16, 16},
        {crPointTo, "pointto.xpm", 10, 1}};
    for (const Entry& e : entries) {
        QPixmap pm(resourceDir() + "/cursors/" + e.file);
        // A missing or unreadable image still registers a cross cursor under that number.
        registered().insert(e.id, pm.isNull() ? QCursor(Qt::CrossCursor) : QCursor(pm, e.hx, e.hy));
    }
}

QCursor screenCursor(int id) {
    return registered().value(id, QCursor(Qt::ArrowCursor));
}

}  // namespace korv
