// The rules that user names, passwords and e-mail addresses of page-view
// server accounts follow, the random tokens the accounts use, and the
// reversible scrambling under which user names and passwords travel to the
// server and sit in the remembered-login preferences.
//
// Scrambled form: a marker ("a" variant 1, "b" variant 2) and a 64-character
// block (the length as two hexadecimal digits, the substituted text, then
// padding), its positions permuted by a fixed table: 65 characters in all.
// The tables are the program's own; every program that scrambles or
// unscrambles uses these.
#pragma once

#include <cstdint>

class KOF_String;
class KOT_Email_Address_Validator;

// Statuses of the user-name and password rules.
enum KOT_Credential_Status : uint32_t {
  KOT_CREDENTIAL_VALID = 0,
  KOT_CREDENTIAL_TOO_SHORT = 1,
  KOT_CREDENTIAL_INVALID_ADDRESS = 2,  // e-mail-style name, not a valid address
  KOT_CREDENTIAL_VALID_ADDRESS = 3,    // e-mail-style name, a valid address
  KOT_CREDENTIAL_UNKNOWN_KIND = 201,
  KOT_CREDENTIAL_EMPTY = 203,
  KOT_CREDENTIAL_BAD_CHARACTER = 204,
  KOT_CREDENTIAL_EMPTY_ADDRESS_NAME = 205,
  KOT_CREDENTIAL_TOO_LONG = 206,
};

// Scrambler variants (the marker letters "a" and "b").
enum KOT_Scramble_Variant : uint32_t {
  KOT_SCRAMBLE_LETTERS_AND_DIGITS = 1,
  KOT_SCRAMBLE_PRINTABLE = 2,
};

enum {
  KOT_MAXIMUM_USER_NAME_LENGTH = 60,
  KOT_MINIMUM_USER_NAME_LENGTH = 3,
  KOT_MAXIMUM_PASSWORD_LENGTH = 32,
  KOT_MINIMUM_PASSWORD_LENGTH = 8,
  KOT_SCRAMBLED_LENGTH = 65,
  // A token buffer holds at least this many characters.
  KOT_TOKEN_CAPACITY = 16,
};

extern "C" {
// The user-name rule; with a validator the name is first checked as an
// e-mail address. The rule's message replaces the message's contents when
// one is given (emptied when the name passes).
uint32_t KOT_check_user_name(KOF_String *name, KOF_String *message, KOT_Email_Address_Validator *validator);
uint32_t KOT_check_password(KOF_String *password, KOF_String *message);

// 8 to 16 letters and digits (or characters 32 to 126) drawn from the
// system's cryptographic random source into `buffer` (at least 16 bytes);
// answers the count. No terminating zero is written.
uint32_t KOT_random_token(char *buffer);
uint32_t KOT_random_printable_token(char *buffer);

// Variant 1 or 2; another variant leaves the target untouched, an empty
// text (or one longer than 62 characters) empties it.
void KOT_scramble_user_name(KOF_String *target, KOF_String *user_name, uint32_t variant);
void KOT_scramble_password(KOF_String *target, KOF_String *password, uint32_t variant);
// The plain text, or an empty target when the input is not a scrambled text.
void KOT_unscramble_user_name(KOF_String *target, KOF_String *scrambled);
void KOT_unscramble_password(KOF_String *target, KOF_String *scrambled);

// The login's names for the scramblers (mode is the variant).
void KOT_encode_login_name(KOF_String *target, KOF_String *plain, uint32_t mode);
void KOT_encode_login_password(KOF_String *target, KOF_String *plain, uint32_t mode);
void KOT_decode_login_name(KOF_String *target, KOF_String *encoded);
void KOT_decode_login_password(KOF_String *target, KOF_String *encoded);

// With 1 builds the scrambler tables once; other values do nothing.
void KOT_init_credentials_module(int32_t run_mode);

// Whether two secrets hold the same bytes, in time that depends on the
// lengths only. An empty stored secret matches nothing.
uint8_t KOT_secrets_match(const char *stored, uint32_t stored_length, const char *given, uint32_t given_length);

// The Argon2id string of a plain password into `target` (the platform's
// process-wide cost); an empty or nil password empties the target. YES
// when a hash was stored.
uint8_t KOT_hash_password(KOF_String *target, KOF_String *plain);

// Standard Base64 (RFC 4648, with padding) of `length` bytes into `out`,
// zero-terminated; answers the characters written, or 0 when they (and the
// zero) do not fit `capacity`.
uint32_t KOT_base64_encode(const uint8_t *bytes, uint32_t length, char *out, uint32_t capacity);
}
