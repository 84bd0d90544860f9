#include "platform/files/zqp_file_bookmark.h"

#include "platform/random/zqp_random.h"

#include <errno.h>
#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char *k_bookmark_prefix = "zqbm1:";
constexpr size_t k_bookmark_key_length = 32;
constexpr size_t k_bookmark_hash_length = 32;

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
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    const bool written = ::write(fd, fresh, sizeof fresh) == ssize_t(sizeof fresh) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
      ::unlink(path.c_str());
      return false;
    }
  }
  // Another process may have made it first: what is there is the key.
  return bookmark_read_key(path, key);
}

std::string bookmark_hash_hex(const unsigned char *key, const std::string &path) {
  unsigned char hash[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!HMAC(EVP_sha256(), key, int(k_bookmark_key_length), reinterpret_cast<const unsigned char *>(path.data()),
            path.size(), hash, &length) ||
      length != k_bookmark_hash_length)
    return std::string();
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex += digits[hash[i] >> 4];
    hex += digits[hash[i] & 15];
  }
  return hex;
}

}  // namespace

std::string ZQP_file_bookmark_key_path() {
  const char *config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (config && config[0] == '/') {
    folder = config;
  } else {
    const char *home = std::getenv("HOME");
    if (!home || home[0] != '/') return std::string();
    folder = std::string(home) + "/.config";
  }
  return folder + "/quorvel/bookmark.key";
}

std::string ZQP_file_bookmark_make(const std::string &path) {
  if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) return std::string();
  unsigned char key[k_bookmark_key_length];
  if (!bookmark_key(key)) return std::string();
  const std::string hex = bookmark_hash_hex(key, path);
  OPENSSL_cleanse(key, sizeof key);
  if (hex.empty()) return std::string();
  return k_bookmark_prefix + hex + ":" + path;
}

std::string ZQP_file_bookmark_resolve(const std::string &bookmark) {
  const size_t prefix = std::strlen(k_bookmark_prefix);
  const size_t hex_length = 2 * k_bookmark_hash_length;
  if (bookmark.size() <= prefix + hex_length + 1 || bookmark.compare(0, prefix, k_bookmark_prefix) != 0 ||
      bookmark[prefix + hex_length] != ':')
    return std::string();
  const std::string path = bookmark.substr(prefix + hex_length + 1);
  if (path[0] != '/' || path.find('\0') != std::string::npos) return std::string();
  unsigned char key[k_bookmark_key_length];
  if (!bookmark_key(key)) return std::string();
  const std::string expected = bookmark_hash_hex(key, path);
  OPENSSL_cleanse(key, sizeof key);
  if (expected.size() != hex_length ||
      CRYPTO_memcmp(expected.data(), bookmark.data() + prefix, hex_length) != 0)
    return std::string();
  return path;
}
