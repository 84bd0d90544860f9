/*
 * Builds the layers of a page's view around a root layer graphic and keeps that graphic joined to
 * the display mapping, the read-out and the magnification. KOT_make_layers and the decoding path
 * both end in wire_root_layer, which has to run again whenever the root layer or one of the view
 * layers is replaced. The edit part changes the page size and turns the page state into text and
 * back, reaching the layers through its view master. The points scale stands apart from these: it
 * divides a range in points by points_per_unit and stores the result in an axis and its grid.
 */
#include "engine/documents/hk_graphic_view_master.h"

#include "engine/documents/hk_page_layer.h"

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_grid.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/documents/hk_coordinate_update_layer.h"
#include "engine/documents/hk_display_layer.h"
#include "engine/documents/hk_magnification_layer.h"
#include "engine/documents/hk_page_view_layer.h"
#include "engine/documents/hk_root_layer_view.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/render/hk_pdf_device.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_layer_draw_interface.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/render/hk_position_readout.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_color.h"
#include "engine/render/hk_page_point_mapping.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/tables/kof_name_table.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_layers.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/documents/kot_user_facility.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale>
#include <sstream>
#include <string>
#include <mutex>

namespace {

// Moves the graphics of the layer, and of the layers inside it, up by dy
// (down when negative), the page's own background and grid left alone.
void view_master_shift_graphics(KOT_Graphic_Master *layer, double dy, const KOT_Graphic_Master *background,
                                const KOT_Graphic_Master *grid) {
  // A graphic that is not a layer gives no list, so the loop and the bounds update below are both
  // skipped.
  auto *holder = dynamic_cast<HK_Layer *>(layer);
  HK_Graphic_List *list = holder ? holder->get_HK_graphic_list() : nullptr;
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *g = list->HK_graphic_at_index(i);
    if (!g || g == background || g == grid) continue;
    // An inner layer is not given a frame of its own: its contents move, and its bounds then
    // follow from them through the recomputation at the end of the inner call. Moving its frame
    // here as well would shift it twice.
    if (dynamic_cast<HK_Layer *>(g)) {
      view_master_shift_graphics(g, dy, background, grid);
      continue;
    }
    if (!g->source_part || !g->bounds_part) continue;
    // Works on a copy of the bounds. Both edges move by the same amount, so the height stays: with
    // dy = -180 a graphic from 700 to 750 ends up from 520 to 570.
    KOT_Rectangle r = g->bounds_part->bounds.reference;
    r.minimum.y += dy;
    r.maximum.y += dy;
    g->source_part->HK_set_frame(r);
    // The draw part takes its data from the source part, so this has to follow the new frame.
    if (g->draw_part) g->draw_part->HK_pull_source_data();
  }
  // Inner layers have finished their own recomputation by now, so this list's bounds are worked
  // out from children that already stand in their new places.
  if (list) list->HK_recompute_bounds();
}

// The table is made once, whichever thread asks first, and shared from then on. The coding methods
// address the key by position, so root_layer has to stay element 0.
KOF_String_List *view_master_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[] = {"root_layer"};
    table = hk_parts::make_key_table(names, 1);
  });
  return table;
}

// Made once like the view master's table; the points scale reads its single key as element 0.
KOF_String_List *points_scale_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[] = {"points_per_unit"};
    table = hk_parts::make_key_table(names, 1);
  });
  return table;
}

// The scratch string serves only for the lookup and is released here; the caller gets the table's
// string and must not release it. Without a table the answer is nil.
KOF_Widestring *view_master_intern(KOF_Name_Table *table, const char *text) {
  if (!table) return nullptr;
  KOF_Widestring *scratch = (new KOF_Widestring)->KOF_init_with_capacity(64);
  scratch->KOF_copy_characters_length(text, uint32_t(std::strlen(text)));
  KOF_Widestring *interned = table->KOF_intern_name(scratch);
  scratch->KOF_release();
  return interned;
}

KOT_Graphic_Master *view_master_new_root_layer(ZQ_Root *widget) {
  return HK_Layer::HK_class_information()->HK_new_graphic_with_widget(widget);
}

// The layer in the slot goes when the view master holds it.
void view_master_drop_layer(KOT_View_Layer *layer) {
  // An empty slot and a layer the view master does not own are both left alone. Releasing the
  // latter would take away a reference that belongs to someone else.
  if (layer && layer->get_KOT_is_owned()) layer->KOF_release();
}

}  // namespace

// Only mode 1 does anything: it makes the shared key tables and the help page name ahead of their
// first use. Later callers get the same objects.
extern "C" void HK_graphic_view_master_class_setup(int32_t mode) {
  if (mode != 1) return;
  view_master_keys();
  points_scale_keys();
  HK_Graphic_View_Widget::HK_help_page();
}

// ---------------------------------------------------------------------------
// View master.

ZQ_DEFINE_CLASS(HK_Graphic_View_Master, KOT_View_Master, {}, {})

HK_Graphic_View_Master *HK_Graphic_View_Master::KOF_init() {
  // The base comes first, and its failure ends the initialisation before any name is looked up. If
  // the name table is nil, the three names stay nil too and the initialisation still succeeds.
  if (!KOT_View_Master::KOF_init()) return nullptr;
  view_master_keys();
  title_name = view_master_intern(graphic_name_table, "HKA_graph_title");
  background_name = view_master_intern(graphic_name_table, "HKA_graph_background");
  frame_name = view_master_intern(graphic_name_table, "HKA_graph_frame");
  return this;
}

// Asks the display layer anew on each call and stores nothing, so the answer follows a replaced
// display layer. A display layer of another class gives nil.
ZQ_Root *HK_Graphic_View_Master::get_HK_root_mapping() const {
  auto *display = dynamic_cast<HK_Display_Layer *>(display_layer);
  return display ? display->get_HK_display_mapping() : nullptr;
}

ZQ_Root *HK_Graphic_View_Master::KOT_object_with_registration_name(KOF_String *name) {
  KOF_String *own = HK_served_page_controller_name(get_KOT_page_layer());
  // The lengths are compared first, so memcmp never reads past the shorter name. The match is byte
  // for byte, upper and lower case being different.
  if (!name || !own || name->length != own->length) return nullptr;
  return std::memcmp(name->characters, own->characters, own->length) == 0 ? this : nullptr;
}

// Goes from the name to the page's adapter graphic and from there to the text field it shows. A
// miss at either step gives nil and delivers nothing, so a non-nil answer tells the caller that
// the field was handed the text.
ZQ_Root *HK_Graphic_View_Master::KOT_take_text_registration_name_enter_type(KOF_Widestring *text, KOF_String *name,
                                                                             uint32_t enter_type) {
  if (!text) return nullptr;
  auto *adapter = dynamic_cast<HK_Adapter_View_Protocol *>(HK_served_page_adapter_named(get_KOT_page_layer(), name));
  auto *field = adapter ? dynamic_cast<KOI_Text_Field *>(adapter->get_HK_adapter_value()) : nullptr;
  if (!field) return nullptr;
  // Asked by the browser front's session, which delivers its events to the
  // window's views itself: the field takes the text in the same way.
  field->KOI_update_to_widestring_value_enter_type(text, enter_type);
  return field;
}

void HK_Graphic_View_Master::wire_root_layer() {
  auto *root = dynamic_cast<KOT_Graphic_Master *>(root_layer);
  // Done before the check for a missing root, so that the control layer is also told when there is
  // none and does not hold on to an earlier root layer.
  if (auto *controls = dynamic_cast<HK_Page_View_Layer *>(control_layer)) controls->set_HK_root_layer(root);
  if (!root) return;
  // This cast is not checked at run time: it relies on the display layer's mapping being an
  // HK_Page_Point_Mapping. A nil mapping passes through and skips the steps that need one.
  auto *mapping = static_cast<HK_Page_Point_Mapping *>(get_HK_root_mapping());
  if (mapping) {
    if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(root->draw_part)) draw->set_HK_coordinate_mapping(mapping);
    if (auto *layer_draw = dynamic_cast<HK_Layer_Draw_Interface *>(root->draw_part))
      layer_draw->HK_add_subcoordinate(mapping);
  }
  // The page's read-out reads through the root mapping; the root layer's
  // edit part snaps with it and zooms with the page's magnification, and
  // the overlays take both from it.
  if (auto *page = dynamic_cast<HK_Page_Layer *>(page_layer)) {
    HK_Position_Readout *readout = page->get_HK_position_readout();
    if (readout && mapping) readout->set_HK_readout_mapping(mapping);
    if (auto *edit = dynamic_cast<HK_Layer_Edit_Interface *>(root->edit_part)) {
      // The read-out may be nil here; the edit part is then given nil, which replaces whatever
      // scale it had before.
      edit->set_HK_unit_scale(readout);
      edit->set_HK_graph_magnifier(page->get_HK_magnification());
    }
  }
  // Comes after the parts have received their mapping, so the cache state is set for a root layer
  // that is fully wired.
  if (root->bounds_part) root->bounds_part->set_KOT_image_cache_state(0);
}

// Replaces the root layer and then each view layer in turn. Every slot follows the same order: the
// old layer is dropped if owned, then the engine's own is made for this view master and stored. A
// further slot needs both steps, or the base's layer is lost without a release.
void HK_Graphic_View_Master::KOT_make_layers() {
  ZQ_RELEASE(root_layer);
  root_layer = view_master_new_root_layer(this);
  // The base makes every layer; the engine's own classes take the places
  // they fill.
  KOT_View_Master::KOT_make_layers();
  view_master_drop_layer(coordinate_layer);
  set_KOT_coordinate_layer((new HK_Coordinate_Update_Layer)->KOT_init_with_view_master(this));
  view_master_drop_layer(display_layer);
  set_KOT_display_layer((new HK_Display_Layer)->KOT_init_with_view_master(this));
  view_master_drop_layer(page_swapping_layer);
  set_KOT_page_swapping_layer((new HK_Root_Layer_View)->KOT_init_with_view_master(this));
  view_master_drop_layer(page_layer);
  set_KOT_page_layer((new HK_Page_Layer)->KOT_init_with_view_master(this));
  view_master_drop_layer(control_layer);
  set_KOT_control_layer((new HK_Page_View_Layer)->KOT_init_with_view_master(this));
  // The edit part follows the same rule as the layers: it is released only when the view master
  // owns it.
  if (view_edit_part && view_edit_part->is_owned) view_edit_part->KOF_release();
  set_KOT_edit_part((new HK_Graphic_View_Widget)->KOT_init_with_master(this));
  // Has to be last. The wiring reads the display, control and page layers from their slots, and
  // run any earlier it would join the root layer to layers that are about to be replaced.
  wire_root_layer();
}

// The fresh root layer is made before decoding for two reasons: the decoder is handed an existing
// object to read into, and a coder with a document does not read root_layer at all, so this one
// then stays in use.
ZQ_Root *HK_Graphic_View_Master::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  if (!KOF_init()) return nullptr;
  ZQ_RELEASE(root_layer);
  root_layer = view_master_new_root_layer(this);
  if (auto *root = dynamic_cast<KOT_Graphic_Master *>(root_layer); root && root->bounds_part)
    root->bounds_part->set_KOT_image_cache_state(2);
  return KOF_decode_with_coder(coder);
}

KOF_String_List *HK_Graphic_View_Master::get_KOF_key_table() { return view_master_keys(); }

// The base's values are written first in every case. The root layer is added only by a dictionary
// coder without a document, and KOF_decode_values_from_coder tests the same condition; the two
// must change together, or the reader looks for a key that was not written.
void HK_Graphic_View_Master::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  KOT_View_Master::KOF_encode_with_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c || c->get_KOT_document()) return;
  c->KOF_prepare_nested_coder_for(nullptr);
  c->KOF_encode_object_for_key(root_layer, view_master_keys()->elements[0]);
}

void HK_Graphic_View_Master::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_View_Master::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  // With any other kind of coder only the base's values are read, and the root layer is neither
  // replaced nor wired here.
  if (!c) return;
  if (!c->get_KOT_document()) {
    c->KOF_prepare_nested_coder_for(this);
    uint32_t status = 0;
    // The decode takes the root layer's reference and answers the one to
    // keep (the same layer, a new one, or nil).
    ZQ_Root *read = c->KOF_decode_object_for_key_status(root_layer, view_master_keys()->elements[0], &status);
    if (read && !dynamic_cast<KOT_Graphic_Master *>(read)) {
      read->KOF_release();  // not a graphic
      read = nullptr;
    }
    // A missing or unsuitable object is made good by a new root layer, so the wiring below does
    // not depend on what the archive held.
    root_layer = read ? read : view_master_new_root_layer(this);
  }
  // The root layer may be a different object from the one made before decoding, so its pointer
  // back to this view master is set again, and the wiring is repeated for the same reason.
  if (auto *root = dynamic_cast<KOT_Graphic_Master *>(root_layer)) root->widget = this;
  wire_root_layer();
  // Fills the slot only when it is still empty, so an animation layer that is already there is
  // kept.
  if (!animation_layer) set_KOT_animation_layer((new KOT_Animation_Layer)->KOT_init_with_view_master(this));
}

// ---------------------------------------------------------------------------
// View widget.

ZQ_DEFINE_CLASS(HK_Graphic_View_Widget, KOT_View_Edit_Part, {}, {})

namespace {

KOT_View_Master *widget_view_master(HK_Graphic_View_Widget *widget) {
  return dynamic_cast<KOT_View_Master *>(widget->master);
}

}  // namespace

// A page layer of another class gives zero margins: a portrait page of 612 by 792 at the origin
// then reads "0 0 612 792 1 0 0 0 0". HK_restore_page_state_text reads the nine values in this
// same order, so the two methods have to change together.
KOF_String *HK_Graphic_View_Widget::HK_page_state_text() {
  KOT_View_Master *view = widget_view_master(this);
  KOT_Coordinate_Layer *layer = view ? view->get_KOT_coordinate_layer() : nullptr;
  if (!layer) return nullptr;
  const KOT_Rectangle r = layer->get_KOT_view_rectangle();
  auto *page = dynamic_cast<HK_Page_Layer *>(view->get_KOT_page_layer());
  const KOT_Rectangle m = page ? page->get_HK_page_margins() : KOT_Rectangle{};
  char text[512];
  // Seventeen significant digits bring a double back unchanged. A value takes at most 24
  // characters, so eight of them, an orientation of up to ten digits and eight spaces need 210,
  // well within the buffer.
  std::snprintf(text, sizeof text, "%.17g %.17g %.17g %.17g %u %.17g %.17g %.17g %.17g", r.minimum.x, r.minimum.y,
                r.maximum.x, r.maximum.y, page_orientation, m.minimum.x, m.minimum.y, m.maximum.x, m.maximum.y);
  KOF_String *made = hk_parts::new_string(text);
  // The caller does not release the text and has to retain it to keep it beyond the autorelease.
  made->KOF_autorelease();
  return made;
}

// Everything is parsed and the size checked before the first change, so a text that is turned down
// leaves the page as it was.
void HK_Graphic_View_Widget::HK_restore_page_state_text(KOF_String *text) {
  if (!text || !text->characters) return;
  const std::string state(text->characters, text->length);
  std::istringstream in(state);
  // The classic locale keeps the point as the decimal sign whatever the program's global locale
  // is.
  in.imbue(std::locale::classic());
  KOT_Rectangle r{}, m{};
  uint32_t orientation = 0;
  if (!(in >> r.minimum.x >> r.minimum.y >> r.maximum.x >> r.maximum.y >> orientation >> m.minimum.x >> m.minimum.y >>
        m.maximum.x >> m.maximum.y))
    return;
  // Only the size is taken from the rectangle: "10 20 622 812" means 612 by 792, laid out from the
  // corner the page has now, not from 10, 20.
  const KOT_Point size{r.maximum.x - r.minimum.x, r.maximum.y - r.minimum.y};
  if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x < 1 || size.y < 1) return;
  KOT_View_Master *view = widget_view_master(this);
  if (!view) return;
  HK_resize_page_to_size(size);
  // Other numbers leave the present orientation in place. Width and height are not swapped here,
  // because the size in the text is already that of the turned page.
  if (orientation == 1 || orientation == 2) page_orientation = orientation;
  auto *page = dynamic_cast<HK_Page_Layer *>(view->get_KOT_page_layer());
  // The four margins are taken together or not at all; one value that is not finite leaves all of
  // them as they are.
  if (page && std::isfinite(m.minimum.x) && std::isfinite(m.minimum.y) && std::isfinite(m.maximum.x) &&
      std::isfinite(m.maximum.y))
    page->set_HK_page_margins(m);
  if (page) page->KOT_display_all();
}

// The order matters: the old rectangle is read first, since both the view's resize and the shift
// of the graphics need it after the new one has been stored. The lower left corner stays, and only
// the upper right one moves.
void HK_Graphic_View_Widget::HK_resize_page_to_size(KOT_Point size) {
  KOT_View_Master *view = widget_view_master(this);
  if (!view) return;
  KOT_Coordinate_Layer *layer = view->get_KOT_coordinate_layer();
  const KOT_Rectangle old = layer ? layer->get_KOT_view_rectangle() : KOT_Rectangle{};
  const KOT_Rectangle resized = {old.minimum, {old.minimum.x + size.x, old.minimum.y + size.y}};
  auto *page = dynamic_cast<HK_Page_Layer *>(view->get_KOT_page_layer());
  if (auto *swapping = dynamic_cast<HK_Root_Layer_View *>(view->get_KOT_page_swapping_layer())) {
    // Tracking of the view size is off while the view and its host change size, and the former
    // setting is put back afterwards, whatever it was.
    const uint8_t tracks = swapping->get_KOT_does_track_view_size();
    swapping->set_KOT_does_track_view_size(0);
    swapping->KOT_resize_view_from_to(old, resized);
    // The host view is the page (alone, or as the document of the scroll
    // view around it): its frame is the page size the book keeps and the
    // server draws.
    auto *host = dynamic_cast<KOI_View *>(page ? page->get_KOT_host_view() : nullptr);
    if (host) host->KOI_update_to_frame_size(size.x, size.y);
    swapping->set_KOT_does_track_view_size(tracks);
  }
  if (layer) layer->set_KOT_view_rectangle(resized);
  if (page && page->get_HK_magnification()) page->get_HK_magnification()->HK_reset_magnification();
  KOT_Graphic_Master *background = page ? page->get_HK_standard_background() : nullptr;
  // The page's graphics keep their place below its top edge: a page made
  // lower (turned to landscape) loses room at its bottom, not the room its
  // top graphics stand in, and made higher again gives them back. The
  // page's coordinates grow upwards from its bottom edge, so they move by
  // the change of height.
  const double dy = size.y - (old.maximum.y - old.minimum.y);
  // Graphics move only if the page had a height before. From an empty rectangle, a first size of
  // 792 would give dy = 792 and push everything up by a whole page. From 792 to 612, dy is -180,
  // and a graphic whose top was 42 points below the edge still is.
  if (old.maximum.y > old.minimum.y && dy != 0 && std::isfinite(dy))
    view_master_shift_graphics(dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer()), dy, background,
                               page ? page->get_HK_grid_graph() : nullptr);
  // The background covers the whole page, so it takes the new rectangle as its frame; this is why
  // the shift above passes over it.
  if (background && background->source_part) {
    background->source_part->HK_set_frame(resized);
    if (background->draw_part) background->draw_part->HK_pull_source_data();
  }
}

// One string made on the first call and shared by all callers, who must not release it.
KOF_String *HK_Graphic_View_Widget::HK_help_page() {
  static KOF_String *page = hk_parts::new_string("Overview/GraphicView/index.html");
  return page;
}

HK_Graphic_View_Widget *HK_Graphic_View_Widget::KOT_init_with_master(ZQ_Root *master) {
  HK_help_page();
  if (!KOT_View_Edit_Part::KOT_init_with_master(master)) return nullptr;
  // Page orientation and margin drawing are not reset here; they keep the values their
  // declarations give them.
  option_flag = 0;
  crosshair_type = 0;
  if (!option_color) option_color = HK_new_color();
  page_size_mode = 0;
  editor_state = 0;
  return this;
}

HK_Graphic_View_Widget::~HK_Graphic_View_Widget() { ZQ_RELEASE(option_color); }

// ---------------------------------------------------------------------------
// Points scale.

ZQ_DEFINE_CLASS(HK_Points_Scale, HK_Axis_Autoscaler, {}, {})

HK_Points_Scale *HK_Points_Scale::init_HK_with_axis(KOT_Graphic_Master *axis) {
  if (!HK_Axis_Autoscaler::init_HK_with_axis(axis)) return nullptr;
  points_scale_keys();
  // Until a data range is set, the scale stands for 0 to 1 point, which is 0 to 1/72 of a unit.
  autoscale_mode = 1;
  data_minimum = 0;
  data_maximum = 1.0;
  points_per_unit = 72;
  return this;
}

// The mode is checked only here. HK_autoscale_points can be called directly and then works even
// when autoscaling is off.
uint8_t HK_Points_Scale::HK_perform_autoscale() {
  return autoscale_mode != HK_AUTOSCALE_OFF ? HK_autoscale_points() : 0;
}

uint8_t HK_Points_Scale::HK_autoscale_points() {
  auto *axis_source = served_axis ? dynamic_cast<HK_Axis_Source *>(served_axis->source_part) : nullptr;
  // A zero or unusable scale would put infinities into the axis.
  if (!axis_source || !(points_per_unit > 0) || points_per_unit == HUGE_VAL) return 0;
  double a = data_minimum / points_per_unit;
  // With 72 points per unit, a page width of 612 points becomes an axis maximum of 8.5.
  double b = data_maximum / points_per_unit;
  // The comparison is exact, and equal limits end the method at once: ticks, label format and grid
  // are then not touched either. This is what lets a caller read 0 as "nothing to redraw".
  if (axis_source->get_HK_axis_minimum() == a && axis_source->get_HK_axis_maximum() == b) return 0;
  axis_source->set_HK_axis_minimum(a);
  axis_source->set_HK_axis_maximum(b);
  // The first and last ticks go to the ends of the range, and the grid lines below do the same, so
  // that lines and ticks meet.
  axis_source->set_HK_first_tick(a);
  axis_source->set_HK_last_tick(b);
  if (HK_Axis_Draw *draw = HK_axis_draw_of(served_axis))
    if (auto *formatter = dynamic_cast<HK_Number_Tick_Label_Formatter *>(draw->get_HK_tick_label_formatter())) {
      formatter->set_HK_label_digits(5);
      formatter->set_HK_label_style(0);
    }
  // The grid is optional. It gets the same two limits as the axis and has no part in the answer.
  if (auto *grid_source = autoscaled_grid ? dynamic_cast<HK_Grid_Source *>(autoscaled_grid->source_part) : nullptr) {
    grid_source->set_HK_axis_minimum(a);
    grid_source->set_HK_axis_maximum(b);
    grid_source->set_HK_first_grid_line(a);
    grid_source->set_HK_last_grid_line(b);
  }
  return 1;
}

KOF_String_List *HK_Points_Scale::get_KOF_key_table() { return points_scale_keys(); }

// The default of 72 handed to the coder is the one the field and init_HK_with_axis start from; the
// three have to stay equal.
void HK_Points_Scale::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Axis_Autoscaler::KOF_encode_with_coder(coder);
  if (KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder))
    c->KOF_encode_double_for_key_default(points_per_unit, points_scale_keys()->elements[0], 72);
}

void HK_Points_Scale::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Axis_Autoscaler::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  uint32_t status = 0;
  points_per_unit = c->KOF_decode_double_for_key_status(points_per_unit, points_scale_keys()->elements[0], &status);
}

// The editor class is looked up by name at run time, so the engine needs no link to it. The
// facility is asked of the inspector itself, and a failed send or a facility of another class
// gives nil.
ZQ_Root *HK_Graphic_View_Widget::KOT_editor_for_inspector(ZQ_Root *inspector) {
  if (KOT_run_mode() != 2) return nullptr;
  ZQ_Class *editor = KOF_class_from_name("HKE_Graphic_View_Editor");
  ZQ_Root *facility = nullptr;
  if (!editor || !KOT_send_for(inspector, "get_KOT_user_facility", '@', &facility)) return nullptr;
  auto *users = dynamic_cast<KOT_User_Facility *>(facility);
  return users ? users->KOT_editor_of_class_for_object(editor, inspector) : nullptr;
}

void HK_Graphic_View_Widget::KOT_update_editor() {
  if (KOT_run_mode() != 2) return;
  ZQ_Class *editor = KOF_class_from_name("HKE_Graphic_View_Editor");
  const ZQ_Method_Entry *entry =
      editor ? editor->KOF_class_method_for_selector(KOF_selector_from_name("KOT_update_editor_for:facility:")) : nullptr;
  // The arguments go in as an untyped array, so the method's signature has to be exactly no result
  // and two objects. Any other would make the call read them wrongly.
  if (!entry || std::strcmp(entry->types, "v@@") != 0) return;
  ZQ_Root *view = get_KOT_master();
  auto *master = dynamic_cast<KOT_View_Master *>(view);
  KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr;
  ZQ_Root *facility = nullptr;
  // Without a page the facility stays nil, and the editor class is still called, with nil as its
  // second argument.
  if (page) KOT_send_for(page->get_KOT_document(), "get_KOT_user_facility", '@', &facility);
  // The array holds the addresses of the two local variables, not the objects, so both have to
  // live until invoke returns.
  void *args[] = {&view, &facility};
  entry->invoke(nullptr, args, nullptr);
}
