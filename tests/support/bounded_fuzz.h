// Bounded fuzzing of the readers: a deterministic mutator over a small corpus of seed
// inputs and a runner that feeds a fixed number of mutated inputs to one reader.
//
// The mutations are those that break real files: bit flips, random bytes, inserted and
// deleted runs, a run copied elsewhere, two seeds spliced, a cut end, interesting
// integers written over length and count fields, and words of the reader's language
// (plus odd numbers as text) put in. The same seed number gives the same inputs on
// every run, so a failure names the input that shows it.
//
// A step takes the bytes of one input and returns "" when every invariant of the
// reader held, else what broke. An exception escaping the step is a fault as well;
// crashes, hangs and memory errors are found by the sanitizer build and by CTest's
// time limit. The iteration count bounds the time; KARATOOL_FUZZ_SCALE (a whole
// number, 1 by default) multiplies it for longer runs by hand.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "platform/win/message_box.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

struct FuzzCorpus {
  std::vector<std::string> seeds;
  // Words of the reader's language (keywords, group codes, section names ...).
  std::vector<std::string> words;
  // Byte offsets of length and count fields of the seeds' binary layout; integer
  // mutations hit them more often than other places.
  std::vector<std::size_t> fields;
  // Inputs never grow beyond this many bytes.
  std::size_t maxSize = 1 << 16;
};

// Text that readers of numbers meet in damaged files.
inline const std::vector<std::string>& FuzzNumberWords() {
  static const std::vector<std::string> words = {
      "0",
      "-0",
      "1",
      "-1",
      "2147483647",
      "-2147483648",
      "4294967295",
      "4294967296",
      "1e308",
      "-1e308",
      "1e309",
      "1e-320",
      "nan",
      "-inf",
      "inf",
      "1.#INF",
      "99999999999999999999999",
      "0x10",
      ".",
      "-",
      "+",
      "1e",
      "1..2",
      "",
      " ",
      "\t",
      "\r",
      "\n",
      "\r\n",
      std::string(1, '\0'),
      std::string(300, '9'),
      std::string(600, 'A'),
      "\xEF\xBB\xBF",
      "\xFF\xFE",
  };
  return words;
}

class FuzzMutator {
 public:
  FuzzMutator(const FuzzCorpus& corpus, std::uint32_t seed) : corpus_(corpus), rng_(seed) {}

  std::size_t Pick(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

  // A seed with one to five mutations.
  std::string Next() {
    std::string data = corpus_.seeds.empty() ? std::string() : corpus_.seeds[Pick(corpus_.seeds.size())];
    for (std::size_t n = 1 + Pick(5); n > 0; --n) Mutate(data);
    if (data.size() > corpus_.maxSize) data.resize(corpus_.maxSize);
    return data;
  }

 private:
  // A position inside the data (or just past its end when `end` is set).
  std::size_t At(const std::string& data, bool end = false) { return Pick(data.size() + (end ? 1 : 0)); }

  // Run lengths: mostly short, sometimes long.
  std::size_t Length(std::size_t limit) {
    const std::size_t n = Pick(8) == 0 ? 1 + Pick(256) : 1 + Pick(8);
    return std::min(n, limit);
  }

  std::string RandomBytes(std::size_t n) {
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(Pick(256));
    return bytes;
  }

  void PutInteger(std::string& data) {
    static const std::uint32_t kValues[] = {0,          1,          2,          0x7F,       0x80,       0xFF,
                                            0x100,      0x7FFF,     0x8000,     0xFFFE,     0xFFFF,     0x10000,
                                            0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF, 0x3FFFFFFF, 0x40000000};
    const int widths[] = {1, 2, 4};
    const int width = widths[Pick(3)];
    std::uint32_t v = kValues[Pick(std::size(kValues))];
    if (Pick(4) == 0) v += static_cast<std::uint32_t>(Pick(5)) - 2;  // one off either side
    if (Pick(6) == 0) v = static_cast<std::uint32_t>(data.size()) + static_cast<std::uint32_t>(Pick(64));
    std::size_t at = At(data);
    if (!corpus_.fields.empty() && Pick(2) == 0) at = corpus_.fields[Pick(corpus_.fields.size())];
    if (at >= data.size()) return;
    for (int i = 0; i < width && at + static_cast<std::size_t>(i) < data.size(); ++i)
      data[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  }

  void PutWord(std::string& data, const std::string& word) {
    const std::size_t at = At(data, true);
    if (Pick(2) == 0 || at == data.size()) {
      data.insert(at, word);
    } else {
      data.replace(at, std::min(word.size(), data.size() - at), word);
    }
  }

  void Mutate(std::string& data) {
    switch (Pick(11)) {
      case 0:  // bit flip
        if (!data.empty()) data[At(data)] ^= static_cast<char>(1u << Pick(8));
        break;
      case 1:  // random byte
        if (!data.empty()) data[At(data)] = static_cast<char>(Pick(256));
        break;
      case 2:  // inserted random run
        data.insert(At(data, true), RandomBytes(Length(64)));
        break;
      case 3:  // deleted run
        if (!data.empty()) {
          const std::size_t at = At(data);
          data.erase(at, Length(data.size() - at));
        }
        break;
      case 4:  // a run copied to another place
        if (!data.empty()) {
          const std::size_t from = At(data);
          const std::string run = data.substr(from, Length(data.size() - from));
          data.insert(At(data, true), run);
        }
        break;
      case 5:  // splice: the head of this input, the tail of a seed
        if (!corpus_.seeds.empty()) {
          const std::string& other = corpus_.seeds[Pick(corpus_.seeds.size())];
          data = data.substr(0, At(data, true)) + other.substr(At(other, true));
        }
        break;
      case 6:  // cut end
        data.resize(At(data, true));
        break;
      case 7:
      case 8:  // interesting integer over a length or count field
        PutInteger(data);
        break;
      case 9:  // a word of the language
        if (!corpus_.words.empty()) {
          PutWord(data, corpus_.words[Pick(corpus_.words.size())]);
          break;
        }
        [[fallthrough]];
      default:  // an odd number as text
        PutWord(data, FuzzNumberWords()[Pick(FuzzNumberWords().size())]);
        break;
    }
  }

  const FuzzCorpus& corpus_;
  std::mt19937 rng_;
};

// Answers every message box with its default button and counts them while it lives
// (a reader under fuzzing shows many).
class FuzzMessageBoxes {
 public:
  FuzzMessageBoxes()
      : old_(win::set_message_box_hook([this](std::string_view, std::string_view, unsigned style) {
          ++shown;
          return win::default_answer(style);
        })) {}
  ~FuzzMessageBoxes() { win::set_message_box_hook(old_); }
  FuzzMessageBoxes(const FuzzMessageBoxes&) = delete;
  FuzzMessageBoxes& operator=(const FuzzMessageBoxes&) = delete;

  int shown = 0;

 private:
  win::MessageBoxHook old_;
};

// A folder for the files of the inputs: in memory (/dev/shm) where the system has one,
// so that the thousands of writes and saves of a run do not wait for the disk.
class FuzzFolder : public TempDir {
 public:
  FuzzFolder() : TempDir(Base()) {}

 private:
  static std::filesystem::path Base() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
               ? std::filesystem::path("/dev/shm")
               : std::filesystem::temp_directory_path();
  }
};

// The iteration count of a test, times KARATOOL_FUZZ_SCALE.
inline int FuzzIterations(int iterations) {
  const char* scale = std::getenv("KARATOOL_FUZZ_SCALE");
  const int factor = scale ? std::atoi(scale) : 1;
  return factor > 0 ? iterations * factor : iterations;
}

// Printable form of an input for a failure message: C escapes, cut after `limit` bytes.
inline std::string EscapeFuzzInput(std::string_view data, std::size_t limit = 400) {
  std::string out;
  for (std::size_t i = 0; i < data.size() && i < limit; ++i) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n\n";
    else if (c >= 0x20 && c < 0x7F)
      out += static_cast<char>(c);
    else {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  if (data.size() > limit) out += "... (" + std::to_string(data.size()) + " bytes)";
  return out;
}

// Feeds the seeds themselves, then `iterations` mutated inputs, to the step. Returns ""
// when every step held, else the first fault with its input; the input is also kept in
// the temporary folder as karatool-fuzz-<name>.bin to replay.
inline std::string RunBoundedFuzz(const std::string& name, const FuzzCorpus& corpus, std::uint32_t seed, int iterations,
                                  const std::function<std::string(const std::string&)>& step) {
  FuzzMutator mutator(corpus, seed);
  const int total = static_cast<int>(corpus.seeds.size()) + FuzzIterations(iterations);
  for (int i = 0; i < total; ++i) {
    const std::string input = i < static_cast<int>(corpus.seeds.size()) ? corpus.seeds[static_cast<std::size_t>(i)]
                                                                        : mutator.Next();
    std::string fault;
    try {
      fault = step(input);
    } catch (const std::exception& e) {
      fault = std::string("exception: ") + e.what();
    } catch (...) {
      fault = "exception";
    }
    if (!fault.empty()) {
      const std::filesystem::path kept = std::filesystem::temp_directory_path() / ("karatool-fuzz-" + name + ".bin");
      std::ofstream(kept, std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));
      return name + " input " + std::to_string(i) + ": " + fault + " (kept as " + kept.string() + ")\n" +
             EscapeFuzzInput(input);
    }
  }
  return {};
}

// The body of a libFuzzer entry: runs the step on the bytes and aborts on a fault, so
// that libFuzzer keeps the input.
inline int RunFuzzerInput(const char* reader, const std::uint8_t* data, std::size_t size,
                          const std::function<std::string(const std::string&)>& step) {
  const std::string fault = step(std::string(reinterpret_cast<const char*>(data), size));
  if (!fault.empty()) {
    std::fprintf(stderr, "%s: %s\n", reader, fault.c_str());
    std::abort();
  }
  return 0;
}

}  // namespace testsupport
