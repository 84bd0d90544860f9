/*
 * Keeps a map of names to values in one text file, with a line of name, tab and hex value for each
 * entry. Each call reads the file afresh, and a change rewrites it whole through a temporary file
 * and a rename. The mutex spans the read and the write, so threads of this process do not lose
 * each other's changes. Hex keeps tabs and line breaks in a value from disturbing the line format.
 */
#include "platform/files/zqp_secret_store.h"

#include "platform/files/zqp_configuration_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace {

std::mutex secret_store_mutex;

std::string secret_store_hex(const std::string &value) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // Two digits a byte, high half first: 0x4A becomes "4a". The unsigned char keeps bytes above
  // 0x7F from giving a negative index.
  for (unsigned char c : value) out += digits[c >> 4], out += digits[c & 15];
  return out;
}

// Reads the lowercase digits that secret_store_hex writes; an odd length or another character is
// refused, and `out` may then hold a part.
bool secret_store_unhex(const std::string &text, std::string *out) {
  if (text.size() % 2) return false;
  out->clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    auto nibble = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      return -1;
    };
    const int high = nibble(text[i]), low = nibble(text[i + 1]);
    if (high < 0 || low < 0) return false;
    *out += static_cast<char>(high << 4 | low);
  }
  return true;
}

// Names are single words: no tab, line break or NUL.
bool secret_store_name_ok(const std::string &name) {
  return !name.empty() && name.find_first_of(std::string("\t\n\r\0", 4)) == std::string::npos;
}

// A file that cannot be opened yields an empty map, and lines without a tab or with bad hex are
// skipped. A name that occurs twice keeps its last value.
std::map<std::string, std::string> secret_store_read(const std::string &path) {
  std::map<std::string, std::string> entries;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    std::string value;
    if (tab == std::string::npos || !secret_store_unhex(line.substr(tab + 1), &value)) continue;
    entries[line.substr(0, tab)] = value;
  }
  return entries;
}

bool secret_store_make_folder(const std::string &folder) {
  if (folder.empty()) return false;
  size_t start = 1;
  while (true) {
    const size_t slash = folder.find('/', start);
    // Each prefix is made in turn: "/a/b" gives "/a", then "/a/b". For the last part `slash` is
    // npos, so substr takes the whole path.
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  struct stat info;
  return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool secret_store_write(const std::string &path, const std::map<std::string, std::string> &entries) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos || !secret_store_make_folder(path.substr(0, slash))) return false;
  std::ostringstream text;
  for (const auto &[name, value] : entries) text << name << '\t' << secret_store_hex(value) << '\n';
  const std::string bytes = text.str();
  // Kept beside the target, because rename works only within one file system; the process id keeps
  // two processes apart.
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The mode given to open counts only for a new file; this sets it on a leftover one too.
  bool ok = ::fchmod(fd, 0600) == 0;
  size_t written = 0;
  while (ok && written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) written += static_cast<size_t>(n);
  }
  // Flushed before the rename, so the old file is replaced only after the new bytes are written
  // out. The calls stand before `&& ok` so that they also run after a failed write.
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace

std::string ZQP_secret_store_path() { return ZQP_configuration_file("secrets"); }

bool ZQP_secret_store_put(const std::string &name, const std::string &value) {
  if (!secret_store_name_ok(name)) return false;
  std::lock_guard<std::mutex> lock(secret_store_mutex);
  const std::string path = ZQP_secret_store_path();
  if (path.empty()) return false;
  auto entries = secret_store_read(path);
  entries[name] = value;
  return secret_store_write(path, entries);
}

bool ZQP_secret_store_get(const std::string &name, std::string *value) {
  if (!secret_store_name_ok(name)) return false;
  std::lock_guard<std::mutex> lock(secret_store_mutex);
  const std::string path = ZQP_secret_store_path();
  if (path.empty()) return false;
  const auto entries = secret_store_read(path);
  const auto found = entries.find(name);
  if (found == entries.end()) return false;
  if (value) *value = found->second;
  return true;
}

bool ZQP_secret_store_remove(const std::string &name) {
  if (!secret_store_name_ok(name)) return false;
  std::lock_guard<std::mutex> lock(secret_store_mutex);
  const std::string path = ZQP_secret_store_path();
  if (path.empty()) return false;
  auto entries = secret_store_read(path);
  if (!entries.erase(name)) return true;
  return secret_store_write(path, entries);
}
