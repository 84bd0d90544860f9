// Unscrambling arbitrary text as a user name and as a password: the result
// is empty or a text within the limits, and scrambling it again with the
// marker's variant unscrambles to the same text.
#include "foundation/collections/kof_string.h"
#include "toolkit/online/kot_credentials.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  KOT_init_credentials_module(1);
  if (size > 256) return 0;
  KOF_String *input = (new KOF_String)->KOF_init_with_capacity(uint32_t(size) + 1);
  input->KOF_copy_c_string(KOF_C_String{reinterpret_cast<const char *>(data), uint32_t(size)});
  KOF_String *plain = (new KOF_String)->KOF_init();
  KOF_String *again = (new KOF_String)->KOF_init();
  KOF_String *back = (new KOF_String)->KOF_init();
  for (int password = 0; password < 2; ++password) {
    if (password) KOT_unscramble_password(plain, input);
    else KOT_unscramble_user_name(plain, input);
    if (plain->length > 60) __builtin_trap();
    if (plain->length == 0) continue;
    uint32_t variant = data[0] == 'a' ? 1 : 2;
    if (password) {
      KOT_scramble_password(again, plain, variant);
      KOT_unscramble_password(back, again);
    } else {
      KOT_scramble_user_name(again, plain, variant);
      KOT_unscramble_user_name(back, again);
    }
    if (again->length != 65 || back->length != plain->length ||
        std::memcmp(back->characters, plain->characters, plain->length) != 0)
      __builtin_trap();
  }
  back->KOF_release();
  again->KOF_release();
  plain->KOF_release();
  input->KOF_release();
  return 0;
}
