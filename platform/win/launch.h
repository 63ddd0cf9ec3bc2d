// Starting another program (the follow-on program of a machine, the text editor, the
// help viewer). The program and its arguments are an argument list, never a shell
// command line, so no file name or setting can add a command. The program runs
// detached and is not waited for.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace win {

// argv[0] is the program: a path, or a name looked up on PATH. Returns true when the
// program was started; false (with a reason in *error) when it could not be.
bool launch_program(const std::vector<std::string>& argv, std::string* error = nullptr);
// The same, and the program is watched for `watch_ms` milliseconds: when it ends
// within them with a non-zero status (an opener that found no program for the file)
// that is a failure too. A program still running then, or ended with status 0, has
// started. The caller waits at most that long.
bool launch_program_watched(const std::vector<std::string>& argv, int watch_ms, std::string* error = nullptr);

// Tests replace the launcher to see what would be started. An empty function
// restores the real one.
using LaunchHook = std::function<bool(const std::vector<std::string>& argv, std::string* error)>;
void set_launch_hook(LaunchHook hook);

}  // namespace win
