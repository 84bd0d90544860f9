// The full-screen controller of a document: it remembers the window type,
// the window frame and the page view's page and view rectangles before the
// switch, has the document rebuild its window with the full-screen window
// type, and restores everything when the period ends. The switch happens
// on the next pass of the document's event loop, or, for a remote user
// facility, is handed to the remote client as response kind 9. Only the
// period flag is archived.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

class KOF_Keyed_Coder;
class KOF_String_List;
class KOT_Document;

// The window type of a document window in full screen.
constexpr uint32_t KOT_WINDOW_TYPE_FULL_SCREEN = 1001;
// The response kind that asks a remote client to switch full screen.
constexpr uint32_t KOT_RESPONSE_KIND_FULL_SCREEN = 9;

// A document makes its controller of the class registered here, else of
// this class, and reads it back only as an object of that class.
class KOT_Full_Screen_Controller : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Full_Screen_Controller)
  static ZQ_Class *KOT_controller_class();
  static ZQ_Class *get_KOT_implementation_class();
  static void set_KOT_implementation_class(ZQ_Class *cls);

  KOT_Document *document = nullptr;  // not retained
  uint8_t in_full_screen = 0;
  uint32_t saved_window_type = 500;
  KOT_Rectangle saved_window_frame = {};
  KOT_Rectangle saved_page_rectangle = {};
  KOT_Rectangle saved_view_rectangle = {};

  virtual KOT_Full_Screen_Controller *KOT_init_with_document(ZQ_Root *document);
  // Initialised with the coder's document, then decoded.
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  static KOF_String_List *get_KOF_key_table();

  virtual void KOT_begin_full_screen();
  virtual void KOT_end_full_screen();
  virtual void KOT_toggle_full_screen();
  // Starts a period unless one is active; ends the active one.
  virtual void KOT_enter_full_screen();
  virtual void KOT_exit_full_screen();
  // The deferred step: the window changes of the period's start or end.
  virtual void KOT_apply_full_screen_state();
  // Whether a full-screen period is active.
  virtual uint8_t get_KOT_is_full_screen() { return in_full_screen; }
  KOT_Document *get_KOTN_document() { return document; }

 private:
  void hand_over_state(bool through_facility_loop);
};

extern "C" void KOT_full_screen_controller_class_setup(int32_t mode);
