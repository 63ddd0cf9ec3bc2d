// The machines of the program folder (examples/): every dialect written for them is a
// program a standard RS-274 interpreter accepts. The interpreter is the stand-alone
// "rs274" of the Debian package linuxcnc-uspace (scripts/setup installs it); without
// it the test is skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/document.h"
#include "post/machine_config.h"
#include "post/machine_list.h"
#include "post/macro.h"
#include "tests/post/nc_writer_fixture.h"
#include "tests/support/rs274.h"

namespace {

namespace fs = std::filesystem;
using nctest::Pt;

using testsupport::interpret_nc;
using testsupport::rs274;

class ExampleMachines : public nctest::NcWriterTest {
 protected:
  void SetUp() override {
    NcWriterTest::SetUp();
    nctest::CopyExampleMachines(folder);
    ASSERT_EQ(ReadPostList(PostListPath()), 2);
    doc.m_clearanceZ = 12;
    doc.m_stockRadius = 9;
    g_units = UNITS_MM;
  }

  // Writes the jobs for machine row `row` with its own macro file; the NC file's path.
  std::string WriteFor(int row, const std::vector<PostJob>& jobs, const std::string& name) {
    const PostEntry& entry = g_postList[static_cast<std::size_t>(row)];
    const MachineConfig config = ReadMachineConfig(PostFolderPath() + entry.fileName);
    EXPECT_EQ(LoadMacroFile(PostFolderPath() + config.macroFile), kMacroLoadOk);
    saveDialog.answer = folder.file(name);
    EXPECT_TRUE(doc.CreateNcFile(jobs.data(), static_cast<int>(jobs.size()), entry.description));
    return *saveDialog.answer;
  }

  // A small raster: two rows over a sloping surface, first point of the level, first row.
  static std::vector<Pt> Raster(double y0) {
    std::vector<Pt> pts;
    for (int row = 0; row < 3; ++row) {
      for (int i = 0; i <= 4; ++i) {
        const double x = row % 2 ? 4 - i : i;
        pts.push_back({x * 0.5, y0 + row * 0.3, -0.2 * x - 0.1 * row, row == 0 ? (i == 0 ? 3 : 2) : 1});
      }
    }
    return pts;
  }
};

TEST_F(ExampleMachines, ListsAGenericAndARotaryMill) {
  EXPECT_EQ(g_postList[0].description, "Fresatrice 3 assi generica (mm)");
  EXPECT_EQ(g_postList[1].description, "Fresatrice da banco 4 assi (mm)");
  for (int row = 0; row < 2; ++row) {
    const MachineConfig c = ReadMachineConfig(PostFolderPath() + g_postList[static_cast<std::size_t>(row)].fileName);
    EXPECT_TRUE(fs::exists(PostFolderPath() + c.macroFile)) << c.macroFile;
    EXPECT_EQ(c.extension, "nc");
  }
}

TEST_F(ExampleMachines, WrittenProgramsPassAnRs274Interpreter) {
  const std::string program = rs274();
  if (program.empty()) GTEST_SKIP() << "rs274 (Debian package linuxcnc-uspace) is not installed";
  const ToolRecord rough = nctest::PerMinuteTool("0.02", "1", "18000", FEED_PER_TOOTH);
  const ToolRecord finish = nctest::PerMinuteTool("400", "2", "18000");
  std::vector<std::string> files;
  files.push_back(WriteFor(0,
                           {Pass(1, MESHOP_TOOL1, rough, Raster(0)), Macro("PAUSA"),
                            Pass(2, MESHOP_TOOL2, finish, Raster(0.1))},
                           "generic.nc"));
  files.push_back(WriteFor(1,
                           {Pass(3, MESHOP_ROTARY_TOOL1, rough, Raster(-3)),
                            Pass(4, MESHOP_FACE1_TOOL2, finish, Raster(1)),
                            Pass(5, MESHOP_FACE2_TOOL2, finish, Raster(2)),
                            Pass(6, MESHOP_ROTARY_TOOL2, finish, Raster(20))},
                           "rotary.nc"));
  for (const std::string& nc : files) {
    const std::string text = testsupport::read_bytes(nc);
    EXPECT_NE(text.find("M30\r\n"), std::string::npos) << nc;
    std::string log;
    EXPECT_EQ(interpret_nc(program, nc, folder.dir().path(), &log), 0) << nc << "\n" << text << "\n" << log;
  }
  EXPECT_NE(testsupport::read_bytes(files[1]).find(" A"), std::string::npos);
  // The interpreter does refuse what the writer never writes.
  const std::string bad = folder.file("bad.nc");
  testsupport::write_bytes(bad, "%\r\nG21 G90\r\nG1 X1.0000 F0.00\r\nM30\r\n%\r\n");
  std::string log;
  EXPECT_NE(interpret_nc(program, bad, folder.dir().path(), &log), 0) << log;
}

}  // namespace
