// Random programs for the macro loader and interpreter: no input may crash, hang or
// read outside the program (the sanitizer build checks the last).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/post/macro_fuzz_one.h"
#include "tests/support/bounded_fuzz.h"

namespace {

// Pieces of real programs, so that random text reaches past the tokenizer.
const std::vector<std::string> kPieces = {
    "macro ",     "MACRO s",  "start",  "tool",
    "end",        "END",      "print ", "PRINT \"",
    "if ",        "then ",    "<>",     "<",
    ">",          "for ",     "I = ",   "to ",
    "next",       "goto ",    "gosub ", "return",
    "blocknum",   "100 ",     "10 ",    "0100",
    "nc_core_z$", "nc_temp",  "nc_p1$", "a$",
    "x",          "=",        "+",      "-",
    "*",          "/",        "^",      "(",
    ")",          ",",        ";",      "!",
    "'",          "\"",       "\r\n",   "\r",
    "\n",         " ",        "\t",     "1",
    "2.5e",       "16777216", "#",      "%",
    "@",          "&",        ".",      std::string(1, '\0'),
    "\xE9",       "\xFF",     "\x80",   std::string(90, 'w'),
};

// Builds text with no regard for grammar from 0 to 200 steps, so the result can be empty. Each
// step appends either one entry of kPieces or one arbitrary byte, and words can run together, such
// as "goto " followed by "x" and "100 ".
std::string RandomProgram(std::mt19937& rng) {
  std::string text;
  std::uniform_int_distribution<int> length(0, 200);
  std::uniform_int_distribution<int> piece(0, static_cast<int>(kPieces.size()) - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> coin(0, 9);
  int n = length(rng);
  for (int i = 0; i < n; ++i) {
    // The coin takes ten values, so about one step in ten adds a raw byte and the rest add a whole
    // piece.
    if (coin(rng) == 0)
      text += static_cast<char>(byte(rng));
    else
      text += kPieces[static_cast<std::size_t>(piece(rng))];
  }
  return text;
}

// Programs of plausible lines (statements with random operands), then a few bytes
// changed, so that runs get far before they meet an error.
std::string RandomStatements(std::mt19937& rng) {
  // Gives 0 to n - 1, so n must be at least 1. The literal counts passed below have to match the
  // array lengths and the number of switch cases.
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  // One atom followed by up to two operator and atom pairs. The empty operator joins two atoms
  // directly: "1" and "2.5" become the number 12.5, while "I" and "X" become the single word IX.
  auto operand = [&]() -> std::string {
    const char* atoms[] = {"1", "2.5", "0", "I", "nc_temp", "(I + 1)", "-3", "X", "nc_core_z$", "print"};
    const char* ops[] = {"+", "-", "*", "/", "^", ""};
    std::string e = atoms[pick(10)];
    for (int k = pick(3); k > 0; --k) e += std::string(ops[pick(6)]) + atoms[pick(10)];
    return e;
  };
  // Only 10, 20, 30, 40 and 50 can come out, so that GOTO and GOSUB often name a label that case 8
  // has written. The same label can also be written twice, which the loader refuses; FuzzMacroOnce
  // accepts that as long as no section is left.
  auto label = [&]() { return std::to_string(10 * (1 + pick(5))); };
  std::string text = "macro s\r\n";
  for (int line = pick(30); line > 0; --line) {
    switch (pick(12)) {
      case 0:
        text += "PRINT " + operand() + ",\"G\";A$" + (pick(2) ? ";" : "");
        break;
      case 1:
        text += "A = " + operand();
        break;
      case 2:
        text += "IF " + operand() + (pick(2) ? " <> " : " < ") + operand() + " THEN PRINT 1";
        break;
      case 3:
        text += "FOR I = " + operand() + " TO " + operand();
        break;
      case 4:
        text += "NEXT";
        break;
      case 5:
        text += "GOSUB " + label();
        break;
      case 6:
        text += "GOTO " + label();
        break;
      case 7:
        text += "RETURN";
        break;
      case 8:
        text += label() + " PRINT \"L\"";
        break;
      case 9:
        text += "A$ = " + std::string(pick(2) ? "nc_p1$" : "\"T1\"");
        break;
      case 10:
        // Three times in four this ends the run; otherwise it opens a further section, which
        // FuzzMacroOnce runs as well.
        text += pick(4) ? "END" : "macro t";
        break;
      default:
        text += "' note";
        break;
    }
    text += pick(3) ? "\r\n" : "\n";
  }
  // Overwrites up to three bytes in place, so the length stays the same. The header line keeps
  // text from being empty, so size() - 1 cannot wrap around.
  for (int k = pick(4); k > 0; --k) {
    std::size_t at = std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(rng);
    text[at] = static_cast<char>(pick(256));
  }
  return text;
}

TEST(MacroFuzz, RandomProgramsNeverCrashOrHang) {
  std::mt19937 rng(20240611);
  for (int i = 0; i < 3000; ++i) {
    // Every third program starts with a section, so that there is something to run.
    std::string text = i % 3 == 0 ? "macro s\r\n" : "";
    // Odd rounds use loose pieces and even rounds use statements, which bring their own header.
    // Round 3 is thus a header plus pieces, round 1 pieces alone, and round 6 has two "macro s"
    // headers in a row.
    text += i % 2 ? RandomProgram(rng) : RandomStatements(rng);
    // One generator feeds all rounds, so repeating a failing input i means generating every round
    // before it too.
    ASSERT_TRUE(macrotest::FuzzMacroOnce(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))
        << "input " << i;
  }
}

TEST(MacroFuzz, RandomBytesNeverCrashOrHang) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> length(0, 400);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 1000; ++i) {
    // The fixed header gives the random bytes a section to stand in, so they can reach the
    // interpreter and not just the loader.
    std::string text = "macro s\r\n";
    int n = length(rng);
    for (int k = 0; k < n; ++k) text += static_cast<char>(byte(rng));
    ASSERT_TRUE(macrotest::FuzzMacroOnce(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))
        << "input " << i;
  }
}

// The machines' own macro files, damaged the way files on disk are.
TEST(MacroFuzz, DamagedMacroFilesNeverCrashOrHang) {
  testsupport::FuzzCorpus corpus;
  for (const char* name : {"/examples/Post Processors/Generic3Axis.mac", "/examples/Post Processors/Rotary4Axis.mac",
                           "/tests/fixtures/post/program/Post Processors/ring.mac"}) {
    corpus.seeds.push_back(testsupport::read_bytes(std::string(KARATOOL_SOURCE_DIR) + name));
    // An empty seed would leave nothing to damage, so the test stops here and names the file.
    ASSERT_FALSE(corpus.seeds.back().empty()) << name;
  }
  corpus.words = kPieces;
  corpus.maxSize = 8192;
  // The callback reports success as an empty string and a broken invariant as a message, so the
  // expected overall result is empty too.
  EXPECT_EQ(testsupport::RunBoundedFuzz("macro", corpus, 20261217, 2000,
                                        [](const std::string& text) {
                                          return macrotest::FuzzMacroOnce(
                                                     reinterpret_cast<const std::uint8_t*>(text.data()), text.size())
                                                     ? std::string()
                                                     : std::string("interpreter state after the run");
                                        }),
            "");
}

}  // namespace
