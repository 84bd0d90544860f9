// The six account records decoded from arbitrary dictionary bytes: the
// first byte picks the record, the rest is read by the binary coder (or,
// for odd picks, the text coder) into a fresh record, which must then
// write and read back again.
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_server_preferences.h"

#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  // Caps inflated data at 1 << 20 = 1,048,576 bytes, so a small compressed input cannot expand
  // into a huge allocation.
  KOT_set_maximum_inflated_size(1 << 20);
  return 0;
}

namespace {

// The remainder by 6 makes every byte value land on a record. The caller receives a newly made
// object.
ZQ_Root *account_fuzz_record(uint8_t pick) {
  switch (pick % 6) {
    case 0: return (new KOT_Account_Features)->KOF_init();
    case 1: return (new KOT_Account_Login)->KOF_init();
    case 2: return (new KOT_Login_Registration)->KOF_init();
    case 3: return (new KOT_Server_Preferences)->KOF_init();
    case 4: return (new KOT_Release_Information)->KOF_init();
    default: return (new KOT_Mail_Message)->KOF_init();
  }
}

KOT_Dictionary_Coder *account_fuzz_coder(bool text) {
  KOT_Encoding_Options_Record options = KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION);
  // Both arms are cast to the shared base because the conditional operator needs one common type.
  KOT_Dictionary_Coder *coder = text ? static_cast<KOT_Dictionary_Coder *>(new KOT_Text_Dictionary_Coder)
                                     : static_cast<KOT_Dictionary_Coder *>(new KOT_Binary_Dictionary_Coder);
  return coder->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  // The quotient picks the coder independently of the record: byte 3 gives record 3 with the
  // binary coder, byte 9 gives record 3 with the text coder.
  bool text = (data[0] / 6) % 2 == 1;
  std::vector<char> bytes(data + 1, data + size);
  KOF_String *input = exact_string_of(bytes);
  KOT_Dictionary_Coder *coder = account_fuzz_coder(text);
  ZQ_Root *record = account_fuzz_record(data[0]);
  // The class is noted before decoding, since `record` is not touched again after that call; only
  // the returned object is released.
  ZQ_Class *cls = record->get_KOF_class();
  ZQ_Root *decoded = coder->KOT_decode_root_object_from_string(record, input);
  // Input that fails to decode, or yields another class, is an accepted outcome and skips the
  // round trip.
  if (decoded && decoded->get_KOF_class() == cls) {
    // The writer and reader are binary even when the input was text, so a text input also
    // exercises the binary form.
    KOT_Dictionary_Coder *writer = account_fuzz_coder(false);
    writer->KOT_encode_root_object(decoded);
    KOF_String *written = (new KOF_String)->KOF_init();
    written->KOF_string_copy_from(writer->get_KOT_encoding());
    KOT_Dictionary_Coder *reader = account_fuzz_coder(false);
    // No record is supplied this time, so the class must come from the written bytes themselves.
    // The trap compares the class, not the field values.
    ZQ_Root *again = reader->KOT_decode_root_object_from_string(nullptr, written);
    if (!again || again->get_KOF_class() != cls) __builtin_trap();
    again->KOF_release();
    reader->KOF_release();
    written->KOF_release();
    writer->KOF_release();
  }
  if (decoded) decoded->KOF_release();
  coder->KOF_release();
  input->KOF_release();
  return 0;
}
