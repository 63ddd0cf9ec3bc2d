/*
 * Opens the program folder's help page in the desktop's viewer. The page is checked first, so a
 * missing page and a failed launch get different messages.
 */
#include "app/common/help_document.h"

#include <sys/stat.h>

#include "platform/ui/services.h"
#include "platform/win/launch.h"
#include "platform/win/message_box.h"
#include "platform/win/program_folder.h"

std::string with_path(std::string_view pattern, const std::string& path) {
  std::string text(pattern);
  // Only the first "%s" is replaced and no other percent sign is interpreted; a pattern without
  // one comes back unchanged.
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, path);
  return text;
}

namespace {

bool is_file(const std::string& path) {
  struct stat st {};
  // A folder of that name does not count.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool OpenHelpDocument(const HelpTexts& texts) {
  const std::string file = win::program_file(kHelpDocument);
  if (!is_file(file)) {
    ui::message_box(with_path(texts.missing, file), texts.caption, win::MB_ICONINFORMATION);
    return false;
  }
  std::string error;
  if (!win::launch_program_watched({std::string(kHelpViewer), file}, kHelpViewerWatchMs, &error)) {
    ui::message_box(with_path(texts.noViewer, error), texts.caption, win::MB_ICONWARNING);
    return false;
  }
  return true;
}
