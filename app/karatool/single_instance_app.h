// CSingleInstanceApp: the guard that lets one copy of the desktop program run
// (win::SingleInstance under the program's name). RegisterSingleInstance runs first
// thing at start, before the window toolkit and the application object (CKaratoolApp)
// exist: a later copy hands its arguments (the model to open) to the running copy,
// which raises its window and opens the model, and ends without a window of its own.
// A later copy finds the running one by the guard's socket (Guard().socket_path()),
// not by a window class.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/win/single_instance.h"

namespace karatool {

class CSingleInstanceApp {
 public:
  // folder: where the guard's lock and socket live; empty: the user's runtime folder.
  explicit CSingleInstanceApp(std::string program, std::string folder = {})
      : guard_(std::move(program), std::move(folder)) {}

  // True when this copy is to run: it holds the guard, or no guard could be had
  // (Alone(); Error() says why). False when another copy runs: it took args
  // (HandedOver()) or did not (Error() says why); this copy ends.
  bool RegisterSingleInstance(const std::vector<std::string>& args) {
    return guard_.start(args) != win::SingleInstance::Role::Second;
  }
  bool HandedOver() const { return guard_.handed_over(); }
  bool Alone() const { return guard_.role() == win::SingleInstance::Role::Alone; }
  const std::string& Error() const { return guard_.error(); }

  // The running copy watches the guard's socket and takes the later copies' requests.
  win::SingleInstance& Guard() { return guard_; }

 private:
  win::SingleInstance guard_;
};

}  // namespace karatool
