// Translating whole files: in place (the command line of NcConvert) and into a new file
// (its dialog). The output is written to a temporary file next to the target and put in
// place by a rename only when every read and write succeeded; on any failure the
// target keeps its old content and the temporary file is removed.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

struct TranslationResult {
  bool ok = false;
  std::string message;  // why it failed; empty on success
};

// Called with the temporary file after the translation and before the rename.
using BeforeRenameHook = std::function<void(const std::filesystem::path& temporary)>;

// Translates the NC file at source into the OXL file at target (which may be the same
// file).
TranslationResult TranslateFile(const std::filesystem::path& source, const std::filesystem::path& target,
                                const BeforeRenameHook& beforeRename = {});

// Replaces the NC file at path by its translation.
TranslationResult TranslateFileInPlace(const std::string& path, const BeforeRenameHook& beforeRename = {});
