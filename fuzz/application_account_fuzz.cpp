// The application's account exchanges from arbitrary bytes: the first byte
// picks what the rest is. 0: a login or mail reply (its reply word); 1 and
// 2: the application edit object's archive (binary, text) read into a
// fresh edit object, which must write and read back again; 3: a context
// reply read into an account login record; 4: a server preferences reply
// read without a target (kept only as server preferences).
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/online/kot_server_preferences.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  KOT_set_maximum_inflated_size(1 << 20);
  return 0;
}

namespace {

KOT_Dictionary_Coder *application_fuzz_coder(bool text) {
  KOT_Encoding_Options_Record options = KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION);
  KOT_Dictionary_Coder *coder = text ? static_cast<KOT_Dictionary_Coder *>(new KOT_Text_Dictionary_Coder)
                                     : static_cast<KOT_Dictionary_Coder *>(new KOT_Binary_Dictionary_Coder);
  return coder->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options);
}

void application_fuzz_archive(KOF_String *input, bool text) {
  KOT_Dictionary_Coder *coder = application_fuzz_coder(text);
  auto *edit = (new KOT_Application_Edit_Object)->KOT_init_with_master(nullptr);
  ZQ_Root *decoded = coder->KOT_decode_root_object_from_string(edit, input);
  if (auto *read = dynamic_cast<KOT_Application_Edit_Object *>(decoded)) {
    // What was read stays within its ranges and round-trips.
    if (read->get_KOT_recent_documents_maximum() < 1 || read->get_KOT_recent_documents_maximum() > 20 ||
        read->get_KOT_cloud_host_name_index() >= read->get_KOT_cloud_host_names()->length)
      __builtin_trap();
    KOT_Dictionary_Coder *writer = application_fuzz_coder(false);
    writer->KOT_encode_root_object(read);
    KOF_String *written = (new KOF_String)->KOF_init();
    written->KOF_string_copy_from(writer->get_KOT_encoding());
    KOT_Dictionary_Coder *reader = application_fuzz_coder(false);
    auto *fresh = (new KOT_Application_Edit_Object)->KOT_init_with_master(nullptr);
    ZQ_Root *again = reader->KOT_decode_root_object_from_string(fresh, written);
    if (!dynamic_cast<KOT_Application_Edit_Object *>(again) ||
        static_cast<KOT_Application_Edit_Object *>(again)->get_KOT_recent_documents_maximum() !=
            read->get_KOT_recent_documents_maximum())
      __builtin_trap();
    again->KOF_release();
    reader->KOF_release();
    written->KOF_release();
    writer->KOF_release();
  }
  if (decoded) decoded->KOF_release();
  coder->KOF_release();
}

void application_fuzz_record(KOF_String *input, ZQ_Root *target) {
  KOT_Dictionary_Coder *coder = application_fuzz_coder(false);
  // An archive naming another class than the target's gives an object of
  // that class and lets the target go (callers check the kind they get):
  // one release frees whatever came back.
  ZQ_Root *decoded = coder->KOT_decode_root_object_from_string(target, input);
  if (decoded) decoded->KOF_release();
  coder->KOF_release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  std::vector<char> bytes(data + 1, data + size);
  KOF_String *input = exact_string_of(bytes);
  switch (data[0] % 5) {
    case 0: {
      const uint32_t status = KOT_Application_Edit_Object::KOT_login_status_of_reply(input);
      const uint32_t mail = KOT_Application_Edit_Object::KOT_mail_result_of_reply(input);
      if (input->length == 0 && (status != 1 || mail != 1)) __builtin_trap();
      break;
    }
    case 1: application_fuzz_archive(input, false); break;
    case 2: application_fuzz_archive(input, true); break;
    case 3:
      application_fuzz_record(input, (new KOT_Account_Login)->KOF_init());
      break;
    default: application_fuzz_record(input, nullptr); break;
  }
  input->KOF_release();
  return 0;
}
