/*
 * Keeps a graph in step with a live repository. HK_redraw drives it: pending axis changes rebuild
 * or reconfigure the graph, pending channel changes go to a hook, then a rescale loads rows into
 * the data graphics and autoscales the axes. The rescale's answer helps decide between showing the
 * whole graph and drawing only the strip of time added since the last redraw. The graph comes
 * either from the caller or from the templates object, and that choice settles who owns the
 * widget. Reads of the repository's data are made under its flush lock.
 */
#include "engine/acquisition/hk_data_graph_presenter.h"

#include "arrays/families/kog_point_array.h"
#include "engine/acquisition/hk_acquired_data_kinds.h"
#include "engine/acquisition/hk_acquisition_locks.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/documents/hk_graph_templates.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_draw.h"
#include "engine/kinds/hk_bounds_outline_overlay.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_pdf_device.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_coordinate_layer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace hk_presenter {

// ---- Sends by name to parts of the graph side that are reached by name
// (the receiver may not answer: then nothing happens) ----

bool answers(ZQ_Root *receiver, const char *name) {
  // A nil receiver counts as not answering, so the senders below need no nil test of their own.
  return receiver && receiver->KOF_responds_to_selector(KOF_selector_from_name(name));
}

void send_object(ZQ_Root *receiver, const char *name, ZQ_Root *object) {
  if (!answers(receiver, name)) return;
  void *args[] = {&object};
  receiver->KOF_perform_selector_with_arguments(KOF_selector_from_name(name), "v@", args, nullptr);
}

void send_unsigned(ZQ_Root *receiver, const char *name, uint32_t value) {
  if (!answers(receiver, name)) return;
  void *args[] = {&value};
  receiver->KOF_perform_selector_with_arguments(KOF_selector_from_name(name), "vI", args, nullptr);
}

void send_double(ZQ_Root *receiver, const char *name, double value) {
  if (!answers(receiver, name)) return;
  void *args[] = {&value};
  receiver->KOF_perform_selector_with_arguments(KOF_selector_from_name(name), "vd", args, nullptr);
}

void send_plain(ZQ_Root *receiver, const char *name) {
  if (answers(receiver, name)) receiver->KOF_perform_selector(KOF_selector_from_name(name));
}

// The answer starts as nil and stays nil unless the send writes it, so callers test the result and
// not whether the send worked.
ZQ_Root *get_object(ZQ_Root *receiver, const char *name) {
  ZQ_Root *answer = nullptr;
  KOT_send_for(receiver, name, '@', &answer);
  return answer;
}

// The classes of an axis: axis, grid (nil: none), tick-label formatter and
// autoscaler, by name.
struct Axis_Classes {
  const char *axis;
  const char *grid;
  const char *formatter;
  const char *autoscaler;
};

// A kind that is neither time nor logarithmic gets the plain number axis.
Axis_Classes x_axis_classes(int32_t x_kind) {
  if (x_kind == HK_X_KIND_TIME)
    return {"HK_Date_Axis", "HK_Date_Grid", "HK_Date_Tick_Label_Formatter", "HK_Date_Axis_Autoscaler"};
  if (x_kind == HK_X_KIND_LOG)
    return {"HK_X_Log_Axis", "HK_X_Log_Grid", "HK_Log_Tick_Label_Formatter", "HK_Log_Axis_Autoscaler"};
  return {"HK_X_Axis", "HK_X_Grid", "HK_Number_Tick_Label_Formatter", "HK_Linear_Axis_Autoscaler"};
}

// Any action but HK_Y_AXIS_LOG gives the linear classes, so the caller must sort out removed and
// untouched axes first.
Axis_Classes y_axis_classes(uint32_t action, uint32_t index) {
  // Only the first y axis has a grid.
  if (action == HK_Y_AXIS_LOG)
    return {"HK_Y_Log_Axis", index == 0 ? "HK_Y_Log_Grid" : nullptr, "HK_Log_Tick_Label_Formatter",
            "HK_Log_Axis_Autoscaler"};
  return {"HK_Y_Axis", index == 0 ? "HK_Y_Grid" : nullptr, "HK_Number_Tick_Label_Formatter",
          "HK_Linear_Axis_Autoscaler"};
}

// A nil name gives a nil class, which is how an axis without a grid passes through to the
// installers.
ZQ_Class *class_named(const char *name) { return name ? KOF_class_from_name(name) : nullptr; }

// Installs an axis through the graph template: the multiple-coordinate
// template's own installers (classes by name; nil grid: none; y axes past
// the graph's 16 are not there to configure), else by name with the class
// names as strings, then the kind (and the index for a y axis).
void install_axis(ZQ_Root *graph_template, const char *name, const Axis_Classes &c, int32_t kind, uint32_t index,
                  bool is_y) {
  if (auto *multiple = dynamic_cast<HK_Multiple_Coordinate_Graph_Template *>(graph_template)) {
    if (is_y && index >= HK_PRESENTER_Y_AXIS_COUNT) return;
    if (is_y)
      multiple->HK_set_y_axis_class_at_axis_class_grid_class_formatter_class_autoscaler_class_kind(
          index, class_named(c.axis), class_named(c.grid), class_named(c.formatter), class_named(c.autoscaler),
          uint32_t(kind));
    else
      multiple->HK_set_x_axis_class_grid_class_formatter_class_autoscaler_class_kind(
          class_named(c.axis), class_named(c.grid), class_named(c.formatter), class_named(c.autoscaler), uint32_t(kind));
    return;
  }
  if (!answers(graph_template, name)) return;
  // The refs keep the new strings alive until the send is over. A nil grid name stays a nil
  // object.
  ZQ_Ref<KOF_String> axis(KOF_new_string(c.axis));
  ZQ_Ref<KOF_String> grid(c.grid ? KOF_new_string(c.grid) : nullptr);
  ZQ_Ref<KOF_String> formatter(KOF_new_string(c.formatter));
  ZQ_Ref<KOF_String> autoscaler(KOF_new_string(c.autoscaler));
  // The argument list needs the address of a plain object pointer, which the refs do not offer
  // directly, hence these copies.
  ZQ_Root *a = axis.get(), *g = grid.get(), *f = formatter.get(), *s = autoscaler.get();
  if (is_y) {
    // The order follows the type string: the index, the four class names, then the kind. The x
    // axis form below is the same without the index.
    void *args[] = {&index, &a, &g, &f, &s, &kind};
    graph_template->KOF_perform_selector_with_arguments(KOF_selector_from_name(name), "vI@@@@i", args, nullptr);
  } else {
    void *args[] = {&a, &g, &f, &s, &kind};
    graph_template->KOF_perform_selector_with_arguments(KOF_selector_from_name(name), "v@@@@i", args, nullptr);
  }
}

HK_Axis_Draw *axis_draw(KOT_Graphic_Master *axis) { return axis ? dynamic_cast<HK_Axis_Draw *>(axis->draw_part) : nullptr; }

HK_Axis_Autoscaler *autoscaler_of(KOT_Graphic_Master *axis) {
  HK_Axis_Draw *draw = axis_draw(axis);
  return draw ? draw->get_HK_axis_autoscaler() : nullptr;
}

// The axis range after autoscaling (the axis source's minimum and maximum).
bool axis_range(KOT_Graphic_Master *axis, double *minimum, double *maximum) {
  auto *source = axis ? dynamic_cast<HK_Axis_Source *>(axis->source_part) : nullptr;
  // On failure the outputs are left alone. Callers fill them with the data's own limits
  // beforehand, so those serve as the fallback.
  if (!source) return false;
  *minimum = source->get_HK_axis_minimum();
  *maximum = source->get_HK_axis_maximum();
  return true;
}

// Autoscales the axis to [minimum, maximum]; whether its range changed.
uint8_t autoscale(KOT_Graphic_Master *axis, double minimum, double maximum) {
  HK_Axis_Autoscaler *scaler = autoscaler_of(axis);
  // An axis without an autoscaler reports no change, so it never forces a new layout by itself.
  if (!scaler) return 0;
  // Both limits have to be in place before the autoscale runs, since it takes no arguments.
  scaler->set_HK_data_minimum(minimum);
  scaler->set_HK_data_maximum(maximum);
  return scaler->HK_perform_autoscale();
}

// Answers nil for a missing array, an index past its end or an element of another class, so
// callers can pass unchecked indexes.
KOT_Graphic_Master *array_graphic(KOF_Object_Array *array, uint32_t index) {
  if (!array || index >= array->length) return nullptr;
  return dynamic_cast<KOT_Graphic_Master *>(array->elements[index]);
}

// The box a slot graphic's source loaded last (curve and spectrum: the
// data box; scatter: the display box), and its load of a range.
bool load_slot_graphic(KOT_Graphic_Master *g, uint64_t range, KOT_Rectangle *box) {
  // The answer tells whether any points were loaded. Callers use the box only when it is true,
  // because an empty source has no meaningful extent. The range has to be set before the load, and
  // the loading flag is raised just around it.
  ZQ_Root *source = g ? g->source_part : nullptr;
  if (auto *s = dynamic_cast<HK_Acquired_Data_Curve_Source *>(source)) {
    s->set_HK_row_range(range);
    s->set_HK_is_loading(1);
    s->HK_load_points_from_repository();
    s->set_HK_is_loading(0);
    *box = s->data_box;
    return s->points && s->points->count > 0;
  }
  if (auto *s = dynamic_cast<HK_Acquired_Data_Scatter_Source *>(source)) {
    s->set_HK_row_range(range);
    s->set_HK_is_loading(1);
    s->HK_load_points_from_repository();
    s->set_HK_is_loading(0);
    *box = s->display_box;
    return s->points && s->points->count > 0;
  }
  if (auto *s = dynamic_cast<HK_Spectrum_Source *>(source)) {
    s->set_HK_row_range(range);
    s->set_HK_is_loading(1);
    s->HK_load_points_from_repository();
    s->set_HK_is_loading(0);
    // The spectrum's geometry is updated after the load and before its box is copied, a step the
    // other two kinds do not take.
    s->HK_update_geometry();
    *box = s->data_box;
    return s->points && s->points->count > 0;
  }
  // A graphic of some other kind leaves the box unwritten.
  return false;
}

// A slot graphic's source takes the store, the x kind and channels.
void bind_slot_source(KOT_Graphic_Master *g, HK_Backstore_Row_Store *store, int32_t x_kind, uint32_t x_channel,
                      uint32_t y_channel, int32_t frequency_scaling) {
  ZQ_Root *source = g ? g->source_part : nullptr;
  // The three source classes are reached through separate casts but share these setters by name,
  // so a generic lambda serves them all.
  auto bind = [&](auto *s) {
    s->set_HK_data_repository(store);
    s->set_HK_x_kind(x_kind);
    s->set_HK_x_channel(x_channel);
    s->set_HK_y_channel(y_channel);
  };
  if (auto *s = dynamic_cast<HK_Acquired_Data_Curve_Source *>(source)) bind(s);
  if (auto *s = dynamic_cast<HK_Acquired_Data_Scatter_Source *>(source)) bind(s);
  if (auto *s = dynamic_cast<HK_Spectrum_Source *>(source)) {
    bind(s);
    // Only the spectrum source takes a frequency scaling; for the other kinds the argument is
    // ignored.
    s->set_HK_frequency_scaling(frequency_scaling);
  }
}

// The first box is copied, not merged. Merging it with a zeroed box would pull the origin in: data
// from 40 to 60 would come out as 0 to 60.
void add_box(KOT_Rectangle *into, bool *started, const KOT_Rectangle &box) {
  if (!*started) {
    *into = box;
    *started = true;
    return;
  }
  into->minimum.x = std::min(into->minimum.x, box.minimum.x);
  into->minimum.y = std::min(into->minimum.y, box.minimum.y);
  into->maximum.x = std::max(into->maximum.x, box.maximum.x);
  into->maximum.y = std::max(into->maximum.y, box.maximum.y);
}

KOF_Unsigned_Array *new_unsigned_array(uint32_t capacity) {
  return static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init_with_capacity(capacity));
}

// Setting the value already held does nothing. Otherwise the new value is retained before the old
// one is released, so a new value that is kept alive only by the old one survives the exchange.
template <class T>
void replace_retained(T *&field, T *value) {
  if (field == value) return;
  if (value) value->KOF_retain();
  if (field) field->KOF_release();
  field = value;
}

}  // namespace hk_presenter

using namespace hk_presenter;

// ---- Layout rules ----

int32_t HK_layout_for_slot_y_axes(KOF_Unsigned_Array *slot_y_axes) {
  // One used slot on an axis above 0 is enough for the multiple layout. Axes 0, none and 2 give a
  // largest index of 2 and so multiple; 0 and 0 give single, as does a nil or unused array.
  uint32_t largest = 0;
  for (uint32_t i = 0; slot_y_axes && i < slot_y_axes->length; ++i)
    if (slot_y_axes->elements[i] != HK_SLOT_NONE) largest = std::max(largest, slot_y_axes->elements[i]);
  return largest > 0 ? HK_LAYOUT_MULTIPLE : HK_LAYOUT_SINGLE;
}

void HK_y_axis_actions(KOF_Unsigned_Array *slot_y_axes, KOF_Unsigned_Array *y_axis_kinds,
                       uint32_t actions[HK_PRESENTER_Y_AXIS_COUNT + 1]) {
  // The table has one entry more than the graph has y axes. In the single layout every entry stays
  // untouched. In the multiple layout, slots on axes 0 and 2 with kinds linear, log, linear give
  // linear, log and linear for entries 0 to 2 and remove for all the rest; axis 1 is configured
  // although no slot uses it.
  for (uint32_t i = 0; i <= HK_PRESENTER_Y_AXIS_COUNT; ++i) actions[i] = HK_Y_AXIS_UNTOUCHED;
  if (HK_layout_for_slot_y_axes(slot_y_axes) != HK_LAYOUT_MULTIPLE) return;
  uint32_t largest = 0;
  // The array cannot be nil here, because a nil array gives the single layout and has returned
  // above.
  for (uint32_t i = 0; i < slot_y_axes->length; ++i)
    if (slot_y_axes->elements[i] != HK_SLOT_NONE) largest = std::max(largest, slot_y_axes->elements[i]);
  // An index past the graph's axes configures the axes it has.
  largest = std::min(largest, HK_PRESENTER_Y_AXIS_COUNT - 1);
  for (uint32_t i = 0; i <= HK_PRESENTER_Y_AXIS_COUNT; ++i) {
    if (i > largest) {
      actions[i] = HK_Y_AXIS_REMOVE;
      continue;
    }
    // A kinds list that is too short means linear for the axes it does not reach. A kind that is
    // neither linear nor logarithmic removes the axis.
    const uint32_t kind = y_axis_kinds && i < y_axis_kinds->length ? y_axis_kinds->elements[i] : HK_Y_KIND_LINEAR;
    actions[i] = kind == HK_Y_KIND_LINEAR ? HK_Y_AXIS_LINEAR : kind == HK_Y_KIND_LOG ? HK_Y_AXIS_LOG : HK_Y_AXIS_REMOVE;
  }
}

// ---- Presenter ----

void HK_Data_Graph_Presenter::start_fields() {
  // Objects that already exist are kept, so running an initialiser again does not replace them.
  // The plain values further down are reset each time.
  if (!data_graphics) {
    data_graphics = static_cast<KOF_Object_Array *>((new KOF_Object_Array)->KOF_init_with_capacity(HK_PRESENTER_SLOT_CAPACITY));
    data_graphics->set_KOF_ownership_mode(0);
  }
  if (!slot_y_axes) slot_y_axes = new_unsigned_array(HK_PRESENTER_SLOT_CAPACITY);
  if (!slot_channels) slot_channels = new_unsigned_array(HK_PRESENTER_SLOT_CAPACITY);
  if (!y_axis_kinds) {
    y_axis_kinds = new_unsigned_array(HK_PRESENTER_Y_AXIS_COUNT);
    // The kinds list is filled for all y axes at once, so that each axis has an entry from the
    // start.
    for (uint32_t i = 0; i < HK_PRESENTER_Y_AXIS_COUNT; ++i) KOF_unsigned_array_append(y_axis_kinds, HK_Y_KIND_LINEAR);
  }
  if (!drawing_device) drawing_device = static_cast<HK_Current_Context_Device *>((new HK_Current_Context_Device)->KOF_init());
  if (!frame_adapter) {
    frame_adapter = static_cast<HK_Frame_Geometry_Adapter *>((new HK_Frame_Geometry_Adapter)->KOF_init());
    frame_adapter->pulls_draw_data = 1;
  }
  coordinate_layout = HK_LAYOUT_SINGLE;
  x_channel_index = HK_SLOT_NONE;
  // Both flags start raised, so the first HK_redraw sets up the axes and calls the channel hook
  // before it draws.
  channels_changed = axes_changed = 1;
  window_start = window_end = 0;
  // All bits set stands for no chosen range; HK_spectrum_row_range tests for exactly this value.
  row_range = ~uint64_t{0};
  visible_data_rect = {};
}

// The route for a graph that already exists. No templates object is made here, so
// HK_update_axis_kinds reconfigures this graph's own template and does not load another one.
HK_Data_Graph_Presenter *HK_Data_Graph_Presenter::HK_init_with_graph(ZQ_Root *graph_object) {
  ZQ_Root::KOF_init();
  start_fields();
  graph = dynamic_cast<KOT_Graphic_Master *>(graph_object);
  // A graph placed inside another graphic uses the widget of its owner, and a free-standing one
  // its own.
  ZQ_Root *owner_widget = graph ? (graph->owner_graphic ? graph->owner_graphic->widget : graph->widget) : nullptr;
  // A widget held from before is released while the pointer to it is still there. The new one is
  // only borrowed, which widget_is_held records for the destructor and the setter.
  if (widget_is_held) ZQ_RELEASE(widget);
  widget = owner_widget;
  widget_is_held = 0;
  return this;
}

// The route without a graph. The templates object made here supplies graph and widget later, when
// the first redraw reaches HK_update_axis_kinds; until then both may be nil.
HK_Data_Graph_Presenter *HK_Data_Graph_Presenter::KOF_init() {
  ZQ_Root::KOF_init();
  start_fields();
  if (!graph_templates) graph_templates = static_cast<HK_Graph_Templates *>((new HK_Graph_Templates)->KOF_init());
  if (!second_event_qualifier) second_event_qualifier = (new HK_Null_Event_Qualifier)->KOF_init();
  return this;
}

HK_Data_Graph_Presenter::~HK_Data_Graph_Presenter() {
  ZQ_RELEASE(data_graphics);
  ZQ_RELEASE(slot_y_axes);
  ZQ_RELEASE(slot_channels);
  ZQ_RELEASE(y_axis_kinds);
  ZQ_RELEASE(drawing_device);
  ZQ_RELEASE(frame_adapter);
  ZQ_RELEASE(graph_templates);
  ZQ_RELEASE(first_event_qualifier);
  ZQ_RELEASE(second_event_qualifier);
  // A borrowed widget is not released. The graph, the controller, the repository and the host view
  // are not released here either, because the presenter takes no retain on them.
  if (widget_is_held) ZQ_RELEASE(widget);
}

// Controller, repository and host view are stored without a retain, so they have to stay alive as
// long as the presenter uses them.
void HK_Data_Graph_Presenter::set_HK_controller(ZQ_Root *value) { controller = value; }
void HK_Data_Graph_Presenter::set_HK_data_repository(ZQ_Root *value) {
  // An object of another class becomes nil, and without a repository the rescales return at once.
  data_repository = dynamic_cast<HK_Backstore_Row_Store *>(value);
}
void HK_Data_Graph_Presenter::set_HK_host_view(ZQ_Root *value) { host_view = value; }
void HK_Data_Graph_Presenter::set_HK_widget(ZQ_Root *value) {
  // A borrowed widget is forgotten first, because replace_retained would release a reference the
  // presenter never had. It also means that setting the same borrowed widget really takes a
  // retain.
  if (!widget_is_held) widget = nullptr;
  replace_retained(widget, value);
  widget_is_held = 1;
}
void HK_Data_Graph_Presenter::set_HK_data_graphics(KOF_Object_Array *value) { replace_retained(data_graphics, value); }
uint64_t HK_Data_Graph_Presenter::get_HK_row_range() { return row_range; }
void HK_Data_Graph_Presenter::set_HK_row_range(uint64_t value) { row_range = value; }
void HK_Data_Graph_Presenter::set_HK_slot_y_axes(KOF_Unsigned_Array *value) { replace_retained(slot_y_axes, value); }
void HK_Data_Graph_Presenter::set_HK_slot_channels(KOF_Unsigned_Array *value) { replace_retained(slot_channels, value); }
void HK_Data_Graph_Presenter::set_HK_y_axis_kinds(KOF_Unsigned_Array *value) { replace_retained(y_axis_kinds, value); }
void HK_Data_Graph_Presenter::set_HK_channels_changed(uint8_t value) { channels_changed = value; }
void HK_Data_Graph_Presenter::set_HK_graph_templates(HK_Graph_Templates *value) { replace_retained(graph_templates, value); }
void HK_Data_Graph_Presenter::set_HK_drawing_device(HK_Current_Context_Device *value) {
  replace_retained(drawing_device, value);
}
void HK_Data_Graph_Presenter::set_HK_frame_adapter(HK_Frame_Geometry_Adapter *value) {
  replace_retained(frame_adapter, value);
}
void HK_Data_Graph_Presenter::set_HK_first_event_qualifier(ZQ_Root *value) {
  replace_retained(first_event_qualifier, value);
}
void HK_Data_Graph_Presenter::set_HK_second_event_qualifier(ZQ_Root *value) {
  replace_retained(second_event_qualifier, value);
}

// Both graph classes are handled here so that the rescales need not tell them apart; of several x
// axes the first is used. Nil when the graph is missing or of another class.
KOT_Graphic_Master *HK_Data_Graph_Presenter::x_axis() const {
  if (auto *single = dynamic_cast<HK_Single_Coordinate_Graph *>(graph)) return single->get_HK_x_axis();
  if (auto *multiple = dynamic_cast<HK_Multiple_Coordinate_Graph *>(graph))
    return array_graphic(multiple->get_HK_x_axes(), 0);
  return nullptr;
}

KOT_Graphic_Master *HK_Data_Graph_Presenter::y_axis_at(uint32_t index) const {
  // A single-coordinate graph has only the y axis at index 0; a higher index answers nil and does
  // not fall back to it.
  if (auto *single = dynamic_cast<HK_Single_Coordinate_Graph *>(graph)) return index == 0 ? single->get_HK_y_axis() : nullptr;
  if (auto *multiple = dynamic_cast<HK_Multiple_Coordinate_Graph *>(graph))
    return array_graphic(multiple->get_HK_y_axes(), index);
  return nullptr;
}

// Needs the current graph and widget, so after a rebuild it has to run again on the new ones. The
// first qualifier goes to the foreground layer's edit part and the second to the graph's. Parts
// that are missing or do not answer are passed over.
void HK_Data_Graph_Presenter::HK_attach_to_view() {
  auto *g = dynamic_cast<HK_Graph *>(graph);
  KOT_Graphic_Master *layer = g ? g->get_HK_data_foreground_layer() : nullptr;
  ZQ_Root *page = get_object(widget, "get_KOT_page_layer");
  send_object(page, "set_HK_root_layer:", layer);
  send_unsigned(page, "set_KOT_event_mode:", 0);
  send_unsigned(get_object(widget, "get_KOT_control_layer"), "set_KOT_event_mode:", 1);
  if (graph && graph->owner_graphic) send_object(graph->owner_graphic->edit_part, "set_HK_target_layer:", layer);
  if (layer) {
    send_object(layer->edit_part, "set_HK_owner_graph:", graph);
    send_object(layer->edit_part, "set_HK_event_qualifier:", first_event_qualifier);
    send_unsigned(layer->edit_part, "set_HK_interaction_mode:", 0);
  }
  if (graph) send_object(graph->edit_part, "set_HK_event_qualifier:", second_event_qualifier);
  send_object(page, "set_KOT_selector_manager:", selector_manager);
}

// Puts the page layer back to event mode 1, where attaching had set 0, and takes the selector
// manager away.
void HK_Data_Graph_Presenter::HK_detach_from_view() {
  ZQ_Root *page = get_object(widget, "get_KOT_page_layer");
  send_unsigned(page, "set_KOT_event_mode:", 1);
  send_unsigned(get_object(widget, "get_KOT_control_layer"), "set_KOT_event_mode:", 1);
  auto *g = dynamic_cast<HK_Graph *>(graph);
  KOT_Graphic_Master *layer = g ? g->get_HK_data_foreground_layer() : nullptr;
  // A qualifier is cleared only if the presenter holds one, so one installed by somebody else
  // stays.
  if (first_event_qualifier && layer) send_object(layer->edit_part, "set_HK_event_qualifier:", nullptr);
  if (second_event_qualifier && graph) send_object(graph->edit_part, "set_HK_event_qualifier:", nullptr);
  send_object(page, "set_KOT_selector_manager:", nullptr);
}

// With a templates object the graph is replaced as a whole when its kinds no longer fit. Without
// one the existing graph's template is reconfigured in place. In both cases the multiple layout
// then has its y axes set one by one, and the template is applied last.
void HK_Data_Graph_Presenter::HK_update_axis_kinds() {
  const int32_t layout = HK_layout_for_slot_y_axes(slot_y_axes);
  coordinate_layout = layout;
  const uint32_t first_kind = y_axis_kinds && y_axis_kinds->length ? y_axis_kinds->elements[0] : HK_Y_KIND_LINEAR;
  bool rebuilt = false;
  if (graph_templates) {
    HK_Graph_Templates *t = graph_templates;
    // The comparison knows only the first y axis, so a multiple layout is loaded again even when
    // all three kinds agree.
    if (t->graph_kind == uint32_t(layout) && t->x_axis_kind == uint32_t(x_kind) && t->y_axis_kind == first_kind &&
        layout != HK_LAYOUT_MULTIPLE) {
      t->template_was_loaded = 0;
    } else {
      // The kinds are written before the load, which takes no arguments and works from these
      // fields.
      t->graph_kind = uint32_t(layout);
      t->x_axis_kind = uint32_t(x_kind);
      t->y_axis_kind = first_kind;
      t->template_was_loaded = 1;
      t->HK_load_template();
      // The old widget leaves the host view; the templates object hands
      // its widget over (the presenter owns it from now on).
      send_object(host_view, "set_HKDN_widget:", nullptr);
      // The old widget is released only after the host view was told to drop it. A borrowed one is
      // merely forgotten.
      if (widget_is_held) ZQ_RELEASE(widget);
      widget = nullptr;
      // The listed graphics belong to the old graph, so the list is emptied before the new graph
      // takes its place.
      data_graphics->KOF_resize_to_length(0);
      widget = t->template_widget;
      widget_is_held = 1;
      graph = t->template_graph;
      // Clearing the field completes the handover: the reference now counts for the presenter
      // alone, which releases it through widget_is_held.
      t->template_widget = nullptr;
      if (graph) frame_adapter->HK_bind_to_graphic(graph);
      auto *built = dynamic_cast<HK_Graph *>(graph);
      send_unsigned(built ? built->graph_template : nullptr, "set_HK_template_mode:", 1);
      send_object(host_view, "set_HKDN_widget:", widget);
      // Attaching reads both the widget and the graph, so it waits until the two are replaced.
      // Without a first qualifier it is left out.
      if (first_event_qualifier) HK_attach_to_view();
      rebuilt = true;
    }
  }
  // Looked up only now because the block above may have replaced the graph.
  auto *g = dynamic_cast<HK_Graph *>(graph);
  ZQ_Root *graph_template = g ? g->graph_template : nullptr;
  if (!graph_templates) {
    // The caller's graph stays, but its data graphics are dropped from the list before the axes
    // change.
    data_graphics->KOF_resize_to_length(0);
    send_unsigned(graph_template, "set_HK_template_mode:", 3);
    install_axis(graph_template, "HK_set_x_axis_classes:grid:formatter:autoscaler:kind:", x_axis_classes(x_kind), x_kind,
                 0, false);
  }
  if (layout == HK_LAYOUT_MULTIPLE) {
    uint32_t actions[HK_PRESENTER_Y_AXIS_COUNT + 1];
    HK_y_axis_actions(slot_y_axes, y_axis_kinds, actions);
    for (uint32_t i = 0; i <= HK_PRESENTER_Y_AXIS_COUNT; ++i) {
      if (actions[i] == HK_Y_AXIS_REMOVE) {
        if (auto *multiple = dynamic_cast<HK_Multiple_Coordinate_Graph_Template *>(graph_template)) {
          // The table's extra last entry has no axis behind it, so the typed template skips it;
          // the send by name passes it on.
          if (i < HK_PRESENTER_Y_AXIS_COUNT) multiple->HK_remove_y_axis_at(i);
        } else {
          send_unsigned(graph_template, "HK_remove_y_axis_at:", i);
        }
      } else if (actions[i] != HK_Y_AXIS_UNTOUCHED) {
        // The action's own number goes out as the axis kind.
        const int32_t kind = int32_t(actions[i]);
        install_axis(graph_template, "HK_set_y_axis_at:classes:grid:formatter:autoscaler:kind:",
                     y_axis_classes(actions[i], i), kind, i, true);
      }
    }
  }
  // In the single layout with a templates object no axis was changed after the load, so there is
  // nothing to apply.
  if (!graph_templates || layout == HK_LAYOUT_MULTIPLE) send_plain(graph_template, "HK_apply_template");
  if (rebuilt) {
    // A newly loaded graph brings a new autoscaler, so the mode has to be set again after each
    // rebuild. A mode of 0 leaves the autoscaler as the template made it.
    const uint32_t mode = rebuilt_x_autoscale_mode();
    HK_Axis_Autoscaler *scaler = autoscaler_of(graph_templates->template_x_axis ? graph_templates->template_x_axis : x_axis());
    if (mode && scaler) scaler->set_HK_autoscale_mode(mode);
  }
}

ZQ_Class *HK_Data_Graph_Presenter::HK_data_graphic_class() {
  // Samples over time are drawn as a curve and one channel against another as a scatter; the
  // spectrum presenter overrides this choice.
  return x_kind == HK_X_KIND_TIME ? HK_Acquired_Data_Curve::KOF_class_record()
                                  : HK_Acquired_Data_Scatter::KOF_class_record();
}

KOT_Graphic_Master *HK_Data_Graph_Presenter::HK_new_data_graphic_with_parent(KOT_Graphic_Master *layer) {
  ZQ_Class *kind = HK_data_graphic_class();
  // The class chosen by the overridable method is matched to its class information. Any class
  // other than curve and scatter is made as a spectrum, so a further kind would need its own
  // branch here.
  HK_Class_Information *record =
      kind == HK_Acquired_Data_Curve::KOF_class_record()      ? HK_Acquired_Data_Curve::HK_class_information()
      : kind == HK_Acquired_Data_Scatter::KOF_class_record() ? HK_Acquired_Data_Scatter::HK_class_information()
                                                              : HK_Acquired_Data_Spectrum::HK_class_information();
  KOT_Graphic_Master *g = record->HK_new_graphic_with_parent(layer);
  if (!g) return nullptr;
  if (KOT_Graphic_Edit *edit = g->edit_part) {
    // Hit without the bounds pre-check; fixed size, locked in place,
    // inspectable.
    edit->edit_option_flag = 0;
    edit->size_state = 2;
    edit->is_inspectable = 1;
    edit->is_selected = 0;
    edit->is_being_edited = 0;
    edit->does_show_selection = 1;
    edit->is_locked = 1;
    edit->is_geometry_editable = 0;
  }
  return g;
}

void HK_Data_Graph_Presenter::HK_build_channel_graphics() {
  auto *g = dynamic_cast<HK_Graph *>(graph);
  KOT_Graphic_Master *layer = g ? g->get_HK_data_foreground_layer() : nullptr;
  // Nothing is emptied when the layer or the repository is missing, so the former graphics stay
  // listed.
  if (!layer || !data_repository) return;
  // Segment-wise stroking on, except for the documents of page-view
  // server users (facility kind 2).
  uint8_t segmentwise = 1;
  ZQ_Root *document = get_object(widget, "KOT_page_layer_document");
  ZQ_Root *facility = get_object(document, "get_KOT_user_facility");
  uint32_t facility_kind = 0;
  if (KOT_send_for(facility, "get_KOT_type_code", 'I', &facility_kind) && facility_kind == KOT_FACILITY_REMOTE)
    segmentwise = 0;

  // Held to the end of the method, so the channel count and the loads below see the same state of
  // the repository.
  hk_acquisition::Lock_Hold hold(data_repository->flush_lock);
  const uint32_t n = data_repository->channel_count;
  ZQ_Ref<HK_Simple_Content_Index> index(
      static_cast<HK_Simple_Content_Index *>((new HK_Simple_Content_Index)->KOF_init())->init_HK_with_graphic(layer));
  // The layer's part lists and the presenter's own list are emptied together, so the two do not
  // disagree about which graphics exist.
  index->HK_empty_part_lists();
  data_graphics->KOF_resize_to_length(0);
  auto *layer_draw = dynamic_cast<HK_Layer_Draw *>(layer->draw_part);
  KOF_Object_Array *subcoordinates = nullptr;
  // Each y axis of a multiple layout has its own coordinate mapping in this array. In the single
  // layout it stays nil and the layer's current mapping is used for all graphics.
  if (coordinate_layout == HK_LAYOUT_MULTIPLE && graph->draw_part)
    subcoordinates = dynamic_cast<KOF_Object_Array *>(get_object(graph->draw_part, "get_HK_subcoordinates"));
  // A slot is a pair from two arrays, so only as many slots count as the shorter one has. The loop
  // also stops at the channel count: with 6 slots and 4 channels, slots 0 to 3 are looked at.
  const uint32_t slots = std::min(slot_channels ? slot_channels->length : 0, slot_y_axes ? slot_y_axes->length : 0);
  for (uint32_t i = 0; i < slots && i < n; ++i) {
    const uint32_t channel = slot_channels->elements[i], y_axis = slot_y_axes->elements[i];
    // A slot without a channel or an axis makes no graphic, so positions in data_graphics can
    // differ from slot numbers.
    if (channel == HK_SLOT_NONE || y_axis == HK_SLOT_NONE) continue;
    if (subcoordinates && layer_draw && y_axis < subcoordinates->length) {
      // The layer is switched to the slot's y axis before the graphic is made. The rescale later
      // reads the axis from the graphic's own subcoordinate_index.
      layer_draw->set_HK_current_subcoordinate_index(y_axis);
      layer_draw->coordinate_mapping = dynamic_cast<HK_Coordinate_Mapping *>(subcoordinates->elements[y_axis]);
    }
    KOT_Graphic_Master *made = HK_new_data_graphic_with_parent(layer);
    if (!made) continue;
    // Scaling 1 is only a filler for the other presenters, whose sources do not take it.
    int32_t scaling = 1;
    if (auto *b = dynamic_cast<HK_Data_Graph_Presenter_B *>(this)) scaling = b->frequency_scaling;
    bind_slot_source(made, data_repository, x_kind, x_channel_index, channel, scaling);
    index->HK_register_graphic(made);
    // Appended only after binding, so everything in the list already has its repository and
    // channels.
    KOF_object_array_append(data_graphics, made);
  }
  for (uint32_t i = 0; i < data_graphics->length; ++i) {
    KOT_Graphic_Master *made = array_graphic(data_graphics, i);
    KOT_Rectangle box;
    // The box is not needed here; the load only brings the sources into a defined state before the
    // draw parts pull from them.
    load_slot_graphic(made, KOF_make_range(0, 0), &box);
  }
  for (uint32_t i = 0; i < data_graphics->length; ++i) {
    KOT_Graphic_Master *made = array_graphic(data_graphics, i);
    auto *draw = made ? dynamic_cast<HK_Graphic_Draw *>(made->draw_part) : nullptr;
    if (!draw) continue;
    // The stroke setting goes into the attributes before the draw part pulls its data.
    if (draw->attributes) draw->attributes->set_HK_does_segmentation_stroke(segmentwise);
    draw->HK_pull_source_data();
  }
}

// Answers 1 when the template was applied and the whole graph has to be shown, and 0 when the axes
// held still or there is nothing to load.
uint8_t HK_Data_Graph_Presenter::HK_rescale_single_coordinate() {
  if (!data_graphics || data_graphics->length == 0 || !data_repository) return 0;
  KOT_Graphic_Master *x = x_axis(), *y = y_axis_at(0);
  uint8_t x_changed = 0, y_changed = 0;
  KOT_Rectangle box = {};
  bool started = false;
  {
    // One hold covers the time range, the row range and the loads, so that rows added meanwhile
    // cannot make them disagree. The y axis is scaled after it is dropped.
    hk_acquisition::Lock_Hold hold(data_repository->flush_lock);
    HK_Time_Range times = data_repository->get_HK_time_range();
    double t0 = times.first, t1 = times.last;
    if (x_kind == HK_X_KIND_TIME) {
      if (HK_Axis_Draw *draw = axis_draw(x)) send_double(draw->get_HK_tick_label_formatter(), "set_HK_reference_time:", t0);
      // The time axis is scaled first and its range read back, because the axis and not the store
      // decides which rows are loaded. If data from 100 to 163 leave the axis at 110 to 170, the
      // rows for 110 to 170 are fetched.
      x_changed = autoscale(x, t0, t1);
      axis_range(x, &t0, &t1);
    }
    // For the other x kinds the two times are still the store's first and last, so the range spans
    // all its rows.
    const uint64_t range = data_repository->HK_index_range_for_times_to(t0, t1);
    if (keeps_rescale_range()) row_range = range;
    for (uint32_t i = 0; i < data_graphics->length; ++i) {
      KOT_Rectangle b;
      // Graphics without points are left out, so an empty channel does not stretch the y axis.
      if (load_slot_graphic(array_graphic(data_graphics, i), range, &b)) add_box(&box, &started, b);
    }
  }
  if (started) y_changed = autoscale(y, box.minimum.y, box.maximum.y);
  // With both axes unchanged the picture on screen still fits, and only the strip between the last
  // redraw and now needs drawing. Its rectangle is worked out here for HK_redraw.
  if (x_kind == HK_X_KIND_TIME && !x_changed && !y_changed) {
    double y0 = box.minimum.y, y1 = box.maximum.y;
    axis_range(y, &y0, &y1);
    // The strip runs from the end of the last redraw to the newest time and over the full height
    // of the y axis.
    KOG_Rect r = {{window_start, y0}, {window_end, y1}};
    auto *draw = graph ? dynamic_cast<HK_Single_Coordinate_Graph_Draw *>(graph->draw_part) : nullptr;
    if (HK_Coordinate_Mapping *mapping = draw ? draw->get_HK_data_coordinate() : nullptr) {
      // Without a mapping the rectangle stays in data coordinates.
      mapping->HK_rect_to_view(&r);
      mapping->HK_snap_rect_to_pixels(&r);
    }
    visible_data_rect = {{r.first.x, r.first.y}, {r.second.x, r.second.y}};
    return 0;
  }
  // For the other x kinds the limits come from the loaded points, so this has to wait for the
  // loads. The result is not needed, since the whole graph is shown anyway.
  if (x_kind != HK_X_KIND_TIME && started) autoscale(x, box.minimum.x, box.maximum.x);
  auto *g = dynamic_cast<HK_Graph *>(graph);
  send_plain(g ? g->graph_template : nullptr, "HK_apply_template");
  return 1;
}

// Works like the single version, but gathers one box per y axis, so that curves of different
// magnitude do not flatten each other.
uint8_t HK_Data_Graph_Presenter::HK_rescale_multiple_coordinates() {
  if (!data_graphics || data_graphics->length == 0 || !data_repository) return 0;
  KOT_Graphic_Master *x = x_axis();
  uint8_t x_changed = 0, y_changed = 0;
  KOT_Rectangle boxes[HK_PRESENTER_Y_AXIS_COUNT] = {};
  bool started[HK_PRESENTER_Y_AXIS_COUNT] = {};
  KOT_Rectangle all = {};
  bool any = false;
  {
    hk_acquisition::Lock_Hold hold(data_repository->flush_lock);
    HK_Time_Range times = data_repository->get_HK_time_range();
    double t0 = times.first, t1 = times.last;
    if (x_kind == HK_X_KIND_TIME) {
      if (HK_Axis_Draw *draw = axis_draw(x)) send_double(draw->get_HK_tick_label_formatter(), "set_HK_reference_time:", t0);
      x_changed = autoscale(x, t0, t1);
      axis_range(x, &t0, &t1);
    }
    const uint64_t range = data_repository->HK_index_range_for_times_to(t0, t1);
    if (keeps_rescale_range()) row_range = range;
    for (uint32_t i = 0; i < data_graphics->length; ++i) {
      KOT_Graphic_Master *made = array_graphic(data_graphics, i);
      KOT_Rectangle b;
      if (!load_slot_graphic(made, range, &b)) continue;
      auto *draw = dynamic_cast<HK_Graphic_Draw *>(made->draw_part);
      const int32_t sub = draw ? draw->subcoordinate_index : 0;
      // A missing or out-of-range subcoordinate is counted with axis 0, which keeps the index
      // inside the arrays.
      const uint32_t k = sub >= 0 && uint32_t(sub) < HK_PRESENTER_Y_AXIS_COUNT ? uint32_t(sub) : 0;
      add_box(&boxes[k], &started[k], b);
      // The union over all axes is kept as well, because they share one x axis.
      add_box(&all, &any, b);
    }
  }
  // The answers are combined with a bitwise or, so each axis that has data is scaled even after an
  // earlier one reported a change.
  for (uint32_t k = 0; k < HK_PRESENTER_Y_AXIS_COUNT; ++k)
    if (started[k]) y_changed |= autoscale(y_axis_at(k), boxes[k].minimum.y, boxes[k].maximum.y);
  if (x_kind == HK_X_KIND_TIME && !x_changed && !y_changed) {
    double y0 = boxes[0].minimum.y, y1 = boxes[0].maximum.y;
    axis_range(y_axis_at(0), &y0, &y1);
    KOG_Rect r = {{window_start, y0}, {window_end, y1}};
    KOF_Object_Array *subcoordinates =
        graph && graph->draw_part ? dynamic_cast<KOF_Object_Array *>(get_object(graph->draw_part, "get_HK_subcoordinates")) : nullptr;
    // The strip needs one mapping only; the first y axis stands for all of them.
    auto *mapping = subcoordinates && subcoordinates->length ? dynamic_cast<HK_Coordinate_Mapping *>(subcoordinates->elements[0]) : nullptr;
    if (mapping) {
      mapping->HK_rect_to_view(&r);
      mapping->HK_snap_rect_to_pixels(&r);
    }
    visible_data_rect = {{r.first.x, r.first.y}, {r.second.x, r.second.y}};
    return 0;
  }
  if (x_kind != HK_X_KIND_TIME && any) autoscale(x, all.minimum.x, all.maximum.x);
  auto *g = dynamic_cast<HK_Graph *>(graph);
  send_plain(g ? g->graph_template : nullptr, "HK_apply_template");
  return 1;
}

// Empty in the base class; HK_redraw calls it once per raised flag, after the axes are settled.
void HK_Data_Graph_Presenter::HK_channels_did_change() {}

// The order of the steps matters: the axes may replace the graph and empty the graphics list, the
// channel hook works on the result, and the rescale needs both.
void HK_Data_Graph_Presenter::HK_redraw() {
  if (data_repository) {
    // The hold ends with this block, before the later steps take the same lock for themselves.
    hk_acquisition::Lock_Hold hold(data_repository->flush_lock);
    window_end = data_repository->get_HK_time_range().last;
  }
  bool handled = false;
  // A cleared flag stays down until a setter raises it again, and handled remembers for this pass
  // that the old picture no longer fits.
  if (axes_changed) {
    HK_update_axis_kinds();
    axes_changed = 0;
    handled = true;
  }
  if (channels_changed) {
    HK_channels_did_change();
    channels_changed = 0;
    handled = true;
  }
  const uint8_t relaid =
      coordinate_layout == HK_LAYOUT_MULTIPLE ? HK_rescale_multiple_coordinates() : HK_rescale_single_coordinate();
  ZQ_Root *page = get_object(widget, "get_KOT_page_layer");
  // Drawing only the new strip is right just for a time axis with unchanged axes and channels. In
  // all other cases older points may have moved.
  if (redraws_whole_graph() || handled || x_kind != HK_X_KIND_TIME || relaid) {
    // The whole view: the device's bounds become the coordinate layer's
    // view rectangle.
    auto *coordinate_layer = dynamic_cast<KOT_Coordinate_Layer *>(get_object(widget, "get_KOT_coordinate_layer"));
    if (coordinate_layer && drawing_device) {
      const KOT_Rectangle v = coordinate_layer->get_KOT_view_rectangle();
      drawing_device->bounds = {{float(v.minimum.x), float(v.minimum.y)}, {float(v.maximum.x), float(v.maximum.y)}};
    }
    send_object(page, "HK_display_graphic:", graph);
  } else {
    // The graphics pull the rows the rescale has just loaded before anything is drawn.
    for (uint32_t i = 0; data_graphics && i < data_graphics->length; ++i)
      if (KOT_Graphic_Master *made = array_graphic(data_graphics, i); made && made->draw_part)
        made->draw_part->HK_pull_source_data();
    // The device's bounds limit the x-ordered polylines to the plot area.
    if (drawing_device)
      drawing_device->bounds = {{float(visible_data_rect.minimum.x), float(visible_data_rect.minimum.y)},
                                {float(visible_data_rect.maximum.x), float(visible_data_rect.maximum.y)}};
    send_object(get_object(widget, "get_KOT_display_layer"), "KOT_draw_with_focus_lock:", drawing_device);
  }
  // The next strip starts where this one ended: with newest times of 10 and then 12, the second
  // redraw covers 10 to 12. This is also done after a full redraw.
  window_start = window_end;
}

// ---- Signal presenter ----

uint32_t HK_Data_Graph_Presenter_A::rebuilt_x_autoscale_mode() const {
  // Only a time axis gets the signal mode; 0 keeps the mode from the template.
  return x_kind == HK_X_KIND_TIME ? HK_SIGNAL_TIME_AUTOSCALE_MODE : 0;
}

// ---- Spectrum presenter ----

HK_Data_Graph_Presenter_B *HK_Data_Graph_Presenter_B::HK_init_with_graph(ZQ_Root *graph_object) {
  // The base initialiser resets the shared fields and takes the graph; the spectrum's own starting
  // values follow.
  HK_Data_Graph_Presenter::HK_init_with_graph(graph_object);
  x_kind = HK_X_KIND_LINEAR;
  frequency_scaling = 1;
  return this;
}

HK_Data_Graph_Presenter_B *HK_Data_Graph_Presenter_B::KOF_init() {
  HK_Data_Graph_Presenter::KOF_init();
  x_kind = HK_X_KIND_LINEAR;
  frequency_scaling = 1;
  return this;
}

ZQ_Class *HK_Data_Graph_Presenter_B::HK_data_graphic_class() { return HK_Acquired_Data_Spectrum::KOF_class_record(); }

KOT_Graphic_Master *HK_Data_Graph_Presenter_B::HK_new_data_graphic_with_parent(KOT_Graphic_Master *layer) {
  KOT_Graphic_Master *g = HK_Data_Graph_Presenter::HK_new_data_graphic_with_parent(layer);
  // Set as soon as the graphic exists, which also serves callers that make one directly;
  // HK_build_channel_graphics sets it again when it binds the source.
  if (auto *source = g ? dynamic_cast<HK_Spectrum_Source *>(g->source_part) : nullptr)
    source->set_HK_frequency_scaling(frequency_scaling);
  return g;
}

uint64_t HK_Data_Graph_Presenter_B::HK_spectrum_row_range() {
  // A range that was set explicitly wins. Otherwise the spectrum is computed over all rows the
  // store holds at this moment.
  if (row_range != ~uint64_t{0} || !data_repository) return row_range;
  hk_acquisition::Lock_Hold hold(data_repository->flush_lock);
  return data_repository->get_HK_index_range();
}

// Answers 1 on each path, so a spectrum is redrawn as a whole: new rows can change every bin, and
// no strip could be added.
uint8_t HK_Data_Graph_Presenter_B::HK_rescale_single_coordinate() {
  if (!data_graphics || data_graphics->length == 0 || !data_repository) return 1;
  // Fetched before the hold below, because HK_spectrum_row_range takes the flush lock itself.
  const uint64_t range = HK_spectrum_row_range();
  KOT_Rectangle box = {};
  bool started = false;
  double second_frequency = 0;
  {
    hk_acquisition::Lock_Hold hold(data_repository->flush_lock);
    for (uint32_t i = 0; i < data_graphics->length; ++i) {
      KOT_Graphic_Master *made = array_graphic(data_graphics, i);
      KOT_Rectangle b;
      if (!load_slot_graphic(made, range, &b)) continue;
      add_box(&box, &started, b);
      auto *source = dynamic_cast<HK_Spectrum_Source *>(made->source_part);
      // With bins at 0, 5 and 10 this is 5, the lower limit for a logarithmic axis, which cannot
      // show 0. The last graphic with at least two points decides, and without one it stays 0.
      if (source && source->points->count > 1) second_frequency = source->points->elements[1].x;
    }
  }
  // With no points loaded, the axes keep their ranges and the template is not applied.
  if (!started) return 1;
  // On a logarithmic x axis the lower limit is the first non-zero bin.
  if (x_kind == HK_X_KIND_LOG && (frequency_scaling == 1 || frequency_scaling == 2)) box.minimum.x = second_frequency;
  auto *draw = graph ? dynamic_cast<HK_Single_Coordinate_Graph_Draw *>(graph->draw_part) : nullptr;
  if (HK_Coordinate_Mapping *mapping = draw ? draw->get_HK_data_coordinate() : nullptr)
    mapping->HK_set_data_rect({{box.minimum.x, box.minimum.y}, {box.maximum.x, box.maximum.y}});
  // The axes are scaled after the mapping has its new data rectangle, and the template is applied
  // once both are done.
  autoscale(y_axis_at(0), box.minimum.y, box.maximum.y);
  autoscale(x_axis(), box.minimum.x, box.maximum.x);
  auto *g = dynamic_cast<HK_Graph *>(graph);
  send_plain(g ? g->graph_template : nullptr, "HK_apply_template");
  return 1;
}

// Combines the boxes per y axis with the spectrum's rules: a chosen or full row range, the raised
// lower limit on a logarithmic x axis, and a whole redraw each time.
uint8_t HK_Data_Graph_Presenter_B::HK_rescale_multiple_coordinates() {
  if (!data_graphics || data_graphics->length == 0 || !data_repository) return 1;
  const uint64_t range = HK_spectrum_row_range();
  KOT_Rectangle boxes[HK_PRESENTER_Y_AXIS_COUNT] = {};
  bool started[HK_PRESENTER_Y_AXIS_COUNT] = {};
  KOT_Rectangle all = {};
  bool any = false;
  double second_frequency = 0;
  {
    hk_acquisition::Lock_Hold hold(data_repository->flush_lock);
    for (uint32_t i = 0; i < data_graphics->length; ++i) {
      KOT_Graphic_Master *made = array_graphic(data_graphics, i);
      KOT_Rectangle b;
      if (!load_slot_graphic(made, range, &b)) continue;
      auto *draw = dynamic_cast<HK_Graphic_Draw *>(made->draw_part);
      const int32_t sub = draw ? draw->subcoordinate_index : 0;
      const uint32_t k = sub >= 0 && uint32_t(sub) < HK_PRESENTER_Y_AXIS_COUNT ? uint32_t(sub) : 0;
      add_box(&boxes[k], &started[k], b);
      add_box(&all, &any, b);
      auto *source = dynamic_cast<HK_Spectrum_Source *>(made->source_part);
      if (source && source->points->count > 1) second_frequency = source->points->elements[1].x;
    }
  }
  if (!any) return 1;
  if (x_kind == HK_X_KIND_LOG && (frequency_scaling == 1 || frequency_scaling == 2)) all.minimum.x = second_frequency;
  KOF_Object_Array *subcoordinates =
      graph && graph->draw_part ? dynamic_cast<KOF_Object_Array *>(get_object(graph->draw_part, "get_HK_subcoordinates")) : nullptr;
  for (uint32_t k = 0; k < HK_PRESENTER_Y_AXIS_COUNT; ++k) {
    if (!started[k]) continue;
    auto *mapping = subcoordinates && k < subcoordinates->length ? dynamic_cast<HK_Coordinate_Mapping *>(subcoordinates->elements[k]) : nullptr;
    // Each mapping gets its own y limits but the common x limits, so that the same frequency lies
    // at the same place for every y axis.
    if (mapping) mapping->HK_set_data_rect({{all.minimum.x, boxes[k].minimum.y}, {all.maximum.x, boxes[k].maximum.y}});
    // The axis is scaled even when it has no mapping in the list.
    autoscale(y_axis_at(k), boxes[k].minimum.y, boxes[k].maximum.y);
  }
  // The shared x axis is scaled once, from the union of all boxes.
  autoscale(x_axis(), all.minimum.x, all.maximum.x);
  auto *g = dynamic_cast<HK_Graph *>(graph);
  send_plain(g ? g->graph_template : nullptr, "HK_apply_template");
  return 1;
}

// Unlike the signal presenter, this one sets its mode for every x kind.
uint32_t HK_Data_Graph_Presenter_B::rebuilt_x_autoscale_mode() const { return HK_SPECTRUM_AUTOSCALE_MODE; }

extern "C" void HK_data_graph_presenter_class_setup(int32_t phase) {
  if (phase != 1) return;
  // Only the calls matter, not their results: they ask for the class information of the three
  // graphic kinds during setup phase 1, ahead of the first graphic made.
  HK_Acquired_Data_Curve::HK_class_information();
  HK_Acquired_Data_Scatter::HK_class_information();
  HK_Acquired_Data_Spectrum::HK_class_information();
}

ZQ_DEFINE_CLASS(HK_Data_Graph_Presenter, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Data_Graph_Presenter_A, HK_Data_Graph_Presenter, {}, {})
ZQ_DEFINE_CLASS(HK_Data_Graph_Presenter_B, HK_Data_Graph_Presenter, {}, {})
