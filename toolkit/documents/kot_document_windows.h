// Document windows: the window that shows a document (it offers the
// window's events to the document's edit part first, forwards the window's
// delegate questions and the File menu's actions to the document, and
// refuses to draw or come forward for a page-view server user), the
// document's and the manager's interface objects with the page controls,
// and the small window classes around them. The graph engine subclasses
// the two interface objects.
#pragma once

#include "toolkit/kit/koi_window.h"

// The title of the alert that tells a refused entry in a document window.
inline constexpr const char *KOT_ENTRY_REFUSED_TITLE = "Value Not Taken";
// Its variant among the document's alert selectors: an alert of its own,
// so that it never takes the place of a question another alert asks.
inline constexpr uint32_t KOT_ENTRY_REFUSED_ALERT_VARIANT = 3;

// Makes the document windows' teller the one that tells refused entries
// (KOI_Text_Field::KOI_set_refusal_teller), unless one is installed; every
// document and document window does it when it is made.
void KOT_install_refused_entry_teller();

class KOF_String;
class KOT_Document;

// The name a document window answers to.
constexpr const char *KOTN_DOCUMENT_WINDOW_NAME = "document_window";

class KOTN_Document_Window : public KOT_Platform_Window {
  ZQ_DECLARE_CLASS(KOTN_Document_Window)

  ZQ_Root *document = nullptr;         // the controls holder shown; not retained
  KOF_String *registration_name = nullptr;  // owned, "document_window"

  KOI_Window *KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
      KOT_Rectangle rectangle, uint32_t style_mask, uint32_t backing_type, uint8_t is_defer) override;
  // A server user's window never displays itself, comes forward or hands
  // out a graphics context; it becomes its document's delegate.
  void KOTN_attach_document(ZQ_Root *holder);
  ZQ_Root *get_KOTN_document() const { return document; }
  void set_KOTN_document(ZQ_Root *value) { document = value; }
  KOF_String *KOI_registration_name() override { return registration_name; }
  // The window itself stands for "document_window" when no view has
  // that name.
  ZQ_Root *KOI_view_with_registration_name(KOF_String *name) override;
  // Whether the document belongs to a page-view server user.
  uint8_t KOTN_is_remote_user();

  void KOI_display() override;
  void KOI_order_front() override;
  void KOI_make_key_and_order_front() override;
  // The window's drawing device (nil: the headless window has none, and a
  // server user's window is refused one).
  void *get_KOT_graphics_device();
  uint8_t KOTN_views_need_display();
  // The document's edit part sees mouse and key events first.
  void KOT_send_event(const ZQP_Native_Event *event) override;
  // Closing asks the document first.
  void KOI_perform_close() override;

  // ---- File menu actions, forwarded to the document ----
  void KOTN_export_to(ZQ_Root *sender);
  void KOTN_import_from(ZQ_Root *sender);
  void KOTN_save(ZQ_Root *sender);
  void KOTN_save_as(ZQ_Root *sender);

  // ---- Window delegate questions (the platform's names) ----
  uint8_t windowShouldClose(ZQ_Root *sender);
  void windowWillResize_toSize(ZQ_Root *sender, KOT_Point *size);
  void windowDidBecomeKey(ZQ_Root *notification);
  void windowDidBecomeMain(ZQ_Root *notification);
  virtual void windowDidResize(ZQ_Root *notification);
  void windowWillMiniaturize(ZQ_Root *notification);
  void windowDidChangeScreen(ZQ_Root *notification);
  uint8_t validateMenuItem(ZQ_Root *item);

 protected:
  ~KOTN_Document_Window() override;
  // The document when it is a KOT_Document.
  KOT_Document *shown_document() const;
  // Reports a refusal for a server user; YES when refused.
  bool refuse_remote(const char *selector, const char *note);
};

// The default answers of what a document window asks of its document.
class KOTN_Document_Window_Document_Protocol : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOTN_Document_Window_Document_Protocol)

  KOF_String *name = nullptr;
  ZQ_Root *document_folder = nullptr;
  uint8_t has_saved_path = 0;

  uint8_t KOTN_window_should_close() { return 1; }
  uint8_t KOTN_window_will_resize_to_size(KOT_Point *) { return 0; }
  ZQ_Root *KOTN_valid_requestor_for_send_type_return_type(uint32_t, uint32_t) { return nullptr; }
  KOF_String *get_KOTN_name() const { return name; }
  ZQ_Root *get_KOTN_document_folder() const { return document_folder; }
  uint8_t get_KOTN_has_saved_path() const { return has_saved_path; }
};

// The document's interface object: the window, the page view and the page
// controls, and the page changes the user types or clicks.
class KOTN_Document_UI : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOTN_Document_UI)

  KOT_Document *document = nullptr;  // not retained
  ZQ_Root *KOTN_window = nullptr;
  ZQ_Root *KOTN_page_view = nullptr;
  ZQ_Root *KOTN_page_increment_button = nullptr;
  ZQ_Root *KOTN_page_decrement_button = nullptr;
  ZQ_Root *KOTN_page_index_text_field = nullptr;
  ZQ_Root *KOTN_page_index_maximum_label = nullptr;
  ZQ_Root *KOTN_document_inspector_switch_view = nullptr;

  KOTN_Document_UI *KOF_init() override;
  virtual KOTN_Document_UI *KOT_init_with_document(KOT_Document *owner);
  // Wires the page buttons and the page number field to the page change.
  virtual void KOTN_awake_from_interface();
  virtual void KOTN_update_status();
  // The page change of the buttons and the page number field.
  virtual void KOTN_page_control_action(ZQ_Root *sender);
  virtual void KOTN_change_page_layout(ZQ_Root *sender);
  // The page-setup panel's outcome: YES when the user accepted.
  void KOT_page_layout_did_end(uint8_t accepted);
  // The document goes away: the page controls are let go.
  virtual void KOT_refresh_for_selection();
  virtual void KOTN_refresh_controls() {}
  // The controls' own object of the registration name: none here.
  virtual ZQ_Root *KOT_object_with_registration_name(KOF_String *) { return nullptr; }
  void KOT_broadcast_color_state(ZQ_Root *) {}
  void KOT_broadcast_interface_theme() {}
  void KOT_report_update_request(ZQ_Root *) {}

  KOT_Document *get_KOTN_document() const { return document; }
  void set_KOTN_document(KOT_Document *value) { document = value; }
  ZQ_Root *get_KOTN_window() const { return KOTN_window; }
  void set_KOTN_window(ZQ_Root *value) { KOTN_window = value; }
  ZQ_Root *get_KOTN_page_view() const { return KOTN_page_view; }
  void set_KOTN_page_view(ZQ_Root *value) { KOTN_page_view = value; }
  ZQ_Root *get_KOTN_page_increment_button() const { return KOTN_page_increment_button; }
  void set_KOTN_page_increment_button(ZQ_Root *value);
  ZQ_Root *get_KOTN_page_decrement_button() const { return KOTN_page_decrement_button; }
  void set_KOTN_page_decrement_button(ZQ_Root *value);
  ZQ_Root *get_KOTN_page_index_text_field() const { return KOTN_page_index_text_field; }
  void set_KOTN_page_index_text_field(ZQ_Root *value);
  ZQ_Root *get_KOTN_page_index_maximum_label() const { return KOTN_page_index_maximum_label; }
  void set_KOTN_page_index_maximum_label(ZQ_Root *value);
  ZQ_Root *get_KOTN_document_inspector_switch_view() const { return KOTN_document_inspector_switch_view; }
  void set_KOTN_document_inspector_switch_view(ZQ_Root *value);

 protected:
  ~KOTN_Document_UI() override;
  // Shows the message at the page number field and puts the page back.
  void refuse_page(const char *message, uint32_t page);
};

// The margins accessory of the page layout: tells its delegate when it
// appears and disappears.
class KOT_Margins_View_Controller : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Margins_View_Controller)

  ZQ_Root *delegate = nullptr;  // not retained
  ZQ_Root *view = nullptr;      // not retained
  KOF_String *title = nullptr;  // owned, "Margins"

  KOT_Margins_View_Controller *KOF_init() override;
  void KOT_view_will_appear();
  void KOT_view_will_disappear();
  ZQ_Root *get_KOT_delegate() const { return delegate; }
  void set_KOT_delegate(ZQ_Root *value) { delegate = value; }
  ZQ_Root *get_KOT_view() const { return view; }
  void set_KOT_view(ZQ_Root *value) { view = value; }
  KOF_String *get_KOT_title() const { return title; }

 protected:
  ~KOT_Margins_View_Controller() override;
};

// The document manager's interface object: the accessories of the page
// layout and of the "Save To" panel.
class KOTN_Document_Manager_UI : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOTN_Document_Manager_UI)

  ZQ_Root *document_manager = nullptr;                    // not retained
  KOT_Margins_View_Controller *margins_view_controller = nullptr;  // owned
  ZQ_Root *KOTN_save_to_panel_accessory = nullptr;  // retained once awake
  ZQ_Root *KOTN_save_to_panel_matrix = nullptr;
  ZQ_Root *KOTN_page_layout_accessory = nullptr;    // retained once awake

  virtual void KOTN_awake_from_interface();
  virtual void KOTN_margins_will_appear() {}
  virtual void KOTN_margins_will_disappear(ZQ_Root *) {}
  virtual void KOTN_save_to_format_changed(ZQ_Root *) {}
  ZQ_Root *get_KOTN_document_manager() const { return document_manager; }
  void set_KOTN_document_manager(ZQ_Root *value) { document_manager = value; }
  KOT_Margins_View_Controller *get_KOTN_margins_view_controller() const { return margins_view_controller; }
  void set_KOTN_margins_view_controller(KOT_Margins_View_Controller *value);
  ZQ_Root *get_KOTN_save_to_panel_accessory() const { return KOTN_save_to_panel_accessory; }
  void set_KOTN_save_to_panel_accessory(ZQ_Root *value) { KOTN_save_to_panel_accessory = value; }
  ZQ_Root *get_KOTN_save_to_panel_matrix() const { return KOTN_save_to_panel_matrix; }
  void set_KOTN_save_to_panel_matrix(ZQ_Root *value) { KOTN_save_to_panel_matrix = value; }
  ZQ_Root *get_KOTN_page_layout_accessory() const { return KOTN_page_layout_accessory; }
  void set_KOTN_page_layout_accessory(ZQ_Root *value) { KOTN_page_layout_accessory = value; }

 protected:
  ~KOTN_Document_Manager_UI() override;

 private:
  uint8_t awake_ = 0;
};

// The shared inspector's window: hidden, not released, when closed.
class KOTN_Inspector_Window : public KOTN_Document_Window {
  ZQ_DECLARE_CLASS(KOTN_Inspector_Window)

  ZQ_Root *owner = nullptr;  // the inspector controller; not retained

 private:
  // Brings the editor back before the window comes forward.
  void reattach_editor();

 public:

  KOI_Window *KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
      KOT_Rectangle rectangle, uint32_t style_mask, uint32_t backing_type, uint8_t is_defer) override;
  // The inspector's current editor lets go of its graphic while the
  // window is miniaturised or closed, and takes it back when the window
  // comes forward; the controller remembers whether it is shown.
  void KOI_miniaturize() override;
  void KOI_close() override;
  void KOI_make_key_and_order_front() override;
  void KOI_order_front() override;
  // The tab view is centred again (unless the editor keeps its own
  // placement) and the attached panels re-placed.
  void windowDidResize(ZQ_Root *notification) override;
  ZQ_Root *get_KOT_owner() const { return owner; }
  void set_KOT_owner(ZQ_Root *value) { owner = value; }
};

// The kit's face of the inspector window: only the owner (the inspector
// controller, not retained); the window itself is a KOTN_Inspector_Window.
class KOI_Inspector_Window : public KOI_Window {
  ZQ_DECLARE_CLASS(KOI_Inspector_Window)

  ZQ_Root *owner = nullptr;  // not retained

  KOI_Inspector_Window *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  ZQ_Root *get_KOT_owner() const { return owner; }
  void set_KOT_owner(ZQ_Root *value) { owner = value; }
};

// A window whose Escape key asks its delegate to cancel.
class KOTN_Tool_Window : public KOT_Platform_Window {
  ZQ_DECLARE_CLASS(KOTN_Tool_Window)
  uint8_t KOTN_accepts_first_responder() { return 1; }
  void KOT_send_event(const ZQP_Native_Event *event) override;
};

class KOTN_Tool_Window_Protocol : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOTN_Tool_Window_Protocol)
  void KOT_cancel_data(ZQ_Root *) {}
};

class KOT_Window_Holder : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Window_Holder)
  ZQ_Root *KOTN_window = nullptr;
  ZQ_Root *get_KOTN_window() const { return KOTN_window; }
  void set_KOTN_window(ZQ_Root *value) { KOTN_window = value; }
  void KOT_show_editor_object_sender(ZQ_Root *, ZQ_Root *, ZQ_Root *) {}
};

class KOT_Window_Holder_Base : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Window_Holder_Base)
  ZQ_Root *spare = nullptr;
  void KOTN_inspect_selection() {}
  ZQ_Root *get_KOT_spare() const { return spare; }
  void set_KOT_spare(ZQ_Root *value) { spare = value; }
};

extern "C" void KOT_document_windows_class_setup(int32_t mode);
