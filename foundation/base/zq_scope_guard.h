// Runs an action when the scope ends, on every way out, unless dismissed:
// the one place a function's rollback or clean-up is written.
//
//   ZQ_Scope_Guard close_file([&] { ::close(descriptor); });
#pragma once

#include <utility>

template <class Action>
class ZQ_Scope_Guard {
 public:
  explicit ZQ_Scope_Guard(Action action) : action_(std::move(action)) {}
  ~ZQ_Scope_Guard() {
    if (armed_) action_();
  }
  ZQ_Scope_Guard(const ZQ_Scope_Guard &) = delete;
  ZQ_Scope_Guard &operator=(const ZQ_Scope_Guard &) = delete;

  // The action will not run.
  void dismiss() { armed_ = false; }

 private:
  Action action_;
  bool armed_ = true;
};
