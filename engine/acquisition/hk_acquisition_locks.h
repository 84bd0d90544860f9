// Small helpers the acquisition files share: a hold on a lock that may
// not exist, and storing a retained reference.
#pragma once

#include "foundation/threads/kof_thread.h"

namespace hk_acquisition {

// Takes the lock (when there is one) for the scope.
struct Lock_Hold {
  KOF_Lock *lock;
  explicit Lock_Hold(KOF_Lock *l) : lock(l) {
    if (lock) lock->KOF_lock();
  }
  ~Lock_Hold() {
    if (lock) lock->KOF_unlock();
  }
  Lock_Hold(const Lock_Hold &) = delete;
  Lock_Hold &operator=(const Lock_Hold &) = delete;
};

inline void lock_if(KOF_Lock *lock) {
  if (lock) lock->KOF_lock();
}
inline void unlock_if(KOF_Lock *lock) {
  if (lock) lock->KOF_unlock();
}

// Retains the new value, releases the old one.
template <class T>
void keep(T *&field, T *value) {
  if (value) value->KOF_retain();
  if (field) field->KOF_release();
  field = value;
}

}  // namespace hk_acquisition
