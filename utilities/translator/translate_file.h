// Translating whole files: in place (the command line of NcConvert) and into a new file
// (its dialog). The output is written to a temporary file next to the target and put in
// place by a rename only when every read and write succeeded; on any failure the
// target keeps its old content and the temporary file is removed.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

struct TranslationResult {
  bool ok = false;
  std::string message;  // the program's message for the failure; empty on success
  std::string detail;   // the system's reason, where there is one
};

// Called with the temporary file after the translation and before the rename.
using BeforeRenameHook = std::function<void(const std::filesystem::path& temporary)>;

// Translates the open NC file into the OXL file at target; the caller closes in.
TranslationResult TranslateOpenFile(std::FILE* in, const std::filesystem::path& target,
                                    const BeforeRenameHook& beforeRename = {});

// Translates the NC file at source into the OXL file at target (which may be the same
// file).
TranslationResult TranslateFile(const std::filesystem::path& source, const std::filesystem::path& target,
                                const BeforeRenameHook& beforeRename = {});

// Replaces the NC file at path by its translation.
TranslationResult TranslateFileInPlace(const std::string& path, const BeforeRenameHook& beforeRename = {});

// Opens an NC file for reading; null for an empty path, what is not a regular file (a
// folder, a named pipe, a device) or a file that does not open.
std::FILE* OpenNcFile(const std::filesystem::path& path);
