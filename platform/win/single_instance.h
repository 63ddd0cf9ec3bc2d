// One running copy of a program per user. The first copy holds a lock file in the
// user's runtime folder and listens on a local socket beside it; a later copy finds
// the lock taken, hands its arguments (the file to open) to the first copy through
// the socket and ends. The first copy accepts only peers of its own user.
//
//   win::SingleInstance guard("karatool");
//   if (guard.start(args) == win::SingleInstance::Role::Second) return 0;
//   ... watch guard.listen_fd() and call guard.take_requests() when it is readable;
//       raise the main window for each request and open the file it names ...
//
// The guard knows no toolkit: the program raises its own window.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace win {

class SingleInstance {
 public:
  enum class Role {
    First,   // this copy runs; later copies will call it
    Second,  // another copy runs and was handed the arguments: end now
    Alone,   // no lock could be had (no private runtime folder): run unguarded
  };

  // folder: where the lock and the socket live; empty: win::runtime_folder(program).
  explicit SingleInstance(std::string program, std::string folder = {});
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Takes the lock, or hands args to the copy that holds it. A relative path among
  // the args is made absolute first (the first copy runs in another folder). A hand-
  // over that is not answered within five seconds fails (Second, handed_over()
  // false); when the copy that held the lock ends meanwhile, this copy takes the lock
  // and runs (First).
  Role start(const std::vector<std::string>& args);
  Role role() const { return role_; }
  // Why the guard runs Alone, or why a hand-over failed.
  const std::string& error() const { return error_; }
  // Second copy: whether the first copy's socket took the arguments.
  bool handed_over() const { return handed_; }

  // First copy: the listening socket (to watch for readability), -1 otherwise.
  int listen_fd() const { return listen_; }
  // First copy: the argument lists of later copies waiting now (at most 64; more
  // wait for the next call). The peers are read together and get a quarter of a
  // second in all to send their whole requests, so this never blocks for long, however
  // many peers stay silent. Each request taken is answered, so that its copy knows it
  // was handed over. Peers of another user, slow peers and malformed requests are
  // dropped: a request is the magic and at most ten arguments, each a switch or an
  // absolute path, UTF-8 without control characters, shorter than PATH_MAX.
  std::vector<std::vector<std::string>> take_requests();

  // The paths of the lock and the socket.
  const std::string& lock_path() const { return lock_path_; }
  const std::string& socket_path() const { return socket_path_; }

 private:
  bool hand_over(const std::vector<std::string>& args);
  // Sends one request on a connected socket and waits for its answer.
  bool send_request(int fd, const std::string& message, std::chrono::steady_clock::time_point deadline);
  // The arguments of a whole request as a peer sent it, when it is well formed.
  static std::optional<std::vector<std::string>> parse_request(const std::string& data);

  std::string program_;
  std::string folder_;
  std::string lock_path_, socket_path_;
  std::string error_;
  Role role_ = Role::Alone;
  int lock_ = -1;
  int listen_ = -1;
  bool handed_ = false;
};

}  // namespace win
