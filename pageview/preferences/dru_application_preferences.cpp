#include "pageview/preferences/dru_application_preferences.h"

#include <atomic>

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_user_defaults.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/threads/kof_thread.h"
#include "net/client/qc_connection.h"
#include "net/server/nev_socket_server.h"
#include "pageview/server/dru_page_view_server.h"
#include "pageview/statistics/dru_statistics_image_maker.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/online/kot_server_preferences.h"

ZQ_DEFINE_CLASS(DRU_Application_Preferences, HK_Engine_Preferences, {}, {})
ZQ_DEFINE_CLASS(DRU_Server_Edit_Companion, HK_Engine_Edit_Companion, {}, {})

namespace {
std::atomic<ZQ_Class *> dru_preferences_server_class{nullptr};
std::atomic<uint32_t> dru_preferences_base_port{0};
}

uint32_t DRU_Application_Preferences::get_DRU_base_port() { return dru_preferences_base_port.load(); }

void DRU_Application_Preferences::set_DRU_base_port(uint32_t port) { dru_preferences_base_port.store(port); }

ZQ_Class *DRU_Application_Preferences::get_DRU_server_class() {
  if (ZQ_Class *cls = dru_preferences_server_class.load()) return cls;
  return KOF_class_from_name("DRU_Page_View_Server");
}

void DRU_Application_Preferences::set_DRU_server_class(ZQ_Class *cls) { dru_preferences_server_class.store(cls); }

uint32_t DRU_Application_Preferences::DRU_ipv4_connection_type(uint32_t server_type) {
  switch (server_type) {
    case 1: return DRU_CONNECTION_ANY_IPV4;
    case 2: return DRU_CONNECTION_LOCAL_IPV4;
    default: return 0;
  }
}

uint32_t DRU_Application_Preferences::DRU_ipv6_connection_type(uint32_t server_type) {
  switch (server_type) {
    case 1: return DRU_CONNECTION_ANY_IPV6;
    case 2: return DRU_CONNECTION_LOCAL_IPV6;
    default: return 0;
  }
}

int32_t DRU_Application_Preferences::DRU_start_report_level(uint32_t log_type) {
  return log_type == 1 || log_type == 2 ? (int32_t)log_type : QC_REPORT_SILENT;
}

int32_t DRU_Application_Preferences::DRU_applied_report_level(uint32_t log_type) {
  return log_type >= 1 && log_type <= 3 ? (int32_t)log_type : QC_REPORT_SILENT;
}

DRU_Application_Preferences *DRU_Application_Preferences::KOT_init_with_master(ZQ_Root *master) {
  HK_Engine_Preferences::KOT_init_with_master(master);
  // Only the application's own facilities (the local one, and the one that
  // loads every bundle) read the server preferences file.
  const uint32_t kind = KOT_facility_kind();
  if (!server_preferences_record && (kind == KOT_FACILITY_LOCAL || kind == KOT_FACILITY_ALL_BUNDLES))
    server_preferences_record = KOT_load_server_preferences();
  return this;
}

DRU_Application_Preferences::~DRU_Application_Preferences() { DRU_stop_servers(); }

KOT_Server_Preferences *DRU_Application_Preferences::get_DRU_server_preferences() {
  return dynamic_cast<KOT_Server_Preferences *>(server_preferences_record);
}

NEV_Socket_Server *DRU_Application_Preferences::DRU_make_server(uint32_t connection_type, int32_t level) {
  ZQ_Class *cls = get_DRU_server_class();
  if (!cls || !cls->KOF_is_subclass_of_class(NEV_Socket_Server::KOF_class_record())) return nullptr;
  auto *server = static_cast<NEV_Socket_Server *>(cls->KOF_alloc()->KOF_init());
  server->set_NEV_exits_on_failure(0);
  server->set_NEV_server_type(connection_type);
  server->set_NEV_report_level(level);
  if (const uint32_t port = get_DRU_base_port()) server->set_NEV_base_port(port);
  DRU_apply_permissions_to_server(server);
  server->set_NEV_delegate_class(KOF_class_from_name("DRU_Page_View_Delegate"));
  KOF_Thread::KOF_detach_selector_to_target_with_object(ZQ_SEL("NEV_run_server_thread:"), server, nullptr);
  return server;
}

void DRU_Application_Preferences::DRU_apply_permissions_to_server(NEV_Socket_Server *server) {
  KOT_Server_Preferences *record = get_DRU_server_preferences();
  auto *page_server = dynamic_cast<DRU_Page_View_Server *>(server);
  if (!record || !page_server) return;
  page_server->set_DRU_allows_file_requests(record->get_KOT_file_requests());
  page_server->set_DRU_allows_file_admin_requests(record->get_KOT_file_admin_requests());
  page_server->set_DRU_allows_execute_requests(record->get_KOT_execute_requests());
  page_server->set_DRU_allows_cache_requests(record->get_KOT_cache_requests());
  page_server->set_DRU_allows_admin_requests(record->get_KOT_admin_requests());
  page_server->set_DRU_allows_graph_requests(record->get_KOT_graph_requests());
  page_server->set_DRU_allows_guest_requests(record->get_KOT_guest_requests());
  page_server->set_DRU_allows_mail_requests(record->get_KOT_mail_requests());
}

void DRU_Application_Preferences::DRU_start_servers() {
  KOT_Server_Preferences *record = get_DRU_server_preferences();
  if (!record || record->get_KOT_server_type() == 0) return;
  if (ipv4_server && ipv6_server) return;
  const uint32_t ipv4 = DRU_ipv4_connection_type(record->get_KOT_server_type());
  const uint32_t ipv6 = DRU_ipv6_connection_type(record->get_KOT_server_type());
  if (ipv4 == 0) return;
  const int32_t level = DRU_start_report_level(record->get_KOT_server_report_type());
  DRU_Statistics_Image_Maker::DRU_start_processor_statistics();
  QC_report_level = level;
  if (!ipv4_server) ipv4_server = DRU_make_server(ipv4, level);
  if (!ipv6_server) ipv6_server = DRU_make_server(ipv6, level);
}

void DRU_Application_Preferences::DRU_stop_servers() {
  NEV_Socket_Server **servers[] = {&ipv4_server, &ipv6_server};
  for (NEV_Socket_Server **server : servers) {
    if (!*server) continue;
    (*server)->NEV_stop();
    (*server)->KOF_release();
    *server = nullptr;
  }
  if (activity) {
    activity->KOF_release();
    activity = nullptr;
  }
}

void DRU_Application_Preferences::KOT_set_server_type(uint32_t type) {
  KOT_Server_Preferences *record = get_DRU_server_preferences();
  if (!record || record->get_KOT_server_type() == type) return;
  DRU_stop_servers();
  record->set_KOT_server_type(type);
  KOT_write_server_preferences_file();
  if (type != 0) DRU_start_servers();
}

void DRU_Application_Preferences::KOT_apply_server_log_type() {
  KOT_Server_Preferences *record = get_DRU_server_preferences();
  const int32_t level = DRU_applied_report_level(record ? record->get_KOT_server_report_type() : 0);
  QC_report_level = level;
  if (ipv4_server) ipv4_server->set_NEV_report_level(level);
  if (ipv6_server) ipv6_server->set_NEV_report_level(level);
}

void DRU_Application_Preferences::KOT_apply_server_state() {
  KOT_Server_Preferences *record = get_DRU_server_preferences();
  if (record && record->get_KOT_server_type() != 0)
    DRU_start_servers();
  else
    DRU_stop_servers();
}

void DRU_Application_Preferences::KOT_apply_server_permissions() {
  NEV_Socket_Server *servers[] = {ipv4_server, ipv6_server};
  for (NEV_Socket_Server *server : servers) {
    if (!server) continue;
    DRU_apply_permissions_to_server(server);
    // Its socket is open already: only the page-view server's own part
    // (the response cache) acts.
    server->NEV_open_listening_socket();
  }
}

void DRU_Server_Edit_Companion::KOT_make_layers() {
  ZQ_Ref<DRU_Application_Preferences> made(
      static_cast<DRU_Application_Preferences *>((new DRU_Application_Preferences)->KOT_init_with_master(this)));
  set_KOT_edit_part(made.get());
}
