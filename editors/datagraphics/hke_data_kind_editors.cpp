/*
 * Specialises the shared data graphic inspector for functions, scatter plots, trajectories and
 * paths. Each kind describes its tabs and pages in static tables, hands them to build_tabs_with
 * and then makes the text coder that attaching binds to the graphic, so the tabs have to be built
 * before a graphic is attached. Popup choices are written to the draw or source part between
 * HKE_begin_change and HKE_end_change. Data operations arrive as a code and rework the source's
 * array in place: points for functions and scatter plots, Bezier segments for trajectories. Paths
 * go another way: their coder and their table work on one shared list of text instructions. The
 * editor information records are shared by the whole process, one per kind, and are made under a
 * lock.
 */
#include "editors/datagraphics/hke_data_kind_editors.h"

#include "arrays/families/kog_bezier_segment_array.h"
#include "arrays/families/kog_point_array.h"
#include "editors/data/hke_coordinates_table.h"
#include "editors/data/hke_text_tables.h"
#include "editors/datagraphics/hke_derived_surrogates.h"
#include "editors/datagraphics/hke_statistics_surrogates.h"
#include "editors/framework/hke_edit_menus.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/acquisition/hk_acquired_data_kinds.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_path.h"
#include "engine/kinds/hk_path_data_text.h"
#include "engine/kinds/hk_scatter.h"
#include "engine/kinds/hk_trajectory.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/public/zqpublic_data_table.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

ZQ_DEFINE_CLASS(HKE_Function_Editor, HKE_Data_Graphic_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Scatter_Editor, HKE_Data_Graphic_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Trajectory_Editor, HKE_Data_Graphic_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Path_Editor, HKE_Data_Graphic_Editor, {}, {})

namespace {

// One flag per kind, so that setting up one inspector class does not mark the others as done. The
// class set-up functions at the end of the file turn them on, and nothing here turns them off.
std::atomic<bool> hke_kind_function_ready{false}, hke_kind_scatter_ready{false}, hke_kind_trajectory_ready{false},
    hke_kind_path_ready{false};


// The editor information of a kind inspector: its own class, the eight
// general slots and, for the data kinds, the point-tags and arranger slots.
KOT_Editor_Information *hke_kind_information(const char *own, const char *arranger, bool data_layout) {
  // The lock is held over both the look-up and the creation, so two threads asking for the same
  // kind at once get one record and not two.
  static std::mutex lock;
  static auto &records = *new std::map<std::string, KOT_Editor_Information *>;  // kept for the process
  std::lock_guard<std::mutex> hold(lock);
  // A reference into the map: a new key starts as nil, and the assignment to record further down
  // fills the map entry itself. The key is the class name alone, so for a known name the other two
  // arguments have no effect.
  KOT_Editor_Information *&record = records[own];
  if (record) return record;
  // The order matters, because the count passed below cuts the list from its end. The own class
  // comes first, the eight general slots follow, and the two data slots stand last so that a count
  // of 9 drops just those two.
  const char *names[11] = {own,
                           "HKE_Overview_Editor",
                           "HKE_Graphic_Fetch_Editor",
                           "HKE_Graphic_Network_Editor",
                           "HKE_Expert_Editor",
                           "HKE_Parser_Editor",
                           "HKE_Graphic_History_Editor",
                           "HKE_Dictionary_Editor",
                           "HKE_Effects_Editor",
                           "HKE_Point_Tags_Editor",
                           arranger ? arranger : ""};
  // All eleven names are noted even when only nine are used; the count tells the initialiser where
  // to stop. Without an arranger the last string is empty, but it still counts as a slot in the
  // data layout.
  KOF_C_String strings[11];
  for (uint32_t i = 0; i < 11; ++i) strings[i] = KOF_note(names[i]);
  record = (new KOT_Editor_Information)
               ->KOT_init_with_count_class_names_bundle_name_layout(
                   data_layout ? 11 : 9, strings, KOF_note(HKE_BUNDLE_NAME),
                   data_layout ? KOT_EDITOR_LAYOUT_DATA_GRAPHIC : KOT_EDITOR_LAYOUT_BASIC);
  return record;
}

// Writes the refusal of an object of the wrong class to the enabled console.
void hke_kind_refuse(ZQ_Root *inspector, ZQ_Root *object, const char *attach_class) {
  // Without an enabled console the refusal is silent; the caller's return value of 0 is then the
  // only sign of it.
  KOF_Console *console = KOF_Console::get_KOF_enabled_console();
  if (!console) return;
  std::string line = inspector->get_KOF_class()->name;
  line += " cannot attach to the instance of ";
  line += object ? object->get_KOF_class()->name : "nil";
  line += " class. The instance must be derived from the ";
  line += attach_class;
  line += " class.\n";
  console->KOF_print_characters(KOF_C_String{line.c_str(), uint32_t(line.size())});
}

// Gives nil both for a nil control and for one of another class, so callers need a single test.
// This matters for outlets whose page has not been loaded.
ZQPUBLIC_DataTable *hke_kind_table(ZQ_Root *control) { return dynamic_cast<ZQPUBLIC_DataTable *>(control); }

// Does nothing unless the control is a data table whose behaviour is a table event qualifier. It
// can therefore be called on every update, whether or not the table is there yet.
void hke_kind_set_selection_kinds(ZQ_Root *control, uint32_t kinds) {
  if (ZQPUBLIC_DataTable *table = hke_kind_table(control))
    if (auto *behaviour = dynamic_cast<HK_Table_Event_Qualifier *>(table->get_HK_control_behavior()))
      behaviour->set_HK_selection_kinds(kinds);
}

// The comparisons of the sorts: called with the later and the earlier
// element, 2 when the later belongs first, 3 when after, 1 when equal.
template <bool on_x, bool ascending>
int32_t hke_kind_compare_points(const KOG_Point *later, const KOG_Point *earlier) {
  // The template arguments pick the axis and the direction. With later x = 2 and earlier x = 5,
  // the ascending sort on x answers 2 (the later one moves ahead) and the descending one answers
  // 3. If either value is not a number both tests fail and the pair counts as equal.
  const double a = on_x ? later->x : later->y, b = on_x ? earlier->x : earlier->y;
  if (ascending ? a < b : a > b) return 2;
  if (ascending ? a > b : a < b) return 3;
  return 1;
}

// Segments are ordered by their second point alone, with the same rules as plain points.
template <bool on_x, bool ascending>
int32_t hke_kind_compare_segments(const KOG_Bezier_Segment *later, const KOG_Bezier_Segment *earlier) {
  // The first and third points have no say in the order: two segments whose second points agree on
  // the chosen axis compare as equal, however their other points differ.
  return hke_kind_compare_points<on_x, ascending>(&later->second, &earlier->second);
}

// Fills an owned slot of the inspector. The surrogate already there is released before the new one
// is stored, so calling this again does not pile up surrogates.
void hke_kind_create_surrogate(HKE_Editor_Surrogate **slot, ZQ_Class *cls, HKE_Editor *host) {
  ZQ_RELEASE(*slot);
  *slot = HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(cls, host, 0);
}

// Binds only when both casts succeed. A coder that has not been made yet, or an object that is not
// a graphic master, leaves everything as it was and raises no error.
void hke_kind_bind_coder(ZQ_Root *coder, ZQ_Root *graphic) {
  auto *text = dynamic_cast<HK_Data_Text *>(coder);
  auto *master = dynamic_cast<KOT_Graphic_Master *>(graphic);
  if (text && master) text->HK_bind_to_graphic(master);
}

}  // namespace

// Works directly on the array it is given and makes no copy, so the caller has to have opened the
// undoable change beforehand. A nil array or an unknown code changes nothing.
void HKE_apply_point_operation(KOG_Point_Array *points, uint32_t operation) {
  if (!points) return;
  switch (operation) {
    case HKE_DATA_NUMBER_X:
      // Numbers from 1 in the present order and overwrites the old x values: the points (7, 4),
      // (3, 9) become (1, 4), (2, 9). The y values and the order stay.
      for (uint32_t k = 0; k < points->count; ++k) points->elements[k].x = double(k) + 1;
      break;
    case HKE_DATA_SORT_X_ASCENDING: points->KOG_sort_with_compare(hke_kind_compare_points<true, true>); break;
    case HKE_DATA_SORT_X_DESCENDING: points->KOG_sort_with_compare(hke_kind_compare_points<true, false>); break;
    case HKE_DATA_SORT_Y_ASCENDING: points->KOG_sort_with_compare(hke_kind_compare_points<false, true>); break;
    case HKE_DATA_SORT_Y_DESCENDING: points->KOG_sort_with_compare(hke_kind_compare_points<false, false>); break;
    // Turns the order of the points and leaves their values alone. With a count of 0 both ends of
    // the range are the same and nothing happens.
    case HKE_DATA_REVERSE: std::reverse(points->elements, points->elements + points->count); break;
    case HKE_DATA_EXCHANGE_X_Y:
      for (uint32_t k = 0; k < points->count; ++k) std::swap(points->elements[k].x, points->elements[k].y);
      break;
    default: break;
  }
}

// The counterpart of the point operation for arrays whose elements hold three points each. The
// codes are the same, but every value change has to reach all three points of a segment.
void HKE_apply_segment_operation(KOG_Bezier_Segment_Array *segments, uint32_t operation) {
  if (!segments) return;
  switch (operation) {
    case HKE_DATA_NUMBER_X:
      for (uint32_t k = 0; k < segments->count; ++k) {
        KOG_Bezier_Segment &segment = segments->elements[k];
        // All three points get the same x, so the segment at index 1 has x = 2 throughout. The y
        // values are kept.
        segment.first.x = segment.second.x = segment.third.x = double(k) + 1;
      }
      break;
    case HKE_DATA_SORT_X_ASCENDING: segments->KOG_sort_with_compare(hke_kind_compare_segments<true, true>); break;
    case HKE_DATA_SORT_X_DESCENDING: segments->KOG_sort_with_compare(hke_kind_compare_segments<true, false>); break;
    case HKE_DATA_SORT_Y_ASCENDING: segments->KOG_sort_with_compare(hke_kind_compare_segments<false, true>); break;
    case HKE_DATA_SORT_Y_DESCENDING: segments->KOG_sort_with_compare(hke_kind_compare_segments<false, false>); break;
    // Only the order of the segments turns; the three points inside each one keep their places.
    case HKE_DATA_REVERSE: std::reverse(segments->elements, segments->elements + segments->count); break;
    // Exchanging the axes in all three points mirrors the whole segment. Changing the second point
    // alone would pull it away from the two others and bend the curve differently.
    case HKE_DATA_EXCHANGE_X_Y:
      for (uint32_t k = 0; k < segments->count; ++k)
        for (KOG_Point *point : {&segments->elements[k].first, &segments->elements[k].second, &segments->elements[k].third})
          std::swap(point->x, point->y);
      break;
    default: break;
  }
}

// ---- The tab rows of the kinds ----

namespace {

const char *const k_hke_kind_data_titles[] = {"", "Point Tags", "Arranger", "Program", "Effects", "Network",
                                              "Expert", "Parser", "History", "Dictionary", nullptr};
// Title i belongs to action i, so the two rows must keep the same length and order, and both end
// with nullptr in place of a count. Functions and scatter plots share this row of actions and
// differ only in their titles.
const char *const k_hke_kind_data_actions[] = {
    "KOT_show_main_tab:",    "HKE_show_point_tags_tab:", "HKE_show_arranger_tab:", "HKE_show_program_tab:",
    "HKE_show_effects_tab:", "HKE_show_network_tab:",    "HKE_show_expert_tab:",   "HKE_show_parser_tab:",
    "HKE_show_history_tab:", "HKE_show_dictionary_tab:", nullptr};
// Trajectories have no Arranger tab. They need an action row of their own, since with the shared
// row each title after Point Tags would call its neighbour's action.
const char *const k_hke_kind_trajectory_titles[] = {"Trajectory", "Point Tags", "Program", "Effects", "Network",
                                                    "Expert",     "Parser",     "History", "Dictionary", nullptr};
const char *const k_hke_kind_trajectory_actions[] = {
    "KOT_show_main_tab:",    "HKE_show_point_tags_tab:", "HKE_show_program_tab:", "HKE_show_effects_tab:",
    "HKE_show_network_tab:", "HKE_show_expert_tab:",     "HKE_show_parser_tab:",  "HKE_show_history_tab:",
    "HKE_show_dictionary_tab:", nullptr};
// Paths have neither Point Tags nor Arranger, in line with the nine slots of their editor
// information.
const char *const k_hke_kind_path_titles[] = {"Path",   "Program", "Effects", "Network",    "Expert",
                                              "Parser", "History", "Dictionary", nullptr};
const char *const k_hke_kind_path_actions[] = {
    "KOT_show_main_tab:",   "HKE_show_program_tab:", "HKE_show_effects_tab:",   "HKE_show_network_tab:",
    "HKE_show_expert_tab:", "HKE_show_parser_tab:",  "HKE_show_history_tab:", "HKE_show_dictionary_tab:", nullptr};

// Must stay in step with k_hke_kind_data_actions: a tab added, removed or moved here needs the
// same change there and in the scatter titles.
const char *const k_hke_kind_function_titles[] = {"Function", "Point Tags", "Arranger", "Program", "Effects", "Network",
                                                  "Expert",   "Parser",     "History",  "Dictionary", nullptr};
const char *const k_hke_kind_scatter_titles[] = {"Scatter", "Point Tags", "Arranger", "Program", "Effects", "Network",
                                                 "Expert",  "Parser",     "History",  "Dictionary", nullptr};

}  // namespace

// ---- Function ----

HKE_Function_Editor *HKE_Function_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  // Makes sure the kind's information record exists before the base initialiser runs. Later
  // inspectors of this kind pass straight through, because the set-up does its work once.
  HKE_function_editor_class_setup(1);
  HKE_Data_Graphic_Editor::KOT_init_with_user_facility_index(facility, index);
  return this;
}

KOT_Editor_Information *HKE_Function_Editor::get_KOT_class_editor_information() {
  return hke_kind_information("HKE_Function_Editor", "HKE_Polygon_Arranger_Editor", true);
}

ZQ_Class *HKE_Function_Editor::get_KOT_edited_class() { return HK_Function::KOF_class_record(); }

KOF_String *HKE_Function_Editor::HKE_overview_template_name() {
  // Made on the first call and kept; each later call hands out the same string, so callers must
  // not release it as their own.
  static KOF_String *name = KOF_new_string("HKD_Function_Overview");
  return name;
}

uint8_t HKE_Function_Editor::KOT_can_attach_to(ZQ_Root *object) {
  // A nil object fails the first test and is refused. The two acquired data classes are tested
  // separately, so they are accepted although the edited class and the refusal text name only
  // HK_Function.
  if (object && (object->KOF_is_kind_of_class(HK_Function::KOF_class_record()) ||
                 object->KOF_is_kind_of_class(HK_Acquired_Data_Curve::KOF_class_record()) ||
                 object->KOF_is_kind_of_class(HK_Acquired_Data_Spectrum::KOF_class_record())))
    return 1;
  hke_kind_refuse(this, object, "HK_Function");
  return 0;
}

void HKE_Function_Editor::HKE_create_surrogates() {
  // The base runs first, so that the kind's own surrogates are put into their slots last and are
  // not replaced by whatever the base does there.
  HKE_Data_Graphic_Editor::HKE_create_surrogates();
  hke_kind_create_surrogate(&statistics_surrogate, HKE_Point_Statistics_Editor_Surrogate::KOF_class_record(), this);
  hke_kind_create_surrogate(&derived_surrogate, HKE_Derived_Data_Editor_Surrogate_Variant::KOF_class_record(), this);
}

void HKE_Function_Editor::HKE_bind_controls() {
  HKE_Data_Graphic_Editor::HKE_bind_controls();
  // The number after the name is its length in characters, here 32, and has to change with the
  // name. The popup is stored in the outlet, and its choices come back through
  // HKE_set_representation_type.
  if (control_registry)
    control_registry->KOI_register_component_length_outlet_action("function_representation_type_pub", 32,
                                                                  &representation_type_popup,
                                                                  ZQ_SEL("HKE_set_representation_type:"));
}

void HKE_Function_Editor::HKE_build_tabs() {
  // The plan carries a pointer to these rows and not a copy; being static, they outlive the call.
  // The fourth column names the refresh method of the page, which is why several gallery pages can
  // share one.
  static const Page_Plan pages[] = {
      {"HKDE_Function_Editor_Data", HKE_TAB_GROUP_SELF_SIZED, "Data", "HKE_show_data_tab", false},
      {"HKDE_Function_Editor_Graphics", HKE_TAB_GROUP_MAIN, "Graphics", "HKE_show_graphics_tab", false},
      {"HKDE_Function_Editor_Segments", HKE_TAB_GROUP_SELF_SIZED, "Segments", "HKE_show_segments_tab", false},
      {"HKDE_Data_Editor_Statistics", HKE_TAB_GROUP_MAIN, "Stats", "HKE_update_statistics", false},
      {"HKDE_Data_Editor_Derived", HKE_TAB_GROUP_MAIN, "Derived", "HKE_update_derived", false},
      {"HKDE_Function_Editor_Prototypes_Typical", HKE_TAB_GROUP_TYPICAL, "Typical", "HKE_show_prototypes_tab", true},
      {"HKDE_Function_Editor_Prototypes_Animated", HKE_TAB_GROUP_ANIMATED, "Animated", "HKE_show_prototypes_tab", true},
      {"HKDE_Function_Editor_Prototypes_Missing", HKE_TAB_GROUP_TYPICAL, "Missing", "HKE_show_prototypes_tab", true},
      {"HKBE_Graphic_Editor_Help", HKE_TAB_GROUP_SELF_SIZED, "Help", "HKE_show_help_tab", true},
  };
  // The 9 is the number of rows above and must follow when a page is added or taken away: too high
  // reads past the table, too low loses the last pages.
  build_tabs_with(Tab_Plan{get_KOT_class_editor_information(), k_hke_kind_function_titles, k_hke_kind_data_actions,
                           pages, 9, "HKE_Colors_Table_Variant_C", "HKE_Data_Points_Table"});
  // Building the tabs again replaces the coder with a fresh one that is not bound to any graphic;
  // the next attach binds it.
  ZQ_RELEASE(text_coder);
  text_coder = (new HK_Function_Data_Text)->KOF_init();
}

void HKE_Function_Editor::HKE_update_controls() {
  HKE_Data_Graphic_Editor::HKE_update_controls();
  // Comes after the base update and applies to whatever table the outlet holds. The value differs
  // by kind: 0 here, 2 for trajectories and 3 for the path table.
  hke_kind_set_selection_kinds(data_table, 0);
}

void HKE_Function_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Data_Graphic_Editor::KOT_attach_to_graphic(object);
  // The coder has to follow each change of graphic, otherwise it would go on working with the one
  // attached before.
  hke_kind_bind_coder(text_coder, object);
}

void HKE_Function_Editor::HKE_show_graphics_tab() {
  HKE_Data_Graphic_Editor::HKE_show_graphics_tab();
  // The representation popup lives on the Graphics page, so it is brought up to date along with
  // that page's other controls.
  HKE_update_representation_type();
}

void HKE_Function_Editor::HKE_update_representation_type() {
  auto *draw = dynamic_cast<HK_Function_Draw *>(draw_part);
  if (!draw || !representation_type_popup) return;
  // Translates the stored type to a popup item: 4 shows item 2, 3 shows item 1, and every other
  // value falls back to item 0. Item numbers and stored types are different countings and must not
  // be mixed.
  const uint32_t type = draw->get_HK_representation_type();
  HKE_shape_show_popup_index(representation_type_popup, type == 4 ? 2 : type == 3 ? 1 : 0);
}

void HKE_Function_Editor::HKE_set_representation_type(ZQ_Root *) {
  const uint32_t item = HKE_shape_popup_index(representation_type_popup);
  // The way back from item to stored type. Any index other than 1 or 2, including that of a popup
  // without a choice, gives the plain curve.
  const uint32_t type = item == 2 ? HK_FUNCTION_REPRESENTATION_STEPS
                                  : item == 1 ? HK_FUNCTION_REPRESENTATION_TREADS : HK_FUNCTION_REPRESENTATION_CURVE;
  HKE_shape_set_undo_title(this, "Representation Type", HKE_HISTORY_NONE);
  HKE_begin_change();
  // A draw part of another class leaves the data alone, but the change is still closed below, so
  // begin and end stay paired.
  if (auto *draw = dynamic_cast<HK_Function_Draw *>(draw_part)) {
    draw->set_HK_representation_type(type);
    // The draw part works from data it has taken from the source, so it has to fetch it again for
    // the new type to show.
    draw->HK_pull_source_data();
  }
  HKE_end_change();
}

// Serves two page designs: a popup with several fill modes or, where there is none, a button that
// only switches between 0 and 1.
void HKE_Function_Editor::HKE_set_fill_type(ZQ_Root *) {
  HKE_shape_set_undo_title(this, "Fill Type", HKE_HISTORY_NONE);
  HKE_begin_change();
  uint32_t mode = 0;
  if (fill_type_popup) {
    const uint32_t index = HKE_shape_popup_index(fill_type_popup);
    // The largest 32-bit value stands for a popup without a choice and is turned into mode 0; an
    // index of 2, for instance, is passed on as mode 2.
    mode = index == 0xFFFFFFFFu ? 0 : index;
  } else {
    mode = HKE_shape_button_state(fill_type_button) ? 1 : 0;
  }
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part);
  if (draw && draw->attributes) draw->attributes->set_HK_fill_mode(mode);
  // Runs even when the draw part has no attributes or is of another class; only a missing draw
  // part skips it.
  if (draw_part) draw_part->HK_pull_source_data();
  HKE_end_change();
}

void HKE_Function_Editor::apply_data_operation_to_source(uint32_t operation) {
  ZQ_Root *points = nullptr;
  // The points are asked for by method name, so no particular source class is needed here. The
  // pointer starts as nil, and without an answer the operation is simply not carried out.
  KOT_send_for(source_part, "get_HK_points", '@', &points);
  HKE_apply_point_operation(dynamic_cast<KOG_Point_Array *>(points), operation);
}

// ---- Scatter ----

HKE_Scatter_Editor *HKE_Scatter_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_scatter_editor_class_setup(1);
  HKE_Data_Graphic_Editor::KOT_init_with_user_facility_index(facility, index);
  return this;
}

KOT_Editor_Information *HKE_Scatter_Editor::get_KOT_class_editor_information() {
  return hke_kind_information("HKE_Scatter_Editor", "HKE_Polygon_Arranger_Editor", true);
}

ZQ_Class *HKE_Scatter_Editor::get_KOT_edited_class() { return HK_Scatter::KOF_class_record(); }

KOF_String *HKE_Scatter_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKD_Scatter_Overview");
  return name;
}

uint8_t HKE_Scatter_Editor::KOT_can_attach_to(ZQ_Root *object) {
  // Besides HK_Scatter the acquired scatter class is let through. As with functions, nil is
  // refused and reported as "nil".
  if (object && (object->KOF_is_kind_of_class(HK_Scatter::KOF_class_record()) ||
                 object->KOF_is_kind_of_class(HK_Acquired_Data_Scatter::KOF_class_record())))
    return 1;
  hke_kind_refuse(this, object, "HK_Scatter");
  return 0;
}

void HKE_Scatter_Editor::HKE_create_surrogates() {
  HKE_Data_Graphic_Editor::HKE_create_surrogates();
  // Scatter plots fill only the statistics slot, which is why their page table has a Stats row but
  // no Derived row.
  hke_kind_create_surrogate(&statistics_surrogate, HKE_Point_Statistics_Editor_Surrogate::KOF_class_record(), this);
}

void HKE_Scatter_Editor::HKE_bind_controls() {
  HKE_Data_Graphic_Editor::HKE_bind_controls();
  if (control_registry)
    control_registry->KOI_register_component_length_outlet_action("center_point_type_pub", 21, &center_point_type_popup,
                                                                  ZQ_SEL("HKE_set_center_point_type:"));
}

void HKE_Scatter_Editor::HKE_build_tabs() {
  static const Page_Plan pages[] = {
      {"HKDE_Scatter_Editor_Data", HKE_TAB_GROUP_SELF_SIZED, "Data", "HKE_show_data_tab", false},
      {"HKDE_Scatter_Editor_Graphics", HKE_TAB_GROUP_MAIN, "Graphics", "HKE_show_graphics_tab", false},
      {"HKDE_Scatter_Editor_Segments", HKE_TAB_GROUP_SELF_SIZED, "Segments", "HKE_show_segments_tab", false},
      {"HKDE_Data_Editor_Statistics", HKE_TAB_GROUP_MAIN, "Stats", "HKE_update_statistics", false},
      {"HKDE_Scatter_Editor_Prototypes", HKE_TAB_GROUP_TYPICAL, "Typical", "HKE_show_prototypes_tab", true},
      {"HKDE_Scatter_Editor_Prototypes_Animated", HKE_TAB_GROUP_ANIMATED, "Animated", "HKE_show_prototypes_tab", true},
      {"HKDE_Scatter_Editor_Prototypes_Examples", HKE_TAB_GROUP_TYPICAL, "Examples", "HKE_show_prototypes_tab", true},
      {"HKBE_Graphic_Editor_Help", HKE_TAB_GROUP_SELF_SIZED, "Help", "HKE_show_help_tab", true},
  };
  // Same table classes and tab actions as for functions, but 8 pages. The count must match the
  // rows above.
  build_tabs_with(Tab_Plan{get_KOT_class_editor_information(), k_hke_kind_scatter_titles, k_hke_kind_data_actions,
                           pages, 8, "HKE_Colors_Table_Variant_C", "HKE_Data_Points_Table"});
  ZQ_RELEASE(text_coder);
  text_coder = (new HK_Scatter_Data_Text)->KOF_init();
}

void HKE_Scatter_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Data_Graphic_Editor::KOT_attach_to_graphic(object);
  hke_kind_bind_coder(text_coder, object);
}

void HKE_Scatter_Editor::HKE_show_data_tab() {
  HKE_Data_Graphic_Editor::HKE_show_data_tab();
  // The centre point popup belongs to the Data page, so it is refreshed here and not with the
  // graphics controls.
  HKE_update_center_point_type();
}

void HKE_Scatter_Editor::HKE_update_center_point_type() {
  auto *source = dynamic_cast<HK_Scatter_Source *>(source_part);
  if (!source || !center_point_type_popup) return;
  const uint32_t type = source->get_HK_center_point_type();
  // Types 0, 102 and 103 show items 0, 2 and 3. Everything else shows item 1, so an unknown type
  // looks the same as the one item 1 stands for.
  HKE_shape_show_popup_index(center_point_type_popup, type == 0 ? 0 : type == 102 ? 2 : type == 103 ? 3 : 1);
}

void HKE_Scatter_Editor::HKE_set_center_point_type(ZQ_Root *) {
  // The position in this array is the popup item, so the entries must stay in the order of the
  // popup's menu.
  static const uint32_t types[4] = {HK_SCATTER_CENTER_OUTLINE, HK_SCATTER_CENTER_MEAN, HK_SCATTER_CENTER_MIDDLE,
                                    HK_SCATTER_CENTER_ORIGIN};
  const uint32_t item = HKE_shape_popup_index(center_point_type_popup);
  HKE_shape_set_undo_title(this, "Center Point Type", HKE_HISTORY_NONE);
  HKE_begin_change();
  if (auto *source = dynamic_cast<HK_Scatter_Source *>(source_part)) {
    // The bound protects the array: an index above 3, such as the one for no choice, takes the
    // mean and does not read past the end.
    source->set_HK_center_point_type(item <= 3 ? types[item] : HK_SCATTER_CENTER_MEAN);
    // The source works out its geometry first and the draw part fetches it afterwards. The other
    // way round, the drawing would still show the old centre.
    source->HK_update_geometry();
  }
  if (draw_part) draw_part->HK_pull_source_data();
  HKE_end_change();
}

void HKE_Scatter_Editor::apply_data_operation_to_source(uint32_t operation) {
  ZQ_Root *points = nullptr;
  KOT_send_for(source_part, "get_HK_points", '@', &points);
  HKE_apply_point_operation(dynamic_cast<KOG_Point_Array *>(points), operation);
}

// ---- Trajectory ----

HKE_Trajectory_Editor *HKE_Trajectory_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_trajectory_editor_class_setup(1);
  HKE_Data_Graphic_Editor::KOT_init_with_user_facility_index(facility, index);
  return this;
}

KOT_Editor_Information *HKE_Trajectory_Editor::get_KOT_class_editor_information() {
  // Without an arranger name the last of the eleven slots stays empty, yet the data graphic layout
  // is kept, since the Point Tags tab is still offered.
  return hke_kind_information("HKE_Trajectory_Editor", nullptr, true);
}

ZQ_Class *HKE_Trajectory_Editor::get_KOT_edited_class() { return HK_Trajectory::KOF_class_record(); }

KOF_String *HKE_Trajectory_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKD_Trajectory_Overview");
  return name;
}

void HKE_Trajectory_Editor::HKE_create_surrogates() {
  HKE_Data_Graphic_Editor::HKE_create_surrogates();
  hke_kind_create_surrogate(&statistics_surrogate,
                            HKE_Data_Statistics_Editor_Surrogate_Variant::KOF_class_record(), this);
}

void HKE_Trajectory_Editor::HKE_build_tabs() {
  static const Page_Plan pages[] = {
      {"HKDE_Trajectory_Editor_Data", HKE_TAB_GROUP_SELF_SIZED, "Data", "HKE_show_data_tab", false},
      {"HKDE_Trajectory_Editor_Graphics", HKE_TAB_GROUP_MAIN, "Graphics", "HKE_show_graphics_tab", false},
      {"HKDE_Trajectory_Editor_Segments", HKE_TAB_GROUP_SELF_SIZED, "Segments", "HKE_show_segments_tab", false},
      {"HKDE_Data_Editor_Statistics", HKE_TAB_GROUP_MAIN, "Stats", "HKE_update_statistics", false},
      {"HKDE_Trajectory_Editor_Prototypes_Typical", HKE_TAB_GROUP_TYPICAL, "Typical", "HKE_show_prototypes_tab", true},
      {"HKDE_Trajectory_Editor_Prototypes_Missing", HKE_TAB_GROUP_TYPICAL, "Missing", "HKE_show_prototypes_tab", true},
      {"HKDE_Trajectory_Editor_Prototypes_Animated", HKE_TAB_GROUP_ANIMATED, "Animated", "HKE_show_prototypes_tab",
       true},
      {"HKBE_Graphic_Editor_Help", HKE_TAB_GROUP_SELF_SIZED, "Help", "HKE_show_help_tab", true},
  };
  // The data table class is HKE_Coordinates_Table here and not the plain points table, because a
  // trajectory's source holds segments of three points.
  build_tabs_with(Tab_Plan{get_KOT_class_editor_information(), k_hke_kind_trajectory_titles,
                           k_hke_kind_trajectory_actions, pages, 8, "HKE_Colors_Table_Variant_C",
                           "HKE_Coordinates_Table"});
  ZQ_RELEASE(text_coder);
  text_coder = (new HK_Trajectory_Data_Text)->KOF_init();
}

void HKE_Trajectory_Editor::HKE_update_controls() {
  HKE_Data_Graphic_Editor::HKE_update_controls();
  hke_kind_set_selection_kinds(data_table, 2);
}

void HKE_Trajectory_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Data_Graphic_Editor::KOT_attach_to_graphic(object);
  hke_kind_bind_coder(text_coder, object);
}

// Asks the edit part for a hit point, then a knot, then a segment, and takes the first answer
// other than -1. With no point hit and knot 4 hit, the result is 4 and the segment is not asked
// for. The caller cannot tell from the number which of the three it counts.
int32_t HKE_Trajectory_Editor::get_HKE_current_point_index() {
  int32_t index = -1;
  KOT_send_for(edit_part, "get_HK_hit_point_index", 'i', &index);
  if (index != -1) return index;
  // The index is still -1 at this point, so a question that gets no answer counts as no hit and
  // the search goes on.
  KOT_send_for(edit_part, "get_HK_hit_knot_index", 'i', &index);
  if (index != -1) return index;
  KOT_send_for(edit_part, "get_HK_hit_segment_index", 'i', &index);
  return index;
}

void HKE_Trajectory_Editor::apply_data_operation_to_source(uint32_t operation) {
  auto *source = dynamic_cast<HK_Trajectory_Source *>(source_part);
  // A source of another class is passed on as nil, which the segment operation ignores.
  HKE_apply_segment_operation(source ? source->get_HK_bezier_segments() : nullptr, operation);
}

// ---- Path ----

HKE_Path_Editor *HKE_Path_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_path_editor_class_setup(1);
  HKE_Data_Graphic_Editor::KOT_init_with_user_facility_index(facility, index);
  return this;
}

HKE_Path_Editor::~HKE_Path_Editor() {
  // The pages' tables let go of the data released here (the pages go after).
  if (control_registry) control_registry->HKE_release_table_data();
  // The table was handed the instruction list as its content, so it is let go before the list.
  ZQ_RELEASE(path_instruction_table);
  ZQ_RELEASE(path_instructions);
}

KOT_Editor_Information *HKE_Path_Editor::get_KOT_class_editor_information() {
  // The last argument selects nine slots and the basic layout, which leaves out point tags and
  // arranger.
  return hke_kind_information("HKE_Path_Editor", nullptr, false);
}

ZQ_Class *HKE_Path_Editor::get_KOT_edited_class() { return HK_Path::KOF_class_record(); }

KOF_String *HKE_Path_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKB_Path_Overview");
  return name;
}

void HKE_Path_Editor::HKE_bind_controls() {
  HKE_Data_Graphic_Editor::HKE_bind_controls();
  if (!control_registry) return;
  control_registry->KOI_register_component_length_outlet_action("update_data_button", 18, &update_data_button,
                                                                ZQ_SEL("HKE_apply_data:"));
  control_registry->KOI_register_component_length_outlet_action("path_table", 10, &path_table, nullptr);
  // The slider, stepper and menu are registered without outlet or action. They only need to be
  // known by name, since HKE_bind_table_controls looks them up and connects them to the table.
  control_registry->KOI_register_component_length_outlet_action("path_table_vertical_slider", 26, nullptr, nullptr);
  control_registry->KOI_register_component_length_outlet_action("path_table_vertical_stepper", 27, nullptr, nullptr);
  control_registry->KOI_register_component_length_outlet_action("path_table_edit_menu_pub", 24, nullptr, nullptr);
}

void HKE_Path_Editor::HKE_build_tabs() {
  static const Page_Plan pages[] = {
      {"HKBE_Path_Editor_Data", HKE_TAB_GROUP_SELF_SIZED, "Data", "HKE_show_data_tab", false},
      {"HKBE_Path_Editor_Graphics", HKE_TAB_GROUP_MAIN, "Graphics", "HKE_show_graphics_tab", false},
      {"HKBE_Path_Editor_Prototypes", HKE_TAB_GROUP_TYPICAL, "Typical", "HKE_show_prototypes_tab", true},
      {"HKBE_Graphic_Editor_Help", HKE_TAB_GROUP_SELF_SIZED, "Help", "HKE_show_help_tab", true},
  };
  // The two nil class names tell the shared builder to make neither a segment colours table nor a
  // data points table; the path's own table is made below.
  build_tabs_with(Tab_Plan{get_KOT_class_editor_information(), k_hke_kind_path_titles, k_hke_kind_path_actions, pages,
                           4, nullptr, nullptr});
  // The list and its table are made once and survive a second build of the tabs, unlike the coder,
  // which is replaced each time.
  if (!path_instructions) path_instructions = static_cast<KOF_String_List *>((new KOF_String_List)->KOF_init());
  if (!path_instruction_table) {
    auto *table = static_cast<HKE_Strings_Table *>((new HKE_Strings_Table)->KOF_init());
    table->set_HKE_editor(this);
    // The table and the coder work on this same list: what HKE_show_data_tab writes into it
    // appears in the table, and HKE_apply_data reads it back from there.
    table->set_HKE_string_list(path_instructions);
    if (KOF_Widestring *title = table->get_HKE_title_string()) title->KOF_set_from_utf8("Path Instructions");
    path_instruction_table = table;
  }
  ZQ_RELEASE(text_coder);
  text_coder = (new HK_Path_Data_Text)->KOF_init();
}

// Can be called at any time and as often as needed: without a registry or a path_table component
// it returns early. The slider, stepper and menu are looked up one by one, so a page lacking one
// of them still gets the others.
void HKE_Path_Editor::HKE_bind_table_controls() {
  if (!control_registry) return;
  auto *table = hke_kind_table(control_registry->KOI_component_named(KOF_note("path_table")));
  if (!table) return;
  if (ZQ_Root *slider = control_registry->KOI_component_named(KOF_note("path_table_vertical_slider")))
    table->set_HK_row_offset_slider(slider);
  if (ZQ_Root *stepper = control_registry->KOI_component_named(KOF_note("path_table_vertical_stepper")))
    table->set_HK_row_offset_stepper(stepper);
  if (ZQ_Root *menu = control_registry->KOI_component_named(KOF_note("path_table_edit_menu_pub")))
    table->set_HK_edit_menu(menu);
  table->set_HK_table_data(path_instruction_table);
  hke_kind_set_selection_kinds(table, 3);
}

void HKE_Path_Editor::HKE_update_controls() {
  // Binding is repeated at each update, so a table that was not available at an earlier update is
  // connected at a later one.
  HKE_bind_table_controls();
  // The data graphic's own tables are not bound for paths: the basic
  // inspector's update, then the edit menu's.
  HKE_Basic_Graphic_Editor::HKE_update_controls();
}

void HKE_Path_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Data_Graphic_Editor::KOT_attach_to_graphic(object);
  hke_kind_bind_coder(text_coder, object);
}

void HKE_Path_Editor::KOT_detach_from_graphic() {
  // An open cell is closed while the graphic is still attached; after the base call its editing
  // would have no graphic behind it.
  if (ZQPUBLIC_DataTable *table = hke_kind_table(path_table)) table->HK_end_cell_editing();
  HKE_Data_Graphic_Editor::KOT_detach_from_graphic();
}

void HKE_Path_Editor::KOT_release_edit_part() {
  // The edit part can be released without a detach, so cell editing is ended here as well, again
  // before the base acts.
  if (ZQPUBLIC_DataTable *table = hke_kind_table(path_table)) table->HK_end_cell_editing();
  HKE_Data_Graphic_Editor::KOT_release_edit_part();
}

void HKE_Path_Editor::HKE_show_data_tab() {
  auto *coder = dynamic_cast<HK_Path_Data_Text *>(text_coder);
  // The list is filled from the graphic first and the table redisplayed afterwards; in the other
  // order the table would show the previous content. The base version is not called, as paths have
  // no data points table.
  if (coder && path_instructions) coder->HK_write_data_list(path_instructions);
  if (ZQPUBLIC_DataTable *table = hke_kind_table(path_table)) {
    table->HK_update_table();
    table->HK_display_table();
  }
}

void HKE_Path_Editor::HKE_apply_data(ZQ_Root *) {
  HKE_shape_set_undo_title(this, "Textual Data", HKE_HISTORY_NONE);
  HKE_begin_change();
  auto *coder = dynamic_cast<HK_Path_Data_Text *>(text_coder);
  // Reads the edited instructions into the graphic between begin and end, so that the whole text
  // counts as one change.
  if (coder && path_instructions) coder->HK_read_data_list(path_instructions);
  HKE_end_change();
  // Sent after the change has been closed, since an index picked before may no longer fit the
  // coordinates just read.
  HKE_shape_send_refresh(this, "HKE_clear_coordinate_index");
}

extern "C" {
void HKE_function_editor_class_setup(int32_t mode) {
  // The mode is tested first, so a call with another mode leaves the flag untouched. The exchange
  // sets the flag and returns its old value in one step, which lets a single caller through.
  // Another thread may return while the record is still being made; if it then asks for the
  // record, it waits at the lock in hke_kind_information.
  if (mode != 1 || hke_kind_function_ready.exchange(true)) return;
  HKE_Function_Editor::get_KOT_class_editor_information();
}
void HKE_scatter_editor_class_setup(int32_t mode) {
  if (mode != 1 || hke_kind_scatter_ready.exchange(true)) return;
  HKE_Scatter_Editor::get_KOT_class_editor_information();
}
void HKE_trajectory_editor_class_setup(int32_t mode) {
  if (mode != 1 || hke_kind_trajectory_ready.exchange(true)) return;
  HKE_Trajectory_Editor::get_KOT_class_editor_information();
}
void HKE_path_editor_class_setup(int32_t mode) {
  // Works like the other three set-ups with its own flag. Even without this call the record would
  // be made on first request; the set-up only brings that forward.
  if (mode != 1 || hke_kind_path_ready.exchange(true)) return;
  HKE_Path_Editor::get_KOT_class_editor_information();
}
}
