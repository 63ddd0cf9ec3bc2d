/*
 * Checks the tool record's layout in the file and the database that groups such records by type.
 * Expected files are put together byte by byte from little helpers, so an error made alike in
 * encoding and decoding still shows. The database tests read and write a file in a temporary
 * folder and catch the message boxes, since a failed write must say so while a missing file stays
 * silent. The last test compares the example database with the set built in code and checks the
 * sizes of its tools.
 */
#include "model/tool_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/message_box.h"
#include "platform/win/program_folder.h"
#include "tests/model/bytes.h"
#include "tests/model/jewellery_tools.h"
#include "tests/model/write_limit.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_records.h"

namespace {

using testbytes::f64;
using testbytes::le32;

// A text field is 30 bytes: at most 29 characters, then zeros to the end. Longer texts are cut, so
// the last byte is zero in each case.
std::string text30(const std::string& s) {
  std::string out = s.substr(0, 29);
  out.resize(30, '\0');
  return out;
}

// A record with a different value in every field.
ToolRecord sample(int type, double diameter, const std::string& description) {
  ToolRecord t = testsupport::MakeTestTool({.type = type,
                                            .diameter = diameter,
                                            .tipRadius = 0.25,
                                            .cornerRadius = 0.2,
                                            .angle = 10,
                                            .fluteLength = 4.5,
                                            .height = 7.25,
                                            .flutes = 3,
                                            .material = TOOL_CARBIDE,
                                            .texts = {"0.002", "5000 RPM", "12", "13", "14", description},
                                            .millimetres = true,
                                            .feedMode = FEED_PER_MINUTE});
  // The reserved number has to survive a read and a write as well, so it gets a value that a
  // cleared record would not have.
  t.reserved = 77;
  return t;
}

// The same record laid out by hand from the file's table of offsets.
std::string sample_bytes(int type, double diameter, const std::string& description) {
  std::string b = le32(77) + le32(static_cast<std::uint32_t>(type));
  // The nine doubles fill bytes 8 to 79. The diameter and the angle each appear twice, so a change
  // to one copy alone breaks the comparison.
  for (double v : {diameter / 2, 0.25, diameter, 10.0, 4.5, 0.2, diameter, 10.0, 7.25}) b += f64(v);
  b += le32(3) + le32(1);
  EXPECT_EQ(b.size(), 88u);
  for (const char* s : {"0.002", "5000 RPM", "12", "13", "14"}) b += text30(s);
  b += text30(description);
  EXPECT_EQ(b.size(), 268u);
  // Three more integers bring the record to 280 bytes, the step from one record to the next in a
  // file.
  b += le32(1) + le32(1) + le32(2);
  return b;
}

// Comparing encoded bytes covers all stored fields at once and shows text that differs behind its
// closing zero.
std::string bytes_of(const ToolRecord& t) {
  const ToolRecordBytes b = EncodeToolRecord(t);
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// Gives each test its own folder and collects the messages with their style, so that both the
// wording and the icon can be checked.
class ToolDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::set_message_box_hook([this](std::string_view text, std::string_view, unsigned style) {
      messages.push_back(std::string(text) + "|" + std::to_string(style));
      return win::IDOK;
    });
  }
  void TearDown() override { win::set_message_box_hook({}); }

  // The folder must be declared before the path, because members are initialised in this order and
  // the path is made from the folder.
  testsupport::TempDir dir;
  std::string path = dir.file("Karatool.tdb");
  std::vector<std::string> messages;
};

TEST(ToolRecord, EncodesEveryFieldAtItsOffset) {
  const ToolRecord t = sample(TOOL_CONICAL, 6.0, "Conica 10");
  EXPECT_EQ(bytes_of(t), sample_bytes(TOOL_CONICAL, 6.0, "Conica 10"));
  const std::string b = sample_bytes(TOOL_CONICAL, 6.0, "Conica 10");
  // Decoding starts from the bytes laid out by hand, not from the encoder's output, so each
  // direction is tested on its own.
  const ToolRecord back = DecodeToolRecord(reinterpret_cast<const unsigned char*>(b.data()));
  EXPECT_EQ(bytes_of(back), b);
  EXPECT_EQ(back.height, 7.25);
  EXPECT_EQ(ToolTextView(back.description), "Conica 10");
}

TEST(ToolRecord, TextsHoldAtMost29Characters) {
  ToolRecord t = MakeEmptyTool();
  const std::string forty(40, 'x');
  SetToolText(t.description, forty);
  EXPECT_EQ(ToolTextView(t.description), forty.substr(0, 29));
  // A field of the file filled to its last byte reads as its first 29 characters.
  std::string b = bytes_of(MakeEmptyTool());
  // The description starts at 88 + 5 * 30 = 238, behind the numbers and the five other texts. With
  // all 30 bytes filled the file holds no closing zero, and the decoder has to put one in.
  b.replace(238, 30, std::string(30, 'y'));
  const ToolRecord back = DecodeToolRecord(reinterpret_cast<const unsigned char*>(b.data()));
  EXPECT_EQ(ToolTextView(back.description), std::string(29, 'y'));
  EXPECT_EQ(back.description[29], '\0');
}

TEST_F(ToolDatabaseTest, WritesTypeGroupsInFileOrderAndDropsUnknownTypes) {
  // A type-3 record followed by a type-5 record comes back with the type-5 first;
  // a type-9 record disappears.
  testsupport::write_bytes(path, sample_bytes(3, 1.0, "tre") + sample_bytes(5, 2.0, "cinque") +
                                     sample_bytes(9, 3.0, "nove") + sample_bytes(0, 4.0, "zero"));
  ToolDatabase db;
  ASSERT_TRUE(db.Read(path));
  // The type-9 record is already gone after reading, so the write has only three records to put in
  // order.
  EXPECT_EQ(db.size(), 3u);
  ASSERT_TRUE(db.Write(path));
  EXPECT_EQ(testsupport::read_bytes(path),
            sample_bytes(0, 4.0, "zero") + sample_bytes(5, 2.0, "cinque") + sample_bytes(3, 1.0, "tre"));
  EXPECT_TRUE(messages.empty());
}

TEST_F(ToolDatabaseTest, IgnoresAPartialTrailingRecord) {
  const std::string whole = sample_bytes(1, 2.0, "piana");
  // The file has 280 + 100 bytes. The piece at the end is too short for a record and must neither
  // fail the read nor become a half-filled tool.
  testsupport::write_bytes(path, whole + sample_bytes(2, 3.0, "conica").substr(0, 100));
  ToolDatabase db;
  ASSERT_TRUE(db.Read(path));
  ASSERT_EQ(db.size(), 1u);
  EXPECT_EQ(bytes_of(db.tools(1)[0]), whole);
}

TEST_F(ToolDatabaseTest, MissingFileIsAnEmptyDatabase) {
  ToolDatabase db;
  EXPECT_FALSE(db.Read(dir.file("none.tdb")));
  EXPECT_EQ(db.size(), 0u);
  EXPECT_FALSE(db.Read(dir.folder()));  // a folder is no database either
  EXPECT_TRUE(messages.empty());
}

TEST(ToolDatabase, InsertsAfterEqualDiametersBeforeGreaterOnes) {
  ToolDatabase db;
  for (double d : {1.0, 3.0, 6.0}) db.Insert(sample(TOOL_FLAT, d, "d" + std::to_string(d)));
  // Among 1, 3 and 6 the new 3 goes behind the old one, to index 2, and 6 moves to index 3. The
  // result is the index of the new tool, or -1 for an unknown type, which is not stored.
  EXPECT_EQ(db.Insert(sample(TOOL_FLAT, 3.0, "new")), 2);
  EXPECT_EQ(ToolTextView(db.tools(TOOL_FLAT)[2].description), "new");
  EXPECT_EQ(db.tools(TOOL_FLAT)[3].bodyDiameter, 6.0);
  EXPECT_EQ(db.Insert(sample(TOOL_FLAT, 9.0, "last")), 4);
  EXPECT_EQ(db.Insert(sample(7, 1.0, "bad")), -1);
  EXPECT_TRUE(db.Remove(TOOL_FLAT, 0));
  EXPECT_FALSE(db.Remove(TOOL_FLAT, 9));
  // Three tools and two accepted inserts make five, and the one successful removal leaves four.
  EXPECT_EQ(db.tools(TOOL_FLAT).size(), 4u);
}

TEST_F(ToolDatabaseTest, FailedWriteKeepsTheOldFileAndSaysSo) {
  const std::string old = sample_bytes(0, 1.0, "vecchia");
  testsupport::write_bytes(path, old);
  ToolDatabase db;
  // Five records need 5 * 280 = 1400 bytes, more than the limit of 1000 set below, so the write
  // breaks off after it has begun.
  for (double d : {1.0, 2.0, 3.0, 4.0, 5.0}) db.Insert(sample(1, d, "nuova"));
  bool written;
  {
    // The limit ends with this block, before the results are checked, so that it affects only the
    // write under test.
    testsupport::FileSizeLimit limit(1000);
    written = db.Write(path);
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(testsupport::read_bytes(path), old);
  EXPECT_FALSE(db.Write(dir.file("no/such/folder/Karatool.tdb")));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "Can't Open Tool Data File for Writing.|" + std::to_string(win::MB_ICONSTOP));
  EXPECT_EQ(messages[1], messages[0]);
  // The only entry in the folder is the old database, so neither of the failed writes has left
  // anything behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
}

TEST(ToolDatabase, PathIsInTheProgramFolder) {
  // The program folder is a global that other tests use too, so it is put back at the end. The
  // expectation does not stop the test when it fails, so the last line is still reached.
  const std::string saved = g_szAppDir;
  g_szAppDir = "/opt/karatool/";
  EXPECT_EQ(ToolDatabasePath(), "/opt/karatool/Karatool.tdb");
  g_szAppDir = saved;
}

// The program folder's database is the jewellery set, byte for byte.
TEST(ToolDatabase, ExampleDatabaseIsTheJewellerySet) {
  const ToolDatabase set = testtools::JewelleryToolSet();
  const std::string file = std::string(KARATOOL_SOURCE_DIR) + "/examples/Karatool.tdb";
  // With the variable set to 1 the example file is written anew from the set before it is read.
  // Use this after a deliberate change to the set; without it a difference makes the test fail.
  if (const char* w = std::getenv("KARATOOL_WRITE_EXAMPLES"); w && std::string(w) == "1")
    testsupport::write_bytes(file, set.Encode());
  ToolDatabase db;
  ASSERT_TRUE(db.Read(file));
  EXPECT_EQ(db.Encode(), testsupport::read_bytes(file));
  EXPECT_EQ(db.Encode(), set.Encode());

  // Ball 0.3 to 1.5 mm, flat 0.5 to 3 mm with bull-nose tools among them, engravers
  // of 10 and 20 degrees with a 0.1 mm tip; every tool metric, within the 29
  // characters, ordered by diameter and sound for the tool dialog's checks.
  const auto& balls = db.tools(TOOL_BALL);
  // Stops here if there are no ball tools, because front and back must not be called on an empty
  // list.
  ASSERT_FALSE(balls.empty());
  EXPECT_EQ(balls.front().bodyDiameter, 0.3);
  EXPECT_EQ(balls.back().bodyDiameter, 1.5);
  const auto& flats = db.tools(TOOL_FLAT);
  EXPECT_EQ(flats.front().bodyDiameter, 0.5);
  EXPECT_EQ(flats.back().bodyDiameter, 3.0);
  int bullNoses = 0;
  for (const ToolRecord& t : flats) bullNoses += t.cornerRadius > 0;
  EXPECT_GE(bullNoses, 2);
  const auto& engravers = db.tools(TOOL_CONICAL);
  ASSERT_EQ(engravers.size(), 2u);
  // The record holds half of the full angle, so the 10 degree engraver is stored as 5.
  EXPECT_EQ(engravers[0].angle * 2, 10.0);
  EXPECT_EQ(engravers[1].angle * 2, 20.0);
  for (int type = 0; type < kToolTypeCount; ++type) {
    // The order is checked within one type, so the last diameter starts again at 0 for each group.
    double last = 0;
    for (const ToolRecord& t : db.tools(type)) {
      SCOPED_TRACE(std::string(ToolTextView(t.description)));
      EXPECT_GE(t.bodyDiameter, last);
      last = t.bodyDiameter;
      EXPECT_EQ(t.metric, 1);
      // Halving and doubling a double is exact at these sizes, so the comparison needs no
      // tolerance.
      EXPECT_EQ(t.bodyRadius * 2, t.bodyDiameter);
      EXPECT_LE(t.cornerRadius, t.bodyRadius);
      if (type == TOOL_CONICAL) {
        EXPECT_DOUBLE_EQ(t.tipRadius, 0.05);
        // The cone's length reaches from the tip to the shank.
        EXPECT_NEAR(t.tipRadius + t.fluteLength * std::tan(t.angle * 3.141592653589793 / 180), t.bodyRadius, 0.01);
      } else {
        // For the other types the tip is as wide as the body, and a ball's corner radius equals it
        // too.
        EXPECT_EQ(t.tipRadius, t.bodyRadius);
      }
      if (type == TOOL_BALL) {
        EXPECT_EQ(t.cornerRadius, t.bodyRadius);
      }
      EXPECT_FALSE(ToolTextView(t.description).empty());
    }
  }
}

}  // namespace
