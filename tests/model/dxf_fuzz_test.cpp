// Random damage to real drawings and random entity sections: no input may crash, hang
// or give an entity that is not finite, a stroke without entities or an arc without a
// radius (the sanitizer build also checks every read and write).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/win/text_file.h"
#include "tests/model/dxf_test_support.h"
#include "tests/support/bounded_fuzz.h"

namespace {

// Lines that steer the reader into its branches.
const std::vector<std::string> kWords = {
    "0",
    "2",
    "8",
    "10",
    "20",
    "30",
    "11",
    "21",
    "31",
    "40",
    "42",
    "50",
    "51",
    "70",
    "210",
    "220",
    "230",
    "SECTION",
    "ENTITIES",
    "ENDSEC",
    "EOF",
    "LINE",
    "ARC",
    "CIRCLE",
    "POLYLINE",
    "VERTEX",
    "SEQEND",
    "LWPOLYLINE",
    "TEXT",
    "1",
    "-1",
    "0.0",
    "1e308",
    "-1e308",
    "1e999",
    "nan",
    "-inf",
    "1.#INF",
    "1e-300",
    "3.5",
    "",
    " ",
    "\r",
    std::string(70, '9'),
    "1 0",
    "-0",
    "0.414213562373095",
    "8",
    "64",
    "16",
};

// Copies each line's text into a string of its own, so Mutate can change, add and drop lines
// without touching the bytes read.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  for (const win::TextLine& l : win::split_lines(text)) lines.emplace_back(l.text);
  return lines;
}

// Puts end after the last line too, so the text closes with a line end and an empty list gives an
// empty text.
std::string Join(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const std::string& l : lines) text += l + end;
  return text;
}

// All choices come from one generator, so an input depends on the seed and on each draw made
// before it. A failing input can't be had again by starting the loop at its index.
class Mutator {
 public:
  explicit Mutator(unsigned seed) : rng_(seed) {}
  // For n == 0 the upper bound n - 1 would wrap to the largest size_t, so 0 is returned without a
  // draw. A caller that indexes with the result must make sure there is something at 0.
  std::size_t Pick(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
  const std::string& Word() { return kWords[Pick(kWords.size())]; }

  // A few changes, mostly inside the lines [first, last).
  std::string Mutate(std::vector<std::string> lines, std::size_t first, std::size_t last) {
    // Four times in five the line comes from [first, last). The bounds stay fixed while lines
    // grows and shrinks, so the range is used only while it still fits; otherwise the whole list
    // is drawn from.
    auto line = [&]() -> std::size_t {
      if (lines.empty()) return 0;
      if (Pick(5) != 0 && first < last && last <= lines.size()) return first + Pick(last - first);
      return Pick(lines.size());
    };
    for (std::size_t n = 1 + Pick(6); n > 0; --n) {
      // Earlier erasures may have emptied the list, and the cases below index lines[at].
      if (lines.empty()) lines.push_back(Word());
      const std::size_t at = line();
      switch (Pick(7)) {
        case 0:
          lines[at] = Word();
          break;
        case 1:
          lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
          break;
        case 2:
          // One line more or less, here and in case 1, shifts the lines after it, so that values
          // are read as codes and codes as values.
          lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), lines[at]);
          break;
        case 3:
          std::swap(lines[at], lines[line()]);
          break;
        case 4:
          // Two lines go in together, so the codes and values after them keep their pairing; the
          // pair reads as the start of a new record.
          lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), {"0", Word()});
          break;
        case 5:
          // The byte may also be a line break or a zero. An empty line is skipped because Pick(0)
          // gives 0, where only the terminator stands.
          if (!lines[at].empty()) lines[at][Pick(lines[at].size())] = static_cast<char>(Pick(256));
          break;
        default:
          lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), {Word(), Word()});
          break;
      }
    }
    std::string text = Join(lines, Pick(4) == 0 ? "\r\n" : "\n");
    // Cuts one text in four at 0 to size() bytes, so the result may be empty, end inside a line or
    // stay whole.
    if (Pick(4) == 0) text.resize(Pick(text.size() + 1));
    return text;
  }

  // An entities section of random records built from the words.
  std::string RandomSection() {
    std::vector<std::string> lines = {"0", "SECTION", "2", "ENTITIES"};
    // Pick(8) and Pick(12) below repeat the lengths of these two arrays and must change with them.
    const char* types[] = {"LINE", "ARC", "CIRCLE", "POLYLINE", "VERTEX", "SEQEND", "LWPOLYLINE", "TEXT"};
    const char* codes[] = {"10", "20", "30", "11", "21", "40", "42", "50", "51", "70", "210", "230"};
    for (std::size_t records = Pick(12); records > 0; --records) {
      lines.insert(lines.end(), {"0", types[Pick(8)]});
      for (std::size_t pairs = Pick(10); pairs > 0; --pairs) {
        lines.push_back(codes[Pick(12)]);
        // Two values in three are whole numbers from -10 to 10. The cast comes before the
        // subtraction, since an unsigned 3 - 10 would wrap instead of giving -7.
        lines.push_back(Pick(3) == 0 ? Word() : std::to_string(static_cast<int>(Pick(21)) - 10));
      }
    }
    if (Pick(4) != 0) lines.insert(lines.end(), {"0", "ENDSEC", "0", "EOF"});
    return Join(lines, "\n");
  }

 private:
  std::mt19937 rng_;
};

TEST(DxfFuzz, DamagedDrawingsNeverCrashOrHang) {
  Mutator m(20250117);
  for (const char* name : {"shapes-r2000.dxf", "shapes-r12.dxf", "mirrored-extrusion.dxf", "pocket-islands.dxf"}) {
    std::string bytes;
    ASSERT_TRUE(win::read_file(std::string(KARATOOL_TEST_FIXTURES "/") + name, bytes));
    const std::vector<std::string> lines = SplitLines(bytes);
    std::size_t first = 0, last = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == "ENTITIES") first = i;
      // An ENDSEC of an earlier section is passed over while first is still 0. The range includes
      // the ENDSEC line, and without a match it stays the whole file.
      if (lines[i] == "ENDSEC" && first != 0 && i > first) {
        last = i + 1;
        break;
      }
    }
    for (int i = 0; i < 600; ++i) {
      // Mutate takes the lines by value, so damage does not add up from one input to the next.
      const std::string text = m.Mutate(lines, first, last);
      ASSERT_EQ(dxftest::ImportAndCheck(text), "") << name << " input " << i << ":\n" << text;
    }
  }
}

TEST(DxfFuzz, RandomSectionsNeverCrashOrHang) {
  Mutator m(7);
  for (int i = 0; i < 4000; ++i) {
    const std::string text = m.RandomSection();
    ASSERT_EQ(dxftest::ImportAndCheck(text), "") << "input " << i << ":\n" << text;
  }
}

// The same drawings damaged byte by byte (the mutations above keep whole lines).
TEST(DxfFuzz, DamagedBytesNeverCrashOrHang) {
  testsupport::FuzzCorpus corpus;
  for (const char* name : {"shapes-r2000.dxf", "shapes-r12.dxf", "mirrored-extrusion.dxf", "pocket-islands.dxf"}) {
    corpus.seeds.push_back(testsupport::read_bytes(std::string(KARATOOL_TEST_FIXTURES "/") + name));
    ASSERT_FALSE(corpus.seeds.back().empty()) << name;
  }
  // The line breaks on both sides put a word on a line of its own wherever it lands in the bytes.
  for (const std::string& w : kWords) corpus.words.push_back("\n" + w + "\n");
  corpus.maxSize = 32768;
  EXPECT_EQ(testsupport::RunBoundedFuzz("dxf", corpus, 20261217, 800, dxftest::ImportAndCheck), "");
}

}  // namespace
