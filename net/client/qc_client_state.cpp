/*
 * Turns a chart request into query bytes, sends them to a page-view server and keeps the image
 * decoded from the reply. The update methods store input and host; QC_form_query_data builds
 * QC_query_data from them, and QC_output_data_from_query_data connects if needed and fetches the
 * reply body, which is then decoded into QC_output_image or written to an export file. This path
 * runs on the caller's thread or inside QC_poll_server, which shares the query, the request count
 * and the image with the drawing thread. QC_detach_thread has to come first for the threaded way,
 * because it creates the two locks that guard them.
 */
#include "net/client/qc_client_state.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/threads/kof_thread.h"
#include "net/client/qc_client_exchange.h"
#include "net/client/qc_connection.h"
#include "net/client/qc_data.h"
#include "net/client/qc_image.h"
#include "net/client/qc_input_string_constructor.h"
#include "platform/files/zqp_private_folder.h"
#include "platform/ui/workspace/zqp_workspace.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

namespace {

const char k_default_input[] = "1,2,3,4,5,6";
const char k_designer_input[] =
    "chart_type=1&chart_subtype=0&chart_format_type=1&title=My Title&x_title=My X Title&y_title=My Y "
    "Title&data_1=1 20.0 2 40.0 3 35.4 4 66.2 5 77.3&data_2=1 30.0 2 99.0 3 10.0 4 60.0&data_3=1 123.0 2 34.0 3 "
    "99.0 4 77.3&line_color=ff0000";

// Atomic because the polling thread reads it during an exchange while another thread may set it.
std::atomic<uint8_t> g_designer_mode{0};
std::mutex g_export_lock;
std::string g_last_export_path;



// The connection type a host text selects (always the IPv6 types for
// network hosts).
uint32_t connection_type_of(const char *host) {
  // A leading slash marks a socket path, so "/tmp/charts" gives QC_CONNECTION_UNIX_PATH, while a
  // plain name such as "charts" falls through to QC_CONNECTION_IPV6.
  if (!host || !host[0]) return QC_CONNECTION_NONE;
  if (host[0] == '/') return QC_CONNECTION_UNIX_PATH;
  if (strcmp(host, "local") == 0) return QC_CONNECTION_UNIX_LOCAL;
  if (strcmp(host, "::1") == 0 || strcmp(host, "localhost") == 0) return QC_CONNECTION_IPV6_LOCALHOST;
  return QC_CONNECTION_IPV6;
}

}  // namespace

ZQ_DEFINE_CLASS(QC_Client_State, ZQ_Root, {}, {})

extern "C" void QC_client_state_class_setup(int32_t mode) {
  static std::once_flag once;
  // Other modes return before the once flag is touched, so a later call with mode 1 still does the
  // set-up.
  if (mode != 1) return;
  std::call_once(once, [] { QC_configure_default_socket_folder(); });
}

uint8_t QC_Client_State::get_QC_is_interface_builder_plugin() { return g_designer_mode.load(); }

void QC_Client_State::set_QC_is_interface_builder_plugin(uint8_t flag) {
  g_designer_mode.store(flag ? 1 : 0);
  // The constructor class keeps its own flag, so both are set together. A state that is already
  // initialised keeps its default input, since KOF_init makes that choice.
  QC_Input_String_Constructor::set_QC_is_interface_builder_plugin(flag ? 1 : 0);
}

const char *QC_Client_State::QC_last_export_path() {
  // The copy belongs to the calling thread, so the returned pointer stays valid until that thread
  // calls again, even if another thread exports meanwhile.
  static thread_local std::string copy;
  std::lock_guard<std::mutex> hold(g_export_lock);
  copy = g_last_export_path;
  return copy.c_str();
}

QC_Client_State *QC_Client_State::KOF_init() {
  ZQ_Root::KOF_init();
  QC_client_state_class_setup(1);
  bool designer = get_QC_is_interface_builder_plugin();
  QC_input_string = KOF_new_string(designer ? k_designer_input : k_default_input);
  QC_input_type = designer ? QC_INPUT_CHART : QC_INPUT_PIE;
  const char *address = QC_internal_server_address();
  QC_server_ip_string = KOF_new_string(address ? address : "");
  // Set directly rather than through QC_update_using_host_string, as a new state has no connection
  // to drop.
  QC_client_connection_type = QC_CONNECTION_UNIX_PATH;
  QC_input_string_constructor = (new QC_Input_String_Constructor)->KOF_init();
  return this;
}

QC_Client_State::~QC_Client_State() {
  if (QC_form_image_lock) {
    // A running thread finishes its step first.
    QC_form_image_lock->KOF_lock();
    QC_form_image_lock->KOF_unlock();
    QC_form_image_lock->KOF_release();
  }
  if (QC_form_query_data_lock) QC_form_query_data_lock->KOF_release();
  EX_terminate_connection(QC_connection);
  if (QC_input_string) QC_input_string->KOF_release();
  if (QC_server_ip_string) QC_server_ip_string->KOF_release();
  if (QC_output_image) QC_output_image->KOF_release();
  if (QC_query_data) QC_query_data->KOF_release();
  if (QC_input_string_constructor) QC_input_string_constructor->KOF_release();
}

void QC_Client_State::set_QC_input_string(KOF_String *value) {
  // Retaining before releasing keeps the string alive when the value passed in is the one already
  // held.
  if (value) value->KOF_retain();
  if (QC_input_string) QC_input_string->KOF_release();
  QC_input_string = value;
}

void QC_Client_State::set_QC_output_image(QC_Image *value) {
  if (value) value->KOF_retain();
  if (QC_output_image) QC_output_image->KOF_release();
  QC_output_image = value;
}

void QC_Client_State::QC_update_using_input_string_type(const char *text, uint32_t type) {
  ZQ_Ref<KOF_String> copy(KOF_new_string(text ? text : ""));
  set_QC_input_string(copy.get());
  QC_input_type = type;
  QC_query_string_type = 0;
  // The natural rule makes the view form and fetch again at its next draw. QC_form_query_data may
  // replace it with the scale rule for calendar and document input.
  QC_image_rescale_type = QC_RESCALE_NATURAL;
  QC_did_change_input = 1;
}

void QC_Client_State::QC_update_using_input_string_constructor() {
  QC_input_type = QC_INPUT_CONSTRUCTOR;
  // Handed to EX_get_image_data with the query; text input uses 0 instead.
  QC_query_string_type = 1;
  QC_did_change_input = 1;
}

void QC_Client_State::QC_update_using_host_string(const char *text) {
  std::string host = text ? text : "";
  if (host.empty() || strcasecmp(host.c_str(), "embedded") == 0) host = QC_internal_server_address();
  // Naming the current host again changes nothing: the open connection and the attempt count are
  // kept.
  if (host == KOF_text(QC_server_ip_string)) return;
  if (QC_server_ip_string) QC_server_ip_string->KOF_release();
  QC_server_ip_string = KOF_new_string(host.c_str());
  // Without this the next exchange would go on using the open connection to the previous host.
  QC_invalidate_connection();
  QC_client_connection_type = connection_type_of(host.c_str());
}

void QC_Client_State::QC_invalidate_connection() {
  EX_terminate_connection(QC_connection);
  QC_connection = nullptr;
  // A fresh count lets a client that had used up its attempts try again.
  QC_number_of_connection_attempts = 0;
}

void QC_Client_State::QC_increment_building_image_request_count() {
  // Two is enough: one request being served and one for whatever changed since. Further draws
  // during a slow exchange add nothing, so no backlog builds up.
  if (QC_building_image_request_count < 2) ++QC_building_image_request_count;
}

// Builds a head by input type, appends the input text and replaces QC_query_data. While the
// polling thread runs, the caller must hold QC_form_query_data_lock, because that thread copies
// the bytes under it.
void QC_Client_State::QC_form_query_data() {
  std::string input = KOF_text(QC_input_string);
  char head[256];
  head[0] = 0;
  const char *maker = nullptr;
  bool sized = true;
  // A local copy, so that the document types can ask for PDF without changing the output type the
  // caller set.
  uint32_t output_type = QC_image_output_type;
  ZQ_Ref<KOF_Bytes> query((new KOF_Bytes)->KOF_init());
  switch (QC_input_type) {
    case QC_INPUT_NONE:
      KOF_console_printf("No input type set\n");
      break;
    case QC_INPUT_PIE: maker = "pie"; break;
    case QC_INPUT_LINE: maker = "line"; break;
    case QC_INPUT_AREA: maker = "area"; break;
    case QC_INPUT_BAR: maker = "bar"; break;
    case QC_INPUT_COLUMN: maker = "column"; break;
    case QC_INPUT_CHART: maker = "chart"; break;
    case QC_INPUT_CALENDAR:
      snprintf(head, sizeof head,
               "dru_version=1&image_contact=d&image_maker=calendar&image_output_type=%u&image_width=140&"
               "image_height=150&",
               unsigned(QC_OUTPUT_PDF));
      QC_image_rescale_type = QC_RESCALE_SCALE;
      break;
    // With no maker the head stays empty, and the input text is sent unchanged.
    case QC_INPUT_QUERY_AS_IS: break;
    case QC_INPUT_DOCUMENT:
      maker = "document";
      sized = false;
      output_type = QC_OUTPUT_PDF;
      QC_image_rescale_type = QC_RESCALE_SCALE;
      break;
    case QC_INPUT_DOCUMENT_SIZED:
      maker = "document";
      output_type = QC_OUTPUT_PDF;
      QC_image_rescale_type = QC_RESCALE_NATURAL;
      break;
    case QC_INPUT_CONSTRUCTOR: {
      // The constructor supplies the whole query, so the input string is not appended below. A nil
      // result leaves the query empty.
      QC_Data *data = QC_input_string_constructor->QC_query_data_with_image_output_type_type_c_string_width_height(
          QC_image_output_type, "chart", QC_image_width, QC_image_height);
      if (data) query->KOF_bytes_append_elements_count(data->bytes(), data->length());
      delete data;
      break;
    }
    default: maker = "error"; break;
  }
  if (maker) {
    // Pie input of 400 by 300 with output type 4 gives "1&d&pie&4&400.000000,300.000000&" and then
    // the input text. The unsized document form writes "0,0" for the size.
    if (sized)
      snprintf(head, sizeof head, "1&d&%s&%u&%f,%f&", maker, unsigned(output_type), double(QC_image_width),
               double(QC_image_height));
    else
      snprintf(head, sizeof head, "1&d&%s&%u&0,0&", maker, unsigned(output_type));
  }
  if (QC_input_type != QC_INPUT_NONE && QC_input_type != QC_INPUT_CONSTRUCTOR) {
    std::string text = std::string(head) + input;
    query->KOF_bytes_append_elements_count(reinterpret_cast<const uint8_t *>(text.data()), uint32_t(text.size()));
  }
  if (QC_query_data) QC_query_data->KOF_release();
  // Hands the local reference's count to the field. The object is replaced even for QC_INPUT_NONE,
  // which leaves empty bytes rather than the previous query.
  QC_query_data = query.take();
}

KOF_Bytes *QC_Client_State::QC_output_data_from_query_data(KOF_Bytes *query) {
  if (!query) return nullptr;
  std::string host = KOF_text(QC_server_ip_string);
  // Designer mode goes to the loopback host in place of the socket path. The stored host and
  // connection type are left as they are.
  if (get_QC_is_interface_builder_plugin() && QC_client_connection_type == QC_CONNECTION_UNIX_PATH) host = "::1";
  if (!QC_connection) {
    // A maximum of 0 means no limit. With a maximum of 3, the fourth call without a connection
    // returns nil at once, until the count is reset.
    if (QC_maximum_number_of_connection_attempts != 0 &&
        QC_number_of_connection_attempts >= QC_maximum_number_of_connection_attempts)
      return nullptr;
    QC_make_new_connection(&QC_connection, host.c_str(), QC_seconds_to_timeout);
    ++QC_number_of_connection_attempts;
    if (!QC_connection) return nullptr;
  }
  uint8_t *body = nullptr;
  uint32_t length = 0;
  // The connection is passed by address, so the exchange can replace or clear the field.
  EX_get_image_data(query->elements, query->length, QC_query_string_type, &body, &length, &QC_connection);
  // Dropping the connection also resets the attempt count, so without a maintained connection the
  // count starts from 0 after each exchange.
  if (!QC_does_maintain_connection) QC_invalidate_connection();
  if (!body || length == 0) {
    free(body);
    return nullptr;
  }
  KOF_Bytes *result = (new KOF_Bytes)->KOF_bytes_init_with_elements_count(body, length);
  free(body);
  return result;
}

QC_Image *QC_Client_State::QC_form_image_from_query_data(KOF_Bytes *query) {
  ZQ_Ref<KOF_Bytes> body(QC_output_data_from_query_data(query));
  if (!body) return nullptr;
  return QC_decode_image(body->elements, body->length);
}

void QC_Client_State::QC_update_output_image() {
  QC_form_query_data();
  ZQ_Ref<QC_Image> image(QC_form_image_from_query_data(QC_query_data));
  // A failed exchange or an undecodable reply keeps the previous image. The setter takes its own
  // count before the local reference ends.
  if (image) set_QC_output_image(image.get());
}

uint8_t QC_Client_State::QC_open_book_from_query_data(KOF_Bytes *query) {
  ZQ_Ref<KOF_Bytes> body(QC_output_data_from_query_data(query));
  if (!body) return 0;
  // A private folder and a fresh file: no other user can plant a link or
  // read what is written.
  std::string folder = ZQP_private_temporary_folder();
  if (folder.empty()) return 0;
  std::string path = folder + "/QuorvelCode_GT_Export_" + std::to_string(getuid()) + ".zqidefinition";
  // Removes the file of an earlier export, since O_EXCL makes the open fail if the name exists.
  unlink(path.c_str());
  int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    KOF_console_printf("QC Client Error: Cannot write the export file %s.\n", path.c_str());
    return 0;
  }
  size_t written = 0;
  // write may take fewer bytes than asked, so the loop continues from the count reached. An error
  // or a zero result ends it, and the length check below then returns 0.
  while (written < body->length) {
    ssize_t n = write(descriptor, body->elements + written, body->length - written);
    if (n <= 0) break;
    written += size_t(n);
  }
  close(descriptor);
  if (written != body->length) return 0;
  {
    std::lock_guard<std::mutex> hold(g_export_lock);
    // Recorded after a complete write, so a failed export leaves the earlier path in place.
    g_last_export_path = path;
  }
  return ZQP_workspace()->open_file(path) ? 1 : 0;
}

void QC_Client_State::QC_open_book() {
  ZQ_Autorelease_Scope scope;
  QC_form_query_data();
  QC_open_book_from_query_data(QC_query_data);
}

void QC_Client_State::QC_detach_thread() {
  // Both locks must exist before the thread starts, because its first steps take them. The view
  // also takes a non-nil QC_form_image_lock as the sign that a thread was started.
  if (!QC_form_image_lock) QC_form_image_lock = (new KOF_Lock)->KOF_init();
  if (!QC_form_query_data_lock) QC_form_query_data_lock = (new KOF_Lock)->KOF_init();
  KOF_Thread::KOF_detach_selector_to_target_with_object(ZQ_SEL("QC_poll_server:"), this, nullptr);
}

void QC_Client_State::QC_poll_server(ZQ_Root *) {
  ZQ_Autorelease_Scope scope;
  // The query lock is held whenever the loop condition is tested; both branches release it before
  // the sleep, so the drawing thread can form a new query.
  QC_form_query_data_lock->KOF_lock();
  while (__atomic_load_n(&QC_does_terminate_thread, __ATOMIC_ACQUIRE) != 1) {
    QC_form_image_lock->KOF_lock();
    uint32_t count = QC_building_image_request_count;
    QC_form_image_lock->KOF_unlock();
    if (count != 0 && QC_query_data) {
      // The private copy lets the lock go during the exchange, while the drawing thread may
      // replace and release QC_query_data.
      ZQ_Ref<KOF_Bytes> copy((new KOF_Bytes)->KOF_bytes_init_with_elements_count(QC_query_data->elements,
                                                                                 QC_query_data->length));
      QC_form_query_data_lock->KOF_unlock();
      ZQ_Ref<QC_Image> image;
      {
        // The outer scope lasts as long as the thread; this one lets go of autoreleased objects
        // after each exchange.
        ZQ_Autorelease_Scope inner;
        image = ZQ_Ref<QC_Image>(QC_form_image_from_query_data(copy.get()));
      }
      QC_form_image_lock->KOF_lock();
      if (image) set_QC_output_image(image.get());
      // The request was served, image or not: the view stops waiting.
      if (QC_building_image_request_count) --QC_building_image_request_count;
      QC_form_image_lock->KOF_unlock();
    } else {
      QC_form_query_data_lock->KOF_unlock();
    }
    // Waits 10 milliseconds between rounds, so an idle thread does not spin.
    usleep(10000);
    QC_form_query_data_lock->KOF_lock();
  }
  QC_form_query_data_lock->KOF_unlock();
}
