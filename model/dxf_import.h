// DXF import: the lines, arcs, circles and polylines of a drawing's ENTITIES section
// become strokes of line and arc entities.
//
// A DXF file (ASCII form) is a sequence of pairs of lines, a group code and a value.
// Only LINE, ARC, CIRCLE, POLYLINE (with its VERTEX and SEQEND records) and
// LWPOLYLINE are read; everything else is skipped. Each LINE and ARC becomes an open
// stroke of one red entity, each CIRCLE a closed stroke "Imported - Circle" of one
// green full-circle arc, each polyline a stroke of one entity per segment (closed:
// green, named "Imported" and given the next group number).
//
// Files come from many programs and may be cut or damaged: every loop ends at the end
// of the file, an entity cut by it or holding a value that is not a finite number is
// left out whole, and what was complete is kept.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/entity.h"
#include "model/message_text.h"

// Messages of the import: string table id and text.
inline constexpr MessageText kDxfOpenFailed{691, "Impossibile aprire il file DXF."};
inline constexpr MessageText kDxfNoEntities{692, "La sezione ENTITY non è presente nel file DXF."};
inline constexpr MessageText kDxfDamaged{
    0, "Il file DXF è danneggiato o incompleto: alcune entità non sono state importate."};
inline constexpr MessageText kDxfOffPlane{
    0, "Alcune entità del file DXF non giacciono nel piano XY e non sono state importate."};
inline constexpr MessageText kDxfNothingImported{
    0, "Il file DXF non contiene linee, archi, cerchi o polilinee: nessuna entità è stata importata."};

inline constexpr std::string_view kDxfFilter = "DXF File (*.dxf)|*.dxf||";
inline constexpr std::string_view kDxfExtension = "dxf";
inline constexpr std::string_view kDxfStrokeName = "Imported";
inline constexpr std::string_view kDxfCircleName = "Imported - Circle";

// The caller's extents. The import only widens them: each imported entity's box lowers
// a minimum above it and raises a maximum below it.
struct DxfExtents {
  double minX, maxX, minY, maxY, minZ, maxZ;
};

enum class DxfStatus {
  ok,           // the ENTITIES section was read (see the counts for what was left out)
  open_failed,  // message 691; nothing imported
  no_entities,  // message 692; nothing imported
  no_ids,       // the document's entity ids or group numbers ran out; ImportDxfFile keeps nothing
};

struct DxfReadResult {
  DxfStatus status = DxfStatus::ok;
  int strokes = 0;         // strokes appended to the caller's list
  int refused = 0;         // entities left out: not finite, a null radius, or cut by the end of the file
  int offPlane = 0;        // entities left out because their plane is not parallel to XY
  bool truncated = false;  // the file ended inside the ENTITIES section
};

// Asks for a DXF file and imports it into the stroke list, widening the six extents
// (any of them may be null). Returns 0 when the import finished or the dialog was
// dismissed, 1 when the file could not be opened or has no ENTITIES section.
//
// The program exports it by this plain name for callers outside it (a C symbol of
// default visibility; the program's executable must export its symbols).
extern "C" __attribute__((visibility("default"))) int DXFIn(StrokeList* strokes, double* minX, double* maxX,
                                                            double* minY, double* maxY, double* minZ, double* maxZ);

// The import of DXFIn after its dialog: reads the file at path, shows messages 691 or
// 692 (stop icon) on those failures, kDocumentIdsExhausted (stop icon, nothing kept)
// when the document's ids run out, kDxfDamaged / kDxfOffPlane (warning icon) when
// entities were left out, and kDxfNothingImported (warning icon) when the section held
// nothing the import reads.
DxfReadResult ImportDxfFile(const std::filesystem::path& path, StrokeList& strokes, DxfExtents& extents);

// Reads an open stream from its start and appends the strokes; shows nothing.
DxfReadResult ReadDxfStream(std::FILE* file, StrokeList& strokes, DxfExtents& extents);

// ---- The pieces of the reader (exposed for tests).

// Reads one line, ended by LF, CR LF, CR or the end of the file, dropping every blank,
// tab and carriage return in it. False at the end of the file when nothing was read.
bool ReadDxfText(std::FILE* file, std::string& line);

struct DxfPair {
  int code = 0;
  std::string value;
};

// Pairs of a stream with one pair of look-back: after Unread the next call to Next
// gives the same pair again.
class DxfReader {
 public:
  explicit DxfReader(std::FILE* file) : file_(file) {}
  // The next pair, valid until the next call; null at the end of the file (a code
  // line without its value line counts as the end).
  const DxfPair* Next();
  void Unread() { again_ = true; }

 private:
  std::FILE* file_;
  DxfPair pair_;
  std::string code_;
  bool again_ = false;
};

enum class DxfEntityStatus {
  read,       // complete: its entities (if any) were appended
  refused,    // a value that is not a finite number, or a null radius: nothing appended
  off_plane,  // its plane is not parallel to XY: nothing appended
  cut,        // the file ended inside it: nothing appended
};

struct DxfEntityResult {
  DxfEntityStatus status = DxfEntityStatus::read;
  bool closed = false;
  // A POLYLINE without SEQEND, ended by the next record: it is complete only if that
  // record is, so the caller holds it until then.
  bool unended = false;
};

// Each reader starts after the entity's "0" pair and appends what it creates to the
// list (ids are not given yet). The readers of LINE, ARC, CIRCLE and LWPOLYLINE leave
// the "0" pair that ends the entity to be read again; the POLYLINE reader consumes its
// SEQEND, and leaves any other "0" pair that ends its vertices to be read again.
DxfEntityResult ReadDxfLine(DxfReader& reader, CGeometryList& list);
DxfEntityResult ReadDxfArc(DxfReader& reader, CGeometryList& list);
DxfEntityResult ReadDxfCircle(DxfReader& reader, CGeometryList& list);
DxfEntityResult ReadDxfPolyline(DxfReader& reader, CGeometryList& list);
DxfEntityResult ReadDxfLwPolyline(DxfReader& reader, CGeometryList& list);
