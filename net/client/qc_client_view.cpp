/*
 * Draws the chart image of a client state into a drawing context, fetching it in place or through
 * the state's polling thread, and archives the view's settings. QC_draw_rect is the centre: it
 * starts the internal server if needed, has the query formed, and passes the latest image to
 * draw_image. In threaded mode it only raises a request count and draws what is there, and a
 * repeating timer calls QC_display_with_timer until the count is back to 0 and the new image can
 * be drawn. The locks made by QC_detach_thread guard what the two threads share, and their
 * presence decides how the state is given up.
 */
#include "net/client/qc_client_view.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/threads/kof_thread.h"
#include "net/client/qc_client_state.h"
#include "net/client/qc_connection.h"
#include "net/client/qc_image.h"
#include "platform/ui/zqp_run_loop.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <string>

// Holds the pending redraw timer. The view's pointer to it is nil when no redraw is awaited, which
// is what QC_has_pending_timer reports.
struct QC_View_Timer {
  std::shared_ptr<ZQP_Timer> timer;
};

namespace {

// Seconds between checks for a finished image, or 20 checks a second.
constexpr double k_redraw_interval = 0.05;
constexpr uint32_t k_copy_operation = 1;

// The archive keys, in the order they are written.
enum QC_Archive_Key : uint32_t {
  // The order must match k_key_names, as the same index picks the name and the string object.
  // QCN_KEY_COUNT stays last because it sizes both arrays.
  QCN_ARCHIVE_VERSION, QCN_INPUT_STRING, QCN_SERVER_IP_STRING, QCN_INPUT_TYPE, QCN_IMAGE_RESCALE_TYPE,
  QCN_DOES_POLL_FOR_IMAGE, QCN_DOES_MAINTAIN_CONNECTION, QCN_SECONDS_TO_TIMEOUT, QCN_DOES_USE_CLIENT_THREAD,
  QCN_KEY_COUNT
};
const char *const k_key_names[QCN_KEY_COUNT] = {
    "QCN_archive_version", "QCN_input_string", "QCN_server_ip_string", "QCN_input_type",
    "QCN_image_rescale_type", "QCN_does_poll_for_image", "QCN_does_maintain_connection",
    "QCN_seconds_to_timeout", "QCN_does_use_client_thread",
};
// Nil until QC_client_view_class_setup(1) has run, so code that uses the keys calls it first.
KOF_String *g_keys[QCN_KEY_COUNT];
KOF_String *g_empty;

std::mutex g_marker_lock;
ZQ_Root *g_marker;  // kept for the life of the process
// In seconds; a value of 0 or less skips the wait after the server start.
double g_boot_strap_pause = 1.0;

KOF_String *key(QC_Archive_Key which) { return g_keys[which]; }


}  // namespace

extern "C" void QC_client_view_class_setup(int32_t mode) {
  static std::once_flag once;
  if (mode != 1) return;
  // Runs once however many views are made. The strings are not released here, as they serve every
  // later archive.
  std::call_once(once, [] {
    for (uint32_t i = 0; i < QCN_KEY_COUNT; ++i)
      g_keys[i] = (new KOF_String)->KOF_string_init_with_elements_count(k_key_names[i], uint32_t(strlen(k_key_names[i])));
    g_empty = (new KOF_String)->KOF_init();
  });
}

// ---- drawing context and boot-strap declarations

ZQ_DEFINE_CLASS(QC_Drawing_Context, ZQ_Root, {}, {})

QC_Drawing_Context *QC_Drawing_Context::KOF_init() {
  ZQ_Root::KOF_init();
  return this;
}

// The base answer is the screen, which makes QC_draw_rect ask for TIFF; a context that answers 0
// gets PDF.
uint8_t QC_Drawing_Context::QC_is_drawing_to_screen() { return 1; }

void QC_Drawing_Context::QC_draw_image_in_rect_from_rect_operation_fraction(QC_Image *, QC_Rect, QC_Rect, uint32_t,
                                                                            double) {
  // The base context draws nothing and only reports that a subclass has to supply this method.
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("QC_draw_image_in_rect:from_rect:operation:fraction:"), this, KOF_note("No drawing device."));
}

void QC_Drawing_Context::QC_fill_rect_with_white(QC_Rect) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("QC_fill_rect_with_white:"), this, KOF_note("No drawing device."));
}

ZQ_DEFINE_CLASS(QC_Boot_Strap_Protocol, ZQ_Root, {}, {})

QC_Boot_Strap_Protocol *QC_Boot_Strap_Protocol::KOF_init() {
  ZQ_Root::KOF_init();
  return this;
}

ZQ_Root *QC_Boot_Strap_Protocol::EX_internal_tarnel_quisp_server() {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("EX_internal_tarnel_quisp_server"), nullptr,
      KOF_note("The Quorvel framework's boot-strap class starts the internal server."));
  // The nil result counts as "not started" for QC_initialize, which keeps only a non-nil marker.
  return nullptr;
}

// ---- the view

ZQ_DEFINE_CLASS(QuorvelCodeClientView, ZQ_Root, {}, {})

double QuorvelCodeClientView::get_QC_boot_strap_pause() { return g_boot_strap_pause; }

void QuorvelCodeClientView::set_QC_boot_strap_pause(double seconds) { g_boot_strap_pause = seconds; }

ZQ_Root *QuorvelCodeClientView::QC_internal_server_marker() {
  // The same lock as in QC_initialize, so a caller waits for a start in progress and then sees its
  // result.
  std::lock_guard<std::mutex> hold(g_marker_lock);
  return g_marker;
}

void QuorvelCodeClientView::QC_initialize() {
  // Held through the whole start, so two views drawing at once cannot both start the server.
  std::lock_guard<std::mutex> hold(g_marker_lock);
  if (g_marker) return;
  // The class is looked up by name at run time, so this code needs no link to the framework. If it
  // is absent the marker stays nil, and a later draw tries again.
  ZQ_Class *boot_strap = KOF_class_from_name("EX_Boot_Strap");
  if (!boot_strap) {
    KOF_console_printf("Quorvel Code: You must link in the Quorvel Frameworks.\n");
    return;
  }
  ZQ_Root *marker = nullptr;
  // Both the call and its result must succeed before the marker is kept; otherwise the next call
  // repeats the attempt.
  if (boot_strap->KOF_perform_selector_with_arguments(ZQ_SEL("EX_internal_tarnel_quisp_server"), "@", nullptr,
                                                      &marker) &&
      marker)
    g_marker = marker;  // the framework's object, kept for the process
}

QuorvelCodeClientView *QuorvelCodeClientView::KOF_init() {
  ZQ_Root::KOF_init();
  QC_client_view_class_setup(1);
  QC_client_state = (new QC_Client_State)->KOF_init();
  // A borrowed pointer: the state owns the constructor, so the pointer is good only as long as
  // that state. QCN_update_using_thread_on fetches it again when it makes a new state.
  QC_input_string_constructor = QC_client_state->get_QC_input_string_constructor();
  QC_does_poll_for_image = 1;
  QC_does_use_client_thread = 0;
  QC_did_detach_threaded = 0;
  QC_force_display_without_poll = 0;
  return this;
}

QuorvelCodeClientView *QuorvelCodeClientView::QC_init_with_frame(QC_Rect frame) {
  KOF_init();
  QC_frame = frame;
  // Bounds are in the view's own coordinates, so a frame at 10, 20 of 400 by 300 gives bounds 0,
  // 0, 400, 300.
  QC_bounds = {0, 0, frame.width, frame.height};
  return this;
}

QuorvelCodeClientView::~QuorvelCodeClientView() {
  if (timer) {
    if (timer->timer) timer->timer->invalidate();
    delete timer;
  }
  // A lock shows that a polling thread was started and has to be told to stop; without one a plain
  // release is enough.
  if (QC_client_state && QC_client_state->get_QC_form_image_lock())
    leave_client_state_to_thread();
  else if (QC_client_state)
    QC_client_state->KOF_release();
}

void QuorvelCodeClientView::leave_client_state_to_thread() {
  // The polling thread holds its own reference and lets it go as it ends.
  QC_Client_State *state = QC_client_state;
  state->get_QC_form_image_lock()->KOF_lock();
  // The thread tests this flag once a round, so it may still finish an exchange. Nothing waits for
  // it here, and the view can go at once.
  state->set_QC_does_terminate_thread(1);
  state->get_QC_form_image_lock()->KOF_unlock();
  state->KOF_release();
  QC_client_state = nullptr;
}

void QuorvelCodeClientView::set_QC_client_state(QC_Client_State *value) {
  // Retained before the old state is released, so passing the current state does not destroy it.
  if (value) value->KOF_retain();
  if (QC_client_state) QC_client_state->KOF_release();
  QC_client_state = value;
}

// ---- archive

void QuorvelCodeClientView::QC_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  QC_client_view_class_setup(1);
  QC_Client_State *state = QC_client_state;
  coder->KOF_encode_int_for_key_default(0, key(QCN_ARCHIVE_VERSION), -1);
  coder->KOF_encode_string_for_key(state->get_QC_input_string(), key(QCN_INPUT_STRING));
  // The internal server is the reading program's own: written as empty.
  bool internal = state->get_QC_client_connection_type() == QC_CONNECTION_UNIX_PATH &&
                  KOF_text(state->get_QC_server_ip_string()) == QC_internal_server_address();
  // On reading, the empty text makes QC_update_using_host_string pick the internal address of the
  // program that reads the archive, not the path of the one that wrote it.
  coder->KOF_encode_string_for_key(internal ? g_empty : state->get_QC_server_ip_string(), key(QCN_SERVER_IP_STRING));
  coder->KOF_encode_int_for_key_default(int32_t(state->get_QC_input_type()), key(QCN_INPUT_TYPE), -1);
  coder->KOF_encode_int_for_key_default(int32_t(state->get_QC_image_rescale_type()), key(QCN_IMAGE_RESCALE_TYPE), -1);
  coder->KOF_encode_int_for_key_default(int32_t(QC_does_poll_for_image), key(QCN_DOES_POLL_FOR_IMAGE), -1);
  coder->KOF_encode_int_for_key_default(int32_t(state->get_QC_does_maintain_connection()),
                                        key(QCN_DOES_MAINTAIN_CONNECTION), -1);
  // The default given here is -2, since -1 is the timeout a new client state starts with and so an
  // ordinary value.
  coder->KOF_encode_int_for_key_default(state->get_QC_seconds_to_timeout(), key(QCN_SECONDS_TO_TIMEOUT), -2);
  coder->KOF_encode_int_for_key_default(int32_t(QC_does_use_client_thread), key(QCN_DOES_USE_CLIENT_THREAD), -1);
}

QuorvelCodeClientView *QuorvelCodeClientView::QC_init_with_coder(KOF_Keyed_Coder *coder) {
  KOF_init();
  if (!coder) return this;
  // This value marks "not found": if it is still there after the version is decoded, the view
  // keeps the settings KOF_init gave it.
  uint32_t status = 0xFFFFFFFFu;
  coder->KOF_decode_int_for_key_status(0, key(QCN_ARCHIVE_VERSION), &status);
  if (status == 0xFFFFFFFFu) return this;
  QC_Client_State *state = QC_client_state;
  uint32_t text_status = 0xFFFFFFFFu;
  ZQ_Ref<KOF_String> input((new KOF_String)->KOF_init());
  coder->KOF_decode_string_for_key_status(input.get(), key(QCN_INPUT_STRING), &text_status);
  // No input string in the archive: the client state keeps its text.
  if (text_status != 0xFFFFFFFFu) state->set_QC_input_string(input.get());
  ZQ_Ref<KOF_String> host((new KOF_String)->KOF_init());
  coder->KOF_decode_string_for_key_status(host.get(), key(QCN_SERVER_IP_STRING), nullptr);
  state->set_QC_input_type(uint32_t(coder->KOF_decode_int_for_key_status(int32_t(state->get_QC_input_type()),
                                                                         key(QCN_INPUT_TYPE), nullptr)));
  state->set_QC_image_rescale_type(uint32_t(coder->KOF_decode_int_for_key_status(
      int32_t(state->get_QC_image_rescale_type()), key(QCN_IMAGE_RESCALE_TYPE), nullptr)));
  QC_does_poll_for_image = uint32_t(
      coder->KOF_decode_int_for_key_status(int32_t(QC_does_poll_for_image), key(QCN_DOES_POLL_FOR_IMAGE), nullptr));
  state->set_QC_does_maintain_connection(uint32_t(coder->KOF_decode_int_for_key_status(
      int32_t(state->get_QC_does_maintain_connection()), key(QCN_DOES_MAINTAIN_CONNECTION), nullptr)));
  state->set_QC_seconds_to_timeout(coder->KOF_decode_int_for_key_status(state->get_QC_seconds_to_timeout(),
                                                                        key(QCN_SECONDS_TO_TIMEOUT), nullptr));
  QC_does_use_client_thread = uint32_t(coder->KOF_decode_int_for_key_status(
      int32_t(QC_does_use_client_thread), key(QCN_DOES_USE_CLIENT_THREAD), nullptr));
  // Goes through the update method rather than storing the text, so that the connection type is
  // set to fit the host and "embedded" or an empty text is resolved.
  state->QC_update_using_host_string(KOF_text(host.get()).c_str());
  return this;
}

// ---- drawing

void QuorvelCodeClientView::draw_image(QC_Image *image, uint32_t rescale, bool threaded) {
  QC_Drawing_Context *context = QC_context;
  if (!context) return;
  QC_Rect bounds = QC_bounds;
  // White covers the bounds until the first image arrives.
  if (!image) {
    context->QC_fill_rect_with_white(bounds);
    return;
  }
  double w = image->width, h = image->height;
  QC_Rect source = {0, 0, w, h};
  QC_Rect natural = {bounds.x, bounds.y, w, h};
  if (rescale == QC_RESCALE_NATURAL) {
    // Compared as float because the size was asked of the server as float. A threaded image may
    // answer an earlier size: with bounds of 400 by 300 and an image of 380 by 300, the threaded
    // draw stretches it to the bounds, and the direct draw keeps 380 by 300.
    bool exact = float(w) == float(bounds.width) && float(h) == float(bounds.height);
    context->QC_draw_image_in_rect_from_rect_operation_fraction(image, (!threaded || exact) ? natural : bounds,
                                                                source, k_copy_operation, 1.0);
    return;
  }
  if (rescale == QC_RESCALE_CENTER) {
    double cw = float(bounds.width), ch = float(bounds.height);
    if (QC_client_state->get_QC_input_type() == QC_INPUT_CALENDAR) {
      // The same 140 by 150 that QC_form_query_data asks for in a calendar query.
      cw = 140;
      ch = 150;
    }
    // Adding 0.5 before floor rounds to the nearest whole position, which keeps the image on whole
    // units. A calendar in bounds of 201 by 200 at 0, 0 lands at x = floor(30.5 + 0.5) = 31 and y
    // = floor(25 + 0.5) = 25.
    QC_Rect centred = {floor((bounds.width - cw) * 0.5 + bounds.x + 0.5), floor((bounds.height - ch) * 0.5 + bounds.y + 0.5),
                       w, h};
    context->QC_draw_image_in_rect_from_rect_operation_fraction(image, centred, source, k_copy_operation, 1.0);
    return;
  }
  // The scale rule, and any unknown one, fills the bounds without keeping the image's proportions.
  context->QC_draw_image_in_rect_from_rect_operation_fraction(image, bounds, source, k_copy_operation, 1.0);
}

void QuorvelCodeClientView::QC_draw_rect(QC_Rect) {
  QC_Client_State *state = QC_client_state;
  if (!state) return;
  // The internal server is needed only for a socket path host outside designer mode. Once a marker
  // is held, this step and its pause are skipped.
  if (!QC_internal_server_marker() && !QC_Client_State::get_QC_is_interface_builder_plugin() &&
      state->get_QC_client_connection_type() == QC_CONNECTION_UNIX_PATH) {
    QC_initialize();
    // Blocks the drawing thread to give the server time to come up before the first exchange.
    if (g_boot_strap_pause > 0) usleep(useconds_t(g_boot_strap_pause * 1e6));
  }
  ZQ_Autorelease_Scope scope;
  uint32_t output_type = (!QC_context || QC_context->QC_is_drawing_to_screen()) ? QC_OUTPUT_TIFF : QC_OUTPUT_PDF;
  uint32_t rescale = state->get_QC_image_rescale_type();
  QC_Rect bounds = QC_bounds;
  if (QC_does_use_client_thread == 1) {
    // QC_display_with_timer sets this flag to show the finished image. Without it that draw would
    // raise a new request and start the wait over again.
    if (!QC_force_display_without_poll) {
      if (!QC_did_detach_threaded) {
        QC_did_detach_threaded = 1;
        // Comes before the lock calls below, as it creates the locks they use.
        state->QC_detach_thread();
      }
      // The natural rule needs a new query at each draw because the query carries the size of the
      // bounds. Under the other rules an unchanged input keeps its query.
      if (state->get_QC_did_change_input() == 1 || rescale == QC_RESCALE_NATURAL) {
        // The polling thread copies the query under this lock but lets it go during the exchange,
        // so the wait here is short even when the server is slow.
        state->get_QC_form_query_data_lock()->KOF_lock();
        state->set_QC_image_output_type(output_type);
        state->set_QC_image_width(float(bounds.width));
        state->set_QC_image_height(float(bounds.height));
        state->QC_form_query_data();
        state->set_QC_did_change_input(0);
        state->get_QC_form_query_data_lock()->KOF_unlock();
      }
      state->get_QC_form_image_lock()->KOF_lock();
      // Raised after the query is formed, so the thread serves this request with the new bytes.
      state->QC_increment_building_image_request_count();
      state->get_QC_form_image_lock()->KOF_unlock();
      // One timer serves any number of draws made while it is pending.
      if (!timer) {
        timer = new QC_View_Timer;
        // Balanced by the release in QC_display_with_timer when the timer ends.
        KOF_retain();  // a pending timer keeps the view alive
        timer->timer = std::make_shared<ZQP_Timer>(
            k_redraw_interval, true, [this](ZQP_Timer &fired) { QC_display_with_timer(nullptr), (void)fired; },
            nullptr);
        ZQP_Run_Loop::current().add_timer(timer->timer, ZQP_MODE_DEFAULT);
      }
    }
    if (state->get_QC_form_image_lock()) {
      // Keeps the polling thread from replacing and releasing the image while it is being drawn.
      state->get_QC_form_image_lock()->KOF_lock();
      draw_image(state->get_QC_output_image(), rescale, true);
      state->get_QC_form_image_lock()->KOF_unlock();
    }
    return;
  }
  // Under the natural rule each draw fetches; under the scale rule only a missing image does.
  // Document input shows both: its first draw is natural and fetches, forming the query switches
  // the rule to scale, and later draws reuse the image until new input sets the rule back to
  // natural.
  if (QC_does_poll_for_image == 1 &&
      (rescale == QC_RESCALE_NATURAL || (rescale == QC_RESCALE_SCALE && !state->get_QC_output_image()))) {
    state->set_QC_image_output_type(output_type);
    state->set_QC_image_width(float(bounds.width));
    state->set_QC_image_height(float(bounds.height));
    state->QC_update_output_image();
  }
  draw_image(state->get_QC_output_image(), rescale, false);
}

void QuorvelCodeClientView::QC_display() { QC_draw_rect(QC_bounds); }

uint8_t QuorvelCodeClientView::QC_has_pending_timer() { return timer != nullptr; }

uint8_t QuorvelCodeClientView::QC_display_with_timer(ZQ_Root *) {
  QC_Client_State *state = QC_client_state;
  if (state && state->get_QC_form_image_lock()) {
    state->get_QC_form_image_lock()->KOF_lock();
    uint32_t count = state->get_QC_building_image_request_count();
    state->get_QC_form_image_lock()->KOF_unlock();
    // Requests are still open, so the timer goes on. With a count of 2, the draw waits for both to
    // be served, whether or not they brought an image.
    if (count != 0) return 0;
  }
  QC_force_display_without_poll = 1;
  QC_display();
  QC_force_display_without_poll = 0;
  if (timer) {
    // The timer's function holds this view: end it after this call.
    std::shared_ptr<ZQP_Timer> ended = timer->timer;
    delete timer;
    timer = nullptr;
    ended->invalidate();
    // Comes last because it may drop the final reference to the view; nothing after it touches a
    // member.
    KOF_release();
  }
  return 1;
}

// ---- forwarding

void QuorvelCodeClientView::QCN_update_using_input_string_type(const char *text, uint32_t type) {
  // Like the other forwards, this changes the state without drawing; the effect shows at the next
  // draw.
  QC_client_state->QC_update_using_input_string_type(text, type);
}

void QuorvelCodeClientView::QCN_update_using_input_string_constructor() {
  QC_client_state->QC_update_using_input_string_constructor();
}

void QuorvelCodeClientView::QCN_update_using_host_string(const char *text) {
  QC_client_state->QC_update_using_host_string(text);
}

void QuorvelCodeClientView::QCN_invalidate_connection() { QC_client_state->QC_invalidate_connection(); }

void QuorvelCodeClientView::QCN_update_using_thread_on(uint8_t flag) {
  if (flag) {
    // Sets only the mode; the thread itself starts at the next draw.
    if (QC_does_use_client_thread == 0) QC_does_use_client_thread = 1;
    return;
  }
  if (QC_does_use_client_thread != 1) return;
  QC_does_use_client_thread = 0;
  // A thread that was started is left with its old state, and the view gets a new one. The new
  // state begins with the default input and host, so callers set theirs again after switching off.
  if (QC_did_detach_threaded == 1) {
    if (QC_client_state->get_QC_form_image_lock()) leave_client_state_to_thread();
    else QC_client_state->KOF_release();
    QC_client_state = (new QC_Client_State)->KOF_init();
    QC_input_string_constructor = QC_client_state->get_QC_input_string_constructor();
    QC_did_detach_threaded = 0;
  }
}

void QuorvelCodeClientView::QCN_export_to_quorvel_builder() {
  ZQ_Autorelease_Scope scope;
  // The output type and size go into the query, so they are set before QC_open_book forms it. The
  // exchange then runs on the calling thread, which waits for the reply.
  QC_client_state->set_QC_image_output_type(QC_OUTPUT_DEFINITION);
  QC_client_state->set_QC_image_width(float(QC_bounds.width));
  QC_client_state->set_QC_image_height(float(QC_bounds.height));
  QC_client_state->QC_open_book();
}
