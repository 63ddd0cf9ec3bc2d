/*
 * Turns tool records into the database's file bytes and back, and keeps the tools in memory in one
 * list per type. Reading decodes whole records from the file and appends them, so file order
 * becomes list order. Writing encodes the lists group by group and hands the bytes to an atomic
 * file. Insert places a tool by body diameter among the tools of its type, and the lookup at the
 * end searches one type's list for a tool that matches.
 */
#include "model/tool_record.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/win/message_box.h"
#include "platform/win/program_folder.h"
#include "platform/win/text_file.h"

namespace {

// Moves p_ forward with each value and checks no bounds, so the buffer must hold everything that
// is written to it.
class Writer {
 public:
  explicit Writer(unsigned char* out) : p_(out) {}
  void i32(std::int32_t v) { u(static_cast<std::uint32_t>(v), 4); }
  void f64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    u(bits, 8);
  }
  void text(const ToolText& t) {
    std::memcpy(p_, t, kToolTextSize);
    p_ += kToolTextSize;
  }

 private:
  // Emits the lowest byte first by shifting, whatever the machine's order: 280 as four bytes
  // becomes 24, 1, 0, 0.
  void u(std::uint64_t v, int size) {
    for (int i = 0; i < size; ++i) *p_++ = static_cast<unsigned char>(v >> (8 * i));
  }
  unsigned char* p_;
};

class Reader {
 public:
  explicit Reader(const unsigned char* in) : p_(in) {}
  std::int32_t i32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(u(4))); }
  double f64() {
    const std::uint64_t bits = u(8);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
  }
  void text(ToolText& t) {
    std::memcpy(t, p_, kToolTextSize);
    // Bytes from a file may lack a terminator, so the last one is overwritten; a field of 30 used
    // characters keeps 29.
    t[kToolTextSize - 1] = '\0';
    p_ += kToolTextSize;
  }

 private:
  std::uint64_t u(int size) {
    std::uint64_t v = 0;
    for (int i = 0; i < size; ++i) v |= std::uint64_t{*p_++} << (8 * i);
    return v;
  }
  const unsigned char* p_;
};

bool valid_type(int type) { return type >= 0 && type < kToolTypeCount; }

}  // namespace

// Clearing the whole object also zeroes the unused tails of the texts, which are written to the
// file as they stand.
ToolRecord MakeEmptyTool() {
  ToolRecord tool;
  std::memset(&tool, 0, sizeof tool);
  return tool;
}

void SetToolText(ToolText& field, std::string_view text) {
  const std::size_t n = std::min(text.size(), kToolTextSize - 1);
  // Clearing before the copy supplies the terminator, since n is at most 29, and leaves no remains
  // of a longer earlier text in the file.
  std::memset(field, 0, kToolTextSize);
  std::memcpy(field, text.data(), n);
}

std::string_view ToolTextView(const ToolText& field) { return {field, strnlen(field, kToolTextSize - 1)}; }

// The order of the calls is the file layout and must match DecodeToolRecord. The sizes add up to
// the record: 8 + 72 + 8 + 180 + 12 = 280 bytes.
ToolRecordBytes EncodeToolRecord(const ToolRecord& tool) {
  ToolRecordBytes bytes{};
  Writer w(bytes.data());
  w.i32(tool.reserved);
  w.i32(tool.type);
  for (double v : {tool.bodyRadius, tool.tipRadius, tool.bodyDiameter, tool.angle, tool.fluteLength, tool.cornerRadius,
                   tool.bodyDiameter2, tool.angle2, tool.height})
    w.f64(v);
  w.i32(tool.flutes);
  w.i32(tool.material);
  for (const ToolText* t :
       {&tool.feed, &tool.speed, &tool.toolNumber, &tool.diameterOffset, &tool.lengthOffset, &tool.description})
    w.text(*t);
  w.i32(tool.metric);
  w.i32(tool.feedUnits);
  w.i32(tool.feedMode);
  return bytes;
}

// Reads exactly kToolRecordSize bytes in the order EncodeToolRecord writes them. The type is not
// checked here; Append does that.
ToolRecord DecodeToolRecord(const unsigned char* bytes) {
  ToolRecord tool;
  Reader r(bytes);
  tool.reserved = r.i32();
  tool.type = r.i32();
  for (double* v : {&tool.bodyRadius, &tool.tipRadius, &tool.bodyDiameter, &tool.angle, &tool.fluteLength,
                    &tool.cornerRadius, &tool.bodyDiameter2, &tool.angle2, &tool.height})
    *v = r.f64();
  tool.flutes = r.i32();
  tool.material = r.i32();
  for (ToolText* t :
       {&tool.feed, &tool.speed, &tool.toolNumber, &tool.diameterOffset, &tool.lengthOffset, &tool.description})
    r.text(*t);
  tool.metric = r.i32();
  tool.feedUnits = r.i32();
  tool.feedMode = r.i32();
  return tool;
}

std::string ToolDatabasePath() { return win::program_file(kToolDatabaseName); }

// Adds to the lists without emptying them, so reading twice without Clear doubles the tools.
bool ToolDatabase::Read(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::string bytes;
  if (!win::read_file(path, bytes)) return false;
  // Integer division drops a trailing piece: 700 bytes give 2 records and leave 140 bytes unread.
  const std::size_t whole = bytes.size() / kToolRecordSize;
  for (std::size_t i = 0; i < whole; ++i)
    Append(DecodeToolRecord(reinterpret_cast<const unsigned char*>(bytes.data()) + i * kToolRecordSize));
  return true;
}

std::string ToolDatabase::Encode() const {
  std::string out;
  out.reserve(size() * kToolRecordSize);
  for (int type : kFileOrder) {
    for (const ToolRecord& tool : tools(type)) {
      const ToolRecordBytes bytes = EncodeToolRecord(tool);
      out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
  }
  return out;
}

bool ToolDatabase::Write(const std::string& path) const {
  win::AtomicFile file(path);
  // The steps stop at the first failure, and commit comes last, so a partly written file is
  // discarded instead of replacing the old one.
  if (!file.open() || !file.write(Encode()) || !file.commit()) {
    file.discard();
    win::message_box(kToolFileWriteFailed.text, {}, win::MB_OK | win::MB_ICONSTOP);
    return false;
  }
  return true;
}

bool ToolDatabase::Append(const ToolRecord& tool) {
  if (!valid_type(tool.type)) return false;
  lists_[static_cast<std::size_t>(tool.type)].push_back(tool);
  return true;
}

int ToolDatabase::Insert(const ToolRecord& tool) {
  if (!valid_type(tool.type)) return -1;
  auto& list = lists_[static_cast<std::size_t>(tool.type)];
  // The strict comparison puts a tool behind its equals: 6 inserted into 3, 6, 6, 10 gets index 3.
  // The result is in ascending order only if the list already was, as Append does not sort.
  auto at = std::find_if(list.begin(), list.end(),
                         [&](const ToolRecord& t) { return t.bodyDiameter > tool.bodyDiameter; });
  // The insertion may move the list's storage, so the index is computed from the iterator it
  // returns.
  at = list.insert(at, tool);
  return static_cast<int>(at - list.begin());
}

bool ToolDatabase::Remove(int type, std::size_t index) {
  if (!valid_type(type)) return false;
  auto& list = lists_[static_cast<std::size_t>(type)];
  if (index >= list.size()) return false;
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

void ToolDatabase::Clear() {
  for (auto& list : lists_) list.clear();
}

std::size_t ToolDatabase::size() const {
  std::size_t n = 0;
  for (const auto& list : lists_) n += list.size();
  return n;
}

// Dimensions are compared exactly, without a tolerance. Texts are compared up to their terminator,
// so bytes behind it make no difference.
bool SameStoredTool(const ToolRecord& a, const ToolRecord& b) {
  if (a.type != b.type || a.flutes != b.flutes || a.material != b.material || a.metric != b.metric) return false;
  const double ToolRecord::*dims[] = {&ToolRecord::bodyRadius,    &ToolRecord::tipRadius,   &ToolRecord::bodyDiameter,
                                      &ToolRecord::angle,         &ToolRecord::fluteLength, &ToolRecord::cornerRadius,
                                      &ToolRecord::bodyDiameter2, &ToolRecord::angle2,      &ToolRecord::height};
  for (auto d : dims)
    if (a.*d != b.*d) return false;
  const ToolText ToolRecord::*texts[] = {&ToolRecord::feed,         &ToolRecord::speed,
                                         &ToolRecord::toolNumber,   &ToolRecord::diameterOffset,
                                         &ToolRecord::lengthOffset, &ToolRecord::description};
  for (auto t : texts)
    if (ToolTextView(a.*t) != ToolTextView(b.*t)) return false;
  return true;
}

const ToolRecord* FindStoredTool(const ToolDatabase& db, const ToolRecord& tool) {
  // Checked first because tools() throws for a type outside the lists.
  if (tool.type < 0 || tool.type >= kToolTypeCount) return nullptr;
  const ToolRecord* found = nullptr;
  for (const ToolRecord& t : db.tools(tool.type)) {
    if (!SameStoredTool(t, tool)) continue;
    // Matches that differ in feed make the answer ambiguous: one per tooth and one per minute give
    // null. Otherwise the last match is returned, as a pointer into the list that holds only until
    // that list changes.
    if (found && (found->feedUnits != t.feedUnits || found->feedMode != t.feedMode)) return nullptr;
    found = &t;
  }
  return found;
}
