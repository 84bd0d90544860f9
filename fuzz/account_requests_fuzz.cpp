// Fuzzes the "file" maker's reading of a request and every operation it
// leads to: the input is the rest of a text-form request (keys,
// operations, commands, paths, document names and posted bytes), sent
// with the credentials and token of the fuzz account when the first byte
// is odd, through a delegate with file and file-admin requests permitted
// (no mail). Whatever it names must stay inside the account folder.
#include "foundation/collections/kof_bytes.h"
#include "fuzz/account_fuzz_support.h"
#include "net/server/nev_server_client_record.h"
#include "pageview/server/dru_page_view_server.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 14)) return 0;
  const Account_Fuzz_Folder &folder = account_fuzz_folder();
  static DRU_Page_View_Server *server = [] {
    auto *made = (new DRU_Page_View_Server)->KOF_init();
    made->set_NEV_report_level(0);
    made->set_DRU_allows_file_requests(1);
    made->set_DRU_allows_file_admin_requests(1);
    return made;
  }();
  static DRU_Page_View_Delegate *delegate = (new DRU_Page_View_Delegate)->NEV_init_with_server(server);
  static NEV_Server_Client_Record *record = (new NEV_Server_Client_Record)->KOF_init();
  // An input may have deleted or locked the account: each starts from it afresh.
  account_fuzz_write_account(folder.account);
  std::string text = account_fuzz_request_head("file");
  if (data[0] & 1) text += folder.credentials + "&";
  text.append(reinterpret_cast<const char *>(data + 1), size - 1);
  record->NEV_take_input_bytes_count_order(reinterpret_cast<const uint8_t *>(text.data()), uint32_t(text.size()), 0);
  delegate->NEV_process_client(record);
  if (record->output_bytes && record->output_bytes->length > (16u << 20)) std::abort();
  record->NEV_drop_output();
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
