/*
 * Starts real programs and checks what reaches them and which failures come back. A probe program
 * writes the arguments it received to a file, which the test waits for and splits again. A watched
 * launch also reports a program that fails within the given milliseconds, and a hook can take the
 * place of the start.
 */
#include "platform/win/launch.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using testsupport::TempDir;

// Waits up to 1000 * 10 ms, ten seconds. The probe writes under another name and renames at the
// end, so once the file exists it is complete.
std::vector<std::string> wait_for_arguments(const std::string& file) {
  for (int i = 0; i < 1000 && !std::filesystem::exists(file); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::string bytes = testsupport::read_bytes(file);
  std::vector<std::string> args;
  // Each argument ends with a NUL, so an empty last one still gives an entry.
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\0') {
      args.push_back(bytes.substr(start, i - start));
      start = i + 1;
    }
  return args;
}

TEST(Launch, ArgumentsArriveUnchanged) {
  TempDir dir;
  const std::string out = dir.file("args");
  const std::string probe = LAUNCH_PROBE;
  // The probe writes its argument list from index 0, its own path, so the file must equal the
  // whole vector.
  const std::vector<std::string> argv = {
      probe, out, "C:\\Jobs\\ring \"final\".nc", "$(touch " + dir.file("pwned") + ")", "a;b|c&&d `id` 'q' *", ""};
  std::string error;
  ASSERT_TRUE(win::launch_program(argv, &error)) << error;
  EXPECT_EQ(wait_for_arguments(out), argv);
  // A shell would have run the touch. By now the probe has finished, so the file would be there.
  EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));
}

TEST(Launch, FailureToStartIsReported) {
  std::string error;
  EXPECT_FALSE(win::launch_program({"/nonexistent/program", "x"}, &error));
  EXPECT_NE(error.find("/nonexistent/program"), std::string::npos);
  EXPECT_FALSE(win::launch_program({}, &error));
  TempDir dir;
  // Written as plain data without execute permission, so the file is found but cannot be started.
  const std::string notExecutable = dir.file("plain.txt");
  testsupport::write_bytes(notExecutable, "text");
  EXPECT_FALSE(win::launch_program({notExecutable}, &error));
}

// An opener that ends at once with a failure (it found no program for the file) fails
// a watched launch; one that ends well or still runs after the watch has started.
TEST(Launch, AWatchedProgramThatEndsWithAFailureIsReported) {
  std::string error;
  EXPECT_FALSE(win::launch_program_watched({"sh", "-c", "exit 3"}, 2000, &error));
  EXPECT_EQ(error, "sh: ended with status 3");
  EXPECT_TRUE(win::launch_program_watched({"true"}, 2000, &error));
  // The program outlasts the 100 ms watch, which counts as started.
  EXPECT_TRUE(win::launch_program_watched({"sleep", "2"}, 100, &error));
  EXPECT_FALSE(win::launch_program_watched({"/nonexistent/opener", "x"}, 2000, &error));
  EXPECT_NE(error.find("/nonexistent/opener: "), std::string::npos);
  // A program that could not be started must not be reported as one that ended.
  EXPECT_EQ(error.find("ended with status"), std::string::npos);
  // Unwatched, the same failure passes unseen.
  EXPECT_TRUE(win::launch_program({"sh", "-c", "exit 3"}, &error));
}

TEST(Launch, HookSeesTheArgumentList) {
  std::vector<std::string> seen;
  win::set_launch_hook([&](const std::vector<std::string>& argv, std::string*) {
    seen = argv;
    return true;
  });
  EXPECT_TRUE(win::launch_program({"editor", "/tmp/a b.mac"}));
  // The hook refers to the local vector and would stay installed for later tests, so it is removed
  // here.
  win::set_launch_hook(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"editor", "/tmp/a b.mac"}));
}

}  // namespace
