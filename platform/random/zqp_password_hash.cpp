/*
 * Makes and checks Argon2id password strings through libsodium, which is loaded the first time a
 * hash or a verification needs it. Hashing takes its cost from two process-wide settings, while
 * verification takes it from the stored string. When the library cannot be had, hashing answers 0
 * and so does every verification.
 */
#include "platform/random/zqp_password_hash.h"

#include "platform/loader/zqp_optional_library.h"

#include <sodium.h>

#include <atomic>
#include <cstring>
#include <string>

namespace {

// libsodium is loaded on first use: a program that never hashes a password
// does not map it at start-up.
#define ZQP_SODIUM_FUNCTIONS(X) \
  X(sodium_init)                \
  X(crypto_pwhash_str_alg)      \
  X(crypto_pwhash_str_verify)

// The function list is expanded once for the slots and once for the binding, so a function added
// to the list reaches both.
struct Password_Hash_Sodium {
  ZQP_SODIUM_FUNCTIONS(ZQP_OPTIONAL_SLOT)
  void bind(ZQP_Optional_Library &found) { ZQP_SODIUM_FUNCTIONS(ZQP_OPTIONAL_BIND) }
};

// The table once the library is loaded and started; nil (reported once in
// the system log, naming the library) when it cannot be.
const Password_Hash_Sodium *password_hash_sodium() {
  // Initialised once, even with several threads calling. A failure is remembered too and not tried
  // again.
  static const Password_Hash_Sodium *const ready = [] {
    const Password_Hash_Sodium *table =
        ZQP_optional_table<Password_Hash_Sodium>("Password hashing", ZQP_SODIUM_SONAME, nullptr);
    // sodium_init answers 1 when it was already started, which is also a success.
    return table && table->sodium_init() >= 0 ? table : nullptr;
  }();
  return ready;
}
#undef ZQP_SODIUM_FUNCTIONS

// Atomic because the cost may be set while another thread hashes.
std::atomic<uint64_t> password_hash_passes{crypto_pwhash_OPSLIMIT_INTERACTIVE};
std::atomic<size_t> password_hash_memory{crypto_pwhash_MEMLIMIT_INTERACTIVE};

constexpr char password_hash_prefix[] = "$argon2id$";

}  // namespace

extern "C" {

void ZQP_set_password_hash_cost(uint64_t passes, size_t memory_bytes) {
  if (passes == 0 && memory_bytes == 0) {
    password_hash_passes = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    password_hash_memory = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    return;
  }
  // Reached with at most one zero, which is raised to the minimum and does not restore the
  // default.
  password_hash_passes = passes < crypto_pwhash_OPSLIMIT_MIN ? crypto_pwhash_OPSLIMIT_MIN : passes;
  password_hash_memory = memory_bytes < crypto_pwhash_MEMLIMIT_MIN ? crypto_pwhash_MEMLIMIT_MIN : memory_bytes;
}

uint64_t ZQP_password_hash_passes(void) { return password_hash_passes.load(); }
size_t ZQP_password_hash_memory(void) { return password_hash_memory.load(); }

uint32_t ZQP_password_hash(const char *password, size_t length, char *out) {
  static_assert(crypto_pwhash_STRBYTES <= ZQP_PASSWORD_HASH_CAPACITY);
  if (!out) return 0;
  // Emptied first, so each later failure leaves a terminated empty string.
  out[0] = 0;
  const Password_Hash_Sodium *sodium = password_hash_sodium();
  if (!sodium || (!password && length)) return 0;
  if (sodium->crypto_pwhash_str_alg(out, password ? password : "", length, password_hash_passes.load(),
                            password_hash_memory.load(), crypto_pwhash_ALG_ARGON2ID13) != 0) {
    out[0] = 0;
    return 0;
  }
  return uint32_t(std::strlen(out));
}

// Tests the form only: the 10 characters of the prefix, something after them, and a length that
// leaves room for the terminating zero. A zero inside is refused because verification would read
// the text only up to it.
int ZQP_is_password_hash(const char *text, size_t length) {
  const size_t prefix = sizeof password_hash_prefix - 1;
  return text && length > prefix && length < crypto_pwhash_STRBYTES &&
         std::memcmp(text, password_hash_prefix, prefix) == 0 && !std::memchr(text, 0, length);
}

int ZQP_password_verify(const char *stored, size_t stored_length, const char *password, size_t length) {
  if (!ZQP_is_password_hash(stored, stored_length) || (!password && length)) return 0;
  const Password_Hash_Sodium *sodium = password_hash_sodium();
  if (!sodium) return 0;
  // The library reads a zero-terminated string.
  const std::string text(stored, stored_length);
  // Any non-zero answer counts as no match, including a lack of memory for the stored cost.
  return sodium->crypto_pwhash_str_verify(text.c_str(), password ? password : "", length) == 0;
}
}
