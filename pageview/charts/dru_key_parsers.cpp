/*
 * Turns the keys of a chart image request into engine data: curves, bar and pie values, point
 * maps, 3D scatter data, colour maps and grid ranges. Parsers look up their keys once, when
 * initialised with an image maker; DRU_parse_keys then reads the settings of one request, and the
 * data, colour and grid methods depend on the fields it leaves. Chart data comes from a single
 * values key or from a numbered family such as data_1, data_2. That text is copied, checked for
 * non-numbers when inline, replaced by file or URL contents when the reference type asks for it,
 * and handed to an engine text coder.
 */
#include "pageview/charts/dru_key_parsers.h"

#include "arrays/families/kog_point_array.h"
#include "engine/kinds/hk_fill_gradient.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_point_data_text.h"
#include "engine/kinds/hk_scatter.h"
#include "foundation/text/kof_log_text.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_path_confinement.h"
#include "net/server/nev_http_response_header.h"
#include "net/server/nev_url_fetcher.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_image_maker.h"
#include "pageview/core/dru_request_key_reader.h"
#include "toolkit/kit/kot_bundle_loader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The caller owns the returned list and releases it in its destructor.
KOF_Object_Array *new_key_list() {
  KOF_Object_Array *list = (new KOF_Object_Array)->KOF_init();
  list->ownership_mode = 0;
  return list;
}

KOF_String *key_named(DRU_Request_Key_Reader *reader, const char *name) {
  return reader->DRU_key_named(KOF_C_String{name, uint32_t(std::strlen(name))});
}

// A decimal token's value as "%u" reads it: the leading digits, 0 when it
// does not start with one; a value past 32 bits is held at the largest one
// (every limit here is far below it).
uint32_t token_unsigned(std::string_view token) {
  // The running value is at most UINT32_MAX before each multiplication, so the 64-bit sum cannot
  // overflow. "+12abc" gives 12, "-3" gives 0 because the minus sign is no digit, and "5000000000"
  // gives 4294967295.
  uint64_t value = 0;
  size_t i = 0;
  if (i < token.size() && token[i] == '+') ++i;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
    value = value * 10 + uint64_t(token[i] - '0');
    if (value > UINT32_MAX) return UINT32_MAX;
  }
  return uint32_t(value);
}

// The next whitespace-separated token of `text` from `*at`; empty at the end.
std::string_view next_token(std::string_view text, size_t *at) {
  size_t i = *at;
  while (i < text.size() && is_blank(text[i])) ++i;
  size_t start = i;
  while (i < text.size() && !is_blank(text[i])) ++i;
  *at = i;
  // The token is a view into `text`, not a copy. The counted format parser relies on this to work
  // out offsets from the token's data pointer, and the text must stay unchanged while tokens are
  // in use.
  return text.substr(start, i - start);
}

// Sends a class-side reader of an engine coder bound by name:
// <selector>(text, target, mode). NO when the class is absent.
bool send_coder(const char *class_name, const char *selector, KOF_String *text, ZQ_Root *target) {
  // The lookup by name happens at run time, so this code needs no header or link dependency on the
  // coder. A true result means only that the class was found and called, not that the text held
  // usable data.
  ZQ_Class *coder = KOF_class_from_name(class_name);
  if (!coder) return false;
  uint32_t mode = DRU_PARSE_MODE_PLAIN;
  // The array holds the address of each argument, in the order of the type string: no result, two
  // objects, one unsigned number. A change to the selector's arguments must be made in both
  // places.
  void *args[] = {&text, &target, &mode};
  coder->KOF_perform_selector_with_arguments(KOF_selector_from_name(selector), "v@@I", args, nullptr);
  return true;
}

// The one report of a parser whose engine coder is not in the program.
void report_absent_coder(uint8_t *reported, const ZQ_Root *parser, const char *selector, const char *class_name) {
  // The flag belongs to the caller and is set before the note is sent, so a parser that meets the
  // same absent coder on each request does not fill the console.
  if (*reported) return;
  *reported = 1;
  std::string note = std::string("The engine coder ") + class_name + " is absent: no data is read.";
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), parser, KOF_note(note.c_str()));
}

}  // namespace

// Rebuilds, for a log line only, the path where a failed lookup ended. It opens nothing and does
// not test whether the file exists. An empty result means that no path may be shown: an empty
// name, an embedded NUL, an absolute path, a ".." segment or no configuration folder.
std::string DRU_missing_file_path(DRU_Image_Maker *maker, KOF_String *folder, KOF_String *name,
                                  const char *extension) {
  std::string leaf = KOF_text(name);
  // A NUL inside the name would make the path end early for any C string function, so such a name
  // gives no path; the folder gets the same test below.
  if (leaf.empty() || leaf.find('\0') != std::string::npos) return std::string();
  if (extension && *extension) leaf += std::string(".") + extension;
  const std::string sub = KOF_text(folder);
  if (sub.find('\0') != std::string::npos) return std::string();
  // The lookup ends in the library's bundle, where the installed books are,
  // for a single name: that place was looked at last.
  if (maker && KOF_is_confined_name(leaf) && (sub.empty() || sub[0] != '/')) {
    // The bundle path uses only the leaf: a relative folder that was asked for does not appear in
    // it. When no bundle path is found, control falls through to the configuration folder.
    ZQ_Ref<KOT_Bundle_Loader> bundle((new KOT_Bundle_Loader)->KOT_init_for_class(maker->get_KOF_class()));
    const std::string bundle_path = bundle.get() ? KOF_text(bundle->get_KOT_bundle_path()) : std::string();
    if (!bundle_path.empty())
      return std::filesystem::path(bundle_path + "/Resources/" + DRU_TEMPLATES_SUBFOLDER + "/" + leaf)
          .lexically_normal()
          .string();
  }
  // Otherwise the configuration folder's: the folder asked for, or its
  // templates folder (named even where the folder does not exist).
  const std::string configuration = maker ? KOF_text(maker->get_DRU_configuration_folder()) : std::string();
  if (configuration.empty() || leaf[0] == '/' || (!sub.empty() && sub[0] == '/')) return std::string();
  // The segments are tested before lexically_normal, which would fold ".." away and hide it. A
  // folder of "a/../../b" is refused here, while a name such as "a..b" passes because only a whole
  // segment counts.
  for (const std::string &part : {sub, leaf})
    for (const auto &segment : std::filesystem::path(part))
      if (segment == "..") return std::string();
  // With no folder given, the configuration folder "/conf" and the leaf "sales.txt" give "/conf/",
  // the templates subfolder, then "/sales.txt". The normalising is purely textual, so it also
  // works for a file that does not exist.
  return std::filesystem::path(configuration + "/" + (sub.empty() ? std::string(DRU_TEMPLATES_SUBFOLDER) : sub) + "/" +
                               leaf)
      .lexically_normal()
      .string();
}

// Unpacks four bytes, lowest first, into components from 0 to 1. In RGBA order, 0xFFFF0000 has the
// bytes 0, 0, 255, 255 and becomes 0, 0, 1, 1: opaque blue, not red.
KOT_Component_Record DRU_color_record_from_packed(uint32_t packed) {
  auto component = [&](int shift) { return std::clamp(double((packed >> shift) & 0xFFu) / 255.0, 0.0, 1.0); };
  return KOT_Component_Record{0, component(0), component(8), component(16), component(24), 0, 0xFFFFFFFFu};
}

// Cleared means black with full alpha here, not transparent: the fourth component is 1.
KOT_Component_Record DRU_cleared_color_record() { return KOT_Component_Record{0, 0, 0, 0, 1.0, 0, 0xFFFFFFFFu}; }

// ---- DRU_Key_Parser ----------------------------------------------------------

ZQ_DEFINE_CLASS(DRU_Key_Parser, ZQ_Root, {}, {})

DRU_Key_Parser *DRU_Key_Parser::KOF_init() {
  ZQ_Root::KOF_init();
  scratch = (new KOF_String)->KOF_init();
  return this;
}

// Only the scratch string is owned. The image maker and key reader are stored without being
// retained, so they must outlive the parser's use of them.
DRU_Key_Parser::~DRU_Key_Parser() { ZQ_RELEASE(scratch); }

DRU_Key_Parser *DRU_Key_Parser::init_DRU_with_image_maker(DRU_Image_Maker *maker) {
  image_maker = maker;
  // Without a maker there is no reader, and a null key_reader is what the parsers test before they
  // touch any key.
  key_reader = maker ? maker->get_DRU_key_reader() : nullptr;
  return this;
}

// These three do nothing by default, so a caller can run the same steps over any parser and
// subclasses override only what concerns them.
void DRU_Key_Parser::DRU_parse_keys() {}
void DRU_Key_Parser::DRU_apply_grid_to(ZQ_Root *) {}
void DRU_Key_Parser::DRU_end_request() {}

// Joins prefix and number, so "data_" and 7 give the key "data_7". It uses key_reader without a
// test; callers must have checked it. Sixteen characters hold the ten digits of the largest 32-bit
// number and its terminator.
KOF_String *DRU_Key_Parser::numbered_key(const char *prefix, uint32_t number) {
  char digits[16];
  QC_pretty_format_unsigned(digits, number);
  std::string name = std::string(prefix) + digits;
  return key_reader->DRU_key_for_characters_length(name.data(), uint32_t(name.size()));
}

// ---- Chart values that do not parse -----------------------------------------

namespace {

bool value_separator(char c) { return is_blank(c) || c == ','; }

// The number reader has to consume the whole token: "12px" is refused because the reading stops
// after two of its four characters. The size test keeps the cast to 32 bits exact.
bool whole_number(std::string_view token) {
  double value = 0;
  return !token.empty() && token.size() <= UINT32_MAX &&
         KOF_double_from_text(token.data(), uint32_t(token.size()), &value) == token.size();
}

// The longest part of a refused value the page shows.
constexpr size_t k_refused_value_shown = 40;

}  // namespace

// Returns a copy of the first token that is not a number, so the result outlives `text`. "1, 2
// x3,y" gives "x3". An empty result means nothing was refused, which includes text that is empty
// or holds separators only.
std::string DRU_first_value_not_a_number(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && value_separator(text[at])) ++at;
    const size_t start = at;
    while (at < text.size() && !value_separator(text[at])) ++at;
    const std::string_view token = text.substr(start, at - start);
    if (!token.empty() && !whole_number(token)) return std::string(token);
  }
  return {};
}

// True only when the text is exactly one token and that token is not a number. "Jan" gives true;
// "Jan Feb", "5" and empty text give false.
bool DRU_x_text_numbers_the_points(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && value_separator(text[at])) ++at;
  size_t end = at;
  while (end < text.size() && !value_separator(text[end])) ++end;
  // Trailing separators are allowed, but anything else after the first token means a second one.
  for (size_t rest = end; rest < text.size(); ++rest)
    if (!value_separator(text[rest])) return false;
  return end > at && !whole_number(text.substr(at, end - at));
}

// Puts the refused value on the error page and marks the request as a bad one. The status is set
// even when there is no error page to write on.
void DRU_refuse_chart_value(DRU_Image_Maker *maker, std::string_view value) {
  if (!maker) return;
  std::string shown(value.substr(0, k_refused_value_shown));
  // The ellipsis is added only when something was cut, so a value of exactly 40 bytes is shown
  // whole.
  if (value.size() > k_refused_value_shown) shown += "\u2026";
  const std::string text = "The chart value \"" + shown + "\" is not a number.";
  DRU_Error_Report_Page *page = maker->get_DRU_error_page();
  if (page) {
    ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(text.c_str()));
    page->DRU_report_error_length_level(wide->characters, wide->length, DRU_REPORT_ERROR);
  }
  maker->set_DRU_failure_status(NEV_STATUS_BAD_REQUEST);
}

// ---- DRU_Data_Parser ---------------------------------------------------------

ZQ_DEFINE_CLASS(DRU_Data_Parser, DRU_Key_Parser, {}, {})

DRU_Data_Parser *DRU_Data_Parser::KOF_init() {
  DRU_Key_Parser::KOF_init();
  data_subdirectory = (new KOF_String)->KOF_init_with_capacity(128);
  data_keys = new_key_list();
  label_keys = new_key_list();
  legend_keys = new_key_list();
  // The current series list is a borrowed pointer to one of the parser's own lists, which is why
  // the destructor does not release it separately. The prefix beside it is a plain pointer, so it
  // must refer to text that lasts, such as a literal.
  current_series_keys = data_keys;
  current_series_prefix = "data_";
  return this;
}

DRU_Data_Parser::~DRU_Data_Parser() {
  ZQ_RELEASE(refused_value);
  ZQ_RELEASE(data_subdirectory);
  ZQ_RELEASE(data_keys);
  ZQ_RELEASE(label_keys);
  ZQ_RELEASE(legend_keys);
  ZQ_RELEASE(url_fetcher);
}

void DRU_Data_Parser::set_DRU_url_fetcher(NEV_URL_Fetcher *fetcher) {
  // The new fetcher is retained before the old one is released: if both are the same object, the
  // other order could free it in between. Passing null removes the fetcher.
  if (fetcher) fetcher->KOF_retain();
  ZQ_RELEASE(url_fetcher);
  url_fetcher = fetcher;
}

DRU_Data_Parser *DRU_Data_Parser::init_DRU_with_image_maker(DRU_Image_Maker *maker) {
  DRU_Key_Parser::init_DRU_with_image_maker(maker);
  if (!key_reader) return this;
  format_type_key = key_named(key_reader, "data_format_type");
  reference_type_key = key_named(key_reader, "data_reference_type");
  subdirectory_key = key_named(key_reader, "data_subdirectory");
  values_key = key_named(key_reader, "data_values");
  // Number n is stored at index n - 1, and collect_numbered_texts depends on that. Only the first
  // keys are made here; higher numbers are added when a request first reaches them.
  for (uint32_t n = 1; n <= DRU_INTERNED_NUMBERED_KEYS; ++n) {
    KOF_object_array_append(data_keys, numbered_key("data_", n));
    KOF_object_array_append(label_keys, numbered_key("label_", n));
    KOF_object_array_append(legend_keys, numbered_key("legend_", n));
  }
  key_reader->DRU_finish_keys();
  return this;
}

// Resets the per-request state before reading, so a key missing from this request cannot inherit
// the value of the one before. It has to run before any data is collected, because the reference
// type, format type and folder are used there.
void DRU_Data_Parser::DRU_parse_keys() {
  ZQ_RELEASE(refused_value);
  if (!key_reader) return;
  data_reference_type = 0;
  key_reader->DRU_read_unsigned_for_key(&data_reference_type, reference_type_key);
  data_format_type = 0;
  key_reader->DRU_read_unsigned_for_key(&data_format_type, format_type_key);
  KOF_String *folder = key_reader->DRU_value_for_key(subdirectory_key);
  // The folder name is copied into a string the parser owns, and emptied when the key is absent or
  // blank.
  if (folder && folder->length) data_subdirectory->KOF_copy_characters_length(folder->characters, folder->length);
  else data_subdirectory->set_KOF_length(0);
}

void DRU_Data_Parser::DRU_end_request() {
  ZQ_RELEASE(refused_value);
  DRU_Key_Parser::DRU_end_request();
}

// Remembers the first inline value that is not a number, for the whole request; later ones are
// ignored. It must see the text before the reference is resolved, and it skips file and URL
// references, whose text is a name and not data.
void DRU_Data_Parser::note_refused_value_in(KOF_String *text) {
  if (refused_value || !text || data_reference_type != DRU_DATA_INLINE) return;
  const std::string bad = DRU_first_value_not_a_number(text->KOF_string_view());
  if (!bad.empty()) refused_value = KOF_new_string(bad);
}

// Replaces the text in place with what it refers to. Callers therefore pass their own copy, never
// the string held by the key reader, and must not resolve the same text twice, or file contents
// would be taken for a file name. Any type other than file or URL leaves the text as it is.
void DRU_Data_Parser::DRU_resolve_data_reference_type(KOF_String *text, uint32_t type) {
  if (!text) return;
  if (type == DRU_DATA_FILE) {
    if (!image_maker) return;
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    image_maker->DRU_locate_file_folder_name_extension(file.get(), data_subdirectory, text, nullptr);
    if (!file->get_KOF_exists()) {
      // A name refused by the confinement leaves the path empty: the line
      // then shows no path at all, never one outside the folder.
      KOF_console_printf("Data file with full path: %s does not exist.\n",
                         KOF_log_escaped(DRU_missing_file_path(image_maker, data_subdirectory, text, nullptr)).c_str());
      return;
    }
    text->set_KOF_length(0);
    file->KOF_read_contents_into_string(text);
  } else if (type == DRU_DATA_URL) {
    // The address is copied out first because the text is cleared before the fetch. With no
    // fetcher, a failed fetch or an empty reply, the text stays empty and the address is not
    // parsed as chart data.
    ZQ_Ref<KOF_String> url(text->KOF_copy());
    text->set_KOF_length(0);
    // Only a parser given a fetcher (in-process chart code) reads URLs.
    if (!url_fetcher) return;
    ZQ_Ref<KOF_String> contents((new KOF_String)->KOF_init());
    if (url_fetcher->NEV_fetch_url_into(url.get(), contents.get()) && contents->length)
      text->KOF_copy_characters_length(contents->characters, contents->length);
  }
}

// Appends one entry per number, with null for a gap, so positions follow the key numbers. A
// missing number ends the search only from DRU_NUMBERED_STOP_INDEX on; below it, later numbers are
// still tried. The result is the highest number found, or 0.
uint32_t DRU_Data_Parser::collect_numbered_texts(KOF_Object_Array *keys, const char *prefix, uint32_t highest,
                                                 KOF_Object_Array *output) {
  if (!key_reader || !output) return 0;
  uint32_t start = output->length;
  uint32_t last = 0;
  for (uint32_t n = 1; n <= highest; ++n) {
    KOF_String *key = nullptr;
    if (n <= keys->length) {
      key = static_cast<KOF_String *>(keys->elements[n - 1]);
    } else {
      key = numbered_key(prefix, n);
      // The key joins the list at index n - 1 and is reused by later requests. The list has no
      // holes because n grows by one, so the list and the prefix must always belong together.
      KOF_object_array_append(keys, key);
    }
    KOF_String *value = key_reader->DRU_value_for_key(key);
    if (value) {
      // Each value is copied because resolving a reference later overwrites the string.
      ZQ_Ref<KOF_String> copy(KOF_new_string(value->KOF_string_view()));
      KOF_object_array_append(output, copy.get());
      last = n;
    } else {
      KOF_object_array_append(output, nullptr);
      if (n >= DRU_NUMBERED_STOP_INDEX) break;
    }
  }
  // Drops the nulls after the last value found but keeps what was in output beforehand. If data_1
  // and data_3 exist and the stop index is above 2, the added entries are text, null, text, and
  // the result is 3.
  output->KOF_truncate_to_length(start + last);
  return last;
}

void DRU_Data_Parser::DRU_collect_legends_into(KOF_Object_Array *texts) {
  has_legends = collect_numbered_texts(legend_keys, "legend_", DRU_TEXT_HIGHEST_INDEX, texts) != 0;
}

void DRU_Data_Parser::DRU_collect_labels_into(KOF_Object_Array *texts) {
  has_labels = collect_numbered_texts(label_keys, "label_", DRU_TEXT_HIGHEST_INDEX, texts) != 0;
}

// Collects the numbered texts of the current family, checks and resolves each, then lets the
// subclass turn them into series. Gaps arrive as null; both calls in the loop accept null, so a
// gap keeps its place.
void DRU_Data_Parser::DRU_collect_series_into(KOF_Object_Array *output) {
  ZQ_Ref<KOF_Object_Array> texts((new KOF_Object_Array)->KOF_init());
  collect_numbered_texts(current_series_keys, current_series_prefix, DRU_SERIES_HIGHEST_INDEX, texts.get());
  for (uint32_t i = 0; i < texts->length; ++i) {
    note_refused_value_in(static_cast<KOF_String *>(texts->elements[i]));
    DRU_resolve_data_reference_type(static_cast<KOF_String *>(texts->elements[i]), data_reference_type);
  }
  DRU_append_series_into_from_texts(output, texts.get());
}

// Both are hooks with no effect here; a subclass supplies the reading of its own series type.
void DRU_Data_Parser::DRU_append_series_into_from_texts(KOF_Object_Array *, KOF_Object_Array *) {}
void DRU_Data_Parser::DRU_parse_series_text_into(KOF_String *, KOF_Object_Array *) {}

// Selects the family that the next DRU_collect_series_into reads. List and prefix change together,
// since missing keys are made from the prefix and stored in that list.
void DRU_Data_Parser::use_series_keys(KOF_Object_Array *keys, const char *prefix) {
  current_series_keys = keys;
  current_series_prefix = prefix;
}

// Returns a new string that the caller must release, or null when the request has no values key.
// The check comes before the resolving, while the text is still what the request sent.
KOF_String *DRU_Data_Parser::resolved_values_text() {
  if (!key_reader) return nullptr;
  KOF_String *value = key_reader->DRU_value_for_key(values_key);
  if (!value) return nullptr;
  KOF_String *text = KOF_new_string(value->KOF_string_view());
  note_refused_value_in(text);
  DRU_resolve_data_reference_type(text, data_reference_type);
  return text;
}

// ---- DRU_Two_Axis_Data_Parser ------------------------------------------------

ZQ_DEFINE_CLASS(DRU_Two_Axis_Data_Parser, DRU_Data_Parser, {}, {})

DRU_Two_Axis_Data_Parser *DRU_Two_Axis_Data_Parser::KOF_init() {
  DRU_Data_Parser::KOF_init();
  y1_keys = new_key_list();
  y2_keys = new_key_list();
  return this;
}

DRU_Two_Axis_Data_Parser::~DRU_Two_Axis_Data_Parser() {
  ZQ_RELEASE(y1_keys);
  ZQ_RELEASE(y2_keys);
}

DRU_Two_Axis_Data_Parser *DRU_Two_Axis_Data_Parser::init_DRU_with_image_maker(DRU_Image_Maker *maker) {
  DRU_Data_Parser::init_DRU_with_image_maker(maker);
  if (!key_reader) return this;
  y1_values_key = key_named(key_reader, "y1_data_values");
  y2_values_key = key_named(key_reader, "y2_data_values");
  for (uint32_t n = 1; n <= DRU_INTERNED_NUMBERED_KEYS; ++n) {
    KOF_object_array_append(y1_keys, numbered_key("y1_data_", n));
    KOF_object_array_append(y2_keys, numbered_key("y2_data_", n));
  }
  key_reader->DRU_finish_keys();
  return this;
}

// The only step a two-axis subclass must supply: turn the text of one curve into points.
void DRU_Two_Axis_Data_Parser::DRU_read_points_from_text(KOG_Point_Array *, KOF_String *) {}

void DRU_Two_Axis_Data_Parser::DRU_append_series_into_from_texts(KOF_Object_Array *output, KOF_Object_Array *texts) {
  if (!output || !texts) return;
  for (uint32_t i = 0; i < texts->length; ++i) {
    auto *text = static_cast<KOF_String *>(texts->elements[i]);
    ZQ_Ref<KOG_Point_Array> points((new KOG_Point_Array)->KOF_init());
    if (text && text->length) DRU_read_points_from_text(points.get(), text);
    // A null or empty text still adds an empty point array, so curve n keeps its index and matches
    // legends collected by number.
    KOF_object_array_append(output, points.get());
  }
}

// Reads one curve per line. It resolves the reference itself, so callers pass unresolved text.
// When a limit is exceeded it stops, and the curves already appended stay in output.
void DRU_Two_Axis_Data_Parser::DRU_parse_series_text_into(KOF_String *text, KOF_Object_Array *output) {
  if (!text || !output) return;
  DRU_resolve_data_reference_type(text, data_reference_type);
  // The view is taken only after the resolving, which can replace the string's characters.
  std::string_view all = text->KOF_string_view();
  size_t at = 0;
  uint32_t curves = 0;
  ZQ_Ref<KOF_String> line((new KOF_String)->KOF_init());
  while (at < all.size()) {
    if (++curves >= DRU_LINE_FORMAT_MAXIMUM_CURVES + 1) {
      KOF_console_printf("Maximum number of curves ,%u, exceeded.\n", DRU_LINE_FORMAT_MAXIMUM_CURVES);
      return;
    }
    size_t end = all.find('\n', at);
    if (end == std::string_view::npos) end = all.size();
    // Whitespace that ends a run of non-blank characters, the line's
    // newline included: twice the number of points at most.
    uint32_t separators = 0;
    for (size_t i = at; i < end; ++i) {
      if (!is_blank(all[i]) && (i + 1 >= all.size() || is_blank(all[i + 1]))) ++separators;
    }
    if (separators > DRU_LINE_FORMAT_MAXIMUM_VALUES) {
      KOF_console_printf("Maximum number of values ,%u, exceeded.\n", DRU_LINE_FORMAT_MAXIMUM_VALUES);
      return;
    }
    // For the line "1 2 3 4" the count is 4, which reserves room for 2 points. A single value
    // would give 0, so at least one place is reserved.
    ZQ_Ref<KOG_Point_Array> points((new KOG_Point_Array)->KOF_init_with_capacity(std::max(1u, separators / 2)));
    line->KOF_copy_characters_length(all.data() + at, uint32_t(end - at));
    if (line->length) DRU_read_points_from_text(points.get(), line.get());
    KOF_object_array_append(output, points.get());
    // Steps over the newline. An empty line in the middle adds an empty curve, while a newline at
    // the very end adds none, because the loop stops there.
    at = end + 1;
  }
}

// Reads a curve count, then for each curve a point count followed by that many x and y pairs. "2 2
// 0 1 1 3 1 5 6" holds the curves 0 1 1 3 and 5 6. The text must already be resolved, unlike in
// DRU_parse_series_text_into. The loop runs until the text ends; the leading count does not end
// it.
void DRU_Two_Axis_Data_Parser::DRU_parse_counted_series_text_into(KOF_String *text, KOF_Object_Array *output) {
  if (!text || !output) return;
  std::string_view all = text->KOF_string_view();
  size_t at = 0;
  uint32_t count = token_unsigned(next_token(all, &at));
  if (count >= DRU_COUNTED_FORMAT_MAXIMUM) {
    KOF_console_printf("Maximum number of curves ,%u, exceeded.\n", count);
    return;
  }
  // The count only reserves room; no more than the text can hold.
  output->KOF_ensure_capacity_for_more(std::min<uint32_t>(count, uint32_t((all.size() - at) / 2 + 1)));
  uint32_t appended = 0;
  ZQ_Ref<KOF_String> pairs((new KOF_String)->KOF_init());
  while (true) {
    std::string_view token = next_token(all, &at);
    if (token.empty()) return;
    uint32_t points_count = token_unsigned(token);
    if (points_count >= DRU_COUNTED_FORMAT_MAXIMUM) {
      KOF_console_printf("Maximum number of points ,%u, exceeded.\n", points_count);
      return;
    }
    if (points_count == 0) continue;
    size_t first = std::string_view::npos;
    size_t last = at;
    // Two values per point, multiplied in 64 bits so the product cannot wrap.
    for (uint64_t i = 0; i < 2ull * points_count; ++i) {
      std::string_view value = next_token(all, &at);
      // Text that ends inside a curve drops that curve, while the complete ones before it stay in
      // output.
      if (value.empty()) {
        KOF_console_printf("Premature termination of parsing at index %u.\n", appended);
        return;
      }
      if (first == std::string_view::npos) first = size_t(value.data() - all.data());
      last = at;
    }
    // Copies the span from the first value to the end of the last, with the white space between
    // them. In the example above the first curve covers offsets 4 to 11, the 7 characters "0 1 1
    // 3".
    pairs->KOF_copy_characters_length(all.data() + first, uint32_t(last - first));
    ZQ_Ref<KOG_Point_Array> points((new KOG_Point_Array)->KOF_init_with_capacity(points_count));
    DRU_read_points_from_text(points.get(), pairs.get());
    KOF_object_array_append(output, points.get());
    ++appended;
  }
}

// The values key wins over the numbered keys, which are read only when it is absent. Callers
// select the numbered family first, because the fallback uses the current one.
void DRU_Two_Axis_Data_Parser::parse_values_or_series(KOF_String *values_key_for_axis, KOF_Object_Array *output) {
  if (!key_reader) return;
  KOF_String *value = key_reader->DRU_value_for_key(values_key_for_axis);
  if (value) {
    ZQ_Ref<KOF_String> text(KOF_new_string(value->KOF_string_view()));
    note_refused_value_in(text.get());
    if (data_format_type == 1) {
      // The counted reader does not resolve references, so it is done here; the line reader in the
      // other branch does it itself. Doing both would resolve the text twice.
      DRU_resolve_data_reference_type(text.get(), data_reference_type);
      DRU_parse_counted_series_text_into(text.get(), output);
    } else {
      DRU_parse_series_text_into(text.get(), output);
    }
    return;
  }
  DRU_collect_series_into(output);
}

void DRU_Two_Axis_Data_Parser::DRU_parse_data_into(KOF_Object_Array *output) {
  // Selected anew on each call, because an earlier axis call may have left the y1 or y2 family
  // current.
  use_series_keys(data_keys, "data_");
  parse_values_or_series(values_key, output);
}

void DRU_Two_Axis_Data_Parser::DRU_parse_axis_data_into_axis(KOF_Object_Array *output, uint32_t axis) {
  if (axis == 0) {
    use_series_keys(y1_keys, "y1_data_");
    parse_values_or_series(y1_values_key, output);
  } else if (axis == 1) {
    use_series_keys(y2_keys, "y2_data_");
    parse_values_or_series(y2_values_key, output);
  } else {
    DRU_collect_series_into(output);
  }
}

// Two-axis parser whose curves are read by the engine's function text reader; splitting into
// curves and resolving references are inherited.
ZQ_DEFINE_CLASS(DRU_Function_Data_Parser, DRU_Two_Axis_Data_Parser, {}, {})

DRU_Function_Data_Parser *DRU_Function_Data_Parser::KOF_init() {
  DRU_Two_Axis_Data_Parser::KOF_init();
  point_coder_class = HK_Function_Data_Text::KOF_class_record();
  return this;
}

void DRU_Function_Data_Parser::DRU_read_points_from_text(KOG_Point_Array *points, KOF_String *text) {
  HK_Function_Data_Text::HK_parse_point_text_into_mode(text, points, DRU_PARSE_MODE_PLAIN);
}

// Differs from the function parser only in the engine reader that turns a curve's text into
// points.
ZQ_DEFINE_CLASS(DRU_Scatter_Data_Parser, DRU_Two_Axis_Data_Parser, {}, {})

DRU_Scatter_Data_Parser *DRU_Scatter_Data_Parser::KOF_init() {
  DRU_Two_Axis_Data_Parser::KOF_init();
  point_coder_class = HK_Scatter_Data_Text::KOF_class_record();
  return this;
}

void DRU_Scatter_Data_Parser::DRU_read_points_from_text(KOG_Point_Array *points, KOF_String *text) {
  HK_Scatter_Data_Text::HK_parse_point_text_into_mode(text, points, DRU_PARSE_MODE_PLAIN);
}

// ---- The parsers of the engine coders bound by name --------------------------

ZQ_DEFINE_CLASS(DRU_Bar_Chart_Data_Parser, DRU_Data_Parser, {}, {})

void DRU_Bar_Chart_Data_Parser::DRU_append_series_into_from_texts(KOF_Object_Array *output, KOF_Object_Array *texts) {
  if (!output || !texts) return;
  // The engine's value reader (the bar listing reads its values the same
  // way): numbers between white space, up to the first that is none.
  for (uint32_t i = 0; i < texts->length; ++i) {
    ZQ_Ref<KOF_Double_Array> values((new KOF_Double_Array)->KOF_init());
    auto *text = static_cast<KOF_String *>(texts->elements[i]);
    // Null or empty text, or an absent coder class, leaves the array empty, and it is still
    // appended so that the series keep their order.
    if (text && text->length) send_coder("HK_Bar_Chart_Listing", "HK_parse_number_list:into:mode:", text, values.get());
    KOF_object_array_append(output, values.get());
  }
}

// The whole text becomes one series: newlines count as white space between numbers and do not
// start a new series as they do for two-axis data.
void DRU_Bar_Chart_Data_Parser::DRU_parse_series_text_into(KOF_String *text, KOF_Object_Array *output) {
  if (!text || !output) return;
  DRU_resolve_data_reference_type(text, data_reference_type);
  ZQ_Ref<KOF_Object_Array> texts((new KOF_Object_Array)->KOF_init());
  KOF_object_array_append(texts.get(), text);
  DRU_append_series_into_from_texts(output, texts.get());
}

void DRU_Bar_Chart_Data_Parser::DRU_parse_data_into(KOF_Object_Array *output) {
  if (!key_reader) return;
  KOF_String *value = key_reader->DRU_value_for_key(values_key);
  // As with two-axis data, the values key comes first and the numbered keys are read only without
  // it. The format type is not consulted here.
  if (value) {
    ZQ_Ref<KOF_String> text(KOF_new_string(value->KOF_string_view()));
    note_refused_value_in(text.get());
    DRU_parse_series_text_into(text.get(), output);
    return;
  }
  use_series_keys(data_keys, "data_");
  DRU_collect_series_into(output);
}

ZQ_DEFINE_CLASS(DRU_Pie_Chart_Data_Parser, DRU_Data_Parser, {}, {})

void DRU_Pie_Chart_Data_Parser::DRU_parse_pie_data_into(KOF_Double_Array *values) {
  // The reference takes over the new string and releases it at the end. When the request has no
  // values key, the caller's array is left untouched.
  ZQ_Ref<KOF_String> text(resolved_values_text());
  if (text) DRU_parse_pie_text_into(text.get(), values);
}

void DRU_Pie_Chart_Data_Parser::DRU_parse_pie_text_into(KOF_String *text, KOF_Double_Array *values) {
  if (!text || !values) return;
  if (!send_coder("HK_Pie_Chart_Listing", "HK_parse_number_list:into:mode:", text, values))
    report_absent_coder(&coder_reported, this, "DRU_parse_pie_text:into:", "HK_Pie_Chart_Listing");
}

ZQ_DEFINE_CLASS(DRU_Point_Map_Data_Parser, DRU_Data_Parser, {}, {})

void DRU_Point_Map_Data_Parser::DRU_parse_point_map_data_into(ZQ_Root *data) {
  // Same path as the pie data: the checked and resolved values text goes to a coder found by name,
  // which fills the caller's object.
  ZQ_Ref<KOF_String> text(resolved_values_text());
  if (text) DRU_parse_point_map_text_into(text.get(), data);
}

void DRU_Point_Map_Data_Parser::DRU_parse_point_map_text_into(KOF_String *text, ZQ_Root *data) {
  if (!text || !data) return;
  if (!send_coder("HK_Point_Map_Data_Text", "HK_parse_point_map_text:into:mode:", text, data))
    report_absent_coder(&coder_reported, this, "DRU_parse_point_map_text:into:", "HK_Point_Map_Data_Text");
}

ZQ_DEFINE_CLASS(DRU_Scatter3D_Data_Parser, DRU_Data_Parser, {}, {})

void DRU_Scatter3D_Data_Parser::DRU_parse_scatter3d_data_into(ZQ_Root *data) {
  ZQ_Ref<KOF_String> text(resolved_values_text());
  if (text) DRU_parse_scatter3d_text_into(text.get(), data);
}

void DRU_Scatter3D_Data_Parser::DRU_parse_scatter3d_text_into(KOF_String *text, ZQ_Root *data) {
  if (!text || !data) return;
  // The selector's mode argument is filled in by send_coder, so only the text and the target are
  // passed here.
  if (!send_coder("RP_Scatter3D_Data", "RP_parse_scatter3d_text:into:mode:", text, data))
    report_absent_coder(&coder_reported, this, "DRU_parse_scatter3d_text:into:", "RP_Scatter3D_Data");
}

// ---- DRU_Color_Map_Parser ----------------------------------------------------

ZQ_DEFINE_CLASS(DRU_Color_Map_Parser, DRU_Key_Parser, {}, {})

namespace {
// The order matters: keys and found share these indexes, with the four numbers at 0 to 3 and the
// four colours at 4 to 7. The pointer arrays in DRU_parse_keys follow the same order.
const char *const color_map_key_names[8] = {"color_map_1_type",   "color_map_2_type",   "color_map_1_length",
                                            "color_map_2_length", "color_map_rgb_11",   "color_map_rgb_12",
                                            "color_map_rgb_21",   "color_map_rgb_22"};
}  // namespace

DRU_Color_Map_Parser *DRU_Color_Map_Parser::init_DRU_with_image_maker(DRU_Image_Maker *maker) {
  DRU_Key_Parser::init_DRU_with_image_maker(maker);
  if (!key_reader) return this;
  for (int i = 0; i < 8; ++i) keys[i] = key_named(key_reader, color_map_key_names[i]);
  key_reader->DRU_finish_keys();
  return this;
}

// Gives every field a default and records in found which keys the request really had. Both types
// default to 1 and both lengths to 128.
void DRU_Color_Map_Parser::DRU_parse_keys() {
  if (!key_reader) return;
  uint32_t *numbers[4] = {&map_1_type, &map_2_type, &map_1_length, &map_2_length};
  const uint32_t number_defaults[4] = {1, 1, 128, 128};
  for (int i = 0; i < 4; ++i) {
    *numbers[i] = number_defaults[i];
    found[i] = key_reader->DRU_read_unsigned_for_key(numbers[i], keys[i]);
  }
  KOT_Component_Record *colors[4] = {&color_11, &color_12, &color_21, &color_22};
  // Packed with the lowest byte first, these run the first map from blue to white and the second
  // from white to red.
  const uint32_t color_defaults[4] = {0xFFFF0000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF0000FFu};
  for (int i = 0; i < 4; ++i) {
    uint32_t packed = color_defaults[i];
    // The default is unpacked into bytes before the read, so bytes left unwritten pack back into
    // the same colour.
    uint8_t rgba[4] = {uint8_t(packed), uint8_t(packed >> 8), uint8_t(packed >> 16), uint8_t(packed >> 24)};
    found[4 + i] = key_reader->DRU_read_color_bytes_for_key(rgba, keys[4 + i]);
    packed = uint32_t(rgba[0]) | uint32_t(rgba[1]) << 8 | uint32_t(rgba[2]) << 16 | uint32_t(rgba[3]) << 24;
    *colors[i] = DRU_color_record_from_packed(packed);
  }
  has_all_color_map_keys = std::all_of(found, found + 8, [](uint8_t flag) { return flag != 0; });
}

// Applies only what the last DRU_parse_keys found, so the gradient keeps its own settings for
// absent keys instead of receiving the defaults. A target that is not a fill gradient is ignored.
void DRU_Color_Map_Parser::DRU_apply_color_maps_to(ZQ_Root *target) {
  if (!target || !target->KOF_is_kind_of_class(HK_Fill_Gradient::KOF_class_record())) return;
  auto *gradient = static_cast<HK_Fill_Gradient *>(target);
  if (found[0]) gradient->set_HK_first_kind(map_1_type);
  if (found[1]) gradient->set_HK_second_kind(map_2_type);
  if (found[2]) gradient->set_HK_first_count(map_1_length);
  if (found[3]) gradient->set_HK_second_count(map_2_length);
  if (found[4]) gradient->set_HK_first_start_color(color_11);
  if (found[5]) gradient->set_HK_first_end_color(color_12);
  if (found[6]) gradient->set_HK_second_start_color(color_21);
  if (found[7]) gradient->set_HK_second_end_color(color_22);
}

// ---- DRU_Grid_Parser and DRU_Grid3D_Parser -----------------------------------

namespace {

// Each axis is a run of length, minimum, maximum, the order read_axis expects; the y keys
// therefore start at index 3.
const char *const grid_key_names[6] = {"grid_x_length",  "grid_x_minimum", "grid_x_maximum",
                                       "grid_y_length",  "grid_y_minimum", "grid_y_maximum"};
const char *const grid_z_key_names[3] = {"grid_z_length", "grid_z_minimum", "grid_z_maximum"};

// One length and its range: length := default, minimum := 0, maximum :=
// the default length, each then read.
void read_axis(DRU_Request_Key_Reader *reader, KOF_String *const *axis_keys, uint32_t default_length,
               uint32_t *length, double *minimum, double *maximum) {
  *length = default_length;
  reader->DRU_read_unsigned_for_key(length, axis_keys[0]);
  *minimum = 0.0;
  reader->DRU_read_double_for_key(minimum, axis_keys[1]);
  *maximum = double(default_length);
  // The default maximum comes from the default length, not from the length just read. If the
  // default were 20 and a request gave only a length of 50, the range would stay 0 to 20.
  reader->DRU_read_double_for_key(maximum, axis_keys[2]);
}

// Sends a map setter by name when the target answers it.
template <class T>
void send_setter(ZQ_Root *target, const char *selector_name, T value) {
  ZQ_Selector selector = KOF_selector_from_name(selector_name);
  // A target without this setter is passed over silently, so the same parser can serve targets
  // that take only some of the settings. The target itself must not be null.
  if (!target->KOF_responds_to_selector(selector)) return;
  void *args[] = {&value};
  // A zero-terminated signature built from T: no result and one argument. The type of the field
  // passed in must therefore match the setter's parameter, unsigned for lengths and double for
  // limits.
  const char types[] = {'v', zq_type_code<T>(), 0};
  target->KOF_perform_selector_with_arguments(selector, types, args, nullptr);
}

}  // namespace

ZQ_DEFINE_CLASS(DRU_Grid_Parser, DRU_Key_Parser, {}, {})

DRU_Grid_Parser *DRU_Grid_Parser::init_DRU_with_image_maker(DRU_Image_Maker *maker) {
  DRU_Key_Parser::init_DRU_with_image_maker(maker);
  if (!key_reader) return this;
  for (int i = 0; i < 6; ++i) grid_keys[i] = key_named(key_reader, grid_key_names[i]);
  key_reader->DRU_finish_keys();
  return this;
}

void DRU_Grid_Parser::DRU_parse_keys() {
  if (!key_reader) return;
  read_axis(key_reader, grid_keys, default_grid_length, &x_length, &x_minimum, &x_maximum);
  read_axis(key_reader, grid_keys + 3, default_grid_length, &y_length, &y_minimum, &y_maximum);
}

// Sends the fields as they stand after DRU_parse_keys, defaults included, so unlike the colour
// maps a target also receives values the request did not mention.
void DRU_Grid_Parser::DRU_apply_grid_to(ZQ_Root *target) {
  if (!target) return;
  send_setter(target, "set_HK_map_x_length:", x_length);
  send_setter(target, "set_HK_map_x_minimum:", x_minimum);
  send_setter(target, "set_HK_map_x_maximum:", x_maximum);
  send_setter(target, "set_HK_map_y_length:", y_length);
  send_setter(target, "set_HK_map_y_minimum:", y_minimum);
  send_setter(target, "set_HK_map_y_maximum:", y_maximum);
}

ZQ_DEFINE_CLASS(DRU_Grid3D_Parser, DRU_Grid_Parser, {}, {})

DRU_Grid3D_Parser *DRU_Grid3D_Parser::init_DRU_with_image_maker(DRU_Image_Maker *maker) {
  DRU_Grid_Parser::init_DRU_with_image_maker(maker);
  if (!key_reader) return this;
  for (int i = 0; i < 3; ++i) z_keys[i] = key_named(key_reader, grid_z_key_names[i]);
  key_reader->DRU_finish_keys();
  return this;
}

void DRU_Grid3D_Parser::DRU_parse_keys() {
  // The base reads x and y and makes its own test for a missing reader; only the z axis is left to
  // do here.
  DRU_Grid_Parser::DRU_parse_keys();
  if (!key_reader) return;
  read_axis(key_reader, z_keys, default_grid_length, &z_length, &z_minimum, &z_maximum);
}

void DRU_Grid3D_Parser::DRU_apply_grid_to(ZQ_Root *target) {
  DRU_Grid_Parser::DRU_apply_grid_to(target);
  // The base call accepts a null target but send_setter does not, so the test is needed again
  // before the z values.
  if (!target) return;
  send_setter(target, "set_RP_map_z_length:", z_length);
  send_setter(target, "set_RP_map_z_minimum:", z_minimum);
  send_setter(target, "set_RP_map_z_maximum:", z_maximum);
}
