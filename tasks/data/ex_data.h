// The chart-task data set: the common state of every data set of a chart
// task, its row and text operations (with neutral defaults the subclasses
// override), its archive in the project's data folder, URL fetches and the
// animation timer.
#pragma once

#include "foundation/core/zq_root.h"

#include <cstdint>
#include <memory>

class KOF_String;
class KOF_Bytes;
class KOF_Keyed_Coder;
class EX_Chart_Task_View_Controller;
class EX_Dictionary_Constructor;
class EX_Fetch_Dictionary;
class EX_Tool_View_Controller;
class EX_Project_Reference;
struct EX_Fetch_State;

// The no-index value of child, selection and axis indexes, and the
// selection of a bar data set's labels.
constexpr uint32_t EX_NO_INDEX = 999999;
constexpr uint32_t EX_LABELS_INDEX = 888888;

// Values of EX_fetch_status_code besides the HTTP codes.
enum EX_Fetch_Status : int64_t {
  EX_FETCH_STATUS_OK = 0,
  EX_FETCH_STATUS_FAILED = 1,
  EX_FETCH_STATUS_HTTP_OK = 200,
  EX_FETCH_STATUS_NOT_FOUND = 404,
};

// The longest a fetch may take, and the most bytes it may receive.
constexpr double EX_FETCH_TIMEOUT_SECONDS = 60.0;
void EX_set_fetch_reply_cap(uint64_t bytes);  // default 64 MiB
uint64_t EX_fetch_reply_cap();

class EX_Data : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Data)

  // ---- Fields, in order ----
  KOF_String *EX_file_name = nullptr;           // owned
  KOF_String *EX_description_string = nullptr;  // owned
  EX_Chart_Task_View_Controller *EX_manager = nullptr;  // not owned
  EX_Data *EX_data_parent = nullptr;                    // not owned
  uint32_t EX_points_count = 0;
  uint32_t EX_allocation_count = 128;
  uint32_t EX_y_axis_index = EX_NO_INDEX;
  uint32_t EX_child_index = EX_NO_INDEX;
  char EX_dictionary_key[32] = {};
  uint8_t EX_does_make_example_points = 1;
  KOF_String *EX_fetch_url_string = nullptr;  // owned
  KOF_String *EX_fetch_bookmark_data = nullptr;  // owned: the picked file's path record
  uint8_t EX_does_fetch_during_animation = 0;
  uint8_t EX_does_fetch_during_appearance = 0;
  EX_Tool_View_Controller *EX_fetch_controller = nullptr;  // not owned: the fetch tool
  int64_t EX_fetch_status_code = 0;
  // The last response's MIME type, text encoding name (its charset) and the
  // address it came from; nil until a response arrived. Owned.
  KOF_String *EX_fetch_mime_type = nullptr;
  KOF_String *EX_fetch_text_encoding_name = nullptr;
  KOF_String *EX_fetch_base_url = nullptr;
  uint8_t EX_does_animate = 0;
  double EX_animation_seconds_interval = 0.1;
  double EX_animation_value = 0;
  uint64_t EX_timer = 0;  // id of the running animation timer, 0 none

  EX_Data *KOF_init() override;
  virtual EX_Data *EX_init_with_file_name(KOF_String *name);
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // ---- Class operations ----
  static void EX_update_to_project_reference(EX_Project_Reference *reference);
  static KOF_String *EX_current_project_file_name();
  static KOF_String *EX_current_project_data_directory();
  // Sent to the class the task wants (`cls`); answers an owned data set.
  static EX_Data *EX_new_data_with_file_name(ZQ_Class *cls, KOF_String *name);
  // The form the system sends it in, to the class it wants: each data
  // class's own entry (written by hand, as the class side does not hand
  // over its receiver) names the class.
  template <class Data_Class>
  static EX_Data *sent_new_data_with_file_name(KOF_String *name) {
    return EX_new_data_with_file_name(Data_Class::KOF_class_record(), name);
  }
  static void EX_delete_data_for_project_file_name(KOF_String *project_file_name);
  // Archive bytes of a data set, and the data set read back from them
  // (nil unless the archive's root is of the data-set family).
  static KOF_String *EX_new_archive_of(EX_Data *data);
  static EX_Data *EX_new_data_from_archive(KOF_String *bytes);

  // ---- Row and text operations ----
  virtual KOF_String *EX_data_info_string();
  virtual uint32_t EX_array_index_from_string(KOF_String *text);
  virtual KOF_String *EX_string_from_array_index(uint32_t index);
  virtual void EX_reallocate_for_length(uint32_t length);
  virtual void EX_update_from_dependent_variables();
  virtual void EX_make_example_points();
  virtual void EX_clear();
  virtual void EX_reset();
  virtual EX_Data *EX_selected_data();
  virtual void EX_save_to_file();
  virtual void EX_remove_data_at_index(uint32_t row);
  virtual void EX_insert_data_at_index(uint32_t row);
  virtual KOF_String *EX_data_string_for_index(uint32_t row);
  virtual KOF_String *EX_description_string_for_index_type(uint32_t row, uint32_t type);
  virtual KOF_String *EX_data_index_string_at_index(uint32_t row);
  virtual uint8_t EX_is_valid_data_string(KOF_String *text);
  virtual void EX_update_data_at_index_using_string(uint32_t row, KOF_String *text);
  virtual void EX_append_data_using_string(KOF_String *text);
  virtual KOF_String *EX_data_string_representation();
  virtual void EX_update_from_c_string_length(const char *bytes, uint32_t length);
  virtual void EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary);
  virtual void EX_update_using_fetch_data();
  virtual KOF_String *EX_data_string();
  virtual void EX_append_to_constructor_with_key(EX_Dictionary_Constructor *constructor, const char *key);
  virtual void EX_append_to_constructor(EX_Dictionary_Constructor *constructor);
  virtual KOF_String *EX_fetch_result_string();
  // The chart-code key of this data set into `key` (32 bytes).
  void EX_chart_code_key(char key[32]) const;

  // ---- Fetching and animation ----
  virtual void EX_finish_data_session_with_error(KOF_String *error);
  virtual void EX_finish_data_session();
  void EX_update_to_new_fetch_file_url(KOF_String *path);
  void EX_dereference_fetch_file_url();
  uint8_t EX_has_valid_url();
  uint8_t EX_is_security_scoped_url();
  uint8_t EX_is_fetching() const;
  virtual void EX_perform_fetch();
  virtual void EX_perform_animation_step(uint64_t timer);
  void EX_start_animation();
  void EX_stop_animation();
  virtual void EX_increment_animation_value();
  // Sent by an element to its parent array when the element's fetch ended.
  virtual void EX_connection_did_finish_loading_for_subdata(EX_Data *element);
  // The fetch's received bytes (tests and subclasses; nil while idle).
  const std::string *EX_fetch_data() const;
  KOF_String *get_EX_fetch_security_scoped_url() { return EX_fetch_security_scoped_url; }

  // ---- Accessors ----
  EX_Tool_View_Controller *get_EX_fetch_controller() { return EX_fetch_controller; }
  void set_EX_fetch_controller(EX_Tool_View_Controller *c) { EX_fetch_controller = c; }
  EX_Chart_Task_View_Controller *get_EX_manager() { return EX_manager; }
  void set_EX_manager(EX_Chart_Task_View_Controller *m) { EX_manager = m; }
  EX_Data *get_EX_data_parent() { return EX_data_parent; }
  void set_EX_data_parent(EX_Data *p) { EX_data_parent = p; }
  KOF_String *get_EX_fetch_url_string() { return EX_fetch_url_string; }
  KOF_String *get_EX_fetch_mime_type() { return EX_fetch_mime_type; }
  KOF_String *get_EX_fetch_text_encoding_name() { return EX_fetch_text_encoding_name; }
  KOF_String *get_EX_fetch_base_url() { return EX_fetch_base_url; }
  // Keeps a response's fields: the MIME type and charset of its
  // Content-Type header ("text/csv; charset=utf-8") and its address.
  void EX_keep_response_content_type_url(KOF_String *content_type, KOF_String *url);
  void set_EX_fetch_url_string(KOF_String *s);
  KOF_String *get_EX_file_name() { return EX_file_name; }
  void set_EX_file_name(KOF_String *s);
  KOF_String *get_EX_description_string() { return EX_description_string; }
  void set_EX_description_string(KOF_String *s);
  uint32_t get_EX_points_count() { return EX_points_count; }
  void set_EX_points_count(uint32_t n) { EX_points_count = n; }
  // The property name the table source sends.
  void setEX_points_count(uint32_t n) { set_EX_points_count(n); }
  uint32_t get_EX_y_axis_index() { return EX_y_axis_index; }
  void set_EX_y_axis_index(uint32_t i) { EX_y_axis_index = i; }
  uint32_t get_EX_child_index() { return EX_child_index; }
  void set_EX_child_index(uint32_t i) { EX_child_index = i; }
  const char *get_EX_dictionary_key() { return EX_dictionary_key; }
  // Copies at most 31 characters.
  void set_EX_dictionary_key(const char *key);
  uint8_t get_EX_does_make_example_points() { return EX_does_make_example_points; }
  void set_EX_does_make_example_points(uint8_t v) { EX_does_make_example_points = v; }
  // The property name the table sources send.
  void setEX_does_make_example_points(uint8_t v) { set_EX_does_make_example_points(v); }
  double get_EX_animation_value() { return EX_animation_value; }
  void set_EX_animation_value(double v) { EX_animation_value = v; }
  uint8_t get_EX_does_animate() { return EX_does_animate; }
  void set_EX_does_animate(uint8_t v) { EX_does_animate = v; }
  void setEX_does_animate(uint8_t v) { set_EX_does_animate(v); }
  double get_EX_animation_seconds_interval() { return EX_animation_seconds_interval; }
  void set_EX_animation_seconds_interval(double v) { EX_animation_seconds_interval = v; }
  uint8_t get_EX_does_fetch_during_animation() { return EX_does_fetch_during_animation; }
  void set_EX_does_fetch_during_animation(uint8_t v) { EX_does_fetch_during_animation = v; }
  void setEX_does_fetch_during_animation(uint8_t v) { set_EX_does_fetch_during_animation(v); }
  uint8_t get_EX_does_fetch_during_appearance() { return EX_does_fetch_during_appearance; }
  void set_EX_does_fetch_during_appearance(uint8_t v) { EX_does_fetch_during_appearance = v; }
  void setEX_does_fetch_during_appearance(uint8_t v) { set_EX_does_fetch_during_appearance(v); }
  uint64_t get_EX_timer() { return EX_timer; }
  int64_t get_EX_fetch_status_code() { return EX_fetch_status_code; }
  void set_EX_fetch_status_code(int64_t v) { EX_fetch_status_code = v; }

 protected:
  ~EX_Data() override;
  // Appends a line to the fetch controller's log (when one is set).
  void EX_log_to_fetch_controller(const std::string &line);
  // Called by decoders of subclasses: the fields that are never archived.
  void EX_reset_unarchived_state();

 private:
  KOF_String *EX_fetch_security_scoped_url = nullptr;  // owned: the opened file
  std::shared_ptr<EX_Fetch_State> fetch_;  // present exactly while a fetch runs
  void end_fetch_state();
};
