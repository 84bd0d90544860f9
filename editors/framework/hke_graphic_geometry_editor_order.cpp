// The geometry inspector's draw order within a layer or a group, the lock
// and the draw link.
#include "editors/framework/hke_graphic_geometry_editor.h"
#include "arrays/core/kog_types.h"
#include "editors/framework/hke_bounds_fields.h"
#include "editors/framework/hke_draw_order.h"
#include "editors/framework/hke_edit_menus.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/canvas/hk_edit_commands.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_dial_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/documents/hk_document_interfaces.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/graphs/hk_graph.h"
#include "engine/kinds/hk_adapter.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_multiple_coordinate_graph_draw.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_content_index_interface.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_file.h"
#include "foundation/text/kof_number_formatter.h"
#include "toolkit/coding/validators/kot_validator.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_application_edit_object.h"
#include <cmath>
#include <fstream>
#include <mutex>
#include <sstream>
#include "editors/framework/hke_graphic_geometry_editor_internal.h"

namespace {

constexpr uint32_t k_hke_geo_history_layer_order = 11;

constexpr uint32_t k_hke_geo_history_group_order = 1;

// Container kinds of a graphic master.
constexpr uint32_t k_hke_geo_container_plain = 0;

constexpr uint32_t k_hke_geo_container_graph = 2;

constexpr uint32_t k_hke_geo_container_group = 101;

// The ordered list of a graphic master's draw or source part.
HK_Graphic_List *hke_geo_list_of_part(ZQ_Root *part) { return part ? HK_graphic_list_of(part) : nullptr; }

uint32_t hke_geo_container_kind(KOT_Graphic_Master *graphic) {
  auto *engine_graphic = dynamic_cast<HK_Graphic_Master *>(graphic);
  return engine_graphic ? engine_graphic->get_HK_container_kind() : k_hke_geo_container_plain;
}

// Every element of the list gets its position as list index.
void hke_geo_renumber(HK_Graphic_List *list) {
  const uint32_t count = list ? list->get_HK_graphic_count() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    KOT_Graphic_Master *graphic = list->HK_graphic_at_index(i);
    if (!graphic) continue;
    graphic->set_KOT_list_index(i);
    for (KOT_Edit_Object *part : {static_cast<KOT_Edit_Object *>(graphic->get_KOT_source_part()),
                                  static_cast<KOT_Edit_Object *>(graphic->get_KOT_script_part()),
                                  static_cast<KOT_Edit_Object *>(graphic->get_KOT_container_part()),
                                  static_cast<KOT_Edit_Object *>(graphic->get_HK_draw_part()),
                                  static_cast<KOT_Edit_Object *>(graphic->get_KOT_edit_part())})
      if (part) part->set_KOT_list_index(i);
  }
}

const char *const k_hke_geo_order_labels[5] = {"Order Forward", "Order Front", "Order Backward", "Order Back", "Lock"};

}  // namespace

// ---- Draw order, lock and draw link ----

namespace {

// The governing container of the edited graphic and its ordered list.
struct HKE_Geo_Container {
  KOT_Graphic_Master *container = nullptr;
  uint32_t kind = k_hke_geo_container_plain;
  HK_Graphic_List *list = nullptr;
};

HKE_Geo_Container hke_geo_container_of(HKE_Graphic_Geometry_Editor *editor) {
  HKE_Geo_Container found;
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(editor->edited_object);
  KOT_Graphic_Master *graph = graphic ? graphic->get_KOT_owning_graph() : nullptr;
  if (!graph && editor->owner_graphic) graph = editor->owner_graphic->get_KOT_owning_graph();
  found.container = graph;
  found.kind = graph ? hke_geo_container_kind(graph) : k_hke_geo_container_plain;
  if (found.kind == k_hke_geo_container_plain)
    found.list = editor->owner_graphic ? hke_geo_list_of_part(editor->owner_graphic->get_HK_draw_part()) : nullptr;
  else if (found.kind == k_hke_geo_container_group)
    found.list = hke_geo_list_of_part(found.container->get_KOT_source_part());
  return found;
}

}  // namespace

void HKE_Graphic_Geometry_Editor::HKE_refresh_layer_ordering() {
  const bool locked = edit_part && edit_part->get_KOT_is_locked();
  const bool editable = edit_part && edit_part->get_KOT_is_geometry_editable();
  const bool link = edit_part && edit_part->get_KOT_does_draw_link();
  const HKE_Geo_Container container = hke_geo_container_of(this);
  HKE_Draw_Order order;
  order.container_kind = container.kind;
  order.has_list = container.list != nullptr;
  order.count = container.list ? container.list->get_HK_graphic_count() : 0;
  order.position = draw_part ? draw_part->get_KOT_list_index() : HKE_ORDER_UNASSIGNED;
  if (auto *lock = hke_geo_as<HK_Button_Behavior>(lock_button)) {
    lock->HK_update_state(locked ? 1 : 0);
    lock->set_HK_control_enabled(editable ? 1 : 0);
  }
  if (auto *draw_link = hke_geo_as<HK_Button_Behavior>(draw_link_button)) draw_link->HK_update_state(link ? 1 : 0);
  if (layer_ordering_label) hke_geo_set_label_text(layer_ordering_label, HKE_draw_order_text(order), 3);
  const bool forward = HKE_draw_order_can_move_forward(order, editable);
  const bool backward = HKE_draw_order_can_move_backward(order, editable);
  hke_geo_enable(order_forward_button, forward);
  hke_geo_enable(order_front_button, forward);
  hke_geo_enable(order_backward_button, backward);
  hke_geo_enable(order_back_button, backward);
}

namespace {

// The answer record of an unlock confirmation remembers the container
// kind in its tag.
constexpr uint32_t k_hke_geo_no_confirmation = 0xFFFFFFFFu;

}  // namespace

void HKE_Graphic_Geometry_Editor::HKE_order_button_pressed(ZQ_Root *sender) {
  ZQ_Root *const buttons[6] = {order_forward_button,  order_front_button, order_backward_button,
                               order_back_button,     lock_button,        draw_link_button};
  uint32_t index = 6;
  for (uint32_t i = 0; i < 6; ++i)
    if (hke_geo_is(sender, buttons[i])) index = i;
  if (index >= 6) return;
  auto *button = hke_geo_as<HK_Button_Behavior>(sender);
  const uint8_t state = button ? button->get_HK_state() : 0;
  const HKE_Geo_Container container = hke_geo_container_of(this);
  const uint32_t g = container.kind;
  if (g != k_hke_geo_container_plain && g != k_hke_geo_container_graph && g != k_hke_geo_container_group) {
    HKE_refresh_layer_ordering();
    return;
  }
  if (index == HKE_ORDER_LOCK && state == 0 && g != k_hke_geo_container_group) {
    auto *graphic = dynamic_cast<KOT_Graphic_Master *>(edited_object);
    bool is_title = false, is_background = false, is_grid = false;
    uint32_t page_index = 0;
    if (g == k_hke_geo_container_graph) {
      auto *graph = dynamic_cast<HK_Graph *>(container.container);
      HK_Graph_Template *graph_template = graph ? graph->get_HK_graph_template() : nullptr;
      is_title = graph_template && graph_template->get_HK_title_graphic() == graphic;
    } else {
      // The page shown, as the document's folder keeps it.
      if (auto *document = dynamic_cast<KOT_Document *>(edited_document)) page_index = document->KOTN_current_page_number();
      auto *page = dynamic_cast<HK_Page_Layer *>(page_layer);
      is_background = page && page->get_HK_standard_background() == graphic;
      is_grid = page && page->get_HK_grid_graph() == graphic;
    }
    const int32_t confirmation = HKE_unlock_confirmation_case(g, page_index, is_background, is_grid, is_title);
    if (confirmation >= 0) {
      auto *alert = button ? dynamic_cast<KOT_Alert_Selector *>(button->HK_alert_selector_with_kind(1)) : nullptr;
      if (alert) {
        alert->KOT_prepare_alert_with_target_action(this, ZQ_SEL("HKE_unlock_answered:"));
        if (KOT_Answer_Callback *callback = alert->get_KOT_alert_callback()) callback->set_KOT_tag(g);
        hke_geo_set_wide(&alert->title_string, "Unlock");
        hke_geo_set_wide(&alert->message_string, HKE_unlock_confirmation_message(confirmation));
        hke_geo_set_wide(&alert->first_button_title, "Cancel");
        hke_geo_set_wide(&alert->second_button_title, "Unlock");
        hke_geo_set_wide(&alert->third_button_title, nullptr);
        if (alert->HK_run_for_control(button) == 1) return;
      }
    }
  }
  const uint8_t done = g == k_hke_geo_container_group ? HKE_apply_group_order_state(index, state)
                                                      : HKE_apply_layer_order_state(index, state);
  HKE_refresh_layer_ordering();
  if (done) hke_geo_refresh_navigator(edited_document);
}

void HKE_Graphic_Geometry_Editor::HKE_unlock_answered(ZQ_Root *answer) {
  auto *record = dynamic_cast<KOT_Answer_Callback *>(answer);
  const uint32_t result = record ? record->get_KOT_result_code() : 0;
  const uint32_t g = record ? record->get_KOT_tag() : k_hke_geo_no_confirmation;
  if (result == 2) {
    if (g == k_hke_geo_container_group) HKE_apply_group_order_state(HKE_ORDER_LOCK, 0);
    else if (g == k_hke_geo_container_plain || g == k_hke_geo_container_graph) HKE_apply_layer_order_state(HKE_ORDER_LOCK, 0);
    hke_geo_refresh_navigator(edited_document);
  }
  HKE_refresh_layer_ordering();
}

namespace {

void hke_geo_set_label(HKE_Graphic_Geometry_Editor *editor, const char *text) {
  ZQ_Ref<KOF_Widestring> label = hke_geo_wide(text);
  editor->history_label->KOF_widestring_copy_from(label.get());
}

void hke_geo_apply_lock(HKE_Graphic_Geometry_Editor *editor, uint8_t state) {
  KOT_Graphic_Edit *edit = editor->edit_part;
  if (!edit) return;
  edit->set_KOT_is_locked(state);
  if (state && edit->get_KOT_is_selected()) edit->set_KOT_is_selected(0);
}

}  // namespace

uint8_t HKE_Graphic_Geometry_Editor::HKE_apply_layer_order_state(uint32_t index, uint8_t state) {
  if (index > HKE_ORDER_DRAW_LINK) return 0;
  if (index == HKE_ORDER_DRAW_LINK) {
    hke_geo_set_label(this, "Draw Link");
    HKE_begin_change();
    if (edit_part) edit_part->set_KOT_does_draw_link(state);
    HKE_end_change();
    return 0;
  }
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(edited_object);
  KOT_Graphic_Edit *layer_edit = owner_graphic ? owner_graphic->get_KOT_edit_part() : nullptr;
  auto *layer_index_holder = dynamic_cast<HK_Layer_Edit_Interface *>(layer_edit);
  ZQ_Root *content_index = layer_index_holder ? layer_index_holder->get_HK_content_index() : nullptr;
  if (!content_index) {
    if (auto *engine_layer_edit = dynamic_cast<HK_Layer_Edit *>(layer_edit)) {
      engine_layer_edit->HK_ensure_edit_helpers();
      content_index = engine_layer_edit->get_HK_content_index();
    }
  }
  if (layer_edit) {
    ZQ_Ref<KOF_Widestring> label = hke_geo_wide(k_hke_geo_order_labels[index]);
    layer_edit->HK_record_history_type(label.get(), k_hke_geo_history_layer_order);
  }
  history_label->KOF_truncate_to_length(0);
  const uint32_t saved_redisplay = redisplay_mode;
  redisplay_mode = HKE_REDISPLAY_NOTHING;
  HKE_begin_change();
  // The layer's own list holds the order; its part lists follow it.
  HK_Graphic_List *list = owner_graphic ? HK_graphic_list_of(owner_graphic) : nullptr;
  if (!list && owner_graphic) list = hke_geo_list_of_part(owner_graphic->get_HK_draw_part());
  if (list && graphic) {
    switch (index) {
      case HKE_ORDER_FORWARD: list->HK_move_graphic_forward(graphic); break;
      case HKE_ORDER_FRONT: list->HK_move_graphic_to_front(graphic); break;
      case HKE_ORDER_BACKWARD: list->HK_move_graphic_backward(graphic); break;
      case HKE_ORDER_BACK: list->HK_move_graphic_to_back(graphic); break;
      default: break;
    }
  }
  if (index == HKE_ORDER_LOCK) hke_geo_apply_lock(this, state);
  if (auto *indexer = dynamic_cast<HK_Content_Index_Interface *>(content_index)) indexer->HK_rebuild_part_lists();
  else if (auto *layer = dynamic_cast<HK_Layer *>(owner_graphic)) layer->HK_rebuild_part_lists_recompute(1);
  else if (index < HKE_ORDER_LOCK) hke_geo_renumber(list);
  HKE_order_did_change();
  HKE_end_change();
  redisplay_mode = saved_redisplay;
  return 1;
}

uint8_t HKE_Graphic_Geometry_Editor::HKE_apply_group_order_state(uint32_t index, uint8_t state) {
  const HKE_Geo_Container container = hke_geo_container_of(this);
  HK_Graphic_List *list = container.kind == k_hke_geo_container_group ? container.list : nullptr;
  const uint32_t n = list ? list->get_HK_graphic_count() : 0;
  const uint32_t e = draw_part ? draw_part->get_KOT_list_index() : HKE_ORDER_UNASSIGNED;
  if (e >= n || index > HKE_ORDER_DRAW_LINK) return 0;
  if (index == HKE_ORDER_DRAW_LINK) {
    hke_geo_set_label(this, "Draw Link");
    HKE_begin_change();
    if (edit_part) edit_part->set_KOT_does_draw_link(state);
    HKE_end_change();
    return 0;
  }
  if (KOT_Graphic_Edit *group_edit = container.container->get_KOT_edit_part()) {
    ZQ_Ref<KOF_Widestring> label = hke_geo_wide(k_hke_geo_order_labels[index]);
    group_edit->HK_record_history_type(label.get(), k_hke_geo_history_group_order);
  }
  history_label->KOF_truncate_to_length(0);
  const uint32_t saved_redisplay = redisplay_mode;
  redisplay_mode = HKE_REDISPLAY_NOTHING;
  HKE_begin_change();
  KOT_Graphic_Master *element = list->HK_graphic_at_index(e);
  switch (index) {
    case HKE_ORDER_FORWARD:
      if (e + 1 < n) list->HK_move_graphic_forward(element);
      break;
    case HKE_ORDER_FRONT:
      if (e + 1 != n) list->HK_move_graphic_to_front(element);
      break;
    case HKE_ORDER_BACKWARD:
      if (e > 0) list->HK_move_graphic_backward(element);
      break;
    case HKE_ORDER_BACK:
      if (e > 0) list->HK_move_graphic_to_back(element);
      break;
    case HKE_ORDER_LOCK: hke_geo_apply_lock(this, state); break;
    default: break;
  }
  hke_geo_renumber(list);
  HKE_end_change();
  redisplay_mode = saved_redisplay;
  return 1;
}
