#include "platform/win/profile.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using testsupport::read_bytes;
using testsupport::TempDir;
using testsupport::write_bytes;

std::string get(const std::string& file, const char* section, const char* key, const char* def = "dflt",
                std::size_t size = 125) {
  return win::profile_get_string(file, section, key, def, size);
}

TEST(Profile, ReadRules) {
  TempDir dir;
  const std::string f = dir.file("KaratoolCAM.INI");
  write_bytes(f,
              "; a comment\r\n"
              "[PARAMETERS]\r\n"
              "Units=1\r\n"
              "  Spaced Key  =   value with blanks   \r\n"
              "Quoted=\"  kept inside  \"\r\n"
              "Single='x'\r\n"
              "Unbalanced=\"abc\r\n"
              "Semi=a;b ; c\r\n"
              "units=2\r\n"
              ";Hidden=1\r\n"
              "Empty=\r\n"
              "[Mesh]\n"
              "RasterPixs=50\n"
              "[parameters]\r\n"
              "Later=1\r\n");
  struct Case {
    const char* section;
    const char* key;
    std::string expected;
  } cases[] = {
      {"PARAMETERS", "Units", "1"},
      {"parameters", "UNITS", "1"},  // case-insensitive, first key wins
      {"PARAMETERS", "Spaced Key", "value with blanks"},
      {"PARAMETERS", "Quoted", "  kept inside  "},
      {"PARAMETERS", "Single", "x"},
      {"PARAMETERS", "Unbalanced", "\"abc"},
      {"PARAMETERS", "Semi", "a;b ; c"},
      {"PARAMETERS", "Hidden", "dflt"},
      {"PARAMETERS", "Empty", ""},
      {"PARAMETERS", "Missing", "dflt"},
      {"MESH", "RasterPixs", "50"},
      {"NoSuch", "Units", "dflt"},
      {"PARAMETERS", "Later", "dflt"},  // only the first section of a name is searched
  };
  for (const Case& c : cases) EXPECT_EQ(get(f, c.section, c.key), c.expected) << c.section << "/" << c.key;
}

TEST(Profile, MissingFileGivesDefaultTrimmedOfTrailingBlanks) {
  TempDir dir;
  EXPECT_EQ(get(dir.file("none.ini"), "A", "B", "0.0500  "), "0.0500");
}

TEST(Profile, ResultIsCutToBufferLessOne) {
  TempDir dir;
  const std::string f = dir.file("a.ini");
  write_bytes(f, "[S]\nK=0123456789\n");
  EXPECT_EQ(get(f, "S", "K", "", 5), "0123");
  EXPECT_EQ(get(f, "S", "K", "", 1), "");
  EXPECT_EQ(get(f, "S", "K", "", 0), "");
  EXPECT_EQ(get(f, "S", "Missing", "abcdef", 4), "abc");
}

TEST(Profile, EveryLineEndIsRead) {
  TempDir dir;
  const std::string f = dir.file("a.ini");
  for (const char* eol : {"\r\n", "\n", "\r"}) {
    write_bytes(f, std::string("[S]") + eol + "A=1" + eol + "B=2" + eol + "[T]" + eol + "A=3");
    EXPECT_EQ(get(f, "S", "A"), "1");
    EXPECT_EQ(get(f, "S", "B"), "2");
    EXPECT_EQ(get(f, "T", "A"), "3");
  }
}

TEST(Profile, WriteReplacesValueInPlaceAndKeepsEverythingElse) {
  TempDir dir;
  const std::string f = dir.file("machine.cfg");
  write_bytes(f,
              "; machine notes\r\n"
              "[FILENAME]\r\n"
              "Ext = nc ; trailing text\r\n"
              "Other=1\r\n"
              "\r\n"
              "[AXIS]\r\n"
              "X=X\r\n");
  ASSERT_TRUE(win::profile_write_string(f, "filename", "EXT", "tap"));
  EXPECT_EQ(read_bytes(f),
            "; machine notes\r\n"
            "[FILENAME]\r\n"
            "Ext =tap\r\n"
            "Other=1\r\n"
            "\r\n"
            "[AXIS]\r\n"
            "X=X\r\n");
  EXPECT_EQ(get(f, "FILENAME", "Ext"), "tap");
}

TEST(Profile, WriteAddsKeyAtEndOfItsSection) {
  TempDir dir;
  const std::string f = dir.file("a.ini");
  write_bytes(f, "[A]\r\nK=1\r\n\r\n[B]\r\nK=2\r\n");
  ASSERT_TRUE(win::profile_write_string(f, "A", "New", "x y"));
  EXPECT_EQ(read_bytes(f), "[A]\r\nK=1\r\nNew=x y\r\n\r\n[B]\r\nK=2\r\n");
}

TEST(Profile, WriteCreatesFileAndSectionWithCrLf) {
  TempDir dir;
  const std::string f = dir.file("new.ini");
  ASSERT_TRUE(win::profile_write_string(f, "POST0", "Desc", "Mill"));
  ASSERT_TRUE(win::profile_write_string(f, "POST1", "Desc", ""));
  ASSERT_TRUE(win::profile_write_string(f, "POST0", "Filename", "mill.cfg"));
  EXPECT_EQ(read_bytes(f), "[POST0]\r\nDesc=Mill\r\nFilename=mill.cfg\r\n[POST1]\r\nDesc=\r\n");
}

TEST(Profile, WriteKeepsTheFilesOwnLineEnds) {
  TempDir dir;
  const std::string f = dir.file("lf.ini");
  write_bytes(f, "[A]\nK=1");
  ASSERT_TRUE(win::profile_write_string(f, "A", "L", "2"));
  ASSERT_TRUE(win::profile_write_string(f, "B", "M", "3"));
  EXPECT_EQ(read_bytes(f), "[A]\nK=1\nL=2\n[B]\nM=3\n");
}

TEST(Profile, ValueWithLineBreakStaysOnOneLine) {
  TempDir dir;
  const std::string f = dir.file("a.ini");
  ASSERT_TRUE(win::profile_write_string(f, "A", "K", "one\r\n[B]\r\nX=1"));
  EXPECT_EQ(get(f, "B", "X"), "dflt");
  EXPECT_EQ(get(f, "A", "K"), "one  [B]  X=1");
}

TEST(Profile, FailedWriteLeavesNoFileBehind) {
  TempDir dir;
  const std::string f = dir.file("missing-folder/a.ini");
  EXPECT_FALSE(win::profile_write_string(f, "A", "K", "1"));
  EXPECT_FALSE(std::filesystem::exists(f));
}

TEST(Profile, WriteKeepsPermissionsAndLeavesNoTemporary) {
  TempDir dir;
  const std::string f = dir.file("a.ini");
  write_bytes(f, "[A]\r\nK=1\r\n");
  ::chmod(f.c_str(), 0640);
  ASSERT_TRUE(win::profile_write_string(f, "A", "K", "2"));
  struct stat st;
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

}  // namespace
