// The SVG writer's images (data URIs, the draw-bytes slot, references,
// XHTML and SVG forms) and view frames (groups, divs, clip ids, served
// ids and event hooks, graphic views inline and in iframes).
#include "engine/pagewriter/hk_svg_view_frames.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_bytes.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/images/zqp_images.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_widget_host_view.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

using Writer = HK_Web_Representation_Device;

// Hands the text to expat in one call with the final flag set, so an element left open fails as
// surely as a bad character does. A page that has not been ended must therefore be closed by the
// caller first. Expat does not validate, so repeated ids pass here and have to be counted
// separately.
bool frames_well_formed(const std::string &text) {
  XML_Parser parser = XML_ParserCreate("UTF-8");
  const bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return ok;
}

// Moves one character past each match, so overlapping matches count too. A search for an id should
// include its closing quote, or "rectangle_clip" would also match inside "rectangle_clip_2".
size_t frames_count(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A writer of its own on a 100 by 100 area. Tests compare what single calls add to its document,
// not whole documents.
struct Image_Page {
  ZQ_Ref<Writer> w{(new Writer)->KOF_init()};
  // With page false the writer stays in the state before a page, where views come out as div
  // elements and images as img elements. With page true it is inside SVG content and writes g and
  // image elements.
  explicit Image_Page(bool page = true) {
    w->bounds = {{0, 0}, {100, 100}};
    w->HK_reset_graphics_state();
    if (page) w->HK_begin_page();
  }
  std::string doc() const { return KOF_text(w->document_text); }
  template <class F>
  std::string written(F block) {
    // The block's output is taken as the text past the earlier length, which works because drawing
    // only appends. The length is used as an index into the std::string, so both must count the
    // same units, as they do for the plain ASCII written here.
    const size_t before = w->document_text->length;
    block();
    return doc().substr(before);
  }
};

// A KOI_Image of a w by h picture in the given file format.
KOI_Image *frames_image(uint32_t width, uint32_t height, ZQP_Image_Format format, int32_t type) {
  // Every byte of the picture is 200, four bytes a pixel; the product is widened to size_t before
  // it is multiplied out. The type has to agree with the format: the tests pair 2 with JPEG, 3
  // with PNG and 4 with GIF. The caller receives the new image and owns it.
  ZQP_Bitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.pixels.assign(size_t(width) * height * 4, 200);
  std::vector<uint8_t> file;
  // A failed write marks the test as failed but does not stop it, so the image is then built from
  // whatever bytes the file holds.
  EXPECT_TRUE(ZQP_image_write(bitmap, format, ZQP_Image_Write_Options{}, &file));
  ZQ_Ref<KOF_Bytes> bytes((new KOF_Bytes)->KOF_init_with_length(uint32_t(file.size())));
  std::memcpy(bytes->elements, file.data(), file.size());
  return (new KOI_Image)->KOI_init_with_bytes_type(bytes.get(), type);
}

// Draws one image twice, with the stored encoding altered in between, to show that the second
// drawing copies the stored text and does not encode the picture again.
TEST(SvgImages, DataUrisAndTheirSlot) {
  Image_Page page;
  ZQ_Ref<KOI_Image> png(frames_image(4, 3, ZQP_IMAGE_PNG, 3));
  ASSERT_EQ(png->get_KOI_data_type(), 3);
  const std::string first = page.written([&] {
    page.w->KOT_draw_image_data_type_operation_size_alpha_transform(png.get(), 3, 2, {4, 3}, 1.0f,
                                                                    KOT_identity_affine());
  });
  // The matrix turns the picture over within its height: row 0 lands at y = 3 and row 3 at y = 0.
  // Only the start and the end of the text are compared, since the middle depends on the image
  // encoder. At full opacity no opacity attribute is written.
  const std::string head =
      "<g transform=\"matrix(1 0 0 -1 0 3)\"><image width=\"4\" height=\"3\" xlink:href=\"data:image/png;base64,iVBORw0KGgo";
  EXPECT_EQ(first.substr(0, head.size()), head);
  EXPECT_EQ(first.substr(first.size() - 7), "\"/></g>");

  // The slot is filled once and reused as it stands.
  KOF_Bytes *slot = png->get_KOI_draw_context_bytes();
  // The first drawing filled the slot. Without it the next lines would write through a null
  // pointer, hence ASSERT and not EXPECT.
  ASSERT_NE(slot, nullptr);
  // Emptied and refilled in place, so the image still holds the same object. The four characters
  // stand for an encoding that could not come from this picture, which makes reuse visible in the
  // output.
  slot->length = 0;
  for (char ch : std::string("QUJD")) KOF_bytes_append(slot, uint8_t(ch));
  const std::string second = page.written([&] {
    page.w->KOT_draw_image_data_type_operation_size_alpha_transform(png.get(), 3, 2, {4, 3}, 0.5f,
                                                                    KOT_identity_affine());
  });
  // The four planted characters appear unchanged as the base64 text. Opacity 0.5 is written
  // without its leading zero.
  EXPECT_EQ(second,
            "<g transform=\"matrix(1 0 0 -1 0 3)\"><image width=\"4\" height=\"3\" opacity=\".5\" "
            "xlink:href=\"data:image/png;base64,QUJD\"/></g>");
  // The slot is still the same object, so the second drawing did not replace it either.
  EXPECT_EQ(png->get_KOI_draw_context_bytes(), slot);

  // GIF data and unrecognised data write nothing.
  ZQ_Ref<KOI_Image> gif(frames_image(2, 2, ZQP_IMAGE_GIF, 4));
  // The result is wholly empty: not even the enclosing group is opened for a format the writer
  // does not embed.
  EXPECT_EQ(page.written([&] {
    page.w->KOT_draw_image_data_type_operation_size_alpha_transform(gif.get(), 4, 2, {2, 2}, 1.0f,
                                                                    KOT_identity_affine());
  }), "");
  // The page is never ended here, so its open g and svg elements are closed by hand before
  // parsing.
  EXPECT_TRUE(frames_well_formed(page.doc() + "</g></svg>"));
}

// An image object drawn at its own size through a transform writes what
// the data-type form writes for that size; in a box, what the box form
// writes at full opacity.
TEST(SvgImages, ImageObjectsAtTheirSizeAndInABox) {
  Image_Page page;
  ZQ_Ref<KOI_Image> png(frames_image(4, 3, ZQP_IMAGE_PNG, 3));
  // The object form is given no size and must find this one itself, while the data-type form is
  // told it. Equal text shows that both arrive at the same size.
  const KOT_Point length = png->get_KOI_length();
  const KOT_Affine shift{1, 0, 0, 1, 5, 7};
  const std::string by_type = page.written([&] {
    page.w->KOT_draw_image_data_type_operation_size_alpha_transform(
        png.get(), 3, 2, {float(length.x), float(length.y)}, 0.5f, shift);
  });
  const std::string by_object =
      page.written([&] { page.w->KOT_draw_image_blend_mode_opacity_transform(png.get(), 2, 0.5f, shift); });
  // Two empty strings would also be equal, so the comparison below proves something only if the
  // first form wrote text.
  ASSERT_FALSE(by_type.empty());
  EXPECT_EQ(by_object, by_type);
  // The box is 8 by 6, twice the 4 by 3 picture in both directions, so the image has to be scaled
  // and moved. The two calls pass different middle arguments, 1 and 7, and the text is still
  // expected to be the same.
  const KOT_Float_Box box{{10, 20}, {18, 26}};
  const std::string from_to =
      page.written([&] { page.w->KOT_draw_image_data_type_highlighted_from_to(png.get(), 3, 1, box, box); });
  const std::string in_box = page.written([&] { page.w->KOT_draw_image_in_box_blend_mode_box(png.get(), 7, box); });
  ASSERT_FALSE(from_to.empty());
  EXPECT_EQ(in_box, from_to);
  // Anything that is not an image object writes nothing.
  ZQ_Ref<KOF_String> other((new KOF_String)->KOF_init_with_capacity(4));
  // A string object stands in for the image. The method has to find out what it was given before
  // it uses it as an image.
  EXPECT_EQ(page.written([&] { page.w->KOT_draw_image_in_box_blend_mode_box(other.get(), 2, box); }), "");
  EXPECT_TRUE(frames_well_formed(page.doc() + "</g></svg>"));
}

// Both threads may find the slot empty at the same moment. If each appended its own encoding, the
// slot would hold a doubled or mixed text that neither page contains.
TEST(SvgImages, TwoThreadsDrawingOneImageShareOneEncoding) {
  ZQ_Ref<KOI_Image> png(frames_image(64, 64, ZQP_IMAGE_PNG, 3));
  std::string pages[2];
  // Each thread has its own writer and its own element of pages, so the image is the only object
  // the two share that is written to. The lambda refers to locals of the test, which is why both
  // threads are joined before anything is read.
  auto draw = [&](int i) {
    Image_Page page;
    page.w->KOT_draw_image_data_type_operation_size_alpha_transform(png.get(), 3, 2, {64, 64}, 1.0f,
                                                                    KOT_identity_affine());
    pages[i] = page.doc();
  };
  std::thread first(draw, 0), second(draw, 1);
  first.join();
  second.join();
  EXPECT_FALSE(pages[0].empty());
  EXPECT_EQ(pages[0], pages[1]);
  ASSERT_NE(png->get_KOI_draw_context_bytes(), nullptr);
  // The slot holds characters without a promised terminator, so its length bounds the copy.
  const std::string kept(reinterpret_cast<const char *>(png->get_KOI_draw_context_bytes()->elements),
                         png->get_KOI_draw_context_bytes()->length);
  // The whole slot must occur in a page's text. A slot filled twice would be longer than the data
  // URI and would not be found.
  EXPECT_NE(pages[0].find(kept), std::string::npos);
}

// The bounds part keeps encoded data of its own beside the cached image, and a second drawing must
// give the same text as the first.
TEST(SvgImages, BoundsPartImagesKeepTheirText) {
  Image_Page page;
  ZQ_Ref<KOT_Graphic_Bounds_Part> part((new KOT_Graphic_Bounds_Part)->KOT_init_with_master(nullptr));
  part->set_KOT_cached_image(frames_image(3, 2, ZQP_IMAGE_PNG, 3));
  const std::string first = page.written([&] {
    page.w->KOT_draw_bounds_part_image_blend_mode_box(part.get(), 2, {{0, 0}, {6, 4}});
  });
  // A find result of 0 means the text starts with this. The 3 by 2 picture fills a 6 by 4 box, so
  // both scales are 2, and the flip moves it up by the box height, 4.
  EXPECT_EQ(first.find("<g transform=\"matrix(2 0 0 -2 0 4)\"><image width=\"3\" height=\"2\" "
                       "xlink:href=\"data:image/png;base64,iVBOR"),
            0u)
      << first;
  // The first drawing left the encoded data in the part, where the second can pick it up.
  ASSERT_NE(part->get_KOT_cached_image_data(), nullptr);
  const std::string again = page.written([&] {
    page.w->KOT_draw_bounds_part_image_blend_mode_box(part.get(), 2, {{0, 0}, {6, 4}});
  });
  EXPECT_EQ(first, again);
}

TEST(SvgImages, XhtmlFormsReferencesAndBoxes) {
  Image_Page xhtml(false);  // before the page: XHTML content
  ZQ_Ref<KOI_Image> jpeg(frames_image(10, 5, ZQP_IMAGE_JPEG, 2));
  const std::string img = xhtml.written([&] {
    xhtml.w->KOT_draw_image_data_type_operation_size_alpha_transform(jpeg.get(), 2, 2, {10.7f, 5.2f}, 1.0f,
                                                                     KOT_identity_affine());
  });
  // The data form cuts the size to whole pixels: 10.7 becomes 10, not 11, and 5.2 becomes 5.
  EXPECT_EQ(img.substr(0, 50), "<img width=\"10\" height=\"5\" src=\"data:image/jpeg;ba");
  EXPECT_EQ(img.substr(img.size() - 4), "\"/>\n");

  ZQ_Ref<KOF_String> reference(key("pics/a&b.png"));
  // A reference keeps the fractions of its size, where the data form drops them. The ampersand
  // must be escaped inside the attribute, and unlike the data form this one ends without a line
  // break.
  EXPECT_EQ(xhtml.written([&] {
    xhtml.w->KOT_draw_image_reference_blend_mode_size_opacity_transform(reference.get(), 2, {10.7, 5.2}, 1.0f,
                                                                       KOT_identity_affine());
  }), "<img width=\"10.7\" height=\"5.2\" src=\"pics/a&amp;b.png\"/>");

  // In SVG content: the box rounds outwards; a picture of no pixels
  // writes nothing.
  Image_Page svg;
  ZQP_Bitmap bitmap;
  bitmap.width = 2;
  bitmap.height = 2;
  bitmap.pixels.assign(16, 255);
  ZQP_Image *picture = ZQP_image_from_bitmap(bitmap);
  // The box from 0.5 to 10.2 grows to 0 to 11 on both axes. Eleven units over 2 pixels give the
  // scale 5.5, and the flip moves the picture up by 11.
  const std::string boxed = svg.written([&] {
    svg.w->KOT_draw_cg_image_in_box_type_blend_mode_size_box(picture, 3, 2, {2, 2}, {{0.5f, 0.5f}, {10.2f, 10.2f}});
  });
  EXPECT_EQ(boxed.find("<g transform=\"matrix(5.5 0 0 -5.5 0 11)\"><image width=\"2\" height=\"2\" xlink:href=\"data:"),
            0u);
  // The scale is the box divided by the picture's size, so a width of 0 has no usable scale and
  // nothing may be written.
  EXPECT_EQ(svg.written([&] {
    svg.w->KOT_draw_cg_image_in_box_type_blend_mode_size_box(picture, 3, 2, {0, 2}, {{0, 0}, {10, 10}});
  }), "");
  // The picture is held by a plain pointer, not by a ZQ_Ref, so it has to be released by hand
  // after its last drawing.
  ZQP_image_release(picture);
}

// A plain view with a registration name.
class Frames_View : public KOI_View {
 public:
  // Borrowed: the view neither retains nor releases it, so the test must keep the string for as
  // long as the view is drawn. Null means the view has no name.
  KOF_String *name = nullptr;
  KOF_String *KOI_registration_name() override { return name; }
};

// Rectangles are given by two corners, not by origin and size: this one is 110 - 10 = 100 wide and
// 70 - 20 = 50 high. The bounds below have the same size at the origin, so drawing needs a move
// but no scaling.
const KOT_Rectangle k_frames_frame{{10, 20}, {110, 70}};
const KOT_Rectangle k_frames_bounds{{0, 0}, {100, 50}};

// A graphic view as the writer meets it: a host view with a view master
// whose page layer names it, whose page-swapping layer says whether it
// scrolls and whose animation layer steps every quarter second by timer.
struct Frames_Graphic_View {
  // The initialiser returns a pointer to a base class, so the result is cast back to the class
  // that was created.
  ZQ_Ref<KOT_Widget_Host_View> view{
      static_cast<KOT_Widget_Host_View *>((new KOT_Widget_Host_View)->KOI_init_with_frame(k_frames_frame))};
  KOT_View_Master *master = nullptr;  // the view releases it

  // The layers must be made before animation() can return one. The timer is only set up here; the
  // view does not animate until a test turns that on.
  Frames_Graphic_View() {
    master = (new KOT_View_Master)->KOF_init();
    master->KOT_make_layers();
    view->set_KOT_hosted_layer(master);
    animation()->set_KOT_animation_timing(KOT_ANIMATION_TIMING_TIMER);
    animation()->set_KOT_step_interval(0.25);
  }
  KOT_Animation_Layer *animation() const { return master->get_KOT_animation_layer(); }
  // A null text takes the name away again, which tests use to lose it between the begin and end
  // calls. The local reference releases the new string when the function returns.
  void name(const char *text) {
    ZQ_Ref<KOF_String> name(text ? key(text) : nullptr);
    master->get_KOT_page_layer()->KOT_set_registration_name_controller_name(name.get(), nullptr);
  }
  void scrolls(uint8_t flag) { master->get_KOT_page_swapping_layer()->set_KOT_does_scroll(flag); }
  KOT_Widget_Host_View *operator->() const { return view.get(); }
  KOT_Widget_Host_View *get() const { return view.get(); }
};

// The same view is written as a div before the page and as a group inside it. Clipped views then
// show that each clip path gets an id of its own, since ids must be unique in a document.
TEST(SvgViewFrames, GroupsDivsAndClipIds) {
  Image_Page before(false);
  ZQ_Ref<Frames_View> view(new Frames_View);
  const std::string div = before.written([&] {
    before.w->KOT_begin_embedded_view_kind_color_frame_bounds(view.get(), 0, nullptr, k_frames_frame, k_frames_bounds);
    before.w->KOT_end_embedded_view_kind(view.get(), 0);
  });
  // The frame's y of 20 becomes a distance from the bottom, because frames measure upwards while
  // CSS top measures downwards.
  EXPECT_EQ(div, "<div style=\"overflow:hidden; position:absolute; left:10px; bottom:20px; width:100px; "
                 "height:50px;\">\n</div>\n");

  Image_Page page;
  ZQ_Ref<KOT_Color_Value> red((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(1, 0, 0, 1));
  const std::string groups = page.written([&] {
    page.w->KOT_begin_embedded_view_kind_color_frame_bounds(view.get(), 0, nullptr, k_frames_frame, k_frames_bounds);
    page.w->KOT_end_embedded_view_kind(view.get(), 0);
    // The clipped kind is drawn twice, as only the second clip path needs a numbered id.
    for (int i = 0; i < 2; ++i) {
      page.w->KOT_begin_embedded_view_kind_color_frame_bounds(view.get(), 1, red.get(), k_frames_frame, k_frames_frame);
      page.w->KOT_end_embedded_view_kind(view.get(), 1);
    }
  });
  // Kind 0 moves to the frame's origin and clips nothing; the first defs element belongs to the
  // kind 1 view after it.
  EXPECT_EQ(groups.find("<g transform=\"matrix(1 0 0 1 10 20)\">\n</g>\n<defs>\n<clipPath id=\"rectangle_clip\">\n"), 0u);
  EXPECT_EQ(frames_count(groups, "id=\"rectangle_clip\""), 1u);
  EXPECT_EQ(frames_count(groups, "id=\"rectangle_clip_2\""), 1u);
  // The second group must point to its own clip path and not to the first one.
  EXPECT_EQ(frames_count(groups, "url(#rectangle_clip_2)"), 1u);
  EXPECT_EQ(frames_count(groups, "fill=\"#f00\""), 2u);
  // Ending the page closes its open elements, so here the document is parsed as it stands.
  page.w->HK_end_page();
  EXPECT_TRUE(frames_well_formed(page.doc()));
  // Each begin was matched by an end, which leaves the stack with its one base entry.
  EXPECT_EQ(page.w->frame_kind_stack->length, 1u);
}

TEST(SvgViewFrames, ServedIdsAndGraphicViews) {
  Image_Page served(false);
  served.w->served_page = 1;
  ZQ_Ref<Frames_View> view(new Frames_View);
  ZQ_Ref<KOF_String> name(key("v<1"));
  view->name = name.get();
  // The view is ended outside this block, so the captured text is the opening tag alone. The
  // name's less-than sign has to be escaped in the id, and the event hook follows the id directly.
  const std::string with_id = served.written([&] {
    served.w->KOT_begin_embedded_view_kind_color_frame_bounds(view.get(), 0, nullptr, k_frames_frame, k_frames_bounds);
  });
  EXPECT_NE(with_id.find("\" id=\"v&lt;1\" onmousedown=\"dru_sme(event)\""), std::string::npos);
  served.w->KOT_end_embedded_view_kind(view.get(), 0);
  // An empty name writes no id.
  ZQ_Ref<KOF_String> empty(key(""));
  view->name = empty.get();
  const std::string no_id = served.written([&] {
    served.w->KOT_begin_embedded_view_kind_color_frame_bounds(view.get(), 0, nullptr, k_frames_frame, k_frames_bounds);
    served.w->KOT_end_embedded_view_kind(view.get(), 0);
  });
  EXPECT_EQ(no_id.find("id="), std::string::npos);

  // A graphic view with a page name in a served page that does not draw
  // inline: an iframe whose address has no channel and no document name.
  Image_Page page;
  // Served but not inline, so the graphic view becomes an iframe that fetches its drawing through
  // the address.
  page.w->served_page = 1;
  Frames_Graphic_View graphic;
  graphic.name("p1");
  const std::string iframe = page.written([&] {
    page.w->KOT_begin_embedded_view_kind_color_frame_bounds(graphic.get(), 4, nullptr, k_frames_frame, k_frames_bounds);
    page.w->KOT_end_embedded_view_kind(graphic.get(), 4);
  });
  // The image size in the address is the frame's 100 by 50, the token is empty, and the separators
  // are escaped because they stand in an attribute.
  EXPECT_NE(iframe.find("src=\"?dru_version=1&amp;image_maker=web&amp;string_encoding_type=1&amp;image_width=100"
                        "&amp;image_height=50&amp;token=&amp;operation=view&amp;id=p1\">"),
            std::string::npos)
      << iframe;
  EXPECT_EQ(iframe.substr(iframe.size() - 30), "</iframe>\n</foreignObject></g>");
  // A page name lost before the end is reported; the iframe still closes.
  {
    // The opening has already been written when the name goes, so the end call must still close
    // the three elements or the rest of the page would fall inside the iframe.
    Console_Reports reports;
    const std::string lost = page.written([&] {
      page.w->KOT_begin_embedded_view_kind_color_frame_bounds(graphic.get(), 4, nullptr, k_frames_frame, k_frames_bounds);
      graphic.name(nullptr);
      page.w->KOT_end_embedded_view_kind(graphic.get(), 4);
    });
    EXPECT_EQ(reports.count(), 1u);
    EXPECT_EQ(lost.substr(lost.size() - 30), "</iframe>\n</foreignObject></g>");
    // The name is put back because the inline drawings below expect it.
    graphic.name("p1");
  }

  // Inline, animated by timer: a nested svg with its id, event group and
  // one timer call per drawing, numbered.
  page.w->inline_views = 1;
  graphic.animation()->set_KOT_is_animating(1);
  // Drawn twice into one page: the id stays p1 both times, and only the timer number tells the two
  // drawings apart.
  for (int i = 0; i < 2; ++i) {
    const std::string svg = page.written([&] {
      page.w->KOT_begin_embedded_view_kind_color_frame_bounds(graphic.get(), 4, nullptr, k_frames_frame, k_frames_bounds);
      page.w->KOT_end_embedded_view_kind(graphic.get(), 4);
    });
    EXPECT_NE(svg.find("viewBox=\"0 0 100 50\" id=\"p1\">\n<g onmousedown"), std::string::npos) << svg;
  }
  // The script gathers over the page, so both calls are there in drawing order. The step interval
  // of 0.25 seconds is written as 250 milliseconds.
  EXPECT_EQ(KOF_text(page.w->finish_script),
            "dru_start_timer('p1', 0, 250, is_starting);\ndru_start_timer('p1', 1, 250, is_starting);\n");

  // Without a page name: reported, drawn inline without an id.
  Console_Reports reports;
  graphic.name(nullptr);
  const std::string unnamed = page.written([&] {
    page.w->KOT_begin_embedded_view_kind_color_frame_bounds(graphic.get(), 4, nullptr, k_frames_frame, k_frames_bounds);
    page.w->KOT_end_embedded_view_kind(graphic.get(), 4);
  });
  EXPECT_EQ(reports.count(), 1u);
  EXPECT_EQ(unnamed.find("id="), std::string::npos);
  // This page now holds iframes, nested svg elements and the unnamed view, so parsing it checks
  // that all of them were closed in the right order.
  page.w->HK_end_page();
  EXPECT_TRUE(frames_well_formed(page.doc())) << page.doc();
}

TEST(SvgViewFrames, OnlyAGraphicViewAnimatingByTimerStartsABrowserTimer) {
  // The animation layer's state and timing, and a view that is no host
  // view (its own registration name, no animation).
  struct Case {
    uint8_t animating;
    uint8_t timing;
    bool host;
    // Only the first row starts a timer. Each later row changes one condition of it: the animation
    // state, the timing (twice) and the kind of view.
    const char *script;
  } cases[] = {{1, KOT_ANIMATION_TIMING_TIMER, true, "dru_start_timer('p3', 0, 250, is_starting);\n"},
               {0, KOT_ANIMATION_TIMING_TIMER, true, ""},
               {1, KOT_ANIMATION_TIMING_IMMEDIATE, true, ""},
               {1, KOT_ANIMATION_TIMING_NONE, true, ""},
               {1, KOT_ANIMATION_TIMING_TIMER, false, ""}};
  for (const Case &c : cases) {
    // A new page for each case, so the timer number starts from 0 again and no script is carried
    // over.
    Image_Page page;
    page.w->served_page = 1;
    page.w->inline_views = 1;
    Frames_Graphic_View graphic;
    graphic.name("p3");
    graphic.animation()->set_KOT_is_animating(c.animating);
    graphic.animation()->set_KOT_animation_timing(c.timing);
    ZQ_Ref<Frames_View> plain(new Frames_View);
    ZQ_Ref<KOF_String> name(key("p3"));
    plain->name = name.get();
    // The two pointers have different types, so one is cast to the common root to give the
    // conditional a single type.
    ZQ_Root *view = c.host ? static_cast<ZQ_Root *>(graphic.get()) : plain.get();
    const std::string svg = page.written([&] {
      page.w->KOT_begin_embedded_view_kind_color_frame_bounds(view, 4, nullptr, k_frames_frame, k_frames_bounds);
      page.w->KOT_end_embedded_view_kind(view, 4);
    });
    // The id is expected in every case. It shows that the view was drawn, so an empty script
    // really means no timer and not a missing drawing.
    EXPECT_NE(svg.find(" id=\"p3\""), std::string::npos) << svg;
    EXPECT_EQ(KOF_text(page.w->finish_script), c.script) << int(c.animating) << " " << int(c.timing) << c.host;
  }
}

TEST(SvgViewFrames, TheUnlabelledOpeningsWriteWhatTheLabelledOnesWrite) {
  ZQ_Ref<Frames_View> view(new Frames_View);
  ZQ_Ref<KOF_String> name(key("v1"));
  view->name = name.get();
  ZQ_Ref<KOI_Scroll_View> scroll((new KOI_Scroll_View)->KOI_init_with_frame({{0, 0}, {200, 100}}));
  // Two writers in the same state receive the same sequence of calls. Clip ids and other numbers
  // count per page, so any difference in the text comes from the opening methods.
  Image_Page labelled, unlabelled;
  for (Image_Page *page : {&labelled, &unlabelled}) {
    page->w->served_page = 1;
    page->w->inline_views = 1;
  }
  const std::string a = labelled.written([&] {
    labelled.w->KOT_begin_embedded_view_kind_color_frame_bounds(view.get(), 1, nullptr, k_frames_frame, k_frames_bounds);
    labelled.w->KOT_end_embedded_view_kind(view.get(), 1);
    labelled.w->KOT_begin_scrolling_view_color_frame_bounds(view.get(), nullptr, k_frames_frame, k_frames_frame);
    labelled.w->KOT_end_scrolling_view(view.get());
    labelled.w->KOT_begin_overflow_block_color_frame_bounds_document_frame(
        scroll.get(), nullptr, scroll->get_KOI_frame(), scroll->get_KOI_bounds(), KOT_Rectangle{});
    labelled.w->KOT_end_overflow_block();
  });
  const std::string b = unlabelled.written([&] {
    unlabelled.w->KOT_begin_embedded_view(view.get(), 1, nullptr, k_frames_frame, k_frames_bounds);
    unlabelled.w->KOT_end_embedded_view_kind(view.get(), 1);
    unlabelled.w->KOT_begin_scrolling_view(view.get(), nullptr, k_frames_frame, k_frames_frame);
    unlabelled.w->KOT_end_scrolling_view(view.get());
    unlabelled.w->KOT_begin_overflow_block(scroll.get(), nullptr, scroll->get_KOI_frame(), scroll->get_KOI_bounds(),
                                           KOT_Rectangle{});
    unlabelled.w->KOT_end_overflow_block();
  });
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  // A selector has one colon for each argument: five for the embedded view and the overflow block,
  // four for the scrolling view.
  for (const char *selector :
       {"KOT_begin_embedded_view:::::", "KOT_begin_scrolling_view::::", "KOT_begin_overflow_block:::::"})
    EXPECT_TRUE(labelled.w->KOF_responds_to_selector(KOF_selector_from_name(selector))) << selector;
}

TEST(SvgViewFrames, WindowsScrollViewsAndScrollOffsets) {
  // Windows in a served page: the hooks and the start-up call follow the
  // scroll option.
  struct Case {
    uint32_t option;
    // The hook's flag is false for option 0 alone. The start-up call is written for options 0 and
    // 2, with the same flag as the hook, and left out for option 1.
    const char *hook, *script;
  } cases[] = {{0, "ontouchstart=\"dru_wte(event, false)\"", "dru_update_does_scroll(false);\n"},
               {1, "ontouchstart=\"dru_wte(event, true)\"", ""},
               {2, "ontouchstart=\"dru_wte(event, true)\"", "dru_update_does_scroll(true);\n"}};
  ZQ_Ref<Frames_View> window(new Frames_View);
  ZQ_Ref<KOF_String> name(key("w1"));
  window->name = name.get();
  // The served document's current cursor styles the window's div.
  ZQ_Ref<KOT_CSS_Cursor_Set> cursors((new KOT_CSS_Cursor_Set)->KOT_init_with_owner_holder(nullptr, nullptr));
  ZQ_Ref<KOT_Controls_Holder> document((new KOT_Controls_Holder)->KOF_init());
  document->set_KOT_cursor_set(cursors.get());
  for (const Case &c : cases) {
    // Made before a page, so the window comes out as a div, whose style can carry the cursor.
    Image_Page page(false);
    page.w->served_page = 1;
    page.w->scroll_option = c.option;
    page.w->document = document.get();
    const std::string div = page.written([&] {
      page.w->KOT_begin_scrolling_view_color_frame_bounds(window.get(), nullptr, k_frames_frame, k_frames_frame);
      page.w->KOT_end_scrolling_view(window.get());
    });
    EXPECT_NE(div.find("height:50px; cursor:default;\" id=\"w1\" onmousedown"), std::string::npos) << div;
    EXPECT_NE(div.find(c.hook), std::string::npos) << c.option;
    EXPECT_EQ(KOF_text(page.w->finish_script), c.script) << c.option;
  }

  // A scroll view with both scrollers in SVG content: a foreign object
  // holding a scrolling div; a graphic view in its content view writes its
  // scroll offsets signed.
  Image_Page page;
  page.w->served_page = 1;
  // Needed for the graphic view further down: without it the view would be written as an iframe
  // and leave no offsets in this page's script.
  page.w->inline_views = 1;
  ZQ_Ref<KOI_Scroll_View> scroll((new KOI_Scroll_View)->KOI_init_with_frame({{0, 0}, {200, 100}}));
  scroll->set_KOI_does_use_horizontal_scroller(1);
  scroll->set_KOI_does_use_vertical_scroller(1);
  const std::string block = page.written([&] {
    page.w->KOT_begin_overflow_block_color_frame_bounds_document_frame(scroll.get(), nullptr, scroll->get_KOI_frame(),
                                                                      scroll->get_KOI_bounds(), KOT_Rectangle{});
    page.w->KOT_end_overflow_block();
  });
  // Both scrollers are on, which gives overflow:auto. The foreign object starts at minus its
  // height, -100, and so covers the 100 units up to 0.
  EXPECT_NE(block.find("<foreignObject x=\"0\" y=\"-100\" width=\"200\" height=\"100\"><div style=\"overflow:auto; "
                       "-webkit-overflow-scrolling:touch; width:200px; height:100px;\">\n</div>\n</foreignObject></g>"),
            std::string::npos)
      << block;
  KOI_View *content = scroll->KOI_content_view();
  ASSERT_NE(content, nullptr);
  // Moving the bounds' origin to (30, 40) is what scrolls the content; the size stays 200 by 100.
  content->KOI_update_to_bounds({{30, 40}, {230, 140}});
  Frames_Graphic_View graphic;
  graphic.name("p2");
  graphic.scrolls(1);
  // The writer reads the offsets from the view's surroundings, so the graphic view has to be
  // inside the content view when it is drawn.
  content->KOI_add_subview(graphic.get());
  const std::string scrolled = page.written([&] {
    page.w->KOT_begin_embedded_view_kind_color_frame_bounds(graphic.get(), 4, nullptr, k_frames_frame, k_frames_bounds);
    page.w->KOT_end_embedded_view_kind(graphic.get(), 4);
  });
  // The origin (30, 40) gives -30 and 40: x changes its sign and y keeps it. Nothing else is in
  // the script, as the view is not animating.
  EXPECT_EQ(KOF_text(page.w->finish_script),
            "dru_update_esv_offsets(document.getElementById('p2'), -30, 40, is_starting);\n");
  // With touch scrolling on, a scrolling page's events go to the scrolling
  // event group.
  EXPECT_NE(scrolled.find("ontouchstart=\"dru_ste(event, true)\""), std::string::npos) << scrolled;
  // Locals are destroyed in reverse order, the graphic view before the scroll view, so it is taken
  // out of the content view while both still exist.
  graphic->KOI_remove_from_superview();
}

}  // namespace
