/*
 * Turns a bound graphic, or a bound graphic list, into the bytes of a one-page PDF or SVG page,
 * and can draw PDF bytes back into the current device. Binding comes first: it records what to
 * draw and empties the output, and the render methods then work out a box and pass a paint
 * callback to one of two page writers. The writers own the device set-up, so both classes differ
 * mainly in where the box and the drawing come from. Results go into the converter's output string
 * or into a target string given by the caller.
 */
#include "engine/export/hk_representations.h"
#include "toolkit/model/parts/kot_graphic_draw.h"

#include "engine/kinds/hk_graphic_list.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/render/hk_pdf_device.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_table.h"

#include <cmath>

namespace {

KOT_Float_Box representation_box_of(const KOT_Rectangle &r) {
  return KOT_Float_Box{{static_cast<float>(r.minimum.x), static_cast<float>(r.minimum.y)},
                       {static_cast<float>(r.maximum.x), static_cast<float>(r.maximum.y)}};
}

// One PDF page of `box` painted by `paint`, appended to `output`.
template <class Paint>
void representation_write_pdf(KOT_Float_Box box, KOF_String *output, Paint paint) {
  // The device is given the output string when it is created. This function does not empty the
  // string, so callers set its length to zero first.
  ZQ_Ref<HK_PDF_Device> device((new HK_PDF_Device)->HK_init_with_output_data(output));
  // The box must be in place before the page begins and before HK_clip_to_bounds uses the bounds.
  // Painting has to fall between HK_begin_page and HK_end_page, and closing the device comes last.
  device->bounds = box;
  device->HK_bind_current_context();
  device->HK_reset_graphics_state();
  device->HK_begin_page();
  device->HK_clip_to_bounds();
  paint(device.get());
  device->HK_end_page();
  device->HK_close_device();
}

// An SVG-with-HTML page of `box` painted by `paint`, copied into `output`;
// titled with the name of the document it comes from, when it has one.
template <class Paint>
void representation_write_svg(KOT_Float_Box box, ZQ_Root *facility, ZQ_Root *document, KOF_String *output,
                              Paint paint) {
  // This device gathers the page itself, so the text is fetched after HK_end_page and then copied,
  // while the device is still alive.
  ZQ_Ref<HK_Web_Representation_Device> device((new HK_Web_Representation_Device)->KOF_init());
  device->user_facility = facility;
  // Named colours are written by the names of the facility's colour table
  // (a named colour's index counts in the SVG palette).
  if (auto *user = dynamic_cast<KOT_User_Facility *>(facility))
    if (KOT_Color_Table *table = user->get_KOT_color_table()) device->color_names = table->get_KOT_svg_css_names();
  auto *named = dynamic_cast<KOT_Document *>(document);
  // A document without a name, or with an empty one, leaves the device's title as it was.
  if (KOF_String *name = named ? named->get_KOTN_name() : nullptr; name && name->length && device->title)
    device->title->KOF_string_copy_from(name);
  device->bounds = box;
  device->HK_bind_current_context();
  device->HK_reset_graphics_state();
  device->HK_begin_page();
  device->HK_clip_to_bounds();
  paint(device.get());
  device->HK_end_page();
  KOF_String *page = device->get_HK_representation();
  // The old content goes even when the device returns no page, so a failed write leaves an empty
  // string and not an earlier picture.
  output->set_KOF_length(0);
  if (page) output->KOF_append_characters_length(page->characters, page->length);
}

// The bytes drawn into the thread's current platform device.
void representation_draw_back(KOF_String *bytes, KOT_Float_Box box) {
  // Missing or empty bytes draw nothing, so calling this before anything has been rendered has no
  // effect.
  if (!bytes || bytes->length == 0) return;
  ZQ_Ref<HK_Quartz_Context_Device> device((new HK_Quartz_Context_Device)->KOF_init());
  device->HK_bind_current_context();
  device->HK_draw_pdf_bytes_in_rect(bytes, box);
}

}  // namespace

KOT_Float_Box HK_whole_pixel_box(KOT_Float_Box box, double resolution) {
  // Written as a negated comparison so that a NaN resolution also returns the box unchanged.
  if (!(resolution > 0)) return box;
  const double d = resolution / 72.0;
  const double sx = static_cast<double>(box.maximum.x) - box.minimum.x;
  const double sy = static_cast<double>(box.maximum.y) - box.minimum.y;
  // Half the difference between the rounded and the actual size goes to each side, which keeps the
  // centre in place. At 144 dots per inch d is 2: a width of 10.25 is 20.5 pixels, rounds to 21,
  // and gives 10.5 points, so 0 to 10.25 becomes -0.125 to 10.375. The difference can be negative:
  // 10.125 is 20.25 pixels, rounds to 20, and each side moves in by 0.0625.
  const double gx = (std::floor(sx * d + 0.5) / d - sx) * 0.5;
  const double gy = (std::floor(sy * d + 0.5) / d - sy) * 0.5;
  return KOT_Float_Box{{static_cast<float>(box.minimum.x - gx), static_cast<float>(box.minimum.y - gy)},
                       {static_cast<float>(box.maximum.x + gx), static_cast<float>(box.maximum.y + gy)}};
}

// ---- One graphic ----

HK_Image_Representation *HK_Image_Representation::KOT_init_with_user_facility(ZQ_Root *facility) {
  if (!KOT_Image_Export_Converter::KOT_init_with_user_facility(facility)) return nullptr;
  bounds_part = nullptr;
  source_part = nullptr;
  draw_part = nullptr;
  owner_graphic = nullptr;
  return this;
}

// An object that is not a graphic master counts as no graphic. The part pointers are borrowed and
// taken at this moment, so the graphic must outlive the binding, and a graphic whose parts are
// replaced has to be bound again.
void HK_Image_Representation::HK_bind_graphic_output(ZQ_Root *bound, ZQ_Root *new_document) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(bound);
  graphic = m;
  document = new_document;
  if (output) output->set_KOF_length(0);
  if (!m) {
    bounds_part = nullptr;
    source_part = nullptr;
    draw_part = nullptr;
    owner_graphic = nullptr;
    run_state = KOT_RUN_NO_GRAPHIC;
    return;
  }
  bounds_part = m->bounds_part;
  source_part = m->source_part;
  draw_part = m->draw_part;
  owner_graphic = m->get_KOT_owner_graphic();
}

// Without a bounds part the box is all zeros.
KOT_Float_Box HK_Image_Representation::HK_picture_box() const {
  return bounds_part ? representation_box_of(bounds_part->bounds.graphic) : KOT_Float_Box{};
}

void HK_Image_Representation::HK_render() {
  if (!output) return;
  // Emptied before the draw part is checked, so a graphic that cannot be drawn leaves no bytes
  // from an earlier run.
  output->set_KOF_length(0);
  if (!draw_part) return;
  representation_write_pdf(HK_picture_box(), output,
                           [this](HK_Drawing_Context *c) { draw_part->HK_draw_in_context(c); });
}

void HK_Image_Representation::KOT_write_svg_representation() {
  if (!output) return;
  output->set_KOF_length(0);
  if (!draw_part) return;
  // The page is the one of the document that shows the graphic: reached
  // from the owner graphic's widget, with its user facility; a graphic in
  // no shown layer keeps the converter's own.
  ZQ_Root *shown = document, *facility = user_facility;
  ZQ_Root *page_layer = nullptr, *layer_document = nullptr, *layer_facility = nullptr;
  // The chain stops at the first step that fails, and the document and facility then stay the
  // converter's own. The two are replaced separately: a layer document that yields no facility is
  // still used for the title, together with the converter's facility.
  if (KOT_Graphic_Master *owner = owner_graphic;
      owner && KOT_send_for(owner->get_KOT_widget(), "get_KOT_page_layer", '@', &page_layer) &&
      KOT_send_for(page_layer, "get_KOT_document", '@', &layer_document) && layer_document) {
    shown = layer_document;
    if (KOT_send_for(layer_document, "get_KOT_user_facility", '@', &layer_facility) && layer_facility)
      facility = layer_facility;
  }
  representation_write_svg(HK_picture_box(), facility, shown, output,
                           [this](HK_Drawing_Context *c) { draw_part->HK_draw_in_context(c); });
}

// Same page as HK_render, but written to the caller's string; the converter's own output is not
// touched.
void HK_Image_Representation::KOT_make_native_image_into(KOF_String *target) {
  if (!target) return;
  target->set_KOF_length(0);
  if (!draw_part) return;
  representation_write_pdf(HK_picture_box(), target,
                           [this](HK_Drawing_Context *c) { draw_part->HK_draw_in_context(c); });
}

void HK_Image_Representation::KOT_make_web_page_data() { KOT_write_svg_representation(); }

// Draws whatever output holds at the time, so HK_render has to come first. Binding empties output,
// after which nothing is drawn until the next render.
void HK_Image_Representation::HK_draw_pdf_data(ZQ_Root *) { representation_draw_back(output, HK_picture_box()); }

// ---- A graphic list ----

HK_PDF_Representation *HK_PDF_Representation::KOT_init_with_user_facility(ZQ_Root *facility) {
  if (!KOT_Image_Export_Converter::KOT_init_with_user_facility(facility)) return nullptr;
  return this;
}

// The base class's graphic field also serves other kinds of object, so the type is tested at each
// use and nil means that no list is bound.
HK_Graphic_List *HK_PDF_Representation::graphic_list() const { return dynamic_cast<HK_Graphic_List *>(graphic); }

void HK_PDF_Representation::HK_bind_graphic_output(ZQ_Root *list, ZQ_Root *new_document) {
  auto *graphics = dynamic_cast<HK_Graphic_List *>(list);
  graphic = graphics;
  document = new_document;
  if (output) output->set_KOF_length(0);
  // A list without an array is treated like one of length 0. The state is settled here, at binding
  // time: graphics added to an empty list later do not make it ready until it is bound again.
  if (!graphics) run_state = KOT_RUN_NO_GRAPHIC;
  else run_state = graphics->graphics && graphics->graphics->length > 0 ? KOT_RUN_READY : KOT_RUN_NOTHING_TO_DRAW;
}

KOT_Float_Box HK_PDF_Representation::HK_list_box() const {
  HK_Graphic_List *graphics = graphic_list();
  return graphics ? representation_box_of(graphics->get_HK_union_graphic_rect()) : KOT_Float_Box{};
}

void HK_PDF_Representation::HK_render() { KOT_write_pdf_data_to(output); }

void HK_PDF_Representation::KOT_write_pdf_data_to(KOF_String *target) {
  if (!target) return;
  target->set_KOF_length(0);
  HK_Graphic_List *graphics = graphic_list();
  // Nothing to show: no bytes (a PDF of no area would not open).
  if (!graphics || run_state != KOT_RUN_READY) return;
  KOT_Float_Box box = HK_list_box();
  // Alignment changes the page box alone; the graphics are drawn at their own coordinates.
  if (does_align_to_pixels == 1) box = HK_whole_pixel_box(box, resolution);
  representation_write_pdf(box, target, [graphics](HK_Drawing_Context *c) { graphics->HK_draw_graphics(c); });
}

// Unlike the PDF path this does not look at the run state. Without a list, or with an empty one,
// the page is still written with nothing painted on it. The pixel alignment is not applied here
// either.
void HK_PDF_Representation::KOT_write_svg_representation() {
  if (!output) return;
  output->set_KOF_length(0);
  HK_Graphic_List *graphics = graphic_list();
  representation_write_svg(HK_list_box(), user_facility, document, output, [graphics](HK_Drawing_Context *c) {
    if (graphics) graphics->HK_draw_graphics(c);
  });
}

void HK_PDF_Representation::KOT_make_native_image_into(KOF_String *target) { KOT_write_pdf_data_to(target); }

void HK_PDF_Representation::KOT_make_web_page_data() { KOT_write_svg_representation(); }

void HK_PDF_Representation::HK_draw_pdf_data(ZQ_Root *) { representation_draw_back(output, HK_list_box()); }


ZQ_DEFINE_CLASS(HK_Image_Representation, KOT_Image_Export_Converter, {}, {})
ZQ_DEFINE_CLASS(HK_PDF_Representation, KOT_Image_Export_Converter, {}, {})
