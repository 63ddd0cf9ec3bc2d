// The tool record and the tool database.
//
// Every machining operation names its tool by a ToolRecord: the same 280 bytes are a
// record of the tool database "Karatool.tdb" in the program folder, a tool slot of an
// operation and of the document, and the program-wide current tool g_currentTool,
// which the tool dialog fills on OK and its callers copy where they need it.
//
// The file is a headerless sequence of records, little-endian, each laid out as
// ToolRecord below (offsets checked by static_assert). Records are grouped by type
// in the order 0, 1, 2, 4, 5, 6, 3 and, within a type, in ascending body diameter.
// Records are encoded and decoded field by field, so the file does not depend on the
// machine's byte order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/message_text.h"

// Tool types of the record (and of the tool dialog's lists). Types 3 to 6 have lists
// and pictures of their own but no entry in the dialog's type list.
enum ToolType : std::int32_t {
  TOOL_BALL = 0,     // "Fresa sferica"
  TOOL_FLAT = 1,     // "Fresa piana"
  TOOL_CONICAL = 2,  // "Fresa conica"
};
inline constexpr int kToolTypeCount = 7;

// Material, feed units and feed mode codes of the record.
enum ToolMaterial : std::int32_t { TOOL_HSS = 0, TOOL_CARBIDE = 1 };
enum ToolFeedMode : std::int32_t {
  FEED_PER_TOOTH = 0,
  FEED_PER_REVOLUTION = 1,
  FEED_PER_MINUTE = 2,
  FEED_PER_SECOND = 3,
};

// A text field of the record: at most 29 characters and a terminator.
inline constexpr std::size_t kToolTextSize = 30;
using ToolText = char[kToolTextSize];

struct ToolRecord {
  std::int32_t reserved;  // not set by the dialog; kept as the caller set it
  std::int32_t type;      // ToolType, 0 to 6
  double bodyRadius;      // D / 2
  double tipRadius;       // d / 2
  double bodyDiameter;    // D
  double angle;           // A, degrees: the half-angle of a tapered tool, from its axis
  double fluteLength;     // L
  double cornerRadius;    // R
  double bodyDiameter2;   // D again
  double angle2;          // A again
  double height;          // H
  std::int32_t flutes;
  std::int32_t material;  // ToolMaterial
  ToolText feed;          // e.g. "0.002"
  ToolText speed;         // e.g. "5000 RPM"
  ToolText toolNumber;
  ToolText diameterOffset;  // register
  ToolText lengthOffset;    // register
  ToolText description;     // shown in the tool list
  std::int32_t metric;      // 1: the dimensions are millimetres
  std::int32_t feedUnits;   // 0 inches, 1 millimetres
  std::int32_t feedMode;    // ToolFeedMode
};

// The record is its own file layout: every byte belongs to a field.
static_assert(sizeof(ToolRecord) == 280);
static_assert(offsetof(ToolRecord, type) == 4);
static_assert(offsetof(ToolRecord, bodyRadius) == 8);
static_assert(offsetof(ToolRecord, tipRadius) == 16);
static_assert(offsetof(ToolRecord, bodyDiameter) == 24);
static_assert(offsetof(ToolRecord, angle) == 32);
static_assert(offsetof(ToolRecord, fluteLength) == 40);
static_assert(offsetof(ToolRecord, cornerRadius) == 48);
static_assert(offsetof(ToolRecord, bodyDiameter2) == 56);
static_assert(offsetof(ToolRecord, angle2) == 64);
static_assert(offsetof(ToolRecord, height) == 72);
static_assert(offsetof(ToolRecord, flutes) == 80);
static_assert(offsetof(ToolRecord, material) == 84);
static_assert(offsetof(ToolRecord, feed) == 88);
static_assert(offsetof(ToolRecord, speed) == 118);
static_assert(offsetof(ToolRecord, toolNumber) == 148);
static_assert(offsetof(ToolRecord, diameterOffset) == 178);
static_assert(offsetof(ToolRecord, lengthOffset) == 208);
static_assert(offsetof(ToolRecord, description) == 238);
static_assert(offsetof(ToolRecord, metric) == 268);
static_assert(offsetof(ToolRecord, feedUnits) == 272);
static_assert(offsetof(ToolRecord, feedMode) == 276);

inline constexpr std::size_t kToolRecordSize = 280;
using ToolRecordBytes = std::array<unsigned char, kToolRecordSize>;

// A record of all zeros (empty texts).
ToolRecord MakeEmptyTool();

// Copies text into a text field, cut to 29 characters and terminated; the rest of the
// field is cleared.
void SetToolText(ToolText& field, std::string_view text);
// The text of a field, up to its terminator (at most 29 characters).
std::string_view ToolTextView(const ToolText& field);

// The record as it stands in the file, and back. Decoding terminates every text field
// at 29 characters at the latest.
ToolRecordBytes EncodeToolRecord(const ToolRecord& tool);
ToolRecord DecodeToolRecord(const unsigned char* bytes);

// The program-wide current tool, filled by the tool dialog on OK, and the tool that
// drills the entry hole of a pocket entered through a pre-drilled hole.
extern ToolRecord& g_currentTool;
extern ToolRecord& g_holeTool;
// Whether the feed units and feed mode of g_currentTool are the tool's own: false while
// it holds the tool of an operation read back from a model file that the tool
// database could not name (the file keeps neither field). The tool dialog's OK sets it.
extern bool& g_currentToolFeedKnown;

// "Karatool.tdb" in the program folder.
inline constexpr std::string_view kToolDatabaseName = "Karatool.tdb";
std::string ToolDatabasePath();

// Messages of the database and the tool dialog: string table id and text.
inline constexpr MessageText kToolFileWriteFailed{0, "Can't Open Tool Data File for Writing."};

// The seven lists of tools, one per type, in display order.
class ToolDatabase {
 public:
  // The order of the type groups in the file.
  static constexpr std::array<int, kToolTypeCount> kFileOrder{0, 1, 2, 4, 5, 6, 3};

  // Appends every record of the file to its type's list. False, silently, when the
  // file cannot be opened (a missing database is an empty one). Records of a type
  // outside 0 to 6 are dropped; a piece of a record at the end of the file is ignored.
  bool Read(const std::string& path);
  // Replaces the file with every record, type groups in kFileOrder, each list from
  // head to tail; the old file stays unless every byte was written. On failure shows
  // "Can't Open Tool Data File for Writing." (stop icon) and returns false.
  bool Write(const std::string& path) const;
  // The file's bytes, as Write writes them.
  std::string Encode() const;

  const std::vector<ToolRecord>& tools(int type) const { return lists_.at(static_cast<std::size_t>(type)); }
  // Appends at the end of its type's list (the order of a file being read). False
  // for a type outside 0 to 6.
  bool Append(const ToolRecord& tool);
  // Inserts before the first tool of its type with a greater body diameter (after
  // every tool of equal diameter), or at the end. Returns the index, -1 for a bad type.
  int Insert(const ToolRecord& tool);
  // Removes tool `index` of the type's list; false when there is none.
  bool Remove(int type, std::size_t index);
  void Clear();
  std::size_t size() const;

 private:
  std::array<std::vector<ToolRecord>, kToolTypeCount> lists_;
};

// Whether two records agree in every field a model file keeps of an operation's tool:
// type, the nine dimensions, flutes, material, the six texts and the metric flag. The
// first int32, the feed units and the feed mode are not compared.
bool SameStoredTool(const ToolRecord& a, const ToolRecord& b);
// The record of the database that agrees with the tool in every kept field, when the
// records that do all have the same feed units and feed mode; null otherwise (no such
// record, or records that would give different feeds).
const ToolRecord* FindStoredTool(const ToolDatabase& db, const ToolRecord& tool);
