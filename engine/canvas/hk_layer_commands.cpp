/*
 * Answers whether a layer's commands can run now, and runs them: ordering, alignment, pasteboard,
 * removal, grouping, moving, legends, trends and history steps. A governed command asks the
 * layer's event qualifier first, does its work and then tells the qualifier. Much of that work
 * goes to the layer's edit commands or content index, which are fetched after the edit part has
 * been told to make its helpers. Commands that need consent prepare an alert and return; the
 * alert's answer comes back later to a second method, which does the change and sends the notice.
 * Methods find the selection, page and document again on each call, from the parts bound by
 * HK_rebind_to_graphic.
 */
#include "engine/canvas/hk_layer_commands.h"
#include "engine/parts/hk_event_qualifier_interface.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_last_state_interface.h"

#include "engine/canvas/hk_edit_commands.h"
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_master.h"
#include "foundation/core/kof_console.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"

#include <algorithm>
#include <atomic>

namespace {

struct Layer_Commands_Alignment {
  const char *title;            // each graphic's step
  const char *selection_title;  // the layer's step
};

// In the order of HK_Alignment. The last layer title has no "Align": it
// is the title the menus have always shown for that step.
const Layer_Commands_Alignment k_layer_commands_alignments[] = {
    {"Align Left Edges", "Selection Align Left Edges"},
    {"Align Right Edges", "Selection Align Right Edges"},
    {"Align Top Edges", "Selection Align Top Edges"},
    {"Align Bottom Edges", "Selection Align Bottom Edges"},
    {"Align Vertical Centers", "Selection Align Vertical Centers"},
    {"Align Horizontal Centers", "Selection Horizontal Centers"},
};

// In the order of HK_Order_Kind.
const char *const k_layer_commands_order_titles[] = {"Order Front", "Order Back", "Order Backward",
                                                     "Order Forward"};
// Runs parallel to the titles above: order() picks from both arrays with the same kind, so a kind
// added or moved in one must be added or moved in the other.
const uint32_t k_layer_commands_order_numbers[] = {HK_LAYER_COMMAND_ORDER_FRONT, HK_LAYER_COMMAND_ORDER_BACK,
                                                   HK_LAYER_COMMAND_ORDER_BACKWARD, HK_LAYER_COMMAND_ORDER_FORWARD};

// Each link can be missing: a null layer, a widget that is no view master, or a view without a
// page. All end in null, so callers test only the result.
KOT_Page_Layer *layer_commands_page_of(KOT_Graphic_Master *layer) {
  auto *view = layer ? dynamic_cast<KOT_View_Master *>(layer->widget) : nullptr;
  return view ? view->get_KOT_page_layer() : nullptr;
}

// A graphic without an edit part counts as unlocked, and so does null; a caller that goes on to
// use the graphic has to test the pointer itself.
bool layer_commands_is_locked(KOT_Graphic_Master *g) { return g && g->edit_part && g->edit_part->get_KOT_is_locked(); }

// The event qualifier of the layer's edit part, asked and told through the
// edit part with the layer's command group.
HK_Event_Qualifier_Protocol *layer_commands_qualifier(HK_Layer_Edit *edit) {
  // The cast gives null both for an edit part with no qualifier and for one whose qualifier does
  // not speak the protocol.
  return edit ? dynamic_cast<HK_Event_Qualifier_Protocol *>(edit->get_HK_event_qualifier()) : nullptr;
}

}  // namespace

// Returns null when the root's own init fails, before anything is bound; callers must use the
// returned pointer.
HK_Layer_Commands *HK_Layer_Commands::init_HK_with_graphic(ZQ_Root *layer) {
  if (!KOF_init()) return nullptr;
  HK_rebind_to_graphic(layer);
  return this;
}

// The parts are copied here and not looked up again later, so this has to run again whenever the
// layer's parts are replaced. Null, or an object that is no graphic master, clears all five
// fields, and the helpers below then answer null.
void HK_Layer_Commands::HK_rebind_to_graphic(ZQ_Root *layer) {
  graphic = dynamic_cast<KOT_Graphic_Master *>(layer);
  source_part = graphic ? graphic->source_part : nullptr;
  draw_part = graphic ? graphic->draw_part : nullptr;
  container_part = graphic ? graphic->container_part : nullptr;
  edit_part = graphic ? graphic->edit_part : nullptr;
}

// ---- Helpers ----

HK_Layer_Edit *HK_Layer_Commands::layer_edit() const { return dynamic_cast<HK_Layer_Edit *>(edit_part); }

// The helpers are made on demand, so the ensure call must come before the edit commands are read.
// A non-null result also proves that layer_edit() is non-null, which the copy and paste commands
// rely on.
HK_Edit_Commands *HK_Layer_Commands::edit_commands() const {
  HK_Layer_Edit *edit = layer_edit();
  if (!edit) return nullptr;
  edit->HK_ensure_edit_helpers();
  return edit->get_HK_edit_commands();
}

// The selected graphics, in contrast to drawn_list(), which holds what the layer draws. Null when
// the edit part is not a layer edit, hence the `list &&` tests in the loops below.
HK_Graphic_List *HK_Layer_Commands::selection() const {
  HK_Layer_Edit *edit = layer_edit();
  return edit ? edit->get_HK_graphic_list() : nullptr;
}

HK_Graphic_List *HK_Layer_Commands::drawn_list() const { return HK_graphic_list_of(draw_part); }

// Reached through the page on each call rather than stored, so it is null while the layer's widget
// has no page.
KOT_Controls_Holder *HK_Layer_Commands::document() const {
  KOT_Page_Layer *page = layer_commands_page_of(graphic);
  return page ? dynamic_cast<KOT_Controls_Holder *>(page->get_KOT_document()) : nullptr;
}

// The value starts at 0, so unless the send writes an answer the document counts as no palette.
bool HK_Layer_Commands::is_palette() const {
  uint8_t palette = 0;
  KOT_send_for(document(), "get_KOT_is_palette", 'C', &palette);
  return palette != 0;
}

// Two conditions together: the edit part has a qualifier that speaks the protocol, and the page
// has its use of qualifiers switched on. When either fails, the availability methods fall back on
// their own rules.
bool HK_Layer_Commands::qualifiers_in_use() const {
  KOT_Page_Layer *page = layer_commands_page_of(graphic);
  return layer_commands_qualifier(layer_edit()) && page && page->get_KOT_does_use_event_qualifiers();
}

// Asked for availability only, from the HK_can methods. A command that is about to run asks
// qualifier_allows() instead, so a qualifier can offer a command and still refuse it. Without a
// layer edit part the answer is yes.
uint8_t HK_Layer_Commands::qualifier_validates(uint32_t number) const {
  HK_Layer_Edit *edit = layer_edit();
  return edit ? edit->HK_validate_layer_command(number) : 1;
}

// The gate a command passes before it records or changes anything. It is asked whether or not
// qualifiers_in_use() holds; the edit part decides what that means.
uint8_t HK_Layer_Commands::qualifier_allows(uint32_t number) const {
  HK_Layer_Edit *edit = layer_edit();
  return edit ? edit->HK_should_perform_layer_command(number) : 1;
}

// The closing half of qualifier_allows(), sent with the same number once the command is through.
// Commands that wait for an alert send it from the method that takes the answer.
void HK_Layer_Commands::qualifier_notice(uint32_t number) const {
  if (HK_Layer_Edit *edit = layer_edit()) edit->HK_did_perform_layer_command(number);
}

// Adds one step to the layer's own history, separate from the histories of its graphics. The
// result is 0 without a layer edit part or when the history refuses; callers here ignore it, so a
// refusal does not stop their change.
uint8_t HK_Layer_Commands::record_layer_step(const char *title, uint32_t type) {
  HK_Layer_Edit *edit = layer_edit();
  if (!edit) return 0;
  ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init_from_utf8(title));
  return edit->HK_record_history_type(name.get(), type);
}

// The common ending of a change: the page is redrawn and the document is marked as changed. Bounds
// and part lists must be up to date before this is called.
void HK_Layer_Commands::after_change() {
  if (KOT_Page_Layer *page = layer_commands_page_of(graphic)) page->KOT_display_all();
  if (KOT_Controls_Holder *holder = document()) holder->KOTN_mark_changed();
}

// ---- Availability ----

uint8_t HK_Layer_Commands::can_order() {
  HK_Graphic_List *list = selection();
  HK_Graphic_List *drawn = drawn_list();
  const uint32_t selected = list ? list->get_HK_graphic_count() : 0;
  // Ordering needs an unselected graphic to order against. With 5 graphics drawn, 1 to 4 selected
  // pass and 5 fail. Without a drawn list any non-empty selection passes.
  return selected > 0 && (!drawn || selected < drawn->get_HK_graphic_count());
}

uint8_t HK_Layer_Commands::can_align() {
  HK_Graphic_List *list = selection();
  // One graphic alone has no other to line up with, so alignment is offered from two on.
  return list && list->get_HK_graphic_count() >= 2;
}

// The order of the tests decides. A palette refuses outright; then a qualifier in use replaces the
// rule instead of adding to it, so a rule of 0 for an empty selection is overruled when the
// qualifier says yes. The rule counts only when no qualifier is in use.
uint8_t HK_Layer_Commands::available(uint32_t number, uint8_t rule) const {
  if (is_palette()) return 0;
  if (qualifiers_in_use()) return qualifier_validates(number);
  return rule;
}

uint8_t HK_Layer_Commands::has_selection() const {
  HK_Graphic_List *list = selection();
  return list && list->get_HK_graphic_count() > 0;
}

uint8_t HK_Layer_Commands::HK_can_order_front() { return available(HK_LAYER_COMMAND_ORDER_FRONT, can_order()); }
uint8_t HK_Layer_Commands::HK_can_order_back() { return available(HK_LAYER_COMMAND_ORDER_BACK, can_order()); }
uint8_t HK_Layer_Commands::HK_can_order_backward() { return available(HK_LAYER_COMMAND_ORDER_BACKWARD, can_order()); }
uint8_t HK_Layer_Commands::HK_can_order_forward() { return available(HK_LAYER_COMMAND_ORDER_FORWARD, can_order()); }
// The six alignments ask under the activate number, the same one that align() and
// HK_activate_all() pass when they run. A qualifier therefore gets one number for all of them and
// cannot tell them apart by it.
uint8_t HK_Layer_Commands::HK_can_align_left_edges() { return available(HK_LAYER_COMMAND_ACTIVATE, can_align()); }
uint8_t HK_Layer_Commands::HK_can_align_right_edges() { return available(HK_LAYER_COMMAND_ACTIVATE, can_align()); }
uint8_t HK_Layer_Commands::HK_can_align_top_edges() { return available(HK_LAYER_COMMAND_ACTIVATE, can_align()); }
uint8_t HK_Layer_Commands::HK_can_align_bottom_edges() { return available(HK_LAYER_COMMAND_ACTIVATE, can_align()); }
uint8_t HK_Layer_Commands::HK_can_align_vertical_centers() { return available(HK_LAYER_COMMAND_ACTIVATE, can_align()); }
uint8_t HK_Layer_Commands::HK_can_align_horizontal_centers() { return available(HK_LAYER_COMMAND_ACTIVATE, can_align()); }
uint8_t HK_Layer_Commands::HK_can_size_to_fit() { return available(HK_LAYER_COMMAND_SIZE_TO_FIT, has_selection()); }
uint8_t HK_Layer_Commands::HK_can_group() { return available(HK_LAYER_COMMAND_GROUP, has_selection()); }

// Tests in the same order as available(), but the selection is scanned only when neither the
// palette nor a qualifier has decided. The first graphic with a non-zero container kind is enough,
// so a selection mixing groups and plain graphics can be ungrouped.
uint8_t HK_Layer_Commands::HK_can_ungroup() {
  if (is_palette()) return 0;
  if (qualifiers_in_use()) return qualifier_validates(HK_LAYER_COMMAND_UNGROUP);
  HK_Graphic_List *list = selection();
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i)
    if (auto *g = dynamic_cast<HK_Graphic_Master *>(list->HK_graphic_at_index(i)); g && g->get_HK_container_kind())
      return 1;
  return 0;
}

// From here to select all, the qualifier is asked before the palette test, the reverse of
// available(): in a palette with qualifiers in use, the qualifier's answer stands. The document,
// copy service and selection are looked at only without qualifiers.
uint8_t HK_Layer_Commands::HK_can_copy_selection() {
  if (qualifiers_in_use()) return qualifier_validates(HK_LAYER_COMMAND_COPY);
  KOT_Controls_Holder *holder = document();
  if (!holder || is_palette()) return 0;
  KOT_User_Facility *facility = holder->get_KOT_user_facility();
  ZQ_Root *service = facility ? facility->get_KOT_copy_service() : nullptr;
  HK_Graphic_List *list = selection();
  return service && list && list->get_HK_graphic_count() > 0;
}

// Asks only whether a copy service exists, not whether it holds graphics, so paste may be offered
// and then have nothing to insert.
uint8_t HK_Layer_Commands::HK_can_paste() {
  if (qualifiers_in_use()) return qualifier_validates(HK_LAYER_COMMAND_PASTE);
  KOT_Controls_Holder *holder = document();
  if (!holder || is_palette()) return 0;
  KOT_User_Facility *facility = holder->get_KOT_user_facility();
  ZQ_Root *service = facility ? facility->get_KOT_copy_service() : nullptr;
  return service != nullptr;
}

// One unlocked graphic is enough, because remove_selection() skips the locked ones and goes on
// with the rest. A selection of locked graphics only answers no.
uint8_t HK_Layer_Commands::HK_can_cut() {
  if (qualifiers_in_use()) return qualifier_validates(HK_LAYER_COMMAND_CUT);
  if (!document() || is_palette()) return 0;
  HK_Graphic_List *list = selection();
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i)
    if (!layer_commands_is_locked(list->HK_graphic_at_index(i))) return 1;
  return 0;
}

// Same rule as for cut: the command is offered as soon as one selected graphic is unlocked.
uint8_t HK_Layer_Commands::HK_can_delete() {
  if (qualifiers_in_use()) return qualifier_validates(HK_LAYER_COMMAND_DELETE);
  if (!document() || is_palette()) return 0;
  HK_Graphic_List *list = selection();
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i)
    if (!layer_commands_is_locked(list->HK_graphic_at_index(i))) return 1;
  return 0;
}

// Scans the drawn graphics, not the selection, since the command is about what could become
// selected. One unlocked graphic is enough.
uint8_t HK_Layer_Commands::HK_can_select_all() {
  if (qualifiers_in_use()) return qualifier_validates(HK_LAYER_COMMAND_SELECT_ALL);
  if (!document() || is_palette()) return 0;
  HK_Graphic_List *drawn = drawn_list();
  for (uint32_t i = 0; drawn && i < drawn->get_HK_graphic_count(); ++i)
    if (!layer_commands_is_locked(drawn->HK_graphic_at_index(i))) return 1;
  return 0;
}

// Depends on the document alone; neither the palette test nor a qualifier has a say.
uint8_t HK_Layer_Commands::HK_can_print() { return document() != nullptr; }

// ---- Commands ----

uint8_t HK_Layer_Commands::HK_activate_all() {
  HK_Layer_Edit *edit = layer_edit();
  HK_Graphic_List *drawn = drawn_list();
  // An empty layer answers 0 before the qualifier is asked, so the qualifier hears nothing of a
  // command that had nothing to do.
  if (!edit || !drawn || drawn->get_HK_graphic_count() == 0) return 0;
  if (!qualifier_allows(HK_LAYER_COMMAND_ACTIVATE)) return 0;
  edit->HK_ensure_edit_helpers();
  // Recorded before the index activates anything, so that the step belongs to the state before the
  // change.
  record_layer_step("Activate", HK_LAYER_HISTORY_SORT);
  // The cast is unchecked: it relies on the ensure call above and on the edit part keeping an
  // HK_Layer_Content_Index in this place.
  static_cast<HK_Layer_Content_Index *>(edit->get_HK_content_index())->HK_activate_all();
  if (KOT_Controls_Holder *holder = document()) holder->KOTN_inspect_selection();
  after_change();
  qualifier_notice(HK_LAYER_COMMAND_ACTIVATE);
  return 1;
}

// Moves the focused graphic, not the whole selection that can_order() counts. Without a focused
// graphic nothing is recorded or moved, but the qualifier is still told and the answer is 1. The
// answer is 0 only without a layer edit part or when the qualifier refuses.
uint8_t HK_Layer_Commands::order(uint32_t kind) {
  HK_Layer_Edit *edit = layer_edit();
  if (!edit) return 0;
  // `kind` is used as an index without a range check; callers must pass one of the HK_ORDER_
  // values, as the four wrappers below do.
  const uint32_t number = k_layer_commands_order_numbers[kind];
  if (!qualifier_allows(number)) return 0;
  if (KOT_Graphic_Master *focused = edit->get_HK_focused_graphic()) {
    edit->HK_ensure_edit_helpers();
    record_layer_step(k_layer_commands_order_titles[kind], HK_LAYER_HISTORY_SORT);
    auto *index = static_cast<HK_Layer_Content_Index *>(edit->get_HK_content_index());
    switch (kind) {
      case HK_ORDER_FRONT: index->HK_order_graphic_front(focused); break;
      case HK_ORDER_BACK: index->HK_order_graphic_back(focused); break;
      case HK_ORDER_BACKWARD: index->HK_order_graphic_backward(focused); break;
      default: index->HK_order_graphic_forward(focused); break;
    }
    // The part lists follow the index's new order, so they are rebuilt after the move and before
    // after_change() redraws.
    index->HK_rebuild_part_lists();
    ZQ_Root *navigator = nullptr;
    KOT_send_for(document(), "get_HK_graphic_navigator", '@', &navigator);
    // Starts at 0, so the navigator clears its bounds only when it exists, answers the question
    // and says that it is shown.
    uint8_t shown = 0;
    if (navigator && KOT_send_for(navigator, "get_KOT_is_shown", 'C', &shown) && shown)
      navigator->KOF_perform_selector_with_arguments(ZQ_SEL("HK_clear_bounds"), "v", nullptr, nullptr);
    after_change();
  }
  qualifier_notice(number);
  return 1;
}

uint8_t HK_Layer_Commands::HK_order_front() { return order(HK_ORDER_FRONT); }
uint8_t HK_Layer_Commands::HK_order_back() { return order(HK_ORDER_BACK); }
uint8_t HK_Layer_Commands::HK_order_backward() { return order(HK_ORDER_BACKWARD); }
uint8_t HK_Layer_Commands::HK_order_forward() { return order(HK_ORDER_FORWARD); }

// Lines up every graphic in the selection on one edge or centre of their common rectangle. The
// target is worked out once, each graphic then records its own step and moves, and the layer's
// step follows. `alignment` indexes the title table unchecked, so it must be one of the HK_ALIGN_
// values.
uint8_t HK_Layer_Commands::align(uint32_t alignment) {
  HK_Layer_Edit *edit = layer_edit();
  HK_Graphic_List *list = selection();
  if (!edit || !list) return 0;
  if (!qualifier_allows(HK_LAYER_COMMAND_ACTIVATE)) return 0;
  edit->HK_ensure_edit_helpers();
  HK_Last_State_Interface *snapshot = edit->get_HK_last_state();
  const Layer_Commands_Alignment &names = k_layer_commands_alignments[alignment];
  // The union is read on the next line, so it has to be brought up to date first, or the target
  // would come from old positions.
  list->HK_recompute_bounds();
  // A copy, so the target stays fixed while the graphics move. For graphics spanning x 10 to 30
  // and 50 to 90 the union is 10 to 90: left edges go to 10, right edges to 90 and horizontal
  // centres to (10 + 90) / 2 = 50. Y grows upwards here, so the top edge is the maximum.
  const KOT_Rectangle r = list->get_HK_union_reference_rect();
  double value = 0;
  switch (alignment) {
    case HK_ALIGN_LEFT_EDGES: value = r.minimum.x; break;
    case HK_ALIGN_RIGHT_EDGES: value = r.maximum.x; break;
    case HK_ALIGN_TOP_EDGES: value = r.maximum.y; break;
    case HK_ALIGN_BOTTOM_EDGES: value = r.minimum.y; break;
    case HK_ALIGN_VERTICAL_CENTERS: value = (r.minimum.y + r.maximum.y) / 2; break;
    default: value = (r.minimum.x + r.maximum.x) / 2; break;
  }
  // Drops the graphics of an earlier command, so that the snapshot ends up with only those whose
  // step is recorded in the loop below.
  snapshot->HK_reset_snapshot();
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(names.title));
  ZQ_Ref<HK_Frame_Geometry_Adapter> adapter((new HK_Frame_Geometry_Adapter)->KOF_init());
  // The list's own adapter is preferred; the fresh one serves only when the list has none, and its
  // reference is released on return.
  HK_Frame_Geometry_Adapter *mover = list->get_HK_frame_adapter() ? list->get_HK_frame_adapter() : adapter.get();
  for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *g = list->HK_graphic_at_index(i);
    if (!g) continue;
    // A refused step never stops the command: the graphic still moves.
    if (g->edit_part && g->edit_part->HK_record_history_type(title.get(), HK_HISTORY_SOURCE_PART))
      snapshot->HK_register_graphic(g);
    // One adapter serves all graphics in turn, so it must be bound to the current one before each
    // move.
    mover->HK_bind_to_graphic(g);
    switch (alignment) {
      case HK_ALIGN_LEFT_EDGES: mover->HK_adapter_move_left_edge_to(value); break;
      case HK_ALIGN_RIGHT_EDGES: mover->HK_adapter_move_right_edge_to(value); break;
      case HK_ALIGN_TOP_EDGES: mover->HK_adapter_move_top_edge_to(value); break;
      case HK_ALIGN_BOTTOM_EDGES: mover->HK_adapter_move_bottom_edge_to(value); break;
      case HK_ALIGN_VERTICAL_CENTERS: mover->HK_adapter_move_center_y_to(value); break;
      default: mover->HK_adapter_move_center_x_to(value); break;
    }
  }
  // The adapter may belong to the list and outlive this call, so it must not stay bound to the
  // last graphic.
  mover->HK_bind_to_graphic(nullptr);
  // The layer's step comes after the loop, when the snapshot holds the graphics that recorded a
  // step of their own.
  record_layer_step(names.selection_title, HK_LAYER_HISTORY_ELEMENT);
  // The moves have changed the graphics' rectangles, so the index recomputes its bounds before the
  // redraw.
  static_cast<HK_Layer_Content_Index *>(edit->get_HK_content_index())->HK_recompute_all_bounds();
  after_change();
  qualifier_notice(HK_LAYER_COMMAND_ACTIVATE);
  return 1;
}

uint8_t HK_Layer_Commands::HK_align_left_edges() { return align(HK_ALIGN_LEFT_EDGES); }
uint8_t HK_Layer_Commands::HK_align_right_edges() { return align(HK_ALIGN_RIGHT_EDGES); }
uint8_t HK_Layer_Commands::HK_align_top_edges() { return align(HK_ALIGN_TOP_EDGES); }
uint8_t HK_Layer_Commands::HK_align_bottom_edges() { return align(HK_ALIGN_BOTTOM_EDGES); }
uint8_t HK_Layer_Commands::HK_align_vertical_centers() { return align(HK_ALIGN_VERTICAL_CENTERS); }
uint8_t HK_Layer_Commands::HK_align_horizontal_centers() { return align(HK_ALIGN_HORIZONTAL_CENTERS); }

void HK_Layer_Commands::HK_select_all() {
  HK_Edit_Commands *commands = edit_commands();
  if (!commands || !qualifier_allows(HK_LAYER_COMMAND_SELECT_ALL)) return;
  commands->HK_select_all();
  qualifier_notice(HK_LAYER_COMMAND_SELECT_ALL);
}

namespace {

// The texts of the two confirmed removals, cut and delete.
struct Layer_Commands_Removal {
  // The number goes to the qualifier. The `one` and `several` texts are chosen by how many
  // unlocked graphics are selected, and `action` names the method of this class that takes the
  // alert's answer.
  uint32_t number;
  const char *title, *first, *second;
  const char *arranged_one, *arranged_several, *caution_one, *caution_several;
  const char *action;
};

// The position matters: remove_selection() takes entry 0 for cut and entry 1 for delete. The first
// button must stay the consenting one, since the answer methods go on only with result code 1.
const Layer_Commands_Removal k_layer_commands_removals[] = {
    {HK_LAYER_COMMAND_CUT, "Really Cut?", "Cut", "Don't Cut",
     "This graphic is controlled by an Arranger. If you cut it then that relationship will be destroyed.",
     "Some graphics in the selection are controlled by an Arranger. If you cut them then those relationships will "
     "be destroyed.",
     "Cut the selected graphic? (Use the Graphic View > Tools Editor to turn this Caution Notice off)",
     "Cut all selected, excluding locked, graphics? (Use the Graphic View > Tools Editor to turn this Caution Notice "
     "off)",
     "HK_cut_selection_after_alert:"},
    {HK_LAYER_COMMAND_DELETE, "Really Delete?", "Delete", "Don't Delete",
     "This graphic is controlled by an Arranger. If you delete it then that relationship will be destroyed.",
     "Some graphics in the selection are controlled by an Arranger. If you delete them then those relationships "
     "will be destroyed.",
     "Delete selected graphic? (Use the Graphic View > Tools Editor to turn this Caution Notice off)",
     "Delete all selected, excluding locked, graphics? (Use the Graphic View > Tools Editor to turn this Caution "
     "Notice off)",
     "HK_delete_selection_after_alert:"},
};

}  // namespace

// Decides whether a cut or delete needs consent, and either asks or does it at once. An answer of
// 1 means that the removal was done or that the question is now showing; 0 means that nothing was
// unlocked or the qualifier refused.
uint8_t HK_Layer_Commands::remove_selection(bool cut) {
  const Layer_Commands_Removal &texts = k_layer_commands_removals[cut ? 0 : 1];
  HK_Graphic_List *list = selection();
  uint32_t unlocked = 0, arranged = 0;
  // Locked graphics are left out of both counts, because they will not be removed. With 3
  // selected, 1 of them locked and 1 of the others under an arranger, unlocked is 2 and arranged
  // is 1, which chooses the arranged text for several.
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *g = list->HK_graphic_at_index(i);
    if (!g || layer_commands_is_locked(g)) continue;
    ++unlocked;
    if (g->source_part && g->source_part->get_KOT_arranger()) ++arranged;
  }
  if (unlocked == 0) return 0;
  if (!qualifier_allows(texts.number)) return 0;
  // The path without a question. The null answer counts as consent in both methods, so recording,
  // removal and the qualifier's notice run through the same code as after an alert.
  auto perform = [&] {
    if (cut) HK_cut_selection_after_alert(nullptr);
    else HK_delete_selection_after_alert(nullptr);
    return uint8_t(1);
  };
  KOT_Alert_Selector *alert = alert_panel();
  if (!alert) return perform();
  // Breaking an arranger's hold is always confirmed; a plain removal only
  // while the document shows caution notices.
  const char *message = nullptr;
  if (arranged > 0) message = unlocked == 1 ? texts.arranged_one : texts.arranged_several;
  else if (!shows_caution_notices()) return perform();
  else message = unlocked == 1 ? texts.caution_one : texts.caution_several;
  // Nothing is removed yet: the named method is called with the answer, and it records the step
  // and tells the qualifier.
  alert->KOT_prepare_alert_with_target_action(this, KOF_selector_from_name(texts.action));
  fill_alert(alert, texts.title, message, texts.first, texts.second);
  present_alert(alert, HK_ALERT_STYLE_CONFIRMATION);
  return 1;
}

uint8_t HK_Layer_Commands::HK_delete_selection() { return remove_selection(false); }

uint8_t HK_Layer_Commands::HK_cut_selection() { return remove_selection(true); }

// Takes the alert's answer, or null from remove_selection() when no question was asked. Null is
// consent; with an alert only code 1 cuts, and on any other code nothing is recorded and the
// qualifier is not told.
void HK_Layer_Commands::HK_cut_selection_after_alert(ZQ_Root *answer) {
  auto *callback = dynamic_cast<KOT_Answer_Callback *>(answer);
  if (callback && callback->get_KOT_result_code() != 1) return;
  HK_Edit_Commands *commands = edit_commands();
  ZQ_Root *service = layer_edit() ? layer_edit()->get_HK_copy_service() : nullptr;
  // Checked before the step is recorded, so a missing copy service leaves neither a history step
  // nor a removal without a copy.
  if (!commands || !service) return;
  record_layer_step("Cut Selection", HK_LAYER_HISTORY_SORT);
  commands->HK_cut_selection_to(service);
  qualifier_notice(HK_LAYER_COMMAND_CUT);
}

uint8_t HK_Layer_Commands::HK_copy_selection() {
  HK_Edit_Commands *commands = edit_commands();
  if (!commands || !qualifier_allows(HK_LAYER_COMMAND_COPY)) return 0;
  // layer_edit() needs no test here, since edit_commands() gives null without one.
  commands->HK_copy_selection_with(layer_edit()->get_HK_copy_service());
  qualifier_notice(HK_LAYER_COMMAND_COPY);
  return 1;
}

uint8_t HK_Layer_Commands::HK_paste() {
  HK_Edit_Commands *commands = edit_commands();
  if (!commands || !qualifier_allows(HK_LAYER_COMMAND_PASTE)) return 0;
  commands->HK_paste_from_pasteboard(layer_edit()->get_HK_copy_service());
  qualifier_notice(HK_LAYER_COMMAND_PASTE);
  return 1;
}

// This and the two methods below hand the call straight on: no qualifier is asked or told, and the
// caller supplies the copy service or the definition. The pasteboard commands above are the
// governed way in.
void HK_Layer_Commands::HK_paste_from_pasteboard(ZQ_Root *copy_service) {
  if (HK_Edit_Commands *commands = edit_commands()) commands->HK_paste_from_pasteboard(copy_service);
}

void HK_Layer_Commands::HK_copy_selection_with(ZQ_Root *copy_service) {
  if (HK_Edit_Commands *commands = edit_commands()) commands->HK_copy_selection_with(copy_service);
}

void HK_Layer_Commands::HK_insert_definition(KOF_String *definition) {
  if (HK_Edit_Commands *commands = edit_commands()) commands->HK_insert_definition(definition);
}

void HK_Layer_Commands::HK_delete_selection_after_alert(ZQ_Root *answer) {
  // Nil is consent; otherwise only the first button deletes.
  auto *callback = dynamic_cast<KOT_Answer_Callback *>(answer);
  if (callback && callback->get_KOT_result_code() != 1) return;
  HK_Edit_Commands *commands = edit_commands();
  if (!commands) return;
  // The layer's step is recorded before the graphics go, while the selection is still complete.
  record_layer_step("Delete Selection", HK_LAYER_HISTORY_SORT);
  commands->HK_delete_selection();
  qualifier_notice(HK_LAYER_COMMAND_DELETE);
}

// Null when the page has no selector manager yet or the manager gives no alert selector. Each
// command must then go on without a question: removals and ungrouping run at once, grouping makes
// a simple group, and notices are dropped.
KOT_Alert_Selector *HK_Layer_Commands::alert_panel() const {
  KOT_Page_Layer *page = layer_commands_page_of(graphic);
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager_if_any() : nullptr;
  return manager ? dynamic_cast<KOT_Alert_Selector *>(
                       manager->KOT_selector_of_class_variant(KOT_Alert_Selector::get_KOT_implementation_class(), 1))
                 : nullptr;
}

bool HK_Layer_Commands::shows_caution_notices() const {
  // The document keeps the setting as its caution-notice value; a holder
  // that does not keep one shows notices.
  uint32_t notice = 1;
  // The send's result tells whether the document answered, so a stored 0 is told apart from no
  // answer. Only a document that does not answer is asked the second question, and if that brings
  // nothing either, the preset 1 shows notices.
  if (KOT_send_for(document(), "get_KOTN_caution_notice", 'I', &notice)) return notice != 0;
  uint8_t cautions = 1;
  KOT_send_for(document(), "get_KOT_shows_caution_notices", 'C', &cautions);
  return cautions != 0;
}

// Sets the title, message and first two buttons of a shared alert. A null text clears its field,
// which is how a notice ends up without a second button. The third button's title is not touched
// here; HK_group_after_alert() sets it.
void HK_Layer_Commands::fill_alert(KOT_Alert_Selector *alert, const char *title, const char *message,
                                   const char *first, const char *second) {
  for (auto [field, text] : {std::pair<KOF_Widestring **, const char *>{&alert->title_string, title},
                             {&alert->message_string, message},
                             {&alert->first_button_title, first},
                             {&alert->second_button_title, second}}) {
    // The alert owns its strings: the old one is released before the field takes over the
    // reference of the new one.
    ZQ_RELEASE(*field);
    *field = text ? (new KOF_Widestring)->KOF_init_from_utf8(text) : nullptr;
  }
}

// Call this last, after the target has been prepared and the texts filled in. The panel is placed
// in relation to the layer's own graphic, and without a page it gets a null view.
void HK_Layer_Commands::present_alert(KOT_Alert_Selector *alert, uint32_t style) {
  alert->set_KOT_panel_style(style);
  // Confirmations sit beside the layer; notices where the presenter puts them.
  if (style == HK_ALERT_STYLE_CONFIRMATION)
    if (KOT_Selector_Presenter_Interface *presenter = KOT_panel_presenter(alert))
      presenter->set_KOT_placement(HK_ALERT_PLACEMENT_BESIDE);
  KOT_Page_Layer *page = layer_commands_page_of(graphic);
  alert->KOT_present_at_graphic_in_view(graphic, page ? page->get_KOT_host_view() : nullptr);
}

// ---- Group ----

namespace {

// A group whose second child is a label: one row of a spreadsheet.
bool layer_commands_is_labelled_group(KOT_Graphic_Master *g) {
  auto *m = dynamic_cast<HK_Graphic_Master *>(g);
  if (!m || m->get_HK_container_kind() != HK_CONTAINER_GROUP) return false;
  HK_Graphic_List *children = HK_graphic_list_of(g->source_part);
  // The count is tested first, so a group with fewer than two children is not labelled and index 1
  // is not read.
  KOT_Graphic_Master *second = children && children->get_HK_graphic_count() >= 2 ? children->HK_graphic_at_index(1)
                                                                                 : nullptr;
  return second && second->KOF_is_kind_of_class(HK_Label::KOF_class_record());
}

bool layer_commands_is_group(KOT_Graphic_Master *g) {
  auto *m = dynamic_cast<HK_Graphic_Master *>(g);
  return m && m->get_HK_container_kind() == HK_CONTAINER_GROUP;
}

// The class names a grouping answer chooses, by answer (1 to 3).
const char *const k_layer_commands_grouping_classes[] = {"HK_Group", "HK_Table_Group", "HK_Data_Table"};

}  // namespace

// Works out which groupings fit the selection and fills in the panel with the matching question.
// Despite its name it runs before the alert is shown. Without a panel it only returns the code:
// spreadsheet offered when every selected graphic is a labelled group, else plain.
uint32_t HK_Layer_Commands::HK_group_after_alert(ZQ_Root *panel) {
  HK_Graphic_List *list = selection();
  const uint32_t n = list ? list->get_HK_graphic_count() : 0;
  // Starts from n > 0, so an empty selection does not count as all labelled.
  bool all_labelled = n > 0;
  for (uint32_t i = 0; i < n; ++i)
    if (!layer_commands_is_labelled_group(list->HK_graphic_at_index(i))) all_labelled = false;
  const uint32_t code = all_labelled ? HK_GROUPING_SPREADSHEET_OFFERED : HK_GROUPING_PLAIN;
  auto *alert = dynamic_cast<KOT_Alert_Selector *>(panel);
  if (!alert) return code;
  const std::string warning = "\u26A0\uFE0F";
  // `first` and `second` may point into these strings, so they must live until fill_alert() has
  // been called.
  const std::string warned_simple = warning + " Simple", warned_table = warning + " Table";
  const char *message = nullptr;
  const char *first = "Simple", *second = "Table", *third = nullptr;
  // A single graphic that is no group cannot be a labelled one either, so this case needs no
  // spreadsheet variant. A single group gets the warning sign on its buttons, since grouping it
  // again nests it.
  if (n == 1 && !layer_commands_is_group(list->HK_graphic_at_index(0))) {
    message = "The single graphic can be grouped as a simple group or as a group with header and row cells. Select "
              "the grouping type.";
  } else if (n == 1) {
    first = warned_simple.c_str();
    second = warned_table.c_str();
    if (all_labelled) {
      message = "The graphic is already a group and can be further grouped as a simple group, a group with header "
                "and row cells or a spreadsheet. Select the grouping type.";
      third = "Spreadsheet";
    } else {
      message = "The graphic is already a group and can be further grouped as a simple group or as a group with "
                "header and row cells. Select the grouping type.";
    }
  } else if (all_labelled) {
    message = "The graphics can be grouped as a simple group, a group with header and row cells or a spreadsheet. "
              "Select the grouping type.";
    third = "Spreadsheet";
  } else {
    message = "The graphics can be grouped as a simple group or as a group with header and row cells. Select the "
              "grouping type.";
  }
  // The buttons' order is tied to the class table above: Simple is answer 1, HK_Group; Table is 2,
  // HK_Table_Group; Spreadsheet is 3, HK_Data_Table.
  fill_alert(alert, "Grouping Type", message, first, second);
  ZQ_RELEASE(alert->third_button_title);
  // Set on every run, to null when no spreadsheet is offered, so that a title from an earlier
  // question does not stay on the shared panel.
  alert->third_button_title = third ? (new KOF_Widestring)->KOF_init_from_utf8(third) : nullptr;
  return code;
}

// Asks for the kind of group, and groups only when the answer arrives. An answer of 1 can
// therefore mean that the question is showing. Without an alert the null answer makes a simple
// group at once.
uint8_t HK_Layer_Commands::HK_group_selection() {
  HK_Graphic_List *list = selection();
  if (!list || list->get_HK_graphic_count() == 0) return 0;
  if (!qualifier_allows(HK_LAYER_COMMAND_GROUP)) return 0;
  KOT_Alert_Selector *alert = alert_panel();
  if (!alert) {
    HK_group_with_chosen_type(nullptr);
    return 1;
  }
  alert->KOT_prepare_alert_with_target_action(this, ZQ_SEL("HK_group_with_chosen_type:"));
  HK_group_after_alert(alert);
  present_alert(alert, HK_ALERT_STYLE_CONFIRMATION);
  return 1;
}

void HK_Layer_Commands::HK_group_with_chosen_type(ZQ_Root *answer) {
  auto *callback = dynamic_cast<KOT_Answer_Callback *>(answer);
  // No answer object means 1, the simple group. Codes 1 to 3 index the table from 0, so 3 takes
  // entry 2, HK_Data_Table; any other code groups nothing, though the qualifier is still told that
  // the command has ended.
  const uint32_t chosen = callback ? callback->get_KOT_result_code() : 1;
  HK_Edit_Commands *commands = edit_commands();
  if (commands && chosen >= 1 && chosen <= 3)
    commands->HK_group_with(KOF_class_from_name(k_layer_commands_grouping_classes[chosen - 1]));
  qualifier_notice(HK_LAYER_COMMAND_GROUP);
}

// Finds the highest container kind in the selection and words the question for it. Like its
// grouping counterpart it runs before the alert is shown, and with a null panel it only returns
// the code.
uint32_t HK_Layer_Commands::HK_ungroup_after_alert(ZQ_Root *panel) {
  HK_Graphic_List *list = selection();
  uint32_t code = HK_UNGROUP_NOTHING;
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i) {
    auto *g = dynamic_cast<HK_Graphic_Master *>(list->HK_graphic_at_index(i));
    uint32_t kind = g ? g->get_HK_container_kind() : HK_CONTAINER_PLAIN;
    // A plain group held by an arranger is raised to a code of its own, because ungrouping it also
    // breaks the arranger's hold.
    if (kind == HK_CONTAINER_GROUP && g->source_part && g->source_part->get_KOT_arranger())
      kind = HK_UNGROUP_ARRANGED_GROUP;
    // Kinds and HK_UNGROUP_ codes share one scale of numbers, and the largest wins. Changing the
    // values in either set changes which question is asked for a mixed selection.
    if (kind > code) code = kind;
  }
  auto *alert = dynamic_cast<KOT_Alert_Selector *>(panel);
  if (!alert || code == HK_UNGROUP_NOTHING) return code;
  const char *message = nullptr;
  switch (code) {
    case HK_UNGROUP_LAYER:
    case HK_UNGROUP_SIMPLE_GROUP: message = "A simple group was encountered. Do you really want to ungroup?"; break;
    case HK_UNGROUP_TABLE_GROUP: message = "A table graphic was encountered. Do you really want to ungroup?"; break;
    case HK_UNGROUP_DATA_TABLE: message = "A spreadsheet was encountered. Do you really want to ungroup?"; break;
    case HK_UNGROUP_ARRANGED_GROUP:
      message = "A group with an arranger was encountered. Do you really want to ungroup?";
      break;
    default: break;
  }
  fill_alert(alert, "Grouping Type", message, "Ungroup", "Cancel");
  return code;
}

// Answers 0 for an empty selection, a refusal, or a selection with nothing to ungroup. An answer
// of 1 does not prove that anything was ungrouped: the question may be showing.
uint8_t HK_Layer_Commands::HK_ungroup_selection() {
  HK_Graphic_List *list = selection();
  if (!list || list->get_HK_graphic_count() == 0) return 0;
  if (!qualifier_allows(HK_LAYER_COMMAND_UNGROUP)) return 0;
  KOT_Alert_Selector *alert = alert_panel();
  if (alert) alert->KOT_prepare_alert_with_target_action(this, ZQ_SEL("HK_ungroup_after_confirmation:"));
  const uint32_t code = HK_ungroup_after_alert(alert);
  // Only codes above HK_UNGROUP_GRAPH are worth a question, and a simple group is ungrouped
  // without one.
  if (alert && code > HK_UNGROUP_GRAPH && code != HK_UNGROUP_SIMPLE_GROUP) {
    present_alert(alert, HK_ALERT_STYLE_CONFIRMATION);
    return 1;
  }
  // The question is not asked: its prepared answer goes.
  if (alert) ZQ_RELEASE(alert->alert_callback);
  // A simple group goes ahead at once. Without an alert nobody can be asked, so the codes above
  // the simple group go ahead too instead of being blocked.
  if (code == HK_UNGROUP_SIMPLE_GROUP || (!alert && code > HK_UNGROUP_SIMPLE_GROUP)) {
    HK_ungroup_after_confirmation(nullptr);
    return 1;
  }
  // Nothing to take apart here.
  if (code != HK_UNGROUP_NOTHING) return 1;
  // No second method will run in this case, so the notice that would otherwise come from
  // HK_ungroup_after_confirmation() is sent here.
  qualifier_notice(HK_LAYER_COMMAND_UNGROUP);
  return 0;
}

// Null or the first button ungroups. The qualifier is told even when the user cancels, unlike cut
// and delete, which return without a notice.
void HK_Layer_Commands::HK_ungroup_after_confirmation(ZQ_Root *answer) {
  auto *callback = dynamic_cast<KOT_Answer_Callback *>(answer);
  HK_Edit_Commands *commands = edit_commands();
  if (commands && (!callback || callback->get_KOT_result_code() == 1)) commands->HK_ungroup_selection();
  qualifier_notice(HK_LAYER_COMMAND_UNGROUP);
}

// A fingerprint of the selection and the histories, by which HK_move_selection_by() sees whether a
// move continues the last one. 0 is kept for "no mark".
uint64_t HK_Layer_Commands::move_run_mark() const {
  HK_Layer_Edit *edit = layer_edit();
  HK_Graphic_List *list = selection();
  if (!edit || !list) return 0;
  // FNV-1a over the layer's history position and length and each selected
  // graphic with the length of its own history: any step recorded or
  // walked since, or another selection, changes it.
  uint64_t mark = 14695981039346656037ull;
  // Feeds all eight bytes, lowest first: 0x0102 goes in as 0x02, 0x01 and then six zeros. Because
  // each byte is multiplied in, the order of values counts, so the same graphics selected in
  // another order give another mark.
  auto mix = [&mark](uint64_t value) {
    for (int i = 0; i < 8; ++i) {
      mark ^= (value >> (8 * i)) & 0xFF;
      mark *= 1099511628211ull;
    }
  };
  mix(edit->KOT_history_step_count());
  mix(edit->get_KOT_history_index());
  mix(edit->get_KOT_last_history_index());
  for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *g = list->HK_graphic_at_index(i);
    // Only the address is used, as an identity; the graphic is not retained by the mark.
    mix(reinterpret_cast<uintptr_t>(g));
    mix(g && g->edit_part ? g->edit_part->KOT_history_step_count() : 0);
  }
  // A sum that happens to be 0 becomes 1, so that a real mark is not taken for the missing one.
  return mark == 0 ? 1 : mark;
}

// Moves in a row share one history step. The first records "Move" on each graphic and "Selection
// Move" on the layer; a second move finds the same mark and only shifts the graphics. After an
// undo or a new selection the mark differs, and the next move records again. No qualifier is
// asked.
void HK_Layer_Commands::HK_move_selection_by(KOT_Point offset) {
  HK_Edit_Commands *commands = edit_commands();
  HK_Layer_Edit *edit = layer_edit();
  HK_Graphic_List *list = selection();
  if (!commands || !edit || !list || list->get_HK_graphic_count() == 0) return;
  if (last_move_run_mark == 0 || last_move_run_mark != move_run_mark()) {
    // The state before the run: each graphic's own step, then the layer's
    // step that names them, as a drag records its move.
    edit->HK_ensure_edit_helpers();
    HK_Last_State_Interface *snapshot = edit->get_HK_last_state();
    // Emptied first, so that the layer's step below goes with the graphics of this run only.
    snapshot->HK_reset_snapshot();
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Move"));
    for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i) {
      KOT_Graphic_Master *g = list->HK_graphic_at_index(i);
      if (g && g->edit_part && g->edit_part->HK_record_history_type(title.get(), HK_HISTORY_SOURCE_PART))
        snapshot->HK_register_graphic(g);
    }
    record_layer_step("Selection Move", HK_LAYER_HISTORY_ELEMENT);
  }
  commands->HK_move_selection_by(offset);
  // Taken after the steps above and after the move, so that it already contains them; a mark taken
  // earlier would differ on the next call and every move would record a step.
  last_move_run_mark = move_run_mark();
}

// Like the font and edit commands below, this only adds the qualifier's question and notice; the
// graphics' steps and the layer's step are recorded by the edit commands.
uint8_t HK_Layer_Commands::HK_size_to_fit() {
  HK_Edit_Commands *commands = edit_commands();
  if (!commands || !qualifier_allows(HK_LAYER_COMMAND_SIZE_TO_FIT)) return 0;
  commands->HK_size_selection_to_fit();
  qualifier_notice(HK_LAYER_COMMAND_SIZE_TO_FIT);
  return 1;
}

uint8_t HK_Layer_Commands::HK_set_selection_font(ZQ_Root *font) {
  HK_Edit_Commands *commands = edit_commands();
  if (!commands || !qualifier_allows(HK_LAYER_COMMAND_FONT)) return 0;
  commands->HK_set_selection_font(font);
  qualifier_notice(HK_LAYER_COMMAND_FONT);
  return 1;
}

// The focused graphic decides alone: when it has no such font the answer is null, and the
// selection is not searched. Without a focus, the first selected graphic that has a font supplies
// it.
ZQ_Root *HK_Layer_Commands::HK_vertex_index_helper_font() {
  HK_Layer_Edit *edit = layer_edit();
  if (!edit) return nullptr;
  auto font_of = [](KOT_Graphic_Master *g) -> ZQ_Root * {
    auto *e = g ? dynamic_cast<HK_Graphic_Edit *>(g->edit_part) : nullptr;
    return e ? e->HK_vertex_index_helper_font() : nullptr;
  };
  if (KOT_Graphic_Master *focused = edit->get_HK_focused_graphic()) return font_of(focused);
  HK_Graphic_List *list = selection();
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i)
    if (ZQ_Root *font = font_of(list->HK_graphic_at_index(i))) return font;
  return nullptr;
}

void HK_Layer_Commands::HK_edit_selection(ZQ_Root *event) {
  HK_Edit_Commands *commands = edit_commands();
  if (!commands || !qualifier_allows(HK_LAYER_COMMAND_EDIT)) return;
  commands->HK_edit_selection(event);
  qualifier_notice(HK_LAYER_COMMAND_EDIT);
}

// Runs under the same edit number as HK_edit_selection(), so a qualifier that refuses one refuses
// the other.
void HK_Layer_Commands::HK_focus_or_defocus() {
  HK_Edit_Commands *commands = edit_commands();
  if (!commands || !qualifier_allows(HK_LAYER_COMMAND_EDIT)) return;
  commands->HK_focus_or_defocus();
  qualifier_notice(HK_LAYER_COMMAND_EDIT);
}

// ---- Legend ----

void HK_Legend_Maker_Interface::HK_make_legend_in_layer_from_layer_in_rect(ZQ_Root *, ZQ_Root *, KOT_Rectangle) {
  // The base class draws nothing and only reports on the console that a subclass has to supply the
  // method.
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("HK_make_legend_in_layer:from_layer:in_rect:"), this, KOF_note("Provided by the legend kinds."));
}

ZQ_DEFINE_CLASS(HK_Legend_Maker_Interface, KOT_Arranger, {}, {})

uint8_t HK_Layer_Commands::HK_make_legend() {
  // Without a coordinate mapping the area stays zero, and the legend is asked for in an empty
  // rectangle at the origin.
  KOG_Rect area{{0, 0}, {0, 0}};
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part);
  if (HK_Coordinate_Mapping *mapping = draw ? draw->coordinate_mapping : nullptr) {
    area = mapping->get_HK_union_reference_rect();
    mapping->HK_rect_to_view(&area);
  }
  KOT_Page_Layer *page = layer_commands_page_of(graphic);
  // The mapping can swap the corners, for example when the y axis runs the other way in the view.
  // Corners (10, 200) and (110, 50) give minimum (10, 50) and maximum (110, 200), so the minimum
  // is never above the maximum.
  const KOT_Rectangle rect{{std::min(area.first.x, area.second.x), std::min(area.first.y, area.second.y)},
                           {std::max(area.first.x, area.second.x), std::max(area.first.y, area.second.y)}};
  // The legend goes into the page's active layer, which need not be this one; this layer is passed
  // on as the source.
  return HK_make_legend_with_in_rect(page ? page->get_KOT_active_layer() : nullptr, rect);
}

// Finds the legend class by name, lets it build the legend from this layer, and has the edit
// commands record the result. It answers 0 when refused or when no usable class is found, and 1
// once a maker has run, even if it made no legend.
uint8_t HK_Layer_Commands::HK_make_legend_with_in_rect(ZQ_Root *layer, KOT_Rectangle rect) {
  HK_Edit_Commands *commands = edit_commands();
  if (!commands || !qualifier_allows(HK_LAYER_COMMAND_LEGEND)) return 0;
  ZQ_Class *cls = KOF_class_from_name(HK_LEGEND_CLASS);
  ZQ_Root *made = cls ? cls->KOF_alloc() : nullptr;
  ZQ_Ref<HK_Legend_Maker_Interface> legend(dynamic_cast<HK_Legend_Maker_Interface *>(made));
  if (!legend) {
    // The reference holds only the cast pointer, so an object of the wrong class has to be
    // released by hand or it would leak.
    if (made) made->KOF_release();
    qualifier_notice(HK_LAYER_COMMAND_LEGEND);
    return 0;
  }
  legend->KOF_init();
  legend->HK_make_legend_in_layer_from_layer_in_rect(layer, graphic, rect);
  // Must follow the making, since the edit commands look at what the maker has put into the layer.
  commands->HK_record_legend_graphic(legend.get());
  // A maker without a master has made no legend group, and the user is told why.
  if (!legend->get_KOT_master())
    show_notice("Did Not Append Legend",
                "No graphic in the current data layer had a Description String defined (see Expert editor) so a "
                "legend could not be made (Use the Graphic View > Tools Editor to turn this Caution Notice off).");
  qualifier_notice(HK_LAYER_COMMAND_LEGEND);
  return 1;
}

// A notice has one button and nothing to decide, but the alert still needs a method to send its
// answer to.
void HK_Layer_Commands::HK_alert_did_end(ZQ_Root *) {}

// Shows nothing while caution notices are off or when there is no alert. The null second title
// leaves OK as the only button.
void HK_Layer_Commands::show_notice(const char *title, const char *message) {
  if (!shows_caution_notices()) return;
  KOT_Alert_Selector *alert = alert_panel();
  if (!alert) return;
  alert->KOT_prepare_alert_with_target_action(this, ZQ_SEL("HK_alert_did_end:"));
  fill_alert(alert, title, message, "OK", nullptr);
  present_alert(alert, HK_ALERT_STYLE_NOTICE);
}

// ---- Trends ----

namespace {
// Atomic, so that the class can be set on one thread while a command on another loads it.
std::atomic<ZQ_Class *> layer_commands_trend_class{nullptr};
}  // namespace

// A class set here goes before the lookup by name in HK_make_trends(); null brings the lookup
// back.
void HK_set_trend_builder_class(ZQ_Class *cls) { layer_commands_trend_class = cls; }

void HK_Trend_Builder_Interface::HK_build_trends_for_layer(ZQ_Root *) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("HK_build_trends_for_layer:"), this, KOF_note("Provided by the trend builder."));
}
// The base class appends nothing, so with it HK_make_trends() ends in the "Did Not Append Trends"
// notice.
uint32_t HK_Trend_Builder_Interface::get_HK_appended_trend_count() { return 0; }
uint32_t HK_Trend_Builder_Interface::get_HK_rejected_trend_count() { return 0; }

ZQ_DEFINE_CLASS(HK_Trend_Builder_Interface, ZQ_Root, {}, {})

uint8_t HK_Layer_Commands::HK_make_trends() {
  if (!layer_edit() || !qualifier_allows(HK_LAYER_COMMAND_TRENDS)) return 0;
  layer_edit()->HK_ensure_edit_helpers();
  // Recorded before the builder runs, while the layer does not yet contain the new trend graphics.
  record_layer_step("Trend", HK_LAYER_HISTORY_SORT);
  ZQ_Class *cls = layer_commands_trend_class.load();
  if (!cls) cls = KOF_class_from_name(HK_TREND_BUILDER_CLASS);
  ZQ_Root *made = cls ? cls->KOF_alloc() : nullptr;
  ZQ_Ref<HK_Trend_Builder_Interface> builder(dynamic_cast<HK_Trend_Builder_Interface *>(made));
  if (!builder) {
    if (made) made->KOF_release();
    // The plain base class stands in when no builder is found or the object is of another kind, so
    // the rest runs without null tests: it reports on the console, counts 0 and leads to the
    // notice.
    builder.reset(new HK_Trend_Builder_Interface);
  }
  builder->KOF_init();
  builder->HK_build_trends_for_layer(graphic);
  const uint32_t appended = builder->get_HK_appended_trend_count();
  const uint32_t rejected = builder->get_HK_rejected_trend_count();
  // The inspector, the display and the document's changed mark follow only when a trend was added.
  // Rejected trends are mentioned only beside appended ones; with none appended the other notice
  // covers the case.
  if (appended > 0) {
    if (KOT_Controls_Holder *holder = document()) holder->KOTN_inspect_selection();
    after_change();
    if (rejected > 0)
      show_notice("Rejected Trends",
                  "Rejected some trends because r < 0.99999999 (a graphic is already linear). (Use the Graphic View > "
                  "Tools Editor to turn this Caution Notice off).");
  } else {
    show_notice("Did Not Append Trends",
                "No graphic in the current data layer is able to make a trend line (Use the Graphic View > Tools "
                "Editor to turn this Caution Notice off).");
  }
  qualifier_notice(HK_LAYER_COMMAND_TRENDS);
  return 1;
}

// ---- History ----

KOT_Graphic_Edit *HK_Layer_Commands::get_HK_history_owner() {
  HK_Layer_Edit *edit = layer_edit();
  KOT_Graphic_Master *focused = edit ? edit->get_HK_history_graphic() : nullptr;
  // A focused graphic that has recorded nothing of its own (one just
  // made by a drag) leaves Undo and Redo to the layer, whose history holds
  // its creation.
  if (focused && focused->edit_part && focused->edit_part->KOT_history_step_count() > 0) return focused->edit_part;
  // Also the answer when there is no layer edit part or nothing is focused; it can be null, which
  // the history helpers below test for.
  return edit_part;
}

uint32_t HK_Layer_Commands::HK_history_index_offset_by(int32_t offset) {
  return history_index_offset_of(get_HK_history_owner(), offset);
}

// Always the layer's own history, while the method above follows the focused graphic once that has
// steps of its own. The title and step methods below come in the same pairs.
uint32_t HK_Layer_Commands::HK_layer_history_index_offset_by(int32_t offset) {
  return history_index_offset_of(edit_part, offset);
}

// Finds the step that lies `offset` away from the current one, negative for Undo and positive for
// Redo, without going there. With 5 steps and index 3, -1 gives 2, or 1 when step 2 is a
// transition; +1 gives 4 and +2 gives no position.
uint32_t HK_Layer_Commands::history_index_offset_of(KOT_Graphic_Edit *owner, int32_t offset) {
  if (!owner) return HK_NO_HISTORY_POSITION;
  const uint32_t i = owner->get_KOT_history_index();
  // Offset 0 gives the current index as it stands, even on a transition step, because the skipping
  // below needs a direction.
  if (offset == 0 || i == HK_NO_HISTORY_POSITION) return i;
  KOF_Unsigned_Array *types = owner->get_KOT_history_types();
  if (!types || types->length == 0) return HK_NO_HISTORY_POSITION;
  uint32_t t;
  if (offset < 0) {
    // Widened before the sign is turned, since the lowest int32_t value has no positive
    // counterpart in 32 bits.
    const uint32_t back = static_cast<uint32_t>(-static_cast<int64_t>(offset));
    if (i < back) return HK_NO_HISTORY_POSITION;
    t = i - back;
  } else {
    // Added in 64 bits, so that a large offset cannot wrap round to a small index that would pass
    // the length test.
    const uint64_t ahead = static_cast<uint64_t>(i) + static_cast<uint32_t>(offset);
    if (ahead >= types->length) return HK_NO_HISTORY_POSITION;
    t = static_cast<uint32_t>(ahead);
  }
  // A "Transition" step is a waypoint where the kind of the steps changes:
  // it holds what the step beside it shows too, so Undo and Redo pass over
  // it to the next step in their direction that changes something.
  KOF_Widestring_List *titles = owner->get_KOT_history_titles();
  auto is_transition = [&](uint32_t at) {
    // Positions past the end of the titles, or with a null title, count as ordinary steps, so a
    // title list shorter than the types is not read beyond its end.
    return titles && at < titles->length && titles->elements[at] &&
           titles->elements[at]->KOF_utf8_value() == "Transition";
  };
  while (is_transition(t)) {
    if (offset < 0) {
      // Tested before the decrement, because the index is unsigned and would wrap from 0 to a huge
      // value. Going forward, the length plays the same part, so a run of transitions up to either
      // end gives no position.
      if (t == 0) return HK_NO_HISTORY_POSITION;
      --t;
    } else if (++t >= types->length) {
      return HK_NO_HISTORY_POSITION;
    }
  }
  return t;
}

KOF_Widestring *HK_Layer_Commands::HK_history_title_at_index(uint32_t position) {
  return history_title_of(get_HK_history_owner(), position);
}

KOF_Widestring *HK_Layer_Commands::HK_layer_history_title_at_index(uint32_t position) {
  return history_title_of(edit_part, position);
}

KOF_Widestring *HK_Layer_Commands::history_title_of(KOT_Graphic_Edit *owner, uint32_t position) {
  KOF_Widestring_List *titles = owner ? owner->get_KOT_history_titles() : nullptr;
  // A position from anywhere else than the offset above is checked here.
  if (!titles || position >= titles->length) return nullptr;
  // The string still belongs to the title list; no reference is added for the caller.
  return titles->elements[position];
}

uint8_t HK_Layer_Commands::HK_go_to_history_step_mode(uint32_t position, uint32_t mode) {
  return go_to_history_step_of(get_HK_history_owner(), position, mode);
}

uint8_t HK_Layer_Commands::HK_go_to_layer_history_step_mode(uint32_t position, uint32_t mode) {
  return go_to_history_step_of(edit_part, position, mode);
}

// Applies the step through the owner's edit part, then brings the inspector, display and document
// up to date. When the owner is null or refuses the step, it answers 0 and refreshes nothing.
uint8_t HK_Layer_Commands::go_to_history_step_of(KOT_Graphic_Edit *owner, uint32_t position, uint32_t mode) {
  if (!owner || !owner->HK_apply_history_step_mode(position, mode)) return 0;
  HK_Layer_Edit *edit = layer_edit();
  // Read after the step has been applied, so that the inspector follows the focus as the step left
  // it, or the layer itself when nothing is focused.
  KOT_Graphic_Master *focused = edit ? edit->get_HK_focused_graphic() : nullptr;
  KOT_Controls_Holder *holder = document();
  ZQ_Root *inspector = holder ? holder->KOTN_inspector_controller(focused ? focused : graphic) : nullptr;
  if (edit && inspector) edit->KOT_show_in_inspector(inspector);
  after_change();
  return 1;
}

extern "C" void HK_layer_commands_class_setup(int32_t) {}

ZQ_DEFINE_CLASS(HK_Layer_Commands, ZQ_Root, {}, {})
