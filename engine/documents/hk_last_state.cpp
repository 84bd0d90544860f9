/*
 * Remembers one history step for each of a set of child graphics of one bound graphic, and has
 * those children record, restore or drop such steps. The set is kept in two parallel arrays, the
 * child's list index and its step, joined by position. Children are looked up by index on every
 * pass, so an entry whose child is gone is passed over without ending the pass. The histories
 * themselves live in the children's edit parts; here are only the numbers that point into them.
 */
#include "engine/documents/hk_last_state.h"

#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_last_state_interface.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_bytes_list.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <cstring>
#include <mutex>

namespace {

// Encoding and decoding address the keys by position: element 0 is graphic_indices and element 1
// is history_steps, the same order as the array of pointers in the decoder.
KOF_String_List *last_state_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[] = {"graphic_indices", "history_steps"};
    table = hk_parts::make_key_table(names, 2);
  });
  return table;
}

// The child at the index of the bound graphic's list; nil out of range.
KOT_Graphic_Master *last_state_child(KOT_Graphic_Master *graphic, uint32_t index) {
  HK_Graphic_List *list = graphic ? HK_graphic_list_of(graphic) : nullptr;
  return list && index < list->get_HK_graphic_count() ? list->HK_graphic_at_index(index) : nullptr;
}

// The child's index in the bound graphic's list: the one it carries, or
// where it stands in the list when its index was never given.
uint32_t last_state_index_of(KOT_Graphic_Master *graphic, KOT_Graphic_Master *child) {
  // An index the child carries is taken as it is, without a look at the list.
  uint32_t index = child->get_KOT_list_index();
  if (index != UINT32_MAX) return index;
  HK_Graphic_List *list = graphic ? HK_graphic_list_of(graphic) : nullptr;
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i)
    if (list->HK_graphic_at_index(i) == child) return i;
  // No list position can equal this value, so last_state_child answers nil for it and later passes
  // skip the entry.
  return UINT32_MAX;
}

}  // namespace

extern "C" void HK_last_state_class_setup(int32_t mode) {
  if (mode == 1) last_state_keys();
}

ZQ_DEFINE_CLASS(HK_Last_State, HK_Last_State_Interface, {}, {})

HK_Last_State *HK_Last_State::KOF_init() {
  if (!ZQ_Root::KOF_init()) return nullptr;
  last_state_keys();
  has_snapshot = 0;
  // Arrays that already exist are kept with their contents, so a repeated initialisation leaks
  // nothing but also does not empty them.
  if (!graphic_indices) graphic_indices = (new KOF_Unsigned_Array)->KOF_init_with_capacity(0);
  if (!history_steps) history_steps = (new KOF_Unsigned_Array)->KOF_init_with_capacity(0);
  graphic = nullptr;
  source_part = draw_part = script_part = container_part = edit_part = nullptr;
  return this;
}

HK_Last_State *HK_Last_State::init_HK_with_graphic(KOT_Graphic_Master *bound) {
  if (!KOF_init()) return nullptr;
  HK_bind_graphic(bound);
  return this;
}

// An object that is not a graphic binds nil. The initialisation still succeeds, but no child is
// found, and recording and restoring answer 0.
HK_Last_State *HK_Last_State::HK_init_with_layer(ZQ_Root *layer) {
  return init_HK_with_graphic(dynamic_cast<KOT_Graphic_Master *>(layer));
}

HK_Last_State::~HK_Last_State() {
  ZQ_RELEASE(graphic_indices);
  ZQ_RELEASE(history_steps);
}

// The graphic and its parts are plain pointers, neither retained here nor released by the
// destructor, so the graphic has to outlive its use here. The stored indices are not cleared:
// after binding another graphic they refer to that graphic's list.
void HK_Last_State::HK_bind_graphic(KOT_Graphic_Master *bound) {
  graphic = bound;
  source_part = bound ? bound->get_KOT_source_part() : nullptr;
  draw_part = bound ? bound->draw_part : nullptr;
  script_part = bound ? bound->get_KOT_script_part() : nullptr;
  container_part = bound ? bound->get_KOT_container_part() : nullptr;
  edit_part = bound ? bound->get_KOT_edit_part() : nullptr;
}

// Takes the child's newest history entry as its step: with four entries that is step 3. A child
// without history is not added. Registering the same child twice adds two pairs, since nothing
// looks for an earlier one.
void HK_Last_State::HK_register_graphic(KOT_Graphic_Master *child) {
  KOT_Graphic_Edit *edit = child ? child->get_KOT_edit_part() : nullptr;
  KOF_Unsigned_Array *types = edit ? edit->get_KOT_history_types() : nullptr;
  if (!types || types->length == 0) return;
  KOF_unsigned_array_append(history_steps, types->length - 1);
  KOF_unsigned_array_append(graphic_indices, last_state_index_of(graphic, child));
  has_snapshot = 1;
}

// Both arrays are emptied together to stay in step. The children's own histories are not touched.
void HK_Last_State::HK_reset_snapshot() {
  has_snapshot = 0;
  graphic_indices->KOF_truncate_to_length(0);
  history_steps->KOF_truncate_to_length(0);
}

// The title is only needed during the call and is released before returning.
uint8_t HK_Last_State::HK_record_last_states() {
  static const char title_text[] = "Last State";
  KOF_Widestring *title = (new KOF_Widestring)->KOF_init_with_capacity(16);
  title->KOF_copy_characters_length(title_text, uint32_t(std::strlen(title_text)));
  uint8_t recorded = HK_record_states_titled_type(title, HK_HISTORY_LAST_STATE);
  title->KOF_release();
  return recorded;
}

uint8_t HK_Last_State::HK_record_states_titled_type(KOF_Widestring *title, uint32_t type) {
  uint8_t recorded = 0;
  for (uint32_t i = 0; i < graphic_indices->length; ++i) {
    KOT_Graphic_Master *child = last_state_child(graphic, graphic_indices->elements[i]);
    KOT_Graphic_Edit *edit = child ? child->get_KOT_edit_part() : nullptr;
    if (!edit || edit->HK_record_history_type(title, type) != 1) continue;
    // The step is replaced only for a child that did record. The others keep the step they had, so
    // a later restore still takes them to that one.
    history_steps->elements[i] = edit->get_KOT_last_history_index();
    recorded = 1;
  }
  return recorded;
}

// Removes at most one entry for each registered pair, and only if the child's newest entry is a
// last state; entries further back stay. The steps stored here are not changed.
void HK_Last_State::HK_drop_last_states() {
  for (uint32_t i = 0; i < graphic_indices->length; ++i) {
    KOT_Graphic_Master *child = last_state_child(graphic, graphic_indices->elements[i]);
    KOT_Graphic_Edit *edit = child ? child->get_KOT_edit_part() : nullptr;
    KOF_Unsigned_Array *types = edit ? edit->get_KOT_history_types() : nullptr;
    if (!types || types->length == 0 || types->elements[types->length - 1] != HK_HISTORY_LAST_STATE) continue;
    // Tested before the removal, while length - 1 still names the entry about to go. With three
    // entries and a current index of 2, the index becomes UINT32_MAX and no longer points past the
    // end.
    if (edit->get_KOT_history_index() == types->length - 1) edit->set_KOT_history_index(UINT32_MAX);
    types->KOF_remove_last_element();
    // Titles, times and archives run parallel to the types, so each one present loses its last
    // element too; otherwise later entries would be paired with the wrong title or archive.
    if (edit->get_KOT_history_titles()) edit->get_KOT_history_titles()->KOF_remove_last_element();
    if (edit->get_KOT_history_times()) edit->get_KOT_history_times()->KOF_remove_last_element();
    if (edit->get_KOT_history_archives()) edit->get_KOT_history_archives()->KOF_remove_last_element();
  }
}

uint8_t HK_Last_State::HK_restore_last_states(uint8_t mode) {
  uint8_t changed = 0;
  for (uint32_t i = 0; i < graphic_indices->length; ++i) {
    KOT_Graphic_Master *child = last_state_child(graphic, graphic_indices->elements[i]);
    KOT_Graphic_Edit *edit = child ? child->get_KOT_edit_part() : nullptr;
    if (!edit || edit->HK_apply_history_step_mode(history_steps->elements[i], mode) != 1) continue;
    // Only a child whose edit part reports success is made active, and one such child is enough
    // for the answer 1.
    child->set_KOT_is_active(1);
    changed = 1;
  }
  return changed;
}

KOF_String_List *HK_Last_State::get_KOF_key_table() { return last_state_keys(); }

// Only the two arrays are written. Neither the bound graphic nor has_snapshot is archived, so the
// indices lead to no child until a graphic is bound.
void HK_Last_State::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_object_for_key(graphic_indices, last_state_keys()->elements[0]);
  coder->KOF_encode_object_for_key(history_steps, last_state_keys()->elements[1]);
}

void HK_Last_State::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  c->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  // Pointers to the two fields let one loop read both and store the kept reference back into the
  // right one.
  KOF_Unsigned_Array **arrays[] = {&graphic_indices, &history_steps};
  for (uint32_t k = 0; k < 2; ++k) {
    ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(*arrays[k], KOF_Unsigned_Array::KOF_class_record(),
                                                                 last_state_keys()->elements[k], &status);
    // The decode takes the array's reference and answers the one to keep.
    *arrays[k] = read ? static_cast<KOF_Unsigned_Array *>(read) : (new KOF_Unsigned_Array)->KOF_init_with_capacity(0);
  }
  // Both arrays always hold the same number of entries.
  uint32_t n = graphic_indices->length < history_steps->length ? graphic_indices->length : history_steps->length;
  // Cuts both to the shorter length: with five indices and three steps, three pairs remain. The
  // loops run over the indices and read the steps at the same position, so a shorter step array
  // would be read past its end.
  graphic_indices->KOF_truncate_to_length(n);
  history_steps->KOF_truncate_to_length(n);
}
