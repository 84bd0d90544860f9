/*
 * Carries a resize of the surrounding container through to a group, either as one frame through
 * the base container or child by child, as does_auto_resize_graphics selects. A resize first
 * consults the group's public script object, which may refuse it, handle it or leave it to this
 * code. Capturing the reference bounds branches on the same flag, so the flag should hold the same
 * value at capture and at the resize that follows. The flag is archived with the base container's
 * values.
 */
#include "engine/kinds/hk_group_container.h"

#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_keyed_coder.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_part_interfaces.h"

namespace {

KOF_String_List *group_container_keys() {
  static KOF_String_List *keys = hk_parts::make_key_table({"does_auto_resize_graphics"});
  return keys;
}

KOF_String *group_container_flag_key() { return group_container_keys()->elements[0]; }

// Yields nil for a nil group and for a source part that holds no graphic list, so callers treat
// nil as zero children. The list stays owned by the source.
HK_Graphic_List *group_container_graphics(KOT_Graphic_Master *group) {
  auto *holder = group ? dynamic_cast<HK_Graphic_List_Holder_Interface *>(group->source_part) : nullptr;
  return holder ? holder->get_HK_graphic_list() : nullptr;
}

}  // namespace

extern "C" void HK_group_container_class_setup(int32_t phase) {
  // Builds the key table at setup; the function-local static makes the later call from
  // initialisation reuse the same table.
  if (phase == 1) group_container_keys();
}

ZQ_DEFINE_CLASS(HK_Group_Container, HK_Graphic_Container, {}, {})

HK_Group_Container *HK_Group_Container::KOT_init_with_master(ZQ_Root *master_graphic) {
  if (!HK_Graphic_Container::KOT_init_with_master(master_graphic)) return nullptr;
  group_container_keys();
  does_auto_resize_graphics = 0;
  return this;
}

uint8_t HK_Group_Container::KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from,
                                                                                     KOT_Rectangle to) {
  auto *group = dynamic_cast<KOT_Graphic_Master *>(master);
  if (!group) return 0;
  // Refused returns 0 and handled returns 1, both leaving the children and the group's bounds
  // untouched here; any other answer falls through to the computation below.
  if (group->script_part) {
    if (auto *handler = dynamic_cast<KOT_Public_Resize_Handler *>(group->script_part->get_KOT_public_object())) {
      const uint32_t answer = handler->KOT_auto_resize_from_container_bounds_to_container_bounds(from, to);
      if (answer == KOT_PUBLIC_RESIZE_REFUSED) return 0;
      if (answer == KOT_PUBLIC_RESIZE_HANDLED) return 1;
    }
  }
  if (!does_auto_resize_graphics) {
    // The base asks the public object again; it answered "compute" above.
    return HK_Graphic_Container::KOT_auto_resize_from_container_bounds_to_container_bounds(from, to);
  }
  HK_Graphic_List *graphics = group_container_graphics(group);
  const uint32_t count = graphics ? graphics->get_HK_graphic_count() : 0;
  // An empty group reports no change and keeps its reference rectangle, as there are no children
  // to form a union from.
  if (!count) return 0;
  uint8_t changed = 0;
  for (uint32_t i = 0; i < count; ++i) {
    KOT_Graphic_Master *graphic = graphics->HK_graphic_at_index(i);
    KOT_Graphic_Container *container = graphic ? graphic->container_part : nullptr;
    // The call must run for each child, so it is not skipped once changed is set: answers of 0, 1,
    // 0 from three children still resize all three in turn and leave changed at 1.
    if (container && container->KOT_auto_resize_from_container_bounds_to_container_bounds(from, to)) changed = 1;
  }
  if (!changed) return 0;
  // The union is recomputed before it is read, and the view frame comes last because it follows
  // the children's new places. The rectangle is written straight to the bounds part, since the
  // source's HK_set_frame would scale the children a second time.
  graphics->HK_recompute_reference_bounds();
  if (group->bounds_part) group->bounds_part->set_KOT_reference_rectangle(graphics->get_HK_union_reference_rect());
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(group->draw_part)) draw->HK_update_view_frame();
  return 1;
}

void HK_Group_Container::KOT_capture_auto_resize_reference(KOT_Rectangle container) {
  if (!does_auto_resize_graphics) {
    HK_Graphic_Container::KOT_capture_auto_resize_reference(container);
    return;
  }
  HK_Graphic_List *graphics = group_container_graphics(dynamic_cast<KOT_Graphic_Master *>(master));
  // A nil list gives a count of 0, so the loop does nothing.
  const uint32_t count = graphics ? graphics->get_HK_graphic_count() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    KOT_Graphic_Master *graphic = graphics->HK_graphic_at_index(i);
    if (graphic && graphic->container_part) graphic->container_part->KOT_capture_auto_resize_reference(container);
  }
}

void HK_Group_Container::HK_view_did_auto_resize() {
  auto *group = dynamic_cast<KOT_Graphic_Master *>(master);
  ZQ_Root *object = group && group->script_part ? group->script_part->get_KOT_public_object() : nullptr;
  ZQ_Selector selector = KOF_selector_from_name("HK_view_did_auto_resize");
  // The notification is optional: without a script part, a public object or a matching method,
  // nothing happens.
  if (object && object->KOF_responds_to_selector(selector)) object->KOF_perform_selector(selector);
}

KOF_String_List *HK_Group_Container::get_KOF_key_table() { return group_container_keys(); }

void HK_Group_Container::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  HK_Graphic_Container::KOF_encode_with_coder(coder);
  // The default of 0 matches the value set at initialisation.
  coder->KOF_encode_bool_for_key_default(does_auto_resize_graphics, group_container_flag_key(), 0);
}

void HK_Group_Container::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  HK_Graphic_Container::KOF_decode_values_from_coder(coder);
  uint32_t status = 0;
  does_auto_resize_graphics =
      coder->KOF_decode_bool_for_key_status(does_auto_resize_graphics, group_container_flag_key(), &status);
}

// ---- HK_Auto_Resize_Container ----

ZQ_DEFINE_CLASS(HK_Auto_Resize_Container, HK_Group_Container, {}, {})

HK_Auto_Resize_Container *HK_Auto_Resize_Container::KOT_init_with_master(ZQ_Root *master_graphic) {
  // The flag starts at 0 here too, so a new instance resizes through the base container until the
  // flag is set or decoded.
  return HK_Group_Container::KOT_init_with_master(master_graphic) ? this : nullptr;
}
