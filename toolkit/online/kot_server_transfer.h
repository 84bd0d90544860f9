// The per-document record that binds a page-view server connection to the
// current login: credentials, host and connection type taken from the
// application's login state, and whether the document lives on the server.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/model/parts/kot_edit_object.h"

class KOT_Page_View_Server_Connection;

// The archive key of a transfer record's on-server flag.
inline constexpr char KOT_transfer_on_server[] = "KOT_transfer_on_server";

// What a transfer reads of the application's login state: an edit object
// (the application's, KOT_Application_Edit_Object, answers it); this base
// reports that a subclass must.
class KOT_Login_State : public KOT_Edit_Object {
  ZQ_DECLARE_CLASS(KOT_Login_State)

  // Goes up with every login; callers compare it with the value seen last.
  virtual uint32_t get_KOT_login_count();
  virtual uint8_t get_KOT_is_logged_in();
  virtual KOF_String *get_KOT_login_user_name();
  virtual KOF_String *get_KOT_login_password();
  virtual KOF_String *get_KOT_request_user_name();
  virtual KOF_String *get_KOT_request_password();
  virtual KOF_String *get_KOT_request_token();
  virtual KOF_String *get_KOT_host();
  virtual KOF_String *get_KOT_socket_address();
  virtual uint32_t get_KOT_connection_type();
};

class KOT_Server_Transfer : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Server_Transfer)

  KOF_String *document_name = nullptr;
  KOF_String *login_user_name = nullptr;
  KOF_String *login_password = nullptr;
  KOF_String *account_user_name = nullptr;
  KOF_String *account_password = nullptr;
  KOF_String *token = nullptr;
  KOF_String *host = nullptr;
  KOF_String *socket_address = nullptr;
  KOF_String *connection_host = nullptr;
  uint8_t on_server = 0;
  uint8_t rewrite_all = 1;
  uint32_t connection_type = 0;
  uint32_t last_login_count = 0;
  KOT_Page_View_Server_Connection *connection = nullptr;  // not owned

  KOT_Server_Transfer *KOF_init() override;

  // Binds the connection to the login: mode 4 lets the facility's type
  // decide (the facility answers "get_KOT_type_code" and "get_KOT_edit_part"
  // by name; the edit part is the login state).
  void KOT_bind_connection_mode_user_facility(KOT_Page_View_Server_Connection *bound, uint32_t mode,
                                              ZQ_Root *facility);
  void KOT_unbind_connection();
  // Ends the pending session of the transfer: its connection's session
  // ends and the connection is let go.
  void KOT_end_transfer_session() { KOT_unbind_connection(); }
  // The same, as a page change of the document ends the transfer.
  void KOT_end_transfer() { KOT_unbind_connection(); }

  KOF_String *get_KOT_document_name() const { return document_name; }
  KOF_String *get_KOT_login_user_name() const { return login_user_name; }
  KOF_String *get_KOT_login_password() const { return login_password; }
  KOF_String *get_KOT_account_user_name() const { return account_user_name; }
  KOF_String *get_KOT_account_password() const { return account_password; }
  KOF_String *get_KOT_token() const { return token; }
  KOF_String *get_KOT_host() const { return host; }
  KOF_String *get_KOT_socket_address() const { return socket_address; }
  KOF_String *get_KOT_connection_host() const { return connection_host; }
  uint8_t get_KOT_on_server() const { return on_server; }
  void set_KOT_on_server(uint8_t flag) { on_server = flag; }
  uint8_t get_KOT_rewrite_all() const { return rewrite_all; }
  void set_KOT_rewrite_all(uint8_t flag) { rewrite_all = flag; }
  uint32_t get_KOT_connection_type() const { return connection_type; }
  void set_KOT_connection_type(uint32_t type) { connection_type = type; }
  uint32_t get_KOT_last_login_count() const { return last_login_count; }
  KOT_Page_View_Server_Connection *get_KOT_connection() const { return connection; }

  // Archive: "KOT_transfer_on_server" (boolean, default NO).
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~KOT_Server_Transfer() override;
};
