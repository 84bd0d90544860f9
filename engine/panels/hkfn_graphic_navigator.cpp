/*
 * Drives a list panel that shows the inspected page as an outline, one row per inspectable edit.
 * The navigator loads a template page holding one row cell, rewinds the walk inherited from
 * HK_Navigator_Base and steps the page; on that step the row program sends reset, and each cell
 * takes the current entry, advances the walk and asks for a repetition while entries remain. Two
 * shared fields steer this: display_state selects what HK_clear_bounds does, and redraw_reason
 * tells the cells why the page is stepping. Clicks on a row go back to the page's edit parts, then
 * refresh the list.
 */
#include "engine/panels/hkfn_graphic_navigator.h"

#include "engine/controls/hk_button_behavior.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/canvas/hk_edit_commands.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/panels/hkf_selector_inspector_background.h"
#include "engine/panels/zqpublic_graphic_document.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_edit.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_windows.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/kit/kot_event_record.h"
#include "engine/canvas/hk_tool_source.h"
#include "engine/public/zqpublic_graphic.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_facades.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_view_edit_part.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

ZQ_DEFINE_CLASS(HKFN_Graphic_Navigator, HK_Navigator_Base, {}, {})

// The row's program sends reset by its plain name on every step of the page.
const ZQ_Method_Entry k_navigator_cell_methods[] = {
    ZQ_METHOD("reset", &HKFN_Graphic_Navigator_Cell_State::reset),
};
// The method table serves twice: here for the class record and in
// HKFN_graphic_navigator_class_setup as the operations open to the template's program. A method
// added to it is therefore opened to the program as well.
ZQ_DEFINE_CLASS(HKFN_Graphic_Navigator_Cell_State, ZQPUBLIC_Group, k_navigator_cell_methods, {})

namespace {

constexpr const char *k_navigator_template = "HKFN_Graphic_Navigator";
// Title of the page's own row, recognised by an index path whose first element is 0.
constexpr const char *k_navigator_page_title = "Graphic View";

void navigator_report_fix(const char *selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(KOF_selector_from_name(selector),
                                                                                     object, KOF_note(note));
}

void navigator_print(const std::string &text) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(
      KOF_C_String{text.data(), static_cast<uint32_t>(text.size())});
}

// Gives null for a null edit and for an object of another class, so callers test the result rather
// than the argument.
KOT_Graphic_Edit *navigator_edit(ZQ_Root *edit) { return dynamic_cast<KOT_Graphic_Edit *>(edit); }

// True for edits that can be folded. The title's triangle, the hover message and the fold on a
// click all depend on it; a null edit counts as not grouping.
bool navigator_is_grouping(ZQ_Root *edit) {
  KOT_Graphic_Edit *e = navigator_edit(edit);
  return e && e->get_KOT_has_navigable_children();
}

// Appends UTF-16 code units to a wide string.
void navigator_append_units(KOF_Widestring *text, std::initializer_list<uint16_t> units) {
  for (uint16_t unit : units) KOF_widestring_append(text, unit);
}

}  // namespace

// ---------------------------------------------------------------------------
// The panel

HKFN_Graphic_Navigator *HKFN_Graphic_Navigator::KOF_init() {
  HK_Navigator_Base::KOF_init();
  // The first HK_clear_bounds thus does a full layout. The reason starts as BUILDING so that cells
  // made while the template loads take their entry in init_HK_with_master.
  display_state = HKFN_NAVIGATOR_REBUILD;
  redraw_reason = HKFN_NAVIGATOR_BUILDING;
  shown = 0;
  panel = nullptr;
  navigator_view = nullptr;
  scroll_view = nullptr;
  return this;
}

HKFN_Graphic_Navigator::~HKFN_Graphic_Navigator() {
  // The window holds this object as its delegate, so the link is cut before the reference from
  // HKFN_setup_panel_window is given up. An on-board navigator has a null panel and skips this.
  if (auto *window = dynamic_cast<KOI_Window *>(panel)) {
    window->set_KOI_delegate(nullptr);
    window->KOF_release();
  }
  ZQ_RELEASE(template_document);
}

KOT_View_Master *HKFN_Graphic_Navigator::HKFN_page_view_master() { return HK_panel_view_master(navigator_view); }

KOT_Page_Layer *HKFN_Graphic_Navigator::HKFN_page_layer() {
  KOT_View_Master *master = HKFN_page_view_master();
  return master ? master->get_KOT_page_layer() : nullptr;
}

void HKFN_Graphic_Navigator::load_template(ZQ_Root *facility, uint32_t type) {
  KOF_String *path = HK_panel_template_path(facility, k_navigator_template);
  // A missing template is reported under the name of the setup that asked for it, and
  // template_document and navigator_view stay as they were. Both setups stop afterwards if there
  // is no view.
  if (!path) {
    navigator_report_fix(type == ZQPUBLIC_DOCUMENT_TYPE_PANEL ? "HKFN_setup_on_board_for:" : "HKFN_setup_panel_window", this,
                         "Graphic navigator editor tabloid not found.");
    return;
  }
  ZQ_RELEASE(template_document);
  auto *loaded = static_cast<ZQPUBLIC_GraphicDocument *>(
      (new ZQPUBLIC_GraphicDocument)->KOTN_init_with_user_facility(dynamic_cast<KOT_User_Facility *>(facility)));
  template_document = loaded;
  // Passing this as the controller is what lets a cell find its navigator later through
  // controller(). The load happens with redraw_reason at BUILDING.
  navigator_view = dynamic_cast<KOI_View *>(loaded->KOTN_load_from_data_controller_type_option(path, this, type, 1));
}

// Embeds the navigator in a document's own interface: it makes no window or scroller, and borrows
// facility, cursor set, event loop and image helper from the document. If the document is no
// controls holder, these stay null.
void HKFN_Graphic_Navigator::HKFN_setup_on_board_for(ZQ_Root *for_document) {
  document = for_document;
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(for_document);
  user_facility = holder ? holder->get_KOT_user_facility() : nullptr;
  cursor_set = holder ? holder->get_KOT_cursor_set() : nullptr;
  event_loop = holder ? holder->get_KOT_event_loop() : nullptr;
  image_helper = holder ? holder->get_KOT_image_helper_field() : nullptr;
  load_template(user_facility, ZQPUBLIC_DOCUMENT_TYPE_PANEL);
  if (!navigator_view) return;
  auto *owner = dynamic_cast<KOT_Document *>(for_document);
  HK_prepare_panel_page(HKFN_page_view_master(), owner ? owner->get_KOT_attachment_list() : nullptr, nullptr, true);
  if (KOT_Page_Layer *page = HKFN_page_layer()) page->set_KOT_page_cache_mode(2);
  navigator_view->set_KOI_does_autoresizes_subviews(0);
  navigator_view->set_KOI_auto_resizing_mask(34);
  panel = nullptr;
  KOT_broadcast_interface_theme();
  auto *controls = dynamic_cast<ZQPUBLIC_GraphicDocument *>(template_document);
  // The template is a document with an engine of its own, so it is handed the same cursor set,
  // event loop and image helper as the host document.
  if (KOT_Controls_Holder *engine = controls ? controls->get_HK_graphic_document() : nullptr) {
    engine->set_KOT_cursor_set(cursor_set);
    engine->set_KOT_event_loop(event_loop);
    engine->set_KOT_image_helper_field(image_helper);
  }
}

// Builds the free-standing variant, which belongs to no document: the services come from the
// shared user facility, and the page sits in a scroller inside a floating panel.
void HKFN_Graphic_Navigator::HKFN_setup_panel_window() {
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  user_facility = facility;
  load_template(facility, ZQPUBLIC_DOCUMENT_TYPE_SHARED_PANEL);
  if (!navigator_view) return;
  auto *controls = dynamic_cast<ZQPUBLIC_GraphicDocument *>(template_document);
  KOT_Controls_Holder *engine = controls ? controls->get_HK_graphic_document() : nullptr;
  if (engine && facility) {
    engine->set_KOT_cursor_set(facility->get_KOT_cursor_set());
    engine->set_KOT_event_loop(facility->get_KOT_event_loop());
    engine->set_KOT_image_helper_field(facility->get_KOT_image_helper());
  }
  // Here the attachment list is that of the template's own engine document, as there is no host
  // document to supply one. KOT_remember_visibility can later give the page the inspected
  // document's manager.
  auto *engine_document = dynamic_cast<KOT_Document *>(engine);
  HK_prepare_panel_page(HKFN_page_view_master(), engine_document ? engine_document->get_KOT_attachment_list() : nullptr,
                        nullptr, true);
  if (KOT_Page_Layer *page = HKFN_page_layer()) page->set_KOT_page_cache_mode(2);
  navigator_view->set_KOI_does_autoresizes_subviews(0);
  navigator_view->set_KOI_auto_resizing_mask(34);
  navigator_view->KOI_update_to_frame({{0, 0}, {200, 600}});
  // On the first setup scroll_view is still null here, so the page takes the theme but the
  // scroller gets no background yet. The broadcasts made when the panel is shown colour it.
  KOT_broadcast_interface_theme();
  auto *window = static_cast<KOI_Panel *>(
      (new KOI_Panel)->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{0, 0}, {200, 400}}, 11, 0, 0));
  // The navigator keeps its panel for good.
  window->set_KOI_will_release_when_closed(0);
  ZQ_Ref<KOI_Scroll_View> scroller(
      static_cast<KOI_Scroll_View *>((new KOI_Scroll_View)->KOI_init_with_frame({{0, 0}, {200, 400}})));
  scroller->set_KOI_auto_resizing_mask(18);
  scroller->set_KOI_does_autoresizes_subviews(1);
  scroller->KOI_update_to_document_view(navigator_view);
  if (KOI_View *content = window->get_KOI_content_view()) content->KOI_add_subview(scroller.get());
  // A plain pointer that takes no reference. The local ZQ_Ref lets go when the method ends, and
  // from then on the scroller lives through the window's view tree.
  scroll_view = scroller.get();
  ZQ_Ref<KOF_String> title(KOF_new_string("Graphic Navigator"));
  window->KOI_update_title(title.get());
  // As delegate the navigator hears windowWillClose and windowDidExpose, which keep showing in
  // step with the window. The destructor has to undo this link.
  window->set_KOI_delegate(this);
  ZQ_Ref<KOF_String> name(KOF_new_string("HKF_shared_graphic_navigator_frame"));
  // The same name serves for saving the frame and, on the next line, for applying a frame saved
  // earlier; changing it would lose stored positions.
  window->KOI_update_to_frame_autosave_name(name.get());
  window->KOI_update_to_frame_using_name(name.get());
  window->set_KOI_is_floating_panel(1);
  window->set_KOI_initial_first_responder(navigator_view);
  panel = window;
}

// The view comes from the template document, so it leaves its superview and the pointer is cleared
// before the document is released.
void HKFN_Graphic_Navigator::HKFN_detach_content_view() {
  if (navigator_view) navigator_view->KOI_remove_from_superview();
  navigator_view = nullptr;
  ZQ_RELEASE(template_document);
}

// Runs one animation step of the page with the given reason visible to the rows, then returns to
// BUILDING. That return matters: reset ignores calls made under BUILDING, so a step started
// elsewhere cannot use up entries of the walk.
void HKFN_Graphic_Navigator::step_page(uint32_t reason) {
  redraw_reason = reason;
  KOT_View_Master *master = HKFN_page_view_master();
  if (KOT_Animation_Layer *animation = master ? master->get_KOT_animation_layer() : nullptr)
    animation->KOT_perform_animation_step();
  redraw_reason = HKFN_NAVIGATOR_BUILDING;
}

void HKFN_Graphic_Navigator::redisplay_page() {
  if (KOT_Page_Layer *page = HKFN_page_layer()) page->KOT_display_all();
}

uint32_t HKFN_Graphic_Navigator::HKFN_row_count() {
  // The base version is named explicitly because a plain HK_clear_bounds would find this class's
  // override, which calls this method again in the REBUILD state and would recurse without end.
  HK_Navigator_Base::HK_clear_bounds();
  // The walk already stands on its first entry, so counting starts at 1 and adds one for each
  // successful advance: four advances mean five rows. Without an inspected page the answer is
  // still 1.
  uint32_t rows = 1;
  if (!view_master) return rows;
  while (HK_next_inspectable_edit()) ++rows;
  return rows;
}

// Carries out the pending display_state. The one-off states fall back to REBUILD, so a caller who
// wants a lighter update must set the state before each call; IDLE reaches the default case and
// does nothing.
void HKFN_Graphic_Navigator::HK_clear_bounds() {
  switch (display_state) {
    case HKFN_NAVIGATOR_REBUILD: {
      if (!view_master) break;
      // Counting moves the walk to its end, which is why the base call is repeated below before
      // the page steps. Without it the rows would start from an exhausted walk.
      const uint32_t rows = HKFN_row_count();
      // The frame must have its new height before the step, because the cells work out their
      // positions from the view's bounds.
      if (navigator_view) {
        KOT_Rectangle frame = navigator_view->get_KOI_frame();
        frame.minimum.y = 0;
        frame.maximum.y = HK_NAVIGATOR_ROW_HEIGHT * rows;
        navigator_view->KOI_update_to_frame(frame);
      }
      HK_Navigator_Base::HK_clear_bounds();
      step_page(HKFN_tool_availability());
      KOT_View_Master *master = HKFN_page_view_master();
      if (KOT_Page_Swapping_Layer *swapping = master ? master->get_KOT_page_swapping_layer() : nullptr) {
        // The focus cell is registered by the row whose graphic is being edited, during the step
        // above, so it can be used only from here on.
        auto *focus = dynamic_cast<KOT_Graphic_Master *>(focus_cell);
        // Without a focus cell the top row is scrolled into view. Rows are placed downwards from
        // the upper edge, so with 12 rows of height H the first one spans 11H to 12H, which is
        // exactly this rectangle.
        const KOT_Rectangle shown_rows =
            focus && focus->bounds_part
                ? focus->bounds_part->get_KOT_reference_rectangle()
                : KOT_Rectangle{{0, HK_NAVIGATOR_ROW_HEIGHT * (rows - 1)}, {5, HK_NAVIGATOR_ROW_HEIGHT * rows}};
        swapping->KOT_scroll_to_page_rectangle(shown_rows);
      }
      redisplay_page();
      break;
    }
    // Repaints what the rows already hold, without walking the edits or stepping the page.
    case HKFN_NAVIGATOR_REDISPLAY:
      redisplay_page();
      display_state = HKFN_NAVIGATOR_REBUILD;
      break;
    case HKFN_NAVIGATOR_DISABLED_REFRESH:
    // Walks and refills the rows but keeps the frame height and scroll position, so it suits
    // changes that leave the number of rows alone. Both states share the path and differ in the
    // reason given to the rows.
    case HKFN_NAVIGATOR_REFRESH:
      HK_Navigator_Base::HK_clear_bounds();
      // The reason is chosen from display_state, so the state may be reset only after this line.
      step_page(display_state == HKFN_NAVIGATOR_REFRESH ? HKFN_NAVIGATOR_REDRAW_REFRESH : HKFN_NAVIGATOR_REDRAW_DISABLED);
      display_state = HKFN_NAVIGATOR_REBUILD;
      redisplay_page();
      break;
    // Drops the inspected page: one row of height, an empty path and stack, and null pointers, so
    // that the step afterwards gives the row no edit.
    case HKFN_NAVIGATOR_CLEAR:
      if (navigator_view) {
        KOT_Rectangle frame = navigator_view->get_KOI_frame();
        frame.minimum.y = 0;
        frame.maximum.y = HK_NAVIGATOR_ROW_HEIGHT;
        navigator_view->KOI_update_to_frame(frame);
      }
      HK_Navigator_Base::HK_clear_bounds();
      index_path->KOF_truncate_to_length(0);
      edit_stack.clear();
      view_master = focus_cell = current_edit = nullptr;
      // Showing is raised for the step and lowered after it. The navigator ends up marked as
      // hidden, so a later set_HK_is_showing(1) is not taken for a repeat and rebuilds the list.
      showing = 1;
      step_page(HKFN_NAVIGATOR_REDRAW_DISABLED);
      showing = 0;
      display_state = HKFN_NAVIGATOR_REBUILD;
      break;
    default: break;
  }
}

void HKFN_Graphic_Navigator::set_HK_is_showing(uint8_t flag) {
  // A repeated value does nothing, so showing twice does not lay the list out again.
  if (flag == showing) return;
  showing = flag;
  if (flag == 1) {
    // The state has to be set before HK_clear_bounds, as hiding left it at IDLE, in which that
    // call would do nothing.
    display_state = HKFN_NAVIGATOR_REBUILD;
    if (scroll_view) scroll_view->set_KOI_is_hidden(0);
    HK_clear_bounds();
  } else {
    display_state = HKFN_NAVIGATOR_IDLE;
    if (scroll_view) scroll_view->set_KOI_is_hidden(1);
  }
}

void HKFN_Graphic_Navigator::set_HK_panel_state(uint32_t state) { display_state = state; }

void HKFN_Graphic_Navigator::KOT_broadcast_interface_theme() {
  KOT_Page_Layer *page = HKFN_page_layer();
  if (page) page->KOT_update_interface_theme();
  // Read after the page has updated its theme, otherwise the scroller would be coloured for the
  // previous one. Without a page the type counts as 0 and gives the light background.
  const uint32_t theme = page ? page->get_KOT_interface_theme_type() : 0;
  if (auto *scroller = dynamic_cast<KOI_Scroll_View *>(scroll_view)) {
    // Type 4 gets black; other types get a pale grey-blue, about 224, 228 and 234 on a scale of
    // 255.
    ZQ_Ref<KOT_Color_Value> colour(theme == 4 ? (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0, 0, 0, 1)
                                              : (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(
                                                    0.8784f, 0.8941f, 0.9176f, 1));
    scroller->KOI_update_background_color(colour.get());
  }
  // Stepping makes the rows consume entries, so the walk is rewound here too. The THEME reason
  // makes each row apply its look afresh even if it has not changed.
  HK_Navigator_Base::HK_clear_bounds();
  step_page(HKFN_NAVIGATOR_REDRAW_THEME);
  redisplay_page();
}

// HK_clear_bounds passes the result to step_page as the redraw reason for a rebuild, so these
// values share one number space with the HKFN_NAVIGATOR_REDRAW constants that reset compares
// against.
uint32_t HKFN_Graphic_Navigator::HKFN_tool_availability() {
  auto *engine_document = dynamic_cast<HK_Graphic_Document *>(document);
  if (!engine_document) return 4;
  if (engine_document->get_KOT_is_palette()) return 4;
  return 1;
}

// HK_clear_bounds acts on the display_state in force, which this method does not change. Unlike
// set_HK_is_showing, it also does its work when the panel is already showing.
void HKFN_Graphic_Navigator::HKFN_show_shared_panel() {
  shown = 1;
  showing = 1;
  KOT_broadcast_interface_theme();
  HK_clear_bounds();
  if (auto *window = dynamic_cast<KOI_Window *>(panel)) window->KOI_make_key_and_order_front();
}

// A flag of 1 brings the panel forward without making it key, whereas HKFN_show_shared_panel also
// gives it the keyboard. Other values order the window out and leave display_state alone.
void HKFN_Graphic_Navigator::HKFN_show_panel(uint8_t flag) {
  showing = flag;
  auto *window = dynamic_cast<KOI_Window *>(panel);
  if (flag == 1) {
    HK_clear_bounds();
    KOT_broadcast_interface_theme();
    if (window) window->KOI_order_front();
  } else if (window) {
    window->KOI_order_out();
  }
}

// Acts only on a flag of 1: the page then uses the selector manager of the inspected document, or
// none if the document is missing or its attachment list is of another class.
void HKFN_Graphic_Navigator::KOT_remember_visibility(uint8_t flag) {
  if (flag != 1) return;
  auto *owner = dynamic_cast<KOT_Document *>(document);
  if (KOT_Page_Layer *page = HKFN_page_layer())
    page->set_KOT_selector_manager(owner ? dynamic_cast<KOT_Selector_Manager *>(owner->get_KOT_attachment_list()) : nullptr);
}

void HKFN_Graphic_Navigator::KOT_end_editing() {
  if (!showing) return;
  if (KOT_Page_Layer *page = HKFN_page_layer()) page->KOT_end_input_editing();
}

// Closing clears the flag but not display_state. From then on KOT_end_editing returns early, until
// the window is exposed again or the navigator is shown.
void HKFN_Graphic_Navigator::windowWillClose(ZQ_Root *) { showing = 0; }
void HKFN_Graphic_Navigator::windowDidExpose(ZQ_Root *) { showing = 1; }

// This and the three connect methods after it write the name to the console and store nothing; a
// null name is printed as empty text.
void HKFN_Graphic_Navigator::KOI_connect_control_named_context(ZQ_Root *, KOF_String *name, uint32_t) {
  navigator_print("Register adapter with name: " + (name ? KOF_text(name) : std::string()) + "\n");
}
void HKFN_Graphic_Navigator::KOI_connect_widget_named_tag(ZQ_Root *, KOF_String *name, uint32_t) {
  navigator_print("Register widget with name: " + (name ? KOF_text(name) : std::string()) + "\n");
}
void HKFN_Graphic_Navigator::KOI_connect_control_widget_named_tag(ZQ_Root *, KOF_String *name, uint32_t) {
  navigator_print("Register control with name: " + (name ? KOF_text(name) : std::string()) + "\n");
}
void HKFN_Graphic_Navigator::KOI_connect_view_named_context(ZQ_Root *, KOF_String *name, uint32_t) {
  navigator_print("Register table with name: " + (name ? KOF_text(name) : std::string()) + "\n");
}

// ---------------------------------------------------------------------------
// The rows

KOF_Widestring *HKFN_Graphic_Navigator_Cell_State::HKFN_new_title_for_edit_path(ZQ_Root *edit, KOF_Unsigned_Array *path) {
  auto *text = static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init());
  const uint32_t count = path ? path->length : 0;
  // Tested before the edit is looked at, so the page's row gets its fixed title whatever edit it
  // holds. The caller owns the returned string on every path.
  if (count > 0 && path->elements[0] == 0) {
    text->KOF_set_from_utf8(k_navigator_page_title);
    return text;
  }
  KOT_Graphic_Edit *e = navigator_edit(edit);
  if (navigator_is_grouping(edit)) {
    // Right-pointing triangle for a folded grouping, down-pointing for an open one. The unit FE0E
    // asks for the plain text form of the character instead of the emoji form.
    if (e->get_KOT_hides_children()) navigator_append_units(text, {0x25B6, 0xFE0E, ' '});
    else navigator_append_units(text, {0x25BC, 0xFE0E, ' '});
  }
  const std::string number = HK_Navigator_Base::HK_outline_number(count ? path->elements : nullptr, count);
  // Widening char by char works because the outline number is ASCII; text beyond that would need
  // real UTF-8 decoding.
  for (char c : number) KOF_widestring_append(text, static_cast<uint16_t>(c));
  if (!e) return text;
  const uint32_t size_state = e->get_KOT_size_state();
  auto *master = dynamic_cast<KOT_Graphic_Master *>(e->get_KOT_master());
  if (size_state == 0) {
    // Characters above FFFF need a surrogate pair: D83D DEAB is U+1F6AB, the prohibition sign, and
    // D83D DFE1 below is U+1F7E1, the yellow circle.
    navigator_append_units(text, {' ', 0xD83D, 0xDEAB});
  } else if (size_state == 1) {
    navigator_append_units(text, {' ', 0xD83D, 0xDFE1});
  } else if (master && master->bounds_part) {
    const KOT_Rectangle graphic = master->bounds_part->bounds.graphic;
    // Reached for size states other than 0 and 1. A NaN in either x bound marks a graphic without
    // a usable horizontal extent, and the title gets the no-entry sign.
    if (std::isnan(graphic.minimum.x) || std::isnan(graphic.maximum.x))
      navigator_append_units(text, {' ', 0x26D4, 0xFE0F});
  }
  return text;
}

// The order of the tests matters: the page's row may have no edit, so it is answered before the
// null check. The texts are literals and must not be freed.
const char *HKFN_Graphic_Navigator_Cell_State::HKFN_hover_message_for(ZQ_Root *edit, uint8_t is_page_row,
                                                                     uint8_t on_triangle) {
  if (is_page_row) return "Select To Inspect\nThe Graphic View.";
  if (!edit) return "ERROR: Target graphic edit\nis unassigned.";
  KOT_Graphic_Edit *e = navigator_edit(edit);
  if (!e || !e->get_KOT_is_inspectable()) return "This Graphic\nIs Not Editable.";
  if (on_triangle && navigator_is_grouping(edit))
    return e->get_KOT_hides_children() ? "Select To Expand\nThis Grouping." : "Select To Collapse\nThis Grouping.";
  return "Select To Focus\nOn This Graphic.";
}

KOT_Graphic_Master *HKFN_Graphic_Navigator_Cell_State::HK_make_master_with_parent(KOT_Graphic_Master *parent) {
  HK_Class_Information *information = HK_Group::HK_class_information();
  return information ? information->HK_new_graphic_with_parent(parent) : nullptr;
}

HKFN_Graphic_Navigator_Cell_State::~HKFN_Graphic_Navigator_Cell_State() { ZQ_RELEASE(cell_index_path); }

ZQ_Root *HKFN_Graphic_Navigator_Cell_State::ZQPUBLIC_stored(ZQ_Root *context) {
  return HK_public_object_of_own_class_for_context(KOF_class_record(), context);
}

// A recursion count of 0 is treated as row 1, which keeps a row that is not being repeated at the
// top instead of half a row above the page.
uint32_t HKFN_Graphic_Navigator_Cell_State::HKFN_row() {
  const uint32_t count = recursionCount();
  return count ? count : 1;
}

// Takes the entry first and advances afterwards, so the walk is always one ahead of the row. With
// three entries, rows 1 and 2 advance and call recur; row 3 finds nothing further and calls
// stopRecur. This must agree with HKFN_row_count, which sizes the page.
void HKFN_Graphic_Navigator_Cell_State::take_next_entry() {
  if (!navigator) return;
  target_edit = navigator->get_HK_current_edit();
  cell_index_path->KOF_truncate_to_length(0);
  if (KOF_Unsigned_Array *path = navigator->get_HK_index_path())
    for (uint32_t i = 0; i < path->length; ++i) KOF_unsigned_array_append(cell_index_path, path->elements[i]);
  if (navigator->HK_next_inspectable_edit()) recur();
  else stopRecur();
}

HKFN_Graphic_Navigator_Cell_State *HKFN_Graphic_Navigator_Cell_State::init_HK_with_master(ZQ_Root *master) {
  // Also called again from reset for copied cells, hence the index path is made only once while
  // look is always unset.
  ZQPUBLIC_Group::init_HK_with_master(master);
  look = HKFN_NAVIGATOR_LOOK_UNSET;
  if (!cell_index_path) cell_index_path = (new KOF_Unsigned_Array)->KOF_init_with_capacity(16);
  auto *group = dynamic_cast<KOT_Graphic_Master *>(master);
  HK_Graphic_List *children = group ? HK_children_of(group) : nullptr;
  // The template's drawing order is the contract: background, image, title, detail, indicator at 0
  // to 4. With fewer children the parts are not assigned, and the later code tests each for null.
  if (children && children->get_HK_graphic_count() >= 5) {
    background = children->HK_graphic_at_index(0);
    image = children->HK_graphic_at_index(1);
    title_label = children->HK_graphic_at_index(2);
    detail_label = children->HK_graphic_at_index(3);
    indicator = children->HK_graphic_at_index(4);
  } else if (group) {
    navigator_report_fix("init_HK_with_master:", this, "There are not enough elements in the Navigator template.");
  }
  navigator = dynamic_cast<HKFN_Graphic_Navigator *>(controller());
  // Only while the page is being built is the entry taken here. During a step reset takes it, and
  // doing both would skip every second entry.
  if (navigator && navigator->get_HKFN_redraw_reason() == HKFN_NAVIGATOR_BUILDING) take_next_entry();
  HKFN_update_cell(0);
  return this;
}

void HKFN_Graphic_Navigator_Cell_State::reset() {
  // A repetition's copied object has not met its navigator yet; made while
  // the page loads, its initialisation took its entry, while a step goes
  // on it takes the next one below.
  if (!navigator && get_KOT_graphic_master()) {
    init_HK_with_master(get_KOT_graphic_master());
    if (!navigator || navigator->get_HKFN_redraw_reason() == HKFN_NAVIGATOR_BUILDING) return;
  }
  // Under BUILDING the row already has its entry from initialisation, so this call must not
  // advance the walk.
  if (!navigator || navigator->get_HKFN_redraw_reason() == HKFN_NAVIGATOR_BUILDING) return;
  take_next_entry();
  uint8_t disabled = 0;
  const uint32_t reason = navigator->get_HKFN_redraw_reason();
  if (reason == HKFN_NAVIGATOR_REDRAW_DISABLED) {
    disabled = 1;
  } else if (reason == HKFN_NAVIGATOR_REDRAW_THEME) {
    // A theme change keeps a disabled row disabled. The old look must be read before it is unset,
    // and it is unset so that set_look does not return early and leave the old colours.
    disabled = look == HKFN_NAVIGATOR_LOOK_DISABLED;
    look = HKFN_NAVIGATOR_LOOK_UNSET;
  }
  HKFN_update_cell(disabled);
}

void HKFN_Graphic_Navigator_Cell_State::HKFN_update_cell(uint8_t disabled) {
  // The row's place: the centre of row k from the top of the page.
  if (auto *group = dynamic_cast<KOT_Graphic_Master *>(get_KOT_graphic_master())) {
    if (group->bounds_part && group->source_part && navigator && navigator->get_HKFN_navigator_view()) {
      const KOT_Rectangle view = navigator->get_HKFN_navigator_view()->get_KOI_bounds();
      const double height = view.maximum.y - view.minimum.y;
      // The coordinates grow upwards, so the distance is taken from the full height: row 3 on a
      // page of 10 rows of height H is centred at 10H - 2.5H = 7.5H.
      moveCenterToXValueYValue((view.maximum.x - view.minimum.x) / 2,
                               height - (HKFN_row() - 0.5) * HK_NAVIGATOR_ROW_HEIGHT);
    }
  }
  // A row without an edit is still placed but keeps its texts and look.
  if (!target_edit) return;
  ZQ_Ref<KOF_Widestring> title(HKFN_new_title_for_edit_path(target_edit, cell_index_path));
  if (auto *source = title_label ? dynamic_cast<HK_Label_Source *>(title_label->source_part) : nullptr) {
    source->HK_set_text(title.get());
    source->HK_update_text_bounds(navigator_is_grouping(target_edit) ? 0 : 3);
  }
  // The draw part keeps its own copy of the source's data, so it pulls after the text and bounds
  // have been set.
  if (title_label && title_label->draw_part) title_label->draw_part->HK_pull_source_data();
  // Starts empty and is set even if nothing fills it, since the same cell serves another entry on
  // the next step and would otherwise show the previous detail.
  ZQ_Ref<KOF_Widestring> detail(static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init()));
  if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(target_edit)) edit->HK_prototypes_menu_title(detail.get());
  if (auto *source = detail_label ? dynamic_cast<HK_Label_Source *>(detail_label->source_part) : nullptr) {
    source->HK_set_text(detail.get());
    source->HK_update_text_bounds(0);
  }
  if (detail_label && detail_label->draw_part) detail_label->draw_part->HK_pull_source_data();
  KOT_Graphic_Edit *e = navigator_edit(target_edit);
  if (disabled) HKFN_show_disabled();
  else if (e && e->get_KOT_is_being_edited()) {
    // This registration is what a rebuild scrolls to. Disabled rows do not reach it, even when
    // their graphic is being edited.
    if (navigator) navigator->set_HK_focus_cell(get_KOT_graphic_master());
    HKFN_show_current();
  } else {
    HKFN_show_normal();
  }
}

void HKFN_Graphic_Navigator_Cell_State::HKFN_load_image_for_theme(uint32_t) {}

void HKFN_Graphic_Navigator_Cell_State::set_look(uint32_t value, uint32_t background_emphasis, uint32_t label_emphasis) {
  // Emphasis is sent only on a change of look; whoever needs it sent again must first set look to
  // UNSET, as reset does for a new theme.
  if (look == value) return;
  look = value;
  auto emphasise = [](KOT_Graphic_Master *graphic, uint32_t code) {
    if (auto *edit = graphic ? dynamic_cast<HK_Graphic_Edit *>(graphic->edit_part) : nullptr) edit->HK_set_emphasis(code);
  };
  emphasise(background, background_emphasis);
  // The image is left out and keeps its appearance in all looks. Parts that are null or have no
  // HK_Graphic_Edit are passed over.
  for (KOT_Graphic_Master *graphic : {title_label, detail_label, indicator}) emphasise(graphic, label_emphasis);
}

// Normal and current send the same codes and differ only in the stored look. The disabled look is
// more than appearance: performHover, performUnhover and performHit return at once when they find
// it.
void HKFN_Graphic_Navigator_Cell_State::HKFN_show_normal() { set_look(HKFN_NAVIGATOR_LOOK_NORMAL, 2, 2); }
void HKFN_Graphic_Navigator_Cell_State::HKFN_show_current() { set_look(HKFN_NAVIGATOR_LOOK_CURRENT, 2, 2); }
void HKFN_Graphic_Navigator_Cell_State::HKFN_show_hover() { set_look(HKFN_NAVIGATOR_LOOK_HOVER, 4, 3); }
void HKFN_Graphic_Navigator_Cell_State::HKFN_show_disabled() { set_look(HKFN_NAVIGATOR_LOOK_DISABLED, 8, 8); }

// Looks in the list that contains this row's group, not among the row's own parts. An index past
// the end, or a graphic without a script part, gives null.
ZQ_Root *HKFN_Graphic_Navigator_Cell_State::HKFN_cell_object_at(uint32_t index) {
  auto *group = dynamic_cast<KOT_Graphic_Master *>(get_KOT_graphic_master());
  KOT_Graphic_Master *owner = group ? group->get_KOT_owner_graphic() : nullptr;
  HK_Graphic_List *list = owner ? HK_children_of(owner) : nullptr;
  KOT_Graphic_Master *graphic = list && index < list->get_HK_graphic_count() ? list->HK_graphic_at_index(index) : nullptr;
  KOT_Graphic_Script *script = graphic ? graphic->get_KOT_script_part() : nullptr;
  return script ? script->get_KOT_public_object() : nullptr;
}

namespace {
// The layer edit part that highlights a row's graphic on the page: the
// graphic's own when it is a layer, else its owner's; nil when the
// navigator does not serve the local user (a remote page has no pulse).
HK_Layer_Edit *navigator_highlighting_layer(HKFN_Graphic_Navigator *navigator, ZQ_Root *target) {
  auto *facility = navigator ? dynamic_cast<KOT_User_Facility *>(navigator->get_HK_user_facility()) : nullptr;
  // A missing facility does not count as remote; only a known facility of another kind turns
  // highlighting off.
  if (facility && facility->get_KOF_kind() != KOT_FACILITY_LOCAL) return nullptr;
  KOT_Graphic_Edit *e = navigator_edit(target);
  auto *master = e ? dynamic_cast<KOT_Graphic_Master *>(e->get_KOT_master()) : nullptr;
  if (!master) return nullptr;
  // Goes up one owner at most, unlike navigator_owning_layer_edit, which climbs. If that owner's
  // edit part is no HK_Layer_Edit, the result is null and the row does without a highlight.
  KOT_Graphic_Master *layer = dynamic_cast<HK_Layer *>(master) ? master : master->get_KOT_owner_graphic();
  return layer ? dynamic_cast<HK_Layer_Edit *>(layer->get_KOT_edit_part()) : nullptr;
}

// The layer edit part a graphic belongs to: the nearest owner that is a
// layer (a graphic in a group is selected in the group's layer).
HK_Layer_Edit *navigator_owning_layer_edit(KOT_Graphic_Master *graphic) {
  // The depth limit ends the climb even if the owners should form a loop. The search starts at the
  // owner, so a layer passed in is not its own answer.
  uint32_t depth = 0;
  for (KOT_Graphic_Master *owner = graphic ? graphic->get_KOT_owner_graphic() : nullptr;
       owner && depth < KOT_MAXIMUM_NESTING_LEVEL; owner = owner->get_KOT_owner_graphic(), ++depth)
    if (dynamic_cast<HK_Layer *>(owner)) return dynamic_cast<HK_Layer_Edit *>(owner->get_KOT_edit_part());
  return nullptr;
}

// Whether the shift key was held for the hit that the row's page layer is
// handling.
bool navigator_shift_is_down(ZQPUBLIC_Graphic *row) {
  auto *layer = dynamic_cast<ZQPUBLIC_Layer *>(row->HK_owner_public_object());
  KOT_Event_Record *event = layer ? layer->get_HK_handled_event_record() : nullptr;
  return event && (event->get_KOT_modifier_flags() & HKFN_NAVIGATOR_SHIFT_KEY_FLAG);
}

// After a hit the document's graphic selector hears that a tool was used.
void navigator_tool_was_used(HKFN_Graphic_Navigator *navigator) {
  auto *document = navigator ? dynamic_cast<HK_Graphic_Document *>(navigator->get_HK_document()) : nullptr;
  if (auto *selector = document ? dynamic_cast<HK_Tool_Source *>(document->get_HK_graphic_selector()) : nullptr)
    selector->HK_tool_was_used();
}

void navigator_nil_target(const ZQ_Root *navigator) {
  std::fprintf(stderr, "Target graphic edit is nil for controller: %lu.\n",
               static_cast<unsigned long>(reinterpret_cast<uintptr_t>(navigator)));
}
}  // namespace

void HKFN_Graphic_Navigator_Cell_State::performHover() {
  if (look == HKFN_NAVIGATOR_LOOK_DISABLED) return;
  const bool page_row = cell_index_path && cell_index_path->length > 0 && cell_index_path->elements[0] == 0;
  if (!target_edit && !page_row) navigator_nil_target(navigator);
  const char *message = HKFN_hover_message_for(target_edit, page_row ? 1 : 0, hitSubgraphicIndex == 2 ? 1 : 0);
  HK_set_hit_message(message, 256);
  KOT_Graphic_Edit *e = navigator_edit(target_edit);
  // A plain graphic being edited keeps its current look under the pointer. An edited grouping
  // still shows the hover look, as its triangle can be folded at that moment.
  const bool plain_edited = e && e->get_KOT_is_being_edited() && !navigator_is_grouping(target_edit);
  selectorType = plain_edited ? 2 : 1;
  if (!plain_edited) HKFN_show_hover();
  if (!page_row && e && e->get_KOT_is_inspectable())
    if (HK_Layer_Edit *layer = navigator_highlighting_layer(navigator, target_edit)) {
      KOT_Graphic_Master *graphic = dynamic_cast<KOT_Graphic_Master *>(e->get_KOT_master());
      layer->HK_highlight_graphic(graphic);
    }
  ZQPUBLIC_Group::performHover();
}

void HKFN_Graphic_Navigator_Cell_State::performUnhover() {
  if (look == HKFN_NAVIGATOR_LOOK_DISABLED) return;
  ZQPUBLIC_Group::performUnhover();
  if (!target_edit) {
    navigator_nil_target(navigator);
    return;
  }
  KOT_Graphic_Edit *e = navigator_edit(target_edit);
  // Asked afresh on leaving, because a click during the hover may have changed which graphic is
  // being edited.
  if (e && e->get_KOT_is_being_edited()) HKFN_show_current();
  else HKFN_show_normal();
  if (HK_Layer_Edit *layer = navigator_highlighting_layer(navigator, target_edit)) layer->HK_highlight_graphic(nullptr);
}

void HKFN_Graphic_Navigator_Cell_State::performHit() {
  if (look == HKFN_NAVIGATOR_LOOK_DISABLED) return;
  const bool page_row = cell_index_path && cell_index_path->length > 0 && cell_index_path->elements[0] == 0;
  if (page_row) {
    selectorType = 2;
    ZQPUBLIC_Group::performHit();
    // Sets the state without running it: the next HK_clear_bounds refills the rows in place
    // instead of resizing and scrolling.
    if (navigator) navigator->set_HKFN_display_state(HKFN_NAVIGATOR_REFRESH);
    // The page's row inspects the page itself.
    auto *widget = navigator ? dynamic_cast<KOT_View_Master *>(navigator->get_HK_view_master()) : nullptr;
    auto *holder = navigator ? dynamic_cast<KOT_Controls_Holder *>(navigator->get_HK_document()) : nullptr;
    ZQ_Root *inspector = holder ? holder->KOTN_inspector_controller(nullptr) : nullptr;
    if (KOT_View_Edit_Part *page_edit = widget ? widget->get_KOT_edit_part() : nullptr; page_edit && inspector)
      page_edit->KOT_show_in_inspector(inspector);
    navigator_tool_was_used(navigator);
    return;
  }
  if (!target_edit) {
    navigator_nil_target(navigator);
    return;
  }
  KOT_Graphic_Edit *e = navigator_edit(target_edit);
  // Checked before the base class's performHit, so a row that is not inspectable does not react to
  // the click at all.
  if (!e || !e->get_KOT_is_inspectable()) return;
  selectorType = 2;
  ZQPUBLIC_Group::performHit();
  // A chosen row's pulse ends at once.
  if (HK_Layer_Edit *layer = navigator_highlighting_layer(navigator, target_edit)) layer->HK_end_highlight(nullptr);
  bool toggled = false;
  // The same hit index makes the hover message speak of folding, so the two tests must change
  // together.
  if (hitSubgraphicIndex == 2 && navigator_is_grouping(target_edit)) {
    e->set_KOT_hides_children(e->get_KOT_hides_children() ? 0 : 1);
    // Folding can change the number of rows, so the code below does not request REFRESH and the
    // usual REBUILD state stands. If opening a group raises 5 rows to 8, the frame has to grow to
    // 8 row heights.
    toggled = true;
  }
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(e->get_KOT_master());
  if (graphic && !dynamic_cast<HK_Layer *>(graphic)) {
    // A graphic's row selects it on the page, as a click on the page
    // would (shift adds it to the selection), and inspects the selection.
    auto *widget = navigator ? dynamic_cast<KOT_View_Master *>(navigator->get_HK_view_master()) : nullptr;
    KOT_Page_Layer *page = widget ? widget->get_KOT_page_layer() : nullptr;
    HK_Layer_Edit *layer = navigator_owning_layer_edit(graphic);
    // Deselecting comes before the graphic is made active, otherwise the new selection would be
    // lost as well. With shift held the step is left out and the earlier selection stays.
    if (layer && !navigator_shift_is_down(this)) layer->HK_deselect_all();
    if (page) page->KOT_clear_selection_flags();
    e->KOT_child_did_become_active(nullptr);
    if (page) page->KOT_display_all();
    if (navigator && !toggled) navigator->set_HKFN_display_state(HKFN_NAVIGATOR_REFRESH);
    if (auto *holder = navigator ? dynamic_cast<KOT_Controls_Holder *>(navigator->get_HK_document()) : nullptr) {
      // Follows the activation above, so that the inspector is asked about the new selection and
      // not the old one.
      holder->KOTN_inspect_selection();
      if (auto *controls = dynamic_cast<KOTN_Document_UI *>(holder->get_KOTN_controls())) controls->KOTN_update_status();
    }
    // Runs the state chosen above: REFRESH for a plain selection, or a full rebuild after a fold.
    // It comes after the activation because the rows read whether their graphic is being edited.
    if (navigator) navigator->HK_clear_bounds();
    navigator_tool_was_used(navigator);
    return;
  }
  if (auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(e)) {
    // A layer's row makes the layer the one edited on the page, with
    // nothing focused in it.
    auto *widget = navigator ? dynamic_cast<KOT_View_Master *>(navigator->get_HK_view_master()) : nullptr;
    KOT_Page_Layer *page = widget ? widget->get_KOT_page_layer() : nullptr;
    if (page) page->KOT_clear_selection_flags();
    layer_edit->KOT_child_did_become_active(layer_edit->get_HK_focused_graphic());
    // The helpers are ensured before the edit commands are fetched below, which are still tested
    // for null.
    layer_edit->HK_ensure_edit_helpers();
    // Makes the page's host view first responder in its window, so that key events go to the page
    // and not to the view that had them before.
    if (auto *host = dynamic_cast<KOI_View *>(page ? page->get_KOT_host_view() : nullptr))
      if (auto *window = dynamic_cast<KOI_Window *>(host->get_KOI_window())) window->KOI_update_to_first_responder(host);
    if (HK_Edit_Commands *commands = layer_edit->get_HK_edit_commands()) commands->HK_focus_graphic(nullptr);
  }
  if (navigator) {
    if (!toggled) navigator->set_HKFN_display_state(HKFN_NAVIGATOR_REFRESH);
    navigator->HK_clear_bounds();
  }
  navigator_tool_was_used(navigator);
}

void HKFN_Graphic_Navigator_Cell_State::performUnhit() {
  const bool page_row = cell_index_path && cell_index_path->length > 0 && cell_index_path->elements[0] == 0;
  // The page's row is excluded, so for it the base class's performUnhit does not run.
  if (!page_row) ZQPUBLIC_Group::performUnhit();
}

// Only phase 1 does the work. Afterwards HK_Navigator_Base knows this class as its implementation,
// so code can work through the base without naming this one.
extern "C" void HKFN_graphic_navigator_class_setup(int32_t phase) {
  if (phase != 1) return;
  HK_Navigator_Base::set_HK_implementation_class(HKFN_Graphic_Navigator::KOF_class_record());
  // The template's program runs protected: reset is what it may send a row.
  HK_register_public_operations(HKFN_Graphic_Navigator_Cell_State::KOF_class_record(), k_navigator_cell_methods,
                                std::size(k_navigator_cell_methods));
}
