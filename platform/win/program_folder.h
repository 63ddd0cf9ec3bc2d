// The program folder: the prefix of every data file the programs read or write
// ("KaratoolCAM.INI", "Karatool.tdb", "Post Processors/", ...). It always ends with
// a separator.
#pragma once

#include <string>
#include <string_view>

// The program folder of this process (in the plug-in: the plug-in's folder).
extern std::string g_szAppDir;

namespace win {

inline constexpr char kPathSeparator = '/';

// The folder of the running executable, with a trailing separator.
std::string executable_folder();

// Sets g_szAppDir: $KARATOOL_HOME when set (a separator is added when missing),
// otherwise the executable's folder. Returns the folder.
const std::string& init_program_folder();

// g_szAppDir followed by a name.
std::string program_file(std::string_view name);

// The user's documents folder: XDG_DOCUMENTS_DIR of the user's "user-dirs.dirs",
// else "$HOME/Documents", else $HOME, when it exists; empty when none does.
std::string documents_folder();

// A folder with exactly one trailing separator.
std::string with_trailing_separator(std::string folder);

}  // namespace win
