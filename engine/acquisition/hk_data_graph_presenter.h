// Data-to-graph presenters: show the channels of a row store (the data
// repository) in a graph and keep it live. One acquired-data graphic per
// shown slot in the graph's data foreground layer; the graph's axis kinds
// follow the settings (time, logarithmic or linear x; per y axis linear or
// logarithmic; one or several y coordinates); the axes are rescaled to the
// rows inside the visible time window, and while only the time window
// moved a redraw re-pulls the graphics and draws the plot area alone.
//
// The data controller owns one signal presenter (_A: curves against time,
// scatters otherwise) and one spectrum presenter (_B) and sends HK_redraw
// on every update tick. Every read of the store's arrays happens under its
// flush lock.
#pragma once

#include "toolkit/coding/kot_coded_values.h"
#include "foundation/core/zq_root.h"

class HK_Backstore_Row_Store;
class HK_Current_Context_Device;
class HK_Frame_Geometry_Adapter;
class HK_Graph_Templates;
class KOF_Object_Array;
class KOF_Unsigned_Array;
class KOT_Graphic_Master;

// Slot values: a y-axis index or channel of all ones means "not shown".
inline constexpr uint32_t HK_SLOT_NONE = 0xFFFFFFFFu;
// Slots a presenter keeps room for, and the y axes of a graph.
inline constexpr uint32_t HK_PRESENTER_SLOT_CAPACITY = 128;
inline constexpr uint32_t HK_PRESENTER_Y_AXIS_COUNT = 16;
// Coordinate layouts: one y coordinate, several.
inline constexpr int32_t HK_LAYOUT_SINGLE = 1;
inline constexpr int32_t HK_LAYOUT_MULTIPLE = 2;
// x kinds: linear, logarithmic, time (date axis); y-axis kinds.
inline constexpr int32_t HK_X_KIND_LINEAR = 1;
inline constexpr int32_t HK_X_KIND_LOG = 2;
inline constexpr int32_t HK_X_KIND_TIME = 3;
inline constexpr uint32_t HK_Y_KIND_LINEAR = 1;
inline constexpr uint32_t HK_Y_KIND_LOG = 2;
// Autoscale modes the variants give the x axis after a template rebuild.
inline constexpr uint32_t HK_SIGNAL_TIME_AUTOSCALE_MODE = 5;
inline constexpr uint32_t HK_SPECTRUM_AUTOSCALE_MODE = 10002;

// What a presenter does to y axis i (0 to 16) when it lays the axes out.
enum HK_Y_Axis_Action : uint32_t {
  HK_Y_AXIS_UNTOUCHED = 0,  // layout 1: the template's own y axis stays
  HK_Y_AXIS_LINEAR = 1,
  HK_Y_AXIS_LOG = 2,
  HK_Y_AXIS_REMOVE = 3,
};

// The layout the shown slots need: 2 when the largest y-axis index among
// them is above 0; 1 when it is 0, when no slot is shown (every index all
// ones) or when there are no slots.
int32_t HK_layout_for_slot_y_axes(KOF_Unsigned_Array *slot_y_axes);
// The action on each of the 17 y axes 0..16: in layout 2 axes 0 to the
// largest shown index by their kind (other kinds remove the axis), every
// further one removed; in layout 1 every axis untouched.
void HK_y_axis_actions(KOF_Unsigned_Array *slot_y_axes, KOF_Unsigned_Array *y_axis_kinds,
                       uint32_t actions[HK_PRESENTER_Y_AXIS_COUNT + 1]);

class HK_Data_Graph_Presenter : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Data_Graph_Presenter)

  ZQ_Root *controller = nullptr;                  // not retained
  HK_Backstore_Row_Store *data_repository = nullptr;  // not retained
  ZQ_Root *host_view = nullptr;                   // not retained; set by the controller
  KOT_Graphic_Master *graph = nullptr;            // not retained: the widget holds it
  ZQ_Root *widget = nullptr;  // owned when widget_is_held
  // A widget handed over (a template's, or one set from outside) is held;
  // the graph's own widget, which holds the graph and through its arranger
  // this presenter, is only referred to.
  uint8_t widget_is_held = 1;
  KOF_Object_Array *data_graphics = nullptr;      // owned, not owning its graphics
  KOF_Unsigned_Array *slot_y_axes = nullptr;      // owned
  KOF_Unsigned_Array *slot_channels = nullptr;    // owned
  HK_Current_Context_Device *drawing_device = nullptr;  // owned
  int32_t coordinate_layout = HK_LAYOUT_SINGLE;
  KOF_Unsigned_Array *y_axis_kinds = nullptr;     // owned, 16 kinds
  int32_t x_kind = HK_X_KIND_TIME;
  uint32_t x_channel_index = HK_SLOT_NONE;
  uint8_t channels_changed = 1;
  uint8_t axes_changed = 1;
  double window_start = 0;
  double window_end = 0;
  uint64_t row_range = ~uint64_t{0};
  KOT_Rectangle visible_data_rect = {};
  HK_Frame_Geometry_Adapter *frame_adapter = nullptr;  // owned
  HK_Graph_Templates *graph_templates = nullptr;        // owned
  ZQ_Root *first_event_qualifier = nullptr;             // owned
  ZQ_Root *second_event_qualifier = nullptr;            // owned
  ZQ_Root *selector_manager = nullptr;                  // not retained

  // With a graph: its owner's widget becomes the presenter's.
  virtual HK_Data_Graph_Presenter *HK_init_with_graph(ZQ_Root *graph);
  // Without a graph: makes the graph templates and the pass-through
  // event qualifier instead.
  HK_Data_Graph_Presenter *KOF_init() override;

  virtual void HK_attach_to_view();
  virtual void HK_detach_from_view();
  virtual void HK_update_axis_kinds();
  // The slot graphic under the layer, of this presenter's kind.
  virtual KOT_Graphic_Master *HK_new_data_graphic_with_parent(KOT_Graphic_Master *layer);
  virtual void HK_build_channel_graphics();
  // 1 when the graph was laid out anew, 0 when only the plot area needs
  // redrawing.
  virtual uint8_t HK_rescale_single_coordinate();
  virtual uint8_t HK_rescale_multiple_coordinates();
  // Hook: nothing in the base (the acquisition library rebuilds its
  // channel graphics here).
  virtual void HK_channels_did_change();
  virtual void HK_redraw();

  // The kind of slot graphic (by x kind here; spectra in the B variant).
  virtual ZQ_Class *HK_data_graphic_class();

  // The page-view server's names: the graph of the slots' axes loaded
  // from the graph templates, one curve per shown column, a redraw; the
  // row store, the column and y-axis lists, the curves and the template
  // view (the widget).
  void HK_build_graph() {
    HK_update_axis_kinds();
    axes_changed = 0;
  }
  void HK_make_curves() {
    HK_build_channel_graphics();
    channels_changed = 0;
  }
  void HK_refresh_graph() { HK_redraw(); }
  HK_Backstore_Row_Store *get_HK_row_store() const { return data_repository; }
  void set_HK_row_store(ZQ_Root *store) { set_HK_data_repository(store); }
  KOF_Unsigned_Array *get_HK_y_axis_indexes() const { return slot_y_axes; }
  KOF_Unsigned_Array *get_HK_plotted_columns() const { return slot_channels; }
  KOF_Object_Array *get_HK_curves() const { return data_graphics; }
  ZQ_Root *get_HK_template_view() const { return widget; }

  ZQ_Root *get_HK_controller() const { return controller; }
  virtual void set_HK_controller(ZQ_Root *value);
  HK_Backstore_Row_Store *get_HK_data_repository() const { return data_repository; }
  // Takes a row store; anything else leaves no repository.
  virtual void set_HK_data_repository(ZQ_Root *value);
  ZQ_Root *get_HK_host_view() const { return host_view; }
  virtual void set_HK_host_view(ZQ_Root *value);
  ZQ_Root *get_HK_widget() const { return widget; }
  // Retains the widget given and releases the one before.
  void set_HK_widget(ZQ_Root *value);
  KOT_Graphic_Master *get_HK_graph() const { return graph; }
  void set_HK_graph(KOT_Graphic_Master *value) { graph = value; }
  KOF_Object_Array *get_HK_data_graphics() const { return data_graphics; }
  void set_HK_data_graphics(KOF_Object_Array *value);
  double get_HK_window_start() const { return window_start; }
  void set_HK_window_start(double value) { window_start = value; }
  double get_HK_window_end() const { return window_end; }
  void set_HK_window_end(double value) { window_end = value; }
  virtual uint64_t get_HK_row_range();
  virtual void set_HK_row_range(uint64_t value);
  KOT_Rectangle get_HK_visible_data_rect() const { return visible_data_rect; }
  void set_HK_visible_data_rect(KOT_Rectangle value) { visible_data_rect = value; }
  KOF_Unsigned_Array *get_HK_slot_y_axes() const { return slot_y_axes; }
  void set_HK_slot_y_axes(KOF_Unsigned_Array *value);
  KOF_Unsigned_Array *get_HK_slot_channels() const { return slot_channels; }
  void set_HK_slot_channels(KOF_Unsigned_Array *value);
  int32_t get_HK_coordinate_layout() const { return coordinate_layout; }
  void set_HK_coordinate_layout(int32_t value) { coordinate_layout = value; }
  KOF_Unsigned_Array *get_HK_y_axis_kinds() const { return y_axis_kinds; }
  void set_HK_y_axis_kinds(KOF_Unsigned_Array *value);
  int32_t get_HK_x_kind() const { return x_kind; }
  void set_HK_x_kind(int32_t value) { x_kind = value; }
  uint32_t get_HK_x_channel_index() const { return x_channel_index; }
  void set_HK_x_channel_index(uint32_t value) { x_channel_index = value; }
  uint8_t get_HK_channels_changed() const { return channels_changed; }
  virtual void set_HK_channels_changed(uint8_t value);
  uint8_t get_HK_axes_changed() const { return axes_changed; }
  void set_HK_axes_changed(uint8_t value) { axes_changed = value; }
  HK_Graph_Templates *get_HK_graph_templates() const { return graph_templates; }
  void set_HK_graph_templates(HK_Graph_Templates *value);
  HK_Current_Context_Device *get_HK_drawing_device() const { return drawing_device; }
  void set_HK_drawing_device(HK_Current_Context_Device *value);
  HK_Frame_Geometry_Adapter *get_HK_frame_adapter() const { return frame_adapter; }
  void set_HK_frame_adapter(HK_Frame_Geometry_Adapter *value);
  ZQ_Root *get_HK_first_event_qualifier() const { return first_event_qualifier; }
  void set_HK_first_event_qualifier(ZQ_Root *value);
  ZQ_Root *get_HK_second_event_qualifier() const { return second_event_qualifier; }
  void set_HK_second_event_qualifier(ZQ_Root *value);
  ZQ_Root *get_HK_selector_manager() const { return selector_manager; }
  void set_HK_selector_manager(ZQ_Root *value) { selector_manager = value; }

 protected:
  ~HK_Data_Graph_Presenter() override;
  // The shared start of both initialisers.
  void start_fields();
  // The graph's x axis (the first of several), y axis i.
  KOT_Graphic_Master *x_axis() const;
  KOT_Graphic_Master *y_axis_at(uint32_t index) const;
  // The x-axis autoscale mode a variant sets after a template rebuild
  // (0: none).
  virtual uint32_t rebuilt_x_autoscale_mode() const { return 0; }
  // Whether a redraw always redisplays the whole graph (the spectrum).
  virtual bool redraws_whole_graph() const { return false; }
  // Whether rescaling stores the range it used (the signal presenter).
  virtual bool keeps_rescale_range() const { return false; }
};

class HK_Data_Graph_Presenter_A : public HK_Data_Graph_Presenter {
  ZQ_DECLARE_CLASS(HK_Data_Graph_Presenter_A)

 protected:
  uint32_t rebuilt_x_autoscale_mode() const override;
  bool keeps_rescale_range() const override { return true; }
};

class HK_Data_Graph_Presenter_B : public HK_Data_Graph_Presenter {
  ZQ_DECLARE_CLASS(HK_Data_Graph_Presenter_B)

  int32_t frequency_scaling = 1;

  HK_Data_Graph_Presenter_B *HK_init_with_graph(ZQ_Root *graph) override;
  HK_Data_Graph_Presenter_B *KOF_init() override;
  ZQ_Class *HK_data_graphic_class() override;
  KOT_Graphic_Master *HK_new_data_graphic_with_parent(KOT_Graphic_Master *layer) override;
  // The range of the spectra: its own, or the store's whole index range
  // when all ones; each spectrum reloads, the union box goes to the
  // coordinate mapping and the autoscalers; always 1.
  uint8_t HK_rescale_single_coordinate() override;
  uint8_t HK_rescale_multiple_coordinates() override;
  // The range the spectra use now.
  uint64_t HK_spectrum_row_range();

  int32_t get_HK_frequency_scaling() const { return frequency_scaling; }
  void set_HK_frequency_scaling(int32_t value) { frequency_scaling = value; }

 protected:
  uint32_t rebuilt_x_autoscale_mode() const override;
  bool redraws_whole_graph() const override { return true; }
};

extern "C" void HK_data_graph_presenter_class_setup(int32_t phase);
