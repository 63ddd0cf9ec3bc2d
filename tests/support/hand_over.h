// A later start of a program against a running copy, played in one test: the later
// copy's start() runs on a thread of its own (it waits for the running copy's answer)
// while the test takes the running copy's requests, as its event loop would.
#pragma once

#include <chrono>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/single_instance.h"

namespace testsupport {

struct LaterStart {
  win::SingleInstance::Role role;
  std::vector<std::vector<std::string>> requests;  // what the running copy took
};

// Runs `start`, a later copy's start, on a thread of its own while taking the running
// copy's requests: what start returned and what the running copy took.
template <class Start>
auto run_later_start(win::SingleInstance& running, Start start) {
  auto result = std::async(std::launch::async, std::move(start));
  std::vector<std::vector<std::string>> requests;
  while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
    for (auto& r : running.take_requests()) requests.push_back(std::move(r));
  return std::pair{result.get(), std::move(requests)};
}

inline LaterStart start_later_copy(win::SingleInstance& running, win::SingleInstance& later,
                                   const std::vector<std::string>& args) {
  auto [role, requests] = run_later_start(running, [&] { return later.start(args); });
  return {role, std::move(requests)};
}

}  // namespace testsupport
