// One lock per account, shared by whoever reads, changes and writes the
// account's records: the program's account command and the running
// server's makers alike, so that neither writes over what the other
// changed meanwhile. The lock is a lock file of the account's own in the
// program's private lock folder beside the users folder
// ("<users folder>.locks/<name>"): the folder is 0700 and the files 0600,
// made so and tightened when found looser, so no other user can open
// them, let alone hold them (the users folder and the account folders are
// no locks: a lock another user took on them gates nothing). Each account
// has its own lock, so one account held never delays another. The account
// folder is opened without following a symbolic link: an entry of the
// users folder that is a link is no account, and no lock file is made for
// a name that is no account. A thread that holds an account's lock takes
// it again at once (a maker that reads a record twice, or an
// administrator changing the own account); another thread or process
// waits for it, at most a bounded time.
#pragma once

#include <cstdint>
#include <string>

// What taking an account's lock came to.
enum DRU_Account_Lock_Result : uint32_t {
  DRU_ACCOUNT_LOCKED = 0,
  // No such account: no folder of that name, a name that is no single
  // name, or an entry that is a symbolic link or no folder.
  DRU_ACCOUNT_MISSING = 1,
  // Another holder kept the lock past the wait (or the lock folder is not
  // the program's own: it is then never used).
  DRU_ACCOUNT_BUSY = 2,
};

// Who takes an account's lock: a server request that reads and writes
// its records, or a change of the account as a whole (the account command,
// the administration's create and delete), which goes first: while one
// waits for an account, requests take that account's lock no more, so a
// stream of logins never keeps it out. Each account has a gate of its own
// for that, so a change waiting for one account holds up no other.
enum DRU_Account_Lock_Kind : uint32_t {
  DRU_ACCOUNT_LOCK_SERVING = 0,
  DRU_ACCOUNT_LOCK_CHANGING = 1,
};

// The user default of the longest wait for an account's lock (seconds),
// and the wait without it: the account command's wait.
inline constexpr char DRU_ACCOUNT_LOCK_SECONDS_KEY[] = "DRU_account_lock_seconds";
inline constexpr double DRU_DEFAULT_ACCOUNT_LOCK_SECONDS = 10.0;
double DRU_account_lock_seconds();
// The longest a server request waits for a busy account before it is told
// to try again (a worker that waits serves nobody else meanwhile): the
// setting, at most the lock wait above.
inline constexpr char DRU_ACCOUNT_REQUEST_WAIT_KEY[] = "DRU_account_request_wait_seconds";
inline constexpr double DRU_DEFAULT_ACCOUNT_REQUEST_WAIT_SECONDS = 1.0;
double DRU_account_request_wait_seconds();

// The private folder of the lock files of the accounts in `users`.
std::string DRU_account_locks_folder(const std::string &users);

class DRU_Account_Lock {
 public:
  DRU_Account_Lock() = default;
  ~DRU_Account_Lock() { DRU_unlock(); }
  DRU_Account_Lock(const DRU_Account_Lock &) = delete;
  DRU_Account_Lock &operator=(const DRU_Account_Lock &) = delete;

  // Takes the lock of the account folder `name` in `users`, waiting at
  // most `seconds` for another holder. A folder removed or replaced while
  // it waited is looked up again. Taking another account's lock lets go
  // of the one held before; taking the held one again changes nothing.
  uint32_t DRU_lock(const std::string &users, const std::string &name, double seconds,
                    uint32_t kind = DRU_ACCOUNT_LOCK_SERVING);
  // Lets go (when held); the last holder on the thread frees the lock.
  void DRU_unlock();
  bool DRU_holds() const { return held_; }
  // The account folder ("users/name") while held, else empty.
  const std::string &DRU_folder() const { return folder_; }
  // While held, for an account that goes: its lock file goes too (a
  // waiter that took the removed file looks the account up again and
  // finds none).
  void DRU_remove_lock_file();

 private:
  bool held_ = false;
  std::string folder_, lock_file_;
  uint64_t device_ = 0, inode_ = 0;
};
