/*
 * Creates or checks folders and files that must belong to the effective user. The path functions
 * try to create first and inspect what is there on EEXIST, so no gap lies between a test and the
 * creation. ZQP_make_private_folder hands an open descriptor to ZQP_tighten_descriptor, so the
 * folder checked is the one changed.
 */
#include "platform/files/zqp_private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {
bool is_own(const struct stat &st) { return st.st_uid == geteuid(); }
}  // namespace

std::string ZQP_private_temporary_folder() {
  const char *base = std::getenv("TMPDIR");
  std::string folder = (base && *base) ? base : "/tmp";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  folder += "/quorvel-" + std::to_string(geteuid());
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  struct stat st;
  // lstat reports a link itself, so a link to a folder fails S_ISDIR.
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !is_own(st)) return {};
  if ((st.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) return {};
  return folder;
}

bool ZQP_ensure_private_file(const std::string &path) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    close(fd);
    return true;
  }
  if (errno != EEXIST) return false;
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && is_own(st);
}

bool ZQP_tighten_descriptor(int descriptor, unsigned mode) {
  struct stat st;
  if (descriptor < 0 || fstat(descriptor, &st) != 0 || !is_own(st)) return false;
  if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) return false;
  // Only bits beyond `mode` count: 0755 against 0700 has 055 left over and becomes 0700, while
  // 0500 stays as it is.
  if ((st.st_mode & 07777 & ~mode_t(mode)) == 0) return true;
  return fchmod(descriptor, st.st_mode & 07777 & mode_t(mode)) == 0;
}

bool ZQP_make_private_folder(const std::string &path) {
  if (path.empty()) return false;
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // The missing folders along the way, from the top down.
  for (size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1)) {
    const std::string part = folder.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) return false;
  // Cleared so that a refusal without a system error, such as a foreign owner, can be reported as
  // EPERM. The reason is set again after close(), which may change errno.
  errno = 0;
  const bool tight = ZQP_tighten_descriptor(descriptor, 0700);
  // Another user's folder (or a failed change) says so through errno.
  const int reason = tight ? 0 : errno ? errno : EPERM;
  close(descriptor);
  errno = reason;
  return tight;
}
