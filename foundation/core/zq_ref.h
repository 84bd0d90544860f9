// A holder for one reference of library code: releases at scope end.
#pragma once

#include <utility>

// ZQ_Ref<T> keeps one reference to an object of the system. Adopting a new
// object (ZQ_Ref<T> s(new_object)) takes over the creator's reference;
// ZQ_Ref<T>::retaining(p) adds one of its own. Copies retain, the end of the
// scope releases, and take() hands the reference on to the caller (the
// holder is then empty). Public signatures keep raw pointers: the holder
// lives inside implementations only.
template <class T>
class ZQ_Ref {
 public:
  ZQ_Ref() = default;
  explicit ZQ_Ref(T *adopted) : p_(adopted) {}
  static ZQ_Ref retaining(T *object) {
    if (object) object->KOF_retain();
    return ZQ_Ref(object);
  }
  ZQ_Ref(const ZQ_Ref &other) : p_(other.p_) {
    if (p_) p_->KOF_retain();
  }
  ZQ_Ref(ZQ_Ref &&other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  ZQ_Ref &operator=(ZQ_Ref other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~ZQ_Ref() {
    if (p_) p_->KOF_release();
  }

  T *get() const { return p_; }
  T *operator->() const { return p_; }
  T &operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

  // Hands the reference on: the caller now owns it.
  [[nodiscard]] T *take() {
    T *p = p_;
    p_ = nullptr;
    return p;
  }
  // Drops the held reference and adopts `adopted` (nil empties the holder).
  void reset(T *adopted = nullptr) {
    T *old = p_;
    p_ = adopted;
    if (old) old->KOF_release();
  }

 private:
  T *p_ = nullptr;
};
