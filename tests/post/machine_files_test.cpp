// The machine list "KaratoolPost.txt" and the machine configuration files.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/win/profile.h"
#include "post/machine_config.h"
#include "post/machine_list.h"
#include "tests/support/child_process.h"
#include "tests/support/clean_post.h"
#include "tests/support/temp_dir.h"

namespace {

class MachineList : public testsupport::CleanStateTest {
 protected:
  // Covers the counted rows alone, so tests that care about leftovers behind the last row look at
  // g_postList directly.
  std::vector<std::string> Descriptions() const {
    std::vector<std::string> d;
    for (int i = 0; i < PostListCount(); ++i) d.push_back(g_postList[static_cast<std::size_t>(i)].description);
    return d;
  }
  // Must stay declared before path, whose initialiser calls dir.file(); members are initialised in
  // declaration order.
  testsupport::TempDir dir;
  std::string path = dir.file("KaratoolPost.txt");
};

// A section with an empty Desc is skipped together with its file name, and later sections move up:
// POST2 lands in row 1 and POST7 in row 2. The 45-character description is cut to 39.
TEST_F(MachineList, ReadingPacksTheRowsAndClearsStaleNames) {
  testsupport::write_bytes(path,
                           "[POST0]\r\nDesc=Mill A\r\nFilename=a.cfg\r\n"
                           "[POST1]\r\nDesc=\r\nFilename=stale.cfg\r\n"
                           "[POST2]\r\nDesc=Mill B\r\nFilename=b.cfg\r\n"
                           "[POST7]\r\nDesc=" +
                               std::string(45, 'x') + "\r\nFilename=c.cfg\r\n");
  // Leftovers are planted in a row the read fills again and in row 4, behind the three rows read.
  // Both must be gone afterwards, or an old file name could pair with a new description.
  g_postList[1].fileName = "left over";
  g_postList[4] = {"Old", "old.cfg"};
  EXPECT_EQ(ReadPostList(path), 3);
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Mill A", "Mill B", std::string(39, 'x')}));
  EXPECT_EQ(g_postList[1].fileName, "b.cfg");
  EXPECT_EQ(g_postList[2].fileName, "c.cfg");
  for (std::size_t row = 3; row < g_postList.size(); ++row) {
    EXPECT_TRUE(g_postList[row].description.empty() && g_postList[row].fileName.empty()) << row;
  }
  EXPECT_EQ(FindPostEntry("Mill B"), &g_postList[1]);
  // The lookup is case-sensitive.
  EXPECT_EQ(FindPostEntry("mill b"), nullptr);
  EXPECT_EQ(ReadPostList(dir.file("missing.txt")), 0);
}

TEST_F(MachineList, WritesAllHundredSections) {
  ASSERT_TRUE(AppendPostRow("Mill A", "a.cfg"));
  ASSERT_TRUE(AppendPostRow("Mill B", "b.cfg"));
  ASSERT_TRUE(WritePostList(path));
  // The default "?" would come back for an absent key, so the empty results below show that unused
  // sections are written with empty values, not left out.
  EXPECT_EQ(win::profile_get_string(path, "POST1", "Filename", "?", 40), "b.cfg");
  EXPECT_EQ(win::profile_get_string(path, "POST2", "Desc", "?", 40), "");
  EXPECT_EQ(win::profile_get_string(path, "POST99", "Filename", "?", 40), "");
  EXPECT_NE(testsupport::read_bytes(path).find("[POST99]\r\nDesc=\r\nFilename=\r\n"), std::string::npos);
  // Clearing the rows in memory first makes sure the two counted next come from the file.
  ResetPostState();
  EXPECT_EQ(ReadPostList(path), 2);
}

// Removing a row closes the gap and clears the row freed at the end, so the used rows stay
// contiguous from 0.
TEST_F(MachineList, RemoveSwapAndAHundredRows) {
  for (const char* d : {"A", "B", "C"}) AppendPostRow(d, std::string(d) + ".cfg");
  EXPECT_TRUE(RemovePostRow(0));
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(g_postList[1].fileName, "C.cfg");
  EXPECT_TRUE(g_postList[2].description.empty() && g_postList[2].fileName.empty());
  // Two rows remain, so index 2 is one past the last and must be refused, although the array
  // itself has that row.
  EXPECT_FALSE(RemovePostRow(2));
  SwapPostRows(0, 1);
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"C", "B"}));
  while (PostListCount() < kPostListRows) ASSERT_TRUE(AppendPostRow("M", "m.cfg"));
  // A full list refuses the row and keeps its count.
  EXPECT_FALSE(AppendPostRow("One too many", "x.cfg"));
  EXPECT_EQ(PostListCount(), kPostListRows);
}

// A missing file is no error: it yields the defaults. Axis keys are cut to their own limits, three
// characters for a letter and nine for a multiplier, point included, so 1.234567891 becomes
// 1.2345678. The extension of 50 characters is not cut.
TEST(MachineConfigFile, ReadsDefaultsAndCutsTexts) {
  testsupport::TempDir dir;
  const MachineConfig missing = ReadMachineConfig(dir.file("none.cfg"));
  EXPECT_EQ(missing.useCoolant, "0");
  EXPECT_EQ(missing.coreMillFeedrate, "10");
  EXPECT_EQ(missing.coreCavityDepth, "2.54");
  EXPECT_EQ(missing.sizeShortXYMoves, "1.0");
  EXPECT_EQ(missing.axisLetters[AXIS_A], "A");
  EXPECT_EQ(missing.axisMultipliers[AXIS_Y], "1.0");
  const std::string path = dir.file("m.cfg");
  testsupport::write_bytes(path, "[AXIS]\nX=ABCD\nXMultiplier=1.234567891\n[FILENAME]\nExtension=" +
                                     std::string(50, 'e') + "\n");
  const MachineConfig c = ReadMachineConfig(path);
  EXPECT_EQ(c.axisLetters[AXIS_X], "ABC");
  EXPECT_EQ(c.axisMultipliers[AXIS_X], "1.2345678");
  EXPECT_EQ(c.extension, std::string(50, 'e'));
}

// A save that changes other keys keeps every text whole; a value a key cannot hold
// refuses the whole save, naming the key, and leaves the file as it was.
TEST(MachineConfigFile, SaveKeepsLongTextsWholeOrRefuses) {
  testsupport::TempDir dir;
  const std::string path = dir.file("m.cfg");
  const std::string macro = "Generic3Axis-for-the-small-mill-in-the-back-room.mac";
  const std::string old = "[MACRO]\r\nFilename=" + macro + "\r\n[FILENAME]\r\nExtension=nc\r\n";
  testsupport::write_bytes(path, old);
  MachineConfig c = ReadMachineConfig(path);
  EXPECT_EQ(c.macroFile, macro);
  c.useCoolant = "1";
  ASSERT_TRUE(WriteMachineConfig(path, c, path));
  EXPECT_EQ(ReadMachineConfig(path).macroFile, macro);
  EXPECT_EQ(ReadMachineConfig(path).useCoolant, "1");

  struct Case {
    const char* what;
    // Applied to a freshly read configuration; key and section are the names the error text must
    // then contain.
    std::function<void(MachineConfig&)> change;
    std::string key, section;
  };
  // The multiplier has ten digits before the point, so dropping decimals cannot bring it down to
  // nine characters. 1e300 written out without an exponent would need 301 digits.
  const Case cases[] = {
      {"a macro file name of 256 characters", [](MachineConfig& m) { m.macroFile = std::string(256, 'm'); }, "Filename",
       "MACRO"},
      {"an axis letter of four characters", [](MachineConfig& m) { m.axisLetters[AXIS_Y] = "YYYY"; }, "Y", "AXIS"},
      {"a multiplier whose digits pass nine characters",
       [](MachineConfig& m) { m.axisMultipliers[AXIS_Z] = "1234567890"; }, "ZMultiplier", "AXIS"},
      {"a feed rate of 1e300", [](MachineConfig& m) { m.coreMillFeedrate = "1e300"; }, "CoreMillFeedrate",
       "PARAMETERS"},
  };
  // The bytes before the refused saves; comparing against them also catches a save that changes
  // the file and then reports failure.
  const std::string saved = testsupport::read_bytes(path);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Read again for each case, so the bad value of the previous case cannot cause this refusal.
    MachineConfig m = ReadMachineConfig(path);
    k.change(m);
    std::string error;
    EXPECT_FALSE(WriteMachineConfig(path, m, path, &error));
    EXPECT_EQ(error, "Il valore di \"" + k.key + "\" ([" + k.section +
                         "]) è troppo lungo per la configurazione: non viene salvato.");
    EXPECT_EQ(testsupport::read_bytes(path), saved);
  }
  // A multiplier that keeps its value in nine characters is saved.
  c.axisMultipliers[AXIS_X] = "123456.78";
  // With four decimals this would be 123456.7800, eleven characters; without the trailing zeros it
  // fits in nine and keeps its value.
  ASSERT_TRUE(WriteMachineConfig(path, c, path));
  EXPECT_EQ(ReadMachineConfig(path).axisMultipliers[AXIS_X], "123456.78");
}

// The third argument of WriteMachineConfig names the file the configuration came from. It matters
// for the short-move keys, which are taken from files and not from the configuration passed in.
TEST(MachineConfigFile, WritesTheDialogKeysAndKeepsShortMoveKeys) {
  testsupport::TempDir dir;
  const std::string source = dir.file("old.cfg");
  testsupport::write_bytes(source, "[PARAMETERS]\r\nTrapShortXYMoves=1\r\nSizeShortXYMoves=0.25\r\n");
  MachineConfig c = ReadMachineConfig(source);
  c.extension = "tap";
  c.useCoolant = "1";
  // Text that is no number is saved as zero, and numbers get four decimals: "abc" reads back as
  // 0.0000 and the default 10 as 10.0000.
  c.coreCavityDepth = "abc";
  c.axisLetters[AXIS_A] = "B";
  c.axisMultipliers[AXIS_Z] = "-1";
  // A new name: the dialog's keys, and the short-move keys of the file it came from.
  const std::string renamed = dir.file("new.cfg");
  ASSERT_TRUE(WriteMachineConfig(renamed, c, source));
  const MachineConfig back = ReadMachineConfig(renamed);
  EXPECT_EQ(back.extension, "tap");
  EXPECT_EQ(back.useCoolant, "1");
  EXPECT_EQ(back.useBlockNumbers, "0");
  EXPECT_EQ(back.coreCavityDepth, "0.0000");
  EXPECT_EQ(back.coreMillFeedrate, "10.0000");
  EXPECT_EQ(back.axisLetters[AXIS_A], "B");
  EXPECT_EQ(back.axisMultipliers[AXIS_Z], "-1.0000");
  EXPECT_EQ(back.trapShortXYMoves, "1");
  EXPECT_EQ(back.sizeShortXYMoves, "0.25");
  // An existing file keeps its own short-move keys.
  const std::string other = dir.file("other.cfg");
  testsupport::write_bytes(other, "[PARAMETERS]\r\nTrapShortXYMoves=0\r\n");
  // The source holds 1 and 0.25, but the target exists, so its own 0 stays. Its missing size key
  // is not filled from the source either and reads back as the default 1.0.
  ASSERT_TRUE(WriteMachineConfig(other, c, source));
  EXPECT_EQ(ReadMachineConfig(other).trapShortXYMoves, "0");
  EXPECT_EQ(ReadMachineConfig(other).sizeShortXYMoves, "1.0");
  // Without such keys anywhere none are written.
  const std::string plain = dir.file("plain.cfg");
  // c still carries 1 and 0.25 in memory, yet neither the target nor the source file has the keys,
  // so none appear.
  ASSERT_TRUE(WriteMachineConfig(plain, c, dir.file("none.cfg")));
  EXPECT_EQ(testsupport::read_bytes(plain).find("ShortXYMoves"), std::string::npos);
}

// ---- Saves that fail change nothing

// A machine configuration with every key of the dialog, and the list of two machines.
const std::string kOldConfig =
    "[FILENAME]\r\nExtension=nc\r\n[MACRO]\r\nFilename=mill.mac\r\n"
    "[PARAMETERS]\r\nDelimiter=1\r\nUseBlockNumbers=0\r\nUseCoolant=1\r\nCoreMillFeedrate=10.0000\r\n"
    "CoreCavityDepth=2.5400\r\n[SECONDARY]\r\nFilename=NcConvert\r\n"
    "[AXIS]\r\nX=X\r\nY=Y\r\nZ=Z\r\nA=A\r\n";
const std::string kOldList = "[POST0]\r\nDesc=Mill A\r\nFilename=a.cfg\r\n[POST1]\r\nDesc=Mill B\r\nFilename=b.cfg\r\n";

// The saves of the dialogs, each with values that differ from the old file's.
struct Save {
  const char* what;
  // Refers to one of the constants above, which must be defined before kSaves.
  const std::string& old;
  // Loads the file at path, changes it and saves it to the same path. Returns what the save
  // returned and passes its error text on.
  std::function<bool(const std::string& path, std::string* error)> write;
};
const Save kSaves[] = {
    {"machine configuration", kOldConfig,
     [](const std::string& path, std::string* error) {
       MachineConfig c = ReadMachineConfig(path);
       c.extension = "tap";
       c.macroFile = "other machine.mac";
       c.useCoolant = "0";
       // The old file has no multiplier keys, so these lines make the new text clearly longer,
       // which the size limit test below relies on.
       c.axisMultipliers = {"25.4", "25.4", "-25.4", "2"};
       return WriteMachineConfig(path, c, path, error);
     }},
    {"machine list", kOldList,
     [](const std::string& path, std::string* error) {
       // The result is not checked: with an unreadable file it is the save that has to fail.
       ReadPostList(path);
       SwapPostRows(0, 1);
       AppendPostRow("Mill C", "c.cfg");
       return WritePostList(path, error);
     }},
};

// An unreadable file must make the save fail, because its remaining content could not be carried
// over.
TEST(MachineFilesSave, FileThatCannotBeReadIsNotReplaced) {
  for (const Save& save : kSaves) {
    // The directory is opened to all users so that the other user could create or rename files in
    // it; the refusal then has to come from the unreadable file. Another user is needed because
    // root ignores file modes.
    testsupport::TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    const std::string path = dir.file("machine file");
    testsupport::write_bytes(path, save.old);
    ::chmod(path.c_str(), 0200);
    const int result = testsupport::run_in_child(
        [&] {
          // Result 0 means refused with an error text, 1 that the save claimed success, 2 that it
          // failed without saying why.
          std::string error;
          if (save.write(path, &error)) return 1;
          return error.empty() ? 2 : 0;
        },
        {.asOtherUser = true});
    EXPECT_EQ(result, 0) << save.what;
    EXPECT_EQ(testsupport::read_bytes(path), save.old) << save.what;
  }
}

TEST(MachineFilesSave, FailureOnTheWayLeavesTheOldFileWhole) {
  for (const Save& save : kSaves) {
    testsupport::TempDir dir;
    const std::string path = dir.file("machine file");
    testsupport::write_bytes(path, save.old);
    // Files may grow a little, not to the size of the whole new text: the first keys
    // fit, the last do not.
    const int result = testsupport::run_in_child([&] {
      ::signal(SIGXFSZ, SIG_IGN);
      // SIGXFSZ would end the process by default; ignored, it turns a write past the limit into an
      // ordinary error the save can report. For the list the limit is 76 + 24 = 100 bytes, while
      // its three filled sections alone take 3 * 38 = 114. Both settings are made in the child, so
      // the test process keeps its own.
      const rlimit limit{save.old.size() + 24, save.old.size() + 24};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
      std::string error;
      if (save.write(path, &error)) return 1;
      return error.empty() ? 2 : 0;
    });
    EXPECT_EQ(result, 0) << save.what;
    EXPECT_EQ(testsupport::read_bytes(path), save.old) << save.what;
    // One entry means the failed save left no partial or temporary file beside the old one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << save.what;
  }
}

}  // namespace
