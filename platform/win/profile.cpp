/*
 * Looks up and replaces key=value lines grouped under [section] headers. Reads and writes both
 * classify lines with parse_line, so they agree on what a section or key is. A lookup scans the
 * file and cleans and cuts the value it finds, or falls back to the default. A write loads the
 * whole text, sets the byte-order mark aside, passes the text through with_entry once per entry in
 * memory, and then puts mark and text in place through one AtomicFile commit. No state is kept
 * between calls, so each one reads the file again.
 */
#include "platform/win/profile.h"

#include "platform/win/text_file.h"

#include <optional>
#include <vector>

namespace win {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// Folds ASCII letters only; bytes of other characters, such as UTF-8 sequences, must match
// exactly.
bool equal_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// A line's meaning for the profile reader.
struct Parsed {
  enum Kind { Other, Section, Key } kind = Other;
  std::string_view name;       // section or key name, trimmed
  std::size_t valueStart = 0;  // offset of the text after '=' in the line
};

// The name is a view into the given line, so the line must outlive the result. Blank lines,
// comments and lines without '=' stay Other.
Parsed parse_line(std::string_view line) {
  Parsed p;
  std::string_view t = trim(line);
  if (t.empty() || t.front() == ';') return p;
  if (t.front() == '[') {
    std::size_t close = t.find(']');
    p.kind = Parsed::Section;
    // Without a closing bracket the rest of the line is the name, so "[ Tools" still opens section
    // "Tools".
    p.name = trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return p;
  }
  // Searched in the untrimmed line, because valueStart must be an offset into the line the caller
  // holds.
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return p;
  p.kind = Parsed::Key;
  p.name = trim(line.substr(0, eq));
  p.valueStart = eq + 1;
  return p;
}

std::string_view clean_value(std::string_view v) {
  v = trim(v);
  // At least two characters are required so that a lone quote stays as text. Blanks inside the
  // quotes survive, as trimming comes first and is not repeated.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  return v;
}

// bufferSize counts a terminator: size 4 leaves 3 bytes of "abcdef", "abc". The cut is by bytes
// and does not look at character boundaries.
std::string cut(std::string_view v, std::size_t bufferSize) {
  if (bufferSize == 0) return std::string();
  if (v.size() > bufferSize - 1) v = v.substr(0, bufferSize - 1);
  return std::string(v);
}

// Line breaks cannot be stored in a profile value; they would start a new line.
std::string one_line(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

// A UTF-8 byte-order mark some editors put before the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The text of a profile file without its byte-order mark; the mark goes into *mark.
std::string_view body_of(std::string_view text, std::string_view* mark = nullptr) {
  const bool has = text.substr(0, kByteOrderMark.size()) == kByteOrderMark;
  if (mark) *mark = has ? kByteOrderMark : std::string_view();
  return has ? text.substr(kByteOrderMark.size()) : text;
}

// The profile file's text for a write: empty for a missing file; nothing (the reason
// in *error) for a file that exists but cannot be read, which must not be replaced.
std::optional<std::string> text_to_update(const std::string& file, std::string* error) {
  std::string text, reason;
  switch (read_regular_file(file, text, &reason)) {
    case FileRead::ok:
      return text;
    case FileRead::missing:
      return std::string();
    case FileRead::failed:
      break;
  }
  if (error) *error = "cannot read the file: " + reason;
  return std::nullopt;
}

// One key written into a profile text held in memory (without its byte-order mark).
std::string with_entry(std::string_view text, std::string_view section, std::string_view key, std::string_view value) {
  std::vector<TextLine> lines = split_lines(text);

  // New lines take the first line ending found in the text, so the file keeps its style; CR LF
  // serves when there is none.
  std::string_view eol = kCrLf;
  for (const TextLine& l : lines)
    if (!l.end.empty()) {
      eol = l.end;
      break;
    }
  const std::string newValue = one_line(value);

  std::optional<std::size_t> sectionLine, keyLine;
  std::size_t lastEntry = 0;  // last key line of the section, or its header
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Parsed p = parse_line(lines[i].text);
    if (p.kind == Parsed::Section) {
      // Only the first section of that name is searched, as in profile_get_string; otherwise a
      // write could change a key that reads never reach.
      if (sectionLine) break;
      if (equal_nocase(p.name, section)) sectionLine = lastEntry = i;
    } else if (sectionLine && p.kind != Parsed::Other) {
      // Blank and comment lines do not move this mark, so a new key goes straight after the last
      // key. Adding y to "[A]", "x=1", "", "[B]" puts it after "x=1", before the blank line.
      lastEntry = i;
      if (p.kind == Parsed::Key && equal_nocase(p.name, key)) {
        keyLine = i;
        break;
      }
    }
  }

  std::string out;
  out.reserve(text.size() + key.size() + newValue.size() + section.size() + 16);
  auto append_line = [&](std::size_t i) {
    out.append(lines[i].text);
    // A missing line end is filled in only between lines; the last line keeps its lack of one
    // unless something is added after it.
    out.append(lines[i].end.empty() && i + 1 < lines.size() ? eol : lines[i].end);
  };
  const std::string entry = std::string(key) + "=" + newValue;

  if (keyLine) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i == *keyLine) {
        // parse_line found a '=' here, so eq is valid. Everything up to it is kept, with the key's
        // spelling and spacing; old quotes around the value are not.
        std::size_t eq = lines[i].text.find('=');
        out.append(lines[i].text.substr(0, eq + 1));
        out.append(newValue);
        out.append(lines[i].end);
      } else {
        append_line(i);
      }
    }
  } else if (sectionLine) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      append_line(i);
      if (i == lastEntry) {
        // The line before the new entry may be the last of the text and lack an end; without this
        // the entry would be glued to it.
        if (lines[i].end.empty()) out.append(eol);
        out.append(entry);
        out.append(eol);
      }
    }
  } else {
    for (std::size_t i = 0; i < lines.size(); ++i) append_line(i);
    if (!lines.empty() && lines.back().end.empty()) out.append(eol);
    out.append("[").append(section).append("]").append(eol);
    out.append(entry).append(eol);
  }
  return out;
}

}  // namespace

std::string profile_get_string(const std::string& file, std::string_view section, std::string_view key,
                               std::string_view def, std::size_t bufferSize) {
  std::string text;
  if (read_regular_file(file, text) == FileRead::ok) {
    bool inSection = false, seenSection = false;
    for (const TextLine& l : split_lines(body_of(text))) {
      Parsed p = parse_line(l.text);
      if (p.kind == Parsed::Section) {
        if (inSection) break;  // only the first section of that name is searched
        inSection = !seenSection && equal_nocase(p.name, section);
        seenSection = seenSection || inSection;
      } else if (p.kind == Parsed::Key && inSection && equal_nocase(p.name, key)) {
        return cut(clean_value(l.text.substr(p.valueStart)), bufferSize);
      }
    }
  }
  // Only trailing blanks are dropped from the default; leading blanks and quotes stay, unlike in a
  // value read from the file.
  std::string_view d = def;
  while (!d.empty() && is_blank(d.back())) d.remove_suffix(1);
  return cut(d, bufferSize);
}

bool profile_file_readable(const std::string& file, std::string* error) {
  return text_to_update(file, error).has_value();
}

bool profile_write_strings(const std::string& file, const std::vector<ProfileEntry>& entries, std::string* error) {
  const std::optional<std::string> old = text_to_update(file, error);
  if (!old) return false;
  std::string_view mark;
  std::string text(body_of(*old, &mark));
  // Each entry works on the result of the one before, so a new section made by one is found by the
  // next, and the last of two entries for the same key wins.
  for (const ProfileEntry& e : entries) text = with_entry(text, e.section, e.key, e.value);

  AtomicFile f(file);
  // The mark must come first in the file. The chain stops at the first failing step, so commit is
  // reached only after both writes succeeded.
  if (!f.open() || !f.write(mark) || !f.write(text) || !f.commit()) {
    if (error) *error = f.error();
    return false;
  }
  return true;
}

bool profile_write_string(const std::string& file, std::string_view section, std::string_view key,
                          std::string_view value, std::string* error) {
  return profile_write_strings(file, {{std::string(section), std::string(key), std::string(value)}}, error);
}

}  // namespace win
