// What a chart-code client asks, where, over which connection, and the
// image that came back. It forms the query bytes by input type, exchanges
// them with the page-view server (qc_client_exchange.h) and decodes the
// reply body into an image; a polling thread can do the exchange off the
// drawing thread.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Bytes;
class KOF_Lock;
class KOF_String;
class QC_Image;
class QC_Input_String_Constructor;
struct QC_Socket_Connection;
typedef QC_Socket_Connection QC_Connection;

// How the query is formed (QC_input_type).
enum QC_Input_Type : uint32_t {
  QC_INPUT_NONE = 0,
  QC_INPUT_PIE = 1,
  QC_INPUT_LINE = 2,
  QC_INPUT_AREA = 3,
  QC_INPUT_BAR = 4,
  QC_INPUT_COLUMN = 5,
  QC_INPUT_CALENDAR = 6,
  QC_INPUT_QUERY_AS_IS = 20,
  QC_INPUT_DOCUMENT = 50,
  QC_INPUT_DOCUMENT_SIZED = 51,
  QC_INPUT_CHART = 60,
  QC_INPUT_CONSTRUCTOR = 1000,
};

// Rescale rules of the client view.
enum QC_Rescale_Type : uint32_t {
  QC_RESCALE_NATURAL = 0,
  QC_RESCALE_CENTER = 1,
  QC_RESCALE_SCALE = 2,
};

// Output types asked of the server.
enum QC_Output_Type : uint32_t {
  QC_OUTPUT_TIFF = 4,
  QC_OUTPUT_PDF = 1005,
  QC_OUTPUT_DEFINITION = 999998,
};

class QC_Client_State : public ZQ_Root {
  ZQ_DECLARE_CLASS(QC_Client_State)

  KOF_String *QC_input_string = nullptr;  // owned
  uint32_t QC_input_type = QC_INPUT_PIE;
  uint32_t QC_image_rescale_type = QC_RESCALE_NATURAL;
  uint32_t QC_does_maintain_connection = 1;
  KOF_String *QC_server_ip_string = nullptr;  // owned
  int32_t QC_seconds_to_timeout = -1;
  uint32_t QC_query_string_type = 0;
  QC_Image *QC_output_image = nullptr;  // owned
  QC_Connection *QC_connection = nullptr;  // heap record
  uint32_t QC_number_of_connection_attempts = 0;
  uint32_t QC_maximum_number_of_connection_attempts = 0;
  float QC_image_width = 0;
  float QC_image_height = 0;
  KOF_Bytes *QC_query_data = nullptr;  // owned
  uint32_t QC_client_connection_type = 1;
  QC_Input_String_Constructor *QC_input_string_constructor = nullptr;  // owned
  KOF_Lock *QC_form_image_lock = nullptr;
  KOF_Lock *QC_form_query_data_lock = nullptr;
  uint32_t QC_building_image_request_count = 0;
  uint32_t QC_did_change_input = 1;
  uint32_t QC_image_output_type = 0;
  volatile uint32_t QC_does_terminate_thread = 0;

  QC_Client_State *KOF_init() override;

  virtual void QC_update_using_input_string_type(const char *text, uint32_t type);
  virtual void QC_update_using_input_string_constructor();
  // An empty text or "embedded" selects the internal server address.
  virtual void QC_update_using_host_string(const char *text);
  virtual void QC_invalidate_connection();
  virtual void QC_increment_building_image_request_count();
  virtual void QC_form_query_data();
  // The reply body for the query bytes (count 1), or nil.
  virtual KOF_Bytes *QC_output_data_from_query_data(KOF_Bytes *query);
  // The image of the reply (count 1), or nil.
  virtual QC_Image *QC_form_image_from_query_data(KOF_Bytes *query);
  virtual void QC_update_output_image();
  // Writes the reply to a private file and asks the desktop to open it.
  virtual uint8_t QC_open_book_from_query_data(KOF_Bytes *query);
  virtual void QC_open_book();
  // Creates both locks and starts the polling thread.
  virtual void QC_detach_thread();
  virtual void QC_poll_server(ZQ_Root *argument);
  virtual void QC_launch_server() {}

  // The path the last book export was written to.
  static const char *QC_last_export_path();
  // Class-wide designer mode: never detected here (always NO unless set).
  static uint8_t get_QC_is_interface_builder_plugin();
  static void set_QC_is_interface_builder_plugin(uint8_t flag);

  // Accessors; object setters retain what they keep.
  KOF_String *get_QC_input_string() { return QC_input_string; }
  void set_QC_input_string(KOF_String *value);
  uint32_t get_QC_input_type() { return QC_input_type; }
  void set_QC_input_type(uint32_t value) { QC_input_type = value; }
  uint32_t get_QC_image_rescale_type() { return QC_image_rescale_type; }
  void set_QC_image_rescale_type(uint32_t value) { QC_image_rescale_type = value; }
  uint32_t get_QC_does_maintain_connection() { return QC_does_maintain_connection; }
  void set_QC_does_maintain_connection(uint32_t value) { QC_does_maintain_connection = value; }
  KOF_String *get_QC_server_ip_string() { return QC_server_ip_string; }
  int32_t get_QC_seconds_to_timeout() { return QC_seconds_to_timeout; }
  void set_QC_seconds_to_timeout(int32_t value) { QC_seconds_to_timeout = value; }
  uint32_t get_QC_query_string_type() { return QC_query_string_type; }
  void set_QC_query_string_type(uint32_t value) { QC_query_string_type = value; }
  QC_Image *get_QC_output_image() { return QC_output_image; }
  void set_QC_output_image(QC_Image *value);
  QC_Connection *get_QC_connection() { return QC_connection; }
  uint32_t get_QC_number_of_connection_attempts() { return QC_number_of_connection_attempts; }
  void set_QC_number_of_connection_attempts(uint32_t value) { QC_number_of_connection_attempts = value; }
  uint32_t get_QC_maximum_number_of_connection_attempts() { return QC_maximum_number_of_connection_attempts; }
  void set_QC_maximum_number_of_connection_attempts(uint32_t value) { QC_maximum_number_of_connection_attempts = value; }
  float get_QC_image_width() { return QC_image_width; }
  void set_QC_image_width(float value) { QC_image_width = value; }
  float get_QC_image_height() { return QC_image_height; }
  void set_QC_image_height(float value) { QC_image_height = value; }
  KOF_Bytes *get_QC_query_data() { return QC_query_data; }
  uint32_t get_QC_client_connection_type() { return QC_client_connection_type; }
  QC_Input_String_Constructor *get_QC_input_string_constructor() { return QC_input_string_constructor; }
  KOF_Lock *get_QC_form_image_lock() { return QC_form_image_lock; }
  KOF_Lock *get_QC_form_query_data_lock() { return QC_form_query_data_lock; }
  uint32_t get_QC_building_image_request_count() { return QC_building_image_request_count; }
  uint32_t get_QC_did_change_input() { return QC_did_change_input; }
  void set_QC_did_change_input(uint32_t value) { QC_did_change_input = value; }
  uint32_t get_QC_image_output_type() { return QC_image_output_type; }
  void set_QC_image_output_type(uint32_t value) { QC_image_output_type = value; }
  uint32_t get_QC_does_terminate_thread() { return QC_does_terminate_thread; }
  void set_QC_does_terminate_thread(uint32_t value) { QC_does_terminate_thread = value; }

 protected:
  ~QC_Client_State() override;
};

// One-time set-up of the client state class (the socket folder).
extern "C" void QC_client_state_class_setup(int32_t mode);
