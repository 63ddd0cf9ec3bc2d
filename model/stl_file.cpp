#include "model/stl_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "model/document_state.h"
#include "model/number_text.h"
#include "platform/win/progress.h"
#include "model/wizard_state.h"
#include "platform/win/message_box.h"
#include "platform/win/numbers.h"
#include "platform/win/text_file.h"

namespace {

constexpr std::size_t kHeaderSize = 80;
constexpr std::size_t kRecordSize = 50;
constexpr std::size_t kRecordsPerRead = 20000;  // 1 MB of records per read

// ---- small byte helpers

std::uint32_t load_u32_le(const unsigned char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  return v;
}

void store_u32_le(char* p, std::uint32_t v) {
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  std::memcpy(p, &v, 4);
}

float load_f32_le(const unsigned char* p) { return std::bit_cast<float>(load_u32_le(p)); }

void store_f32_le(char* p, float v) { store_u32_le(p, std::bit_cast<std::uint32_t>(v)); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool facet_is_finite(const FacetGeometry& g) {
  for (const geo_point_3f& p : {g.vertex[0], g.vertex[1], g.vertex[2], g.normal}) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  }
  return true;
}

geo_point_3f parse_point(std::string_view& line) {
  geo_point_3f p;
  p.x = static_cast<float>(ParseStlNumber(line));
  SkipStlToken(line);
  p.y = static_cast<float>(ParseStlNumber(line));
  SkipStlToken(line);
  p.z = static_cast<float>(ParseStlNumber(line));
  return p;
}

// ---- the reading of one file

class StlReader {
 public:
  StlReader(std::FILE* file, std::uint64_t length, CStroke* stroke) : file_(file), length_(length), stroke_(stroke) {}

  StlStatus read_ascii();
  StlStatus read_binary();

  std::uint32_t loaded() const { return loaded_; }
  std::uint32_t dropped() const { return dropped_; }

 private:
  // A finite facet becomes an entity of the stroke; any other is counted as dropped.
  // False when the document has no entity id left for it.
  bool append_facet(const FacetGeometry& g) {
    if (!facet_is_finite(g)) {
      ++dropped_;
      return true;
    }
    if (EntityIdsLeft() < 1) return false;
    // Held until the stroke has it: a list that cannot grow leaves no facet behind.
    std::unique_ptr<CEntity> facet(NewFacet(g));
    stroke_->m_entities.push_back(facet.get());
    facet.release();
    ++loaded_;
    return true;
  }

  std::FILE* file_;
  std::uint64_t length_;
  CStroke* stroke_;
  std::uint32_t loaded_ = 0;
  std::uint32_t dropped_ = 0;
};

StlStatus StlReader::read_ascii() {
  StlLineReader reader(file_);
  FacetGeometry facet{};
  bool inFacet = false;
  unsigned vertices = 0;
  int percent = 0;
  std::uint64_t nextPercentAt = 0;
  bool cancelled = false;
  bool noIds = false;
  std::string_view line;
  while (reader.ReadStlLine(line)) {
    if (StartsWithNoCase(line, "endsolid")) break;
    if (StartsWithNoCase(line, "facet")) {
      if (inFacet) ++dropped_;  // the previous facet never ended
      inFacet = true;
      vertices = 0;
      facet = {};
      line.remove_prefix(5);
      facet.normal = parse_point(line);
    } else if (StartsWithNoCase(line, "vertex")) {
      if (inFacet) {
        line.remove_prefix(6);
        facet.vertex[vertices % 3] = parse_point(line);
        ++vertices;
      } else {
        ++dropped_;  // a vertex of no facet
      }
    } else if (StartsWithNoCase(line, "endfacet")) {
      // A second "endfacet" finds no open facet and changes nothing.
      if (inFacet) {
        if (vertices < 3) {
          ++dropped_;
        } else if (!append_facet(facet)) {
          noIds = true;
          break;
        }
        inFacet = false;
      }
    }
    const std::uint64_t at = reader.position();
    if (at >= nextPercentAt && length_ > 0) {
      percent = static_cast<int>(at * 100 / length_);
      nextPercentAt = ((static_cast<std::uint64_t>(percent) + 1) * length_ + 99) / 100;
      g_nPatchCount = static_cast<std::uint32_t>(g_nextEntityId);
      SetProgressPercent(percent);
      if (g_bProgressCancel) {
        cancelled = true;
        break;
      }
    }
  }
  if (inFacet && !cancelled && !noIds) ++dropped_;  // the file ends inside a facet
  g_nPatchCount = static_cast<std::uint32_t>(g_nextEntityId);
  g_nFacetCount = g_nextEntityId;
  if (cancelled) return StlStatus::cancelled;
  if (noIds) return StlStatus::no_ids;
  if (reader.failed()) return StlStatus::bad_data;
  // No complete facet at all (also a binary file whose header reads as ASCII).
  if (loaded_ == 0) return StlStatus::empty;
  if (dropped_ > 0) return StlStatus::bad_data;
  return StlStatus::ok;
}

StlStatus StlReader::read_binary() {
  unsigned char head[kHeaderSize + 4];
  if (std::fread(head, 1, sizeof head, file_) != sizeof head) return StlStatus::bad_data;
  const std::uint32_t count = load_u32_le(head + kHeaderSize);
  if (count == 0) return StlStatus::empty;
  // The count is checked against the file's size before anything is sized by it: a
  // file too short for its records is damaged, whatever it holds.
  if (length_ < sizeof head || count > (length_ - sizeof head) / kRecordSize) return StlStatus::bad_data;
  if (count > EntityIdsLeft()) return StlStatus::no_ids;
  g_nPatchCount = count;
  stroke_->m_entities.reserve(stroke_->m_entities.size() + count);

  std::vector<unsigned char> buffer(kRecordSize * kRecordsPerRead);
  std::size_t have = 0;  // records in the buffer
  std::size_t next = 0;  // the next record in it
  const std::uint64_t step = static_cast<std::uint64_t>(std::floor(count * 0.05));
  std::uint64_t threshold = step;
  bool truncated = false;
  std::uint32_t i = 0;
  for (; i < count && !g_bProgressCancel; ++i) {
    if (i > threshold) {
      SetProgressPercent(static_cast<int>(threshold * 100 / count));
      threshold += step;
    }
    if (next == have) {
      const std::size_t want = std::min<std::uint64_t>(kRecordsPerRead, count - i);
      const std::size_t got = std::fread(buffer.data(), 1, want * kRecordSize, file_);
      have = got / kRecordSize;
      next = 0;
      if (have == 0) {
        truncated = true;
        break;
      }
    }
    const unsigned char* r = buffer.data() + next++ * kRecordSize;
    FacetGeometry g;
    g.normal = {load_f32_le(r), load_f32_le(r + 4), load_f32_le(r + 8)};
    for (int v = 0; v < 3; ++v) {
      const unsigned char* p = r + 12 + v * 12;
      g.vertex[v] = {load_f32_le(p), load_f32_le(p + 4), load_f32_le(p + 8)};
    }
    append_facet(g);  // ids for every record were checked above
  }
  // A count for the view only: it stops at its largest value rather than overflow.
  g_nFacetCount = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{g_nFacetCount} + loaded_,
                                                                   std::numeric_limits<std::int32_t>::max()));
  if (g_bProgressCancel && i < count) return StlStatus::cancelled;
  if (truncated || std::ferror(file_) || dropped_ > 0) return StlStatus::bad_data;
  return StlStatus::ok;
}

// The form of the file from its first bytes: ASCII when they hold both "solid" and
// "facet" (before any NUL byte, which no text file has), else binary.
bool looks_like_ascii(const char* head, std::size_t size) {
  std::string_view text(head, size);
  text = text.substr(0, text.find('\0'));
  return text.find("solid") != std::string_view::npos && text.find("facet") != std::string_view::npos;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

// ---- text helpers

StlLineReader::StlLineReader(std::FILE* file, std::size_t bufferSize)
    : file_(file),
      buf_(std::make_unique_for_overwrite<char[]>(std::max(bufferSize, kMaxLine + 1))),
      cap_(std::max(bufferSize, kMaxLine + 1)) {}

bool StlLineReader::fill() {
  if (eof_) return false;
  if (pos_ > 0) {
    std::memmove(buf_.get(), buf_.get() + pos_, end_ - pos_);
    base_ += pos_;
    end_ -= pos_;
    pos_ = 0;
  }
  const std::size_t got = std::fread(buf_.get() + end_, 1, cap_ - end_, file_);
  end_ += got;
  if (got == 0) {
    eof_ = true;
    failed_ = std::ferror(file_) != 0;
    return false;
  }
  return true;
}

bool StlLineReader::ReadStlLine(std::string_view& line) {
  for (;;) {
    if (skipping_) {
      while (pos_ < end_ && buf_[pos_] != '\n' && buf_[pos_] != '\r') ++pos_;
      if (pos_ == end_) {
        if (!fill()) return false;
        continue;
      }
      skipping_ = false;
    }
    while (pos_ < end_ && (buf_[pos_] == ' ' || buf_[pos_] == '\n' || buf_[pos_] == '\r')) ++pos_;
    if (pos_ == end_) {
      if (!fill()) return false;
      continue;
    }
    std::size_t eol = pos_;
    while (eol < end_ && buf_[eol] != '\n' && buf_[eol] != '\r') ++eol;
    if (eol < end_ || eof_) {
      line = std::string_view(buf_.get() + pos_, std::min(eol - pos_, kMaxLine));
      pos_ = eol < end_ ? eol + 1 : eol;
      return true;
    }
    if (pos_ > 0 || end_ < cap_) {
      // The line goes on beyond the buffer: read more and look again. At the end of
      // the file fill() fails and the next round returns the line as it is.
      fill();
      continue;
    }
    // A line longer than the whole buffer: keep its start, skip the rest.
    line = std::string_view(buf_.get(), kMaxLine);
    pos_ = end_;
    skipping_ = true;
    return true;
  }
}

double ParseStlNumber(std::string_view& line) {
  std::size_t i = 0;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (is_digit(c) || c == '-') break;
    if ((c == '+' || c == '.') && i + 1 < line.size()) {
      const char d = line[i + 1];
      if (is_digit(d) || (c == '+' && d == '.' && i + 2 < line.size() && is_digit(line[i + 2]))) break;
    }
    if ((i == 0 || line[i - 1] == ' ') && IsNonFiniteWord(line.substr(i))) break;
  }
  line.remove_prefix(i);
  if (line.empty()) return 0.0;
  return ParseNumberOrNaN(line);
}

void SkipStlToken(std::string_view& line) {
  if (!line.empty() && line[0] == ' ') return;
  const std::size_t blank = line.find(' ');
  line = blank == std::string_view::npos ? std::string_view() : line.substr(blank);
}

// ---- reading and writing

StlReadResult ReadStlFile(const std::filesystem::path& path, StrokeList& strokes) {
  const LongTaskScope task;
  StlReadResult result;
  std::error_code ec;
  std::unique_ptr<std::FILE, FileCloser> file;
  if (std::filesystem::is_regular_file(path, ec)) file.reset(std::fopen(path.c_str(), "rb"));
  char head[kHeaderSize];
  std::size_t headSize = 0;
  std::uint64_t length = 0;
  if (file) {
    headSize = std::fread(head, 1, sizeof head, file.get());
    const bool readable = !std::ferror(file.get()) && std::fseek(file.get(), 0, SEEK_END) == 0;
    const long end = readable ? std::ftell(file.get()) : -1;
    if (end < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) file.reset();
    length = static_cast<std::uint64_t>(end);
  }
  if (!file) {
    win::message_box(kStlReadOpenFailed.text, {}, win::MB_OK | win::MB_ICONSTOP);
    return result;
  }

  g_bProgressCancel = 0;
  const std::string title = path.stem().string();
  CreateProgressWindow(title);
  SetProgressCaption(kStlProgressCaption);
  g_wizard.modelFileName = title;

  const bool appending = g_bStlAppend && !strokes.empty();
  const std::size_t entitiesBefore = appending ? strokes.front()->m_entities.size() : 0;
  // Running out of memory ends the read, not the program.
  try {
    if (appending) {
      result.stroke = strokes.front();
    } else {
      auto stroke = std::make_unique<CStroke>();
      strokes.push_back(stroke.get());
      result.stroke = stroke.release();
    }
    StlReader reader(file.get(), length, result.stroke);
    try {
      result.status = looks_like_ascii(head, headSize) ? reader.read_ascii() : reader.read_binary();
    } catch (const std::bad_alloc&) {
      result.status = StlStatus::out_of_memory;
    }
    result.facets = reader.loaded();
    result.dropped = reader.dropped();
  } catch (const std::bad_alloc&) {
    result.status = StlStatus::out_of_memory;
  }
  file.reset();
  CloseProgressWindow();
  if (result.status == StlStatus::out_of_memory && result.stroke) {
    // What was read goes before the message is shown, so that it has memory to show.
    CGeometryList& list = result.stroke->m_entities;
    while (list.size() > entitiesBefore) {
      delete list.back();
      list.pop_back();
    }
    result.facets = 0;
  }
  if ((result.status == StlStatus::empty || result.status == StlStatus::out_of_memory) && !appending && result.stroke) {
    // A file without a facet, or a read that ran out of memory, adds nothing to the
    // document, not even an empty stroke.
    strokes.pop_back();
    delete result.stroke;
    result.stroke = nullptr;
  }
  const MessageText* failure = result.status == StlStatus::bad_data        ? &kStlDamaged
                               : result.status == StlStatus::empty         ? &kStlEmpty
                               : result.status == StlStatus::no_ids        ? &kDocumentIdsExhausted
                               : result.status == StlStatus::out_of_memory ? &kStlOutOfMemory
                                                                           : nullptr;
  if (failure) win::message_box(failure->text, {}, win::MB_OK | win::MB_ICONSTOP);
  return result;
}

StlStatus WriteStlFile(const std::filesystem::path& path, const StrokeList& strokes) {
  std::uint64_t count = 0;
  for (const CStroke* s : strokes) {
    for (const CEntity* e : s->m_entities) count += e->m_kind == ENTITY_FACET;
  }
  win::AtomicFile file(path);
  if (!file.open()) {
    win::message_box(kStlWriteOpenFailed.text, {}, win::MB_OK | win::MB_ICONSTOP);
    return StlStatus::open_failed;
  }
  bool written = count <= std::numeric_limits<std::uint32_t>::max();
  std::string out(kHeaderSize + 4, ' ');
  std::memcpy(out.data(), "BINARY", 6);
  store_u32_le(out.data() + kHeaderSize, static_cast<std::uint32_t>(count));
  out.reserve(kRecordSize * kRecordsPerRead + out.size());
  for (const CStroke* s : strokes) {
    for (const CEntity* e : s->m_entities) {
      if (e->m_kind != ENTITY_FACET || !written) continue;
      const FacetGeometry& g = e->m_facet;
      char r[kRecordSize];
      const geo_point_3f* points[4] = {&g.normal, &g.vertex[0], &g.vertex[1], &g.vertex[2]};
      for (int p = 0; p < 4; ++p) {
        store_f32_le(r + p * 12, points[p]->x);
        store_f32_le(r + p * 12 + 4, points[p]->y);
        store_f32_le(r + p * 12 + 8, points[p]->z);
      }
      r[48] = ' ';
      r[49] = ' ';
      out.append(r, kRecordSize);
      if (out.size() >= kRecordSize * kRecordsPerRead) {
        written = file.write(out);
        out.clear();
      }
    }
  }
  written = written && file.write(out) && file.commit();
  if (!written) {
    file.discard();
    win::message_box(kStlWriteFailed.text, {}, win::MB_OK | win::MB_ICONSTOP);
    return StlStatus::write_failed;
  }
  win::message_box(kStlWritten.text, {}, win::MB_OK);
  return StlStatus::ok;
}
