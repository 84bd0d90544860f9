/*
 * Builds a white page document, saves a sample page of shapes, text and a picture, and draws a
 * page of a given document as pixels, PNG, SVG or PDF. The sample writer makes the document, fills
 * its page through the active layer, marks it changed and writes it, all under a temporary run
 * mode. The drawing functions share one path: a default font cover is ensured, the page is brought
 * up in the document's page view, and the view then draws into a device for the wanted output.
 * Drawing therefore changes which page the document shows, and the earlier one is not put back.
 */
#include "engine/documents/hk_sample_book.h"

#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_graphic_view.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_curve.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_image.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_line.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_pdf_device.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_resource_directory.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/images/zqp_images.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace {

void sample_book_console(const std::string &line) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(
      KOF_C_String{line.data(), static_cast<uint32_t>(line.size())});
}

HK_Graphic_Style_Attributes *sample_book_style(KOT_Graphic_Master *graphic) {
  // A draw part or attributes of another class give nil, and the callers then leave the style as
  // it is.
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part);
  return draw ? dynamic_cast<HK_Graphic_Style_Attributes *>(draw->attributes) : nullptr;
}

void sample_book_color(KOT_Color_Value *color, float red, float green, float blue) {
  if (color) color->color = KOT_Color_Record{0, red, green, blue, 1, 0, 0, -1};
}

// The page's graphics, each made in the layer and registered with it.
struct Sample_Page {
  // Both pointers are borrowed. The index must be built on this same layer and has to outlive the
  // struct.
  KOT_Graphic_Master *layer;
  HK_Simple_Content_Index *index;

  // Registration comes last, so the index meets the graphic with its mapping and frame in place. A
  // frame is its minimum and maximum corner in page units: {{36, 36}, {576, 756}} is 540 wide and
  // 720 high.
  KOT_Graphic_Master *add(HK_Class_Information *kind, KOT_Rectangle frame) {
    KOT_Graphic_Master *graphic = kind->HK_new_graphic_with_parent(layer);
    if (!graphic) return nullptr;
    if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part))
      if (auto *layer_draw = dynamic_cast<HK_Graphic_Draw *>(layer->draw_part))
        draw->coordinate_mapping = layer_draw->coordinate_mapping;
    if (graphic->edit_part) graphic->edit_part->does_draw_through_edit_part = 0;
    graphic->source_part->HK_set_frame(frame);
    index->HK_register_graphic(graphic);
    return graphic;
  }
  // Filling also switches the outline off. The pull comes after the style changes and runs even
  // when there was no style to change.
  void fill(KOT_Graphic_Master *graphic, float red, float green, float blue) {
    if (HK_Graphic_Style_Attributes *style = sample_book_style(graphic)) {
      style->fill_mode = HK_FILL_WINDING;
      style->stroke_mode = 0;
      sample_book_color(style->fill_color, red, green, blue);
    }
    graphic->draw_part->HK_pull_source_data();
  }
  // Only the width and the stroke colour are set; the fill and stroke modes stay as the new
  // graphic came with them.
  void stroke(KOT_Graphic_Master *graphic, float red, float green, float blue, float width) {
    if (HK_Graphic_Style_Attributes *style = sample_book_style(graphic)) {
      style->line_width = width;
      sample_book_color(style->stroke_color, red, green, blue);
    }
    graphic->draw_part->HK_pull_source_data();
  }
};

// PNG bytes of a small colour ramp, made here.
KOF_Bytes *sample_book_picture() {
  ZQP_Bitmap bitmap;
  bitmap.width = 64;
  bitmap.height = 48;
  // Four bytes a pixel, rows without padding: 64 x 48 x 4 is 12288 bytes.
  bitmap.pixels.resize(size_t(bitmap.width) * bitmap.height * 4);
  for (uint32_t y = 0; y < bitmap.height; ++y)
    for (uint32_t x = 0; x < bitmap.width; ++x) {
      uint8_t *p = &bitmap.pixels[(size_t(y) * bitmap.width + x) * 4];
      // The factors keep each channel inside a byte: x ends at 63 and gives 252, y ends at 47 and
      // gives 235, and the third falls no lower than 129. Pixel (10, 20) is 40, 100, 235, opaque.
      p[0] = uint8_t(x * 4), p[1] = uint8_t(y * 5), p[2] = uint8_t(255 - x * 2), p[3] = 255;
    }
  std::vector<uint8_t> png;
  if (!ZQP_image_write(bitmap, ZQP_IMAGE_PNG, {}, &png)) return nullptr;
  // The caller receives the one reference, or nil when the encoding above failed.
  auto *bytes = (new KOF_Bytes)->KOF_init_with_capacity(uint32_t(png.size()));
  bytes->KOF_bytes_append_elements_count(png.data(), uint32_t(png.size()));
  return bytes;
}

void sample_book_fill_page(HK_Graphic_Document *document) {
  auto *master = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  KOT_Page_Layer *page_layer = master ? master->get_KOT_page_layer() : nullptr;
  auto *layer = page_layer ? dynamic_cast<KOT_Graphic_Master *>(page_layer->get_KOT_active_layer()) : nullptr;
  // The graphics go to the active layer of the shown page, so a page has to be shown before this
  // is called; without such a layer the page stays empty.
  if (!layer) return;
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  Sample_Page page{layer, index.get()};
  // A frame of the page, then the shapes.
  KOT_Graphic_Master *frame = page.add(HK_Rectangle::HK_class_information(), {{36, 36}, {576, 756}});
  page.stroke(frame, 0.2f, 0.2f, 0.2f, 2);
  // The first two boxes overlap between x 200 and 288 and y 540 and 620, so the order of adding
  // matters there; the third stands clear of both.
  static const struct {
    KOT_Rectangle frame;
    float red, green, blue;
  } k_boxes[] = {{{{72, 540}, {288, 700}}, 0.9f, 0.25f, 0.1f},
                 {{{200, 480}, {400, 620}}, 0.1f, 0.35f, 0.85f},
                 {{{420, 560}, {540, 700}}, 0.2f, 0.7f, 0.3f}};
  for (const auto &box : k_boxes) {
    KOT_Graphic_Master *rectangle = page.add(HK_Rectangle::HK_class_information(), box.frame);
    page.fill(rectangle, box.red, box.green, box.blue);
  }
  KOT_Graphic_Master *rising = page.add(HK_Line::HK_class_information(), {{72, 300}, {300, 440}});
  // The frame alone fits two diagonals, and this flag picks one. It is set before the stroke call,
  // which ends with the draw part pulling from the source.
  static_cast<HK_Line_Source *>(rising->source_part)->rising = 1;
  page.stroke(rising, 0.1f, 0.5f, 0.1f, 6);
  KOT_Graphic_Master *falling = page.add(HK_Line::HK_class_information(), {{320, 300}, {390, 440}});
  static_cast<HK_Line_Source *>(falling->source_part)->rising = 0;
  page.stroke(falling, 0.55f, 0.1f, 0.6f, 4);
  // The frame is 160 by 160; equal sides keep the circle round.
  KOT_Graphic_Master *circle = page.add(HK_Circle::HK_class_information(), {{380, 120}, {540, 280}});
  page.fill(circle, 1, 0.78f, 0.1f);
  KOT_Graphic_Master *curve = page.add(HK_Curve::HK_class_information(), {{72, 100}, {340, 260}});
  page.stroke(curve, 0.8f, 0.1f, 0.1f, 5);
  // Without the font the two labels are left out and the rest of the page is still made.
  if (KOT_Font *font = KOT_User_Facility::KOT_shared_user_facility_of_kind(1)->get_KOT_font_cover()->KOT_font_named_utf8_size(
          "Helvetica", 28)) {
    static const struct {
      const char *text;
      KOT_Point at;
    } k_labels[] = {{"Quorvel sample page", {72, 716}},
                    // Between the rectangles (bottom at 480) and the lines (top
                    // at 440), clear of both.
                    {"Rectangles, lines, a circle", {72, 447}}};
    for (const auto &label : k_labels) {
      // The point is the lower left corner of the label: {72, 716} gives a box up to (472, 746),
      // above the boxes, which end at 700.
      KOT_Graphic_Master *text = page.add(HK_Label::HK_class_information(), {label.at, {label.at.x + 400, label.at.y + 30}});
      auto *source = static_cast<HK_Label_Source *>(text->source_part);
      // The font goes in before the text, so that the bounds update below has both.
      source->font = font;
      ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(label.text));
      source->HK_set_text_superscript_range(wide.get(), {0, 0});
      source->HK_update_text_bounds(0);
      // Set again after the bounds update, so the label ends with its 400 by 30 box whatever the
      // update left.
      source->HK_set_frame({label.at, {label.at.x + 400, label.at.y + 30}});
      text->draw_part->HK_pull_source_data();
    }
  }
  // The frame of 128 by 96 is twice the picture's 64 by 48, which keeps its proportions.
  KOT_Graphic_Master *image = page.add(HK_Image::HK_class_information(), {{420, 320}, {548, 416}});
  auto *image_source = static_cast<HK_Image_Source *>(image->source_part);
  ZQ_Ref<KOF_String> target(KOF_new_string("sample_picture.png"));
  auto *link = (new KOT_Document_Link)->KOTN_init_with_owner_document(nullptr, document);
  link->set_KOTN_absolute_target(target.get());
  image_source->set_HK_image_link(link);
  ZQ_Ref<KOF_Bytes> picture(sample_book_picture());
  if (picture) link->set_KOTN_link_data(picture.get());
  // The image is read from the link, so the link needs its target name and PNG data before this
  // call, and the draw part pulls only afterwards.
  static_cast<HK_Image_Draw *>(image->draw_part)->HK_reload_image_from_link();
  image->draw_part->HK_pull_source_data();
  // Done once at the end, when the layer holds all of the page's graphics.
  if (auto *hk_layer = dynamic_cast<HK_Layer *>(layer)) hk_layer->HK_rebuild_part_lists_recompute(1);
}

}  // namespace

HK_Graphic_Document *HK_new_white_page_document(uint32_t width, uint32_t height) {
  KOT_Document *made = KOT_Document::KOTN_create_document_of_class_for_placement_window_type(
      HK_Graphic_Document::KOF_class_record(), nullptr, 0, HK_DOCUMENT_TYPE_VIEW);
  // The ref takes over the new document's reference and releases it on the early return below. An
  // object of another class never gets into the ref, so it is released by hand.
  ZQ_Ref<HK_Graphic_Document> document(dynamic_cast<HK_Graphic_Document *>(made));
  if (!document) {
    if (made) made->KOF_release();
    return nullptr;
  }
  // The view takes the page size before the background is fitted to it, and its rectangles are
  // brought up to date with the new frame.
  if (HK_Graphic_View *view = document->get_HK_page_view()) {
    view->KOI_update_to_frame_size(width, height);
    view->KOT_update_view_rectangles();
  }
  auto *master = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  auto *page = master ? dynamic_cast<HK_Page_Layer *>(master->get_KOT_page_layer()) : nullptr;
  KOT_Graphic_Master *background = page ? page->get_HK_standard_background() : nullptr;
  if (!background) return nullptr;
  // The background covers the page from the origin to its full width and height, and its fill
  // colour then makes the sheet white.
  background->source_part->HK_set_frame({{0, 0}, {double(width), double(height)}});
  if (HK_Graphic_Style_Attributes *style = sample_book_style(background)) sample_book_color(style->fill_color, 1, 1, 1);
  background->draw_part->HK_pull_source_data();
  // Page 0 is the background page; moving on to page 1 lets graphics added by the caller land on a
  // page of their own.
  document->KOTN_show_page(1);
  // The ref gives up its reference on return, so this extra one is what the caller receives and
  // has to release.
  document->KOF_retain();
  return document.get();
}

// Answers 1 when a default font cover exists at the end, whoever set it. An existing cover is
// never replaced, and repeated calls return at the first test.
uint8_t HK_ensure_font_pool() {
  if (KOT_Font_Cover::get_KOT_default_cover()) return 1;
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  if (!facility) {
    // A local facility of the engine's own, kept for the process, lends its
    // pool: the shared facility stays for the program to make as it wants.
    static std::mutex making;
    static KOT_User_Facility *pool_facility = nullptr;
    std::lock_guard<std::mutex> hold(making);
    // Tested under the lock, so one thread makes the facility and the others reuse it. If making
    // it fails the pointer stays nil and the next call tries again.
    if (!pool_facility) {
      pool_facility = static_cast<KOT_User_Facility *>(KOT_User_Facility::KOF_class_record()->KOF_alloc())
                          ->KOT_init_with_kind(KOT_FACILITY_LOCAL);
      if (pool_facility)
        pool_facility->KOT_prepare_resources_mode(pool_facility->get_KOF_resource_kind(),
                                                  pool_facility->get_KOF_units_mode());
    }
    facility = pool_facility;
  }
  // Asked again because a cover may have been set since the first test, by another thread or while
  // the facility was prepared.
  if (facility && !KOT_Font_Cover::get_KOT_default_cover())
    KOT_Font_Cover::set_KOT_default_cover(facility->get_KOT_font_cover());
  return KOT_Font_Cover::get_KOT_default_cover() != nullptr;
}

uint8_t HK_write_sample_book(KOF_String *path) {
  if (!path || path->length == 0) return 0;
  HK_ensure_font_pool();
  // From here on each way out has to put the saved mode back, the failure below as well as the
  // normal end. The path test comes earlier and needs no restoring.
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
  if (!document) {
    KOT_set_run_mode(saved_mode);
    sample_book_console("Sample book could not be made.\n");
    return 0;
  }
  sample_book_fill_page(document.get());
  // The graphics were put straight into the layer, so the document is told of the change before it
  // is written.
  document->KOTN_mark_all_pages_changed(0);
  document->KOTN_mark_changed();
  const uint8_t written = document->KOTN_write_document_to(path);
  KOT_set_run_mode(saved_mode);
  if (!written) sample_book_console("Sample book could not be written at path: " + KOF_text(path) + "\n");
  return written;
}

namespace {

// The size of a shown page in page units.
struct Sample_Book_Page_Size {
  double width = 0, height = 0;
  KOT_Float_Box box() const { return {{0, 0}, {float(width), float(height)}}; }
};

// The document's page view showing the page, and the page's size; nil for
// a missing view, a pixel size out of range or an empty page.
HK_Graphic_View *sample_book_shown_page(HK_Graphic_Document *document, uint32_t page, uint32_t width,
                                        uint32_t height, Sample_Book_Page_Size *size) {
  // Each side may run from 1 to 16384 pixels. At the upper limit, four bytes a pixel make 1 GiB.
  if (!document || width == 0 || height == 0 || width > 16384 || height > 16384) return nullptr;
  // A document without a page view gets one here, and it keeps that view after the drawing.
  if (!document->get_HK_page_view()) document->KOTN_set_window_type_display(HK_DOCUMENT_TYPE_VIEW, 0);
  HK_Graphic_View *view = document->get_HK_page_view();
  if (!view) return nullptr;
  // The page is shown before the bounds are read, so that they are measured with the wanted page
  // in the view.
  document->KOTN_show_page(page);
  const double page_width = view->KOI_bounds.maximum.x - view->KOI_bounds.minimum.x;
  const double page_height = view->KOI_bounds.maximum.y - view->KOI_bounds.minimum.y;
  // Written as negated comparisons so that a bound that is not a number is refused too. The
  // caller's size is left untouched on failure.
  if (!(page_width > 0) || !(page_height > 0)) return nullptr;
  *size = {page_width, page_height};
  return view;
}

// The shown page drawn whole into an image surface of width x height
// pixels, scaled to it.
void sample_book_draw_into_surface(HK_Graphic_View *view, const Sample_Book_Page_Size &size, cairo_surface_t *surface,
                                   uint32_t width, uint32_t height) {
  ZQ_Ref<HK_CG_Drawing_Context> context(
      (new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface, width, height));
  cairo_matrix_t flip;
  // Page y runs up and surface y runs down, so y is scaled, negated and moved by the height. For a
  // page of 612 by 792 drawn at 306 by 396, the point (72, 716) lands at x 36 and y 396 - 358 =
  // 38.
  cairo_matrix_init(&flip, width / size.width, 0, 0, -(height / size.height), 0, height);
  cairo_set_matrix(context->get_HK_cg_context(), &flip);
  context->HK_reset_graphics_state();
  // The bounds are in page units, not pixels, because the matrix already does the scaling.
  context->bounds = size.box();
  context->culling = 0;
  view->HK_draw_using_device(context.get());
  // Pending drawing has to reach the surface before a caller reads its pixels.
  context->HK_flush();
}

// The shown page drawn whole, scaled to width x height pixels.
bool sample_book_draw_pixels(HK_Graphic_View *view, const Sample_Book_Page_Size &size, uint32_t width,
                             uint32_t height, ZQP_Bitmap *out) {
  cairo_surface_t *surface = ZQP_pixel_surface_create(width, height);
  if (!surface) return false;
  sample_book_draw_into_surface(view, size, surface, width, height);
  // The result is kept while the surface is destroyed, so a failed read frees it as well.
  const bool read = ZQP_pixel_surface_read(surface, out);
  ZQP_surface_destroy(surface);
  return read;
}

}  // namespace

uint8_t HK_draw_document_page_pixels(HK_Graphic_Document *document, uint32_t page, uint32_t width, uint32_t height,
                                     ZQP_Bitmap *out) {
  if (!out) return 0;
  *out = ZQP_Bitmap();
  HK_ensure_font_pool();
  Sample_Book_Page_Size size;
  HK_Graphic_View *view = sample_book_shown_page(document, page, width, height, &size);
  // A failed read may have left something in the bitmap, so it is emptied again and a 0 always
  // comes with an empty bitmap.
  if (!view || !sample_book_draw_pixels(view, size, width, height, out)) {
    *out = ZQP_Bitmap();
    return 0;
  }
  return 1;
}

uint8_t HK_draw_document_page_into_surface(HK_Graphic_Document *document, uint32_t page, cairo_surface_t *surface) {
  // Only a sound ARGB32 image surface is accepted; it has a pixel size of its own, which replaces
  // the width and height arguments of the other drawing functions.
  if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
    return 0;
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  if (width <= 0 || height <= 0) return 0;
  HK_ensure_font_pool();
  Sample_Book_Page_Size size;
  HK_Graphic_View *view = sample_book_shown_page(document, page, uint32_t(width), uint32_t(height), &size);
  if (!view) return 0;
  sample_book_draw_into_surface(view, size, surface, uint32_t(width), uint32_t(height));
  // Cairo wants a flush before pixels are read directly from the surface memory. The surface stays
  // the caller's and is not destroyed here.
  cairo_surface_flush(surface);
  return 1;
}

uint8_t HK_render_document_page(HK_Graphic_Document *document, uint32_t page, uint32_t kind, uint32_t width,
                                uint32_t height, KOF_String *output) {
  if (!output) return 0;
  // Emptied before the first check that can fail, so a result of 0 leaves no bytes of an earlier
  // page behind.
  output->KOF_remove_all_elements();
  HK_ensure_font_pool();
  // The test relies on PNG being the lowest kind and SVG the highest. Whatever lies between and
  // has no branch of its own below comes out as a PDF.
  if (kind < HK_PAGE_OUTPUT_PNG || kind > HK_PAGE_OUTPUT_SVG) return 0;
  // Every device draws the whole page in page units; the PNG's pixels are
  // scaled to the size asked for, the SVG page is declared at that size
  // (its view box stays the page's, stretched to the size as the pixels
  // are), and a PDF keeps the page's own size in points.
  Sample_Book_Page_Size size;
  // The pixel size is checked for a PDF too, although the PDF itself does not depend on it.
  HK_Graphic_View *view = sample_book_shown_page(document, page, width, height, &size);
  if (!view) return 0;
  const double page_width = size.width, page_height = size.height;
  const KOT_Float_Box box = size.box();
  if (kind == HK_PAGE_OUTPUT_PNG) {
    ZQP_Bitmap bitmap;
    std::vector<uint8_t> bytes;
    if (!sample_book_draw_pixels(view, size, width, height, &bitmap) ||
        !ZQP_image_write(bitmap, ZQP_IMAGE_PNG, {}, &bytes))
      return 0;
    // PNG data contains zero bytes, so the length is passed along instead of being found from a
    // terminator.
    output->KOF_copy_c_string(KOF_C_String{reinterpret_cast<const char *>(bytes.data()), uint32_t(bytes.size())});
    return 1;
  }
  if (kind == HK_PAGE_OUTPUT_SVG) {
    // The page writer places a view by its superview's bounds: a view of
    // its own lends the page view one for the pass.
    ZQ_Ref<KOI_View> frame;
    // A view that already has a superview keeps it. Otherwise the lent frame is taken away again
    // after the pass, before the ref lets it go.
    if (!view->get_KOI_superview()) {
      frame.reset(static_cast<KOI_View *>((new KOI_View)->KOI_init_with_frame(view->KOI_bounds)));
      frame->KOI_add_subview(view);
    }
    // The page writer names every view it embeds: an unnamed page is
    // "main" for the pass.
    auto *master = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
    KOT_Page_Layer *page_layer = master ? master->get_KOT_page_layer() : nullptr;
    // (A page named for an earlier pass holds an empty name afterwards.)
    KOF_String *given = page_layer ? page_layer->get_KOT_registration_name() : nullptr;
    // Records whether the name is given here, so that only a borrowed name is cleared afterwards
    // and a page's own name survives.
    const bool named_here = page_layer && (!given || given->length == 0);
    if (named_here) {
      ZQ_Ref<KOF_String> name(KOF_new_string("main"));
      page_layer->KOT_set_registration_name_controller_name(name.get(), nullptr);
    }
    ZQ_Ref<HK_Web_Representation_Device> svg((new HK_Web_Representation_Device)->KOF_init());
    svg->bounds = box;
    svg->set_HK_inline_views(1);
    svg->set_HK_flip_y(0);
    svg->culling = 0;
    svg->HK_reset_graphics_state();
    svg->HK_begin_page();
    view->HK_draw_using_device(svg.get());
    svg->HK_end_page();
    if (frame) view->KOI_remove_from_superview();
    if (named_here) page_layer->KOT_set_registration_name_controller_name(nullptr, nullptr);
    KOF_String *text = svg->get_HK_representation();
    if (!text || text->length == 0) return 0;
    // A copy that can be edited; inside this branch the name now means the SVG text and hides the
    // page number.
    std::string page = KOF_text(text);
    // Rebuilds the size attributes to look for, with fractions cut off: 612.5 by 792 is sought as
    // width="612" height="792". If the text lacks exactly that, it goes out unchanged.
    const std::string declared = "width=\"" + std::to_string(int(page_width)) + "\" height=\"" +
                                 std::to_string(int(page_height)) + "\"";
    // Asked for at proportions other than the page's, the page is
    // stretched to the size, as its pixels are: not fitted inside it.
    const bool stretched = std::fabs(double(width) * page_height - double(height) * page_width) >
                           0.5 * std::max(page_width, page_height);
    // The tolerance is half a pixel along one side, so rounding does not count as stretching. A
    // page of 612 by 792 asked for at 77 by 100 differs by 216, under the limit of 396, and keeps
    // its proportions; at 78 by 100 the difference is 576 and the stretch attribute is added.
    if (const size_t at = page.find(declared); at != std::string::npos)
      page.replace(at, declared.size(),
                   "width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"" +
                       (stretched ? " preserveAspectRatio=\"none\"" : ""));
    output->KOF_copy_c_string(KOF_C_String{page.data(), uint32_t(page.size())});
    return 1;
  }
  ZQ_Ref<HK_PDF_Device> pdf((new HK_PDF_Device)->KOF_init());
  pdf->bounds = box;
  pdf->culling = 0;
  pdf->HK_bind_current_context();
  pdf->HK_reset_graphics_state();
  pdf->HK_begin_page();
  view->HK_draw_using_device(pdf.get());
  pdf->HK_end_page();
  // A PDF is complete only once its closing tables are written, so the device is closed before its
  // bytes are taken.
  pdf->HK_close_device();
  KOF_String *bytes = pdf->get_HK_representation();
  if (!bytes || bytes->length == 0) return 0;
  // Copied out while the ref still holds the device that answered the bytes.
  output->KOF_copy_contents_of(bytes);
  return 1;
}
