// The controls holder: the base of everything that owns a page widget and
// a window for a user facility (the references windows, controls, printing
// and panels reach through); the standalone holder hosts widgets without a
// document; the document edit object takes a document window's mouse and
// key records first and turns them into page steps.
//
// The holder derives from the link owner: its book folder and spare file
// object are what document links resolve through.
#pragma once

#include "toolkit/documents/kot_document_link.h"
#include "toolkit/model/parts/kot_edit_object.h"
#include "toolkit/model/parts/kot_part_interfaces.h"

class KOT_Event_Record;
class KOT_User_Facility;
class KOT_Document_Manager_Interface;
class KOF_File_Service;
struct KOT_Rectangle;
struct KOT_Point;

// Window types.
enum KOT_Window_Type : uint32_t {
  KOT_WINDOW_TYPE_BOOK = 2,
  KOT_WINDOW_TYPE_STANDALONE = 3,
  KOT_WINDOW_TYPE_POPOVER_TEMPLATE = 6,
  KOT_WINDOW_TYPE_RESTRICTED = 7,
  KOT_WINDOW_TYPE_WINDOWLESS_LAST = 8,
  KOT_WINDOW_TYPE_HOLDER_DEFAULT = 500,
  KOT_WINDOW_TYPE_PALETTE = 2001,
};
// Types 3 to 8 place, title and focus no window.
inline bool KOT_window_type_is_windowless(uint32_t type) { return type >= 3 && type <= 8; }

// Function-key characters and other keys the document edit object reads.
enum KOT_Key_Code : uint32_t {
  KOT_KEY_ESCAPE = 27,
  KOT_KEY_UP_ARROW = 0xF700,
  KOT_KEY_DOWN_ARROW = 0xF701,
  KOT_KEY_LEFT_ARROW = 0xF702,
  KOT_KEY_RIGHT_ARROW = 0xF703,
  KOT_KEY_HOME = 0xF729,
  KOT_KEY_END = 0xF72B,
  KOT_KEY_PAGE_UP = 0xF72C,
  KOT_KEY_PAGE_DOWN = 0xF72D,
  KOT_KEY_PRINT_SCREEN = 0xF72E,
  KOT_KEY_PRINT = 0xF738,
  KOT_KEY_HELP = 0xF746,
};
// Page Up stops here when the key does not repeat and no full screen runs.
constexpr uint32_t KOT_MAXIMUM_PAGE_NUMBER = 25000;
// The window style bit of a window that can go full screen.
constexpr uint32_t KOT_WINDOW_FULL_SCREEN_STYLE = 0x4000;

// Mouse zones of a full-screen page.
enum KOT_Page_Zone : uint32_t {
  KOT_PAGE_ZONE_NONE = 0,
  KOT_PAGE_ZONE_PREVIOUS = 1,
  KOT_PAGE_ZONE_NEXT = 2,
  KOT_PAGE_ZONE_LEAVE_FULL_SCREEN = 3,
};
// The zone of a point in a content frame (y grows upward), tested 1, 2, 3.
uint32_t KOT_page_zone_for(const KOT_Rectangle &frame, const KOT_Point &point);

class KOT_Controls_Holder : public KOT_Link_Owner, public KOT_Document_Counter {
  ZQ_DECLARE_CLASS(KOT_Controls_Holder)

  KOT_User_Facility *user_facility = nullptr;  // not owned
  uint32_t window_type = KOT_WINDOW_TYPE_HOLDER_DEFAULT;
  KOT_Document_Manager_Interface *document_manager = nullptr;  // not owned
  uint8_t is_managed = 0;
  // document_folder: the link owner's field.
  uint8_t is_read_only = 1;
  ZQ_Root *window = nullptr;
  ZQ_Root *page_widget = nullptr;
  ZQ_Root *print_info = nullptr;
  ZQ_Root *printing = nullptr;
  KOF_File_Service *server_connection = nullptr;
  ZQ_Root *event_loop = nullptr;
  ZQ_Root *cursor_set = nullptr;
  ZQ_Root *image_helper = nullptr;
  ZQ_Root *KOTN_controls = nullptr;
  uint64_t unique_counter = 1024;
  // Set while the holder's selection must not be shown in the inspector
  // (animation stops and steps leave the inspector alone then).
  uint8_t suppresses_inspection = 0;

  KOT_Controls_Holder *KOF_init() override;
  virtual KOT_Controls_Holder *KOT_init_with_user_facility(KOT_User_Facility *facility);
  virtual KOT_Controls_Holder *KOT_init_with_document_manager_is_managed(KOT_Document_Manager_Interface *manager,
                                                                        uint8_t managed);

  KOT_User_Facility *get_KOT_user_facility() const { return user_facility; }
  uint32_t get_KOTN_window_type() const { return window_type; }
  KOT_Document_Manager_Interface *get_KOTN_document_manager() const { return document_manager; }
  uint8_t get_KOTN_is_managed() const { return is_managed; }
  uint8_t get_KOTN_is_read_only() const { return is_read_only; }
  void set_KOTN_is_read_only(uint8_t value) { is_read_only = value; }
  ZQ_Root *get_KOTN_window() const { return window; }
  void set_KOTN_window(ZQ_Root *value) { window = value; }
  ZQ_Root *get_KOT_page_widget() const { return page_widget; }
  void set_KOT_page_widget(ZQ_Root *value) { page_widget = value; }
  ZQ_Root *get_KOTN_print_info() const { return print_info; }
  // Takes over the caller's reference; a print info it replaces is released.
  void set_KOTN_print_info(ZQ_Root *value) {
    if (value == print_info) return;
    if (print_info) print_info->KOF_release();
    print_info = value;
  }
  ZQ_Root *get_KOTN_printing() const { return printing; }
  void set_KOTN_printing(ZQ_Root *value) { printing = value; }
  // The same object under the name the application's print commands use.
  ZQ_Root *get_KOTN_print_helper() const { return get_KOTN_printing(); }
  void set_KOTN_print_helper(ZQ_Root *value) { set_KOTN_printing(value); }
  KOF_File_Service *get_KOTN_server_connection() const { return server_connection; }
  void set_KOTN_server_connection(KOF_File_Service *value) { server_connection = value; }
  // The connection and the book folder under the names the account panels
  // and the acquisition documents use.
  KOF_File_Service *get_KOT_connection() const { return get_KOTN_server_connection(); }
  void set_KOT_connection(KOF_File_Service *value) { set_KOTN_server_connection(value); }
  KOT_Document_Folder *get_KOT_document_folder() const { return get_KOTN_document_folder(); }
  ZQ_Root *get_KOT_event_loop() const { return event_loop; }
  void set_KOT_event_loop(ZQ_Root *value) { event_loop = value; }
  ZQ_Root *get_KOT_cursor_set() const { return cursor_set; }
  void set_KOT_cursor_set(ZQ_Root *value) { cursor_set = value; }
  ZQ_Root *get_KOT_image_helper_field() const { return image_helper; }
  void set_KOT_image_helper_field(ZQ_Root *value) { image_helper = value; }
  void set_KOT_image_helper(ZQ_Root *value) { set_KOT_image_helper_field(value); }
  // The cell edit panels' name of the image helper (scrolling images).
  ZQ_Root *get_KOT_scrolling_image_helper() const { return get_KOT_image_helper_field(); }
  void set_KOT_scrolling_image_helper(ZQ_Root *value) { set_KOT_image_helper_field(value); }
  ZQ_Root *get_KOTN_controls() const { return KOTN_controls; }
  void set_KOTN_controls(ZQ_Root *value) { KOTN_controls = value; }
  uint64_t KOT_next_unique_number() { return ++unique_counter; }
  // A new document-unique identifier (tables and arrangers refer to each
  // other by it): the unique counter, incremented.
  uint64_t KOT_new_identifier() { return KOT_next_unique_number(); }
  // The same counter as the parts ask it of their document.
  uint64_t KOT_next_object_identifier() override { return KOT_next_unique_number(); }
  uint8_t get_KOTN_suppresses_inspection() const { return suppresses_inspection; }
  void set_KOTN_suppresses_inspection(uint8_t value) { suppresses_inspection = value ? 1 : 0; }

  virtual void KOTN_mark_changed() {}
  virtual uint8_t KOTN_inspect_selection() { return 0; }
  virtual ZQ_Root *KOTN_inspector_controller(ZQ_Root *) { return nullptr; }
  // The facility's kind (local when the holder has none).
  uint32_t KOTN_facility_kind() const;
};

// A holder without a document (window type 3) that owns one event loop.
class KOT_Standalone_Controls_Holder : public KOT_Controls_Holder {
  ZQ_DECLARE_CLASS(KOT_Standalone_Controls_Holder)
  KOT_Standalone_Controls_Holder *KOT_init_with_user_facility(KOT_User_Facility *facility) override;

 protected:
  ~KOT_Standalone_Controls_Holder() override;
};

class KOT_Document;

class KOT_Document_Edit_Object : public KOT_Edit_Object {
  ZQ_DECLARE_CLASS(KOT_Document_Edit_Object)

  ZQ_Root *attached_editor = nullptr;
  uint32_t edit_mode = 0;
  uint32_t inspector_page = 1001;
  uint32_t pressed_key = 0;

  // One key, neither written nor read: the object archives only its base.
  static KOF_String_List *get_KOF_key_table();
  KOT_Document_Edit_Object *KOT_init_with_master(ZQ_Root *master) override;
  ZQ_Root *KOT_editor_for_inspector(ZQ_Root *controller);
  uint8_t KOT_show_in_inspector(ZQ_Root *) { return 0; }
  ZQ_Root *get_KOT_attached_editor() const { return attached_editor; }
  void set_KOT_attached_editor(ZQ_Root *value) { attached_editor = value; }
  uint32_t get_KOT_edit_mode() const { return edit_mode; }
  void set_KOT_edit_mode(uint32_t value) { edit_mode = value; }
  uint32_t get_KOT_inspector_page() const { return inspector_page; }
  void set_KOT_inspector_page(uint32_t value) { inspector_page = value; }
  void KOT_reset_inspector_page() { inspector_page = 0; }
  uint32_t get_KOT_pressed_key() const { return pressed_key; }

  uint8_t KOT_window_mouse_down_using_record(KOT_Event_Record *record);
  uint8_t KOT_window_mouse_up_using_record(KOT_Event_Record *record);
  uint8_t KOT_window_mouse_dragged_using_record(KOT_Event_Record *) { return 0; }
  void KOT_window_key_down_using_record(KOT_Event_Record *record);
  void KOT_window_key_up_using_record(KOT_Event_Record *record);
  void KOT_window_perform_key_equivalent_using_record(KOT_Event_Record *record);

 private:
  KOT_Document *document_master() const;
  // Steps the document to `page` and takes the record.
  void step_to(KOT_Document *document, uint32_t page, KOT_Event_Record *record);
  // After a step by key: the view under the pointer hears a mouse move.
  void hover_after_key_step(KOT_Document *document, KOT_Event_Record *record);
};

extern "C" void KOT_controls_holder_class_setup(int32_t mode);

// Where the window keys of a browser session find the manual's address: a
// new string, nil where the deployment set none (Help is then no command).
// The online addresses, a layer above, register their look-up here.
using KOT_Manual_Address_Source = KOF_String *(*)();
void KOT_set_manual_address_source(KOT_Manual_Address_Source source);
