/*
 * Carries a translation from paths down to an open stream: the in-place call passes its one path
 * as both source and target, the path call opens and closes the source, and the stream call runs
 * the translator and commits its output. The first step that fails ends the work and puts its
 * message in the result. The target is replaced only by the commit at the end.
 */
#include "utilities/translator/translate_file.h"

#include "platform/win/text_file.h"
#include "utilities/translator/nc_to_oxl.h"
#include "utilities/translator/translator_texts.h"

namespace {

TranslationResult failure(std::string_view message, std::string detail = {}) {
  return {false, std::string(message), std::move(detail)};
}

}  // namespace

std::FILE* OpenNcFile(const std::filesystem::path& path) {
  // Only a regular file: a folder cannot be read, and a pipe or a device might never end.
  std::error_code ec;
  // With ec, a path that does not exist gives false instead of an exception.
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return nullptr;
  return std::fopen(path.c_str(), "rb");
}

TranslationResult TranslateOpenFile(std::FILE* in, const std::filesystem::path& target,
                                    const BeforeRenameHook& beforeRename) {
  win::AtomicFile out(target);
  if (!out.open()) return failure(kTextCannotWrite, out.error());
  std::string error;
  // On failure the writer's destructor removes the temporary file.
  if (!TranslateNcToOxl(in, out.file(), &error)) return failure(error);
  // The hook is empty by default, and calling an empty std::function throws.
  if (beforeRename) beforeRename(out.temporary());
  if (!out.commit()) return failure(kTextWriteFailed, out.error());
  return {true, {}, {}};
}

TranslationResult TranslateFile(const std::filesystem::path& source, const std::filesystem::path& target,
                                const BeforeRenameHook& beforeRename) {
  if (source.empty() || target.empty()) return failure(kTextNoFileName);
  std::FILE* in = OpenNcFile(source);
  if (!in) return failure(kTextCannotRead);
  TranslationResult result = TranslateOpenFile(in, target, beforeRename);
  std::fclose(in);
  return result;
}

TranslationResult TranslateFileInPlace(const std::string& path, const BeforeRenameHook& beforeRename) {
  return TranslateFile(path, path, beforeRename);
}
