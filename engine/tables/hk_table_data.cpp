/*
 * Supplies the default behaviour behind the table contract. Operations that need real storage
 * report an abstract call and answer a neutral value, while titles, prompts, update notices and
 * arranger hooks have quiet defaults. The edit-text methods and the write from a list of numbers
 * pass their work on to the virtual element methods, so a subclass that overrides those gets the
 * others with them. The key table and the prompt are made once and shared by all tables. The
 * second class adds an owned text encoder and decoder, and switches off the archiving that the
 * first one does.
 */
#include "engine/tables/hk_table_data.h"

#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/streams/kof_widestring_coders.h"
#include "toolkit/coding/kot_dictionary_coder.h"

#include <mutex>
#include <string>

namespace {

// These are positions in the names array of table_keys, so both must keep the same order. The
// total stays last because it gives the number of keys.
enum { table_key_presentation, table_key_reserved, table_key_total };

// Made on first use and then shared; call_once keeps two threads from both building it. The coding
// methods index its elements directly with the enum above.
KOF_String_List *table_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[] = {"table_element_presentation", "table_data_reserved_key"};
    table = hk_parts::make_key_table(names, table_key_total);
  });
  return table;
}

// One shared object for the life of the program, handed out by HK_instruction_prompt. Changing it
// through that pointer would change it for all users.
KOF_Widestring *table_prompt() {
  static std::once_flag once;
  static KOF_Widestring *prompt = nullptr;
  std::call_once(once, [] {
    prompt = (new KOF_Widestring)->KOF_init();
    prompt->KOF_set_from_utf8("Click To Enter Data");
  });
  return prompt;
}

// The class's one-time set-up: the prompt and the key table.
void table_class_initialise() {
  // Both calls build only on first use, so running this from the class set-up and again from each
  // KOF_init costs little and needs no fixed order.
  table_keys();
  table_prompt();
}

// Counts from 1 for the reader: prefix "Data " with index 0 gives "Data 1". Widening to 64 bits
// before adding keeps index 0xFFFFFFFF from wrapping to 0. A nil text is skipped.
void set_numbered(KOF_Widestring *text, const char *prefix, uint32_t index) {
  if (!text) return;
  std::string s = prefix;
  s += std::to_string(uint64_t{index} + 1);
  text->KOF_set_from_utf8(s);
}

// The note tells the two uses apart: a method a subclass has to supply, or one that does not apply
// to the class at all.
void report_overload(const char *selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(KOF_selector_from_name(selector),
                                                                                  object, KOF_note(note));
}

}  // namespace

// ---- HK_Table_Data_Source ----

HK_Table_Data_Source *HK_Table_Data_Source::KOF_init() {
  // A failed root init ends here with nil, before the shared objects or the field are touched.
  if (!ZQ_Root::KOF_init()) return nullptr;
  table_class_initialise();
  element_presentation = HK_ELEMENT_PRESENTATION_NOT_APPLICABLE;
  return this;
}

KOF_Widestring *HK_Table_Data_Source::HK_instruction_prompt() { return table_prompt(); }

// Only reports; each caller then returns its own neutral value, so a missing override shows on the
// console while the caller still gets an answer.
void HK_Table_Data_Source::report_abstract(const char *selector) const {
  report_overload(selector, this, "Abstract base class method called.");
}

uint32_t HK_Table_Data_Source::get_HK_columns_fit_type() { return HK_COLUMNS_FIT_SIDE_BY_SIDE; }
uint32_t HK_Table_Data_Source::get_HK_preferred_column_count() { return 0; }
uint32_t HK_Table_Data_Source::get_HK_indigenous_column_type() { return HK_COLUMN_TYPE_NONE; }

// Worked out from the index alone, without asking for the number of columns, so a column past the
// data gets a title too.
void HK_Table_Data_Source::HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) {
  set_numbered(title, "", column);
}
// Does nothing, as the default title is not stored; a table with titles that can be edited has to
// override this together with the copying method.
void HK_Table_Data_Source::HK_replace_column_title_at_index_with(uint32_t, KOF_Widestring *) {}
void HK_Table_Data_Source::HK_copy_column_description_into_at_index(KOF_Widestring *description, uint32_t column) {
  set_numbered(description, "Data ", column);
}
void HK_Table_Data_Source::HK_replace_column_description_at_index_with(uint32_t, KOF_Widestring *) {}
void HK_Table_Data_Source::HK_copy_row_title_into_at_index(KOF_Widestring *title, uint32_t row) {
  set_numbered(title, "", row);
}
// Sets the text in the caller's own string, so the caller may change it without touching the
// shared prompt.
void HK_Table_Data_Source::HK_copy_instruction_into_for_table_index(KOF_Widestring *instruction, uint64_t) {
  if (instruction) instruction->KOF_set_from_utf8("Click To Enter Data");
}

void HK_Table_Data_Source::HK_set_column_capacity_hint_enabled(uint32_t, uint8_t) {}
ZQ_Root *HK_Table_Data_Source::KOT_arranger_with_identifier(uint64_t) { return nullptr; }
// The update notices are optional hooks and stay silent, unlike the access brackets below, which
// report when a subclass lacks them.
void HK_Table_Data_Source::HK_will_update_data() {}
void HK_Table_Data_Source::HK_did_update_data(uint32_t) {}

// A table that needs no bracketing still has to override these with empty bodies, as the
// string-column table does, or each access would send a report.
void HK_Table_Data_Source::HK_start_access(uint32_t) { report_abstract("HK_start_access:"); }
void HK_Table_Data_Source::HK_end_access(uint32_t) { report_abstract("HK_end_access:"); }
void HK_Table_Data_Source::HK_start_column_select_at_index(uint32_t) {
  report_abstract("HK_start_column_select_at_index:");
}
void HK_Table_Data_Source::HK_end_column_select() { report_abstract("HK_end_column_select"); }
void HK_Table_Data_Source::HK_start_column_edit_at_index(uint32_t) {
  report_abstract("HK_start_column_edit_at_index:");
}
void HK_Table_Data_Source::HK_end_column_edit() { report_abstract("HK_end_column_edit"); }

uint32_t HK_Table_Data_Source::HK_column_type_at_index(uint32_t) {
  report_abstract("HK_column_type_at_index:");
  return 0;
}
uint32_t HK_Table_Data_Source::get_HK_number_of_columns() {
  report_abstract("get_HK_number_of_columns");
  return 0;
}
KOF_Collection *HK_Table_Data_Source::HK_column_array_at_index(uint32_t) {
  report_abstract("HK_column_array_at_index:");
  return nullptr;
}
uint64_t HK_Table_Data_Source::get_HK_minimum_table_length() {
  report_abstract("get_HK_minimum_table_length");
  return 0;
}
// The neutral answer here is all ones, meaning no limit; a 0 would read as a table that can hold
// nothing.
uint64_t HK_Table_Data_Source::get_HK_maximum_table_length() {
  report_abstract("get_HK_maximum_table_length");
  return HK_TABLE_UNBOUNDED;
}
uint32_t HK_Table_Data_Source::HK_number_of_elements_in_column(uint32_t) {
  report_abstract("HK_number_of_elements_in_column:");
  return 0;
}

void HK_Table_Data_Source::HK_copy_element_string(KOF_String *, uint64_t) {
  report_abstract("HK_copy_element_string::");
}
void HK_Table_Data_Source::HK_copy_element_widestring(KOF_Widestring *, uint64_t) {
  report_abstract("HK_copy_element_widestring::");
}
// The edit text is the shown text unless a subclass differs. The call is virtual, so overriding
// HK_copy_element_widestring alone serves both.
void HK_Table_Data_Source::HK_copy_element_edit_widestring(KOF_Widestring *text, uint64_t index) {
  HK_copy_element_widestring(text, index);
}
void HK_Table_Data_Source::HK_copy_column_unsigned_values_into_at_index(KOF_Unsigned_Array *, uint32_t) {
  report_abstract("HK_copy_column_unsigned_values_into:at_index:");
}
void HK_Table_Data_Source::HK_copy_column_double_values_into_at_index(KOF_Double_Array *, uint32_t) {
  report_abstract("HK_copy_column_double_values_into:at_index:");
}
void HK_Table_Data_Source::HK_copy_points_into_x_column_y_column(KOG_Point_Array *, uint32_t, uint32_t) {
  report_abstract("HK_copy_points_into:x_column:y_column:");
}
void HK_Table_Data_Source::HK_copy_points3d_into_x_column_y_column_z_column(KOG_Point3D_Array *, uint32_t,
                                                                            uint32_t, uint32_t) {
  report_abstract("HK_copy_points3d_into:x_column:y_column:z_column:");
}

KOF_Collection *HK_Table_Data_Source::HK_new_column_for_type(uint32_t) {
  report_abstract("HK_new_column_for_type:");
  return nullptr;
}
// The neutral 0 comes back whatever the force argument says, as no column is changed here.
uint32_t HK_Table_Data_Source::HK_modify_column_to_type_with(uint32_t, uint32_t, uint8_t) {
  report_abstract("HK_modify_column:to_type:with:");
  return 0;
}
void HK_Table_Data_Source::HK_replace_element_at_with_unsigned(uint64_t, uint32_t) {
  report_abstract("HK_replace_element_at:with_unsigned:");
}
void HK_Table_Data_Source::HK_replace_element_at_with_double(uint64_t, double) {
  report_abstract("HK_replace_element_at:with_double:");
}
void HK_Table_Data_Source::HK_replace_element_at_with_cstring(uint64_t, KOF_String *) {
  report_abstract("HK_replace_element_at:with_cstring:");
}
void HK_Table_Data_Source::HK_replace_element_at_with_string(uint64_t, KOF_Widestring *) {
  report_abstract("HK_replace_element_at:with_string:");
}
// The counterpart of HK_copy_element_edit_widestring: text from an editor takes the same path as a
// plain string write, including the subclass's handling of nil.
void HK_Table_Data_Source::HK_replace_element_at_with_edit_string(uint64_t index, KOF_Widestring *text) {
  HK_replace_element_at_with_string(index, text);
}
void HK_Table_Data_Source::HK_replace_element_at_with_point(uint64_t, KOT_Point) {
  report_abstract("HK_replace_element_at:with_point:");
}
void HK_Table_Data_Source::HK_replace_element_at_with_color(uint64_t, const KOT_Double_Color_Record *) {
  report_abstract("HK_replace_element_at:with_color:");
}
void HK_Table_Data_Source::HK_replace_element_at_with_point3d(uint64_t, KOT_Point_3D) {
  report_abstract("HK_replace_element_at:with_point3d:");
}
// Not virtual: it picks the element method by column type, and a subclass takes part through
// HK_column_type_at_index and the typed replace methods. For index 0x0000000200000005 the type of
// column 2 is asked, and the whole index is passed on so that row 5 is written.
void HK_Table_Data_Source::HK_replace_element_at_with_values(uint64_t index, KOF_Double_Array *values) {
  // An array without storage is treated like a nil one, before its first number is read.
  if (!values || !values->elements) return;
  const double *v = values->elements;
  // Only the elemental codes 23, 25 and 26 are matched. The indigenous codes 2, 5 and 6 go to the
  // default case, as does the 21 that HK_Table_Data answers, and the element is left alone.
  switch (HK_column_type_at_index(static_cast<uint32_t>(index >> 32))) {
    case HK_COLUMN_TYPE_ELEMENTAL_NUMBER:
      if (values->length >= 1) HK_replace_element_at_with_double(index, v[0]);
      break;
    case HK_COLUMN_TYPE_ELEMENTAL_POINT:
      // Numbers beyond those needed are ignored: 3, 4 and 9 sent to a point column write the point
      // (3, 4), while a single 3 writes nothing.
      if (values->length >= 2) HK_replace_element_at_with_point(index, KOT_Point{v[0], v[1]});
      break;
    case HK_COLUMN_TYPE_ELEMENTAL_POINT3D:
      if (values->length >= 3) HK_replace_element_at_with_point3d(index, KOT_Point_3D{v[0], v[1], v[2]});
      break;
    default: break;
  }
}
uint32_t HK_Table_Data_Source::HK_decode_string_into_element_at(KOF_String *, uint64_t) {
  report_abstract("HK_decode_string:into_element_at:");
  return 0;
}

void HK_Table_Data_Source::HK_insert_elements_at(uint32_t, uint64_t) { report_abstract("HK_insert_elements:at:"); }
// The string-column table does not override this, so an exchange asked of it ends in this report
// with its cells unchanged.
void HK_Table_Data_Source::HK_exchange_element_at_with_element_at(uint64_t, uint64_t) {
  report_abstract("HK_exchange_element_at:with_element_at:");
}
void HK_Table_Data_Source::HK_clear_data(uint32_t) { report_abstract("HK_clear_data:"); }
void HK_Table_Data_Source::HK_clear_column_at_index(uint32_t, uint32_t) {
  report_abstract("HK_clear_column_at_index::");
}
void HK_Table_Data_Source::HK_clear_element_at(uint32_t, uint64_t) { report_abstract("HK_clear_element_at::"); }
void HK_Table_Data_Source::HK_clear_row_at_index(uint32_t, uint32_t) {
  report_abstract("HK_clear_row_at_index::");
}

// Silent, because a table with no graphics bound to its columns has nothing to sort or release.
void HK_Table_Data_Source::HK_sort_column_arrangers() {}
void HK_Table_Data_Source::HK_release_column_arrangers() {}

KOF_String_List *HK_Table_Data_Source::get_KOF_key_table() { return table_keys(); }

// Only the presentation is written; the reserved key has a place in the key table but is not used
// here. With no dictionary coder to be had, nothing is written.
void HK_Table_Data_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  auto *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  // The default passed is 0, the same value KOF_init gives the field, so the two should change
  // together.
  c->KOF_encode_unsigned_for_key_default(element_presentation, table_keys()->elements[table_key_presentation], 0);
}

// Without a dictionary coder the presentation keeps its present value.
void HK_Table_Data_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  auto *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  uint32_t status = 0;
  // The present value goes in as the first argument and the field takes whatever the call answers;
  // the status is not consulted.
  element_presentation = c->KOF_decode_unsigned_for_key_status(
      element_presentation, table_keys()->elements[table_key_presentation], &status);
}

// ---- HK_Table_Data ----

HK_Table_Data *HK_Table_Data::KOF_init() {
  if (!HK_Table_Data_Source::KOF_init()) return nullptr;
  // Made only when still nil, so a second KOF_init on the same object keeps the first pair and
  // does not leak it.
  if (!text_encoder) text_encoder = (new KOF_Widestring_Encoder)->KOF_init();
  if (!text_decoder) text_decoder = (new KOF_Widestring_Decoder)->KOF_init();
  return this;
}

// Either pointer may still be nil, when KOF_init was not run or stopped early, hence the tests.
HK_Table_Data::~HK_Table_Data() {
  if (text_encoder) text_encoder->KOF_release();
  if (text_decoder) text_decoder->KOF_release();
}

uint32_t HK_Table_Data::HK_column_type_at_index(uint32_t) { return HK_COLUMN_TYPE_ELEMENTAL_TEXT; }

// The note differs from the abstract one because this is a settled answer: cells are handed out
// one by one as text, so there is no array to give. The string-column table answers nil without
// the report.
KOF_Collection *HK_Table_Data::HK_column_array_at_index(uint32_t) {
  report_overload("HK_column_array_at_index:", this, "Not applicable.");
  return nullptr;
}

void HK_Table_Data::HK_decode_columns_from_row_length_column_length_is_transposed(KOF_Widestring *, uint32_t,
                                                                                  uint32_t, uint8_t) {
  report_abstract("HK_decode_columns_from:row_length:column_length:is_transposed:");
}
void HK_Table_Data::HK_copy_data_string(uint64_t, KOF_String *) { report_abstract("HK_copy_data_string::"); }
void HK_Table_Data::HK_copy_column_string_at_index_into(uint32_t, KOF_String *) {
  report_abstract("HK_copy_column_string_at_index:into:");
}

// These empty bodies hide the source's versions, so the presentation is neither saved nor
// restored. A subclass that wants it archived has to call HK_Table_Data_Source's methods itself.
void HK_Table_Data::KOF_encode_with_coder(KOF_Keyed_Coder *) {}
void HK_Table_Data::KOF_decode_values_from_coder(KOF_Keyed_Coder *) {}

// Acts in phase 1 only. The keys and prompt may already exist if a table was made first; they are
// then left as they are.
extern "C" void HK_table_data_source_class_setup(int32_t phase) {
  if (phase == 1) {
    HK_Table_Data_Source::KOF_class_record();
    table_class_initialise();
  }
}

// Has no shared objects of its own to make; those of the source class come from its set-up or from
// the first KOF_init.
extern "C" void HK_table_data_class_setup(int32_t phase) {
  if (phase == 1) HK_Table_Data::KOF_class_record();
}

// The second argument names the parent class and has to agree with the C++ base in the header.
ZQ_DEFINE_CLASS(HK_Table_Data_Source, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Table_Data, HK_Table_Data_Source, {}, {})
