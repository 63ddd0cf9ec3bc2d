/*
 * Checks the ini reader and writer on real files in temporary folders. The first tests fix what a
 * read returns and the exact bytes a write leaves, mostly by writing a file, changing a key and
 * comparing the whole content. The later ones cover the file itself: permissions, owner, links,
 * special files and long names. Tests that need another user or might hang do the work in a child
 * process whose exit code tells which check failed, while the parent inspects the file afterwards.
 * Counting folder entries shows that no temporary file stayed behind.
 */
#include "platform/win/profile.h"

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testsupport::read_bytes;
using testsupport::TempDir;
using testsupport::write_bytes;

// The default "dflt" tells a missing key from one that is present but empty. Size 125 leaves room
// for 124 characters.
std::string get(const std::string& file, const char* section, const char* key, const char* def = "dflt",
                std::size_t size = 125) {
  return win::profile_get_string(file, section, key, def, size);
}

TEST(Profile, ReadRules) {
  TempDir dir;
  const std::string f = dir.file("KaratoolCAM.INI");
  // Units occurs twice in one section and the section name twice in the file, to show which one
  // wins. Unbalanced has only an opening quote, so that quote stays part of the value.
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
  // The default is trimmed like a value from the file: "0.0500  " loses its two trailing blanks.
  EXPECT_EQ(get(dir.file("none.ini"), "A", "B", "0.0500  "), "0.0500");
}

TEST(Profile, ResultIsCutToBufferLessOne) {
  TempDir dir;
  const std::string f = dir.file("a.ini");
  write_bytes(f, "[S]\nK=0123456789\n");
  // The size counts the terminating zero of a C buffer, so 5 gives four characters, 1 gives none,
  // and 0 must not wrap round to a huge length.
  EXPECT_EQ(get(f, "S", "K", "", 5), "0123");
  EXPECT_EQ(get(f, "S", "K", "", 1), "");
  EXPECT_EQ(get(f, "S", "K", "", 0), "");
  // The default is cut by the same rule as a stored value.
  EXPECT_EQ(get(f, "S", "Missing", "abcdef", 4), "abc");
}

TEST(Profile, EveryLineEndIsRead) {
  TempDir dir;
  const std::string f = dir.file("a.ini");
  for (const char* eol : {"\r\n", "\n", "\r"}) {
    // The last line has no line end, so a reader that waits for one would miss A=3.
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
  // The names match without regard to case, yet the file keeps its own spelling, even the blank
  // before the equals sign. Everything after that sign is the value, so "; trailing text" is
  // replaced with it.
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
  // The new key goes after the last key of [A] and before the blank line, so the gap between the
  // sections stays where it was.
  ASSERT_TRUE(win::profile_write_string(f, "A", "New", "x y"));
  EXPECT_EQ(read_bytes(f), "[A]\r\nK=1\r\nNew=x y\r\n\r\n[B]\r\nK=2\r\n");
}

TEST(Profile, WriteCreatesFileAndSectionWithCrLf) {
  TempDir dir;
  const std::string f = dir.file("new.ini");
  ASSERT_TRUE(win::profile_write_string(f, "POST0", "Desc", "Mill"));
  // An empty value is stored as "Desc=" and does not remove the key.
  ASSERT_TRUE(win::profile_write_string(f, "POST1", "Desc", ""));
  // POST0 is no longer the last section, so this key has to be inserted before [POST1] and not
  // appended to the file.
  ASSERT_TRUE(win::profile_write_string(f, "POST0", "Filename", "mill.cfg"));
  EXPECT_EQ(read_bytes(f), "[POST0]\r\nDesc=Mill\r\nFilename=mill.cfg\r\n[POST1]\r\nDesc=\r\n");
}

TEST(Profile, WriteKeepsTheFilesOwnLineEnds) {
  TempDir dir;
  const std::string f = dir.file("lf.ini");
  // K=1 has no line end. The writer must add one before the new key, or the result would be the
  // single line "K=1L=2".
  write_bytes(f, "[A]\nK=1");
  ASSERT_TRUE(win::profile_write_string(f, "A", "L", "2"));
  ASSERT_TRUE(win::profile_write_string(f, "B", "M", "3"));
  EXPECT_EQ(read_bytes(f), "[A]\nK=1\nL=2\n[B]\nM=3\n");
}

TEST(Profile, ValueWithLineBreakStaysOnOneLine) {
  TempDir dir;
  const std::string f = dir.file("a.ini");
  // Written as given, this value would open a section [B] of its own. Each CR and each LF becomes
  // one blank, hence the two blanks around [B] when it is read back.
  ASSERT_TRUE(win::profile_write_string(f, "A", "K", "one\r\n[B]\r\nX=1"));
  EXPECT_EQ(get(f, "B", "X"), "dflt");
  EXPECT_EQ(get(f, "A", "K"), "one  [B]  X=1");
}

TEST(Profile, FailedWriteLeavesNoFileBehind) {
  TempDir dir;
  // The folder does not exist, and a write creates files but not folders.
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
  // One entry means that only a.ini is there and no helper file was left next to it.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

// ---- Files the user set up: they are never lost or changed behind the user's back

std::string stat_text(const std::string& path) {
  // lstat looks at the name itself and does not follow a link, so a file swapped for a link would
  // show. The mode holds the file type as well as the permissions.
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return "missing";
  return std::to_string(st.st_mode) + "/" + std::to_string(st.st_uid) + "/" + std::to_string(st.st_gid);
}

TEST(Profile, FileThatCannotBeReadIsNeverWritten) {
  const std::string old = "[MACRO]\r\nFilename=mill.mac\r\n[PARAMETERS]\r\nUseCoolant=1\r\n";
  struct Case {
    const char* what;
    mode_t mode;
    // True where the child has to give up root, since root could read the file in spite of its
    // mode.
    bool otherUser;  // the check runs as an ordinary user (permissions do not stop root)
  } cases[] = {
      {"no read permission", 0000, true},
      {"write permission only", 0222, true},
  };
  for (const Case& c : cases) {
    testsupport::TempDir dir;
    ::chmod(dir.path().c_str(), 0777);  // the folder itself would allow the replacement
    const std::string f = dir.file("machine.cfg");
    write_bytes(f, old);
    ::chmod(f.c_str(), c.mode);
    // Taken after the chmod, so that it records the mode under test.
    const std::string before = stat_text(f);
    // The child returns 0 when all is well and otherwise the number of the check that failed. Only
    // the child changes user, so the parent can still compare the file afterwards.
    const int result = testsupport::run_in_child(
        [&] {
          std::string error;
          if (win::profile_write_string(f, "PARAMETERS", "UseCoolant", "0", &error)) return 1;
          // The message must name reading as the cause. A writer that took the unreadable file for
          // an empty one would replace it and lose the MACRO section.
          if (error.find("cannot read") == std::string::npos) return 2;
          // Reading it gives the defaults, and the folder holds nothing new.
          if (get(f, "MACRO", "Filename") != "dflt") return 3;
          return 0;
        },
        {.asOtherUser = c.otherUser});
    EXPECT_EQ(result, 0) << c.what;
    EXPECT_EQ(read_bytes(f), old) << c.what;
    EXPECT_EQ(stat_text(f), before) << c.what;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1) << c.what;
  }
}

TEST(Profile, WhatIsNotARegularFileIsNeitherReadNorWritten) {
  struct Case {
    const char* what;
    // Makes the special file at the given path. The lambdas capture nothing, so they convert to
    // plain function pointers.
    void (*make)(const std::string&);
  } cases[] = {
      {"fifo without a writer", [](const std::string& f) { ::mkfifo(f.c_str(), 0666); }},
      {"folder", [](const std::string& f) { fs::create_directory(f); }},
  };
  for (const Case& c : cases) {
    testsupport::TempDir dir;
    const std::string f = dir.file("KaratoolCAM.INI");
    c.make(f);
    // Opening a fifo for reading blocks until a writer appears. The time limit turns such a hang
    // into a failed case and keeps the whole run going.
    const int result = testsupport::run_in_child(
        [&] {
          if (get(f, "PARAMETERS", "Units") != "dflt") return 1;
          std::string error;
          if (win::profile_write_string(f, "PARAMETERS", "Units", "1", &error)) return 2;
          // A refusal without a message is a failure too, because the caller would have nothing to
          // show.
          return error.empty() ? 3 : 0;
        },
        {.timeLimit = 5});
    EXPECT_EQ(result, 0) << c.what;
    struct stat st;
    ASSERT_EQ(::lstat(f.c_str(), &st), 0) << c.what;
    // The name must still be the fifo or folder, not a regular file put in its place.
    EXPECT_FALSE(S_ISREG(st.st_mode)) << c.what;
  }
}

TEST(Profile, ReadOnlyFileIsRefused) {
  const std::string old = "[A]\r\nK=1\r\n";
  struct Case {
    const char* what;
    mode_t mode;
    // As root, the system itself would allow writing a 0444 file, so the refusal has to come from
    // looking at the mode.
    bool otherUser;
  } cases[] = {
      {"no write permission for anyone", 0444, false},
      {"no write permission for anyone, ordinary user", 0444, true},
      {"writable by its owner only", 0644, true},
  };
  for (const Case& c : cases) {
    // Mode 0777 on the folder lets any user rename a new file over the old one. The refusal must
    // therefore rest on the file's own permissions.
    testsupport::TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    const std::string f = dir.file("a.ini");
    write_bytes(f, old);
    ::chmod(f.c_str(), c.mode);
    const int result = testsupport::run_in_child(
        [&] {
          std::string error;
          if (win::profile_write_string(f, "A", "K", "2", &error)) return 1;
          return error.find("read-only") == std::string::npos ? 2 : 0;
        },
        {.asOtherUser = c.otherUser});
    EXPECT_EQ(result, 0) << c.what;
    EXPECT_EQ(read_bytes(f), old) << c.what;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1) << c.what;
  }
}

TEST(Profile, SymbolicLinkIsFollowed) {
  struct Case {
    const char* what;
    const char* linkText;  // relative to the link's folder, or "" for the absolute path
  } cases[] = {
      {"relative link into another folder", "../real/a.ini"},
      {"absolute link", ""},
  };
  for (const Case& c : cases) {
    testsupport::TempDir dir;
    fs::create_directory(dir.path() / "real");
    fs::create_directory(dir.path() / "links");
    const std::string real = dir.file("real/a.ini");
    const std::string link = dir.file("links/a.ini");
    write_bytes(real, "[A]\r\nK=1\r\n");
    ::chmod(real.c_str(), 0600);
    // A relative link text is resolved from the folder of the link, so "../real/a.ini" leads from
    // links to real whatever the working directory is.
    fs::create_symlink(*c.linkText ? fs::path(c.linkText) : fs::path(real), link);
    ASSERT_TRUE(win::profile_write_string(link, "A", "K", "2")) << c.what;
    // Renaming a new file onto the link's name would turn the link into a regular file and leave
    // the real one with K=1.
    EXPECT_TRUE(fs::is_symlink(link)) << c.what;
    EXPECT_EQ(read_bytes(real), "[A]\r\nK=2\r\n") << c.what;
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write) << c.what;
    // Both folders are counted, since a temporary file could have been left beside the link or
    // beside its target.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "links"), {}), 1) << c.what;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "real"), {}), 1) << c.what;
  }
}

TEST(Profile, LinkToAFileNotYetMadeCreatesIt) {
  testsupport::TempDir dir;
  const std::string link = dir.file("a.ini");
  // The target b.ini does not exist yet. The write has to create it under that name and keep a.ini
  // as a link.
  fs::create_symlink("b.ini", link);
  ASSERT_TRUE(win::profile_write_string(link, "A", "K", "1"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read_bytes(dir.file("b.ini")), "[A]\r\nK=1\r\n");
}

TEST(Profile, HardLinkedFileIsWrittenForEveryName) {
  testsupport::TempDir dir;
  const std::string a = dir.file("a.ini"), b = dir.file("b.ini");
  // The old content is longer than the new, so a write in place that did not shorten the file
  // would leave a tail of old text.
  write_bytes(a, "[A]\r\nK=1\r\nLonger=some text that the new version will not have\r\n");
  fs::create_hard_link(a, b);
  struct stat before, after;
  ASSERT_EQ(::stat(a.c_str(), &before), 0);
  ASSERT_TRUE(win::profile_write_strings(b, {{"A", "K", "2"}, {"A", "Longer", ""}}));
  ASSERT_EQ(::stat(a.c_str(), &after), 0);
  // The same inode with two names proves a write in place. Replacing b.ini by a rename would give
  // it a new inode and leave a.ini with the old values.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(read_bytes(a), "[A]\r\nK=2\r\nLonger=\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 2);
}

TEST(Profile, OwnerOfTheFileIsKept) {
  struct Case {
    const char* what;
    // Used as the group number too, so one value checks both.
    uid_t owner;
    bool otherUser;  // written by the ordinary user: the owner cannot be set, the file is written in place
  } cases[] = {
      {"root writes a file of another user", testsupport::kOtherUser, false},
      {"an ordinary user writes a file of root it may write", 0, true},
  };
  if (::geteuid() != 0) GTEST_SKIP() << "files of another user can only be made as root";
  for (const Case& c : cases) {
    testsupport::TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    const std::string f = dir.file("a.ini");
    write_bytes(f, "[A]\r\nK=1\r\n");
    ASSERT_EQ(::chown(f.c_str(), c.owner, c.owner), 0);
    ::chmod(f.c_str(), 0666);
    const int result = testsupport::run_in_child([&] { return win::profile_write_string(f, "A", "K", "2") ? 0 : 1; },
                                                 {.asOtherUser = c.otherUser});
    EXPECT_EQ(result, 0) << c.what;
    struct stat st;
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, c.owner) << c.what;
    EXPECT_EQ(st.st_gid, c.owner) << c.what;
    // The mask 07777 also covers the setuid, setgid and sticky bits, which must stay clear.
    EXPECT_EQ(st.st_mode & 07777, 0666u) << c.what;
    EXPECT_EQ(read_bytes(f), "[A]\r\nK=2\r\n") << c.what;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1) << c.what;
  }
}

TEST(Profile, LongestFileNameIsWritten) {
  testsupport::TempDir dir;
  // The limit is asked of the file system that holds the folder, because it differs between them.
  const long limit = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
  for (std::size_t size : {std::size_t{250}, static_cast<std::size_t>(limit)}) {
    // The four characters of ".ini" count towards the size: 250 gives 246 times n plus the ending.
    // At the limit, a temporary name made by adding to the file's name would be too long to
    // create.
    const std::string f = dir.file(std::string(size - 4, 'n') + ".ini");
    write_bytes(f, "[A]\r\nK=1\r\n");
    ASSERT_TRUE(win::profile_write_string(f, "A", "K", "2")) << size;
    EXPECT_EQ(get(f, "A", "K"), "2") << size;
    fs::remove(f);
    // With the file removed, anything still in the folder is a leftover of the write.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 0) << size;
  }
}

TEST(Profile, ByteOrderMarkIsSkippedAndKept) {
  const std::string bom = "\xEF\xBB\xBF";
  TempDir dir;
  const std::string f = dir.file("a.ini");
  // The mark stands directly before the first bracket, so a reader that kept it would not see
  // [PARAMETERS] as a section line.
  write_bytes(f, bom + "[PARAMETERS]\r\nUnits=1\r\n[MESH]\r\nDegrees=2\r\n");
  EXPECT_EQ(get(f, "PARAMETERS", "Units"), "1");
  EXPECT_EQ(get(f, "MESH", "Degrees"), "2");
  ASSERT_TRUE(win::profile_write_string(f, "PARAMETERS", "Units", "0"));
  // Adding a key needs the section to be found behind the mark. Otherwise a second [PARAMETERS]
  // would appear at the end.
  ASSERT_TRUE(win::profile_write_string(f, "PARAMETERS", "StartDist", "0.100"));
  EXPECT_EQ(read_bytes(f), bom + "[PARAMETERS]\r\nUnits=0\r\nStartDist=0.100\r\n[MESH]\r\nDegrees=2\r\n");
}

TEST(Profile, WriteOfSeveralKeysEqualsOneByOne) {
  const std::string old = "; list\r\n[POST1]\r\nDesc=Old\r\n[Other]\r\nK=1\r\n";
  // The entries take effect in order. POST0 is missing and is added at the end, and its Desc is
  // first "Mill", then "Mill 2". "post1" finds the existing [POST1], which gains FILENAME in the
  // spelling given here.
  const std::vector<win::ProfileEntry> entries = {
      {"POST0", "Desc", "Mill"}, {"POST0", "Filename", "mill.cfg"}, {"POST1", "Desc", ""}, {"post1", "FILENAME", "x"},
      {"Other", "K", "2"},       {"POST0", "Desc", "Mill 2"},
  };
  TempDir dir;
  const std::string one = dir.file("one.txt"), all = dir.file("all.txt");
  write_bytes(one, old);
  write_bytes(all, old);
  for (const auto& e : entries) ASSERT_TRUE(win::profile_write_string(one, e.section, e.key, e.value));
  ASSERT_TRUE(win::profile_write_strings(all, entries));
  EXPECT_EQ(read_bytes(all), read_bytes(one));
  // A write that fails changes nothing at all.
  ::chmod(all.c_str(), 0444);
  // One entry would change an existing section and the other add a new one. Neither may reach the
  // file.
  EXPECT_FALSE(win::profile_write_strings(all, {{"POST0", "Desc", "A"}, {"POST9", "Desc", "B"}}));
  EXPECT_EQ(read_bytes(all), read_bytes(one));
}

}  // namespace
