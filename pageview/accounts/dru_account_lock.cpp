#include "pageview/accounts/dru_account_lock.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file_lock.h"
#include "foundation/files/kof_path_confinement.h"
#include "foundation/files/kof_user_defaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The account folders this process holds: each locked once, by the
// thread that took it (which may take it again), with the holders that
// share it; any thread may let go of a hold (the last one closes the
// descriptor, and so frees the lock).
struct Held_Account {
  uint64_t device, inode;
  std::thread::id owner;
  int descriptor;
  uint32_t holders;
};
std::mutex account_locks_lock;
std::vector<Held_Account> account_locks_held;

// The hold of the folder taken by this thread, under the registry's lock.
Held_Account *held_by_this_thread(uint64_t device, uint64_t inode) {
  for (Held_Account &held : account_locks_held)
    if (held.device == device && held.inode == inode && held.owner == std::this_thread::get_id()) return &held;
  return nullptr;
}

using Lock_Clock = std::chrono::steady_clock;

double seconds_until(Lock_Clock::time_point deadline) {
  return std::max(0.0, std::chrono::duration<double>(deadline - Lock_Clock::now()).count());
}

// Takes the lock of an account folder's descriptor. The users folder is
// the gate: a change holds it (exclusive) while it waits, and a request
// takes an account's lock only while it can hold the gate shared for a
// moment, so a change waits only for the request in hand.
bool take_account_folder(int descriptor, const std::string &users, uint32_t kind, Lock_Clock::time_point deadline) {
  if (kind == DRU_ACCOUNT_LOCK_CHANGING) {
    const int gate = ::open(users.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (gate < 0) return KOF_lock_descriptor_within(descriptor, seconds_until(deadline));
    const bool taken = KOF_lock_descriptor_within(gate, seconds_until(deadline)) &&
                       KOF_lock_descriptor_within(descriptor, seconds_until(deadline));
    ::close(gate);
    return taken;
  }
  Lock_Clock::duration pause = std::chrono::microseconds(500);
  const Lock_Clock::duration longest = std::chrono::milliseconds(20);
  for (;;) {
    const int gate = ::open(users.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool taken = false;
    if (gate < 0 || KOF_lock_descriptor_within(gate, 0, true)) taken = KOF_lock_descriptor_within(descriptor, 0);
    if (gate >= 0) ::close(gate);
    if (taken) return true;
    const Lock_Clock::time_point now = Lock_Clock::now();
    if (now >= deadline) return false;
    std::this_thread::sleep_for(std::min(pause, deadline - now));
    pause = std::min(pause * 2, longest);
  }
}

}  // namespace

double DRU_account_lock_seconds() {
  ZQ_Ref<KOF_String> key(KOF_new_string(DRU_ACCOUNT_LOCK_SECONDS_KEY));
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  const double value = defaults && defaults->KOF_object_for_key(key.get()) ? defaults->KOF_double_for_key(key.get()) : -1;
  return value >= 0 ? value : DRU_DEFAULT_ACCOUNT_LOCK_SECONDS;
}

uint32_t DRU_Account_Lock::DRU_lock(const std::string &users, const std::string &name, double seconds, uint32_t kind) {
  if (!KOF_is_confined_name(name) || users.empty()) {
    DRU_unlock();
    return DRU_ACCOUNT_MISSING;
  }
  std::string folder = users;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  folder += "/" + name;
  if (held_ && folder == folder_) return DRU_ACCOUNT_LOCKED;
  DRU_unlock();
  const Lock_Clock::time_point deadline =
      Lock_Clock::now() +
      std::chrono::duration_cast<Lock_Clock::duration>(std::chrono::duration<double>(std::max(0.0, seconds)));
  // A folder removed (or removed and made again) while this waited is
  // looked up anew: a few times, within the same wait.
  for (int attempt = 0; attempt < 4; ++attempt) {
    const int descriptor = KOF_open_confined_folder(users, name);
    if (descriptor < 0) return DRU_ACCOUNT_MISSING;
    struct stat own;
    if (::fstat(descriptor, &own) != 0) {
      ::close(descriptor);
      return DRU_ACCOUNT_MISSING;
    }
    bool again = false;
    {
      std::lock_guard<std::mutex> registry(account_locks_lock);
      if (Held_Account *held = held_by_this_thread(uint64_t(own.st_dev), uint64_t(own.st_ino))) {
        ++held->holders;
        again = true;
      }
    }
    if (again) {
      ::close(descriptor);
    } else {
      if (!take_account_folder(descriptor, users, kind, deadline)) {
        ::close(descriptor);
        return DRU_ACCOUNT_BUSY;
      }
      // Still the folder of that name (not removed, not a link now)?
      struct stat named, now;
      if (::fstat(descriptor, &now) != 0 || now.st_nlink == 0 || ::lstat(folder.c_str(), &named) != 0 ||
          !S_ISDIR(named.st_mode) || named.st_dev != own.st_dev || named.st_ino != own.st_ino) {
        ::close(descriptor);
        continue;
      }
      std::lock_guard<std::mutex> registry(account_locks_lock);
      account_locks_held.push_back(
          {uint64_t(own.st_dev), uint64_t(own.st_ino), std::this_thread::get_id(), descriptor, 1});
    }
    held_ = true;
    folder_ = folder;
    device_ = uint64_t(own.st_dev);
    inode_ = uint64_t(own.st_ino);
    return DRU_ACCOUNT_LOCKED;
  }
  return DRU_ACCOUNT_MISSING;
}

void DRU_Account_Lock::DRU_unlock() {
  if (!held_) return;
  held_ = false;
  folder_.clear();
  std::lock_guard<std::mutex> registry(account_locks_lock);
  for (auto at = account_locks_held.begin(); at != account_locks_held.end(); ++at) {
    if (at->device != device_ || at->inode != inode_) continue;
    if (--at->holders == 0) {
      ::close(at->descriptor);
      account_locks_held.erase(at);
    }
    return;
  }
}
