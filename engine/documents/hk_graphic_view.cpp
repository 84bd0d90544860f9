/*
 * Runs the draw pass of the page's display layer into whichever device is asked for, and feeds the
 * view's geometry back into the coordinate layer and root mapping. Almost everything is reached
 * through the view master, so most methods do nothing or return null until one is bound. The
 * drawing context is the state shared by screen drawing and printing: a caller hands one over, a
 * window move drops it, and each printed page replaces or releases it. A print job asks for the
 * page range, then for each page takes its rectangle, begins it, draws and ends it. Point
 * conversions and hit testing share one scroll offset, added on the way out of the view and
 * subtracted on the way in.
 */
#include "engine/documents/hk_graphic_view.h"

#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_view_drawing_context.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/documents/hk_display_layer.h"
#include "engine/documents/hk_root_layer_view.h"
#include "engine/canvas/hk_layer_edit.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/documents/kot_printing.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_view_layers.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cairo.h>

#include <algorithm>
#include <mutex>

namespace {

std::once_flag graphic_view_once;

constexpr uint32_t k_graphic_view_list_capacity = 1024;
constexpr uint32_t k_graphic_view_data_capacity = 32768;

// Both pairs are corners, not an origin and a size: a rectangle from (10, 20) to (110, 70) becomes
// {10, 20}, {110, 70}.
KOG_Rect graphic_view_rect(KOT_Rectangle r) { return KOG_Rect{{r.minimum.x, r.minimum.y}, {r.maximum.x, r.maximum.y}}; }

// Written with negated comparisons so that a NaN coordinate counts as empty, as do zero and
// negative extents.
bool graphic_view_is_empty(KOT_Rectangle r) { return !(r.minimum.x < r.maximum.x) || !(r.minimum.y < r.maximum.y); }

// The kind of the facility that serves the page: the page document's, or
// the shared facility's without one.
uint32_t graphic_view_facility_kind(KOT_Page_Swapping_Layer *swapping) {
  // The cast gives null both without a swapping layer and for a document of another type, so
  // either case falls through to the shared facility.
  if (auto *document = dynamic_cast<HK_Page_Document_Interface *>(swapping ? swapping->get_KOT_document() : nullptr))
    return document->get_HK_user_facility_kind();
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  // With no facility at all the page counts as local, which keeps the scroll correction off.
  return facility ? facility->get_KOF_kind() : uint32_t(KOT_FACILITY_LOCAL);
}

// Options come from the shared facility when it has a suitable options object, otherwise from the
// stock definition record. The record is returned by value, so the caller's copy does not depend
// on the facility.
KOT_Encoding_Options_Record graphic_view_definition_options() {
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  auto *options = facility ? dynamic_cast<KOT_Encoding_Options *>(facility->get_KOT_encoding_options()) : nullptr;
  if (options) return *options->get_KOT_definition_options();
  return KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION);
}

}  // namespace

extern "C" void HK_graphic_view_class_setup(int32_t mode) {
  // Other modes do nothing. The once flag makes repeated or concurrent setup calls build the class
  // record a single time.
  if (mode == 1) std::call_once(graphic_view_once, [] { HK_Graphic_View::KOF_class_record(); });
}

// ---- The view ----

ZQ_DEFINE_CLASS(HK_Graphic_View, KOT_Widget_Host_View, {}, {})

HK_Graphic_View *HK_Graphic_View::KOF_init() {
  if (!KOT_Widget_Host_View::KOF_init()) return nullptr;
  drawing_context = nullptr;
  return this;
}

HK_Graphic_View *HK_Graphic_View::KOI_init_with_frame(KOT_Rectangle frame) {
  if (!KOT_Widget_Host_View::KOI_init_with_frame(frame)) return nullptr;
  drawing_context = nullptr;
  return this;
}

HK_Graphic_View::~HK_Graphic_View() { release_drawing_context(); }

// Clears the pointer as well as releasing, so calling it again is harmless; the destructor, window
// moves and both ends of a printed page rely on that.
void HK_Graphic_View::release_drawing_context() {
  if (drawing_context) drawing_context->KOF_release();
  drawing_context = nullptr;
}

// Gives the root mapping its two rectangles: the scaled view rectangle passed in, and the view's
// bounds in base coordinates. A display layer of another type has no such mapping and is left
// alone.
void HK_Graphic_View::update_root_mapping(KOT_Rectangle view_rectangle) {
  auto *display = view_master ? dynamic_cast<HK_Display_Layer *>(view_master->get_KOT_display_layer()) : nullptr;
  HK_Page_Point_Mapping *mapping = display ? display->get_HK_display_mapping() : nullptr;
  if (!mapping) return;
  KOT_Rectangle data = KOI_bounds;
  // This reaches the class's own override, so for a scrolling remote page the scroll correction is
  // part of the data rectangle too.
  KOI_convert_rectangle_to_view(&data, nullptr);
  mapping->HK_set_view_rect(graphic_view_rect(view_rectangle));
  mapping->HK_set_data_rect(graphic_view_rect(data));
  // The maps are rebuilt after both rectangles are in place, since they relate one to the other.
  mapping->HK_update_maps();
}

void HK_Graphic_View::set_KOT_hosted_layer(KOT_View_Master *master) {
  KOT_Coordinate_Layer *coordinates = master ? master->get_KOT_coordinate_layer() : nullptr;
  // Read before the base call, which overwrites the coordinate layer's rectangles; the resize
  // below needs the size the page had before.
  const KOT_Rectangle old_view = coordinates ? coordinates->get_KOT_view_rectangle() : KOT_Rectangle{};
  // The base binds the layers, sets the coordinate layer's rectangles and
  // the page-swapping layer's auto-resize flags.
  KOT_Widget_Host_View::set_KOT_hosted_layer(master);
  // A null master still goes through the base binding above; there is just nothing further to set
  // up.
  if (!master) return;
  if (KOT_Control_Layer *control = master->get_KOT_control_layer()) control->set_KOT_host_view(this);
  KOT_Rectangle new_view = KOI_bounds;
  KOT_scale_view_rectangle(&new_view);
  if (coordinates) {
    coordinates->set_KOT_view_rectangle(new_view);
    // The view rectangle is the scaled bounds, while the page rectangle is the unscaled frame.
    coordinates->set_KOT_page_rectangle(KOI_frame);
  }
  update_root_mapping(new_view);
  KOT_Page_Swapping_Layer *swapping = master->get_KOT_page_swapping_layer();
  // A page that tracks the view size is resized from the old rectangle to the new one. Any other
  // page keeps its size, and its draw part pulls its source data again instead.
  if (swapping && swapping->get_KOT_does_track_view_size()) {
    swapping->KOT_resize_view_from_to(old_view, new_view);
  } else if (auto *root = dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer())) {
    if (root->draw_part) root->draw_part->HK_pull_source_data();
  }
}

void HK_Graphic_View::KOT_update_view_rectangles() {
  if (!view_master) return;
  KOT_Rectangle view_rectangle = KOI_bounds;
  KOT_scale_view_rectangle(&view_rectangle);
  if (KOT_Coordinate_Layer *coordinates = view_master->get_KOT_coordinate_layer()) {
    coordinates->set_KOT_view_rectangle(view_rectangle);
    coordinates->set_KOT_page_rectangle(KOI_frame);
  }
  update_root_mapping(view_rectangle);
  // Unlike binding a master, a geometry change does not resize the page here; it refreshes the
  // root's draw part.
  if (auto *root = dynamic_cast<KOT_Graphic_Master *>(view_master->get_KOT_root_layer()))
    if (root->draw_part) root->draw_part->HK_pull_source_data();
}

void HK_Graphic_View::KOT_view_geometry_did_change() { KOT_update_view_rectangles(); }

void HK_Graphic_View::KOT_view_will_move_to_window(ZQ_Root *window) {
  KOT_Widget_Host_View::KOT_view_will_move_to_window(window);
  // From here until a new context is handed over, screen draws do nothing but leave the view
  // marked for display.
  release_drawing_context();
}

// ---- Conversions ----

uint8_t HK_Graphic_View::HK_converts_through_superview() {
  KOT_Page_Swapping_Layer *swapping = view_master ? view_master->get_KOT_page_swapping_layer() : nullptr;
  // A locally served page is converted the plain way even when it scrolls.
  if (graphic_view_facility_kind(swapping) == KOT_FACILITY_LOCAL) return 0;
  return swapping && swapping->get_KOT_does_scroll() ? 1 : 0;
}

double HK_Graphic_View::HK_scroll_offset() {
  // The clip view's bounds origin already moves its points by the scroll
  // (its mapping takes the origin off), so what is left is the difference
  // of the heights: the browser lays the page from its top edge down, the
  // clip view from its bottom edge up.
  double offset = -(KOI_frame.maximum.y - KOI_frame.minimum.y);
  // A 300-high page in a 500-high clip view gives -300 + 500 = 200; an 800-high page in the same
  // clip view gives -300.
  if (KOI_View *s = KOI_superview) offset += s->KOI_frame.maximum.y - s->KOI_frame.minimum.y;
  return offset;
}

void HK_Graphic_View::KOI_convert_to_base_point(KOT_Point *point) {
  if (!point || !HK_converts_through_superview() || !KOI_superview) return KOI_View::KOI_convert_to_base_point(point);
  // The qualified call runs the plain conversion. Calling the override here would come back to
  // this correction instead of just reaching the superview.
  KOI_View::KOI_convert_point_to_view(point, KOI_superview);
  // The offset is measured in the superview's coordinates, so it is added after the step into the
  // superview and before the step beyond it.
  point->y += HK_scroll_offset();
  KOI_superview->KOI_convert_point_to_view(point, nullptr);
}

void HK_Graphic_View::KOI_convert_point_to_view(KOT_Point *point, KOI_View *view) {
  if (!point || !HK_converts_through_superview() || !KOI_superview)
    return KOI_View::KOI_convert_point_to_view(point, view);
  KOI_View::KOI_convert_point_to_view(point, KOI_superview);
  point->y += HK_scroll_offset();
  // The target view takes the point from the superview through its own conversion, so any
  // correction it makes itself is applied as well.
  if (view) view->KOI_convert_point_from_view(point, KOI_superview);
  else KOI_superview->KOI_convert_point_to_view(point, nullptr);
}

KOI_View *HK_Graphic_View::KOI_quorvel_view_at_point(KOT_Point point) {
  // The point of the superview as the page's plain frame has it: without
  // this the rows a browser shows at the page's top would miss the view
  // (and a click there select nothing) whenever the page is shorter than
  // its clip view.
  if (HK_converts_through_superview() && KOI_superview) point.y -= HK_scroll_offset();
  return KOT_Widget_Host_View::KOI_quorvel_view_at_point(point);
}

void HK_Graphic_View::KOI_convert_point_from_view(KOT_Point *point, KOI_View *view) {
  if (!point || !HK_converts_through_superview() || !KOI_superview)
    return KOI_View::KOI_convert_point_from_view(point, view);
  // Undoes the outward conversion in reverse order: into the superview, minus the offset, then
  // into this view. Keep the two in step, or a point converted out and back will not return to
  // where it started.
  if (view) view->KOI_convert_point_to_view(point, KOI_superview);
  else KOI_superview->KOI_convert_point_from_view(point, nullptr);
  point->y -= HK_scroll_offset();
  KOI_View::KOI_convert_point_from_view(point, KOI_superview);
}

void HK_Graphic_View::KOI_convert_rectangle_to_view(KOT_Rectangle *rectangle, KOI_View *view) {
  if (!rectangle) return;
  if (!HK_converts_through_superview() || !KOI_superview) return KOI_View::KOI_convert_rectangle_to_view(rectangle, view);
  // Each corner goes through the corrected point conversion. Both get the same offset, so the
  // correction moves the rectangle without changing its height.
  KOI_convert_point_to_view(&rectangle->minimum, view);
  KOI_convert_point_to_view(&rectangle->maximum, view);
}

void HK_Graphic_View::KOI_convert_rectangle_from_view(KOT_Rectangle *rectangle, KOI_View *view) {
  if (!rectangle) return;
  if (!HK_converts_through_superview() || !KOI_superview)
    return KOI_View::KOI_convert_rectangle_from_view(rectangle, view);
  KOI_convert_point_from_view(&rectangle->minimum, view);
  KOI_convert_point_from_view(&rectangle->maximum, view);
}

// ---- Drawing ----

namespace {

// While the page caches its graphics, a screen or pixel pass draws the
// cached images where there are any (only the graphics that changed draw
// live); printing and vector devices always draw live. Restores the flag
// when it ends.
struct Graphic_View_Cached_Pass {
  // Must stay declared before the kept flag: members are initialised in declaration order, and the
  // flag is read through this pointer.
  HK_Drawing_Context *context;
  uint8_t kept;
  Graphic_View_Cached_Pass(KOT_Page_Layer *page, ZQ_Root *device)
      : context(dynamic_cast<HK_CG_Drawing_Context *>(device)), kept(context ? context->draws_from_image_caches : 0) {
    // The pass can turn the flag on but does not turn it off; in the other cases it stays as the
    // context had it.
    if (context && page && page->get_KOT_page_cache_mode() != KOT_PAGE_CACHE_NONE && !context->is_printing)
      context->draws_from_image_caches = 1;
  }
  ~Graphic_View_Cached_Pass() {
    if (context) context->draws_from_image_caches = kept;
  }
};

}  // namespace

void HK_Graphic_View::KOI_draw_in_rect(KOT_Rectangle dirty) {
  KOT_Display_Layer *display = view_master ? view_master->get_KOT_display_layer() : nullptr;
  auto *context = dynamic_cast<HK_Drawing_Context *>(drawing_context);
  if (!display || !context) {
    // The mark stays set so that the draw is tried again once there is a display layer and a
    // context.
    KOI_does_need_displayed = 1;
    return;
  }
  context->set_KOT_bounds(KOT_Float_Box{{float(dirty.minimum.x), float(dirty.minimum.y)},
                                                {float(dirty.maximum.x), float(dirty.maximum.y)}});
  context->HK_reset_graphics_state();
  {
    // The inner scope ends the cached pass, and so restores the flag, before the page's display
    // requests are cleared.
    Graphic_View_Cached_Pass cached(page_layer(), context);
    display->HK_draw_in_context(context);
  }
  if (KOT_Page_Layer *page = page_layer()) page->KOT_reset_display_requests();
  KOI_does_need_displayed = 0;
}

void HK_Graphic_View::HK_draw_using_device(ZQ_Root *device) {
  // Cleared before the early returns, so a hidden or empty view does not stay queued for display.
  KOI_does_need_displayed = 0;
  KOT_Page_Layer *page = page_layer();
  if (page) page->KOT_reset_display_requests();
  if (KOI_is_hidden || graphic_view_is_empty(KOI_frame)) return;
  KOT_Display_Layer *display = view_master ? view_master->get_KOT_display_layer() : nullptr;
  if (!display || !device) return;
  // Only the SVG writer frames views; cairo devices draw the page in place.
  auto *writer = dynamic_cast<HK_Web_Representation_Device *>(device);
  if (!writer) {
    Graphic_View_Cached_Pass cached(page, device);
    return display->HK_draw_in_context(device);
  }
  // The begin and end calls bracket the embedded view and must stay paired with the same view and
  // kind; do not return between them.
  writer->KOT_begin_embedded_view_kind_color_frame_bounds(this, HK_GRAPHIC_VIEW_KIND, nullptr, KOI_frame, KOI_bounds);
  // A page without a registration name is drawn even when views are not inline, because there
  // would be no name to refer to it by.
  if (writer->get_HK_inline_views() || !page || !page->get_KOT_registration_name())
    display->HK_draw_in_context(device);
  writer->KOT_end_embedded_view_kind(this, HK_GRAPHIC_VIEW_KIND);
}

uint8_t HK_Graphic_View::KOT_is_opaque() { return KOT_Widget_Host_View::KOT_is_opaque(); }

// ---- Data ----

namespace {

// The list's graphics in one binary dictionary archive.
KOF_String *graphic_view_encode(HK_Graphic_List *list) {
  KOF_String *data = (new KOF_String)->KOF_init_with_capacity(k_graphic_view_data_capacity);
  KOT_Binary_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(list, data, nullptr,
                                                                                 graphic_view_definition_options());
  return data;
}

}  // namespace

KOF_String *HK_Graphic_View::KOT_active_layer_definition_data() {
  KOT_Page_Layer *page = page_layer();
  // Exports the active layer alone, whereas the whole-page export below gathers leaves from the
  // root.
  auto *layer = page ? dynamic_cast<HK_Layer *>(page->get_KOT_active_layer()) : nullptr;
  HK_Graphic_List *list = layer ? layer->get_HK_graphic_list() : nullptr;
  if (!list || list->get_HK_graphic_count() == 0) {
    KOF_console_printf("There are no drawable graphics to export.\n");
    return nullptr;
  }
  return graphic_view_encode(list);
}

KOF_String *HK_Graphic_View::EX_definition_data() {
  auto *root = view_master ? dynamic_cast<KOT_Graphic_Master *>(view_master->get_KOT_root_layer()) : nullptr;
  if (!root) return nullptr;
  ZQ_Ref<HK_Graphic_List> list(
      (new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(k_graphic_view_list_capacity, 0));
  // The leaves go straight into the new list's own array, so its count afterwards tells whether
  // the page had any.
  HK_collect_leaf_graphics(list->get_HK_graphic_array(), root);
  if (list->get_HK_graphic_count() == 0) return nullptr;
  return graphic_view_encode(list.get());
}

ZQ_Root *HK_Graphic_View::KOT_export_definition_data() {
  KOF_String *data = EX_definition_data();
  // Hands the caller's reference to the autorelease pool, so users of this method must not release
  // the result themselves.
  return data ? data->KOF_autorelease() : nullptr;
}

// ---- Printing ----

namespace {

KOT_Controls_Holder *graphic_view_document(KOT_View_Master *master) {
  KOT_Page_Swapping_Layer *swapping = master ? master->get_KOT_page_swapping_layer() : nullptr;
  return swapping ? dynamic_cast<KOT_Controls_Holder *>(swapping->get_KOT_document()) : nullptr;
}

}  // namespace

KOT_Printing *HK_Graphic_View::get_HK_printing() {
  KOT_Controls_Holder *document = graphic_view_document(view_master);
  return document ? dynamic_cast<KOT_Printing *>(document->get_KOTN_printing()) : nullptr;
}

KOT_Print_Info *HK_Graphic_View::get_HK_print_info() {
  KOT_Controls_Holder *document = graphic_view_document(view_master);
  return document ? dynamic_cast<KOT_Print_Info *>(document->get_KOTN_print_info()) : nullptr;
}

uint8_t HK_Graphic_View::HK_knows_page_range_first_count(uint32_t *first, uint32_t *count) {
  KOT_Printing *printing = get_HK_printing();
  KOT_Print_Info *info = printing ? get_HK_print_info() : nullptr;
  if (!info) return 0;
  // The system's pagination and the whole view end their jobs with an
  // empty page rectangle.
  const uint32_t layout = info->get_KOT_variant();
  if (layout == KOT_PRINT_VARIANT_SYSTEM_PAGINATION || layout == KOT_PRINT_VARIANT_WHOLE_VIEW) return 0;
  const uint32_t low = printing->get_KOT_first_print_page();
  const uint32_t high = printing->get_KOT_last_print_page();
  // The value ~0u marks an unknown page. Refusing a reversed range also keeps the unsigned count
  // below from wrapping.
  if (low == ~0u || high == ~0u || high < low) return 0;
  // Print pages are zero-based and inclusive, the answer one-based: pages 2 to 5 give first 3 and
  // count 4. Either output may be null.
  if (first) *first = low + 1;
  if (count) *count = high - low + 1;
  return 1;
}

KOT_Rectangle HK_Graphic_View::HK_rect_for_page(uint32_t number) {
  KOT_Printing *printing = get_HK_printing();
  if (!printing || number == 0) return {};
  // Select before reading the rectangle: whether a drawing context exists afterwards is the sign
  // that the page does. Page 3 of the job selects print page 2.
  printing->KOT_select_print_page(number - 1);
  return drawing_context ? printing->get_KOT_print_page_rectangle() : KOT_Rectangle{};
}

KOT_Point HK_Graphic_View::HK_begin_page_in_rect_at_placement(KOT_Rectangle, KOT_Point placement) {
  KOT_Print_Info *info = get_HK_print_info();
  const uint32_t layout = info ? info->get_KOT_variant() : 0;
  // The system's pagination and the whole view print through a context of
  // the view's own; pages and tiles keep the one their selection made and
  // are placed at the origin.
  if (!info || layout == KOT_PRINT_VARIANT_WHOLE_VIEW || layout == KOT_PRINT_VARIANT_SYSTEM_PAGINATION) {
    release_drawing_context();
    auto *page = (new HK_View_Drawing_Context)->KOF_init();
    // Without print info the layout is 0, so this branch is not taken with a null info.
    if (layout == KOT_PRINT_VARIANT_SYSTEM_PAGINATION) page->HK_set_print_info(info);
    drawing_context = page;
    return placement;
  }
  if (layout == KOT_PRINT_VARIANT_PAGE_PER_SHEET || layout == KOT_PRINT_VARIANT_TILES) return KOT_Point{0, 0};
  return placement;
}

void HK_Graphic_View::HK_end_page() {
  // The page scaling needs the context, so it comes before the release; the printing object hears
  // of the page's end after the context is gone.
  if (auto *page = dynamic_cast<HK_View_Drawing_Context *>(drawing_context)) page->HK_apply_page_scaling();
  release_drawing_context();
  if (KOT_Printing *printing = get_HK_printing()) printing->KOT_print_page_did_end();
}

// ---- Sheets ----

void HK_draw_view_onto_sheet(HK_Graphic_View *view, HK_View_Drawing_Context *context, KOT_Rectangle rectangle,
                             void *sheet, KOT_Affine placement) {
  auto *cairo = static_cast<cairo_t *>(sheet);
  if (!view || !context || !cairo || cairo_status(cairo) != CAIRO_STATUS_SUCCESS) return;
  cairo_save(cairo);
  cairo_matrix_t matrix, inverse;
  // Cairo takes the matrix column by column, which is why a21 comes before a12.
  cairo_matrix_init(&matrix, placement.a11, placement.a21, placement.a12, placement.a22, placement.tx, placement.ty);
  // Cairo inverts in place, so the test runs on a copy and the placement itself stays intact.
  inverse = matrix;
  // A placement cairo cannot take (singular, not finite) draws nothing.
  if (cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS) {
    cairo_transform(cairo, &matrix);
    // The context gets a reference of its own, so letting go of the sheet later does not use up
    // the caller's.
    context->set_HK_cg_context(cairo_reference(cairo));
    // The bounds stay in view units, as the placement is already part of the cairo matrix.
    context->set_KOT_bounds(KOT_Float_Box{{float(rectangle.minimum.x), float(rectangle.minimum.y)},
                                          {float(rectangle.maximum.x), float(rectangle.maximum.y)}});
    // The cairo context's own reset: the view context's would bind the
    // thread's current device in place of the sheet.
    context->HK_CG_Drawing_Context::HK_reset_graphics_state();
    view->HK_draw_using_device(context);
    // Undoes the page mapping and lets go of the sheet.
    context->HK_apply_page_scaling();
  }
  // Runs for a refused placement too, balancing the save above.
  cairo_restore(cairo);
}

KOT_Affine HK_sheet_placement_fitting(KOT_Rectangle rectangle, KOT_Point size) {
  const double width = rectangle.maximum.x - rectangle.minimum.x, height = rectangle.maximum.y - rectangle.minimum.y;
  // An empty or NaN extent on either side gives the identity, which avoids dividing by zero.
  if (!(width > 0) || !(height > 0) || !(size.x > 0) || !(size.y > 0)) return KOT_identity_affine();
  // The smaller ratio makes both sides fit. A 200 by 100 rectangle at (10, 20) on a 600 by 800
  // sheet gets min(3, 8) = 3.
  const double scale = std::min(size.x / width, size.y / height);
  // With y upward, the top is the high end. In that example x is 0 and y is 800 - 300 = 500, and
  // the translation becomes (-30, 440), so the corner (10, 20) lands at (0, 500) and the opposite
  // one at (600, 800).
  const double x = (size.x - width * scale) * 0.5, y = size.y - height * scale;
  return KOT_Affine{scale, 0, 0, scale, x - rectangle.minimum.x * scale, y - rectangle.minimum.y * scale};
}

uint8_t HK_Graphic_View::KOT_view_accepts_event(KOT_Event_Record *record) { return KOT_does_hit_event(record); }

uint8_t HK_Graphic_View::KOT_does_hit_event(KOT_Event_Record *record) {
  KOT_Display_Layer *display = view_master ? view_master->get_KOT_display_layer() : nullptr;
  // An opaque page claims the event without looking at its position.
  if (display && display->get_KOT_is_opaque()) return 1;
  auto *root = view_master ? dynamic_cast<KOT_Graphic_Master *>(view_master->get_KOT_root_layer()) : nullptr;
  auto *edit = root ? dynamic_cast<HK_Layer_Edit *>(root->get_KOT_edit_part()) : nullptr;
  return edit ? edit->HK_hit_test_event(record) : 0;
}
