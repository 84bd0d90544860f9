// A book on a page-view server account read and written like a local one:
// the connection is a file service to which a file object forwards its
// operations; each becomes one request to the server's "/zentrac.dru" with
// the "file" maker, sent over HTTP(S) through the transport or as one
// packet over the socket layer, and its reply is read. It is also the
// request channel of the online services (KOT_new_request:).
#pragma once

#include "foundation/files/kof_file_service.h"
#include "net/client/qc_connection.h"
#include "toolkit/online/kot_server_request.h"

class KOF_Bytes;
class KOT_HTTP_Transport;
class KOT_Server_Request;

// Connection types.
enum KOT_Connection_Type : uint32_t {
  KOT_CONNECTION_NONE = 0,
  KOT_CONNECTION_SOCKET_IPV4 = 1,
  KOT_CONNECTION_SOCKET_IPV6 = 2,
  KOT_CONNECTION_HTTP = 4,
  KOT_CONNECTION_HTTPS = 5,
  // The account of a session that this process serves: the request goes
  // to the process's own account service, never over the network.
  KOT_CONNECTION_IN_PROCESS = 6,
};

// The process's own account service: answers one request of the socket
// layer's text form (header and query, as KOT_Socket_Server_Request
// lays it out) with the file maker's reply bytes. 1 when answered, 0 when
// there is no service or the request was refused.
typedef uint8_t (*KOT_In_Process_Account_Service)(KOF_String *payload, KOF_Bytes *reply);
// The page-view library registers its service when its web maker is set up.
extern "C" void KOT_set_in_process_account_service(KOT_In_Process_Account_Service service);
extern "C" KOT_In_Process_Account_Service KOT_in_process_account_service();

// Service modes of a file service (how the file object forwards).
enum KOT_Service_Mode : uint32_t {
  KOT_SERVICE_REFUSED = 0,
  KOT_SERVICE_LOCAL = 1,
  KOT_SERVICE_REMOTE = 2,
  KOT_SERVICE_REMOTE_THEN_LOCAL = 3,
  KOT_SERVICE_AUTOMATIC = 4,  // binding only: the facility decides
};

class KOT_Page_View_Server_Connection : public KOF_File_Service {
  ZQ_DECLARE_CLASS(KOT_Page_View_Server_Connection)

  uint32_t connection_type = KOT_CONNECTION_NONE;
  uint32_t root_length = 0;
  KOF_String *document_name = nullptr;   // owned, sent as "document_name"
  KOF_String *user_name = nullptr;       // owned, "username"
  KOF_String *password = nullptr;        // owned, "password"
  KOF_String *token = nullptr;           // owned, "token"
  KOF_String *socket_address = nullptr;  // owned
  KOF_String *host = nullptr;            // owned
  KOT_Server_Request *request_builder = nullptr;  // owned
  uint8_t failed = 0;
  QC_Socket_Connection socket_record{};
  KOT_HTTP_Transport *transport = nullptr;  // owned
  KOF_Bytes *in_process_reply = nullptr;    // owned, made on first use
  // Why the server refused the last write or save ("" when it did not).
  KOF_String *failure_reason = nullptr;     // owned
  // 1 while the server stages a save of the book (KOT_begin_book_save).
  uint8_t book_save_staged = 0;

  KOT_Page_View_Server_Connection *KOF_init() override;

  void KOT_open_connection();
  void KOT_begin_session();
  void KOT_end_session();
  // The builder begun with the kind and the standard fields.
  KOT_Server_Request *KOT_new_request(uint32_t kind);
  uint8_t KOT_send_request();
  void KOT_copy_reply_to_string(KOF_String *string);
  void KOT_copy_reply_to_bytes(KOF_Bytes *bytes);
  void KOT_begin_monitoring(ZQ_Root *callback_object);
  void KOT_end_monitoring();
  // 2 (stop) while the failed flag is set, else 1.
  virtual uint32_t KOT_check_transfer(QC_Socket_Connection *record);

  // ---- Forwarded file operations ----
  void KOF_refresh_attributes() override;
  uint32_t KOF_create_file() override;
  uint32_t KOF_create_directory() override;
  uint32_t KOF_create_directory_path() override;
  uint8_t KOF_copy_contents_to(KOF_String *destination) override;
  uint8_t KOF_move_to(KOF_String *destination) override;
  uint8_t KOF_remove() override;
  void KOF_read_contents_into_string(KOF_String *destination) override;
  void KOF_read_contents_into_bytes(KOF_Bytes *destination) override;
  uint8_t KOF_write_contents_length(const char *characters, uint32_t length) override;

  // A book written whole: the server copies the book into a staging
  // folder, where the save's writes then go, and at the end puts it in
  // place in one step (commit 1) or drops it (0). 0 with the reason in the
  // failure reason when the server refused; a server that does not stage
  // saves answers nothing, and the writes then go to the book as before.
  uint8_t KOT_begin_book_save();
  uint8_t KOT_end_book_save(uint8_t commit);
  // Why the server refused the last write or save (empty when it did not).
  KOF_String *get_KOT_failure_reason();

  uint32_t get_KOT_connection_type() const { return connection_type; }
  void set_KOT_connection_type(uint32_t type) { connection_type = type; }
  uint32_t get_KOT_root_length() const { return root_length; }
  void set_KOT_root_length(uint32_t length) { root_length = length; }
  KOF_String *get_KOT_document_name() const { return document_name; }
  KOF_String *get_KOT_user_name() const { return user_name; }
  KOF_String *get_KOT_password() const { return password; }
  KOF_String *get_KOT_token() const { return token; }
  KOF_String *get_KOT_socket_address() const { return socket_address; }
  KOF_String *get_KOT_host() const { return host; }
  KOT_Server_Request *get_KOT_request_builder() const { return request_builder; }
  uint8_t get_KOT_failed() const { return failed; }
  KOT_HTTP_Transport *get_KOT_transport() const { return transport; }

 protected:
  ~KOT_Page_View_Server_Connection() override;

 private:
  bool is_http() const { return connection_type == KOT_CONNECTION_HTTP || connection_type == KOT_CONNECTION_HTTPS; }
  bool is_socket() const {
    return connection_type == KOT_CONNECTION_SOCKET_IPV4 || connection_type == KOT_CONNECTION_SOCKET_IPV6;
  }
  bool is_in_process() const { return connection_type == KOT_CONNECTION_IN_PROCESS; }
  // The remote path of a local path (nil unless longer than the root).
  bool remote_path(KOF_String *local, std::string *remote) const;
  // Sends a query request for the file command; the reply lands in `reply`.
  bool file_command(const char *command, const std::string &path, const std::string *to_path, KOF_String *reply);
  void report_fix(const char *selector, const char *note);
  // Whether the reply is the server's refusal ("Fail", then ": " and the
  // reason): the reason is kept.
  bool refused(KOF_String *reply);
};

// A connection for directory objects: its three directory operations are
// not done on the server.
class KOT_Page_View_Server_Directory_Connection : public KOT_Page_View_Server_Connection {
  ZQ_DECLARE_CLASS(KOT_Page_View_Server_Directory_Connection)

  uint8_t KOF_make_relative_directory_path(KOF_String *path);
  uint8_t KOF_copy_directory_to(KOF_String *destination);
  uint8_t KOF_remove() override;
};

// The socket layer's request: the same fields as a query, without an
// address and without an output type (the server then answers with the
// file maker's own bytes, compressed, which the connection inflates), sent
// behind the 128-byte request header of the text form as the payload of
// one packet.
class KOT_Socket_Server_Request : public KOT_Page_View_Server_Request {
  ZQ_DECLARE_CLASS(KOT_Socket_Server_Request)

  KOF_String *payload = nullptr;  // owned: the header and the body

  // The request header followed by the body (the request's own string,
  // valid until the next call).
  KOF_String *get_KOT_payload() override;
  // A query body without the address, its "?" and the output type.
  void KOT_begin_body(uint32_t kind) override;

 protected:
  ~KOT_Socket_Server_Request() override;
};

extern "C" {
// The record's progress callback: the callback object's
// KOT_check_transfer:, or 1 without one.
int32_t KOT_transfer_callback(QC_Socket_Connection *record);
// Reads a refresh reply ("000", or "1", a type digit and the size in
// lower-case hexadecimal): answers whether the file exists.
uint8_t KOT_parse_refresh_reply(const char *reply, uint32_t length, uint32_t *file_type, uint64_t *size);
}
