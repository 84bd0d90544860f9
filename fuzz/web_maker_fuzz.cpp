// Fuzzes the web maker's key reading, routing and rendering on arbitrary
// request texts through a delegate with image requests permitted: the
// first byte chooses whether the fuzz account's credentials (with web
// access) come first and whether guests may log in; the rest is the
// request's keys. Sessions stay bounded, nothing leaves the users folder
// and no reply or output carries the password.
#include "foundation/collections/kof_bytes.h"
#include "fuzz/account_fuzz_support.h"
#include "net/server/nev_server_client_record.h"
#include "pageview/server/dru_page_view_server.h"
#include "pageview/web/dru_web_image_maker.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void web_fuzz_grant_web_access(const std::string &account) {
  ZQ_Ref<KOT_Account_Features> features((new KOT_Account_Features)->KOF_init());
  features->set_KOT_is_active(1);
  features->set_KOT_client_access(1);
  ZQ_Ref<KOF_String> path(KOF_new_string(account + "/" + KOT_account_features_file_name));
  KOT_encode_root_object_to_file(KOT_Binary_Dictionary_Coder::KOF_class_record(), features.get(), path.get(), nullptr,
                                 KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 14)) return 0;
  const Account_Fuzz_Folder &folder = account_fuzz_folder();
  static DRU_Page_View_Server *server = [] {
    auto *made = (new DRU_Page_View_Server)->KOF_init();
    made->set_NEV_report_level(0);
    made->set_NEV_channel(1);
    made->set_NEV_channel_count(4);
    made->set_DRU_allows_graph_requests(1);
    return made;
  }();
  static DRU_Page_View_Delegate *delegate = (new DRU_Page_View_Delegate)->NEV_init_with_server(server);
  static NEV_Server_Client_Record *record = [] {
    auto *made = (new NEV_Server_Client_Record)->KOF_init();
    std::strcpy(made->peer_address, "127.0.0.1");
    return made;
  }();
  account_fuzz_write_account(folder.account);
  web_fuzz_grant_web_access(folder.account);
  server->set_DRU_allows_guest_requests(data[0] & 2 ? 1 : 0);
  std::string text = account_fuzz_request_head("web");
  if (data[0] & 1) text += "username=fuzz&password=Fuzz-pass1&image_width=800&image_height=600&";
  text.append(reinterpret_cast<const char *>(data + 1), size - 1);
  record->NEV_take_input_bytes_count_order(reinterpret_cast<const uint8_t *>(text.data()), uint32_t(text.size()), 0);
  delegate->NEV_process_client(record);
  if (KOF_Bytes *out = record->output_bytes) {
    const std::string reply(reinterpret_cast<const char *>(out->elements), out->length);
    if (reply.find("Fuzz-pass1") != std::string::npos) std::abort();
  }
  record->NEV_drop_output();
  if (DRU_Web_Image_Maker::DRU_session_count() > 64) DRU_Web_Image_Maker::DRU_remove_all_sessions();
  // Nothing may appear beside the users folder but its lock folder, which
  // holds the lock files of accounts only.
  std::error_code error;
  for (const auto &entry : std::filesystem::directory_iterator(std::filesystem::path(folder.users).parent_path(), error)) {
    if (entry.path().filename() == "Users") continue;
    if (entry.path().filename() != "Users.locks") std::abort();
    for (const auto &lock : std::filesystem::directory_iterator(entry.path(), error))
      if (!std::filesystem::is_directory(std::filesystem::path(folder.users) / lock.path().filename(), error))
        std::abort();
  }
  return 0;
}
