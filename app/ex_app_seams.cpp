#include "app/ex_app_seams.h"

#include <atomic>

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"

ZQ_DEFINE_CLASS(EX_Server_Manager_Interface, ZQ_Root, {}, {})

namespace {
std::atomic<EX_Server_Manager_Interface *> g_seams_server_manager{nullptr};

void seams_need_to_overload(ZQ_Selector selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(selector, object, KOF_note(nullptr));
}
}  // namespace

void EX_Server_Manager_Interface::set_EX_log_type(uint32_t) { seams_need_to_overload(ZQ_SEL("set_EX_log_type:"), this); }

void EX_Server_Manager_Interface::EX_update_for_server_type(uint32_t) {
  seams_need_to_overload(ZQ_SEL("EX_update_for_server_type:"), this);
}

EX_Server_Manager_Interface *EX_Server_Manager_Interface::EX_shared() { return g_seams_server_manager.load(); }

void EX_Server_Manager_Interface::EX_set_shared(EX_Server_Manager_Interface *manager) {
  if (manager) manager->KOF_retain();
  if (EX_Server_Manager_Interface *old = g_seams_server_manager.exchange(manager)) old->KOF_release();
}
