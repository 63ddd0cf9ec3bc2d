// Runs one of our programs as a child process, with an environment of its own (the
// sanitizers' settings and PATH passed through), its standard output and error
// gathered, and a time limit after which it is killed.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace testsupport {

struct ProgramRun {
  int status = -1;     // the exit status; -1 when it did not end by itself
  std::string output;  // standard output and error, interleaved
};

inline ProgramRun run_program(std::string program, const std::vector<std::string>& args, std::vector<std::string> env,
                              std::chrono::seconds limit = std::chrono::seconds(120)) {
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.starts_with("ASAN_OPTIONS=") || entry.starts_with("UBSAN_OPTIONS=") ||
        entry.starts_with("LSAN_OPTIONS=") || entry.starts_with("PATH="))
      env.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> copies = args;
  std::vector<char*> argv = {program.data()};
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  TempDir dir;
  const std::string out = dir.file("output");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  ProgramRun run;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    run.output = "cannot start " + program;
    return run;
  }
  int status = 0;
  bool ended = false;
  for (auto until = std::chrono::steady_clock::now() + limit; !ended && std::chrono::steady_clock::now() < until;) {
    ended = ::waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  run.output = read_bytes(out);
  if (ended && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

}  // namespace testsupport
