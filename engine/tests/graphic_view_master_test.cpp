// The page view's view master and display layer: the layers it makes
// under a server facility, the root layer archived only when the view
// master stands alone, the points scale of the page grid, and the page
// drawn by the display layer into a cairo pixel surface.
#include "engine/axes/hk_axis.h"
#include "engine/documents/hk_display_layer.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/documents/hk_page_view_layer.h"
#include "engine/documents/hk_magnification_layer.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/render/hk_position_readout.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tests/support/hk_cairo_test_support.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tables/kof_name_table.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_view_layers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace graphic_view_master_test {

namespace {

KOT_Rectangle rect(double x0, double y0, double x1, double y1) { return KOT_Rectangle{{x0, y0}, {x1, y1}}; }

// A view master with its layers, made while a server facility of kind 3
// (no window) stands for the process.
struct View_Scene {
  int32_t saved_mode = KOT_run_mode();
  ZQ_Ref<KOT_User_Facility> facility{
      static_cast<KOT_User_Facility *>((new KOT_Server_User_Facility)->KOT_init_with_kind(3))};
  ZQ_Ref<HK_Graphic_View_Master> master{(new HK_Graphic_View_Master)->KOF_init()};
  View_Scene() {
    Quiet_Log quiet;
    KOT_set_run_mode(0);
    master->KOT_make_layers();
  }
  ~View_Scene() { KOT_set_run_mode(saved_mode); }
  HK_Layer *root() const { return static_cast<HK_Layer *>(master->get_KOT_root_layer()); }
  HK_Display_Layer *display() const { return static_cast<HK_Display_Layer *>(master->get_KOT_display_layer()); }
  ZQT_Box *add_box(KOT_Rectangle r, float red, float green, float blue) {
    ZQT_Box *box = zqt_new_box(root(), r, red, green, blue);
    root()->get_HK_graphic_list()->HK_add_graphic(box);
    root()->HK_rebuild_part_lists_recompute(1);
    return box;
  }
};

KOT_Dictionary_Coder *new_coder(uint32_t type, ZQ_Root *document) {
  KOT_Encoding_Options_Record o{};
  o.encoding_type = type;
  o.does_decode_class = 1;
  KOT_Dictionary_Coder *c = type ? static_cast<KOT_Dictionary_Coder *>(new KOT_Binary_Dictionary_Coder)
                                 : static_cast<KOT_Dictionary_Coder *>(new KOT_Text_Dictionary_Coder);
  return c->KOT_init_with_level_document_owner_options(0, document, nullptr, o);
}

// The pixel context's cairo drawing context, whichever holder keeps it.
HK_CG_Drawing_Context *context_of(Pixel_Context &p) { return p.c.operator->(); }

}  // namespace

TEST(GraphicViewMaster, MakesTheEngineLayersAndWiresTheDisplayMappingIntoTheRootLayer) {
  View_Scene s;
  ASSERT_NE(s.root(), nullptr);
  EXPECT_EQ(s.root()->widget, s.master.get());
  ASSERT_NE(s.display(), nullptr);
  EXPECT_NE(dynamic_cast<HK_Display_Layer *>(s.master->get_KOT_display_layer()), nullptr);
  EXPECT_NE(dynamic_cast<HK_Graphic_View_Widget *>(s.master->get_KOT_edit_part()), nullptr);
  EXPECT_NE(s.master->get_KOT_page_layer(), nullptr);
  EXPECT_NE(s.master->get_KOT_animation_layer(), nullptr);
  auto *draw = static_cast<HK_Graphic_Draw *>(s.root()->draw_part);
  EXPECT_EQ(draw->coordinate_mapping, s.display()->get_HK_display_mapping());
  EXPECT_EQ(s.root()->bounds_part->get_KOT_image_cache_state(), 0u);
  // The names are the ones interned in the view's graphic name table.
  for (auto [name, held] : {std::pair{"HKA_graph_title", s.master->get_HK_title_name()},
                            std::pair{"HKA_graph_background", s.master->get_HK_background_name()},
                            std::pair{"HKA_graph_frame", s.master->get_HK_frame_name()}}) {
    ZQ_Ref<KOF_Widestring> wide{(new KOF_Widestring)->KOF_init_with_capacity(32)};
    wide->KOF_copy_characters_length(name, uint32_t(std::strlen(name)));
    ASSERT_NE(held, nullptr) << name;
    EXPECT_EQ(s.master->get_KOT_graphic_name_table()->KOF_intern_name(wide.get()), held) << name;
  }

  // Two page views have two display mappings; a replaced one is not released.
  View_Scene other;
  EXPECT_NE(other.display()->get_HK_display_mapping(), s.display()->get_HK_display_mapping());
  ZQ_Ref<HK_Page_Point_Mapping> kept{(new HK_Page_Point_Mapping)->KOF_init()};
  HK_Page_Point_Mapping *own = other.display()->get_HK_display_mapping();
  other.display()->set_HK_display_mapping(kept.get());
  EXPECT_EQ(kept->get_KOF_retain_count(), 1u);
  other.display()->set_HK_display_mapping(own);
}

// The view widget has no editor without the run mode with editors, nor
// while the graphic view inspector's class is not in the program (this test
// program has no editor library): it answers nil for an inspector, quietly.
TEST(GraphicViewMaster, TheWidgetAnswersNoEditorQuietlyWithoutTheInspectorsClass) {
  View_Scene s;
  auto *widget = dynamic_cast<HK_Graphic_View_Widget *>(s.master->get_KOT_edit_part());
  ASSERT_NE(widget, nullptr);
  const int32_t saved = KOT_run_mode();
  for (int32_t mode : {1, 2}) {
    KOT_set_run_mode(mode);
    Console_Reports reports;
    EXPECT_EQ(widget->KOT_editor_for_inspector(nullptr), nullptr) << mode;
    EXPECT_EQ(widget->KOT_editor_for_inspector(s.master.get()), nullptr) << mode;
    EXPECT_EQ(reports.count(), 0u) << "run mode " << mode;
  }
  KOT_set_run_mode(saved);
}

TEST(GraphicViewMaster, RootLayerIsArchivedOnlyWhenTheViewMasterStandsAlone) {
  View_Scene s;
  // Kinds an archive may name: a rectangle and a circle (their shared
  // records are made in the run mode with edit parts, as other tests expect).
  KOT_set_run_mode(1);
  for (HK_Class_Information *kind : {HK_Rectangle::HK_class_information(), HK_Circle::HK_class_information()})
    s.root()->get_HK_graphic_list()->HK_add_graphic(kind->HK_new_graphic_with_parent(s.root()));
  // Any object stands for the document the page belongs to.
  ZQ_Ref<KOF_String> document{key("document")};
  for (uint32_t type : {0u, 1u}) {
    for (bool with_document : {false, true}) {
      ZQ_Ref<KOT_Dictionary_Coder> writer{new_coder(type, with_document ? document.get() : nullptr)};
      writer->KOT_encode_root_object(s.master.get());
      KOF_String *bytes = writer->get_KOT_encoding();
      if (type == 0) {
        EXPECT_EQ(KOF_text(bytes).find("root_layer") != std::string::npos, !with_document) << with_document;
      }
      ZQ_Ref<KOT_Dictionary_Coder> reader{new_coder(type, nullptr)};
      Console_Reports quiet;
      Quiet_Log quiet_log;
      ZQ_Ref<ZQ_Root> back{reader->KOT_decode_root_object_from_string(nullptr, bytes)};
      auto *master = dynamic_cast<HK_Graphic_View_Master *>(back.get());
      ASSERT_NE(master, nullptr) << type << with_document;
      auto *root = dynamic_cast<HK_Layer *>(master->get_KOT_root_layer());
      ASSERT_NE(root, nullptr);
      EXPECT_EQ(root->widget, master);
      EXPECT_EQ(root->get_HK_graphic_list()->get_HK_graphic_count(), with_document ? 0u : 2u)
          << type << with_document;
      EXPECT_NE(master->get_KOT_animation_layer(), nullptr);
      EXPECT_EQ(root->bounds_part->get_KOT_image_cache_state(), 0u);
    }
  }
}

// The root layer's edit part snaps with the page's read-out and zooms with
// its magnification, on a new page and on a decoded one alike.
TEST(GraphicViewMaster, TheRootLayerTakesThePagesReadoutAndMagnification) {
  int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  ZQ_Ref<HK_Graphic_View_Master> made{(new HK_Graphic_View_Master)->KOF_init()};
  {
    Quiet_Log quiet;
    made->KOT_make_layers();
  }
  ZQ_Ref<KOT_Dictionary_Coder> writer{new_coder(0, nullptr)};
  writer->KOT_encode_root_object(made.get());
  ZQ_Ref<KOT_Dictionary_Coder> reader{new_coder(0, nullptr)};
  Console_Reports quiet;
  Quiet_Log quiet_log;
  ZQ_Ref<ZQ_Root> back{reader->KOT_decode_root_object_from_string(nullptr, writer->get_KOT_encoding())};
  for (auto *master : {made.get(), dynamic_cast<HK_Graphic_View_Master *>(back.get())}) {
    ASSERT_NE(master, nullptr);
    auto *page = dynamic_cast<HK_Page_Layer *>(master->get_KOT_page_layer());
    ASSERT_NE(page, nullptr);
    auto *root = static_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer());
    auto *edit = dynamic_cast<HK_Layer_Edit_Interface *>(root->edit_part);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->get_HK_unit_scale(), page->get_HK_position_readout());
    EXPECT_EQ(edit->get_HK_graph_magnifier(), static_cast<ZQ_Root *>(page->get_HK_magnification()));
    EXPECT_EQ(page->get_HK_position_readout()->get_HK_readout_mapping(),
              static_cast<HK_Display_Layer *>(master->get_KOT_display_layer())->get_HK_display_mapping());
  }
  KOT_set_run_mode(saved_mode);
}

TEST(GraphicViewMaster, ControlEventsGoToTheRootLayersControlPartAlsoAfterDecoding) {
  View_Scene s;
  auto *controls = dynamic_cast<HK_Page_View_Layer *>(s.master->get_KOT_control_layer());
  ASSERT_NE(controls, nullptr);
  EXPECT_EQ(controls->get_HK_root_layer(), s.root());
  EXPECT_EQ(controls->KOT_control_event_target_for(nullptr), s.root()->get_KOT_control_part());
  ZQ_Ref<KOT_Dictionary_Coder> writer{new_coder(0, nullptr)};
  writer->KOT_encode_root_object(s.master.get());
  ZQ_Ref<KOT_Dictionary_Coder> reader{new_coder(0, nullptr)};
  Console_Reports quiet;
  Quiet_Log quiet_log;
  ZQ_Ref<ZQ_Root> back{reader->KOT_decode_root_object_from_string(nullptr, writer->get_KOT_encoding())};
  auto *master = dynamic_cast<HK_Graphic_View_Master *>(back.get());
  ASSERT_NE(master, nullptr);
  auto *decoded = dynamic_cast<HK_Page_View_Layer *>(master->get_KOT_control_layer());
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->get_HK_root_layer(), master->get_KOT_root_layer());
  decoded->set_HK_root_layer(nullptr);
  EXPECT_EQ(decoded->KOT_control_event_target_for(nullptr), nullptr);
}

TEST(PointsScale, SetsTheAxisToTheRangeInUnitsOnceAndNotInModeZero) {
  int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  ZQ_Ref<KOT_Graphic_Master> axis{HK_Axis::HK_class_information()->HK_new_graphic_with_parent(nullptr)};
  ZQ_Ref<HK_Points_Scale> scale{(new HK_Points_Scale)->init_HK_with_axis(axis.get())};
  EXPECT_EQ(scale->get_HK_autoscale_mode(), 1u);
  EXPECT_EQ(scale->get_HK_points_per_unit(), 72.0);
  scale->set_HK_data_minimum(0);
  scale->set_HK_data_maximum(720);
  HK_Axis_Source *source = HK_axis_source_of(axis.get());
  ASSERT_NE(source, nullptr);
  source->set_HK_axis_maximum(4);
  EXPECT_EQ(scale->HK_perform_autoscale(), 1);
  EXPECT_EQ(source->get_HK_axis_minimum(), 0.0);
  EXPECT_EQ(source->get_HK_axis_maximum(), 10.0);
  EXPECT_EQ(source->get_HK_first_tick(), 0.0);
  EXPECT_EQ(source->get_HK_last_tick(), 10.0);
  EXPECT_EQ(scale->HK_perform_autoscale(), 0);

  scale->set_HK_data_maximum(1440);
  scale->set_HK_autoscale_mode(0);
  EXPECT_EQ(scale->HK_perform_autoscale(), 0);
  EXPECT_EQ(source->get_HK_axis_maximum(), 10.0);
  // A zero scale would fill the axis with infinities: refused.
  scale->set_HK_points_per_unit(0);
  EXPECT_EQ(scale->HK_autoscale_points(), 0);
  EXPECT_EQ(source->get_HK_axis_maximum(), 10.0);
  KOT_set_run_mode(saved_mode);
}

// A host view whose window cannot draw now.
class ZQT_Hidden_View : public KOI_View {
 public:
  uint8_t KOI_lock_focus_if_can_draw() override { return 0; }
};

TEST(DisplayLayer, DrawsTheRootLayerIntoACairoSurfaceOrMarksAHostViewThatCannotDraw) {
  View_Scene s;
  s.add_box(rect(2, 2, 12, 12), 1, 0, 0);
  s.add_box(rect(8, 8, 18, 18), 0, 0, 1);
  {
    // No page layer that draws an underlay: the root layer alone.
    Pixel_Context p(20, 20);
    s.display()->HK_draw_in_context(context_of(p));
    EXPECT_EQ(p.rgba(4, 4), 0xFF0000FFu);
    EXPECT_EQ(p.rgba(10, 10), 0x0000FFFFu);  // the later box on top
    EXPECT_EQ(p.rgba(19, 1) & 0xFF, 0u);
  }
  {
    ZQ_Ref<KOI_View> view{static_cast<KOI_View *>((new KOI_View)->KOF_init())};
    s.display()->set_KOT_host_view(view.get());
    Pixel_Context p(20, 20);
    s.display()->KOT_draw_with_focus_lock(context_of(p));
    EXPECT_EQ(p.rgba(4, 4), 0xFF0000FFu);
    EXPECT_EQ(view->KOI_does_need_displayed, 0);
  }
  {
    ZQ_Ref<ZQT_Hidden_View> hidden{static_cast<ZQT_Hidden_View *>((new ZQT_Hidden_View)->KOF_init())};
    s.display()->set_KOT_host_view(hidden.get());
    Pixel_Context p(20, 20);
    s.display()->KOT_draw_with_focus_lock(context_of(p));
    EXPECT_EQ(p.rgba(4, 4) & 0xFF, 0u);
    EXPECT_EQ(hidden->KOI_does_need_displayed, 1);
    s.display()->set_KOT_host_view(nullptr);
  }
}

// A page layer that paints its underlay and overlay as two stripes and
// notes the order of the calls.
class ZQT_Striped_Page_Layer : public KOT_Page_Layer, public HK_Page_Underlay_Interface {
 public:
  std::string calls;
  void HK_draw_page_underlay(ZQ_Root *context) override { stripe(context, 'u', 0, 1, 0); }
  void HK_draw_page_overlay(ZQ_Root *context) override { stripe(context, 'o', 1, 1, 0); }

 private:
  void stripe(ZQ_Root *context, char call, double r, double g, double b) {
    calls += call;
    cairo_t *cr = static_cast<HK_CG_Drawing_Context *>(context)->get_HK_cg_context();
    cairo_set_source_rgb(cr, r, g, b);
    cairo_rectangle(cr, 0, call == 'u' ? 0 : 16, 20, 4);  // the underlay across the top, the overlay at the bottom
    cairo_fill(cr);
  }
};

TEST(DisplayLayer, DrawsThePageUnderlayThenTheRootLayerThenTheOverlay) {
  View_Scene s;
  s.add_box(rect(2, 0, 12, 20), 1, 0, 0);
  ZQ_Ref<ZQT_Striped_Page_Layer> page{static_cast<ZQT_Striped_Page_Layer *>(
      (new ZQT_Striped_Page_Layer)->KOT_init_with_view_master(s.master.get()))};
  KOT_Page_Layer *own = s.master->get_KOT_page_layer();
  s.master->set_KOT_page_layer(page.get());
  Pixel_Context p(20, 20);
  s.display()->HK_draw_in_context(context_of(p));
  s.master->set_KOT_page_layer(own);
  EXPECT_EQ(page->calls, "uo");
  EXPECT_EQ(p.rgba(15, 1), 0x00FF00FFu);  // underlay where the box is not
  EXPECT_EQ(p.rgba(5, 1), 0xFF0000FFu);   // the box over the underlay
  EXPECT_EQ(p.rgba(5, 18), 0xFFFF00FFu);  // the overlay over the box
}

}  // namespace graphic_view_master_test
