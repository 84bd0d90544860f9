/*
 * Keeps up to 20 child data sets in fixed slots and directs row edits, text lookups, fetches and
 * archiving to the whole array or to one selected child. The selected index steers the row
 * methods: EX_NO_INDEX means the array itself, a slot number means that child, and bar data adds
 * EX_LABELS_INDEX. Children come from make_element, which needs the factory class set first, or
 * from an archive. A fetch uses the array's own URL if valid; otherwise it starts one per child
 * and counts the finish calls down to zero before reporting the end.
 */
#include "tasks/data/ex_array_data.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/kof_keyed_coder.h"
#include "platform/log/zqp_system_log.h"
#include "tasks/data/ex_fetch_dictionary.h"
#include "tasks/data/ex_points_data.h"
#include "tasks/data/ex_dictionary_constructor.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/data/ex_value_data.h"
#include "tasks/internal/ex_text.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string lower(std::string_view t) {
  std::string s(t);
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  for (char &c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The integer value of a text as the system reads it (0 when no number).
long long integer_value(std::string_view t) {
  // The copy gives strtoll the terminating zero that a string_view lacks, and the cut at 64
  // characters bounds it. Parsing stops at the first character that is no digit, so "7b" gives 7;
  // a number too large saturates and so fails the callers' 1 to 20 test.
  std::string s(t.substr(0, 64));
  return std::strtoll(s.c_str(), nullptr, 10);
}

// Archive key of a slot, counted from 0: slot 7 gives "EX_data_7". The caller must keep i below
// EX_MAXIMUM_ARRAYS_COUNT, as the table is indexed without a check.
const char *slot_key(uint32_t i) {
  static char keys[EX_Array_Data::EX_MAXIMUM_ARRAYS_COUNT][16];
  // The initializer of a function-local static runs once, so the table is filled on the first call
  // and the returned pointers stay valid for the rest of the run.
  static bool made = [] {
    for (uint32_t k = 0; k < EX_Array_Data::EX_MAXIMUM_ARRAYS_COUNT; ++k) std::snprintf(keys[k], 16, "EX_data_%u", k);
    return true;
  }();
  (void)made;
  return keys[i];
}

}  // namespace

EX_Array_Data::~EX_Array_Data() {
  // Goes through release_element so that a child still retained elsewhere does not keep a parent
  // pointer to the destroyed array.
  for (uint32_t i = 0; i < EX_MAXIMUM_ARRAYS_COUNT; ++i) release_element(i);
}

EX_Array_Data *EX_Array_Data::KOF_init() {
  EX_Data::KOF_init();
  // Set after the base initializer, so that this value is the one that stays.
  EX_animation_seconds_interval = 1.0;
  return this;
}

// Empties a slot; an already empty one is left alone. The parent link is cut before the release,
// because the release may destroy the child and it could not be touched afterwards.
void EX_Array_Data::release_element(uint32_t slot) {
  if (EX_Data *e = EX_data_c_array[slot]) {
    e->set_EX_data_parent(nullptr);
    e->KOF_release();
    EX_data_c_array[slot] = nullptr;
  }
}

// Returns the child in a slot, creating it only when the slot is empty. The result is null for a
// slot of 20 or more, or when an empty slot cannot be filled because the factory class is unset or
// not derived from EX_Data. An existing child is returned untouched, even if examples were asked
// for.
EX_Data *EX_Array_Data::make_element(uint32_t slot, bool with_examples) {
  if (slot >= EX_MAXIMUM_ARRAYS_COUNT) return nullptr;
  if (EX_data_c_array[slot]) return EX_data_c_array[slot];
  // This test is what makes the static_cast below valid for a class chosen at run time.
  if (!EX_factory_class || !EX_factory_class->KOF_is_subclass_of_class(EX_Data::KOF_class_record())) return nullptr;
  auto *e = static_cast<EX_Data *>(EX_factory_class->KOF_alloc());
  e->KOF_init();
  // Parent and index are set before the child enters the slot and before it makes examples, so it
  // already knows its place while doing so.
  e->set_EX_data_parent(this);
  e->set_EX_child_index(slot);
  EX_data_c_array[slot] = e;
  if (with_examples) {
    // The child takes over the array's example flag first, so that its example maker sees the same
    // setting.
    e->set_EX_does_make_example_points(EX_does_make_example_points);
    e->EX_make_example_points();
  }
  return e;
}

void EX_Array_Data::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  EX_Data::KOF_encode_with_coder(coder);
  // The class is written by name, which decoding looks up again. Without a factory class the key
  // is left out.
  if (EX_factory_class) {
    const char *name = EX_factory_class->name;
    coder->KOF_encode_c_string_for_key(KOF_C_String{name, uint32_t(std::strlen(name))},
                                       EX_data_key("EX_factory_class_name"));
  }
  coder->KOF_encode_int_for_key_default(int32_t(EX_selected_array_index), EX_data_key("EX_selected_array_index"), 0);
  // Empty slots write no key, so gaps survive a round trip: children in slots 0 and 4 come back in
  // 0 and 4.
  for (uint32_t i = 0; i < EX_MAXIMUM_ARRAYS_COUNT; ++i)
    if (EX_data_c_array[i]) coder->KOF_encode_object_for_key(EX_data_c_array[i], EX_data_key(slot_key(i)));
}

// Rebuilds the array from an archive. A factory class that is absent, unknown or not derived from
// EX_Data ends up null; stored children are still loaded then, but make_element can fill no empty
// slot.
void EX_Array_Data::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  EX_Data::KOF_decode_values_from_coder(coder);
  EX_animation_seconds_interval = 1.0;
  uint32_t s = 0;
  EX_factory_class = nullptr;
  KOF_String *name = coder->KOF_decode_string_for_key_status(nullptr, EX_data_key("EX_factory_class_name"), &s);
  if (name) {
    // The text is copied before the string object is released, since the view points into that
    // object.
    std::string text(KOF_view(name));
    name->KOF_release();
    // The lookup takes a C string, which ends at the first zero byte. Refusing embedded zeros
    // keeps a longer name from matching a class by its first part only.
    ZQ_Class *cls = text.size() < 256 && text.find('\0') == std::string::npos ? KOF_class_from_name(text.c_str()) : nullptr;
    if (cls && cls->KOF_is_subclass_of_class(EX_Data::KOF_class_record())) EX_factory_class = cls;
  } else {
    ZQP_system_log("Mandatory key factory_class_name is not present");
    ZQP_system_log("Mandatory factory class is not present");
  }
  EX_selected_array_index =
      uint32_t(coder->KOF_decode_int_for_key_status(int32_t(EX_NO_INDEX), EX_data_key("EX_selected_array_index"), &s));
  coder->KOF_prepare_nested_coder_for(this);
  for (uint32_t i = 0; i < EX_MAXIMUM_ARRAYS_COUNT; ++i) {
    // The old child goes first, so a slot whose key is absent ends up empty instead of keeping a
    // child from before the decode.
    release_element(i);
    ZQ_Root *object = coder->KOF_decode_object_for_key_status(nullptr, EX_data_key(slot_key(i)), &s);
    if (!object) continue;
    // An archive may hold an object of another class under this key. It is released and the slot
    // stays empty, because the cast below is valid only for EX_Data and its subclasses.
    if (!object->KOF_is_kind_of_class(EX_Data::KOF_class_record())) {
      object->KOF_release();
      continue;
    }
    auto *e = static_cast<EX_Data *>(object);
    e->set_EX_data_parent(this);
    e->set_EX_child_index(i);
    // The slot takes over the reference the decoder returned, hence no retain here;
    // release_element gives it back later.
    EX_data_c_array[i] = e;
  }
  // Fetches are not resumed from an archive, and a count above zero would make EX_perform_fetch
  // return at once.
  EX_subfetch_count = 0;
}

KOF_String *EX_Array_Data::EX_data_info_string() {
  if (EX_selected_array_index == EX_NO_INDEX)
    return ex_autoreleased_string(std::to_string(EX_number_of_valid_elements()) + " Elements");
  EX_Data *e = EX_selected_data();
  // EX_selected_data returns the array itself for an index that is no slot. Comparing with this
  // avoids calling the same method again without end; the base text is used instead, as it is for
  // an empty slot.
  return e && e != this ? e->EX_data_info_string() : EX_Data::EX_data_info_string();
}

// Turns typed text, counted from 1, into a slot counted from 0: "3" gives 2. Empty text, "a" and
// "all" in either case select the whole array, and so does anything outside 1 to 20, such as "0",
// "21" or "abc".
uint32_t EX_Array_Data::EX_array_index_from_string(KOF_String *text) {
  std::string t = lower(KOF_view(text));
  if (t.empty() || t == "a" || t == "all") return EX_NO_INDEX;
  long long n = integer_value(t);
  return n >= 1 && n <= 20 ? uint32_t(n - 1) : EX_NO_INDEX;
}

KOF_String *EX_Array_Data::EX_string_from_array_index(uint32_t index) {
  if (index == EX_NO_INDEX) return ex_autoreleased_string("all");
  // The reverse of the parsing above: slot 2 gives "3". Widening to 64 bits before adding 1 keeps
  // the largest 32-bit index from wrapping to 0.
  return ex_autoreleased_string(std::to_string(uint64_t(index) + 1));
}

// Selects the whole array or one slot and fills that slot with an example-making child if it is
// empty. An index that is neither leaves the selection as it was. The slot is selected even when
// make_element can create nothing, so the selected child may be null.
void EX_Array_Data::EX_update_to_selected_array_index(uint32_t index) {
  if (index == EX_NO_INDEX) {
    EX_selected_array_index = EX_NO_INDEX;
  } else if (index < EX_MAXIMUM_ARRAYS_COUNT) {
    EX_selected_array_index = index;
    make_element(index, true);
  }
}

// Has three outcomes: the child of the selected slot, null if that slot is empty, or this for an
// index that is no slot. Row methods therefore test for EX_NO_INDEX before calling on, since
// forwarding to this would re-enter them.
EX_Data *EX_Array_Data::EX_selected_data() {
  if (EX_selected_array_index < EX_MAXIMUM_ARRAYS_COUNT) return EX_data_c_array[EX_selected_array_index];
  return this;
}

void EX_Array_Data::EX_update_from_dependent_variables() {
  for (EX_Data *e : EX_data_c_array)
    if (e) e->EX_update_from_dependent_variables();
}

// Brings the slots in line with a fetched dictionary, whose keys count from 1: "data_1" belongs to
// slot 0 and "data_20" to slot 19. A slot with a key gets a child if needed and is handed the
// whole dictionary; a slot without one loses its child. A null dictionary leaves the children
// alone.
void EX_Array_Data::EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) {
  EX_Data::EX_update_from_fetch_dictionary(dictionary);
  if (!dictionary) return;
  for (uint32_t i = 0; i < EX_MAXIMUM_ARRAYS_COUNT; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "data_%u", i + 1);
    if (dictionary->EX_has_key(key)) {
      // Created without examples, because the fetched values are to fill the child.
      if (EX_Data *e = make_element(i, false)) e->EX_update_from_fetch_dictionary(dictionary);
    } else {
      release_element(i);
    }
  }
}

// Selects the first slot as a side effect. A child already there is kept unchanged, since
// make_element creates examples only for a new one.
void EX_Array_Data::EX_make_example_points() { EX_update_to_selected_array_index(0); }

void EX_Array_Data::EX_clear() {
  // The selection goes back to the whole array before the slots are emptied, so it does not point
  // at a released child.
  EX_selected_array_index = EX_NO_INDEX;
  for (uint32_t i = 0; i < EX_MAXIMUM_ARRAYS_COUNT; ++i) release_element(i);
  EX_Data::EX_clear();
}

void EX_Array_Data::EX_reset() {
  // A virtual call: for bar data it also drops the labels. After it slot 0 is empty, so the next
  // line creates a fresh child there if a factory class is set.
  EX_clear();
  EX_update_to_selected_array_index(0);
}

// With the whole array selected a row is a slot number, otherwise a row within the selected child.
// Removing a slot does not shift the later ones: after removing 2, the child of slot 3 is still in
// 3.
void EX_Array_Data::EX_remove_data_at_index(uint32_t row) {
  if (EX_selected_array_index == EX_NO_INDEX) {
    if (row < EX_MAXIMUM_ARRAYS_COUNT) release_element(row);
  } else if (EX_Data *e = EX_selected_data()) {
    e->EX_remove_data_at_index(row);
  }
}

// Mirrors the removal: with the whole array selected it fills slot row if that is empty and leaves
// an occupied one as it is, so nothing moves up to make room.
void EX_Array_Data::EX_insert_data_at_index(uint32_t row) {
  if (EX_selected_array_index == EX_NO_INDEX) {
    if (row < EX_MAXIMUM_ARRAYS_COUNT) make_element(row, true);
  } else if (EX_Data *e = EX_selected_data()) {
    e->EX_insert_data_at_index(row);
  }
}

KOF_String *EX_Array_Data::EX_data_index_string_at_index(uint32_t row) {
  if (EX_selected_array_index == EX_NO_INDEX)
    return ex_autoreleased_string("Number Of Valid Elements: " + std::to_string(EX_number_of_valid_elements()));
  // The selected slot may be empty, in which case null is returned rather than an empty string.
  EX_Data *e = EX_selected_data();
  return e ? e->EX_data_index_string_at_index(row) : nullptr;
}

KOF_String *EX_Array_Data::EX_data_string_for_index(uint32_t row) {
  if (EX_selected_array_index == EX_NO_INDEX) return ex_autoreleased_string("Array");
  EX_Data *e = EX_selected_data();
  return e ? e->EX_data_string_for_index(row) : nullptr;
}

KOF_String *EX_Array_Data::EX_description_string_for_index_type(uint32_t row, uint32_t type) {
  if (EX_selected_array_index == EX_NO_INDEX) return ex_autoreleased_string("Array");
  EX_Data *e = EX_selected_data();
  return e ? e->EX_description_string_for_index_type(row, type) : nullptr;
}

uint8_t EX_Array_Data::EX_is_valid_data_string(KOF_String *text) {
  // The array as a whole has no editable text, so no string is valid for it; the update method
  // below ignores the same case.
  if (EX_selected_array_index == EX_NO_INDEX) return 0;
  EX_Data *e = EX_selected_data();
  return e ? e->EX_is_valid_data_string(text) : 0;
}

void EX_Array_Data::EX_update_data_at_index_using_string(uint32_t row, KOF_String *text) {
  if (EX_selected_array_index == EX_NO_INDEX) return;
  if (EX_Data *e = EX_selected_data()) e->EX_update_data_at_index_using_string(row, text);
}

// Counts children that hold at least one point. This may be lower than the number of filled slots.
uint32_t EX_Array_Data::EX_number_of_valid_elements() {
  uint32_t n = 0;
  for (EX_Data *e : EX_data_c_array)
    if (e && e->EX_points_count) ++n;
  return n;
}

// Finds the k-th child with points, counted from 0 and skipping the rest: with points in slots 0,
// 4 and 7, k = 1 gives slot 4. The && chain lowers k only for children that qualify, so the order
// of its tests matters. Null when k is too large.
EX_Data *EX_Array_Data::EX_valid_element_with_index(uint32_t k) {
  for (EX_Data *e : EX_data_c_array)
    if (e && e->EX_points_count && k-- == 0) return e;
  return nullptr;
}

void EX_Array_Data::EX_append_valid_element_to_constructor(EX_Data *element, EX_Dictionary_Constructor *constructor) {
  // Only children numbered as array slots are written.
  if (element && element->EX_child_index < EX_MAXIMUM_ARRAYS_COUNT) element->EX_append_to_constructor(constructor);
}

void EX_Array_Data::EX_append_to_constructor(EX_Dictionary_Constructor *constructor) {
  for (EX_Data *e : EX_data_c_array)
    if (e) e->EX_append_to_constructor(constructor);
}

KOF_String *EX_Array_Data::EX_fetch_result_string() {
  return ex_autoreleased_string(std::to_string(EX_number_of_valid_elements()) + " elements");
}

// Called as a child ends its fetch. With three children started the count goes 2, 1, 0, and only
// the third call reports the end, drops the controller and updates the manager.
void EX_Array_Data::EX_connection_did_finish_loading_for_subdata(EX_Data *) {
  // The test keeps the unsigned count from wrapping when no child fetch is pending; such a call
  // goes straight on to the closing steps.
  if (EX_subfetch_count > 0) --EX_subfetch_count;
  if (EX_subfetch_count > 0) return;
  if (EX_fetch_controller) {
    EX_log_to_fetch_controller("Fetch is done.");
    EX_tell_fetch_controller_ended(EX_fetch_controller);
  }
  EX_fetch_controller = nullptr;
  if (EX_manager) EX_manager->EX_update_from_data();
}

// Starts one fetch per child with a valid URL. Does nothing while an earlier round is still
// pending, because that round's count would be overwritten.
void EX_Array_Data::EX_perform_subfetch() {
  if (EX_subfetch_count > 0) return;
  uint32_t n = 0;
  for (EX_Data *e : EX_data_c_array)
    if (e && e->EX_has_valid_url()) ++n;
  if (n == 0) return;
  // The full count is stored before the first start. If it grew inside the loop, a child ending at
  // once would bring it from 1 to 0 and report the whole fetch as done while others had yet to
  // start.
  EX_subfetch_count = n;
  // An element may end its fetch at once (a malformed URL): hold the
  // elements while they are started.
  for (EX_Data *e : EX_data_c_array) {
    if (!e || !e->EX_has_valid_url()) continue;
    e->set_EX_fetch_controller(EX_fetch_controller);
    e->EX_perform_fetch();
  }
}

void EX_Array_Data::EX_perform_fetch() {
  if (EX_subfetch_count > 0) return;
  // The array's own URL takes precedence; the children's URLs are used only when it has none.
  // EX_perform_subfetch is virtual, so bar data includes its labels here.
  if (!EX_has_valid_url()) return EX_perform_subfetch();
  EX_Data::EX_perform_fetch();
}

void EX_Array_Data::EX_perform_animation_step(uint64_t timer) {
  // Skips the step while child fetches are pending, so that a slow source does not pile up new
  // rounds.
  if (EX_does_fetch_during_animation && EX_subfetch_count > 0) return;
  EX_Data::EX_perform_animation_step(timer);
}

// By hand: the class side does not hand over its receiver, so each data
// class names itself in its own entry.
static const ZQ_Method_Entry k_ex_array_data_class_side[] = {
    ZQ_METHOD("EX_new_data_with_file_name:", &EX_Data::sent_new_data_with_file_name<EX_Array_Data>),
};

ZQ_DEFINE_CLASS(EX_Array_Data, EX_Data, {}, k_ex_array_data_class_side)

// ---------------------------------------------------------------------------
// Bar data.

EX_Bar_Data::~EX_Bar_Data() { set_EX_labels_data(nullptr); }

EX_Bar_Data *EX_Bar_Data::KOF_init() {
  EX_Array_Data::KOF_init();
  return this;
}

// Replaces the labels, or drops them when given null. The new object is retained before the old
// one is released, so passing the labels already held does not destroy them; the parent link cut
// in between is then set again.
void EX_Bar_Data::set_EX_labels_data(EX_Labels_Data *labels) {
  if (labels) labels->KOF_retain();
  if (EX_labels_data) {
    EX_labels_data->set_EX_data_parent(nullptr);
    EX_labels_data->KOF_release();
  }
  EX_labels_data = labels;
  if (labels) {
    labels->set_EX_data_parent(this);
    labels->set_EX_child_index(EX_LABELS_INDEX);
  }
}

// Returns the labels, creating them on first use. Unlike make_element it needs no factory class,
// so callers use the result without a null test.
EX_Labels_Data *EX_Bar_Data::labels_element(bool with_examples) {
  if (EX_labels_data) return EX_labels_data;
  ZQ_Ref<EX_Labels_Data> labels((new EX_Labels_Data)->KOF_init());
  // The setter retains the labels for the member, so they outlive the local reference.
  set_EX_labels_data(labels.get());
  if (with_examples) {
    EX_labels_data->set_EX_does_make_example_points(EX_does_make_example_points);
    EX_labels_data->EX_make_example_points();
  }
  return EX_labels_data;
}

void EX_Bar_Data::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  EX_Array_Data::KOF_encode_with_coder(coder);
  if (EX_labels_data) coder->KOF_encode_object_for_key(EX_labels_data, EX_data_key("EX_labels_data"));
}

void EX_Bar_Data::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  EX_Array_Data::KOF_decode_values_from_coder(coder);
  uint32_t s;
  coder->KOF_prepare_nested_coder_for(this);
  ZQ_Root *object = coder->KOF_decode_object_for_key_status(nullptr, EX_data_key("EX_labels_data"), &s);
  if (object && object->KOF_is_kind_of_class(EX_Labels_Data::KOF_class_record()))
    set_EX_labels_data(static_cast<EX_Labels_Data *>(object));
  // The setter took its own reference, so the decoder's is given back here. This also covers an
  // object of the wrong class, which is not installed.
  if (object) object->KOF_release();
}

KOF_String *EX_Bar_Data::EX_data_info_string() {
  if (EX_selected_array_index == EX_LABELS_INDEX) return labels_element(true)->EX_data_info_string();
  return EX_Array_Data::EX_data_info_string();
}

// Extends the base parsing with the labels: "l", "labels", "0" and text without a number, such as
// "xyz", select them. "3" still gives slot 2, while "21" and negative numbers select the whole
// array.
uint32_t EX_Bar_Data::EX_array_index_from_string(KOF_String *text) {
  std::string t = lower(KOF_view(text));
  if (t.empty() || t == "a" || t == "all") return EX_NO_INDEX;
  if (t == "l" || t == "labels") return EX_LABELS_INDEX;
  long long n = integer_value(t);
  if (n >= 1 && n <= 20) return uint32_t(n - 1);
  return n == 0 ? EX_LABELS_INDEX : EX_NO_INDEX;
}

KOF_String *EX_Bar_Data::EX_string_from_array_index(uint32_t index) {
  // "l" is one of the spellings the parser accepts, so the text can be read back to the same
  // index.
  if (index == EX_LABELS_INDEX) return ex_autoreleased_string("l");
  return EX_Array_Data::EX_string_from_array_index(index);
}

// The labels index has to be caught here, because the base method handles only EX_NO_INDEX and
// slot numbers.
void EX_Bar_Data::EX_update_to_selected_array_index(uint32_t index) {
  if (index == EX_LABELS_INDEX) {
    EX_selected_array_index = EX_LABELS_INDEX;
    labels_element(true);
    return;
  }
  EX_Array_Data::EX_update_to_selected_array_index(index);
}

EX_Data *EX_Bar_Data::EX_selected_data() {
  if (EX_selected_array_index == EX_LABELS_INDEX) return EX_labels_data;
  return EX_Array_Data::EX_selected_data();
}

void EX_Bar_Data::EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) {
  EX_Array_Data::EX_update_from_fetch_dictionary(dictionary);
  // The labels are created even if there were none, and without examples. A null dictionary
  // creates nothing.
  if (dictionary) labels_element(false)->EX_update_from_fetch_dictionary(dictionary);
}

void EX_Bar_Data::EX_make_example_points() {
  // Unlike the base method, this one does nothing while the example flag is off.
  if (!EX_does_make_example_points) return;
  if (EX_selected_array_index == EX_LABELS_INDEX) return labels_element(true)->EX_make_example_points();
  EX_Array_Data::EX_make_example_points();
}

void EX_Bar_Data::EX_clear() {
  set_EX_labels_data(nullptr);
  EX_Array_Data::EX_clear();
}

// The labels index gets its own branch ahead of the base method here and in the row methods that
// follow. Absent labels make an edit do nothing and a query return null or 0.
void EX_Bar_Data::EX_remove_data_at_index(uint32_t row) {
  if (EX_selected_array_index == EX_LABELS_INDEX) {
    if (EX_labels_data) EX_labels_data->EX_remove_data_at_index(row);
    return;
  }
  EX_Array_Data::EX_remove_data_at_index(row);
}
void EX_Bar_Data::EX_insert_data_at_index(uint32_t row) {
  if (EX_selected_array_index == EX_LABELS_INDEX) {
    if (EX_labels_data) EX_labels_data->EX_insert_data_at_index(row);
    return;
  }
  EX_Array_Data::EX_insert_data_at_index(row);
}
KOF_String *EX_Bar_Data::EX_data_string_for_index(uint32_t row) {
  if (EX_selected_array_index == EX_LABELS_INDEX)
    return EX_labels_data ? EX_labels_data->EX_data_string_for_index(row) : nullptr;
  return EX_Array_Data::EX_data_string_for_index(row);
}
KOF_String *EX_Bar_Data::EX_description_string_for_index_type(uint32_t row, uint32_t type) {
  if (EX_selected_array_index == EX_LABELS_INDEX)
    return EX_labels_data ? EX_labels_data->EX_description_string_for_index_type(row, type) : nullptr;
  return EX_Array_Data::EX_description_string_for_index_type(row, type);
}
uint8_t EX_Bar_Data::EX_is_valid_data_string(KOF_String *text) {
  if (EX_selected_array_index == EX_LABELS_INDEX)
    return EX_labels_data ? EX_labels_data->EX_is_valid_data_string(text) : 0;
  return EX_Array_Data::EX_is_valid_data_string(text);
}
void EX_Bar_Data::EX_update_data_at_index_using_string(uint32_t row, KOF_String *text) {
  if (EX_selected_array_index == EX_LABELS_INDEX) {
    if (EX_labels_data) EX_labels_data->EX_update_data_at_index_using_string(row, text);
    return;
  }
  EX_Array_Data::EX_update_data_at_index_using_string(row, text);
}

// Writes the one given child under the fixed key "data_values" instead of its own numbered place,
// then the labels. The labels are written even when the child is null or not an array slot.
void EX_Bar_Data::EX_append_valid_element_to_constructor(EX_Data *element, EX_Dictionary_Constructor *constructor) {
  if (element && element->EX_child_index < EX_MAXIMUM_ARRAYS_COUNT)
    element->EX_append_to_constructor_with_key(constructor, "data_values");
  if (EX_labels_data) EX_labels_data->EX_append_to_constructor(constructor);
}

void EX_Bar_Data::EX_append_to_constructor(EX_Dictionary_Constructor *constructor) {
  EX_Array_Data::EX_append_to_constructor(constructor);
  if (EX_labels_data) EX_labels_data->EX_append_to_constructor(constructor);
}

// Repeats the base loop instead of calling it, because the labels must be part of the count before
// any fetch starts. With two children and labels the count is 3, so the end is reported only after
// all three finish.
void EX_Bar_Data::EX_perform_subfetch() {
  if (EX_subfetch_count > 0) return;
  uint32_t n = 0;
  for (EX_Data *e : EX_data_c_array)
    if (e && e->EX_has_valid_url()) ++n;
  bool labels = EX_labels_data && EX_labels_data->EX_has_valid_url();
  if (labels) ++n;
  if (n == 0) return;
  EX_subfetch_count = n;
  for (EX_Data *e : EX_data_c_array) {
    if (!e || !e->EX_has_valid_url()) continue;
    e->set_EX_fetch_controller(EX_fetch_controller);
    e->EX_perform_fetch();
  }
  if (labels) {
    EX_labels_data->set_EX_fetch_controller(EX_fetch_controller);
    EX_labels_data->EX_perform_fetch();
  }
}

// By hand: the class side does not hand over its receiver, so each data
// class names itself in its own entry.
static const ZQ_Method_Entry k_ex_bar_data_class_side[] = {
    ZQ_METHOD("EX_new_data_with_file_name:", &EX_Data::sent_new_data_with_file_name<EX_Bar_Data>),
};

ZQ_DEFINE_CLASS(EX_Bar_Data, EX_Array_Data, {}, k_ex_bar_data_class_side)

// ---------------------------------------------------------------------------
// Error bars.

EX_Error_Bars_Data *EX_Error_Bars_Data::KOF_init() {
  EX_Array_Data::KOF_init();
  return this;
}

// Builds three curves over x = 1 to 10: slot 0 the lower ends, slot 1 the centres, slot 2 the
// upper ends. The tables hold offsets from the centre, so the first point gets 3.0 - 1.5 = 1.5,
// then 3.0, then 3.0 + 0.51 = 3.51. Slot 2 stays selected.
void EX_Error_Bars_Data::EX_make_example_points() {
  static const double centre[10] = {3.0, 4.0, 5.0, 3.0, 4.0, 3.0, 1.0, 5.2, 3.4, 6.0};
  static const double lower[10] = {-1.5, -1.1, -0.75, -0.7, -1.4, -0.5, -0.1, -0.4, -0.3, -0.4};
  static const double upper[10] = {0.51, 0.14, 0.63, 0.3, 0.4, 0.5, 0.2, 0.82, 0.3, 0.45};
  // Must come before the slots are selected, since make_element creates nothing without a class. A
  // class already chosen is kept.
  if (!EX_factory_class) EX_factory_class = EX_2D_Points_Data::KOF_class_record();
  EX_clear();
  // Cleared before the children exist, because make_element hands this flag on to each new one.
  EX_does_make_example_points = 0;
  for (uint32_t i = 0; i < 3; ++i) {
    EX_update_to_selected_array_index(i);
    EX_Data *e = EX_data_c_array[i];
    // With another factory class the children may not be 2D points; those slots are passed over,
    // as the cast would not be valid.
    if (!e || !e->KOF_is_kind_of_class(EX_2D_Points_Data::KOF_class_record())) continue;
    auto *points = static_cast<EX_2D_Points_Data *>(e);
    EX_2D_Point p[10];
    for (uint32_t k = 0; k < 10; ++k)
      p[k] = EX_2D_Point{double(k + 1), centre[k] + (i == 0 ? lower[k] : i == 2 ? upper[k] : 0.0)};
    points->EX_set_points(p, 10);
    points->set_EX_is_x_date_based(0);
  }
}

// By hand: the class side does not hand over its receiver, so each data
// class names itself in its own entry.
static const ZQ_Method_Entry k_ex_error_bars_data_class_side[] = {
    ZQ_METHOD("EX_new_data_with_file_name:", &EX_Data::sent_new_data_with_file_name<EX_Error_Bars_Data>),
};

ZQ_DEFINE_CLASS(EX_Error_Bars_Data, EX_Array_Data, {}, k_ex_error_bars_data_class_side)

// ---------------------------------------------------------------------------
// Label values and label strings of the points task.

EX_2D_Points_Array_Label_Values_Data *EX_2D_Points_Array_Label_Values_Data::KOF_init() {
  EX_Array_Data::KOF_init();
  return this;
}

// Updates the children first, then finds the smallest and largest value over all scalar children.
// Children holding 4, -2 and 7 give -2 and 7. With no values at all both limits are 0.
void EX_2D_Points_Array_Label_Values_Data::EX_update_from_dependent_variables() {
  EX_Array_Data::EX_update_from_dependent_variables();
  bool any = false;
  EX_minimum = EX_maximum = 0;
  for (EX_Data *e : EX_data_c_array) {
    if (!e || !e->EX_points_count || !e->KOF_is_kind_of_class(EX_Scalars_Data::KOF_class_record())) continue;
    const double *v = static_cast<EX_Scalars_Data *>(e)->get_EX_scalars();
    for (uint32_t i = 0; i < e->EX_points_count; ++i) {
      // The any flag makes the first value set both limits. Starting from 0 alone, the values 4
      // and 7 would give a minimum of 0.
      if (!any || v[i] < EX_minimum) EX_minimum = v[i];
      if (!any || v[i] > EX_maximum) EX_maximum = v[i];
      any = true;
    }
  }
}

// By hand: the class side does not hand over its receiver, so each data
// class names itself in its own entry.
static const ZQ_Method_Entry k_ex_2d_points_array_label_values_data_class_side[] = {
    ZQ_METHOD("EX_new_data_with_file_name:", &EX_Data::sent_new_data_with_file_name<EX_2D_Points_Array_Label_Values_Data>),
};

ZQ_DEFINE_CLASS(EX_2D_Points_Array_Label_Values_Data, EX_Array_Data, {}, k_ex_2d_points_array_label_values_data_class_side)

EX_2D_Points_Array_Label_Strings_Data *EX_2D_Points_Array_Label_Strings_Data::KOF_init() {
  EX_Array_Data::KOF_init();
  return this;
}
// Empty on purpose of overriding: the base version would pass the update on to each child, and
// here the children are not updated.
void EX_2D_Points_Array_Label_Strings_Data::EX_update_from_dependent_variables() {}

// By hand: the class side does not hand over its receiver, so each data
// class names itself in its own entry.
static const ZQ_Method_Entry k_ex_2d_points_array_label_strings_data_class_side[] = {
    ZQ_METHOD("EX_new_data_with_file_name:", &EX_Data::sent_new_data_with_file_name<EX_2D_Points_Array_Label_Strings_Data>),
};

ZQ_DEFINE_CLASS(EX_2D_Points_Array_Label_Strings_Data, EX_Array_Data, {}, k_ex_2d_points_array_label_strings_data_class_side)
