#include "toolkit/online/kot_thread_messenger.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/threads/kof_thread.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/online/kot_page_view_server_connection.h"
#include "toolkit/online/kot_server_transfer.h"

namespace {
KOT_Once thread_messenger_once("KOT_Thread_Messenger");

void need_to_overload(ZQ_Selector selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      selector, object, KOF_note("This method always needs to be overloaded."));
}

// The field becomes a copy of the value (empty for nil).
void copy_into(KOF_String *&field, KOF_String *value) {
  if (!field) field = (new KOF_String)->KOF_init();
  if (value)
    field->KOF_string_copy_from(value);
  else
    field->set_KOF_length(0);
}

KOT_User_Facility *facility_of(ZQ_Root *facility) { return dynamic_cast<KOT_User_Facility *>(facility); }

ZQ_Root *current_document(ZQ_Root *facility, bool make) {
  KOT_User_Facility *f = facility_of(facility);
  KOT_Document_Manager_Interface *manager = f ? f->get_KOT_document_manager() : nullptr;
  if (!manager) return nullptr;
  ZQ_Root *document = manager->get_KOTN_current_document();
  if (!document && make) document = manager->KOTN_new_default_document();
  return document;
}
}  // namespace

ZQ_DEFINE_CLASS(KOT_Update_Request_Interface, ZQ_Root, {}, {})

KOF_Lock *KOT_Update_Request_Interface::get_KOT_request_lock() {
  need_to_overload(ZQ_SEL("get_KOT_request_lock"), this);
  return nullptr;
}

KOT_Page_View_Server_Connection *KOT_Update_Request_Interface::get_KOTN_server_connection() {
  need_to_overload(ZQ_SEL("get_KOTN_server_connection"), this);
  return nullptr;
}

void KOT_Update_Request_Interface::set_KOT_has_account_news(uint8_t) {
  need_to_overload(ZQ_SEL("set_KOT_has_account_news:"), this);
}

void KOT_Update_Request_Interface::KOT_perform_on_request_thread_with_object(ZQ_Selector, ZQ_Root *) {
  need_to_overload(ZQ_SEL("KOT_perform_on_request_thread:with_object:"), this);
}

void KOT_Update_Request_Interface::KOT_process_account_news(ZQ_Root *) {
  need_to_overload(ZQ_SEL("KOT_process_account_news:"), this);
}

void KOT_Update_Request_Interface::KOT_shut_down_request(ZQ_Root *) {
  need_to_overload(ZQ_SEL("KOT_shut_down_request:"), this);
}

ZQ_DEFINE_CLASS(KOT_Thread_Messenger, ZQ_Root, {}, {})

KOT_Thread_Messenger *KOT_Thread_Messenger::KOT_init_with_user_facility(ZQ_Root *facility) {
  ZQ_Root::KOF_init();
  user_facility = facility;
  update_window = nullptr;
  update_request = nullptr;
  return this;
}

ZQ_Root *KOT_Thread_Messenger::get_KOT_update_checker() {
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility);
  return facility ? facility->get_KOT_update_checker() : nullptr;
}

void KOT_Thread_Messenger::set_KOT_update_checker(ZQ_Root *checker) {
  if (auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility)) facility->set_KOT_update_checker(checker);
}

KOT_Thread_Messenger::~KOT_Thread_Messenger() {
  if (update_window) update_window->KOF_release();
  if (update_request)
    update_request->KOT_perform_on_request_thread_with_object(ZQ_SEL("KOT_shut_down_request:"), nullptr);
}

ZQ_DEFINE_CLASS(KOT_Sheet_Messenger, KOT_Thread_Messenger, {}, {})

KOI_Window *KOT_Sheet_Messenger::KOT_sheet_parent_window() {
  ZQ_Root *document = current_document(user_facility, true);
  ZQ_Root *object = nullptr;
  if (!document || !KOT_send_for(document, "get_KOTN_window", '@', &object)) return nullptr;
  auto *window = dynamic_cast<KOI_Window *>(object);
  return window && !window->get_KOI_attached_sheet() ? window : nullptr;
}

void KOT_Sheet_Messenger::KOT_login_did_change() {
  KOT_User_Facility *facility = facility_of(user_facility);
  if (!facility || !update_request) return;
  ZQ_Root *companion = facility->get_KOT_application_companion();
  ZQ_Root *edit_object = nullptr;
  if (auto *c = dynamic_cast<KOT_Application_Companion_Interface *>(companion))
    edit_object = c->get_KOT_application_edit_object();
  auto *login = dynamic_cast<KOT_Login_State *>(edit_object);
  const bool logged_in = login && login->get_KOT_is_logged_in();
  KOF_Lock *lock = update_request->get_KOT_request_lock();
  if (lock) lock->KOF_lock();
  if (KOT_Page_View_Server_Connection *connection = update_request->get_KOTN_server_connection()) {
    copy_into(connection->user_name, logged_in ? login->get_KOT_request_user_name() : nullptr);
    copy_into(connection->password, logged_in ? login->get_KOT_request_password() : nullptr);
    copy_into(connection->token, logged_in ? login->get_KOT_request_token() : nullptr);
    copy_into(connection->socket_address, logged_in ? login->get_KOT_socket_address() : nullptr);
    copy_into(connection->host, logged_in ? login->get_KOT_host() : nullptr);
    connection->connection_type = logged_in ? login->get_KOT_connection_type() : 5;
  }
  update_request->set_KOT_has_account_news(1);
  if (lock) lock->KOF_unlock();
  update_request->KOT_perform_on_request_thread_with_object(ZQ_SEL("KOT_process_account_news:"), nullptr);
}

void KOT_Sheet_Messenger::KOT_report_update_request(ZQ_Root *request) {
  ZQ_Root *document = current_document(user_facility, false);
  ZQ_Root *controls = nullptr;
  if (!document || !KOT_send_for(document, "get_KOTN_controls", '@', &controls) || !controls) return;
  controls->KOF_perform_selector_with_object(ZQ_SEL("KOT_report_update_request:"), request);
}

extern "C" void KOT_thread_messenger_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(thread_messenger_once, [] {});
}
