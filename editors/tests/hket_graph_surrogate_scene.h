// The scene of the axis and grid sub-inspector tests: the sample graph
// page (made by code in a white page document) whose linear graph a
// graph-inspector double edits, with the x axis and x grid sub-inspectors
// embedded as a graph inspector embeds them, their controls made here, and
// a companion that notes every message shown beside a field.
#pragma once

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_graphic_editor.h"
#include "editors/graphs/hke_axis_grid_editor_surrogates.h"
#include "editors/graphs/hke_axis_main_editor_surrogate.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_grid.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_graph_book.h"
#include "engine/graphs/hk_graph_edit.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_draw.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_image_bounds_attributes.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "platform/images/zqp_images.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <string>
#include <utility>
#include <vector>

// Notes the messages shown beside a view.
class HKET_Message_Companion : public KOT_Application_Companion_Interface {
  ZQ_DECLARE_CLASS(HKET_Message_Companion)
 public:
  // Entries stay in the order reported, so the last one is the newest. The view is a bare pointer,
  // kept to be compared and not to keep the view alive. Nothing here empties the list between two
  // steps of a test.
  std::vector<std::pair<std::string, ZQ_Root *>> messages;
  void KOT_report_message_at_view(KOF_String *message, ZQ_Root *view) override {
    // The text is copied into a std::string at once, so an entry does not depend on how long the
    // message lives.
    messages.emplace_back(KOF_text(message), view);
  }
  // No application edit object: the fields keep the formatters they have.
  ZQ_Root *get_KOT_application_edit_object() override { return nullptr; }
};

// A graph inspector double: it keeps the grid sub-inspectors, which the
// axis sub-inspectors ask for by name.
class HKET_Graph_Host : public HKE_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKET_Graph_Host)
 public:
  // Not owned: Scene::grid holds the object, and Scene sets this pointer before attaching and
  // clears it before that reference goes.
  ZQ_Root *x_grid_surrogate = nullptr;
  // Stays null in Scene, which builds the x sub-inspectors only.
  ZQ_Root *y_grid_surrogate = nullptr;
  ZQ_Root *get_HKE_x_grid_surrogate() { return x_grid_surrogate; }
  ZQ_Root *get_HKE_y_grid_surrogate() { return y_grid_surrogate; }
};

namespace hket_graph_scene {

// Returns a newly made field that the caller must take over, as Scene::keep does. With a null
// formatter the field is left as initialised.
inline KOI_Text_Field *new_field(ZQ_Root *formatter) {
  auto *field = static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init());
  if (formatter) field->KOI_update_to_format_type_font_formatter(2, nullptr, formatter);
  return field;
}

// The field arrives as a ZQ_Root because the outlets are typed so; the cast is unchecked, so pass
// only what new_field made.
inline void type_text(ZQ_Root *field, const char *text) {
  ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init_from_utf8(text));
  static_cast<KOI_Text_Field *>(field)->KOI_update_to_widestring_value(value.get());
}

// A field without a value reads as "", so a test cannot tell it from a field holding empty text.
inline std::string text_of(ZQ_Root *field) {
  KOF_Widestring *value = static_cast<KOI_Text_Field *>(field)->KOI_widestring_value();
  return value ? value->KOF_utf8_value() : std::string();
}

// Everything a test of the x axis and x grid sub-inspectors works on.
struct Scene {
  // Read by the member initialiser, before the constructor body switches the mode; reading it in
  // the body after the switch would save 1.
  int32_t saved_mode = KOT_run_mode();
  // Members are released in reverse order of declaration: grid, axis and host let go before the
  // document they edit, and the facility goes last. Keep that order when adding members.
  ZQ_Ref<KOT_User_Facility> facility;
  HKET_Message_Companion *companion = nullptr;  // the facility owns it
  ZQ_Ref<HK_Graphic_Document> document;
  // Borrowed from the page's layer, so valid only while the document keeps it. It is null when the
  // page could not be built; the accessors below use it unchecked, so a test should assert it
  // first.
  HK_Single_Coordinate_Graph *graph = nullptr;
  ZQ_Ref<HKET_Graph_Host> host;
  ZQ_Ref<HKE_Linear_Axis_Main_Editor_Surrogate> axis;
  ZQ_Ref<HKE_Linear_Axis_Grid_Editor_Surrogate> grid;
  // The two validators are ready before the constructor body runs, because the fields made there
  // take them as formatters.
  ZQ_Ref<KOT_Number_Validator> numbers{(new KOT_Number_Validator)->KOF_init_with_value_kind(0)};
  ZQ_Ref<KOT_Number_Validator> integers{(new KOT_Number_Validator)->KOF_init_with_value_kind(3)};
  std::vector<ZQ_Ref<ZQ_Root>> controls;

  // Builds in order of dependence: the facility before the host that is initialised with it, the
  // host before the sub-inspectors made for it, and the controls before attach(), so that the
  // outlets are filled when the sub-inspectors meet the graph.
  Scene() {
    KOT_set_run_mode(1);
    HK_ensure_font_pool();
    facility = ZQ_Ref<KOT_User_Facility>((new KOT_User_Facility)->KOT_init_with_kind(1));
    facility->KOT_prepare_resources_mode(facility->resource_kind, facility->resource_mode);
    companion = static_cast<HKET_Message_Companion *>((new HKET_Message_Companion)->KOF_init());
    facility->set_KOT_application_companion(companion);
    document = ZQ_Ref<HK_Graphic_Document>(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
    // Each failed step leaves null for the next, so a missing document or an unexpected layer
    // class ends with a null graph instead of a crash here.
    auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
    auto *layer = view ? dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_page_layer()->get_KOT_active_layer())
                       : nullptr;
    // The page has to be filled before the lookup below, which takes the graph as the layer's
    // first graphic.
    if (layer) HK_fill_sample_graph_page(layer);
    // Edits record undo steps, as in a document window.
    if (view) view->get_KOT_page_layer()->set_KOT_does_use_history(100);
    if (auto *list = layer ? dynamic_cast<HK_Layer *>(layer) : nullptr)
      graph = dynamic_cast<HK_Single_Coordinate_Graph *>(list->get_HK_graphic_list()->HK_graphic_at_index(0));
    host = ZQ_Ref<HKET_Graph_Host>(
        static_cast<HKET_Graph_Host *>((new HKET_Graph_Host)->KOT_init_with_user_facility_index(facility.get(), 0)));
    // The factory is given the class record of the wanted type and answers a general pointer, so
    // the record and the cast must name the same class.
    axis = ZQ_Ref<HKE_Linear_Axis_Main_Editor_Surrogate>(
        static_cast<HKE_Linear_Axis_Main_Editor_Surrogate *>(HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(
            HKE_Linear_Axis_Main_Editor_Surrogate::KOF_class_record(), host.get(), 0)));
    grid = ZQ_Ref<HKE_Linear_Axis_Grid_Editor_Surrogate>(
        static_cast<HKE_Linear_Axis_Grid_Editor_Surrogate *>(HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(
            HKE_Linear_Axis_Grid_Editor_Surrogate::KOF_class_record(), host.get(), 0)));
    // Both orientations are set before attach(), which passes the graph's x axis and x grid;
    // changing one means changing the other.
    axis->set_HKE_axis_orientation(HKE_AXIS_X);
    grid->set_HKE_axis_orientation(HKE_AXIS_X);
    // Set before attach(), so that an axis sub-inspector asking the host for its grid partner
    // already finds it.
    host->x_grid_surrogate = grid.get();
    make_axis_controls();
    make_grid_controls();
    attach();
  }
  ~Scene() {
    // The grid reference is released before the host, so the host's bare pointer is cleared first
    // and never outlives what it points to.
    host->x_grid_surrogate = nullptr;
    // The run mode is not part of the Scene and would carry over into later tests. If it was 0,
    // the Scene runs with 1 and puts 0 back; a second Scene made inside the first saves 1 and
    // restores 1.
    KOT_set_run_mode(saved_mode);
  }
  // A copy would share the host and run the destructor a second time, clearing the grid pointer
  // and resetting the run mode while the other Scene is still in use.
  Scene(const Scene &) = delete;
  Scene &operator=(const Scene &) = delete;

  // Binds the host first, since both sub-inspectors are handed it, then the axis and the grid.
  // Without a graph nothing is bound.
  void attach() {
    if (!graph) return;
    host->KOT_attach_to_graphic(graph);
    // A draw part of another class gives null here, and both sub-inspectors then get a null data
    // coordinate.
    auto *draw = dynamic_cast<HK_Single_Coordinate_Graph_Draw *>(graph->draw_part);
    axis->HKE_attach_axis_grid_coordinate_editor(graph->get_HK_x_axis(), graph->get_HK_x_grid(),
                                                 draw ? draw->get_HK_data_coordinate() : nullptr, host.get());
    grid->HKE_attach_grid_coordinate_editor(graph->get_HK_x_grid(), draw ? draw->get_HK_data_coordinate() : nullptr,
                                            host.get());
  }

  // Holds the new object for the Scene's life and returns a bare pointer for an outlet. Growth of
  // the vector moves the references, not the objects, so pointers given out earlier stay valid.
  template <class T>
  ZQ_Root *keep(T *made) {
    controls.emplace_back(made);
    return made;
  }
  ZQ_Root *number_field() { return keep(new_field(numbers.get())); }
  ZQ_Root *integer_field() { return keep(new_field(integers.get())); }
  ZQ_Root *button() { return keep((new HK_Button_Behavior)->KOF_init()); }
  ZQ_Root *stepper() { return keep((new HK_Stepper_Behavior)->KOF_init()); }
  ZQ_Root *popup() { return keep((new HK_Popup_Button_Qualifier)->KOF_init()); }
  ZQ_Root *well() { return keep((new HK_Color_Well_Behavior)->KOF_init()); }

  // Values, widths and offsets get number fields, while counts and the accuracy get integer
  // fields. The shared outlets are set through the base class and the map outlets through the
  // linear type.
  void make_axis_controls() {
    HKE_Axis_Main_Editor_Surrogate &a = *axis;
    a.minimum_field = number_field();
    a.maximum_field = number_field();
    a.tick_minimum_field = number_field();
    a.tick_maximum_field = number_field();
    a.tick_increment_field = number_field();
    a.minimum_stepper = stepper();
    a.maximum_stepper = stepper();
    a.tick_minimum_stepper = stepper();
    a.tick_maximum_stepper = stepper();
    a.tick_increment_stepper = stepper();
    a.apply_button = button();
    a.numeric_accuracy_field = integer_field();
    a.subtick_count_field = integer_field();
    a.tick_count_field = integer_field();
    a.tick_width_field = number_field();
    a.tickbase_offset_field = number_field();
    a.tick_color_well = well();
    for (uint32_t i = 0; i < 6; ++i) {
      a.location_buttons[i] = button();
      // Each tag equals the array index, 0 to 5, so a button can be matched to its place from the
      // sender alone: location_buttons[4] carries tag 4.
      static_cast<HK_Button_Behavior *>(a.location_buttons[i])->set_HK_tag(i);
    }
    // No items are added to these two pop-ups here, unlike the dash pop-up of the grid.
    a.dimension_popup = popup();
    a.unit_popup = popup();
    axis->map_slope_field = number_field();
    axis->map_intercept_field = number_field();
    axis->map_absolute_button = button();
  }

  void make_grid_controls() {
    HKE_Axis_Grid_Editor_Surrogate &g = *grid;
    g.subgrid_count_field = integer_field();
    g.grid_count_field = integer_field();
    g.grid_dash_popup = popup();
    g.grid_enabled_button = button();
    g.grid_width_field = number_field();
    g.subgrid_width_field = number_field();
    g.grid_color_well = well();
    for (ZQ_Root *p : {g.grid_dash_popup}) {
      auto *items = static_cast<HK_Popup_Button_Qualifier *>(p);
      // One item for each dash choice, so every index below HKE_GRID_DASH_ITEM_COUNT can be
      // selected.
      for (uint32_t i = 0; i < HKE_GRID_DASH_ITEM_COUNT; ++i) items->HK_add_item();
    }
  }

  // The sub-inspectors' views of the engine objects.
  HK_Axis_Source *axis_source() const { return HK_axis_source_of(graph->get_HK_x_axis()); }
  // Like its neighbours, looked up through the graph on each call and not cached, so a part
  // replaced since the last call is found.
  HK_Axis_Draw *axis_draw() const { return HK_axis_draw_of(graph->get_HK_x_axis()); }
  HK_Grid_Source *grid_source() const { return dynamic_cast<HK_Grid_Source *>(graph->get_HK_x_grid()->source_part); }
  HK_Grid_Draw *grid_draw() const { return dynamic_cast<HK_Grid_Draw *>(graph->get_HK_x_grid()->draw_part); }
  // Null when the edit part is not an HK_Graph_Edit.
  HK_Position_Readout *unit_scale() const {
    auto *edit = dynamic_cast<HK_Graph_Edit *>(graph->get_KOT_edit_part());
    return edit ? edit->get_HK_unit_scale() : nullptr;
  }
  KOT_Graphic_Edit *graph_edit() const { return graph->get_KOT_edit_part(); }
  uint32_t history_count() const { return graph_edit()->KOT_history_step_count(); }
  std::string last_history_title() const {
    KOF_Widestring_List *titles = graph_edit()->get_KOT_history_titles();
    // Without this test an empty list would be asked for the element before its first.
    if (!titles || titles->length == 0) return "";
    return titles->KOF_widestring_list_element_at_index(titles->length - 1)->KOF_utf8_value();
  }
  // One undo through the graph's history, as its History menu goes back:
  // the live state is kept as "Last State", then the newest entry before it
  // is applied. Answers the apply's answer.
  uint8_t undo_last() const {
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Last State"));
    // When the live state is not recorded, 0 is returned and no step is applied, since the index
    // below counts on the new entry being there.
    if (!graph_edit()->HK_record_history_type(title.get(), 2)) return 0;
    // The count is read after recording. With 3 earlier entries it is 4, "Last State" sits at
    // index 3, and 4 - 2 = 2 is the newest entry before it. At least one earlier entry is needed.
    return graph_edit()->HK_apply_history_step_mode(history_count() - 2, 1);
  }
  // Returns copies of the texts, so a list taken before a step can be compared with one taken
  // after it.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto &entry : companion->messages) out.push_back(entry.first);
    return out;
  }
  ZQ_Root *last_message_view() const {
    // Calling back() on an empty vector is undefined, so no message gives null.
    return companion->messages.empty() ? nullptr : companion->messages.back().second;
  }
  // The page as pixels.
  ZQP_Bitmap page_pixels() const {
    ZQP_Bitmap bitmap;
    // Page 1 is drawn at the size the document was made with, so bitmaps taken before and after an
    // edit can be compared pixel by pixel.
    HK_draw_document_page_pixels(document.get(), 1, HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT, &bitmap);
    return bitmap;
  }
};

}  // namespace hket_graph_scene
