/*
 * Runs the periodic display step of a strip-chart document and creates the presenters that join
 * its graphs to the row store. HK_update flushes waiting rows, copies the newest values and
 * statistics under the flush lock, and hands them to the monitor after releasing it. It then
 * passes on messages and alerts, pushes settings to a running source and, while acquiring, writes
 * the graph as a picture when one is due. The presenters are made once and re-bound when another
 * graph is attached. The folder for relative picture paths is shared by the whole process and has
 * its own mutex.
 */
#include "daq/strip/zdaq_data_controller.h"

#include "daq/devices/zdaq_device.h"
#include "daq/devices/zdaq_service.h"
#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_graph_output_records.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq/strip/zdaq_acquisition_alerts.h"
#include "daq/strip/zdaq_document_controllers.h"
#include "daq/strip/zdaq_graph_presenters.h"
#include "engine/acquisition/hk_acquisition_locks.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/documents/hk_offscreen_layer.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_path_confinement.h"
#include "foundation/files/kof_resource_directory.h"
#include "foundation/threads/kof_thread.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/images/zqp_images.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

using hk_acquisition::Lock_Hold;

namespace {

// Guards the setting below. Readers copy the string under the mutex and do their path work after
// releasing it.
std::mutex zdaq_image_root_mutex;
std::string zdaq_image_root_setting;

std::string zdaq_controller_text(KOF_String *text) {
  // Built from the stored length, so zero bytes inside the text are kept; the path code further
  // down deals with them.
  return text ? std::string(text->characters, text->length) : std::string();
}

double zdaq_controller_seconds(KOF_Time_Value value) { return double(value.second) + double(value.nanosecond) * 1e-9; }

KOF_Time_Value zdaq_controller_time_value(double seconds) {
  // Written as a negated comparison so that a NaN gives zero time as well, just like zero and
  // negative seconds.
  if (!(seconds > 0)) return {0, 0};
  const double whole = std::floor(seconds);
  uint64_t nanoseconds = uint64_t(std::llround((seconds - whole) * 1e9));
  uint64_t second = uint64_t(whole);
  // Rounding can reach a full second: 1.9999999999 splits into 1 and a fraction that rounds to
  // 1000000000 nanoseconds, which becomes {2, 0}. Without the carry the nanoseconds would leave
  // their range.
  if (nanoseconds >= 1000000000u) {
    ++second;
    nanoseconds -= 1000000000u;
  }
  return {second, nanoseconds};
}

// Writes the bytes to the path through a temporary file beside it and a
// rename: the old file stays whole when anything fails.
bool zdaq_controller_write_atomically(const std::string &target, const std::vector<uint8_t> &bytes) {
  // Refusing an empty buffer keeps an existing picture from being replaced by an empty file.
  if (target.empty() || bytes.empty()) return false;
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::path(target).parent_path();
  // The error is not examined here: if the folder could not be made, creating the temporary file
  // in it fails and ends the write.
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  std::string temporary = target + ".XXXXXX";
  // mkstemp replaces the six X characters in place, so from here on the string holds the real name
  // that the rename and the cleanup use. Being in the target's folder keeps the rename within one
  // file system.
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  bool ok = true;
  // A write may take fewer bytes than asked: after 600 of 1000, the next call starts at offset 600
  // with 400 left. An interrupted call is repeated; any other failure, or no progress, ends the
  // loop.
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += size_t(n);
  }
  // The data is flushed to disk before the rename, so the final name is not given to contents the
  // system has yet to store.
  if (ok && fsync(fd) != 0) ok = false;
  // Tested apart from the earlier result so that the descriptor is closed on failure as well.
  if (close(fd) != 0) ok = false;
  if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

void zdaq_controller_widen(KOT_Rectangle *box, KOT_Graphic_Master *member) {
  if (!member || !member->bounds_part) return;
  const KOT_Rectangle b = member->bounds_part->bounds.graphic;
  // Members without extent are skipped, and so are those with NaN bounds. A zero-sized box at the
  // origin would otherwise stretch the picture to (0, 0).
  if (!(b.maximum.x > b.minimum.x) || !(b.maximum.y > b.minimum.y)) return;
  box->minimum.x = std::fmin(box->minimum.x, b.minimum.x);
  box->minimum.y = std::fmin(box->minimum.y, b.minimum.y);
  box->maximum.x = std::fmax(box->maximum.x, b.maximum.x);
  box->maximum.y = std::fmax(box->maximum.y, b.maximum.y);
}

// What the picture of a graph shows: its frame, axes, grids and title.
// Data reaching past the plot area is clipped when drawn, so it does not
// widen the picture.
KOT_Rectangle zdaq_controller_picture_box(KOT_Graphic_Master *graphic) {
  // Starts from the graph's reference bounds; the members below can only enlarge it. A graph of
  // neither coordinate class is widened by its title alone.
  KOT_Rectangle box = graphic->bounds_part ? graphic->bounds_part->bounds.reference : KOT_Rectangle{};
  if (auto *multiple = dynamic_cast<HK_Multiple_Coordinate_Graph *>(graphic)) {
    for (KOF_Object_Array *axes : {multiple->get_HK_x_axes(), multiple->get_HK_y_axes()})
      for (uint32_t i = 0; axes && i < axes->length; ++i)
        zdaq_controller_widen(&box, dynamic_cast<KOT_Graphic_Master *>(axes->elements[i]));
    zdaq_controller_widen(&box, multiple->get_HK_x_grid());
    zdaq_controller_widen(&box, multiple->get_HK_y_grid());
  } else if (auto *single = dynamic_cast<HK_Single_Coordinate_Graph *>(graphic)) {
    for (KOT_Graphic_Master *member : {single->get_HK_x_axis(), single->get_HK_y_axis(), single->get_HK_x_grid(),
                                       single->get_HK_y_grid()})
      zdaq_controller_widen(&box, member);
  }
  auto *graph = dynamic_cast<HK_Graph *>(graphic);
  if (HK_Graph_Template *graph_template = graph ? graph->get_HK_graph_template() : nullptr)
    zdaq_controller_widen(&box, graph_template->get_HK_title_graphic());
  return box;
}

// Whether the facility's service enumerator saw devices come or go.
bool zdaq_controller_devices_changed(KOT_User_Facility *facility) {
  ZQ_Selector selector = KOF_selector_from_name("ZDAQ_service_enumerator");
  // The facility is asked by selector, not by type, so one that does not offer an enumerator
  // simply counts as unchanged.
  if (!facility || !facility->KOF_responds_to_selector(selector)) return false;
  ZQ_Root *answer = nullptr;
  facility->KOF_perform_selector_with_arguments(selector, "@", nullptr, &answer);
  auto *enumerator = dynamic_cast<ZDAQ_DAQ_Service_Enumerator *>(answer);
  return enumerator && enumerator->ZDAQ_devices_changed();
}

}  // namespace

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Data_Controller, HK_Data_Controller, {}, {})

ZDAQ_DAQ_Data_Controller *ZDAQ_DAQ_Data_Controller::HK_init_with_user_facility(KOT_User_Facility *facility) {
  HK_Data_Controller::HK_init_with_user_facility(facility);
  image_count = 0;
  // Starts the interval for pictures at creation, but the first picture does not wait for it,
  // because image_count is still 0.
  last_image_time = ZDAQ_current_time();
  return this;
}

ZDAQ_DAQ_Data_Controller::~ZDAQ_DAQ_Data_Controller() { ZQ_RELEASE(monitor); }

// The monitor is held through this setter and released in the destructor; assigning the field
// directly would upset that balance.
void ZDAQ_DAQ_Data_Controller::set_HK_monitor(ZQ_Root *value) { hk_acquisition::keep(monitor, value); }

KOF_Time_Value ZDAQ_DAQ_Data_Controller::ZDAQ_current_time() { return zdaq_controller_time_value(ZDAQ_device_now()); }

HK_Data_Graph_Presenter *ZDAQ_DAQ_Data_Controller::zdaq_new_presenter(ZQ_Root *graphic, bool spectrum) {
  HK_Data_Graph_Presenter *made = nullptr;
  ZDAQ_DAQ_Graph_Channel_Mapper *mapper = nullptr;
  if (spectrum) {
    auto *p = new ZDAQ_DAQ_Spectrum_Graph_Presenter;
    // Without a graphic the presenter starts unbound, as HK_make_default_presenters needs it;
    // attaching a graph later re-binds that same object.
    if (graphic) p->HK_init_with_graph(graphic);
    else p->KOF_init();
    p->ZDAQ_configure_graph();
    mapper = p->get_ZDAQ_channel_mapper();
    made = p;
  } else {
    auto *p = new ZDAQ_DAQ_Signal_Graph_Presenter;
    if (graphic) p->HK_init_with_graph(graphic);
    else p->KOF_init();
    p->ZDAQ_configure_graph();
    mapper = p->get_ZDAQ_channel_mapper();
    made = p;
  }
  // Channels are mapped last, once the presenter has its graph configuration, its controller and
  // the row store. The caller receives the reference made by new and stores it in its field.
  made->set_HK_controller(this);
  made->set_HK_data_repository(data_repository);
  if (mapper) mapper->ZDAQ_map_channels();
  return made;
}

namespace {

// Re-binds an existing presenter to a graphic: its graph and the widget of
// the graphic's owner.
void zdaq_controller_rebind(HK_Data_Graph_Presenter *presenter, ZQ_Root *graphic) {
  auto *master = dynamic_cast<KOT_Graphic_Master *>(graphic);
  presenter->set_HK_graph(master);
  // A graph inside an owner graphic uses the owner's widget, since the owner stands for it on the
  // page; otherwise its own. A null or foreign graphic clears both graph and widget.
  ZQ_Root *widget = master ? (master->owner_graphic ? master->owner_graphic->widget : master->widget) : nullptr;
  presenter->set_HK_widget(widget);
  if (auto *signal = dynamic_cast<ZDAQ_DAQ_Signal_Graph_Presenter *>(presenter)) signal->ZDAQ_configure_graph();
  if (auto *spectrum = dynamic_cast<ZDAQ_DAQ_Spectrum_Graph_Presenter *>(presenter)) spectrum->ZDAQ_configure_graph();
  // Channels and axes set up for the previous graph do not apply to the new one, so both are
  // flagged for renewal.
  presenter->set_HK_channels_changed(1);
  presenter->set_HK_axes_changed(1);
}

}  // namespace

void ZDAQ_DAQ_Data_Controller::HK_attach_signal_graph(ZQ_Root *graphic) {
  // An existing presenter is kept and pointed at the new graph, so other objects holding it stay
  // valid.
  if (signal_presenter) {
    zdaq_controller_rebind(signal_presenter, graphic);
    return;
  }
  signal_presenter = zdaq_new_presenter(graphic, false);
}

void ZDAQ_DAQ_Data_Controller::HK_attach_spectrum_graph(ZQ_Root *graphic) {
  if (spectrum_presenter) {
    zdaq_controller_rebind(spectrum_presenter, graphic);
    // After re-binding, the spectrum takes over the signal presenter's row range, so that both
    // charts refer to the same rows.
    if (signal_presenter) spectrum_presenter->set_HK_row_range(signal_presenter->get_HK_row_range());
    return;
  }
  spectrum_presenter = zdaq_new_presenter(graphic, true);
}

void ZDAQ_DAQ_Data_Controller::HK_make_default_presenters() {
  // Fills only the gaps: a presenter that already has a graph is left alone, and a second call
  // changes nothing.
  if (!signal_presenter) signal_presenter = zdaq_new_presenter(nullptr, false);
  if (!spectrum_presenter) spectrum_presenter = zdaq_new_presenter(nullptr, true);
}

void ZDAQ_DAQ_Data_Controller::HK_set_acquisition_interval_nanoseconds(uint64_t seconds, uint64_t nanoseconds) {
  HK_change_acquisition_interval({seconds, nanoseconds});
  // The signal presenter's channels are marked as changed because their samples now lie at a
  // different spacing.
  if (signal_presenter) signal_presenter->set_HK_channels_changed(1);
}

void ZDAQ_DAQ_Data_Controller::HK_set_refresh_interval_nanoseconds(uint64_t seconds, uint64_t nanoseconds) {
  // Stores the value without restarting the timer, unlike
  // ZDAQ_set_display_interval_for_sample_interval.
  update_interval = {seconds, nanoseconds};
}

KOF_Time_Value ZDAQ_DAQ_Data_Controller::ZDAQ_display_interval_for_sample_interval(double seconds) {
  double interval = seconds;
  // Limits the display interval to the range between the two constants. The negated comparison
  // sends a NaN to the minimum too, which a plain "less than" would let through.
  if (!(interval >= ZDAQ_DISPLAY_INTERVAL_MINIMUM)) interval = ZDAQ_DISPLAY_INTERVAL_MINIMUM;
  if (interval > ZDAQ_DISPLAY_INTERVAL_MAXIMUM) interval = ZDAQ_DISPLAY_INTERVAL_MAXIMUM;
  return zdaq_controller_time_value(interval);
}

void ZDAQ_DAQ_Data_Controller::ZDAQ_set_display_interval_for_sample_interval(double seconds) {
  // Stored before the restart, so that the timer starts again with the new interval.
  update_interval = ZDAQ_display_interval_for_sample_interval(seconds);
  HK_restart_update_timer();
}

void ZDAQ_DAQ_Data_Controller::HK_update(ZQ_Root *) {
  auto *watcher = dynamic_cast<ZDAQ_DAQ_Acquisition_Alerts *>(monitor);
  // Without a monitor of this class the whole step is skipped, including the flush and the
  // settings for the source.
  if (!watcher) return;
  // The preferences are reached through the signal graph. With no graph attached the step counts
  // as not acquiring and the device type as 0, yet messages and source settings are still
  // processed.
  ZDAQ_DAQ_Preferences_Archive *archive =
      ZDAQ_archive_of_graph(signal_presenter ? signal_presenter->get_HK_graph() : nullptr);
  ZDAQ_DAQ_Main_Preferences *main = archive ? archive->get_ZDAQ_main_preferences() : nullptr;
  const bool acquiring = main && main->get_ZDAQ_is_acquiring();
  const uint32_t device_type = main ? main->get_ZDAQ_device_type() : 0;
  ZQ_Autorelease_Scope scope;

  uint32_t peak = 0, shortest = 0, scan_counter = 0;
  double sample_time = 0;
  ZQ_Ref<KOF_Double_Array> values;
  if (acquiring && data_repository) {
    // Flush, copy and reset share one hold of the lock, so no other holder of it can get in
    // between and mix figures of two periods.
    Lock_Hold hold(data_repository->get_HK_flush_lock());
    data_repository->HK_flush_pending_rows();
    peak = data_repository->largest_flush_count;
    shortest = data_repository->smallest_flush_interval;
    // Starts the next period. A maximum begins at 0 and a minimum at the regular interval, since a
    // minimum beginning at 0 could never fall. After flushes of 3, 8 and 5 rows the peak is 8, and
    // the next step counts from 0 again.
    data_repository->largest_flush_count = 0;
    data_repository->smallest_flush_interval = data_repository->flush_interval;
    const uint32_t channels = data_repository->channel_count;
    // The values go into an array of their own, so the monitor can read them after the lock is
    // released.
    values = ZQ_Ref<KOF_Double_Array>(static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init_with_capacity(channels)));
    for (uint32_t i = 0; i < channels; ++i) KOF_double_array_append(values.get(), data_repository->latest_values[i]);
    sample_time = data_repository->latest_time;
    scan_counter = data_repository->latest_sample_number;
  }
  // Sent on every step; when not acquiring, both figures are 0.
  watcher->set_ZDAQ_peak_rows_per_flush(peak);
  watcher->set_ZDAQ_shortest_flush_interval(shortest);

  ZQ_Ref<KOF_Widestring> said;
  int32_t kind = HK_MESSAGE_ORDINARY;
  {
    // The text is copied and emptied under one hold, so a message is shown once and one that
    // arrives in between is not wiped out unread.
    Lock_Hold hold(controller_lock);
    if (message && message->length) {
      said = ZQ_Ref<KOF_Widestring>((new KOF_Widestring)->KOF_init_with_capacity(message->length));
      said->KOF_widestring_append_array(message);
      message->set_KOF_length(0);
    }
    kind = message_kind;
  }
  // Called with the controller lock released, so that code posting messages does not wait while
  // the monitor shows this one.
  if (said) watcher->ZDAQ_show_message(said.get());

  // The device type is tested first, so the enumerator is not asked at all for other types.
  if (device_type == ZDAQ_DEVICE_TYPE_UNIT && zdaq_controller_devices_changed(user_facility))
    watcher->ZDAQ_show_device_change_alert();

  // The kind goes back to ordinary only when the monitor confirms that it raised the alert;
  // otherwise it stays and the next step tries again.
  if (kind == HK_MESSAGE_SINGLED_OUT && watcher->ZDAQ_show_error_alert() == 1) {
    Lock_Hold hold(controller_lock);
    message_kind = HK_MESSAGE_ORDINARY;
  }

  if (data_source) {
    KOF_Lock *lock = data_source->get_HK_source_lock();
    // The run state is read and the settings pushed under one hold of the source's lock. When the
    // source has stopped, for whatever reason, the controller's own state follows here.
    Lock_Hold hold(lock);
    if (data_source->get_HK_run_state() != HK_RUN_STOPPED) HK_push_settings_to_source();
    else run_state = HK_RUN_STOPPED;
  }

  if (acquiring) {
    if (data_repository && data_repository->is_recording == 1 && signal_presenter &&
        signal_presenter->get_HK_channels_changed())
      watcher->set_ZDAQ_needs_display_update(1);
    // While acquiring without a row store, the monitor gets a null array with counter 0 and time
    // 0.
    watcher->ZDAQ_set_latest_values_count_time(values.get(), scan_counter, sample_time);
    values = ZQ_Ref<KOF_Double_Array>();
    watcher->ACQR_acquisition_did_update();
    ZDAQ_write_graph_image(archive ? archive->get_ZDAQ_image_output_preferences() : nullptr);
  }
}

void ZDAQ_DAQ_Data_Controller::ZDAQ_write_graph_image(ZDAQ_DAQ_Graph_Image_Output_Preferences *record) {
  if (!record || record->get_ZDAQ_periodic_output_type() == 0) return;
  const KOF_Time_Value now = ZDAQ_current_time();
  const double elapsed = zdaq_controller_seconds(now) - zdaq_controller_seconds(last_image_time);
  // With 60 seconds set and the last picture at 100, a step at 130 returns and one at 160 draws.
  // The very first picture is drawn without waiting.
  if (record->get_ZDAQ_periodic_output_seconds() > elapsed && image_count > 0) return;
  KOF_Widestring *wide = record->get_ZDAQ_periodic_output_path();
  if (!wide || wide->length == 0) return;
  KOT_Graphic_Master *graphic = signal_presenter ? signal_presenter->get_HK_graph() : nullptr;
  // The returns up to here leave the time and the count alone, so the next display step tries
  // again at once.
  if (!graphic) return;
  {
    ZQ_Autorelease_Scope scope;
    ZQ_Ref<KOF_String> given(KOF_new_string(wide->KOF_utf8_value()));
    ZQ_Ref<KOF_String> target(ZDAQ_new_image_output_path(given.get()));
    const std::string path = zdaq_controller_text(target.get());
    ZQP_Image *image = nullptr;
    if (!path.empty()) {
      // The graph brought up to date (axes, grids, title and data layers
      // placed), as a display pass would, before it is drawn.
      if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
      // The picture is drawn afresh: the graph's cached pass images may be
      // older than the rows just flushed. Curves keep the segments inside
      // the context's bounds: the whole picture is in view.
      const KOT_Rectangle box = zdaq_controller_picture_box(graphic);
      auto *context = static_cast<HK_CG_Drawing_Context *>((new HK_CG_Drawing_Context)->KOF_init());
      context->set_KOT_draws_from_image_caches(0);
      context->set_KOT_builds_image_caches(0);
      context->set_HK_pixel_alignment(0);
      context->set_KOT_culling(0);
      // Bounds and clip box both come from the same box, so nothing that belongs to the picture is
      // culled or cut off.
      context->bounds = {{float(box.minimum.x), float(box.minimum.y)}, {float(box.maximum.x), float(box.maximum.y)}};
      ZQ_Ref<HK_Offscreen_Layer> layer(
          static_cast<HK_Offscreen_Layer *>((new HK_Offscreen_Layer)->KOT_init_with_drawing_context(context)));
      layer->set_KOT_does_clip(1);
      layer->set_KOT_clip_box(box);
      image = layer->KOT_render_image_of_graphic(graphic);
    }
    if (image) {
      std::vector<uint8_t> bytes;
      if (ZQP_image_encode(image, ZQP_IMAGE_PNG, &bytes)) zdaq_controller_write_atomically(path, bytes);
      // Released whether or not the encoding succeeded.
      ZQP_image_release(image);
    }
  }
  // An attempt counts even if the path came out empty or the file could not be written, so the
  // next one waits for the full interval instead of redrawing at every display step.
  last_image_time = now;
  ++image_count;
}

KOF_String *ZDAQ_DAQ_Data_Controller::ZDAQ_new_image_output_path(KOF_String *path) {
  const std::string given = zdaq_controller_text(path);
  // The system's file calls stop at the first zero byte and would use a shortened name, so such a
  // path is answered with an empty string. The result is a new string in every case, and the
  // caller releases it.
  if (given.empty() || given.find('\0') != std::string::npos) return KOF_new_string("");
  // An absolute path is used as given; the root below applies to relative ones.
  if (given.front() == '/') return KOF_new_string(given);
  std::string root;
  {
    std::lock_guard<std::mutex> hold(zdaq_image_root_mutex);
    root = zdaq_image_root_setting;
  }
  // With no root set, the library directory takes its place.
  if (root.empty()) root = zdaq_controller_text(KOF_Resource_Directory::get_KOF_library_directory_path());
  while (!root.empty() && root.back() == '\0') root.pop_back();
  // Zero bytes at the end of the root have been trimmed by now. If nothing remains, a relative
  // path has no place to go and no picture is drawn.
  if (root.empty()) return KOF_new_string("");
  return KOF_new_string(KOF_confined_path(root, given));
}

void ZDAQ_DAQ_Data_Controller::set_ZDAQ_image_output_root(KOF_String *root) {
  std::lock_guard<std::mutex> hold(zdaq_image_root_mutex);
  // Applies to every controller in the process from its next picture on. A null root clears the
  // setting and brings back the library directory.
  zdaq_image_root_setting = zdaq_controller_text(root);
}

void ZDAQ_data_controller_class_setup(int32_t mode) {
  // Any mode other than 1 leaves the class record untouched.
  if (mode != 1) return;
  ZDAQ_DAQ_Data_Controller::KOF_class_record();
}
