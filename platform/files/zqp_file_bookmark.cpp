/*
 * Turns an absolute path into a text that carries a keyed hash of that path, and gives the path
 * back only when the hash matches again. Both directions fetch the key from the key file, hash the
 * path through GLib and then wipe their copy of the key. The first use of either makes the key
 * file, so a lost or replaced key leaves earlier bookmarks unresolvable. Failures come back as an
 * empty string.
 */
#include "platform/files/zqp_file_bookmark.h"

#include "platform/files/zqp_configuration_folder.h"
#include "platform/loader/zqp_optional_library.h"
#include "platform/random/zqp_random.h"

#include <errno.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// A bookmark is this prefix, 64 hex digits, ":" and the path; a change of the layout must be made
// in both make and resolve.
constexpr const char *k_bookmark_prefix = "zqbm1:";
constexpr size_t k_bookmark_key_length = 32;
constexpr size_t k_bookmark_hash_length = 32;

// Accepts the key only from a regular file of the user's that gives group and others no permission
// (0600 passes, 0640 does not), and only when all 32 bytes are read.
bool bookmark_read_key(const std::string &path, unsigned char *key) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status;
  bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::getuid() &&
            (status.st_mode & 077) == 0 && ::read(fd, key, k_bookmark_key_length) == ssize_t(k_bookmark_key_length);
  ::close(fd);
  return ok;
}

// The user's key, made on first use (0600, never through a link).
bool bookmark_key(unsigned char *key) {
  const std::string path = ZQP_file_bookmark_key_path();
  if (path.empty()) return false;
  if (bookmark_read_key(path, key)) return true;
  const std::string folder = path.substr(0, path.rfind('/'));
  const std::string parent = folder.substr(0, folder.rfind('/'));
  ::mkdir(parent.c_str(), 0700);
  ::mkdir(folder.c_str(), 0700);
  unsigned char fresh[k_bookmark_key_length];
  if (!ZQP_random_bytes(fresh, sizeof fresh)) return false;
  // O_EXCL lets a single process create the file; one that comes second drops its fresh bytes and
  // reads the first one's key below.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    const bool written = ::write(fd, fresh, sizeof fresh) == ssize_t(sizeof fresh) && ::fsync(fd) == 0;
    ::close(fd);
    // A partly written key is removed, since its presence would keep later calls from making a
    // whole one.
    if (!written) {
      ::unlink(path.c_str());
      return false;
    }
  }
  // Another process may have made it first: what is there is the key.
  return bookmark_read_key(path, key);
}

// GLib's keyed hash, opened on first use.
#define ZQP_BOOKMARK_GLIB_FUNCTIONS(X) X(g_compute_hmac_for_data) X(g_free)
struct Bookmark_Glib {
  ZQP_BOOKMARK_GLIB_FUNCTIONS(ZQP_OPTIONAL_SLOT)
  void bind(ZQP_Optional_Library &found) { ZQP_BOOKMARK_GLIB_FUNCTIONS(ZQP_OPTIONAL_BIND) }
};
#undef ZQP_BOOKMARK_GLIB_FUNCTIONS

std::string bookmark_hash_hex(const unsigned char *key, const std::string &path) {
  const Bookmark_Glib *glib = ZQP_optional_table<Bookmark_Glib>("Folder bookmarks", ZQP_GLIB_SONAME, nullptr);
  if (!glib) return std::string();
  gchar *hex = glib->g_compute_hmac_for_data(G_CHECKSUM_SHA256, key, k_bookmark_key_length,
                                             reinterpret_cast<const guchar *>(path.data()), path.size());
  if (!hex) return std::string();
  std::string text(hex);
  glib->g_free(hex);
  return text.size() == 2 * k_bookmark_hash_length ? text : std::string();
}

// Compares in time that does not depend on where the texts differ.
bool bookmark_same_bytes(const char *a, const char *b, size_t length) {
  unsigned char difference = 0;
  for (size_t i = 0; i < length; ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace

std::string ZQP_file_bookmark_key_path() { return ZQP_configuration_file("bookmark.key"); }

std::string ZQP_file_bookmark_make(const std::string &path) {
  if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) return std::string();
  unsigned char key[k_bookmark_key_length];
  if (!bookmark_key(key)) return std::string();
  const std::string hex = bookmark_hash_hex(key, path);
  explicit_bzero(key, sizeof key);
  if (hex.empty()) return std::string();
  return k_bookmark_prefix + hex + ":" + path;
}

std::string ZQP_file_bookmark_resolve(const std::string &bookmark) {
  const size_t prefix = std::strlen(k_bookmark_prefix);
  const size_t hex_length = 2 * k_bookmark_hash_length;
  // The path starts at 6 + 64 + 1 = 71, so at least 72 characters are needed; this also makes
  // path[0] valid below.
  if (bookmark.size() <= prefix + hex_length + 1 || bookmark.compare(0, prefix, k_bookmark_prefix) != 0 ||
      bookmark[prefix + hex_length] != ':')
    return std::string();
  const std::string path = bookmark.substr(prefix + hex_length + 1);
  if (path[0] != '/' || path.find('\0') != std::string::npos) return std::string();
  unsigned char key[k_bookmark_key_length];
  if (!bookmark_key(key)) return std::string();
  const std::string expected = bookmark_hash_hex(key, path);
  explicit_bzero(key, sizeof key);
  // The length test comes first because the comparison reads 64 characters from both texts; a
  // failed hash is empty and stops here.
  if (expected.size() != hex_length ||
      !bookmark_same_bytes(expected.data(), bookmark.data() + prefix, hex_length))
    return std::string();
  return path;
}
