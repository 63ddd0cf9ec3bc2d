// The user's own folders: the runtime folder (locks and sockets of running programs)
// and the configuration folder (settings that belong to the user, not to the
// program folder).
#pragma once

#include <string>
#include <string_view>

namespace win {

// $XDG_RUNTIME_DIR when it is an absolute path to a folder owned by this user that
// nobody else may enter; otherwise /tmp/<program>-<uid>, created with mode 0700 and
// accepted only when it is a real folder owned by this user and closed to others.
// Empty (with a reason in *error) when no such folder can be had. Ends without a
// separator.
std::string runtime_folder(std::string_view program, std::string* error = nullptr);

// $XDG_CONFIG_HOME/<program> when XDG_CONFIG_HOME is an absolute path, else
// $HOME/.config/<program>. The folder is created (mode 0700) when missing; empty when
// neither variable gives a place. Ends without a separator.
std::string config_folder(std::string_view program);

// True when path is a folder (not a link) owned by this user with no rights for the
// group or others.
bool is_private_folder(const std::string& path);

}  // namespace win
