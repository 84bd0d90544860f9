/*
 * Gives scripts and user subclasses a public face on the engine's graphs, groups, images and
 * labels. A public object holds no engine data of its own: its methods reach through
 * graphic_master to the source, draw, edit or script part or to the graph template, and quietly do
 * nothing when the part they need is absent. Custom tick labels flow the other way: an axis helper
 * walks the ticks and calls back into virtual hooks, whose answers are written into the axis
 * formatter's texts. Event handling depends on the page's qualifier flag, and on
 * enableEventQualifier having installed the graph on its edit part. The class setup function has
 * to run with phase 1 for the operation tables to be registered.
 */
#include "engine/public/zqpublic_graphs.h"
#include "engine/parts/hk_content_index_interface.h"
#include "engine/parts/hk_event_qualifier_interface.h"

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_edit.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_edit.h"
#include "engine/graphs/hk_single_coordinate_graph_template.h"
#include "engine/kinds/hk_label.h"
#include "engine/public/hk_script_parts.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cstring>
#include <iterator>
#include <string>

namespace {

// The value an int32_t of -1 takes when converted to uint32_t, so a group's failed query for a
// member turns into "none" without a separate test.
constexpr uint32_t k_graphs_none = 0xFFFFFFFFu;

// The entries point at virtual members, so a call through them lands in the subclass's override:
// the x and y title entries reach the coordinate graphs' versions although the tables of those
// classes don't repeat them. A selector has one colon for each argument of its method.
const ZQ_Method_Entry k_graph_methods[] = {
    ZQ_METHOD("updateMainTitleToUFT8String:", &ZQPUBLIC_Graph::updateMainTitleToUFT8String),
    ZQ_METHOD("updateXTitleToUFT8String:", &ZQPUBLIC_Graph::updateXTitleToUFT8String),
    ZQ_METHOD("updateYTitleToUFT8String:", &ZQPUBLIC_Graph::updateYTitleToUFT8String),
    ZQ_METHOD("setDoesAutoscaleAfterExecution:", &ZQPUBLIC_Graph::setDoesAutoscaleAfterExecution),
    ZQ_METHOD("autoscale", &ZQPUBLIC_Graph::autoscale),
    ZQ_METHOD("focus", &ZQPUBLIC_Graph::focus),
    ZQ_METHOD("unfocus", &ZQPUBLIC_Graph::unfocus),
    ZQ_METHOD("updateCustomLabels", &ZQPUBLIC_Graph::updateCustomLabels),
    ZQ_METHOD("enableEventQualifier", &ZQPUBLIC_Graph::enableEventQualifier),
    ZQ_METHOD("disableEventQualifier", &ZQPUBLIC_Graph::disableEventQualifier),
};
const ZQ_Method_Entry k_single_graph_methods[] = {
    ZQ_METHOD("stringForXAxisLabelValue:labelIndex:",
              &ZQPUBLIC_SingleCoordinateGraph::stringForXAxisLabelValueLabelIndex),
    ZQ_METHOD("stringForYAxisLabelValue:labelIndex:",
              &ZQPUBLIC_SingleCoordinateGraph::stringForYAxisLabelValueLabelIndex),
};
// Only what this class adds is listed; retitling x axis 0 and y axis 0 goes through the base
// table's entries.
const ZQ_Method_Entry k_multiple_graph_methods[] = {
    ZQ_METHOD("updateYTitleAtAxisIndex:toUFT8String:",
              &ZQPUBLIC_MultipleCoordinateGraph::updateYTitleAtAxisIndexToUFT8String),
    ZQ_METHOD("stringForXAxisIndex:labelValue:labelIndex:",
              &ZQPUBLIC_MultipleCoordinateGraph::stringForXAxisIndexLabelValueLabelIndex),
    ZQ_METHOD("stringForYAxisIndex:labelValue:labelIndex:",
              &ZQPUBLIC_MultipleCoordinateGraph::stringForYAxisIndexLabelValueLabelIndex),
};
const ZQ_Method_Entry k_label_methods[] = {
    ZQ_METHOD("updateToUFT8String:", &ZQPUBLIC_Label::updateToUFT8String),
    ZQ_METHOD("updateToWidestringValue:", &ZQPUBLIC_Label::updateToWidestringValue),
};
const ZQ_Method_Entry k_group_methods[] = {
    ZQ_METHOD("retrieveHitParameters", &ZQPUBLIC_Group::retrieveHitParameters),
    ZQ_METHOD("resetHitParameters", &ZQPUBLIC_Group::resetHitParameters),
    ZQ_METHOD("encodeHitMessage", &ZQPUBLIC_Group::encodeHitMessage),
};

// A null master and a master of another kind both come out as null, so callers need a single test.
HK_Graph *graphs_graph(KOT_Graphic_Master *master) { return dynamic_cast<HK_Graph *>(master); }

// The engine page layer a graphic's view shows it in; nil without one.
HK_Page_Layer *graphs_page_layer_of(KOT_Graphic_Master *graphic) {
  // The widget is null-checked by the cast itself; a graphic that isn't in a view, or is in a view
  // with another kind of page layer, gives null.
  auto *view = graphic ? dynamic_cast<KOT_View_Master *>(graphic->widget) : nullptr;
  return view ? dynamic_cast<HK_Page_Layer *>(view->get_KOT_page_layer()) : nullptr;
}

// Without a page the answer is 0, the same as a page with qualifiers switched off, so the handlers
// that ask here then answer 1.
uint8_t graphs_uses_qualifiers(ZQPUBLIC_Graphic *object) {
  KOT_Page_Layer *page = object->HK_page_layer();
  return page ? page->get_KOT_does_use_event_qualifiers() : 0;
}

// Asks the edit part of a data layer's qualifier about the event; answers
// whether a public graphic then lies under the pointer.
bool graphs_layer_took(KOT_Graphic_Master *layer, uint32_t kind, ZQ_Root *event) {
  // A missing layer and an edit part of another kind both end as "not taken", which lets the
  // caller go on to the next layer.
  auto *edit = dynamic_cast<HK_Layer_Edit *>(layer ? layer->get_KOT_edit_part() : nullptr);
  if (!edit) return false;
  // The qualifier has to run before the hit graphic is read below, because the answer is taken
  // from what the edit part holds after the event was handled. A layer without a qualifier is
  // still judged by the hit graphic it already holds.
  if (auto *qualifier = dynamic_cast<HK_Event_Qualifier_Protocol *>(edit->get_HK_event_qualifier()))
    qualifier->HK_handle_event_edit_event(kind, edit, event);
  return HK_public_object_of(edit->get_HK_hit_graphic()) != nullptr;
}

// The console gets both the selector that was wanted and the object that lacked it; the object may
// be null when a graph has no template.
void graphs_need_to_overload(const char *selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), object, KOF_note("Provided by the multiple-coordinate graph."));
}

// The tick-label texts of the axis's formatter, resized to its tick count,
// then each tick asks `hook`.
template <class Hook>
void graphs_update_axis_labels(KOT_Graphic_Master *axis, Hook hook) {
  // The tick count and values come from the source part, the texts from the draw part's formatter.
  // Both are needed, so an axis with another kind of formatter is left alone and its hooks are not
  // called.
  auto *source = axis ? dynamic_cast<HK_Axis_Source *>(axis->get_KOT_source_part()) : nullptr;
  auto *draw = axis ? dynamic_cast<HK_Axis_Draw *>(axis->draw_part) : nullptr;
  auto *formatter = draw ? dynamic_cast<HK_Number_Tick_Label_Formatter *>(draw->get_HK_tick_label_formatter()) : nullptr;
  if (!source || !formatter) return;
  const uint32_t n = source->get_HK_tick_count();
  // A formatter without a text list is given one here. The list is read back from the formatter
  // afterwards, so the writes below go into the list it really holds.
  if (!formatter->get_HK_tick_label_texts())
    formatter->HK_set_tick_label_texts((new KOF_Widestring_List)->KOF_init_with_capacity(n));
  KOF_Widestring_List *texts = formatter->get_HK_tick_label_texts();
  // This has to precede the loop, which indexes the elements directly. An axis that went from 3
  // ticks to 5 needs slots 3 and 4 to exist before they are filled; the second loop bound keeps
  // the index inside the list whatever length it ends up with.
  texts->KOF_resize_to_length(n);
  for (uint32_t j = 0; j < n && j < texts->length; ++j) {
    // An empty slot gets a fresh string first, so the hook can write into its text argument
    // without testing it. Strings already present are reused, which is why an unanswered tick
    // keeps its earlier text.
    if (!texts->elements[j]) texts->elements[j] = (new KOF_Widestring)->KOF_init();
    hook(texts->elements[j], source->HK_tick_value_at_index(j), j);
  }
}

// A null answer means "leave the text as it is". An answer of length 0 is still an answer and is
// passed on as an empty text. The length is taken from the string object, not from a terminator.
void graphs_set_from_string(KOF_Widestring *text, KOF_String *answer) {
  if (!text || !answer) return;
  text->KOF_set_from_utf8(std::string_view(answer->characters, answer->length));
}

}  // namespace

// Null text gives an empty string, not null, so the title setters that use this turn a null
// argument into an empty title. The callers here hold the result in a ZQ_Ref for as long as the
// template setter needs it.
KOF_Widestring *HK_new_widestring_from_utf8(const char *text) {
  auto *wide = (new KOF_Widestring)->KOF_init();
  if (text) wide->KOF_set_from_utf8(std::string_view(text, std::strlen(text)));
  return wide;
}

extern "C" void ZQPUBLIC_graphs_class_setup(int32_t phase) {
  // Other phases return before anything is registered.
  if (phase != 1) return;
  // The tables have no end marker, so each count is passed along with its table. Image and graphic
  // view are absent here because they define no operations.
  HK_register_public_operations(ZQPUBLIC_Graph::KOF_class_record(), k_graph_methods, std::size(k_graph_methods));
  HK_register_public_operations(ZQPUBLIC_SingleCoordinateGraph::KOF_class_record(), k_single_graph_methods,
                                std::size(k_single_graph_methods));
  HK_register_public_operations(ZQPUBLIC_MultipleCoordinateGraph::KOF_class_record(), k_multiple_graph_methods,
                                std::size(k_multiple_graph_methods));
  HK_register_public_operations(ZQPUBLIC_Label::KOF_class_record(), k_label_methods, std::size(k_label_methods));
  HK_register_public_operations(ZQPUBLIC_Group::KOF_class_record(), k_group_methods, std::size(k_group_methods));
}

// ===========================================================================
// ZQPUBLIC_Graph

ZQ_DEFINE_CLASS(ZQPUBLIC_Graph, ZQPUBLIC_Graphic, k_graph_methods, {})

ZQ_Root *ZQPUBLIC_Graph::HK_new_engine_graphic_in(ZQ_Root *parent) {
  // A plain public graph is backed by a single-coordinate engine graph, which is why the
  // single-coordinate class can forward its own creation to this function.
  return HK_Single_Coordinate_Graph_Edit::HK_new_graphic_of_kind_variant_parent(
      HK_Single_Coordinate_Graph::KOF_class_record(), 0, parent);
}
// Static, so it can't dispatch to a subclass: each public class repeats it in order to look up
// with its own class record.
ZQ_Root *ZQPUBLIC_Graph::ZQPUBLIC_stored(ZQ_Root *context) {
  return KOT_public_object_of_class_for_context(KOF_class_record(), context);
}

// The main title belongs to the template, so this works for either kind of coordinate graph and
// does nothing while the graph has no template.
void ZQPUBLIC_Graph::updateMainTitleToUFT8String(const char *text) {
  HK_Graph *graph = graphs_graph(graphic_master);
  if (!graph || !graph->get_HK_graph_template()) return;
  ZQ_Ref<KOF_Widestring> title(HK_new_widestring_from_utf8(text));
  graph->get_HK_graph_template()->set_HK_graph_title(title.get());
}

void ZQPUBLIC_Graph::updateXTitleToUFT8String(const char *) {}
void ZQPUBLIC_Graph::updateYTitleToUFT8String(const char *) {}

// Only the low byte counts: 1 and 257 both store 1, while 256 stores 0.
void ZQPUBLIC_Graph::setDoesAutoscaleAfterExecution(uint32_t value) {
  if (auto *script = dynamic_cast<HK_Graph_Script_Part *>(graphic_master ? graphic_master->get_KOT_script_part() : nullptr))
    script->set_HK_does_autoscale_after_execution(uint8_t(value & 0xFF));
}

void ZQPUBLIC_Graph::autoscale() {
  HK_Graph *graph = graphs_graph(graphic_master);
  if (graph && graph->get_HK_graph_template()) graph->get_HK_graph_template()->HK_autoscale();
}

// Makes the data foreground layer the one being edited. Three places must agree: the owner layer's
// edit part names the focused layer, the data layer's edit part names the focusing graph, and the
// page takes the data layer as its root. Without a foreground layer none of them is touched.
void ZQPUBLIC_Graph::focus() {
  HK_Graph *graph = graphs_graph(graphic_master);
  KOT_Graphic_Master *data = graph ? graph->get_HK_data_foreground_layer() : nullptr;
  if (!data) return;
  auto *data_edit = dynamic_cast<HK_Layer_Edit *>(data->get_KOT_edit_part());
  // The data layer's editing helpers are prepared before any other object is told about the focus.
  if (data_edit) data_edit->HK_ensure_edit_helpers();
  KOT_Graphic_Master *owner = graph->get_KOT_owner_graphic();
  if (auto *owner_edit = dynamic_cast<HK_Layer_Edit *>(owner ? owner->get_KOT_edit_part() : nullptr))
    owner_edit->set_HK_focused_layer(data);
  // The data layer knows which graph focused it (a double click there ends the focus).
  if (data_edit) data_edit->set_HK_focusing_graph(graph);
  if (HK_Page_Layer *page = graphs_page_layer_of(graph)) page->set_HK_root_layer(data);
}

// Takes back the three settings made by focus(), with the owner layer becoming the page's root
// again. Unlike focus() it goes on without a data layer, so the owner's focused layer and the page
// root are still reset. A change to one of the two methods needs its counterpart in the other.
void ZQPUBLIC_Graph::unfocus() {
  HK_Graph *graph = graphs_graph(graphic_master);
  if (!graph) return;
  KOT_Graphic_Master *owner = graph->get_KOT_owner_graphic();
  if (auto *owner_edit = dynamic_cast<HK_Layer_Edit *>(owner ? owner->get_KOT_edit_part() : nullptr))
    owner_edit->set_HK_focused_layer(nullptr);
  KOT_Graphic_Master *data = graph->get_HK_data_foreground_layer();
  auto *data_edit = dynamic_cast<HK_Layer_Edit *>(data ? data->get_KOT_edit_part() : nullptr);
  if (data_edit) data_edit->set_HK_focusing_graph(nullptr);
  if (HK_Page_Layer *page = graphs_page_layer_of(graph)) page->set_HK_root_layer(owner);
  // The data layer's index is refreshed once the focus has ended. The part lists are rebuilt
  // first, so that the bounds are then recomputed for the current parts.
  if (auto *index = dynamic_cast<HK_Content_Index_Interface *>(data_edit ? data_edit->get_HK_content_index() : nullptr)) {
    index->HK_rebuild_part_lists();
    index->HK_recompute_all_bounds();
  }
}

// The script-facing name only forwards; subclasses change the behaviour by overriding
// HK_update_custom_labels, which HK_apply_custom_labels calls too.
void ZQPUBLIC_Graph::updateCustomLabels() { HK_update_custom_labels(); }
void ZQPUBLIC_Graph::HK_update_custom_labels() {}

// The two mode fields change only after the edit part has accepted this object, so they stay in
// step with the installed qualifier. Without a graph edit part nothing changes.
void ZQPUBLIC_Graph::enableEventQualifier() {
  auto *edit = dynamic_cast<HK_Graph_Edit *>(graphic_master ? graphic_master->get_KOT_edit_part() : nullptr);
  if (!edit) return;
  edit->set_HK_event_qualifier(this);
  selectorType = 0;
  forward_mode = 1;
}

// Sets each of the three values enableEventQualifier() changed to its opposite: no qualifier,
// selector type 1, forward mode 0.
void ZQPUBLIC_Graph::disableEventQualifier() {
  auto *edit = dynamic_cast<HK_Graph_Edit *>(graphic_master ? graphic_master->get_KOT_edit_part() : nullptr);
  if (!edit) return;
  edit->set_HK_event_qualifier(nullptr);
  selectorType = 1;
  forward_mode = 0;
}

// Answers 1 only when the page doesn't use event qualifiers; each later exit answers 0, whether or
// not something was hit.
uint8_t ZQPUBLIC_Graph::HK_handle_event_edit_event(uint32_t kind, ZQ_Root *, ZQ_Root *event_object) {
  if (!graphs_uses_qualifiers(this)) return 1;
  auto *event = dynamic_cast<KOT_Event_Record *>(event_object);
  // A click count of 1 goes on to the layers; 2 or more stops here, before a layer or the hit
  // selector is touched. An event that isn't a KOT_Event_Record has no count to test and goes on
  // like a single click.
  if (event && event->click_count > 1) return 0;
  HK_Graph *graph = graphs_graph(graphic_master);
  if (!graph) return 0;
  // The background layer is asked first, and a hit there ends the search, so the foreground layer
  // sees the event only when the background held no public graphic. Swapping the two calls would
  // change which graphic wins where both have one.
  if (graphs_layer_took(graph->get_HK_data_background_layer(), kind, event_object)) return 0;
  if (graphs_layer_took(graph->get_HK_data_foreground_layer(), kind, event_object)) return 0;
  // Reached only when neither data layer has a public graphic under the pointer, so a selector
  // left from an earlier hit is taken down.
  HK_dismiss_hit_selector();
  return 0;
}

// The page flag inverted: 0 while qualifiers are in use, 1 otherwise. The group and number of the
// command play no part.
uint8_t ZQPUBLIC_Graph::HK_should_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {
  return graphs_uses_qualifiers(this) ? 0 : 1;
}

uint8_t ZQPUBLIC_Graph::HK_handle_graph_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {
  return graphs_uses_qualifiers(this) ? 0 : 1;
}

// ===========================================================================
// ZQPUBLIC_SingleCoordinateGraph

ZQ_DEFINE_CLASS(ZQPUBLIC_SingleCoordinateGraph, ZQPUBLIC_Graph, k_single_graph_methods, {})

ZQ_Root *ZQPUBLIC_SingleCoordinateGraph::HK_new_engine_graphic_in(ZQ_Root *parent) {
  // The qualified call reuses the base creation, which already builds the single-coordinate kind.
  return ZQPUBLIC_Graph::HK_new_engine_graphic_in(parent);
}
ZQ_Root *ZQPUBLIC_SingleCoordinateGraph::ZQPUBLIC_stored(ZQ_Root *context) {
  return KOT_public_object_of_class_for_context(KOF_class_record(), context);
}

namespace {
// One null result covers no graph, no template and a template of another kind. The two title
// setters below then do nothing and, unlike the multiple-coordinate ones, report nothing.
HK_Single_Coordinate_Graph_Template *graphs_single_template(KOT_Graphic_Master *master) {
  HK_Graph *graph = graphs_graph(master);
  return graph ? dynamic_cast<HK_Single_Coordinate_Graph_Template *>(graph->get_HK_graph_template()) : nullptr;
}
}  // namespace

void ZQPUBLIC_SingleCoordinateGraph::updateXTitleToUFT8String(const char *text) {
  if (HK_Single_Coordinate_Graph_Template *t = graphs_single_template(graphic_master)) {
    ZQ_Ref<KOF_Widestring> title(HK_new_widestring_from_utf8(text));
    t->set_HK_x_axis_title(title.get());
  }
}

void ZQPUBLIC_SingleCoordinateGraph::updateYTitleToUFT8String(const char *text) {
  if (HK_Single_Coordinate_Graph_Template *t = graphs_single_template(graphic_master)) {
    ZQ_Ref<KOF_Widestring> title(HK_new_widestring_from_utf8(text));
    t->set_HK_y_axis_title(title.get());
  }
}

// Null leaves the formatter's entry as it stands, so a subclass can override the hook of just one
// axis, or answer for some ticks only.
KOF_String *ZQPUBLIC_SingleCoordinateGraph::stringForXAxisLabelValueLabelIndex(double, uint32_t) { return nullptr; }
KOF_String *ZQPUBLIC_SingleCoordinateGraph::stringForYAxisLabelValueLabelIndex(double, uint32_t) { return nullptr; }

// Sits between the axis walk and the string hook, which gives subclasses two levels to override:
// return a string from the hook above, or override this method and edit the wide string in place.
void ZQPUBLIC_SingleCoordinateGraph::HK_custom_x_label_value_index(KOF_Widestring *text, double value, uint32_t index) {
  graphs_set_from_string(text, stringForXAxisLabelValueLabelIndex(value, index));
}
void ZQPUBLIC_SingleCoordinateGraph::HK_custom_y_label_value_index(KOF_Widestring *text, double value, uint32_t index) {
  graphs_set_from_string(text, stringForYAxisLabelValueLabelIndex(value, index));
}

// The x axis is finished before the y axis starts. The lambdas call virtual methods on this
// object, so a subclass's hooks are reached; with 3 ticks on x and 5 on y they are asked 8 times,
// the index starting from 0 again on each axis.
void ZQPUBLIC_SingleCoordinateGraph::HK_update_custom_labels() {
  auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(graphic_master);
  if (!graph) return;
  graphs_update_axis_labels(graph->get_HK_x_axis(), [this](KOF_Widestring *t, double v, uint32_t j) {
    HK_custom_x_label_value_index(t, v, j);
  });
  graphs_update_axis_labels(graph->get_HK_y_axis(), [this](KOF_Widestring *t, double v, uint32_t j) {
    HK_custom_y_label_value_index(t, v, j);
  });
}

// ===========================================================================
// ZQPUBLIC_MultipleCoordinateGraph

ZQ_DEFINE_CLASS(ZQPUBLIC_MultipleCoordinateGraph, ZQPUBLIC_Graph, k_multiple_graph_methods, {})

ZQ_Root *ZQPUBLIC_MultipleCoordinateGraph::ZQPUBLIC_stored(ZQ_Root *context) {
  return KOT_public_object_of_class_for_context(KOF_class_record(), context);
}

namespace {
// The multiple-coordinate template, which titles the axes by index;
// reported when the graph has another template (or none).
HK_Multiple_Coordinate_Graph_Template *graphs_axis_list_titles(KOT_Graphic_Master *master, const char *selector) {
  // A missing graph is passed over in silence; only a graph whose template can't title axes by
  // index is reported. Callers get null in both cases and must not go on.
  HK_Graph *graph = graphs_graph(master);
  if (!graph) return nullptr;
  auto *titles = dynamic_cast<HK_Multiple_Coordinate_Graph_Template *>(graph->get_HK_graph_template());
  if (!titles) graphs_need_to_overload(selector, graph->get_HK_graph_template());
  return titles;
}
}  // namespace

void ZQPUBLIC_MultipleCoordinateGraph::updateXTitleToUFT8String(const char *text) {
  // The selector text is used for the console report only; the title itself is set by the direct
  // call below.
  if (HK_Multiple_Coordinate_Graph_Template *titles = graphs_axis_list_titles(graphic_master, "HK_set_x_axis_title:at_index:")) {
    ZQ_Ref<KOF_Widestring> title(HK_new_widestring_from_utf8(text));
    titles->HK_set_x_axis_title_at_index(title.get(), 0);
  }
}

void ZQPUBLIC_MultipleCoordinateGraph::updateYTitleToUFT8String(const char *text) {
  // Goes through the virtual indexed setter, so a subclass that overrides that one changes this
  // title as well.
  updateYTitleAtAxisIndexToUFT8String(0, text);
}

void ZQPUBLIC_MultipleCoordinateGraph::updateYTitleAtAxisIndexToUFT8String(uint32_t index, const char *text) {
  if (HK_Multiple_Coordinate_Graph_Template *titles = graphs_axis_list_titles(graphic_master, "HK_set_y_axis_title:at_index:")) {
    ZQ_Ref<KOF_Widestring> title(HK_new_widestring_from_utf8(text));
    titles->HK_set_y_axis_title_at_index(title.get(), index);
  }
}

KOF_String *ZQPUBLIC_MultipleCoordinateGraph::stringForXAxisIndexLabelValueLabelIndex(uint32_t, double, uint32_t) {
  return nullptr;
}
KOF_String *ZQPUBLIC_MultipleCoordinateGraph::stringForYAxisIndexLabelValueLabelIndex(uint32_t, double, uint32_t) {
  return nullptr;
}

// The first number is the axis's place in its list, the last one the tick's place on that axis;
// the string hook takes them in the same order, with the value between them.
void ZQPUBLIC_MultipleCoordinateGraph::HK_custom_x_label_axis_value_index(KOF_Widestring *text, uint32_t axis,
                                                                          double value, uint32_t index) {
  graphs_set_from_string(text, stringForXAxisIndexLabelValueLabelIndex(axis, value, index));
}
void ZQPUBLIC_MultipleCoordinateGraph::HK_custom_y_label_axis_value_index(KOF_Widestring *text, uint32_t axis,
                                                                          double value, uint32_t index) {
  graphs_set_from_string(text, stringForYAxisIndexLabelValueLabelIndex(axis, value, index));
}

void ZQPUBLIC_MultipleCoordinateGraph::HK_update_custom_labels() {
  auto *graph = dynamic_cast<HK_Multiple_Coordinate_Graph *>(graphic_master);
  if (!graph) return;
  // Walks one axis list, with the flag choosing between the x and y hooks. A null list is skipped.
  // An element that isn't a graphic becomes null and is ignored by the helper, yet the counter
  // still advances, so the axis number a hook receives is the position in the list. Two x axes
  // with 3 ticks each give axis 0 with ticks 0 to 2, then axis 1 with ticks 0 to 2.
  auto each_axis = [this](KOF_Object_Array *axes, bool x) {
    for (uint32_t i = 0; axes && i < axes->length; ++i)
      graphs_update_axis_labels(dynamic_cast<KOT_Graphic_Master *>(axes->elements[i]),
                                [this, x, i](KOF_Widestring *t, double v, uint32_t j) {
                                  if (x) HK_custom_x_label_axis_value_index(t, i, v, j);
                                  else HK_custom_y_label_axis_value_index(t, i, v, j);
                                });
  };
  each_axis(graph->get_HK_x_axes(), true);
  each_axis(graph->get_HK_y_axes(), false);
}

// ===========================================================================
// Group, image, label

ZQ_DEFINE_CLASS(ZQPUBLIC_Group, ZQPUBLIC_Graphic, k_group_methods, {})

ZQ_Root *ZQPUBLIC_Group::ZQPUBLIC_stored(ZQ_Root *context) {
  return KOT_public_object_of_class_for_context(KOF_class_record(), context);
}

// A failed base initialiser ends it with null; otherwise the group starts with no member hit.
ZQPUBLIC_Group *ZQPUBLIC_Group::init_HK_with_master(ZQ_Root *master) {
  if (!ZQPUBLIC_Graphic::init_HK_with_master(master)) return nullptr;
  hitSubgraphicIndex = k_graphs_none;
  return this;
}

// The base class collects its own hit values first, then the edit part is asked for the active
// child.
void ZQPUBLIC_Group::retrieveHitParameters() {
  ZQPUBLIC_Graphic::retrieveHitParameters();
  KOT_Graphic_Edit *edit = graphic_master ? graphic_master->get_KOT_edit_part() : nullptr;
  // The child index is asked for by selector name, so an edit part of any class can supply it and
  // one that doesn't respond is simply not called. The index then stays -1, which the conversion
  // below turns into k_graphs_none; an answer of 2 is stored as 2.
  ZQ_Selector selector = KOF_selector_from_name("get_HK_active_child_index");
  int32_t index = -1;
  if (edit && edit->KOF_responds_to_selector(selector))
    edit->KOF_perform_selector_with_arguments(selector, "i", nullptr, &index);
  hitSubgraphicIndex = uint32_t(index);
}

// The member index has to be cleared along with the base values, or encodeHitMessage() would still
// name the member of the previous hit.
void ZQPUBLIC_Group::resetHitParameters() {
  ZQPUBLIC_Graphic::resetHitParameters();
  hitSubgraphicIndex = k_graphs_none;
}

// Indexes are stored from 0 and shown from 1: hitIndex 0 with hitSubgraphicIndex 2 gives "Graphic
// # 1" and "Subgraphic # 3", each on its own line.
void ZQPUBLIC_Group::encodeHitMessage() {
  const char *title = HK_public_title();
  // Emptied first because the title is appended; otherwise it would follow the title of the last
  // hit.
  hitTitle->KOF_truncate_to_length(0);
  hitTitle->KOF_append_characters_length(title, uint32_t(std::strlen(title)));
  char number[16] = {0};
  QC_pretty_format_unsigned(number, hitIndex + 1);
  std::string text = std::string("Graphic # ") + number + "\n";
  if (hitSubgraphicIndex != k_graphs_none) {
    // The number buffer can be reused because the first number has already been copied into the
    // text. The test above also keeps the "none" value from being raised by 1, which would wrap to
    // 0.
    QC_pretty_format_unsigned(number, hitSubgraphicIndex + 1);
    text += std::string("Subgraphic # ") + number + "\n";
  }
  HK_set_hit_message(text, 1024);
}

ZQ_DEFINE_CLASS(ZQPUBLIC_Image, ZQPUBLIC_Graphic, {}, {})
ZQ_Root *ZQPUBLIC_Image::ZQPUBLIC_stored(ZQ_Root *context) {
  return KOT_public_object_of_class_for_context(KOF_class_record(), context);
}

ZQ_DEFINE_CLASS(ZQPUBLIC_Label, ZQPUBLIC_Graphic, k_label_methods, {})
ZQ_Root *ZQPUBLIC_Label::ZQPUBLIC_stored(ZQ_Root *context) {
  return KOT_public_object_of_class_for_context(KOF_class_record(), context);
}
ZQ_Root *ZQPUBLIC_Label::HK_new_engine_graphic_in(ZQ_Root *parent) {
  return HK_Label_Edit::HK_new_graphic_of_kind_variant_parent(HK_Label::KOF_class_record(), 0, parent);
}

// Changes the contents of the text object the source already holds rather than replacing the
// object, so a label whose source has no text is left untouched.
void ZQPUBLIC_Label::updateToUFT8String(const char *text) {
  auto *source = graphic_master ? dynamic_cast<HK_Label_Source *>(graphic_master->get_KOT_source_part()) : nullptr;
  if (!source || !source->text) return;
  if (text) {
    source->text->KOF_copy_characters_length(text, uint32_t(std::strlen(text)));
    source->HK_update_text_bounds(0);
  } else {
    source->text->KOF_truncate_to_length(0);
    source->HK_update_text_bounds(3);
  }
  // Comes last so that the draw part pulls the new text after its bounds were updated; without it
  // the draw part would not be told of the change here.
  if (graphic_master->draw_part) graphic_master->draw_part->HK_pull_source_data();
}

// Takes the same steps as updateToUFT8String() with a wide string as input. The contents are
// copied into the source's own text, and null empties it.
void ZQPUBLIC_Label::updateToWidestringValue(KOF_Widestring *text) {
  auto *source = graphic_master ? dynamic_cast<HK_Label_Source *>(graphic_master->get_KOT_source_part()) : nullptr;
  if (!source || !source->text) return;
  if (text) {
    source->text->KOF_widestring_copy_from(text);
    source->HK_update_text_bounds(0);
  } else {
    source->text->KOF_truncate_to_length(0);
    source->HK_update_text_bounds(3);
  }
  if (graphic_master->draw_part) graphic_master->draw_part->HK_pull_source_data();
}

// ===========================================================================
// ZQPUBLIC_GraphicView

ZQ_DEFINE_CLASS(ZQPUBLIC_GraphicView, ZQPUBLIC_PageView, {}, {})

namespace {
// Each step of the chain from view to page, active layer and edit part may be missing; the result
// is then null, and both callers below test for it.
HK_Layer_Edit *graphs_active_layer_edit(KOT_View_Master *view) {
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(page ? page->get_KOT_active_layer() : nullptr);
  return dynamic_cast<HK_Layer_Edit *>(layer ? layer->get_KOT_edit_part() : nullptr);
}
}  // namespace

// The base initialiser runs before view_master is used. When it fails the result is null and no
// helpers are prepared; a view without an active layer still initialises.
ZQPUBLIC_GraphicView *ZQPUBLIC_GraphicView::KOT_init_public_with_view_master(ZQ_Root *master) {
  if (!ZQPUBLIC_PageView::KOT_init_public_with_view_master(master)) return nullptr;
  if (HK_Layer_Edit *edit = graphs_active_layer_edit(view_master)) edit->HK_ensure_edit_helpers();
  return this;
}

void ZQPUBLIC_GraphicView::empty() {
  HK_Layer_Edit *edit = graphs_active_layer_edit(view_master);
  if (!edit) return;
  if (auto *index = dynamic_cast<HK_Content_Index_Interface *>(edit->get_HK_content_index()))
    index->HK_empty_part_lists();
  // Done even when the layer has no content index, so no graphic stays focused after the view has
  // been emptied.
  edit->set_HK_focused_graphic(nullptr);
}
