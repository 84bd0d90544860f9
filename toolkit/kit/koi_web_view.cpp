/*
 * Backs the web view facade with a platform web view and supplies the URL, bookmark and speech
 * objects. Text given to KOT_Web_View is copied into html_string and loaded as HTML. Navigation
 * callbacks return through closures to one shared delegate, which hands clicked links and
 * submitted forms to the workspace and lets other navigation proceed. KOI_URL keeps an address or
 * file path and converts file paths to a tagged byte record and back. Speech requests and beeps
 * are only recorded, in one process-wide record that is read and written under its lock.
 */
#include "toolkit/kit/koi_web_view.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "platform/log/zqp_system_log.h"
#include "platform/ui/workspace/zqp_workspace.h"
#include "platform/web/zqp_web_view.h"

namespace {


// Ten characters are written and compared. The array also holds a closing zero, so sizeof would
// give 11 and must not replace the literal 10 used below.
constexpr char k_web_bookmark_tag[] = "ZQBOOKMARK";
// Resolving accepts just this value, so raising it makes records written earlier resolve to null.
constexpr uint8_t k_web_bookmark_version = 1;

// The caller owns the returned string and either wraps it in a ZQ_Ref or autoreleases it. Empty
// text still asks for a capacity of 1 and skips the append.
KOF_String *web_string_of(const std::string &text) {
  auto *s = (new KOF_String)->KOF_init_with_capacity(static_cast<uint32_t>(text.size()) + 1);
  if (!text.empty()) s->KOF_append_characters_length(text.data(), static_cast<uint32_t>(text.size()));
  return s;
}

// Copies by length, so zero bytes inside the text survive; null becomes empty text.
std::string web_text_of(const KOF_String *s) { return s ? std::string(s->characters, s->length) : std::string(); }

// Takes the field by reference because the first call creates the string. Later calls refill that
// same object, and null text empties it without setting the field to null.
void web_keep_copy(KOF_String *&field, KOF_String *text) {
  if (!field) field = (new KOF_String)->KOF_init();
  if (text) {
    field->KOF_string_copy_from(text);
  } else {
    field->KOF_remove_all_elements();
  }
}

// What the speech service recorded.
struct Web_Speech_Record {
  // Guards both members below; hold it for reads as well as writes.
  std::mutex lock;
  std::vector<std::string> spoken;
  uint32_t beeps = 0;
};
Web_Speech_Record &web_speech_record() {
  static Web_Speech_Record record;
  return record;
}

}  // namespace

// ---------------------------------------------------------------------------
// KOI_Web_View

ZQ_DEFINE_CLASS(KOI_Web_View, KOI_View, {}, {})

KOI_Web_View *KOI_Web_View::KOF_init() {
  KOI_View::KOF_init();
  return this;
}

KOI_Web_View::~KOI_Web_View() { ZQ_RELEASE(html_string); }

// Names the subclass, because that is the one that creates a platform view.
ZQ_Class *KOI_Web_View::KOI_exposed_class() { return KOT_Web_View::KOF_class_record(); }

void KOI_Web_View::KOI_update_to_string(KOF_String *text) { web_keep_copy(html_string, text); }

// Shares the caller's string, where KOI_update_to_string copies it, and does not load the page.
// The new string is retained before the old one is released.
void KOI_Web_View::set_KOT_html_string(KOF_String *text) {
  if (text == html_string) return;
  if (text) text->KOF_retain();
  ZQ_RELEASE(html_string);
  html_string = text;
}

// ---------------------------------------------------------------------------
// KOT_Web_Navigation_Delegate

ZQ_DEFINE_CLASS(KOT_Web_Navigation_Delegate, ZQ_Root, {}, {})

KOT_Web_Navigation_Delegate *KOT_Web_Navigation_Delegate::get_KOT_shared_instance() {
  // Created on first use and never released, which is what lets the web view closures keep a plain
  // pointer to it.
  static KOT_Web_Navigation_Delegate *const shared = static_cast<KOT_Web_Navigation_Delegate *>((new KOT_Web_Navigation_Delegate)->KOF_init());
  return shared;
}

uint8_t KOT_Web_Navigation_Delegate::KOT_url_may_open(KOF_String *url) {
  const std::string text = web_text_of(url);
  for (const char *scheme : {"http://", "https://", "mailto:"}) {
    const size_t n = std::strlen(scheme);
    if (text.size() > n && strncasecmp(text.c_str(), scheme, n) == 0) return 1;
  }
  return 0;
}

int32_t KOT_Web_Navigation_Delegate::KOT_decide_policy_for_url_type_main_frame(KOF_String *url, int32_t type,
                                                                              uint8_t) {
  // Only clicked links and submitted forms are diverted; any other navigation type stays in the
  // web view.
  if (type != ZQP_NAVIGATION_LINK_ACTIVATED && type != ZQP_NAVIGATION_FORM_SUBMITTED) return ZQP_NAVIGATION_ALLOW;
  std::string text = web_text_of(url);
  if (type == ZQP_NAVIGATION_FORM_SUBMITTED) {
    std::string escaped;
    // Form submissions write a space as '+', so "q=a+b" becomes "q=a%20b" before it is handed on.
    // Link addresses keep their '+'.
    for (char c : text) escaped += c == '+' ? std::string("%20") : std::string(1, c);
    text = escaped;
  }
  ZQ_Ref<KOF_String> address(web_string_of(text));
  if (KOT_url_may_open(address.get())) {
    ZQP_workspace()->open_url(text);
  } else {
    ZQP_system_log(("Refused to open address from a web view: " + text).c_str());
  }
  // Cancels whether the address was opened or refused, so the web view stays on its current page.
  return ZQP_NAVIGATION_CANCEL;
}

// A request aimed at a frame other than the main one answers 1, and the create_window hook then
// loads it into the same view instead of a new window.
uint8_t KOT_Web_Navigation_Delegate::KOT_create_window_for_url_main_frame(KOF_String *url, uint8_t main_frame) {
  return !main_frame && url ? 1 : 0;
}

uint8_t KOT_Web_Navigation_Delegate::KOT_navigation_did_fail_with_code_message(int32_t code, KOF_String *message) {
  // Cancelling is a normal result of the policy method above, so it is neither logged nor reported
  // as a failure.
  if (code == ZQP_NAVIGATION_CANCELLED) return 0;
  ZQP_system_log(("Navigation failed with error: " + web_text_of(message)).c_str());
  return 1;
}

// ---------------------------------------------------------------------------
// KOT_Web_View

ZQ_DEFINE_CLASS(KOT_Web_View, KOI_Web_View, {}, {})

KOT_Web_View *KOT_Web_View::KOF_init() {
  // The base goes first so that KOI_frame is set up before its size is used.
  KOI_Web_View::KOF_init();
  make_platform_view(KOI_frame);
  return this;
}

KOT_Web_View *KOT_Web_View::KOI_init_with_frame(KOT_Rectangle frame) {
  KOI_Web_View::KOI_init_with_frame(frame);
  make_platform_view(frame);
  return this;
}

void KOT_Web_View::make_platform_view(KOT_Rectangle frame) {
  // Both initialisers end up here, and one may run after the other; the first platform view is
  // kept.
  if (platform_view) return;
  KOT_Web_Navigation_Delegate *delegate = KOT_Web_Navigation_Delegate::get_KOT_shared_instance();
  platform_view = ZQP_web_view_create(frame.maximum.x - frame.minimum.x, frame.maximum.y - frame.minimum.y);
  // The closures capture the shared delegate and not this view, so they hold no pointer to an
  // object that may be destroyed.
  ZQP_Web_Delegate hooks;
  hooks.decide_policy = [delegate](ZQP_Web_View *, const std::string &url, int32_t type, bool main_frame) {
    ZQ_Ref<KOF_String> address(web_string_of(url));
    return delegate->KOT_decide_policy_for_url_type_main_frame(address.get(), type, main_frame ? 1 : 0);
  };
  hooks.create_window = [delegate](ZQP_Web_View *view, const std::string &url, bool main_frame) {
    ZQ_Ref<KOF_String> address(web_string_of(url));
    if (delegate->KOT_create_window_for_url_main_frame(address.get(), main_frame ? 1 : 0))
      ZQP_web_view_load_url(view, url);
  };
  hooks.failed = [delegate](ZQP_Web_View *, int32_t code, const std::string &message) {
    ZQ_Ref<KOF_String> text(web_string_of(message));
    delegate->KOT_navigation_did_fail_with_code_message(code, text.get());
  };
  ZQP_web_view_set_delegate(platform_view, hooks);
}

KOT_Web_View::~KOT_Web_View() {
  if (platform_view) {
    // Replaces the hooks with empty ones first, so that tearing the view down cannot call the
    // delegate.
    ZQP_web_view_set_delegate(platform_view, ZQP_Web_Delegate{});
    ZQP_web_view_destroy(platform_view);
  }
}

void KOT_Web_View::KOI_update_to_string(KOF_String *text) {
  // Must come before the load, which reads html_string. Null text therefore loads an empty page.
  KOI_Web_View::KOI_update_to_string(text);
  ZQP_web_view_load_html(platform_view, web_text_of(html_string), std::string());
}

// ---------------------------------------------------------------------------
// KOI_URL

ZQ_DEFINE_CLASS(KOI_URL, KOI_Object, {}, {})

KOI_URL *KOI_URL::KOF_init() {
  KOI_Object::KOF_init();
  if (!text) text = (new KOF_String)->KOF_init();
  return this;
}

KOI_URL::~KOI_URL() { ZQ_RELEASE(text); }

KOI_URL *KOI_URL::KOI_url_with_string(KOF_String *address) {
  if (!address || address->length == 0) return nullptr;
  KOI_URL *url = (new KOI_URL)->KOF_init();
  url->text->KOF_string_copy_from(address);
  return url;
}

KOI_URL *KOI_URL::KOI_file_url_with_path_is_directory(KOF_String *path, uint8_t directory) {
  // Repeats the check in KOI_url_with_string, so the result below is not null and can be written
  // to. The path is stored as given, with no scheme in front; is_file alone marks it as a path.
  if (!path || path->length == 0) return nullptr;
  KOI_URL *url = KOI_url_with_string(path);
  url->is_file = 1;
  url->is_directory = directory ? 1 : 0;
  return url;
}

KOI_URL *KOI_URL::KOI_url_by_resolving_bookmark_data(KOF_Bytes *bytes) {
  // This minimum keeps the header reads within the data and keeps the unsigned subtraction below
  // from wrapping around.
  if (!bytes || bytes->length < KOT_BOOKMARK_HEADER_LENGTH) return nullptr;
  const uint8_t *data = bytes->elements;
  if (std::memcmp(data, k_web_bookmark_tag, 10) != 0 || data[10] != k_web_bookmark_version) return nullptr;
  // The length is stored lowest byte first: 2C 01 00 00 gives 0x2C + 0x01 * 256 = 300.
  const uint32_t length = uint32_t(data[11]) | uint32_t(data[12]) << 8 | uint32_t(data[13]) << 16 |
                          uint32_t(data[14]) << 24;
  if (length == 0 || length > bytes->length - KOT_BOOKMARK_HEADER_LENGTH) return nullptr;
  const char *path = reinterpret_cast<const char *>(data + KOT_BOOKMARK_HEADER_LENGTH);
  // The path must be absolute and free of zero bytes. The length is known to be above zero here,
  // so path[0] exists.
  if (path[0] != '/' || std::memchr(path, '\0', length)) return nullptr;
  ZQ_Ref<KOF_String> text(web_string_of(std::string(path, length)));
  return KOI_file_url_with_path_is_directory(text.get(), 1);
}

uint8_t KOI_URL::KOI_start_accessing_security_scoped_resource() {
  if (!is_file) return 0;
  ++access_count;
  return 1;
}

// Stops at zero, since an unmatched call would otherwise wrap the unsigned count to a huge value.
void KOI_URL::KOI_stop_accessing_security_scoped_resource() {
  if (access_count) --access_count;
}

void KOI_URL::KOI_get_security_scoped_bookmark_data(KOF_Bytes *bytes) {
  if (!bytes) return;
  // Anything but a file URL with a path leaves the caller's bytes untouched, so earlier contents
  // remain.
  if (!is_file || !text || text->length == 0) {
    std::fputs("Security scoped bookmark data is nil.\n", stdout);
    return;
  }
  // Layout: ten tag bytes, one version byte, four length bytes, then the path without a closing
  // zero. "/tmp" gives 10 + 1 + 4 + 4 = 19 bytes. Keep it in step with
  // KOI_url_by_resolving_bookmark_data.
  std::vector<uint8_t> record(k_web_bookmark_tag, k_web_bookmark_tag + 10);
  record.push_back(k_web_bookmark_version);
  for (int shift = 0; shift < 32; shift += 8) record.push_back(static_cast<uint8_t>(text->length >> shift));
  record.insert(record.end(), text->characters, text->characters + text->length);
  bytes->KOF_bytes_copy_elements_count(record.data(), static_cast<uint32_t>(record.size()));
}

// ---------------------------------------------------------------------------
// KOT_Speech_Synthesizer

ZQ_DEFINE_CLASS(KOT_Speech_Synthesizer, ZQ_Root, {}, {})

KOT_Speech_Synthesizer *KOT_Speech_Synthesizer::get_KOT_shared_instance() {
  static KOT_Speech_Synthesizer *const shared = static_cast<KOT_Speech_Synthesizer *>((new KOT_Speech_Synthesizer)->KOF_init());
  return shared;
}

void KOT_Speech_Synthesizer::KOT_speak_widestring(KOF_Widestring *text) {
  has_synthesizer = 1;
  Web_Speech_Record &record = web_speech_record();
  std::lock_guard<std::mutex> hold(record.lock);
  // Null text is recorded as an empty entry, so it still raises the spoken count.
  record.spoken.push_back(text ? text->KOF_utf8_value() : std::string());
}

void KOT_Speech_Synthesizer::KOT_speak_widestring_if_enabled(KOF_Widestring *text) {
  // Compares with exactly 1, so another nonzero value does not enable speech.
  if (does_speak == 1) KOT_speak_widestring(text);
}

void KOT_Speech_Synthesizer::KOT_beep() {
  Web_Speech_Record &record = web_speech_record();
  std::lock_guard<std::mutex> hold(record.lock);
  ++record.beeps;
}

uint32_t KOT_Speech_Synthesizer::get_KOT_spoken_count() {
  Web_Speech_Record &record = web_speech_record();
  std::lock_guard<std::mutex> hold(record.lock);
  return static_cast<uint32_t>(record.spoken.size());
}

KOF_String *KOT_Speech_Synthesizer::KOT_spoken_text_at(uint32_t index) {
  Web_Speech_Record &record = web_speech_record();
  std::lock_guard<std::mutex> hold(record.lock);
  // Entries are only ever appended, so an index below an earlier count stays valid. One at or past
  // the end gives null.
  if (index >= record.spoken.size()) return nullptr;
  KOF_String *text = web_string_of(record.spoken[index]);
  // The caller gets an autoreleased copy and must retain it to keep it; the recorded text itself
  // stays behind the lock.
  text->KOF_autorelease();
  return text;
}

uint32_t KOT_Speech_Synthesizer::get_KOT_beep_count() {
  Web_Speech_Record &record = web_speech_record();
  std::lock_guard<std::mutex> hold(record.lock);
  return record.beeps;
}
