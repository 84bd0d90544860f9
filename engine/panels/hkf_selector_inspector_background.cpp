/*
 * Draws the background of a selector panel as a rounded outline with an optional arrow, and holds
 * helpers that prepare panel pages. The initializer loads a template document and connects its
 * named graphics through a binder. KOT_load_background_for_kind_name then sets colours and
 * measures for the panel's kind and marks the background stale. Layout calls go through
 * KOT_layout_background to HK_layout_background_in, which has HK_make_outline_path rewrite the
 * arrays of the graphic's path source and then makes the draw part take them up. The inset, radius
 * and arrow measures are shared fields, so they must be set before the layout that uses them.
 */
#include "engine/panels/hkf_selector_inspector_background.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_public_graphic_interface.h"

#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/kinds/hk_path.h"
#include "engine/panels/hk_template_outlet_binder.h"
#include "engine/panels/zqpublic_graphic_document.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/public/zqpublic_graphic.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_color_table.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panel.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_widget_host_view.h"

#include <algorithm>
#include <cmath>

ZQ_DEFINE_CLASS(HKF_Selector_Inspector_Background, KOT_Selector_Presenter, {}, {})

extern "C" void HKF_selector_inspector_background_class_setup(int32_t) {}

// ---- The outline path ----

namespace {

// Points lie flat in the array, x before y, so every point takes two values.
void outline_point(KOF_Double_Array *values, double x, double y) {
  values->KOF_double_array_append_element(x);
  values->KOF_double_array_append_element(y);
}

void outline_code(KOF_Unsigned_Array *codes, uint32_t code) { KOF_unsigned_array_append(codes, code); }

}  // namespace

// Writes two streams read side by side: a move or line code uses two values, an arc code five
// (tangent point, end point, radius) and the close code none. Four corners without an arrow give
// 30 values and 10 codes; an arrow adds 6 values and 3 codes, so 36 and 13 are the most written.
extern "C" void HK_make_outline_path(KOF_Double_Array *values, KOF_Unsigned_Array *codes, uint8_t arrows,
                                     uint32_t edge, double inset, double radius, double arrow_size,
                                     double arrow_offset, KOT_Rectangle bounds) {
  if (!values || !codes) return;
  // Both arrays start again from empty, so a repeated layout replaces the old outline instead of
  // adding to it.
  values->length = 0;
  codes->length = 0;
  // The inset bounds on half points, so that a one-point line is sharp.
  double x0 = std::floor(bounds.minimum.x + inset) + 0.5, y0 = std::floor(bounds.minimum.y + inset) + 0.5;
  // With bounds from 0 to 100 and an inset of 1, the low side is 1.5 and the high side 98.5.
  double x1 = std::ceil(bounds.maximum.x - inset) - 0.5, y1 = std::ceil(bounds.maximum.y - inset) - 0.5;
  const double a = arrow_size;
  // 0 means no arrow: arrows are off, the size is zero or the edge is out of range. This relies on
  // no edge constant being 0 and on the four constants being consecutive.
  const uint32_t arrow_edge = arrows && a != 0 && edge >= KOT_EDGE_LEFT && edge <= KOT_EDGE_ABOVE ? edge : 0;
  // The body gives up the arrow's length on its side, so the tip stays within the inset bounds.
  // With x0 at 1.5 and a size of 10, the body starts at 11.5 and the tip returns to 1.5.
  switch (arrow_edge) {
    case KOT_EDGE_LEFT: x0 += a; break;
    case KOT_EDGE_BELOW: y0 += a; break;
    case KOT_EDGE_RIGHT: x1 -= a; break;
    case KOT_EDGE_ABOVE: y1 -= a; break;
    default: break;
  }
  // Bounds too small for the inset and arrow shrink to zero size instead of turning inside out,
  // which would reverse the path.
  if (x1 < x0) x1 = x0;
  if (y1 < y0) y1 = y0;
  // Two corners share each side, so the radius is at most half the shorter one: a body 8 high with
  // a radius of 5 gets 4. A negative radius becomes 0.
  const double r = std::max(0.0, std::min(radius, std::min(x1 - x0, y1 - y0) / 2));
  // The arrow's centre along its edge, kept clear of the rounded corners.
  auto centre = [&](double low, double high) {
    const double c = (low + high) / 2 + arrow_offset;
    // The arrow's base reaches a to both sides of the centre and must not enter a corner. For an
    // edge from 0 to 100 with r 5 and a 10, the centre may lie from 15 to 85, so an offset of 60
    // gives 110 and is cut to 85.
    const double from = low + r + a, to = high - r - a;
    // An edge too short for both corners and the base ignores the offset and uses its middle. The
    // test must come first, because std::clamp is undefined when its low limit exceeds the high
    // one.
    return from > to ? (low + high) / 2 : std::clamp(c, from, to);
  };
  // Called once on each side during the walk round the body, and writes only on the arrow's side.
  // The three points are base, tip, base in the direction of travel, so the base is 2a wide and
  // the tip a away from the body.
  auto arrow_on = [&](uint32_t side) {
    if (arrow_edge != side) return;
    double c;
    switch (side) {
      case KOT_EDGE_BELOW:
        c = centre(x0, x1);
        outline_point(values, c - a, y0), outline_point(values, c, y0 - a), outline_point(values, c + a, y0);
        break;
      case KOT_EDGE_RIGHT:
        c = centre(y0, y1);
        outline_point(values, x1, c - a), outline_point(values, x1 + a, c), outline_point(values, x1, c + a);
        break;
      case KOT_EDGE_ABOVE:
        c = centre(x0, x1);
        outline_point(values, c + a, y1), outline_point(values, c, y1 + a), outline_point(values, c - a, y1);
        break;
      // Only the left side comes here, travelled downwards, so the upper base point is first.
      default:
        c = centre(y0, y1);
        outline_point(values, x0, c + a), outline_point(values, x0 - a, c), outline_point(values, x0, c - a);
        break;
    }
    // One line code for each of the three points written above; the two arrays must stay in step.
    for (int i = 0; i < 3; ++i) outline_code(codes, HK_PATH_LINE);
  };
  // A rounded corner at (x, y), reached along the direction (in_x, in_y)
  // and left along (out_x, out_y): the edge runs on to where the arc
  // begins, r before the corner, and the arc (counter-clockwise, its
  // tangent point the corner) ends r along the next edge. Every writer
  // then draws the same corner: those that take the arc's end as where
  // it ends and those that take it as the direction of the next edge.
  auto corner = [&](double x, double y, double in_x, double in_y, double out_x, double out_y) {
    // For the lower right corner at (98.5, 1.5) with r 5, the line runs to (93.5, 1.5), the
    // tangent point is the corner itself and the arc ends at (98.5, 6.5).
    outline_point(values, x - in_x * r, y - in_y * r);
    outline_code(codes, HK_PATH_LINE);
    outline_point(values, x, y);
    outline_point(values, x + out_x * r, y + out_y * r);
    // The radius is the arc's fifth value and must follow its two points directly.
    values->KOF_double_array_append_element(r);
    outline_code(codes, HK_PATH_ARC_TO_VARIANT);
  };
  // Counter-clockwise (y grows upwards) from the bottom edge.
  outline_point(values, x0 + r, y0);
  outline_code(codes, HK_PATH_MOVE);
  // Each arrow call stands before the corner that ends its edge; in another place the path would
  // cross itself.
  arrow_on(KOT_EDGE_BELOW);
  corner(x1, y0, 1, 0, 0, 1);
  arrow_on(KOT_EDGE_RIGHT);
  corner(x1, y1, 0, 1, -1, 0);
  arrow_on(KOT_EDGE_ABOVE);
  corner(x0, y1, -1, 0, 0, -1);
  arrow_on(KOT_EDGE_LEFT);
  // This last arc ends at (x0 + r, y0), the point where the path began, so closing it adds no
  // further visible edge.
  corner(x0, y0, 0, -1, 1, 0);
  outline_code(codes, HK_PATH_CLOSE);
}

// Gives the opposite edge, so that a panel to the right of its subject has its arrow on its left
// edge. Any other value is returned unchanged.
uint32_t HK_arrow_edge_for_side(uint32_t side) {
  switch (side) {
    case KOT_EDGE_LEFT: return KOT_EDGE_RIGHT;
    case KOT_EDGE_RIGHT: return KOT_EDGE_LEFT;
    case KOT_EDGE_BELOW: return KOT_EDGE_ABOVE;
    case KOT_EDGE_ABOVE: return KOT_EDGE_BELOW;
    default: return side;
  }
}

// ---- What the panels share ----

KOF_String *HK_panel_template_path(ZQ_Root *facility, const char *name) {
  // Answers null when the facility has another type, the name is missing or the bundle has no
  // loader, so callers must test the path before loading from it.
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  if (!user || !name) return nullptr;
  ZQ_Ref<KOF_String> bundle(KOF_new_string("Quorvel_HK"));
  KOT_Bundle_Loader *loader = user->KOT_nib_loader_for_bundle(bundle.get());
  if (!loader) return nullptr;
  ZQ_Ref<KOF_String> resource(KOF_new_string(name));
  return loader->KOT_path_for_book_resource_in_directory(resource.get(), nullptr);
}

// Only a widget host view has a view master; for any other view, or null, the answer is null.
KOT_View_Master *HK_panel_view_master(ZQ_Root *view) {
  if (auto *host = dynamic_cast<KOT_Widget_Host_View *>(view)) return dynamic_cast<KOT_View_Master *>(host->get_KOT_view_master());
  return nullptr;
}

void HK_prepare_panel_page(KOT_View_Master *view, ZQ_Root *selector_manager, KOF_String *name, bool scrolls) {
  if (!view) return;
  if (KOT_Page_Swapping_Layer *swapping = view->get_KOT_page_swapping_layer()) {
    swapping->set_KOT_resize_follows_view(1);
    swapping->set_KOT_does_scroll(scrolls ? 1 : 0);
  }
  // The page must not cover what lies behind it, such as the panel's background.
  if (KOT_Display_Layer *display = view->get_KOT_display_layer()) display->set_KOT_is_opaque(0);
  KOT_Page_Layer *page = view->get_KOT_page_layer();
  if (!page) return;
  // A manager of another type is passed on as null, which leaves the page without one.
  page->set_KOT_selector_manager(dynamic_cast<KOT_Selector_Manager *>(selector_manager));
  if (name) {
    // The old name is removed first, and the page is then given a new string with the same text,
    // not the caller's own object. Without a name the page keeps the registration it has.
    page->KOT_set_registration_name_controller_name(nullptr, nullptr);
    ZQ_Ref<KOF_String> copy(KOF_new_string(KOF_text(name)));
    page->KOT_set_registration_name_controller_name(copy.get(), nullptr);
  }
  if (page->get_KOT_does_use_event_qualifiers()) {
    // Its layer without a qualifier yet takes its public object as one, so
    // a press on one of its controls reaches the control's behaviour
    // instead of selecting the graphic.
    auto *layer = dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer());
    auto *edit = layer ? dynamic_cast<HK_Layer_Edit *>(layer->get_KOT_edit_part()) : nullptr;
    if (edit && !edit->get_HK_event_qualifier()) HK_give_panel_layer_public_object(page);
    // The animation step runs while the cache mode is 0, and the page is left in mode 2; the three
    // steps belong together in this order.
    page->set_KOT_page_cache_mode(0);
    if (KOT_Animation_Layer *animation = view->get_KOT_animation_layer()) animation->KOT_perform_animation_step();
    page->set_KOT_page_cache_mode(2);
  }
  // Comes last and runs for every page, with or without event qualifiers.
  page->KOT_update_interface_theme();
}

// Supplies whatever the layer lacks: first a script part, then a public object in it, which then
// becomes the edit part's event qualifier. Parts already there are reused, so a second call makes
// no second object. The qualifier is set without looking for an earlier one, so a caller that
// wants to keep one must check first.
void HK_give_panel_layer_public_object(KOT_Page_Layer *page) {
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(page ? page->get_KOT_active_layer() : nullptr);
  if (!layer) return;
  KOT_Graphic_Script *script = layer->get_KOT_script_part();
  if (!script) {
    ZQ_Ref<KOT_Graphic_Script> made(static_cast<KOT_Graphic_Script *>((new KOT_Graphic_Script)->KOT_init_with_master(layer)));
    layer->set_KOT_script_part(made.get());
    // Read back from the layer, so the test below also covers a layer that did not take the part.
    script = layer->get_KOT_script_part();
  }
  if (!script) return;
  // A public object of any other type counts as missing and is replaced by a new layer object.
  auto *layer_object = dynamic_cast<ZQPUBLIC_Layer *>(script->get_KOT_public_object());
  if (!layer_object) {
    layer_object = (new ZQPUBLIC_Layer)->init_HK_with_master(layer);
    if (!layer_object) return;
    script->set_KOT_public_object(layer_object);  // the script part keeps it
  }
  if (auto *edit = dynamic_cast<HK_Layer_Edit *>(layer->get_KOT_edit_part())) {
    edit->set_HK_event_qualifier(layer_object);
    edit->set_HK_interaction_mode(0);
  }
}

namespace {

// Outlets may hold either the graphic master itself or its public object; both lead to the same
// master.
KOT_Graphic_Master *background_master_of(ZQ_Root *graphic) {
  if (auto *master = dynamic_cast<KOT_Graphic_Master *>(graphic)) return master;
  if (auto *p = dynamic_cast<HK_Public_Graphic_Interface *>(graphic)) return p->get_KOT_graphic_master();
  return nullptr;
}

// Null as soon as one link from graphic to attributes is missing, so callers need only one test.
HK_Graphic_Attributes *background_attributes(ZQ_Root *graphic) {
  KOT_Graphic_Master *master = background_master_of(graphic);
  auto *draw = master ? dynamic_cast<HK_Graphic_Draw *>(master->draw_part) : nullptr;
  return draw ? draw->attributes : nullptr;
}

// A getter answering an object, sent by name; nil when not answered.
ZQ_Root *background_get_object(ZQ_Root *receiver, const char *name) {
  ZQ_Selector selector = KOF_selector_from_name(name);
  if (!receiver || !receiver->KOF_responds_to_selector(selector)) return nullptr;
  ZQ_Root *answer = nullptr;
  if (!receiver->KOF_perform_selector_with_arguments(selector, "@", nullptr, &answer)) return nullptr;
  return answer;
}

// An existing colour object is changed in place, so anyone else holding it sees the new grey too.
// An empty slot gets a new object, so the slot is filled after the call.
void background_grey(KOT_Color_Value *&slot, double grey) {
  KOT_Color_Record record{0, float(grey), float(grey), float(grey), 1.0f, 0.0f, 0, -1};
  if (slot) {
    slot->set_KOT_color_record(record);
  } else {
    slot = (new KOT_Color_Value)->KOT_init_with_color_record(record);
  }
}

}  // namespace

// Clears two fills, as the page's standard background would still paint after the graphic's own
// fill is gone. Either one may be absent.
void HK_clear_panel_fills(ZQ_Root *graphic, KOT_View_Master *view) {
  if (HK_Graphic_Attributes *attributes = background_attributes(graphic)) attributes->set_HK_fill_mode(HK_FILL_NONE);
  auto *page = view ? dynamic_cast<HK_Page_Layer *>(view->get_KOT_page_layer()) : nullptr;
  if (KOT_Graphic_Master *standard = page ? page->get_HK_standard_background() : nullptr)
    if (HK_Graphic_Attributes *attributes = background_attributes(standard)) attributes->set_HK_fill_mode(HK_FILL_NONE);
}

// ---- The background ----

HKF_Selector_Inspector_Background *HKF_Selector_Inspector_Background::KOT_init_with_panel_user_facility(
    KOT_Selector_Panel *panel, ZQ_Root *facility) {
  if (!KOT_Selector_Presenter::KOT_init_with_panel_user_facility(panel, facility)) return nullptr;
  // A document left by the base initializer is released before the field is given a new one.
  ZQ_RELEASE(background_document);
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  background_document = (new ZQPUBLIC_GraphicDocument)->KOTN_init_with_user_facility(facility);
  KOF_String *path = HK_panel_template_path(user, "HKF_Selector_Inspector_Background");
  // A missing template is reported, but the presenter is still returned, with no view loaded and
  // no graphic connected here. That is why the later methods test both before using them.
  if (!path) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("KOT_init_with_panel:user_facility:"), this,
        KOF_note("Selector inspector background template not found."));
    return this;
  }
  ZQ_RELEASE(background_registry);
  auto *binder = (new HK_Template_Outlet_Binder)->KOI_init_with_owner_suffix_number(this, nullptr, 0);
  background_registry = binder;
  // Outlets are registered and sorted before the document is loaded, because connecting the named
  // graphics looks them up in this binder.
  KOT_register_outlets();
  binder->KOI_sort_components();
  auto *document = static_cast<ZQPUBLIC_GraphicDocument *>(background_document);
  background_view = dynamic_cast<KOI_View *>(
      document->KOTN_load_from_data_controller_type_option(path, this, ZQPUBLIC_DOCUMENT_TYPE_PANEL, 1));
  if (background_view) {
    KOT_View_Master *loaded = HK_panel_view_master(background_view);
    binder->HK_connect_named_graphics_of(loaded ? loaded->get_KOT_root_layer() : nullptr);
    background_view->set_KOI_auto_resizing_mask(18);
    background_view->set_KOI_does_autoresizes_subviews(0);
    // No name is given yet; KOT_load_background_for_kind_name registers one once the kind is
    // known.
    HK_prepare_panel_page(HK_panel_view_master(background_view), nested_manager, nullptr, false);
  }
  KOT_configure_controls();
  if (KOT_Graphic_Master *master = background_master_of(background_graphic))
    if (auto *source = dynamic_cast<HK_Path_Source *>(master->source_part)) {
      // Arrays already in the source are kept. HK_layout_background_in makes the same check, which
      // covers a source that has none by then.
      if (!source->get_HK_path_points())
        source->set_HK_path_values((new KOF_Double_Array)->KOF_init_with_capacity(HK_OUTLINE_PATH_VALUES));
      if (!source->get_HK_path_codes())
        source->set_HK_path_codes((new KOF_Unsigned_Array)->KOF_init_with_capacity(HK_OUTLINE_PATH_CODES));
    }
  return this;
}

HKF_Selector_Inspector_Background::~HKF_Selector_Inspector_Background() = default;

ZQPUBLIC_GraphicDocument *HKF_Selector_Inspector_Background::get_KOT_controls_document() {
  return dynamic_cast<ZQPUBLIC_GraphicDocument *>(background_document);
}

// 1.0 on a dark theme and 0.0 otherwise, also when no page is loaded, so lines contrast with the
// theme.
double HKF_Selector_Inspector_Background::HK_theme_grey() {
  KOT_View_Master *view = HK_panel_view_master(background_view);
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  return page && page->get_KOT_interface_theme_type() == HK_DARK_INTERFACE_THEME ? 1.0 : 0.0;
}

void HKF_Selector_Inspector_Background::KOT_apply_background_kind(uint32_t kind) {
  // The container is either an overlay window or a subview, and each takes the kind through its
  // own method. A container of another type, or none, is passed over.
  if (auto *window = dynamic_cast<KOT_Overlay_Window *>(container)) window->KOT_set_presentation_mode(kind);
  if (auto *view = dynamic_cast<KOT_Selector_Inspector_Subview *>(container)) view->KOT_set_presentation_kind(kind);
}

void HKF_Selector_Inspector_Background::KOT_load_background_for_kind_name(ZQ_Root *panel, uint32_t kind,
                                                                         KOF_String *name) {
  KOT_Selector_Presenter::KOT_load_background_for_kind_name(panel, kind, name);
  KOT_View_Master *view = HK_panel_view_master(background_view);
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  if (page) {
    page->KOT_set_registration_name_controller_name(nullptr, nullptr);
    if (name) {
      // The added letter keeps this page's registration apart from the plain name: "menu" is
      // registered as "menuz". With a null name the page stays unregistered.
      ZQ_Ref<KOF_String> marked(KOF_new_string(KOF_text(name) + "z"));
      page->KOT_set_registration_name_controller_name(marked.get(), nullptr);
    }
  }
  KOT_Control_Layer *control = view ? view->get_KOT_control_layer() : nullptr;
  if (control) control->set_KOT_event_mode(KOT_EVENT_MODE_NONE);
  // A panel window's background takes no events of its own.
  if (page) page->set_KOT_event_lock(kind == 2 ? 1 : 0);
  HK_Graphic_Attributes *attributes = background_attributes(background_graphic);
  const double g = HK_theme_grey();
  // These measures feed the next outline. Other kinds leave them as they were, so a presenter
  // changed from kind 3 to another keeps these values.
  if (kind == 3) {
    corner_radius = 5.0;
    arrow_length = 10.0;
    margin = 5.0;
    if (KOT_Graphic_Master *master = background_master_of(background_graphic))
      if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(master->edit_part)) edit->set_HK_highlight_style(0);
  }
  if (attributes) {
    // Kind 2 has a fixed grey line whatever the theme; the other kinds follow the theme.
    background_grey(attributes->stroke_color, kind == 2 ? 0.6 : g);
    if (kind == 3) {
      attributes->set_HK_stroke_mode(0);
      attributes->set_HK_line_width(0.0f);
      if (auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(attributes)) style->set_HK_gradient_type(0);
      // The panel colour of the facility's colour table: its first simple
      // colour, white without one.
      auto *user = dynamic_cast<KOT_User_Facility *>(user_facility);
      KOT_Color_Table *table = user ? user->get_KOT_color_table() : nullptr;
      KOF_Object_Array *simple = table ? table->get_KOT_simple_colors() : nullptr;
      auto *panel_colour = simple && simple->length ? dynamic_cast<KOT_Color_Value *>(simple->elements[0]) : nullptr;
      // White is set first for two reasons: it is the fallback, and it makes sure fill_color
      // exists before the next line writes the table's colour into it.
      background_grey(attributes->fill_color, 1.0);
      if (panel_colour) attributes->fill_color->set_KOT_color_record(panel_colour->get_KOT_color_record());
    }
    // Half the line lies outside the path, so the path moves in by that half, rounded up: a width
    // of 3 gives 2, a width of 1 gives 1. It must follow the width change above, which makes it 0
    // for kind 3.
    inset = std::ceil(attributes->get_HK_line_width() * 0.5);
  }
  // Nothing is redrawn here; the new measures show after the next layout, which clears this flag.
  background_is_stale = 1;
}

// Hands the holder's cursor set, event loop and image helper to the panel's document and to the
// background's own, so both work with the same ones. Without a holder all three are null, and the
// documents are given null as well.
void HKF_Selector_Inspector_Background::KOT_adopt_controls_context_for(ZQ_Root *holder_object, ZQ_Root *panel) {
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(holder_object);
  ZQ_Root *cursor_set = holder ? holder->get_KOT_cursor_set() : nullptr;
  ZQ_Root *event_loop = holder ? holder->get_KOT_event_loop() : nullptr;
  ZQ_Root *image_helper = holder ? holder->get_KOT_image_helper_field() : nullptr;
  auto adopt = [&](ZQ_Root *document_object) {
    auto *document = dynamic_cast<KOT_Controls_Holder *>(document_object);
    if (!document) return;
    document->set_KOT_cursor_set(cursor_set);
    document->set_KOT_event_loop(event_loop);
    document->set_KOT_image_helper_field(image_helper);
  };
  // A public document is asked directly; any other panel is asked by name and skipped if it has no
  // such getter.
  if (auto *p = dynamic_cast<ZQPUBLIC_Document *>(panel)) adopt(p->get_KOTN_document());
  else if (panel) adopt(background_get_object(panel, "get_KOTN_document"));
  if (auto *document = get_KOT_controls_document()) adopt(document->get_KOTN_document());
}

void HKF_Selector_Inspector_Background::KOT_layout_background() {
  if (!container) return;
  KOT_Selector_Manager *host = selector_panel ? selector_panel->get_KOT_selector_manager() : nullptr;
  // The manager's kind comes before the stored one, which serves only while no manager can be
  // reached.
  const uint32_t kind = host ? host->get_KOT_presentation_kind() : container_kind;
  KOT_Rectangle bounds{};
  if (kind == KOT_PRESENTATION_OWN_WINDOW) {
    auto *window = dynamic_cast<KOI_Window *>(container);
    if (KOI_View *content = window ? window->get_KOI_content_view() : nullptr) bounds = content->get_KOI_bounds();
  } else if (kind == KOT_PRESENTATION_IN_WINDOW) {
    if (auto *view = dynamic_cast<KOI_View *>(container)) bounds = view->get_KOI_bounds();
  } else {
    // Any other kind has no bounds to fill, so the outline stays as it is and the stale flag is
    // not cleared.
    return;
  }
  HK_layout_background_in(bounds);
}

// Also usable with bounds the caller has worked out itself, as it does not look at the container.
void HKF_Selector_Inspector_Background::HK_layout_background_in(KOT_Rectangle bounds) {
  KOT_Graphic_Master *master = background_master_of(background_graphic);
  auto *source = master ? dynamic_cast<HK_Path_Source *>(master->source_part) : nullptr;
  if (source) {
    if (!source->get_HK_path_points())
      source->set_HK_path_values((new KOF_Double_Array)->KOF_init_with_capacity(HK_OUTLINE_PATH_VALUES));
    if (!source->get_HK_path_codes())
      source->set_HK_path_codes((new KOF_Unsigned_Array)->KOF_init_with_capacity(HK_OUTLINE_PATH_CODES));
    // The arrays are rewritten in place, so the source still holds the same objects and the draw
    // part must be told of the change below.
    HK_make_outline_path(source->get_HK_path_points(), source->get_HK_path_codes(), get_KOT_arrows_enabled(),
                         HK_arrow_edge_for_side(current_edge), inset, corner_radius, arrow_length, arrow_offset, bounds);
    // The frame and the reference rectangle take the full bounds, not the inset ones, so line and
    // arrow both fall inside them.
    source->set_HK_path_frame(bounds);
    if (KOT_Graphic_Bounds_Part *part = master->get_KOT_bounds_part()) part->set_KOT_reference_rectangle(bounds);
    // Must come after the path and frame are set; pulled earlier, the draw part would take up the
    // previous outline.
    if (master->draw_part) master->draw_part->HK_pull_source_data();
  }
  background_is_stale = 0;
}

void HKF_Selector_Inspector_Background::KOT_background_did_update() { KOT_layout_background(); }

void HKF_Selector_Inspector_Background::KOT_layout_for_edge() {
  // The base class goes first, so the outline is built from the edge and arrow offset as it leaves
  // them.
  KOT_Selector_Presenter::KOT_layout_for_edge();
  KOT_layout_background();
}

// Tests against the drawn graphic rather than the view's rectangle, and answers the whole
// background view on a hit, or null.
ZQ_Root *HKF_Selector_Inspector_Background::KOT_background_hit_by(KOT_Event_Record *record) {
  KOT_Graphic_Master *master = background_master_of(background_graphic);
  auto *edit = master ? dynamic_cast<HK_Graphic_Edit *>(master->edit_part) : nullptr;
  if (!record || !edit) return nullptr;
  KOT_Point location = record->location;
  if (auto *host = dynamic_cast<KOT_Widget_Host_View *>(background_view)) {
    // The conversion changes the record it is given, so it works on a copy and the caller's event
    // keeps its own location.
    ZQ_Ref<KOT_Event_Record> copy((new KOT_Event_Record)->KOF_init());
    copy->location = record->location;
    host->KOT_convert_event_location(copy.get());
    location = copy->location;
  }
  ZQ_Ref<HK_Hit_Test_Context> context((new HK_Hit_Test_Context)->KOF_init());
  // The context gets the original record with the converted point, since the copy carries nothing
  // but the location.
  context->HK_begin_hit_test_in_at(record, KOG_Point{location.x, location.y});
  return edit->KOT_hit_test(context.get()) == 1 ? static_cast<ZQ_Root *>(background_view) : nullptr;
}

void HKF_Selector_Inspector_Background::KOI_connect_graphic_named_context(ZQ_Root *graphic, KOF_String *name,
                                                                          uint32_t context) {
  // Passes the graphic on to the binder, with the context as its tag. Without a binder the graphic
  // is ignored.
  if (auto *binder = dynamic_cast<HK_Template_Outlet_Binder *>(background_registry))
    binder->KOI_connect_widget_named_tag(graphic, name, context);
}
