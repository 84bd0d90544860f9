#include "toolkit/online/kot_page_view_server_connection.h"

#include "net/client/qc_client_exchange.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_compression.h"
#include "foundation/files/kof_file.h"
#include "toolkit/online/kot_http_transport.h"
#include "toolkit/online/kot_server_request.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

const char k_pass[] = "Pass";


void set_text(KOF_String *s, const std::string &text) { s->KOF_copy_characters_length(text.data(), uint32_t(text.size())); }

void add(KOT_Server_Request *r, const char *name, const std::string &value) {
  r->KOT_add_field_value({name, uint32_t(std::strlen(name))}, {value.data(), uint32_t(value.size())});
}

void add(KOT_Server_Request *r, const char *name, KOF_String *value) {
  r->KOT_add_field_string({name, uint32_t(std::strlen(name))}, value);
}

using PC = KOT_Page_View_Server_Connection;

using DC = KOT_Page_View_Server_Directory_Connection;

void report_not_implemented(const char *selector, ZQ_Root *object, KOF_File *file) {
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  console->KOF_report_need_to_implement_object_note(KOF_selector_from_name(selector), object, KOF_note(""));
  std::string line = (file ? KOF_text(file->get_KOF_path()) : std::string()) + "\n";
  console->KOF_print_characters({line.data(), uint32_t(line.size())});
}

std::atomic<KOT_In_Process_Account_Service> g_in_process_account_service{nullptr};

}  // namespace

extern "C" void KOT_set_in_process_account_service(KOT_In_Process_Account_Service service) {
  g_in_process_account_service.store(service);
}

extern "C" KOT_In_Process_Account_Service KOT_in_process_account_service() {
  return g_in_process_account_service.load();
}

ZQ_DEFINE_CLASS(KOT_Socket_Server_Request, KOT_Page_View_Server_Request, {}, {})
ZQ_DEFINE_CLASS(KOT_Page_View_Server_Connection, KOF_File_Service, {}, {})

KOF_String *KOT_Socket_Server_Request::get_KOT_payload() {
  if (!payload) payload = (new KOF_String)->KOF_init();
  // The text form's request header: version "11", method 2, text query.
  char header[QC_REQUEST_HEADER_SIZE] = {'1', '1', 2};
  payload->KOF_copy_characters_length(header, QC_REQUEST_HEADER_SIZE);
  KOF_String *body = get_KOT_body();
  payload->KOF_append_characters_length(body->characters, body->length);
  return payload;
}

KOT_Socket_Server_Request::~KOT_Socket_Server_Request() { ZQ_RELEASE(payload); }

void KOT_Socket_Server_Request::KOT_begin_body(uint32_t) {
  get_KOT_address()->KOF_remove_all_elements();
  KOT_Page_View_Server_Request::KOT_begin_body(KOT_REQUEST_QUERY);
  get_KOT_body()->KOF_copy_characters_length("dru_version=1", 13);
  field_count = 1;
}
ZQ_DEFINE_CLASS(KOT_Page_View_Server_Directory_Connection, KOT_Page_View_Server_Connection, {}, {})

extern "C" int32_t KOT_transfer_callback(QC_Socket_Connection *record) {
  auto *object = record ? static_cast<ZQ_Root *>(record->callback_object) : nullptr;
  if (!object) return 1;
  const ZQ_Method_Entry *check =
      object->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("KOT_check_transfer:"));
  if (!check || check->argument_count() != 1 || check->result_type() != 'I') return 1;
  uint32_t answer = 1;
  void *args[] = {&record};
  check->invoke(object, args, &answer);
  return int32_t(answer);
}

extern "C" uint8_t KOT_parse_refresh_reply(const char *reply, uint32_t length, uint32_t *file_type, uint64_t *size) {
  *file_type = 0;
  *size = 0;
  if (!reply || length < 3 || reply[0] == '0') return 0;
  *file_type = (reply[1] >= '1' && reply[1] <= '3') ? uint32_t(reply[1] - '0') : 0;
  uint64_t value = 0;
  for (uint32_t i = 2; i < length && i < 2 + 31; ++i) {
    char c = reply[i];
    uint32_t digit;
    if (c >= '0' && c <= '9') digit = uint32_t(c - '0');
    else if (c >= 'a' && c <= 'f') digit = uint32_t(c - 'a' + 10);
    else break;
    if (value > (UINT64_MAX >> 4)) break;  // more digits would not fit
    value = (value << 4) | digit;
  }
  *size = value;
  return 1;
}

KOT_Page_View_Server_Connection *KOT_Page_View_Server_Connection::KOF_init() {
  KOF_File_Service::KOF_init();
  for (KOF_String **s : {&document_name, &user_name, &password, &token, &socket_address, &host})
    if (!*s) *s = (new KOF_String)->KOF_init();
  QC_init_socket_connection(&socket_record, QC_KIND_TIMED_WITH_PROGRESS);
  socket_record.callback_function = KOT_transfer_callback;
  socket_record.callback_object = this;
  return this;
}

KOT_Page_View_Server_Connection::~KOT_Page_View_Server_Connection() {
  if (socket_record.socket >= 0) QC_close_socket_connection(&socket_record);
  for (KOF_String **s : {&document_name, &user_name, &password, &token, &socket_address, &host}) ZQ_RELEASE(*s);
  ZQ_RELEASE(request_builder);
  if (transport) transport->KOT_cancel_session();
  ZQ_RELEASE(transport);
  ZQ_RELEASE(in_process_reply);
  ZQ_RELEASE(failure_reason);
}

void KOT_Page_View_Server_Connection::report_fix(const char *selector, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      KOF_selector_from_name(selector), this, KOF_note(note));
}

void KOT_Page_View_Server_Connection::KOT_open_connection() {
  if (is_http()) {
    if (!transport || !request_builder ||
        !request_builder->KOF_is_kind_of_class(KOT_Page_View_Server_Request::KOF_class_record()) ||
        request_builder->KOF_is_kind_of_class(KOT_Socket_Server_Request::KOF_class_record())) {
      ZQ_RELEASE(request_builder);
      request_builder = (new KOT_Page_View_Server_Request)->KOF_init();
    }
    auto *builder = static_cast<KOT_Page_View_Server_Request *>(request_builder);
    std::string address = std::string(connection_type == KOT_CONNECTION_HTTP ? "http://" : "https://") +
                          KOF_text(host) + "/zentrac.dru";
    set_text(builder->get_KOT_address(), address);
    if (!transport) transport = (new KOT_HTTP_Transport)->KOT_init_with_transfer_record(&socket_record);
    transport->set_KOT_request(builder);
  } else if (is_in_process()) {
    // The socket layer's text form, handed to the process's own service.
    if (!request_builder || !request_builder->KOF_is_kind_of_class(KOT_Socket_Server_Request::KOF_class_record())) {
      ZQ_RELEASE(request_builder);
      request_builder = (new KOT_Socket_Server_Request)->KOF_init();
    }
    if (!in_process_reply) in_process_reply = (new KOF_Bytes)->KOF_init();
  } else if (is_socket()) {
    if (socket_record.socket >= 0) {
      report_fix("KOT_open_connection", "Persistent connection is not allowed.");
      QC_close_socket_connection(&socket_record);
    }
    // Type 1 reads a numeric address as IPv4, type 2 as IPv6 (a path or
    // "local" names a Unix-domain socket whatever the type).
    socket_record.ip_address_type = connection_type;
    std::string address = KOF_text(socket_address);
    if (address.size() >= QC_HOST_CAPACITY) address.clear();  // too long for the record: refused
    std::memcpy(socket_record.ip_address, address.c_str(), address.size() + 1);
    if (transport) {
      transport->KOT_cancel_session();
      ZQ_RELEASE(transport);
      ZQ_RELEASE(request_builder);
    }
    if (!request_builder) {
      auto *builder = new KOT_Socket_Server_Request;
      builder->KOF_init();
      request_builder = builder;
    }
  }
}

void KOT_Page_View_Server_Connection::KOT_begin_session() {
  failed = 0;
  if (is_http()) {
    if (transport) transport->KOT_begin_session();
  } else if (is_socket()) {
    if (socket_record.socket < 0) QC_open_socket_connection(&socket_record);
    if (socket_record.socket < 0) report_fix("KOT_begin_session", "Connection is invalid.");
  }
}

void KOT_Page_View_Server_Connection::KOT_end_session() {
  if (is_http()) {
    if (transport) transport->KOT_end_session();
  } else if (is_socket() && socket_record.socket >= 0) {
    QC_close_socket_connection(&socket_record);
  }
}

KOT_Server_Request *KOT_Page_View_Server_Connection::KOT_new_request(uint32_t kind) {
  if (!request_builder) return nullptr;
  request_builder->KOT_begin_body(kind);
  add(request_builder, "image_maker", "file");
  add(request_builder, "username", user_name);
  add(request_builder, "password", password);
  add(request_builder, "token", token);
  return request_builder;
}

uint8_t KOT_Page_View_Server_Connection::KOT_send_request() {
  if (is_in_process()) {
    KOT_In_Process_Account_Service service = KOT_in_process_account_service();
    KOF_String *payload = request_builder ? request_builder->get_KOT_payload() : nullptr;
    if (!in_process_reply) in_process_reply = (new KOF_Bytes)->KOF_init();
    in_process_reply->KOF_remove_all_elements();
    if (service && payload && service(payload, in_process_reply)) return 1;
    failed = 1;
    return 0;
  }
  if (is_http()) {
    if (!transport) return 0;
    if (transport->KOT_send_request()) return 1;
    failed = 1;
    return 0;
  }
  if (!is_socket()) return 0;
  if (socket_record.socket < 0) {
    report_fix("KOT_send_request", "Connection not initialized.");
    return 0;
  }
  KOF_String *payload = request_builder ? request_builder->get_KOT_payload() : nullptr;
  socket_record.transfer_packet_type = QC_PACKET_REQUEST_KEEP_OPEN;
  socket_record.transfer_content_bytes = payload ? reinterpret_cast<uint8_t *>(payload->characters) : nullptr;
  socket_record.transfer_does_own_content_bytes = 0;
  socket_record.transfer_content_bytes_length = payload ? int32_t(payload->length) : 0;
  QC_send_packet(&socket_record);
  socket_record.transfer_content_bytes = nullptr;
  if (failed) return 0;
  if (socket_record.transfer_content_bytes_length == -1) {
    report_fix("KOT_send_request", "Transmission failed.");
    failed = 1;
    return 0;
  }
  return 1;
}

namespace {
// Reads one reply packet: its inflated content into `target`; false (and
// the failed flag) when the transfer was cancelled.
template <class Target>
bool receive_reply(QC_Socket_Connection *record, uint8_t *failed, Target *target,
                   int32_t (*inflate)(KOF_Bytes_Implementation *, Target *)) {
  record->transfer_content_bytes = nullptr;
  record->transfer_does_own_content_bytes = 0;
  record->payload_capacity = 0;
  QC_receive_packet(record);
  bool ok = record->transfer_packet_type != QC_PACKET_FAILED_READ;
  if (!ok) *failed = 1;
  if (ok && target) {
    if (record->transfer_content_bytes && record->transfer_content_bytes_length > 0) {
      ZQ_Ref<KOF_Bytes> packed((new KOF_Bytes)->KOF_init_with_capacity(uint32_t(record->transfer_content_bytes_length)));
      packed->KOF_bytes_copy_elements_count(record->transfer_content_bytes, uint32_t(record->transfer_content_bytes_length));
      target->KOF_remove_all_elements();
      inflate(packed.get(), target);
    } else {
      target->KOF_remove_all_elements();
    }
  }
  if (record->transfer_does_own_content_bytes) std::free(record->transfer_content_bytes);
  record->transfer_content_bytes = nullptr;
  record->transfer_does_own_content_bytes = 0;
  return ok;
}

int32_t inflate_to_string(KOF_Bytes_Implementation *source, KOF_String *target) {
  return KOF_decompress_bytes_to_string(source, 0, target);
}
int32_t inflate_to_bytes(KOF_Bytes_Implementation *source, KOF_Bytes *target) {
  return KOF_decompress_bytes_to_bytes(source, target);
}
}  // namespace

void KOT_Page_View_Server_Connection::KOT_copy_reply_to_string(KOF_String *string) {
  if (is_in_process()) {
    if (!string) return;
    if (in_process_reply && in_process_reply->length)
      string->KOF_copy_characters_length(reinterpret_cast<const char *>(in_process_reply->elements),
                                         in_process_reply->length);
    else
      string->KOF_remove_all_elements();
  } else if (is_http()) {
    if (transport) transport->KOT_copy_reply_to_string(string);
  } else if (is_socket()) {
    receive_reply(&socket_record, &failed, string, inflate_to_string);
  }
}

void KOT_Page_View_Server_Connection::KOT_copy_reply_to_bytes(KOF_Bytes *bytes) {
  if (is_in_process()) {
    if (!bytes) return;
    bytes->KOF_remove_all_elements();
    if (in_process_reply && in_process_reply->length)
      bytes->KOF_bytes_copy_elements_count(in_process_reply->elements, in_process_reply->length);
  } else if (is_http()) {
    if (transport) transport->KOT_copy_reply_to_bytes(bytes);
  } else if (is_socket()) {
    receive_reply(&socket_record, &failed, failed ? static_cast<KOF_Bytes *>(nullptr) : bytes, inflate_to_bytes);
  }
}

void KOT_Page_View_Server_Connection::KOT_begin_monitoring(ZQ_Root *callback_object) {
  failed = 0;
  if (!is_http() && !is_socket()) return;
  socket_record.type = QC_KIND_TIMED_WITH_PROGRESS;
  socket_record.callback_function = KOT_transfer_callback;
  socket_record.callback_object = callback_object ? callback_object : this;
  socket_record.number_of_receive_attempts = socket_record.number_of_send_attempts = 0;
  socket_record.number_of_sent_bytes = socket_record.number_of_received_bytes = 0;
}

void KOT_Page_View_Server_Connection::KOT_end_monitoring() {
  failed = 0;
  if (!is_http() && !is_socket()) return;
  socket_record.type = 0;
  socket_record.callback_function = nullptr;
  socket_record.callback_object = nullptr;
}

uint32_t KOT_Page_View_Server_Connection::KOT_check_transfer(QC_Socket_Connection *) { return failed ? 2 : 1; }

// ---- File operations ----------------------------------------------------------------

bool KOT_Page_View_Server_Connection::remote_path(KOF_String *local, std::string *remote) const {
  if (!local || local->length <= root_length) return false;
  std::string path(local->characters, local->length);
  *remote = root_length + 1 <= path.size() ? path.substr(root_length + 1) : std::string();
  return true;
}

bool KOT_Page_View_Server_Connection::file_command(const char *command, const std::string &path,
                                                   const std::string *to_path, KOF_String *reply) {
  KOT_Server_Request *r = KOT_new_request(KOT_REQUEST_QUERY);
  if (!r) return false;
  add(r, "document_name", document_name);
  if (command) {
    add(r, "operation", "file");
    add(r, "command", command);
  }
  add(r, "path", path);
  if (to_path) add(r, "to_path", *to_path);
  r->KOT_end_body();
  if (!KOT_send_request()) return false;
  KOT_copy_reply_to_string(reply);
  return true;
}

void KOT_Page_View_Server_Connection::KOF_refresh_attributes() {
  if (!file) return;
  KOF_String *local = file->get_KOF_path();
  uint8_t exists = 0;
  uint32_t type = 0;
  uint64_t size = 0;
  std::string path;
  if (!failed && remote_path(local, &path)) {
    ZQ_Ref<KOF_String> reply((new KOF_String)->KOF_init_with_capacity(128));
    if (file_command("updatefromfilesystem", path, nullptr, reply.get()))
      exists = KOT_parse_refresh_reply(reply->characters, reply->length, &type, &size);
    // Whatever the reply, everyone may read, write and execute.
    KOF_File *target = file;
    target->set_KOF_owner_read(1);
    target->set_KOF_owner_write(1);
    target->set_KOF_owner_execute(1);
    target->set_KOF_group_read(1);
    target->set_KOF_group_write(1);
    target->set_KOF_group_execute(1);
    target->set_KOF_other_read(1);
    target->set_KOF_other_write(1);
    target->set_KOF_other_execute(1);
  } else if (!failed && local && local->length == root_length) {
    exists = 1;
    type = 3;
  }
  if (!exists) type = 0, size = 0;
  file->set_KOF_exists(exists);
  file->set_KOF_file_type(type);
  file->set_KOF_size(size);
}

uint32_t KOT_Page_View_Server_Connection::KOF_create_file() {
  report_not_implemented("KOF_create_file", this, file);
  return failed ? 0 : 1;
}

uint32_t KOT_Page_View_Server_Connection::KOF_create_directory() {
  if (failed || !file) return 0;
  KOF_String *local = file->get_KOF_path();
  if (local && local->length == root_length) return 2;
  std::string path;
  if (!remote_path(local, &path)) return 0;
  ZQ_Ref<KOF_String> reply((new KOF_String)->KOF_init_with_capacity(32));
  if (!file_command("makedirectory", path, nullptr, reply.get()) || reply->length == 0) return 0;
  return reply->characters[0] == '1' ? 1 : reply->characters[0] == '2' ? 2 : 0;
}

uint32_t KOT_Page_View_Server_Connection::KOF_create_directory_path() {
  if (failed || !file) return 0;
  KOF_String *local = file->get_KOF_path();
  if (local && local->length == root_length) return 2;
  std::string path;
  if (!remote_path(local, &path)) return 0;
  ZQ_Ref<KOF_String> reply((new KOF_String)->KOF_init_with_capacity(32));
  if (!file_command("makedeepdirectoryroot", path, nullptr, reply.get()) || reply->length == 0) return 0;
  return reply->characters[0] == '1' ? 1 : reply->characters[0] == '2' ? 2 : 0;
}

uint8_t KOT_Page_View_Server_Connection::KOF_copy_contents_to(KOF_String *destination) {
  std::string path, to_path;
  if (failed || !file || !remote_path(file->get_KOF_path(), &path) || !remote_path(destination, &to_path)) return 0;
  ZQ_Ref<KOF_String> reply((new KOF_String)->KOF_init());
  return file_command("copy", path, &to_path, reply.get()) && KOF_text(reply.get()) == k_pass;
}

uint8_t KOT_Page_View_Server_Connection::KOF_move_to(KOF_String *destination) {
  std::string path, to_path;
  if (failed || !file || !remote_path(file->get_KOF_path(), &path) || !remote_path(destination, &to_path)) return 0;
  ZQ_Ref<KOF_String> reply((new KOF_String)->KOF_init());
  return file_command("move", path, &to_path, reply.get()) && KOF_text(reply.get()) == k_pass;
}

uint8_t KOT_Page_View_Server_Connection::KOF_remove() {
  std::string path;
  if (failed || !file || !remote_path(file->get_KOF_path(), &path)) return 0;
  ZQ_Ref<KOF_String> reply((new KOF_String)->KOF_init());
  return file_command("remove", path, nullptr, reply.get()) && KOF_text(reply.get()) == k_pass;
}

void KOT_Page_View_Server_Connection::KOF_read_contents_into_string(KOF_String *destination) {
  std::string path;
  if (failed || !file || !destination || !remote_path(file->get_KOF_path(), &path)) return;
  if (!file_command(nullptr, path, nullptr, destination)) {
    destination->KOF_remove_all_elements();
    file->set_KOF_size(0);
    return;
  }
  file->set_KOF_size(destination->length);
}

void KOT_Page_View_Server_Connection::KOF_read_contents_into_bytes(KOF_Bytes *destination) {
  std::string path;
  if (failed || !file || !destination || !remote_path(file->get_KOF_path(), &path)) return;
  ZQ_Ref<KOF_String> reply((new KOF_String)->KOF_init());
  if (!file_command(nullptr, path, nullptr, reply.get())) {
    destination->KOF_remove_all_elements();
    file->set_KOF_size(0);
    return;
  }
  destination->KOF_bytes_copy_elements_count(reinterpret_cast<const uint8_t *>(reply->characters), reply->length);
  file->set_KOF_size(destination->length);
}

KOF_String *KOT_Page_View_Server_Connection::get_KOT_failure_reason() {
  if (!failure_reason) failure_reason = (new KOF_String)->KOF_init();
  return failure_reason;
}

bool KOT_Page_View_Server_Connection::refused(KOF_String *reply) {
  static constexpr std::string_view refusal = "Fail";
  const std::string text = KOF_text(reply);
  if (text.compare(0, refusal.size(), refusal) != 0) return false;
  std::string why = text.substr(refusal.size());
  if (!why.empty() && why[0] == ':') why.erase(0, 1);
  while (!why.empty() && why[0] == ' ') why.erase(0, 1);
  set_text(get_KOT_failure_reason(), why.empty() ? std::string("The server refused the write.") : why);
  return true;
}

uint8_t KOT_Page_View_Server_Connection::KOT_begin_book_save() {
  get_KOT_failure_reason()->KOF_remove_all_elements();
  book_save_staged = 0;
  ZQ_Ref<KOF_String> reply((new KOF_String)->KOF_init());
  if (failed || !file_command("beginsave", "", nullptr, reply.get()) || failed) {
    set_text(get_KOT_failure_reason(), "The server could not be reached.");
    return 0;
  }
  if (refused(reply.get())) return 0;
  // Only "Pass" stages the save: any other answer is a save not begun,
  // whose writes would land in the live book.
  if (KOF_text(reply.get()) != k_pass) {
    set_text(get_KOT_failure_reason(), "The server did not begin the save.");
    return 0;
  }
  book_save_staged = 1;
  return 1;
}

uint8_t KOT_Page_View_Server_Connection::KOT_end_book_save(uint8_t commit) {
  if (!book_save_staged) return 1;
  book_save_staged = 0;
  ZQ_Ref<KOF_String> reply((new KOF_String)->KOF_init());
  const bool sent = file_command(commit ? "commitsave" : "cancelsave", "", nullptr, reply.get()) && !failed;
  if (!commit) return 1;
  if (!sent) {
    set_text(get_KOT_failure_reason(), "The server could not be reached.");
    return 0;
  }
  if (refused(reply.get())) return 0;
  return KOF_text(reply.get()) == k_pass ? 1 : 0;
}

uint8_t KOT_Page_View_Server_Connection::KOF_write_contents_length(const char *characters, uint32_t length) {
  std::string path;
  if (failed || !file || !remote_path(file->get_KOF_path(), &path)) return 0;
  KOT_Server_Request *r = KOT_new_request(KOT_REQUEST_MULTIPART);
  if (!r) return 0;
  add(r, "document_name", document_name);
  add(r, "path", path);
  r->KOT_add_file_field_bytes_length({"bytes", 5}, reinterpret_cast<const uint8_t *>(characters), length);
  r->KOT_end_body();
  // A write whose transfer failed is a failed write.
  if (!KOT_send_request()) return 0;
  ZQ_Ref<KOF_String> reply((new KOF_String)->KOF_init());
  KOT_copy_reply_to_string(reply.get());
  // The server says when it could not write the file, and why.
  if (failed || refused(reply.get())) return 0;
  return 1;
}

uint8_t KOT_Page_View_Server_Directory_Connection::KOF_make_relative_directory_path(KOF_String *) {
  report_not_implemented("KOF_make_relative_directory_path:", this, file);
  return 1;
}

uint8_t KOT_Page_View_Server_Directory_Connection::KOF_copy_directory_to(KOF_String *) {
  report_not_implemented("KOF_copy_directory_to:", this, file);
  return 1;
}

uint8_t KOT_Page_View_Server_Directory_Connection::KOF_remove() {
  report_not_implemented("KOF_remove", this, file);
  return 1;
}
