// Password hashing for stored credentials: Argon2id strings in the
// standard "$argon2id$v=19$m=...,t=...,p=1$salt$hash" form (libsodium), with
// a process-wide cost. A string carries its own cost, so verifying a string
// made at another cost still works.
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {
// Room for one hash string and its terminating zero.
enum { ZQP_PASSWORD_HASH_CAPACITY = 128 };

// The cost new hashes are made with: passes over memory and memory in
// bytes. Values below the library's minimum are raised to it; 0 and 0
// restore the default (the library's interactive cost: 2 passes, 64 MiB).
void ZQP_set_password_hash_cost(uint64_t passes, size_t memory_bytes);
uint64_t ZQP_password_hash_passes(void);
size_t ZQP_password_hash_memory(void);

// Hashes `length` bytes into `out` (ZQP_PASSWORD_HASH_CAPACITY bytes,
// zero-terminated); answers the characters written, 0 on failure (out of
// memory, or the library could not start).
uint32_t ZQP_password_hash(const char *password, size_t length, char *out);
// 1 when `stored` is a hash string and `password` is what it was made from.
int ZQP_password_verify(const char *stored, size_t stored_length, const char *password, size_t length);
// 1 when the text has the form of an Argon2id hash string.
int ZQP_is_password_hash(const char *text, size_t length);
}
