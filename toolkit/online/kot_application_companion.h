// The application companion of a user facility: the master of the
// application edit object (it makes, archives and releases it) and the way
// any part of the system shows the user a message: to the console, into
// the application's console text and, when a place is named, in the
// application inspector's console page next to that place.
#pragma once

#include "toolkit/documents/kot_facility_interfaces.h"

class KOF_Keyed_Coder;
class KOF_String;
class KOF_Widestring;
class KOT_Application_Edit_Object;

class KOT_Application_Companion : public KOT_Application_Companion_Interface {
  ZQ_DECLARE_CLASS(KOT_Application_Companion)

  ZQ_Root *widget = nullptr;                     // not owned
  KOT_Application_Edit_Object *edit_part = nullptr;  // owned while it says its master owns it
  ZQ_Root *user_facility = nullptr;              // not owned

  static KOF_String_List *get_KOF_key_table();
  KOT_Application_Companion *KOT_init_with_user_facility(ZQ_Root *facility) override;
  // Makes the application edit object (subclasses make their own class).
  void KOT_make_layers() override;
  ZQ_Root *get_KOT_application_edit_object() override;

  // ---- Messages (the place last; nil names none) ----
  // Byte strings go to the console too; wide strings only to the console
  // text.
  void KOT_report_message_at_view(KOF_String *message, ZQ_Root *view) override;
  virtual void KOT_report_message_at_widget(KOF_String *message, ZQ_Root *widget_place);
  virtual void KOT_report_message_at_control(KOF_String *message, ZQ_Root *control);
  // The message (when given) reported at the control; without one, the
  // message page alone is shown attached to the control, as reports show
  // it (only while the application inspector is on that page).
  virtual void KOT_post_message_at_control(KOF_String *message, ZQ_Root *control);
  virtual void KOT_report_message_at_object_location(KOF_String *message, ZQ_Root *object, ZQ_Root *record);
  virtual void KOT_report_string_at_view(KOF_Widestring *message, ZQ_Root *view);
  virtual void KOT_report_string_at_widget(KOF_Widestring *message, ZQ_Root *widget_place);
  virtual void KOT_report_string_at_control(KOF_Widestring *message, ZQ_Root *control);
  virtual void KOT_report_string_at_object_location(KOF_Widestring *message, ZQ_Root *object, ZQ_Root *record);

  // ---- Archive: the edit part, read back into the existing one ----
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  ZQ_Root *get_KOT_widget() { return widget; }
  void set_KOT_widget(ZQ_Root *value) { widget = value; }
  KOT_Application_Edit_Object *get_KOT_edit_part() { return edit_part; }
  void set_KOT_edit_part(KOT_Application_Edit_Object *value);
  ZQ_Root *get_KOT_user_facility() { return user_facility; }

 protected:
  ~KOT_Application_Companion() override;

 private:
  // Where the message is shown: 1 view, 2 widget, 3 control, 4 object.
  void show_at(uint32_t place_kind, ZQ_Root *place, ZQ_Root *record);
  // A byte-string message: console, console text, then the place.
  void report_characters(KOF_String *message, uint32_t place_kind, ZQ_Root *place, ZQ_Root *record);
};

extern "C" void KOT_init_application_companion(int32_t mode);
