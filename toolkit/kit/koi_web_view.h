// The web view, URLs and speech. A web view shows HTML text the system
// made (help, manual, welcome pages) over the layer's web-view model
// (platform/web); every link followed or form submitted in it is opened by
// the desktop (platform/ui/workspace) instead of inside the view, and only
// web and mail addresses are handed over. URLs carry folder bookmarks as
// tagged path records. Speech and the beep are recorded.
#pragma once

#include <string>

#include "toolkit/kit/koi_object.h"
#include "toolkit/kit/koi_view.h"

class KOF_Bytes;
class KOF_String;
class KOF_Widestring;
struct ZQP_Web_View;

class KOI_Web_View : public KOI_View {
  ZQ_DECLARE_CLASS(KOI_Web_View)

  KOF_String *html_string = nullptr;  // owned, made on first use

  KOI_Web_View *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  // The facade keeps a copy and loads nothing.
  virtual void KOI_update_to_string(KOF_String *text);
  // Nil before the first update.
  virtual KOF_String *KOI_string_value() { return html_string; }
  KOF_String *get_KOT_html_string() { return html_string; }
  // Replaces the field (retained) without loading.
  void set_KOT_html_string(KOF_String *text);

 protected:
  ~KOI_Web_View() override;
};

// The navigation and window delegate every web view shares.
class KOT_Web_Navigation_Delegate : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Web_Navigation_Delegate)

  // The one delegate, made with the first web view; lives for the process.
  static KOT_Web_Navigation_Delegate *get_KOT_shared_instance();
  // Links activated (0) and forms submitted (1) are cancelled and their
  // address opened by the desktop (a form's "+" as "%20"); any other
  // navigation proceeds. Answers the policy (0 cancel, 1 allow).
  virtual int32_t KOT_decide_policy_for_url_type_main_frame(KOF_String *url, int32_t type, uint8_t main_frame);
  // A request for a new window: no window is ever made; answers 1 when the
  // address is to load in the same view (a target that is not a main
  // frame), else 0 (the request is dropped).
  virtual uint8_t KOT_create_window_for_url_main_frame(KOF_String *url, uint8_t main_frame);
  // A failed navigation is written to the system log ("Navigation failed
  // with error: ...") unless it was cancelled (code -999); answers whether
  // it was logged.
  virtual uint8_t KOT_navigation_did_fail_with_code_message(int32_t code, KOF_String *message);
  // Addresses the desktop may open: http, https and mailto.
  static uint8_t KOT_url_may_open(KOF_String *url);
};

class KOT_Web_View : public KOI_Web_View {
  ZQ_DECLARE_CLASS(KOT_Web_View)

  ZQP_Web_View *platform_view = nullptr;  // owned

  KOT_Web_View *KOF_init() override;
  KOT_Web_View *KOI_init_with_frame(KOT_Rectangle frame) override;
  // Keeps a copy and loads it as HTML without a base address.
  void KOI_update_to_string(KOF_String *text) override;
  ZQP_Web_View *get_KOT_platform_view() { return platform_view; }

 protected:
  ~KOT_Web_View() override;

 private:
  void make_platform_view(KOT_Rectangle frame);
};

// Addresses, as the foundation's strings.
class KOI_URL : public KOI_Object {
  ZQ_DECLARE_CLASS(KOI_URL)

  KOF_String *text = nullptr;  // owned
  uint8_t is_file = 0;
  uint8_t is_directory = 0;
  uint32_t access_count = 0;  // security-scoped accesses started, not stopped

  KOI_URL *KOF_init() override;
  // New URLs the caller owns (nil for nil or an empty string).
  static KOI_URL *KOI_url_with_string(KOF_String *text);
  static KOI_URL *KOI_file_url_with_path_is_directory(KOF_String *path, uint8_t directory);
  // The folder a bookmark record names, nil when the bytes are no record
  // (wrong tag or version, a length past the bytes, a path that is not
  // absolute or holds NUL).
  static KOI_URL *KOI_url_by_resolving_bookmark_data(KOF_Bytes *bytes);
  virtual uint8_t KOI_start_accessing_security_scoped_resource();
  virtual void KOI_stop_accessing_security_scoped_resource();
  // A bookmark record of a file URL into the bytes; other URLs write the
  // line "Security scoped bookmark data is nil." and leave them unchanged.
  virtual void KOI_get_security_scoped_bookmark_data(KOF_Bytes *bytes);
  KOF_String *get_KOT_text() { return text; }
  // The path of a file URL (nil otherwise).
  KOF_String *get_KOT_path() { return is_file ? text : nullptr; }

 protected:
  ~KOI_URL() override;
};

class KOT_Speech_Synthesizer : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Speech_Synthesizer)

  uint8_t does_speak = 0;
  uint8_t has_synthesizer = 0;  // made at the first speech

  static KOT_Speech_Synthesizer *get_KOT_shared_instance();
  virtual void KOT_speak_widestring(KOF_Widestring *text);
  virtual void KOT_speak_widestring_if_enabled(KOF_Widestring *text);
  virtual void KOT_beep();
  uint8_t get_KOT_does_speak() { return does_speak; }
  void set_KOT_does_speak(uint8_t value) { does_speak = value; }
  uint8_t get_KOT_has_synthesizer() { return has_synthesizer; }
  // What was spoken (UTF-8, oldest first) and how often it beeped.
  uint32_t get_KOT_spoken_count();
  KOF_String *KOT_spoken_text_at(uint32_t index);
  uint32_t get_KOT_beep_count();
};

// The record a bookmark is: the tag "ZQBOOKMARK", a version byte (1), a
// 32-bit little-endian length and the path's bytes.
constexpr uint32_t KOT_BOOKMARK_HEADER_LENGTH = 15;
