// Jobcast's document: the ordered list of paths an output sends. Opening a path
// makes it the only entry (the file itself is not read); the document is never saved.
#pragma once

#include <string>
#include <vector>

namespace jobcast {

class CJobcastDoc {
 public:
  void OnNewDocument() { m_paths.clear(); }
  // False for an empty path: there is nothing to open.
  bool OnOpenDocument(const std::string& path) {
    if (path.empty()) return false;
    m_paths.assign(1, path);
    return true;
  }

  std::vector<std::string> m_paths;
};

}  // namespace jobcast
