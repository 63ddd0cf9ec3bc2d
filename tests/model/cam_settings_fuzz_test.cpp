// Damaged CAM settings files: whatever "KaratoolCAM.INI" holds, the values that divide
// or size a grid come out positive and finite and the units 0 or 1.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/cam_settings.h"
#include "model/operation_params.h"
#include "platform/win/program_folder.h"
#include "tests/support/bounded_fuzz.h"

namespace {

TEST(CamSettingsFuzz, DamagedSettingsGiveUsableGridValues) {
  testsupport::FuzzFolder dir;
  const std::string savedFolder = g_szAppDir;
  g_szAppDir = dir.folder();
  testsupport::FuzzCorpus corpus;
  corpus.seeds = {testsupport::read_bytes(KARATOOL_SOURCE_DIR "/examples/KaratoolCAM.INI")};
  ASSERT_FALSE(corpus.seeds[0].empty());
  corpus.words = {"[PARAMETERS]", "[MESH]", "[Stepover]", "="};
  // Keys with odd values, each on a line of its own.
  for (const char* key : {"Units", "RasterPixs", "Tolerance", "Degrees", "Fine", "Medium", "Course", "StartDist"})
    for (const std::string& value : testsupport::FuzzNumberWords())
      corpus.words.push_back("\n" + std::string(key) + "=" + value + "\n");
  corpus.maxSize = 4096;
  const std::string fault =
      testsupport::RunBoundedFuzz("cam-settings", corpus, 20261217, 1500, [&](const std::string& bytes) {
        testsupport::write_bytes(dir.file(std::string(kCamSettingsName)), bytes);
        g_camSettings.reset();
        g_machiningParams.reset();
        LoadCamSettings();
        const CamSettings& s = g_camSettings;
        for (double v :
             {s.Tolerance, s.RasterPixs, s.rasterStep, s.Degrees, s.StepoverFine, s.StepoverMedium, s.StepoverCourse})
          if (!(v > 0.0 && std::isfinite(v))) return std::string("a grid value that is not positive and finite");
        if (s.units != 0 && s.units != 1) return std::string("units");
        return std::string();
      });
  g_szAppDir = savedFolder;
  g_camSettings.reset();
  g_machiningParams.reset();
  EXPECT_EQ(fault, "");
}

}  // namespace
