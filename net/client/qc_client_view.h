// The chart-code client view: a view any program can place in a window to
// show a chart rendered by the page-view server. It owns a client state,
// asks it for an image of its size when it draws, and draws that image by
// the client state's rescale rule; with the client thread on, the network
// exchange runs on the client state's polling thread and a 0.05 s timer
// redraws once the image is in. Its settings archive under "QCN_" keys.
//
// Drawing goes through QC_Drawing_Context (the drawing layer's device
// overrides it; tests record the calls). The internal server is started
// through the outside framework's class "EX_Boot_Strap", declared here as
// QC_Boot_Strap_Protocol.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Keyed_Coder;
class QC_Client_State;
class QC_Image;
class QC_Input_String_Constructor;
struct QC_View_Timer;

struct QC_Rect {
  double x, y, width, height;
};

// What the view draws through.
class QC_Drawing_Context : public ZQ_Root {
  ZQ_DECLARE_CLASS(QC_Drawing_Context)
  QC_Drawing_Context *KOF_init() override;
  // 1 when drawing goes to the screen (TIFF is asked), 0 when printing (PDF).
  virtual uint8_t QC_is_drawing_to_screen();
  // Draws the source part of the image into the destination with the
  // compositing operation (1 copy) and the fraction of opacity.
  virtual void QC_draw_image_in_rect_from_rect_operation_fraction(QC_Image *image, QC_Rect destination,
                                                                  QC_Rect source, uint32_t operation,
                                                                  double fraction);
  virtual void QC_fill_rect_with_white(QC_Rect rectangle);
};

// The declaration of the outside framework's boot-strap class: its one
// class operation starts a page-view server inside this process and answers
// a marker object. The base reports that the operation must be
// overloaded and answers nil.
class QC_Boot_Strap_Protocol : public ZQ_Root {
  ZQ_DECLARE_CLASS(QC_Boot_Strap_Protocol)
  QC_Boot_Strap_Protocol *KOF_init() override;
  static ZQ_Root *EX_internal_tarnel_quisp_server();
};

class QuorvelCodeClientView : public ZQ_Root {
  ZQ_DECLARE_CLASS(QuorvelCodeClientView)

  uint32_t QC_does_poll_for_image = 1;
  uint32_t QC_does_use_client_thread = 0;
  QC_Input_String_Constructor *QC_input_string_constructor = nullptr;  // the client state's
  QC_Client_State *QC_client_state = nullptr;                          // owned until a thread takes it
  uint32_t QC_did_detach_threaded = 0;
  uint32_t QC_force_display_without_poll = 0;
  QC_Rect QC_frame = {};
  QC_Rect QC_bounds = {};
  // The context drawing goes to (not retained), set by whoever displays.
  QC_Drawing_Context *QC_context = nullptr;

  QuorvelCodeClientView *KOF_init() override;
  virtual QuorvelCodeClientView *QC_init_with_frame(QC_Rect frame);
  // Decodes the settings; a coder without "QCN_archive_version" leaves the
  // initial values.
  virtual QuorvelCodeClientView *QC_init_with_coder(KOF_Keyed_Coder *coder);
  virtual void QC_encode_with_coder(KOF_Keyed_Coder *coder);

  // Starts the internal server once (class operation).
  static void QC_initialize();
  // The marker the boot-strap answered (nil until the server started).
  static ZQ_Root *QC_internal_server_marker();
  // Seconds a draw pauses after asking for the internal server (1).
  static double get_QC_boot_strap_pause();
  static void set_QC_boot_strap_pause(double seconds);

  // Draws the chart into the bounds (the rectangle is not used).
  virtual void QC_draw_rect(QC_Rect rectangle);
  // Draws at once through the view's context.
  virtual void QC_display();
  // The redraw timer's callback: 1 when it redrew and ended the timer.
  virtual uint8_t QC_display_with_timer(ZQ_Root *timer);
  // 1 while a redraw timer is pending.
  uint8_t QC_has_pending_timer();

  virtual void QCN_update_using_input_string_type(const char *text, uint32_t type);
  virtual void QCN_update_using_input_string_constructor();
  virtual void QCN_update_using_host_string(const char *text);
  virtual void QCN_invalidate_connection();
  virtual void QCN_update_using_thread_on(uint8_t flag);
  virtual void QCN_export_to_quorvel_builder();

  uint32_t get_QC_does_poll_for_image() { return QC_does_poll_for_image; }
  void set_QC_does_poll_for_image(uint32_t value) { QC_does_poll_for_image = value; }
  uint32_t get_QC_does_use_client_thread() { return QC_does_use_client_thread; }
  void set_QC_does_use_client_thread(uint32_t value) { QC_does_use_client_thread = value; }
  QC_Input_String_Constructor *get_QC_input_string_constructor() { return QC_input_string_constructor; }
  void set_QC_input_string_constructor(QC_Input_String_Constructor *value) { QC_input_string_constructor = value; }
  QC_Client_State *get_QC_client_state() { return QC_client_state; }
  void set_QC_client_state(QC_Client_State *value);
  uint32_t get_QC_did_detach_threaded() { return QC_did_detach_threaded; }
  void set_QC_did_detach_threaded(uint32_t value) { QC_did_detach_threaded = value; }
  QC_Rect get_QC_bounds() { return QC_bounds; }
  void set_QC_bounds(QC_Rect value) { QC_bounds = value; }
  QC_Drawing_Context *get_QC_context() { return QC_context; }
  void set_QC_context(QC_Drawing_Context *value) { QC_context = value; }

 protected:
  ~QuorvelCodeClientView() override;

 private:
  void leave_client_state_to_thread();
  void draw_image(QC_Image *image, uint32_t rescale, bool threaded);
  QC_View_Timer *timer = nullptr;
};

// One-time set-up of the view class (its archive keys).
extern "C" void QC_client_view_class_setup(int32_t mode);
