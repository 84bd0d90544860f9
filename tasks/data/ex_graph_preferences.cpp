/*
 * Holds the settings of a graph (chart type, titles, colours, limits, grids, bins, observer
 * angles) in a family of record classes that can be created, archived, read back and updated from
 * a fetched dictionary. A general record is extended by a two-dimensional and a three-dimensional
 * one, and these by records for bars, histograms, densities and single tasks. Creation, archiving,
 * reading back and fetching each run the parent's version first and then treat the class's own
 * fields, mostly by walking a constant table with one row per setting. The order matters at
 * creation, because a later step replaces texts and numbers the parent has just set. Texts and
 * colours are reference-counted objects of which the record holds one reference each; numbers and
 * flags are plain fields.
 */
#include "tasks/data/ex_graph_preferences.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/core/zq_ref.h"
#include "platform/plist/zqp_plist.h"
#include "tasks/data/ex_fetch_dictionary.h"
#include "tasks/internal/ex_text.h"
#include "toolkit/kit/koi_color.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The default main title of a new graph.
constexpr const char *EX_GRAPH_DEFAULT_TITLE = "Graph made with Quorvel";

// The few colours a record starts with; the same names serve as fallbacks when an archived colour
// can't be read.
enum Ex_Graph_Named_Color { EX_GRAPH_COLOR_BLACK, EX_GRAPH_COLOR_RED, EX_GRAPH_COLOR_WHITE, EX_GRAPH_COLOR_BLUE };

// A new opaque colour (owned by the caller).
KOI_Color *ex_graph_new_color(double red, double green, double blue, double alpha) {
  // The components are narrowed to float here, so a double such as 0.1 is kept with float
  // precision.
  KOI_Color *color = KOI_Color::KOI_color_with_red_green_blue_alpha(float(red), float(green), float(blue), float(alpha));
  // The added reference is what makes the result the caller's own: it must be released or handed
  // to ex_graph_take. A null colour is passed on as null.
  if (color) color->KOF_retain();
  return color;
}

// Returns a new reference on each call, like ex_graph_new_color, so two fields that start with the
// same named colour don't share one reference.
KOI_Color *ex_graph_named_color(Ex_Graph_Named_Color name) {
  switch (name) {
    case EX_GRAPH_COLOR_RED: return ex_graph_new_color(1, 0, 0, 1);
    case EX_GRAPH_COLOR_WHITE: return ex_graph_new_color(1, 1, 1, 1);
    case EX_GRAPH_COLOR_BLUE: return ex_graph_new_color(0, 0, 1, 1);
    // Black leaves the switch and shares the final return, which also gives a value outside the
    // enumeration a defined result.
    case EX_GRAPH_COLOR_BLACK: break;
  }
  return ex_graph_new_color(0, 0, 0, 1);
}

// Keeps a retained object in a field.
template <class Object>
void ex_graph_keep(Object **field, Object *value) {
  // The new object is retained before the old one is released. When both are the same object, the
  // other order could drop its last reference and leave the field pointing at a destroyed object.
  if (value) value->KOF_retain();
  if (*field) (*field)->KOF_release();
  *field = value;
}
// Takes an owned object into a field.
template <class Object>
void ex_graph_take(Object **field, Object *value) {
  // Nothing is retained here: the caller's reference moves into the field and must not be released
  // by the caller afterwards. Use ex_graph_keep for an object that is merely borrowed. Null
  // empties the field.
  if (*field) (*field)->KOF_release();
  *field = value;
}

// Replaces a text field's content (the same object stays when there is one).
void ex_graph_set_text(KOF_String **field, const char *text) {
  // Rewriting in place means that everyone who holds this string object sees the new text,
  // including the caller of a setter, as the setters keep the very object they are given. A new
  // string is made just when the field is null, and the field then owns it.
  if (*field)
    ex_set_string(*field, text);
  else
    *field = KOF_new_string(text);
}

// A colour is archived as the text of its four components.
void ex_graph_encode_color(KOF_Keyed_Coder *coder, KOI_Color *color, const char *key) {
  // A missing colour writes no entry, so reading the archive back ends in the named fallback of
  // that field.
  if (!color) return;
  // The components are taken out as a plain record, so the archive depends on four numbers and not
  // on the colour object itself.
  const KOT_Color_Record record = color->get_KOI_color_value();
  char text[128];
  // Nine significant digits are enough to bring a float back exactly. Opaque red becomes "1 0 0
  // 1". Four numbers in this format with their blanks stay well below the 128 bytes of the buffer.
  std::snprintf(text, sizeof text, "%.9g %.9g %.9g %.9g", record.component_1, record.component_2, record.component_3,
                record.component_4);
  // The reference holder releases the temporary string at the end of the function, after the coder
  // has been given it.
  ZQ_Ref<KOF_String> value(KOF_new_string(text));
  coder->KOF_encode_string_for_key(value.get(), EX_data_key(key));
}

// Reads what ex_graph_encode_color wrote and returns a colour the caller owns, which is why the
// callers pass it straight to ex_graph_take. The status is not looked at: whether a colour was
// stored is judged by the text alone.
KOI_Color *ex_graph_decode_color(KOF_Keyed_Coder *coder, const char *key, Ex_Graph_Named_Color fallback) {
  uint32_t status = 0;
  ZQ_Ref<KOF_String> text(KOF_new_string(""));
  coder->KOF_decode_string_for_key_status(text.get(), EX_data_key(key), &status);
  double c[4] = {0, 0, 0, 1};
  const std::string written = KOF_text(text.get());
  // All four numbers must be there. A text with three of them is dropped as a whole and the
  // fallback is used, although some entries of c have been overwritten by then.
  if (!written.empty() && std::sscanf(written.c_str(), "%lg %lg %lg %lg", &c[0], &c[1], &c[2], &c[3]) == 4) {
    // Components are forced into 0 to 1: 1.5 becomes 1 and -0.2 becomes 0. The test is written as
    // a negation so that a NaN, which fails every comparison, is caught too and becomes 0.
    for (double &component : c)
      if (!(component >= 0 && component <= 1)) component = component > 1 ? 1 : 0;
    return ex_graph_new_color(c[0], c[1], c[2], c[3]);
  }
  // Reached for an absent, empty or incomplete text. The fallback is the colour KOF_init gives the
  // same field, so such a field ends up like that of a new record.
  return ex_graph_named_color(fallback);
}

// ---- Fetched values: numbers, or texts read by their leading number ----

const ZQP_Plist_Value *ex_graph_fetch_value(EX_Fetch_Dictionary *dictionary, const char *key) {
  // A null dictionary is treated like one without the key, so the fetch helpers built on this need
  // no null check of their own and simply leave their fields alone.
  return dictionary ? dictionary->EX_value_for_key(key) : nullptr;
}

// The value must not be null; callers test that first. Booleans count as numbers, so a flag may be
// fetched as a boolean, a number or a text.
bool ex_graph_is_number(const ZQP_Plist_Value *value) {
  return value->kind == ZQP_PLIST_INTEGER || value->kind == ZQP_PLIST_REAL || value->kind == ZQP_PLIST_BOOLEAN;
}

// The number truncated toward zero, clamped to the 64-bit range.
int64_t ex_graph_truncate(double number) {
  // Converting a NaN to an integer has no defined result in C++, so it is answered before the
  // conversion is reached.
  if (std::isnan(number)) return 0;
  // The bound lies a little below 2^63 (about 9.223e18), so whatever passes both tests fits the
  // type. Numbers between the bound and the true limit are rounded up to the maximum as well.
  if (number >= 9.2e18) return INT64_MAX;
  if (number <= -9.2e18) return INT64_MIN;
  // The conversion drops the fraction: 2.9 gives 2 and -2.9 gives -2.
  return int64_t(number);
}

// Returns whether the key held a number or a text. On false the result is left untouched, which
// lets callers keep the present value of a setting; on true it has been written, even if the text
// held no number.
bool ex_graph_fetch_int64(EX_Fetch_Dictionary *dictionary, const char *key, int64_t *result) {
  const ZQP_Plist_Value *value = ex_graph_fetch_value(dictionary, key);
  if (!value) return false;
  // Stored numbers, reals included, go through the clamping truncation, so 3.7 arrives as 3.
  if (ex_graph_is_number(value)) {
    *result = ex_graph_truncate(value->number);
    return true;
  }
  // Other kinds of value count as absent and don't disturb the field.
  if (value->kind != ZQP_PLIST_STRING) return false;
  // The strtoll function sets errno on a range failure but doesn't clear it on success, so an old
  // ERANGE from elsewhere would be mistaken for a failure of this call.
  errno = 0;
  // Reading stops at the first character that doesn't belong to a decimal integer: "12px" gives
  // 12, "3.9" gives 3 and "abc" gives 0. A text number beyond 64 bits gives 0, whereas a stored
  // number of that size is clamped.
  const long long number = std::strtoll(value->text.c_str(), nullptr, 10);
  *result = errno == ERANGE ? 0 : number;
  return true;
}

// The floating-point counterpart of ex_graph_fetch_int64, with the same meaning of the return
// value: false leaves the result as it was, true means it was written.
bool ex_graph_fetch_real(EX_Fetch_Dictionary *dictionary, const char *key, double *result) {
  const ZQP_Plist_Value *value = ex_graph_fetch_value(dictionary, key);
  if (!value) return false;
  if (ex_graph_is_number(value)) {
    *result = value->number;
    return true;
  }
  if (value->kind != ZQP_PLIST_STRING) return false;
  const char *text = value->text.c_str();
  // The scanner takes a position it can move on from; a single number is wanted here, so scanning
  // starts at 0 and the position is not used afterwards.
  size_t at = 0;
  double number = 0;
  *result = ex_scan_double(text, value->text.size(), &at, &number) ? number : 0;
  // A text that doesn't start with a number still counts as given and sets the result to 0, so it
  // does change the setting, unlike a missing key.
  return true;
}

// Stores the low 32 bits of the number, so -1 arrives as 4294967295. With no usable value the
// field keeps what it had.
void ex_graph_fetch_integer(EX_Fetch_Dictionary *dictionary, const char *key, uint32_t *field) {
  int64_t number = 0;
  if (ex_graph_fetch_int64(dictionary, key, &number)) *field = uint32_t(number);
}

// Differs from ex_graph_fetch_integer in how a text is read: it passes through the floating-point
// scanner first and is truncated after. A stored number gives the same result in both.
void ex_graph_fetch_truncated(EX_Fetch_Dictionary *dictionary, const char *key, uint32_t *field) {
  double number = 0;
  if (ex_graph_fetch_real(dictionary, key, &number)) *field = uint32_t(ex_graph_truncate(number));
}

// Keeps the low byte and doesn't reduce it to 0 or 1, so a fetched 2 is stored as 2. Code that
// tests the flag should compare with 0 and not with 1.
void ex_graph_fetch_flag(EX_Fetch_Dictionary *dictionary, const char *key, uint8_t *field) {
  int64_t number = 0;
  if (ex_graph_fetch_int64(dictionary, key, &number)) *field = uint8_t(number & 0xFF);
}

// Goes through a local number so that the field is written only after a value was found.
void ex_graph_fetch_double(EX_Fetch_Dictionary *dictionary, const char *key, double *field) {
  double number = 0;
  if (ex_graph_fetch_real(dictionary, key, &number)) *field = number;
}

// Accepts texts alone: a number under a title key is ignored. The existing string object is
// rewritten and a null field stays null, so a title cleared through its setter isn't brought back
// by a fetch.
void ex_graph_fetch_text_into(EX_Fetch_Dictionary *dictionary, const char *key, KOF_String *field) {
  const ZQP_Plist_Value *value = ex_graph_fetch_value(dictionary, key);
  if (value && value->kind == ZQP_PLIST_STRING && field) ex_set_string(field, value->text);
}

// Fetched colours are hexadecimal digits such as "FF0000", not the four decimal numbers of the
// archive; the two forms are not interchangeable.
void ex_graph_fetch_color(EX_Fetch_Dictionary *dictionary, const char *key, KOI_Color **field) {
  const ZQP_Plist_Value *value = ex_graph_fetch_value(dictionary, key);
  // A missing or non-text value keeps the present colour. A text that is there replaces it, even
  // one without a readable digit, which gives opaque black.
  if (!value || value->kind != ZQP_PLIST_STRING) return;
  double c[4];
  ex_graph_color_components(value->text, c);
  // The new colour comes with a reference of its own, so it is taken and not kept; keeping it
  // would leave one reference too many.
  ex_graph_take(field, ex_graph_new_color(c[0], c[1], c[2], c[3]));
}

// ---- The plain settings of a class as one table ----
//
// Each entry is one setting: its archive key, its key in a fetched
// dictionary (nil: not fetched there), the field and the value a new
// record takes. Creation, archiving, reading back and fetching all walk the
// table in its order; every number is archived with the default 0.

enum Ex_Graph_Field_Kind : uint8_t {
  // The kind selects which member pointer of a row is used and which coder or fetch call handles
  // it. A new kind needs a case in each of the four table walkers below.
  EX_GRAPH_FIELD_TITLE,   // a text (its initial text is also the decoded default)
  EX_GRAPH_FIELD_REAL,    // a double
  EX_GRAPH_FIELD_FLAG,    // a byte, archived as a boolean
  EX_GRAPH_FIELD_COUNT,   // an unsigned, archived as an int, fetched as an integer
  EX_GRAPH_FIELD_CHOICE,  // the same, fetched by its number truncated
};

// One row of a settings table for the class Owner. The fields are reached through pointers to
// members, so a single constant table serves every record of the class.
template <class Owner>
struct Ex_Graph_Field {
  // The kind and the pointer set in a row must agree: the walkers follow the pointer that belongs
  // to the kind without testing it for null.
  Ex_Graph_Field_Kind kind;
  const char *archive_key;
  const char *fetch_key;
  // Used at creation. Reading an archive doesn't use it for numbers, where a missing entry gives
  // 0.
  double initial = 0;
  const char *initial_text = nullptr;
  // A row sets exactly one of these four pointers and leaves the others null; the builder
  // functions below take care of that.
  double Owner::*real = nullptr;
  uint8_t Owner::*flag = nullptr;
  uint32_t Owner::*count = nullptr;
  KOF_String *Owner::*text = nullptr;
};

// The builders tie each kind to the matching type of member pointer, so a table row that names a
// field of the wrong type doesn't compile.
template <class Owner>
constexpr Ex_Graph_Field<Owner> ex_graph_title(const char *archive_key, const char *fetch_key, KOF_String *Owner::*field,
                                               const char *initial) {
  Ex_Graph_Field<Owner> entry{EX_GRAPH_FIELD_TITLE, archive_key, fetch_key};
  entry.initial_text = initial;
  entry.text = field;
  return entry;
}
// Builds a row for a double; the initial value may differ from the 0 that reading an archive falls
// back to.
template <class Owner>
constexpr Ex_Graph_Field<Owner> ex_graph_real(const char *archive_key, const char *fetch_key, double Owner::*field,
                                              double initial) {
  Ex_Graph_Field<Owner> entry{EX_GRAPH_FIELD_REAL, archive_key, fetch_key, initial};
  entry.real = field;
  return entry;
}
template <class Owner>
constexpr Ex_Graph_Field<Owner> ex_graph_flag(const char *archive_key, const char *fetch_key, uint8_t Owner::*field,
                                              uint8_t initial) {
  // The explicit conversion is required, because a braced initialiser doesn't accept a
  // non-constant integer for a double.
  Ex_Graph_Field<Owner> entry{EX_GRAPH_FIELD_FLAG, archive_key, fetch_key, double(initial)};
  entry.flag = field;
  return entry;
}
// Takes no initial value, so these settings start at 0. The kind may be changed to
// EX_GRAPH_FIELD_CHOICE, which alters the fetching of a text and nothing else.
template <class Owner>
constexpr Ex_Graph_Field<Owner> ex_graph_count(const char *archive_key, const char *fetch_key, uint32_t Owner::*field,
                                               Ex_Graph_Field_Kind kind = EX_GRAPH_FIELD_COUNT) {
  Ex_Graph_Field<Owner> entry{kind, archive_key, fetch_key};
  entry.count = field;
  return entry;
}

// The table is passed as a reference to an array, so its length N is deduced and the loop covers
// exactly the rows present; adding a setting to a table needs no count to be changed.
template <class Owner, size_t N>
void ex_graph_init_fields(Owner *owner, const Ex_Graph_Field<Owner> (&fields)[N]) {
  for (const Ex_Graph_Field<Owner> &field : fields) {
    switch (field.kind) {
      // On a fresh record this creates the string; on a second run it rewrites the one already
      // there, so repeated initialisation doesn't leak strings.
      case EX_GRAPH_FIELD_TITLE: ex_graph_set_text(&(owner->*field.text), field.initial_text); break;
      case EX_GRAPH_FIELD_REAL: owner->*field.real = field.initial; break;
      case EX_GRAPH_FIELD_FLAG: owner->*field.flag = uint8_t(field.initial); break;
      // Both kinds share the field type and differ just in fetching, so creation and archiving
      // handle them together.
      case EX_GRAPH_FIELD_COUNT:
      case EX_GRAPH_FIELD_CHOICE: owner->*field.count = uint32_t(field.initial); break;
    }
  }
}

// Writes the rows under their archive keys. The keys are part of the stored format: a changed key
// makes the value in existing archives unreachable.
template <class Owner, size_t N>
void ex_graph_encode_fields(Owner *owner, KOF_Keyed_Coder *coder, const Ex_Graph_Field<Owner> (&fields)[N]) {
  for (const Ex_Graph_Field<Owner> &field : fields) {
    KOF_String *key = EX_data_key(field.archive_key);
    switch (field.kind) {
      case EX_GRAPH_FIELD_TITLE:
        // A title cleared to null is not written; reading back then gives the initial text of the
        // row.
        if (KOF_String *text = owner->*field.text) coder->KOF_encode_string_for_key(text, key);
        break;
      // The default handed over here must stay equal to the one in ex_graph_decode_fields. If the
      // two differed, an entry left to its default would come back as another value.
      case EX_GRAPH_FIELD_REAL: coder->KOF_encode_double_for_key_default(owner->*field.real, key, 0); break;
      case EX_GRAPH_FIELD_FLAG: coder->KOF_encode_bool_for_key_default(owner->*field.flag, key, 0); break;
      case EX_GRAPH_FIELD_COUNT:
      // The unsigned value travels as a signed integer and is turned back when read: 4294967295 is
      // written as -1 and returns as 4294967295.
      case EX_GRAPH_FIELD_CHOICE: coder->KOF_encode_int_for_key_default(int32_t(owner->*field.count), key, 0); break;
    }
  }
}

// Brings each field of the table to a definite value, whether or not the archive holds it, so
// nothing of the record's earlier state remains in these fields.
template <class Owner, size_t N>
void ex_graph_decode_fields(Owner *owner, KOF_Keyed_Coder *coder, const Ex_Graph_Field<Owner> (&fields)[N]) {
  uint32_t status = 0;
  for (const Ex_Graph_Field<Owner> &field : fields) {
    KOF_String *key = EX_data_key(field.archive_key);
    switch (field.kind) {
      case EX_GRAPH_FIELD_TITLE:
        // The initial text is put in first. This makes sure there is a string object to decode
        // into, even after a setter stored null, and leaves the initial text standing when nothing
        // is decoded.
        ex_graph_set_text(&(owner->*field.text), field.initial_text);
        coder->KOF_decode_string_for_key_status(owner->*field.text, key, &status);
        break;
      // The fallback is 0 and not the row's initial value: a limit that starts at 10 in a new
      // record reads as 0 from an archive without its key.
      case EX_GRAPH_FIELD_REAL: owner->*field.real = coder->KOF_decode_double_for_key_status(0, key, &status); break;
      case EX_GRAPH_FIELD_FLAG: owner->*field.flag = coder->KOF_decode_bool_for_key_status(0, key, &status); break;
      case EX_GRAPH_FIELD_COUNT:
      case EX_GRAPH_FIELD_CHOICE:
        // Undoes the signed form used for writing, so the full unsigned range survives the round
        // trip.
        owner->*field.count = uint32_t(coder->KOF_decode_int_for_key_status(0, key, &status));
        break;
    }
  }
}

// Applies a fetched dictionary as a partial update: rows whose key is absent keep their present
// value.
template <class Owner, size_t N>
void ex_graph_fetch_fields(Owner *owner, EX_Fetch_Dictionary *dictionary, const Ex_Graph_Field<Owner> (&fields)[N]) {
  for (const Ex_Graph_Field<Owner> &field : fields) {
    // Some settings are archived but not taken from a dictionary through the table, such as the
    // histogram bins; others, like the observer angles, are fetched by separate code.
    if (!field.fetch_key) continue;
    switch (field.kind) {
      // Passes the string object itself and not the address of the field, as fetching changes a
      // title's content and doesn't create one.
      case EX_GRAPH_FIELD_TITLE: ex_graph_fetch_text_into(dictionary, field.fetch_key, owner->*field.text); break;
      case EX_GRAPH_FIELD_REAL: ex_graph_fetch_double(dictionary, field.fetch_key, &(owner->*field.real)); break;
      case EX_GRAPH_FIELD_FLAG: ex_graph_fetch_flag(dictionary, field.fetch_key, &(owner->*field.flag)); break;
      case EX_GRAPH_FIELD_COUNT: ex_graph_fetch_integer(dictionary, field.fetch_key, &(owner->*field.count)); break;
      // A choice is read as a real number and then truncated, so the text "2.0" gives 2.
      case EX_GRAPH_FIELD_CHOICE: ex_graph_fetch_truncated(dictionary, field.fetch_key, &(owner->*field.count)); break;
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Text functions

void ex_graph_color_components(std::string_view text, double rgba[4]) {
  // As "%02X%02X%02X%02X" reads: up to four fields of at most two
  // hexadecimal digits, blanks before a field skipped, stopping at the
  // first field that does not start with a digit.
  unsigned fields[4] = {0, 0, 0, 255};
  // The position is shared by the four fields, each going on where the last one ended. Fields not
  // reached keep their start values, black with full opacity.
  size_t at = 0;
  for (unsigned &field : fields) {
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
    // Collected in a local so that a field that turns out to have no digit keeps its start value.
    unsigned value = 0;
    int digits = 0;
    // The limit of two digits is what separates fields written without blanks: "FF8000" is read as
    // FF, 80 and 00.
    while (digits < 2 && at < text.size()) {
      const char c = text[at];
      // Both letter cases are accepted; -1 marks a character that is no hexadecimal digit,
      // including a blank.
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) break;
      // A lone digit counts as the low one: "F" gives 15, not 240.
      value = value * 16 + unsigned(digit);
      ++digits;
      ++at;
    }
    // Ends the whole scan, not just this field. For "FF8000" the fourth field finds no digit, so
    // the alpha value stays 255 and the colour is opaque.
    if (digits == 0) break;
    field = value;
  }
  // Scales bytes to the range 0 to 1, so 255 gives 1 and 128 gives about 0.502. All four results
  // are written on every call, whatever the text.
  for (int i = 0; i < 4; ++i) rgba[i] = fields[i] / 255.0;
}

// Returns a colour the caller owns and must release. A null text is handled as an empty one and
// gives opaque black.
KOI_Color *EX_color_from_string(KOF_String *text) {
  double c[4];
  ex_graph_color_components(text ? KOF_view(text) : std::string_view(), c);
  return ex_graph_new_color(c[0], c[1], c[2], c[3]);
}

// Gives a short text with up to ten significant digits: 0.1 gives "0.1", a third gives
// "0.3333333333" and 1234567890123 gives "1.23456789e+12".
std::string ex_graph_text_from_double(double value) {
  char buffer[128];
  // The number is left-aligned in a field of 20 characters, so the padding comes after it and the
  // first blank marks its end.
  std::snprintf(buffer, sizeof buffer, "%-20.10g ", value);
  std::string text(buffer);
  // Cuts off the padding. A number in this format holds no blank itself, so the whole number is
  // kept.
  return text.substr(0, text.find(' '));
}

// The string is autoreleased, unlike the colour from EX_color_from_string: a caller that wants to
// hold on to it must retain it.
KOF_String *EX_string_from_double(double value) { return ex_autoreleased_string(ex_graph_text_from_double(value)); }

// ---------------------------------------------------------------------------
// EX_Graph_Preferences

EX_Graph_Preferences::~EX_Graph_Preferences() {
  // Gives back the one reference each object field holds. A new text or colour field of this class
  // must be added here as well.
  ZQ_RELEASE(ex_chart_type);
  ZQ_RELEASE(ex_chart_subtype);
  ZQ_RELEASE(ex_chart_format_type);
  ZQ_RELEASE(ex_main_title);
  ZQ_RELEASE(ex_primary_color);
  ZQ_RELEASE(ex_color_map_11_color);
  ZQ_RELEASE(ex_color_map_12_color);
  ZQ_RELEASE(ex_color_map_21_color);
  ZQ_RELEASE(ex_color_map_22_color);
}

// Sets every field of this class, so it also works as a reset when it runs a second time on the
// same record, as it does during creation with a file name.
EX_Graph_Preferences *EX_Graph_Preferences::KOF_init() {
  EX_Preferences::KOF_init();
  // The lowest value in regular use: reading an archive turns a 0 into 1 as well.
  ex_representation_type = 1;
  // These two texts are placeholders that the two- and three-dimensional records replace once this
  // method has returned.
  ex_graph_set_text(&ex_chart_type, "undefined");
  ex_graph_set_text(&ex_chart_subtype, "default");
  ex_graph_set_text(&ex_chart_format_type, "default");
  ex_graph_set_text(&ex_main_title, EX_GRAPH_DEFAULT_TITLE);
  // The named colour arrives with its own reference, which moves into the field; the colour held
  // before, if there is one, is released.
  ex_graph_take(&ex_primary_color, ex_graph_named_color(EX_GRAPH_COLOR_BLACK));
  ex_does_use_primary_color = 0;
  ex_legend_position_type = 0;
  ex_trend_type = 0;
  // A new record starts with 1 for both types and 128 for both lengths, whereas an archive without
  // these entries is read as 0.
  ex_color_map_1_type = 1;
  ex_color_map_2_type = 1;
  ex_color_map_1_length = 128;
  ex_color_map_2_length = 128;
  // The starting colours are red and white for the first pair and white and blue for the second.
  // The decoder names the same four as its fallbacks.
  ex_graph_take(&ex_color_map_11_color, ex_graph_named_color(EX_GRAPH_COLOR_RED));
  ex_graph_take(&ex_color_map_12_color, ex_graph_named_color(EX_GRAPH_COLOR_WHITE));
  ex_graph_take(&ex_color_map_21_color, ex_graph_named_color(EX_GRAPH_COLOR_WHITE));
  ex_graph_take(&ex_color_map_22_color, ex_graph_named_color(EX_GRAPH_COLOR_BLUE));
  ex_does_change_during_animation = 0;
  return this;
}

// Each class in the family repeats this pattern: the parent's creation with the name, then the
// class's own defaults.
EX_Graph_Preferences *EX_Graph_Preferences::EX_init_with_file_name(KOF_String *name) {
  EX_Preferences::EX_init_with_file_name(name);
  // The qualified name calls exactly this class's version. An unqualified call would pick the
  // override of a derived class, before that class's own creation step has run.
  EX_Graph_Preferences::KOF_init();
  return this;
}

// The keys and defaults written here are mirrored one by one in KOF_decode_values_from_coder; a
// new setting has to be added to both.
void EX_Graph_Preferences::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  EX_Preferences::KOF_encode_with_coder(coder);
  // The one number here whose default is 1 and not 0; the decoder passes the same 1.
  coder->KOF_encode_int_for_key_default(int32_t(ex_representation_type), EX_data_key("EX_representation_type"), 1);
  // Null texts are skipped. They come back as the starting texts the decoder puts in first.
  if (ex_chart_type) coder->KOF_encode_string_for_key(ex_chart_type, EX_data_key("EX_chart_type"));
  if (ex_chart_subtype) coder->KOF_encode_string_for_key(ex_chart_subtype, EX_data_key("EX_chart_subtype"));
  if (ex_chart_format_type) coder->KOF_encode_string_for_key(ex_chart_format_type, EX_data_key("EX_chart_format_type"));
  if (ex_main_title) coder->KOF_encode_string_for_key(ex_main_title, EX_data_key("EX_main_title"));
  ex_graph_encode_color(coder, ex_primary_color, "EX_primary_color");
  coder->KOF_encode_bool_for_key_default(ex_does_use_primary_color, EX_data_key("EX_does_use_primary_color"), 0);
  coder->KOF_encode_int_for_key_default(int32_t(ex_legend_position_type), EX_data_key("EX_legend_position_type"), 0);
  coder->KOF_encode_int_for_key_default(int32_t(ex_trend_type), EX_data_key("EX_trend_type"), 0);
  // The default is 0 although a new record holds 1. The decoder also uses 0, and it is this
  // agreement that matters, not the starting value.
  coder->KOF_encode_int_for_key_default(int32_t(ex_color_map_1_type), EX_data_key("EX_color_map_1_type"), 0);
  coder->KOF_encode_int_for_key_default(int32_t(ex_color_map_2_type), EX_data_key("EX_color_map_2_type"), 0);
  coder->KOF_encode_int_for_key_default(int32_t(ex_color_map_1_length), EX_data_key("EX_color_map_1_length"), 0);
  coder->KOF_encode_int_for_key_default(int32_t(ex_color_map_2_length), EX_data_key("EX_color_map_2_length"), 0);
  ex_graph_encode_color(coder, ex_color_map_11_color, "EX_color_map_11_color");
  ex_graph_encode_color(coder, ex_color_map_12_color, "EX_color_map_12_color");
  ex_graph_encode_color(coder, ex_color_map_21_color, "EX_color_map_21_color");
  ex_graph_encode_color(coder, ex_color_map_22_color, "EX_color_map_22_color");
  coder->KOF_encode_bool_for_key_default(ex_does_change_during_animation, EX_data_key("EX_does_change_during_animation"), 0);
}

// Replaces the whole state of the record: a setting the archive lacks takes its fallback and
// doesn't keep its earlier value.
void EX_Graph_Preferences::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  EX_Preferences::KOF_decode_values_from_coder(coder);
  uint32_t status = 0;
  ex_representation_type = uint32_t(coder->KOF_decode_int_for_key_status(1, EX_data_key("EX_representation_type"), &status));
  // The string is reset before decoding, so it exists and has a defined content if no entry is
  // decoded. The fallback is "undefined" in derived records too, although their creation sets a
  // type such as "line".
  ex_graph_set_text(&ex_chart_type, "undefined");
  coder->KOF_decode_string_for_key_status(ex_chart_type, EX_data_key("EX_chart_type"), &status);
  ex_graph_set_text(&ex_chart_subtype, "default");
  coder->KOF_decode_string_for_key_status(ex_chart_subtype, EX_data_key("EX_chart_subtype"), &status);
  ex_graph_set_text(&ex_chart_format_type, "default");
  coder->KOF_decode_string_for_key_status(ex_chart_format_type, EX_data_key("EX_chart_format_type"), &status);
  ex_graph_set_text(&ex_main_title, EX_GRAPH_DEFAULT_TITLE);
  coder->KOF_decode_string_for_key_status(ex_main_title, EX_data_key("EX_main_title"), &status);
  // The decoder function returns an owned colour, so its reference is moved into the field without
  // another retain.
  ex_graph_take(&ex_primary_color, ex_graph_decode_color(coder, "EX_primary_color", EX_GRAPH_COLOR_BLACK));
  ex_does_use_primary_color = coder->KOF_decode_bool_for_key_status(0, EX_data_key("EX_does_use_primary_color"), &status);
  ex_legend_position_type = uint32_t(coder->KOF_decode_int_for_key_status(0, EX_data_key("EX_legend_position_type"), &status));
  ex_trend_type = uint32_t(coder->KOF_decode_int_for_key_status(0, EX_data_key("EX_trend_type"), &status));
  // With no entry the map types and lengths are 0 here, not the 1 and 128 of a new record.
  ex_color_map_1_type = uint32_t(coder->KOF_decode_int_for_key_status(0, EX_data_key("EX_color_map_1_type"), &status));
  ex_color_map_2_type = uint32_t(coder->KOF_decode_int_for_key_status(0, EX_data_key("EX_color_map_2_type"), &status));
  ex_color_map_1_length = uint32_t(coder->KOF_decode_int_for_key_status(0, EX_data_key("EX_color_map_1_length"), &status));
  ex_color_map_2_length = uint32_t(coder->KOF_decode_int_for_key_status(0, EX_data_key("EX_color_map_2_length"), &status));
  ex_graph_take(&ex_color_map_11_color, ex_graph_decode_color(coder, "EX_color_map_11_color", EX_GRAPH_COLOR_RED));
  ex_graph_take(&ex_color_map_12_color, ex_graph_decode_color(coder, "EX_color_map_12_color", EX_GRAPH_COLOR_WHITE));
  ex_graph_take(&ex_color_map_21_color, ex_graph_decode_color(coder, "EX_color_map_21_color", EX_GRAPH_COLOR_WHITE));
  ex_graph_take(&ex_color_map_22_color, ex_graph_decode_color(coder, "EX_color_map_22_color", EX_GRAPH_COLOR_BLUE));
  ex_does_change_during_animation = coder->KOF_decode_bool_for_key_status(0, EX_data_key("EX_does_change_during_animation"), &status);
  // Zero is not accepted as a representation type from an archive: a stored 0 is raised to 1,
  // other values stay. The setter makes no such correction.
  if (ex_representation_type == 0) ex_representation_type = 1;
}

// Changes the settings the dictionary names and leaves the rest. The representation type, the
// three chart type texts and the animation flag are not read from it, so they keep their values
// whatever it contains.
void EX_Graph_Preferences::EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) {
  // The key is "title" here, while the archive calls the same setting "EX_main_title"; the two
  // sets of keys are independent.
  ex_graph_fetch_text_into(dictionary, "title", ex_main_title);
  // Takes the address of the field, since a fetched colour is a new object that replaces the old
  // one, while a fetched title changes its string in place.
  ex_graph_fetch_color(dictionary, "primary_color", &ex_primary_color);
  ex_graph_fetch_flag(dictionary, "does_use_primary_color", &ex_does_use_primary_color);
  ex_graph_fetch_integer(dictionary, "legend_position_type", &ex_legend_position_type);
  ex_graph_fetch_integer(dictionary, "trend_type", &ex_trend_type);
  ex_graph_fetch_integer(dictionary, "color_map_1_type", &ex_color_map_1_type);
  ex_graph_fetch_integer(dictionary, "color_map_2_type", &ex_color_map_2_type);
  ex_graph_fetch_integer(dictionary, "color_map_1_length", &ex_color_map_1_length);
  ex_graph_fetch_integer(dictionary, "color_map_2_length", &ex_color_map_2_length);
  ex_graph_fetch_color(dictionary, "color_map_rgb_11", &ex_color_map_11_color);
  ex_graph_fetch_color(dictionary, "color_map_rgb_12", &ex_color_map_12_color);
  ex_graph_fetch_color(dictionary, "color_map_rgb_21", &ex_color_map_21_color);
  ex_graph_fetch_color(dictionary, "color_map_rgb_22", &ex_color_map_22_color);
}

// The base answer is to sort; the two-dimensional record decides by its representation type.
uint8_t EX_Graph_Preferences::EX_should_sort_x_values() { return 1; }
// From here to the bubble scale factor this class has no fields: getters give fixed answers and
// setters drop their argument, so the calls can be made on any graph record. Classes that do have
// bins or bubble labels store real values.
uint8_t EX_Graph_Preferences::EX_update_bin_parameters_from_data() { return 0; }
void EX_Graph_Preferences::setEX_update_bin_parameters_from_data(uint8_t) {}
double EX_Graph_Preferences::EX_bin_minimum() { return 0; }
double EX_Graph_Preferences::EX_bin_maximum() { return 0; }
double EX_Graph_Preferences::EX_bin_width() { return 0; }
void EX_Graph_Preferences::setEX_bin_minimum(double) {}
void EX_Graph_Preferences::setEX_bin_maximum(double) {}
void EX_Graph_Preferences::setEX_bin_width(double) {}
uint32_t EX_Graph_Preferences::EX_bubble_label_type() { return 0; }
void EX_Graph_Preferences::setEX_bubble_label_type(uint32_t) {}
// The neutral factor 1, so that scaling with it changes nothing; the two-dimensional record starts
// with 5 in its own field.
double EX_Graph_Preferences::EX_bubble_scale_factor() { return 1.0; }
void EX_Graph_Preferences::setEX_bubble_scale_factor(double) {}

uint32_t EX_Graph_Preferences::EX_representation_type() { return ex_representation_type; }
// Stores the value as it is, 0 included.
void EX_Graph_Preferences::setEX_representation_type(uint32_t value) { ex_representation_type = value; }
KOF_String *EX_Graph_Preferences::EX_chart_type() { return ex_chart_type; }
// The object is shared and not copied: a later decode rewrites this same string, and a change made
// by the caller shows up in the record.
void EX_Graph_Preferences::setEX_chart_type(KOF_String *value) { ex_graph_keep(&ex_chart_type, value); }
KOF_String *EX_Graph_Preferences::EX_chart_subtype() { return ex_chart_subtype; }
void EX_Graph_Preferences::setEX_chart_subtype(KOF_String *value) { ex_graph_keep(&ex_chart_subtype, value); }
KOF_String *EX_Graph_Preferences::EX_chart_format_type() { return ex_chart_format_type; }
void EX_Graph_Preferences::setEX_chart_format_type(KOF_String *value) { ex_graph_keep(&ex_chart_format_type, value); }
KOF_String *EX_Graph_Preferences::EX_main_title() { return ex_main_title; }
// Null is accepted and clears the title. From then on fetches skip it and archives omit it, until
// decoding creates a string again.
void EX_Graph_Preferences::setEX_main_title(KOF_String *value) { ex_graph_keep(&ex_main_title, value); }
// Returns the record's own object without adding a reference; a caller that keeps it beyond the
// record's use must retain it.
KOI_Color *EX_Graph_Preferences::EX_primary_color() { return ex_primary_color; }
// The colour given is retained, so the caller keeps its own reference and still has to release it.
void EX_Graph_Preferences::setEX_primary_color(KOI_Color *value) { ex_graph_keep(&ex_primary_color, value); }
uint8_t EX_Graph_Preferences::EX_does_use_primary_color() { return ex_does_use_primary_color; }
void EX_Graph_Preferences::setEX_does_use_primary_color(uint8_t value) { ex_does_use_primary_color = value; }
uint32_t EX_Graph_Preferences::EX_legend_position_type() { return ex_legend_position_type; }
void EX_Graph_Preferences::setEX_legend_position_type(uint32_t value) { ex_legend_position_type = value; }
uint32_t EX_Graph_Preferences::EX_trend_type() { return ex_trend_type; }
void EX_Graph_Preferences::setEX_trend_type(uint32_t value) { ex_trend_type = value; }
uint32_t EX_Graph_Preferences::EX_color_map_1_type() { return ex_color_map_1_type; }
void EX_Graph_Preferences::setEX_color_map_1_type(uint32_t value) { ex_color_map_1_type = value; }
uint32_t EX_Graph_Preferences::EX_color_map_2_type() { return ex_color_map_2_type; }
void EX_Graph_Preferences::setEX_color_map_2_type(uint32_t value) { ex_color_map_2_type = value; }
uint32_t EX_Graph_Preferences::EX_color_map_1_length() { return ex_color_map_1_length; }
void EX_Graph_Preferences::setEX_color_map_1_length(uint32_t value) { ex_color_map_1_length = value; }
uint32_t EX_Graph_Preferences::EX_color_map_2_length() { return ex_color_map_2_length; }
void EX_Graph_Preferences::setEX_color_map_2_length(uint32_t value) { ex_color_map_2_length = value; }
KOI_Color *EX_Graph_Preferences::EX_color_map_11_color() { return ex_color_map_11_color; }
void EX_Graph_Preferences::setEX_color_map_11_color(KOI_Color *value) { ex_graph_keep(&ex_color_map_11_color, value); }
KOI_Color *EX_Graph_Preferences::EX_color_map_12_color() { return ex_color_map_12_color; }
void EX_Graph_Preferences::setEX_color_map_12_color(KOI_Color *value) { ex_graph_keep(&ex_color_map_12_color, value); }
KOI_Color *EX_Graph_Preferences::EX_color_map_21_color() { return ex_color_map_21_color; }
void EX_Graph_Preferences::setEX_color_map_21_color(KOI_Color *value) { ex_graph_keep(&ex_color_map_21_color, value); }
KOI_Color *EX_Graph_Preferences::EX_color_map_22_color() { return ex_color_map_22_color; }
void EX_Graph_Preferences::setEX_color_map_22_color(KOI_Color *value) { ex_graph_keep(&ex_color_map_22_color, value); }
uint8_t EX_Graph_Preferences::EX_does_change_during_animation() { return ex_does_change_during_animation; }
void EX_Graph_Preferences::setEX_does_change_during_animation(uint8_t value) { ex_does_change_during_animation = value; }

ZQ_DEFINE_CLASS(EX_Graph_Preferences, EX_Preferences, {}, {})

// ---------------------------------------------------------------------------
// EX_2D_Graph_Preferences

namespace {

// The two-dimensional settings: titles, limits, grids and bubble labels.
using Ex_2D_Field = Ex_Graph_Field<EX_2D_Graph_Preferences>;
using Ex_2D = EX_2D_Graph_Preferences;
// The rows drive creation, archiving and fetching alike, so a setting added here needs no further
// code beyond its field and accessors. The maxima start at 10 but read as 0 from an archive
// without them. The flags for using the limits start at 0.
const Ex_2D_Field k_ex_2d_fields[] = {
    ex_graph_title("EX_x_title", "x_title", &Ex_2D::ex_x_title, "X Direction"),
    ex_graph_title("EX_y_title", "y_title", &Ex_2D::ex_y_title, "Y Direction"),
    ex_graph_real("EX_x_minimum", "x_minimum", &Ex_2D::ex_x_minimum, 0),
    ex_graph_real("EX_y_minimum", "y_minimum", &Ex_2D::ex_y_minimum, 0),
    ex_graph_real("EX_x_maximum", "x_maximum", &Ex_2D::ex_x_maximum, 10),
    ex_graph_real("EX_y_maximum", "y_maximum", &Ex_2D::ex_y_maximum, 10),
    ex_graph_flag("EX_does_use_x_minimum", "does_use_x_minimum", &Ex_2D::ex_does_use_x_minimum, 0),
    ex_graph_flag("EX_does_use_y_minimum", "does_use_y_minimum", &Ex_2D::ex_does_use_y_minimum, 0),
    ex_graph_flag("EX_does_use_x_maximum", "does_use_x_maximum", &Ex_2D::ex_does_use_x_maximum, 0),
    ex_graph_flag("EX_does_use_y_maximum", "does_use_y_maximum", &Ex_2D::ex_does_use_y_maximum, 0),
    ex_graph_count("EX_grid_x_length", "grid_x_length", &Ex_2D::ex_grid_x_length),
    ex_graph_real("EX_grid_x_minimum", "grid_x_minimum", &Ex_2D::ex_grid_x_minimum, 0),
    ex_graph_real("EX_grid_x_maximum", "grid_x_maximum", &Ex_2D::ex_grid_x_maximum, 10),
    ex_graph_count("EX_grid_y_length", "grid_y_length", &Ex_2D::ex_grid_y_length),
    ex_graph_real("EX_grid_y_minimum", "grid_y_minimum", &Ex_2D::ex_grid_y_minimum, 0),
    ex_graph_real("EX_grid_y_maximum", "grid_y_maximum", &Ex_2D::ex_grid_y_maximum, 10),
    ex_graph_count("EX_bubble_label_type", "bubble_label_type", &Ex_2D::ex_bubble_label_type, EX_GRAPH_FIELD_CHOICE),
    ex_graph_real("EX_bubble_scale_factor", "bubble_scale_factor", &Ex_2D::ex_bubble_scale_factor, 5.0),
};

}  // namespace

// Releases just the titles this class adds; the base destructor runs afterwards and releases the
// rest.
EX_2D_Graph_Preferences::~EX_2D_Graph_Preferences() {
  ZQ_RELEASE(ex_x_title);
  ZQ_RELEASE(ex_y_title);
}

// May run more than once on a record; each run puts all settings of this class and its parents
// back to their starting values.
EX_2D_Graph_Preferences *EX_2D_Graph_Preferences::KOF_init() {
  EX_Graph_Preferences::KOF_init();
  // Passes the record with its exact class, which must match the Owner type of the table.
  ex_graph_init_fields(this, k_ex_2d_fields);
  // Has to follow the base initialisation, which sets "undefined" and "default"; in the other
  // order those two would win.
  ex_graph_set_text(&ex_chart_type, "line");
  ex_graph_set_text(&ex_chart_subtype, "linear");
  return this;
}

// The derived task records call this and then put their own texts over the defaults set here.
EX_2D_Graph_Preferences *EX_2D_Graph_Preferences::EX_init_with_file_name(KOF_String *name) {
  EX_Graph_Preferences::EX_init_with_file_name(name);
  // Runs the base initialisation once more through its own chain, so the general settings are set
  // twice with the same result. Anything a caller wants to differ must be set after this returns.
  EX_2D_Graph_Preferences::KOF_init();
  return this;
}

// Lets a task record change selected texts in one call. Null means that a text stays as it is; a
// text that is not null replaces the present one.
void EX_2D_Graph_Preferences::ex_apply_task_defaults(const char *chart_type, const char *chart_subtype,
                                                     const char *main_title, const char *x_title,
                                                     const char *y_title) {
  if (chart_type) ex_graph_set_text(&ex_chart_type, chart_type);
  if (chart_subtype) ex_graph_set_text(&ex_chart_subtype, chart_subtype);
  if (main_title) ex_graph_set_text(&ex_main_title, main_title);
  if (x_title) ex_graph_set_text(&ex_x_title, x_title);
  if (y_title) ex_graph_set_text(&ex_y_title, y_title);
}

// Sets limits of -1 to 1 on both axes in place of the 0 to 10 from the table. The flags that tell
// whether the limits are used are not touched and are still 0 after creation.
void EX_2D_Graph_Preferences::ex_apply_unit_limits() {
  ex_x_minimum = -1;
  ex_x_maximum = 1;
  ex_y_minimum = -1;
  ex_y_maximum = 1;
}

// The general settings are written first, then the table's rows, all with the same coder; the keys
// must therefore differ between this table and the base class.
void EX_2D_Graph_Preferences::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  EX_Graph_Preferences::KOF_encode_with_coder(coder);
  ex_graph_encode_fields(this, coder, k_ex_2d_fields);
}

void EX_2D_Graph_Preferences::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  EX_Graph_Preferences::KOF_decode_values_from_coder(coder);
  // The table covers settings the base class doesn't read, so the chart type stays as the base
  // decoded it and the "line" of a new record is not put back.
  ex_graph_decode_fields(this, coder, k_ex_2d_fields);
}

// A null dictionary changes nothing, as each lookup then finds no value.
void EX_2D_Graph_Preferences::EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) {
  EX_Graph_Preferences::EX_update_from_fetch_dictionary(dictionary);
  ex_graph_fetch_fields(this, dictionary, k_ex_2d_fields);
}

uint8_t EX_2D_Graph_Preferences::EX_should_sort_x_values() {
  // Representation types 15 to 20, both ends included, keep the order of their points: 14 and 21
  // give 1, while 15 and 20 give 0.
  return ex_representation_type >= 15 && ex_representation_type <= 20 ? 0 : 1;
}

KOF_String *EX_2D_Graph_Preferences::EX_x_title() { return ex_x_title; }
// Retains the new title and releases the old one; null clears it, with the same effect on fetching
// and archiving as for the main title.
void EX_2D_Graph_Preferences::setEX_x_title(KOF_String *value) { ex_graph_keep(&ex_x_title, value); }
KOF_String *EX_2D_Graph_Preferences::EX_y_title() { return ex_y_title; }
void EX_2D_Graph_Preferences::setEX_y_title(KOF_String *value) { ex_graph_keep(&ex_y_title, value); }
double EX_2D_Graph_Preferences::EX_x_minimum() { return ex_x_minimum; }
void EX_2D_Graph_Preferences::setEX_x_minimum(double value) { ex_x_minimum = value; }
double EX_2D_Graph_Preferences::EX_y_minimum() { return ex_y_minimum; }
void EX_2D_Graph_Preferences::setEX_y_minimum(double value) { ex_y_minimum = value; }
double EX_2D_Graph_Preferences::EX_x_maximum() { return ex_x_maximum; }
// No check is made against the minimum, so the two limits may be set in either order and can cross
// in between.
void EX_2D_Graph_Preferences::setEX_x_maximum(double value) { ex_x_maximum = value; }
double EX_2D_Graph_Preferences::EX_y_maximum() { return ex_y_maximum; }
void EX_2D_Graph_Preferences::setEX_y_maximum(double value) { ex_y_maximum = value; }
uint8_t EX_2D_Graph_Preferences::EX_does_use_x_minimum() { return ex_does_use_x_minimum; }
// Stores the byte unchanged; the limit itself is kept apart and isn't altered by switching its use
// on or off.
void EX_2D_Graph_Preferences::setEX_does_use_x_minimum(uint8_t value) { ex_does_use_x_minimum = value; }
uint8_t EX_2D_Graph_Preferences::EX_does_use_y_minimum() { return ex_does_use_y_minimum; }
void EX_2D_Graph_Preferences::setEX_does_use_y_minimum(uint8_t value) { ex_does_use_y_minimum = value; }
uint8_t EX_2D_Graph_Preferences::EX_does_use_x_maximum() { return ex_does_use_x_maximum; }
void EX_2D_Graph_Preferences::setEX_does_use_x_maximum(uint8_t value) { ex_does_use_x_maximum = value; }
uint8_t EX_2D_Graph_Preferences::EX_does_use_y_maximum() { return ex_does_use_y_maximum; }
void EX_2D_Graph_Preferences::setEX_does_use_y_maximum(uint8_t value) { ex_does_use_y_maximum = value; }
uint32_t EX_2D_Graph_Preferences::EX_grid_x_length() { return ex_grid_x_length; }
void EX_2D_Graph_Preferences::setEX_grid_x_length(uint32_t value) { ex_grid_x_length = value; }
double EX_2D_Graph_Preferences::EX_grid_x_minimum() { return ex_grid_x_minimum; }
void EX_2D_Graph_Preferences::setEX_grid_x_minimum(double value) { ex_grid_x_minimum = value; }
double EX_2D_Graph_Preferences::EX_grid_x_maximum() { return ex_grid_x_maximum; }
void EX_2D_Graph_Preferences::setEX_grid_x_maximum(double value) { ex_grid_x_maximum = value; }
uint32_t EX_2D_Graph_Preferences::EX_grid_y_length() { return ex_grid_y_length; }
void EX_2D_Graph_Preferences::setEX_grid_y_length(uint32_t value) { ex_grid_y_length = value; }
double EX_2D_Graph_Preferences::EX_grid_y_minimum() { return ex_grid_y_minimum; }
void EX_2D_Graph_Preferences::setEX_grid_y_minimum(double value) { ex_grid_y_minimum = value; }
double EX_2D_Graph_Preferences::EX_grid_y_maximum() { return ex_grid_y_maximum; }
void EX_2D_Graph_Preferences::setEX_grid_y_maximum(double value) { ex_grid_y_maximum = value; }
// These four accessors replace the fixed answers of the base record with the stored fields.
uint32_t EX_2D_Graph_Preferences::EX_bubble_label_type() { return ex_bubble_label_type; }
void EX_2D_Graph_Preferences::setEX_bubble_label_type(uint32_t value) { ex_bubble_label_type = value; }
double EX_2D_Graph_Preferences::EX_bubble_scale_factor() { return ex_bubble_scale_factor; }
void EX_2D_Graph_Preferences::setEX_bubble_scale_factor(double value) { ex_bubble_scale_factor = value; }

ZQ_DEFINE_CLASS(EX_2D_Graph_Preferences, EX_Graph_Preferences, {}, {})

// ---------------------------------------------------------------------------
// Bar and histogram preferences

namespace {

using Ex_Bar = EX_Bar_Graph_Preferences;
// Rows for the bar record alone. Both have a fetch key, so a dictionary can change them, and a
// missing width in an archive reads as 0, not 0.25.
const Ex_Graph_Field<Ex_Bar> k_ex_bar_fields[] = {
    ex_graph_real("EX_bar_half_width", "bar_half_width", &Ex_Bar::ex_bar_half_width, 0.25),
    ex_graph_flag("EX_does_stack_bars", "does_stack_bars", &Ex_Bar::ex_does_stack_bars, 0),
};

using Ex_Histograms = EX_Histograms_Graph_Preferences;
// The null fetch keys make these settings archive-only: a fetched dictionary doesn't change them,
// and the class has no fetch method of its own. The starting range 0 to 1 with a width of 1 spans
// one bin. The flag starts at 1 but reads as 0 from an archive without it.
const Ex_Graph_Field<Ex_Histograms> k_ex_histograms_fields[] = {
    ex_graph_flag("EX_update_bin_parameters_from_data", nullptr, &Ex_Histograms::ex_update_bin_parameters_from_data,
                  1),
    ex_graph_real("EX_bin_minimum", nullptr, &Ex_Histograms::ex_bin_minimum, 0),
    ex_graph_real("EX_bin_maximum", nullptr, &Ex_Histograms::ex_bin_maximum, 1.0),
    ex_graph_real("EX_bin_width", nullptr, &Ex_Histograms::ex_bin_width, 1.0),
};

}  // namespace

// The steps go from general to special: two-dimensional defaults, the bar rows, then the chart
// type.
EX_Bar_Graph_Preferences *EX_Bar_Graph_Preferences::KOF_init() {
  EX_2D_Graph_Preferences::KOF_init();
  ex_graph_init_fields(this, k_ex_bar_fields);
  // Replaces the "line" just set by the parent. The three nulls leave the main title and the axis
  // titles of the parent in place.
  ex_apply_task_defaults("bar", "linear", nullptr, nullptr, nullptr);
  return this;
}

// Both steps are needed: the parent's creation takes the name but stops at the two-dimensional
// defaults, and the second call adds the half width, the stacking flag and the "bar" type.
EX_Bar_Graph_Preferences *EX_Bar_Graph_Preferences::EX_init_with_file_name(KOF_String *name) {
  EX_2D_Graph_Preferences::EX_init_with_file_name(name);
  EX_Bar_Graph_Preferences::KOF_init();
  return this;
}

void EX_Bar_Graph_Preferences::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  EX_2D_Graph_Preferences::KOF_encode_with_coder(coder);
  // Writes the rows of the bar table under keys of their own, after those of the parent classes.
  ex_graph_encode_fields(this, coder, k_ex_bar_fields);
}

void EX_Bar_Graph_Preferences::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  EX_2D_Graph_Preferences::KOF_decode_values_from_coder(coder);
  // The parent has already read its own table; this fills the two fields it knows nothing about.
  ex_graph_decode_fields(this, coder, k_ex_bar_fields);
}

void EX_Bar_Graph_Preferences::EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) {
  EX_2D_Graph_Preferences::EX_update_from_fetch_dictionary(dictionary);
  // Keys missing from the dictionary leave the bar width and the stacking flag as they were.
  ex_graph_fetch_fields(this, dictionary, k_ex_bar_fields);
}

double EX_Bar_Graph_Preferences::EX_bar_half_width() { return ex_bar_half_width; }
// The value is stored without a range check.
void EX_Bar_Graph_Preferences::setEX_bar_half_width(double value) { ex_bar_half_width = value; }
uint8_t EX_Bar_Graph_Preferences::EX_does_stack_bars() { return ex_does_stack_bars; }
void EX_Bar_Graph_Preferences::setEX_does_stack_bars(uint8_t value) { ex_does_stack_bars = value; }

ZQ_DEFINE_CLASS(EX_Bar_Graph_Preferences, EX_2D_Graph_Preferences, {}, {})

EX_Histograms_Graph_Preferences *EX_Histograms_Graph_Preferences::KOF_init() {
  // Must come first, since it sets "X Direction" and "Y Direction", which the last step replaces.
  EX_2D_Graph_Preferences::KOF_init();
  ex_graph_init_fields(this, k_ex_histograms_fields);
  // Just the axis titles change. The chart type and subtype stay "line" and "linear" from the
  // parent.
  ex_apply_task_defaults(nullptr, nullptr, nullptr, "Quantity", "Count");
  return this;
}

// The bins and axis titles come from the second call; the parent's creation alone would leave the
// bin fields without their starting values from the table.
EX_Histograms_Graph_Preferences *EX_Histograms_Graph_Preferences::EX_init_with_file_name(KOF_String *name) {
  EX_2D_Graph_Preferences::EX_init_with_file_name(name);
  EX_Histograms_Graph_Preferences::KOF_init();
  return this;
}

void EX_Histograms_Graph_Preferences::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  EX_2D_Graph_Preferences::KOF_encode_with_coder(coder);
  // Since a fetch doesn't set the bins, the archive and the setters are how values other than the
  // starting ones reach them.
  ex_graph_encode_fields(this, coder, k_ex_histograms_fields);
}

void EX_Histograms_Graph_Preferences::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  EX_2D_Graph_Preferences::KOF_decode_values_from_coder(coder);
  // With no entries in the archive, all four bin settings are 0 afterwards, the width included.
  ex_graph_decode_fields(this, coder, k_ex_histograms_fields);
}

// These accessors give real storage to the bin settings that the general record answers with fixed
// values.
uint8_t EX_Histograms_Graph_Preferences::EX_update_bin_parameters_from_data() { return ex_update_bin_parameters_from_data; }
void EX_Histograms_Graph_Preferences::setEX_update_bin_parameters_from_data(uint8_t value) { ex_update_bin_parameters_from_data = value; }
double EX_Histograms_Graph_Preferences::EX_bin_minimum() { return ex_bin_minimum; }
void EX_Histograms_Graph_Preferences::setEX_bin_minimum(double value) { ex_bin_minimum = value; }
double EX_Histograms_Graph_Preferences::EX_bin_maximum() { return ex_bin_maximum; }
void EX_Histograms_Graph_Preferences::setEX_bin_maximum(double value) { ex_bin_maximum = value; }
double EX_Histograms_Graph_Preferences::EX_bin_width() { return ex_bin_width; }
void EX_Histograms_Graph_Preferences::setEX_bin_width(double value) { ex_bin_width = value; }

ZQ_DEFINE_CLASS(EX_Histograms_Graph_Preferences, EX_2D_Graph_Preferences, {}, {})

// ---------------------------------------------------------------------------
// Task classes with defaults on creation with a file name

EX_Polynomial_Graph_Preferences *EX_Polynomial_Graph_Preferences::EX_init_with_file_name(KOF_String *name) {
  // Runs first because it resets all texts and limits. The task defaults below apply just to
  // creation with a file name; KOF_init on its own leaves the general two-dimensional ones.
  EX_2D_Graph_Preferences::EX_init_with_file_name(name);
  ex_apply_task_defaults("line", "linear", "", "X", "Y");
  // Replaces the limits of 0 to 10 set during the parent's creation, so it can't be moved before
  // that call.
  ex_apply_unit_limits();
  return this;
}
ZQ_DEFINE_CLASS(EX_Polynomial_Graph_Preferences, EX_2D_Graph_Preferences, {}, {})

EX_LeastSquares_Graph_Preferences *EX_LeastSquares_Graph_Preferences::EX_init_with_file_name(KOF_String *name) {
  // The limits set here stay at 0 to 10, as this record doesn't ask for the unit limits.
  EX_2D_Graph_Preferences::EX_init_with_file_name(name);
  // Names the two axes for a fit; the type and subtype repeat what the parent has already set.
  ex_apply_task_defaults("line", "linear", "", "Independent Variable", "Dependent Variable");
  return this;
}
ZQ_DEFINE_CLASS(EX_LeastSquares_Graph_Preferences, EX_2D_Graph_Preferences, {}, {})

EX_Error_Bars_Graph_Preferences *EX_Error_Bars_Graph_Preferences::EX_init_with_file_name(KOF_String *name) {
  EX_2D_Graph_Preferences::EX_init_with_file_name(name);
  // Unlike the plain two-dimensional record, this one gets a main title of its own in place of the
  // general default.
  ex_apply_task_defaults("line", "linear", "Error Bars", "Independent Variable", "Amplitude and Error Interval");
  // Limits run from -1 to 1 on both axes, so negative values have room as well.
  ex_apply_unit_limits();
  return this;
}
ZQ_DEFINE_CLASS(EX_Error_Bars_Graph_Preferences, EX_2D_Graph_Preferences, {}, {})

EX_Placeholder_Graph_Preferences *EX_Placeholder_Graph_Preferences::EX_init_with_file_name(KOF_String *name) {
  EX_2D_Graph_Preferences::EX_init_with_file_name(name);
  // Replaces all five texts with neutral ones; limits, grids and flags remain those of the
  // two-dimensional record.
  ex_apply_task_defaults("line", "linear", "Your Task", "X Variable", "Y Variable");
  return this;
}
ZQ_DEFINE_CLASS(EX_Placeholder_Graph_Preferences, EX_2D_Graph_Preferences, {}, {})

EX_Health_Graph_Preferences *EX_Health_Graph_Preferences::EX_init_with_file_name(KOF_String *name) {
  EX_2D_Graph_Preferences::EX_init_with_file_name(name);
  // The subtype "date" replaces "linear" here. An archive read later overrides these texts, since
  // decoding resets each of them first.
  ex_apply_task_defaults("line", "date", "Health Trend", "Date", "Weight (lbs)");
  return this;
}
ZQ_DEFINE_CLASS(EX_Health_Graph_Preferences, EX_2D_Graph_Preferences, {}, {})

EX_Weight_Graph_Preferences *EX_Weight_Graph_Preferences::EX_init_with_file_name(KOF_String *name) {
  EX_2D_Graph_Preferences::EX_init_with_file_name(name);
  // Differs from the health record in the main title alone.
  ex_apply_task_defaults("line", "date", "Weight Trend", "Date", "Weight (lbs)");
  return this;
}
ZQ_DEFINE_CLASS(EX_Weight_Graph_Preferences, EX_2D_Graph_Preferences, {}, {})

EX_Map_Graph_Preferences *EX_Map_Graph_Preferences::KOF_init() {
  // Unlike the task records above, this class also overrides plain creation, so both ways of
  // creating it give the same chart type.
  EX_2D_Graph_Preferences::KOF_init();
  // Sets the type and subtype to "none" and leaves the three titles as the parent set them.
  ex_apply_task_defaults("none", "none", nullptr, nullptr, nullptr);
  return this;
}
EX_Map_Graph_Preferences *EX_Map_Graph_Preferences::EX_init_with_file_name(KOF_String *name) {
  EX_2D_Graph_Preferences::EX_init_with_file_name(name);
  // Repeated because the parent's creation with a name calls its own KOF_init by qualified name
  // and so doesn't reach the override of this class; without this line the type would be "line".
  ex_apply_task_defaults("none", "none", nullptr, nullptr, nullptr);
  return this;
}
ZQ_DEFINE_CLASS(EX_Map_Graph_Preferences, EX_2D_Graph_Preferences, {}, {})

// ---------------------------------------------------------------------------
// EX_3D_Graph_Preferences

namespace {

// The three-dimensional settings: titles, limits, observer angles (fetched
// by their own rule) and grids.
using Ex_3D = EX_3D_Graph_Preferences;
// Matches the two-dimensional table with a third axis added and without bubble labels. The angles
// have no fetch key because EX_update_from_fetch_dictionary reads them itself, from one combined
// text or from two separate keys. Their archived fallback is 0, not the default angles of a new
// record.
const Ex_Graph_Field<Ex_3D> k_ex_3d_fields[] = {
    ex_graph_title("EX_x_title", "x_title", &Ex_3D::ex_x_title, "X Direction"),
    ex_graph_title("EX_y_title", "y_title", &Ex_3D::ex_y_title, "Y Direction"),
    ex_graph_title("EX_z_title", "z_title", &Ex_3D::ex_z_title, "Z Direction"),
    ex_graph_real("EX_x_minimum", "x_minimum", &Ex_3D::ex_x_minimum, 0),
    ex_graph_real("EX_y_minimum", "y_minimum", &Ex_3D::ex_y_minimum, 0),
    ex_graph_real("EX_z_minimum", "z_minimum", &Ex_3D::ex_z_minimum, 0),
    ex_graph_real("EX_x_maximum", "x_maximum", &Ex_3D::ex_x_maximum, 10),
    ex_graph_real("EX_y_maximum", "y_maximum", &Ex_3D::ex_y_maximum, 10),
    ex_graph_real("EX_z_maximum", "z_maximum", &Ex_3D::ex_z_maximum, 10),
    ex_graph_flag("EX_does_use_x_minimum", "does_use_x_minimum", &Ex_3D::ex_does_use_x_minimum, 0),
    ex_graph_flag("EX_does_use_y_minimum", "does_use_y_minimum", &Ex_3D::ex_does_use_y_minimum, 0),
    ex_graph_flag("EX_does_use_z_minimum", "does_use_z_minimum", &Ex_3D::ex_does_use_z_minimum, 0),
    ex_graph_flag("EX_does_use_x_maximum", "does_use_x_maximum", &Ex_3D::ex_does_use_x_maximum, 0),
    ex_graph_flag("EX_does_use_y_maximum", "does_use_y_maximum", &Ex_3D::ex_does_use_y_maximum, 0),
    ex_graph_flag("EX_does_use_z_maximum", "does_use_z_maximum", &Ex_3D::ex_does_use_z_maximum, 0),
    ex_graph_real("EX_yaw_angle", nullptr, &Ex_3D::ex_yaw_angle, EX_GRAPH_DEFAULT_YAW),
    ex_graph_real("EX_pitch_angle", nullptr, &Ex_3D::ex_pitch_angle, EX_GRAPH_DEFAULT_PITCH),
    ex_graph_count("EX_grid_x_length", "grid_x_length", &Ex_3D::ex_grid_x_length),
    ex_graph_real("EX_grid_x_minimum", "grid_x_minimum", &Ex_3D::ex_grid_x_minimum, 0),
    ex_graph_real("EX_grid_x_maximum", "grid_x_maximum", &Ex_3D::ex_grid_x_maximum, 10),
    ex_graph_count("EX_grid_y_length", "grid_y_length", &Ex_3D::ex_grid_y_length),
    ex_graph_real("EX_grid_y_minimum", "grid_y_minimum", &Ex_3D::ex_grid_y_minimum, 0),
    ex_graph_real("EX_grid_y_maximum", "grid_y_maximum", &Ex_3D::ex_grid_y_maximum, 10),
    ex_graph_count("EX_grid_z_length", "grid_z_length", &Ex_3D::ex_grid_z_length),
    ex_graph_real("EX_grid_z_minimum", "grid_z_minimum", &Ex_3D::ex_grid_z_minimum, 0),
    ex_graph_real("EX_grid_z_maximum", "grid_z_maximum", &Ex_3D::ex_grid_z_maximum, 10),
};

using Ex_Density = EX_Density_Graph_Preferences;
// One archive-only row: the slice ratio is not changed by a fetched dictionary.
const Ex_Graph_Field<Ex_Density> k_ex_density_fields[] = {
    ex_graph_real("EX_slice_ratio", nullptr, &Ex_Density::ex_slice_ratio, 0),
};

}  // namespace

// Covers the three axis titles; the main title and the colours belong to the base destructor.
EX_3D_Graph_Preferences::~EX_3D_Graph_Preferences() {
  ZQ_RELEASE(ex_x_title);
  ZQ_RELEASE(ex_y_title);
  ZQ_RELEASE(ex_z_title);
}

// Parallel to the two-dimensional record, which is a sibling and not a parent: the two hold
// separate axis fields, although their archive keys are the same.
EX_3D_Graph_Preferences *EX_3D_Graph_Preferences::KOF_init() {
  EX_Graph_Preferences::KOF_init();
  ex_graph_init_fields(this, k_ex_3d_fields);
  // Replaces the base's "undefined". Density and surface records change this text again after this
  // method returns.
  ex_graph_set_text(&ex_chart_type, "perspective scatter");
  ex_graph_set_text(&ex_chart_subtype, "linear");
  return this;
}

EX_3D_Graph_Preferences *EX_3D_Graph_Preferences::EX_init_with_file_name(KOF_String *name) {
  EX_Graph_Preferences::EX_init_with_file_name(name);
  // Called by qualified name, so a derived record's own KOF_init is not run from here; derived
  // classes add their part themselves.
  EX_3D_Graph_Preferences::KOF_init();
  return this;
}

void EX_3D_Graph_Preferences::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  EX_Graph_Preferences::KOF_encode_with_coder(coder);
  // Includes the angles, which have archive keys like any other row.
  ex_graph_encode_fields(this, coder, k_ex_3d_fields);
}

void EX_3D_Graph_Preferences::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  EX_Graph_Preferences::KOF_decode_values_from_coder(coder);
  // An archive without the angles gives 0 for both, even though a new record starts from the
  // default angles.
  ex_graph_decode_fields(this, coder, k_ex_3d_fields);
}

// Runs the common rows first and then decides where the angles come from: a text under
// "observer_angles" takes precedence over the separate keys.
void EX_3D_Graph_Preferences::EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) {
  EX_Graph_Preferences::EX_update_from_fetch_dictionary(dictionary);
  ex_graph_fetch_fields(this, dictionary, k_ex_3d_fields);
  const ZQP_Plist_Value *angles = ex_graph_fetch_value(dictionary, "observer_angles");
  // A value of another kind under this key is treated as absent, and the separate keys are tried.
  if (angles && angles->kind == ZQP_PLIST_STRING) {
    // As "%lg %lg %lg" reads: numbers in order, stopping at the first item
    // that is not one; angles not given keep their values.
    double read[3] = {EX_GRAPH_ANGLE_UNSET, EX_GRAPH_ANGLE_UNSET, EX_GRAPH_ANGLE_UNSET};
    const char *text = angles->text.c_str();
    // The scanner moves this position forward, so each call goes on after the number before it.
    size_t at = 0;
    for (double &value : read) {
      double number = 0;
      // For "30 45" the yaw becomes 30 and the pitch 45. For "30" the second scan fails, the loop
      // ends and the pitch keeps its present value.
      if (!ex_scan_double(text, angles->text.size(), &at, &number)) break;
      value = number;
    }
    // The marker tells a number that was read from one that was not. A text that gives exactly the
    // marker's value therefore counts as not given.
    if (read[0] != EX_GRAPH_ANGLE_UNSET) ex_yaw_angle = read[0];
    if (read[1] != EX_GRAPH_ANGLE_UNSET) ex_pitch_angle = read[1];
    // Once the combined text is present the separate keys are ignored, even if the text held no
    // number at all.
    return;
  }
  // Each angle is independent here: with just one of the keys present, the other angle stays as it
  // is.
  ex_graph_fetch_double(dictionary, "yaw_angle", &ex_yaw_angle);
  ex_graph_fetch_double(dictionary, "pitch_angle", &ex_pitch_angle);
}

KOF_String *EX_3D_Graph_Preferences::EX_x_title() { return ex_x_title; }
// Same ownership rule as for the other texts: the object is shared and retained, and null clears
// the title.
void EX_3D_Graph_Preferences::setEX_x_title(KOF_String *value) { ex_graph_keep(&ex_x_title, value); }
KOF_String *EX_3D_Graph_Preferences::EX_y_title() { return ex_y_title; }
void EX_3D_Graph_Preferences::setEX_y_title(KOF_String *value) { ex_graph_keep(&ex_y_title, value); }
KOF_String *EX_3D_Graph_Preferences::EX_z_title() { return ex_z_title; }
void EX_3D_Graph_Preferences::setEX_z_title(KOF_String *value) { ex_graph_keep(&ex_z_title, value); }
double EX_3D_Graph_Preferences::EX_x_minimum() { return ex_x_minimum; }
void EX_3D_Graph_Preferences::setEX_x_minimum(double value) { ex_x_minimum = value; }
double EX_3D_Graph_Preferences::EX_y_minimum() { return ex_y_minimum; }
void EX_3D_Graph_Preferences::setEX_y_minimum(double value) { ex_y_minimum = value; }
double EX_3D_Graph_Preferences::EX_z_minimum() { return ex_z_minimum; }
void EX_3D_Graph_Preferences::setEX_z_minimum(double value) { ex_z_minimum = value; }
double EX_3D_Graph_Preferences::EX_x_maximum() { return ex_x_maximum; }
// Stored as given, without comparing it with the minimum of the axis.
void EX_3D_Graph_Preferences::setEX_x_maximum(double value) { ex_x_maximum = value; }
double EX_3D_Graph_Preferences::EX_y_maximum() { return ex_y_maximum; }
void EX_3D_Graph_Preferences::setEX_y_maximum(double value) { ex_y_maximum = value; }
double EX_3D_Graph_Preferences::EX_z_maximum() { return ex_z_maximum; }
void EX_3D_Graph_Preferences::setEX_z_maximum(double value) { ex_z_maximum = value; }
uint8_t EX_3D_Graph_Preferences::EX_does_use_x_minimum() { return ex_does_use_x_minimum; }
void EX_3D_Graph_Preferences::setEX_does_use_x_minimum(uint8_t value) { ex_does_use_x_minimum = value; }
uint8_t EX_3D_Graph_Preferences::EX_does_use_y_minimum() { return ex_does_use_y_minimum; }
void EX_3D_Graph_Preferences::setEX_does_use_y_minimum(uint8_t value) { ex_does_use_y_minimum = value; }
uint8_t EX_3D_Graph_Preferences::EX_does_use_z_minimum() { return ex_does_use_z_minimum; }
void EX_3D_Graph_Preferences::setEX_does_use_z_minimum(uint8_t value) { ex_does_use_z_minimum = value; }
uint8_t EX_3D_Graph_Preferences::EX_does_use_x_maximum() { return ex_does_use_x_maximum; }
void EX_3D_Graph_Preferences::setEX_does_use_x_maximum(uint8_t value) { ex_does_use_x_maximum = value; }
uint8_t EX_3D_Graph_Preferences::EX_does_use_y_maximum() { return ex_does_use_y_maximum; }
void EX_3D_Graph_Preferences::setEX_does_use_y_maximum(uint8_t value) { ex_does_use_y_maximum = value; }
uint8_t EX_3D_Graph_Preferences::EX_does_use_z_maximum() { return ex_does_use_z_maximum; }
void EX_3D_Graph_Preferences::setEX_does_use_z_maximum(uint8_t value) { ex_does_use_z_maximum = value; }
double EX_3D_Graph_Preferences::EX_yaw_angle() { return ex_yaw_angle; }
// Angles are stored without being wrapped or limited to a range.
void EX_3D_Graph_Preferences::setEX_yaw_angle(double value) { ex_yaw_angle = value; }
double EX_3D_Graph_Preferences::EX_pitch_angle() { return ex_pitch_angle; }
void EX_3D_Graph_Preferences::setEX_pitch_angle(double value) { ex_pitch_angle = value; }
uint32_t EX_3D_Graph_Preferences::EX_grid_x_length() { return ex_grid_x_length; }
void EX_3D_Graph_Preferences::setEX_grid_x_length(uint32_t value) { ex_grid_x_length = value; }
double EX_3D_Graph_Preferences::EX_grid_x_minimum() { return ex_grid_x_minimum; }
void EX_3D_Graph_Preferences::setEX_grid_x_minimum(double value) { ex_grid_x_minimum = value; }
double EX_3D_Graph_Preferences::EX_grid_x_maximum() { return ex_grid_x_maximum; }
void EX_3D_Graph_Preferences::setEX_grid_x_maximum(double value) { ex_grid_x_maximum = value; }
uint32_t EX_3D_Graph_Preferences::EX_grid_y_length() { return ex_grid_y_length; }
void EX_3D_Graph_Preferences::setEX_grid_y_length(uint32_t value) { ex_grid_y_length = value; }
double EX_3D_Graph_Preferences::EX_grid_y_minimum() { return ex_grid_y_minimum; }
void EX_3D_Graph_Preferences::setEX_grid_y_minimum(double value) { ex_grid_y_minimum = value; }
double EX_3D_Graph_Preferences::EX_grid_y_maximum() { return ex_grid_y_maximum; }
void EX_3D_Graph_Preferences::setEX_grid_y_maximum(double value) { ex_grid_y_maximum = value; }
uint32_t EX_3D_Graph_Preferences::EX_grid_z_length() { return ex_grid_z_length; }
void EX_3D_Graph_Preferences::setEX_grid_z_length(uint32_t value) { ex_grid_z_length = value; }
double EX_3D_Graph_Preferences::EX_grid_z_minimum() { return ex_grid_z_minimum; }
void EX_3D_Graph_Preferences::setEX_grid_z_minimum(double value) { ex_grid_z_minimum = value; }
double EX_3D_Graph_Preferences::EX_grid_z_maximum() { return ex_grid_z_maximum; }
void EX_3D_Graph_Preferences::setEX_grid_z_maximum(double value) { ex_grid_z_maximum = value; }

ZQ_DEFINE_CLASS(EX_3D_Graph_Preferences, EX_Graph_Preferences, {}, {})

EX_Density_Graph_Preferences *EX_Density_Graph_Preferences::KOF_init() {
  // Sets the chart type to "perspective scatter" first, so the line that changes it has to come
  // after.
  EX_3D_Graph_Preferences::KOF_init();
  ex_graph_init_fields(this, k_ex_density_fields);
  // Changes the type alone; the subtype stays "linear" from the parent.
  ex_graph_set_text(&ex_chart_type, "perspective volume");
  return this;
}

// The parent's creation takes the name, and the second call sets the slice ratio and the volume
// chart type, going through the three-dimensional defaults once more.
EX_Density_Graph_Preferences *EX_Density_Graph_Preferences::EX_init_with_file_name(KOF_String *name) {
  EX_3D_Graph_Preferences::EX_init_with_file_name(name);
  EX_Density_Graph_Preferences::KOF_init();
  return this;
}

void EX_Density_Graph_Preferences::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  EX_3D_Graph_Preferences::KOF_encode_with_coder(coder);
  // The table has a single row, but going through the same walker keeps the writing and reading
  // defaults alike.
  ex_graph_encode_fields(this, coder, k_ex_density_fields);
}

void EX_Density_Graph_Preferences::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  EX_3D_Graph_Preferences::KOF_decode_values_from_coder(coder);
  // An archive without the entry gives a ratio of 0, which here equals the starting value.
  ex_graph_decode_fields(this, coder, k_ex_density_fields);
}

double EX_Density_Graph_Preferences::EX_slice_ratio() { return ex_slice_ratio; }
// The ratio is stored without a check of its range.
void EX_Density_Graph_Preferences::setEX_slice_ratio(double value) { ex_slice_ratio = value; }

ZQ_DEFINE_CLASS(EX_Density_Graph_Preferences, EX_3D_Graph_Preferences, {}, {})

EX_Z_Values_Graph_Preferences *EX_Z_Values_Graph_Preferences::KOF_init() {
  // This record adds no settings of its own; archiving and fetching are those of the
  // three-dimensional parent.
  EX_3D_Graph_Preferences::KOF_init();
  // Must follow the parent's initialisation, which sets "perspective scatter".
  ex_graph_set_text(&ex_chart_type, "perspective surface");
  return this;
}

EX_Z_Values_Graph_Preferences *EX_Z_Values_Graph_Preferences::EX_init_with_file_name(KOF_String *name) {
  EX_3D_Graph_Preferences::EX_init_with_file_name(name);
  // Set again here because the parent's creation with a name ends with the parent's own KOF_init
  // and not with the override above.
  ex_graph_set_text(&ex_chart_type, "perspective surface");
  return this;
}

ZQ_DEFINE_CLASS(EX_Z_Values_Graph_Preferences, EX_3D_Graph_Preferences, {}, {})
