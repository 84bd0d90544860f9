/*
 * Turns the request's "instruction" and "operation" values into actions on the reply cache, the
 * server's report level, the packet layer's report level or the process itself. Initialising
 * builds the name lists and key handles, DRU_read_request fetches the texts, and
 * DRU_perform_with_cache checks the trust level and dispatches. Names are matched by their
 * position in sorted lists, so tables, enums and lists must keep the same order. DRU_end_request
 * drops the borrowed texts again.
 */
#include "pageview/admin/dru_admin_image_maker.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/threads/kof_thread.h"
#include "net/client/qc_connection.h"
#include "net/server/nev_socket_server.h"
#include "pageview/cache/dru_response_cache.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_request_key_reader.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The report operations in name order, with their lines and levels.
struct Admin_Report_Operation {
  const char *name;
  const char *server_line;
  const char *packet_line;
  int32_t level;
};

// The index found in the name list is used directly as an index here, so the rows must stay sorted
// by name. A new row also needs the count of 4 changed in init_DRU_with_request.
const Admin_Report_Operation k_admin_report_operations[] = {
    {"all", "ADMIN: Setting server to report everything.\n",
     "ADMIN: Setting packet processing to report everything.\n", QC_REPORT_EVERYTHING},
    {"error", "ADMIN: Setting server to report error only.\n",
     "ADMIN: Setting packet processing to report error only.\n", QC_REPORT_ERRORS},
    {"off", "ADMIN: Setting server to report nothing.\n", "ADMIN: Setting packet processing to report nothing.\n",
     QC_REPORT_SILENT},
    {"summary", "ADMIN: Setting server to report summary and errors.\n",
     "ADMIN: Setting packet processing to report summary and errors.\n", QC_REPORT_NOTICES},
};

// Each value is the position of its name in k_admin_instructions: "report" is found at 2, which
// selects ADMIN_INSTRUCTION_REPORT. Inserting a name means renumbering those after it.
enum Admin_Instruction : uint32_t {
  ADMIN_INSTRUCTION_CACHE = 0,
  ADMIN_INSTRUCTION_PACKET_REPORT = 1,
  ADMIN_INSTRUCTION_REPORT = 2,
  ADMIN_INSTRUCTION_TERMINATE = 3,
};
// Must be sorted, because admin_find uses an ordered search. The lengths are written by hand and
// must match the names.
const KOF_C_String k_admin_instructions[] = {{"cache", 5}, {"packet_report", 13}, {"report", 6}, {"terminate", 9}};

enum Admin_Cache_Operation : uint32_t {
  ADMIN_CACHE_DELETE = 0,
  ADMIN_CACHE_DELETE_EXPIRED = 1,
};
const KOF_C_String k_admin_cache_operations[] = {{"delete", 6}, {"delete_expired_entries", 22}};

constexpr char k_admin_trap[] =
    "DRU-URL security trap: An administrative request can not come from a remote source. It must come directly "
    "from a local client through the channel port number. If you want to protect your admin instructions then "
    "block the channel port number through your firewall.\n";

void admin_default_end(int32_t status) { std::exit(status); }

// Never holds null, since the setter puts the default in its place; terminating can therefore call
// it unchecked.
std::atomic<DRU_Process_End_Hook> g_admin_end_hook{&admin_default_end};

void admin_print(const std::string &line) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_C_String{line.data(), uint32_t(line.size())});
}

// The index of the text in a sorted list, or -1.
int32_t admin_find(KOF_String_List *list, KOF_String *text) {
  // A missing list or text counts as not found, so a request without the key is treated like one
  // with an unknown name.
  if (!list || !text) return -1;
  uint32_t found = list->KOF_string_list_ordered_find(text);
  return found == KOF_NOT_FOUND ? -1 : int32_t(found);
}


}  // namespace

ZQ_DEFINE_CLASS(DRU_Admin_Image_Maker, ZQ_Root, {}, {})

void DRU_Admin_Image_Maker::DRU_set_up_class() {}

DRU_Admin_Image_Maker *DRU_Admin_Image_Maker::KOF_init() { return init_DRU_with_request(nullptr); }

DRU_Admin_Image_Maker *DRU_Admin_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  ZQ_Root::KOF_init();
  request = owner;
  key_reader = owner ? owner->get_DRU_key_reader() : nullptr;
  // Released before they are built again, so a second initialisation does not leak the earlier
  // lists.
  ZQ_RELEASE(instruction_names);
  ZQ_RELEASE(report_operation_names);
  ZQ_RELEASE(cache_operation_names);
  instruction_names = KOF_string_list_from_records(k_admin_instructions, 4);
  KOF_C_String reports[4];
  for (int i = 0; i < 4; ++i)
    reports[i] = KOF_C_String{k_admin_report_operations[i].name, uint32_t(std::strlen(k_admin_report_operations[i].name))};
  report_operation_names = KOF_string_list_from_records(reports, 4);
  cache_operation_names = KOF_string_list_from_records(k_admin_cache_operations, 2);
  if (key_reader) {
    instruction_key = key_reader->DRU_key_named(KOF_C_String{"instruction", 11});
    operation_key = key_reader->DRU_key_named(KOF_C_String{"operation", 9});
    key_reader->DRU_finish_keys();
  }
  // Starts with no request texts, so performing before DRU_read_request finds no instruction and
  // does nothing.
  DRU_end_request();
  return this;
}

DRU_Admin_Image_Maker::~DRU_Admin_Image_Maker() {
  ZQ_RELEASE(instruction_names);
  ZQ_RELEASE(report_operation_names);
  ZQ_RELEASE(cache_operation_names);
}

void DRU_Admin_Image_Maker::set_DRU_process_end_hook(DRU_Process_End_Hook hook) {
  g_admin_end_hook.store(hook ? hook : &admin_default_end);
}

DRU_Process_End_Hook DRU_Admin_Image_Maker::get_DRU_process_end_hook() { return g_admin_end_hook.load(); }

void DRU_Admin_Image_Maker::DRU_begin_request() {}
void DRU_Admin_Image_Maker::set_DRU_image_width_height(float, float) {}
void DRU_Admin_Image_Maker::set_DRU_image_expiration(uint32_t) {}

// Must run before DRU_perform_with_cache, which works only on the fields filled here. Without a
// request or key reader the matching fields become null.
uint32_t DRU_Admin_Image_Maker::DRU_read_request() {
  cache_session_name = request ? request->get_DRU_session_name() : nullptr;
  cache_request_name = request ? request->get_DRU_request_name() : nullptr;
  instruction = key_reader ? key_reader->DRU_value_for_key(instruction_key) : nullptr;
  operation = key_reader ? key_reader->DRU_value_for_key(operation_key) : nullptr;
  return 0;
}

void DRU_Admin_Image_Maker::DRU_end_request() {
  // The texts belong to the request, so they are forgotten rather than released; keeping them
  // could leave dangling pointers.
  cache_session_name = cache_request_name = nullptr;
  instruction = operation = nullptr;
}

void DRU_Admin_Image_Maker::DRU_perform_with_cache(DRU_Response_Cache *cache) {
  // Checked before the instruction is even looked up, so a request below owner trust gets the trap
  // line whatever it asks for. A maker without a request is refused too.
  if (!request || request->get_DRU_trust() < DRU_TRUST_OWNER) {
    KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_C_String{k_admin_trap, uint32_t(sizeof k_admin_trap - 1)});
    return;
  }
  // An unknown or absent instruction gives -1, which matches no case and ends in the default.
  switch (admin_find(instruction_names, instruction)) {
    case ADMIN_INSTRUCTION_CACHE:
      return DRU_perform_cache_instruction(cache);
    case ADMIN_INSTRUCTION_PACKET_REPORT:
      return DRU_perform_packet_report_instruction();
    case ADMIN_INSTRUCTION_REPORT:
      return DRU_perform_report_instruction();
    case ADMIN_INSTRUCTION_TERMINATE:
      return DRU_perform_terminate_instruction();
    default:
      return;
  }
}

// Calling this directly skips the trust check, which is made only in DRU_perform_with_cache.
void DRU_Admin_Image_Maker::DRU_perform_cache_instruction(DRU_Response_Cache *cache) {
  if (!cache) return;
  int32_t found = admin_find(cache_operation_names, operation);
  if (found < 0) return;
  // The server only decides whether a line is printed; without one the deletion still happens,
  // silently.
  NEV_Socket_Server *server = request ? request->get_DRU_server() : nullptr;
  bool verbose = server && server->get_NEV_report_level() >= QC_REPORT_NOTICES;
  // With a session name only that session's entries go; with a null name the whole cache does. The
  // name plays no part in deleting expired entries.
  if (found == ADMIN_CACHE_DELETE) {
    // A session name given empty names no session: nothing is removed.
    if (cache_session_name) {
      if (verbose)
        admin_print("ADMIN: Deleting cache for session: " +
                    std::string(cache_session_name->characters, cache_session_name->length) + "\n");
      cache->DRU_remove_session(cache_session_name);
    } else {
      if (verbose) admin_print("ADMIN: Deleting entire cache for all sessions.\n");
      cache->DRU_remove_all_entries();
    }
  } else {
    if (verbose) admin_print("ADMIN: Deleting expired cache entries.\n");
    cache->DRU_remove_expired_entries();
  }
}

int32_t DRU_Admin_Image_Maker::report_level_of_operation(const char **server_line, const char **packet_line) {
  int32_t found = admin_find(report_operation_names, operation);
  // Returns -1 with both lines left untouched, so callers must test the level before they print.
  // Levels in the table must therefore not be negative.
  if (found < 0) return -1;
  *server_line = k_admin_report_operations[found].server_line;
  *packet_line = k_admin_report_operations[found].packet_line;
  return k_admin_report_operations[found].level;
}

void DRU_Admin_Image_Maker::DRU_perform_report_instruction() {
  const char *server_line = nullptr, *packet_line = nullptr;
  int32_t level = report_level_of_operation(&server_line, &packet_line);
  if (level < 0) return;
  // Printed before the server is looked up, so the line appears even when there is no server whose
  // level could change.
  admin_print(server_line);
  NEV_Socket_Server *server = request ? request->get_DRU_server() : nullptr;
  if (!server) return;
  // The level is changed under the server's statistics lock when it has one; a server without a
  // lock is still updated.
  KOF_Lock *lock = server->get_NEV_statistics_lock();
  if (lock) lock->KOF_lock();
  server->set_NEV_report_level(level);
  if (lock) lock->KOF_unlock();
}

void DRU_Admin_Image_Maker::DRU_perform_packet_report_instruction() {
  const char *server_line = nullptr, *packet_line = nullptr;
  int32_t level = report_level_of_operation(&server_line, &packet_line);
  if (level < 0) return;
  admin_print(packet_line);
  // These are globals, not fields of this request's server, so the change reaches all packet
  // reporting in the process that uses them. No server is needed.
  QC_report_stream = stderr;
  QC_report_level = level;
}

void DRU_Admin_Image_Maker::DRU_perform_terminate_instruction() {
  NEV_Socket_Server *server = request ? request->get_DRU_server() : nullptr;
  if (server && server->get_NEV_report_level() >= QC_REPORT_NOTICES) admin_print("ADMIN: Terminating.\n");
  // The server is stopped before the hook runs, because the default hook exits the process and
  // does not return. A replacement hook may return, and then control goes back to the caller with
  // the server already told to stop.
  if (server) server->NEV_stop();
  g_admin_end_hook.load()(0);
}
