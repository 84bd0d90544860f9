// Fuzzes the "execute" maker: with an odd first byte the rest is a program
// posted as "code" by the fuzz administrator (run protected, under small
// step and time budgets); with an even one the rest is the request's own
// keys after the maker name (with the administrator's credentials when the
// second bit is set).
#include "foundation/collections/kof_bytes.h"
#include "fuzz/account_fuzz_support.h"
#include "net/server/nev_server_client_record.h"
#include "pageview/server/dru_page_view_server.h"
#include "script/core/kom_script_protection.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 13)) return 0;
  const Account_Fuzz_Folder &folder = account_fuzz_folder();
  static DRU_Page_View_Server *server = [] {
    KOM_set_script_node_budget(20000);
    KOM_set_script_time_budget(0.05);
    auto *made = (new DRU_Page_View_Server)->KOF_init();
    made->set_NEV_report_level(0);
    made->set_DRU_allows_execute_requests(1);
    return made;
  }();
  static DRU_Page_View_Delegate *delegate = (new DRU_Page_View_Delegate)->NEV_init_with_server(server);
  static NEV_Server_Client_Record *record = (new NEV_Server_Client_Record)->KOF_init();
  // An input may have deleted or locked the account: each starts from it afresh.
  account_fuzz_write_account(folder.account);
  std::string text = account_fuzz_request_head("execute");
  const std::string rest(reinterpret_cast<const char *>(data + 1), size - 1);
  if (data[0] & 1) {
    text += folder.credentials + "&code=" + account_fuzz_escape(rest);
  } else {
    if (data[0] & 2) text += folder.credentials + "&";
    text += rest;
  }
  record->NEV_take_input_bytes_count_order(reinterpret_cast<const uint8_t *>(text.data()), uint32_t(text.size()), 0);
  delegate->NEV_process_client(record);
  if (record->output_bytes && record->output_bytes->length > (16u << 20)) std::abort();
  record->NEV_drop_output();
  return 0;
}
