// Printer choice, profile, recent files, command line and texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/spool/recording_spooler.h"
#include "tests/support/temp_dir.h"
#include "utilities/spooler/command_line.h"
#include "utilities/spooler/jobcast_profile.h"
#include "utilities/spooler/jobcast_texts.h"
#include "utilities/spooler/printer_choice.h"

namespace jobcast {
namespace {

using testsupport::TempDir;

// The text holds driver, device and port in this order. The port keeps its own commas, so
// "Raw,mill,a,b" gives the port "a,b". An empty driver is accepted, an empty port is not.
TEST(PrinterText, SavedTextIsSplitAtTheFirstTwoCommas) {
  struct Case {
    const char* text;
    bool restored;
    PrinterNames names;
  } cases[] = {
      {"Raw,mill,file:/dev/usb/lp0", true, {"Raw", "mill", "file:/dev/usb/lp0"}},
      {"Raw,mill,a,b", true, {"Raw", "mill", "a,b"}},
      {",mill,p", true, {"", "mill", "p"}},
      {"Raw,mill,", false, {}},  // the second comma is the last character
      {"Raw,mill", false, {}},
      {"mill", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    const std::optional<PrinterNames> names = parse_printer_text(c.text);
    ASSERT_EQ(names.has_value(), c.restored) << c.text;
    if (names) {
      EXPECT_EQ(*names, c.names) << c.text;
      // Joining must undo the splitting exactly, or a saved printer would change from one run to
      // the next.
      EXPECT_EQ(printer_text(names), c.text);
    }
  }
  // No selection is saved as empty text, which the table above shows is not restored.
  EXPECT_EQ(printer_text(std::nullopt), "");
}

TEST(PrinterChoice, RestoresOnlyAnExistingQueueElseTheDefaultStays) {
  spool::RecordingSpooler spooler;
  // A queue is given as name, driver, port, while the saved text puts the driver first.
  spooler.queueList = {{"mill", "Raw", "usb://m"}, {"office", "Laser", "ipp://o"}};
  spooler.defaultName = "office";
  struct Case {
    const char* saved;
    const char* device;
  } cases[] = {
      {"Old,mill,lpt1", "mill"},  // driver and port come from the queue as it is now
      {"Raw,lathe,usb://l", "office"}, {"Raw,mill,", "office"}, {"Raw,mill", "office"}, {"Raw,,x", "office"},
  };
  for (const Case& c : cases) {
    // A new choice for each case, so that a printer restored by one cannot hide the failure of the
    // next.
    PrinterChoice choice;
    choice.Restore(c.saved, spooler);
    const std::optional<PrinterNames> names = choice.GetPrinterDefaults(spooler);
    ASSERT_TRUE(names) << c.saved;
    EXPECT_EQ(names->device, c.device) << c.saved;
  }
  PrinterChoice restored;
  ASSERT_TRUE(restored.Restore("Old,mill,lpt1", spooler));
  EXPECT_EQ(printer_text(restored.selection()), "Raw,mill,usb://m");

  // With no default there is nothing to fall back on, even though the list still has two queues.
  spooler.defaultName.reset();
  EXPECT_FALSE(PrinterChoice().GetPrinterDefaults(spooler));
}

class ProfileTest : public ::testing::Test {
 protected:
  TempDir dir;
  // Declared after `dir`, which its initialiser uses. The folders in the path do not exist yet, so
  // reading starts without a file.
  JobcastProfile profile{dir.file("cfg/Jobcast/Jobcast.ini")};
};

TEST_F(ProfileTest, BlockSizeFallsBackToTenWhenMissingOrBad) {
  EXPECT_EQ(profile.ReadBlockSize(), 10);
  // The file is written past the profile's own writer below, so its folder is made first.
  std::filesystem::create_directories(dir.file("cfg/Jobcast"));
  // Both ends of the range, 1 and 65536, are kept. A value outside it becomes 10 and is not moved
  // to the nearest end; "12abc" is not read as 12, and a number too large for an int counts as
  // bad.
  struct Case {
    const char* stored;
    int read;
  } cases[] = {{"20", 20},  {" 7 ", 7},    {"65536", 65536},    {"1", 1}, {"0", 10}, {"-4", 10}, {"65537", 10},
               {"abc", 10}, {"12abc", 10}, {"99999999999", 10}, {"", 10}};
  for (const Case& c : cases) {
    testsupport::write_bytes(profile.path(), std::string("[Default]\r\nBlockSize=") + c.stored + "\r\n");
    EXPECT_EQ(profile.ReadBlockSize(), c.read) << c.stored;
  }
}

TEST_F(ProfileTest, SettingsAreWrittenIntoANewFolder) {
  ASSERT_TRUE(profile.WriteBlockSize(32));
  ASSERT_TRUE(profile.WritePrinter("Raw,mill,usb://m"));
  EXPECT_EQ(profile.ReadBlockSize(), 32);
  EXPECT_EQ(profile.ReadPrinter(), "Raw,mill,usb://m");
  // The exact bytes matter: CR LF line ends, and the keys in the order they were written.
  EXPECT_EQ(testsupport::read_bytes(profile.path()), "[Default]\r\nBlockSize=32\r\nPrinter=Raw,mill,usb://m\r\n");
}

TEST_F(ProfileTest, RecentFilesKeepTheEightNewest) {
  RecentFileList recent;
  // Adding 1 to 10 leaves 10 down to 3. Adding 5 again moves it to the front instead of doubling
  // it: 5, 10, 9, 8, 7, 6, 4, 3.
  for (int i = 1; i <= 10; ++i) recent.Add("/nc/" + std::to_string(i) + ".nc");
  recent.Add("/nc/5.nc");
  ASSERT_EQ(recent.files().size(), 8u);
  EXPECT_EQ(recent.files().front(), "/nc/5.nc");
  EXPECT_EQ(recent.files()[1], "/nc/10.nc");
  EXPECT_EQ(recent.files().back(), "/nc/3.nc");
  ASSERT_TRUE(recent.Save(profile));
  RecentFileList loaded;
  loaded.Load(profile);
  EXPECT_EQ(loaded.files(), recent.files());
  loaded.Remove(0);
  // Seven entries are saved over eight; an old eighth entry left in the file would show up when
  // `recent` loads it. Load must also replace the eight entries `recent` still holds.
  loaded.Save(profile);
  recent.Load(profile);
  EXPECT_EQ(recent.files().size(), 7u);
  EXPECT_EQ(recent.files().front(), "/nc/10.nc");
}

TEST(ProfilePath, ConfigFolderOfTheUser) {
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  // Copied at once, because the setenv call may make the pointer from getenv invalid.
  const std::string saved = oldConfig ? oldConfig : "";
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(jobcast_profile_path(), "/tmp/cfg/Jobcast/Jobcast.ini");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(jobcast_profile_path(), std::string(std::getenv("HOME")) + "/.config/Jobcast/Jobcast.ini");
  // When the variable was not set before, the unsetenv above has already put the old state back.
  if (oldConfig) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

// Only the form is judged here, not the range: "-2" is parsed and left for the range check, which
// has a message of its own. 2147483648 is one more than a 32-bit int holds.
TEST(BlockSizeText, OnlyWholeNumbers) {
  EXPECT_EQ(parse_block_size("10"), 10);
  EXPECT_EQ(parse_block_size(" +3 "), 3);
  EXPECT_EQ(parse_block_size("-2"), -2);
  for (const char* bad : {"", " ", "1.5", "1e3", "ten", "3 4", "2147483648"}) {
    EXPECT_FALSE(parse_block_size(bad)) << bad;
  }
}

TEST(CommandLine, FileAndPrintFlags) {
  using C = CommandLineInfo;
  // A flag may start with '/' or '-', be in capitals and follow the file. After "/pt" come file,
  // printer, driver and port; those left out stay empty. In the last case "/pa" is taken as the
  // file, and b.nc after it is ignored.
  struct Case {
    std::vector<std::string> args;
    C::ShellCommand command;
    const char* file;
    const char* printer;
  } cases[] = {
      {{}, C::FileNew, "", ""},
      {{"/home/j/ring.nc"}, C::FileOpen, "/home/j/ring.nc", ""},
      {{"/p", "/home/j/ring.nc"}, C::FilePrint, "/home/j/ring.nc", ""},
      {{"/home/j/ring.nc", "-P"}, C::FilePrint, "/home/j/ring.nc", ""},
      {{"/pt", "/home/j/ring.nc", "office", "drv", "lpt1"}, C::FilePrintTo, "/home/j/ring.nc", "office"},
      {{"/PT", "a.nc"}, C::FilePrintTo, "a.nc", ""},
      {{"/pa", "b.nc"}, C::FileOpen, "/pa", ""},  // not a flag: a path
  };
  for (const Case& c : cases) {
    const C info = ParseCommandLine(c.args);
    EXPECT_EQ(info.shellCommand, c.command) << c.file;
    EXPECT_EQ(info.fileName, c.file);
    EXPECT_EQ(info.printerName, c.printer);
  }
  const C to = ParseCommandLine({"/pt", "a.nc", "office", "drv", "lpt1"});
  EXPECT_EQ(to.driverName, "drv");
  EXPECT_EQ(to.portName, "lpt1");
}

TEST(Texts, LanguageFollowsTheLocale) {
  struct Case {
    const char* locale;
    // "jam" begins with the same two letters as "ja", so comparing only the start of the name
    // would not do. Other locales, the empty one included, get English.
    Language language;
  } cases[] = {{"ja_JP.UTF-8", Language::Japanese},
               {"ja", Language::Japanese},
               {"Japanese_Japan.932", Language::Japanese},
               {"en_US.UTF-8", Language::English},
               {"it_IT.UTF-8", Language::English},
               {"C", Language::English},
               {"", Language::English},
               {"jam", Language::English}};
  for (const Case& c : cases) EXPECT_EQ(language_for_locale(c.locale), c.language) << c.locale;
}

// Katakana of the Japanese texts are half-width (U+FF65..U+FF9F): no full-width
// katakana (U+30A0..U+30FF) may slip in.
TEST(Texts, JapaneseKatakanaAreHalfWidth) {
  const JobcastTexts& ja = jobcast_texts(Language::Japanese);
  for (const char* text :
       {ja.fileList, ja.blockSizeGroup, ja.cancel, ja.ready, ja.outputPrompt, ja.aboutTitle, ja.menu.file,
        ja.menu.filePrintSetup, ja.menu.fileRecent, ja.menu.fileExit, ja.menu.viewToolbar, ja.menu.viewStatusBar,
        ja.menu.help, ja.menu.helpAbout, ja.noPrinter, ja.readFailed}) {
    const std::string s = text;
    // Moves on by one byte and not by one character; the bound keeps s[i + 2] inside the string.
    for (std::size_t i = 0; i + 2 < s.size(); ++i) {
      const auto b0 = static_cast<unsigned char>(s[i]), b1 = static_cast<unsigned char>(s[i + 1]),
                 b2 = static_cast<unsigned char>(s[i + 2]);
      // Only the first byte of a three-byte UTF-8 sequence has the form 1110xxxx; continuation
      // bytes are 10xxxxxx and are skipped here.
      if ((b0 & 0xF0) != 0xE0) continue;
      // Joins 4, 6 and 6 bits: E3 82 AB gives 0x3000 | 0x80 | 0x2B = U+30AB, which is full-width
      // and would fail.
      const unsigned cp = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
      EXPECT_FALSE(cp >= 0x30A0 && cp <= 0x30FF) << text;
    }
  }
  EXPECT_EQ(std::string(ja.cancel), "\xEF\xBD\xB7\xEF\xBD\xAC\xEF\xBE\x9D\xEF\xBD\xBE\xEF\xBE\x99");
  // The group box keeps its trailing blank.
  EXPECT_EQ(std::string(ja.blockSizeGroup).back(), ' ');
}

TEST(Texts, FillTakesValuesAsText) {
  // Inserted values are not searched again: a second pass would turn the "%2" inside the first
  // value into "b". A lone percent sign, or a number without a value, stays as it is.
  EXPECT_EQ(fill("%1 to %2", {"a%2", "b"}), "a%2 to b");
  EXPECT_EQ(fill("100%", {}), "100%");
  EXPECT_EQ(fill("%3", {"x"}), "%3");
}

}  // namespace
}  // namespace jobcast
