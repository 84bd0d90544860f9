// Small helpers shared by the test programs.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Holds the creator's reference of an object and releases it at scope end.
template <class T>
struct Held {
  T *p;
  explicit Held(T *object) : p(object) {}
  ~Held() {
    if (p) p->KOF_release();
  }
  Held(Held &&other) noexcept : p(other.p) { other.p = nullptr; }
  Held(const Held &) = delete;
  Held &operator=(const Held &) = delete;
  T *operator->() const { return p; }
  operator T *() const { return p; }
};

// What a block writes on standard output / standard error.
template <class F>
std::string stdout_of(F block) {
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  block();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

template <class F>
std::string stderr_of(F block) {
  std::fflush(stderr);
  testing::internal::CaptureStderr();
  block();
  std::fflush(stderr);
  return testing::internal::GetCapturedStderr();
}
