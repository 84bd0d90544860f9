// Fuzzes a page-view server's way from received bytes to a reply: the
// packet assembler (packets and header-less direct input), then the
// page-view delegate with every permission on, from a peer whose trust the
// first byte chooses. Inputs with a run of four digits are skipped so that
// the images stay small (sizes up to 999 points).
#include "foundation/collections/kof_bytes.h"
#include "foundation/core/kof_console.h"
#include "net/server/nev_packet_assembler.h"
#include "net/server/nev_server_client_record.h"
#include "pageview/accounts/dru_file_image_maker.h"
#include "pageview/admin/dru_admin_image_maker.h"
#include "pageview/server/dru_page_view_server.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

void page_view_dispatch_no_end(int32_t) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  for (size_t i = 0, run = 0; i < size; ++i) {
    run = std::isdigit(data[i]) ? run + 1 : 0;
    if (run >= 4) return 0;
  }
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  static DRU_Page_View_Server *server = [] {
    auto *made = (new DRU_Page_View_Server)->KOF_init();
    made->set_NEV_report_level(0);
    made->set_DRU_allows_file_requests(1);
    made->set_DRU_allows_file_admin_requests(1);
    made->set_DRU_allows_execute_requests(1);
    made->set_DRU_allows_cache_requests(1);
    made->set_DRU_allows_admin_requests(1);
    made->set_DRU_allows_graph_requests(1);
    made->set_DRU_allows_guest_requests(1);
    // No account mail: a fuzzed login must not reach out to a mail server.
    made->set_DRU_allows_mail_requests(0);
    // Accounts live in a folder of the run's own.
    static char users[] = "/tmp/zq_dispatch_fuzz_XXXXXX";
    if (mkdtemp(users)) DRU_File_Image_Maker::set_DRU_users_folder(users);
    made->NEV_open_listening_socket();  // makes the response cache
    DRU_Admin_Image_Maker::set_DRU_process_end_hook(&page_view_dispatch_no_end);
    return made;
  }();
  static DRU_Page_View_Delegate *delegate = (new DRU_Page_View_Delegate)->NEV_init_with_server(server);
  static NEV_Server_Client_Record *record = (new NEV_Server_Client_Record)->KOF_init();
  record->is_same_user_peer = data[0] & 1;
  record->is_loopback_peer = (data[0] >> 1) & 1;

  NEV_Packet_Assembler assembler;
  assembler.direct_body_limit = 4096;
  assembler.add(data + 1, size - 1);
  for (int packets = 0; packets < 4; ++packets) {
    if (assembler.next() != NEV_Packet_Assembler::PACKET) break;
    if (assembler.payload.empty()) continue;
    record->NEV_take_input_bytes_count_order(assembler.payload.data(), uint32_t(assembler.payload.size()),
                                             assembler.order);
    delegate->NEV_process_client(record);
    // A reply is either absent or whole bytes the record owns.
    if (record->output_bytes && record->output_bytes->length > (64u << 20)) std::abort();
    record->NEV_drop_output();
  }
  return 0;
}
