/*
 * Runs a grid of tool cells that is shown on board in a document, in a panel window or in a
 * popover. Each setup loads a template page into panel_view from a controls document held in
 * controls_context, prepares the page and then records the result in presentation, which closing,
 * hiding and visibility go by. A choice enters at HK_select_tool_index, which sets the current
 * class and variant, resets the document's first responder and, where it applies, brings the
 * matching editor into the inspector. The document acted on is the on-board one or else the
 * facility's current one, looked up anew at each use. Changes of tool, theme or availability reach
 * the drawing through redraw_with_reason.
 */
#include "engine/panels/hk_graphic_selector.h"

#include "engine/documents/hk_graphic_document.h"
#include "engine/panels/hkf_selector_inspector_background.h"
#include "engine/panels/zqpublic_graphic_document.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/kit/koi_facades.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_view_master.h"
#include "foundation/collections/kof_pointer_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <cmath>
#include <cstring>

namespace {

// The popover's page is registered under this name, and KOT_object_with_registration_name compares
// against a copy of it; the two have to stay equal for the look-up to find the selector.
constexpr const char k_graphic_selector_registry_name[] = "popover_graphic_selector";
constexpr const char k_graphic_selector_book[] = "HKFN_Graphic_Selector";
constexpr const char k_graphic_selector_popover_book[] = "HKFN_Graphic_Selector_popover";
constexpr const char k_graphic_selector_on_board_name[] = "onboard_graphic_selector";
constexpr const char k_graphic_selector_panel_title[] = "Graphic And Tool Selector";
constexpr const char k_graphic_selector_frame_name[] = "HKF_shared_graphic_selector_frame";
// The shared panel's content: one 16 by 2 grid of 40-point cells.
constexpr KOT_Rectangle k_graphic_selector_panel_frame = {{0, 0}, {640, 80}};
// Titled and closable.
constexpr uint32_t k_graphic_selector_panel_style = 3;
// The popover's background kind and the presenting mode beside a graphic.
constexpr uint32_t k_graphic_selector_popover_kind = 1;
constexpr uint32_t k_graphic_selector_present_mode = 1;

// Sends a no-argument operation by name when the receiver answers it.
void graphic_selector_send(ZQ_Root *receiver, const char *name) {
  // Nil is accepted so that callers can pass the result of a look-up, such as acting_document(),
  // without testing it first.
  if (!receiver) return;
  ZQ_Selector selector = KOF_selector_from_name(name);
  if (receiver->KOF_responds_to_selector(selector))
    receiver->KOF_perform_selector_with_arguments(selector, "v", nullptr, nullptr);
}

// Sends a one-object operation by name when the receiver answers it.
void graphic_selector_send_object(ZQ_Root *receiver, const char *name, ZQ_Root *object) {
  if (!receiver) return;
  ZQ_Selector selector = KOF_selector_from_name(name);
  if (!receiver->KOF_responds_to_selector(selector)) return;
  // The argument array holds addresses of the arguments, not the arguments themselves, so the
  // object pointer is passed through the address of the local parameter.
  void *args[] = {&object};
  receiver->KOF_perform_selector_with_arguments(selector, "v@", args, nullptr);
}

// The edit part of the root layer of a document's page widget (the view
// master that shows its page), nil without one.
KOT_Graphic_Edit *graphic_selector_root_edit_of(ZQ_Root *document) {
  // Both start as nil, so a send that stores nothing ends in a failed cast below and a nil result
  // instead of an undefined pointer.
  ZQ_Root *page_widget = nullptr, *root_layer = nullptr;
  KOT_send_for(document, "get_KOT_page_widget", '@', &page_widget);
  KOT_send_for(page_widget, "get_KOT_root_layer", '@', &root_layer);
  auto *root = dynamic_cast<KOT_Graphic_Master *>(root_layer);
  return root ? root->get_KOT_edit_part() : nullptr;
}

// The page of the selector's content view.
KOT_Page_Layer *graphic_selector_page_of(ZQ_Root *content_view) {
  KOT_View_Master *view = HK_panel_view_master(content_view);
  return view ? view->get_KOT_page_layer() : nullptr;
}

}  // namespace

extern "C" void HK_graphic_selector_class_setup(int32_t) {}

ZQ_DEFINE_CLASS(HKFN_Graphic_Selector, HK_Graphic_Selector_Base, {}, {})

HKFN_Graphic_Selector *HKFN_Graphic_Selector::KOT_init_with_host_attachment_list_variant(KOT_Selector_Manager *list,
                                                                                       uint32_t variant) {
  if (!HK_Graphic_Selector_Base::KOT_init_with_host_attachment_list_variant(list, variant)) return nullptr;
  ZQ_RELEASE(registry_name);
  // sizeof counts the terminating zero, so there is room for 25 characters while the append below
  // takes the 24 of the name. The stored length is therefore 24, which the registration look-up
  // relies on.
  registry_name = (new KOF_String)->KOF_init_with_capacity(sizeof k_graphic_selector_registry_name);
  registry_name->KOF_append_characters_length(k_graphic_selector_registry_name,
                                              uint32_t(sizeof k_graphic_selector_registry_name - 1));
  shown = 0;
  dismisses_on_choice = 0;
  redraw_reason = HKFN_REDRAW_NONE;
  presentation_type = HKFN_REQUEST_NONE;
  theme_type = 0;
  return this;
}

// presentation_type says what was asked for and presentation what was really set up; both must
// name the panel window before the presenter is closed here.
HKFN_Graphic_Selector::~HKFN_Graphic_Selector() {
  ZQ_RELEASE(registry_name);
  // A panel window of its own goes with the selector: told to release
  // itself when closed, it lets the selector's reference go on closing.
  if (presentation_type == HKFN_REQUEST_PANEL_WINDOW && presentation == HK_SELECTOR_PANEL_WINDOW && presenter) {
    // HKFN_setup_panel_window told the window not to release itself on closing. That is reversed
    // here, so that the reference held by the selector is given up by the close.
    ZQ_Selector release_when_closed = KOF_selector_from_name("set_KOI_will_release_when_closed:");
    if (presenter->KOF_responds_to_selector(release_when_closed)) {
      uint8_t flag = 1;
      void *args[] = {&flag};
      presenter->KOF_perform_selector_with_arguments(release_when_closed, "vC", args, nullptr);
    }
    // The field is emptied before the close, because the window gives up that reference itself; a
    // presenter still set would be released a second time by the base class.
    ZQ_Root *window = presenter;
    presenter = nullptr;
    graphic_selector_send(window, "KOI_close");
  }
  panel_view = nullptr;
  // The selector panel releases a popover's presenter and the controls
  // document.
}

void HKFN_Graphic_Selector::take_owner(ZQ_Root *made) {
  // The caller's reference is taken over without a retain, and nil just drops the old presenter.
  // Handing in the current presenter has to do nothing, or it would be released and then kept.
  if (made == presenter) return;
  ZQ_RELEASE(presenter);
  presenter = made;
}

// ---- Tool choice ----

void HKFN_Graphic_Selector::HK_select_tool_index(uint32_t index) {
  // UINT32_MAX stands for no particular tool and becomes the selection tool. This has to come
  // before the range test, which would otherwise report it as out of bounds.
  if (index == UINT32_MAX) index = HK_TOOL_SELECTION;
  if (index >= HKFN_SELECTOR_CELL_LIMIT) {
    hk_parts::fix_algorithm(ZQ_SEL("HK_select_tool_index:"), this, "Graphic selection out of bounds.");
    return;
  }
  current_tool_index = index;
  // Indexes below HK_TOOL_FIRST_SLOT are built-in tools; the rest count slots from zero, so
  // HK_TOOL_FIRST_SLOT + 2 selects slot 2.
  if (index < HK_TOOL_FIRST_SLOT) HKFN_select_built_in_tool(index);
  else HKFN_select_tool_slot(index - HK_TOOL_FIRST_SLOT);
  saved_index = index;
  // Set to 1 by the popover setup and to 0 by the panel window's setup through
  // HKFN_setup_presentation, so a popover goes away after one choice while the window stays for
  // the next.
  if (!dismisses_on_choice) return;
  if (presentation_type == HKFN_REQUEST_POPOVER) dismiss_through_host();
  else if (presentation_type == HKFN_REQUEST_PANEL_WINDOW && presentation == HK_SELECTOR_PANEL_WINDOW)
    graphic_selector_send(presenter, "KOI_close");
}

// Looks in order at the selector manager's facility, the on-board document's and the shared one,
// so a selector without a manager or document still gets the shared facility.
ZQ_Root *HKFN_Graphic_Selector::acting_facility() {
  ZQ_Root *facility = selector_manager ? selector_manager->get_KOT_user_facility() : nullptr;
  if (!facility) KOT_send_for(on_board_document, "get_KOT_user_facility", '@', &facility);
  if (!facility) facility = KOT_User_Facility::get_KOT_shared_user_facility();
  return facility;
}

// An on-board selector stays with its own document. Elsewhere the current document is asked for at
// each call, so a panel follows the user from document to document; the result is nil when there
// is no manager or no current document.
ZQ_Root *HKFN_Graphic_Selector::acting_document() {
  if (on_board_document) return on_board_document;
  auto *facility = dynamic_cast<KOT_User_Facility *>(acting_facility());
  auto *manager = facility ? dynamic_cast<KOT_Document_Manager_Interface *>(facility->get_KOT_document_manager())
                           : nullptr;
  return manager ? manager->get_KOTN_current_document() : nullptr;
}

void HKFN_Graphic_Selector::HKFN_select_built_in_tool(uint32_t index) {
  // Built-in tools have no class. Clearing it also makes HKFN_inspect_tool_prototype return at
  // once until a slot is chosen.
  current_class = nullptr;
  current_variant = 0;
  ZQ_Root *document = acting_document();
  ZQ_Root *page_widget = nullptr;
  KOT_send_for(document, "get_KOT_page_widget", '@', &page_widget);
  KOT_Graphic_Edit *root_edit = graphic_selector_root_edit_of(document);
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  ZQ_Root *inspector = holder ? holder->KOTN_inspector_controller(nullptr) : nullptr;
  // The editor shown belongs to the magnifier's owner, reached from the root edit part through the
  // magnifier. If a link of that chain is nil, the inspector is left as it is.
  if (index == HK_TOOL_MAGNIFIER) {
    ZQ_Root *magnifier = nullptr;
    KOT_send_for(root_edit, "get_HK_graph_magnifier", '@', &magnifier);
    ZQ_Root *magnifier_owner = nullptr;
    KOT_send_for(magnifier, "get_HK_owner", '@', &magnifier_owner);
    auto *owner = dynamic_cast<KOT_Graphic_Master *>(magnifier_owner);
    if (KOT_Graphic_Edit *edit = owner ? owner->get_KOT_edit_part() : nullptr) {
      edit->set_KOT_inspector_page(101);
      if (inspector) edit->KOT_show_in_inspector(inspector);
    }
  } else {
    // Any other built-in tool ends a temporary selection and turns the inspector back to the
    // document: page 1 is set on the page widget's edit part before the document is asked to
    // inspect its selection.
    temporary_selection = 0;
    auto *widget = dynamic_cast<KOT_Graphic_Master *>(page_widget);
    if (KOT_Graphic_Edit *edit = widget ? widget->get_KOT_edit_part() : nullptr) edit->set_KOT_inspector_page(1);
    graphic_selector_send(document, "KOTN_inspect_selection");
  }
  HK_reset_document_responder();
}

void HKFN_Graphic_Selector::HKFN_select_tool_slot(uint32_t slot) {
  // The slot has to lie within both the fixed slot count and the class table. A failure is
  // reported and leaves the current class and variant unchanged.
  if (slot >= HK_GRAPHIC_SELECTOR_SLOTS || slot >= tool_classes->length) {
    hk_parts::fix_algorithm(ZQ_SEL("HKFN_select_tool_slot:"), this, "Graphic selection out of bounds.");
    return;
  }
  // The class table works as a cache: an empty entry is looked up by its name on first use and
  // then stored.
  auto *cls = static_cast<ZQ_Class *>(tool_classes->elements[slot]);
  if (!cls) {
    cls = KOF_class_from_name(KOF_text(tool_class_names->elements[slot]).c_str());
    if (cls) tool_classes->elements[slot] = cls;
    else cls = KOF_class_from_name("HK_Dynamic");
  }
  current_class = cls;
  current_variant = tool_variants->elements[slot];
  HK_reset_document_responder();
  // A selector that is about to be dismissed by the choice leaves the inspector alone; one that
  // stays open shows the prototype of the chosen tool.
  if (!dismisses_on_choice) HKFN_inspect_tool_prototype();
}

void HKFN_Graphic_Selector::HKFN_inspect_tool_prototype() {
  // Needs a class chosen from a slot and a variant below the prototype limit; otherwise the
  // inspector keeps what it shows.
  if (!current_class || current_variant >= HKFN_SELECTOR_PROTOTYPE_VARIANTS) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(acting_facility());
  if (!facility) return;
  auto *prototype = dynamic_cast<KOT_Graphic_Master *>(
      facility->KOT_prototype_for_class_variant(current_class, current_variant));
  KOT_Graphic_Edit *edit = prototype ? prototype->get_KOT_edit_part() : nullptr;
  if (!edit) return;
  // The edit part learns of this selector before it is shown, so its controls can already reach
  // the selector when the inspector displays them. An edit part that does not answer the message
  // is shown all the same.
  graphic_selector_send_object(edit, "set_HK_graphic_selector:", this);
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(acting_document());
  if (ZQ_Root *inspector = holder ? holder->KOTN_inspector_controller(nullptr) : nullptr)
    edit->KOT_show_in_inspector(inspector);
}

void HKFN_Graphic_Selector::HK_set_class_of_current_tool(ZQ_Class *cls) {
  const uint32_t before = current_tool_index;
  // The order of the tests matters: the subtraction is unsigned and would wrap to a huge number
  // for a built-in tool. The base class is called in both cases, but the redraw and the inspector
  // follow only for a valid slot.
  if (before < HK_TOOL_FIRST_SLOT || before - HK_TOOL_FIRST_SLOT >= tool_classes->length) {
    HK_Graphic_Selector_Base::HK_set_class_of_current_tool(cls);  // reports
    return;
  }
  HK_Graphic_Selector_Base::HK_set_class_of_current_tool(cls);
  redraw_with_reason(HKFN_REDRAW_TOOL_CLASS);
  if (!dismisses_on_choice) HKFN_inspect_tool_prototype();
}

void HKFN_Graphic_Selector::HK_select_selection_tool() {
  HK_Graphic_Selector_Base::HK_select_selection_tool();
  redraw_with_reason(HKFN_REDRAW_SELECTION);
}

void HKFN_Graphic_Selector::HK_tool_was_used() {
  const uint32_t before = current_tool_index;
  // The base class's version is called on purpose: the override in this class redraws even when
  // the selection tool was current already. Here a locked tool stays, and the redraw follows only
  // a real change of index.
  if (!tool_locked) HK_Graphic_Selector_Base::HK_select_selection_tool();
  if (current_tool_index != before) redraw_with_reason(HKFN_REDRAW_SELECTION);
}

void HKFN_Graphic_Selector::HK_modifier_flags_changed_event(ZQ_Root *sender, KOT_Event_Record *record) {
  // The base class decides whether the modifier keys switch the tool, so the index is compared
  // before and after to redraw only when it did.
  const uint32_t before = current_tool_index;
  HK_Graphic_Selector_Base::HK_modifier_flags_changed_event(sender, record);
  if (current_tool_index != before) redraw_with_reason(HKFN_REDRAW_SELECTION);
}

void HKFN_Graphic_Selector::HK_reset_document_responder() {
  graphic_selector_send(acting_document(), "KOTN_reset_first_responder");
}

// The answer is a redraw reason, not a flag, and HK_clear_bounds hands it straight to the redraw.
// No document, a palette or a nonzero command lock state makes the tools unusable. On the way the
// root edit part's magnifier is stored in graph_magnifier.
uint32_t HKFN_Graphic_Selector::HKFN_tool_availability() {
  ZQ_Root *document = acting_document();
  if (!document) return HKFN_REDRAW_TOOLS_UNUSABLE;
  uint8_t palette = 0;
  if (KOT_send_for(document, "get_KOTN_is_palette", 'C', &palette) && palette) return HKFN_REDRAW_TOOLS_UNUSABLE;
  KOT_Graphic_Edit *root_edit = graphic_selector_root_edit_of(document);
  ZQ_Root *magnifier = nullptr;
  KOT_send_for(root_edit, "get_HK_graph_magnifier", '@', &magnifier);
  graph_magnifier = magnifier;
  ZQ_Root *commands = nullptr;
  KOT_send_for(root_edit, "get_HK_edit_commands", '@', &commands);
  // Starts at 0, so a document whose edit part has no command object counts as unlocked and its
  // tools as usable.
  uint32_t lock_state = 0;
  KOT_send_for(commands, "HK_command_lock_state", 'I', &lock_state);
  return lock_state ? HKFN_REDRAW_TOOLS_UNUSABLE : HKFN_REDRAW_TOOLS_USABLE;
}

// ---- Refresh and bookkeeping ----

void HKFN_Graphic_Selector::redraw_with_reason(uint8_t reason) {
  // The reason is held in the field only for the length of this call, so the animation step and
  // the display both run with it set. It goes back to none at the end, so that a redraw started
  // elsewhere does not repeat it.
  redraw_reason = reason;
  // The content view is the host view: its view master holds the layers
  // (a view master as content view answers for itself).
  KOT_View_Master *view = HK_panel_view_master(panel_view);
  if (KOT_Animation_Layer *animation = view ? view->get_KOT_animation_layer() : nullptr)
    animation->KOT_perform_animation_step();
  if (KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr) page->KOT_display_all();
  redraw_reason = HKFN_REDRAW_NONE;
}

// Touches no bounds: it works out whether the tools can be used now and redraws with that as the
// reason.
void HKFN_Graphic_Selector::HK_clear_bounds() { redraw_with_reason(uint8_t(HKFN_tool_availability())); }

void HKFN_Graphic_Selector::KOT_broadcast_interface_theme() {
  ZQ_Root *page_layer = nullptr;
  KOT_send_for(panel_view, "get_KOT_page_layer", '@', &page_layer);
  if (!page_layer) return;
  // The page has to update its theme before the type is read, or the comparison below would see
  // the old one.
  graphic_selector_send(page_layer, "KOT_update_interface_theme");
  uint32_t theme = 0;
  KOT_send_for(page_layer, "get_KOT_interface_theme_type", 'I', &theme);
  // Redraws only on a change. With theme_type 0 and a page reporting 1 the cells are redrawn and 1
  // is stored; a second broadcast with 1 stops here.
  if (theme == theme_type) return;
  HK_clear_bounds();
  theme_type = theme;
}

void HKFN_Graphic_Selector::KOT_remember_visibility(uint8_t flag) {
  // Only becoming visible matters. The on-board page is then given the document's attachment list
  // as its selector manager again; without a page or a list nothing changes.
  if (flag != 1) return;
  ZQ_Root *page_layer = nullptr, *list = nullptr;
  KOT_send_for(panel_view, "get_KOT_page_layer", '@', &page_layer);
  KOT_send_for(on_board_document, "get_KOT_attachment_list", '@', &list);
  if (page_layer && list) graphic_selector_send_object(page_layer, "set_KOT_selector_manager:", list);
}

uint8_t HKFN_Graphic_Selector::KOT_commit_editing() {
  KOT_Page_Layer *page = graphic_selector_page_of(panel_view);
  return page ? page->KOT_end_input_editing() : 0;
}

KOF_String *HKFN_Graphic_Selector::get_KOT_registry_name() { return registry_name; }

ZQ_Root *HKFN_Graphic_Selector::KOT_object_with_registration_name(KOF_String *name) {
  // Equal lengths are settled first, so the comparison below stays within both strings. An empty
  // name skips it, as its character pointer may be nil.
  if (!name || !registry_name || name->length != registry_name->length) return nullptr;
  if (name->length && std::memcmp(name->characters, registry_name->characters, name->length) != 0) return nullptr;
  return this;
}

uint32_t HKFN_Graphic_Selector::KOT_take_dismissal_count() { return 0; }

ZQ_Root *HKFN_Graphic_Selector::KOT_apply_text_to_field_named_action(KOF_String *, KOF_String *, int32_t action) {
  // The text and the field name are ignored; one action dismisses the selector, and the answer is
  // nil in either case.
  if (action == HKFN_SELECTOR_DISMISS_ACTION) dismiss_through_host();
  return nullptr;
}

void HKFN_Graphic_Selector::HK_panel_session_did_end(ZQ_Root *behavior) {
  // Only the session that presented the selector may dismiss it; nil or a foreign session is
  // ignored.
  if (behavior && behavior == panel_session) dismiss_through_host();
}

void HKFN_Graphic_Selector::dismiss_through_host() {
  if (selector_manager) selector_manager->KOT_dismiss_selector(this);
}

void HKFN_Graphic_Selector::HKFN_detach_content_view() {
  // The view leaves its superview while the controls document that loaded it is still held; only
  // then is the document released and the pointer cleared.
  graphic_selector_send(panel_view, "KOI_remove_from_superview");
  ZQ_RELEASE(controls_context);
  panel_view = nullptr;
}

void HKFN_Graphic_Selector::end_panel_session() {
  if (!panel_session) return;
  ZQ_Root *session = panel_session;
  // Cleared before the session is told to end. If ending calls back into HK_panel_session_did_end,
  // the comparison there fails and no second dismissal starts.
  panel_session = nullptr;
  graphic_selector_send(session, "HK_end_panel_session");
}

uint8_t HKFN_Graphic_Selector::KOT_is_panel_visible() {
  if (presentation == HK_SELECTOR_POPOVER) return KOT_is_presented();
  // The value for the on-board form, which has no window to ask and counts as visible.
  uint8_t visible = 1;
  if (presentation == HK_SELECTOR_PANEL_WINDOW) KOT_send_for(presenter, "get_KOI_is_visible", 'C', &visible);
  return visible;
}

void HKFN_Graphic_Selector::drop_input_selector() {
  KOT_View_Master *view = HK_panel_view_master(subject);
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  // Another selector may have taken the page over in the meantime, so the entry is cleared only
  // while it still names this one.
  if (page && page->get_KOT_input_selector() == this) page->set_KOT_input_selector(nullptr);
}

// The session ends first, then the selectors opened from the panel's own page are dismissed before
// their window closes. The page the popover was presented on is released from its input selector
// last.
void HKFN_Graphic_Selector::KOT_close_panel() {
  end_panel_session();
  if (presentation == HK_SELECTOR_PANEL_WINDOW) {
    if (KOT_Page_Layer *page = graphic_selector_page_of(panel_view)) page->KOT_dismiss_selectors();
    graphic_selector_send(presenter, "KOI_close");
  } else {
    KOT_Selector_Panel::KOT_close_panel();
  }
  drop_input_selector();
}

// The lighter counterpart of KOT_close_panel: selectors on the page are hidden, not dismissed, the
// window is ordered out, not closed, and the subject page keeps its input selector.
void HKFN_Graphic_Selector::KOT_hide_panel() {
  end_panel_session();
  if (presentation == HK_SELECTOR_PANEL_WINDOW) {
    if (KOT_Page_Layer *page = graphic_selector_page_of(panel_view)) page->KOT_hide_selectors();
    graphic_selector_send(presenter, "KOI_order_out");
  } else {
    KOT_Selector_Panel::KOT_hide_panel();
  }
}

// ---- Cell grid ----

namespace {

// Columns and rows of a page: its sides in whole cells, rounded.
void graphic_selector_grid_of(double width, double height, uint32_t &columns, uint32_t &rows) {
  // Negative sides become 0, because converting a negative double to an unsigned integer is
  // undefined.
  const double w = width > 0 ? width : 0, h = height > 0 ? height : 0;
  // Rounds to the nearest whole cell. With 40-point cells a width of 640 or 659 gives 16 columns,
  // and 660 gives 17.
  columns = uint32_t(std::floor(w / HKFN_SELECTOR_CELL_SIDE + 0.5));
  rows = uint32_t(std::floor(h / HKFN_SELECTOR_CELL_SIDE + 0.5));
}

}  // namespace

// Cell numbers start at 1. On the 640 by 80 panel, with 40-point cells, there are two rows: number
// 4 gives n = 3, so column 1 and row 1, and the centre is (60, 20). On an 80 by 640 page the same
// number gives (60, 580).
KOT_Point HKFN_Graphic_Selector::HKFN_cell_center_for_number_width_height(uint32_t number, double width,
                                                                          double height) {
  uint32_t columns = 0, rows = 0;
  graphic_selector_grid_of(width, height, columns, rows);
  // Number 0 is treated as 1, since the unsigned subtraction would otherwise wrap.
  const uint32_t n = number ? number - 1 : 0;
  uint32_t x_index = 0, y_index = 0;
  // A tall or square page fills row by row, a wide one column by column, in both cases from the
  // top left. The tests for zero columns or rows prevent a division by zero on a page too small
  // for a cell.
  if (height >= width) {
    if (columns) { x_index = n % columns; y_index = n / columns; }
  } else if (rows) {
    x_index = n / rows;
    y_index = n % rows;
  }
  const double half = HKFN_SELECTOR_CELL_SIDE / 2;
  // The page's y axis points upwards while rows are counted from the top, so the row offset is
  // taken off the height.
  return KOT_Point{half + HKFN_SELECTOR_CELL_SIDE * x_index, height - half - HKFN_SELECTOR_CELL_SIDE * y_index};
}

uint32_t HKFN_Graphic_Selector::HKFN_cell_count_for_width_height(double width, double height) {
  uint32_t columns = 0, rows = 0;
  graphic_selector_grid_of(width, height, columns, rows);
  // Multiplied in 64 bits so that large grids cannot overflow before the cap is applied. 640 by 80
  // points give 16 * 2 = 32 before the cap, which is the same limit HK_select_tool_index checks
  // against.
  const uint64_t cells = uint64_t(columns) * rows;
  return cells < HKFN_SELECTOR_CELL_LIMIT ? uint32_t(cells) : HKFN_SELECTOR_CELL_LIMIT;
}

// ---- Presentations ----

namespace {

// A panel page of the cells: no size tracking, no scrolling, the selector
// manager given, cached drawing.
void graphic_selector_prepare_page(ZQ_Root *content_view, ZQ_Root *manager, const char *name) {
  KOT_View_Master *view = HK_panel_view_master(content_view);
  if (!view) return;
  // The reference holds the new string until the function returns; a nil name leaves the page
  // unregistered.
  ZQ_Ref<KOF_String> registration(name ? KOF_new_string(name) : nullptr);
  HK_prepare_panel_page(view, manager, registration.get(), false);
  if (KOT_Page_Swapping_Layer *swapping = view->get_KOT_page_swapping_layer()) swapping->set_KOT_resize_follows_view(0);
  if (KOT_Page_Layer *page = view->get_KOT_page_layer()) {
    page->set_KOT_page_cache_mode(2);
  }
}

// The cursor set, event loop and image helper of a holder (a document or
// a facility) go to the controls document's engine document.
template <class Cursors, class Loop, class Images>
void graphic_selector_adopt_context(ZQ_Root *controls_document, Cursors *cursors, Loop *loop, Images *images) {
  auto *controls = dynamic_cast<ZQPUBLIC_GraphicDocument *>(controls_document);
  KOT_Controls_Holder *engine = controls ? controls->get_HK_graphic_document() : nullptr;
  if (!engine) return;
  engine->set_KOT_cursor_set(cursors);
  engine->set_KOT_event_loop(loop);
  engine->set_KOT_image_helper_field(images);
}

}  // namespace

void HKFN_Graphic_Selector::make_controls_document(ZQ_Root *facility) {
  // Replaces an earlier controls document without touching panel_view, so callers go on to
  // load_content, which sets the view from the new document.
  ZQ_RELEASE(controls_context);
  controls_context =
      (new ZQPUBLIC_GraphicDocument)->KOTN_init_with_user_facility(dynamic_cast<KOT_User_Facility *>(facility));
}

// Needs the controls document to be made already. A missing template or document is reported under
// the caller's operation name, passed in as selector; a load that yields no view just returns 0.
uint8_t HKFN_Graphic_Selector::load_content(ZQ_Root *facility, const char *name, uint32_t type, const char *selector) {
  KOF_String *path = HK_panel_template_path(facility, name);
  auto *controls = dynamic_cast<ZQPUBLIC_GraphicDocument *>(controls_context);
  if (!path || !controls) {
    hk_parts::fix_algorithm(KOF_selector_from_name(selector), this, "Graphic selector editor tabloid not found.");
    return 0;
  }
  panel_view = controls->KOTN_load_from_data_controller_type_option(path, this, type, 1);
  return panel_view ? 1 : 0;
}

void HKFN_Graphic_Selector::HKFN_setup_on_board_for(ZQ_Root *document) {
  // Stored before anything is loaded, because from here on acting_document and acting_facility
  // answer from this document.
  on_board_document = document;
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  ZQ_Root *facility = holder ? holder->get_KOT_user_facility() : nullptr;
  make_controls_document(facility);
  if (!load_content(facility, k_graphic_selector_book, ZQPUBLIC_DOCUMENT_TYPE_PANEL, "HKFN_setup_on_board_for:"))
    return;
  auto *owner_document = dynamic_cast<KOT_Document *>(document);
  graphic_selector_prepare_page(panel_view, owner_document ? owner_document->get_KOT_attachment_list() : nullptr,
                                k_graphic_selector_on_board_name);
  if (auto *view = dynamic_cast<KOI_View *>(panel_view)) {
    // The number of cells follows from the page's size, so the view is kept from resizing along
    // with its surroundings.
    view->set_KOI_auto_resizing_mask(0);
    view->set_KOI_does_autoresizes_subviews(0);
  }
  // The document places the view itself, so the on-board form has no presenter; one left from
  // another form is released. presentation changes only now, after the content has loaded.
  take_owner(nullptr);
  panel_session = nullptr;
  presentation = HK_SELECTOR_ON_BOARD;
  if (holder)
    graphic_selector_adopt_context(controls_context, holder->get_KOT_cursor_set(), holder->get_KOT_event_loop(),
                                   holder->get_KOT_image_helper_field());
}

void HKFN_Graphic_Selector::HKFN_setup_panel_window() {
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  // HKFN_setup_presentation arrives with a new controls document, which is kept;
  // bring_up_panel_window comes here directly and may have none.
  if (!controls_context) make_controls_document(facility);
  if (!load_content(facility, k_graphic_selector_book, ZQPUBLIC_DOCUMENT_TYPE_SHARED_PANEL, "HKFN_setup_panel_window"))
    return;
  auto *view = dynamic_cast<KOI_View *>(panel_view);
  if (view) {
    view->set_KOI_auto_resizing_mask(0);
    view->set_KOI_does_autoresizes_subviews(0);
    view->KOI_update_to_frame(k_graphic_selector_panel_frame);
  }
  if (facility)
    graphic_selector_adopt_context(controls_context, facility->get_KOT_cursor_set(), facility->get_KOT_event_loop(),
                                   facility->get_KOT_image_helper());
  auto *controls = dynamic_cast<ZQPUBLIC_GraphicDocument *>(controls_context);
  auto *engine_document = dynamic_cast<KOT_Document *>(controls ? controls->get_HK_graphic_document() : nullptr);
  // The shared panel belongs to no user document, so the selector manager comes from the engine
  // document behind its own controls, and the page is not registered under a name.
  graphic_selector_prepare_page(panel_view, engine_document ? engine_document->get_KOT_attachment_list() : nullptr,
                                nullptr);
  KOT_broadcast_interface_theme();
  auto *window = static_cast<KOI_Panel *>((new KOI_Panel)->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
      k_graphic_selector_panel_frame, k_graphic_selector_panel_style, 0, 0));
  // Leaves presenter nil, so the next request to show the panel goes through the setup again.
  if (!window) return;
  if (KOI_View *content = window->get_KOI_content_view(); content && view) content->KOI_add_subview(view);
  ZQ_Ref<KOF_String> title(KOF_new_string(k_graphic_selector_panel_title));
  window->KOI_update_title(title.get());
  ZQ_Ref<KOF_String> name(KOF_new_string(k_graphic_selector_frame_name));
  // The first call names the slot in which the window's frame is saved; the second applies a frame
  // saved there before, in place of the default one.
  window->KOI_update_to_frame_autosave_name(name.get());
  window->KOI_update_to_frame_using_name(name.get());
  // The selector keeps its panel; closing only orders it out.
  window->set_KOI_will_release_when_closed(0);
  take_owner(window);
  presentation = HK_SELECTOR_PANEL_WINDOW;
}

void HKFN_Graphic_Selector::HKFN_setup_presentation(uint32_t type) {
  // An existing presenter means that a form is already set up, and a second request changes
  // nothing, even for the other type.
  if (type == HKFN_REQUEST_NONE || presenter) return;
  if (type != HKFN_REQUEST_POPOVER && type != HKFN_REQUEST_PANEL_WINDOW) return;
  presentation_type = type;
  ZQ_Root *facility = acting_facility();
  make_controls_document(facility);
  if (type == HKFN_REQUEST_PANEL_WINDOW) {
    HKFN_setup_panel_window();
    // The setup returns no result, so a presenter of the right class is the sign that it worked.
    auto *window = dynamic_cast<KOI_Panel *>(presenter);
    if (!window) return;
    window->set_KOI_is_floating_panel(1);
    KOT_View_Master *view = HK_panel_view_master(panel_view);
    KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
    // The page's host view becomes the first responder, so keys typed in the new window go to the
    // cells.
    window->set_KOI_initial_first_responder(page ? page->get_KOT_host_view() : nullptr);
    dismisses_on_choice = 0;
    return;
  }
  if (!load_content(facility, k_graphic_selector_popover_book, ZQPUBLIC_DOCUMENT_TYPE_PANEL, "HKFN_setup_presentation:"))
    return;
  // The background presents the selector as its panel.
  auto *background = static_cast<HKF_Selector_Inspector_Background *>(
      (new HKF_Selector_Inspector_Background)->KOT_init_with_panel_user_facility(this, facility));
  if (!background) return;
  // Owned at once, so the background is released with the selector whatever happens in the steps
  // below.
  take_owner(background);
  ZQ_Ref<KOF_String> name(KOF_new_string(k_graphic_selector_popover_book));
  background->KOT_load_background_for_kind_name(this, k_graphic_selector_popover_kind, name.get());
  background->set_KOT_content_view(dynamic_cast<KOI_View *>(panel_view));
  // Comes after the background is loaded, because the page takes the background's attachment list
  // as its selector manager.
  graphic_selector_prepare_page(panel_view, background->get_KOT_attachment_list(), k_graphic_selector_registry_name);
  KOT_broadcast_interface_theme();
  presentation = HK_SELECTOR_POPOVER;
  dismisses_on_choice = 1;
}

void HKFN_Graphic_Selector::bring_up_panel_window() {
  // The setup broadcasts the theme itself, so only a window kept from before needs it here. The
  // redraw at the end serves both cases and brings the tools' availability up to date.
  if (!presenter) {
    presentation_type = HKFN_REQUEST_PANEL_WINDOW;
    HKFN_setup_panel_window();
  } else {
    KOT_broadcast_interface_theme();
  }
  HK_clear_bounds();
}

// Makes the window key, whereas HKFN_show_panel brings it to the front without taking the
// keyboard.
void HKFN_Graphic_Selector::HKFN_show_panel_window() {
  bring_up_panel_window();
  auto *window = dynamic_cast<KOI_Window *>(presenter);
  if (!window) return;
  window->KOI_make_key_and_order_front();
  shown = 1;
}

void HKFN_Graphic_Selector::HKFN_show_panel(uint8_t flag) {
  // Hiding works on an existing window and builds none.
  if (flag == 0) {
    if (auto *window = dynamic_cast<KOI_Window *>(presenter)) window->KOI_order_out();
    return;
  }
  bring_up_panel_window();
  if (auto *window = dynamic_cast<KOI_Window *>(presenter)) window->KOI_order_front();
}

void HKFN_Graphic_Selector::prepare_popover() {
  if (!presenter) HKFN_setup_presentation(HKFN_REQUEST_POPOVER);
  else KOT_broadcast_interface_theme();
  auto *background = dynamic_cast<HKF_Selector_Inspector_Background *>(presenter);
  if (KOT_Page_Layer *page = graphic_selector_page_of(panel_view)) {
    page->KOT_update_interface_theme();
    // The attachment list is handed over on each presentation, so the page works with the list of
    // the background that is about to show it.
    if (background)
      page->set_KOT_selector_manager(dynamic_cast<KOT_Selector_Manager *>(background->get_KOT_attachment_list()));
  }
}

void HKFN_Graphic_Selector::HKFN_present_for_session_graphic_view(ZQ_Root *behavior, ZQ_Root *graphic, ZQ_Root *view) {
  prepare_popover();
  auto *background = dynamic_cast<HKF_Selector_Inspector_Background *>(presenter);
  if (!background) return;
  // Set before presenting, so that HK_panel_session_did_end can already recognise the session if
  // it ends meanwhile.
  panel_session = behavior;
  auto *master = dynamic_cast<KOT_Graphic_Master *>(graphic);
  KOT_Graphic_Master *owner_graphic = master ? master->get_KOT_owner_graphic() : nullptr;
  auto *widget = dynamic_cast<KOT_View_Master *>(owner_graphic ? owner_graphic->get_KOT_widget() : nullptr);
  KOT_Page_Layer *page = widget ? widget->get_KOT_page_layer() : nullptr;
  if (page) {
    // Selectors open on the page go first. Doing this after the selector is entered as the page's
    // input selector could dismiss it as well.
    page->KOT_dismiss_selectors();
    background->KOT_adopt_controls_context_for(page->get_KOT_document(), controls_context);
  }
  // A refused presentation leaves subject, the page's input selector and shown as they were.
  if (!background->KOT_present_at_in_view_mode(graphic, view, k_graphic_selector_present_mode)) return;
  // Remembered for drop_input_selector, which finds the page through it when the panel closes.
  subject = widget;
  if (page) page->set_KOT_input_selector(this);
  shown = 1;
}

void HKFN_Graphic_Selector::HKFN_present_next_to_view(ZQ_Root *view) {
  prepare_popover();
  auto *background = dynamic_cast<HKF_Selector_Inspector_Background *>(presenter);
  if (!background) return;
  auto *host = dynamic_cast<KOI_View *>(view);
  // The page is looked for through the superview, since the given view is the one the popover
  // stands beside. Without a view or superview the target may be nil, and the page steps are
  // skipped.
  KOT_View_Master *target = HK_panel_view_master(host ? host->get_KOI_superview() : nullptr);
  KOT_Page_Layer *page = target ? target->get_KOT_page_layer() : nullptr;
  if (page) page->KOT_dismiss_selectors();
  if (!background->KOT_present_next_to_view(view)) return;
  subject = target;
  if (page) page->set_KOT_input_selector(this);
  shown = 1;
}
