/*
 * Implements a layer as a graphic that owns its children and shows each part a filtered view of
 * them. The master's list holds the children in order; the source, draw, script, container and
 * edit parts have lists of their own, which HK_rebuild_part_lists_recompute refills from it.
 * Operations on the parts and most of the update calls walk those derived lists, so after children
 * are added, removed, reordered or switched on or off, a rebuild has to come before the parts
 * agree with the master. Decoding ends with such a rebuild, either directly or through the edit
 * part's content index.
 */
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_content_index_interface.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_layer_edit_interface.h"

#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tables/kof_name_table.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_key_name_manager.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_part_interfaces.h"

#include <mutex>

namespace {

// These values index the names array in layer_key_tables, so both must keep the same order.
enum { k_layer_graphic_list, k_layer_data_updated };

struct Layer_Key_Tables {
  KOF_String_List *layer = nullptr;
  KOF_String_List *source = nullptr;
  KOF_String_List *container = nullptr;
  KOF_String_List *name_registry = nullptr;
};

// The tables are built once, even when several threads ask first at the same moment, and are
// shared by all layers from then on. The layer table holds the two archive keys; the parts get
// placeholder tables.
const Layer_Key_Tables &layer_key_tables() {
  static std::once_flag once;
  static Layer_Key_Tables t;
  std::call_once(once, [] {
    static const char *const names[] = {"graphic_list", "data_updated"};
    t.layer = hk_parts::make_key_table(names, 2);
    t.source = hk_parts::make_placeholder_table();
    t.container = hk_parts::make_placeholder_table();
    t.name_registry = hk_parts::make_placeholder_table();
  });
  return t;
}

// No range check is made, so pass one of the enumerators above.
KOF_String *layer_key(int i) { return layer_key_tables().layer->elements[i]; }

// A class is found by its position in the table, so entries cannot be moved. The number beside
// each name is its length without the terminator, as in "HK_Layer" with 8, and must change with
// the name.
HK_Class_Information *layer_record() {
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Layer", 8},          {"HK_Layer_Source", 15},    {"HK_Layer_Draw", 13},
      {nullptr, 0},             {"HK_Layer_Name_Registry", 22}, {"HK_Layer_Container", 18},
      {"HK_Layer_Script", 15},  {"HK_Layer_Edit", 13},      HK_UNDEFINED_CLASS(HK_Layer_Control),
      {nullptr, 0},             {"ZQPUBLIC_Layer", 14}};
  // One record per kind of run mode: layers made while a process edits get
  // their edit parts even when a layer was first made in run-time-only mode
  // (the page renderer, tests).
  return HK_engine_class_information_for_run_mode(table);
}

HK_Graphic_List *layer_new_list(uint32_t capacity) {
  return (new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(capacity, 0);
}

// The edit part's selection list, when the edit part keeps one.
HK_Graphic_List *layer_edit_list(KOT_Graphic_Master *layer) {
  auto *edit = dynamic_cast<HK_Layer_Edit_Interface *>(layer->edit_part);
  return edit ? edit->get_HK_graphic_list() : nullptr;
}

}  // namespace

// Compares the exact class, so an object of a subclass of HK_Layer gives false, as does nil.
bool HK_is_plain_layer(const ZQ_Root *graphic) {
  return graphic && graphic->get_KOF_class() == HK_Layer::KOF_class_record();
}

// ---- HK_Layer ----

HK_Layer *HK_Layer::KOF_init() {
  layer_key_tables();
  if (!HK_Graphic_Master::KOF_init()) return nullptr;
  container_kind = HK_CONTAINER_LAYER;
  if (!graphic_list) graphic_list = layer_new_list(0);
  // The master's list is the one told to own the children. The lists made for the source and
  // container parts are not, although they hold the same graphics.
  graphic_list->set_HK_owns_graphics(1);
  data_updated = 1;
  return this;
}

HK_Layer *HK_Layer::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  container_kind = HK_CONTAINER_LAYER;
  return this;
}

HK_Layer::~HK_Layer() {
  // The focus is dropped while the children still exist. The focused graphic may be one of them,
  // and ending its editing after the release below could reach a freed object.
  if (auto *edit = dynamic_cast<HK_Layer_Edit_Interface *>(edit_part)) {
    if (KOT_Graphic_Master *focused = edit->get_HK_focused_graphic()) {
      if (focused->edit_part) {
        focused->edit_part->set_KOT_is_being_edited(0);
        // The editor refresh is optional for an edit part, so it is sent only where the selector
        // is answered.
        if (focused->edit_part->KOF_responds_to_selector(ZQ_SEL("KOT_update_editor")))
          focused->edit_part->KOF_perform_selector(ZQ_SEL("KOT_update_editor"));
      }
      edit->set_HK_focused_graphic(nullptr);
    }
  }
  // The children are released through the list before the list itself goes.
  if (graphic_list) graphic_list->HK_release_all_graphics();
  ZQ_RELEASE(graphic_list);
}

HK_Class_Information *HK_Layer::HK_class_information() { return layer_record(); }

ZQ_Root *HK_Layer::KOT_arranger_with_identifier(uint64_t identifier) {
  // Searches the source part's list, so children left out as inactive at the last rebuild are not
  // asked. Each child runs its own search, which takes the lookup down into nested layers; the
  // first match in order wins.
  HK_Graphic_List *list = HK_graphic_list_of(source_part);
  const uint32_t n = list ? list->get_HK_graphic_count() : 0;
  for (uint32_t i = 0; i < n; ++i)
    if (KOT_Graphic_Master *g = list->HK_graphic_at_index(i))
      if (ZQ_Root *found = g->KOT_arranger_with_identifier(identifier)) return found;
  return nullptr;
}

void HK_Layer::KOT_resolve_arranger_references(KOF_Object_Array *graphics) {
  // Without an array, this layer's own children become the set to resolve against. The same array
  // is handed down, so nested layers resolve against the outermost set and not their own.
  if (!graphics && graphic_list) graphics = graphic_list->get_HK_graphic_array();
  HK_Graphic_List *list = HK_graphic_list_of(source_part);
  const uint32_t n = list ? list->get_HK_graphic_count() : 0;
  for (uint32_t i = 0; i < n; ++i)
    if (KOT_Graphic_Master *g = list->HK_graphic_at_index(i)) g->KOT_resolve_arranger_references(graphics);
  if (source_part && source_part->arranger) source_part->arranger->KOT_resolve_arranger_references(graphics);
}

void HK_Layer::HK_will_update_data() {
  HK_Graphic_List *list = HK_graphic_list_of(source_part);
  const uint32_t n = list ? list->get_HK_graphic_count() : 0;
  for (uint32_t i = 0; i < n; ++i)
    if (KOT_Graphic_Master *g = list->HK_graphic_at_index(i)) g->HK_will_update_data();
  // The flag is set after the children have been told, and KOF_encode_with_coder stores it with
  // the layer.
  data_updated = 1;
}

void HK_Layer::HK_did_update_data(uint32_t change) {
  HK_Graphic_List *list = HK_graphic_list_of(source_part);
  const uint32_t n = list ? list->get_HK_graphic_count() : 0;
  for (uint32_t i = 0; i < n; ++i)
    if (KOT_Graphic_Master *g = list->HK_graphic_at_index(i)) g->HK_did_update_data(change);
}

// Refills the part lists in one pass with separate counters. Take A, active and drawing, B,
// inactive, and C, active, drawing and animating: A gets source and draw index 0, B gets none, and
// C gets source, container and draw index 1 but script index 0. Child order in the master's list
// is left alone.
void HK_Layer::HK_rebuild_part_lists_recompute(uint8_t recompute) {
  HK_Graphic_List *source = HK_graphic_list_of(source_part);
  HK_Graphic_List *draw = HK_graphic_list_of(draw_part);
  HK_Graphic_List *script = HK_graphic_list_of(script_part);
  HK_Graphic_List *container = HK_graphic_list_of(container_part);
  HK_Graphic_List *edit = layer_edit_list(this);
  // All lists are emptied before any is filled, since adding to a list with old entries would
  // duplicate children. A part without a list is skipped here and below.
  for (HK_Graphic_List *list : {source, draw, script, container, edit})
    if (list) list->HK_remove_all_graphics();
  uint32_t n = 0, s = 0, d = 0, e = 0;
  uint32_t first_renumbered = KOF_NOT_FOUND;
  const uint32_t count = graphic_list ? graphic_list->get_HK_graphic_count() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    KOT_Graphic_Master *child = graphic_list->HK_graphic_at_index(i);
    // An inactive child takes no number and keeps whatever indices its parts had, so those are
    // stale until it is active at a later rebuild.
    if (!child || !child->get_KOT_is_active()) continue;
    if (KOT_Graphic_Source *part = child->source_part) {
      if (part->get_KOT_list_index() != n) {
        // The part is asked before its index changes, while it can still see the old one. Only the
        // first position that answers yes is kept, because the later notice runs from there to the
        // end.
        if (part->KOT_will_change_list_index() && first_renumbered == KOF_NOT_FOUND) first_renumbered = n;
        part->set_KOT_list_index(n);
      }
    }
    if (source) source->HK_add_graphic(child);
    // The container part shares the source numbering, whereas the script, draw and edit parts
    // count just the children they accept.
    if (child->container_part) child->container_part->set_KOT_list_index(n);
    if (container) container->HK_add_graphic(child);
    if (child->script_part && child->script_part->get_KOT_is_animating()) {
      child->script_part->set_KOT_list_index(s++);
      if (script) script->HK_add_graphic(child);
    }
    if (child->draw_part && child->draw_part->get_KOT_does_draw()) {
      child->draw_part->set_KOT_list_index(d++);
      if (draw) draw->HK_add_graphic(child);
    }
    // Advances after both the source and the container part have used the number, and for each
    // active child, even one without a source part.
    ++n;
    // The edit list is the selection: a child must be inspectable and selected to enter it.
    if (edit && child->edit_part && child->edit_part->get_KOT_is_inspectable() &&
        child->edit_part->get_KOT_is_selected()) {
      child->edit_part->set_KOT_list_index(e++);
      edit->HK_add_graphic(child);
    }
  }
  // Arrangers that depend on the order re-arrange from the first graphic
  // whose source asked for it to the end.
  if (source && first_renumbered != KOF_NOT_FOUND) {
    // Runs after the main loop, so each notified part finds the final indices and complete lists.
    // Graphics after the first are told even if their own index stayed the same.
    const uint32_t m = source->get_HK_graphic_count();
    for (uint32_t k = first_renumbered; k < m; ++k)
      if (KOT_Graphic_Master *g = source->HK_graphic_at_index(k))
        if (g->source_part) g->source_part->KOT_did_change_list_indices();
  }
  // With 0 the bounds of the lists are left as they are, and the caller has to recompute them
  // before relying on them.
  if (!recompute) return;
  for (HK_Graphic_List *list : {source, draw, script, container, edit, graphic_list})
    if (list) list->HK_recompute_bounds();
}

KOF_String_List *HK_Layer::get_KOF_key_table() { return layer_key_tables().layer; }

void HK_Layer::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Master::KOF_encode_with_coder(coder);
  // Selected after the base class has encoded its values; the decoder makes the same call before
  // reading these two keys, so both sides look in the same place.
  coder->KOF_prepare_nested_coder_for(this);
  coder->KOF_encode_object_for_key(graphic_list, layer_key(k_layer_graphic_list));
  coder->KOF_encode_unsigned_for_key_default(data_updated, layer_key(k_layer_data_updated), 1);
}

void HK_Layer::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  KOT_Dictionary_Coder *nested = c ? c->KOF_prepare_nested_coder_for(this) : nullptr;
  ZQ_Root *saved_context = nested ? nested->get_KOT_context() : nullptr;
  // The nested coder borrows the outer context while the base class decodes, and gets its own back
  // afterwards so that the change does not leak into later decoding.
  if (nested) nested->set_KOT_context(c->get_KOT_context());
  HK_Graphic_Master::KOF_decode_values_from_coder(coder);
  if (nested) nested->set_KOT_context(saved_context);
  uint32_t status = 0;
  if (c) {
    c->KOF_prepare_nested_coder_for(this);
    graphic_list = static_cast<HK_Graphic_List *>(c->KOT_decode_object_of_class_for_key_status(
        graphic_list, HK_Graphic_List::KOF_class_record(), layer_key(k_layer_graphic_list), &status));
  }
  // A refused or empty entry leaves the layer with an empty list.
  if (!graphic_list) graphic_list = layer_new_list(0);
  // The decoded list can be a different object from the one KOF_init prepared, so ownership has to
  // be set again.
  graphic_list->set_HK_owns_graphics(1);
  // The present value is the default of a key that is there but unreadable;
  // an archive without the key reads 0, so the document brings the data up
  // to date once the layer is shown.
  uint32_t where = 0;
  // Presence can be tested only with a dictionary coder; with another kind the value is read
  // directly, with the present one as its default.
  if (c && !c->KOT_value_for_key_status(layer_key(k_layer_data_updated), &where))
    data_updated = 0;
  else
    data_updated = coder->KOF_decode_unsigned_for_key_status(data_updated, layer_key(k_layer_data_updated), &status);
  auto *edit = dynamic_cast<HK_Layer_Edit_Interface *>(edit_part);
  if (auto *index = dynamic_cast<HK_Content_Index_Interface *>(edit ? edit->get_HK_content_index() : nullptr)) {
    // The index must know its layer before it rebuilds. It then takes care of the part lists and
    // bounds, so the direct rebuild below is skipped.
    index->set_HK_indexed_graphic(this);
    index->HK_rebuild_part_lists();
    index->HK_recompute_all_bounds();
    return;
  }
  HK_rebuild_part_lists_recompute(1);
}

// ---- HK_Layer_Source ----

HK_Layer_Source *HK_Layer_Source::KOT_init_with_master(ZQ_Root *master_object) {
  layer_key_tables();
  if (!HK_Graphic_Source::KOT_init_with_master(master_object)) return nullptr;
  // An existing list is kept; a new one starts with room for 64 graphics. Its content comes from
  // the layer's rebuild, not from here.
  if (!graphic_list) graphic_list = layer_new_list(64);
  return this;
}

HK_Layer_Source::~HK_Layer_Source() { ZQ_RELEASE(graphic_list); }

// Each child's source receives the same whole frame, not a share of it.
void HK_Layer_Source::HK_set_frame(KOT_Rectangle frame) {
  const uint32_t n = graphic_list ? graphic_list->get_HK_graphic_count() : 0;
  for (uint32_t i = 0; i < n; ++i)
    if (KOT_Graphic_Master *g = graphic_list->HK_graphic_at_index(i))
      if (g->source_part) g->source_part->HK_set_frame(frame);
}

void HK_Layer_Source::KOT_compute_linear_mapping(KOT_Transform mapping) {
  // The mapping goes to the children in the source list; the layer source applies nothing to
  // itself here.
  if (graphic_list) graphic_list->HK_apply_transform_to_all(mapping);
}

void HK_Layer_Source::HK_update_geometry() {
  if (graphic_list) graphic_list->HK_update_all_geometry();
}

void HK_Layer_Source::KOT_reverse_path_direction() {
  if (graphic_list) graphic_list->HK_reverse_all_path_directions();
}

KOF_String_List *HK_Layer_Source::get_KOF_key_table() { return layer_key_tables().source; }

// ---- HK_Layer_Container ----

HK_Layer_Container *HK_Layer_Container::KOT_init_with_master(ZQ_Root *master_object) {
  layer_key_tables();
  if (!HK_Graphic_Container::KOT_init_with_master(master_object)) return nullptr;
  if (!graphic_list) graphic_list = layer_new_list(0);
  return this;
}

HK_Layer_Container::~HK_Layer_Container() { ZQ_RELEASE(graphic_list); }

uint8_t HK_Layer_Container::KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from,
                                                                                     KOT_Rectangle to) {
  // The loop does not stop at the first child that resized: every container part in the list must
  // see the change of bounds, and the result tells whether at least one reacted.
  uint8_t any = 0;
  const uint32_t n = graphic_list ? graphic_list->get_HK_graphic_count() : 0;
  for (uint32_t i = 0; i < n; ++i)
    if (KOT_Graphic_Master *g = graphic_list->HK_graphic_at_index(i))
      if (g->container_part && g->container_part->KOT_auto_resize_from_container_bounds_to_container_bounds(from, to))
        any = 1;
  return any;
}

// Passed on to every child with a container part, whether or not it reported a resize.
void HK_Layer_Container::KOT_container_resize_did_end() {
  const uint32_t n = graphic_list ? graphic_list->get_HK_graphic_count() : 0;
  for (uint32_t i = 0; i < n; ++i)
    if (KOT_Graphic_Master *g = graphic_list->HK_graphic_at_index(i))
      if (g->container_part) g->container_part->KOT_container_resize_did_end();
}

KOF_String_List *HK_Layer_Container::get_KOF_key_table() { return layer_key_tables().container; }

// ---- HK_Layer_Name_Registry ----

HK_Layer_Name_Registry *HK_Layer_Name_Registry::KOT_init_with_master(ZQ_Root *master_object) {
  layer_key_tables();
  return HK_Graphic_Name_Part::KOT_init_with_master(master_object) ? this : nullptr;
}

ZQ_Root *HK_Layer_Name_Registry::HK_graphic_named(KOF_Widestring *name) {
  // The layer's own name is tried first, so it wins over a child of the same name. After that the
  // search moves to the master's list.
  if (ZQ_Root *self = HK_Graphic_Name_Part::HK_graphic_named(name)) return self;
  HK_Graphic_List *list = HK_graphic_list_of(master);
  return list ? list->HK_find_graphic_named(name) : nullptr;
}

void HK_Layer_Name_Registry::HK_set_layer_name(KOF_Widestring *name) {
  KOT_Widget_Interface *view = KOT_widget_services();
  KOF_Name_Table *names = view ? view->get_KOT_graphic_name_table() : nullptr;
  // A nil name, or no widget services, leaves the present name in place; this call cannot be used
  // to clear it.
  if (!names || !name) return;
  // The table is made when the first name is set, so unnamed layers do without one.
  if (!name_table) {
    name_table = (new KOT_Key_Name_Manager)->KOF_init();
    name_table->set_KOT_identifier_table(view->get_KOT_key_name_table());
  }
  // The interned string is stored instead of the caller's, so later changes to the caller's string
  // do not rename the layer. If interning gives nothing, the old name stays.
  if (KOF_Widestring *interned = names->KOF_intern_name(name))
    name_table->KOT_set_borrowed_object_for_identifier(interned, view->get_KOT_layer_name_key());
}

void HK_Layer_Name_Registry::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Name_Part::KOF_decode_values_from_coder(coder);
  if (!name_table) return;
  KOT_Widget_Interface *view = KOT_widget_services();
  KOF_Name_Table *names = view ? view->get_KOT_graphic_name_table() : nullptr;
  // A name read from an archive is exchanged for its interned form, so it matches one set through
  // HK_set_layer_name.
  if (names) name_table->KOT_intern_value_for_identifier_in_table(view->get_KOT_layer_name_key(), names);
}

KOF_String_List *HK_Layer_Name_Registry::get_KOF_key_table() { return layer_key_tables().name_registry; }

// Mode 1 prepares the key tables and the class record ahead of the first layer; other modes do
// nothing.
extern "C" void HK_layer_class_setup(int32_t mode) {
  if (mode != 1) return;
  layer_key_tables();
  layer_record();
}

ZQ_DEFINE_CLASS(HK_Layer, HK_Graphic_Master, {}, {})
ZQ_DEFINE_CLASS(HK_Layer_Source, HK_Graphic_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Layer_Container, HK_Graphic_Container, {}, {})
ZQ_DEFINE_CLASS(HK_Layer_Name_Registry, HK_Graphic_Name_Part, {}, {})
