// What an open or save file dialog is asked to show: one request type for the core's
// hooks and the window layer.
#pragma once

#include <string>

namespace win {

// Kinds of files whose dialogs each remember their own folder (the one a file of the
// kind was last chosen in, at first the user's documents); `other` dialogs open where
// they are told.
enum class FileKind { other, model, drawing, nc };

struct FileDialogRequest {
  bool save = false;
  // Pairs of name and patterns, each part ended by '|', the list by "||":
  // "STL File (*.stl)|*.stl||"; patterns separated by ';'.
  std::string filter{};
  // Added (after a '.') to a chosen name that has no extension.
  std::string default_ext{};
  std::string folder{};     // starting folder; empty: the current one
  std::string file_name{};  // proposed name
  std::string title{};      // empty: the standard open or save title
  // Save: ask before replacing an existing file.
  bool overwrite_prompt = false;
  // Without a starting folder, a dialog of a kind opens in the kind's folder.
  FileKind kind = FileKind::other;
};

}  // namespace win
