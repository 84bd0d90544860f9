/*
 * Makes, configures, runs and stops the application's built-in page-view server. A new type goes
 * to EX_update_for_server_type, which stops the current server, stores the type and calls
 * EX_start. EX_start sets up the server object, runs the library start-ups on the calling thread
 * and only then detaches the thread that serves. EX_server marks the state: EX_start does nothing
 * while it is set, EX_stop nothing while it is null. The shared manager, the server class and the
 * observer are process-wide and atomic; the instance members have no lock.
 */
#include "app/ex_server_manager.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "arrays/kog_library.h"
#include "engine/hk_library.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_library.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/threads/kof_thread.h"
#include "net/client/qc_connection.h"
#include "net/server/nev_socket_server.h"
#include "outside/lub_library.h"
#include "pageview/dru_library.h"
#include "pageview/preferences/dru_application_preferences.h"
#include "pageview/statistics/dru_statistics_image_maker.h"
#include "depthgraphs/rp_start.h"
#include "editors/hke_start.h"
#include "depthgraph_editors/rpe_start.h"
#include "script/kom_library.h"
#include "toolkit/kot_toolkit.h"
#include "toolkit/model/parts/kot_run_mode.h"

ZQ_DEFINE_CLASS(EX_Server_Manager, ZQ_Root, {}, {})

namespace {

std::atomic<ZQ_Class *> server_manager_class{nullptr};
// Holds one reference on the manager it points to; EX_set_shared takes that reference and gives it
// up.
std::atomic<EX_Server_Manager *> server_manager_shared{nullptr};
std::atomic<void (*)(const char *, uint32_t, int32_t)> server_manager_observer{nullptr};
constexpr uint32_t SERVER_MANAGER_START_CODE = 1;
constexpr const char *SERVER_MANAGER_NAME = "Zentrac Server";
constexpr const char *SERVER_MANAGER_DELEGATE = "DRU_Page_View_Delegate";
constexpr uint32_t SERVER_MANAGER_UTF8 = 4;

void server_manager_saw(const char *library, int32_t run_mode) {
  // The pointer is loaded once into a local, so clearing the observer on another thread between
  // the test and the call cannot turn this into a call through null. The manager reports a library
  // before starting it.
  if (auto observer = server_manager_observer.load()) observer(library, SERVER_MANAGER_START_CODE, run_mode);
}

// The file the launch record goes to (the ZENTRAC_LAUNCH_RECORD setting of
// the environment), empty when none.
const std::string &server_manager_record_path() {
  // Read once, on the first call, and copied: later changes to the environment have no effect, and
  // the text does not depend on the buffer getenv returned.
  static const std::string path = [] {
    const char *named = std::getenv("ZENTRAC_LAUNCH_RECORD");
    return std::string(named ? named : "");
  }();
  return path;
}

// How many of the perspective library's initialisers have done their work.
uint32_t server_manager_depth_initializers_done() {
  uint32_t done = 0;
  for (uint32_t i = 0; i < RP_start_library_initializer_count(); ++i) done += RP_start_library_initializer_done(i);
  return done;
}

}  // namespace

EX_Server_Manager *EX_Server_Manager::EX_shared() { return server_manager_shared.load(); }

void EX_Server_Manager::EX_set_shared(EX_Server_Manager *manager) {
  // The new manager is retained before the old one is released, so setting the same manager again
  // cannot drop its last reference on the way. Null empties the slot.
  if (manager) manager->KOF_retain();
  if (EX_Server_Manager *old = server_manager_shared.exchange(manager)) old->KOF_release();
}

EX_Server_Manager *EX_Server_Manager::EX_shared_manager() {
  // The initialiser runs once, even with several threads calling. The manager keeps its creation
  // reference besides the one the shared slot takes, so it outlives being replaced there. Later
  // calls return this manager but do not put it back in the slot.
  static EX_Server_Manager *shared = [] {
    auto *manager = (new EX_Server_Manager)->KOF_init();
    EX_set_shared(manager);
    return manager;
  }();
  return shared;
}

EX_Server_Manager *EX_Server_Manager::KOF_init() {
  ZQ_Root::KOF_init();
  EX_server = nullptr;
  EX_server_type = 0;
  EX_server_log_type = EX_SERVER_LOG_QUIET;
  return this;
}

EX_Server_Manager::~EX_Server_Manager() { EX_stop(); }

ZQ_Class *EX_Server_Manager::get_EX_server_class() {
  // A class that was set wins; with null stored, the lookup by name happens on each call and may
  // find nothing, which EX_start handles.
  if (ZQ_Class *cls = server_manager_class.load()) return cls;
  return KOF_class_from_name("DRU_Page_View_Server");
}

void EX_Server_Manager::set_EX_server_class(ZQ_Class *cls) { server_manager_class.store(cls); }

int32_t EX_Server_Manager::EX_log_level_for_type(uint32_t type) {
  switch (type) {
    case EX_SERVER_LOG_VERBOSE: return QC_REPORT_NOTICES;
    case EX_SERVER_LOG_ERRORS: return QC_REPORT_ERRORS;
    default: return QC_REPORT_SILENT;
  }
}

void EX_Server_Manager::set_EX_start_observer(void (*observer)(const char *, uint32_t, int32_t)) {
  server_manager_observer.store(observer);
}

void EX_Server_Manager::EX_start_libraries() {
  const uint32_t code = SERVER_MANAGER_START_CODE;
  server_manager_saw("KOF", 0);
  KOF_start_library((int32_t)code);
  server_manager_saw("KOM", 0);
  KOM_start_library(code);
  server_manager_saw("LUB", 0);
  LUB_start_library(code);
  server_manager_saw("KOG", 0);
  KOG_start_library(code);
  // The run mode is read afresh for each start-up that takes it.
  server_manager_saw("KOT", KOT_run_mode());
  KOT_start_library((int32_t)code, KOT_run_mode());
  server_manager_saw("HK", KOT_run_mode());
  // The count is taken on both sides of the start, so the record shows what this run added: 3
  // before and 10 after gives 7, and a repeated start that runs nothing new gives 0. The
  // perspective and editor libraries are measured in the same way.
  const uint32_t engine_before = HK_library_initializers_done();
  HK_start_library(code, (uint32_t)KOT_run_mode());
  // The record says how many of the engine's initialisers this start ran.
  const std::string engine_line = "engine start-up phase " + std::to_string(code) + " run mode " +
                                  std::to_string(KOT_run_mode()) + " initialisers " +
                                  std::to_string(HK_library_initializers_done() - engine_before);
  EX_Server_Manager::EX_record_launch_step(engine_line.c_str());
  server_manager_saw("RP", KOT_run_mode());
  const uint32_t depth_before = server_manager_depth_initializers_done();
  RP_start_library(code, (uint32_t)KOT_run_mode());
  const std::string depth_line = "perspective start-up phase " + std::to_string(code) + " run mode " +
                                 std::to_string(KOT_run_mode()) + " initialisers " +
                                 std::to_string(server_manager_depth_initializers_done() - depth_before);
  EX_Server_Manager::EX_record_launch_step(depth_line.c_str());
  // The editor library: its shared texts and editor records before the
  // first inspector is made.
  server_manager_saw("HKE", 0);
  const uint32_t editors_before = HKE_start_up_initializers_run();
  HKE_start_up((int32_t)code);
  const std::string editor_line = "editor start-up phase " + std::to_string(code) + " initialisers " +
                                  std::to_string(HKE_start_up_initializers_run() - editors_before);
  EX_Server_Manager::EX_record_launch_step(editor_line.c_str());
  // The perspective graph inspectors, over the editor library.
  server_manager_saw("RPE", 0);
  RPE_start_library((int32_t)code);
  server_manager_saw("NEV", 0);
  NEV_start_library((int32_t)code);
  server_manager_saw("DRU", 0);
  DRU_start_library((int32_t)code);
}

void EX_Server_Manager::EX_record_launch_step(const char *line) {
  const std::string &path = server_manager_record_path();
  if (path.empty() || !line) return;
  static std::mutex record_lock;
  // The lock keeps lines from different threads of this process whole and one after another. The
  // file is opened and closed for each line, so lines already written remain if a later start-up
  // ends the process. A file that cannot be opened is passed over silently.
  std::lock_guard<std::mutex> hold(record_lock);
  if (FILE *record = std::fopen(path.c_str(), "a")) {
    std::fprintf(record, "%s\n", line);
    std::fclose(record);
  }
}

void EX_Server_Manager::EX_start() {
  if (EX_server != nullptr || EX_server_type == 0) return;
  ZQ_Class *cls = get_EX_server_class();
  // The cast below relies on this test: the class comes from a name or a setter, so its ancestry
  // is not known at compile time. On failure EX_server stays null.
  if (cls == nullptr || !cls->KOF_is_subclass_of_class(NEV_Socket_Server::KOF_class_record())) {
    KOF_console_printf("EX_Server_Manager: no page-view server class is linked; no server starts\n");
    return;
  }
  DRU_Statistics_Image_Maker::DRU_prepare_statistics();
  auto *server = static_cast<NEV_Socket_Server *>(cls->KOF_alloc());
  server->KOF_init();
  EX_server = server;
  // A socket that cannot be made is reported; the process lives on.
  server->set_NEV_exits_on_failure(0);
  // Type 2 gives connection type 5, local IPv4; another non-zero type, such as 1, gives 6, IPv6.
  server->set_NEV_server_type(EX_server_type == 2 ? EX_SERVER_CONNECTION_LOCAL_IPV4
                                                  : EX_SERVER_CONNECTION_IPV6);
  if (KOF_String *name = server->get_NEV_server_name())
    name->KOF_set_from_text_encoding_type(SERVER_MANAGER_NAME, SERVER_MANAGER_UTF8);
  // The log type is read here, at the start. Storing a new one later does not reach a server that
  // is already running; it counts from the next start. The server and the packet layer get the
  // same level.
  int32_t level = EX_log_level_for_type(EX_server_log_type);
  server->set_NEV_report_level(level);
  // A base port of 0 means none is set, and the server keeps the port it has.
  if (const uint32_t port = DRU_Application_Preferences::get_DRU_base_port()) server->set_NEV_base_port(port);
  QC_report_level = level;
  server->set_NEV_delegate_class(KOF_class_from_name(SERVER_MANAGER_DELEGATE));
  // The libraries must have finished starting before the thread below enters the server's run
  // method, since the server uses them.
  EX_start_libraries();
  KOF_Thread::KOF_detach_selector_to_target_with_object(ZQ_SEL("NEV_run_server_thread:"), server,
                                                        nullptr);
}

void EX_Server_Manager::EX_stop() {
  if (EX_server == nullptr) return;
  EX_server->NEV_stop();
  EX_server->KOF_release();
  EX_server = nullptr;
  if (EX_activity) {
    EX_activity->KOF_release();
    EX_activity = nullptr;
  }
}

void EX_Server_Manager::EX_update_for_server_type(uint32_t type) {
  // An unchanged type returns here, so the running server is left undisturbed. From 1 to 2 the
  // IPv6 server is stopped and a local IPv4 one started; from 2 to 0 it is only stopped. The stop
  // has to come first, because EX_start refuses while EX_server is set.
  if (type == EX_server_type) return;
  EX_stop();
  EX_server_type = type;
  if (type != 0) EX_start();
}
