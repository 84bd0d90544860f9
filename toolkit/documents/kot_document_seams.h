// What documents reach of neighbours that sit above them or are built
// elsewhere, each through one declared seam:
// - image detection (whether attached bytes are an image): one function;
// - the account transfer of the online folder (above this folder): a table
//   of operations set at toolkit start-up;
// - alert sheets of the kit: an interface with the one operation used;
// - the save panel and the settings window: interfaces whose base
//   operations send the need-to-overload report, made of the class the
//   application registers.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Bytes;
class KOF_File_Service;
class KOF_String_List;
class KOF_String;

// ---- Image detection ----
// Whether the bytes are an image the system can load (an absolute link's
// target travels inside the book only then): the kit's detection by the
// leading bytes, or the detector installed (tests).
uint8_t KOT_bytes_are_image(const uint8_t *bytes, uint64_t length);
typedef uint8_t (*KOT_Image_Detector)(const uint8_t *bytes, uint64_t length);
void KOT_set_image_detector(KOT_Image_Detector detector);

// ---- Account transfer (set by the toolkit start-up) ----
struct KOT_Account_Transfer_Seam {
  // A new transfer object (one reference for the caller).
  ZQ_Root *(*new_transfer)();
  // A new server connection (one reference for the caller).
  KOF_File_Service *(*new_connection)();
  uint8_t (*is_active)(ZQ_Root *transfer);
  void (*set_active)(ZQ_Root *transfer, uint8_t active);
  uint8_t (*needs_full_write)(ZQ_Root *transfer);
  void (*set_needs_full_write)(ZQ_Root *transfer, uint8_t needs);
  // Copies the book-path length into the connection.
  void (*set_root_length)(KOF_File_Service *connection, uint32_t length);
  void (*set_connection_mode)(KOF_File_Service *connection, uint32_t mode);
  void (*bind)(ZQ_Root *transfer, KOF_File_Service *connection, uint32_t mode, ZQ_Root *facility);
  void (*end)(ZQ_Root *transfer);
};
// The seam in use, or nil before start-up set it.
const KOT_Account_Transfer_Seam *KOT_account_transfer_seam();
void KOT_set_account_transfer_seam(const KOT_Account_Transfer_Seam *seam);

// ---- Alert sheets (the kit's alert) ----
class KOT_Alert_Sheet_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Alert_Sheet_Interface)
  virtual uint32_t KOI_begin_alert_sheet_with_title_message_default_button_title_alternate_button_title_other_button_title_window_result(
      KOF_String *title, KOF_String *message, KOF_String *default_title, KOF_String *alternate_title,
      KOF_String *other_title, ZQ_Root *window, ZQ_Root *result);
  // The shared sheet maker: an instance of the registered class (this base
  // until the kit registers its own).
  static KOT_Alert_Sheet_Interface *KOT_shared_alert_sheet();
  static ZQ_Class *get_KOT_implementation_class();
  static void set_KOT_implementation_class(ZQ_Class *cls);
};

// The kit's alert as the documents' sheet maker: the window must be a
// KOI_Window and the result, when given, a KOT_Answer_Callback. The
// start-up registers it as the implementation class.
class KOT_Kit_Alert_Sheet : public KOT_Alert_Sheet_Interface {
  ZQ_DECLARE_CLASS(KOT_Kit_Alert_Sheet)
  uint32_t
  KOI_begin_alert_sheet_with_title_message_default_button_title_alternate_button_title_other_button_title_window_result(
      KOF_String *title, KOF_String *message, KOF_String *default_title, KOF_String *alternate_title,
      KOF_String *other_title, ZQ_Root *window, ZQ_Root *result) override;
};

// ---- Save panel (the open and save panels) ----
class KOT_Save_Panel_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Save_Panel_Interface)
  virtual uint32_t get_KOT_result_code();
  virtual KOF_String *get_KOT_chosen_path();
  virtual KOF_String *get_KOT_chosen_directory();
  virtual void set_KOT_completion_target(ZQ_Root *target);
  virtual void set_KOT_file_name(KOF_String *name);
  virtual void KOT_run_save_panel_for_holder(ZQ_Root *holder);
};

// ---- Open panel (the File menu's open panels) ----
// The application registers the class; the document manager makes its
// panels of it, points them at their start folder and runs them.
class KOT_Open_Panel_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Open_Panel_Interface)
  virtual void KOT_set_completion_target_action(ZQ_Root *target, ZQ_Selector action);
  virtual void set_KOT_allows_multiple_selection(uint8_t allows);
  virtual void KOT_set_option_flag_code(int32_t flag, uint32_t code);
  virtual void set_KOT_title(KOF_String *title);
  virtual void set_KOT_directory(KOF_String *directory);
  virtual void set_KOT_allowed_type(KOF_String *type);
  // Runs without a window; the completion is sent when it ends.
  virtual void KOT_run_panel();
  virtual uint32_t get_KOT_result_code();
  virtual KOF_String_List *get_KOT_chosen_paths();
  virtual KOF_String *get_KOT_chosen_directory();
  // The bookmark record of the chosen item at the index into the bytes.
  virtual void KOT_bookmark_data_at_into(uint32_t index, KOF_Bytes *bytes);
  static ZQ_Class *get_KOT_implementation_class();
  static void set_KOT_implementation_class(ZQ_Class *cls);
};

// ---- Settings window ----
class KOT_Settings_Window_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Settings_Window_Interface)
  virtual void KOT_show_settings(ZQ_Root *settings);
  static KOT_Settings_Window_Interface *KOT_shared_settings_window_for(ZQ_Root *facility);
  static ZQ_Class *get_KOT_implementation_class();
  static void set_KOT_implementation_class(ZQ_Class *cls);
};

// ---- Full-screen controller and print info (archived with the document) ----
// The document makes its full-screen controller of the registered class,
// else of the class named "KOT_Full_Screen_Controller" once it is loaded,
// and reads it back only as an object of that class.
class KOT_Full_Screen_Controller_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Full_Screen_Controller_Interface)
  virtual KOT_Full_Screen_Controller_Interface *KOT_init_with_document(ZQ_Root *document);
  // Whether a full-screen period is active.
  virtual uint8_t get_KOT_is_full_screen();
  virtual void KOT_end_full_screen();
  // The class in use: the registered one, else the loaded class of the
  // system's name, else nil.
  static ZQ_Class *KOT_controller_class();
  static ZQ_Class *get_KOT_implementation_class();
  static void set_KOT_implementation_class(ZQ_Class *cls);
};

// The print info is only kept and archived by the document: the class
// registered here, else the loaded class named "KOT_Print_Info".
class KOT_Print_Info_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Print_Info_Interface)
  static ZQ_Class *KOT_print_info_class();
  static ZQ_Class *get_KOT_implementation_class();
  static void set_KOT_implementation_class(ZQ_Class *cls);
};

extern "C" void KOT_document_seams_class_setup(int32_t mode);
