#include "toolkit/online/kot_credentials.h"

#include "foundation/collections/kof_string.h"
#include "platform/random/zqp_password_hash.h"
#include "platform/random/zqp_random.h"
#include "toolkit/online/kot_credentials_validator.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// Source alphabets in their standard order.
constexpr char k_credentials_letters_digits[] =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Substitution alphabets: permutations of the sources.
constexpr char k_credentials_substitute_62[] = "Eg68PwVNJBb49qTzhMjY3sCrKe07GpOXAxSmfQ2vLWnUtRcoF1DdlyZaHi5kIu";
constexpr char k_credentials_substitute_93[] =
    "W8:'3[7lQg{<;Y}1.wa%,FuX (PM&2fj_|ISO=?q-kN`Jocv$ZUt~#DK@G*rAn+yLxCe5dVB9h>sb46E]mz)T!iRH\"0p^";
constexpr char k_credentials_substitute_95[] =
    "c`}(|PGk]K%wTYuhAji^J>;pL48q#RSE*sm${BM5f!~rDa\\WCot9O/lx7g=b&<H?:_2)I. ,nUv'd@\"0Xy+z-eZQ3[FV16N";
// Character i of a scrambled block is character table[i] of the plain block.
constexpr uint8_t k_credentials_positions[64] = {
    13, 42, 29, 8,  2,  40, 15, 45, 9,  35, 54, 51, 46, 44, 12, 38, 7,  18, 47, 53, 58, 56,
    26, 33, 14, 1,  39, 24, 28, 10, 34, 0,  11, 30, 48, 22, 62, 32, 25, 19, 36, 3,  52, 60,
    50, 17, 41, 59, 6,  55, 5,  61, 57, 16, 31, 37, 23, 49, 4,  27, 20, 21, 63, 43};
constexpr uint32_t k_credentials_padding_seed = 0x2F6E41u;
constexpr uint32_t k_credentials_padding_swaps = 200;
constexpr uint32_t k_credentials_block = 64;

// One source alphabet and its substitute, as look-up tables both ways
// (-1: the character is not in the alphabet and stays as it is).
struct Credentials_Substitution {
  int16_t forward[256];
  int16_t backward[256];
};

struct Credentials_Tables {
  Credentials_Substitution letters_digits;  // variant 1, names and passwords
  Credentials_Substitution printable_93;    // variant 2, names
  Credentials_Substitution printable_95;    // variant 2, passwords
  uint8_t inverse_positions[64];
  char padding[64];
};

Credentials_Tables credentials_tables;
std::once_flag credentials_once;

void credentials_fill(Credentials_Substitution &table, const std::string &source, const char *substitute) {
  for (int i = 0; i < 256; ++i) table.forward[i] = table.backward[i] = -1;
  for (size_t i = 0; i < source.size(); ++i) {
    table.forward[uint8_t(source[i])] = int16_t(uint8_t(substitute[i]));
    table.backward[uint8_t(substitute[i])] = int16_t(uint8_t(source[i]));
  }
}

void credentials_build_tables() {
  std::call_once(credentials_once, [] {
    std::string printable_95, printable_93;
    for (int c = 32; c <= 126; ++c) {
      printable_95 += char(c);
      if (c != '/' && c != '\\') printable_93 += char(c);
    }
    Credentials_Tables &t = credentials_tables;
    credentials_fill(t.letters_digits, k_credentials_letters_digits, k_credentials_substitute_62);
    credentials_fill(t.printable_93, printable_93, k_credentials_substitute_93);
    credentials_fill(t.printable_95, printable_95, k_credentials_substitute_95);
    for (uint32_t i = 0; i < k_credentials_block; ++i) t.inverse_positions[k_credentials_positions[i]] = uint8_t(i);
    // The padding: the letters and digits and two more digits, shuffled by
    // a fixed run of swaps of a generator with a fixed seed.
    memcpy(t.padding, k_credentials_letters_digits, 62);
    t.padding[62] = '4';
    t.padding[63] = '7';
    uint32_t state = k_credentials_padding_seed;
    for (uint32_t i = 0; i < k_credentials_padding_swaps; ++i) {
      state = state * 1103515245u + 12345u;
      uint32_t a = (state >> 16) % k_credentials_block;
      state = state * 1103515245u + 12345u;
      uint32_t b = (state >> 16) % k_credentials_block;
      std::swap(t.padding[a], t.padding[b]);
    }
  });
}

bool credentials_allowed_name_character(uint8_t c) { return c >= 33 && c <= 126 && c != '/' && c != '\\'; }

void credentials_set_message(KOF_String *message, const std::string &text) {
  if (message) message->KOF_copy_c_string(KOF_C_String{text.data(), uint32_t(text.size())});
}

std::string credentials_text(KOF_String *text) {
  return text && text->characters ? std::string(text->characters, text->length) : std::string();
}

constexpr char k_credentials_at_message[] =
    "The login name must be a valid email address or contain no @ characters.";

void credentials_scramble(KOF_String *target, KOF_String *plain, uint32_t variant, bool password) {
  if (!target) return;
  if (variant != KOT_SCRAMBLE_LETTERS_AND_DIGITS && variant != KOT_SCRAMBLE_PRINTABLE) return;
  credentials_build_tables();
  std::string text = credentials_text(plain);
  if (text.empty() || text.size() > 62) {
    target->set_KOF_length(0);
    return;
  }
  const Credentials_Tables &t = credentials_tables;
  const Credentials_Substitution &table = variant == KOT_SCRAMBLE_LETTERS_AND_DIGITS
                                              ? t.letters_digits
                                              : (password ? t.printable_95 : t.printable_93);
  char block[k_credentials_block];
  char length_digits[3];
  snprintf(length_digits, sizeof length_digits, "%02X", unsigned(text.size()));
  block[0] = length_digits[0];
  block[1] = length_digits[1];
  for (size_t i = 0; i < text.size(); ++i) {
    int16_t swapped = table.forward[uint8_t(text[i])];
    block[2 + i] = swapped >= 0 ? char(swapped) : text[i];
  }
  memcpy(block + 2 + text.size(), t.padding, 62 - text.size());
  char out[KOT_SCRAMBLED_LENGTH];
  out[0] = variant == KOT_SCRAMBLE_LETTERS_AND_DIGITS ? 'a' : 'b';
  for (uint32_t i = 0; i < k_credentials_block; ++i) out[1 + i] = block[k_credentials_positions[i]];
  target->KOF_copy_c_string(KOF_C_String{out, KOT_SCRAMBLED_LENGTH});
}

int credentials_hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void credentials_unscramble(KOF_String *target, KOF_String *scrambled, bool password) {
  if (!target) return;
  credentials_build_tables();
  std::string text = credentials_text(scrambled);
  target->set_KOF_length(0);
  if (text.size() != KOT_SCRAMBLED_LENGTH || (text[0] != 'a' && text[0] != 'b')) return;
  bool first_variant = text[0] == 'a';
  const Credentials_Tables &t = credentials_tables;
  char block[k_credentials_block];
  for (uint32_t j = 0; j < k_credentials_block; ++j) block[j] = text[1 + t.inverse_positions[j]];
  int high = credentials_hex_digit(block[0]), low = credentials_hex_digit(block[1]);
  uint32_t n = (high < 0 || low < 0) ? 0 : uint32_t(high * 16 + low);
  uint32_t limit = password && first_variant ? KOT_MAXIMUM_PASSWORD_LENGTH + 1 : KOT_MAXIMUM_USER_NAME_LENGTH + 1;
  if (n >= limit || n == 0) return;
  const Credentials_Substitution &table =
      first_variant ? t.letters_digits : (password ? t.printable_95 : t.printable_93);
  char plain[k_credentials_block];
  for (uint32_t i = 0; i < n; ++i) {
    int16_t back = table.backward[uint8_t(block[2 + i])];
    plain[i] = back >= 0 ? char(back) : block[2 + i];
  }
  target->KOF_copy_c_string(KOF_C_String{plain, n});
}

uint32_t credentials_random_token(char *buffer, const char *alphabet, uint32_t size) {
  if (!buffer) return 0;
  uint32_t count = 8 + ZQP_random_uniform(9);
  for (uint32_t i = 0; i < count; ++i) buffer[i] = alphabet[ZQP_random_uniform(size)];
  return count;
}

}  // namespace

extern "C" {

uint32_t KOT_check_user_name(KOF_String *name, KOF_String *message, KOT_Email_Address_Validator *validator) {
  if (validator) validator->KOT_validate_email_address(name);
  std::string text = credentials_text(name);
  if (text.empty()) {
    credentials_set_message(message, "The user name must not be empty.");
    return KOT_CREDENTIAL_EMPTY;
  }
  if (text.size() > KOT_MAXIMUM_USER_NAME_LENGTH) {
    credentials_set_message(message, "The user name must have 60 characters or less.");
    return KOT_CREDENTIAL_TOO_LONG;
  }
  uint32_t at_count = 0, last_at = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t c = uint8_t(text[i]);
    if (c == ' ') {
      credentials_set_message(message, "A space character is not a valid character for the user name.");
      return KOT_CREDENTIAL_BAD_CHARACTER;
    }
    if (!credentials_allowed_name_character(c)) {
      credentials_set_message(message,
                              "The character: " + std::string(1, char(c)) + " is not a valid character for the user name.");
      return KOT_CREDENTIAL_BAD_CHARACTER;
    }
    if (c == '@') {
      ++at_count;
      last_at = uint32_t(i);
    }
  }
  if (at_count == 1 && last_at != 0) {
    credentials_set_message(message, k_credentials_at_message);
    bool valid = validator && validator->get_KOT_email_status() == KOT_EMAIL_VALID;
    return valid ? KOT_CREDENTIAL_VALID_ADDRESS : KOT_CREDENTIAL_INVALID_ADDRESS;
  }
  if (at_count >= 2) {
    credentials_set_message(message, k_credentials_at_message);
    return KOT_CREDENTIAL_BAD_CHARACTER;
  }
  if (text.size() >= KOT_MINIMUM_USER_NAME_LENGTH) {
    if (at_count == 1) {
      credentials_set_message(message, "The email address name is empty.");
      return KOT_CREDENTIAL_EMPTY_ADDRESS_NAME;
    }
    credentials_set_message(message, "");
    return KOT_CREDENTIAL_VALID;
  }
  credentials_set_message(message, "The user name must have at least three characters.");
  return KOT_CREDENTIAL_TOO_SHORT;
}

uint32_t KOT_check_password(KOF_String *password, KOF_String *message) {
  std::string text = credentials_text(password);
  if (text.empty()) {
    credentials_set_message(message, "The password must not be empty.");
    return KOT_CREDENTIAL_EMPTY;
  }
  if (text.size() > KOT_MAXIMUM_PASSWORD_LENGTH) {
    credentials_set_message(message, "The password must have 32 characters or less.");
    return KOT_CREDENTIAL_TOO_LONG;
  }
  for (char ch : text) {
    uint8_t c = uint8_t(ch);
    if (c == ' ') {
      credentials_set_message(message, "A space character is not a valid character for the password.");
      return KOT_CREDENTIAL_BAD_CHARACTER;
    }
    if (c < 33 || c > 126) {
      credentials_set_message(message,
                              "The character: " + std::string(1, ch) + " is not a valid character for the password.");
      return KOT_CREDENTIAL_BAD_CHARACTER;
    }
  }
  if (text.size() < KOT_MINIMUM_PASSWORD_LENGTH) {
    credentials_set_message(message, "The password must have at least eight characters.");
    return KOT_CREDENTIAL_TOO_SHORT;
  }
  credentials_set_message(message, "");
  return KOT_CREDENTIAL_VALID;
}

uint32_t KOT_random_token(char *buffer) { return credentials_random_token(buffer, k_credentials_letters_digits, 62); }

uint32_t KOT_random_printable_token(char *buffer) {
  static const std::string printable = [] {
    std::string text;
    for (int c = 32; c <= 126; ++c) text += char(c);
    return text;
  }();
  return credentials_random_token(buffer, printable.data(), uint32_t(printable.size()));
}

void KOT_scramble_user_name(KOF_String *target, KOF_String *user_name, uint32_t variant) {
  credentials_scramble(target, user_name, variant, false);
}

void KOT_scramble_password(KOF_String *target, KOF_String *password, uint32_t variant) {
  credentials_scramble(target, password, variant, true);
}

void KOT_unscramble_user_name(KOF_String *target, KOF_String *scrambled) {
  credentials_unscramble(target, scrambled, false);
}

void KOT_unscramble_password(KOF_String *target, KOF_String *scrambled) {
  credentials_unscramble(target, scrambled, true);
}

void KOT_encode_login_name(KOF_String *target, KOF_String *plain, uint32_t mode) {
  KOT_scramble_user_name(target, plain, mode);
}

void KOT_encode_login_password(KOF_String *target, KOF_String *plain, uint32_t mode) {
  KOT_scramble_password(target, plain, mode);
}

void KOT_decode_login_name(KOF_String *target, KOF_String *encoded) { KOT_unscramble_user_name(target, encoded); }

void KOT_decode_login_password(KOF_String *target, KOF_String *encoded) { KOT_unscramble_password(target, encoded); }

void KOT_init_credentials_module(int32_t run_mode) {
  if (run_mode == 1) credentials_build_tables();
}

uint8_t KOT_secrets_match(const char *stored, uint32_t stored_length, const char *given, uint32_t given_length) {
  if (!stored || stored_length == 0 || !given || stored_length != given_length) return 0;
  unsigned char difference = 0;
  for (uint32_t i = 0; i < stored_length; ++i) difference = uint8_t(difference | (stored[i] ^ given[i]));
  // Kept from being folded into an early exit.
  asm volatile("" : "+r"(difference));
  return difference == 0;
}

uint8_t KOT_hash_password(KOF_String *target, KOF_String *plain) {
  if (!target) return 0;
  target->set_KOF_length(0);
  if (!plain || plain->length == 0) return 0;
  char hashed[ZQP_PASSWORD_HASH_CAPACITY];
  const uint32_t length = ZQP_password_hash(plain->characters, plain->length, hashed);
  if (!length) return 0;
  target->KOF_copy_c_string(KOF_C_String{hashed, length});
  return 1;
}

uint32_t KOT_base64_encode(const uint8_t *bytes, uint32_t length, char *out, uint32_t capacity) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  if (!out || (length && !bytes)) return 0;
  uint64_t needed = (uint64_t(length) + 2) / 3 * 4;
  if (needed + 1 > capacity) {
    if (capacity) out[0] = 0;
    return 0;
  }
  uint32_t n = 0;
  for (uint32_t i = 0; i < length; i += 3) {
    uint32_t chunk = uint32_t(bytes[i]) << 16;
    if (i + 1 < length) chunk |= uint32_t(bytes[i + 1]) << 8;
    if (i + 2 < length) chunk |= bytes[i + 2];
    out[n++] = alphabet[(chunk >> 18) & 63];
    out[n++] = alphabet[(chunk >> 12) & 63];
    out[n++] = i + 1 < length ? alphabet[(chunk >> 6) & 63] : '=';
    out[n++] = i + 2 < length ? alphabet[chunk & 63] : '=';
  }
  out[n] = 0;
  return n;
}
}
