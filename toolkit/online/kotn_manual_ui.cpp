/*
 * Drives a window that shows the local HTML manual, the community forums or a forums signup form.
 * KOTN_switch_to_content picks the content and, for the manual and the forums, the page set and
 * web view that the page methods work on; those methods put an address into current_page and load
 * it. The navigation handlers let a load proceed, redirect it or hand it to the desktop, and
 * KOTN_did_finish_load brings current_page and the segments in line with the loaded page. Set the
 * manual folder first, then the platform, then show a page, because setting the folder clears the
 * platform.
 */
#include "toolkit/online/kotn_manual_ui.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_file.h"
#include "platform/log/zqp_system_log.h"
#include "platform/web/zqp_web_view.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_value_controls.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/online/kot_online_addresses.h"

#include <atomic>
#include <strings.h>

namespace {

// Shared by the whole process. An object reads it in KOF_init, so a change affects the control
// only in objects initialised later.
std::atomic<uint8_t> manual_shows_content_type_control{0};

// Copies by length, so the result stays valid after the string is changed or released. Nil gives
// an empty text.
std::string manual_text(const KOF_String *s) { return s ? std::string(s->characters, s->length) : std::string(); }

// Creates the string on first use and afterwards rewrites the same object. The pointer has to stay
// the same: current_pages holds copies of the pointers in manual_pages or forums_pages and sees
// new addresses only because the text changes in place.
void manual_set(KOF_String *&field, const std::string &text) {
  if (!field) field = (new KOF_String)->KOF_init();
  field->set_KOF_length(0);
  field->KOF_append_characters_length(text.data(), uint32_t(text.size()));
}

// Percent-encoding with the URL path character set.
std::string manual_path_escape(const std::string &text) {
  static const char *const k_hex = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: a byte above 127 held in a signed char would be negative and index
  // k_hex out of range.
  for (unsigned char c : text) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      std::string("-._~!$&'()*+,;=:@/").find(char(c)) != std::string::npos;
    if (keep) {
      out += char(c);
    } else {
      // A space is 0x20, so the digits are 2 and 0 and the result is "%20". The percent sign is
      // not among the kept characters and becomes "%25", so a text must pass through here only
      // once.
      out += '%';
      out += k_hex[c >> 4];
      out += k_hex[c & 15];
    }
  }
  return out;
}

// A missing outlet, or one that is not a control, reads as empty, just like a field without input.
std::string manual_control_text(ZQ_Root *control) {
  auto *c = dynamic_cast<KOI_Control *>(control);
  KOF_String *value = c ? c->KOI_utf8_string_value() : nullptr;
  return manual_text(value);
}

void manual_set_hidden(ZQ_Root *view, bool hidden) {
  if (auto *v = dynamic_cast<KOI_View *>(view)) v->set_KOI_is_hidden(hidden ? 1 : 0);
}

// Does nothing when the outlet is nil, is not a kit web view or has no platform view, so the page
// methods can still be called when the layout failed to load.
void manual_load(ZQ_Root *web_view, const std::string &address) {
  if (auto *view = dynamic_cast<KOT_Web_View *>(web_view))
    if (ZQP_Web_View *platform = view->get_KOT_platform_view()) ZQP_web_view_load_url(platform, address);
}

// A kit web view in the placeholder's place (the placeholder when it is one
// already, nil without one).
ZQ_Root *manual_kit_web_view(ZQ_Root *placeholder) {
  auto *old_view = dynamic_cast<KOI_View *>(placeholder);
  if (!old_view || dynamic_cast<KOT_Web_View *>(old_view)) return old_view;
  KOI_View *superview = old_view->get_KOI_superview();
  // Without a superview there is nowhere to put the new view. The outlet then becomes nil, which
  // manual_load and manual_set_hidden skip.
  if (!superview) return nullptr;
  auto *view = (new KOT_Web_View)->KOI_init_with_frame(old_view->get_KOI_frame());
  superview->KOI_replace_subview_with(old_view, view);
  view->KOF_release();  // the superview keeps it
  return view;
}

}  // namespace

ZQ_DEFINE_CLASS(KOTN_Manual_UI, ZQ_Root, {}, {})

void KOTN_Manual_UI::KOTN_set_shows_content_type_control(uint8_t flag) { manual_shows_content_type_control = flag; }
uint8_t KOTN_Manual_UI::KOTN_shows_content_type_control() { return manual_shows_content_type_control; }

// Returns a usable object even when the layout cannot be loaded; has_window tells the two cases
// apart.
KOTN_Manual_UI *KOTN_Manual_UI::KOF_init() {
  ZQ_Root::KOF_init();
  ZQ_Ref<KOF_String> forums(KOT_new_online_address(KOT_ADDRESS_FORUMS));
  const std::string forums_text = manual_text(forums.get());
  manual_set(forums_pages.base, forums_text);
  manual_set(forums_pages.home, forums_text);
  manual_set(forums_pages.start, forums_text);
  manual_set(forums_pages.contents, forums_text);
  manual_set(manual_folder, "");
  manual_set(current_page, "");
  // Has to run before the next line: it creates the strings whose pointers current_pages then
  // copies.
  fill_manual_pages();
  current_pages = manual_pages;
  content_type = KOTN_CONTENT_MANUAL;
  selected_page_segment = 1;
  ZQ_Ref<KOF_String> bundle(KOF_new_string("Quorvel_KOT"));
  auto *loader = (new KOT_Bundle_Loader)->KOT_init_with_user_facility_bundle_name(nullptr, bundle.get());
  window_loader = loader;
  // Loading with this object as owner connects the outlets, so KOTN_window is tested only after
  // the load has succeeded.
  has_window = loader->KOT_load_nib_named_characters_owner("KOTN_Manual_UI", this) && KOTN_window ? 1 : 0;
  if (!has_window) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("KOF_init"), this, KOF_note("Error loading nib file KOTN_Manual_UI"));
    // With the window nil, KOTN_done and the destructor skip their window steps.
    KOTN_window = nullptr;
  } else if (auto *window = dynamic_cast<KOI_Window *>(KOTN_window)) {
    // The window's own hold passes to this object: Done only hides it, so
    // it can be shown again, and it goes with its owner.
    window->set_KOI_will_release_when_closed(0);
  }
  // The layout's web view placeholders become web views of the kit with
  // the same frame (the shared navigation delegate keeps them from opening
  // windows).
  KOTN_manual_webview = manual_kit_web_view(KOTN_manual_webview);
  KOTN_forums_webview = manual_kit_web_view(KOTN_forums_webview);
  // Taken after the swap, since the placeholder may no longer exist once its superview has
  // replaced it.
  KOTN_current_webview = KOTN_manual_webview;
  manual_set_hidden(KOTN_switch_view_content_type_segmented_control, !manual_shows_content_type_control);
  return this;
}

void KOTN_Manual_UI::fill_manual_pages() {
  const std::string base = "file://" + manual_path_escape(manual_text(manual_folder));
  const char *platform_part = platform == KOTN_PLATFORM_MAC ? "/Mac" : platform == KOTN_PLATFORM_IOS ? "/iOS" : "";
  manual_set(manual_pages.base, base);
  manual_set(manual_pages.home, base + platform_part + "/index.html");
  manual_set(manual_pages.start, base + platform_part + "/Introduction/index.html");
  manual_set(manual_pages.contents, base + platform_part + "/TOC_desktop.html");
}

// Loads nothing; it only prepares the addresses. current_page gets the start page without a
// platform part, so a platform set afterwards takes effect with the next KOTN_show_start_page or
// KOTN_show_contents_page.
void KOTN_Manual_UI::KOTN_set_manual_folder(KOF_String *path) {
  manual_set(manual_folder, manual_text(path));
  platform = KOTN_PLATFORM_NONE;
  fill_manual_pages();
  manual_set(current_page, manual_text(manual_pages.start));
}

void KOTN_Manual_UI::KOTN_set_platform(KOF_String *name) {
  const std::string text = manual_text(name);
  uint32_t value = KOTN_PLATFORM_NONE;
  // Only the first three characters count, and case matters: "Mac" and "MacX" both match, "mac"
  // does not. Other names, and nil, select no platform.
  if (text.compare(0, 3, "Mac") == 0)
    value = KOTN_PLATFORM_MAC;
  else if (text.compare(0, 3, "iOS") == 0)
    value = KOTN_PLATFORM_IOS;
  if (value == platform) return;
  platform = value;
  fill_manual_pages();
}

void KOTN_Manual_UI::KOTN_switch_to_content(uint32_t type) {
  // Repeating the current type changes nothing, and an index beyond the last content is dropped
  // before it can reach content_type.
  if (type == content_type || type > KOTN_CONTENT_SIGN_UP) return;
  if (auto *control = dynamic_cast<KOI_Segmented_Control *>(KOTN_switch_view_content_type_segmented_control))
    control->set_KOI_selected_index(type);
  content_type = type;
  manual_set_hidden(KOTN_manual_webview, type != KOTN_CONTENT_MANUAL);
  manual_set_hidden(KOTN_forums_webview, type != KOTN_CONTENT_FORUMS);
  manual_set_hidden(KOTN_forums_signup_view, type != KOTN_CONTENT_SIGN_UP);
  // Page set and web view must change together, or addresses of one content would load into the
  // view of the other. The signup form has no pages, so it leaves both as they were.
  if (type == KOTN_CONTENT_FORUMS) {
    current_pages = forums_pages;
    KOTN_current_webview = KOTN_forums_webview;
  } else if (type == KOTN_CONTENT_MANUAL) {
    current_pages = manual_pages;
    KOTN_current_webview = KOTN_manual_webview;
  } else {
    // Brings the indicators and the request button up to date with whatever the fields already
    // hold.
    KOTN_validate_forums_account_entries(nullptr);
  }
}

void KOTN_Manual_UI::load_into_current(const std::string &address) { manual_load(KOTN_current_webview, address); }

void KOTN_Manual_UI::KOTN_load_current_page() { load_into_current(manual_text(current_page)); }

void KOTN_Manual_UI::KOTN_show_start_page() {
  manual_set(current_page, manual_text(current_pages.start));
  KOTN_load_current_page();
}

void KOTN_Manual_UI::KOTN_show_contents_page() {
  manual_set(current_page, manual_text(current_pages.contents));
  KOTN_load_current_page();
}

void KOTN_Manual_UI::KOTN_show_forums() {
  // The switch comes first because KOTN_show_start_page takes its address from current_pages.
  KOTN_switch_to_content(KOTN_CONTENT_FORUMS);
  KOTN_show_start_page();
}

void KOTN_Manual_UI::KOTN_load_file(KOF_String *path) {
  if (!path) return;
  KOTN_switch_to_content(KOTN_CONTENT_MANUAL);
  // current_page is not set here; it follows when a navigation handler or KOTN_did_finish_load
  // receives the address.
  load_into_current("file://" + manual_path_escape(manual_text(path)));
}

void KOTN_Manual_UI::load_error_page(const char *name) {
  ZQ_Ref<KOF_String> bundle(KOF_new_string("Quorvel_KOT"));
  ZQ_Ref<KOT_Bundle_Loader> loader((new KOT_Bundle_Loader)->KOT_init_with_user_facility_bundle_name(nullptr, bundle.get()));
  ZQ_Ref<KOF_File> page((new KOF_File)->KOF_init());
  ZQ_Ref<KOF_String> resource(KOF_new_string(name)), type(KOF_new_string("html"));
  loader->KOT_get_path_for_resource_of_type_in_directory(page.get(), resource.get(), type.get(), nullptr);
  // A missing page leaves the failed one as it is: loading a page that is
  // not there would only fail again.
  const std::string path = manual_text(page->get_KOF_path());
  if (path.empty() || !page->get_KOF_exists()) return;
  load_into_current("file://" + manual_path_escape(path));
}

void KOTN_Manual_UI::KOTN_show_manual_error_page() {
  KOTN_switch_to_content(KOTN_CONTENT_MANUAL);
  load_error_page("KOT_manual_error_page");
}

void KOTN_Manual_UI::KOTN_show_forums_error_page() {
  KOTN_switch_to_content(KOTN_CONTENT_FORUMS);
  load_error_page("KOT_forums_error_page");
}

void KOTN_Manual_UI::KOTN_navigate(ZQ_Root *sender) {
  // Without a sender the window's own navigation control supplies the segment.
  auto *control = dynamic_cast<KOI_Segmented_Control *>(sender ? sender : KOTN_navigation_segmented_control);
  if (control) KOTN_navigate_to_segment(control->get_KOI_selected_index());
}

void KOTN_Manual_UI::KOTN_navigate_to_segment(uint32_t segment) {
  auto *control = dynamic_cast<KOI_Segmented_Control *>(KOTN_navigation_segmented_control);
  if (control) control->KOI_deselect_all_segments();
  switch (segment) {
    case 0:
      // Segment 0 starts a mail and is not a page, so the highlight goes back to the last page
      // segment chosen, 1 at first.
      if (control) control->set_KOI_selected_index(selected_page_segment);
      KOTN_mail_support_about_manual();
      break;
    case 1:
      selected_page_segment = 1;
      KOTN_show_start_page();
      break;
    case 2:
      selected_page_segment = 2;
      KOTN_show_contents_page();
      break;
    default:
      // Back and forward: the web view model keeps no history to walk.
      break;
  }
}

void KOTN_Manual_UI::KOTN_content_type_changed(ZQ_Root *sender) {
  auto *control = dynamic_cast<KOI_Segmented_Control *>(sender);
  if (!control) return;
  const uint32_t type = control->get_KOI_selected_index();
  KOTN_switch_to_content(type);
  // Choosing the content already shown still reloads its start page, although the switch itself
  // does nothing then.
  if (type != KOTN_CONTENT_SIGN_UP) KOTN_show_start_page();
}

void KOTN_Manual_UI::KOTN_done(ZQ_Root *) {
  auto *window = dynamic_cast<KOI_Window *>(KOTN_window);
  if (!window) return;
  // A window shown as a sheet has to be ended through its host. Clearing the host makes a later
  // Done close the window in the ordinary way.
  if (sheet_host) {
    sheet_host->KOI_end_sheet(window);
    sheet_host = nullptr;
  } else {
    window->KOI_close();
  }
}

// Answers 0 because KOTN_done has already dismissed the window by the route that fits, sheet or
// plain.
uint8_t KOTN_Manual_UI::KOTN_window_should_close(ZQ_Root *sender) {
  KOTN_done(sender);
  return 0;
}

void KOTN_Manual_UI::open_by_desktop(const std::string &address) {
  ZQ_Ref<KOF_String> text(KOF_new_string(address));
  KOT_Copy_Service_Contents_File::get_KOT_shared_copy_contents_file()->KOT_open_url(text.get());
}

void KOTN_Manual_UI::KOTN_open_forums_in_web_browser(ZQ_Root *sender) {
  KOTN_done(sender);
  open_by_desktop(manual_text(forums_pages.home));
}

void KOTN_Manual_UI::KOTN_open_online_manual(ZQ_Root *sender) {
  KOTN_done(sender);
  ZQ_Ref<KOF_String> address(KOT_new_online_address(KOT_ADDRESS_ONLINE_MANUAL));
  // The file name is appended directly, so the address setting has to end with a slash.
  open_by_desktop(manual_text(address.get()) + "index.html");
}

void KOTN_Manual_UI::KOTN_mail_support_about_manual() {
  ZQ_Ref<KOF_String> support(KOT_new_online_address(KOT_ADDRESS_SUPPORT_MAIL));
  std::string name = "Zentrac", spaced;
  for (char c : name) spaced += c == ' ' ? std::string("%20") : std::string(1, c);
  // The literals are already percent-encoded. Passing them through manual_path_escape would turn
  // "%20" into "%2520".
  open_by_desktop("mailto:" + manual_text(support.get()) + "?subject=Technical%20Support%20For%20" + spaced +
                  "&body=Dear%20ZQI%20Technical%20Support,%0A%0A"
                  "I%20have%20read%20your%20manual%20and%20can%20not%20figure%20out%20the%20answer%20to%20the%20"
                  "following%20question.%20Please%20improve%20your%20manual%20and%20application%20according%20to%20"
                  "the%20following.%0A%0A");
}

// Shows the indicator beside each empty field and enables the request button only when all four
// are filled. Only emptiness is tested, so a single space counts as filled.
uint8_t KOTN_Manual_UI::KOTN_validate_forums_account_entries(ZQ_Root *) {
  const std::pair<ZQ_Root *, ZQ_Root *> pairs[] = {
      {KOTN_forums_real_name_text_field, KOTN_forums_real_name_indicator_text_field},
      {KOTN_forums_user_name_text_field, KOTN_forums_user_name_indicator_text_field},
      {KOTN_forums_password_text_field, KOTN_forums_password_indicator_text_field},
      {KOTN_forums_email_address_text_field, KOTN_forums_email_address_indicator_text_field}};
  bool all = true;
  for (const auto &p : pairs) {
    const bool filled = !manual_control_text(p.first).empty();
    manual_set_hidden(p.second, filled);
    // The loop does not stop at the first empty field, because every indicator has to be updated.
    all = all && filled;
  }
  if (auto *button = dynamic_cast<KOI_Control *>(KOTN_forums_email_request_button)) button->set_KOI_is_enabled(all);
  return all ? 1 : 0;
}

void KOTN_Manual_UI::KOTN_control_text_did_change(ZQ_Root *) { KOTN_validate_forums_account_entries(nullptr); }

void KOTN_Manual_UI::KOTN_compose_signup_mail_subject_opening(KOF_String *out, KOF_String *subject,
                                                              KOF_String *opening) {
  ZQ_Ref<KOF_String> support(KOT_new_online_address(KOT_ADDRESS_SUPPORT_MAIL));
  std::string body = manual_text(opening);
  body += "\nCurrent Application Name: Zentrac";
  body += "\nReal Name: " + manual_control_text(KOTN_forums_real_name_text_field);
  body += "\nPreferred User Name: " + manual_control_text(KOTN_forums_user_name_text_field);
  // The chosen password stays with the user: it is set on the forums
  // themselves, never sent by mail.
  body += "\nEmail Address: " + manual_control_text(KOTN_forums_email_address_text_field);
  const std::string text = "mailto:" + manual_text(support.get()) + "?subject=" + manual_text(subject) + "&body=" + body;
  manual_set(out, manual_path_escape(text));
}

void KOTN_Manual_UI::KOTN_make_forums_account(ZQ_Root *) {
  ZQ_Ref<KOF_String> subject(KOF_new_string("Signup To Quorvel Community Forums"));
  ZQ_Ref<KOF_String> opening(KOF_new_string(
      "Dear ZQI Support,\n\nPlease sign me up for a forums account. The signup information follows:\n"));
  // The receiving string must exist before the call: for nil, manual_set would create one that
  // only the callee's parameter points to.
  ZQ_Ref<KOF_String> mail((new KOF_String)->KOF_init());
  KOTN_compose_signup_mail_subject_opening(mail.get(), subject.get(), opening.get());
  std::string text = manual_text(mail.get());
  // The composed text is already escaped, so only the closing is escaped here, before the two are
  // joined.
  text += manual_path_escape(
      "\n\nIn making this request I certify the accuracy of the information given, accept the terms of the forums and "
      "shall only use the forums for technical matters regarding the Quorvel products identified in the forums "
      "categories.\n\n");
  open_by_desktop(text);
}

void KOTN_Manual_UI::KOTN_email_support_regarding_forums_signup(ZQ_Root *) {
  ZQ_Ref<KOF_String> subject(KOF_new_string("Question Regarding Quorvel Community Forums Signup"));
  ZQ_Ref<KOF_String> opening(
      KOF_new_string("Dear ZQI Support,\n\nI have a question regarding the signup information as follows:\n"));
  ZQ_Ref<KOF_String> mail((new KOF_String)->KOF_init());
  KOTN_compose_signup_mail_subject_opening(mail.get(), subject.get(), opening.get());
  open_by_desktop(manual_text(mail.get()) + manual_path_escape("\n\nMy question is:\n\n"));
}

// Compares the first six characters without regard to case, so "MAILTO:a@b" matches, while "mail"
// is too short.
bool KOTN_Manual_UI::is_mail_address(const std::string &address) const {
  return address.size() >= 6 && strncasecmp(address.c_str(), "mailto", 6) == 0;
}

// Decides whether the web view may follow an address. Mail addresses are tested before the content
// type, so they go to the desktop from the forums too; other forums addresses proceed without
// being recorded.
uint32_t KOTN_Manual_UI::KOTN_decide_navigation_to(KOF_String *url) {
  if (!url) return KOTN_POLICY_IGNORE;
  const std::string address = manual_text(url);
  if (address.empty()) return KOTN_POLICY_PROCEED;
  if (is_mail_address(address)) {
    open_by_desktop(address);
    return KOTN_POLICY_IGNORE;
  }
  if (content_type == KOTN_CONTENT_FORUMS) return KOTN_POLICY_PROCEED;
  // The manual's home address is replaced by its start page: this load is refused and another
  // begun. The two manual addresses always differ, so the new load does not come back into this
  // branch. The match is by exact text, including the escaping.
  if (address == manual_text(current_pages.home)) {
    manual_set(current_page, manual_text(current_pages.start));
    KOTN_load_current_page();
    return KOTN_POLICY_IGNORE;
  }
  manual_set(current_page, address);
  return KOTN_POLICY_PROCEED;
}

uint32_t KOTN_Manual_UI::KOTN_decide_new_window_for_frame_name(KOF_String *url, KOF_String *frame_name) {
  if (!url) return KOTN_POLICY_IGNORE;
  const std::string address = manual_text(url);
  const std::string frame = manual_text(frame_name);
  // Tested before the content type, so links for a "_new" frame leave for the desktop from the
  // manual and the forums alike.
  if (frame == "_new") {
    open_by_desktop(address);
    return KOTN_POLICY_IGNORE;
  }
  if (address.empty()) return KOTN_POLICY_PROCEED;
  if (is_mail_address(address)) {
    open_by_desktop(address);
    return KOTN_POLICY_IGNORE;
  }
  // Only the manual's "_left" and "_right" frames are redirected into the current web view; the
  // request for a new window is then refused.
  if (content_type == KOTN_CONTENT_FORUMS || (frame != "_left" && frame != "_right")) return KOTN_POLICY_PROCEED;
  manual_set(current_page, address == manual_text(current_pages.home) ? manual_text(current_pages.start) : address);
  KOTN_load_current_page();
  return KOTN_POLICY_IGNORE;
}

void KOTN_Manual_UI::KOTN_did_finish_load(KOF_String *url) {
  manual_set(current_page, manual_text(url));
  // Cleared first, so a page that is neither contents nor start leaves both flags at 0 and no
  // segment selected.
  shows_start = 0;
  shows_contents = 0;
  auto *control = dynamic_cast<KOI_Segmented_Control *>(KOTN_navigation_segmented_control);
  if (control) control->KOI_deselect_all_segments();
  const std::string address = manual_text(url);
  if (address == manual_text(current_pages.contents)) {
    shows_contents = 1;
    if (control) control->set_KOI_selected_index(2);
  } else if (address == manual_text(current_pages.start)) {
    shows_start = 1;
    if (control) control->set_KOI_selected_index(1);
  }
}

void KOTN_Manual_UI::KOTN_did_fail_load_in_forums_error(uint8_t in_forums, KOF_String *error) {
  if (in_forums) {
    KOTN_show_forums_error_page();
    return;
  }
  ZQP_system_log(("Error loading page: " + manual_text(error)).c_str());
  KOTN_show_manual_error_page();
}

KOTN_Manual_UI::~KOTN_Manual_UI() {
  // current_pages is left out on purpose: it holds the same pointers as one of the two sets, and
  // releasing them again would be one release too many.
  for (KOF_String *s : {manual_folder, current_page, manual_pages.base, manual_pages.home, manual_pages.start,
                        manual_pages.contents, forums_pages.base, forums_pages.home, forums_pages.start,
                        forums_pages.contents})
    if (s) s->KOF_release();
  if (auto *window = dynamic_cast<KOI_Window *>(KOTN_window)) {
    window->KOI_close();
    // Closing does not release the window, as KOF_init turned that off, so the hold is given up
    // here.
    window->KOF_release();
  }
  // Comes last, after the final use of the window that was loaded through it.
  if (window_loader) window_loader->KOF_release();
}
