// Document hooks that answer every file dialog, open or save, with `answer` (none: the
// dialog was dismissed) and keep the requests in order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/document_hooks.h"

namespace testsupport {

class FileDialogRecorder : public DocumentHooks {
 public:
  std::optional<std::string> ask_open_file(const FileDialogRequest& request) override { return ask(request); }
  std::optional<std::string> ask_save_file(const FileDialogRequest& request) override { return ask(request); }

  std::optional<std::string> answer;
  std::vector<FileDialogRequest> requests;

 private:
  std::optional<std::string> ask(const FileDialogRequest& request) {
    requests.push_back(request);
    return answer;
  }
};

}  // namespace testsupport
