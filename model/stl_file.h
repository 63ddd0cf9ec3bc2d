// STL files: the reader of both forms (ASCII and binary) and the binary writer.
//
// The reader turns every triangle into a facet entity of one stroke, shows the
// loading window ("Open STL File", the file's title, the facet count) while it reads
// and stops when the user cancels. The writer saves every facet of a stroke list as a
// binary file. Both report failures in message boxes themselves and return a status
// the caller acts on: only StlStatus::ok is a model to keep.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

#include "model/entity.h"
#include "model/message_text.h"

// Facets of the loaded model; the view draws a box instead of a large mesh while the
// user drags it. After an ASCII file it is the entity counter, after a binary file
// the facets read are added to it.
extern std::int32_t& g_nFacetCount;

enum class StlStatus {
  ok,
  open_failed,    // the file could not be opened (read) or created (write); nothing changed
  cancelled,      // the user cancelled; the facets read so far are in the stroke
  bad_data,       // a damaged or cut file; what could be read is in the stroke
  empty,          // the file holds no facet (a binary count of 0, no complete ASCII facet)
  no_ids,         // the document's entity ids would run out; the facets read so far are in the stroke
  write_failed,   // a write failed; the file on disk is the one that was there before
  out_of_memory,  // memory ran out while reading; the read took back what it added
};

struct StlReadResult {
  StlStatus status = StlStatus::open_failed;
  CStroke* stroke = nullptr;  // the stroke that received the facets (null: not opened)
  std::uint32_t facets = 0;   // facets added to it by this read
  std::uint32_t dropped = 0;  // triangles of the file that were not loaded
};

// Messages of the reader and the writer: string table id and text.
using StlMessage = MessageText;
inline constexpr StlMessage kStlReadOpenFailed{639, "Impossibile aprire il file STL."};
inline constexpr StlMessage kStlWriteOpenFailed{637, "Impossibile aprire in scrittura il file STL."};
inline constexpr StlMessage kStlWritten{638, "File completo!"};
inline constexpr StlMessage kStlDamaged{0, "Il file STL è danneggiato o incompleto."};
inline constexpr StlMessage kStlEmpty{0, "Il file STL non contiene alcun triangolo."};
inline constexpr StlMessage kStlOutOfMemory{
    0, "Memoria insufficiente per leggere il file STL.\nAumentare la memoria di sistema."};
inline constexpr StlMessage kStlWriteFailed{0, "Impossibile scrivere il file STL."};
// Caption of the loading window while a file is read.
inline constexpr std::string_view kStlProgressCaption = "Open STL File";

// Reads the file into a new stroke appended to `strokes`, or into the first stroke of
// the list when the wizard's g_bStlAppend is set and the list is not empty. Facet ids
// come from g_nextEntityId; the file's title goes to the model step's file name.
StlReadResult ReadStlFile(const std::filesystem::path& path, StrokeList& strokes);

// Writes every facet of every stroke as a binary STL file, replacing the file only
// when every byte was written. Other entities are skipped.
StlStatus WriteStlFile(const std::filesystem::path& path, const StrokeList& strokes);

// ---- Text helpers of the ASCII form (exposed for tests).

// Reads the lines of an ASCII STL file. A line ends at LF or CR (so CR LF, LF and CR
// files all read); leading blanks are dropped, blank lines skipped, and a line keeps
// at most kMaxLine characters (the rest is skipped).
class StlLineReader {
 public:
  static constexpr std::size_t kMaxLine = 511;

  explicit StlLineReader(std::FILE* file, std::size_t bufferSize = std::size_t{1} << 20);
  StlLineReader(const StlLineReader&) = delete;
  StlLineReader& operator=(const StlLineReader&) = delete;

  // The next line, valid until the next call; false at the end of the file. A last
  // line without a line end is returned too.
  bool ReadStlLine(std::string_view& line);
  // Bytes of the file consumed so far.
  std::uint64_t position() const { return base_ + pos_; }
  // A read error of the file (not its end) stopped the reading.
  bool failed() const { return failed_; }

 private:
  bool fill();

  std::FILE* file_;
  std::unique_ptr<char[]> buf_;
  std::size_t cap_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  std::uint64_t base_ = 0;
  bool eof_ = false;
  bool failed_ = false;
  bool skipping_ = false;  // inside the rest of a line longer than the buffer
};

// Drops everything before the first number of the line and returns its value (0 when
// the line holds none; the line is then empty). A number starts at a digit or a minus
// sign, or at a plus sign or point that a digit follows. "nan" and "inf" words and
// the "1.#INF" forms give a non-finite value, so the caller can refuse the facet.
double ParseStlNumber(std::string_view& line);
// Unless the line starts with a blank, drops its characters up to the next blank
// (the number just read); a line without a blank becomes empty.
void SkipStlToken(std::string_view& line);
