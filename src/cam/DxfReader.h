#pragma once
// DXF file reader: the text form of the format. The ENTITIES section is found line
// by line (what comes before it need not pair up; the header gives the release and
// the code page) and read as pairs of lines (a group code, then its value) up to
// the ENDSEC or EOF that ends it; nothing after it is looked at. A file without the
// section is an empty drawing when it has its end mark (EOF). From the section it
// takes LINE, CIRCLE, ARC, POINT, LWPOLYLINE and the older POLYLINE with its VERTEX
// records, each with its layer (group 8); everything else is passed over. There is
// no writer.
//
// Files of any release open: with or without subclass markers (group 100),
// numbers written as "0" or "0.0" or with an exponent, read with '.' whatever the
// locale, closed polylines by bit 0 of group 70, layer names in UTF-8 (release 2007
// on) or in the 8-bit code page the header names ($DWGCODEPAGE; Latin-1 when it
// names none) with their \U+XXXX escapes, arcs and polylines drawn with the
// extrusion (0, 0, -1) mirrored into the plan view.
//
// A polyline of N vertices gives N - 1 records (N when closed): a LINE where the
// segment has no bulge (or a bulge of 0), else an ARC through the bulge.
#include "cam/DxfDrawing.h"
#include "core/errors.h"

#include <QByteArray>
#include <QString>

namespace korv {

// A file that is not a readable DXF drawing; the text says why.
class DxfError : public FileError {
public:
    using FileError::FileError;
};

// Reads the drawing held in the bytes of a DXF file; the layer list is built
// (every layer visible). Throws DxfError, naming the line, for a binary file, a
// file with neither the section nor its end mark, a file that ends inside an
// entity, and a number that cannot be read or lies beyond single precision.
DxfDrawing readDxf(const QByteArray& bytes);
// The same from a file; a file that cannot be opened is a DxfError too.
DxfDrawing readDxfFile(const QString& path);

// The arc of a polyline segment from (x1, y1) to (x2, y2) with a bulge (the
// tangent of a quarter of the included angle; > 0 counter-clockwise): centre and
// signed radius into e, kind ARC. A bulge of 0 or a segment of no length makes a
// LINE.
void bulgeSegment(EntityProperty& e, float x1, float y1, float x2, float y2, Extended bulge);

}  // namespace korv
