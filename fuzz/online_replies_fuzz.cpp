// The replies of the online services decoded from arbitrary bytes: the
// first byte picks the reader (the update service's release record, the
// server preferences record, the cloud store's "list" of names, the
// verification of a remote book), the rest is the reply. A record comes back only when the bytes decode to exactly
// its class.
#include "editors/online/hke_document_account.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/online/kot_server_preferences.h"
#include "toolkit/online/kot_update_request.h"
#include "toolkit/online/kotn_check_for_update.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  KOT_set_maximum_inflated_size(1 << 20);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  std::vector<char> bytes(data + 1, data + size);
  KOF_String *reply = exact_string_of(bytes);
  ZQ_Root *made = nullptr;
  switch (data[0] % 4) {
    case 0:
      made = KOTN_Check_For_Update::KOTN_new_release_from_reply_facility(reply, nullptr);
      if (made && made->get_KOF_class() != KOT_Release_Information::KOF_class_record()) __builtin_trap();
      break;
    case 1:
      made = KOT_Update_Request::KOT_new_server_preferences_from_reply_facility(reply, nullptr);
      if (made && made->get_KOF_class() != KOT_Server_Preferences::KOF_class_record()) __builtin_trap();
      break;
    case 3:
      (void)HKE_Graphic_View_Account_Editor::HKE_reply_is_graph_document_facility(reply, nullptr);
      break;
    default:
      if (KOF_String_List *names = HKE_Graphic_View_Account_Editor::HKE_new_name_list_from_reply_facility(reply, nullptr)) {
        for (uint32_t i = 0; i < names->get_KOF_length(); ++i) (void)names->KOF_string_list_element_at_index(i);
        made = names;
      }
  }
  if (made) made->KOF_release();
  reply->KOF_release();
  return 0;
}
