/*
 * Menu and key actions on the canvas become calls by selector name on the layer commands, reached
 * from the view master through the page layer, its root layer and that layer's edit part. Menu
 * validation looks the item's action up in a sorted table and asks the paired operation of that
 * same commands object. The commands are looked up afresh for each action, while the undo manager
 * is made once and kept. Context menu keys take another way: they are packed into event records
 * and handed to the view's own key handling. The control view shares none of this and only sets up
 * its view master.
 */
#include "engine/documents/hk_canvas_view.h"

#include "engine/canvas/hk_layer_commands.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/canvas/hk_undo_manager.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/kit/kot_layout_reader.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <algorithm>
#include <array>

namespace {

// The validated actions and the layer commands' operations that validate
// them, in the table's order (nil: never enabled).
struct Canvas_Action_Name {
  // The selector name a menu item carries, with its colon, since the lookup compares whole
  // selectors.
  const char *action;
  const char *validator;
};
// The order must match HKFN_Canvas_Action, because an index here is used as a value of that enum:
// "HKBN_clear:" stands at index 4 and HKFN_CANVAS_CLEAR is 4. One entry too many fails to compile,
// but one too few leaves a null name at the end that would go to KOF_selector_from_name.
constexpr std::array<Canvas_Action_Name, HKFN_CANVAS_ACTION_COUNT> k_canvas_actions = {{
    {"cut:", "HK_can_cut"},
    {"copy:", "HK_can_copy_selection"},
    {"paste:", "HK_can_paste"},
    {"delete:", "HK_can_delete"},
    {"HKBN_clear:", nullptr},
    {"selectAll:", "HK_can_select_all"},
    {"HKBN_order_front:", "HK_can_order_front"},
    {"HKBN_order_back:", "HK_can_order_back"},
    {"HKBN_order_forward:", "HK_can_order_forward"},
    {"HKBN_order_backward:", "HK_can_order_backward"},
    {"group:", "HK_can_group"},
    {"ungroup:", "HK_can_ungroup"},
    {"HKBN_align_left_edges:", "HK_can_align_left_edges"},
    {"HKBN_align_right_edges:", "HK_can_align_right_edges"},
    {"HKBN_align_top_edges:", "HK_can_align_top_edges"},
    {"HKBN_align_bottom_edges:", "HK_can_align_bottom_edges"},
    {"HKBN_align_vertical_centers:", "HK_can_align_vertical_centers"},
    {"HKBN_align_horizontal_centers:", "HK_can_align_horizontal_centers"},
    {"HKBN_size_to_fit:", "HK_can_size_to_fit"},
    {"print:", "HK_can_print"},
}};

// The action table: the selectors sorted by identity with their positions,
// for a binary search; built once by the class set-up.
struct Canvas_Action_Table {
  // Parallel to positions: positions[k] is the enum position of sorted[k]. The validators are
  // indexed by enum position instead, so an index into sorted must go through positions before it
  // is used there.
  std::array<ZQ_Selector, HKFN_CANVAS_ACTION_COUNT> sorted{};
  std::array<uint32_t, HKFN_CANVAS_ACTION_COUNT> positions{};
  std::array<ZQ_Selector, HKFN_CANVAS_ACTION_COUNT> validators{};
};

// The local static is filled by the first caller, and the language makes later or concurrent
// callers wait for the finished table. The class set-up and both canvas initialisers call this
// early, so lookups normally find it built.
const Canvas_Action_Table &HKFN_canvas_action_table() {
  static const Canvas_Action_Table table = [] {
    Canvas_Action_Table made;
    // Sorting moves only these indices and leaves selectors in enum order. If the selector of
    // "copy:" (index 1) sorts first, order[0] becomes 1, so sorted[0] is "copy:" and positions[0]
    // is 1.
    std::array<uint32_t, HKFN_CANVAS_ACTION_COUNT> order{};
    std::array<ZQ_Selector, HKFN_CANVAS_ACTION_COUNT> selectors{};
    for (uint32_t i = 0; i < HKFN_CANVAS_ACTION_COUNT; ++i) {
      order[i] = i;
      selectors[i] = KOF_selector_from_name(k_canvas_actions[i].action);
      made.validators[i] = k_canvas_actions[i].validator ? KOF_selector_from_name(k_canvas_actions[i].validator) : nullptr;
    }
    // Compares the selectors themselves, not their names. HKFN_canvas_action_position must search
    // with this same ordering, or its binary search would miss entries.
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return std::less<>()(selectors[a], selectors[b]); });
    for (uint32_t i = 0; i < HKFN_CANVAS_ACTION_COUNT; ++i) {
      made.sorted[i] = selectors[order[i]];
      made.positions[i] = order[i];
    }
    return made;
  }();
  return table;
}

// The answer of an operation without arguments that answers a flag.
uint8_t canvas_flag(ZQ_Root *receiver, ZQ_Selector selector) {
  // Zero from the start, so a missing receiver, a null validator or an unknown operation reads as
  // "not enabled" in the menu.
  uint8_t answer = 0;
  if (!receiver || !selector) return 0;
  const ZQ_Method_Entry *entry = receiver->get_KOF_class()->KOF_instance_method_for_selector(selector);
  // The result is written straight into the one byte of answer, so an operation with any other
  // result type is refused before it can write past it. The null argument list below likewise
  // needs an operation that takes no arguments.
  if (!entry || entry->argument_count() != 0 || entry->result_type() != 'C') return 0;
  entry->invoke(receiver, nullptr, &answer);
  return answer;
}

// Null while the view has no view master; the callers take that as having no page yet.
KOT_Page_Layer *canvas_page_layer(KOT_Widget_Host_View *view) {
  KOT_View_Master *master = view->get_KOT_view_master();
  return master ? master->get_KOT_page_layer() : nullptr;
}

// The user facility of the document, else the shared one.
KOT_User_Facility *canvas_facility(ZQ_Root *document) {
  // A null document passes through the cast as null, so the shared facility also serves a canvas
  // without a page.
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  KOT_User_Facility *facility = holder ? holder->get_KOT_user_facility() : nullptr;
  return facility ? facility : KOT_User_Facility::get_KOT_shared_user_facility();
}

}  // namespace

// The Edit menu's actions, the menu validation, the undo manager and the
// font manager's request keep the platform's names, which the naming rule
// does not cover: they are listed by hand.
static const ZQ_Method_Entry hkfn_canvas_methods[] = {
    ZQ_METHOD("validateMenuItem:", &HKFN_NSView::validateMenuItem),
    ZQ_METHOD("undoManager", &HKFN_NSView::undoManager),
    ZQ_METHOD("cut:", &HKFN_NSView::cut),
    ZQ_METHOD("copy:", &HKFN_NSView::copy),
    ZQ_METHOD("paste:", &HKFN_NSView::paste),
    ZQ_METHOD("delete:", &HKFN_NSView::delete_selection),
    ZQ_METHOD("selectAll:", &HKFN_NSView::selectAll),
    ZQ_METHOD("group:", &HKFN_NSView::group),
    ZQ_METHOD("ungroup:", &HKFN_NSView::ungroup),
    ZQ_METHOD("changeFont:", &HKFN_NSView::changeFont),
};

ZQ_DEFINE_CLASS(HKFN_NSView, HK_Graphic_View, hkfn_canvas_methods, {})
ZQ_DEFINE_CLASS(HKWN_Control_View, HK_Graphic_View, {}, {})

// Interface files make both views by class name.
extern "C" void HK_canvas_view_class_setup(int32_t) {
  (void)HKFN_canvas_action_table();
  KOT_register_layout_view_class(HKFN_NSView::KOF_class_record());
  KOT_register_layout_view_class(HKWN_Control_View::KOF_class_record());
}

// ---- Canvas ----

HKFN_NSView *HKFN_NSView::KOF_init() {
  if (!HK_Graphic_View::KOF_init()) return nullptr;
  HKFN_undo_manager = nullptr;
  (void)HKFN_canvas_action_table();
  return this;
}

HKFN_NSView *HKFN_NSView::KOI_init_with_frame(KOT_Rectangle frame) {
  if (!HK_Graphic_View::KOI_init_with_frame(frame)) return nullptr;
  HKFN_undo_manager = nullptr;
  (void)HKFN_canvas_action_table();
  return this;
}

// Gives up the reference that undoManager took when it made the manager; callers of that method
// hold none of their own through it.
HKFN_NSView::~HKFN_NSView() { ZQ_RELEASE(HKFN_undo_manager); }

uint32_t HKFN_NSView::HKFN_canvas_action_position(ZQ_Selector action) {
  const Canvas_Action_Table &table = HKFN_canvas_action_table();
  // The search gives the first selector not less than the action, which is merely the insertion
  // point when the action is not in the table. Only the equality test below turns it into a match.
  auto found = std::lower_bound(table.sorted.begin(), table.sorted.end(), action,
                                [](ZQ_Selector a, ZQ_Selector b) { return std::less<>()(a, b); });
  if (!action || found == table.sorted.end() || *found != action) return HKFN_CANVAS_ACTION_COUNT;
  return table.positions[static_cast<size_t>(found - table.sorted.begin())];
}

ZQ_Selector HKFN_NSView::HKFN_canvas_validator_at(uint32_t position) {
  return position < HKFN_CANVAS_ACTION_COUNT ? HKFN_canvas_action_table().validators[position] : nullptr;
}

ZQ_Root *HKFN_NSView::get_HKFN_layer_commands() {
  KOT_Page_Layer *page = canvas_page_layer(this);
  ZQ_Root *root = nullptr;
  // The root layer is asked for by name, with '@' marking an object result. It comes back as a
  // plain ZQ_Root, so the casts below decide whether it has an edit part that can supply commands.
  if (!page || !KOT_send_for(page, "get_HK_root_layer", '@', &root)) return nullptr;
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(root);
  auto *edit = layer ? dynamic_cast<HK_Layer_Edit *>(layer->get_KOT_edit_part()) : nullptr;
  if (!edit) return nullptr;
  // Runs on every lookup, menu validation included, so opening a menu can be what first makes the
  // helpers.
  edit->HK_ensure_edit_helpers();
  return edit->get_HK_layer_commands();
}

ZQ_Root *HKFN_NSView::get_HKFN_document() {
  KOT_Page_Layer *page = canvas_page_layer(this);
  return page ? page->get_KOT_document() : nullptr;
}

// An item that is not a menu item yields a null action, which the table never matches, so it
// counts as outside the table and is enabled. For "cut:" the position is 0 and the commands are
// asked HK_can_cut; without commands the answer is NO.
uint8_t HKFN_NSView::validateMenuItem(ZQ_Root *item) {
  auto *menu_item = dynamic_cast<KOI_Menu_Item *>(item);
  const uint32_t position = HKFN_canvas_action_position(menu_item ? menu_item->get_KOI_action() : nullptr);
  if (position == HKFN_CANVAS_ACTION_COUNT) return 1;
  ZQ_Root *commands = get_HKFN_layer_commands();
  if (position == HKFN_CANVAS_CLEAR) return 0;
  return canvas_flag(commands, HKFN_canvas_validator_at(position));
}

void HKFN_NSView::HKFN_undo(ZQ_Root *) {
  if (HK_Undo_Manager *manager = undoManager()) manager->KOT_undo();
}

void HKFN_NSView::HKFN_redo(ZQ_Root *) {
  if (HK_Undo_Manager *manager = undoManager()) manager->KOT_redo();
}

// Quietly does nothing when there are no commands or they lack the operation, so an action may
// arrive at any time, even before the page exists.
void HKFN_NSView::send_to_commands(const char *name) {
  ZQ_Root *commands = get_HKFN_layer_commands();
  if (!commands) return;
  const ZQ_Method_Entry *entry =
      commands->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name(name));
  // The call below passes no argument list, so an operation that expects arguments must be turned
  // away here.
  if (!entry || entry->argument_count() != 0) return;
  uint64_t ignored = 0;  // room for any flag result
  entry->invoke(commands, nullptr, entry->result_type() == 'v' ? nullptr : &ignored);
}

// These actions ignore the sender and do not ask the HK_can_ operations again; a call that
// bypasses the menu reaches the commands unvalidated. Several names differ between action and
// operation, such as cut: and HK_cut_selection.
void HKFN_NSView::HKBN_order_front(ZQ_Root *) { send_to_commands("HK_order_front"); }
void HKFN_NSView::HKBN_order_back(ZQ_Root *) { send_to_commands("HK_order_back"); }
void HKFN_NSView::HKBN_order_forward(ZQ_Root *) { send_to_commands("HK_order_forward"); }
void HKFN_NSView::HKBN_order_backward(ZQ_Root *) { send_to_commands("HK_order_backward"); }
void HKFN_NSView::HKBN_align_left_edges(ZQ_Root *) { send_to_commands("HK_align_left_edges"); }
void HKFN_NSView::HKBN_align_right_edges(ZQ_Root *) { send_to_commands("HK_align_right_edges"); }
void HKFN_NSView::HKBN_align_top_edges(ZQ_Root *) { send_to_commands("HK_align_top_edges"); }
void HKFN_NSView::HKBN_align_bottom_edges(ZQ_Root *) { send_to_commands("HK_align_bottom_edges"); }
void HKFN_NSView::HKBN_align_vertical_centers(ZQ_Root *) { send_to_commands("HK_align_vertical_centers"); }
void HKFN_NSView::HKBN_align_horizontal_centers(ZQ_Root *) { send_to_commands("HK_align_horizontal_centers"); }
void HKFN_NSView::HKBN_size_to_fit(ZQ_Root *) { send_to_commands("HK_size_to_fit"); }
void HKFN_NSView::cut(ZQ_Root *) { send_to_commands("HK_cut_selection"); }
void HKFN_NSView::copy(ZQ_Root *) { send_to_commands("HK_copy_selection"); }
void HKFN_NSView::paste(ZQ_Root *) { send_to_commands("HK_paste"); }
void HKFN_NSView::delete_selection(ZQ_Root *) { send_to_commands("HK_delete_selection"); }
void HKFN_NSView::selectAll(ZQ_Root *) { send_to_commands("HK_select_all"); }
void HKFN_NSView::group(ZQ_Root *) { send_to_commands("HK_group_selection"); }
void HKFN_NSView::ungroup(ZQ_Root *) { send_to_commands("HK_ungroup_selection"); }
void HKFN_NSView::HKFN_make_legend(ZQ_Root *) { send_to_commands("HK_make_legend"); }
void HKFN_NSView::HKFN_make_trends(ZQ_Root *) { send_to_commands("HK_make_trends"); }

// Without a page layer the field stays null, so a later request tries again once the page exists.
HK_Undo_Manager *HKFN_NSView::undoManager() {
  if (HKFN_undo_manager) return HKFN_undo_manager;
  KOT_Page_Layer *page = canvas_page_layer(this);
  if (!page) return nullptr;
  HKFN_undo_manager = (new HK_Undo_Manager)->init_HK_with_layer_manager(page);
  return HKFN_undo_manager;
}

namespace {

// Works in two calls: the first turns the relative offset into an absolute history position, the
// second goes there. With offset -1 and an answer of 3, the second call gets position 3.
void canvas_history_step(ZQ_Root *commands, int32_t offset) {
  if (!commands) return;
  // All bits set means "no such step". Starting from it also covers an operation that succeeds
  // without writing a position.
  uint32_t position = ~0u;
  void *offset_args[] = {&offset};
  // The signature string gives the result type first and then the arguments: "Ii" is an unsigned
  // result from one signed argument. The array holds the addresses of the arguments, not their
  // values.
  if (!commands->KOF_perform_selector_with_arguments(KOF_selector_from_name("HK_history_index_offset_by:"), "Ii",
                                                      offset_args, &position))
    return;
  if (position == ~0u) return;
  uint32_t mode = 1;
  uint8_t done = 0;
  void *step_args[] = {&position, &mode};
  commands->KOF_perform_selector_with_arguments(KOF_selector_from_name("HK_go_to_history_step:mode:"), "CII",
                                                step_args, &done);
}

// The current font of the layer commands (nil when there is none).
KOT_Font *canvas_current_font(ZQ_Root *commands) {
  ZQ_Root *font = nullptr;
  KOT_send_for(commands, "HK_vertex_index_helper_font", '@', &font);
  return dynamic_cast<KOT_Font *>(font);
}

// The font is first copied into a ZQ_Root pointer because the call reads an object argument
// through the address of such a pointer. The flag it answers is dropped.
void canvas_set_font(ZQ_Root *commands, KOT_Font *font) {
  ZQ_Root *argument = font;
  uint8_t done = 0;
  void *args[] = {&argument};
  commands->KOF_perform_selector_with_arguments(KOF_selector_from_name("HK_set_selection_font:"), "C@", args, &done);
}

}  // namespace

void HKFN_NSView::HK_history_back(ZQ_Root *) { canvas_history_step(get_HKFN_layer_commands(), -1); }
void HKFN_NSView::HK_history_forward(ZQ_Root *) { canvas_history_step(get_HKFN_layer_commands(), 1); }

// A sender that is not a font family set leaves the current font chosen, which is then set on the
// selection again. With neither a selected nor a current font nothing is set.
void HKFN_NSView::HKFN_change_font(ZQ_Root *sender) {
  ZQ_Root *commands = get_HKFN_layer_commands();
  if (!commands) return;
  KOT_Font *current = canvas_current_font(commands);
  KOT_Font *chosen = current;
  if (auto *facade = dynamic_cast<KOT_Font_Family_Set *>(sender)) chosen = facade->KOT_selected_font_or(current);
  if (chosen) canvas_set_font(commands, chosen);
}

void HKFN_NSView::changeFont(ZQ_Root *sender) {
  ZQ_Root *commands = get_HKFN_layer_commands();
  KOT_Font *current = commands ? canvas_current_font(commands) : nullptr;
  if (!current || !sender) return;
  ZQ_Root *argument = current, *converted = nullptr;
  void *args[] = {&argument};
  // Sent by name because the sender is known only as a ZQ_Root; one without convertFont: ends the
  // change here.
  if (!sender->KOF_perform_selector_with_arguments(KOF_selector_from_name("convertFont:"), "@@", args, &converted))
    return;
  auto *font = dynamic_cast<KOT_Font *>(converted);
  if (!font || !font->get_KOT_font_name()) return;
  // Only the name and size of the converted font are used. The font that reaches the selection
  // comes from the document's own cover, and if the cover has none the selection keeps its font.
  KOT_User_Facility *facility = canvas_facility(get_HKFN_document());
  KOT_Font_Cover *cover = facility ? facility->get_KOT_font_cover() : nullptr;
  KOT_Font *made = cover ? cover->KOT_font_named_size(font->get_KOT_font_name(), font->get_KOT_font_size()) : nullptr;
  if (made) canvas_set_font(commands, made);
}

// ---- Context menu actions ----

void HKFN_NSView::HKFN_post_key_flags(uint32_t character, uint32_t flags) {
  ZQ_Ref<KOT_Event_Record> record((new KOT_Event_Record)
                                      ->KOT_init_event_record_flags_characters_plain_characters_key_code_repeat(
                                          10, flags, character, character, 0, 0));
  // KOT_convert_event_location gets nothing but the record, so the view and the mouse location go
  // in first. Without a facility the location stays as initialised and the event is still
  // delivered.
  record->set_KOT_view(this);
  if (KOT_User_Facility *facility = canvas_facility(get_HKFN_document()))
    facility->KOT_mouse_location_in_window_of(record.get());
  KOT_convert_event_location(record.get());
  // The character decides the route, not the flags: 0xF728 from HK_post_delete_key goes as a key
  // down, while 'c' with the command flag goes as a key equivalent.
  if (character == HKFN_FORWARD_DELETE_CHARACTER) KOT_key_down_with_record(record.get());
  else KOT_perform_key_equivalent_with_record(record.get());
}

// Unlike copy:, which calls the layer commands directly, these go through key handling, so
// whatever handles keys in the page at that moment gets them.
void HKFN_NSView::HK_post_copy_key(ZQ_Root *) { HKFN_post_key_flags('c', HKFN_KEY_COMMAND_FLAG); }
void HKFN_NSView::HK_post_paste_key(ZQ_Root *) { HKFN_post_key_flags('v', HKFN_KEY_COMMAND_FLAG); }
void HKFN_NSView::HK_post_cut_key(ZQ_Root *) { HKFN_post_key_flags('x', HKFN_KEY_COMMAND_FLAG); }
void HKFN_NSView::HK_post_select_all_key(ZQ_Root *) { HKFN_post_key_flags('a', HKFN_KEY_COMMAND_FLAG); }
void HKFN_NSView::HK_stop_edit(ZQ_Root *) { HKFN_post_key_flags('e', HKFN_KEY_COMMAND_FLAG); }
void HKFN_NSView::HK_post_focus_key(ZQ_Root *) { HKFN_post_key_flags('f', HKFN_KEY_COMMAND_FLAG); }
void HKFN_NSView::HK_post_delete_key(ZQ_Root *) {
  HKFN_post_key_flags(HKFN_FORWARD_DELETE_CHARACTER, HKFN_KEY_FUNCTION_FLAG);
}
void HKFN_NSView::HK_post_key_k(ZQ_Root *) { HKFN_post_key_flags('k', HKFN_KEY_COMMAND_FLAG); }
void HKFN_NSView::HK_post_inspector_key(ZQ_Root *) { HKFN_post_key_flags('1', HKFN_KEY_COMMAND_FLAG); }

void HKFN_NSView::HK_toggle_scrolling(ZQ_Root *) {
  auto *scroll = dynamic_cast<KOI_Scroll_View *>(KOI_enclosing_scroll_view());
  if (!scroll) return;
  // Any nonzero state turns to 0 and zero to 1, so two calls restore the scrolling.
  scroll->set_KOI_is_scroll_enabled(scroll->get_KOI_is_scroll_enabled() ? 0 : 1);
  scroll->KOI_display();
}

// ---- Control view ----

HKWN_Control_View *HKWN_Control_View::KOI_init_with_frame(KOT_Rectangle frame) {
  if (!HK_Graphic_View::KOI_init_with_frame(frame)) return nullptr;
  // Drops a view master left from an earlier initialisation before the field is overwritten.
  ZQ_RELEASE(HKWN_view_master);
  HKWN_view_master = static_cast<HK_Graphic_View_Master *>((new HK_Graphic_View_Master)->KOF_init());
  // The layers are made before the view master is hosted, so the host view never receives one
  // without them.
  HKWN_view_master->KOT_make_layers();
  // The host view keeps a reference of its own (it releases its view
  // master when it goes).
  HKWN_view_master->KOF_retain();
  set_KOT_hosted_layer(HKWN_view_master);
  return this;
}

// Changes only this view's own reference; the layer hosted by the base view stays the one set at
// initialisation.
void HKWN_Control_View::set_HKWN_view_master(HK_Graphic_View_Master *master) {
  ZQ_assign_retained(HKWN_view_master, master);
}

// Releases only the field's reference; the one taken for the host view is the host's to release.
HKWN_Control_View::~HKWN_Control_View() { ZQ_RELEASE(HKWN_view_master); }
