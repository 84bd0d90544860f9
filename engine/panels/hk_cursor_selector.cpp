/*
 * Builds the short text readout shown beside the pointer and keeps it in step with the gesture
 * that feeds it. A KOT_show or KOT_update call loads the template on first need, stores the event
 * record and the graphic, in several cases writes the position text, and ends in
 * HK_compose_readout, which joins the lines, sizes and tints the panel, presents it once and
 * places it. The order matters: write_position and visible_page_rectangle read the stored graphic,
 * so it has to be set first. The flags follows, closed and visible carry state between calls:
 * whether the panel moves to the pointer, whether updates are ignored, and whether it has been
 * presented.
 */
#include "engine/panels/hk_cursor_selector.h"

#include "engine/canvas/hk_layer_edit.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/panels/hk_template_outlet_binder.h"
#include "engine/panels/hkf_selector_inspector_background.h"
#include "engine/panels/zqpublic_graphic_document.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_widget_host_view.h"

#include <cmath>
#include <string>

namespace {

constexpr uint32_t k_readout_capacity = 1024;
// Stands for "no tile". It has to be tested before the index is used, since adding 1 for display
// would wrap it to 0.
constexpr uint32_t k_no_tile = UINT32_MAX;
// The readout's kind for "x line, line feed, y line".
constexpr int32_t k_readout_position_lines = 1001;

KOF_Widestring *readout_new_text() {
  return static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init_with_capacity(k_readout_capacity));
}
void readout_append(KOF_Widestring *text, const char *ascii) {
  text->KOF_append_c_string(KOF_C_String{ascii, static_cast<uint32_t>(std::char_traits<char>::length(ascii))});
}
void readout_append_text(KOF_Widestring *text, KOF_Widestring *other) {
  // The title, name, status and help lines may be null or empty; either adds nothing, so callers
  // need no test of their own.
  if (other && other->length) text->KOF_widestring_append_array(other);
}
KOT_Graphic_Master *readout_master(ZQ_Root *graphic) { return dynamic_cast<KOT_Graphic_Master *>(graphic); }
KOT_Page_Layer *readout_page_of(ZQ_Root *graphic) {
  // Walks graphic, widget and page layer, and answers null as soon as a link is absent or of
  // another kind. A null graphic is accepted too.
  KOT_Graphic_Master *master = readout_master(graphic);
  auto *view = master ? dynamic_cast<KOT_View_Master *>(master->get_KOT_widget()) : nullptr;
  return view ? view->get_KOT_page_layer() : nullptr;
}

}  // namespace

// Answers the zero-based tile under the point, or k_no_tile. The point is also an output: in
// into-tile mode it comes back measured from its tile's own corner, but it is left untouched
// whenever no tile is found.
uint32_t HK_tile_index_of_point(KOT_Point *point, KOT_Print_Info *info) {
  if (!point || !info || point->x < 0 || point->y < 0) return k_no_tile;
  if (info->variant != 2 && info->variant != 3) return k_no_tile;
  const double w = info->tile_size.x, h = info->tile_size.y;
  // Written as a negated "greater than" so that a NaN size is refused along with zero and negative
  // ones, before the divisions below.
  if (!(w > 0) || !(h > 0)) return k_no_tile;
  const uint32_t c = info->tile_columns, r = info->tile_rows;
  const double column_value = std::floor(point->x / w), row_value = std::floor(point->y / h);
  // Compared as doubles before the casts, so a far-off point can't overflow the 32-bit column or
  // row. It also refuses a grid with no columns or rows, which keeps r - 1 - row from wrapping.
  if (column_value >= c || row_value >= r) return k_no_tile;
  const auto column = static_cast<uint32_t>(column_value), row = static_cast<uint32_t>(row_value);
  // Rows are counted from the one with the highest y. With 3 columns, 2 rows and tiles of 100 by
  // 50, the point (250, 20) has column 2 and row 0, so the index is (2 - 1 - 0) * 3 + 2 = 5.
  uint32_t index = (r - 1 - row) * c + column;
  // Mirrors the index within the grid: in a grid of 6 tiles, index 5 becomes 0.
  if (info->reverses_page_order == 1) index = c * r - 1 - index;
  // For the point (250, 20) and tiles of 100 by 50, this leaves (50, 20).
  if (info->tile_mapping_mode == KOT_TILE_MAPPING_INTO_TILE) {
    point->x -= column * w;
    point->y -= row * h;
  }
  return index;
}

// Chooses among three tints, with a message taking precedence over a subject: a message gives (1,
// 0.8, 1), a subject alone (1, 1, 0.8), and neither (0.8, 1, 1).
KOT_Color_Record HK_readout_background(uint8_t override_message, uint8_t has_subject) {
  float red = 0.8f, green = 1.0f, blue = 1.0f;
  if (override_message) red = 1.0f, green = 0.8f, blue = 1.0f;
  else if (has_subject) red = 1.0f, green = 1.0f, blue = 0.8f;
  return KOT_Color_Record{0, red, green, blue, 0.7f, 0.0f, 0, -1};
}

// All four edges count as inside, so a point exactly on the border of the visible area keeps its
// readout.
uint8_t HK_readout_point_is_inside(KOT_Rectangle visible, KOT_Point point) {
  return point.x >= visible.minimum.x && point.x <= visible.maximum.x && point.y >= visible.minimum.y &&
         point.y <= visible.maximum.y;
}

// Places the panel diagonally away from the point. For point (100, 100), offset (15, 15) and size
// 40 by 20, a mouse gets x 115 to 155 and y 65 to 85, to the right at lower y; a touch gets x 45
// to 85 and y 115 to 135, to the left at higher y.
KOT_Rectangle HK_readout_frame(KOT_Point point, KOT_Point offset, double width, double height, uint8_t touch) {
  const double w = static_cast<float>(width), h = static_cast<float>(height);
  if (touch) return KOT_Rectangle{{point.x - offset.x - w, point.y + offset.y}, {point.x - offset.x, point.y + offset.y + h}};
  return KOT_Rectangle{{point.x + offset.x, point.y - offset.y - h}, {point.x + offset.x + w, point.y - offset.y}};
}

ZQ_DEFINE_CLASS(HK_Cursor_Selector, KOT_Cursor_Selector, {}, {})

extern "C" void HK_cursor_selector_class_setup(int32_t phase) {
  if (phase != 1) return;
  // Registered before the first read-out, unless the application chose
  // another implementation (with none chosen, the base answers itself).
  if (KOT_Cursor_Selector::get_KOT_implementation_class() == KOT_Cursor_Selector::KOF_class_record())
    KOT_Cursor_Selector::set_KOT_implementation_class(HK_Cursor_Selector::KOF_class_record());
}

HK_Cursor_Selector *HK_Cursor_Selector::KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                             uint32_t code) {
  KOT_Cursor_Selector::KOT_init_with_selector_manager_variant(manager, code);
  readout_source = graphic = edit_part = draw_part = nullptr;
  follows = 1;
  closed = 0;
  minimum_width = 15.0f;
  visible = 0;
  offset = {15.0, 15.0};
  touch = 0;
  standard_background = nullptr;
  // The two buffers are made once and then emptied and refilled for each readout. The tests keep
  // existing ones if the initializer runs again on the same object.
  if (!display_text) display_text = readout_new_text();
  if (!position_text) position_text = readout_new_text();
  event_record = nullptr;
  return this;
}

HK_Cursor_Selector::~HK_Cursor_Selector() {
  ZQ_RELEASE(display_text);
  ZQ_RELEASE(position_text);
  // Exists only if the panel was last presented in a window of its own; the reference taken when
  // HK_compose_readout created it is given up here.
  if (auto *own = dynamic_cast<KOI_Window *>(window)) {
    own->KOI_close();
    own->KOF_release();
  }
}

// Asked of the manager each time and not stored, so a changed presentation takes effect at the
// next readout. Without a manager the answer is none, and composing then stops before any
// placement.
uint32_t HK_Cursor_Selector::presentation_kind() {
  return selector_manager ? selector_manager->get_KOT_presentation_kind() : KOT_PRESENTATION_NONE;
}

// Sets how the panel may be dismissed. Variant 1 depends on a flag of the application's edit
// object, reached by name through the facility; the other variants take the secondary kind
// unconditionally.
void HK_Cursor_Selector::KOT_prepare_for_reuse() {
  if (variant == 1) {
    ZQ_Root *facility = selector_manager ? selector_manager->get_KOT_user_facility() : nullptr;
    ZQ_Root *edit = HK_panel_object(HK_panel_object(facility, "get_KOT_application_companion"),
                                    "get_KOT_application_edit_object");
    dismiss_kind = HK_panel_flag(edit, "get_HK_does_use_cursor_selector") ? uint32_t(KOT_DISMISS_SECONDARY) : 0u;
  } else {
    dismiss_kind = KOT_DISMISS_SECONDARY;
  }
}

uint32_t HK_Cursor_Selector::KOT_take_dismissal_count() { return 0; }

// Loads the template and connects its graphics to this panel's outlets. The binder has to hold the
// registered, sorted outlets before HK_connect_named_graphics_of matches them by name, and the
// controls are configured last, once those connections exist. Answers 0 when the template is not
// found or yields no view; the panel view is then not set by this call, so the next readout call
// tries again.
uint8_t HK_Cursor_Selector::KOT_load_interface(KOF_String *template_name) {
  ZQ_Root *facility = selector_manager ? selector_manager->get_KOT_user_facility() : nullptr;
  KOF_String *path = HK_panel_template_path(facility, template_name ? KOF_text(template_name).c_str() : nullptr);
  if (!path) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("KOT_load_interface:"), this, KOF_note("Cursor selector editor tabloid not found."));
    return 0;
  }
  auto *document = static_cast<ZQPUBLIC_GraphicDocument *>((new ZQPUBLIC_GraphicDocument)->KOTN_init_with_user_facility(facility));
  // controls_context takes its own reference, so the one from creation is dropped on the next line
  // and the document lives as long as that field holds it.
  ZQ_assign_retained(controls_context, static_cast<ZQ_Root *>(document));
  document->KOF_release();
  auto *binder = (new HK_Template_Outlet_Binder)->KOI_init_with_owner_suffix_number(this, nullptr, variant);
  set_KOT_component_registry(binder);
  binder->KOF_release();
  KOT_register_outlets();
  binder->KOI_sort_components();
  auto *view = dynamic_cast<KOI_View *>(
      document->KOTN_load_from_data_controller_type_option(path, this, ZQPUBLIC_DOCUMENT_TYPE_PANEL, 1));
  if (!view) return 0;
  view->set_KOI_auto_resizing_mask(18);
  view->set_KOI_does_autoresizes_subviews(0);
  set_KOT_panel_view(view);
  KOT_View_Master *master = HK_panel_view_master(view);
  if (master) {
    binder->HK_connect_named_graphics_of(master->get_KOT_root_layer());
    HK_prepare_panel_page(master, selector_manager, binder->get_KOT_registry_name(), false);
    if (KOT_Page_Layer *page = master->get_KOT_page_layer()) page->set_KOT_event_lock(1);
    if (auto *page = dynamic_cast<HK_Page_Layer *>(master->get_KOT_page_layer())) {
      KOT_Graphic_Master *background = page->get_HK_standard_background();
      // Kept so that HK_compose_readout can recolour the panel's background for each readout.
      standard_background = background;
      auto *draw = background ? dynamic_cast<HK_Graphic_Draw *>(background->draw_part) : nullptr;
      if (draw && draw->attributes) draw->attributes->fill_mode = HK_FILL_WINDING;
    }
  }
  KOT_configure_controls();
  return 1;
}

// The common exit for a null record and for a graphic being forgotten. The pointers are cleared
// before the manager is called, so nothing it calls back into finds the old graphic.
void HK_Cursor_Selector::forget_and_dismiss() {
  event_record = nullptr;
  graphic = edit_part = draw_part = nullptr;
  if (selector_manager) selector_manager->KOT_dismiss_selector(this);
}

// Stores the event and the graphic with its edit and draw parts as plain pointers, without
// retaining them. A graphic that is not a master leaves both parts null, and HK_compose_readout
// then does nothing.
void HK_Cursor_Selector::remember(KOT_Event_Record *record, ZQ_Root *shown) {
  event_record = record;
  graphic = shown;
  KOT_Graphic_Master *master = readout_master(shown);
  edit_part = master ? static_cast<ZQ_Root *>(master->get_KOT_edit_part()) : nullptr;
  draw_part = master ? static_cast<ZQ_Root *>(master->draw_part) : nullptr;
}

// Gives the visible part of the stored graphic's page, scaled from view to page coordinates so
// that it can be compared with an event's location. remember has to have run first; without a page
// or host view a default rectangle comes back.
KOT_Rectangle HK_Cursor_Selector::visible_page_rectangle() {
  KOT_Page_Layer *page = readout_page_of(graphic);
  auto *host = page ? dynamic_cast<KOT_Widget_Host_View *>(page->get_KOT_host_view()) : nullptr;
  if (!host) return KOT_Rectangle{};
  KOT_Rectangle visible = host->KOI_visible_rectangle();
  host->KOT_scale_rectangle_from_view(&visible);
  return visible;
}

void HK_write_readout_position(KOF_Widestring *output, HK_Position_Readout *readout, KOT_Point point,
                               KOT_Print_Info *info, uint8_t converts) {
  if (!output) return;
  // Emptied before the readout is tested, so a position from an earlier event can't survive when
  // there is nothing to write.
  output->KOF_resize_to_length(0);
  if (!readout) return;
  HK_Coordinate_Mapping *mapping = readout->get_HK_readout_mapping();
  // A plain page mapping answers itself as its page point mapping. One that answers a different
  // object is treated as a data mapping, while no mapping at all counts as a plain page.
  const bool data_mapping =
      mapping && static_cast<HK_Coordinate_Mapping *>(mapping->get_HK_page_point_mapping()) != mapping;
  uint32_t tile = k_no_tile;
  if (data_mapping) {
    // A graph's data mapping: the point reads in data units and has no tile.
    if (converts) {
      KOG_Point data{point.x, point.y};
      mapping->HK_point_from_view_mode(&data, 1);
      point = KOT_Point{data.x, data.y};
    }
  } else {
    // Has to run before the position is written, because in into-tile mode it changes the point
    // and the text should show the changed values.
    tile = HK_tile_index_of_point(&point, info);
  }
  readout->HK_write_position_to_kind_point(output, k_readout_position_lines, KOG_Point{point.x, point.y});
  // Also guards the use of info below: a null info gives no tile, so the function has left by
  // then.
  if (tile == k_no_tile) return;
  // Here x and y count from the tile's corner, and the tile line begins with an extra mark,
  // U+25A1, to tell it from page coordinates.
  if (info->tile_mapping_mode == KOT_TILE_MAPPING_INTO_TILE) {
    output->KOF_widestring_append_element('\n');
    output->KOF_widestring_append_element(0x25A1);
    readout_append(output, "Tile #");
  } else {
    readout_append(output, "\nTile #");
  }
  // Tiles are shown counting from 1, so index 5 reads "Tile #6".
  readout_append(output, std::to_string(tile + 1).c_str());
}

// Gathers the readout from the stored edit part and the print info from the page's document. A
// missing link simply becomes null: without a readout the position text ends up empty, and without
// print info it has no tile line.
void HK_Cursor_Selector::write_position(KOT_Point point, bool converts) {
  auto *edit = dynamic_cast<HK_Layer_Edit *>(edit_part);
  HK_Position_Readout *readout = edit ? edit->get_HK_unit_scale() : nullptr;
  KOT_Page_Layer *page = readout_page_of(graphic);
  auto *holder = page ? dynamic_cast<KOT_Controls_Holder *>(page->get_KOT_document()) : nullptr;
  auto *info = holder ? dynamic_cast<KOT_Print_Info *>(holder->get_KOTN_print_info()) : nullptr;
  HK_write_readout_position(position_text, readout, point, info, converts ? 1 : 0);
}

// Shows the readout for a point that must lie in the visible part of the page. Outside it the
// panel is dismissed and marked closed, which makes KOT_update_readout_graphic ignore updates
// until a later show call clears the mark.
void HK_Cursor_Selector::KOT_show_cursor_readout_graphic(KOT_Event_Record *record, ZQ_Root *shown) {
  if (!record) return forget_and_dismiss();
  if (!panel_view) KOT_load_interface(ZQ_Ref<KOF_String>(KOF_new_string("HKF_Cursor_Selector")).get());
  touch = record->category == HK_EVENT_CLASS_TOUCH;
  follows = 1;
  remember(record, shown);
  readout_point = record->location;
  if (!HK_readout_point_is_inside(visible_page_rectangle(), record->location)) {
    closed = 1;
    if (selector_manager) selector_manager->KOT_dismiss_selector(this);
    return;
  }
  write_position(record->location, true);
  closed = 0;
  HK_compose_readout();
}

// Works like the cursor readout but without the visibility test, so a point outside the visible
// page still gets a readout.
void HK_Cursor_Selector::KOT_show_pointer_readout_graphic(KOT_Event_Record *record, ZQ_Root *shown) {
  if (!record) return forget_and_dismiss();
  if (!panel_view) KOT_load_interface(ZQ_Ref<KOF_String>(KOF_new_string("HKF_Cursor_Selector")).get());
  touch = record->category == HK_EVENT_CLASS_TOUCH;
  closed = 0;
  follows = 1;
  remember(record, shown);
  readout_point = record->location;
  write_position(record->location, true);
  HK_compose_readout();
}

// Keeps the graphic and parts stored by an earlier call and ignores the graphic passed in; just
// the event and the point are new. If no earlier call stored an edit part, composing ends at once.
void HK_Cursor_Selector::KOT_show_move_readout_graphic(KOT_Event_Record *record, ZQ_Root *) {
  if (!record) return forget_and_dismiss();
  if (!panel_view) KOT_load_interface(ZQ_Ref<KOF_String>(KOF_new_string("HKF_Cursor_Selector")).get());
  touch = record->category == HK_EVENT_CLASS_TOUCH;
  closed = 0;
  follows = 1;
  event_record = record;
  readout_point = record->location;
  write_position(record->location, false);
  HK_compose_readout();
}

// Recomposes the text in place: follows is cleared, so the panel stays where it is, and the
// position text is left as the last show call wrote it. Nothing happens while the readout is
// closed.
void HK_Cursor_Selector::KOT_update_readout_graphic(KOT_Event_Record *record, ZQ_Root *shown) {
  if (!record) return forget_and_dismiss();
  if (!panel_view) KOT_load_interface(ZQ_Ref<KOF_String>(KOF_new_string("HKF_Cursor_Selector")).get());
  if (closed) return;
  follows = 0;
  remember(record, shown);
  HK_compose_readout();
}

// Chooses the behaviour by event type: 8 is ignored and 5 is handed to the cursor readout with its
// visibility test. The rest reuse the position text already written and differ in whether the
// panel moves.
void HK_Cursor_Selector::KOT_show_selection_readout_graphic(KOT_Event_Record *record, ZQ_Root *shown) {
  if (!record) return forget_and_dismiss();
  if (record->type == 8) return;
  if (record->type == 5) return KOT_show_cursor_readout_graphic(record, shown);
  if (!panel_view) KOT_load_interface(ZQ_Ref<KOF_String>(KOF_new_string("HKF_Cursor_Selector")).get());
  switch (record->type) {
    // These types move the panel to the event's location; for others it keeps its place and the
    // earlier readout point.
    case 1: case 2: case 3: case 4: case 6: case 7: case 9:
      follows = 1;
      readout_point = record->location;
      break;
    default:
      follows = 0;
      break;
  }
  touch = record->category == HK_EVENT_CLASS_TOUCH;
  remember(record, shown);
  HK_compose_readout();
}

// Answers 1 when it dismissed the panel. The test comes before the graphic is cleared because the
// visible rectangle is found through it. Unlike forget_and_dismiss, this marks the readout closed,
// so later updates stay silent.
uint8_t HK_Cursor_Selector::KOT_dismiss_if_outside(KOT_Event_Record *record) {
  if (!record || HK_readout_point_is_inside(visible_page_rectangle(), record->location)) return 0;
  graphic = edit_part = draw_part = nullptr;
  event_record = nullptr;
  closed = 1;
  if (selector_manager) selector_manager->KOT_dismiss_selector(this);
  return 1;
}

// Brings the window into line with the presentation, has the lines filled, builds the text for the
// variant, then measures, tints, presents and places the panel. Each step relies on the one
// before: the label must hold the text before it is measured, and the panel must have its size
// before it is placed, since its frame is computed from that size.
void HK_Cursor_Selector::HK_compose_readout() {
  if (!edit_part) return;
  const uint32_t kind = presentation_kind();
  auto *content = dynamic_cast<KOI_View *>(panel_view);
  ZQ_Root *facility = selector_manager ? selector_manager->get_KOT_user_facility() : nullptr;
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  if (user && user->get_KOT_type_code() == KOT_FACILITY_LOCAL) {
    if (kind == KOT_PRESENTATION_IN_WINDOW && window) {
      // The content view is taken out of the window before the window is released, leaving it free
      // to be added to the event's window.
      static_cast<KOI_Window *>(window)->KOI_update_to_content_view(nullptr);
      ZQ_RELEASE(window);
    } else if (kind == KOT_PRESENTATION_OWN_WINDOW && !window && content) {
      auto *made = (new KOT_Borderless_Window)
                       ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(content->get_KOI_frame(), 0, 2, 1);
      if (made) made->KOI_update_to_content_view(content);
      // Holds the reference from creation; it is released here on a change to in-window
      // presentation, or else in the destructor.
      window = made;
    }
  }
  // The messages of the gesture, then the text of the variant.
  ZQ_Root *filler = variant == 201 ? readout_source : (variant == 1 || variant == 102 || variant == 103 ? edit_part : nullptr);
  // Runs before the switch because the switch reads the title, name and status lines. Variant 201
  // asks readout_source, variants 1, 102 and 103 ask the edit part, and the rest ask nobody.
  if (filler) HK_panel_do(filler, "HK_fill_cursor_readout:event:", static_cast<ZQ_Root *>(this), static_cast<ZQ_Root *>(event_record));
  KOF_Widestring *help = static_cast<KOF_Widestring *>(HK_panel_object(edit_part, "get_HK_help_text"));
  switch (variant) {
    // Leaves the text empty, so the length test below dismisses the panel.
    case 0: display_text->KOF_resize_to_length(0); break;
    // Title and name share a line with nothing added between them. With position "P", title "T",
    // name "N", help "H" and no status, the text is "P", "TN" and "H" on three lines; a status
    // would take a line of its own before the help.
    case 1:
      display_text->KOF_resize_to_length(0);
      readout_append_text(display_text, position_text);
      display_text->KOF_widestring_append_element('\n');
      readout_append_text(display_text, title_line);
      // While a message is shown the text ends after the title: name, status and help are left
      // out.
      if (!shows_message) {
        readout_append_text(display_text, name_line);
        display_text->KOF_widestring_append_element('\n');
        if (status_line && status_line->length) {
          readout_append_text(display_text, status_line);
          display_text->KOF_widestring_append_element('\n');
        }
        readout_append_text(display_text, help);
      }
      break;
    // The line feed is added even when help and position are both empty, so this variant, like
    // variant 1, passes the length test.
    case 101:
      display_text->KOF_resize_to_length(0);
      readout_append_text(display_text, help);
      display_text->KOF_widestring_append_element('\n');
      readout_append_text(display_text, position_text);
      break;
    case 102: display_text->KOF_resize_to_length(0); readout_append_text(display_text, name_line); break;
    case 103: display_text->KOF_resize_to_length(0); readout_append_text(display_text, title_line); break;
    case 201: display_text->KOF_resize_to_length(0); readout_append_text(display_text, position_text); break;
    default: break;
  }
  // Nothing to read, or no label to read it in (a template whose message
  // graphic is not a text): the panel is not shown, rather than shown
  // empty over the page.
  const bool readable = dynamic_cast<KOI_Control *>(message_label) || dynamic_cast<KOI_Label *>(message_label);
  if (display_text->length == 0 || !readable) {
    if (selector_manager) selector_manager->KOT_dismiss_selector(this);
    return;
  }
  HK_show_readout_text(display_text);
  // The width has a floor and the height has none: with a minimum of 15, a label 9 wide gives 15
  // and one 120 wide gives 120.
  double width = minimum_width, height = 0;
  if (auto *label = dynamic_cast<KOI_View *>(message_label)) {
    if (auto *control = dynamic_cast<KOI_Control *>(label)) control->KOI_size_to_fit();
    else if (auto *text = dynamic_cast<KOI_Label *>(label)) text->KOI_size_to_fit();
    const KOT_Rectangle fitted = label->get_KOI_frame();
    width = std::max<double>(minimum_width, fitted.maximum.x - fitted.minimum.x);
    height = fitted.maximum.y - fitted.minimum.y;
  }
  if (kind == KOT_PRESENTATION_OWN_WINDOW && window) static_cast<KOI_Window *>(window)->KOI_update_to_content_size(width, height);
  else if (content) content->KOI_update_to_frame_size(width, height);
  auto *draw = dynamic_cast<KOT_Graphic_Master *>(standard_background)
                   ? dynamic_cast<HK_Graphic_Draw *>(static_cast<KOT_Graphic_Master *>(standard_background)->draw_part)
                   : nullptr;
  // Recoloured at each composition, since the message flag and the name may have changed since the
  // last one. A name line with text counts as a subject.
  if (draw && draw->attributes && draw->attributes->fill_color)
    draw->attributes->fill_color->color = HK_readout_background(shows_message, name_line && name_line->length);
  // The view is added or the window ordered front just once per showing; further compositions only
  // update it until KOT_close_panel clears the flag.
  if (!visible) {
    auto *event_window = dynamic_cast<KOI_Window *>(event_record ? event_record->window : nullptr);
    if (kind == KOT_PRESENTATION_IN_WINDOW && event_window && content && event_window->get_KOI_content_view())
      event_window->get_KOI_content_view()->KOI_add_subview(content);
    else if (kind == KOT_PRESENTATION_OWN_WINDOW && window)
      static_cast<KOI_Window *>(window)->KOI_order_front();
    visible = 1;
  }
  if (kind != KOT_PRESENTATION_IN_WINDOW && kind != KOT_PRESENTATION_OWN_WINDOW) return;
  if (follows) {
    // The point travels as a rectangle of no size because the conversions take rectangles. It goes
    // from page to view, then either to the content view of the event's window or through window
    // to screen coordinates, whichever the placement below needs.
    KOT_Rectangle at{readout_point, readout_point};
    if (auto *host = dynamic_cast<KOT_Widget_Host_View *>(event_record ? event_record->view : nullptr))
      host->KOT_scale_rectangle_to_view(&at);
    auto *event_window = dynamic_cast<KOI_Window *>(event_record ? event_record->window : nullptr);
    auto *from = dynamic_cast<KOI_View *>(event_record ? event_record->view : nullptr);
    if (kind == KOT_PRESENTATION_IN_WINDOW) {
      if (from && event_window) from->KOI_convert_rectangle_to_view(&at, event_window->get_KOI_content_view());
    } else if (event_window) {
      if (from) from->KOI_convert_rectangle_to_view(&at, nullptr);
      event_window->KOI_convert_to_screen_rectangle(&at);
    }
    HK_place_readout_at(at.minimum);
  }
  if (kind == KOT_PRESENTATION_OWN_WINDOW && window) HK_panel_do(window, "KOI_display");
  else if (content) content->KOI_display();
}

// Reads the panel's frame afresh, so it has to follow the resizing. The point must already be in
// screen coordinates for an own window, or in those of the containing view otherwise.
void HK_Cursor_Selector::HK_place_readout_at(KOT_Point point) {
  auto *content = dynamic_cast<KOI_View *>(panel_view);
  if (!content) return;
  const KOT_Rectangle frame = content->get_KOI_frame();
  const KOT_Rectangle placed = HK_readout_frame(point, offset, frame.maximum.x - frame.minimum.x,
                                                frame.maximum.y - frame.minimum.y, touch ? 1 : 0);
  const uint32_t kind = presentation_kind();
  auto *own = dynamic_cast<KOI_Window *>(window);
  if (kind == KOT_PRESENTATION_OWN_WINDOW && own) {
    // A touch sets the whole frame. Otherwise the window is moved by its top left corner and keeps
    // its size; that corner, (x + offset.x, y - offset.y), is the same one HK_readout_frame gives
    // as least x and greatest y.
    if (touch) own->KOI_update_to_frame_do_display(placed, 0);
    else own->KOI_move_to_frame_top_left_point(KOT_Point{point.x + offset.x, point.y - offset.y});
  } else {
    content->KOI_update_to_frame(placed);
  }
}

// The stored graphic is not retained, so its pointer must be dropped before the graphic goes away.
// Null or any other graphic leaves the readout as it is.
void HK_Cursor_Selector::HK_forget_graphic(ZQ_Root *forgotten) {
  if (!forgotten || forgotten != graphic) return;
  forget_and_dismiss();
}

// Accepts the same two label kinds that HK_compose_readout tests for; with neither, the text goes
// nowhere.
void HK_Cursor_Selector::HK_show_readout_text(KOF_Widestring *text) {
  if (auto *label = dynamic_cast<KOI_Control *>(message_label)) label->KOI_update_to_widestring_value(text);
  else if (auto *text_label = dynamic_cast<KOI_Label *>(message_label)) text_label->KOI_update_to_widestring_value(text);
}

uint8_t HK_Cursor_Selector::KOT_is_panel_visible() { return visible; }

void HK_Cursor_Selector::KOT_close_panel() {
  // Set before the visibility test, so closing a panel that is not showing still silences later
  // updates.
  closed = 1;
  if (!visible) return;
  KOT_Cursor_Selector::KOT_close_panel();
  if (presentation_kind() == KOT_PRESENTATION_OWN_WINDOW) {
    if (auto *own = dynamic_cast<KOI_Window *>(window)) own->KOI_order_out();
  } else if (auto *content = dynamic_cast<KOI_View *>(panel_view)) {
    content->KOI_remove_from_superview();
  }
  // Makes the next composition present the panel again. The own window was ordered out but not
  // released, so it can be reused.
  visible = 0;
}

// Takes the panel out of sight without detaching its view. This method doesn't clear visible, so a
// later KOT_close_panel can still do the full removal.
void HK_Cursor_Selector::KOT_hide_panel() {
  if (!visible) return;
  KOT_Cursor_Selector::KOT_hide_panel();
  if (presentation_kind() == KOT_PRESENTATION_IN_WINDOW) {
    if (auto *content = dynamic_cast<KOI_View *>(panel_view)) content->set_KOI_is_hidden(1);
  } else if (auto *own = dynamic_cast<KOI_Window *>(window)) {
    own->KOI_order_out();
  }
}
