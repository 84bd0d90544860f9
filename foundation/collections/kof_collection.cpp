/*
 * Gives the collection families their common fallback behaviour and holds the memory budget for
 * lists. Operations that depend on the element storage only report that a subclass must override
 * them, then answer 0 or null or leave the object as it was. Printing, receiving and keyed coding
 * do work here: they pass the collection to the stream or coder. The budget is one process-wide
 * value, apart from any object.
 */
#include "foundation/collections/kof_collection.h"

#include "foundation/collections/internal/kof_collection_algorithms.h"
#include "foundation/core/zq_method.h"

#include <atomic>
#include <cstring>

namespace zq_collection {

// Sends one report to the shared console, choosing the console method by kind. Each case returns,
// so exactly one report is made, and a value outside the four kinds makes none.
void report(Report_Kind kind, ZQ_Selector selector, const ZQ_Root *object, const char *note) {
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  KOF_C_String text = KOF_note(note);
  switch (kind) {
    case k_fix_algorithm:
      return console->KOF_report_need_to_fix_algorithm_object_note(selector, object, text);
    case k_need_to_implement:
      return console->KOF_report_need_to_implement_object_note(selector, object, text);
    case k_need_to_overload:
      return console->KOF_report_need_to_overload_object_note(selector, object, text);
    case k_algorithm_warning:
      return console->KOF_report_algorithm_warning_object_note(selector, object, text);
  }
}

}  // namespace zq_collection

namespace {

// Looks the selector up by its text, so the name must be spelled with its colons, as in
// KOF_swap_elements_at:and:, and not as the C++ method name. It returns normally, so each caller
// still has to give a harmless answer.
void overload(const KOF_Collection *self, const char *selector_name) {
  zq_collection::report(zq_collection::k_need_to_overload, KOF_selector_from_name(selector_name),
                        self, "");
}

}  // namespace

ZQ_DEFINE_CLASS(KOF_Collection, ZQ_Root, {}, {})

KOF_Collection *KOF_Collection::KOF_init() {
  ZQ_Root::KOF_init();
  // Set here as well as in the field initialiser, so that running init again on an object in mode
  // 10000 (a link) brings it back to 0, owned.
  storage_mode = 0;
  return this;
}

// The count is ignored and the object is still initialised. The qualified call on the return line
// avoids virtual dispatch, which would run a subclass's KOF_init instead of this one.
KOF_Collection *KOF_Collection::KOF_init_with_capacity(uint32_t) {
  overload(this, "KOF_init_with_capacity:");
  return KOF_Collection::KOF_init();
}

KOF_Collection *KOF_Collection::KOF_init_with_length(uint32_t) {
  overload(this, "KOF_init_with_length:");
  return KOF_Collection::KOF_init();
}

// Makes no report, unlike the two initialisers above: the base has no element storage, so plain
// init already leaves it unallocated.
KOF_Collection *KOF_Collection::KOF_init_unallocated() { return KOF_Collection::KOF_init(); }

// The comma operator makes the report first and then yields 0 as the result.
uint32_t KOF_Collection::get_KOF_length() const { return overload(this, "get_KOF_length"), 0; }
void KOF_Collection::set_KOF_length(uint32_t) { overload(this, "set_KOF_length:"); }
// Asks the virtual length, so a class that overrides only get_KOF_length gets a correct answer
// here and in KOF_is_not_empty. Without that override the length reports and gives 0, and the
// collection counts as empty.
uint8_t KOF_Collection::KOF_is_empty() const { return get_KOF_length() == 0; }
uint8_t KOF_Collection::KOF_is_not_empty() const { return get_KOF_length() != 0; }
uint32_t KOF_Collection::get_KOF_capacity() const { return overload(this, "get_KOF_capacity"), 0; }
void KOF_Collection::set_KOF_capacity(uint32_t) { overload(this, "set_KOF_capacity:"); }
uint32_t KOF_Collection::get_KOF_copy_capacity() const {
  return overload(this, "get_KOF_copy_capacity"), 0;
}
void KOF_Collection::KOF_trim_capacity() { overload(this, "KOF_trim_capacity"); }
void KOF_Collection::KOF_resize_to_length(uint32_t) { overload(this, "KOF_resize_to_length:"); }
void KOF_Collection::KOF_increase_length_by(uint32_t) { overload(this, "KOF_increase_length_by:"); }
void KOF_Collection::KOF_ensure_capacity(uint32_t) { overload(this, "KOF_ensure_capacity:"); }
void KOF_Collection::KOF_ensure_capacity_for_more(uint32_t) {
  overload(this, "KOF_ensure_capacity_for_more:");
}
void KOF_Collection::KOF_truncate_to_length(uint32_t) { overload(this, "KOF_truncate_to_length:"); }
void KOF_Collection::KOF_remove_last_elements(uint32_t) {
  overload(this, "KOF_remove_last_elements:");
}
void KOF_Collection::KOF_remove_last_element() { overload(this, "KOF_remove_last_element"); }
void KOF_Collection::KOF_remove_all_elements() { overload(this, "KOF_remove_all_elements"); }
// KOF_copy_object forwards to this method, so it too answers null until a subclass overrides
// KOF_copy.
KOF_Collection *KOF_Collection::KOF_copy() { return overload(this, "KOF_copy"), nullptr; }
void KOF_Collection::KOF_copy_contents_of(KOF_Collection *) {
  overload(this, "KOF_copy_contents_of:");
}
// Takes over the mode alone, not elements or length. After copying from a link the mode is 10000
// and KOF_is_link answers true; a null other changes nothing.
void KOF_Collection::KOF_copy_attributes_from(KOF_Collection *other) {
  if (other) storage_mode = other->get_KOF_storage_mode();
}
void KOF_Collection::KOF_remove_element_at_index(uint32_t) {
  overload(this, "KOF_remove_element_at_index:");
}
void KOF_Collection::KOF_remove_range(uint64_t) { overload(this, "KOF_remove_range:"); }
void KOF_Collection::KOF_swap_elements_at_and(uint32_t, uint32_t) {
  overload(this, "KOF_swap_elements_at:and:");
}
void KOF_Collection::KOF_move_element_from_to(uint32_t, uint32_t) {
  overload(this, "KOF_move_element_from:to:");
}
void KOF_Collection::KOF_reverse() { overload(this, "KOF_reverse"); }
void KOF_Collection::KOF_transpose_rows_columns(uint32_t, uint32_t) {
  overload(this, "KOF_transpose_rows:columns:");
}
void KOF_Collection::KOF_reorder_by_index_array(KOF_Unsigned_Array_Implementation *) {
  overload(this, "KOF_reorder_by_index_array:");
}
void KOF_Collection::KOF_scatter_by_index_array(KOF_Unsigned_Array_Implementation *) {
  overload(this, "KOF_scatter_by_index_array:");
}
void KOF_Collection::KOF_sort_ascending() { overload(this, "KOF_sort_ascending"); }
void KOF_Collection::KOF_sort_ascending_with_index_array(KOF_Unsigned_Array_Implementation *) {
  overload(this, "KOF_sort_ascending_with_index_array:");
}
// Answers 0, not equal, even when the collection is compared with itself.
uint8_t KOF_Collection::KOF_equals_contents_of(KOF_Collection *) {
  return overload(this, "KOF_equals_contents_of:"), 0;
}

// The stream drives the printing and receives the collection as its argument. The two variants
// below come back through this virtual method, so overriding it changes them and KOF_dump as well.
void KOF_Collection::KOF_print_to(KOF_Stream *stream) {
  if (stream) stream->KOF_print_delimited_list(this);
}
void KOF_Collection::KOF_print_on(KOF_Stream *stream) { KOF_print_to(stream); }
void KOF_Collection::KOF_print_on_string_stream(KOF_Stream *stream) { KOF_print_to(stream); }
// Mirrors KOF_print_to: the other two receiving methods forward here, and a null stream leaves the
// collection as it is.
void KOF_Collection::KOF_receive_from(KOF_Stream *stream) {
  if (stream) stream->KOF_receive_delimited_list(this);
}
void KOF_Collection::KOF_receive_from_string_stream(KOF_Stream *stream) { KOF_receive_from(stream); }
void KOF_Collection::KOF_receive_on(KOF_Stream *stream) { KOF_receive_from(stream); }

void KOF_Collection::KOF_dump() {
  KOF_Stream *stream = KOF_Stream::get_KOF_shared_stream();
  static const char k_opening[] = "List contents:\n";
  // The length leaves out the terminating zero: sizeof gives 16 for this text, so 15 characters
  // are printed.
  stream->KOF_print_characters(KOF_C_String{k_opening, sizeof k_opening - 1});
  KOF_print_to(stream);
  stream->KOF_print_characters(KOF_C_String{"\n", 1});
}

void KOF_Collection::KOF_print_element_at_index_to(uint32_t, KOF_Stream *) {
  overload(this, "KOF_print_element_at_index:to:");
}
void KOF_Collection::KOF_write_text_contents_to(KOF_String *) {
  overload(this, "KOF_write_text_contents_to:");
}
void KOF_Collection::KOF_write_binary_contents_to(KOF_String *) {
  overload(this, "KOF_write_binary_contents_to:");
}
// A result of 0 means that no bytes were consumed, which callers read as a refusal.
uint32_t KOF_Collection::KOF_decode_binary_contents_swap(KOF_String *, uint8_t) {
  return overload(this, "KOF_decode_binary_contents:swap:"), 0;
}
uint32_t KOF_Collection::KOF_decode_text_contents(KOF_String *) {
  return overload(this, "KOF_decode_text_contents:"), 0;
}

void KOF_Collection::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (coder) coder->KOF_encode_collection(this);
}

void KOF_Collection::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  // The coder writes its status into this local, and it goes no further because the method returns
  // nothing.
  uint32_t status = 0;
  if (coder) coder->KOF_decode_collection_status(this, &status);
}

void KOF_Collection::KOF_reserved_collection_operation(ZQ_Root *) {
  zq_collection::report(zq_collection::k_need_to_implement,
                        ZQ_SEL("KOF_reserved_collection_operation:"), this, "Need to implement");
}

extern "C" void KOF_collection_class_setup(int32_t) {}

namespace {
// 256 shifted left by 20 is 268,435,456 bytes. At 128 bytes of overhead per element, that bounds a
// list to fewer than 2,097,152 elements once the record's own bytes are counted. Being atomic, the
// value can be set on one thread while another reads it, without a torn result.
std::atomic<uint64_t> list_memory_budget{256ull << 20};
}

// Stores the value as given, with no lower or upper limit; 0 is not treated as a request for the
// default.
extern "C" void KOF_set_list_memory_budget(uint64_t bytes) { list_memory_budget = bytes; }
extern "C" uint64_t KOF_get_list_memory_budget(void) { return list_memory_budget; }
