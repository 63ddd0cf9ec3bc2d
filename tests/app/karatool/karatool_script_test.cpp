// karatool run by a UI script (KARATOOL_UI_SCRIPT): no display, the real windows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;

const std::string kRing = std::string(KARATOOL_TEST_FIXTURES) + "/band-binary.stl";

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

std::uint32_t be32(const std::string& s, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
         static_cast<unsigned char>(s[at + 3]);
}

// Reads the views' PNG files: RGBA, no filter, deflate in stored blocks only.
Picture read_view_png(const std::string& path) {
  const std::string file = testsupport::read_bytes(path);
  Picture p;
  if (file.size() < 33 || file.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return p;
  std::string zdata;
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = be32(file, at);
    const std::string type = file.substr(at + 4, 4);
    if (type == "IHDR") {
      p.width = static_cast<int>(be32(file, at + 8));
      p.height = static_cast<int>(be32(file, at + 12));
    }
    if (type == "IDAT") zdata += file.substr(at + 8, length);
    at += 12 + length;
  }
  std::string raw;
  for (std::size_t at = 2; at + 5 <= zdata.size();) {
    const bool last = zdata[at] & 1;
    if ((zdata[at] & 6) != 0) return {};  // compressed blocks are not read here
    const std::size_t len = static_cast<unsigned char>(zdata[at + 1]) | static_cast<unsigned char>(zdata[at + 2]) << 8;
    raw += zdata.substr(at + 5, len);
    at += 5 + len;
    if (last) break;
  }
  const std::size_t row = static_cast<std::size_t>(p.width) * 4 + 1;
  if (raw.size() != row * p.height) return {};
  for (int y = 0; y < p.height; ++y) p.rgba.insert(p.rgba.end(), raw.begin() + y * row + 1, raw.begin() + (y + 1) * row);
  return p;
}

int blue_pixels(const Picture& p) {
  int n = 0;
  for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4) n += p.rgba[i + 2] > 60 && p.rgba[i] < 40 && p.rgba[i + 1] < 40;
  return n;
}

int green_pixels(const Picture& p) {
  int n = 0;
  for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4) n += p.rgba[i + 1] > 150 && p.rgba[i] < 60 && p.rgba[i + 2] < 120;
  return n;
}

testsupport::ProgramRun run_script(const TempDir& dir, const std::string& script, std::vector<std::string> args) {
  testsupport::write_bytes(dir.file("run.ui"), script);
  // Mesa's offscreen driver keeps a few buffers for the life of the process; a
  // sanitizer build's leak checker is told so.
  testsupport::write_bytes(dir.file("leaks.supp"), "leak:libOSMesa.so\n");
  return testsupport::run_program(KARATOOL_PROGRAM, std::move(args),
                                  {"KARATOOL_UI_SCRIPT=" + dir.file("run.ui"), "XDG_CONFIG_HOME=" + dir.file("config"),
                                   "XDG_RUNTIME_DIR=" + dir.path().string(),
                                   "LSAN_OPTIONS=suppressions=" + dir.file("leaks.supp")});
}

TEST(KaratoolScript, OpensTheRingFromTheCommandLineAndWritesTheViewWithoutADisplay) {
  TempDir dir;
  const std::string png = dir.file("view.png");
  const testsupport::ProgramRun run = run_script(dir,
                                                 "dialog 129\n"
                                                 "  view 1000 png \"" + png + "\"\n"
                                                 "  command 57665\n",
                                                 {kRing});
  ASSERT_EQ(run.status, 0) << run.output;
  const Picture picture = read_view_png(png);
  ASSERT_GT(picture.width, 0);
  EXPECT_GT(blue_pixels(picture), picture.width * picture.height / 20);
}

TEST(KaratoolScript, AModelThatCannotBeReadLeavesAnEmptyView) {
  TempDir dir;
  const std::string png = dir.file("view.png");
  const testsupport::ProgramRun run = run_script(dir,
                                                 "message ok \"Impossibile aprire il file STL.\"\n"
                                                 "dialog 129\n"
                                                 "  view 1000 png \"" + png + "\"\n"
                                                 "  command 57665\n",
                                                 {dir.file("missing.stl")});
  ASSERT_EQ(run.status, 0) << run.output;
  const Picture picture = read_view_png(png);
  ASSERT_GT(picture.width, 0);
  EXPECT_EQ(blue_pixels(picture), 0);
}

// The wizard: the ring chosen for two faces with a full rotation, turned with its axis
// along X, then standing upright in its stock: a disc with six supports (the
// generated stroke, green) around the ring (blue).
TEST(KaratoolScript, ARingOfStyleTwoStandsInItsStock) {
  TempDir dir;
  const std::string png = dir.file("view.png");
  const testsupport::ProgramRun run = run_script(dir,
                                                 "dialog 198\n"
                                                 "  click 323\n"
                                                 "dialog 201\n"
                                                 "  pump\n"
                                                 "  click 345\n"
                                                 "  click 497\n"
                                                 "  click 115\n"
                                                 "message ok contains \"non sembra correttamente ruotato\"\n"
                                                 "dialog 200\n"
                                                 "  pump\n"
                                                 "  pump\n"
                                                 "  text 340 \"90\"\n"
                                                 "  click 343\n"
                                                 "  click 115\n"
                                                 "dialog 252\n"
                                                 "  pump\n"
                                                 "  pump\n"
                                                 "  pump\n"
                                                 "  expect 405 \"Creazione nucleo e supporti\"\n"
                                                 "  text 347 \"26\"\n"
                                                 "  click 352\n"
                                                 "dialog 129\n"
                                                 "  pump\n"
                                                 "  pump\n"
                                                 "  pump\n"
                                                 "  pump\n"
                                                 "  view 1000 png \"" + png + "\"\n"
                                                 "  command 57665\n",
                                                 {kRing});
  ASSERT_EQ(run.status, 0) << run.output;
  const Picture picture = read_view_png(png);
  ASSERT_GT(picture.width, 0);
  const int all = picture.width * picture.height;
  EXPECT_GT(blue_pixels(picture), all / 20);
  EXPECT_GT(green_pixels(picture), all / 10);
}

}  // namespace
