#include "platform/random/zqp_password_hash.h"

#include <sodium.h>

#include <atomic>
#include <cstring>
#include <string>

namespace {

std::atomic<uint64_t> password_hash_passes{crypto_pwhash_OPSLIMIT_INTERACTIVE};
std::atomic<size_t> password_hash_memory{crypto_pwhash_MEMLIMIT_INTERACTIVE};

bool password_hash_ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

constexpr char password_hash_prefix[] = "$argon2id$";

}  // namespace

extern "C" {

void ZQP_set_password_hash_cost(uint64_t passes, size_t memory_bytes) {
  if (passes == 0 && memory_bytes == 0) {
    password_hash_passes = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    password_hash_memory = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    return;
  }
  password_hash_passes = passes < crypto_pwhash_OPSLIMIT_MIN ? crypto_pwhash_OPSLIMIT_MIN : passes;
  password_hash_memory = memory_bytes < crypto_pwhash_MEMLIMIT_MIN ? crypto_pwhash_MEMLIMIT_MIN : memory_bytes;
}

uint64_t ZQP_password_hash_passes(void) { return password_hash_passes.load(); }
size_t ZQP_password_hash_memory(void) { return password_hash_memory.load(); }

uint32_t ZQP_password_hash(const char *password, size_t length, char *out) {
  static_assert(crypto_pwhash_STRBYTES <= ZQP_PASSWORD_HASH_CAPACITY);
  if (!out) return 0;
  out[0] = 0;
  if (!password_hash_ready() || (!password && length)) return 0;
  if (crypto_pwhash_str_alg(out, password ? password : "", length, password_hash_passes.load(),
                            password_hash_memory.load(), crypto_pwhash_ALG_ARGON2ID13) != 0) {
    out[0] = 0;
    return 0;
  }
  return uint32_t(std::strlen(out));
}

int ZQP_is_password_hash(const char *text, size_t length) {
  const size_t prefix = sizeof password_hash_prefix - 1;
  return text && length > prefix && length < crypto_pwhash_STRBYTES &&
         std::memcmp(text, password_hash_prefix, prefix) == 0 && !std::memchr(text, 0, length);
}

int ZQP_password_verify(const char *stored, size_t stored_length, const char *password, size_t length) {
  if (!ZQP_is_password_hash(stored, stored_length) || !password_hash_ready() || (!password && length)) return 0;
  // The library reads a zero-terminated string.
  const std::string text(stored, stored_length);
  return crypto_pwhash_str_verify(text.c_str(), password ? password : "", length) == 0;
}
}
