// The 3-D point map and volume inspectors: the colour-mode pop-up's items
// (any mode past 4 is shown and written as a valid item), and the volume's
// nine grid fields tested together and applied only when the values fill
// the grid.
#include "depthgraph_editors/datagraphics/rpe_scatter_inspectors.h"
#include "depthgraph_editors/datagraphics/rpe_volume_inspectors.h"
#include "depthgraph_editors/statistics/rpe_data_grid_inspector.h"
#include "depthgraph_editors/tables/rpe_data3d_column_editor.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "engine/parts/hk_class_information.h"
#include "depthgraph_editors/templates/rpe_templates.h"
#include "depthgraph_editors/tests/rpet_message_companion.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_point_map.h"
#include "depthgraphs/graph/rp_depth_sample_book.h"
#include "depthgraphs/graph/rp_depth_volume.h"
#include "depthgraphs/graph/rp_depth_polygons.h"
#include "arrays/families/kog_hepta_array.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "engine/public/zqpublic_data_table.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "editors/datagraphics/hke_point_map_editors.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include "engine/kinds/hk_fill_gradient.h"
#include "toolkit/coding/kot_send_by_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The sample perspective page of one kind, with its data graphic.
struct Data3D_Scene {
  // Read by the member initialiser, so it runs before the constructor body switches the mode; the
  // destructor puts this value back.
  int32_t saved_mode = KOT_run_mode();
  // Members are released in reverse order: controls first, then the validators, the document and
  // the facility. Inspectors and fields are therefore let go before what they were opened with, so
  // keep this order when adding a member.
  ZQ_Ref<KOT_User_Facility> facility;
  RPET_Message_Companion *companion = nullptr;  // the facility owns it
  ZQ_Ref<HK_Graphic_Document> document;
  // Points into the document's tree and stays null when a step of the page building fails, so a
  // test that uses it asserts it first.
  KOT_Graphic_Master *graphic = nullptr;
  ZQ_Ref<KOT_Number_Validator> numbers{(new KOT_Number_Validator)->KOF_init_with_value_kind(0)};
  // The tests give this validator to the grid length fields and the one above to the limit fields.
  ZQ_Ref<KOT_Number_Validator> integers{(new KOT_Number_Validator)->KOF_init_with_value_kind(3)};
  // Holds every inspector, field and pop-up a test makes until the scene ends, so the plain
  // pointers handed out stay usable throughout a test.
  std::vector<ZQ_Ref<ZQ_Root>> controls;

  // Builds the page in steps that each pass a null on to the next. The constructor itself reports
  // nothing; the outcome is read from `graphic`.
  explicit Data3D_Scene(uint32_t kind) {
    KOT_set_run_mode(1);
    HK_ensure_font_pool();
    facility = ZQ_Ref<KOT_User_Facility>((new KOT_User_Facility)->KOT_init_with_kind(1));
    facility->KOT_prepare_resources_mode(facility->resource_kind, facility->resource_mode);
    companion = static_cast<RPET_Message_Companion *>((new RPET_Message_Companion)->KOF_init());
    facility->set_KOT_application_companion(companion);
    document = ZQ_Ref<HK_Graphic_Document>(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
    auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
    auto *layer = view ? dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_page_layer()->get_KOT_active_layer()) : nullptr;
    if (view) view->get_KOT_page_layer()->set_KOT_does_use_history(100);
    auto *graph = dynamic_cast<RP_Perspective_Graph *>(layer ? RP_fill_sample_perspective_page_kind(layer, kind) : nullptr);
    auto *data = graph ? dynamic_cast<HK_Layer *>(graph->get_HK_data_foreground_layer()) : nullptr;
    // The count is tested first because an empty layer has no element 0. The sample's data graphic
    // is taken to be the first one in the foreground layer.
    if (data && data->get_HK_graphic_list()->get_HK_graphic_count() > 0)
      graphic = data->get_HK_graphic_list()->HK_graphic_at_index(0);
  }
  // The body runs before the members are released, so the controls and the document go away with
  // the earlier run mode already back.
  ~Data3D_Scene() { KOT_set_run_mode(saved_mode); }
  // A copy would restore the run mode a second time and share the same document, so a scene cannot
  // be copied.
  Data3D_Scene(const Data3D_Scene &) = delete;
  Data3D_Scene &operator=(const Data3D_Scene &) = delete;

  // Opens an inspector on the scene's facility and loads its preferences before handing it out.
  // The caller gets a borrowed pointer that lasts as long as the scene, and no graphic is attached
  // yet.
  template <class T>
  T *open() {
    auto *made = static_cast<T *>((new T)->KOT_init_with_user_facility_index(facility.get(), 0));
    controls.emplace_back(made);
    made->KOTN_load_preferences();
    return made;
  }
  // Makes a text field that reads its text through the given validator. It is returned as the root
  // type because the inspectors' field members are declared that way.
  ZQ_Root *field(KOT_Number_Validator *formatter) {
    auto *f = static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init());
    f->KOI_update_to_format_type_font_formatter(2, nullptr, formatter);
    controls.emplace_back(f);
    return f;
  }
};

// Sets the field's value directly; the tests then call the inspector's action or validation
// themselves. The cast is unchecked, so the argument must be a field made by the scene.
void type_grid(ZQ_Root *field, const char *text) {
  ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init_from_utf8(text));
  static_cast<KOI_Text_Field *>(field)->KOI_update_to_widestring_value(value.get());
}

// A field without a value reads as an empty string, so a comparison with expected text fails
// cleanly instead of following a null.
std::string grid_text(ZQ_Root *field) {
  KOF_Widestring *value = static_cast<KOI_Text_Field *>(field)->KOI_widestring_value();
  return value ? value->KOF_utf8_value() : std::string();
}

}  // namespace

// Checks both directions of the mapping, which are not inverses. A point map in mode 7 shows item
// 2, and item 2 writes mode 2. A scatter in mode 2 shows item 0, and item 0 writes mode 0.
TEST(Data3DInspectors, IntensityItemsAndModes) {
  struct Case {
    // The expected items for each mode. The scatter has no item of its own for mode 2, so modes 3
    // and 4 sit one place lower there. The largest 32-bit value is included because it would pass
    // a "not above 4" test if it were read as signed.
    uint32_t mode, map_item, scatter_item;
  } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 0}, {3, 3, 2}, {4, 4, 3}, {5, 2, 0}, {7, 2, 0}, {0xFFFFFFFFu, 2, 0}};
  for (const Case &c : cases) {
    EXPECT_EQ(RPE_point_map_intensity_item(c.mode), c.map_item) << c.mode;
    EXPECT_EQ(RPE_scatter_intensity_item(c.mode), c.scatter_item) << c.mode;
  }
  // Indexed by item. The point map has five items, so items 5 and 6 fall back to mode 2.
  const uint32_t map_modes[] = {0, 1, 2, 3, 4, 2, 2};
  // The scatter has four items, with item 2 writing mode 3 and item 3 writing mode 4; items 4 to 6
  // fall back to mode 0.
  const uint32_t scatter_modes[] = {0, 1, 3, 4, 0, 0, 0};
  for (uint32_t item = 0; item < 7; ++item) {
    EXPECT_EQ(RPE_point_map_intensity_mode(item), map_modes[item]) << item;
    EXPECT_EQ(RPE_scatter_intensity_mode(item), scatter_modes[item]) << item;
  }
}

TEST(Data3DInspectors, APointMapInAnUnknownModeShowsAndWritesAValidItem) {
  Data3D_Scene s(RP_SAMPLE_SURFACE);
  ASSERT_NE(s.graphic, nullptr);
  auto *inspector = s.open<RPE_Point_Map3D_Inspector>();
  auto *popup = static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->KOF_init());
  s.controls.emplace_back(popup);
  // Five items, so that each index from 0 to 4 can be selected.
  for (int n = 0; n < 5; ++n) popup->HK_add_item();
  inspector->intensity_popup = popup;
  inspector->KOT_attach_to_graphic(s.graphic);
  auto *draw = static_cast<RP_Point_Map3D_Draw *>(s.graphic->draw_part);
  // The mode is set on the draw part behind the inspector's back, so the pop-up has to be
  // refreshed by hand before its selection is read.
  draw->set_RP_color_mode(7);
  inspector->RPE_update_intensity_popup();
  EXPECT_EQ(popup->get_HK_selected_index(), 2u);
  // Runs the action without a new choice. The draw part goes from 7 to 2, because what is written
  // comes from the item shown and not from the old mode.
  inspector->RPE_intensity_action(popup);
  EXPECT_EQ(draw->get_RP_color_mode(), 2u);
  popup->HK_select_item_at_index(4);
  inspector->RPE_intensity_action(popup);
  EXPECT_EQ(draw->get_RP_color_mode(), 4u);
}

// Each case types all nine fields and then runs the action once. A refused grid must give one
// report and leave the source alone; an accepted one must reach the source without a report.
TEST(Data3DInspectors, VolumeGridIsTestedAndAppliedAsNineValues) {
  struct Case {
    const char *name;
    // The x, y and z lengths as typed. Against 1000 values, 10 x 10 x 10 fits exactly, 10 x 10 x
    // 11 needs 1100 and is refused, and 5 x 5 x 5 uses 125 and is accepted with values left over.
    // 100000 cubed is 10^15 cells, past the 32-bit range, and is reported as an ordinary mismatch.
    const char *lengths[3];
    const char *report;  // "" when applied
  } cases[] = {
      {"the values fill the grid", {"10", "10", "10"}, ""},
      {"one cell too many", {"10", "10", "11"}, "Grid dimensions do not match the data length.\n"},
      {"more values than cells", {"5", "5", "5"}, ""},
      {"a zero length", {"10", "0", "10"},
       "Grid y-dimensions is non-positive. Please set all grid lengths to greater than zero values.\n"},
      {"not a whole number", {"10", "10", "x"}, "Z grid length must be a valid decimal whole number greater than 0.\n"},
      {"a product past 32 bits", {"100000", "100000", "100000"}, "Grid dimensions do not match the data length.\n"},
  };
  for (const Case &c : cases) {
    // A new scene for each case, so a grid applied by one case is not the starting grid of the
    // next.
    Data3D_Scene s(RP_SAMPLE_VOLUME);
    ASSERT_NE(s.graphic, nullptr) << c.name;
    auto *inspector = s.open<RPE_Volume3D_Inspector>();
    RPE_Volume3D_Inspector &v = *inspector;
    // Addresses of the inspector's members, not their values: the loops below first store new
    // fields through them and later type into the same fields.
    ZQ_Root **const lengths[3] = {&v.grid_x_length_text_field, &v.grid_y_length_text_field, &v.grid_z_length_text_field};
    ZQ_Root **const limits[6] = {&v.grid_x_minimum_text_field, &v.grid_x_maximum_text_field,
                                 &v.grid_y_minimum_text_field, &v.grid_y_maximum_text_field,
                                 &v.grid_z_minimum_text_field, &v.grid_z_maximum_text_field};
    for (ZQ_Root **f : lengths) *f = s.field(s.integers.get());
    for (ZQ_Root **f : limits) *f = s.field(s.numbers.get());
    v.KOT_attach_to_graphic(s.graphic);
    // The cast is unchecked and relies on the scene having been made with the volume sample.
    auto *source = static_cast<RP_Volume3D_Source *>(s.graphic->source_part);
    KOF_Double_Array *values = source->get_HK_values();
    ASSERT_NE(values, nullptr);
    // The sample's own values are replaced by exactly 1000, which is the number the case table is
    // worked out against.
    values->KOF_truncate_to_length(0);
    for (int n = 0; n < 1000; ++n) KOF_double_array_append(values, n / 1000.0);
    // Read before anything is typed, so the refused cases can show that the length did not move.
    const uint32_t old_z = source->get_RP_map_z_length();
    // Fills the fields from the source first; the typing that follows must come after it or it
    // would be overwritten.
    v.HKE_update_grid_fields();
    for (int i = 0; i < 3; ++i) type_grid(*lengths[i], c.lengths[i]);
    // In the order of `limits`: x 0 to 1, y 0 to 2, z -1 to 1. The y maximum of 2 and the z
    // minimum of -1 differ from the other limits, so a value stored in the wrong place shows up in
    // the checks below.
    const char *limit_texts[6] = {"0", "1", "0", "2", "-1", "1"};
    for (int i = 0; i < 6; ++i) type_grid(*limits[i], limit_texts[i]);
    // Counted just before the action, so messages from the set-up are not taken for its report.
    const size_t reports = s.companion->messages.size();
    v.HKE_update_grid_action(nullptr);
    if (*c.report) {
      // Exactly one more message, however many fields were read. This is an assert because the
      // next line takes the last message, which needs a list that is not empty.
      ASSERT_EQ(s.companion->messages.size(), reports + 1) << c.name;
      EXPECT_EQ(s.companion->messages.back().first, c.report) << c.name;
      EXPECT_EQ(source->get_RP_map_z_length(), old_z) << c.name;
    } else {
      EXPECT_EQ(s.companion->messages.size(), reports) << c.name;
      EXPECT_EQ(source->get_RP_map_z_length(), uint32_t(std::stoul(c.lengths[2]))) << c.name;
      EXPECT_EQ(source->get_HK_map_y_maximum(), 2) << c.name;
      EXPECT_EQ(source->get_RP_map_z_minimum(), -1) << c.name;
      // The field still shows the typed length after the grid has been applied.
      EXPECT_EQ(grid_text(v.grid_z_length_text_field), c.lengths[2]) << c.name;
    }
  }
}

// The z fields read like the base's grid fields (the length a whole
// number, the limits decimals) and the data table selects its cells three
// coordinates at a time.
TEST(Data3DInspectors, TheVolumesZFieldsAndDataTableAreSetUpLikeTheGrid) {
  // Declared before the scene and so destroyed after it; the companion and the fields can use its
  // formatters for the scene's whole life.
  ZQ_Ref<KOT_Application_Edit_Object> application(
      static_cast<KOT_Application_Edit_Object *>((new KOT_Application_Edit_Object)->KOT_init_with_master(nullptr)));
  Data3D_Scene s(RP_SAMPLE_VOLUME);
  ASSERT_NE(s.graphic, nullptr);
  s.companion->edit_object = application.get();
  RPE_Volume3D_Inspector &v = *s.open<RPE_Volume3D_Inspector>();
  ASSERT_NE(v.get_HKE_tab_host(), nullptr);
  v.get_HKE_tab_host()->is_hosted = 0;
  // All three fields start with the scene's decimal validator, the length included. Finding the
  // application's formatters in them afterwards shows that the inspector replaced them.
  for (ZQ_Root **f : {&v.grid_z_length_text_field, &v.grid_z_minimum_text_field, &v.grid_z_maximum_text_field})
    *f = s.field(s.numbers.get());
  KOT_Graphic_Master *table_graphic = HK_Data_Table::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  // Declared before the table, so the table is released before the graphic it was made with.
  ZQ_Ref<KOT_Graphic_Master> held(table_graphic);
  ZQ_Ref<ZQPUBLIC_DataTable> table((new ZQPUBLIC_DataTable)->init_HK_with_master(table_graphic));
  // The qualifier must exist before it is fetched on the next line, where a null would end the
  // test.
  table->HK_ensure_event_qualifier();
  auto *behaviour = dynamic_cast<HK_Table_Event_Qualifier *>(table->get_HK_control_behavior());
  ASSERT_NE(behaviour, nullptr);
  v.data_table = table.get();
  v.KOT_attach_to_graphic(s.graphic);
  // The step under test: the formatters and the selection kinds checked below are read only after
  // this call.
  v.HKE_update_controls();
  EXPECT_EQ(static_cast<KOI_Text_Field *>(v.grid_z_length_text_field)->get_KOI_formatter(),
            application->get_KOT_integer_formatter());
  EXPECT_EQ(static_cast<KOI_Text_Field *>(v.grid_z_maximum_text_field)->get_KOI_formatter(),
            application->get_KOT_number_formatter());
  EXPECT_EQ(behaviour->get_HK_selection_kinds(), 3u);
  // The table is a local and goes before the scene, whose controls still hold the inspector.
  // Clearing the pointer keeps the inspector from being left with a table that no longer exists.
  v.data_table = nullptr;
  table->set_HK_table_data(nullptr);
  s.companion->edit_object = nullptr;
}

TEST(Data3DInspectors, SeveralBadGridFieldsGiveOneReportInTableOrder) {
  Data3D_Scene s(RP_SAMPLE_VOLUME);
  ASSERT_NE(s.graphic, nullptr);
  auto *inspector = s.open<RPE_Volume3D_Inspector>();
  RPE_Volume3D_Inspector &v = *inspector;
  for (ZQ_Root **f : {&v.grid_x_length_text_field, &v.grid_y_length_text_field, &v.grid_z_length_text_field})
    *f = s.field(s.integers.get());
  for (ZQ_Root **f : {&v.grid_x_minimum_text_field, &v.grid_x_maximum_text_field, &v.grid_y_minimum_text_field,
                      &v.grid_y_maximum_text_field, &v.grid_z_minimum_text_field, &v.grid_z_maximum_text_field})
    *f = s.field(s.numbers.get());
  v.KOT_attach_to_graphic(s.graphic);
  v.HKE_update_grid_fields();
  // Kept to show further down that the refused text is replaced by what the field held before.
  const std::string z_length = grid_text(v.grid_z_length_text_field);
  // Two faults in two different fields, while validation is asked for the second one only.
  type_grid(v.grid_x_maximum_text_field, "wide");
  type_grid(v.grid_z_length_text_field, "x");
  EXPECT_EQ(v.HKE_validate_grid_fields(v.grid_z_length_text_field), 0);
  ASSERT_FALSE(s.companion->messages.empty());
  // Both faults come in a single message, the x line before the z line, although the z field is
  // the one being validated.
  EXPECT_EQ(s.companion->messages.back().first,
            "X grid maximum must be a valid decimal number.\n"
            "Z grid length must be a valid decimal whole number greater than 0.\n");
  // The report is tied to the field that validation was called with, not to the first faulty one.
  EXPECT_EQ(s.companion->messages.back().second, v.grid_z_length_text_field);
  // The bad "x" is gone and the earlier length is back.
  EXPECT_EQ(grid_text(v.grid_z_length_text_field), z_length);
}

TEST(Data3DInspectors, ColourMapLabelsFollowTheMode) {
  {
    // The block ends this scene before the volume's scene opens, so the run mode is restored
    // before it is saved again.
    Data3D_Scene s(RP_SAMPLE_SURFACE);
    ASSERT_NE(s.graphic, nullptr);
    auto *inspector = s.open<RPE_Point_Map3D_Inspector>();
    inspector->KOT_attach_to_graphic(s.graphic);
    HKE_Color_Map_Editor_Surrogate *map = inspector->colormap();
    ASSERT_NE(map, nullptr);
    // The colour map edits the surface's gradient and its colour table.
    ZQ_Root *gradient = nullptr;
    // Asks the edit part by method name, so its concrete type is not needed here. The result
    // starts as null, and the separate null check on the map's gradient keeps two nulls from
    // passing as a match.
    KOT_send_for(s.graphic->edit_part, "get_HK_fill_gradient", '@', &gradient);
    EXPECT_NE(map->get_HKE_fill_gradient(), nullptr);
    EXPECT_EQ(static_cast<ZQ_Root *>(map->get_HKE_fill_gradient()), gradient);
    EXPECT_EQ(map->second_color_map, static_cast<RP_Point_Map3D_Draw *>(s.graphic->draw_part)->get_HK_color_table());
    EXPECT_NE(map->second_color_map, nullptr);
    auto *source = static_cast<RP_Point_Map3D_Source *>(s.graphic->source_part);
    // A range of -3 to 7 cannot be confused with the 0 to 1 that other modes give, so the limits
    // tell which source the labels were taken from.
    source->set_HK_uses_value_range(1);
    source->set_HK_value_range_minimum(-3);
    source->set_HK_value_range_maximum(7);
    auto *draw = static_cast<RP_Point_Map3D_Draw *>(s.graphic->draw_part);
    struct Case {
      uint32_t mode;
      const char *label;
      // Modes 3 and 0 show the value range of the source, while 2 and 4 run from 0 to 1. Mode 9 is
      // past the last one and is labelled like mode 2, the same fallback as in the pop-up.
      double minimum, maximum;
    } cases[] = {{3, "Z Value", -3, 7}, {0, "None", -3, 7}, {2, "Radiance", 0, 1}, {4, "Distance", 0, 1},
                 {9, "Radiance", 0, 1}};
    for (const Case &c : cases) {
      // Setting the mode on the draw part is followed by an explicit label update, since the
      // change does not go through the inspector's action.
      draw->set_RP_color_mode(c.mode);
      inspector->HKE_update_color_map_labels();
      EXPECT_EQ(map->get_HKE_map_title()->KOF_utf8_value(), c.label) << c.mode;
      EXPECT_EQ(map->get_HKE_data_minimum(), c.minimum) << c.mode;
      EXPECT_EQ(map->get_HKE_data_maximum(), c.maximum) << c.mode;
    }
  }
  Data3D_Scene s(RP_SAMPLE_VOLUME);
  ASSERT_NE(s.graphic, nullptr);
  auto *inspector = s.open<RPE_Volume3D_Inspector>();
  inspector->KOT_attach_to_graphic(s.graphic);
  HKE_Color_Map_Editor_Surrogate *map = inspector->colormap();
  ASSERT_NE(map, nullptr);
  // The volume maps to the palette of its polygons graphic.
  KOT_Graphic_Master *polygons = static_cast<RP_Volume3D *>(s.graphic)->get_RP_polygons_graphic();
  ASSERT_NE(polygons, nullptr);
  KOG_Hepta_Array *palette = static_cast<RP_Polygons3D_Draw *>(polygons->draw_part)->get_HK_palette_color_table();
  ASSERT_NE(palette, nullptr);
  auto *draw = static_cast<RP_Volume3D_Draw *>(s.graphic->draw_part);
  // Indexed by mode. Mode 5 is past the last label and reads "None", unlike the surface, where an
  // unknown mode reads "Radiance".
  const char *labels[] = {"None", "False", "Radiance", "Density", "Distance", "None"};
  for (uint32_t mode = 0; mode < 6; ++mode) {
    draw->set_RP_color_mode(mode);
    inspector->HKE_update_color_map_labels();
    EXPECT_EQ(map->get_HKE_map_title()->KOF_utf8_value(), labels[mode]) << mode;
    EXPECT_EQ(map->get_HKE_data_minimum(), 0) << mode;
    EXPECT_EQ(map->get_HKE_data_maximum(), 1) << mode;
    // Compares pointers: in every mode the map must edit the polygons' own palette and not a copy
    // of it.
    EXPECT_EQ(map->get_HKE_color_map(), palette) << mode;
  }
}

TEST(Data3DInspectors, ColourTablesRegisterTheirCompanionControls) {
  // Only the facility matters here. No inspector is attached to a graphic, so the companion
  // controls must be registered by opening alone.
  Data3D_Scene s(RP_SAMPLE_SCATTER);
  // Joined to a prefix to give the registered name: "color_map_table_" and "vertical_slider" make
  // "color_map_table_vertical_slider". Three inspectors with seven roles give 21 lookups.
  const char *const roles[] = {"vertical_slider",   "vertical_text_field",   "vertical_stepper",
                               "horizontal_slider", "horizontal_text_field", "horizontal_stepper",
                               "edit_menu_pub"};
  struct Case {
    HKE_Editor *inspector;
    std::string prefix;
  } cases[] = {{s.open<RPE_Point_Map3D_Inspector>(), "color_map_table_"},
               {s.open<RPE_Scatter3D_Inspector>(), "marker_colors_table_"},
               {s.open<RPE_Volume3D_Inspector>(), "color_map_table_"}};
  for (const Case &c : cases)
    for (const char *role : roles) {
      const std::string name = c.prefix + role;
      // An index of 0 or more counts as found. The text is passed as a pointer with a length into
      // `name`, which lives until the end of the loop pass.
      EXPECT_GE(c.inspector->get_HKE_control_registry()->KOI_index_of_component_named(
                    KOF_C_String{name.c_str(), uint32_t(name.size())}),
                0)
          << c.inspector->get_KOF_class()->name << " " << name;
    }
}

TEST(Data3DInspectors, TheScatterInspectorShowsThePointsAndTheirStatistics) {
  Data3D_Scene s(RP_SAMPLE_SCATTER);
  ASSERT_NE(s.graphic, nullptr);
  auto *inspector = s.open<RPE_Scatter3D_Inspector>();
  // A plain layer graphic, used to show that the inspector turns down a graphic that is not a
  // scatter.
  ZQ_Ref<KOT_Graphic_Master> rectangle(HK_Layer::HK_class_information()->HK_new_graphic_with_widget(nullptr));
  EXPECT_EQ(inspector->KOT_can_attach_to(rectangle.get()), 0);
  EXPECT_EQ(inspector->KOT_can_attach_to(s.graphic), 1);
  // The pages are built first and the graphic attached second; the points table and the statistics
  // are looked up only after both.
  inspector->HKE_build_tabs();
  inspector->KOT_attach_to_graphic(s.graphic);
  auto *points = static_cast<RP_Scatter3D_Source *>(s.graphic->source_part)->get_RP_points();
  ASSERT_NE(points, nullptr);
  auto *cells = dynamic_cast<RPE_Data3D_Column_Editor *>(inspector->data_points_table);
  ASSERT_NE(cells, nullptr);
  // The same object, not an equal copy, so the table edits the points that the scatter draws.
  EXPECT_EQ(cells->get_RPE_points(), points);
  auto *statistics = dynamic_cast<RPE_Data_Grid_Inspector_Detail *>(inspector->statistics_surrogate);
  ASSERT_NE(statistics, nullptr);
  // Brings the statistics up to date before the number of points is read from them.
  statistics->KOT_update_controls();
  EXPECT_EQ(statistics->get_RPE_number_of_points(), points->count);
  // Scatter items: mode 2 shows item 0; item 2 writes mode 3 ("Z Value").
  auto *popup = static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->KOF_init());
  s.controls.emplace_back(popup);
  // Four items, one fewer than the point map's pop-up, so index 3 is the last.
  for (int n = 0; n < 4; ++n) popup->HK_add_item();
  inspector->intensity_popup = popup;
  auto *draw = static_cast<RP_Scatter3D_Draw *>(s.graphic->draw_part);
  draw->set_RP_color_mode(2);
  inspector->RPE_update_intensity_popup();
  EXPECT_EQ(popup->get_HK_selected_index(), 0u);
  popup->HK_select_item_at_index(2);
  inspector->RPE_intensity_action(popup);
  EXPECT_EQ(draw->get_RP_color_mode(), 3u);
  // "Z Value" labels the scatter's colour map with the points' z extent.
  HKE_Color_Map_Editor_Surrogate *map = inspector->colormap();
  ASSERT_NE(map, nullptr);
  // Taken from the points themselves, to be compared with the limits that the action has already
  // put on the colour map.
  const KOG_Box3D bounds = static_cast<RP_Scatter3D_Source *>(s.graphic->source_part)->get_RP_point_bounds();
  // Requires a real extent in z, so the minimum and maximum checks below cannot pass with the two
  // ends swapped.
  ASSERT_LT(bounds.first.z, bounds.second.z);
  EXPECT_EQ(map->get_HKE_map_title()->KOF_utf8_value(), "Z Value");
  EXPECT_DOUBLE_EQ(map->get_HKE_data_minimum(), bounds.first.z);
  EXPECT_DOUBLE_EQ(map->get_HKE_data_maximum(), bounds.second.z);
  // Item 3 writes mode 4, "Distance", and the limits go from the z extent to 0 and 1. No label
  // update is called in between, so the action must refresh the colour map itself.
  popup->HK_select_item_at_index(3);
  inspector->RPE_intensity_action(popup);
  EXPECT_EQ(map->get_HKE_map_title()->KOF_utf8_value(), "Distance");
  EXPECT_EQ(map->get_HKE_data_minimum(), 0);
  EXPECT_EQ(map->get_HKE_data_maximum(), 1);
}

// Each 3-D inspector lays its pages out from the perspective bundle: every
// page it registers is a layout the bundle ships (the help page is the
// editors' own), and the pages come in the order the inspector shows them.
TEST(Data3DInspectors, PagesAreTheBundlesLayouts) {
  Data3D_Scene s(RP_SAMPLE_SCATTER);
  struct Case {
    HKE_Editor *inspector;
    // Only the leading pages, in order; an inspector may register more after them.
    std::vector<std::string> first_pages;
  } cases[] = {
      {s.open<RPE_Point_Map3D_Inspector>(),
       {"RPDE_Point_Map_Editor_Data", "RPDE_Point_Map_Editor_Graphics", "RPDE_Point_Map_Editor_Fill",
        "RPDE_Point_Map_Editor_Segments"}},
      {s.open<RPE_Scatter3D_Inspector>(),
       {"RPDE_Scatter_Editor_Data", "RPDE_Scatter_Editor_Graphics", "RPDE_Scatter_Editor_Fill",
        "RPDE_Scatter_Editor_Segments", "RPDE_Scatter_Editor_Statistics"}},
      {s.open<RPE_Volume3D_Inspector>(),
       {"RPDE_Volume_Editor_Data", "RPDE_Volume_Editor_Graphics", "RPDE_Volume_Editor_Fill"}},
      {s.open<RPE_Point_Tags3D_Inspector>(),
       {"RPDE_Point_Tags_Editor_Markers", "RPDE_Point_Tags_Editor_Labels", "RPDE_Point_Tags_Editor_Values",
        "RPDE_Point_Tags_Editor_Colors"}},
  };
  // Collected once and then searched for each registered page.
  std::vector<std::string> shipped;
  for (uint32_t i = 0; i < RPE_template_count(); ++i) shipped.emplace_back(RPE_template_name_at(i));
  for (Case &c : cases) {
    const std::string name = c.inspector->get_KOF_class()->name;
    c.inspector->HKE_build_tabs();
    KOF_String_List *tabs = c.inspector->get_HKE_tab_host()->tab_template_names;
    KOF_String_List *pages = c.inspector->get_HKE_tab_host()->page_template_names;
    ASSERT_NE(tabs, nullptr) << name;
    std::vector<std::string> registered;
    // Tabs are added before pages, so the expected names are matched against the tabs first. Only
    // the tab list is required; a null page list is skipped by the loop's condition.
    for (KOF_String_List *list : {tabs, pages})
      for (uint32_t i = 0; list && i < list->length; ++i)
        registered.emplace_back(KOF_text(list->KOF_string_list_element_at_index(i)));
    // Must hold before the next check, which builds a range of that many elements and would run
    // past the end of a shorter list.
    ASSERT_GE(registered.size(), c.first_pages.size()) << name;
    EXPECT_EQ(std::vector<std::string>(registered.begin(), registered.begin() + c.first_pages.size()), c.first_pages)
        << name;
    for (const std::string &layout : registered) {
      // The help page comes from the editors, so it is not looked for among the shipped names.
      if (layout == "HKBE_Graphic_Editor_Help") continue;
      EXPECT_NE(std::find(shipped.begin(), shipped.end(), layout), shipped.end()) << name << " " << layout;
    }
  }
}

TEST(Data3DInspectors, TheBundleTemplatesCarryTheRegistrationNamesAndAreWritten) {
  struct Case {
    const char *name;
    // Names the template must contain; others may be present, and order does not matter.
    std::vector<std::string> carries;
  } cases[] = {
      {"RPAE_Linear_Single_Coordinate_Graph_Editor", {"perspective_text_field", "yaw_angle_stepper", "z_increment_text_field"}},
      {"RPAE_Linear_Single_Coordinate_Graph_Editor_Planes", {"focus_component_index_pub", "yz2_graph_state_button"}},
      {"RPDE_Scatter_Editor_Statistics", {"number_of_data_values_text_field", "yz_r_coef_text_field"}},
      {"RPDE_Volume_Editor_Graphics", {"grid_z_length_text_field", "intensity_type_pub"}},
      {"RPA_Linear_Single_Coordinate_Graph_Overview", {"overview_webview"}},
  };
  for (const Case &c : cases) {
    // Stays null when no template has the wanted name, so the assert below also catches a missing
    // template.
    const char *const *names = nullptr;
    for (uint32_t i = 0; i < RPE_template_count(); ++i)
      if (std::string(RPE_template_name_at(i)) == c.name) names = RPE_template_names_of(i);
    ASSERT_NE(names, nullptr) << c.name;
    std::vector<std::string> carried;
    // The list of names ends with a null pointer and carries no count.
    for (const char *const *n = names; *n; ++n) carried.emplace_back(*n);
    for (const std::string &wanted : c.carries)
      EXPECT_NE(std::find(carried.begin(), carried.end(), wanted), carried.end()) << c.name << " " << wanted;
  }
  // A writable array and not a pointer to a literal, because mkdtemp replaces the six X characters
  // in place with the name it picks.
  char pattern[] = "/tmp/rpe_templates_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  // Copied only after mkdtemp has filled in the final name.
  const std::string folder = pattern;
  ZQ_Ref<KOF_String> path(KOF_new_string(folder.c_str()));
  EXPECT_EQ(RPE_write_templates(path.get()), 1);
  // One file for each template in the bundle, named after the template; the return value alone
  // would not show which one is absent.
  for (uint32_t i = 0; i < RPE_template_count(); ++i)
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + RPE_template_name_at(i) + ".zqibook")) << RPE_template_name_at(i);
  // The checks after the folder is made are expectations and not asserts, so a failed one still
  // lets the test reach this clean-up.
  std::filesystem::remove_all(folder);
}
