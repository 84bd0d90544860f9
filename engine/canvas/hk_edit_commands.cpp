/*
 * Carries out the edit commands of one layer: selecting, moving, grouping, deleting, pasting and
 * dropping its child graphics. HK_rebind_to_graphic stores the layer and its parts, and the
 * operations reach the edit part, page and document through them. A typical change records
 * history, drops the focus, alters the selection or content index, then redisplays, inspects, ends
 * the change and marks the document changed. The selection list, focused graphic and content index
 * live in the layer's edit part and are shared by the operations, so the order of updates matters.
 */
#include "engine/canvas/hk_edit_commands.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_last_state_interface.h"
#include "engine/parts/hk_layer_draw_interface.h"
#include "engine/parts/hk_page_display_interface.h"

#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/canvas/hk_layer_pasteboard.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_table_group.h"
#include "engine/parts/hk_class_information.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_master.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_widget_host_view.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

namespace {

// The page is found through the layer's widget, so the result is null for a null layer and for one
// whose widget is not a KOT_View_Master.
KOT_Page_Layer *edit_commands_page_of(KOT_Graphic_Master *layer) {
  auto *view = layer ? dynamic_cast<KOT_View_Master *>(layer->widget) : nullptr;
  return view ? view->get_KOT_page_layer() : nullptr;
}

// Makes sure the helpers exist on each call, so callers need not do it first. The edit part must
// not be null.
HK_Layer_Content_Index *edit_commands_index_of(HK_Layer_Edit *edit) {
  edit->HK_ensure_edit_helpers();
  return static_cast<HK_Layer_Content_Index *>(edit->get_HK_content_index());
}

// The book of ready-made table parts, its two header cells, and the cell
// grid's arrangement of a table grouped from a selection.
constexpr char k_edit_commands_table_parts[] = "HKB_Table_parts";
constexpr char k_edit_commands_column_header[] = "table_column_header";
constexpr char k_edit_commands_row_header[] = "table_row_header";
constexpr uint32_t k_edit_commands_table_layout_mode = 3;

// The template loader lives above the layer commands: it is made and asked
// by name. Nil when its class is not loaded.
ZQ_Root *edit_commands_new_template_loader(KOT_Controls_Holder *holder) {
  ZQ_Class *cls = KOF_class_from_name("HK_Graph_Template_Loader");
  ZQ_Root *loader = cls ? cls->KOF_alloc() : nullptr;
  if (!loader) return nullptr;
  ZQ_Root *holder_object = holder;
  // Arguments travel as addresses of local variables, and the signature string gives the return
  // type first: here an object is returned and one object is taken.
  void *args[] = {&holder_object};
  ZQ_Root *made = nullptr;
  if (!loader->KOF_perform_selector_with_arguments(ZQ_SEL("HK_init_with_controls_holder:"), "@@", args, &made) ||
      !made) {
    // A failed initialiser leaves the bare allocation with this function, so it is released here.
    // On success the caller owns what is returned and releases it.
    loader->KOF_release();
    return nullptr;
  }
  return made;
}

// Takes the book's graphic of the name into the owner and appends it to the
// list; a name the book lacks adds nothing.
void edit_commands_take_header(ZQ_Root *loader, KOT_Graphic_Master *owner, const char *name, uint32_t length,
                               HK_Graphic_List *list) {
  // Tested before the loader is asked, because a graphic taken with no list to receive it would
  // leave its reference without an owner.
  if (!list) return;
  ZQ_Root *owner_object = owner;
  void *args[] = {&owner_object, &name, &length};
  ZQ_Root *taken = nullptr;
  if (!loader->KOF_perform_selector_with_arguments(ZQ_SEL("HK_take_template_graphic_for:named:length:"), "@@*I", args,
                                                   &taken) ||
      !taken)
    return;
  // The list takes the reference the taker hands over.
  list->HK_add_graphic(taken);
}

// A table grouped from the selection: its header cells come from the table
// parts book and its cells are arranged by the grid.
void edit_commands_prepare_table(KOT_Graphic_Master *group, KOT_Graphic_Master *layer, KOT_Controls_Holder *holder) {
  auto *draw = dynamic_cast<HK_Table_Group_Draw *>(group->draw_part);
  if (!draw) return;
  if (ZQ_Root *loader = edit_commands_new_template_loader(holder)) {
    const char *book = k_edit_commands_table_parts;
    // The size of the array counts the closing zero, so one is taken off: the book's name has 15
    // characters in an array of 16.
    uint32_t length = sizeof(k_edit_commands_table_parts) - 1;
    void *args[] = {&book, &length};
    loader->KOF_perform_selector_with_arguments(ZQ_SEL("HK_load_template_named:length:"), "v*I", args, nullptr);
    edit_commands_take_header(loader, layer, k_edit_commands_column_header,
                              sizeof(k_edit_commands_column_header) - 1, draw->get_HK_column_header_list());
    edit_commands_take_header(loader, layer, k_edit_commands_row_header, sizeof(k_edit_commands_row_header) - 1,
                              draw->get_HK_row_header_list());
    loader->KOF_release();
  }
  // Set whether or not a loader was found, so a table without header cells still gets its grid
  // arrangement.
  if (HK_Cell_Grid *grid = HK_layout_cells_of(group->source_part))
    grid->set_HK_layout_mode(k_edit_commands_table_layout_mode);
}

// The groupings whose parts hold header lists: the table group and the
// data table built on it.
bool edit_commands_is_table_class(ZQ_Class *cls) {
  // The data table is looked up by name and gives null when its class is not loaded. The null test
  // on cls comes first, so that null is not taken for a match.
  return cls && (cls->KOF_is_subclass_of_class(HK_Table_Group::KOF_class_record()) ||
                 cls == KOF_class_from_name("HK_Data_Table"));
}

}  // namespace

HK_Edit_Commands *HK_Edit_Commands::init_HK_with_graphic(ZQ_Root *layer) {
  if (!KOF_init()) return nullptr;
  HK_rebind_to_graphic(layer);
  return this;
}

// Stores copies of the layer's part pointers. A part replaced afterwards is not seen here until
// the next rebind. An object that is not a graphic clears all five pointers.
void HK_Edit_Commands::HK_rebind_to_graphic(ZQ_Root *layer) {
  graphic = dynamic_cast<KOT_Graphic_Master *>(layer);
  source_part = graphic ? graphic->source_part : nullptr;
  draw_part = graphic ? graphic->draw_part : nullptr;
  container_part = graphic ? graphic->container_part : nullptr;
  edit_part = graphic ? graphic->edit_part : nullptr;
}

// ---- Helpers ----

HK_Layer_Edit *HK_Edit_Commands::layer_edit() const { return dynamic_cast<HK_Layer_Edit *>(edit_part); }

// Null when a link is missing: no layer, no view, no page, or a document that is not a
// KOT_Controls_Holder. Callers take that as a reason to skip the step.
KOT_Controls_Holder *HK_Edit_Commands::document() const {
  KOT_Page_Layer *page = edit_commands_page_of(graphic);
  return page ? dynamic_cast<KOT_Controls_Holder *>(page->get_KOT_document()) : nullptr;
}

KOT_Graphic_Master *HK_Edit_Commands::child_at(uint32_t index) const {
  // Indexes count in the draw part's list, not in the source part's, so callers must number
  // children by what the layer draws.
  HK_Graphic_List *children = HK_graphic_list_of(draw_part);
  // Public operations: an index past the children names nothing.
  return children && index < children->get_HK_graphic_count() ? children->HK_graphic_at_index(index) : nullptr;
}

// Needs a bound layer whose edit part is an HK_Layer_Edit. The temporary title is released on
// return.
uint8_t HK_Edit_Commands::record(const char *title, uint32_t type) {
  ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init_from_utf8(title));
  return layer_edit()->HK_record_history_type(name.get(), type);
}

void HK_Edit_Commands::release_focus() {
  HK_Layer_Edit *edit = layer_edit();
  KOT_Graphic_Master *focused = edit->get_HK_focused_graphic();
  if (!focused) return;
  // Cleared before the graphic's editor is updated, so code reached from that update which asks
  // for the focus already finds none.
  edit->set_HK_focused_graphic(nullptr);
  if (focused->edit_part) {
    focused->edit_part->set_KOT_is_being_edited(0);
    focused->edit_part->KOT_update_editor();
  }
}

void HK_Edit_Commands::inspect() {
  if (KOT_Controls_Holder *holder = document()) holder->KOTN_inspect_selection();
}

void HK_Edit_Commands::redisplay() {
  if (KOT_Page_Layer *page = edit_commands_page_of(graphic)) page->KOT_display_all();
}

void HK_Edit_Commands::update_status() {
  KOT_Controls_Holder *holder = document();
  ZQ_Root *controls = nullptr;
  // The controls are asked for by name, as is their status method, so a document without controls
  // or controls without a status display are skipped.
  if (holder) KOT_send_for(holder, "get_KOTN_controls", '@', &controls);
  if (controls && controls->KOF_responds_to_selector(ZQ_SEL("KOTN_update_status")))
    controls->KOF_perform_selector_with_arguments(ZQ_SEL("KOTN_update_status"), "v", nullptr, nullptr);
}

void HK_Edit_Commands::end_change() { layer_edit()->HK_end_change(1); }

void HK_Edit_Commands::mark_changed() {
  if (KOT_Controls_Holder *holder = document()) holder->KOTN_mark_changed();
}

// The common ending of the select and deselect operations by index. It records no history and does
// not mark the document changed, since only the selection differs. The bounds are recomputed
// before the page is drawn again.
void HK_Edit_Commands::after_selection_change() {
  edit_commands_index_of(layer_edit())->HK_recompute_all_bounds();
  redisplay();
  update_status();
}

// ---- Operations ----

uint8_t HK_Edit_Commands::HK_delete_selection() {
  HK_Layer_Edit *edit = layer_edit();
  // An empty selection returns 0 before anything is touched, so the caller can tell that nothing
  // was deleted.
  if (!edit || edit->get_HK_graphic_list()->get_HK_graphic_count() == 0) return 0;
  // The focused graphic may be in the selection that is about to go, so its editing ends first and
  // no focus is left pointing at it.
  release_focus();
  edit->HK_deactivate_selection();
  inspect();
  redisplay();
  end_change();
  mark_changed();
  return 1;
}

void HK_Edit_Commands::HK_delete_graphic(ZQ_Root *child) {
  HK_Layer_Edit *edit = layer_edit();
  auto *g = dynamic_cast<KOT_Graphic_Master *>(child);
  if (!edit || !g) return;
  // Recorded while the graphic is still in the layer, so the entry describes the state before the
  // deletion.
  record("Delete Graphic", HK_LAYER_HISTORY_SORT);
  // Focus on another graphic is left alone; only the one being deleted has to give it up.
  if (edit->get_HK_focused_graphic() == g) release_focus();
  HK_Layer_Content_Index *index = edit_commands_index_of(edit);
  // The graphic is retired before the bounds are recomputed, so the new bounds no longer include
  // it.
  index->HK_retire_graphic(g);
  index->HK_recompute_all_bounds();
  redisplay();
  inspect();
  end_change();
  mark_changed();
}

void HK_Edit_Commands::HK_select_all() {
  HK_Layer_Edit *edit = layer_edit();
  if (!edit) return;
  // Editing of a single graphic ends before the whole layer becomes the selection.
  release_focus();
  edit->HK_select_all();
  inspect();
  redisplay();
}

void HK_Edit_Commands::HK_empty_part_lists() {
  HK_Layer_Edit *edit = layer_edit();
  if (!edit) return;
  // The pulse must not outlive the graphic it shows.
  edit->HK_stop_emphasis(nullptr);
  release_focus();
  edit_commands_index_of(edit)->HK_empty_part_lists();
}

// Shifts the reference rectangle of each selected graphic and sets it back as the frame, which
// keeps the size. An offset of 5, -2 takes a rectangle from 10, 10 to 30, 20 to one from 15, 8 to
// 35, 18.
void HK_Edit_Commands::HK_move_selection_by(KOT_Point offset) {
  HK_Layer_Edit *edit = layer_edit();
  HK_Graphic_List *list = edit ? edit->get_HK_graphic_list() : nullptr;
  if (!list || list->get_HK_graphic_count() == 0) return;
  // The union rectangle is refreshed and saved before anything moves. It is later handed to the
  // page as pending, so the area the selection leaves is drawn again as well.
  list->HK_recompute_bounds();
  const KOT_Rectangle old_rect = list->get_HK_union_indicator_rect();
  for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *g = list->HK_graphic_at_index(i);
    // A graphic without a source or bounds part has no frame to shift, so it stays where it is
    // while the others move.
    if (!g || !g->source_part || !g->bounds_part) continue;
    if (g->edit_part) g->edit_part->HK_begin_change();
    KOT_Rectangle r = g->bounds_part->bounds.reference;
    r.minimum.x += offset.x;
    r.minimum.y += offset.y;
    r.maximum.x += offset.x;
    r.maximum.y += offset.y;
    g->source_part->HK_set_frame(r);
    // The draw part pulls only after the new frame is set; pulled earlier, it would still show the
    // old position.
    if (g->draw_part) g->draw_part->HK_pull_source_data();
    if (g->edit_part) g->edit_part->HK_end_change(1);
  }
  edit_commands_index_of(edit)->HK_recompute_all_bounds();
  list->HK_recompute_bounds();
  KOT_Page_Layer *page = edit_commands_page_of(graphic);
  HK_page_set_pending_display_rect(page, old_rect);
  if (page) page->KOT_display_all();
  end_change();
  mark_changed();
  // A move alters values and not what is selected, so the inspector found for this layer only has
  // its controls updated.
  KOT_Controls_Holder *holder = document();
  ZQ_Root *inspector = holder ? holder->KOTN_inspector_controller(graphic) : nullptr;
  if (inspector && inspector->KOF_responds_to_selector(ZQ_SEL("KOT_update_controls")))
    inspector->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_update_controls"), "v", nullptr, nullptr);
}

// Applies one change to each selected graphic and records it at two levels: an entry named by step
// for each graphic, then one named by title for the layer. The change is a plain function pointer
// and cannot capture anything, so a value it needs, such as the font, comes through argument.
void HK_Edit_Commands::change_selection(const char *step, uint32_t kind, const char *title,
                                        void (*change)(HK_Graphic_Edit *edit, ZQ_Root *argument), ZQ_Root *argument) {
  HK_Layer_Edit *edit = layer_edit();
  if (!edit) return;
  edit->HK_ensure_edit_helpers();
  HK_Last_State_Interface *snapshot = edit->get_HK_last_state();
  // Emptied first, so the snapshot holds only graphics touched by this change and none from an
  // earlier one.
  snapshot->HK_reset_snapshot();
  HK_Graphic_List *list = edit->get_HK_graphic_list();
  ZQ_Ref<KOF_Widestring> history_title((new KOF_Widestring)->KOF_init_from_utf8(step));
  for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *g = list->HK_graphic_at_index(i);
    auto *g_edit = g ? dynamic_cast<HK_Graphic_Edit *>(g->edit_part) : nullptr;
    if (!g_edit) continue;
    // History is taken before the change is applied, so it holds the earlier state. A graphic
    // enters the snapshot only when its recording reports success, but it is changed either way.
    if (g_edit->HK_record_history_type(history_title.get(), kind)) snapshot->HK_register_graphic(g);
    change(g_edit, argument);
  }
  // The layer's entry comes after the loop, when the snapshot already names the graphics involved.
  record(title, HK_LAYER_HISTORY_ELEMENT);
  edit_commands_index_of(edit)->HK_recompute_all_bounds();
  redisplay();
  inspect();
  end_change();
  mark_changed();
}

void HK_Edit_Commands::HK_size_selection_to_fit() {
  change_selection("Size To Fit", HK_HISTORY_SOURCE_PART, "Selection Size To Fit",
                   [](HK_Graphic_Edit *g_edit, ZQ_Root *) { g_edit->HK_size_to_fit(); }, nullptr);
}

// Makes a new group of the given class, moves the selection into it and gives it the focus.
// Nothing happens for an empty selection.
void HK_Edit_Commands::HK_group_with(ZQ_Class *master_class) {
  HK_Layer_Edit *edit = layer_edit();
  HK_Graphic_List *list = edit ? edit->get_HK_graphic_list() : nullptr;
  if (!list || list->get_HK_graphic_count() == 0 || !graphic) return;
  // Looked up before history is recorded, so an unavailable grouping class leaves the layer
  // unaltered and only writes a report.
  HK_Class_Information *information = master_class ? HK_class_information_of(master_class) : nullptr;
  if (!information) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("HK_group_with:"), this, KOF_note("The grouping class is not loaded; nothing was grouped."));
    return;
  }
  record("Group", HK_LAYER_HISTORY_SORT);
  release_focus();
  KOT_Graphic_Master *group = information->HK_new_graphic_with_parent(graphic);
  if (!group) return;
  // A new group without a widget takes the layer's, because pages are found through the widget.
  if (!group->widget) group->widget = graphic->widget;
  note_cached(group);
  // The passes are marked present and also stale, since the group's children have not arrived yet.
  if (auto *passes = dynamic_cast<HK_Layer_Draw_Interface *>(group->draw_part)) {
    passes->set_HK_has_vertex_index_passes(1);
    passes->set_HK_vertex_index_passes_stale(1);
  }
  // Creates the edit part when the group has none, so it must run before the states below are set.
  // The null test covers a class that offers no edit part.
  make_editable(group);
  if (KOT_Graphic_Edit *e = group->edit_part) {
    e->set_KOT_is_inspectable(1);
    e->set_KOT_is_being_edited(1);
    e->set_KOT_is_selected(1);
    e->set_KOT_does_show_selection(1);
    e->set_KOT_is_locked(0);
    e->set_KOT_size_state(2);
  }
  // The children go into the source part's list, which is where HK_ungroup_selection looks for
  // them when it takes such a group apart.
  HK_Graphic_List *children = HK_graphic_list_of(group->source_part);
  // The content index takes the new group's reference.
  edit_commands_index_of(edit)->HK_copy_selection_into_group(children ? children->get_HK_graphic_array() : nullptr,
                                                             group);
  // Header cells are fetched once the selection is inside the group, and before the geometry is
  // updated, so that the update covers them too.
  if (edit_commands_is_table_class(master_class)) edit_commands_prepare_table(group, graphic, document());
  // The source part settles its geometry first and the draw part then pulls from it; the other way
  // round, the draw part would hold the geometry from before the update.
  if (group->source_part) group->source_part->HK_update_geometry();
  if (group->draw_part) group->draw_part->HK_pull_source_data();
  edit->set_HK_focused_graphic(group);
  HK_page_display_graphic_frame(edit_commands_page_of(graphic), group);
  inspect();
  end_change();
  mark_changed();
}

uint8_t HK_Edit_Commands::HK_ungroup_selection() {
  HK_Layer_Edit *edit = layer_edit();
  HK_Graphic_List *list = edit ? edit->get_HK_graphic_list() : nullptr;
  if (!list || list->get_HK_graphic_count() == 0) return 0;
  // This pass only counts, so a selection without groups returns 0 with no history recorded. A
  // group of three children, a layer of two and a plain graphic give 2 groups and 5 children.
  uint32_t groups = 0, children = 0;
  for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i) {
    auto *g = dynamic_cast<HK_Graphic_Master *>(list->HK_graphic_at_index(i));
    const uint32_t kind = g ? g->get_HK_container_kind() : HK_CONTAINER_PLAIN;
    HK_Graphic_List *held = nullptr;
    // Groups and the table to arranged kinds keep their children in the source part, a layer in
    // its draw part. The range test relies on those kinds having consecutive values, so a kind
    // inserted between them would be ungrouped too.
    if (kind == HK_CONTAINER_GROUP || (kind >= HK_CONTAINER_TABLE_GROUP && kind <= HK_CONTAINER_ARRANGED_GROUP))
      held = HK_graphic_list_of(g->source_part);
    else if (kind == HK_CONTAINER_LAYER)
      held = HK_graphic_list_of(g->draw_part);
    else
      continue;
    ++groups;
    // A group without a list still counts as a group and adds no children.
    children += held ? held->get_HK_graphic_count() : 0;
  }
  if (groups == 0) return 0;
  record("Ungroup", HK_LAYER_HISTORY_SORT);
  release_focus();
  // Both totals are passed on, so they have to be taken before the first group is dissolved.
  edit_commands_index_of(edit)->HK_ungroup_selected_groups_children(groups, children);
  redisplay();
  inspect();
  end_change();
  mark_changed();
  return 1;
}

// The parameter hides the member of the same name: in this method graphic is the group to take
// apart, not the layer.
uint8_t HK_Edit_Commands::HK_ungroup_graphic(ZQ_Root *graphic) {
  HK_Layer_Edit *edit = layer_edit();
  auto *g = dynamic_cast<HK_Graphic_Master *>(graphic);
  // The comparison relies on the order of the container kinds: those up to and including
  // HK_CONTAINER_GRAPH are refused with 0, as is an object that is not an HK_Graphic_Master.
  if (!edit || !g || g->get_HK_container_kind() <= HK_CONTAINER_GRAPH) return 0;
  record("Ungroup", HK_LAYER_HISTORY_SORT);
  if (edit->get_HK_focused_graphic() == g) release_focus();
  edit_commands_index_of(edit)->HK_ungroup_group(g);
  redisplay();
  inspect();
  end_change();
  mark_changed();
  return 1;
}

void HK_Edit_Commands::HK_record_legend_graphic(ZQ_Root *legend) {
  record("Legend", HK_LAYER_HISTORY_SORT);
  auto *maker = dynamic_cast<KOT_Arranger *>(legend);
  // The argument is the legend's arranger, and the graphic to display is the arranger's master.
  KOT_Graphic_Master *group = maker ? maker->get_KOT_master() : nullptr;
  if (!group) return;
  note_cached(group);
  redisplay();
  inspect();
  mark_changed();
}

void HK_Edit_Commands::HK_set_selection_font(ZQ_Root *font) {
  change_selection("Font", HK_HISTORY_GRAPHIC, "Selection Font",
                   [](HK_Graphic_Edit *g_edit, ZQ_Root *chosen) { g_edit->HK_set_label_font(chosen); }, font);
}

// Either starts editing the focused graphic or explains why that is impossible. Without a focused
// graphic that has an edit part it does nothing, and the event stays unhandled.
void HK_Edit_Commands::HK_edit_selection(ZQ_Root *event) {
  HK_Layer_Edit *edit = layer_edit();
  KOT_Graphic_Master *focused = edit ? edit->get_HK_focused_graphic() : nullptr;
  if (!focused || !focused->edit_part) return;
  auto *record_in = dynamic_cast<KOT_Event_Record *>(event);
  ZQ_Ref<KOF_Widestring> reason((new KOF_Widestring)->KOF_init());
  // Despite the method's name, a nonzero answer leads to editing. Zero leads to the alert, which
  // shows the text placed in reason.
  if (focused->edit_part->KOT_describe_missing_edit_capability_event(reason.get(), event)) {
    if (record_in) record_in->is_handled = HK_EVENT_HANDLED;
    const uint8_t was_tracking = focused->edit_part->get_KOT_is_tracking();
    // Editing starts through a copy of the event turned into a left mouse-down, so the caller's
    // record is only marked handled. The click count is 2 when the graphic was already tracking
    // and 1 otherwise.
    ZQ_Ref<KOT_Event_Record> press((new KOT_Event_Record)->KOF_init());
    if (record_in) press->KOT_copy_from(record_in);
    press->type = KOT_EVENT_LEFT_MOUSE_DOWN;
    press->click_count = was_tracking ? 2 : 1;
    // Set before the press is sent, because the layer must already be in this mode when it
    // receives the press.
    edit->set_HK_interaction_mode(HK_INTERACTION_ENTER_GRAPHIC_EDIT);
    edit->KOT_window_mouse_down_using_record(press.get());
    HK_refresh_tool_panels(was_tracking ? 0 : 1);
    return;
  }
  uint8_t cautions = 1;
  KOT_Controls_Holder *holder = document();
  // Notices are on unless the document answers 0. In that case no alert appears and the event is
  // not marked handled.
  if (uint32_t notice = 1; KOT_send_for(holder, "get_KOTN_caution_notice", 'I', &notice)) cautions = notice != 0;
  if (!cautions) return;
  if (record_in) record_in->is_handled = HK_EVENT_HANDLED;
  KOT_Page_Layer *page = edit_commands_page_of(graphic);
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager_if_any() : nullptr;
  auto *alert = manager ? dynamic_cast<KOT_Alert_Selector *>(manager->KOT_selector_of_class_variant(
                              KOT_Alert_Selector::get_KOT_implementation_class(), 1))
                        : nullptr;
  if (!alert) return;
  alert->KOT_prepare_alert_with_target_action(this, ZQ_SEL("HK_alert_did_end:"));
  // The alert owns its strings, so the old ones are released before new references are stored.
  // Taking the reason out of its ref hands that reference over; leaving it there would release the
  // string on return while the alert still used it.
  ZQ_RELEASE(alert->title_string);
  ZQ_RELEASE(alert->message_string);
  ZQ_RELEASE(alert->first_button_title);
  alert->title_string = (new KOF_Widestring)->KOF_init_from_utf8("Can Not Edit");
  alert->message_string = reason.take();
  alert->first_button_title = (new KOF_Widestring)->KOF_init_from_utf8("OK");
  alert->KOT_present_at_graphic_in_view(focused, page ? page->get_KOT_host_view() : nullptr);
}

// The alert is given a target and a selector when it is prepared, but nothing has to follow its
// closing.
void HK_Edit_Commands::HK_alert_did_end(ZQ_Root *) {}

// Sends the layer a made-up double click at the mouse's current position, so the command takes the
// same path as a real one.
void HK_Edit_Commands::HK_focus_or_defocus() {
  HK_Layer_Edit *edit = layer_edit();
  if (!edit) return;
  KOT_Graphic_Master *focused = edit->get_HK_focused_graphic();
  const bool takes_presses =
      focused && focused->edit_part &&
      focused->edit_part->KOF_responds_to_selector(ZQ_SEL("KOT_window_mouse_down_using_record:"));
  // Goes ahead when the focused graphic can receive a mouse-down, or when nothing is focused and
  // the layer has a focus graph. A focused graphic that takes no presses ends it.
  if (!(takes_presses || (!focused && edit->get_HK_focus_graph()))) return;
  KOT_Page_Layer *page = edit_commands_page_of(graphic);
  ZQ_Ref<KOT_Event_Record> click((new KOT_Event_Record)->KOF_init());
  // The order matters: the view is set first, the facility then fills in the mouse location for
  // that view's window, and the host view converts it last.
  click->view = page ? page->get_KOT_host_view() : nullptr;
  KOT_Controls_Holder *holder = document();
  if (KOT_User_Facility *facility = holder ? holder->get_KOT_user_facility() : nullptr)
    facility->KOT_mouse_location_in_window_of(click.get());
  if (auto *host = dynamic_cast<KOT_Widget_Host_View *>(click->view)) host->KOT_convert_event_location(click.get());
  click->type = KOT_EVENT_LEFT_MOUSE_DOWN;
  click->click_count = 2;
  edit->KOT_window_mouse_down_using_record(click.get());
}

// The panels are reached by name through the document, so a missing panel or method is skipped. An
// entering value of 1 gives the navigator mode 3, and 0 gives mode 4.
void HK_Edit_Commands::HK_refresh_tool_panels(uint8_t entering) {
  KOT_Controls_Holder *holder = document();
  ZQ_Root *selector = nullptr, *navigator = nullptr;
  KOT_send_for(holder, "get_HK_graphic_selector", '@', &selector);
  if (selector && selector->KOF_responds_to_selector(ZQ_SEL("HK_clear_bounds")))
    selector->KOF_perform_selector_with_arguments(ZQ_SEL("HK_clear_bounds"), "v", nullptr, nullptr);
  KOT_send_for(holder, "get_HK_graphic_navigator", '@', &navigator);
  uint8_t shown = 0;
  // A navigator that is missing, gives no answer or is not shown is left as it is; the selector's
  // bounds have been cleared by then.
  if (!navigator || !KOT_send_for(navigator, "get_KOT_is_shown", 'C', &shown) || !shown) return;
  if (navigator->KOF_responds_to_selector(ZQ_SEL("set_HK_navigator_mode:"))) {
    uint32_t mode = entering ? 3 : 4;
    void *args[] = {&mode};
    navigator->KOF_perform_selector_with_arguments(ZQ_SEL("set_HK_navigator_mode:"), "vI", args, nullptr);
  }
  if (navigator->KOF_responds_to_selector(ZQ_SEL("HK_clear_bounds")))
    navigator->KOF_perform_selector_with_arguments(ZQ_SEL("HK_clear_bounds"), "v", nullptr, nullptr);
}

// Tested in order of precedence: graphic editing or the palette mode wins over a qualifier. The
// qualified mode needs both a qualifier on the layer and a page that uses them; one alone gives
// the plain mode.
uint32_t HK_Edit_Commands::get_HK_command_mode() {
  HK_Layer_Edit *edit = layer_edit();
  if (!edit) return HK_COMMAND_MODE_PLAIN;
  if (edit->get_HK_tracking_state() == HK_TRACKING_GRAPHIC_EDITING ||
      edit->get_HK_interaction_mode() == HK_INTERACTION_PALETTE)
    return HK_COMMAND_MODE_GRAPHIC_EDIT;
  if (!edit->get_HK_event_qualifier()) return HK_COMMAND_MODE_PLAIN;
  KOT_Page_Layer *page = edit_commands_page_of(graphic);
  return page && page->get_KOT_does_use_event_qualifiers() ? HK_COMMAND_MODE_QUALIFIED : HK_COMMAND_MODE_PLAIN;
}

// Moves the focus to the child, or clears it when the argument is null or not a graphic. History
// is not recorded, because only the focus and selection change.
void HK_Edit_Commands::HK_make_focused_graphic(ZQ_Root *child) {
  HK_Layer_Edit *edit = layer_edit();
  if (!edit) return;
  KOT_Graphic_Master *focused = edit->get_HK_focused_graphic();
  // The former focus loses its editing flag but keeps its selected flag, so it can remain part of
  // the selection.
  if (focused && focused->edit_part) focused->edit_part->set_KOT_is_being_edited(0);
  if (auto *g = dynamic_cast<KOT_Graphic_Master *>(child)) {
    if (!g->edit_part) return;
    // When the child already had the focus, its flag was cleared just above, so it passes this
    // test and is focused again.
    if (g->edit_part->get_KOT_is_being_edited()) return;
    g->edit_part->set_KOT_is_being_edited(1);
    g->edit_part->set_KOT_is_selected(1);
    edit->set_HK_focused_graphic(g);
  } else {
    edit->set_HK_focused_graphic(nullptr);
    // With no focus and nothing selected, the whole layer becomes the selection.
    if (edit->get_HK_graphic_list()->get_HK_graphic_count() == 0) HK_select_all();
  }
  HK_Layer_Content_Index *index = edit_commands_index_of(edit);
  // The graphic was flagged as selected without being added to the selection list, so the part
  // lists are rebuilt after the flags are set, and the bounds after the lists.
  index->HK_rebuild_part_lists();
  index->HK_recompute_all_bounds();
  redisplay();
  inspect();
  update_status();
}

void HK_Edit_Commands::HK_focus_child_at_index(uint32_t index) {
  if (KOT_Graphic_Master *g = child_at(index)) HK_make_focused_graphic(g);
}

void HK_Edit_Commands::HK_select_child_at_index(uint32_t index) {
  KOT_Graphic_Master *g = child_at(index);
  // The selected flag and the selection list must agree. Leaving early for a graphic already
  // selected keeps it from being added to the list twice.
  if (!g || !g->edit_part || g->edit_part->get_KOT_is_selected()) return;
  g->edit_part->set_KOT_is_selected(1);
  layer_edit()->get_HK_graphic_list()->HK_add_graphic(g);
  after_selection_change();
}

void HK_Edit_Commands::HK_deselect_child_at_index(uint32_t index) {
  KOT_Graphic_Master *g = child_at(index);
  // The reverse of selecting: only a graphic flagged as selected is taken out of the list, and its
  // flag is cleared with it.
  if (!g || !g->edit_part || !g->edit_part->get_KOT_is_selected()) return;
  layer_edit()->get_HK_graphic_list()->HK_remove_graphic(g);
  g->edit_part->set_KOT_is_selected(0);
  after_selection_change();
}

void HK_Edit_Commands::HK_select_only_child_at_index(uint32_t index) {
  KOT_Graphic_Master *g = child_at(index);
  if (!g || !g->edit_part) return;
  // Everything is deselected before the one graphic is added, so it ends up alone in the list. An
  // already selected graphic is not skipped here, since others may be selected beside it.
  layer_edit()->HK_deselect_all();
  g->edit_part->set_KOT_is_selected(1);
  layer_edit()->get_HK_graphic_list()->HK_add_graphic(g);
  after_selection_change();
}

// ---- Pasteboard ----

namespace {

// How a drop inserts: the graphics as they are, or a single wrapper's
// children with none, all or the first selected.
enum Edit_Commands_Insertion : uint32_t {
  EDIT_COMMANDS_INSERT_UNSELECTED = 0,
  EDIT_COMMANDS_INSERT_FIRST_FOCUSED = 1,
  EDIT_COMMANDS_INSERT_AS_THEY_ARE = 2,
  EDIT_COMMANDS_INSERT_ALL_SELECTED = 3,
};

// The types starting at 101 and at 201 map alike: 102 and 202 both unwrap with all children
// selected. Others, such as 1, 2 or 0, insert the graphics as they are.
uint32_t edit_commands_insertion_of_drag_type(uint32_t drag_type) {
  switch (drag_type) {
    case 101:
    case 201: return EDIT_COMMANDS_INSERT_UNSELECTED;
    case 102:
    case 202: return EDIT_COMMANDS_INSERT_ALL_SELECTED;
    case 103:
    case 203: return EDIT_COMMANDS_INSERT_FIRST_FOCUSED;
    default: return EDIT_COMMANDS_INSERT_AS_THEY_ARE;
  }
}

}  // namespace

// Gives a graphic the edit part its class names. A graphic that has one keeps it, so repeated
// calls do no harm. A class without an edit class leaves the graphic without one, which is why
// callers test edit_part afterwards.
void HK_Edit_Commands::make_editable(KOT_Graphic_Master *g) {
  if (!g || g->edit_part) return;
  HK_Class_Information *information = HK_class_information_of(g->get_KOF_class());
  ZQ_Class *edit_class = information ? information->get_HK_edit_class() : nullptr;
  ZQ_Root *made = edit_class ? edit_class->KOF_alloc() : nullptr;
  auto *edit = dynamic_cast<KOT_Graphic_Edit *>(made);
  if (edit && edit->KOT_init_with_master(g)) {
    edit->is_owned = 1;
    g->set_KOT_edit_part(edit);
  } else if (made) {
    made->KOF_release();
  }
}

void HK_Edit_Commands::note_cached(KOT_Graphic_Master *g) {
  KOT_Page_Layer *page = edit_commands_page_of(graphic);
  // Only a page that caches everything needs this: a graphic new to the layer starts with its
  // image marked stale, so an earlier picture is not taken as current.
  if (page && g && g->bounds_part && page->get_KOT_page_cache_mode() == KOT_PAGE_CACHE_ALL)
    g->bounds_part->set_KOT_image_cache_state(KOT_IMAGE_CACHE_STALE);
}

void HK_Edit_Commands::copy_to(ZQ_Root *copy_service, uint32_t anchor) {
  HK_Layer_Edit *edit = layer_edit();
  auto *service = dynamic_cast<KOT_Copy_Service *>(copy_service);
  edit->set_HK_paste_anchor_index(anchor);
  edit->HK_write_selection_to(service);
  // Read after the selection is written, so it is the count this write left behind and not that of
  // earlier contents. A null service gives 0.
  edit->set_HK_paste_change_count(service ? static_cast<uint32_t>(service->get_KOT_change_count()) : 0);
  edit->set_HK_paste_repeat_count(0);
}

void HK_Edit_Commands::HK_copy_selection_with(ZQ_Root *copy_service) {
  HK_Layer_Edit *edit = layer_edit();
  if (!edit || edit->get_HK_graphic_list()->get_HK_graphic_count() == 0) return;
  // The anchor is the number of graphics copied, so three selected graphics give 3; a cut passes 0
  // instead.
  copy_to(copy_service, edit->get_HK_graphic_list()->get_HK_graphic_count());
}

void HK_Edit_Commands::HK_cut_selection_to(ZQ_Root *copy_service) {
  HK_Layer_Edit *edit = layer_edit();
  if (!edit || edit->get_HK_graphic_list()->get_HK_graphic_count() == 0) return;
  // Written before the selection is deactivated, as afterwards there would be nothing left to
  // copy.
  copy_to(copy_service, 0);
  release_focus();
  edit->HK_deactivate_selection();
  inspect();
  redisplay();
  end_change();
  mark_changed();
}

void HK_Edit_Commands::HK_paste_from_pasteboard(ZQ_Root *copy_service) {
  if (HK_Layer_Edit *edit = layer_edit()) edit->HK_paste_from_pasteboard(copy_service);
}

// Serves both paste and drop: reads the graphics, unwraps a lone wrapper where the drag type asks
// for it, and moves the whole set so that its top-left minimum lands on the point. An empty or
// unreadable pasteboard changes nothing.
void HK_Edit_Commands::HK_insert_graphics_at_point(ZQ_Root *copy_service, KOT_Point point) {
  HK_Layer_Edit *edit = layer_edit();
  if (!edit || !graphic) return;
  edit->HK_ensure_edit_helpers();
  ZQ_Ref<HK_Graphic_List> list(edit->HK_read_graphics_from(copy_service));
  if (!list || list->get_HK_graphic_count() == 0) return;
  // A drop is recognised by the identity of the service object, not by what it contains.
  const bool drop = copy_service == edit->get_HK_drop_copy_service();
  uint32_t insertion = EDIT_COMMANDS_INSERT_AS_THEY_ARE;
  // Only a list of exactly one graphic can be a wrapper. Its drag type is read for drops alone, so
  // pasting the same graphic keeps it whole.
  KOT_Graphic_Master *wrapper = list->get_HK_graphic_count() == 1 ? list->HK_graphic_at_index(0) : nullptr;
  if (drop && wrapper && wrapper->edit_part)
    insertion = edit_commands_insertion_of_drag_type(wrapper->edit_part->get_KOT_drag_type());
  auto *holder = wrapper ? dynamic_cast<HK_Graphic_List_Holder_Interface *>(wrapper->source_part) : nullptr;
  HK_Graphic_List *children = holder ? holder->get_HK_graphic_list() : nullptr;
  if (insertion != EDIT_COMMANDS_INSERT_AS_THEY_ARE && (!children || children->get_HK_graphic_count() == 0))
    insertion = EDIT_COMMANDS_INSERT_AS_THEY_ARE;  // nothing to unwrap
  if (insertion != EDIT_COMMANDS_INSERT_AS_THEY_ARE) {
    // Read from the wrapper's draw part now, because the wrapper is released a few steps further
    // down.
    uint8_t passes = 0;
    KOT_send_for(wrapper->draw_part, "get_HK_has_vertex_index_passes", 'C', &passes);
    holder->set_HK_graphic_list(nullptr);  // the children are the drop's now
    // The holder has let go of its list by now; released earlier, the wrapper would still have
    // held the children. After this call wrapper and holder must not be used, and the list ref
    // takes over the children.
    list->HK_release_all_graphics();
    list.reset(children);
    // Their wrapper is gone: they belong to this layer.
    children->HK_move_all_to_owner(graphic);
    for (uint32_t i = 0; i < children->get_HK_graphic_count(); ++i)
      children->HK_graphic_at_index(i)->set_KOT_owning_graph(nullptr);
    // What the wrapper knew about its children's index passes moves to this layer, marked stale
    // because the layer now holds a different set of graphics.
    if (passes) {
      auto *view = dynamic_cast<KOT_View_Master *>(graphic->widget);
      if (KOT_Display_Layer *display = view ? view->get_KOT_display_layer() : nullptr) display->set_KOT_shows_network(1);
      if (auto *layer_draw = dynamic_cast<HK_Layer_Draw_Interface *>(draw_part)) {
        layer_draw->set_HK_has_vertex_index_passes(1);
        layer_draw->set_HK_vertex_index_passes_stale(1);
      }
    }
  }
  // Source data is pulled before the bounds are computed, since the offset below depends on an
  // up-to-date union rectangle.
  list->HK_pull_all_source_data();
  list->HK_recompute_bounds();
  const KOT_Rectangle box = list->get_HK_union_graphic_rect();
  // One offset serves the whole set, so the graphics keep their distances. A union minimum of 40,
  // 60 and a point at 100, 80 move each of them by 60, 20.
  const KOT_Point offset{point.x - box.minimum.x, point.y - box.minimum.y};
  record(drop ? "Drop" : "Paste", HK_LAYER_HISTORY_SORT);
  ZQ_Ref<HK_Frame_Geometry_Adapter> adapter((new HK_Frame_Geometry_Adapter)->KOF_init());
  adapter->set_HK_adapter_pulls_draw_data(1);
  // The old focus and selection go before the loop sets the flags of the new graphics, which would
  // otherwise join what was selected earlier.
  release_focus();
  edit->HK_deselect_all();
  auto *view = dynamic_cast<KOT_View_Master *>(graphic->widget);
  ZQ_Root *root = view ? view->get_KOT_root_layer() : nullptr;
  // A drop into a layer other than the view's root leaves the graphics unselected, whatever the
  // drag type asked for. This comes after the unwrapping, so children already taken out of their
  // wrapper stay out.
  if (drop && root && root != graphic) insertion = EDIT_COMMANDS_INSERT_UNSELECTED;
  const uint32_t count = list->get_HK_graphic_count();
  // Starting flags for the loop. Inserted as they are, three graphics are all selected and none is
  // being edited yet, while a single one is both. With the first focused, both flags start at 1.
  uint8_t selected = insertion != EDIT_COMMANDS_INSERT_UNSELECTED;
  uint8_t being_edited = insertion == EDIT_COMMANDS_INSERT_FIRST_FOCUSED ||
                         (insertion == EDIT_COMMANDS_INSERT_AS_THEY_ARE && count == 1);
  HK_Layer_Content_Index *index = edit_commands_index_of(edit);
  for (uint32_t i = 0; i < count; ++i) {
    KOT_Graphic_Master *g = list->HK_graphic_at_index(i);
    make_editable(g);
    if (KOT_Graphic_Edit *e = g->edit_part) {
      e->set_KOT_size_state(2);
      e->set_KOT_is_inspectable(1);
      e->set_KOT_is_being_edited(being_edited);
      e->set_KOT_is_selected(selected);
      e->set_KOT_does_show_selection(1);
    }
    note_cached(g);
    index->HK_register_graphic(g);  // takes the list's reference
    adapter->HK_bind_to_graphic(g);
    adapter->HK_adapter_translate_by(offset);
    // Only the first graphic keeps the flags: both fall to 0 here for the rest of the list.
    if (insertion == EDIT_COMMANDS_INSERT_FIRST_FOCUSED) selected = being_edited = 0;
  }
  adapter->HK_bind_to_graphic(nullptr);
  // The last graphic takes the focus, which covers the case of several, where the loop marked none
  // as being edited. The list is known not to be empty. The unselected and all-selected insertions
  // set no focus, so the layer keeps none.
  if (insertion == EDIT_COMMANDS_INSERT_AS_THEY_ARE) {
    KOT_Graphic_Master *last = list->get_HK_last_graphic();
    if (last->edit_part) {
      last->edit_part->set_KOT_is_being_edited(1);
      last->edit_part->set_KOT_is_selected(1);
    }
    edit->set_HK_focused_graphic(last);
  } else if (insertion == EDIT_COMMANDS_INSERT_FIRST_FOCUSED) {
    edit->set_HK_focused_graphic(list->HK_graphic_at_index(0));
  }
  index->HK_recompute_all_bounds();
  inspect();
  end_change();
  mark_changed();
  redisplay();
}

// Decodes for this layer and its document. An empty definition gives null after a console message,
// and the caller owns the list it gets.
HK_Graphic_List *HK_Edit_Commands::HK_graphics_from_definition(KOF_String *definition) {
  if (!definition || definition->length == 0) {
    KOF_console_printf("Cannot provide data from definition string.\n");
    return nullptr;
  }
  return HK_decode_outside_graphics(definition, document(), graphic, nullptr);
}

// Adds the definition's graphics at the positions they were stored with; there is no offset here
// as there is for a drop.
void HK_Edit_Commands::HK_insert_definition(KOF_String *definition) {
  HK_Layer_Edit *edit = layer_edit();
  if (!edit) return;
  ZQ_Ref<HK_Graphic_List> list(HK_graphics_from_definition(definition));
  // A definition that cannot be read ends here, before the present focus and selection are
  // disturbed.
  if (!list) return;
  release_focus();
  edit->HK_deselect_all();
  HK_Layer_Content_Index *index = edit_commands_index_of(edit);
  for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *g = list->HK_graphic_at_index(i);
    make_editable(g);
    if (KOT_Graphic_Edit *e = g->edit_part) {
      e->set_KOT_size_state(2);
      e->set_KOT_is_inspectable(1);
      e->set_KOT_is_selected(1);
      e->set_KOT_does_show_selection(1);
    }
    note_cached(g);
    // Nothing moves these graphics afterwards, so each draw part pulls its source data here, ahead
    // of the recomputing of bounds after the loop.
    if (g->draw_part) g->draw_part->HK_pull_source_data();
    index->HK_register_graphic(g);  // takes the list's reference
  }
  // The loop selects each graphic without marking it as edited; the last one alone becomes the
  // focus and gets that flag.
  KOT_Graphic_Master *last = list->get_HK_last_graphic();
  edit->set_HK_focused_graphic(last);
  if (last && last->edit_part) last->edit_part->set_KOT_is_being_edited(1);
  index->HK_recompute_all_bounds();
  inspect();
  end_change();
  mark_changed();
  redisplay();
}

extern "C" void HK_edit_commands_class_setup(int32_t) {}

ZQ_DEFINE_CLASS(HK_Edit_Commands, ZQ_Root, {}, {})
