#include "toolkit/online/kot_server_transfer.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "foundation/core/kof_keyed_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/online/kot_page_view_server_connection.h"

#include <mutex>

namespace {

KOF_String_List *key_table = nullptr;
std::once_flag keys_once;

KOF_String *on_server_key() {
  std::call_once(keys_once, [] {
    static const KOF_C_String k_keys[] = {{KOT_transfer_on_server, sizeof KOT_transfer_on_server - 1}};
    key_table = KOF_string_list_from_records(k_keys, 1);
  });
  return key_table->elements[0];
}

void copy_into(KOF_String *target, KOF_String *source) {
  if (!target) return;
  if (source) target->KOF_copy_characters_length(source->characters, source->length);
  else target->KOF_remove_all_elements();
}

KOF_String *need_to_overload(const KOT_Login_State *state, const char *selector) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), state, KOF_note(""));
  return nullptr;
}

using LS = KOT_Login_State;

using ST = KOT_Server_Transfer;

}  // namespace

ZQ_DEFINE_CLASS(KOT_Login_State, KOT_Edit_Object, {}, {})
ZQ_DEFINE_CLASS(KOT_Server_Transfer, ZQ_Root, {}, {})

uint32_t KOT_Login_State::get_KOT_login_count() { return need_to_overload(this, "get_KOT_login_count"), 0; }
uint8_t KOT_Login_State::get_KOT_is_logged_in() { return need_to_overload(this, "get_KOT_is_logged_in"), 0; }
KOF_String *KOT_Login_State::get_KOT_login_user_name() { return need_to_overload(this, "get_KOT_login_user_name"); }
KOF_String *KOT_Login_State::get_KOT_login_password() { return need_to_overload(this, "get_KOT_login_password"); }
KOF_String *KOT_Login_State::get_KOT_request_user_name() { return need_to_overload(this, "get_KOT_request_user_name"); }
KOF_String *KOT_Login_State::get_KOT_request_password() { return need_to_overload(this, "get_KOT_request_password"); }
KOF_String *KOT_Login_State::get_KOT_request_token() { return need_to_overload(this, "get_KOT_request_token"); }
KOF_String *KOT_Login_State::get_KOT_host() { return need_to_overload(this, "get_KOT_host"); }
KOF_String *KOT_Login_State::get_KOT_socket_address() { return need_to_overload(this, "get_KOT_socket_address"); }
uint32_t KOT_Login_State::get_KOT_connection_type() { return need_to_overload(this, "get_KOT_connection_type"), 0; }

KOT_Server_Transfer *KOT_Server_Transfer::KOF_init() {
  ZQ_Root::KOF_init();
  for (KOF_String **s : {&document_name, &login_user_name, &login_password, &account_user_name, &account_password,
                         &token, &host, &socket_address, &connection_host})
    if (!*s) *s = (new KOF_String)->KOF_init();
  rewrite_all = 1;
  return this;
}

KOT_Server_Transfer::~KOT_Server_Transfer() {
  for (KOF_String **s : {&document_name, &login_user_name, &login_password, &account_user_name, &account_password,
                         &token, &host, &socket_address, &connection_host})
    ZQ_RELEASE(*s);
}

void KOT_Server_Transfer::KOT_bind_connection_mode_user_facility(KOT_Page_View_Server_Connection *bound,
                                                                 uint32_t mode, ZQ_Root *facility) {
  connection = bound;
  // The application companion's edit object is the login state. A
  // document binds with its user facility, whose companion holds it.
  ZQ_Root *edit_part = nullptr;
  auto *companion = dynamic_cast<KOT_Application_Companion_Interface *>(facility);
  if (!companion) {
    ZQ_Root *held = nullptr;
    KOT_send_for(facility, "get_KOT_application_companion", '@', &held);
    companion = dynamic_cast<KOT_Application_Companion_Interface *>(held);
  }
  if (companion)
    edit_part = companion->get_KOT_application_edit_object();
  else
    KOT_send_for(facility, "get_KOT_edit_part", '@', &edit_part);
  auto *login = dynamic_cast<KOT_Login_State *>(edit_part);
  bool reloaded = false;
  if (login && login->get_KOT_login_count() != last_login_count) {
    last_login_count = login->get_KOT_login_count();
    reloaded = true;
    if (login->get_KOT_is_logged_in()) {
      copy_into(login_user_name, login->get_KOT_login_user_name());
      copy_into(login_password, login->get_KOT_login_password());
      copy_into(account_user_name, login->get_KOT_request_user_name());
      copy_into(account_password, login->get_KOT_request_password());
      copy_into(token, login->get_KOT_request_token());
      copy_into(host, login->get_KOT_host());
      copy_into(socket_address, login->get_KOT_socket_address());
      copy_into(connection_host, login->get_KOT_host());
      connection_type = login->get_KOT_connection_type();
    } else {
      for (KOF_String *s : {login_user_name, login_password, account_user_name, account_password, token, host,
                            socket_address, connection_host})
        s->KOF_remove_all_elements();
      connection_type = 0;
    }
  }
  if (mode == KOT_SERVICE_AUTOMATIC) {
    uint32_t type = 0;
    KOT_send_for(facility, "get_KOT_type_code", 'I', &type);
    const bool remote = on_server && connection_type != 0;
    if (type == 5) mode = KOT_SERVICE_REFUSED;
    else if (type == KOT_FACILITY_LOCAL) mode = remote ? KOT_SERVICE_REMOTE_THEN_LOCAL : KOT_SERVICE_LOCAL;
    else mode = remote ? KOT_SERVICE_REMOTE : KOT_SERVICE_REFUSED;
  }
  if (!connection) return;
  const uint32_t previous_mode = connection->get_KOF_kind();
  connection->set_KOF_kind(mode);
  if (reloaded || previous_mode == KOT_SERVICE_REFUSED) {
    copy_into(connection->get_KOT_user_name(), account_user_name);
    copy_into(connection->get_KOT_password(), account_password);
    copy_into(connection->get_KOT_token(), token);
    connection->set_KOT_connection_type(connection_type);
    copy_into(connection->get_KOT_socket_address(), socket_address);
    copy_into(connection->get_KOT_host(), connection_host);
    copy_into(connection->get_KOT_document_name(), document_name);
    connection->KOT_open_connection();
  }
  if ((mode == KOT_SERVICE_REMOTE || mode == KOT_SERVICE_REMOTE_THEN_LOCAL) && connection_type != 0)
    connection->KOT_begin_session();
}

void KOT_Server_Transfer::KOT_unbind_connection() {
  if (connection && (connection->get_KOF_kind() == KOT_SERVICE_REMOTE ||
                     connection->get_KOF_kind() == KOT_SERVICE_REMOTE_THEN_LOCAL) &&
      connection->get_KOT_connection_type() != 0)
    connection->KOT_end_session();
  connection = nullptr;
}

KOF_String_List *KOT_Server_Transfer::get_KOF_key_table() {
  on_server_key();
  return key_table;
}

void KOT_Server_Transfer::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_bool_for_key_default(on_server, on_server_key(), 0);
}

void KOT_Server_Transfer::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  on_server = coder->KOF_decode_bool_for_key_status(on_server, on_server_key(), &status);
}
