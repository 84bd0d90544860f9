/*
 * Draws a layer by walking its graphic list and handing the context to the draw part of each
 * child. A draw runs one plain pass, or three when has_vertex_index_passes is set: network parts
 * under the children, the children, then network parts over them. A stale flag delays the network
 * preparation until the first draw that needs it, and that preparation can switch the extra passes
 * off again. The coordinate mappings are copied from the owner graphic at init, or from the
 * coder's context when a layer without an owner is decoded.
 */
#include "engine/canvas/hk_layer_draw.h"
#include "engine/parts/hk_layer_edit_interface.h"

#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/core/kof_console.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <cstdio>
#include <mutex>

namespace {

// Built once under call_once, so any caller may come first. Encoding and decoding both use element
// 0, so a new key has to go after it and the count passed along must grow with the array.
KOF_String_List *layer_draw_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[] = {"layer_draw_index_passes"};
    table = hk_parts::make_key_table(names, 1);
  });
  return table;
}

// Null when the part has no master or the master is of another class; callers test for that.
KOT_Graphic_Master *layer_draw_master(const HK_Layer_Draw *part) {
  return dynamic_cast<KOT_Graphic_Master *>(part->get_KOT_master());
}

// True only if the context answers the selector and the answer is exactly 1; a context that does
// not know it draws ungrouped.
bool layer_draw_groups(HK_Drawing_Context *context) {
  uint8_t flag = 0;
  return KOT_send_for(context, "get_KOT_does_group_graphics", 'C', &flag) && flag == 1;
}

// One call for a graphic, bracketed as its own group when the context
// groups its output.
template <class F>
void layer_draw_one(HK_Drawing_Context *context, bool grouped, KOT_Graphic_Master *graphic, F &&call) {
  // Begin and end are looked up separately, so a context with only one of them gets just that
  // call. The graphic is first stored in a ZQ_Root pointer because the argument array holds the
  // address of that pointer.
  if (grouped && context->KOF_responds_to_selector(ZQ_SEL("KOT_begin_graphic:"))) {
    ZQ_Root *g = graphic;
    void *args[] = {&g};
    context->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_begin_graphic:"), "v@", args, nullptr);
  }
  call();
  if (grouped && context->KOF_responds_to_selector(ZQ_SEL("KOT_end_graphic")))
    context->KOF_perform_selector(ZQ_SEL("KOT_end_graphic"));
}

void layer_draw_copy_mappings(KOF_Object_Array *into, KOF_Object_Array *from) {
  // The test for the same array matters: resetting the length first would empty the source before
  // anything was copied.
  if (!into || !from || into == from) return;
  into->length = 0;
  for (uint32_t i = 0; i < from->length; ++i) KOF_object_array_append(into, from->elements[i]);
}

}  // namespace

HK_Layer_Draw *HK_Layer_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  layer_draw_keys();
  // The subcoordinates exist before the base binds the part to its owner.
  if (!subcoordinates) {
    subcoordinates = (new KOF_Object_Array)->KOF_init_with_capacity(16);
    subcoordinates->set_KOF_ownership_mode(0);
  }
  if (!graphic_list) graphic_list = (new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(1024, 1);
  current_subcoordinate_index = 0;
  has_vertex_index_passes = 0;
  // Stale from the start, while the passes are off. If decoding then turns the passes on, the
  // first draw still prepares them.
  vertex_index_passes_stale = 1;
  if (!HK_Graphic_Draw::KOT_init_with_master(master_object)) return nullptr;
  KOT_Graphic_Master *m = layer_draw_master(this);
  KOT_Graphic_Master *owner = m ? m->get_KOT_owner_graphic() : nullptr;
  ZQ_Root *owner_mappings = nullptr;
  // Copied once, at init, so mappings added to the owner later do not arrive through this path. An
  // owner whose draw part does not answer leaves the array as it was.
  if (owner && KOT_send_for(owner->get_HK_draw_part(), "get_HK_subcoordinates", '@', &owner_mappings))
    layer_draw_copy_mappings(subcoordinates, dynamic_cast<KOF_Object_Array *>(owner_mappings));
  return this;
}

HK_Layer_Draw::~HK_Layer_Draw() {
  ZQ_RELEASE(graphic_list);
  ZQ_RELEASE(subcoordinates);
}

void HK_Layer_Draw::HK_add_subcoordinate(HK_Coordinate_Mapping *mapping) {
  KOF_object_array_append(subcoordinates, mapping);
}

HK_Coordinate_Mapping *HK_Layer_Draw::HK_subcoordinate_at_index(int32_t signed_index) {
  // The cast lets one comparison catch both ends: -1 becomes 4294967295 and fails the test below.
  // With 3 mappings, -1 and 3 both print the message and give mapping 0.
  const uint32_t index = static_cast<uint32_t>(signed_index);
  const uint32_t count = subcoordinates ? subcoordinates->length : 0;
  if (index < count) return static_cast<HK_Coordinate_Mapping *>(subcoordinates->elements[index]);
  hk_parts::fix_algorithm(ZQ_SEL("HK_subcoordinate_at_index:"), this,
                          "The layer does not have the subcoordinate, using 0 instead.");
  KOF_console_printf("an_index: %u, [HKB_subcoordinates get_KOF_length]: %u\n", index, count);
  // With no subcoordinate at all there is nothing to fall back on.
  return count ? static_cast<HK_Coordinate_Mapping *>(subcoordinates->elements[0]) : nullptr;
}

void HK_Layer_Draw::HK_update_view_frame() {
  if (!graphic_list) return;
  graphic_list->HK_recompute_bounds();
  // Without a valid union, the master keeps the bounds it had.
  if (!graphic_list->get_HK_union_bounds_valid()) return;
  KOT_Graphic_Master *m = layer_draw_master(this);
  if (m && m->bounds_part) m->bounds_part->bounds = graphic_list->get_HK_union_bounds();
}

void HK_Layer_Draw::HK_pull_source_data() {
  if (graphic_list) graphic_list->HK_pull_all_source_data();
}

void HK_Layer_Draw::KOT_refresh_drawing() {
  const uint32_t n = graphic_list ? graphic_list->get_HK_graphic_count() : 0;
  for (uint32_t i = 0; i < n; ++i) {
    KOT_Graphic_Master *g = graphic_list->HK_graphic_at_index(i);
    KOT_Graphic_Draw *draw = g ? g->get_HK_draw_part() : nullptr;
    if (!draw) continue;
    // A child that handles the refresh itself gets that call; the others only pull their source
    // data.
    if (draw->KOF_responds_to_selector(ZQ_SEL("KOT_refresh_drawing")))
      draw->KOF_perform_selector(ZQ_SEL("KOT_refresh_drawing"));
    else
      draw->HK_pull_source_data();
  }
}

// The same rectangle and started flag pass through the children in turn, so the result builds up
// across them. An empty list leaves both untouched.
void HK_Layer_Draw::HK_union_data_bounds_started(KOT_Rectangle *rect, uint8_t *started) {
  const uint32_t n = graphic_list ? graphic_list->get_HK_graphic_count() : 0;
  for (uint32_t i = 0; i < n; ++i) {
    KOT_Graphic_Master *g = graphic_list->HK_graphic_at_index(i);
    if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(g ? g->get_HK_draw_part() : nullptr))
      draw->HK_union_data_bounds_started(rect, started);
  }
}

// An enclosing layer makes these four calls on its children. Being empty, they keep a nested layer
// out of the outer network passes; its own children are handled when it draws itself.
void HK_Layer_Draw::HK_reset_network_state() {}
void HK_Layer_Draw::HK_mark_networked_in(KOF_Object_Array *) {}
void HK_Layer_Draw::HK_draw_network_under_in_context(KOF_Object_Array *, HK_Drawing_Context *) {}
void HK_Layer_Draw::HK_draw_network_over_in_context(KOF_Object_Array *, HK_Drawing_Context *) {}

void HK_Layer_Draw::HK_prepare_vertex_index_passes() {
  // This method only ever clears has_vertex_index_passes, it never sets it.
  vertex_index_passes_stale = 0;
  const uint32_t n = graphic_list ? graphic_list->get_HK_graphic_count() : 0;
  if (n == 0) {
    has_vertex_index_passes = 0;
    return;
  }
  KOF_Object_Array *array = graphic_list->get_HK_graphic_array();
  // Two full sweeps, so that all children are reset before the first one marks. Marking receives
  // the whole array; in a single sweep, a mark that child 0 put on child 1 could be wiped by child
  // 1's own reset.
  for (int step = 0; step < 2; ++step)
    for (uint32_t i = 0; i < n; ++i) {
      KOT_Graphic_Master *g = graphic_list->HK_graphic_at_index(i);
      auto *draw = dynamic_cast<HK_Graphic_Draw *>(g ? g->get_HK_draw_part() : nullptr);
      if (!draw) continue;
      if (step == 0) draw->HK_reset_network_state();
      else draw->HK_mark_networked_in(array);
    }
  for (uint32_t i = 0; i < n; ++i) {
    KOT_Graphic_Master *g = graphic_list->HK_graphic_at_index(i);
    // One networked child is enough to keep the passes. The bounds are recomputed here, after the
    // marking.
    if (g && g->get_HK_draw_part() && g->get_HK_draw_part()->get_KOT_is_networked()) {
      HK_update_view_frame();
      return;
    }
  }
  has_vertex_index_passes = 0;
}

void HK_Layer_Draw::HK_draw_children_before(HK_Drawing_Context *context) {
  const bool grouped = layer_draw_groups(context);
  const uint32_t n = graphic_list ? graphic_list->get_HK_graphic_count() : 0;
  KOF_Object_Array *array = n ? graphic_list->get_HK_graphic_array() : nullptr;
  for (uint32_t i = 0; i < n; ++i) {
    KOT_Graphic_Master *g = graphic_list->HK_graphic_at_index(i);
    auto *draw = dynamic_cast<HK_Graphic_Draw *>(g ? g->get_HK_draw_part() : nullptr);
    if (draw) layer_draw_one(context, grouped, g, [&] { draw->HK_draw_network_under_in_context(array, context); });
  }
}

// Unlike the network passes, this one does not require an HK_Graphic_Draw, so children with other
// draw parts still appear. List order is paint order: index 0 is drawn first and later ones land
// on top.
void HK_Layer_Draw::HK_draw_children(HK_Drawing_Context *context) {
  const bool grouped = layer_draw_groups(context);
  const uint32_t n = graphic_list ? graphic_list->get_HK_graphic_count() : 0;
  for (uint32_t i = 0; i < n; ++i) {
    KOT_Graphic_Master *g = graphic_list->HK_graphic_at_index(i);
    KOT_Graphic_Draw *draw = g ? g->get_HK_draw_part() : nullptr;
    if (draw) layer_draw_one(context, grouped, g, [&] { draw->HK_draw_in_context(context); });
  }
}

void HK_Layer_Draw::HK_draw_children_after(HK_Drawing_Context *context) {
  const bool grouped = layer_draw_groups(context);
  const uint32_t n = graphic_list ? graphic_list->get_HK_graphic_count() : 0;
  KOF_Object_Array *array = n ? graphic_list->get_HK_graphic_array() : nullptr;
  for (uint32_t i = 0; i < n; ++i) {
    KOT_Graphic_Master *g = graphic_list->HK_graphic_at_index(i);
    auto *draw = dynamic_cast<HK_Graphic_Draw *>(g ? g->get_HK_draw_part() : nullptr);
    if (draw) layer_draw_one(context, grouped, g, [&] { draw->HK_draw_network_over_in_context(array, context); });
  }
}

void HK_Layer_Draw::HK_draw_in_context(ZQ_Root *context_object) {
  auto *context = dynamic_cast<HK_Drawing_Context *>(context_object);
  if (!context || !does_draw) return;
  const bool printing = context->get_HK_is_printing();
  if (printing && !does_print) return;
  KOT_Graphic_Master *m = layer_draw_master(this);
  KOT_Graphic_Edit *edit = m ? m->get_KOT_edit_part() : nullptr;
  // Only the layer's own edit part takes drawing over (a fallback edit
  // part never does).
  if (edit && !printing && edit->get_KOT_does_draw_through_edit_part() &&
      dynamic_cast<HK_Layer_Edit_Interface *>(edit) && edit->KOF_responds_to_selector(ZQ_SEL("HK_draw_in_context:"))) {
    // The edit part draws in place of the layer, so the return skips all three passes.
    edit->KOF_perform_selector_with_object(ZQ_SEL("HK_draw_in_context:"), context);
    return;
  }
  // The flag is tested again after preparing, because preparing may clear it. With passes on,
  // stale set and no networked child, the flag drops to 0 and only the plain pass runs, now and on
  // later draws. While the flag is 0 the stale mark is left alone.
  if (has_vertex_index_passes) {
    if (vertex_index_passes_stale) HK_prepare_vertex_index_passes();
    if (has_vertex_index_passes) HK_draw_children_before(context);
  }
  HK_draw_children(context);
  if (has_vertex_index_passes) HK_draw_children_after(context);
}

KOF_String_List *HK_Layer_Draw::get_KOF_key_table() { return layer_draw_keys(); }

void HK_Layer_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Draw::KOF_encode_with_coder(coder);
  // Only the flag is archived here. The stale mark and the mappings are not, so decoding has to
  // get the mappings elsewhere.
  coder->KOF_encode_bool_for_key_default(has_vertex_index_passes, layer_draw_keys()->elements[0], 0);
}

void HK_Layer_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Draw::KOF_decode_values_from_coder(coder);
  uint32_t status = 0;
  has_vertex_index_passes = coder->KOF_decode_bool_for_key_status(0, layer_draw_keys()->elements[0], &status);
  KOT_Graphic_Master *m = layer_draw_master(this);
  // The attachment serves only a layer without an owner; one with an owner takes its mappings from
  // there at init.
  if (m && m->get_KOT_owner_graphic()) return;
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  ZQ_Root *attachment = c ? c->get_KOT_context() : nullptr;
  ZQ_Root *mapping = nullptr, *mappings = nullptr;
  const bool has_mapping = KOT_send_for(attachment, "get_HK_coordinate_mapping", '@', &mapping);
  const bool has_mappings = KOT_send_for(attachment, "get_HK_subcoordinates", '@', &mappings);
  // Either answer alone is enough to go on; the message appears only when both are lacking. It is
  // not fatal, and the mappings stay as they were.
  if (!has_mapping && !has_mappings) {
    static const char k_message[] = "Attachment references was not set for the layer draw. That will cause trouble.\n";
    KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_C_String{k_message, sizeof k_message - 1});
    return;
  }
  // A missing object or one of the wrong class casts to null, which keeps the current mapping; the
  // copy below likewise returns early and keeps the current array.
  if (auto *map = dynamic_cast<HK_Coordinate_Mapping *>(mapping)) coordinate_mapping = map;
  layer_draw_copy_mappings(subcoordinates, dynamic_cast<KOF_Object_Array *>(mappings));
}

extern "C" void HK_layer_draw_class_setup(int32_t mode) {
  // Mode 1 builds the key table ahead of use; otherwise the first init or coding call does it.
  if (mode == 1) layer_draw_keys();
}

ZQ_DEFINE_CLASS(HK_Layer_Draw, HK_Graphic_Draw, {}, {})
