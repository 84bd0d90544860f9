/*
 * Builds the text of a request to the page-view server, either as an address with a query or as a
 * multipart body. KOT_begin_body chooses the layout and writes two fixed fields, the adders turn
 * their values into bytes and pass them to add_field, and KOT_end_body closes a multipart body.
 * The text gathers in body, with escape_buffer as scratch space and field_count deciding the
 * separators. For a query the address has to be filled in before KOT_begin_body, which copies it.
 * The base class accepts the same calls and builds nothing.
 */
#include "toolkit/online/kot_server_request.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/base/kof_number_text.h"

#include <cstring>
#include <string_view>

extern "C" const char KOT_multipart_boundary[] = "ZQI_Ud8tXFaO3m4Po";

namespace {

// The bytes the query layout replaces by "%" and two upper-case digits.
// The tab is among them: the server drops the blanks at the ends of a
// value before it unescapes it, so a value (a file's bytes) that began or
// ended with a bare tab would arrive without it.
bool needs_escape(unsigned char c) {
  // The percent sign and the plus are in the set, so a literal one in a value cannot be mistaken
  // for an escape or a blank.
  static constexpr std::string_view k_escaped = " \t\"#$%&'+/:;<=>?@[\\]^`{|}~";
  return k_escaped.find(char(c)) != std::string_view::npos;
}

void append(KOF_String *s, std::string_view text) {
  s->KOF_append_characters_length(text.data(), uint32_t(text.size()));
}

using SR = KOT_Server_Request;

using PR = KOT_Page_View_Server_Request;

}  // namespace

ZQ_DEFINE_CLASS(KOT_Server_Request, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_Page_View_Server_Request, KOT_Server_Request, {}, {})

extern "C" void KOT_append_query_escaped(KOF_String *target, const char *text, uint32_t length) {
  static const char k_digits[] = "0123456789ABCDEF";
  if (!target || !text) return;
  for (uint32_t i = 0; i < length; ++i) {
    // Working on an unsigned byte keeps both digit indexes within 0 to 15. For "&", 0x26, they are
    // 2 and 6, giving "%26".
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (needs_escape(c)) {
      const char escaped[3] = {'%', k_digits[c >> 4], k_digits[c & 15]};
      target->KOF_append_characters_length(escaped, 3);
    } else {
      target->KOF_append_characters_length(text + i, 1);
    }
  }
}

// ---- The abstract builder: nothing is built --------------------------------------

void KOT_Server_Request::KOT_begin_body(uint32_t) {}
void KOT_Server_Request::KOT_end_body() {}
void KOT_Server_Request::KOT_add_field_string(KOF_C_String, KOF_String *) {}
void KOT_Server_Request::KOT_add_field_value(KOF_C_String, KOF_C_String) {}
void KOT_Server_Request::KOT_add_field_characters_length(KOF_C_String, const char *, uint32_t) {}
void KOT_Server_Request::KOT_add_field_unsigned(KOF_C_String, uint32_t) {}
void KOT_Server_Request::KOT_add_field_double(KOF_C_String, double) {}
void KOT_Server_Request::KOT_add_file_field_string(KOF_C_String, KOF_String *) {}
void KOT_Server_Request::KOT_add_file_field_bytes(KOF_C_String, KOF_Bytes *) {}
void KOT_Server_Request::KOT_add_file_field_bytes_length(KOF_C_String, const uint8_t *, uint32_t) {}
// The base class has no buffer to hand out, so a caller that may hold a plain base object has to
// allow for null.
KOF_String *KOT_Server_Request::get_KOT_payload() { return nullptr; }

// ---- The page-view builder -----------------------------------------------------------

KOT_Page_View_Server_Request *KOT_Page_View_Server_Request::KOF_init() {
  ZQ_Root::KOF_init();
  request_kind = KOT_REQUEST_QUERY;
  if (!address) address = (new KOF_String)->KOF_init_with_capacity(256);
  if (!body) body = (new KOF_String)->KOF_init_with_capacity(2048);
  if (!escape_buffer) escape_buffer = (new KOF_String)->KOF_init_with_capacity(256);
  return this;
}

KOT_Page_View_Server_Request::~KOT_Page_View_Server_Request() {
  ZQ_RELEASE(address);
  ZQ_RELEASE(body);
  ZQ_RELEASE(escape_buffer);
}

// A builder can be reused, since both known kinds replace the old body. Any other kind leaves the
// body alone, and add_field then only counts.
void KOT_Page_View_Server_Request::KOT_begin_body(uint32_t kind) {
  if (kind == KOT_REQUEST_MULTIPART) {
    request_kind = KOT_REQUEST_MULTIPART;
    body->KOF_remove_all_elements();
  } else if (kind == KOT_REQUEST_QUERY) {
    request_kind = KOT_REQUEST_QUERY;
    // With the address "/p" the body becomes "/p?dru_version=1&image_output_type=1010" once the
    // two fixed fields are in. Later changes to the address do not reach it.
    body->KOF_copy_characters_length(address->characters, address->length);
    append(body, "?");
  } else {
    request_kind = KOT_REQUEST_NONE;
  }
  // The count has to be cleared before the first field, or a reused builder would put "&" straight
  // after the "?".
  field_count = 0;
  // The lengths are written by hand and must be changed along with the text.
  KOT_add_field_value({"dru_version", 11}, {"1", 1});
  KOT_add_field_value({"image_output_type", 17}, {"1010", 4});
}

void KOT_Page_View_Server_Request::KOT_end_body() {
  // A query is complete after its last field and needs no closing mark.
  if (request_kind != KOT_REQUEST_MULTIPART) return;
  append(body, "--");
  append(body, KOT_multipart_boundary);
  append(body, "--\r\n\"");
}

void KOT_Page_View_Server_Request::append_escaped(const char *text, uint32_t length) {
  // The scratch buffer is emptied first, as it still holds the previous name or value.
  escape_buffer->KOF_remove_all_elements();
  KOT_append_query_escaped(escape_buffer, text, length);
  body->KOF_append_characters_length(escape_buffer->characters, escape_buffer->length);
}

void KOT_Page_View_Server_Request::add_field(KOF_C_String name, const char *value,
                                             uint32_t value_length, bool is_file) {
  if (request_kind == KOT_REQUEST_MULTIPART) {
    // A value holding the boundary would end the part early: it is refused.
    std::string_view bytes(value, value_length);
    // The search covers value_length bytes, so zero bytes inside a file do not cut it short. It
    // runs before anything is appended, so a refused field leaves no half-written part and is not
    // counted.
    if (bytes.find(KOT_multipart_boundary) != std::string_view::npos) {
      KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
          ZQ_SEL("KOT_add_field:value:"), this,
          KOF_note("The field value holds the multipart boundary; the field is left out."));
      return;
    }
    append(body, "--");
    append(body, KOT_multipart_boundary);
    append(body, "\r\nContent-Disposition: form-data; name=\"");
    append_escaped(name.char_c_array, name.char_c_array ? name.length : 0);
    // The empty line after the type ends the part's headers. The value then follows as raw bytes;
    // only the name is escaped.
    append(body, is_file ? "\"\r\nContent-Type:application/octet-stream\r\n\r\n"
                         : "\"\r\nContent-Type:text/plain\r\n\r\n");
    body->KOF_append_characters_length(value, value_length);
    // This line break puts the next boundary at the start of a line, where multipart readers look
    // for it.
    append(body, "\r\n");
  } else if (request_kind == KOT_REQUEST_QUERY) {
    if (field_count != 0) append(body, "&");
    append_escaped(name.char_c_array, name.char_c_array ? name.length : 0);
    append(body, "=");
    // In a query is_file has no effect: a file's bytes are escaped like other values.
    append_escaped(value, value_length);
  }
  ++field_count;
}

// A null value adds no field, while an empty string still adds one, such as "name=" in a query.
void KOT_Page_View_Server_Request::KOT_add_field_string(KOF_C_String name, KOF_String *value) {
  if (value) add_field(name, value->characters, value->length, false);
}

void KOT_Page_View_Server_Request::KOT_add_field_value(KOF_C_String name, KOF_C_String value) {
  if (value.char_c_array) add_field(name, value.char_c_array, value.length, false);
}

void KOT_Page_View_Server_Request::KOT_add_field_characters_length(KOF_C_String name, const char *characters, uint32_t length) {
  if (characters) add_field(name, characters, length, false);
}

void KOT_Page_View_Server_Request::KOT_add_field_unsigned(KOF_C_String name, uint32_t value) {
  char text[16];
  char *end = QC_pretty_format_unsigned(text, value);
  // The formatter returns the end of what it wrote, so the length comes from the pointers and no
  // closing zero is needed.
  add_field(name, text, uint32_t(end - text), false);
}

void KOT_Page_View_Server_Request::KOT_add_field_double(KOF_C_String name, double value) {
  char text[32];
  char *end = QC_pretty_format_double(text, value);
  add_field(name, text, uint32_t(end - text), false);
}

void KOT_Page_View_Server_Request::KOT_add_file_field_string(KOF_C_String name, KOF_String *value) {
  if (value) add_field(name, value->characters, value->length, true);
}

void KOT_Page_View_Server_Request::KOT_add_file_field_bytes(KOF_C_String name, KOF_Bytes *value) {
  if (value)
    add_field(name, reinterpret_cast<const char *>(value->elements), value->length, true);
}

void KOT_Page_View_Server_Request::KOT_add_file_field_bytes_length(KOF_C_String name, const uint8_t *bytes, uint32_t length) {
  // The cast changes only the pointer's type; the bytes go through the same boundary check or
  // escaping as text.
  if (bytes) add_field(name, reinterpret_cast<const char *>(bytes), length, true);
}
