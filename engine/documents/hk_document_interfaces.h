// What the graphic document and its page layer ask of classes above this
// folder: the window layout that builds a document window for a document
// type, the window controller it makes, and the document's own graphic
// selector, navigator and status bar. Each is a small interface the class
// doing the work takes on beside its own base; the base operations send
// the need-to-overload report and answer 0/nil.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

class KOF_String;
class KOF_Widestring;
class KOT_Color_Value;
class KOT_Graphic_Master;

// The short-lived builder of a document window (made by class name with
// the document); the document reads the window and page view from its
// controller.
class HK_Window_Layout_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Window_Layout_Interface)

  virtual HK_Window_Layout_Interface *KOT_init_with_document(ZQ_Root *document);
  virtual void set_KOTN_window_frame(KOT_Rectangle frame);
  virtual void set_KOTN_page_frame(KOT_Rectangle frame);
  // Builds window, controller and page view for the type.
  virtual void KOTN_build_window_for_type(uint32_t type);
  // The window controller built (nil until built).
  virtual ZQ_Root *get_KOTN_window_controller();

  // A new layout for the document: of the loaded "HK_Document_Window_Layout"
  // (or the class a test names) when it takes the interface on, else of
  // this interface. One reference for the caller.
  static HK_Window_Layout_Interface *HK_new_window_layout_for(ZQ_Root *document);
  static void HK_set_window_layout_class(ZQ_Class *cls);
};

// The document window's controller as the document uses it.
class HK_Window_Controller_Interface {
 public:
  virtual ZQ_Root *get_KOTN_window();
  virtual ZQ_Root *get_KOTN_page_view();
  virtual void set_KOTN_document(ZQ_Root *document);
  virtual void KOTN_connect_controls();
  virtual void KOT_refresh_for_selection();

 protected:
  virtual ~HK_Window_Controller_Interface() = default;
};

// The graphic selector, navigator and status bar panels of a window.
class HK_Document_Panel_Interface {
 public:
  virtual void HKFN_show_panel(uint8_t show);
  virtual uint8_t get_HKFN_is_shown();
  virtual void HK_clear_bounds();
  virtual void set_HK_view_master(ZQ_Root *view_master);
  virtual void KOTN_window_did_resize();
  // What the document window's controller asks of its panels.
  virtual uint8_t get_HK_is_showing();
  virtual void set_HK_is_showing(uint8_t showing);
  virtual void KOTN_connect_controls();
  virtual void KOTN_update_status();
  virtual void KOT_broadcast_interface_theme();
  virtual void KOT_refresh_for_selection();
  virtual void HKFN_detach_content_view();
  // 3 or 1: tools usable; 4: every tool disabled.
  virtual uint32_t HKFN_tool_availability();
  virtual void set_HK_document(ZQ_Root *document);
  // The status bar's panes and its magnification read-out.
  virtual uint8_t get_HKFN_is_inspector_collapsed();
  virtual uint8_t get_HKFN_is_navigator_collapsed();
  virtual void HKFN_show_magnification(double factor);
  virtual ZQ_Root *KOT_selector_with_registry_name(KOF_String *name);
  // The shared navigator's panel state (5: following no page).
  virtual void set_HK_panel_state(uint32_t state);

 protected:
  virtual ~HK_Document_Panel_Interface() = default;
};

extern "C" void HK_document_interfaces_class_setup(int32_t mode);
