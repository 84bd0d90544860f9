#include "engine/documents/hk_layer_manager.h"

#include "engine/canvas/hk_layer_edit.h"
#include "engine/graphs/hk_graph_attachment.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>

namespace {

enum Layer_Manager_Key : uint32_t {
  k_manager_overlay_note,
  k_manager_overlays_linked,
  k_manager_overlay_link,
  k_manager_overlay_layer,
  k_manager_overlay_visibility,
  k_manager_active_overlay,
  k_manager_key_count,
};

KOF_String_List *layer_manager_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[k_manager_key_count] = {"overlay_note",       "overlays_linked",
                                                           "overlay_link",       "overlay_layer",
                                                           "overlay_visibility", "active_overlay"};
    table = hk_parts::make_key_table(names, k_manager_key_count);
  });
  return table;
}

KOF_String *layer_manager_key(uint32_t which) { return layer_manager_keys()->elements[which]; }

// The indexed key: the key, "_" and the slot number.
KOF_String *layer_manager_new_indexed_key(uint32_t which, uint32_t index) {
  std::string text(KOF_view(layer_manager_key(which)));
  text += '_';
  text += std::to_string(index);
  return hk_parts::new_string(text.c_str(), uint32_t(text.size()));
}

// The slot number of an indexed key of `which`; false for other keys.
// Numbers of more than ten digits overflow and count as too large.
bool layer_manager_key_index(KOF_String *key, uint32_t which, uint64_t *index) {
  std::string_view k = KOF_view(key);
  std::string_view prefix = KOF_view(layer_manager_key(which));
  if (k.size() <= prefix.size() + 1 || k.substr(0, prefix.size()) != prefix || k[prefix.size()] != '_')
    return false;
  std::string_view digits = k.substr(prefix.size() + 1);
  if (digits.size() > 10) {
    *index = UINT64_MAX;
    return true;
  }
  uint64_t value = 0;
  for (char ch : digits) {
    if (ch < '0' || ch > '9') return false;
    value = value * 10 + uint64_t(ch - '0');
  }
  *index = value;
  return true;
}

KOF_Object_Array *layer_manager_new_slots(uint32_t count) {
  auto *array = (new KOF_Object_Array)->KOF_init_with_capacity(count);
  array->set_KOF_ownership_mode(0);
  for (uint32_t i = 0; i < count; ++i) KOF_object_array_append(array, nullptr);
  return array;
}

KOT_Graphic_Master *layer_manager_layer_at(KOF_Object_Array *overlays, uint32_t index) {
  return overlays && index < overlays->length ? dynamic_cast<KOT_Graphic_Master *>(overlays->elements[index])
                                              : nullptr;
}

// What a layer read from an archive needs before it is shown.
void layer_manager_fix_up(KOT_Graphic_Master *layer) {
  auto *graphic = dynamic_cast<HK_Graphic_Master *>(layer);
  if (!graphic) return;
  // Listings find the tables they list again among the layer's graphics:
  // the archive keeps only a table's identifier, and a listing left
  // unbound would forget it at the updates below, so that the next save
  // would lose the link.
  graphic->KOT_resolve_arranger_references(nullptr);
  graphic->HK_did_update_data(3);
  // A layer whose archive said its data were not brought up to date (or
  // said nothing) is brought up to date now.
  auto *plain = dynamic_cast<HK_Layer *>(graphic);
  if (!HK_is_plain_layer(graphic) || (plain && plain->get_HK_data_updated() == 0)) {
    graphic->HK_will_update_data();
    graphic->HK_did_update_data(2);
  }
  if (graphic->edit_part) graphic->edit_part->KOT_history_command_count(1, 0);
}

// Every slot hidden but the first overlay's.
KOF_Unsigned_Array *layer_manager_default_visibility() {
  auto *visibility = (new KOF_Unsigned_Array)->KOF_init_with_capacity(HK_OVERLAY_SLOT_COUNT);
  for (uint32_t i = 0; i < HK_OVERLAY_SLOT_COUNT; ++i) KOF_unsigned_array_append(visibility, i == 1);
  return visibility;
}

}  // namespace

extern "C" void HK_layer_manager_class_setup(int32_t mode) {
  if (mode == 1) layer_manager_keys();
}

ZQ_DEFINE_CLASS(HK_Layer_Manager, KOT_Layer_Manager, {}, {})

HK_Layer_Manager *HK_Layer_Manager::KOF_init() {
  if (!KOT_Layer_Manager::KOF_init()) return nullptr;
  layer_manager_keys();
  make_slots();
  return this;
}

HK_Layer_Manager *HK_Layer_Manager::KOT_init_with_document(ZQ_Root *new_document) {
  if (!KOT_Layer_Manager::KOT_init_with_document(new_document)) return nullptr;
  return this;
}

void HK_Layer_Manager::make_slots() {
  if (overlay_visibility) return;
  overlay_visibility = layer_manager_default_visibility();
  overlay_sources = layer_manager_new_slots(HK_OVERLAY_SLOT_COUNT);
  overlays = layer_manager_new_slots(HK_OVERLAY_SLOT_COUNT);
  active_overlay_index = 1;
  root_layer = nullptr;
}

uint32_t HK_Layer_Manager::get_HK_overlay_slot_count() const { return overlays ? overlays->length : 0; }

void HK_Layer_Manager::grow_slots(uint32_t count) {
  while (overlays->length < count) KOF_object_array_append(overlays, nullptr);
  while (overlay_sources->length < count) KOF_object_array_append(overlay_sources, nullptr);
  while (overlay_visibility->length < count) KOF_unsigned_array_append(overlay_visibility, 0);
}

HK_Layer_Manager::~HK_Layer_Manager() {
  if (overlays && overlay_sources) {
    for (uint32_t i = 0; i < overlay_sources->length; ++i)
      if (ZQ_Root *link = overlay_sources->elements[i]) link->KOF_release();
    // The overlay array always holds a reference of its own to each layer
    // (a page widget that shows them keeps its own), so it lets go of them
    // whether or not the record is said to own its contents.
    for (uint32_t i = 0; i < overlays->length; ++i)
      if (ZQ_Root *layer = overlays->elements[i]) layer->KOF_release();
  }
  ZQ_RELEASE(overlays);
  ZQ_RELEASE(overlay_sources);
  ZQ_RELEASE(overlay_visibility);
}

void HK_Layer_Manager::KOTN_activate_overlay(ZQ_Root *layer) {
  KOT_Layer_Manager::KOTN_activate_layer(layer);
  uint32_t slot = UINT32_MAX;
  for (uint32_t i = 0; layer && i < overlays->length; ++i)
    if (overlays->elements[i] == layer) {
      slot = i;
      break;
    }
  if (slot == UINT32_MAX) {
    hk_parts::fix_algorithm(ZQ_SEL("KOTN_activate_overlay:"), this, "Overlay is not active");
    return;
  }
  active_overlay_index = slot;
  if (slot < overlay_visibility->length) overlay_visibility->elements[slot] = 1;
  active_layer = layer;
}

void HK_Layer_Manager::KOTN_reset_overlays() {
  for (uint32_t i = 0; i < overlays->length; ++i)
    if (KOT_Graphic_Master *layer = layer_manager_layer_at(overlays, i))
      if (auto *edit = dynamic_cast<HK_Layer_Edit *>(layer->edit_part)) edit->KOT_reset_edit_state();
  root_layer = active_layer;
}

uint32_t HK_Layer_Manager::get_KOTN_graphic_count() {
  uint32_t count = 0;
  for (uint32_t i = 0; i < overlays->length; ++i)
    if (auto *layer = dynamic_cast<HK_Layer *>(layer_manager_layer_at(overlays, i)))
      count += layer->get_HK_graphic_list()->get_HK_graphic_count();
  return count;
}

uint32_t HK_Layer_Manager::get_KOTN_printable_graphic_count() {
  uint32_t count = 0;
  for (uint32_t i = 0; i < overlays->length; ++i) {
    KOT_Graphic_Master *layer = layer_manager_layer_at(overlays, i);
    if (!layer || i >= overlay_visibility->length || !overlay_visibility->elements[i]) continue;
    HK_Graphic_List *list = HK_graphic_list_of(layer->draw_part);
    for (uint32_t g = 0; list && g < list->get_HK_graphic_count(); ++g) {
      KOT_Graphic_Master *graphic = list->HK_graphic_at_index(g);
      if (graphic && graphic->draw_part && graphic->draw_part->get_KOT_does_print() == 1) ++count;
    }
  }
  return count;
}

uint32_t HK_Layer_Manager::KOT_history_command_count(uint32_t command, uint32_t count) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < overlays->length; ++i)
    if (KOT_Graphic_Master *layer = layer_manager_layer_at(overlays, i))
      if (layer->edit_part) sum += layer->edit_part->KOT_history_command_count(command, count);
  return sum;
}

KOF_String_List *HK_Layer_Manager::get_KOF_key_table() { return layer_manager_keys(); }

uint8_t HK_Layer_Manager::KOTN_has_content() {
  for (uint32_t n = 1; overlays && n < overlays->length; ++n) {
    auto *layer = dynamic_cast<HK_Layer *>(layer_manager_layer_at(overlays, n));
    if (layer && layer->get_HK_graphic_list()->get_HK_graphic_count() > 0) return 1;
  }
  return 0;
}

void HK_Layer_Manager::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  KOT_Layer_Manager::KOF_encode_with_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  c->KOF_prepare_nested_coder_for(nullptr);
  c->KOF_encode_object_for_key(overlay_visibility, layer_manager_key(k_manager_overlay_visibility));
  c->KOF_encode_unsigned_int_for_key_default(active_overlay_index, layer_manager_key(k_manager_active_overlay), 1);
  if (c->level == 0) {
    static const char note[] = "Any link to overlay layer # entry is optional.";
    c->KOF_encode_c_string_for_key(KOF_C_String{note, sizeof note - 1}, layer_manager_key(k_manager_overlay_note));
  }
  // Slot 0 stands for the root layer and is never written. Overlays go
  // inline; a link that is not a path link is kept as it is.
  for (uint32_t n = 1; n < overlays->length; ++n) {
    auto *link = n < overlay_sources->length ? dynamic_cast<KOT_Document_Link *>(overlay_sources->elements[n]) : nullptr;
    if (link && link->get_KOTN_link_kind() != 1) {
      KOF_String *k = layer_manager_new_indexed_key(k_manager_overlay_link, n);
      c->KOF_encode_object_for_key(link, k);
      k->KOF_release();
      continue;
    }
    auto *layer = dynamic_cast<HK_Layer *>(layer_manager_layer_at(overlays, n));
    if (!layer || layer->get_HK_graphic_list()->get_HK_graphic_count() == 0) continue;
    KOF_String *k = layer_manager_new_indexed_key(k_manager_overlay_layer, n);
    c->KOF_encode_object_for_key(layer, k);
    k->KOF_release();
  }
}

void HK_Layer_Manager::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_Layer_Manager::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  c->KOF_prepare_nested_coder_for(root_layer);
  uint32_t status = 0;
  ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(
      overlay_visibility, KOF_Unsigned_Array::KOF_class_record(), layer_manager_key(k_manager_overlay_visibility),
      &status);
  // The decodes below take the reference they are handed and answer the
  // one to keep (the same object, a new one, or nil).
  overlay_visibility = read ? static_cast<KOF_Unsigned_Array *>(read) : layer_manager_default_visibility();
  active_overlay_index = c->KOF_decode_unsigned_int_for_key_status(
      active_overlay_index, layer_manager_key(k_manager_active_overlay), &status);
  uint8_t linked = c->KOF_decode_bool_for_key_status(1, layer_manager_key(k_manager_overlays_linked), &status);

  // The indexed keys decide how many slots the arrays need.
  uint64_t largest_link = 0, largest_layer = 0;
  KOF_String_List *keys = c->get_KOT_keys();
  for (uint32_t i = 0; keys && i < keys->length; ++i) {
    uint64_t index = 0;
    bool is_link = linked && layer_manager_key_index(keys->elements[i], k_manager_overlay_link, &index);
    bool is_layer = !is_link && layer_manager_key_index(keys->elements[i], k_manager_overlay_layer, &index);
    if (!is_link && !is_layer) continue;
    if (index > HK_OVERLAY_INDEX_LIMIT) {
      hk_parts::fix_algorithm(ZQ_SEL("KOF_decode_values_from_coder:"), this,
                              "Overlay index in the archive is beyond the limit, overlay not read.");
      continue;
    }
    uint64_t &largest = is_link ? largest_link : largest_layer;
    if (index > largest) largest = index;
  }
  uint32_t needed = uint32_t(std::max<uint64_t>(largest_link, largest_layer)) + 1;
  grow_slots(needed);

  std::string found(overlays->length, '\0');
  for (uint32_t n = 1; linked && n <= largest_link; ++n) {
    KOF_String *k = layer_manager_new_indexed_key(k_manager_overlay_link, n);
    ZQ_Root *old = overlay_sources->elements[n];
    ZQ_Root *link = c->KOT_decode_object_of_class_for_key_status(old, KOT_Document_Link::KOF_class_record(), k, &status);
    k->KOF_release();
    overlay_sources->elements[n] = link;
    found[n] = link != nullptr;
  }
  // Overlays read inline are read onto the document's page: their graphics
  // find the widget (its name tables and root mapping) while they are read.
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(c->get_KOT_document());
  ZQ_Ref<HK_Graph_Attachment> attachment(
      largest_layer ? HK_new_page_attachment(holder ? holder->get_KOT_page_widget() : nullptr) : nullptr);
  KOT_Dictionary_Coder *layer_coder = c->KOF_prepare_nested_coder_for(root_layer);
  ZQ_Root *saved_context = layer_coder->get_KOT_context();
  if (attachment) layer_coder->set_KOT_context(attachment.get());
  for (uint32_t n = 1; n <= largest_layer; ++n) {
    if (found[n] && overlays->elements[n]) continue;
    KOF_String *k = layer_manager_new_indexed_key(k_manager_overlay_layer, n);
    ZQ_Root *old = overlays->elements[n];
    // The decode takes the array's reference to the old layer and answers
    // the one to keep.
    ZQ_Root *layer = c->KOT_decode_object_of_class_for_key_status(old, HK_Layer::KOF_class_record(), k, &status);
    k->KOF_release();
    if (layer == old) continue;
    overlays->elements[n] = layer;
    layer_manager_fix_up(dynamic_cast<KOT_Graphic_Master *>(layer));
  }
  layer_coder->set_KOT_context(saved_context);
}
