/*
 * Supplies cairo contexts to the drawing code in three ways. The PDF device creates its own
 * context over a string: binding fixes the page size from the bounds, each page end emits a page,
 * and finishing completes the bytes and then adjusts the media box in them. The current-context
 * devices instead follow whichever context is on top of the graphics device stack. The off-screen
 * wrapper works the other way round, pushing a drawing context's cairo context onto that stack
 * until it is restored.
 */
#include "engine/render/hk_pdf_device.h"

#include <cairo.h>

#include "foundation/collections/kof_string.h"
#include "toolkit/kit/koi_view.h"
#include "platform/graphics/zqp_graphics.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Cairo calls this with each piece of output. The length is compared with the room left, which
// also keeps the cast to 32 bits exact: a string of 0xFFFFFFF0 bytes accepts 15 more but not 16.
void pdfdev_append(void *info, const uint8_t *bytes, size_t length) {
  auto *data = static_cast<KOF_String *>(info);
  if (length > 0xFFFFFFFFu - data->length) return;  // a string holds at most 4 GiB
  data->KOF_append_characters_length(reinterpret_cast<const char *>(bytes), static_cast<uint32_t>(length));
}

}  // namespace

// ---- PDF device ---------------------------------------------------------------------

HK_PDF_Device *HK_PDF_Device::KOF_init() {
  HK_CG_Drawing_Context::KOF_init();
  edit_paint = 0;
  // A string already present is kept, so calling this again does not replace it.
  if (!pdf_data) pdf_data = (new KOF_String)->KOF_init_with_capacity(1024);
  owns_pdf_data = 1;
  return this;
}

HK_PDF_Device *HK_PDF_Device::HK_init_with_output_data(KOF_String *data) {
  if (!data) return KOF_init();
  HK_CG_Drawing_Context::KOF_init();
  edit_paint = 0;
  // The destructor releases pdf_data whatever owns_pdf_data says, so the caller's string needs
  // this retain to balance it.
  data->KOF_retain();
  pdf_data = data;
  owns_pdf_data = 0;
  return this;
}

HK_PDF_Device::~HK_PDF_Device() {
  // The PDF context writes its last bytes into pdf_data as it goes.
  finish_document();
  if (pdf_data) pdf_data->KOF_release();
}

// Starts a document on the first call and does nothing while a context is set. If the bounds are
// empty or no surface can be made, no context is set and a later call tries again.
void HK_PDF_Device::HK_bind_current_context() {
  if (device) return;
  // The content sits at its own coordinates on a surface from 0; an axis
  // whose bounds start below 0 is moved up to 0 instead.
  const double shift_x = std::min(0.0, static_cast<double>(bounds.minimum.x));
  const double shift_y = std::min(0.0, static_cast<double>(bounds.minimum.y));
  const double width = static_cast<double>(bounds.maximum.x) - shift_x;
  const double height = static_cast<double>(bounds.maximum.y) - shift_y;
  // Written as negated comparisons so that NaN bounds are turned away along with empty ones.
  if (!(bounds.maximum.x > bounds.minimum.x) || !(bounds.maximum.y > bounds.minimum.y)) return;
  cairo_surface_t *surface = ZQP_pdf_surface_create_for_writer(width, height, pdfdev_append, pdf_data);
  if (!surface) return;
  cairo_t *context = cairo_create(surface);
  cairo_surface_destroy(surface);  // the context keeps it
  // Page y grows upwards.
  cairo_matrix_t page;
  // For x from -10 to 90 and y from 20 to 120 the shifts are -10 and 0, and the surface is 100 by
  // 120. The matrix sends x -10 to 0, y 120 to 0 at the top and y 20 to 100.
  cairo_matrix_init(&page, 1, 0, 0, -1, -shift_x, static_cast<double>(bounds.maximum.y));
  cairo_set_matrix(context, &page);
  // finish_document rewrites only the bytes from this offset on, so anything the string held
  // earlier stays in place.
  document_start = pdf_data ? pdf_data->length : 0;
  // The lower left corner of the bounds on the shifted page, (0, 20) in the example above. The
  // surface always starts at 0, so the empty strip below 20 is dealt with by moving the media box
  // once the document is complete.
  media_origin_x = static_cast<double>(bounds.minimum.x) - shift_x;
  media_origin_y = static_cast<double>(bounds.minimum.y) - shift_y;
  media_box_pending = 1;
  set_HK_cg_context(context);
}

// A cairo page needs no opening call; drawing after the previous page end goes to the next page.
void HK_PDF_Device::HK_begin_page() {}

void HK_PDF_Device::HK_end_page() {
  if (device) cairo_show_page(device);
}

// Completes the document, and may be called repeatedly: the close, page scaling and destructor
// paths all come here, and media_box_pending lets the rewrite happen once per document.
void HK_PDF_Device::finish_document() {
  // Finishing makes cairo write the rest of the document through pdfdev_append, so it must come
  // before the bytes are copied below.
  if (device) cairo_surface_finish(cairo_get_target(device));
  set_HK_cg_context(nullptr);
  if (!media_box_pending || !pdf_data || pdf_data->length < document_start) return;
  media_box_pending = 0;
  std::string document(pdf_data->characters + document_start, pdf_data->length - document_start);
  // The change is made on a copy. If it fails, the string keeps the document just as cairo wrote
  // it; otherwise the old bytes are cut off and the new ones appended.
  if (!ZQP_pdf_move_media_box_origin(&document, media_origin_x, media_origin_y)) return;
  pdf_data->set_KOF_length(document_start);
  pdf_data->KOF_append_characters_length(document.data(), static_cast<uint32_t>(document.size()));
}

void HK_PDF_Device::HK_close_device() { finish_document(); }

// Surface size and page matrix are fixed at binding, so different bounds can take effect only in a
// new document.
void HK_PDF_Device::HK_apply_page_scaling() { finish_document(); }

// ---- Current-context devices --------------------------------------------------------

HK_Current_Context_Device *HK_Current_Context_Device::KOF_init() {
  HK_CG_Drawing_Context::KOF_init();
  edit_paint = 1;
  return this;
}

void HK_Current_Context_Device::HK_bind_current_context() {
  cairo_t *current = ZQP_graphics_device_context(ZQP_graphics_device_current());
  if (current == device) return;
  // The current graphics device goes on using this context, so a reference is added for this
  // device; the PDF device hands over the one it got from cairo_create.
  set_HK_cg_context(current ? cairo_reference(current) : nullptr);
}

void HK_Current_Context_Device::HK_reset_graphics_state() {
  // Rebinding comes first so that the reset acts on the context current now, not on one bound
  // earlier.
  HK_bind_current_context();
  HK_CG_Drawing_Context::HK_reset_graphics_state();
}

void HK_Current_Context_Device::HK_apply_page_scaling() { set_HK_cg_context(nullptr); }

HK_Quartz_Context_Device *HK_Quartz_Context_Device::KOF_init() {
  HK_Current_Context_Device::KOF_init();
  return this;
}

// Clips to the bounds rounded outwards to whole device units, then sets the bounds to that area
// plus one unit on each side. At scale 2 without offset, 5.1 to 10.35 maps to 10.2 to 20.7, clips
// at 10 to 21, and comes back from 9 to 22 as 4.5 to 11.
void HK_Quartz_Context_Device::HK_clip_to_bounds() {
  if (!device) return;
  const KOT_Affine &t = transform;
  auto map = [](const KOT_Affine &m, double x, double y, double *ox, double *oy) {
    *ox = m.a11 * x + m.a12 * y + m.tx;
    *oy = m.a21 * x + m.a22 * y + m.ty;
  };
  double x0, y0, x1, y1;
  map(t, bounds.minimum.x, bounds.minimum.y, &x0, &y0);
  map(t, bounds.maximum.x, bounds.maximum.y, &x1, &y1);
  // A transform that flips an axis swaps the corners, hence the minimum and maximum.
  const double l = std::floor(std::min(x0, x1)), m = std::floor(std::min(y0, y1));
  const double r = std::ceil(std::max(x0, x1)), o = std::ceil(std::max(y0, y1));
  // Leaves both the clip and the bounds untouched when a corner is infinite or NaN.
  if (!std::isfinite(l) || !std::isfinite(m) || !std::isfinite(r) || !std::isfinite(o)) return;
  cairo_matrix_t user;
  cairo_get_matrix(device, &user);
  // The rectangle is already in device units, so the user matrix is set aside while clipping and
  // put back afterwards. Clearing the path first keeps earlier path pieces out of the clip.
  cairo_identity_matrix(device);
  cairo_new_path(device);
  cairo_rectangle(device, l, m, r - l, o - m);
  cairo_clip(device);
  cairo_set_matrix(device, &user);
  double ax, ay, bx, by;
  map(inverse_transform, l - 1, m - 1, &ax, &ay);
  map(inverse_transform, r + 1, o + 1, &bx, &by);
  bounds.minimum = {static_cast<float>(std::min(ax, bx)), static_cast<float>(std::min(ay, by))};
  bounds.maximum = {static_cast<float>(std::max(ax, bx)), static_cast<float>(std::max(ay, by))};
}

HK_View_Drawing_Device *HK_View_Drawing_Device::KOF_init() {
  HK_Current_Context_Device::KOF_init();
  culling = 0;
  shows_edit_marks = 0;
  return this;
}

void HK_View_Drawing_Device::HK_paint_for_hit_test(ZQ_Root *graphic) {
  auto *adapter = dynamic_cast<HK_Adapter_View_Protocol *>(graphic);
  if (!adapter) return;
  const KOT_Point p = adapter->get_HK_adapter_origin();
  KOI_View *view = adapter->get_HK_adapter_value();
  const KOT_Point f = view ? view->get_KOI_frame().minimum : KOT_Point{0, 0};
  // Rounds the distance between origin and frame, not the position, so the origin's fraction
  // survives: origin 10.25 and frame 13 give 10.25 + 3 = 13.25.
  const double dx = p.x + std::floor(f.x - p.x + 0.5), dy = p.y + std::floor(f.y - p.y + 0.5);
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  HK_concat_transform({1, 0, 0, 1, dx, dy});
  if (view) view->KOI_draw_in_rect(view->get_KOI_bounds());
  // The shift is undone by its opposite, which works only for finite values; hence the test before
  // the first one.
  HK_concat_transform({1, 0, 0, 1, -dx, -dy});
}

// ---- Off-screen graphics context ---------------------------------------------------

HK_Offscreen_Graphics_Context *HK_Offscreen_Graphics_Context::HK_init_with_drawing_context(
    HK_Drawing_Context *context) {
  KOF_init();
  // Stored without a retain, so the drawing context has to outlive this wrapper, whose methods
  // call through it.
  drawing_context = context;
  previous_context = nullptr;
  drawing_to_screen = 0;
  focused_view = nullptr;
  return this;
}

HK_Offscreen_Graphics_Context::~HK_Offscreen_Graphics_Context() {
  // Keeps the stack from holding on to this entry after the wrapper is gone.
  if (is_current) HK_restore_previous_context();
}

// Null unless the drawing context is one backed by cairo.
cairo_t *HK_Offscreen_Graphics_Context::get_HK_drawing_port() const {
  auto *cg = dynamic_cast<HK_CG_Drawing_Context *>(drawing_context);
  return cg ? cg->get_HK_cg_context() : nullptr;
}

void HK_Offscreen_Graphics_Context::HK_make_current() {
  // Repeated calls push only once, matching the single pop on restore.
  if (is_current) return;
  ZQP_Graphics_Device *holder = ZQP_graphics_device_create_for_context(get_HK_drawing_port());
  if (!holder) return;
  previous_context = ZQP_graphics_device_current();
  ZQP_graphics_device_push_current(holder);
  ZQP_graphics_device_release(holder);  // the stack keeps it
  is_current = 1;
}

void HK_Offscreen_Graphics_Context::HK_restore_previous_context() {
  if (!is_current) return;
  // Pops whatever is on top and does not consult previous_context, so wrappers made current one
  // inside another must be restored in reverse order.
  ZQP_graphics_device_pop_current();
  is_current = 0;
}

void HK_Offscreen_Graphics_Context::HK_flush_graphics() {
  if (drawing_context) drawing_context->HK_flush();
}
void HK_Offscreen_Graphics_Context::HK_save_graphics_state() {
  if (drawing_context) drawing_context->HK_save_graphics_state();
}
void HK_Offscreen_Graphics_Context::HK_restore_graphics_state() {
  if (drawing_context) drawing_context->HK_restore_graphics_state();
}

extern "C" void HK_pdf_device_class_setup(int32_t phase) {
  if (phase != 1) return;
  HK_PDF_Device::KOF_class_record();
  HK_Current_Context_Device::KOF_class_record();
  HK_Quartz_Context_Device::KOF_class_record();
  HK_View_Drawing_Device::KOF_class_record();
  HK_Offscreen_Graphics_Context::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_PDF_Device, HK_CG_Drawing_Context, {}, {})
ZQ_DEFINE_CLASS(HK_Current_Context_Device, HK_CG_Drawing_Context, {}, {})
ZQ_DEFINE_CLASS(HK_Quartz_Context_Device, HK_Current_Context_Device, {}, {})
ZQ_DEFINE_CLASS(HK_View_Drawing_Device, HK_Current_Context_Device, {}, {})
ZQ_DEFINE_CLASS(HK_Offscreen_Graphics_Context, ZQ_Root, {}, {})
