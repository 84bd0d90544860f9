// The graphic view: one page (rectangles, lines, a circle, a polygon) drawn
// by the view into a cairo pixel surface, the PDF device (rasterised back by
// poppler) and the SVG page writer (by librsvg), all compared with the
// stored tests/data/graphic_view_reference.png; the page's definition data,
// and the rectangles and root mapping kept in step with the view (its
// pagination with a document's printing object: print_helper_test.cpp). With ZQ_WRITE_GRAPHIC_VIEW_REFERENCE=1 the
// PNG becomes the new reference (look at it before committing it).
#include "engine/documents/hk_display_layer.h"
#include "engine/documents/hk_graphic_view.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/documents/hk_root_layer_view.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_line.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_pdf_device.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/core/zq_ref.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/images/zqp_images.h"
#include "platform/pdf/zqp_pdf.h"
#include "platform/svg/zqp_svg.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_view_layers.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace graphic_view_test {

// Both the view's frame and every bitmap take this size, so one page unit is one pixel. The pixel
// limits below derive from it: 160 * 120 = 19200 pixels.
constexpr int k_view_width = 160, k_view_height = 120;
const std::string k_view_reference = std::string(ZQ_TEST_DATA_DIR) + "/graphic_view_reference.png";

// Null when the draw part's attributes are of another class, which is why fill and stroke assert
// on the result before they write through it.
HK_Graphic_Style_Attributes *view_style_of(KOT_Graphic_Master *g) {
  return dynamic_cast<HK_Graphic_Style_Attributes *>(static_cast<HK_Graphic_Draw *>(g->draw_part)->attributes);
}

// Replaces the whole record, so nothing of the colour set before survives except through r, g and
// b.
void view_color(KOT_Color_Value *c, float r, float g, float b) { c->color = KOT_Color_Record{0, r, g, b, 1, 0, 0, -1}; }

// A graphic view hosting a view master made under a server facility of
// kind 3 (no window); the page's graphics live in the root layer.
struct View_Page {
  // Read while the members are initialised, before the constructor body changes the mode, so the
  // destructor can put back what the previous test left.
  int32_t saved_mode = KOT_run_mode();
  // Declared ahead of the master and the view: members go in reverse order, so the facility
  // outlives both.
  ZQ_Ref<KOT_User_Facility> facility{
      static_cast<KOT_User_Facility *>((new KOT_Server_User_Facility)->KOT_init_with_kind(3))};
  ZQ_Ref<HK_Graphic_View_Master> master{(new HK_Graphic_View_Master)->KOF_init()};
  // The window's content view the page view sits in.
  ZQ_Ref<KOI_View> content{
      static_cast<KOI_View *>((new KOI_View)->KOI_init_with_frame({{0, 0}, {k_view_width, k_view_height}}))};
  // Has the same frame as the content view, so the two coordinate systems coincide until a test
  // moves one of them.
  ZQ_Ref<HK_Graphic_View> view{
      static_cast<HK_Graphic_View *>((new HK_Graphic_View)->KOI_init_with_frame({{0, 0}, {k_view_width, k_view_height}}))};

  // The order matters: the layers are made under run mode 0 and must exist before the page layer
  // can be named, and the mode becomes 1 only at the end, so graphics added later by build are
  // made under mode 1.
  View_Page() {
    Quiet_Log quiet;
    KOT_set_run_mode(0);
    master->KOT_make_layers();
    content->KOI_add_subview(view.get());
    // The view adopts the master it hosts; the page keeps a reference of its own.
    master->KOF_retain();
    view->set_KOT_hosted_layer(master.get());
    ZQ_Ref<KOF_String> name{KOF_new_string("page")};
    master->get_KOT_page_layer()->KOT_set_registration_name_controller_name(name.get(), nullptr);
    KOT_set_run_mode(1);
  }
  // The body runs before the members are destroyed, so the view, master and facility are released
  // under the restored mode.
  ~View_Page() { KOT_set_run_mode(saved_mode); }
  HK_Layer *root() const { return static_cast<HK_Layer *>(master->get_KOT_root_layer()); }
  HK_Page_Point_Mapping *mapping() const {
    return static_cast<HK_Display_Layer *>(master->get_KOT_display_layer())->get_HK_display_mapping();
  }
  // Makes a graphic of the kind under the root layer, hands its draw part the display layer's
  // mapping and appends it to the root's list. The caller still has to set the style, and build
  // has to recompute the layer once everything is in.
  KOT_Graphic_Master *add(HK_Class_Information *kind, KOT_Rectangle frame) {
    KOT_Graphic_Master *g = kind->HK_new_graphic_with_parent(root());
    static_cast<HK_Graphic_Draw *>(g->draw_part)->coordinate_mapping = mapping();
    g->edit_part->does_draw_through_edit_part = 0;
    // An empty frame is not applied. The polygon passes {} (0 > 0 is false) because its extent
    // comes from its points.
    if (frame.maximum.x > frame.minimum.x) g->source_part->HK_set_frame(frame);
    root()->get_HK_graphic_list()->HK_add_graphic(g);
    return g;
  }
  // Returns void because a fatal gtest assertion needs it. A failed ASSERT leaves only this
  // helper, and the calling test goes on.
  void fill(KOT_Graphic_Master *g, float r, float gr, float b, float width) {
    HK_Graphic_Style_Attributes *style = view_style_of(g);
    ASSERT_NE(style, nullptr);
    style->fill_mode = 1;
    style->line_width = width;
    view_color(style->fill_color, r, gr, b);
    // Comes after the attributes are written, so the draw part is brought up to date with the new
    // style in place.
    g->draw_part->HK_pull_source_data();
  }
  // Leaves fill_mode and the fill colour as the kind made them; the lines need only a width and a
  // stroke colour.
  void stroke(KOT_Graphic_Master *g, float r, float gr, float b, float width) {
    HK_Graphic_Style_Attributes *style = view_style_of(g);
    ASSERT_NE(style, nullptr);
    style->line_width = width;
    view_color(style->stroke_color, r, gr, b);
    g->draw_part->HK_pull_source_data();
  }
  // Two rectangles, two lines, a circle and a triangle.
  void build() {
    // The two frames overlap in {40, 30} to {60, 50}, so the picture also depends on the order in
    // which the rectangles are drawn.
    for (auto [frame, r, g, b] : {std::tuple{KOT_Rectangle{{10, 10}, {60, 50}}, 0.9f, 0.2f, 0.1f},
                                  std::tuple{KOT_Rectangle{{40, 30}, {90, 70}}, 0.1f, 0.3f, 0.9f}}) {
      KOT_Graphic_Master *rectangle = add(HK_Rectangle::HK_class_information(), frame);
      // The frame that add applied was set without this flag, so it is set once more below with
      // the flag on.
      static_cast<HK_Rectangle_Source *>(rectangle->source_part)->maintains_normal_form = 1;
      rectangle->source_part->HK_set_frame(frame);
      fill(rectangle, r, g, b, 2);
    }
    // A frame gives a line only its box. The rising flag tells this line from the falling one,
    // which keeps the default, and it has to be set before stroke pulls the source data.
    KOT_Graphic_Master *rising = add(HK_Line::HK_class_information(), {{10, 70}, {70, 110}});
    static_cast<HK_Line_Source *>(rising->source_part)->rising = 1;
    stroke(rising, 0.1f, 0.6f, 0.1f, 4);
    KOT_Graphic_Master *falling = add(HK_Line::HK_class_information(), {{80, 80}, {150, 110}});
    stroke(falling, 0.5f, 0.1f, 0.6f, 3);
    KOT_Graphic_Master *circle = add(HK_Circle::HK_class_information(), {{100, 10}, {150, 60}});
    fill(circle, 1, 0.8f, 0.1f, 2);
    KOT_Graphic_Master *polygon = add(HK_Polygon::HK_class_information(), {});
    auto *source = static_cast<HK_Polygon_Source *>(polygon->source_part);
    // The first point is repeated at the end, so the three corners make a closed outline of four
    // points.
    std::vector<KOG_Point> points{{100, 70}, {150, 70}, {125, 100}, {100, 70}};
    source->get_HK_points()->KOG_set_points_count(points.data(), uint32_t(points.size()));
    // The points were replaced directly, without a frame, so the geometry is recomputed before
    // fill pulls it into the draw part.
    source->HK_update_geometry();
    fill(polygon, 0.2f, 0.7f, 0.7f, 2);
    // Runs once, after the last graphic is in the list, so the layer's part lists cover all six.
    root()->HK_rebuild_part_lists_recompute(1);
  }
};

// Draws the page into a fresh pixel surface and returns a copy of its pixels. The drawing context
// lives in an inner scope, so it is released before the surface is read and destroyed.
ZQP_Bitmap view_png(View_Page &page) {
  cairo_surface_t *surface = ZQP_pixel_surface_create(k_view_width, k_view_height);
  {
    ZQ_Ref<HK_CG_Drawing_Context> image(
        (new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface, k_view_width, k_view_height));
    cairo_matrix_t flip;
    // Maps y to 120 - y: a point at y = 10 lands at 110, and the page's y = 0 at the bottom edge.
    // Cairo's own y axis runs downwards from the top.
    cairo_matrix_init(&flip, 1, 0, 0, -1, 0, k_view_height);
    // Replaces the context's matrix outright, and does so before the graphics state is reset and
    // the view draws.
    cairo_set_matrix(image->get_HK_cg_context(), &flip);
    image->HK_reset_graphics_state();
    image->culling = 0;
    page.view->HK_draw_using_device(image.get());
    // Drawing still pending in the context has to reach the surface before its pixels are read.
    image->HK_flush();
  }
  ZQP_Bitmap bitmap;
  // EXPECT rather than ASSERT: the function returns a value, and the surface is destroyed even
  // when the read fails.
  EXPECT_TRUE(ZQP_pixel_surface_read(surface, &bitmap));
  ZQP_surface_destroy(surface);
  return bitmap;
}

// A file that cannot be opened simply gives no bytes, so the failure shows up at the decoding
// step, with the path in the message.
ZQP_Bitmap view_reference() {
  std::ifstream in(k_view_reference, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ZQP_Bitmap bitmap;
  EXPECT_TRUE(ZQP_image_read(bytes.data(), bytes.size(), ZQP_IMAGE_PNG, &bitmap)) << k_view_reference;
  return bitmap;
}

// Pixels painted in either image whose channels differ by more than 64.
uint32_t view_mismatches(const ZQP_Bitmap &a, const ZQP_Bitmap &b) {
  // Bitmaps of different size cannot be compared pixel by pixel. The answer is the largest
  // uint32_t, above any limit a caller uses.
  if (a.width != b.width || a.height != b.height) return ~0u;
  uint32_t bad = 0;
  for (size_t i = 0; i < a.pixels.size(); i += 4) {
    // Pixels at most half opaque in both images are skipped, so faint edges do not count. A pixel
    // painted in just one of them is still compared.
    if (a.pixels[i + 3] <= 128 && b.pixels[i + 3] <= 128) continue;
    // The first channel that is too far off settles the pixel, so it counts once however many
    // channels differ. Values 200 and 136 (64 apart) still agree; 200 and 135 do not.
    for (int k = 0; k < 4; ++k)
      if (std::abs(int(a.pixels[i + k]) - int(b.pixels[i + k])) > 64) {
        ++bad;
        break;
      }
  }
  return bad;
}

// Two percent of the page: 19200 / 50 = 384. The tests use "less than", so at most 383 pixels may
// differ. This leaves room for the renderers' different edge smoothing.
constexpr uint32_t k_view_allowed = k_view_width * k_view_height / 50;

// A page document served to a facility of the given kind.
class ZQT_Remote_Document : public ZQ_Root, public HK_Page_Document_Interface {
 public:
  // Remote to begin with; the scrolling test changes it to local halfway through to see the
  // conversion change with it.
  uint32_t kind = KOT_FACILITY_REMOTE;
  uint32_t get_HK_user_facility_kind() override { return kind; }
};

}  // namespace graphic_view_test

using namespace graphic_view_test;

// The PNG is drawn once and then serves twice: it is checked against the stored reference and is
// itself the yardstick for the SVG and the PDF.
TEST(GraphicView, DrawsThePageIntoPngPdfAndSvgThatMatchTheStoredReference) {
  View_Page page;
  page.build();
  const ZQP_Bitmap png = view_png(page);
  // The new reference is written before it is read back below, so in such a run the PNG is
  // compared with itself and only the SVG and PDF comparisons tell anything.
  if (std::getenv("ZQ_WRITE_GRAPHIC_VIEW_REFERENCE")) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ZQP_image_write(png, ZQP_IMAGE_PNG, {}, &bytes));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before view_reference opens it.
    std::ofstream(k_view_reference, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
  }
  const ZQP_Bitmap reference = view_reference();
  uint32_t painted = 0;
  // Starts at index 3 and steps by 4 to visit only the alpha channel.
  for (size_t i = 3; i < reference.pixels.size(); i += 4) painted += reference.pixels[i] > 128;
  // Requires more than 19200 / 6 = 3200 painted pixels. Without this an empty reference would
  // match an empty drawing, because pixels transparent in both images are skipped.
  ASSERT_GT(painted, uint32_t(k_view_width * k_view_height / 6));  // the page is there
  EXPECT_LT(view_mismatches(png, reference), k_view_allowed) << "PNG";

  std::string error;
  {
    ZQ_Ref<HK_Web_Representation_Device> svg((new HK_Web_Representation_Device)->KOF_init());
    svg->bounds = {{0, 0}, {k_view_width, k_view_height}};
    svg->set_HK_inline_views(1);
    svg->set_HK_flip_y(0);  // the view's frame flips its own page
    svg->culling = 0;
    // The state is reset before the page begins, the view draws between begin and end, and the
    // text is taken only after the page has ended.
    svg->HK_reset_graphics_state();
    svg->HK_begin_page();
    page.view->HK_draw_using_device(svg.get());
    svg->HK_end_page();
    const std::string text = KOF_text(svg->get_HK_representation());
    ZQP_Bitmap from_svg;
    // The bitmap has to come out at 160 by 120 pixels, since view_mismatches answers ~0u for any
    // other size.
    ASSERT_TRUE(ZQP_svg_rasterize(reinterpret_cast<const uint8_t *>(text.data()), text.size(), 72, &from_svg, &error))
        << error;
    // Comparing with both images tells two failures apart: a mismatch with the fresh PNG points to
    // the page writer, one with the reference alone to a change in the drawing itself.
    EXPECT_LT(view_mismatches(from_svg, png), k_view_allowed) << "SVG against the PNG";
    EXPECT_LT(view_mismatches(from_svg, reference), k_view_allowed) << "SVG against the reference";
  }
  ZQ_Ref<HK_PDF_Device> pdf((new HK_PDF_Device)->KOF_init());
  pdf->bounds = {{0, 0}, {k_view_width, k_view_height}};
  pdf->culling = 0;
  // The PDF device needs its context bound before the state is reset and the page begun, a step
  // the SVG device does not have.
  pdf->HK_bind_current_context();
  pdf->HK_reset_graphics_state();
  pdf->HK_begin_page();
  page.view->HK_draw_using_device(pdf.get());
  pdf->HK_end_page();
  // The device is closed before its bytes are fetched, so that the document is complete when
  // poppler reads it.
  pdf->HK_close_device();
  const std::string bytes = KOF_text(pdf->get_HK_representation());
  ZQP_Bitmap from_pdf;
  ASSERT_TRUE(ZQP_pdf_rasterize(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), 72, &from_pdf, &error))
      << error;
  EXPECT_LT(view_mismatches(from_pdf, png), k_view_allowed) << "PDF against the PNG";
  EXPECT_LT(view_mismatches(from_pdf, reference), k_view_allowed) << "PDF against the reference";
}

TEST(GraphicView, HiddenOrEmptyViewDrawsNothing) {
  View_Page page;
  page.build();
  // The hidden case comes first because it can be undone. The zero-width frame is never restored
  // and has to be the last variant.
  for (int variant : {0, 1}) {
    if (variant == 0) page.view->KOI_is_hidden = 1;
    else page.view->KOI_frame = {{0, 0}, {0, k_view_height}};
    const ZQP_Bitmap png = view_png(page);
    uint32_t painted = 0;
    // Stricter than the other tests, which count alpha above 128: here even the faintest trace of
    // paint fails.
    for (size_t i = 3; i < png.pixels.size(); i += 4) painted += png.pixels[i] != 0;
    EXPECT_EQ(painted, 0u) << variant;
    // Shows the view again, so the second variant tests the empty frame alone and not a view that
    // is still hidden.
    page.view->KOI_is_hidden = 0;
  }
}

TEST(GraphicView, DefinitionDataHoldsTheLeafGraphicsAndIsNilForEmptyNestedLayers) {
  View_Page page;
  EXPECT_EQ(page.view->EX_definition_data(), nullptr);
  // Nested layers without graphics: still nothing to export.
  KOT_Graphic_Master *inner = HK_Layer::HK_class_information()->HK_new_graphic_with_parent(page.root());
  page.root()->get_HK_graphic_list()->HK_add_graphic(inner);
  KOT_Graphic_Master *deeper = HK_Layer::HK_class_information()->HK_new_graphic_with_parent(inner);
  static_cast<HK_Layer *>(inner)->get_HK_graphic_list()->HK_add_graphic(deeper);
  EXPECT_EQ(page.view->EX_definition_data(), nullptr);

  // The active layer holds no graphics: reported, nothing exported.
  KOT_Page_Layer *page_layer = page.master->get_KOT_page_layer();
  // The innermost of the nested layers, still empty, so the active layer's data must be nil even
  // though the root holds a graphic.
  page_layer->set_KOT_active_layer_graphic(deeper);
  {
    Console_Reports reports;
    EXPECT_EQ(page.view->KOT_active_layer_definition_data(), nullptr);
  }

  // The leaf graphics join the empty layers in the root, so the data is no longer nil though the
  // nested layers still hold nothing.
  page.build();
  ZQ_Ref<KOF_String> data{page.view->EX_definition_data()};
  ASSERT_NE(data.get(), nullptr);
  EXPECT_GT(data->length, 52u);  // past the binary dictionary's header
  // The root now holds the leaf graphics, so the same call that answered nil for the empty inner
  // layer has to give data.
  page_layer->set_KOT_active_layer_graphic(page.root());
  ZQ_Ref<KOF_String> active{page.view->KOT_active_layer_definition_data()};
  ASSERT_NE(active.get(), nullptr);
  EXPECT_GT(active->length, 52u);
  page_layer->set_KOT_active_layer_graphic(nullptr);
}

TEST(GraphicView, KeepsTheCoordinateLayerAndRootMappingInStepWithTheFrame) {
  View_Page page;
  KOT_Coordinate_Layer *coordinates = page.master->get_KOT_coordinate_layer();
  ASSERT_NE(coordinates, nullptr);
  // Nothing has resized the view yet: hosting the master in the constructor is enough to pass the
  // frame on.
  EXPECT_EQ(coordinates->get_KOT_view_rectangle().maximum.x, k_view_width);
  EXPECT_EQ(page.mapping()->get_HK_view_rect().sx, k_view_width);
  // Width and height differ (300 and 200), so a mix-up of the axes would show in the checks below.
  page.view->KOI_update_to_frame_bounds({{0, 0}, {300, 200}}, {{0, 0}, {300, 200}});
  EXPECT_EQ(coordinates->get_KOT_view_rectangle().maximum.x, 300);
  EXPECT_EQ(coordinates->get_KOT_page_rectangle().maximum.y, 200);
  EXPECT_EQ(page.mapping()->get_HK_view_rect().sy, 200);
  EXPECT_EQ(page.mapping()->get_HK_data_rect().sx, 300);
}

TEST(GraphicView, ScrollingPagesOfARemoteFacilityConvertThroughTheSuperviewAndBack) {
  View_Page page;
  // Declared after the page and therefore released before it, which is why the end of the test
  // takes the document off the swapping layer first.
  ZQ_Ref<ZQT_Remote_Document> document{static_cast<ZQT_Remote_Document *>((new ZQT_Remote_Document)->KOF_init())};
  page.master->get_KOT_page_swapping_layer()->set_KOT_document(document.get());
  page.view->KOI_update_to_frame_bounds({{0, 0}, {100, 300}}, {{0, 0}, {100, 300}});
  // Moves the origin to y = 50 while the height stays 170 - 50 = 120, the height the scroll offset
  // is worked out from.
  page.content->KOI_update_to_bounds({{0, 50}, {k_view_width, k_view_height + 50}});
  KOT_Page_Swapping_Layer *swapping = page.master->get_KOT_page_swapping_layer();
  const KOT_Point start{12, 34};

  // Not scrolling: the plain conversion.
  KOT_Point plain = start, through = start;
  // The qualified call bypasses the view's own override and gives the base class's result as the
  // yardstick.
  page.view->KOI_View::KOI_convert_point_to_view(&plain, nullptr);
  page.view->KOI_convert_point_to_view(&through, nullptr);
  EXPECT_EQ(through.y, plain.y);

  // Scrolling: offset = 120 - 300 = -180 on y (the clip view's mapping
  // already takes its origin of 50 off), and back again.
  swapping->set_KOT_does_scroll(1);
  EXPECT_EQ(page.view->HK_scroll_offset(), -180);
  KOT_Point window = start;
  page.view->KOI_convert_point_to_view(&window, nullptr);
  // Against the plain conversion only the scroll offset is added: plain.y + (-180).
  EXPECT_EQ(window.y, plain.y - 180);
  page.view->KOI_convert_point_from_view(&window, nullptr);
  EXPECT_DOUBLE_EQ(window.x, start.x);
  EXPECT_DOUBLE_EQ(window.y, start.y);
  KOT_Rectangle box{{1, 2}, {3, 4}};
  // Goes through the superview and not the window. Converting there and back must restore the
  // rectangle, whatever the offset.
  page.view->KOI_convert_rectangle_to_view(&box, page.content.get());
  page.view->KOI_convert_rectangle_from_view(&box, page.content.get());
  EXPECT_DOUBLE_EQ(box.maximum.y, 4);
  // A local document converts as the plain view, scrolled or not.
  document->kind = KOT_FACILITY_LOCAL;
  KOT_Point local = start;
  page.view->KOI_convert_point_to_view(&local, nullptr);
  EXPECT_EQ(local.y, plain.y);
  swapping->set_KOT_does_scroll(0);
  swapping->set_KOT_document(nullptr);
}

TEST(GraphicView, ScreenPassDrawsIntoTheKeptContextUntilTheViewChangesWindow) {
  View_Page page;
  page.build();
  cairo_surface_t *surface = ZQP_pixel_surface_create(k_view_width, k_view_height);
  // A plain pointer on purpose: the view takes this reference over below, so the test must not
  // release it.
  auto *kept = (new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface, k_view_width, k_view_height);
  kept->culling = 0;
  page.view->set_HK_drawing_context(kept);  // the view takes the reference over
  page.view->KOI_draw_in_rect({{0, 0}, {k_view_width, k_view_height}});
  EXPECT_EQ(page.view->KOI_does_need_displayed, 0);
  // Still valid here, because the view holds the context until it changes window. After that the
  // pointer must not be used.
  kept->HK_flush();
  ZQP_Bitmap bitmap;
  ASSERT_TRUE(ZQP_pixel_surface_read(surface, &bitmap));
  uint32_t painted = 0;
  for (size_t i = 3; i < bitmap.pixels.size(); i += 4) painted += bitmap.pixels[i] > 128;
  EXPECT_GT(painted, uint32_t(k_view_width * k_view_height / 6));

  // Moving to no window makes the view drop its context, so the next draw has no target and the
  // view stays marked as needing display.
  page.view->KOT_view_will_move_to_window(nullptr);
  EXPECT_EQ(page.view->get_HK_drawing_context(), nullptr);
  page.view->KOI_draw_in_rect({{0, 0}, {k_view_width, k_view_height}});
  EXPECT_EQ(page.view->KOI_does_need_displayed, 1);  // nothing to draw into yet
  // Destroyed last, after the view has let go of the context that draws into it.
  ZQP_surface_destroy(surface);
}
