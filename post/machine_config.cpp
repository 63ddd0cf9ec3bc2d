#include "post/machine_config.h"

#include "model/document.h"
#include "platform/win/numbers.h"
#include "platform/win/profile.h"
#include "platform/win/program_folder.h"

#include <vector>

namespace {

constexpr std::string_view kTrapKey = "TrapShortXYMoves";
constexpr std::string_view kSizeKey = "SizeShortXYMoves";

// A text key is read whole; the axis keys as at most `max` characters.
std::string read(const std::string& path, std::string_view section, std::string_view key, std::string_view def,
                 std::size_t max = std::string::npos - 1) {
  return win::profile_get_string(path, section, key, def, max + 1);
}

// Whether the value written for a key reads back as it was written.
bool reads_back_whole(std::string_view key, const std::string& value) {
  for (std::size_t i = 0; i < kMachineAxes; ++i) {
    if (key == kAxisKeys[i]) return value.size() <= kAxisLetterMax;
    if (key == kAxisMultiplierKeys[i])
      return value.size() <= kAxisMultiplierMax ||
             win::parse_double(value.substr(0, kAxisMultiplierMax)) == win::parse_double(value);
  }
  return value.size() <= kConfigTextMax;
}

std::string flag(std::string_view text) { return win::parse_int(text) != 0 ? "1" : "0"; }

std::string number(std::string_view text) { return win::format("%.4f", win::parse_double(text)); }

// True when the file has the key (with any value, even an empty one).
bool has_key(const std::string& path, std::string_view section, std::string_view key) {
  // Two different defaults: a key that is present gives the same text for both.
  return win::profile_get_string(path, section, key, "\x01", 2) != "\x01" ||
         win::profile_get_string(path, section, key, "\x02", 2) != "\x02";
}

}  // namespace

std::string PostFolderPath() { return win::program_file(std::string(kPostFolder) + "/"); }

MachineConfig ReadMachineConfig(const std::string& path) {
  MachineConfig c;
  c.extension = read(path, "FILENAME", "Extension", "");
  c.macroFile = read(path, "MACRO", "Filename", "");
  c.delimiter = read(path, "PARAMETERS", "Delimiter", "");
  c.useBlockNumbers = read(path, "PARAMETERS", "UseBlockNumbers", "0");
  c.useCoolant = read(path, "PARAMETERS", "UseCoolant", "0");
  c.coreMillFeedrate = read(path, "PARAMETERS", "CoreMillFeedrate", "10");
  c.coreCavityDepth = read(path, "PARAMETERS", "CoreCavityDepth", "2.54");
  c.trapShortXYMoves = read(path, "PARAMETERS", kTrapKey, "0");
  c.sizeShortXYMoves = read(path, "PARAMETERS", kSizeKey, "1.0");
  c.secondaryFile = read(path, "SECONDARY", "Filename", "");
  for (int axis = 0; axis < kMachineAxes; ++axis) {
    const auto i = static_cast<std::size_t>(axis);
    c.axisLetters[i] = read(path, "AXIS", kAxisKeys[i], kAxisKeys[i], kAxisLetterMax);
    c.axisMultipliers[i] = read(path, "AXIS", kAxisMultiplierKeys[i], "1.0", kAxisMultiplierMax);
  }
  return c;
}

bool WriteMachineConfig(const std::string& path, const MachineConfig& c, const std::string& source,
                        std::string* error) {
  std::vector<win::ProfileEntry> entries;
  auto put = [&](std::string_view section, std::string_view key, std::string value) {
    entries.push_back({std::string(section), std::string(key), std::move(value)});
  };
  put("FILENAME", "Extension", c.extension);
  put("MACRO", "Filename", c.macroFile);
  put("PARAMETERS", "Delimiter", c.delimiter);
  put("PARAMETERS", "UseBlockNumbers", flag(c.useBlockNumbers));
  put("PARAMETERS", "UseCoolant", flag(c.useCoolant));
  put("PARAMETERS", "CoreMillFeedrate", number(c.coreMillFeedrate));
  put("PARAMETERS", "CoreCavityDepth", number(c.coreCavityDepth));
  put("SECONDARY", "Filename", c.secondaryFile);
  for (int axis = 0; axis < kMachineAxes; ++axis) {
    const auto i = static_cast<std::size_t>(axis);
    put("AXIS", kAxisKeys[i], c.axisLetters[i]);
    put("AXIS", kAxisMultiplierKeys[i], number(c.axisMultipliers[i]));
  }
  // The short-move keys are not shown in the dialog: a file that has them keeps them;
  // a new file takes them from the configuration it was made from.
  const bool targetHasKeys = has_key(path, "PARAMETERS", kTrapKey) || has_key(path, "PARAMETERS", kSizeKey);
  if (!source.empty() && source != path && !targetHasKeys) {
    for (std::string_view key : {kTrapKey, kSizeKey}) {
      if (has_key(source, "PARAMETERS", key)) put("PARAMETERS", key, read(source, "PARAMETERS", key, ""));
    }
  }
  for (const win::ProfileEntry& e : entries) {
    if (reads_back_whole(e.key, e.value)) continue;
    if (error)
      *error = win::format(std::string(PostTextOf(kConfigTextTooLong)).c_str(), e.key.c_str(), e.section.c_str());
    return false;
  }
  return win::profile_write_strings(path, entries, error);
}

std::string DecodeDelimiter(std::string_view text, bool codes) {
  // A lone digit between the words would run into their numbers ("G211G901"), so the
  // plug-in reads the three codes too when they are the whole text.
  if (!codes && !(text == "0" || text == "1" || text == "2")) return std::string(text);
  if (text.empty()) return {};
  switch (text.front()) {
    case '0':
      return "";
    case '1':
      return " ";
    case '2':
      return "\t";
    default:
      return std::string(text);
  }
}
