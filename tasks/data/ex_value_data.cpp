/*
 * Holds the editable values behind charts: lists of numbers, two- and three-dimensional grids kept
 * as one flat list, label texts and map names. They are filled from text, archives, example points
 * or, for most kinds, a fetched dictionary, and are handed out again as row texts, whole text or
 * archive entries. The number buffer is usually longer than its content, so the points count and
 * not the buffer size tells which values are real. The grids reuse the scalar buffer and add axis
 * lengths and value limits, with x running fastest in the flat list.
 */
#include "tasks/data/ex_value_data.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/kof_keyed_coder.h"
#include "tasks/data/ex_fetch_dictionary.h"
#include "tasks/data/ex_dictionary_constructor.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/internal/ex_archive.h"
#include "tasks/internal/ex_text.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {
const char *kInfoScalar = "Data must consist of a single number (no commas, only digits and an optional decimal point).";
const char *kInfoDensity =
    "Data must consist of a single number (no commas, only digits and an optional decimal point). Valid values "
    "are between zero and one with one mapped to black and zero mapped to transparent and in-between values "
    "being semi-transparent and graded gray. Values outside that range ( in particular -1 ) are not shown.";
const char *kInfoLabels = "Data must consist of a single line of text.";
const char *kInfoMap =
    "Enter a single line of text for the name of your map. Once you enter the name then touch the name in the "
    "Map Task and load a Map Skin as specified.";

std::string u(uint64_t v) { return std::to_string(v); }

// Reads white-space separated numbers; answers the limits of what was read.
void read_values(const char *bytes, uint32_t length, std::vector<double> &values, uint32_t &allocation,
                 uint32_t *count, double *minimum, double *maximum) {
  // Null bytes are read as an empty text, so the scan finds nothing and the count becomes zero.
  if (!bytes) length = 0;
  size_t at = 0;
  double v;
  uint32_t n = 0;
  *minimum = DBL_MAX;
  *maximum = -DBL_MAX;
  // The limits start out reversed so that the first number replaces both; if no number is read
  // they stay that way, minimum above maximum. A NaN fails both comparisons and leaves them as
  // they were.
  while (ex_scan_double(bytes, length, &at, &v)) {
    // Growing to twice the need keeps resizes rare: starting from nothing the allocation goes 2,
    // 6, 14. Above 0x7FFFFFFF doubling would overflow 32 bits, so the exact count is taken.
    if (n + 1 > allocation) allocation = n + 1 > 0x7FFFFFFFu ? n + 1 : (n + 1) * 2;
    // The vector is checked apart from the allocation count, because the count can be ahead of the
    // vector until this resize.
    if (values.size() < allocation) values.resize(allocation, 0.0);
    values[n++] = v;
    if (v < *minimum) *minimum = v;
    if (v > *maximum) *maximum = v;
  }
  *count = n;
}
}  // namespace

// ---------------------------------------------------------------------------
// Scalars.

EX_Scalars_Data *EX_Scalars_Data::KOF_init() {
  EX_Data::KOF_init();
  // Brings the vector up to the allocation count, which later code relies on as the bound for
  // writing.
  if (EX_scalars.size() < EX_allocation_count) EX_scalars.resize(EX_allocation_count, 0.0);
  return this;
}

// Grows but does not shrink: a request for 10 on an empty buffer allocates 20. Existing values
// stay, new slots are zero, and the points count is left to the caller.
void EX_Scalars_Data::EX_reallocate_for_length(uint32_t length) {
  if (EX_allocation_count < length) EX_allocation_count = length > 0x7FFFFFFFu ? length : length * 2;
  if (EX_scalars.size() < EX_allocation_count) EX_scalars.resize(EX_allocation_count, 0.0);
}

void EX_Scalars_Data::EX_set_values(const double *values, uint32_t count) {
  // The values must not lie in this object's own buffer, since growing may move it before they are
  // copied.
  EX_reallocate_for_length(count);
  if (count) std::memcpy(EX_scalars.data(), values, count * sizeof(double));
  EX_points_count = count;
}

// Looks at the real points and not at the spare slots. The first value seeds both limits, and an
// empty list gives 0 and 0.
void EX_Scalars_Data::value_limits(double *minimum, double *maximum) const {
  *minimum = *maximum = 0;
  for (uint32_t i = 0; i < EX_points_count; ++i) {
    if (i == 0 || EX_scalars[i] < *minimum) *minimum = EX_scalars[i];
    if (i == 0 || EX_scalars[i] > *maximum) *maximum = EX_scalars[i];
  }
}

void EX_Scalars_Data::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  EX_Data::KOF_encode_with_coder(coder);
  // Writes the real points and leaves out the spare slots behind them.
  ex_encode_doubles(coder, values_key(), EX_scalars.data(), EX_points_count);
}

// The current points count goes to the decoder, and the number of values that really arrived then
// replaces it, so the count cannot run past the data. The buffer is rebuilt with spare room and
// zeros behind the values.
void EX_Scalars_Data::decode_values(KOF_Keyed_Coder *coder) {
  std::vector<double> v;
  ex_decode_doubles(coder, values_key(), EX_points_count, defect_line(), &v);
  EX_points_count = uint32_t(v.size());
  EX_allocation_count = ex_capacity_for(EX_points_count);
  EX_scalars.assign(EX_allocation_count, 0.0);
  if (!v.empty()) std::memcpy(EX_scalars.data(), v.data(), v.size() * sizeof(double));
}

void EX_Scalars_Data::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  // The base class part comes first, because decode_values hands the points count on to the
  // decoder.
  EX_Data::KOF_decode_values_from_coder(coder);
  decode_values(coder);
}

KOF_String *EX_Scalars_Data::EX_data_info_string() { return ex_autoreleased_string(kInfoScalar); }

void EX_Scalars_Data::EX_make_example_points() {
  // When example points are switched off the present values stay untouched.
  if (!EX_does_make_example_points) return;
  EX_reallocate_for_length(10);
  for (uint32_t i = 0; i < 10; ++i) EX_scalars[i] = i + 1;
  EX_points_count = 10;
}

void EX_Scalars_Data::EX_remove_data_at_index(uint32_t row) {
  if (row >= EX_points_count) return;
  // Moves the later values down by one: removing row 1 from 4, 5, 6 leaves 4, 6. The old last
  // value stays in the buffer but outside the count.
  for (uint32_t i = row; i + 1 < EX_points_count; ++i) EX_scalars[i] = EX_scalars[i + 1];
  --EX_points_count;
}

void EX_Scalars_Data::EX_insert_data_at_index(uint32_t row) {
  // The new row goes in front of an existing one, so this cannot append, and an empty list stays
  // empty.
  if (row >= EX_points_count) return;
  EX_reallocate_for_length(EX_points_count + 1);
  // Runs from the end so that no value is overwritten before it has moved: inserting at row 1
  // turns 4, 5, 6 into 4, 0, 5, 6.
  for (uint32_t i = EX_points_count; i > row; --i) EX_scalars[i] = EX_scalars[i - 1];
  EX_scalars[row] = 0;
  ++EX_points_count;
}

KOF_String *EX_Scalars_Data::EX_data_string_for_index(uint32_t row) {
  if (row >= EX_points_count) return nullptr;
  return ex_autoreleased_string(ex_number_text(EX_scalars[row]));
}

KOF_String *EX_Scalars_Data::EX_description_string_for_index_type(uint32_t row, uint32_t) {
  return EX_data_string_for_index(row);
}

uint8_t EX_Scalars_Data::EX_is_valid_data_string(KOF_String *text) {
  std::string_view t = KOF_view(text);
  size_t at = 0;
  double v;
  // One number scanned from the start is enough; the position where the scan stopped is not
  // compared with the end of the text.
  return ex_is_ascii(t) && ex_scan_double(t.data(), t.size(), &at, &v);
}

void EX_Scalars_Data::EX_update_data_at_index_using_string(uint32_t row, KOF_String *text) {
  std::string_view t = KOF_view(text);
  size_t at = 0;
  double v;
  // The bound is the buffer and not the points count, so a write to a spare slot is accepted but
  // stays out of the shown values until the count covers it. Text without a number leaves the old
  // value.
  if (row >= EX_allocation_count || !ex_is_ascii(t) || !ex_scan_double(t.data(), t.size(), &at, &v)) return;
  EX_scalars[row] = v;
}

KOF_String *EX_Scalars_Data::EX_data_string_representation() {
  std::string out;
  // One number per line, which EX_update_from_c_string_length can read back because a line feed is
  // white space.
  for (uint32_t i = 0; i < EX_points_count; ++i) out += ex_number_text(EX_scalars[i]) + "\n";
  return ex_autoreleased_string(out);
}

void EX_Scalars_Data::EX_update_from_c_string_length(const char *bytes, uint32_t length) {
  double minimum, maximum;
  // The limits are dropped here, as plain scalars keep none; the grid classes pass their own
  // fields instead.
  read_values(bytes, length, EX_scalars, EX_allocation_count, &EX_points_count, &minimum, &maximum);
}

void EX_Scalars_Data::EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) {
  EX_Data::EX_update_from_fetch_dictionary(dictionary);
  if (!dictionary) return;
  char key[32];
  // Without a child index the values come from "data_values". A child counts from zero but its key
  // from one, so child 0 reads "data_1". The longest key takes 16 bytes with its NUL and fits the
  // buffer.
  if (EX_child_index == EX_NO_INDEX) {
    std::strcpy(key, "data_values");
  } else {
    std::snprintf(key, sizeof key, "data_%u", EX_child_index + 1);
  }
  std::string text;
  // A missing or non-ASCII text leaves the former values in place.
  if (dictionary->EX_string_for_key(key, &text) && ex_is_ascii(text))
    EX_update_from_c_string_length(text.data(), uint32_t(text.size()));
}

void EX_Scalars_Data::EX_append_to_constructor_with_key(EX_Dictionary_Constructor *constructor, const char *key) {
  // Each number class overrides this to call the constructor method for its own kind, so callers
  // need not know which kind they hold.
  if (constructor) constructor->EX_append_key_from_scalar_data(key, this);
}

// By hand: the class side does not hand over its receiver, so each data
// class names itself in its own entry.
static const ZQ_Method_Entry k_ex_scalars_data_class_side[] = {
    ZQ_METHOD("EX_new_data_with_file_name:", &EX_Data::sent_new_data_with_file_name<EX_Scalars_Data>),
};

ZQ_DEFINE_CLASS(EX_Scalars_Data, EX_Data, {}, k_ex_scalars_data_class_side)

// ---------------------------------------------------------------------------
// Z values.

EX_Z_Values_Data *EX_Z_Values_Data::KOF_init() {
  EX_Scalars_Data::KOF_init();
  return this;
}

void EX_Z_Values_Data::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  // Goes straight to EX_Data, because the scalar version would write the values as well and they
  // would be encoded twice.
  EX_Data::KOF_encode_with_coder(coder);
  coder->KOF_encode_int_for_key_default(int32_t(EX_x_length), EX_data_key("EX_x_length"), 0);
  coder->KOF_encode_int_for_key_default(int32_t(EX_y_length), EX_data_key("EX_y_length"), 0);
  ex_encode_doubles(coder, values_key(), EX_scalars.data(), EX_points_count);
}

void EX_Z_Values_Data::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  // Skips the scalar version for the same reason as encoding does: decode_values must run once, at
  // the end.
  EX_Data::KOF_decode_values_from_coder(coder);
  uint32_t s;
  EX_x_length = uint32_t(coder->KOF_decode_int_for_key_status(0, EX_data_key("EX_x_length"), &s));
  EX_y_length = uint32_t(coder->KOF_decode_int_for_key_status(0, EX_data_key("EX_y_length"), &s));
  decode_values(coder);
}

void EX_Z_Values_Data::EX_make_example_points() {
  if (!EX_does_make_example_points) return;
  EX_x_length = 25;
  EX_y_length = 40;
  EX_reallocate_for_length(1000);
  // The flat index is i + 25 * j, so the last cell is 24 + 25 * 39 = 999. A full cosine wave takes
  // 25 cells, which gives one wave along x and 1.6 along y.
  for (uint32_t j = 0; j < 40; ++j)
    for (uint32_t i = 0; i < 25; ++i) EX_scalars[i + 25 * j] = std::cos(M_PI * i / 12.5) * std::cos(M_PI * j / 12.5);
  EX_points_count = 1000;
  // Must follow the points count, since the limits are taken over that many values.
  EX_update_from_dependent_variables();
}

void EX_Z_Values_Data::EX_clear() {
  EX_Scalars_Data::EX_clear();
  // Zero lengths also make the index text fall back to the base class form.
  EX_x_length = EX_y_length = 0;
  EX_z_minimum = EX_z_maximum = 0;
}

void EX_Z_Values_Data::EX_update_from_dependent_variables() { value_limits(&EX_z_minimum, &EX_z_maximum); }

void EX_Z_Values_Data::EX_append_to_constructor_with_key(EX_Dictionary_Constructor *constructor, const char *key) {
  if (constructor) constructor->EX_append_key_from_z_values_data(key, this);
}

KOF_String *EX_Z_Values_Data::EX_data_index_string_at_index(uint32_t row) {
  // Without a row length the grid position cannot be computed.
  if (EX_x_length == 0) return EX_Data::EX_data_index_string_at_index(row);
  return ex_autoreleased_string("X Index: " + u(row % EX_x_length + 1) + "/" + u(EX_x_length) +
                                " ; Y Index: " + u(row / EX_x_length + 1) + "/" + u(EX_y_length) + " ");
}

KOF_String *EX_Z_Values_Data::EX_description_string_for_index_type_x_index_y_index_x_value_y_value(
    uint32_t row, uint32_t type, uint32_t x_index, uint32_t y_index, double, double) {
  // A row past the points still gets a text, with NaN as its value.
  double z = row < EX_points_count ? EX_scalars[row] : NAN;
  // Types 2 and 3 name the second axis r instead of y, and the first axis changes its name along
  // with it.
  const char *first = type == 2 || type == 3 ? "\xCE\x98\xE1\xB5\xA2 = " : "x\xE1\xB5\xA2 = ";
  const char *second = type == 2 || type == 3 ? ", r\xE1\xB5\xA2 = " : ", y\xE1\xB5\xA2 = ";
  // The indexes are widened before one is added, so the largest 32-bit index does not wrap to
  // zero.
  return ex_autoreleased_string(std::string(first) + u(uint64_t(x_index) + 1) + second + u(uint64_t(y_index) + 1) +
                                "\nz = " + ex_number_text(z));
}

void EX_Z_Values_Data::EX_update_from_c_string_length(const char *bytes, uint32_t length) {
  // The limits are gathered while reading, so no second pass over the values is needed.
  read_values(bytes, length, EX_scalars, EX_allocation_count, &EX_points_count, &EX_z_minimum, &EX_z_maximum);
}

void EX_Z_Values_Data::EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) {
  EX_Data::EX_update_from_fetch_dictionary(dictionary);
  if (!dictionary) return;
  std::string text;
  // Unlike plain scalars, a grid reads this key whatever its child index is.
  if (dictionary->EX_string_for_key("data_values", &text) && ex_is_ascii(text))
    EX_update_from_c_string_length(text.data(), uint32_t(text.size()));
  int64_t n;
  // Values and lengths are taken independently: a key that is missing leaves its field as it was.
  if (dictionary->EX_integer_for_key("grid_x_length", &n)) EX_x_length = uint32_t(n);
  if (dictionary->EX_integer_for_key("grid_y_length", &n)) EX_y_length = uint32_t(n);
}

// Shares the value storage of the scalars in C++; by class it is a data set of its own.
// By hand: the class side does not hand over its receiver, so each data
// class names itself in its own entry.
static const ZQ_Method_Entry k_ex_z_values_data_class_side[] = {
    ZQ_METHOD("EX_new_data_with_file_name:", &EX_Data::sent_new_data_with_file_name<EX_Z_Values_Data>),
};

ZQ_DEFINE_CLASS(EX_Z_Values_Data, EX_Data, {}, k_ex_z_values_data_class_side)

// ---------------------------------------------------------------------------
// Density.

EX_Density_Data *EX_Density_Data::KOF_init() {
  EX_Scalars_Data::KOF_init();
  return this;
}

void EX_Density_Data::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  // Like the z values, this passes over the scalar version so that the values are written once,
  // after the three lengths.
  EX_Data::KOF_encode_with_coder(coder);
  coder->KOF_encode_int_for_key_default(int32_t(EX_x_length), EX_data_key("EX_x_length"), 0);
  coder->KOF_encode_int_for_key_default(int32_t(EX_y_length), EX_data_key("EX_y_length"), 0);
  coder->KOF_encode_int_for_key_default(int32_t(EX_z_length), EX_data_key("EX_z_length"), 0);
  ex_encode_doubles(coder, values_key(), EX_scalars.data(), EX_points_count);
}

void EX_Density_Data::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  EX_Data::KOF_decode_values_from_coder(coder);
  uint32_t s;
  EX_x_length = uint32_t(coder->KOF_decode_int_for_key_status(0, EX_data_key("EX_x_length"), &s));
  EX_y_length = uint32_t(coder->KOF_decode_int_for_key_status(0, EX_data_key("EX_y_length"), &s));
  EX_z_length = uint32_t(coder->KOF_decode_int_for_key_status(0, EX_data_key("EX_z_length"), &s));
  decode_values(coder);
}

KOF_String *EX_Density_Data::EX_data_info_string() { return ex_autoreleased_string(kInfoDensity); }

// Marks cells on a shell of radius r around cell 12, 12, 12. The lengths must be set before, as
// they determine the flat index.
void EX_Density_Data::EX_add_example_points_with_radius_density(double r, double d) {
  for (uint32_t i = 0; i < 48; ++i) {
    // phi climbs from -pi/2 to one step short of pi/2, and theta covers half a turn, so the marked
    // cells have a y of 12 or more.
    double phi = i * M_PI / 48 - M_PI / 2;
    for (uint32_t k = 0; k < 8; ++k) {
      double theta = k * M_PI / 8;
      // Adding 12 moves the centre to the middle of a 25-cell axis and the cast drops the
      // fraction. With r = 11 the coordinates stay between 1 and 23.
      int64_t x = int64_t(std::cos(theta) * std::cos(phi) * r + 12);
      int64_t y = int64_t(std::sin(theta) * std::cos(phi) * r + 12);
      int64_t z = int64_t(std::sin(phi) * r + 12);
      // A negative coordinate would turn into a huge number in the unsigned index below.
      if (x < 0 || y < 0 || z < 0) continue;
      // Calculated in 64 bits so that large lengths do not wrap early. In the 25-cell grid x 23, y
      // 12, z 12 gives 23 + 25 * (12 + 25 * 12) = 7823.
      uint64_t index = uint64_t(x) + uint64_t(EX_x_length) * (uint64_t(y) + uint64_t(EX_y_length) * uint64_t(z));
      // Keeps index + 1 at no more than 0x7FFFFFFF, the largest length the buffer can still double
      // in 32 bits.
      if (index >= 0x7FFFFFFFu) continue;
      // May enlarge the buffer but leaves the points count alone, so the caller has to set it.
      EX_reallocate_for_length(uint32_t(index) + 1);
      // The value is d where phi is zero and fades towards the poles. Where several points fall
      // into one cell the last one wins.
      EX_scalars[index] = std::cos(phi) * d;
    }
  }
}

void EX_Density_Data::EX_make_example_points() {
  if (!EX_does_make_example_points) return;
  EX_x_length = EX_y_length = EX_z_length = 25;
  EX_reallocate_for_length(15625);
  // 25 * 25 * 25 = 15625 cells start at -1, which the info text describes as not shown; the shells
  // then overwrite some of them.
  for (uint32_t i = 0; i < 15625; ++i) EX_scalars[i] = -1.0;
  EX_points_count = 15625;
  EX_add_example_points_with_radius_density(11, 1.0);
  EX_add_example_points_with_radius_density(4, 0.5);
  EX_scalars[7512] = 0.5;
  // Set by hand, because value_limits would find the -1 of the empty cells and report it as the
  // minimum.
  EX_density_minimum = 0;
  EX_density_maximum = 1.0;
}

void EX_Density_Data::EX_clear() {
  EX_Scalars_Data::EX_clear();
  EX_x_length = EX_y_length = EX_z_length = 0;
  EX_density_minimum = EX_density_maximum = 0;
}

void EX_Density_Data::EX_update_from_dependent_variables() {
  // Covers every point, including any -1 that marks a cell as not shown.
  value_limits(&EX_density_minimum, &EX_density_maximum);
}

void EX_Density_Data::EX_append_to_constructor_with_key(EX_Dictionary_Constructor *constructor, const char *key) {
  if (constructor) constructor->EX_append_key_from_density_data(key, this);
}

KOF_String *EX_Density_Data::EX_data_index_string_at_index(uint32_t row) {
  // One z layer holds this many cells; the product is formed in 64 bits so that it cannot wrap to
  // a false zero.
  uint64_t plane = uint64_t(EX_x_length) * EX_y_length;
  // Without the grid lengths the position cannot be computed.
  if (plane == 0) return EX_Data::EX_data_index_string_at_index(row);
  // Undoes the flat index: with lengths of 25, row 7823 gives x = 7823 % 25 = 23, y = 323 / 25 =
  // 12 and z = 7823 / 625 = 12, shown as 24, 13 and 13. The z length is never a divisor, so it may
  // be zero.
  uint64_t x = row % EX_x_length, y = (row % plane) / EX_x_length, z = row / plane;
  return ex_autoreleased_string("X Index: " + u(x + 1) + "/" + u(EX_x_length) + " ; Y Index: " + u(y + 1) + "/" +
                                u(EX_y_length) + "  ; Z Index: " + u(z + 1) + "/" + u(EX_z_length) + " ");
}

KOF_String *EX_Density_Data::EX_description_string_for_index_type_x_index_y_index_z_index_x_value_y_value(
    uint32_t row, uint32_t, uint32_t x_index, uint32_t y_index, uint32_t z_index, double, double) {
  // As with the z values, a row past the points is described with NaN.
  double v = row < EX_points_count ? EX_scalars[row] : NAN;
  return ex_autoreleased_string("x\xE1\xB5\xA2 = " + u(uint64_t(x_index) + 1) + ", y\xE1\xB5\xA2 = " +
                                u(uint64_t(y_index) + 1) + ", z\xE1\xB5\xA2 = " + u(uint64_t(z_index) + 1) +
                                "\n\xCF\x81 = " + ex_number_text(v));
}

void EX_Density_Data::EX_update_from_c_string_length(const char *bytes, uint32_t length) {
  read_values(bytes, length, EX_scalars, EX_allocation_count, &EX_points_count, &EX_density_minimum,
              &EX_density_maximum);
}

void EX_Density_Data::EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) {
  EX_Data::EX_update_from_fetch_dictionary(dictionary);
  if (!dictionary) return;
  std::string text;
  if (dictionary->EX_string_for_key("data_values", &text) && ex_is_ascii(text))
    EX_update_from_c_string_length(text.data(), uint32_t(text.size()));
  int64_t n;
  // The lengths are read even when there was no usable text, and each missing one keeps its former
  // value.
  if (dictionary->EX_integer_for_key("grid_x_length", &n)) EX_x_length = uint32_t(n);
  if (dictionary->EX_integer_for_key("grid_y_length", &n)) EX_y_length = uint32_t(n);
  if (dictionary->EX_integer_for_key("grid_z_length", &n)) EX_z_length = uint32_t(n);
}

// Shares the value storage of the scalars in C++; by class it is a data set of its own.
// By hand: the class side does not hand over its receiver, so each data
// class names itself in its own entry.
static const ZQ_Method_Entry k_ex_density_data_class_side[] = {
    ZQ_METHOD("EX_new_data_with_file_name:", &EX_Data::sent_new_data_with_file_name<EX_Density_Data>),
};

ZQ_DEFINE_CLASS(EX_Density_Data, EX_Data, {}, k_ex_density_data_class_side)

// ---------------------------------------------------------------------------
// Labels and map names.

EX_Labels_Data *EX_Labels_Data::KOF_init() {
  EX_Data::KOF_init();
  // Reserves room up front so that filling the list up to its maximum needs no further allocation.
  texts_.reserve(maximum_count());
  return this;
}

void EX_Labels_Data::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  EX_Data::KOF_encode_with_coder(coder);
  // The points count and the list can differ in length, so the smaller of the two decides what is
  // written.
  std::vector<std::string> shown(texts_.begin(), texts_.begin() + std::min<size_t>(texts_.size(), EX_points_count));
  ex_encode_texts(coder, list_key(), shown);
}

// Builds a new list on each call, so changing it does not change the labels. It is returned
// autoreleased, and a caller that wants to keep it must retain it.
KOF_String_List *EX_Labels_Data::EX_labels() {
  auto *list = (new KOF_String_List)->KOF_init();
  const size_t shown = std::min<size_t>(texts_.size(), EX_points_count);
  for (size_t i = 0; i < shown; ++i) {
    ZQ_Ref<KOF_String> text(KOF_new_string(texts_[i]));
    list->KOF_string_list_append_element(text.get());
  }
  return static_cast<KOF_String_List *>(list->KOF_autorelease());
}

void EX_Labels_Data::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  EX_Data::KOF_decode_values_from_coder(coder);
  // Passes 0x100000 as the limit for the list; the points count then follows from what was
  // decoded.
  ex_decode_texts(coder, list_key(), 0x100000, &texts_);
  EX_points_count = uint32_t(texts_.size());
}

KOF_String *EX_Labels_Data::EX_data_info_string() { return ex_autoreleased_string(kInfoLabels); }

void EX_Labels_Data::EX_make_example_points() {
  if (!EX_does_make_example_points) return;
  texts_.clear();
  for (uint32_t i = 1; i <= 100; ++i) texts_.push_back("Label " + u(i));
  EX_points_count = 100;
}

void EX_Labels_Data::EX_clear() {
  EX_Data::EX_clear();
  texts_.clear();
}

void EX_Labels_Data::EX_remove_data_at_index(uint32_t row) {
  // Both bounds are needed: the count says what is shown, while erase requires an element that
  // really exists.
  if (row >= EX_points_count || row >= texts_.size()) return;
  texts_.erase(texts_.begin() + row);
  --EX_points_count;
}

void EX_Labels_Data::EX_insert_data_at_index(uint32_t row) {
  // As with scalars, insertion needs an existing row to go in front of, so an empty list stays
  // empty.
  if (row >= EX_points_count || row >= texts_.size()) return;
  texts_.insert(texts_.begin() + row, std::string());
  ++EX_points_count;
}

KOF_String *EX_Labels_Data::EX_data_string_for_index(uint32_t row) {
  if (row >= EX_points_count || row >= texts_.size()) return nullptr;
  return ex_autoreleased_string(texts_[row]);
}

// Any text can serve as a label, an empty one included.
uint8_t EX_Labels_Data::EX_is_valid_data_string(KOF_String *) { return 1; }

void EX_Labels_Data::EX_update_data_at_index_using_string(uint32_t row, KOF_String *text) {
  // The second bound keeps the list within 0x100000 texts, the same limit that decoding uses.
  if (row >= EX_points_count || row > 0xFFFFF) return;
  // The list may be shorter than the count: with 2 texts, a count of 5 and row 3 it grows to 4,
  // and the skipped row becomes an empty label.
  if (texts_.size() <= row) texts_.resize(size_t(row) + 1);
  texts_[row] = std::string(KOF_view(text));
}

KOF_String *EX_Labels_Data::EX_data_string_representation() {
  std::string out;
  for (uint32_t i = 0; i < EX_points_count && i < texts_.size(); ++i) out += texts_[i] + "\n";
  return ex_autoreleased_string(out);
}

// Splits the text at line feeds and keeps blank lines, so rows stay in step with lines: "a",
// blank, "b" gives three labels. An empty text gives one empty label.
void EX_Labels_Data::EX_update_from_c_string_length(const char *bytes, uint32_t length) {
  if (!bytes) length = 0;
  texts_.clear();
  size_t at = 0;
  for (;;) {
    const void *nl = length > at ? std::memchr(bytes + at, '\n', length - at) : nullptr;
    size_t end = nl ? size_t(static_cast<const char *>(nl) - bytes) : length;
    // Lines beyond the maximum are passed over and not stored.
    if (texts_.size() < maximum_count()) texts_.emplace_back(bytes + at, end - at);
    if (!nl || end + 1 >= length) break;  // a line feed at the very end starts no label
    at = end + 1;
  }
  EX_points_count = uint32_t(texts_.size());
}

void EX_Labels_Data::EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) {
  EX_Data::EX_update_from_fetch_dictionary(dictionary);
  if (!dictionary) return;
  // Starts with 100 empty labels so that each keeps the row of its key: with "label_3" alone the
  // third row is filled and the other 99 stay empty.
  texts_.assign(100, std::string());
  bool found = false;
  for (uint32_t i = 0; i < 100; ++i) {
    char key[24];
    std::snprintf(key, sizeof key, "label_%u", i + 1);
    std::string text;
    // A key that is present counts as found even when its value cannot be read as a string.
    if (dictionary->EX_has_key(key)) found = true;
    if (dictionary->EX_string_for_key(key, &text)) texts_[i] = text;
  }
  // With none of the keys present the list ends up empty, and the former labels are gone too.
  if (!found) texts_.clear();
  EX_points_count = uint32_t(texts_.size());
}

void EX_Labels_Data::EX_append_to_constructor(EX_Dictionary_Constructor *constructor) {
  if (!constructor) return;
  for (uint32_t i = 0; i < EX_points_count && i < texts_.size(); ++i) {
    char key[24];
    // Numbered from one, matching the keys that EX_update_from_fetch_dictionary reads.
    std::snprintf(key, sizeof key, "label_%u", i + 1);
    ZQ_Ref<KOF_String> text(KOF_new_string(texts_[i]));
    constructor->QC_append_key_string_value(key, text.get());
  }
}

// By hand: the class side does not hand over its receiver, so each data
// class names itself in its own entry.
static const ZQ_Method_Entry k_ex_labels_data_class_side[] = {
    ZQ_METHOD("EX_new_data_with_file_name:", &EX_Data::sent_new_data_with_file_name<EX_Labels_Data>),
};

ZQ_DEFINE_CLASS(EX_Labels_Data, EX_Data, {}, k_ex_labels_data_class_side)

EX_Map_Data *EX_Map_Data::KOF_init() {
  EX_Labels_Data::KOF_init();
  return this;
}
KOF_String *EX_Map_Data::EX_data_info_string() { return ex_autoreleased_string(kInfoMap); }
void EX_Map_Data::EX_make_example_points() {
  if (!EX_does_make_example_points) return;
  texts_.clear();
  for (uint32_t i = 1; i <= 29; ++i) texts_.push_back("Map " + u(i));
  EX_points_count = 29;
}
// Stricter than for labels: a map needs a name, so null and empty texts are refused.
uint8_t EX_Map_Data::EX_is_valid_data_string(KOF_String *text) { return text && text->length > 0; }
void EX_Map_Data::EX_update_from_c_string_length(const char *bytes, uint32_t length) {
  if (!bytes) length = 0;
  texts_.clear();
  size_t at = 0;
  uint32_t lines = 0;
  // The limit of 29 counts lines, not names, so blank lines use it up as well.
  while (at <= length && lines < 29) {
    const void *nl = length > at ? std::memchr(bytes + at, '\n', length - at) : nullptr;
    size_t end = nl ? size_t(static_cast<const char *>(nl) - bytes) : length;
    // Blank lines are dropped, unlike for labels: "A", blank, "B" gives two names, with "B" in row
    // 1. An empty text gives no names at all.
    if (end > at) texts_.emplace_back(bytes + at, end - at);
    ++lines;
    if (!nl) break;
    at = end + 1;
  }
  EX_points_count = uint32_t(texts_.size());
}
void EX_Map_Data::EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) {
  // Goes past the label version, which would replace the map names with the "label_" entries or
  // clear them.
  EX_Data::EX_update_from_fetch_dictionary(dictionary);
}
// Left empty so that map names are not written out under the "label_" keys of the base class.
void EX_Map_Data::EX_append_to_constructor(EX_Dictionary_Constructor *) {}

// Shares the list of texts of the labels in C++; by class it is a data set of its own.
// By hand: the class side does not hand over its receiver, so each data
// class names itself in its own entry.
static const ZQ_Method_Entry k_ex_map_data_class_side[] = {
    ZQ_METHOD("EX_new_data_with_file_name:", &EX_Data::sent_new_data_with_file_name<EX_Map_Data>),
};

ZQ_DEFINE_CLASS(EX_Map_Data, EX_Data, {}, k_ex_map_data_class_side)
