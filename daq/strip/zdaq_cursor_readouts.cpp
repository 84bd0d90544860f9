/*
 * Answers pointer events over a running strip chart by filling the page's information panel with
 * the values under the pointer. An event enters through HK_handle_event_edit_event, which
 * hit-tests it and then either calls the virtual show method or closes the panel and gives up the
 * edit part. The show method maps the pointer to data coordinates, finds the curve's channel,
 * reads the axis title from the preferences archive and presents the panel. The spectrum class
 * inherits the event handling and replaces the lookup and the text. The hit test has to come
 * before the show method, which reads the hit graphic from the foreground layer's edit part.
 */
#include "daq/strip/zdaq_cursor_readouts.h"

#include "daq/records/zdaq_axis_preferences.h"
#include "daq/records/zdaq_graph_output_records.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq/strip/zdaq_acquisition_alerts.h"
#include "daq/strip/zdaq_data_controller.h"
#include "daq/strip/zdaq_document_controllers.h"
#include "engine/acquisition/hk_acquired_data_kinds.h"
#include "engine/acquisition/hk_data_graph_presenter.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/graphs/hk_graph.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_qualifier_codes.h"
#include "engine/render/hk_cg_text_attributes.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/text/kof_date.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_edit_object.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"

#include <string>

namespace {

// The graphic the passing edit part edits.
KOT_Graphic_Master *zdaq_readout_edit_graphic(ZQ_Root *edit) {
  // A failed cast and a null edit part both end as null here, so the helpers built on this one
  // need no check of their own argument.
  auto *part = dynamic_cast<KOT_Edit_Object *>(edit);
  return part ? dynamic_cast<KOT_Graphic_Master *>(part->get_KOT_master()) : nullptr;
}

// The page layer of the widget of the edit part's graphic.
KOT_Page_Layer *zdaq_readout_page(ZQ_Root *edit) {
  KOT_Graphic_Master *graphic = zdaq_readout_edit_graphic(edit);
  auto *view = graphic ? dynamic_cast<KOT_View_Master *>(graphic->widget) : nullptr;
  return view ? view->get_KOT_page_layer() : nullptr;
}

// The edit part of the graph's data foreground layer.
HK_Layer_Edit *zdaq_readout_foreground_edit(KOT_Graphic_Master *graph) {
  // The layer's edit part is the object that remembers which curve was hit; both show methods and
  // the event handler read it through this helper.
  HK_Graph *typed = HK_graph_of(graph);
  KOT_Graphic_Master *layer = typed ? typed->get_HK_data_foreground_layer() : nullptr;
  return layer ? dynamic_cast<HK_Layer_Edit *>(layer->edit_part) : nullptr;
}

// The formatter returns the position just past its last character, so the string is built from the
// two pointers and needs no terminating zero.
std::string zdaq_readout_number(double value) {
  char buffer[64];
  char *end = QC_pretty_format_double(buffer, value);
  return std::string(buffer, end);
}

// Sixteen characters hold the largest 32-bit value, 4294967295, with its ten digits and even three
// separators.
std::string zdaq_readout_unsigned(uint32_t value) {
  char buffer[16];
  char *end = QC_pretty_format_unsigned(buffer, value);
  return std::string(buffer, end);
}

// The title of the record's y axis of the channel; empty when an index is
// out of the records' range.
std::string zdaq_readout_axis_title(ZDAQ_DAQ_Graph_Output_Preferences *record, uint32_t channel) {
  // The title takes two lookups: the channel selects an axis index, and that index selects the
  // axis record. With indices {0, 0, 1}, channel 2 gives axis 1 and so the title of the second
  // axis record. Several channels may share one axis.
  if (!record || channel >= ZDAQ_READOUT_CHANNEL_LIMIT) return {};
  KOF_Unsigned_Array *indices = record->get_ZDAQ_curve_y_axis_indices();
  if (!indices || channel >= indices->length) return {};
  const uint32_t axis = indices->elements[channel];
  KOF_Object_Array *axes = record->get_ZDAQ_y_axes();
  // The axis index comes from stored preferences, so it is checked as strictly as the channel:
  // against the fixed limit and against the actual length of the array, which may be shorter.
  if (axis >= ZDAQ_READOUT_CHANNEL_LIMIT || !axes || axis >= axes->length) return {};
  auto *axis_record = dynamic_cast<ZDAQ_DAQ_Axis_Preferences *>(axes->elements[axis]);
  KOF_Widestring *title = axis_record ? axis_record->get_ZDAQ_axis_title() : nullptr;
  return title ? title->KOF_utf8_value() : std::string();
}

// The event location in the data coordinates of the curve's draw part.
bool zdaq_readout_data_point(KOT_Graphic_Master *curve, KOT_Event_Record *event, KOG_Point *point) {
  auto *draw = curve ? dynamic_cast<HK_Graphic_Draw *>(curve->draw_part) : nullptr;
  HK_Coordinate_Mapping *mapping = draw ? draw->get_HK_coordinate_mapping() : nullptr;
  if (!mapping || !event) return false;
  // The location is copied first because the mapping converts the point in place; the event keeps
  // its view coordinates for placing the panel later. When false is returned the caller's point is
  // unchanged.
  point->x = event->location.x;
  point->y = event->location.y;
  mapping->HK_point_from_view_mode(point, 1);
  return true;
}

}  // namespace

uint32_t ZDAQ_curve_channel_index(ZQ_Root *curve) {
  // A null curve, a graphic without a source part and a source of another class all fall through
  // the casts to ZDAQ_READOUT_NO_CHANNEL. A new kind of curve source needs its own line here, or
  // its curves get no readout.
  auto *master = dynamic_cast<KOT_Graphic_Master *>(curve);
  ZQ_Root *source = master ? master->get_KOT_source_part() : nullptr;
  if (auto *s = dynamic_cast<HK_Acquired_Data_Curve_Source *>(source)) return s->get_HK_channel_index();
  if (auto *s = dynamic_cast<HK_Acquired_Data_Scatter_Source *>(source)) return s->get_HK_channel_index();
  if (auto *s = dynamic_cast<HK_Spectrum_Source *>(source)) return s->get_HK_channel_index();
  return ZDAQ_READOUT_NO_CHANNEL;
}

// ===========================================================================
// The signal readout

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Signal_Cursor_Readout, HK_Owned_Qualifier, {}, {})

ZDAQ_DAQ_Signal_Cursor_Readout *ZDAQ_DAQ_Signal_Cursor_Readout::HK_init_with_public_graphic(ZQ_Root *public_object) {
  // The base initializer runs first and control_graphic is read only after it succeeded. The copy
  // in graphic_master takes no reference, so the graph has to outlive its use here.
  if (!HK_Owned_Qualifier::HK_init_with_public_graphic(public_object)) return nullptr;
  graphic_master = control_graphic;
  return this;
}

void ZDAQ_DAQ_Signal_Cursor_Readout::HK_install_in_edit_part() {
  // The edit part has one event qualifier slot, so this replaces whatever was set there; without
  // an edit part nothing happens.
  if (HK_Layer_Edit *edit = owner_edit()) edit->set_HK_event_qualifier(this);
}

void ZDAQ_DAQ_Signal_Cursor_Readout::HK_uninstall_from_edit_part(ZQ_Root *) {
  // The slot goes back to the public object instead of being cleared, so the graph keeps a
  // qualifier. The readout can be put back with HK_install_in_edit_part. The argument is not
  // looked at, which is why the event handler passes null.
  if (HK_Layer_Edit *edit = owner_edit()) edit->set_HK_event_qualifier(owner_public_object());
}

KOT_Information_Selector *ZDAQ_DAQ_Signal_Cursor_Readout::zdaq_information_panel(ZQ_Root *edit) {
  // The panel is looked up anew on each call and not kept in the readout. Signal and spectrum
  // readouts ask with the same class and variant, so both show methods write title and message
  // again before presenting.
  KOT_Page_Layer *page = zdaq_readout_page(edit);
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager() : nullptr;
  ZQ_Class *panel_class = KOT_Information_Selector::get_KOT_implementation_class();
  if (!manager || !panel_class) return nullptr;
  return dynamic_cast<KOT_Information_Selector *>(
      manager->KOT_selector_of_class_variant(panel_class, ZDAQ_READOUT_PANEL_VARIANT));
}

void ZDAQ_DAQ_Signal_Cursor_Readout::zdaq_close_panel(ZQ_Root *edit) {
  if (KOT_Information_Selector *panel = zdaq_information_panel(edit)) panel->KOT_close_panel();
  // The page's hit selector is cleared even when no panel was found, so the page does not go on
  // pointing at a closed one.
  if (KOT_Page_Layer *page = zdaq_readout_page(edit)) page->set_KOT_hit_selector(nullptr);
}

void ZDAQ_DAQ_Signal_Cursor_Readout::zdaq_present(KOT_Information_Selector *panel, ZQ_Root *edit,
                                                   KOT_Event_Record *event) {
  // Counterpart of zdaq_close_panel: whatever is registered as the page's hit selector here is
  // reset to null there.
  panel->KOT_present_at_event(event);
  if (KOT_Page_Layer *page = zdaq_readout_page(edit)) page->set_KOT_hit_selector(panel);
}

uint8_t ZDAQ_DAQ_Signal_Cursor_Readout::HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) {
  auto *record = dynamic_cast<KOT_Event_Record *>(event);
  // This return comes before the event is marked as handled, so a double click leaves the mark,
  // the panel and the installed qualifier as they were.
  if (record && record->click_count >= 2) return 0;
  if (kind == HK_QUALIFIER_MOUSE_DOWN || kind == HK_QUALIFIER_MOUSE_MOVED) {
    auto *passing = dynamic_cast<HK_Layer_Edit *>(edit);
    HK_Layer_Edit *foreground = zdaq_readout_foreground_edit(graphic_master);
    // The foreground's hit graphic is consulted only after this test reports a hit. Otherwise a
    // curve remembered from an earlier pointer position could bring up a readout over empty space.
    const bool hit = passing && record && passing->HK_hit_test_event(record) == 1;
    if (hit && foreground && foreground->get_HK_hit_graphic()) {
      // A virtual call: the spectrum readout enters its own lookup from here.
      ZDAQ_show_readout_for_edit_event(edit, event);
    } else {
      zdaq_close_panel(edit);
      HK_uninstall_from_edit_part(nullptr);
    }
    // Marked in both branches, and also when the show method returned early without presenting a
    // panel.
    if (record) record->set_KOT_is_handled(1);
  } else if (kind == HK_QUALIFIER_MOUSE_EXITED) {
    HK_uninstall_from_edit_part(nullptr);
    if (record) record->set_KOT_is_handled(1);
  }
  // The return value is the same for every kind of event; whether the event was consumed is told
  // by the mark in the record.
  return 0;
}

void ZDAQ_DAQ_Signal_Cursor_Readout::ZDAQ_show_readout_for_edit_event(ZQ_Root *edit, ZQ_Root *event) {
  auto *record = dynamic_cast<KOT_Event_Record *>(event);
  HK_Layer_Edit *foreground = zdaq_readout_foreground_edit(graphic_master);
  // The curve was stored by the hit test in the event handler. It is also what ties the event to a
  // channel, so without it there is nothing to show.
  KOT_Graphic_Master *curve = foreground ? foreground->get_HK_hit_graphic() : nullptr;
  if (!curve || !record) return;
  HK_Graph *graph = HK_graph_of(graphic_master);
  auto *layer = dynamic_cast<HK_Graphic_List_Holder_Interface *>(graph ? graph->get_HK_data_foreground_layer() : nullptr);
  HK_Graphic_List *list = layer ? layer->get_HK_graphic_list() : nullptr;
  // The position in the layer's list is used below as an index into the presenter's curves, so
  // both lists must keep the same order. A missing list gives 0xFFFFFFFF, which fails the length
  // check like any other position out of range.
  const uint32_t position = list ? list->HK_index_of_graphic(curve) : 0xFFFFFFFFu;
  KOT_Graphic_Source *source_part = graphic_master ? graphic_master->get_KOT_source_part() : nullptr;
  auto *arranger =
      dynamic_cast<ZDAQ_DAQ_Acquisition_Document_Controller *>(source_part ? source_part->get_KOT_arranger() : nullptr);
  ZDAQ_DAQ_Data_Controller *controller = arranger ? arranger->get_ZDAQ_data_controller() : nullptr;
  HK_Data_Graph_Presenter *presenter = controller ? controller->HK_get_graph_presenter() : nullptr;
  KOF_Object_Array *curves = presenter ? presenter->get_HK_curves() : nullptr;
  if (!curves || position >= curves->length) return;
  KOG_Point point{0, 0};
  if (!zdaq_readout_data_point(curve, record, &point)) return;
  // The channel is read from the presenter's curve at that position, while the coordinates come
  // from the curve that was hit. For example, a hit at position 2 takes the presenter's third
  // curve, and if its source reads channel 5 the title becomes "Amplitude 6".
  const uint32_t channel = ZDAQ_curve_channel_index(curves->elements[position]);
  if (channel == ZDAQ_READOUT_NO_CHANNEL || channel >= ZDAQ_READOUT_CHANNEL_LIMIT) return;
  // The arranger needs no null check here: the curves were reached through it, and they were found
  // to be present.
  ZDAQ_DAQ_Preferences_Archive *archive = arranger->get_ZDAQ_owner();
  if (!archive) return;
  const std::string axis_title = zdaq_readout_axis_title(archive->get_ZDAQ_signal_output_preferences(), channel);
  // The panel is fetched after the other lookups, so a miss in any of them leaves the panel's text
  // and position untouched.
  KOT_Information_Selector *panel = zdaq_information_panel(edit);
  if (!panel) return;
  // Channels count from 0 inside and from 1 on screen: channel 0 reads "Amplitude 1", channel 15
  // "Amplitude 16".
  std::string title = "Amplitude " + zdaq_readout_unsigned(channel + 1);
  std::string message = "y = " + zdaq_readout_number(point.y) + "\n";
  // On a time axis the x value is seconds since 1970 and is shown as date and time; on another
  // axis it is shown as a plain number.
  if (presenter->get_HK_x_kind() == HK_X_KIND_TIME) {
    ZQ_Ref<KOF_Date> date(static_cast<KOF_Date *>((new KOF_Date)->KOF_init()));
    date->set_KOF_seconds_since_1970(point.x);
    ZQ_Ref<KOF_Widestring> text(static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init_with_capacity(128)));
    date->KOF_format_with_time_into_string(text.get());
    message += text->KOF_utf8_value();
  } else {
    message += "x = " + zdaq_readout_number(point.x);
  }
  message += "\n" + axis_title;
  // The strings are created the first time the panel is used and stay with it; later readouts only
  // replace their contents.
  if (!panel->title_string) panel->title_string = static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init());
  if (!panel->message_string) panel->message_string = static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init());
  panel->title_string->KOF_set_from_utf8(title);
  panel->message_string->KOF_set_from_utf8(message);
  zdaq_present(panel, edit, record);
}

void ZDAQ_DAQ_Signal_Cursor_Readout::HK_did_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {}

uint8_t ZDAQ_DAQ_Signal_Cursor_Readout::HK_validate_command_edit_number(uint32_t, ZQ_Root *, uint32_t) { return 0; }

uint8_t ZDAQ_DAQ_Signal_Cursor_Readout::HK_should_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {
  return 0;
}

// Both command questions above answer 0, so no command is let through that would need work
// afterwards.
void ZDAQ_DAQ_Signal_Cursor_Readout::HK_did_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {}

void ZDAQ_DAQ_Signal_Cursor_Readout::zdaq_trap(const char *selector) {
  // The report receives a bare pointer and length into this string, so the string must live until
  // the call returns.
  const std::string note = "Trap qualifier method called, please report to " + HK_support_address() + "\n";
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), this, KOF_C_String{note.c_str(), static_cast<uint32_t>(note.size())});
}

uint8_t ZDAQ_DAQ_Signal_Cursor_Readout::HK_handle_window_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {
  zdaq_trap("HK_handle_window_event:edit:event:");
  return 1;
}

void ZDAQ_DAQ_Signal_Cursor_Readout::HK_did_handle_window_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {
  zdaq_trap("HK_did_handle_window_event:edit:event:");
}

uint8_t ZDAQ_DAQ_Signal_Cursor_Readout::HK_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) {
  // Goes through the virtual window method, so a subclass that overrides that one handles graph
  // events too. Until then the report names the window event's selector, also for a graph event.
  return HK_handle_window_event_edit_event(kind, edit, event);
}

void ZDAQ_DAQ_Signal_Cursor_Readout::HK_did_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit,
                                                                          ZQ_Root *event) {
  HK_did_handle_window_event_edit_event(kind, edit, event);
}

uint8_t ZDAQ_DAQ_Signal_Cursor_Readout::KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle,
                                                                                                  KOT_Rectangle) {
  return 0;
}

// ===========================================================================
// The spectrum readout

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Spectrum_Cursor_Readout, ZDAQ_DAQ_Signal_Cursor_Readout, {}, {})

ZDAQ_DAQ_Spectrum_Cursor_Readout *ZDAQ_DAQ_Spectrum_Cursor_Readout::HK_init_with_public_graphic(ZQ_Root *public_object) {
  // Adds no state of its own; the override narrows the return type to the spectrum class.
  if (!ZDAQ_DAQ_Signal_Cursor_Readout::HK_init_with_public_graphic(public_object)) return nullptr;
  return this;
}

void ZDAQ_DAQ_Spectrum_Cursor_Readout::ZDAQ_show_readout_for_edit_event(ZQ_Root *edit, ZQ_Root *event) {
  auto *record = dynamic_cast<KOT_Event_Record *>(event);
  HK_Layer_Edit *foreground = zdaq_readout_foreground_edit(graphic_master);
  KOT_Graphic_Master *curve = foreground ? foreground->get_HK_hit_graphic() : nullptr;
  if (!curve || !record) return;
  KOT_Graphic_Source *source_part = graphic_master ? graphic_master->get_KOT_source_part() : nullptr;
  auto *arranger =
      dynamic_cast<ZDAQ_DAQ_Spectrum_Document_Controller *>(source_part ? source_part->get_KOT_arranger() : nullptr);
  // A spectrum chart reaches the preferences through the signal chart's controller it is linked
  // to; without that link there is no readout.
  ZDAQ_DAQ_Acquisition_Document_Controller *linked = arranger ? arranger->get_ZDAQ_linked_controller() : nullptr;
  ZDAQ_DAQ_Preferences_Archive *archive = linked ? linked->get_ZDAQ_owner() : nullptr;
  if (!archive) return;
  KOG_Point point{0, 0};
  if (!zdaq_readout_data_point(curve, record, &point)) return;
  // Unlike the signal readout, this one asks the hit curve itself for its channel, so it needs
  // neither a presenter nor matching list positions.
  const uint32_t channel = ZDAQ_curve_channel_index(curve);
  if (channel == ZDAQ_READOUT_NO_CHANNEL || channel >= ZDAQ_READOUT_CHANNEL_LIMIT) return;
  const std::string axis_title = zdaq_readout_axis_title(archive->get_ZDAQ_spectrum_output_preferences(), channel);
  KOT_Information_Selector *panel = zdaq_information_panel(edit);
  if (!panel) return;
  if (!panel->title_string) panel->title_string = static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init());
  if (!panel->message_string) panel->message_string = static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init());
  panel->title_string->set_KOF_length(0);
  panel->message_string->set_KOF_length(0);
  // The point's x is the frequency and is printed as a number; there is no date form here. Channel
  // 3 gives "Frequency 4".
  panel->title_string->KOF_set_from_utf8("Frequency " + zdaq_readout_unsigned(channel + 1));
  panel->message_string->KOF_set_from_utf8("y =" + zdaq_readout_number(point.y) + "\nf = " +
                                           zdaq_readout_number(point.x) + "\n" + axis_title);
  zdaq_present(panel, edit, record);
}

void ZDAQ_cursor_readouts_class_setup(int32_t mode) {
  // Mode 1 alone does work here; the base class is recorded before the class derived from it.
  if (mode != 1) return;
  ZDAQ_DAQ_Signal_Cursor_Readout::KOF_class_record();
  ZDAQ_DAQ_Spectrum_Cursor_Readout::KOF_class_record();
}
