/*
 * Passes the program's requests for message boxes, dialogs, event pumping and the wait cursor to
 * one installed backend, and supplies plain fallbacks when there is none. The backend pointer,
 * input guard, serial counter, wait depth and last used folders share one static object. A file
 * request first gets a starting folder from its kind, then loops through the backend's dialog
 * until a name is accepted, and finally leaves its folder behind for the next request of that
 * kind.
 */
#include "platform/ui/services.h"

#include <array>
#include <cstdio>
#include <filesystem>

#include "platform/ui/resources.h"
#include "platform/win/program_folder.h"

namespace ui {
namespace {

struct Services {
  Backend* backend = nullptr;
  InputGuard guard;
  std::uint64_t serial = 0;
  int wait = 0;
  // The folder each kind of file was last chosen in (by FileKind; empty: not yet).
  std::array<std::string, 4> kindFolders{};
};

Services& services() {
  // Built on first use, so a call made during static initialisation elsewhere still finds it
  // ready.
  static Services s;
  return s;
}

bool has_extension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  // The dot must come after the last slash and not directly behind it. In "/a/x.txt" the slash is
  // at 2 and the dot at 4, which counts; in "/a/.rc" the dot at 3 does not, nor does the one in
  // "/a.b/x". A name ending in a dot counts as having an extension.
  return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}

}  // namespace

Backend::~Backend() = default;

Backend* set_backend(Backend* b) {
  Backend* old = services().backend;
  services().backend = b;
  return old;
}

Backend* backend() { return services().backend; }

int message_box(std::string_view text, std::string_view caption, unsigned style) {
  if (Backend* b = backend()) return b->message_box(text, caption, style);
  std::string line;
  if (!caption.empty()) line.append(caption).append(": ");
  line.append(text).append("\n");
  std::fputs(line.c_str(), stderr);
  return win::default_answer(style);
}

// Reads pairs of name and patterns: "Text|*.txt; *.log|All|*.*" gives Text with two patterns and
// All with one.
std::vector<FileFilter> parse_filter(std::string_view filter) {
  std::vector<FileFilter> out;
  while (!filter.empty()) {
    const std::size_t bar = filter.find('|');
    // An empty name, or a last name with no bar after it, ends the parsing; the pairs read so far
    // are kept.
    if (bar == 0 || bar == std::string_view::npos) break;
    FileFilter f{std::string(filter.substr(0, bar)), {}};
    filter.remove_prefix(bar + 1);
    std::size_t end = filter.find('|');
    std::string_view patterns = filter.substr(0, end);
    filter.remove_prefix(end == std::string_view::npos ? filter.size() : end + 1);
    while (!patterns.empty()) {
      const std::size_t semi = patterns.find(';');
      std::string_view p = patterns.substr(0, semi);
      while (!p.empty() && p.front() == ' ') p.remove_prefix(1);
      while (!p.empty() && p.back() == ' ') p.remove_suffix(1);
      if (!p.empty()) f.patterns.emplace_back(p);
      patterns.remove_prefix(semi == std::string_view::npos ? patterns.size() : semi + 1);
    }
    out.push_back(std::move(f));
  }
  return out;
}

std::string file_kind_folder(win::FileKind kind) {
  const std::string& kept = services().kindFolders[static_cast<std::size_t>(kind)];
  std::error_code ec;
  // Checked at each call because the folder may have been removed since. The error code form keeps
  // a failed check from throwing; it just leads to the documents folder.
  if (!kept.empty() && std::filesystem::is_directory(kept, ec)) return kept;
  return win::documents_folder();
}

void forget_file_folders() { services().kindFolders = {}; }

namespace {

std::optional<std::string> remember_folder(win::FileKind kind, std::optional<std::string> chosen) {
  if (chosen && kind != win::FileKind::other) {
    std::error_code ec;
    // Made absolute so that a later change of the working directory does not move the remembered
    // folder. If that fails, the earlier folder stays.
    const std::filesystem::path folder = std::filesystem::absolute(*chosen, ec).parent_path();
    if (!ec) services().kindFolders[static_cast<std::size_t>(kind)] = folder.string();
  }
  return chosen;
}

// The dialog shown until a name is taken: the default extension added, the overwrite
// question asked.
std::optional<std::string> ask_file(Backend& b, FileDialogRequest r) {
  const StandardTexts& texts = standard_texts();
  if (r.title.empty()) r.title = std::string(r.save ? texts.save_title : texts.open_title);
  for (;;) {
    std::optional<std::string> chosen = b.choose_file(r);
    if (!chosen || chosen->empty()) return std::nullopt;
    std::string path = *chosen;
    // Added before the existence check, so the overwrite question concerns the file that will be
    // written: "report" with "txt" is looked up as "report.txt".
    if (!r.default_ext.empty() && !has_extension(path)) path += "." + r.default_ext;
    std::error_code ec;
    if (!r.save || !r.overwrite_prompt || !std::filesystem::exists(path, ec)) return path;
    std::string question(texts.overwrite);
    // Only the first "%s" is replaced, as plain text, so percent signs in the path do no harm.
    if (const std::size_t at = question.find("%s"); at != std::string::npos) question.replace(at, 2, path);
    if (message_box(question, r.title, win::MB_YESNO | win::MB_ICONWARNING) == win::IDYES) return path;
    // After a No the dialog comes back with the refused name, extension included, as its
    // suggestion.
    r.file_name = path;
  }
}

}  // namespace

std::optional<std::string> choose_file(const FileDialogRequest& request) {
  Backend* b = backend();
  if (!b) return std::nullopt;
  FileDialogRequest r = request;
  // A folder given by the caller wins over the remembered one.
  if (r.folder.empty() && r.kind != win::FileKind::other) r.folder = file_kind_folder(r.kind);
  return remember_folder(r.kind, ask_file(*b, std::move(r)));
}

std::optional<PrintDialogResult> choose_printer(const PrintDialogRequest& request) {
  Backend* b = backend();
  return b ? b->choose_printer(request) : std::nullopt;
}

void pump() {
  if (Backend* b = backend()) b->pump();
}

std::optional<LockKeys> lock_keys() {
  Backend* b = backend();
  return b ? b->lock_keys() : std::nullopt;
}

WaitCursor::WaitCursor() {
  // Objects may nest: the backend hears true when the count leaves 0 and false when it returns
  // there, so an inner one ending does not clear the cursor early.
  if (services().wait++ == 0)
    if (Backend* b = backend()) b->wait_cursor(true);
}

WaitCursor::~WaitCursor() {
  if (--services().wait == 0)
    if (Backend* b = backend()) b->wait_cursor(false);
}

InputGuard set_input_guard(InputGuard guard) {
  InputGuard old = std::move(services().guard);
  services().guard = std::move(guard);
  return old;
}

bool input_allowed(const Window* window, std::uint64_t serial) {
  const InputGuard& g = services().guard;
  // Without a guard everything is allowed.
  return !g || g(window, serial);
}

// The first number is 1, which keeps 0 free for unknown.
std::uint64_t next_serial() { return ++services().serial; }

}  // namespace ui
