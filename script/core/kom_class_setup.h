// One-time class set-ups of the scripting library: each class's set-up
// entry runs its work once, when called with mode 1 (the library start-up
// function) or lazily on first use, and never again.
#pragma once

#include <cstdint>
#include <mutex>

// Runs `work` under `flag` when `mode` is 1 and the flag is still clear.
void KOM_class_setup_once(uint32_t mode, std::once_flag &flag, void (*work)());
// How many class set-ups have run in this process.
uint32_t KOM_class_setups_performed();

// The set-up of a class whose only one-time work is to mark itself set up.
template <class T>
void KOM_mark_class_set_up(uint32_t mode) {
  static std::once_flag flag;
  KOM_class_setup_once(mode, flag, nullptr);
}
