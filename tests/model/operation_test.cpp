/*
 * Writes operations and their parameters to an archive, compares the bytes with streams put
 * together by hand, and reads them back. The helpers build the expected bytes from the same values
 * the test objects are given. An operation owns its parameters and strokes but only refers to
 * strokes of the drawing, which is written first and freed separately. Feed units and mode are not
 * stored; RestoreToolFeeds takes them from the tool database after a read.
 */
#include "model/operation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/model/bytes.h"
#include "tests/support/tool_records.h"

namespace {

using namespace testbytes;

// One length byte is enough for the short texts used here: "Pocket - Full" starts with 13.
std::string str(const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; }
std::string new_class(const std::string& name) {
  return hex("FFFF 0100") + le16(static_cast<std::uint16_t>(name.size())) + name;
}

std::string stored(Persistent* object) {
  Archive ar;
  ar.write_object(object);
  return ar.data();
}

// An id below 200 stores a 4-byte int, 200 to 399 an 8-byte double, and 400 upwards nothing after
// the id.
TEST(Parameter, ValueSizeFollowsTheId) {
  struct Case {
    std::int32_t id;
    std::string value;
  } cases[] = {
      {150, le32(7)},  {199, le32(7)}, {200, f64(2.5)}, {250, f64(2.5)},
      {399, f64(2.5)}, {400, ""},      {450, ""},       {-1, ""},  // taken as unsigned: far above 400
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CParameter p(c.id, 7);
    // Both values are set, 7 and 2.5, so the bytes reveal which one the id selected.
    p.m_dValue = 2.5;
    EXPECT_EQ(stored(&p), new_class("CParameter") + le32(static_cast<std::uint32_t>(c.id)) + c.value);
    const std::string bytes = stored(&p);
    Archive in(bytes);
    CParameter* back = in.read_object<CParameter>(ObjectUse::owned);
    ASSERT_TRUE(in.ok());
    EXPECT_TRUE(in.at_end());
    EXPECT_EQ(back->m_id, c.id);
    delete back;
  }
}

ToolRecord tool_with(const std::string& description, double diameter) {
  ToolRecord t = testsupport::MakeTestTool({.type = TOOL_BALL,
                                            .diameter = diameter,
                                            .cornerRadius = diameter / 2,
                                            .fluteLength = 3,
                                            .height = 9,
                                            .flutes = 2,
                                            .material = TOOL_HSS,
                                            .texts = {"0.01 PT", "20000 RPM", "4", "5", "6", description},
                                            .millimetres = true,
                                            .feedMode = FEED_PER_MINUTE});
  t.reserved = 5;
  return t;
}

std::string tool_bytes(const std::string& description, double diameter) {
  std::string b = le32(5) + le32(TOOL_BALL);
  // For diameter 1.0 these are 0.5, 0.5, 1, 0, 3, 0.5, 1, 0 and 9: radii and diameter come from
  // the argument, 3 is the flute length and 9 the height.
  for (double v : {diameter / 2, diameter / 2, diameter, 0.0, 3.0, diameter / 2, diameter, 0.0, 9.0}) b += f64(v);
  b += le32(2) + le32(TOOL_HSS);
  for (const char* s : {"0.01 PT", "20000 RPM", "4", "5", "6"}) b += str(s);
  return b + str(description) + le32(1);
}

TEST(Operation, StoresItsFieldsToolsAndListsInOrder) {
  COperation op;
  op.m_strName = "Pocket - Full";
  op.m_nKind = OP_POCKET;
  op.m_tool = tool_with("Sferica 1", 1.0);
  op.m_tool2 = tool_with("Punta", 0.5);
  op.m_params.push_back(new CParameter(150, 3));
  op.m_params.push_back(new CParameter(250, 1.5));
  // Classes and objects share one index count: COperation is 1, the operation 2 and CParameter 3,
  // so the second parameter names its class as 0x8003. The two closing zeros are the counts of the
  // empty stroke and reference lists.
  const std::string expected = new_class("COperation") + str("Pocket - Full") + le32(OP_POCKET) +
                               tool_bytes("Sferica 1", 1.0) + tool_bytes("Punta", 0.5) + le16(2) +
                               new_class("CParameter") + le32(150) + le32(3) + hex("0380") + le32(250) + f64(1.5) +
                               le16(0) + le16(0);
  EXPECT_EQ(stored(&op), expected);
  op.DeleteContents();
}

TEST(Operation, RoundTripKeepsEverythingButUnitsAndFeedMode) {
  CStroke drawn;  // a stroke of the drawing, referenced
  auto* line = new CEntity;
  line->m_kind = ENTITY_LINE;
  drawn.m_entities.push_back(line);

  auto* op = new COperation;
  op->m_strName = "Profile";
  op->m_nKind = OP_PROFILE;
  // 29 characters is the longest text the record keeps; the longer one put in below is cut to
  // this.
  op->m_tool = tool_with(std::string(29, 'd'), 2.0);
  op->m_tool2 = tool_with("Punta", 0.5);
  op->m_params.push_back(new CParameter(13, 2));
  auto* path = new CStroke;
  path->m_strName = "percorso";
  op->m_strokes.push_back(path);
  op->m_geometryRefs.push_back(&drawn);

  // The drawing first, then the operation, as the model file has them.
  Archive ar;
  ar.write_object(&drawn);
  ar.write_object(op);
  // A tool text longer than 29 characters in the stream.
  std::string bytes = ar.data();
  const std::string stored29 = str(std::string(29, 'd'));
  const std::size_t at = bytes.find(stored29);
  ASSERT_NE(at, std::string::npos);
  // The length byte changes from 29 to 35 together with the text, so the fields after it still
  // line up. References count objects, not bytes, and are unaffected by the shift.
  bytes.replace(at, stored29.size(), str(std::string(35, 'd')));

  Archive in(bytes);
  CStroke* drawnBack = in.read_object<CStroke>(ObjectUse::owned);
  auto* back = in.read_object<COperation>(ObjectUse::owned);
  ASSERT_TRUE(in.ok());
  EXPECT_EQ(back->m_strName, "Profile");
  EXPECT_EQ(back->m_nKind, OP_PROFILE);
  EXPECT_EQ(ToolTextView(back->m_tool.description), std::string(29, 'd'));
  EXPECT_EQ(back->m_tool.height, 9.0);
  EXPECT_EQ(back->m_tool.reserved, 5);
  EXPECT_EQ(back->m_tool.feedUnits, 0);  // not stored: the new record's value
  EXPECT_EQ(back->m_tool.feedMode, 0);
  EXPECT_FALSE(back->m_bToolFeedKnown);  // until the tool database names the tool
  EXPECT_TRUE(op->m_bToolFeedKnown);     // made in this session
  EXPECT_EQ(ToolTextView(back->m_tool2.description), "Punta");
  ASSERT_EQ(back->m_params.size(), 1u);
  EXPECT_EQ(back->m_params[0]->m_nValue, 2);
  ASSERT_EQ(back->m_strokes.size(), 1u);
  EXPECT_EQ(back->m_strokes[0]->m_strName, "percorso");
  ASSERT_EQ(back->m_geometryRefs.size(), 1u);
  // The same pointer, not an equal copy: the stroke was already in the archive, so the operation
  // stored a reference to it, and reading resolves that to the object made before.
  EXPECT_EQ(back->m_geometryRefs[0], drawnBack);

  // DeleteContents frees the parameters and strokes but only empties the references, so drawnBack
  // stays valid and is deleted on its own.
  back->DeleteContents();
  EXPECT_TRUE(back->m_geometryRefs.empty());
  EXPECT_EQ(drawnBack->m_entities.size(), 1u);  // references are not deleted
  delete back;
  delete drawnBack;
  op->DeleteContents();
  delete op;
}

// A tool that differs in description, diameter, speed or type is no match. With several matches
// the feed is taken only if they agree; otherwise the operation keeps what it had and the flag
// stays false.
TEST(Operation, TheToolDatabaseGivesBackTheFeedOfAToolItHoldsUnchanged) {
  // The operation's tool as a model file gives it back: no feed units or mode.
  ToolRecord read = tool_with("Sferica 1", 1.0);
  read.feedUnits = 0;
  read.feedMode = FEED_PER_TOOTH;
  struct Case {
    const char* what;
    std::vector<ToolRecord> database;
    bool known;
  };
  ToolRecord other = tool_with("Sferica 1", 1.0);
  // The entry still matches, and the 5 in the operation's tool survives, so the feed fields are
  // copied rather than the whole record.
  other.reserved = 0;  // not compared
  ToolRecord renamed = tool_with("Sferica 1 bis", 1.0);
  ToolRecord wider = tool_with("Sferica 1", 1.5);
  ToolRecord perRevolution = tool_with("Sferica 1", 1.0);
  perRevolution.feedMode = FEED_PER_REVOLUTION;
  ToolRecord sped = tool_with("Sferica 1", 1.0);
  SetToolText(sped.speed, "18000 RPM");
  ToolRecord flat = tool_with("Sferica 1", 1.0);
  flat.type = TOOL_FLAT;
  const Case cases[] = {
      {"the same tool", {renamed, other, wider}, true},
      {"not in the database", {}, false},
      {"another description, diameter, speed or type", {renamed, wider, sped, flat}, false},
      {"twice with different feeds", {other, perRevolution}, false},
      {"twice with the same feed", {other, other}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ToolDatabase db;
    for (const ToolRecord& t : c.database) ASSERT_TRUE(db.Append(t));
    COperation op;
    op.m_tool = op.m_tool2 = read;
    op.m_bToolFeedKnown = false;
    EXPECT_EQ(RestoreToolFeeds(op, db), c.known);
    EXPECT_EQ(op.m_bToolFeedKnown, c.known);
    for (const ToolRecord* t : {&op.m_tool, &op.m_tool2}) {
      EXPECT_EQ(t->feedUnits, c.known ? 1 : 0);
      EXPECT_EQ(t->feedMode, c.known ? FEED_PER_MINUTE : FEED_PER_TOOTH);
      EXPECT_EQ(t->reserved, 5);
    }
  }
}

TEST(Operation, NewOperationIsEmptyAndForgetsStrokes) {
  COperation op;
  EXPECT_TRUE(op.m_strName.empty());
  EXPECT_TRUE(op.m_params.empty() && op.m_strokes.empty() && op.m_geometryRefs.empty());
  CStroke a, b;
  op.m_geometryRefs.push_back(&a);
  op.m_geometryRefs.push_back(&b);
  op.m_geometryRefs.push_back(&a);
  // Every occurrence goes: a, b, a becomes b. The result tells whether anything was removed, so
  // the second call gives false.
  EXPECT_TRUE(op.ForgetStroke(&a));
  ASSERT_EQ(op.m_geometryRefs.size(), 1u);
  EXPECT_EQ(op.m_geometryRefs[0], &b);
  EXPECT_FALSE(op.ForgetStroke(&a));
}

}  // namespace
