// A later start of a program against a running copy, played in one test: the later
// copy's start() runs on a thread of its own (it waits for the running copy's answer)
// while the test takes the running copy's requests, as its event loop would.
#pragma once

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "platform/win/single_instance.h"

namespace testsupport {

struct LaterStart {
  win::SingleInstance::Role role;
  std::vector<std::vector<std::string>> requests;  // what the running copy took
};

inline LaterStart start_later_copy(win::SingleInstance& running, win::SingleInstance& later,
                                   const std::vector<std::string>& args) {
  auto role = std::async(std::launch::async, [&] { return later.start(args); });
  LaterStart s{};
  while (role.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
    for (auto& r : running.take_requests()) s.requests.push_back(std::move(r));
  s.role = role.get();
  return s;
}

}  // namespace testsupport
