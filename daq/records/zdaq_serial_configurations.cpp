/*
 * Holds the settings of two kinds of acquisition unit, one that exchanges texts per serial index
 * and one that reads an address per input, and fills, copies and archives them. KOF_init makes the
 * owned strings and lists with empty entries; ZDAQ_set_defaults, ZDAQ_copy_configuration_from or a
 * decode then gives them values, each running the device base's version first. Read formats coming
 * from setters or archives pass one check, so that a format scans exactly one number.
 * ZDAQ_prepare_serial_configuration comes last, since it rewrites the typed texts in place and
 * derives the termination character. The key tables and the URL host are shared by all instances,
 * the host under a mutex.
 */
#include "daq/records/zdaq_serial_configurations.h"

#include "daq/records/internal/zdaq_record_fields.h"

#include "daq/records/zdaq_acquisition_records.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_keyed_coder.h"

#include <mutex>
#include <string>
#include <vector>

namespace {

// One read instruction per serial index: index 0 sends "Z", index 7 sends ",". If
// ZDAQ_SERIAL_INDEX_COUNT grows, texts must be added too, because missing entries would be null
// and zdaq_serial_set_text measures their length.
const char *const zdaq_serial_read_defaults[ZDAQ_SERIAL_INDEX_COUNT] = {"Z", "X", "C", "V", "B", "N", "M", ","};
constexpr uint32_t zdaq_url_input_count = 16;

// The serial keys after the device configuration's (positions 23 to 35).
const KOF_C_String zdaq_serial_own_keys[] = {
    {"ZDAQ_port_text", 14},
    {"ZDAQ_initialization_instructions", 32},
    {"ZDAQ_read_instructions", 22},
    {"ZDAQ_read_formats", 17},
    {"ZDAQ_index_states", 17},
    {"ZDAQ_does_clear_on_initialization", 33},
    {"ZDAQSP_termination_string", 25},
    {"ZDAQSP_service_device_type", 26},
    {"ZDAQSP_input_speed", 18},
    {"ZDAQSP_output_speed", 19},
    {"ZDAQSP_is_parity_odd", 20},
    {"ZDAQSP_is_full_byte", 19},
    {"ZDAQSP_is_parity_enabled", 24},
};
// Positions in the joined key table, in the same order as zdaq_serial_own_keys. A key added or
// moved in one must be added or moved in the other, or values are archived under the wrong name.
enum : uint32_t {
  zdaq_serial_key_port_text = 23,
  zdaq_serial_key_initialization,
  zdaq_serial_key_read_instructions,
  zdaq_serial_key_read_formats,
  zdaq_serial_key_index_states,
  zdaq_serial_key_clear,
  zdaq_serial_key_termination,
  zdaq_serial_key_service_device_type,
  zdaq_serial_key_input_speed,
  zdaq_serial_key_output_speed,
  zdaq_serial_key_parity_odd,
  zdaq_serial_key_full_byte,
  zdaq_serial_key_parity_enabled,
};

// Held while the host string is created, replaced or read into an address.
std::mutex zdaq_url_host_mutex;
// Null until the first get or set. Owned here; a replaced string is released.
KOF_String *zdaq_url_host = nullptr;

// Puts the device configuration's keys first and the own keys after them, so the own positions
// begin at the device table's length. The enum above and the index 23 used by the URL
// configuration both rely on that length being 23.
KOF_String_List *zdaq_serial_keys_with(const KOF_C_String *own, uint32_t count) {
  KOF_String_List *device = ZDAQ_DAQ_Device_Configuration::get_KOF_key_table();
  std::vector<KOF_C_String> names;
  for (uint32_t i = 0; i < device->length; ++i) names.push_back(device->elements[i]->KOF_c_string());
  names.insert(names.end(), own, own + count);
  return KOF_string_list_from_records(names.data(), static_cast<uint32_t>(names.size()));
}

// Overwrites the string in place. The length is found by looking for the terminating zero, so the
// text must not be null or hold a zero byte.
void zdaq_serial_set_text(KOF_String *to, const char *text) { to->KOF_copy_c_string(KOF_C_String{text, static_cast<uint32_t>(std::char_traits<char>::length(text))}); }

// Copies characters, not the pointer. A null source leaves the target as it was instead of
// emptying it.
void zdaq_serial_copy_text(KOF_String *to, KOF_String *from) {
  if (to && from && to != from) to->KOF_copy_c_string(from->KOF_c_string());
}

// A list holds at least `count` strings.
void zdaq_serial_grow_list(KOF_String_List *list, uint32_t count) {
  // Existing entries are left alone and a list that is long enough is not cut.
  while (list->length < count) {
    // Each slot gets a string of its own, because slots are later written in place and a shared
    // string would change at several indices at once.
    KOF_String *empty = KOF_new_string("");
    list->KOF_string_list_append_element(empty);
    empty->KOF_release();
  }
}

// Only the added entries take the fill value: with 5 states, a count of 8 and fill 1, entries 5 to
// 7 become 1 and entries 0 to 4 keep their values.
void zdaq_serial_grow_states(KOF_Unsigned_Array *states, uint32_t count, uint32_t fill) {
  uint32_t had = states->length;
  if (had < count) {
    states->KOF_resize_to_length(count);
    for (uint32_t i = had; i < count; ++i) states->elements[i] = fill;
  }
}



// Called when ZDAQ_set_read_format_at refuses a text. A null format is reported too, with nothing
// after the colon.
void zdaq_serial_report_format(const ZQ_Root *object, KOF_String *format) {
  std::string note = "Serial response format refused (one numeric conversion expected): ";
  if (format) note.append(format->characters, format->length);
  KOF_Console::get_KOF_shared_console()->KOF_report_algorithm_warning_object_note(
      ZQ_SEL("ZDAQ_set_read_format:at:"), object, KOF_C_String{note.data(), static_cast<uint32_t>(note.size())});
}

}  // namespace

// Each run takes away one level of backslashes, so running it twice is not the same as once: two
// backslashes and an n become a backslash and an n, and a second run would turn those into a line
// feed.
void ZDAQ_resolve_serial_escapes(KOF_String *text) {
  if (!text) return;
  std::string out;
  for (uint32_t i = 0; i < text->length; ++i) {
    char c = text->characters[i];
    // A backslash that ends the text has nothing to escape and is kept as it is.
    if (c != '\\' || i + 1 >= text->length) {
      out.push_back(c);
      continue;
    }
    char next = text->characters[++i];
    switch (next) {
      case 'a': out.push_back(7); break;
      case 'b': out.push_back(8); break;
      case 'f': out.push_back(12); break;
      case 'n': out.push_back(10); break;
      case 'r': out.push_back(13); break;
      case 't': out.push_back(9); break;
      // The backslash is dropped here, so a doubled one leaves a single one. "\0" leaves the digit
      // 0, not a zero byte, unlike in a termination text.
      default: out.push_back(next); break;
    }
  }
  text->KOF_copy_c_string(KOF_C_String{out.data(), static_cast<uint32_t>(out.size())});
}

namespace {
// Reads base 8 digits up to the first character that is not one. "0303" runs through 0, 3, 24 and
// 195. The mask keeps a long run of digits from overflowing and drops only bits above the returned
// byte.
uint8_t zdaq_serial_octal(const char *characters, uint32_t length) {
  uint32_t value = 0;
  for (uint32_t i = 0; i < length && characters[i] >= '0' && characters[i] <= '7'; ++i)
    value = (value * 8 + static_cast<uint32_t>(characters[i] - '0')) & 0xFFFFFF;
  // Only the low eight bits count: "0400" is 256 and gives 0.
  return static_cast<uint8_t>(value);
}
}  // namespace

uint8_t ZDAQ_termination_character_from_text(const char *characters, uint32_t length) {
  // Missing and empty texts give 0, the same answer as "\0", so a caller cannot tell them apart by
  // the result.
  if (!characters || length == 0) return 0;
  if (characters[0] == '\\' && length >= 2) {
    char next = characters[1];
    switch (next) {
      // Starts at the zero after the backslash, so "\0" gives 0 and "\013" gives 11.
      case '0': return zdaq_serial_octal(characters + 1, length - 1);
      case '\\': return '\\';
      case 'a': return 7;
      case 'b': return 8;
      case 'f': return 12;
      case 'n': return 10;
      case 'r': return 13;
      case 't': return 9;
      default: return static_cast<uint8_t>(next);
    }
  }
  // A leading zero means octal only when more follows; "0" alone falls through and stands for the
  // character itself, code 48.
  if (characters[0] == '0' && length >= 2) return zdaq_serial_octal(characters, length);
  // Only the first character counts, so "ab" gives the code of a. A single backslash also ends up
  // here and stands for itself.
  return static_cast<uint8_t>(characters[0]);
}

// Walks the text once, skipping literals and checking each conversion's width and letter. Whatever
// is not expressly accepted is refused, such as "%s", or "%*d", which would scan a number without
// storing it.
uint8_t ZDAQ_is_valid_serial_response_format(const char *characters, uint32_t length) {
  if (!characters) return 0;
  uint32_t conversions = 0;
  for (uint32_t i = 0; i < length; ++i) {
    char c = characters[i];
    // C scanning functions stop at a zero byte, so anything behind it would be counted here but
    // never scanned.
    if (c == '\0') return 0;
    if (c != '%') continue;
    // Steps over both signs of "%%"; otherwise the second would be taken as the start of a
    // conversion.
    if (i + 1 < length && characters[i + 1] == '%') {
      ++i;
      continue;
    }
    ++i;
    uint32_t digits = 0;
    // Takes at most four width digits. A fifth is then met where the conversion letter belongs and
    // the format is refused.
    while (i < length && characters[i] >= '0' && characters[i] <= '9' && digits < 4) {
      ++i;
      ++digits;
    }
    // The text ended after the percent sign or its width, as in "%" or "%12".
    if (i >= length) return 0;
    // Looks back at the first width digit: in "%05d" it is 0 and the format is refused, while
    // "%50d" passes.
    if (digits && characters[i - digits] == '0') return 0;
    // The letter l is accepted only in front of f, so "%ld" is refused.
    if (characters[i] == 'l') {
      if (i + 1 >= length || characters[i + 1] != 'f') return 0;
      ++i;
    } else if (characters[i] != 'f' && characters[i] != 'g' && characters[i] != 'd' && characters[i] != 'u') {
      return 0;
    }
    ++conversions;
  }
  // "%d,%d" counts two and "%%" counts none; both are refused, as is an empty text.
  return conversions == 1 ? 1 : 0;
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Serial_Configuration, ZDAQ_DAQ_Device_Configuration, {}, {})

KOF_String_List *ZDAQ_DAQ_Serial_Configuration::get_KOF_key_table() {
  // Built on the first call and kept for the life of the program; callers share this one list. The
  // count must match the entries of zdaq_serial_own_keys.
  static KOF_String_List *keys = zdaq_serial_keys_with(zdaq_serial_own_keys, 13);
  return keys;
}

// Leaves the texts empty and the states 0; the speeds and line flags come from the member
// initialisers. The usual instructions and formats arrive only with ZDAQ_set_defaults or a decode.
ZDAQ_DAQ_Serial_Configuration *ZDAQ_DAQ_Serial_Configuration::KOF_init() {
  ZDAQ_DAQ_Device_Configuration::KOF_init();
  get_KOF_key_table();
  number_of_analog_inputs = ZDAQ_SERIAL_INDEX_COUNT;
  number_of_digital_outputs = 0;
  port_text = (new KOF_String)->KOF_init_with_capacity(256);
  initialization_instructions = (new KOF_String_List)->KOF_init();
  read_instructions = (new KOF_String_List)->KOF_init();
  read_formats = (new KOF_String_List)->KOF_init();
  for (KOF_String_List *list : {initialization_instructions, read_instructions, read_formats})
    zdaq_serial_grow_list(list, ZDAQ_SERIAL_INDEX_COUNT);
  index_states = (new KOF_Unsigned_Array)->KOF_init();
  zdaq_serial_grow_states(index_states, ZDAQ_SERIAL_INDEX_COUNT, 0);
  does_clear_on_initialization = 0;
  termination_string = (new KOF_String)->KOF_init_with_capacity(64);
  zdaq_serial_set_text(termination_string, "0303");
  // The value that the text "0303" stands for, so text and character agree from the start. In a
  // signed byte it is held as -61; convert to uint8_t to get 195 back.
  termination_character = static_cast<int8_t>(195);
  return this;
}

ZDAQ_DAQ_Serial_Configuration::~ZDAQ_DAQ_Serial_Configuration() {
  // The pointers are null until KOF_init has made the objects, hence the test.
  for (ZQ_Root *object : {static_cast<ZQ_Root *>(port_text), static_cast<ZQ_Root *>(initialization_instructions),
                          static_cast<ZQ_Root *>(read_instructions), static_cast<ZQ_Root *>(read_formats),
                          static_cast<ZQ_Root *>(index_states), static_cast<ZQ_Root *>(termination_string)})
    if (object) object->KOF_release();
}

void ZDAQ_DAQ_Serial_Configuration::set_ZDAQ_port_text(KOF_String *text) { zdaq_serial_copy_text(port_text, text); }
void ZDAQ_DAQ_Serial_Configuration::set_ZDAQ_initialization_instructions(KOF_String_List *list) {
  ZQ_assign_retained(initialization_instructions, list);
}
void ZDAQ_DAQ_Serial_Configuration::set_ZDAQ_read_instructions(KOF_String_List *list) {
  ZQ_assign_retained(read_instructions, list);
}
// Takes texts through the format check one by one instead of taking over the list. With a list of
// 3 texts, indices 0 to 2 are checked and the formats from index 3 on stay as they were.
void ZDAQ_DAQ_Serial_Configuration::set_ZDAQ_read_formats(KOF_String_List *list) {
  if (!list || list == read_formats) return;
  zdaq_serial_grow_list(read_formats, list->length);
  for (uint32_t i = 0; i < list->length; ++i) ZDAQ_set_read_format_at(list->elements[i], i);
}
void ZDAQ_DAQ_Serial_Configuration::set_ZDAQ_index_states(KOF_Unsigned_Array *values) {
  ZQ_assign_retained(index_states, values);
}
// Changes the text only; termination_character keeps its old value until
// ZDAQ_prepare_serial_configuration derives it again.
void ZDAQ_DAQ_Serial_Configuration::set_ZDAQSP_termination_string(KOF_String *text) {
  zdaq_serial_copy_text(termination_string, text);
}

// The check comes before the list is grown, so a refused format changes neither the slot nor the
// list's length.
uint8_t ZDAQ_DAQ_Serial_Configuration::ZDAQ_set_read_format_at(KOF_String *format, uint32_t index) {
  if (!format || !ZDAQ_is_valid_serial_response_format(format->characters, format->length)) {
    zdaq_serial_report_format(this, format);
    return 0;
  }
  // Keeps a stray index from growing the list without bound. Unlike a bad format, this refusal
  // answers 0 without a report.
  if (index >= 4096) return 0;
  // Slots between the old end and the index become empty texts: index 10 on a list of 8 adds 8, 9
  // and 10.
  zdaq_serial_grow_list(read_formats, index + 1);
  zdaq_serial_copy_text(read_formats->elements[index], format);
  return 1;
}

void ZDAQ_DAQ_Serial_Configuration::ZDAQ_set_defaults() {
  ZDAQ_DAQ_Device_Configuration::ZDAQ_set_defaults();
  zdaq_serial_set_text(termination_string, "0303");
  termination_character = static_cast<int8_t>(195);
  service_device_type = 3;
  input_speed = 115200;
  output_speed = 115200;
  is_parity_odd = 0;
  is_full_byte = 1;
  is_parity_enabled = 1;
  // Read after the base defaults have run, so that a count they set is the one used. The lists and
  // states are grown to it first because the loop below writes every index under n.
  const uint32_t n = number_of_analog_inputs;
  for (KOF_String_List *list : {initialization_instructions, read_instructions, read_formats})
    zdaq_serial_grow_list(list, n);
  zdaq_serial_grow_states(index_states, n, 1);
  for (uint32_t i = 0; i < n; ++i) {
    zdaq_serial_set_text(initialization_instructions->elements[i], "");
    // Indices past the eighth (only an archive brings them) read nothing.
    zdaq_serial_set_text(read_instructions->elements[i], i < ZDAQ_SERIAL_INDEX_COUNT ? zdaq_serial_read_defaults[i] : "");
    // Written directly, without the check, which this literal would pass.
    zdaq_serial_set_text(read_formats->elements[i], "%lf");
    index_states->elements[i] = 1;
  }
  does_clear_on_initialization = 1;
}

void ZDAQ_DAQ_Serial_Configuration::ZDAQ_copy_configuration_from(ZQ_Root *other) {
  ZDAQ_DAQ_Device_Configuration::ZDAQ_copy_configuration_from(other);
  auto *from = dynamic_cast<ZDAQ_DAQ_Serial_Configuration *>(other);
  // For null or another kind of configuration only the base part above is copied.
  if (!from || from == this) return;
  zdaq_serial_copy_text(port_text, from->port_text);
  initialization_instructions->KOF_copy_contents_of(from->initialization_instructions);
  read_instructions->KOF_copy_contents_of(from->read_instructions);
  read_formats->KOF_copy_contents_of(from->read_formats);
  index_states->KOF_copy_contents_of(from->index_states);
  zdaq_serial_copy_text(termination_string, from->termination_string);
  // Copied rather than derived from the text, since its own setter may have given it a value the
  // text does not stand for.
  termination_character = from->termination_character;
  service_device_type = from->service_device_type;
  input_speed = from->input_speed;
  output_speed = from->output_speed;
  is_parity_odd = from->is_parity_odd;
  is_full_byte = from->is_full_byte;
  is_parity_enabled = from->is_parity_enabled;
  does_clear_on_initialization = from->does_clear_on_initialization;
}

// The termination character is not archived, only its text, so a configuration read back needs
// ZDAQ_prepare_serial_configuration before the character is used.
void ZDAQ_DAQ_Serial_Configuration::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Device_Configuration::KOF_encode_with_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_string_for_key(port_text, keys[zdaq_serial_key_port_text]);
  coder->KOF_encode_object_for_key(initialization_instructions, keys[zdaq_serial_key_initialization]);
  coder->KOF_encode_object_for_key(read_instructions, keys[zdaq_serial_key_read_instructions]);
  coder->KOF_encode_object_for_key(read_formats, keys[zdaq_serial_key_read_formats]);
  coder->KOF_encode_object_for_key(index_states, keys[zdaq_serial_key_index_states]);
  coder->KOF_encode_bool_for_key_default(does_clear_on_initialization, keys[zdaq_serial_key_clear], 1);
  coder->KOF_encode_string_for_key(termination_string, keys[zdaq_serial_key_termination]);
  coder->KOF_encode_unsigned_for_key_default(service_device_type, keys[zdaq_serial_key_service_device_type], 3);
  // The speeds are archived as 32-bit values.
  coder->KOF_encode_unsigned_for_key_default(static_cast<uint32_t>(input_speed), keys[zdaq_serial_key_input_speed],
                                             115200);
  coder->KOF_encode_unsigned_for_key_default(static_cast<uint32_t>(output_speed), keys[zdaq_serial_key_output_speed],
                                             115200);
  coder->KOF_encode_bool_for_key_default(is_parity_odd, keys[zdaq_serial_key_parity_odd], 0);
  coder->KOF_encode_bool_for_key_default(is_full_byte, keys[zdaq_serial_key_full_byte], 1);
  coder->KOF_encode_bool_for_key_default(is_parity_enabled, keys[zdaq_serial_key_parity_enabled], 1);
}

void ZDAQ_DAQ_Serial_Configuration::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Device_Configuration::KOF_decode_values_from_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  coder->KOF_decode_string_for_key_status(port_text, keys[zdaq_serial_key_port_text], &status);
  zdaq_decode_into(coder, initialization_instructions, keys[zdaq_serial_key_initialization]);
  zdaq_decode_into(coder, read_instructions, keys[zdaq_serial_key_read_instructions]);
  // The formats are read into a list of their own and taken one by one.
  ZQ_Root *held = (new KOF_String_List)->KOF_init();
  // Decoding straight into read_formats would overwrite the held formats before the check, leaving
  // nothing to fall back on when one is refused.
  zdaq_decode_into(coder, held, keys[zdaq_serial_key_read_formats]);
  auto *decoded_formats = static_cast<KOF_String_List *>(held);
  // The same limit as in ZDAQ_set_read_format_at; entries beyond it are not looked at.
  for (uint32_t i = 0; i < decoded_formats->length && i < 4096; ++i) {
    KOF_String *format = decoded_formats->elements[i];
    // A text equal to the held one needs no storing. This also lets an empty text pass over an
    // empty slot, as KOF_init leaves it, without a report.
    if (i < read_formats->length && format->length == read_formats->elements[i]->length &&
        std::char_traits<char>::compare(format->characters, read_formats->elements[i]->characters, format->length) == 0)
      continue;
    ZDAQ_set_read_format_at(format, i);
  }
  held->KOF_release();
  zdaq_decode_into(coder, index_states, keys[zdaq_serial_key_index_states]);
  does_clear_on_initialization =
      coder->KOF_decode_bool_for_key_status(does_clear_on_initialization, keys[zdaq_serial_key_clear], &status);
  coder->KOF_decode_string_for_key_status(termination_string, keys[zdaq_serial_key_termination], &status);
  service_device_type =
      coder->KOF_decode_unsigned_for_key_status(service_device_type, keys[zdaq_serial_key_service_device_type], &status);
  input_speed = coder->KOF_decode_unsigned_for_key_status(static_cast<uint32_t>(input_speed),
                                                          keys[zdaq_serial_key_input_speed], &status);
  output_speed = coder->KOF_decode_unsigned_for_key_status(static_cast<uint32_t>(output_speed),
                                                           keys[zdaq_serial_key_output_speed], &status);
  is_parity_odd = coder->KOF_decode_bool_for_key_status(is_parity_odd, keys[zdaq_serial_key_parity_odd], &status);
  is_full_byte = coder->KOF_decode_bool_for_key_status(is_full_byte, keys[zdaq_serial_key_full_byte], &status);
  is_parity_enabled =
      coder->KOF_decode_bool_for_key_status(is_parity_enabled, keys[zdaq_serial_key_parity_enabled], &status);
  // Fix-up: at least 8 inputs, and 8 entries in the lists and states.
  if (number_of_analog_inputs < ZDAQ_SERIAL_INDEX_COUNT) number_of_analog_inputs = ZDAQ_SERIAL_INDEX_COUNT;
  // Comes after all keys are read, because an archive may bring shorter lists. States added here
  // are 0, while ZDAQ_set_defaults sets them to 1.
  for (KOF_String_List *list : {initialization_instructions, read_instructions, read_formats})
    zdaq_serial_grow_list(list, ZDAQ_SERIAL_INDEX_COUNT);
  zdaq_serial_grow_states(index_states, ZDAQ_SERIAL_INDEX_COUNT, 0);
}

// Meant to run once on a given copy, as a second run would resolve the instructions and formats
// again. Archiving a prepared configuration stores the resolved texts, not the typed ones.
void ZDAQ_DAQ_Serial_Configuration::ZDAQ_prepare_serial_configuration() {
  // Strings here carry their length; zero termination is what the texts
  // hold once handed to the unit's C calls.
  for (uint32_t i = 0; i < number_of_analog_inputs; ++i) {
    // The input count can be larger than a list, since a decode grows the lists to 8 entries only,
    // so each list's length is tested on its own.
    if (i < initialization_instructions->length) ZDAQ_resolve_serial_escapes(initialization_instructions->elements[i]);
    if (i < read_instructions->length) ZDAQ_resolve_serial_escapes(read_instructions->elements[i]);
    if (i < read_formats->length) ZDAQ_resolve_serial_escapes(read_formats->elements[i]);
  }
  // The termination text itself is left as typed, so this step can be repeated with the same
  // result.
  termination_character =
      static_cast<int8_t>(ZDAQ_termination_character_from_text(termination_string->characters, termination_string->length));
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_URL_Configuration, ZDAQ_DAQ_Device_Configuration, {}, {})

KOF_String_List *ZDAQ_DAQ_URL_Configuration::get_KOF_key_table() {
  // The single own key lands at position 23, right after the device configuration's keys; encode
  // and decode use that number directly.
  static const KOF_C_String own[] = {{"ZDAQ_channel_value_urls", 23}};
  static KOF_String_List *keys = zdaq_serial_keys_with(own, 1);
  return keys;
}

// Makes 16 empty addresses; ZDAQ_set_defaults fills them in.
ZDAQ_DAQ_URL_Configuration *ZDAQ_DAQ_URL_Configuration::KOF_init() {
  ZDAQ_DAQ_Device_Configuration::KOF_init();
  get_KOF_key_table();
  number_of_analog_inputs = zdaq_url_input_count;
  channel_value_urls = (new KOF_String_List)->KOF_init();
  zdaq_serial_grow_list(channel_value_urls, zdaq_url_input_count);
  return this;
}

ZDAQ_DAQ_URL_Configuration::~ZDAQ_DAQ_URL_Configuration() {
  if (channel_value_urls) channel_value_urls->KOF_release();
}

void ZDAQ_DAQ_URL_Configuration::set_ZDAQ_channel_value_urls(KOF_String_List *list) {
  ZQ_assign_retained(channel_value_urls, list);
}

// Makes the string at first use. It stays owned here, so the caller does not release it. The
// method takes the mutex itself and must not be called with it held, because std::mutex is not
// recursive.
KOF_String *ZDAQ_DAQ_URL_Configuration::get_ZDAQ_channel_value_host() {
  std::lock_guard<std::mutex> hold(zdaq_url_host_mutex);
  if (!zdaq_url_host) zdaq_url_host = KOF_new_string("localhost");
  return zdaq_url_host;
}

// Null brings back "localhost".
void ZDAQ_DAQ_URL_Configuration::set_ZDAQ_channel_value_host(KOF_String *host) {
  std::lock_guard<std::mutex> hold(zdaq_url_host_mutex);
  // The copy is made before the old string is released, so passing in the currently held host
  // works too.
  KOF_String *copy = KOF_new_string(host ? std::string(host->characters, host->length) : std::string("localhost"));
  if (zdaq_url_host) zdaq_url_host->KOF_release();
  zdaq_url_host = copy;
}

// The text ends right after "index=", ready for a channel number. The caller owns the new string
// and releases it, as ZDAQ_set_defaults does.
KOF_String *ZDAQ_DAQ_URL_Configuration::ZDAQ_new_default_channel_value_url() {
  KOF_String *host = get_ZDAQ_channel_value_host();
  std::lock_guard<std::mutex> hold(zdaq_url_host_mutex);
  std::string url = "https://" + std::string(host->characters, host->length) + "/cgi-bin/channelvalue.py?index=";
  return KOF_new_string(url);
}

void ZDAQ_DAQ_URL_Configuration::ZDAQ_set_defaults() {
  ZDAQ_DAQ_Device_Configuration::ZDAQ_set_defaults();
  // The input count may be above the 16 slots made by KOF_init, and the loop writes a slot for
  // each input.
  zdaq_serial_grow_list(channel_value_urls, number_of_analog_inputs);
  KOF_String *base = ZDAQ_new_default_channel_value_url();
  for (uint32_t i = 0; i < number_of_analog_inputs; ++i) {
    // Channel numbers start at 1: element 0 ends in "index=1" and element 15 in "index=16".
    std::string url = std::string(base->characters, base->length) + std::to_string(i + 1);
    channel_value_urls->elements[i]->KOF_copy_c_string(KOF_C_String{url.data(), static_cast<uint32_t>(url.size())});
  }
  base->KOF_release();
}

void ZDAQ_DAQ_URL_Configuration::ZDAQ_copy_configuration_from(ZQ_Root *other) {
  ZDAQ_DAQ_Device_Configuration::ZDAQ_copy_configuration_from(other);
  auto *from = dynamic_cast<ZDAQ_DAQ_URL_Configuration *>(other);
  // Another kind of configuration has no addresses to give, so only the base part is taken from
  // it.
  if (!from || from == this) return;
  channel_value_urls->KOF_copy_contents_of(from->channel_value_urls);
}

void ZDAQ_DAQ_URL_Configuration::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Device_Configuration::KOF_encode_with_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_object_for_key(channel_value_urls, keys[23]);
}

void ZDAQ_DAQ_URL_Configuration::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Device_Configuration::KOF_decode_values_from_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  // Reads the addresses from the same position 23 that the encode writes, after the base has read
  // its own keys.
  zdaq_decode_into(coder, channel_value_urls, keys[23]);
}

// Mode 1 builds both key tables ahead of their first use; other modes do nothing. Repeated calls
// are harmless because each table is built once.
void ZDAQ_serial_configurations_class_setup(int32_t mode) {
  if (mode != 1) return;
  ZDAQ_DAQ_Serial_Configuration::get_KOF_key_table();
  ZDAQ_DAQ_URL_Configuration::get_KOF_key_table();
}
