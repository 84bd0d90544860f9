#include "pageview/accounts/dru_account_lock.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_path_confinement.h"
#include "foundation/files/kof_user_defaults.h"
#include "foundation/text/kof_log_text.h"
#include "platform/files/zqp_private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The account folders this process holds: each locked once (through its
// lock file's descriptor), by the thread that took it (which may take it
// again), with the holders that share it; any thread may let go of a hold
// (the last one closes the descriptor, and so frees the lock).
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

// The two bytes of an account's lock file that are locked: the gate, which
// a change holds (exclusive) while it waits and a request holds (shared)
// for a moment while it takes the record, and the record itself. Locks of
// the open file (not of the process), so two descriptors of one process
// hold them apart as two processes do.
constexpr off_t account_gate_byte = 0;
constexpr off_t account_record_byte = 1;

bool lock_byte(int descriptor, off_t byte, short type) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = byte;
  range.l_len = 1;
  return ::fcntl(descriptor, F_OFD_SETLK, &range) == 0;
}

// Tries `take` until it holds or the deadline passes: short pauses first
// (a holder that writes a record lets go within milliseconds), longer ones
// while it keeps it.
template <class Take>
bool take_within(Take take, Lock_Clock::time_point deadline) {
  Lock_Clock::duration pause = std::chrono::microseconds(500);
  const Lock_Clock::duration longest = std::chrono::milliseconds(20);
  for (;;) {
    if (take()) return true;
    const Lock_Clock::time_point now = Lock_Clock::now();
    if (now >= deadline) return false;
    std::this_thread::sleep_for(std::min(pause, deadline - now));
    pause = std::min(pause * 2, longest);
  }
}

// Takes the record byte of an account's lock file. A change holds the
// account's gate while it waits, and a request takes the record only while
// it can hold the gate shared for a moment, so a change waits only for the
// request in hand, and only requests of that account wait for it.
bool take_account_record(int descriptor, uint32_t kind, Lock_Clock::time_point deadline) {
  if (kind == DRU_ACCOUNT_LOCK_CHANGING) {
    const bool taken = take_within([&] { return lock_byte(descriptor, account_gate_byte, F_WRLCK); }, deadline) &&
                       take_within([&] { return lock_byte(descriptor, account_record_byte, F_WRLCK); }, deadline);
    lock_byte(descriptor, account_gate_byte, F_UNLCK);
    return taken;
  }
  return take_within(
      [&] {
        if (!lock_byte(descriptor, account_gate_byte, F_RDLCK)) return false;
        const bool taken = lock_byte(descriptor, account_record_byte, F_WRLCK);
        lock_byte(descriptor, account_gate_byte, F_UNLCK);
        return taken;
      },
      deadline);
}

std::string without_trailing_slashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The program's own folder of lock files, open (-1 when it cannot be
// made, or what is there is a link, not a folder, or another user's).
int open_locks_folder(const std::string &users) {
  const std::string folder = DRU_account_locks_folder(users);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return -1;
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor >= 0 && !ZQP_tighten_descriptor(descriptor, 0700)) {
    ::close(descriptor);
    return -1;
  }
  return descriptor;
}

// The lock file of an account, open for locking (-1 when it cannot be
// made, or what is there is a link, not a regular file, or another
// user's).
int open_lock_file(const std::string &users, const std::string &name) {
  const int folder = open_locks_folder(users);
  if (folder < 0) return -1;
  const int descriptor =
      ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  ::close(folder);
  struct stat info;
  if (descriptor >= 0 &&
      (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || !ZQP_tighten_descriptor(descriptor, 0600))) {
    ::close(descriptor);
    return -1;
  }
  return descriptor;
}

// Whether the lock file held is still the one at its name (an account
// removed meanwhile took its lock file with it).
bool lock_file_is_current(int descriptor, const std::string &path) {
  struct stat held, named;
  return ::fstat(descriptor, &held) == 0 && held.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// The users folder is the program's own: tightened when an earlier
// release left it open to others.
void tighten_users_folder(const std::string &users) {
  const int descriptor = ::open(users.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ZQP_tighten_descriptor(descriptor, 0700);
  ::close(descriptor);
}

void print_refused_lock_folder(const std::string &users) {
  const std::string line = "The account lock folder " + KOF_log_escaped(DRU_account_locks_folder(users)) +
                           " is not this program's own folder (a link, no folder, or another user's): no account "
                           "lock is taken there.\n";
  std::fputs(line.c_str(), stderr);
}

}  // namespace

namespace {
double account_setting(const char *name, double fallback) {
  ZQ_Ref<KOF_String> key(KOF_new_string(name));
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  const double value = defaults && defaults->KOF_object_for_key(key.get()) ? defaults->KOF_double_for_key(key.get()) : -1;
  return value >= 0 ? value : fallback;
}
}  // namespace

double DRU_account_lock_seconds() {
  return account_setting(DRU_ACCOUNT_LOCK_SECONDS_KEY, DRU_DEFAULT_ACCOUNT_LOCK_SECONDS);
}

double DRU_account_request_wait_seconds() {
  return std::min(DRU_account_lock_seconds(),
                  account_setting(DRU_ACCOUNT_REQUEST_WAIT_KEY, DRU_DEFAULT_ACCOUNT_REQUEST_WAIT_SECONDS));
}

std::string DRU_account_locks_folder(const std::string &users) {
  return users.empty() ? std::string() : without_trailing_slashes(users) + ".locks";
}

uint32_t DRU_Account_Lock::DRU_lock(const std::string &users, const std::string &name, double seconds, uint32_t kind) {
  if (!KOF_is_confined_name(name) || users.empty()) {
    DRU_unlock();
    return DRU_ACCOUNT_MISSING;
  }
  const std::string folder = without_trailing_slashes(users) + "/" + name;
  if (held_ && folder == folder_) return DRU_ACCOUNT_LOCKED;
  DRU_unlock();
  tighten_users_folder(users);
  const Lock_Clock::time_point deadline =
      Lock_Clock::now() +
      std::chrono::duration_cast<Lock_Clock::duration>(std::chrono::duration<double>(std::max(0.0, seconds)));
  const std::string lock_path = DRU_account_locks_folder(users) + "/" + name;
  // A folder removed (or removed and made again) while this waited is
  // looked up anew: a few times, within the same wait.
  for (int attempt = 0; attempt < 4; ++attempt) {
    // The account first: no lock file is made for a name that is none.
    const int account = KOF_open_confined_folder(users, name);
    if (account < 0) return DRU_ACCOUNT_MISSING;
    struct stat own;
    if (::fstat(account, &own) != 0) {
      ::close(account);
      return DRU_ACCOUNT_MISSING;
    }
    // The account's folder is the program's own too.
    ZQP_tighten_descriptor(account, 0700);
    ::close(account);
    bool again = false;
    {
      std::lock_guard<std::mutex> registry(account_locks_lock);
      if (Held_Account *held = held_by_this_thread(uint64_t(own.st_dev), uint64_t(own.st_ino))) {
        ++held->holders;
        again = true;
      }
    }
    if (!again) {
      const int descriptor = open_lock_file(users, name);
      if (descriptor < 0) {
        print_refused_lock_folder(users);
        return DRU_ACCOUNT_BUSY;
      }
      if (!take_account_record(descriptor, kind, deadline)) {
        ::close(descriptor);
        return DRU_ACCOUNT_BUSY;
      }
      // Still the lock file and the folder of that name (not removed, not
      // a link now)?
      struct stat named;
      if (!lock_file_is_current(descriptor, lock_path) || ::lstat(folder.c_str(), &named) != 0 ||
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
    lock_file_ = lock_path;
    device_ = uint64_t(own.st_dev);
    inode_ = uint64_t(own.st_ino);
    return DRU_ACCOUNT_LOCKED;
  }
  return DRU_ACCOUNT_MISSING;
}

void DRU_Account_Lock::DRU_remove_lock_file() {
  if (held_ && !lock_file_.empty()) ::unlink(lock_file_.c_str());
}

void DRU_Account_Lock::DRU_unlock() {
  if (!held_) return;
  held_ = false;
  folder_.clear();
  lock_file_.clear();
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
