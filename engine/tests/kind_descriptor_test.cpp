// Kind descriptors from the kind table: titles, identifiers, tool texts,
// image paths, editor names by run mode, images through a loader double,
// and the engine's selection-image and help-page resources.
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "engine/panels/hk_selection_images.h"
#include "platform/images/zqp_images.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/core/zq_method.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"

#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/parts/kot_graphic_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string utf8(KOF_Widestring *s) { return s ? s->KOF_utf8_value() : "(nil)"; }

HK_Kind_Descriptor *describe(const char *edit_class, uint32_t run_mode) {
  return HK_describe_kind(edit_class, 1, run_mode);
}

const std::filesystem::path k_resources = std::filesystem::path(ZQ_TEST_DATA_DIR).parent_path().parent_path() / "resources" /
                                          "Bundles" / "Quorvel_HK" / "Resources";

}  // namespace

TEST(KindDescriptor, CircleTextsAndImagePaths) {
  Console_Reports reports;
  ZQ_Ref<HK_Kind_Descriptor> d(describe("HK_Circle_Edit", 1));
  ASSERT_NE(d.get(), nullptr);
  EXPECT_EQ(utf8(d->HK_title_at(0)), "Circle");
  EXPECT_EQ(utf8(d->HK_identifier_at(0)), "Circle (Ellipse, etc.)");
  EXPECT_EQ(utf8(d->HK_tool_description_at(0)), "Select To Create A\nCircle, Ellipse, Wedge Section, etc.");
  EXPECT_EQ(KOF_text(d->HK_image_path_for_at(0, 0)), "/sio/HKB_Circle.png");
  EXPECT_EQ(KOF_text(d->HK_image_path_for_at(0, HK_THEME_DARK)), "/sid/HKB_Circle.png");
  EXPECT_EQ(KOF_text(d->get_HK_help_page_path()), "BasicGraphics/Circle/index.html");
  EXPECT_EQ(KOF_text(d->get_HK_bundle_name()), "Quorvel_HK");
  EXPECT_EQ(reports.count(), 0u);
}

TEST(KindDescriptor, TextsMadeFromTitlesAndOutOfRangeDefaults) {
  ZQ_Ref<HK_Kind_Descriptor> label(describe("HK_Label_Edit", 1));
  EXPECT_EQ(utf8(label->HK_tool_description_at(0)), "Select To Create A\nLabel.");
  EXPECT_EQ(utf8(label->HK_identifier_at(0)), "Label");
  EXPECT_EQ(utf8(label->HK_title_at(1)), "Graphic");
  EXPECT_EQ(utf8(label->HK_identifier_at(7)), "Graphic");
  EXPECT_EQ(utf8(label->HK_tool_description_at(1)), "Click To Create A\nGraphic Of This Type.");
  EXPECT_EQ(label->HK_image_path_for_at(1, 0), nullptr);
  EXPECT_EQ(label->HK_editor_class_at(1), nullptr);
  ZQ_Ref<HK_Kind_Descriptor> graph(describe("HK_Single_Coordinate_Graph_Edit", 1));
  EXPECT_EQ(graph->get_HK_variant_count(), 8u);
  EXPECT_EQ(utf8(graph->HK_identifier_at(1)), "X-Log Single Coordinate Graph");
  EXPECT_EQ(utf8(graph->HK_tool_description_at(1)), "Select To Create A\nX-Log Single Coordinate Graph.");
  EXPECT_EQ(utf8(graph->HK_identifier_at(2)), "Simple Semi-Log Graph");
  EXPECT_EQ(KOF_text(graph->HK_image_path_for_at(1, 0)), "/sio/HKA_Single_Coordinate_Graph_1.png");
  EXPECT_EQ(KOF_text(graph->HK_image_path_for_at(7, HK_THEME_DARK)), "/sid/HKA_Single_Coordinate_Graph_7.png");
  EXPECT_EQ(utf8(graph->HK_title_at(8)), "Graphic");
}

TEST(KindDescriptor, EditorNamesOnlyInRunModeTwo) {
  Quiet_Log quiet;
  Console_Reports reports;
  ZQ_Ref<HK_Kind_Descriptor> one(describe("HK_Circle_Edit", 1));
  EXPECT_EQ(one->get_HK_editor_class_names()->length, 1u);
  EXPECT_EQ(one->get_HK_editor_class_names()->elements[0]->length, 0u);
  EXPECT_EQ(one->HK_editor_class_at(0), nullptr);
  ZQ_Ref<HK_Kind_Descriptor> two(describe("HK_Multiple_Coordinate_Graph_Edit", 2));
  EXPECT_EQ(KOF_text(two->get_HK_editor_class_names()->elements[2]), "ACQR_Strip_Chart_Inspector");
  EXPECT_EQ(two->HK_editor_class_at(2), nullptr);  // not part of this program
}

TEST(KindDescriptor, SecondSelectionImageNameServesTheSelector) {
  ZQ_Ref<HK_Kind_Descriptor> layer(describe("HK_Layer_Edit", 1));
  EXPECT_EQ(KOF_text(layer->HK_selector_image_path_for_at(0, 0)), "/sio/HKF_Selection.png");
  EXPECT_EQ(KOF_text(layer->HK_image_path_for_at(0, 0)), "/sio/HKB_Layer.png");
}

// The selection images come from the kind's bundle through the shared user
// facility: the second name's picture serves the selector, the first name's
// the plain request, each theme from its own folder, kept once loaded; a
// name the bundle has no picture of loads nothing. The bundle here holds
// the library's own pictures under the layer kind's names.
TEST(KindDescriptor, SelectionImagesLoadFromTheBundle) {
  ZQ_Temporary_Folder folder("kind_images");
  const std::filesystem::path resources = std::filesystem::path(folder.file("Quorvel_HK")) / "Resources";
  std::filesystem::create_directories(resources / "selection_images");
  std::filesystem::create_directories(resources / "selection_images_dark");
  std::filesystem::copy_file(k_resources / "selection_images" / "HKB_Graphic.png",
                             resources / "selection_images" / "HKB_Layer.png");
  std::filesystem::copy_file(k_resources / "selection_images_dark" / "HKB_Graphic.png",
                             resources / "selection_images_dark" / "HKF_Selection.png");
  ZQ_Ref<KOF_String> saved(KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory())));
  ZQ_Ref<KOF_String> bundles(KOF_new_string(folder.path().c_str()));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(bundles.get());
  {
    Fresh_Shared_Facility facility;
    ZQ_Ref<HK_Kind_Descriptor> layer(describe("HK_Layer_Edit", 1));
    ASSERT_NE(layer.get(), nullptr);
    auto *selector = dynamic_cast<KOI_Image *>(layer->HK_set_selection_image_at(0, HK_THEME_DARK));
    ASSERT_NE(selector, nullptr);
    EXPECT_GT(selector->get_KOI_length().x, 0);
    EXPECT_GT(selector->get_KOI_length().y, 0);
    EXPECT_EQ(layer->HK_set_selection_image_at(0, HK_THEME_DARK), selector);  // cached
    EXPECT_EQ(layer->HK_set_selection_image_at(0, 0), nullptr);  // no light HKF_Selection
    auto *plain = dynamic_cast<KOI_Image *>(layer->HK_set_selection_image_name_at(0, 0));
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain, selector);
    EXPECT_EQ(layer->HK_set_selection_image_name_at(0, HK_THEME_DARK), nullptr);  // no dark HKB_Layer
  }
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved.get());
}

TEST(KindDescriptor, EmptySelectionImageNameIsReported) {
  Console_Reports reports;
  ZQ_Ref<HK_Kind_Descriptor> d((new HK_Kind_Descriptor)->HK_init_with_bundle_name_length_variant_count("Quorvel_HK", 10, 2));
  d->HK_finish_descriptor(1);
  EXPECT_EQ(reports.count(), 1u);
  EXPECT_EQ(d->HK_image_path_for_at(0, 0), nullptr);
  ZQ_Ref<HK_Kind_Descriptor> big((new HK_Kind_Descriptor)->HK_init_with_bundle_name_length_variant_count("Quorvel_HK", 10, 40));
  EXPECT_EQ(big->get_HK_variant_count(), 36u);
}

TEST(KindDescriptor, GraphicEditClassDescriptorAndResources) {
  HK_Kind_Descriptor *d = HK_Graphic_Edit::HK_kind_descriptor();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d, HK_Graphic_Edit::HK_kind_descriptor());
  EXPECT_EQ(KOF_text(HK_Graphic_Edit::HK_help_page()), "BasicGraphics/Introduction/index.html");
  EXPECT_EQ(HK_Graphic_Edit::HK_drag_create_restriction(), 0u);
  const std::string name = KOF_text(d->get_HK_selection_image_name());
  EXPECT_TRUE(std::filesystem::is_regular_file(k_resources / "selection_images" / (name + ".png"))) << k_resources;
  EXPECT_TRUE(std::filesystem::is_regular_file(k_resources / "selection_images_dark" / (name + ".png")));
  EXPECT_TRUE(std::filesystem::is_regular_file(k_resources / "Help" / KOF_text(d->get_HK_help_page_path())));
}

namespace {

// The chain from a graphic's widget to the user facility, and an editor
// class that notes what it is asked to show.
ZQ_Root *shown_object = nullptr;
ZQ_Root *shown_facility = nullptr;

class ZQT_Editor : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Editor)
 public:
  static void KOT_show_object_with_user_facility(ZQ_Root *object, ZQ_Root *facility) {
    shown_object = object;
    shown_facility = facility;
  }
};
const ZQ_Method_Entry k_editor_class_methods[] = {
    ZQ_METHOD("KOT_show_object:with_user_facility:", &ZQT_Editor::KOT_show_object_with_user_facility),
};
ZQ_DEFINE_CLASS(ZQT_Editor, ZQ_Root, {}, k_editor_class_methods)

class ZQT_Chain : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Chain)
 public:
  ZQ_Root *next = nullptr;
  ZQ_Root *get_KOT_page_layer() { return next; }
  ZQ_Root *get_KOT_document() { return next; }
  ZQ_Root *get_KOT_user_facility() { return next; }
};
const ZQ_Method_Entry k_chain_methods[] = {
    ZQ_METHOD("get_KOT_page_layer", &ZQT_Chain::get_KOT_page_layer),
    ZQ_METHOD("get_KOT_document", &ZQT_Chain::get_KOT_document),
    ZQ_METHOD("get_KOT_user_facility", &ZQT_Chain::get_KOT_user_facility),
};
ZQ_DEFINE_CLASS(ZQT_Chain, ZQ_Root, k_chain_methods, {})

}  // namespace

TEST(KindDescriptor, OpensTheResolvedEditorThroughTheUserFacility) {
  Quiet_Log quiet;
  ZQ_Ref<HK_Kind_Descriptor> d((new HK_Kind_Descriptor)->HK_init_with_bundle_name_length_variant_count("Quorvel_HK", 10, 2));
  ZQ_Ref<KOT_Graphic_Master> g((new KOT_Graphic_Master)->KOF_init());
  {
    Console_Reports reports;
    d->HK_open_editor_for_variant(g.get(), 0);  // no editor class cached: nothing
    EXPECT_EQ(reports.count(), 0u);
  }
  d->editor_class_names->elements[0]->KOF_append_characters_length("ZQT_Editor", 10);
  EXPECT_EQ(d->HK_editor_class_at(0), ZQT_Editor::KOF_class_record());
  {
    Console_Reports reports;
    d->HK_open_editor_for_variant(g.get(), 0);  // no user facility.get()
    EXPECT_EQ(reports.count(), 1u);
    d->HK_open_editor_for_variant(g.get(), 5);  // out of range
    EXPECT_EQ(reports.count(), 1u);
  }
  {
    // A prototype's editor has no user facility to open in, and that is not a fault.
    ZQ_Ref<KOT_Graphic_Edit> edit(static_cast<KOT_Graphic_Edit *>((new KOT_Graphic_Edit)->KOT_init_with_master(g.get())));
    g->set_KOT_edit_part(edit.get());
    edit->set_KOT_is_prototype(1);
    Console_Reports reports;
    d->HK_open_editor_for_variant(g.get(), 0);
    EXPECT_EQ(reports.count(), 0u);
    edit->set_KOT_is_prototype(0);
    d->HK_open_editor_for_variant(g.get(), 0);
    EXPECT_EQ(reports.count(), 1u);
    g->set_KOT_edit_part(nullptr);
  }
  ZQ_Ref<ZQT_Chain> facility(static_cast<ZQT_Chain *>((new ZQT_Chain)->KOF_init()));
  ZQ_Ref<ZQT_Chain> document(static_cast<ZQT_Chain *>((new ZQT_Chain)->KOF_init()));
  ZQ_Ref<ZQT_Chain> layer(static_cast<ZQT_Chain *>((new ZQT_Chain)->KOF_init()));
  ZQ_Ref<ZQT_Chain> widget(static_cast<ZQT_Chain *>((new ZQT_Chain)->KOF_init()));
  document->next = facility.get();
  layer->next = document.get();
  widget->next = layer.get();
  g->widget = widget.get();
  d->HK_open_editor_for_variant(g.get(), 0);
  EXPECT_EQ(shown_object, static_cast<ZQ_Root *>(g.get()));
  EXPECT_EQ(shown_facility, static_cast<ZQ_Root *>(facility.get()));
}

// The palette's tool pictures drawn in the build: every selection image the
// engine's kinds name, light and dark, is a square picture with ink on a
// clear ground; kinds, their variants and the two looks each get a picture
// of their own, and the descriptor's own loader finds them in the bundle.
TEST(KindDescriptor, TheToolPicturesAreDrawnForEveryKindAndLook) {
  ZQ_Temporary_Folder folder("selection_pictures");
  ZQ_Ref<KOF_String> root(KOF_new_string(folder.path().c_str()));
  ASSERT_EQ(HK_write_selection_images(root.get()), 1);
  const std::filesystem::path resources = std::filesystem::path(folder.path()) / "Quorvel_HK" / "Resources";
  std::vector<std::string> light_pixels;
  size_t pictures = 0;
  for (uint32_t i = 0; const char *edit = HK_kind_row_edit_class_at(i); ++i) {
    ZQ_Ref<HK_Kind_Descriptor> d(describe(edit, 1));
    if (!d.get() || KOF_text(d->get_HK_bundle_name()) != "Quorvel_HK") continue;
    for (uint32_t v = 0; v < d->get_HK_variant_count(); ++v) {
      const std::string path = KOF_text(d->HK_selector_image_path_for_at(v, 0));
      const std::string name = path.substr(5, path.size() - 9);
      SCOPED_TRACE(name);
      ZQP_Bitmap looks[2];
      for (int dark = 0; dark < 2; ++dark) {
        std::ifstream in(resources / (dark ? "selection_images_dark" : "selection_images") / (name + ".png"),
                         std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(ZQP_image_read(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), ZQP_IMAGE_PNG,
                                   &looks[dark]));
        EXPECT_EQ(looks[dark].width, HK_SELECTION_IMAGE_SIDE);
        EXPECT_EQ(looks[dark].height, HK_SELECTION_IMAGE_SIDE);
        size_t inked = 0, clear = 0;
        for (size_t p = 3; p < looks[dark].pixels.size(); p += 4) (looks[dark].pixels[p] > 128 ? inked : clear)++;
        // Drawn, not filled: between a twentieth and four fifths inked.
        EXPECT_GT(inked, looks[dark].pixels.size() / 4 / 20);
        EXPECT_GT(clear, looks[dark].pixels.size() / 4 / 5);
      }
      EXPECT_NE(looks[0].pixels, looks[1].pixels);
      light_pixels.push_back(std::string(looks[0].pixels.begin(), looks[0].pixels.end()));
      ++pictures;
    }
  }
  // Selection, magnifier, the shapes, the data kinds, the graph variants.
  EXPECT_GE(pictures, 30u);
  std::sort(light_pixels.begin(), light_pixels.end());
  const size_t distinct = size_t(std::unique(light_pixels.begin(), light_pixels.end()) - light_pixels.begin());
  // Kinds sharing one table picture (the two tables, the plain and linear
  // axes and grids) are the only repeats.
  EXPECT_GE(distinct + 6, pictures);
  // The loader of the bundle finds the circle's picture at its size.
  ZQ_Ref<KOF_String> saved(KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory())));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  {
    Fresh_Shared_Facility facility;
    ZQ_Ref<HK_Kind_Descriptor> circle(describe("HK_Circle_Edit", 1));
    auto *picture = dynamic_cast<KOI_Image *>(circle->HK_set_selection_image_at(0, 0));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->get_KOI_length().x, double(HK_SELECTION_IMAGE_SIDE));
  }
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved.get());
}

// The perspective kinds' pictures, drawn by the engine for the library
// above it: each its own (none the generic box of an unknown "RP" name),
// and the two looks differ.
TEST(KindDescriptor, ThePerspectiveKindsHaveTheirOwnPictures) {
  std::vector<std::vector<uint8_t>> drawn;
  for (const char *name : {"RPX_Unknown", "RPA_Single_Coordinate_Graph", "RPD_Point_Map", "RPD_Scatter", "RPD_Volume"}) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> light, dark;
    ASSERT_TRUE(HK_draw_selection_image(name, false, &light));
    ASSERT_TRUE(HK_draw_selection_image(name, true, &dark));
    EXPECT_NE(light, dark);
    drawn.push_back(light);
  }
  for (size_t i = 0; i < drawn.size(); ++i)
    for (size_t j = i + 1; j < drawn.size(); ++j) EXPECT_NE(drawn[i], drawn[j]) << i << " " << j;
}
