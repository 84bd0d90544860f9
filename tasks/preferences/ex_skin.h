// A graph's skin: the addresses of a primary template and a colour-table
// template, fetched over HTTP one at a time into the current project's
// template folder as "<name>.zqibook", and the skin itself archived as
// "<name>.skin" in the project's skin folder.
#pragma once

#include "foundation/core/zq_root.h"

#include <cstdint>
#include <memory>
#include <string>

class KOF_String;
class KOF_Keyed_Coder;
class EX_Project_Reference;
class EX_Graph_View_Controller;
class EX_Tool_View_Controller;
class EX_Dictionary_Constructor;
struct EX_Skin_Fetch;

// What the next fetch gets.
enum : uint32_t {
  EX_SKIN_FETCH_PRIMARY = 1,
  EX_SKIN_FETCH_COLOR_TABLE = 2,
};

class EX_Skin : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Skin)
  EX_Skin *KOF_init() override;
  virtual EX_Skin *EX_init_with_file_name(KOF_String *name);
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // ---- Class operations ----
  static void EX_update_to_project_reference(EX_Project_Reference *reference);
  // The project's folders under the root's "Skins" and "Templates", made
  // when missing; nil when they cannot be (checked at every use).
  static KOF_String *EX_current_project_skin_directory();
  static KOF_String *EX_current_project_template_directory();
  // The stored skin (owned by the caller), or nil.
  static EX_Skin *EX_archived_skin_with_file_name(KOF_String *name);
  // The stored skin, else a new one (owned by the caller).
  static EX_Skin *EX_new_skin_with_file_name(KOF_String *name);
  static void EX_delete_all_skins_for_project_file_name(KOF_String *project_file_name);

  // ---- Instance operations ----
  virtual void EX_save_to_file();
  virtual uint8_t EX_is_template_valid();
  // "<template folder>/<primary template name>", or nil.
  virtual KOF_String *EX_template_file_path();
  virtual void EX_append_file_path_to_constructor(EX_Dictionary_Constructor *constructor);
  virtual void EX_append_template_to_constructor(EX_Dictionary_Constructor *constructor);
  virtual void EX_reset_primary_template_name();
  virtual void EX_reset_color_table_template_name();
  // Starts a fetch of the template the fetch type names (one at a time).
  virtual void EX_perform_fetch();
  virtual void EX_save_primary_template_from_fetch_data();
  virtual void EX_save_color_table_template_from_fetch_data();
  virtual void EX_finish_data_session();
  virtual void EX_finish_data_session_with_error(KOF_String *error);
  uint8_t EX_is_fetching() const { return fetch_ != nullptr; }

  KOF_String *get_EX_file_name() { return EX_file_name; }
  void setEX_file_name(KOF_String *value);
  EX_Graph_View_Controller *get_EX_manager() { return EX_manager; }
  void setEX_manager(EX_Graph_View_Controller *manager) { EX_manager = manager; }
  KOF_String *get_EX_primary_template_name() { return EX_primary_template_name; }
  void setEX_primary_template_name(KOF_String *value);
  KOF_String *get_EX_color_table_template_name() { return EX_color_table_template_name; }
  void setEX_color_table_template_name(KOF_String *value);
  KOF_String *get_EX_primary_url_string() { return EX_primary_url_string; }
  void setEX_primary_url_string(KOF_String *value);
  KOF_String *get_EX_color_table_url_string() { return EX_color_table_url_string; }
  void setEX_color_table_url_string(KOF_String *value);
  EX_Tool_View_Controller *get_EX_fetch_controller() { return EX_fetch_controller; }
  // The tool that hears the fetch's log lines and end (retained).
  void setEX_fetch_controller(EX_Tool_View_Controller *controller);
  uint32_t get_EX_fetch_type() { return EX_fetch_type; }
  void setEX_fetch_type(uint32_t type) { EX_fetch_type = type; }
  KOF_String *get_EX_fetch_mime_type() { return EX_fetch_mime_type; }
  KOF_String *get_EX_fetch_text_encoding_name() { return EX_fetch_text_encoding_name; }
  KOF_String *get_EX_fetch_base_url() { return EX_fetch_base_url; }
  int64_t get_EX_fetch_status_code() { return EX_fetch_status_code; }
  void setEX_fetch_status_code(int64_t code) { EX_fetch_status_code = code; }

  KOF_String *EX_file_name = nullptr;                      // owned, "Default"
  EX_Graph_View_Controller *EX_manager = nullptr;          // not owned: it owns the skin
  KOF_String *EX_primary_template_name = nullptr;          // owned or nil
  KOF_String *EX_color_table_template_name = nullptr;      // owned or nil
  KOF_String *EX_primary_url_string = nullptr;             // owned
  KOF_String *EX_color_table_url_string = nullptr;         // owned
  EX_Tool_View_Controller *EX_fetch_controller = nullptr;  // retained while set
  uint32_t EX_fetch_type = EX_SKIN_FETCH_PRIMARY;
  KOF_String *EX_fetch_mime_type = nullptr;
  KOF_String *EX_fetch_text_encoding_name = nullptr;
  KOF_String *EX_fetch_base_url = nullptr;
  int64_t EX_fetch_status_code = 0;

 protected:
  ~EX_Skin() override;

 private:
  void end_fetch(const std::string &line, int64_t status);
  void clear_response_fields();
  bool save_template(KOF_String **name_field, const char *pattern);
  void reset_template(KOF_String **name_field);
  std::shared_ptr<EX_Skin_Fetch> fetch_;
};
