// The alert facade and the three alert forms every library asks the user
// through: a modal alert, a sheet that answers later through an answer
// callback, and a sheet that blocks its caller until answered. Buttons
// are numbered 1, 2, 3 from the first title given; an alert closed
// without a button (or ended by the system) answers 0.
#pragma once

#include "toolkit/kit/koi_object.h"

#include <string>
#include <vector>

class KOF_String;
class KOI_Window;
class KOT_Answer_Callback;

// A front end that draws the windows itself (a browser session) shows the
// alerts and status messages of the requests it serves in its own page:
// while it serves one on the calling thread it sets a presenter, which
// shows a notice and answers true when it did. A notice has a title
// (possibly empty), a message, its button titles (one "OK" when none is
// given) and, for an alert that answers later, the answer callback its
// buttons answer (the notice keeps it until answered). An alert shown so is
// not logged as unanswered; a blocking alert's answer is the one an
// unattended run takes (closed without a button, which keeps the user's
// data). A nil function clears the thread's presenter.
struct KOI_Notice {
  std::string title;
  std::string message;
  std::vector<std::string> buttons;
  KOT_Answer_Callback *callback = nullptr;  // not owned
};
using KOI_Notice_Function = bool (*)(void *context, const KOI_Notice &notice);
void KOI_set_notice_presenter(KOI_Notice_Function function, void *context);
// Shows the notice through the thread's presenter: false without one.
bool KOI_present_notice(const KOI_Notice &notice);
// A notice with one "OK" that answers nobody.
bool KOI_present_notice(const std::string &title, const std::string &message);

class KOI_Alert : public KOI_Object {
  ZQ_DECLARE_CLASS(KOI_Alert)

  uint32_t KOI_alert_style = 0;  // 0 warning, 1 informational, 2 critical
  ZQ_Root *KOI_accessory_view = nullptr;  // not owned
  uint8_t KOI_does_show_help = 0;
  KOF_String *KOI_help_anchor = nullptr;  // owned
  ZQ_Root *icon = nullptr;      // not owned
  ZQ_Root *KOI_delegate = nullptr;  // not owned

  KOI_Alert *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();

  // Titles and messages are foundation strings or wide strings; nil
  // leaves a part out (a nil button title adds no button).
  static uint32_t KOI_run_alert_with_title_message_default_button_title_alternate_button_title_other_button_title(
      ZQ_Root *title, ZQ_Root *message, ZQ_Root *default_title, ZQ_Root *alternate_title, ZQ_Root *other_title);
  // The same with a default and an alternate button only (1 default, 2
  // alternate, 0 closed without a button).
  static uint32_t KOI_run_alert_with_title_message_default_button_title_alternate_button_title(
      ZQ_Root *title, ZQ_Root *message, ZQ_Root *default_title, ZQ_Root *alternate_title) {
    return KOI_run_alert_with_title_message_default_button_title_alternate_button_title_other_button_title(
        title, message, default_title, alternate_title, nullptr);
  }
  // Returns at once; the callback (kept until the sheet ends) receives
  // the answer in its result code and then its action, exactly once.
  static void
  KOI_begin_alert_sheet_with_title_message_default_button_title_alternate_button_title_other_button_title_window_result(
      ZQ_Root *title, ZQ_Root *message, ZQ_Root *default_title, ZQ_Root *alternate_title, ZQ_Root *other_title,
      KOI_Window *window, KOT_Answer_Callback *callback);
  // Returns after the sheet ended and its completion ran.
  static uint32_t
  KOI_run_alert_sheet_with_title_message_default_button_title_alternate_button_title_other_button_title_window(
      ZQ_Root *title, ZQ_Root *message, ZQ_Root *default_title, ZQ_Root *alternate_title, ZQ_Root *other_title,
      KOI_Window *window);
  // Sheet-end handler: stores the answer in the callback, sends its
  // action and releases the alert; without a callback nothing happens.
  static void KOI_alert_did_end_return_code_callback(ZQ_Root *alert, int64_t code, KOT_Answer_Callback *callback);
  // Ends the blocking sheet's modal wait.
  static void KOI_stop_modal(ZQ_Root *object);
  static ZQ_Root *KOI_alert_with_error(ZQ_Root *error);
  // True when nobody can answer an alert shown now. The alert then closes
  // without a button at once and its text goes to the console; a caller
  // that asks about the user's data takes the choice that keeps it.
  static uint8_t KOI_is_unattended();

  virtual uint32_t KOI_run_modal() { return 0; }
  uint32_t get_KOI_alert_style() { return KOI_alert_style; }
  void set_KOI_alert_style(uint32_t value) { KOI_alert_style = value; }
  ZQ_Root *get_KOI_accessory_view() { return KOI_accessory_view; }
  void set_KOI_accessory_view(ZQ_Root *value) { KOI_accessory_view = value; }
  uint8_t get_KOI_does_show_help() { return KOI_does_show_help; }
  void set_KOI_does_show_help(uint8_t value) { KOI_does_show_help = value; }
  KOF_String *get_KOI_help_anchor() { return KOI_help_anchor; }
  void set_KOI_help_anchor(KOF_String *value);
  ZQ_Root *get_KOI_icon() { return icon; }
  void set_KOI_icon(ZQ_Root *value) { icon = value; }
  ZQ_Root *get_KOI_delegate() { return KOI_delegate; }
  void set_KOI_delegate(ZQ_Root *value) { KOI_delegate = value; }

 protected:
  ~KOI_Alert() override;
};

extern "C" void KOI_alert_class_setup(int32_t command);
