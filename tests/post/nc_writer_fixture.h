// A program folder for the NC writer: machine list, configuration and macro files, a
// document with passes, and recorders for the save dialog, the created-files list,
// the message boxes and the program launcher.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/document_hooks.h"
#include "platform/win/launch.h"
#include "platform/win/message_box.h"
#include "post/machine_list.h"
#include "post/nc_writer.h"
#include "tests/post/nc_test_support.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/program_folder.h"

namespace nctest {

class WrittenFilesRecorder : public NcWriterHooks {
 public:
  void file_written(const std::string& path) override { paths.push_back(path); }
  std::vector<std::string> paths;
};

struct MessageRecord {
  std::string text;
  unsigned style;
};

// The example machine list and its "Post Processors" folder (examples/) copied into a
// program folder.
inline void CopyExampleMachines(const testsupport::ProgramFolder& folder) {
  namespace fs = std::filesystem;
  const fs::path examples = fs::path(KARATOOL_SOURCE_DIR) / "examples";
  fs::copy_file(examples / "KaratoolPost.txt", folder.file("KaratoolPost.txt"), fs::copy_options::overwrite_existing);
  fs::copy(examples / "Post Processors", folder.file("Post Processors"),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

class NcWriterTest : public PostStateTest {
 protected:
  void SetUp() override {
    PostStateTest::SetUp();
    std::filesystem::create_directories(PostFolder());
    previousHooks_ = SetDocumentHooks(&saveDialog);
    previousWriterHooks_ = SetNcWriterHooks(&written);
    previousBox_ = win::set_message_box_hook([this](std::string_view text, std::string_view, unsigned style) {
      messages.push_back({std::string(text), style});
      return win::default_answer(style);
    });
    win::set_launch_hook([this](const std::vector<std::string>& argv, std::string* error) {
      launches.push_back(argv);
      if (!launchSucceeds && error) *error = "refused by the test";
      return launchSucceeds;
    });
    doc.m_clearanceZ = 10;
    doc.m_stockRadius = 10;
  }
  void TearDown() override {
    win::set_launch_hook({});
    win::set_message_box_hook(previousBox_);
    SetNcWriterHooks(previousWriterHooks_);
    SetDocumentHooks(previousHooks_);
    PostStateTest::TearDown();
  }

  std::string PostFolder() const { return folder.file("Post Processors"); }
  std::string PostFile(const std::string& name) const { return PostFolder() + "/" + name; }

  // A machine row with its configuration (profile text) and macro text.
  void AddMachine(const std::string& description, const std::string& cfgName, const std::string& cfgText,
                  const std::string& macroName = {}, const std::string& macroText = {}) {
    testsupport::write_bytes(PostFile(cfgName), cfgText);
    if (!macroName.empty()) testsupport::write_bytes(PostFile(macroName), macroText);
    ASSERT_TRUE(AppendPostRow(description, cfgName));
  }
  // An executable file in the Post Processors folder.
  void AddProgram(const std::string& name, mode_t mode = 0755) {
    testsupport::write_bytes(PostFile(name), "#!/bin/sh\n");
    ::chmod(PostFile(name).c_str(), mode);
  }

  // A pass in record `slot` of the document, its points owned by the document.
  PostJob Pass(int slot, int type, const ToolRecord& tool, const std::vector<Pt>& pts,
               const std::string& name = "Pass") {
    MeshOperation& op = doc.m_meshOps[static_cast<std::size_t>(slot)];
    SetPass(op, type, name, tool, pts);
    doc.m_nMeshOps = std::max(doc.m_nMeshOps, slot);
    return PostJob{type, &op, op.points, {}};
  }
  static PostJob Macro(const std::string& section) { return PostJob{kPostJobMacro, nullptr, nullptr, section}; }

  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : messages) texts.push_back(m.text);
    return texts;
  }

  testsupport::ProgramFolder folder;
  CKaratoolDoc doc;
  testsupport::FileDialogRecorder saveDialog;
  WrittenFilesRecorder written;
  std::vector<MessageRecord> messages;
  std::vector<std::vector<std::string>> launches;
  bool launchSucceeds = true;

 private:
  DocumentHooks* previousHooks_ = nullptr;
  NcWriterHooks* previousWriterHooks_ = nullptr;
  win::MessageBoxHook previousBox_;
};

}  // namespace nctest
