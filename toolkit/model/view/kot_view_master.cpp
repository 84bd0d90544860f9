/*
 * Creates, stores, archives and releases the six layers and the edit part of a page view, treating
 * them as seven numbered slots. One index selects the member, its archive key, its expected class
 * and its bit in decoded_references_. A slot's object is released if its own is_owned flag is set
 * or if its bit says it came from an archive. KOF_init prepares the name tables and name keys but
 * no layers; those come from KOT_make_layers, the setters or decoding.
 */
#include "toolkit/model/view/kot_view_master.h"

#include "foundation/tables/kof_name_table.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_notice_record.h"
#include "toolkit/model/internal/kot_part_support.h"
#include "toolkit/model/view/kot_view_edit_part.h"
#include "toolkit/model/view/kot_view_layers.h"

#include <cstring>
#include <mutex>

namespace {

// Key-table positions, which are also the positions of the slots below.
enum {
  // The order is part of the archive format and of the bit mask. Inserting a slot in the middle
  // would shift both, so the key records and the switches below must change with it.
  k_coordinate_layer,
  k_display_layer,
  k_page_swapping_layer,
  k_animation_layer,
  k_control_layer,
  k_page_layer,
  k_view_edit_part,
  // Seven slots use bits 0 to 6; the byte-wide casts on the mask leave room for one more.
  k_slot_count
};

std::once_flag class_once;
KOF_String_List *key_table = nullptr;

KOF_String_List *keys() {
  std::call_once(class_once, [] {
    // The eighth key, at position 7, has no slot, so the coding loops, which stop at k_slot_count,
    // never reach it.
    const KOF_C_String records[] = {
        kot_key_record("coordinate_layer"), kot_key_record("display_layer"),
        kot_key_record("page_swapping_layer"), kot_key_record("animation_layer"),
        kot_key_record("control_layer"), kot_key_record("page_layer"),
        kot_key_record("view_edit_part"), kot_key_record("view_reserved")};
    key_table = KOF_string_list_from_records(records, 8);
  });
  return key_table;
}

// Gives the class that decoding expects in a slot.
ZQ_Class *slot_class(uint32_t index) {
  switch (index) {
    case k_coordinate_layer: return KOT_Coordinate_Layer::KOF_class_record();
    case k_display_layer: return KOT_Display_Layer::KOF_class_record();
    case k_page_swapping_layer: return KOT_Page_Swapping_Layer::KOF_class_record();
    case k_animation_layer: return KOT_Animation_Layer::KOF_class_record();
    case k_control_layer: return KOT_Control_Layer::KOF_class_record();
    case k_page_layer: return KOT_Page_Layer::KOF_class_record();
    case k_view_edit_part: return KOT_View_Edit_Part::KOF_class_record();
    default: return nullptr;
  }
}

// Released at the end in this order.
constexpr uint32_t k_release_order[] = {k_coordinate_layer, k_display_layer, k_page_swapping_layer,
                                        k_animation_layer,  k_page_layer,    k_control_layer,
                                        k_view_edit_part};

// The order fixes the meaning of each position in name_keys.
const char *const k_name_keys[KOT_NAME_KEY_COUNT] = {
    "KOW_standard_class_name", "KOW_preferred_class_name", "KOW_widget_standard_class_name",
    "KOW_widget_preferred_class_name", "KOW_widget_name", "KOW_widget_description", "KOW_layer_name"};

}  // namespace

extern "C" void KOT_view_master_class_setup(int32_t mode) {
  if (mode == 1) keys();
}

ZQ_DEFINE_CLASS(KOT_View_Master, ZQ_Root, {}, {})

KOF_String_List *KOT_View_Master::get_KOF_key_table() { return keys(); }
KOF_String *KOT_View_Master::get_ZQI_proprietary_software_notice() { return KOT_notice_text(); }

KOT_View_Master *KOT_View_Master::KOF_init() {
  keys();
  ZQ_Root::KOF_init();
  widget = this;
  // Existing tables are kept, so a repeated initialisation does not leak them.
  if (!key_name_table) key_name_table = (new KOF_Name_Table)->KOF_init();
  if (!graphic_name_table) graphic_name_table = (new KOF_Name_Table)->KOF_init();
  KOF_Widestring *scratch = (new KOF_Widestring)->KOF_init_with_capacity(1024);
  for (uint32_t i = 0; i < KOT_NAME_KEY_COUNT; ++i) {
    scratch->KOF_copy_characters_length(k_name_keys[i], uint32_t(std::strlen(k_name_keys[i])));
    // Interning gives the name its place in key_name_table, and just that index is stored. If
    // nothing comes back, the key becomes KOF_NOT_FOUND.
    KOF_Widestring *interned = key_name_table->KOF_intern_name(scratch);
    name_keys[i] = interned ? interned->table_index : KOF_NOT_FOUND;
  }
  scratch->KOF_release();
  return this;
}

KOT_View_Master::~KOT_View_Master() {
  // Each slot is cleared as it goes: the root layer, released last, may
  // still ask its widget for a layer (a focused graphic updating its
  // editor), which must then find none rather than a released one.
  for (uint32_t index : k_release_order) {
    ZQ_Root *object = slot(index);
    // Decided before store(), which clears the decoded bit. For the animation layer, index 3, the
    // bit tested is 1 << 3 = 8.
    const bool release = object && (slot_is_owned(index) || (decoded_references_ & (1u << index)));
    store(index, nullptr);
    if (release) object->KOF_release();
  }
  ZQ_RELEASE(root_layer);
  ZQ_RELEASE(key_name_table);
  ZQ_RELEASE(graphic_name_table);
}

ZQ_Root *KOT_View_Master::slot(uint32_t index) const {
  switch (index) {
    case k_coordinate_layer: return coordinate_layer;
    case k_display_layer: return display_layer;
    case k_page_swapping_layer: return page_swapping_layer;
    case k_animation_layer: return animation_layer;
    case k_control_layer: return control_layer;
    case k_page_layer: return page_layer;
    case k_view_edit_part: return view_edit_part;
    default: return nullptr;
  }
}

// The edit part is not a KOT_View_Layer, so its flag is read through its own type; the cast below
// would be wrong for it. An empty slot counts as not owned.
uint8_t KOT_View_Master::slot_is_owned(uint32_t index) const {
  if (index == k_view_edit_part) return view_edit_part ? view_edit_part->is_owned : 0;
  ZQ_Root *object = slot(index);
  return object ? static_cast<KOT_View_Layer *>(object)->is_owned : 0;
}

// Replaces the pointer without retaining or releasing anything, so the caller settles the old
// object first. The slot's decoded bit is cleared because it described the previous object: for
// index 4 the mask is 0xEF, which turns 0x50 into 0x40.
void KOT_View_Master::store(uint32_t index, ZQ_Root *object) {
  decoded_references_ &= uint8_t(~(1u << index));
  switch (index) {
    case k_coordinate_layer: coordinate_layer = static_cast<KOT_Coordinate_Layer *>(object); break;
    case k_display_layer: display_layer = static_cast<KOT_Display_Layer *>(object); break;
    case k_page_swapping_layer: page_swapping_layer = static_cast<KOT_Page_Swapping_Layer *>(object); break;
    case k_animation_layer: animation_layer = static_cast<KOT_Animation_Layer *>(object); break;
    case k_control_layer: control_layer = static_cast<KOT_Control_Layer *>(object); break;
    case k_page_layer: page_layer = static_cast<KOT_Page_Layer *>(object); break;
    case k_view_edit_part: view_edit_part = static_cast<KOT_View_Edit_Part *>(object); break;
    default: break;
  }
}

// The setters take the pointer as it is. Whether the view master later releases the object depends
// on that object's is_owned flag, since store() leaves the decoded bit clear.
void KOT_View_Master::set_KOT_coordinate_layer(KOT_Coordinate_Layer *v) { store(k_coordinate_layer, v); }
void KOT_View_Master::set_KOT_display_layer(KOT_Display_Layer *v) { store(k_display_layer, v); }
void KOT_View_Master::set_KOT_page_swapping_layer(KOT_Page_Swapping_Layer *v) { store(k_page_swapping_layer, v); }
void KOT_View_Master::set_KOT_animation_layer(KOT_Animation_Layer *v) { store(k_animation_layer, v); }
void KOT_View_Master::set_KOT_page_layer(KOT_Page_Layer *v) { store(k_page_layer, v); }
void KOT_View_Master::set_KOT_control_layer(KOT_Control_Layer *v) { store(k_control_layer, v); }
void KOT_View_Master::set_KOT_edit_part(KOT_View_Edit_Part *v) { store(k_view_edit_part, v); }

void KOT_View_Master::KOT_make_layers() {
  // Layers made before are replaced; the ones the view master holds go.
  for (uint32_t index : k_release_order) {
    ZQ_Root *object = slot(index);
    if (object && (slot_is_owned(index) || (decoded_references_ & (1u << index)))) object->KOF_release();
    store(index, nullptr);
  }
  // Direct assignment is enough here, as the loop has emptied every slot and cleared its bit. The
  // new layers start with is_owned set, so the destructor releases them.
  coordinate_layer = (new KOT_Coordinate_Layer)->KOT_init_with_view_master(this);
  display_layer = (new KOT_Display_Layer)->KOT_init_with_view_master(this);
  page_swapping_layer = (new KOT_Page_Swapping_Layer)->KOT_init_with_view_master(this);
  animation_layer = (new KOT_Animation_Layer)->KOT_init_with_view_master(this);
  page_layer = (new KOT_Page_Layer)->KOT_init_with_view_master(this);
  control_layer = (new KOT_Control_Layer)->KOT_init_with_view_master(this);
  view_edit_part = (new KOT_View_Edit_Part)->KOT_init_with_master(this);
}

ZQ_Root *KOT_View_Master::KOT_page_layer_document() { return page_layer ? page_layer->get_KOT_document() : nullptr; }

void KOT_View_Master::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(nullptr);
  // Empty slots are passed to the coder as nil, under their own key.
  for (uint32_t index = 0; index < k_slot_count; ++index)
    coder->KOF_encode_object_for_key(slot(index), kot_key_at(keys(), index));
}

void KOT_View_Master::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  // The view master is given as owner because a layer takes its view_master from the owner of the
  // coder that decodes it.
  coder->KOF_prepare_nested_coder_for(this);
  for (uint32_t index = 0; index < k_slot_count; ++index) {
    ZQ_Root *old = slot(index);
    bool held = old && (slot_is_owned(index) || (decoded_references_ & (1u << index)));
    // An old object the view master does not hold is retained first, so that the decode call is
    // always handed an object with a reference behind it.
    if (old && !held) old->KOF_retain();
    ZQ_Root *decoded = kot_decode_typed_object(coder, old, slot_class(index), kot_key_at(keys(), index));
    store(index, decoded);
    // Set after store(), which would otherwise clear it. The bit makes the view master release a
    // decoded object even when its archived is_owned is 0.
    if (decoded) decoded_references_ |= uint8_t(1u << index);
  }
}
