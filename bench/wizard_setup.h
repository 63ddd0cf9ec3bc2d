// What the wizard benchmarks set up as the program would: ball tools as the tool
// database holds them, a program folder with the example machines and settings, and
// the NC file's name answered for the writer.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/document_hooks.h"
#include "model/tool_record.h"
#include "platform/win/program_folder.h"

namespace benchwizard {

namespace fs = std::filesystem;

inline ToolRecord Ball(const char* description, double radius) {
  ToolRecord t = MakeEmptyTool();
  SetToolText(t.description, description);
  t.bodyRadius = t.tipRadius = t.cornerRadius = radius;
  t.bodyDiameter = t.bodyDiameter2 = 2 * radius;
  SetToolText(t.feed, "600");
  SetToolText(t.speed, "18000");
  for (ToolText* f : {&t.toolNumber, &t.diameterOffset, &t.lengthOffset}) SetToolText(*f, "1");
  t.flutes = 2;
  t.metric = t.feedUnits = 1;
  t.feedMode = FEED_PER_MINUTE;
  return t;
}

// The NC file's name asked by the writer.
class SaveAs : public DocumentHooks {
 public:
  std::optional<std::string> ask_save_file(const FileDialogRequest&) override { return path; }
  std::string path;
};

// A fresh program folder under the temporary folder holding the example machines and
// the shipped settings (examples/), made the program's folder (g_szAppDir); removed
// when the program ends.
inline fs::path ProgramFolderWithExamples() {
  static std::vector<fs::path> folders;
  if (folders.empty())
    std::atexit([] {
      for (const fs::path& f : folders) {
        std::error_code ec;
        fs::remove_all(f, ec);
      }
    });
  const fs::path folder = fs::temp_directory_path() /
                          ("karatool-bench-" + std::to_string(::getpid()) + "-" + std::to_string(folders.size()));
  fs::create_directories(folder);
  const fs::path examples(KARATOOL_BENCH_EXAMPLES);
  for (const char* file : {"KaratoolPost.txt", "KaratoolCAM.INI"})
    fs::copy_file(examples / file, folder / file, fs::copy_options::overwrite_existing);
  fs::copy(examples / "Post Processors", folder / "Post Processors",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  g_szAppDir = folder.string() + "/";
  folders.push_back(folder);
  return folder;
}

}  // namespace benchwizard
