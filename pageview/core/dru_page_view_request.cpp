/*
 * Turns the input of one request into a chosen maker that has its size, output type and
 * expiration, or into the error maker with a bad-request status. DRU_parse_request drives this: it
 * clears the previous request's state, finds the maker by name, reads the size and output type in
 * the form the request uses, and only then creates and begins the maker and applies the pixel and
 * value budgets. The maker table and the instances in it outlive single requests and are reused,
 * while the per-request fields only borrow from the table and the parsed input. Refusals go
 * through reply_bad_request, which replaces whatever maker was chosen.
 */
#include "pageview/core/dru_page_view_request.h"

#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/files/kof_user_defaults.h"
#include "foundation/text/kof_log_text.h"
#include "foundation/tables/kof_object_registry.h"
#include "foundation/tables/kof_string_index.h"
#include "net/server/nev_http_response_header.h"
#include "net/server/nev_socket_server.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_image_maker.h"
#include "pageview/core/dru_maker_protocol.h"
#include "pageview/core/dru_request_key_reader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Numbers of the request (version, sizes, expiration, output type) are
// read from at most this many characters.
constexpr uint32_t k_request_number_limit = 16;
// Longest input text shown whole in the invalid-input line.
constexpr uint32_t k_request_shown_input = 256;
constexpr char k_request_maker_suffix[] = "_Image_Maker";
// The largest side a maker draws, as the budgets compare it.
constexpr double k_request_largest_side = double(int(DRU_MAXIMUM_IMAGE_SIDE));

// The view borrows the string's characters and must not outlive it; a nil string reads as empty
// text.
std::string_view request_text(KOF_String *text) {
  return text ? std::string_view(text->characters, text->length) : std::string_view();
}

// A decimal number as the request writes it: an optional sign, digits and,
// where `fraction` allows, a point and more digits; at least one digit and
// nothing else ("0x10", "1e3", "inf" and "12abc" are none).
bool request_is_decimal(const char *text, uint32_t length, bool fraction) {
  uint32_t at = 0, digits = 0;
  if (at < length && (text[at] == '+' || text[at] == '-')) ++at;
  for (; at < length && text[at] >= '0' && text[at] <= '9'; ++at) ++digits;
  if (fraction && at < length && text[at] == '.')
    for (++at; at < length && text[at] >= '0' && text[at] <= '9'; ++at) ++digits;
  // Digits on both sides of the point are counted together, so with `fraction` "5." and ".5" pass,
  // while "." and "-" fail for want of a digit.
  return digits > 0 && at == length;
}

// A size side: a decimal number of at most 16 characters, as a whole; NO
// for anything else, which leaves the values alone. The side is kept as
// the maker takes it (a float) and as it was written (a double, which the
// budgets judge: 16777217 is no float).
bool request_read_side(const char *text, uint32_t length, float *value, double *asked) {
  if (!text || length == 0 || length > k_request_number_limit || !request_is_decimal(text, length, true))
    return false;
  double number = 0;
  // The converter has to use up the whole text. With at most 16 characters the number stays below
  // 1e16, so narrowing it to a float can round it but not overflow.
  if (KOF_double_from_text(text, length, &number) != length || !std::isfinite(number)) return false;
  *value = float(number);
  *asked = number;
  return true;
}

// "<width>,<height>" into both forms of each side; YES when both parsed.
bool request_read_size(KOF_String *text, float *width, float *height, double *asked_width, double *asked_height) {
  if (!text) return false;
  const char *characters = text->characters;
  // The first comma splits the text: in "800,600" it stands at 3, so the width is the 3 characters
  // before it and the height the 7 - 3 - 1 = 3 after it. "1,2,3" fails because "2,3" is no decimal
  // number.
  const void *comma = text->length ? std::memchr(characters, ',', text->length) : nullptr;
  if (!comma) return false;
  uint32_t at = uint32_t(static_cast<const char *>(comma) - characters);
  if (at == 0 || at + 1 >= text->length) return false;
  // Both sides are read even when the first fails, so "800,x" writes 800 to the width and still
  // answers NO. Callers have to go by the answer, not by the values.
  bool first = request_read_side(characters, at, width, asked_width);
  bool second = request_read_side(characters + at + 1, text->length - at - 1, height, asked_height);
  return first && second;
}

// An integer from at most the first 16 characters; NO when none was used.
bool request_read_int(KOF_String *text, int32_t *value) {
  if (!text || text->length == 0) return false;
  int32_t number = 0;
  // On failure the value is left alone. DRU_parse_request relies on that for the version and the
  // expiration: it ignores the answer, and both keep the 0 that reset_state gave them.
  if (KOF_int_from_text(text->characters, std::min(text->length, k_request_number_limit), &number) == 0)
    return false;
  *value = number;
  return true;
}

// The output type: a decimal integer as a whole that fits its signed 32-bit
// field ("1e3", "0x10", "4x" and 4294967297 are none).
bool request_read_whole_int(KOF_String *text, int32_t *value) {
  if (!text || text->length == 0 || text->length > k_request_number_limit ||
      !request_is_decimal(text->characters, text->length, false))
    return false;
  // The sign is only noted here, since the loop below skips every character that is not a digit.
  // Summing in 64 bits lets the range test see the true number: 4294967297 is refused, where 32
  // bits would have wrapped it to 1.
  const bool negative = text->characters[0] == '-';
  int64_t number = 0;
  for (uint32_t at = 0; at < text->length; ++at) {
    const char c = text->characters[at];
    if (c >= '0' && c <= '9') number = number * 10 + (c - '0');  // 16 characters stay far below int64's end
  }
  if (negative) number = -number;
  if (number < INT32_MIN || number > INT32_MAX) return false;
  *value = int32_t(number);
  return true;
}

// The case labels come from the output type list, which also feeds
// DRU_content_type_code_for_output_type, so a new type is added in that list alone. Two entries
// with the same number would not compile.
bool request_output_type_is_accepted(int32_t type) {
  switch (type) {
#define DRU_OUTPUT_TYPE(name, number, content_type) case number:
#include "pageview/core/dru_output_types.def"
#undef DRU_OUTPUT_TYPE
    return true;
    default:
      return false;
  }
}


}  // namespace

// One entry of the maker table, in ascending byte order of the name.
struct DRU_Maker_Entry {
  std::string name;
  std::string class_name;
  // Bound by name when first needed (a class of a library loaded later).
  ZQ_Class *maker_class = nullptr;
  // Made by instance_at on first use and kept for later requests, until the name is registered
  // again with a class.
  ZQ_Root *instance = nullptr;  // owned
  // Decides which positional layout DRU_parse_request expects, and becomes the request's kind once
  // the maker is chosen.
  int32_t kind = DRU_KIND_IMAGE;
};

// Three parallel lists: slot i of each one describes the same maker, so an insertion has to go
// into all three at the same position.
struct DRU_Maker_Table {
  std::vector<DRU_Maker_Entry> entries;
  // The table's names as strings, kept beside the entries for callers.
  KOF_String_List *names = nullptr;
  KOF_String_List *class_names = nullptr;
};

ZQ_DEFINE_CLASS(DRU_Page_View_Request, NEV_Request_Input_String, {}, {})

DRU_Page_View_Request *DRU_Page_View_Request::KOF_init() { return NEV_init_with_server(nullptr); }

DRU_Page_View_Request *DRU_Page_View_Request::NEV_init_with_server(ZQ_Root *server) {
  NEV_Request_Input_String::NEV_init_with_server(server);
  set_NEV_key_mode(NEV_KEY_MODE_PAIRS);
  // The setting is read here, and parsing then compares against the stored number without looking
  // the setting up again.
  value_budget = DRU_value_budget_setting();
  if (!table_) {
    table_ = new DRU_Maker_Table;
    table_->names = (new KOF_String_List)->KOF_init_with_capacity(32);
    table_->class_names = (new KOF_String_List)->KOF_init_with_capacity(32);
// Each line of the table file fills one slot in all three lists. Nothing sorts them here, so the
// lines must already be in ascending byte order of the name for find_maker's binary search to
// work. The names must be string literals, because sizeof supplies their lengths. The class stays
// unbound until instance_at needs it.
#define DRU_MAKER(name, class_name, kind)                                                           \
  table_->entries.push_back(DRU_Maker_Entry{name, class_name, nullptr, nullptr, kind});             \
  table_->names->KOF_append_c_string(KOF_C_String{name, uint32_t(sizeof(name) - 1)});               \
  table_->class_names->KOF_append_c_string(KOF_C_String{class_name, uint32_t(sizeof(class_name) - 1)});
#include "pageview/core/dru_maker_table.def"
#undef DRU_MAKER
  }
  ZQ_RELEASE(key_reader);
  key_reader = (new DRU_Request_Key_Reader)->init_DRU_with_request(this);
  auto key = [this](const char *name) { return key_reader->DRU_key_named(KOF_C_String{name, uint32_t(std::strlen(name))}); };
  cache_instruction_key = key("cache_instruction");
  image_contact_key = key("image_contact");
  image_expiration_key = key("image_expiration");
  image_height_key = key("image_height");
  image_maker_key = key("image_maker");
  image_output_type_key = key("image_output_type");
  image_width_key = key("image_width");
  dru_version_key = key("dru_version");
  request_name_key = key("request_name");
  session_name_key = key("session_name");
  key_reader->DRU_finish_keys();
  // Gives a request object that has parsed nothing the same empty state that a parse starts from.
  reset_state();
  return this;
}

DRU_Page_View_Request::~DRU_Page_View_Request() {
  if (table_) {
    // The makers go before the key reader: an image maker holds unowned pointers to this request
    // and to its key reader, and both should still exist while it is torn down.
    for (DRU_Maker_Entry &entry : table_->entries) ZQ_RELEASE(entry.instance);
    ZQ_RELEASE(table_->names);
    ZQ_RELEASE(table_->class_names);
    delete table_;
  }
  ZQ_RELEASE(key_reader);
}

// Nil when the owner is missing or is another kind of object, so callers have to test the result.
NEV_Socket_Server *DRU_Page_View_Request::get_DRU_server() { return dynamic_cast<NEV_Socket_Server *>(owner); }

// Clears what belongs to one request and keeps the maker table, the key reader and the budgets.
// Nothing is released, because the pointers are borrowed: the maker belongs to its table entry and
// the texts to the parsed input.
void DRU_Page_View_Request::reset_state() {
  image_maker = nullptr;
  version = 0;
  request_kind = DRU_KIND_NONE;
  image_output_type = DRU_OUTPUT_DEFAULT;
  reply_status = 0;
  reply_content_type = 0;
  reply_attachment_name.clear();
  reply_cookie.clear();
  request_head.clear();
  image_width = image_height = 0;
  image_expiration = 0;
  request_form = DRU_FORM_KEYED;
  image_contact = cache_instruction = session_name = request_name = nullptr;
}

DRU_Maker_Protocol *DRU_Page_View_Request::DRU_chosen_maker() {
  return DRU_Maker_Protocol::DRU_protocol_of(image_maker);
}

// Answers 0 without a table, so the index checks in the three accessors below also keep them from
// touching a missing one.
uint32_t DRU_Page_View_Request::DRU_maker_count() { return table_ ? uint32_t(table_->entries.size()) : 0; }

KOF_String *DRU_Page_View_Request::DRU_maker_name_at_index(uint32_t index) {
  return index < DRU_maker_count() ? table_->names->elements[index] : nullptr;
}

KOF_String *DRU_Page_View_Request::DRU_maker_class_name_at_index(uint32_t index) {
  return index < DRU_maker_count() ? table_->class_names->elements[index] : nullptr;
}

int32_t DRU_Page_View_Request::DRU_maker_kind_at_index(uint32_t index) {
  return index < DRU_maker_count() ? table_->entries[index].kind : DRU_KIND_NONE;
}

// The same-user test comes first, so a peer that is both the same user and on loopback gets the
// owner level, not the local one.
uint32_t DRU_Page_View_Request::DRU_trust_for_peer_loopback(uint32_t is_same_user_peer, uint32_t is_loopback_peer) {
  if (is_same_user_peer) return DRU_TRUST_OWNER;
  return is_loopback_peer ? DRU_TRUST_LOCAL : DRU_TRUST_NONE;
}

uint32_t DRU_Page_View_Request::DRU_content_type_code_for_output_type(int32_t output_type) {
  switch (output_type) {
#define DRU_OUTPUT_TYPE(name, number, content_type) \
  case number:                                      \
    return content_type;
#include "pageview/core/dru_output_types.def"
#undef DRU_OUTPUT_TYPE
    default:
      return 0;
  }
}

// The options are reset before the type is looked at, so settings left from an earlier call cannot
// carry over. For a type that is no image the answer is false and the format stays unwritten; a
// caller must check the answer before using it.
bool DRU_image_encoding_for_output_type(int32_t output_type, ZQP_Image_Format *format,
                                        ZQP_Image_Write_Options *options) {
  *options = ZQP_Image_Write_Options();
  switch (output_type) {
    case DRU_OUTPUT_DEFAULT:
    case DRU_OUTPUT_PNG:
      *format = ZQP_IMAGE_PNG;
      options->png_up_filter = true;
      return true;
    case DRU_OUTPUT_JPEG:
      *format = ZQP_IMAGE_JPEG;
      options->compression_factor = 0.8f;
      return true;
    case DRU_OUTPUT_GIF: *format = ZQP_IMAGE_GIF; return true;
    case DRU_OUTPUT_TIFF: *format = ZQP_IMAGE_TIFF; return true;
    default: return false;
  }
}

// The index is good only until a new name is registered, since an insertion shifts the entries
// behind it.
int32_t DRU_Page_View_Request::find_maker(KOF_String *name) {
  if (!name || !table_) return -1;
  std::string_view wanted = request_text(name);
  auto &entries = table_->entries;
  auto at = std::lower_bound(entries.begin(), entries.end(), wanted,
                             [](const DRU_Maker_Entry &entry, std::string_view text) { return entry.name < text; });
  // The search stops at the first name that is not below the wanted one. For an unknown name that
  // is merely its neighbour or the end, hence the comparison.
  if (at == entries.end() || at->name != wanted) return -1;
  return int32_t(at - entries.begin());
}

int32_t DRU_Page_View_Request::DRU_register_maker_named_class_name(KOF_String *maker_name, KOF_String *class_name) {
  if (!maker_name || !class_name || !table_) return -1;
  std::string class_text(request_text(class_name));
  ZQ_Class *found = KOF_class_from_name(class_text.c_str());
  ZQ_Class *base = DRU_Image_Maker::KOF_class_record();
  // The name may come straight from a request by way of find_or_register. An unknown class, the
  // bare base or a class that is no image maker answers -1 and leaves the table as it was.
  if (!found || found == base || !found->KOF_is_subclass_of_class(base)) return -1;
  int32_t index = find_maker(maker_name);
  if (index >= 0) {
    DRU_Maker_Entry &entry = table_->entries[uint32_t(index)];
    // The maker chosen for the current request may be the instance about to be released, so the
    // borrowed pointer is cleared first.
    if (image_maker == entry.instance) image_maker = nullptr;
    ZQ_RELEASE(entry.instance);
    entry.maker_class = found;
    entry.class_name = class_text;
    table_->class_names->elements[index]->KOF_copy_c_string(KOF_C_String{class_text.data(), uint32_t(class_text.size())});
    return index;
  }
  std::string name_text(request_text(maker_name));
  auto &entries = table_->entries;
  auto at = std::lower_bound(entries.begin(), entries.end(), name_text,
                             [](const DRU_Maker_Entry &entry, const std::string &text) { return entry.name < text; });
  // Taken before the insertion, which invalidates the iterator; the two string lists below need
  // the same position.
  uint32_t position = uint32_t(at - entries.begin());
  entries.insert(at, DRU_Maker_Entry{name_text, class_text, found, nullptr, DRU_KIND_IMAGE});
  // The table keeps its own copy of the name, because the caller's string may belong to the input
  // of the request being parsed.
  ZQ_Ref<KOF_String> name_copy(maker_name->KOF_copy());
  ZQ_Ref<KOF_String> class_copy((new KOF_String)->KOF_string_init_with_elements_count(class_text.data(), uint32_t(class_text.size())));
  table_->names->KOF_string_list_insert_element_at_index(name_copy.get(), position);
  table_->class_names->KOF_string_list_insert_element_at_index(class_copy.get(), position);
  return int32_t(position);
}

int32_t DRU_Page_View_Request::find_or_register(KOF_String *name) {
  int32_t index = find_maker(name);
  if (index >= 0 || !name || name->length == 0) return index;
  // An unknown name is tried as a class: "sales" becomes "sales_Image_Maker". The suffix goes onto
  // a copy so that the request's own text stays intact. Once registered, the name is found
  // directly by later requests.
  ZQ_Ref<KOF_String> class_name(name->KOF_copy());
  class_name->KOF_append_characters_length(k_request_maker_suffix, uint32_t(sizeof k_request_maker_suffix - 1));
  return DRU_register_maker_named_class_name(name, class_name.get());
}

// Creates the maker on first use and returns the same one afterwards. The index must come from a
// successful lookup, as it is not checked here. When the class cannot be found or does not answer
// the protocol, the entry stays without an instance and the next call tries again.
DRU_Maker_Protocol *DRU_Page_View_Request::instance_at(uint32_t index) {
  DRU_Maker_Entry &entry = table_->entries[index];
  if (!entry.instance) {
    if (!entry.maker_class) entry.maker_class = KOF_class_from_name(entry.class_name.c_str());
    if (!entry.maker_class) return nullptr;
    ZQ_Root *made = entry.maker_class->KOF_alloc();
    DRU_Maker_Protocol *maker = DRU_Maker_Protocol::DRU_protocol_of(made);
    if (!maker) {
      made->KOF_release();
      return nullptr;
    }
    // The result is not used: the entry takes over the reference from KOF_alloc, and with it the
    // object made there.
    maker->init_DRU_with_request(this);
    entry.instance = made;
  }
  return DRU_Maker_Protocol::DRU_protocol_of(entry.instance);
}

// May register and create the maker, but does not choose it: DRU_begin_request is not sent and the
// current maker stays.
ZQ_Root *DRU_Page_View_Request::DRU_maker_named(KOF_String *name) {
  int32_t index = find_or_register(name);
  if (index < 0) return nullptr;
  DRU_Maker_Protocol *maker = instance_at(uint32_t(index));
  return maker ? maker->DRU_maker_object() : nullptr;
}

// The request's fields are set before the maker is told, so a maker that asks the request during
// DRU_begin_request already finds itself chosen.
void DRU_Page_View_Request::choose_maker(DRU_Maker_Protocol *maker, int32_t kind) {
  image_maker = maker->DRU_maker_object();
  request_kind = kind;
  maker->DRU_begin_request();
}

uint8_t DRU_Page_View_Request::DRU_parse_size_text(KOF_String *text, float *width, float *height) {
  if (!text || !width || !height) return 0;
  double asked_width = 0, asked_height = 0;
  return request_read_size(text, width, height, &asked_width, &asked_height);
}

void DRU_Page_View_Request::DRU_parse_request(KOF_Bytes *payload) {
  NEV_read_input(payload);
  reset_state();
  // The positional branch below reads components 0 to 2 without another check, so this test has to
  // stay ahead of it.
  if (components->length <= 2) return DRU_reply_invalid_input(payload);

  KOF_String *version_text = nullptr;
  KOF_String *maker_name = nullptr;
  // The presence of the version key alone tells the keyed form from the positional ones.
  bool keyed = NEV_value_for_key(dru_version_key) != nullptr;
  if (keyed) {
    version_text = NEV_value_for_key(dru_version_key);
    maker_name = NEV_value_for_key(image_maker_key);
  } else {
    version_text = components->elements[0];
    maker_name = components->elements[2];
  }
  if (!maker_name) return DRU_reply_invalid_input(payload);
  request_read_int(version_text, &version);

  int32_t index = find_or_register(maker_name);
  if (index < 0) return DRU_reply_invalid_input(payload);
  int32_t kind = table_->entries[uint32_t(index)].kind;
  // NAN marks a side that was not given. Zero could not do so, because 0 by 0 is a real request
  // for the default size.
  float width = NAN, height = NAN;
  double asked_width = NAN, asked_height = NAN;
  KOF_String *output_text = nullptr;

  if (keyed) {
    request_form = DRU_FORM_KEYED;
    image_contact = NEV_value_for_key(image_contact_key);
    output_text = NEV_value_for_key(image_output_type_key);
    // A side given is a number, or the request is refused.
    struct Side {
      KOF_String *key;
      float *value;
      double *asked;
    };
    for (const Side &side : {Side{image_width_key, &width, &asked_width}, Side{image_height_key, &height, &asked_height}}) {
      KOF_String *text = NEV_value_for_key(side.key);
      if (text && text->length && !request_read_side(text->characters, text->length, side.value, side.asked))
        return DRU_reply_unreadable_size(text);
    }
  } else if (kind == DRU_KIND_IMAGE) {
    if (components->length < 5) return DRU_reply_invalid_input(payload);
    // The full form is version, contact, maker, output type, size, as in a fifth component
    // "800,600". When that one is no size, the short form is tried: output type, contact, maker,
    // size, with the size fourth. The short form still needs five components to get here.
    if (request_read_size(components->elements[4], &width, &height, &asked_width, &asked_height)) {
      request_form = DRU_FORM_POSITIONAL_FULL;
      image_contact = components->elements[1];
      output_text = components->elements[3];
    } else {
      request_form = DRU_FORM_POSITIONAL_SHORT;
      // The first component was read as the version above, but in this form it is the output type,
      // so that reading is undone.
      version = 0;
      output_text = components->elements[0];
      image_contact = components->elements[1];
      if (!request_read_size(components->elements[3], &width, &height, &asked_width, &asked_height)) {
        // A size in neither place: the one that cannot be read is where
        // the full form has it when an output type stands before it.
        int32_t type = 0;
        // With "2" and "80x60" in the fourth and fifth places the notice quotes "80x60"; with
        // "80x60" in the fourth place it quotes that one.
        return DRU_reply_unreadable_size(request_read_whole_int(components->elements[3], &type) ? components->elements[4]
                                                                                           : components->elements[3]);
      }
    }
  } else {
    // No size or output type is taken from this form, so the maker is not sized and the output
    // type stays the default.
    request_form = DRU_FORM_POSITIONAL_SERVICE;
  }

  // These optional keys are looked up in every form, the positional ones included.
  request_read_int(NEV_value_for_key(image_expiration_key), &image_expiration);
  cache_instruction = NEV_value_for_key(cache_instruction_key);
  session_name = NEV_value_for_key(session_name_key);
  request_name = NEV_value_for_key(request_name_key);

  // An output type given is a number, or the request is refused before
  // its maker is chosen.
  int32_t type = 0;
  const bool type_read = request_read_whole_int(output_text, &type);
  if (!type_read && output_text && output_text->length) return DRU_reply_unreadable_output_type(output_text);

  // The maker is created only now, so a request refused for its size text or output type text
  // never causes one to be made. The index is still valid, because nothing since the lookup has
  // added an entry.
  DRU_Maker_Protocol *maker = instance_at(uint32_t(index));
  if (!maker) return DRU_reply_invalid_input(payload);
  choose_maker(maker, kind);

  // A proper number that is not in the output type list falls back to 0, unlike malformed text,
  // which was refused above. Without any text the default from reset_state stays.
  if (type_read) image_output_type = request_output_type_is_accepted(type) ? type : 0;

  // Both sides are needed: a keyed request that gives only the width leaves the height NAN, and
  // the maker is not sized at all.
  if (!std::isnan(width) && !std::isnan(height)) {
    image_width = width;
    image_height = height;
    // The maker is sized before the checks because the second one reads the size it settled on. In
    // the first, negative sides count as 0, since two of them would otherwise multiply to a
    // positive number of pixels.
    maker->set_DRU_image_width_height(width, height);
    // The size as asked decides, and so does the size the maker holds (it
    // would be drawn at that size): a side past the largest a maker draws,
    // or more pixels than the budget, is refused rather than cut down. A
    // small or negative side is the maker's to raise to its least.
    if (std::max(asked_width, 0.0) * std::max(asked_height, 0.0) > double(pixel_budget) ||
        asked_width > k_request_largest_side || asked_height > k_request_largest_side)
      return reply_oversized(asked_width, asked_height);
    // Judges the size after the maker has adjusted it: 5 by 300 asks for 1,500 pixels but is held
    // as 100 by 300, which counts as 30,000. Makers without an image size skip this.
    if (auto *sized = dynamic_cast<DRU_Image_Maker *>(image_maker)) {
      const double pixels = double(sized->get_DRU_image_width()) * double(sized->get_DRU_image_height());
      // The notice names the size as it was asked for.
      if (pixels > double(pixel_budget)) return reply_oversized(asked_width, asked_height);
    }
  }
  // Chart data past the value budget is refused before any maker reads it.
  if (const uint64_t values = DRU_carried_value_count(); values > value_budget)
    return DRU_reply_over_value_budget(values);
  // A negative expiration is none, never a wrap to a distant future.
  maker->set_DRU_image_expiration(image_expiration > 0 ? uint32_t(image_expiration) : 0);
}

void DRU_Page_View_Request::print_invalid_input(KOF_Bytes *payload) {
  NEV_Socket_Server *server = get_DRU_server();
  if (!server || server->get_NEV_report_level() == QC_REPORT_SILENT) return;
  // A request the server cannot read is the client's doing: a routine
  // event, shown (escaped) only to a developer who asked for notices.
  if (!KOF_Console::get_KOF_shared_console()->get_KOF_developer_report_printing()) return;
  const char *bytes = payload ? reinterpret_cast<const char *>(payload->elements) : "";
  uint32_t length = payload ? payload->length : 0;
  // Text and binary input start with a fixed header that is left out of the line. The length test
  // matters because the length is unsigned: subtracting the header from a shorter payload would
  // wrap to a huge number.
  if ((input_form == NEV_INPUT_TEXT || input_form == NEV_INPUT_BINARY) && length >= NEV_REQUEST_HEADER_SIZE) {
    bytes += NEV_REQUEST_HEADER_SIZE;
    length -= NEV_REQUEST_HEADER_SIZE;
  }
  // The cut is made before escaping, so the limit counts bytes of input, not characters of the
  // printed line.
  bool cut = length > k_request_shown_input;
  // Control characters from outside never reach the log as they are.
  const std::string shown = KOF_log_escaped(std::string_view(bytes, cut ? k_request_shown_input : length));
  std::string line(request_text(server->get_NEV_server_name()));
  // Channels count from 0 inside the server and from 1 in the log.
  line += " " + std::to_string(server->get_NEV_channel() + 1);
  line += cut ? ": Error: Input string not valid. First part of input string:\""
              : ": Error: Input string not valid. Input string:\"";
  line += shown;
  if (cut) line += " ...";
  line += "\"; Number of parsed components: " + std::to_string(components->length) + ".\n";
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_C_String{line.data(), uint32_t(line.size())});
}

// Makes the error maker the chosen one and puts the message on its page. The old choice is dropped
// first, so if no error maker can be had the request ends up with no maker instead of the refused
// one, and the status is not set.
void DRU_Page_View_Request::reply_bad_request(std::string_view message) {
  image_maker = nullptr;
  request_kind = DRU_KIND_IMAGE;
  static const char k_error_name[] = "error";
  ZQ_Ref<KOF_String> name((new KOF_String)->KOF_string_init_with_elements_count(k_error_name, 5));
  int32_t index = find_maker(name.get());
  DRU_Maker_Protocol *maker = index >= 0 ? instance_at(uint32_t(index)) : nullptr;
  if (!maker) return;
  choose_maker(maker, table_->entries[uint32_t(index)].kind);
  // 0 by 0 asks for the default size, so the notice is never drawn at the size that was refused.
  maker->set_DRU_image_width_height(0, 0);
  reply_status = NEV_STATUS_BAD_REQUEST;
  if (auto *error_maker = dynamic_cast<DRU_Image_Maker *>(image_maker))
    if (DRU_Error_Report_Page *page = error_maker->get_DRU_error_page()) {
      // The messages are plain ASCII: one cell a byte.
      std::u32string text(message.begin(), message.end());
      page->DRU_report_error_length_level(reinterpret_cast<const uint32_t *>(text.data()), uint32_t(text.size()),
                                          DRU_REPORT_ERROR);
    }
}

// The formatted message, cut at the line's room.
template <size_t N, typename... Values>
static std::string_view request_message(char (&line)[N], const char *format, Values... values) {
  // snprintf returns the length it wanted, not what it wrote: 200 wanted in a line of 160 gives a
  // view of 159 characters, and a negative result gives an empty one. The view points into the
  // caller's buffer, which has to stay alive until the message has been used.
  const int n = std::snprintf(line, N, format, values...);
  return std::string_view(line, n > 0 ? std::min<size_t>(size_t(n), N - 1) : 0);
}

void DRU_Page_View_Request::DRU_reply_invalid_input(KOF_Bytes *payload) {
  print_invalid_input(payload);
  reply_bad_request("The request is not valid.");
}

void DRU_Page_View_Request::DRU_reply_oversized_width_height(float width, float height) {
  reply_oversized(double(width), double(height));
}

void DRU_Page_View_Request::reply_oversized(double width, double height) {
  char line[160];
  // The parse has already stored the request's own output type when it reaches the budgets, and
  // that may be no image; the notice is sent as one.
  image_output_type = DRU_OUTPUT_PNG;
  // The side limit is tested first so that the notice gives the right reason: 20000 by 10 is only
  // 200,000 pixels, yet its width is past the limit.
  if (width > k_request_largest_side || height > k_request_largest_side)
    return reply_bad_request(request_message(line,
                                             "The size %.0f x %.0f is larger than this server draws (%d pixels a "
                                             "side at most).",
                                             width, height, int(DRU_MAXIMUM_IMAGE_SIDE)));
  reply_bad_request(request_message(line, "The size %.0f x %.0f is larger than this server draws (%llu pixels at most).",
                                    width, height, static_cast<unsigned long long>(pixel_budget)));
}

namespace {

// A text from the request as an error page shows it: printable ASCII, at
// most 40 characters (then "...").
std::string request_shown_text(KOF_String *text) {
  constexpr size_t shown_limit = 40;
  const std::string_view all = text ? KOF_view(text) : std::string_view();
  std::string shown;
  // Replacing other bytes with "?" also serves reply_bad_request, which widens its message one
  // byte to one character and so depends on plain ASCII.
  for (size_t i = 0; i < all.size() && i < shown_limit; ++i)
    shown += all[i] >= 0x20 && all[i] < 0x7F ? all[i] : '?';
  if (all.size() > shown_limit) shown += "...";
  return shown;
}

}  // namespace

void DRU_Page_View_Request::DRU_reply_unreadable_size(KOF_String *text) {
  image_output_type = DRU_OUTPUT_PNG;
  reply_bad_request("The size \"" + request_shown_text(text) + "\" cannot be read.");
}

void DRU_Page_View_Request::DRU_reply_unreadable_output_type(KOF_String *text) {
  image_output_type = DRU_OUTPUT_PNG;
  reply_bad_request("The output type \"" + request_shown_text(text) + "\" cannot be read.");
}

void DRU_Page_View_Request::DRU_reply_over_value_budget(uint64_t values) {
  char line[200];
  image_output_type = DRU_OUTPUT_PNG;
  reply_bad_request(request_message(line, "The chart data holds %llu values, more than this server takes (%llu at most).",
                                    static_cast<unsigned long long>(values),
                                    static_cast<unsigned long long>(value_budget)));
}

namespace {

// Whether a key names chart data: "data_values" or "data_<digits>", alone
// or after "y1_" or "y2_"; the second answer is YES for a values text
// (a line a series).
bool request_is_data_key(std::string_view key, bool *values_text) {
  // "y2_data_3" loses "y2_", then "data_", and the remaining "3" makes it a numbered key;
  // "y3_data_3" keeps its prefix and fails. A bare "data_" is refused as well. The second answer
  // is written only once "data_" has matched, so the caller sets it beforehand.
  if (key.size() > 3 && key[0] == 'y' && (key[1] == '1' || key[1] == '2') && key[2] == '_') key.remove_prefix(3);
  if (key.substr(0, 5) != "data_") return false;
  key.remove_prefix(5);
  *values_text = key == "values";
  if (*values_text) return true;
  if (key.empty()) return false;
  for (char c : key)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// Estimates the size of the chart data from the raw texts, without converting a number, so that an
// excessive request can be refused before a maker reads it. Without parsed pairs the count is 0.
uint64_t DRU_Page_View_Request::DRU_carried_value_count() {
  KOF_Object_Registry *pairs = get_NEV_registry();
  KOF_String_Index *index = get_NEV_string_index();
  KOF_String_List *names = index ? index->get_KOF_string_list() : nullptr;
  if (!pairs || !pairs->keys || !names) return 0;
  uint64_t total = 0;
  for (uint32_t position = 0; position < pairs->keys->length; ++position) {
    const uint32_t key = pairs->keys->elements[position];
    // A pair's key is a position in the string index's list, and one past its end has no name to
    // test.
    if (key >= names->length) continue;
    bool values_text = false;
    if (!request_is_data_key(KOF_view(names->elements[key]), &values_text)) continue;
    KOF_String *text = pairs->KOF_registered_string_for_key(key);
    if (!text) continue;
    const std::string_view all = KOF_view(text);
    // Numbers: runs between separators. Series: the text of a numbered
    // key is one; a values text has one a line.
    uint64_t numbers = 0, series = values_text ? 0 : 1;
    bool in_number = false, line_has_text = false;
    for (char c : all) {
      const bool separator = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';';
      // A number is counted at its first character: "1, 2;3" gives 3, however many separators
      // stand between. The text is not checked, so "abc" counts as one too.
      if (!separator && !in_number) ++numbers;
      in_number = !separator;
      if (values_text) {
        if (c == '\n') {
          // Each line end closes a series, even when the line is empty.
          series += 1;
          line_has_text = false;
        } else {
          line_has_text = true;
        }
      }
    }
    // The last line may lack its line end: "1 2\n3" holds 3 numbers and 2 series, the second added
    // here. A text that ends with a line end adds nothing more.
    if (values_text && line_has_text) series += 1;
    // Each series carries a fixed weight on top of its numbers, so many very short series also use
    // up the budget.
    total += numbers + series * DRU_SERIES_VALUE_WEIGHT;
  }
  return total;
}

uint64_t DRU_Page_View_Request::DRU_value_budget_setting() {
  ZQ_Ref<KOF_String> key(KOF_new_string(DRU_VALUE_BUDGET_KEY));
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  const double value = defaults && defaults->KOF_object_for_key(key.get()) ? defaults->KOF_double_for_key(key.get()) : 0;
  // A missing setting, or one below 1, selects the default, so 0 does not switch the budget off.
  // Fractions are cut: 2.7 becomes 2.
  return value >= 1 ? uint64_t(value) : DRU_DEFAULT_VALUE_BUDGET;
}

uint64_t DRU_Page_View_Request::DRU_pixel_budget_setting() {
  ZQ_Ref<KOF_String> key(KOF_new_string(DRU_PIXEL_BUDGET_KEY));
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  const double value = defaults && defaults->KOF_object_for_key(key.get()) ? defaults->KOF_double_for_key(key.get()) : 0;
  // Follows the same rule as the value budget: only a setting of 1 or more replaces the default.
  return value >= 1 ? uint64_t(value) : DRU_DEFAULT_PIXEL_BUDGET;
}
