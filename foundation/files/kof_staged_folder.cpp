/*
 * Replaces a folder on disk as a whole by way of a hidden sibling in the same parent. The order
 * is: take the folder's identity, ask for a staging path, copy the folder there, change the copy,
 * sync it, swap it in. The staging name itself carries what a later clean-up needs: the folder's
 * name or its shortened form, the marker and the process id, with "_old" at the end for a folder
 * that a swap set aside. Between calls only the name counter stays in memory, so another process
 * can clean up from the names alone.
 */
#include "foundation/files/kof_staged_folder.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// "/data/Ledger" gives "/data", "/Ledger" gives "/" and a bare "Ledger" gives ".". Paths are
// expected without a closing '/', because "/data/Ledger/" would name the folder itself as the
// parent and leave last_name empty.
std::string parent_folder(const std::string &path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string last_name(const std::string &path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The reason of the last failed call, with what was being done.
bool failed(std::string *why, const char *doing, const std::string &path, int cause = errno) {
  // The default cause is errno at the moment of the call, so a caller that closes a descriptor
  // first has to save errno and pass it. The message shows only the last name of the path, and a
  // null `why` just drops it.
  if (why) *why = std::string(doing) + " " + last_name(path) + ": " + std::strerror(cause);
  return false;
}

// EINVAL and EROFS mean that the descriptor's file system has no sync to offer, which counts as
// done; any other error is a real failure.
bool sync_descriptor(int fd) { return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS; }

// Syncing a folder is what makes the names inside it durable, while syncing a file covers its
// contents. O_NOFOLLOW makes a link at the path an error instead of syncing what it points to.
bool sync_path(const std::string &path, bool folder, std::string *why) {
  const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return failed(why, "Cannot open", path);
  const bool ok = sync_descriptor(fd);
  const int cause = errno;
  ::close(fd);
  return ok || failed(why, "Cannot sync", path, cause);
}

// The entries of a folder (not "." or "..").
bool entries_of(const std::string &folder, std::vector<std::string> *names, std::string *why) {
  // All names are collected before the caller acts on them, so renames and removals cannot disturb
  // the reading, and a deep recursion does not hold one open folder per level. Names are added to
  // the vector without clearing it.
  DIR *dir = ::opendir(folder.c_str());
  if (!dir) return failed(why, "Cannot read the folder", folder);
  while (dirent *entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names->push_back(name);
  }
  ::closedir(dir);
  return true;
}

bool copy_file(const std::string &from, const std::string &to, mode_t mode, std::string *why) {
  // O_NONBLOCK keeps the open from hanging if the entry has become a FIFO since the caller's
  // lstat; O_NOFOLLOW refuses one that has become a link.
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (in < 0) return failed(why, "Cannot read", from);
  // O_EXCL makes an existing target an error, so the copy never writes into a file it did not
  // create. The mask drops the file type bits that st_mode also holds.
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode & 07777);
  if (out < 0) {
    const int cause = errno;
    ::close(in);
    return failed(why, "Cannot write", to, cause);
  }
  char buffer[65536];
  bool ok = true;
  int cause = 0;
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      ok = false;
      cause = errno;
      break;
    }
    // A write may take less than it was given: with 65536 bytes read and 40000 written, the next
    // round writes the remaining 25536 from offset 40000.
    for (ssize_t put = 0; put < got && ok;) {
      const ssize_t now = ::write(out, buffer + put, size_t(got - put));
      if (now < 0 && errno == EINTR) continue;
      if (now <= 0) {
        ok = false;
        // A write that takes nothing sets no errno, so it is reported as a full disk; this also
        // keeps the loop from spinning.
        cause = now < 0 ? errno : ENOSPC;
      } else {
        put += now;
      }
    }
    if (!ok) break;
  }
  // The first failure keeps its cause, so a later close error does not overwrite it. The close is
  // checked too, because some file systems report a delayed write error only there.
  if (ok && !sync_descriptor(out)) ok = false, cause = errno;
  if (::close(out) != 0 && ok) ok = false, cause = errno;
  ::close(in);
  return ok || failed(why, "Cannot write", to, cause);
}

// Works depth first and stops at the first failure, leaving a partial copy that
// KOF_copy_folder_synced removes. Each folder is synced after its entries are in place, so the
// sync covers all their names.
bool copy_tree(const std::string &from, const std::string &to, std::string *why) {
  struct stat info {};
  if (::lstat(from.c_str(), &info) != 0) return failed(why, "Cannot read", from);
  // The owner's rights are added to the mode because a read-only source folder would otherwise
  // give a copy that cannot be filled.
  if (::mkdir(to.c_str(), (info.st_mode & 07777) | S_IRWXU) != 0) return failed(why, "Cannot make the folder", to);
  std::vector<std::string> names;
  if (!entries_of(from, &names, why)) return false;
  for (const std::string &name : names) {
    const std::string source = from + "/" + name, target = to + "/" + name;
    struct stat entry {};
    if (::lstat(source.c_str(), &entry) != 0) return failed(why, "Cannot read", source);
    if (S_ISDIR(entry.st_mode)) {
      if (!copy_tree(source, target, why)) return false;
    } else if (S_ISREG(entry.st_mode)) {
      if (!copy_file(source, target, entry.st_mode, why)) return false;
    } else if (S_ISLNK(entry.st_mode)) {
      // Some file systems report a size of 0 for a link, hence the 255 to fall back on. readlink
      // writes no terminator, so one extra byte is kept for it: a target of 12 bytes gets a buffer
      // of 13, of which readlink is offered 12.
      std::vector<char> link(size_t(entry.st_size > 0 ? entry.st_size : 255) + 1);
      const ssize_t length = ::readlink(source.c_str(), link.data(), link.size() - 1);
      if (length < 0) return failed(why, "Cannot read", source);
      link[size_t(length)] = 0;
      if (::symlink(link.data(), target.c_str()) != 0) return failed(why, "Cannot write", target);
    }
  }
  return sync_path(to, true, why);
}

// Contents go first and the folder last, as in copy_tree. Links are not opened; their names are
// covered by the sync of the folder that holds them.
bool sync_tree(const std::string &path, std::string *why) {
  std::vector<std::string> names;
  if (!entries_of(path, &names, why)) return false;
  for (const std::string &name : names) {
    const std::string inside = path + "/" + name;
    struct stat entry {};
    if (::lstat(inside.c_str(), &entry) != 0) return failed(why, "Cannot read", inside);
    if (S_ISDIR(entry.st_mode)) {
      if (!sync_tree(inside, why)) return false;
    } else if (S_ISREG(entry.st_mode)) {
      if (!sync_path(inside, false, why)) return false;
    }
  }
  return sync_path(path, true, why);
}

// A path that is already gone counts as removed, and a link is unlinked without touching its
// target. Failures further down are not collected: whatever could not be removed keeps its folder
// non-empty, so the closing rmdir fails and reports it.
bool remove_tree(const std::string &path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
  if (!S_ISDIR(info.st_mode)) return ::unlink(path.c_str()) == 0;
  std::vector<std::string> names;
  entries_of(path, &names, nullptr);
  for (const std::string &name : names) remove_tree(path + "/" + name);
  return ::rmdir(path.c_str()) == 0;
}

// Room a staging name keeps after the marker: the tail (process id, time,
// counter) and the "_old" of a folder set aside.
constexpr size_t k_staging_tail_room = 48 + 4;

// The part of a staging name that stands for the folder: the folder's name
// itself when the whole staging name fits the name limit, else its first
// bytes, "~" and the hash of the whole name (16 hexadecimal digits).
std::string staging_stem(const std::string &name) {
  // With the 8-byte marker, fixed is 1 + 8 + 52 = 61, so under a NAME_MAX of 255 names of up to
  // 194 bytes stay whole. A 200-byte name becomes its first 177 bytes, "~" and 16 digits, again
  // 194. The hash must give the same result in every run, or stagings left by an earlier process
  // would no longer be found.
  const size_t fixed = 1 + KOF_STAGING_MARKER.size() + k_staging_tail_room;
  if (fixed + name.size() <= NAME_MAX) return name;
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", (unsigned long long)hash);
  return name.substr(0, NAME_MAX - fixed - 17) + "~" + digits;
}

// Whether a stem is a shortened one (the folder's name cannot be told
// from it).
bool stem_is_shortened(const std::string &stem) {
  // Must mirror staging_stem: a shortened stem has exactly the longest length allowed (194 here),
  // "~" at index 177 and lowercase hexadecimal digits after it. A real name of that same shape is
  // also taken as shortened, and its set-aside folder is then kept rather than renamed.
  const size_t fixed = 1 + KOF_STAGING_MARKER.size() + k_staging_tail_room;
  if (stem.size() != NAME_MAX - fixed || stem[stem.size() - 17] != '~') return false;
  return stem.find_first_not_of("0123456789abcdef", stem.size() - 16) == std::string::npos;
}

// Used both to make staging names and to find them again, so the two cannot drift apart. For
// "/data/Ledger" it gives ".Ledger.saving_".
std::string staging_prefix(const std::string &target) {
  return "." + staging_stem(last_name(target)) + std::string(KOF_STAGING_MARKER);
}

// A rename keeps device and inode, so a folder can still be recognised after it has moved to the
// staging or "_old" name. An identity that says nothing was there matches no folder.
bool same_folder(const struct stat &info, const KOF_Folder_Identity &identity) {
  return identity.exists && info.st_dev == identity.device && info.st_ino == identity.inode;
}

// The process id a staging name carries, 0 when it carries none.
pid_t staging_owner(const std::string &path) {
  const std::string name = last_name(path);
  // The last marker is the one that was added, even when the folder's own name contains the same
  // text. strtol stops at the "_" after the id, so "4242_..." gives 4242, with or without "_old"
  // at the end.
  const size_t at = name.rfind(KOF_STAGING_MARKER);
  if (at == std::string::npos) return 0;
  return pid_t(std::strtol(name.c_str() + at + KOF_STAGING_MARKER.size(), nullptr, 10));
}

}  // namespace

// The path lies in the target's own parent because a rename cannot cross file systems. The counter
// keeps two threads apart that read the same clock value; process 4242 asking first for
// "/data/Ledger" gets "/data/.Ledger.saving_4242_", the time in hexadecimal and "_0". The tail has
// to stay within the 48 bytes that k_staging_tail_room reserves.
std::string KOF_staging_path_for(const std::string &target) {
  static std::atomic<uint32_t> counter{0};
  timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  char tail[96];
  std::snprintf(tail, sizeof tail, "%ld_%lx%lx_%u", long(::getpid()), long(now.tv_sec), long(now.tv_nsec),
                counter.fetch_add(1));
  return parent_folder(target) + "/" + staging_prefix(target) + tail;
}

// Take it before reading the folder and hand it to KOF_swap_in_staged as `expected`. It tells
// whether another folder took the name meanwhile, not whether files inside the same folder
// changed.
KOF_Folder_Identity KOF_folder_identity(const std::string &path) {
  KOF_Folder_Identity identity;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return identity;
  identity.exists = true;
  identity.device = info.st_dev;
  identity.inode = info.st_ino;
  return identity;
}

// The length test comes first so that an empty name is never indexed. ".Ledger.saving_4242_1_0"
// passes; "Ledger.saving_4242" does not, as it lacks the leading dot.
bool KOF_is_staging_name(std::string_view name) {
  const size_t slash = name.find_last_of('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  return name.size() > 1 && name[0] == '.' && name.find(KOF_STAGING_MARKER) != std::string_view::npos;
}

// `to` has to be a fresh path, such as KOF_staging_path_for gives, because any failure of the copy
// clears what is there.
bool KOF_copy_folder_synced(const std::string &from, const std::string &to, std::string *why) {
  struct stat info {};
  bool ok;
  if (::lstat(from.c_str(), &info) != 0) {
    if (errno != ENOENT) return failed(why, "Cannot read", from);
    ok = ::mkdir(to.c_str(), 0700) == 0 ? sync_path(to, true, why) : failed(why, "Cannot make the folder", to);
  } else if (S_ISLNK(info.st_mode)) {
    if (why) *why = "The book " + last_name(from) + " is a symbolic link and is not written through.";
    return false;
  } else if (!S_ISDIR(info.st_mode)) {
    if (why) *why = "The book " + last_name(from) + " is not a folder.";
    return false;
  } else {
    ok = copy_tree(from, to, why);
  }
  if (!ok) remove_tree(to);
  return ok;
}

// Needed after the copy has been changed and before the swap; otherwise the new name could reach
// the disk ahead of the contents it stands for.
bool KOF_sync_tree(const std::string &path, std::string *why) { return sync_tree(path, why); }

bool KOF_swap_in_staged(const std::string &staging, const std::string &target, std::string *why,
                        const KOF_Folder_Identity *expected) {
  struct stat info {};
  const std::string parent = parent_folder(target);
  const std::string replaced = "The book " + last_name(target) + " was replaced while it was being saved.";
  const std::string made = "A book " + last_name(target) + " was made while it was being saved.";
  if (::lstat(target.c_str(), &info) == 0) {
    if (S_ISLNK(info.st_mode)) {
      if (why) *why = "The book " + last_name(target) + " is a symbolic link and is not replaced.";
      return false;
    }
    if (!S_ISDIR(info.st_mode)) {
      if (why) *why = "The book " + last_name(target) + " is not a folder.";
      return false;
    }
    // A cheap first test before anything moves. The folder can still be replaced between this test
    // and the rename, so the identity is checked again on what actually came out.
    if (expected && !same_folder(info, *expected)) {
      if (why) *why = expected->exists ? replaced : made;
      return false;
    }
    // The exchange leaves a folder at the target name at every moment. EINVAL and ENOSYS mean that
    // the file system or the kernel lacks it and lead to the two-step way; other errors end the
    // swap with nothing moved.
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
      if (errno != EINVAL && errno != ENOSYS) return failed(why, "Cannot replace", target);
      // A file system without an exchange: the old folder is moved to the
      // staging name's twin first (a stop in between leaves it there, whole,
      // for the next staging to find), then the new one takes its name.
      const std::string aside = staging + "_old";
      if (::rename(target.c_str(), aside.c_str()) != 0) return failed(why, "Cannot replace", target);
      // The folder set aside is compared as well, and goes back to its name if it is not the one
      // the save started from.
      if (expected && (::lstat(aside.c_str(), &info) != 0 || !same_folder(info, *expected))) {
        ::rename(aside.c_str(), target.c_str());
        if (why) *why = replaced;
        return false;
      }
      if (::rename(staging.c_str(), target.c_str()) != 0) {
        const int cause = errno;
        ::rename(aside.c_str(), target.c_str());
        return failed(why, "Cannot replace", target, cause);
      }
      // The swap has already taken effect, so a failed sync is not turned into false, which would
      // promise an unchanged target. The old folder is removed only after the sync.
      sync_path(parent, true, nullptr);
      remove_tree(aside);
      return true;
    }
    // What came out is the folder the save read, or it goes back.
    if (expected && (::lstat(staging.c_str(), &info) != 0 || !same_folder(info, *expected))) {
      ::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE);
      if (why) *why = replaced;
      return false;
    }
    sync_path(parent, true, nullptr);
    remove_tree(staging);
    return true;
  }
  // errno still comes from the lstat at the top, because the branch for an existing target returns
  // on all its paths.
  if (errno != ENOENT) return failed(why, "Cannot read", target);
  if (expected && expected->exists) {
    if (why) *why = "The book " + last_name(target) + " was removed while it was being saved.";
    return false;
  }
  // Nothing at the name: nothing put there meanwhile is replaced.
  if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) {
      if (why) *why = made;
      return false;
    }
    // Without support for RENAME_NOREPLACE a plain rename is used, which itself refuses a
    // non-empty folder at the target.
    if ((errno != EINVAL && errno != ENOSYS) || ::rename(staging.c_str(), target.c_str()) != 0)
      return failed(why, "Cannot write", target);
  }
  sync_path(parent, true, nullptr);
  return true;
}

// `in_use` is asked with parent, "/" and name, the same form KOF_staging_path_for returns, so a
// caller can compare paths as text. An empty function claims nothing.
unsigned KOF_remove_stale_stagings(const std::string &target,
                                   const std::function<bool(const std::string &)> &in_use) {
  const std::string parent = parent_folder(target);
  const std::string prefix = staging_prefix(target);
  std::vector<std::string> names;
  if (!entries_of(parent, &names, nullptr)) return 0;
  unsigned removed = 0;
  // A folder set aside by a swap that was stopped before the new one took
  // its name is the folder itself: it goes back first.
  struct stat info {};
  // Only ENOENT proves that the name is free; after any other error nothing is put back.
  if (::lstat(target.c_str(), &info) != 0 && errno == ENOENT) {
    for (const std::string &name : names) {
      const std::string path = parent + "/" + name;
      if (name.compare(0, prefix.size(), prefix) == 0 && name.size() > 4 &&
          name.compare(name.size() - 4, 4, "_old") == 0 && !(in_use && in_use(path)) &&
          ::rename(path.c_str(), target.c_str()) == 0)
        break;
    }
  }
  for (const std::string &name : names) {
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string path = parent + "/" + name;
    if (in_use && in_use(path)) continue;
    if (remove_tree(path)) ++removed;
  }
  return removed;
}

// Works in two passes because the second judges an "_old" folder by whether its real name is held,
// which the first may just have changed.
unsigned KOF_remove_stagings_in_folder(const std::string &folder,
                                       const std::function<bool(const std::string &)> &in_use) {
  std::vector<std::string> names;
  if (!entries_of(folder, &names, nullptr)) return 0;
  unsigned removed = 0;
  // Folders set aside first: each goes back to its name when nothing
  // holds it; one whose name cannot be told from its own is kept.
  for (const std::string &name : names) {
    if (!KOF_is_staging_name(name) || name.size() < 4 || name.compare(name.size() - 4, 4, "_old") != 0) continue;
    const std::string path = folder + "/" + name;
    if (in_use && in_use(path)) continue;
    // Cuts out what lies between the leading dot and the marker: in ".Ledger.saving_4242_1_0_old"
    // the marker starts at 7, so 6 characters from index 1 give "Ledger".
    const std::string stem = name.substr(1, name.rfind(KOF_STAGING_MARKER) - 1);
    struct stat info {};
    if (!stem_is_shortened(stem) && ::lstat((folder + "/" + stem).c_str(), &info) != 0 && errno == ENOENT)
      ::rename(path.c_str(), (folder + "/" + stem).c_str());
  }
  for (const std::string &name : names) {
    if (!KOF_is_staging_name(name)) continue;
    const std::string path = folder + "/" + name;
    struct stat info {};
    // Folders that the first pass renamed are still in the list but no longer at this path; the
    // failed lstat skips them, so they are not counted as removed.
    if (::lstat(path.c_str(), &info) != 0 || (in_use && in_use(path))) continue;
    if (name.compare(name.size() - 4, 4, "_old") == 0) {
      const std::string stem = name.substr(1, name.rfind(KOF_STAGING_MARKER) - 1);
      // Kept while it is the only copy of its folder.
      if (stem_is_shortened(stem) || ::lstat((folder + "/" + stem).c_str(), &info) != 0) continue;
    }
    if (remove_tree(path)) ++removed;
  }
  return removed;
}

// Fits as a test inside `in_use`. Ids of 0 or less must not reach kill, where they address process
// groups. Signal 0 sends nothing and only checks that the process exists; EPERM means that it
// exists but belongs to another user.
bool KOF_staging_of_other_live_process(const std::string &path) {
  const pid_t owner = staging_owner(path);
  if (owner <= 0 || owner == ::getpid()) return false;
  return ::kill(owner, 0) == 0 || errno == EPERM;
}

bool KOF_remove_tree_path(const std::string &path) { return remove_tree(path); }
