#include "utilities/translator/translate_file.h"

#include "platform/win/text_file.h"
#include "utilities/translator/nc_to_oxl.h"
#include "utilities/translator/translator_texts.h"

#include <cstdio>

namespace {

TranslationResult failure(std::string message) { return {false, std::move(message)}; }

}  // namespace

TranslationResult TranslateFile(const std::filesystem::path& source, const std::filesystem::path& target,
                                const BeforeRenameHook& beforeRename) {
  if (source.empty() || target.empty()) return failure(std::string(kTextNoFileName));
  std::error_code ec;
  if (std::filesystem::is_directory(source, ec)) return failure(std::string(kTextCannotRead));
  std::FILE* in = std::fopen(source.c_str(), "rb");
  if (!in) return failure(std::string(kTextCannotRead));
  win::AtomicFile out(target);
  if (!out.open()) {
    std::fclose(in);
    return failure(std::string(kTextCannotWrite) + " " + out.error());
  }
  std::string error;
  const bool translated = TranslateNcToOxl(in, out.file(), &error);
  std::fclose(in);
  if (!translated) return failure(error);  // the writer's destructor removes the temporary file
  if (beforeRename) beforeRename(out.temporary());
  if (!out.commit()) return failure(std::string(kTextWriteFailed) + " " + out.error());
  return {true, {}};
}

TranslationResult TranslateFileInPlace(const std::string& path, const BeforeRenameHook& beforeRename) {
  return TranslateFile(path, path, beforeRename);
}
