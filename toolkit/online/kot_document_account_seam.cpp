/*
 * Fills a table of lambdas through which document code can create and drive a server transfer and
 * a page-view server connection, seeing only their base types. The entries that need the derived
 * class cast the pointer back, and do nothing or answer a fixed value when it is null or of
 * another class. Installation hands over the table's address once; the table has static lifetime,
 * so that pointer stays valid.
 */
#include "toolkit/online/kot_document_account_seam.h"

#include "toolkit/coding/kot_once.h"
#include "toolkit/documents/kot_account_transfer_interface.h"
#include "toolkit/online/kot_page_view_server_connection.h"
#include "toolkit/online/kot_server_transfer.h"

namespace {
KOT_Once seam_once("KOT_Document_Account_Seam");

KOT_Server_Transfer *transfer_of(ZQ_Root *object) { return dynamic_cast<KOT_Server_Transfer *>(object); }
KOT_Page_View_Server_Connection *connection_of(KOF_File_Service *service) {
  return dynamic_cast<KOT_Page_View_Server_Connection *>(service);
}

// The initializers are positional, so their order must match the members of
// KOT_Account_Transfer_Seam.
const KOT_Account_Transfer_Seam k_seam = {
    [] { return static_cast<ZQ_Root *>((new KOT_Server_Transfer)->KOF_init()); },
    [] { return static_cast<KOF_File_Service *>((new KOT_Page_View_Server_Connection)->KOF_init()); },
    [](ZQ_Root *t) -> uint8_t { return transfer_of(t) ? transfer_of(t)->get_KOT_on_server() : 0; },
    [](ZQ_Root *t, uint8_t active) {
      if (auto *transfer = transfer_of(t)) transfer->set_KOT_on_server(active);
    },
    [](ZQ_Root *t) -> uint8_t { return transfer_of(t) ? transfer_of(t)->get_KOT_rewrite_all() : 0; },
    [](ZQ_Root *t, uint8_t needs) {
      if (auto *transfer = transfer_of(t)) transfer->set_KOT_rewrite_all(needs);
    },
    [](KOF_File_Service *c, uint32_t length) {
      if (auto *connection = connection_of(c)) connection->set_KOT_root_length(length);
    },
    [](KOF_File_Service *c, uint32_t mode) {
      // kind is reached through KOF_File_Service itself, so a null check is enough and no cast is
      // made.
      if (c) c->kind = mode;
    },
    [](ZQ_Root *t, KOF_File_Service *c, uint32_t mode, ZQ_Root *facility) {
      if (auto *transfer = transfer_of(t)) transfer->KOT_bind_connection_mode_user_facility(connection_of(c), mode, facility);
    },
    [](ZQ_Root *t) {
      if (auto *transfer = transfer_of(t)) transfer->KOT_unbind_connection();
    },
    [](KOF_File_Service *c) -> uint8_t { return connection_of(c) ? connection_of(c)->KOT_begin_book_save() : 1; },
    [](KOF_File_Service *c, uint8_t commit) -> uint8_t {
      // Beginning and ending a book save both answer 1 for a service that is not a page-view
      // connection.
      return connection_of(c) ? connection_of(c)->KOT_end_book_save(commit) : 1;
    },
};
}  // namespace

extern "C" void KOT_install_document_account_seam(int32_t mode) {
  if (mode != 1) return;
  KOT_run_once(seam_once, [] { KOT_set_account_transfer_seam(&k_seam); });
}
