/*
 * Keeps rows of two or three numbers in vectors that grow ahead of need, and converts them to and
 * from archives, text and fetched data. In each class EX_points_count says how many rows are in
 * use, while EX_allocation_count says how many the vector has room for; loading, editing and
 * inserting all depend on the two staying in step with the storage. In 2-D data one flag,
 * EX_is_x_date_based, decides whether x is read and shown as a date. The health and weight classes
 * build on the 2-D rows, keep that flag on and add a unit that y can be converted between.
 */
#include "tasks/data/ex_points_data.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/text/kof_date.h"
#include "platform/log/zqp_system_log.h"
#include "tasks/data/ex_fetch_dictionary.h"
#include "tasks/data/ex_dictionary_constructor.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/internal/ex_archive.h"
#include "tasks/internal/ex_random.h"
#include "tasks/internal/ex_text.h"

#include <cmath>
#include <cstring>

namespace {

const char *kInfo2D = "Data must consist of two numbers which are separated by a delimiter.";
const char *kInfo2DDates =
    "Data must consist of a date field and then a numbers separated by a delimiter. The date field has the "
    "format: MM/DD/YYYY HH:MM:SS.FRACTION and Gregorian calendar units. The number must have no commas, only "
    "digits and an optional decimal point.";
const char *kInfo3D =
    "Data must consist of three numbers which are separated by a blank (no commas, only digits and an "
    "optional decimal point for each number).";

// Makes room for at least length rows and never shrinks. A request beyond the allocation gets
// double the length, so adding rows one by one seldom copies the storage: with room for 4, asking
// for 5 gives 10. New rows are zero.
template <class T>
void grow(std::vector<T> &storage, uint32_t &allocation, uint32_t length) {
  // Doubling a length above 0x7FFFFFFF would overflow 32 bits, so such a length is taken as it is.
  if (allocation < length) allocation = length > 0x7FFFFFFFu ? length : length * 2;
  if (storage.size() < allocation) storage.resize(allocation, T{});
}

// Opens a zero row before an existing one: inserting at 1 in a, b, c gives a, 0, b, c. A row equal
// to count is refused, so this cannot append, and does nothing to an empty set.
template <class T>
void insert_row(std::vector<T> &storage, uint32_t &allocation, uint32_t &count, uint32_t row) {
  if (row >= count) return;
  if (count + 1 > allocation) grow(storage, allocation, count + 1);
  // Runs from the end down; going up would copy the first moved row over all that follow.
  for (uint32_t i = count; i > row; --i) storage[i] = storage[i - 1];
  storage[row] = T{};
  ++count;
}

// Closes the gap by moving the later rows down. Only the count falls; the storage keeps its size
// and an old copy of the last row beyond the count.
template <class T>
void remove_row(std::vector<T> &storage, uint32_t &count, uint32_t row) {
  if (row >= count) return;
  // The test i + 1 < count keeps the read of the next row inside the used rows.
  for (uint32_t i = row; i + 1 < count; ++i) storage[i] = storage[i + 1];
  --count;
}

std::string x_text(double x, bool dates) { return dates ? ex_date_text(x) : ex_number_text(x); }

// Reads one 2-D row; answers false (and changes nothing) when it cannot.
bool read_2d_row(std::string_view t, double *x, double *y, bool *dated) {
  if (!ex_is_ascii(t)) return false;
  size_t at = 0;
  // The date form is tried first, because a date also begins with digits that could be taken for a
  // plain number.
  if (ex_scan_date(t.data(), t.size(), &at, x)) {
    *dated = true;
  } else {
    // The number scan has to start at the beginning again, whatever the date scan did to the
    // position.
    at = 0;
    if (!ex_scan_double(t.data(), t.size(), &at, x) || at >= t.size()) return false;
    *dated = false;
  }
  ex_skip_separators(t.data(), t.size(), &at);
  return ex_scan_double(t.data(), t.size(), &at, y);
}

}  // namespace

// ---------------------------------------------------------------------------
// 2-D points.

EX_2D_Points_Data *EX_2D_Points_Data::KOF_init() {
  EX_Data::KOF_init();
  // Later code takes EX_allocation_count as room that exists, so the vector is brought up to the
  // count held by the base class.
  if (points_.size() < EX_allocation_count) points_.resize(EX_allocation_count, EX_2D_Point{0, 0});
  return this;
}

void EX_2D_Points_Data::EX_reallocate_for_length(uint32_t length) { grow(points_, EX_allocation_count, length); }

// Replaces all rows with a copy. The source must not lie in this object's own storage, which may
// move when it grows and which memcpy must not overlap.
void EX_2D_Points_Data::EX_set_points(const EX_2D_Point *points, uint32_t count) {
  EX_reallocate_for_length(count);
  if (count) std::memcpy(points_.data(), points, count * sizeof(EX_2D_Point));
  EX_points_count = count;
}

void EX_2D_Points_Data::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  EX_Data::KOF_encode_with_coder(coder);
  // The rows go out as one run of doubles, x y x y, so 3 rows make 6 values. This needs
  // EX_2D_Point to be exactly two doubles with x first.
  ex_encode_doubles(coder, "EX_2d_points", &points_[0].x, size_t(EX_points_count) * 2);
  coder->KOF_encode_bool_for_key_default(EX_is_x_date_based, EX_data_key("EX_is_x_date_based"), 0);
}

// Reads the single run of pairs if it is there, and otherwise separate lists of x and y. Either
// way the row count comes from the values really read, not from the archived count, and storage
// and allocation are set together.
void EX_2D_Points_Data::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  EX_Data::KOF_decode_values_from_coder(coder);
  // Kept now as the number to expect, because EX_points_count is overwritten further down.
  uint32_t expected = EX_points_count;
  std::vector<double> v;
  uint32_t n = 0;
  // The comparison tests for overflow: doubling 0x80000000 wraps to 0, which is not larger, so 0
  // is passed instead of a wrong number.
  if (ex_decode_doubles(coder, "EX_2d_points", expected * 2 > expected ? expected * 2 : 0,
                        "Data 2d points archive defective", &v)) {
    n = uint32_t(v.size() / 2);
    EX_allocation_count = ex_capacity_for(n);
    points_.assign(EX_allocation_count, EX_2D_Point{0, 0});
    if (n) std::memcpy(points_.data(), v.data(), n * sizeof(EX_2D_Point));
  } else {
    std::vector<double> xs, ys;
    ex_decode_doubles(coder, "EX_x_values_data", expected, "Data x archive defective", &xs);
    ex_decode_doubles(coder, "EX_y_values_data", expected, "Data y archive defective", &ys);
    // A row needs both values, so the shorter list decides: 5 x values and 4 y values give 4 rows.
    n = uint32_t(xs.size() < ys.size() ? xs.size() : ys.size());
    EX_allocation_count = ex_capacity_for(n);
    points_.assign(EX_allocation_count, EX_2D_Point{0, 0});
    for (uint32_t i = 0; i < n; ++i) points_[i] = EX_2D_Point{xs[i], ys[i]};
  }
  // Never more rows than values read.
  EX_points_count = n;
  uint32_t s;
  EX_is_x_date_based = coder->KOF_decode_bool_for_key_status(0, EX_data_key("EX_is_x_date_based"), &s);
}

KOF_String *EX_2D_Points_Data::EX_data_info_string() {
  return ex_autoreleased_string(EX_is_x_date_based ? kInfo2DDates : kInfo2D);
}

// Makes 360 rows along a rising line with some random scatter. The offset moves the line, so that
// sets with different selected indexes in a parent do not lie on top of each other.
void EX_2D_Points_Data::EX_make_example_points() {
  if (!EX_does_make_example_points) return;
  EX_is_x_date_based = 0;
  EX_reallocate_for_length(360);
  double offset = 1;
  if (EX_data_parent) {
    // The parent is asked by selector name, so it need not be of a particular class; one without
    // the method counts as index 0.
    const ZQ_Method_Entry *e = EX_data_parent->get_KOF_class()->KOF_instance_method_for_selector(
        KOF_selector_from_name("EX_selected_array_index"));
    uint32_t selected = 0;
    // The result type and argument count are checked first, because the answer is written straight
    // into a uint32_t.
    if (e && e->result_type() == 'I' && e->argument_count() == 0) e->invoke(EX_data_parent, nullptr, &selected);
    // Index 0 gives 2000 and index 3 gives 1700. The arithmetic is in double, so an index above 20
    // gives a negative offset and does not wrap.
    offset = 2000.0 - 100.0 * selected;
  }
  for (uint32_t i = 0; i < 360; ++i) {
    double x = i + 1;
    double y = 5.5 * x + 20.4 + 50.0 * ex_random() / 2147483647.0 + offset;
    // Keeps y above zero. With index 21 the offset is -100, and the first row would be 5.5 + 20.4
    // - 100 = -74.1 before the scatter; it becomes 1.
    if (y <= 0.001) y = 1.0;
    points_[i] = EX_2D_Point{x, y};
  }
  EX_points_count = 360;
}

void EX_2D_Points_Data::EX_clear() {
  EX_Data::EX_clear();
  // Cleared data goes back to plain numbers; subclasses that need dates must set the flag again
  // after calling this.
  EX_is_x_date_based = 0;
}

void EX_2D_Points_Data::EX_remove_data_at_index(uint32_t row) { remove_row(points_, EX_points_count, row); }
void EX_2D_Points_Data::EX_insert_data_at_index(uint32_t row) {
  insert_row(points_, EX_allocation_count, EX_points_count, row);
}

KOF_String *EX_2D_Points_Data::EX_data_string_for_index(uint32_t row) {
  // A row past the end gives null, not an empty string, so the caller has to check.
  if (row >= EX_points_count) return nullptr;
  return ex_autoreleased_string(x_text(points_[row].x, EX_is_x_date_based) + " " + ex_number_text(points_[row].y));
}

KOF_String *EX_2D_Points_Data::EX_data_description_string_for_2d_point(EX_2D_Point p) {
  if (EX_is_x_date_based) return ex_autoreleased_string(ex_date_text(p.x) + ", y = " + ex_number_text(p.y));
  return ex_autoreleased_string("x = " + ex_number_text(p.x) + ", y = " + ex_number_text(p.y));
}

// The type picks the labels. Types 2 and 3 name the second value r, type 4 shows x as a date even
// if the flag is off, and any other type follows the flag.
KOF_String *EX_2D_Points_Data::EX_description_string_for_index_type(uint32_t row, uint32_t type) {
  if (row >= EX_points_count) return nullptr;
  EX_2D_Point p = points_[row];
  if (type == 2 || type == 3)
    return ex_autoreleased_string("\xCE\x98 = " + ex_number_text(p.x) + ", r = " + ex_number_text(p.y));
  if (type == 4) return ex_autoreleased_string(ex_date_text(p.x) + ", y = " + ex_number_text(p.y));
  return ex_autoreleased_string("x = " + x_text(p.x, EX_is_x_date_based) + ", y = " + ex_number_text(p.y));
}

// Checks the text against the form the set has now, dates or numbers, whereas
// EX_update_data_at_index_using_string takes either form and changes the flag to match.
uint8_t EX_2D_Points_Data::EX_is_valid_data_string(KOF_String *text) {
  std::string_view t = KOF_view(text);
  if (!ex_is_ascii(t)) return 0;
  size_t at = 0;
  double x, y;
  if (EX_is_x_date_based) {
    // Nothing left after the first field means there can be no second one.
    if (!ex_scan_date(t.data(), t.size(), &at, &x) || at >= t.size()) return 0;
    ex_skip_separators(t.data(), t.size(), &at);
    return ex_scan_double(t.data(), t.size(), &at, &y);
  }
  if (!ex_scan_double(t.data(), t.size(), &at, &x) || at >= t.size()) return 0;
  // Only white space between the numbers.
  size_t before = at;
  ex_skip_space(t.data(), t.size(), &at);
  // At least one blank is required here: "3 4.5" passes, while "3,4.5" does not.
  if (at == before) return 0;
  return ex_scan_double(t.data(), t.size(), &at, &y);
}

void EX_2D_Points_Data::EX_update_data_at_index_using_string(uint32_t row, KOF_String *text) {
  double x, y;
  bool dated;
  // The row is checked against the allocation, not the count, so a row in the spare room can be
  // filled as well; the count does not change. Text that cannot be read leaves the row as it was.
  if (row >= EX_allocation_count || !read_2d_row(KOF_view(text), &x, &y, &dated)) return;
  points_[row] = EX_2D_Point{x, y};
  // The flag belongs to the whole set, so the form of this one row also decides how the others are
  // shown.
  EX_is_x_date_based = dated;
}

KOF_String *EX_2D_Points_Data::EX_data_string_representation() {
  std::string out;
  for (uint32_t i = 0; i < EX_points_count; ++i)
    out += x_text(points_[i].x, EX_is_x_date_based) + "\t" + ex_number_text(points_[i].y) + "\n";
  return ex_autoreleased_string(out);
}

// Replaces the rows with those read from the text and stops at the first row that is not complete:
// "1 2 3" gives the one row (1, 2). Null or unreadable text leaves no rows.
void EX_2D_Points_Data::EX_update_from_c_string_length(const char *bytes, uint32_t length) {
  if (!bytes) length = 0;
  size_t head = length < 20 ? length : 20;
  // One choice for the whole text: a slash in the first 20 bytes means that every row starts with
  // a date. The search is cut to the length so that it does not run past a short text.
  EX_is_x_date_based = bytes && std::memchr(bytes, '/', head) != nullptr;
  uint32_t count = 0;
  size_t at = 0;
  double x, y;
  bool dates = EX_is_x_date_based;
  bool have_x = dates ? ex_scan_date(bytes, length, &at, &x) : ex_scan_double(bytes, length, &at, &x);
  while (have_x) {
    ex_skip_separators(bytes, length, &at);
    if (!ex_scan_double(bytes, length, &at, &y)) break;
    // Asks for one more row each time; the doubling in grow keeps this cheap.
    EX_reallocate_for_length(count + 1);
    points_[count++] = EX_2D_Point{x, y};
    have_x = dates ? ex_scan_date(bytes, length, &at, &x) : ex_scan_double(bytes, length, &at, &x);
  }
  EX_points_count = count;
}

void EX_2D_Points_Data::EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) {
  EX_Data::EX_update_from_fetch_dictionary(dictionary);
  if (!dictionary) return;
  char key[32];
  // A set on its own reads "data_values". A child of an array reads its own numbered key, which
  // counts from 1: child index 0 reads "data_1".
  if (EX_child_index == EX_NO_INDEX) {
    std::strcpy(key, "data_values");
  } else {
    std::snprintf(key, sizeof key, "data_%u", EX_child_index + 1);
  }
  std::string text;
  // If the key is missing or the text is not ASCII, the present rows stay.
  if (dictionary->EX_string_for_key(key, &text) && ex_is_ascii(text))
    EX_update_from_c_string_length(text.data(), uint32_t(text.size()));
}

void EX_2D_Points_Data::EX_append_to_constructor_with_key(EX_Dictionary_Constructor *constructor, const char *key) {
  if (constructor) constructor->EX_append_key_from_2D_points_data(key, this);
}

// By hand: the class side does not hand over its receiver, so each data
// class names itself in its own entry.
static const ZQ_Method_Entry k_ex_2d_points_data_class_side[] = {
    ZQ_METHOD("EX_new_data_with_file_name:", &EX_Data::sent_new_data_with_file_name<EX_2D_Points_Data>),
};

ZQ_DEFINE_CLASS(EX_2D_Points_Data, EX_Data, {}, k_ex_2d_points_data_class_side)

// ---------------------------------------------------------------------------
// Health and weight data: dated points with a unit, no examples.

namespace {
// The two factors are inverses, so converting there and back returns the same weight but for
// rounding.
constexpr double kPoundsPerKilogram = 2.2046226218487757;
constexpr double kKilogramsPerPound = 0.45359237;
// Scales y only, since x holds the date.
void scale_y(EX_2D_Point *points, uint32_t count, double factor) {
  for (uint32_t i = 0; i < count; ++i) points[i].y *= factor;
}
}  // namespace

EX_Health_Data *EX_Health_Data::KOF_init() {
  EX_2D_Points_Data::KOF_init();
  // Set after the base class has run, so that text is read and shown with dates from the start.
  EX_is_x_date_based = 1;
  return this;
}
void EX_Health_Data::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  EX_2D_Points_Data::KOF_encode_with_coder(coder);
  // The coder takes a signed int; the cast is undone when decoding.
  coder->KOF_encode_int_for_key_default(int32_t(EX_health_unit_type), EX_data_key("EX_health_unit_type"), 0);
}
void EX_Health_Data::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  EX_2D_Points_Data::KOF_decode_values_from_coder(coder);
  uint32_t s;
  EX_health_unit_type = uint32_t(coder->KOF_decode_int_for_key_status(0, EX_data_key("EX_health_unit_type"), &s));
}
// Drops any rows present instead of making some up.
void EX_Health_Data::EX_make_example_points() { EX_points_count = 0; }
void EX_Health_Data::EX_clear() {
  EX_2D_Points_Data::EX_clear();
  // Has to follow the base class, which turns the flag off. The unit is kept.
  EX_is_x_date_based = 1;
}
// Units 1 and 3 both count as kilograms and 2 as pounds. From 1 to 2 a value of 80 becomes about
// 176.37; from 1 to 3 only the unit changes. A change to or from any other unit leaves the values
// alone.
void EX_Health_Data::EX_convert_to_health_unit_type(uint32_t unit) {
  bool from_kg = EX_health_unit_type == 1 || EX_health_unit_type == 3;
  bool to_kg = unit == 1 || unit == 3;
  if (from_kg && unit == 2) scale_y(points_.data(), EX_points_count, kPoundsPerKilogram);
  else if (EX_health_unit_type == 2 && to_kg) scale_y(points_.data(), EX_points_count, kKilogramsPerPound);
  EX_health_unit_type = unit;
}
// By hand: the class side does not hand over its receiver, so each data
// class names itself in its own entry.
static const ZQ_Method_Entry k_ex_health_data_class_side[] = {
    ZQ_METHOD("EX_new_data_with_file_name:", &EX_Data::sent_new_data_with_file_name<EX_Health_Data>),
};

ZQ_DEFINE_CLASS(EX_Health_Data, EX_2D_Points_Data, {}, k_ex_health_data_class_side)

EX_Weight_Data *EX_Weight_Data::KOF_init() {
  EX_2D_Points_Data::KOF_init();
  EX_is_x_date_based = 1;
  return this;
}
void EX_Weight_Data::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  EX_2D_Points_Data::KOF_encode_with_coder(coder);
  coder->KOF_encode_int_for_key_default(int32_t(EX_weight_unit_type), EX_data_key("EX_weight_unit_type"), 0);
}
void EX_Weight_Data::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  EX_2D_Points_Data::KOF_decode_values_from_coder(coder);
  uint32_t s;
  EX_weight_unit_type = uint32_t(coder->KOF_decode_int_for_key_status(0, EX_data_key("EX_weight_unit_type"), &s));
}
// As with health data, rows already there are dropped.
void EX_Weight_Data::EX_make_example_points() { EX_points_count = 0; }
void EX_Weight_Data::EX_clear() {
  EX_2D_Points_Data::EX_clear();
  // The base class has just turned the flag off. Unlike health data, the unit also goes back to 1,
  // which is kilograms in the conversion below.
  EX_is_x_date_based = 1;
  EX_weight_unit_type = 1;
}
// Here any target other than 1 and 3 counts as pounds when coming from kilograms, and any target
// other than 2 counts as kilograms when coming from pounds. Converting to the present unit changes
// nothing.
void EX_Weight_Data::EX_convert_to_weight_unit_type(uint32_t unit) {
  bool from_kg = EX_weight_unit_type == 1 || EX_weight_unit_type == 3;
  bool to_kg = unit == 1 || unit == 3;
  if (from_kg && !to_kg) scale_y(points_.data(), EX_points_count, kPoundsPerKilogram);
  else if (EX_weight_unit_type == 2 && unit != 2) scale_y(points_.data(), EX_points_count, kKilogramsPerPound);
  // Stored last, because the tests above need the old unit.
  EX_weight_unit_type = unit;
}
// By hand: the class side does not hand over its receiver, so each data
// class names itself in its own entry.
static const ZQ_Method_Entry k_ex_weight_data_class_side[] = {
    ZQ_METHOD("EX_new_data_with_file_name:", &EX_Data::sent_new_data_with_file_name<EX_Weight_Data>),
};

ZQ_DEFINE_CLASS(EX_Weight_Data, EX_2D_Points_Data, {}, k_ex_weight_data_class_side)

EX_Placeholder_Data *EX_Placeholder_Data::KOF_init() {
  EX_2D_Points_Data::KOF_init();
  return this;
}
// Overrides the 2-D examples with nothing, so rows already there stay, unlike in the health and
// weight classes.
void EX_Placeholder_Data::EX_make_example_points() {}
// By hand: the class side does not hand over its receiver, so each data
// class names itself in its own entry.
static const ZQ_Method_Entry k_ex_placeholder_data_class_side[] = {
    ZQ_METHOD("EX_new_data_with_file_name:", &EX_Data::sent_new_data_with_file_name<EX_Placeholder_Data>),
};

ZQ_DEFINE_CLASS(EX_Placeholder_Data, EX_2D_Points_Data, {}, k_ex_placeholder_data_class_side)

// ---------------------------------------------------------------------------
// 3-D points.

EX_3D_Points_Data *EX_3D_Points_Data::KOF_init() {
  EX_Data::KOF_init();
  // Keeps the vector as large as the allocation count says, as for 2-D points.
  if (points_.size() < EX_allocation_count) points_.resize(EX_allocation_count, EX_3D_Point{0, 0, 0});
  return this;
}

void EX_3D_Points_Data::EX_reallocate_for_length(uint32_t length) { grow(points_, EX_allocation_count, length); }

void EX_3D_Points_Data::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  EX_Data::KOF_encode_with_coder(coder);
  // One run of doubles, x y z for each row; EX_3D_Point has to be exactly three doubles in that
  // order.
  ex_encode_doubles(coder, "EX_3d_points", &points_[0].x, size_t(EX_points_count) * 3);
}

// Works like the 2-D decoding: one run of triples, or else three separate lists, with the count
// taken from what was read.
void EX_3D_Points_Data::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  EX_Data::KOF_decode_values_from_coder(coder);
  uint32_t expected = EX_points_count;
  std::vector<double> v;
  uint32_t n = 0;
  // 0x55555555 times 3 is 0xFFFFFFFF, the most that 32 bits hold; a larger count would wrap, so 0
  // is passed.
  uint32_t expected3 = expected <= 0x55555555u ? expected * 3 : 0;
  if (ex_decode_doubles(coder, "EX_3d_points", expected3, "Data 3d points archive defective", &v)) {
    n = uint32_t(v.size() / 3);
    EX_allocation_count = ex_capacity_for(n);
    points_.assign(EX_allocation_count, EX_3D_Point{0, 0, 0});
    if (n) std::memcpy(points_.data(), v.data(), n * sizeof(EX_3D_Point));
  } else {
    std::vector<double> xs, ys, zs;
    ex_decode_doubles(coder, "EX_x_values_data", expected, "Data x archive defective", &xs);
    ex_decode_doubles(coder, "EX_y_values_data", expected, "Data y archive defective", &ys);
    ex_decode_doubles(coder, "EX_z_values_data", expected, "Data z archive defective", &zs);
    // The shortest of the three lists decides, so that no row lacks a coordinate.
    n = uint32_t(std::min(xs.size(), std::min(ys.size(), zs.size())));
    EX_allocation_count = ex_capacity_for(n);
    points_.assign(EX_allocation_count, EX_3D_Point{0, 0, 0});
    for (uint32_t i = 0; i < n; ++i) points_[i] = EX_3D_Point{xs[i], ys[i], zs[i]};
  }
  EX_points_count = n;
}

KOF_String *EX_3D_Points_Data::EX_data_info_string() { return ex_autoreleased_string(kInfo3D); }

void EX_3D_Points_Data::EX_make_example_points() {
  if (!EX_does_make_example_points) return;
  // Must equal what the two calls below write, 8 * 24 + 8 * 12 = 288, since the lambda stores rows
  // without checking for room.
  EX_reallocate_for_length(288);
  uint32_t n = 0;
  // Places points on 8 circles of latitude around the centre (cx, cy, cz), with the given number
  // of longitudes on each.
  auto sphere = [&](uint32_t longitudes, double step, double r, double cx, double cy, double cz) {
    for (uint32_t i = 0; i < 8; ++i) {
      // Runs from -90 degrees in steps of 22.5 up to 67.5, so the top pole has no point. On the
      // first circle the cosine is practically 0 and all longitudes meet at the bottom pole.
      double phi = i * M_PI / 8 - M_PI / 2;
      for (uint32_t k = 0; k < longitudes; ++k) {
        double theta = k * step;
        points_[n++] = EX_3D_Point{std::cos(theta) * std::cos(phi) * r + cx, std::sin(theta) * std::cos(phi) * r + cy,
                                   std::sin(phi) * r + cz};
      }
    }
  };
  // The number of longitudes times the step has to be a full turn: 24 * 15 degrees here and 12 *
  // 30 degrees below.
  sphere(24, M_PI / 12, 0.8, 5, 4, 3);
  sphere(12, M_PI / 6, 1.0, 1, 1, 1);
  EX_points_count = n;
}

void EX_3D_Points_Data::EX_remove_data_at_index(uint32_t row) { remove_row(points_, EX_points_count, row); }
void EX_3D_Points_Data::EX_insert_data_at_index(uint32_t row) {
  insert_row(points_, EX_allocation_count, EX_points_count, row);
}

KOF_String *EX_3D_Points_Data::EX_data_string_for_index(uint32_t row) {
  if (row >= EX_points_count) return nullptr;
  const EX_3D_Point &p = points_[row];
  return ex_autoreleased_string(ex_number_text(p.x) + " " + ex_number_text(p.y) + " " + ex_number_text(p.z));
}

KOF_String *EX_3D_Points_Data::EX_description_string_for_index_type(uint32_t row, uint32_t) {
  // The type is ignored; 3-D rows have a single form of description.
  if (row >= EX_points_count) return nullptr;
  const EX_3D_Point &p = points_[row];
  return ex_autoreleased_string("x = " + ex_number_text(p.x) + "\ny = " + ex_number_text(p.y) +
                                "\nz = " + ex_number_text(p.z));
}

uint8_t EX_3D_Points_Data::EX_is_valid_data_string(KOF_String *text) {
  std::string_view t = KOF_view(text);
  if (!ex_is_ascii(t)) return 0;
  size_t at = 0;
  double v;
  // Calls ex_scan_double three times in a row without ex_skip_separators, so a text passes only if
  // that scan itself gets over what stands between the numbers.
  for (int i = 0; i < 3; ++i)
    if (!ex_scan_double(t.data(), t.size(), &at, &v)) return 0;
  return 1;
}

void EX_3D_Points_Data::EX_update_data_at_index_using_string(uint32_t row, KOF_String *text) {
  std::string_view t = KOF_view(text);
  if (row >= EX_allocation_count || !ex_is_ascii(t)) return;
  size_t at = 0;
  double x, y, z;
  // All three numbers are read before the row is stored, so a text that ends early leaves the old
  // row whole.
  if (!ex_scan_double(t.data(), t.size(), &at, &x) || at >= t.size()) return;
  ex_skip_separators(t.data(), t.size(), &at);
  if (!ex_scan_double(t.data(), t.size(), &at, &y) || at >= t.size()) return;
  ex_skip_separators(t.data(), t.size(), &at);
  if (!ex_scan_double(t.data(), t.size(), &at, &z)) return;
  points_[row] = EX_3D_Point{x, y, z};
}

KOF_String *EX_3D_Points_Data::EX_data_string_representation() {
  std::string out;
  for (uint32_t i = 0; i < EX_points_count; ++i)
    out += ex_number_text(points_[i].x) + "\t" + ex_number_text(points_[i].y) + "\t" + ex_number_text(points_[i].z) +
           "\n";
  return ex_autoreleased_string(out);
}

// Replaces the rows with the triples in the text. An incomplete last group is dropped: five
// numbers give one row. If not even one triple is found, the set becomes empty.
void EX_3D_Points_Data::EX_update_from_c_string_length(const char *bytes, uint32_t length) {
  if (!bytes) length = 0;
  uint32_t count = 0;
  size_t at = 0;
  double v[3];
  for (;;) {
    int got = 0;
    while (got < 3 && ex_scan_double(bytes, length, &at, &v[got])) ++got;
    if (got < 3) break;
    EX_reallocate_for_length(count + 1);
    points_[count++] = EX_3D_Point{v[0], v[1], v[2]};
  }
  EX_points_count = count;
}

void EX_3D_Points_Data::EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) {
  EX_Data::EX_update_from_fetch_dictionary(dictionary);
  std::string text;
  // Reads the one key "data_values" and, unlike the 2-D class, does not look at the child index. A
  // missing or non-ASCII text leaves the rows alone.
  if (dictionary && dictionary->EX_string_for_key("data_values", &text) && ex_is_ascii(text))
    EX_update_from_c_string_length(text.data(), uint32_t(text.size()));
}

void EX_3D_Points_Data::EX_append_to_constructor_with_key(EX_Dictionary_Constructor *constructor, const char *key) {
  if (constructor) constructor->EX_append_key_from_3D_points_data(key, this);
}

// By hand: the class side does not hand over its receiver, so each data
// class names itself in its own entry.
static const ZQ_Method_Entry k_ex_3d_points_data_class_side[] = {
    ZQ_METHOD("EX_new_data_with_file_name:", &EX_Data::sent_new_data_with_file_name<EX_3D_Points_Data>),
};

ZQ_DEFINE_CLASS(EX_3D_Points_Data, EX_Data, {}, k_ex_3d_points_data_class_side)
