// The application's reads and writes of the standard user defaults, by
// UTF-8 key. Values come back as new objects the caller owns.
#pragma once

#include <string>

class KOF_Bytes;
class KOF_String;

KOF_String *EX_defaults_new_string(const char *key);
KOF_Bytes *EX_defaults_new_bytes(const char *key);
void EX_defaults_set_string(const char *key, KOF_String *value);
void EX_defaults_set_bytes(const char *key, KOF_Bytes *value);
void EX_defaults_remove(const char *key);
bool EX_defaults_has(const char *key);
