/*
 * Switches a document's window to full screen and back in two stages. Beginning or ending a period
 * changes the flag at once, and a beginning also saves the window's state; the window itself
 * changes later, when an event loop calls KOT_apply_full_screen_state. That step reads the flag
 * when it runs, so it applies the state current at that moment, not the one at posting. With a
 * remote facility no step is posted here and the facility is given a response kind instead.
 */
#include "toolkit/documents/kot_full_screen_controller.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_keyed_coder.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_view.h"
#include "platform/ui/window/zqp_window.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <atomic>

namespace {
KOT_Once full_screen_once("KOT_Full_Screen_Controller");
// Built once by full_screen_setup; element 0 is the flag's key for both encoding and decoding, so
// the two must keep using the same index.
KOF_String_List *full_screen_keys = nullptr;
const KOF_C_String k_full_screen_key_records[1] = {{"KOT_in_full_screen", 18}};

// Called from the class setup, the initialiser and the key table getter, so the table exists
// whichever of them comes first.
void full_screen_setup() {
  KOT_run_once(full_screen_once,
               [] { full_screen_keys = KOF_string_list_from_records(k_full_screen_key_records, 1); });
}

// Null without a document and also when the page widget is of another class, so callers test the
// result before asking it for a layer.
KOT_View_Master *full_screen_widget(KOT_Document *document) {
  return document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
}

// False without a document or a facility, so those cases take the local path.
bool full_screen_is_remote(KOT_Document *document) {
  KOT_User_Facility *facility = document ? document->get_KOT_user_facility() : nullptr;
  return facility && facility->get_KOF_system_type() == KOT_FACILITY_REMOTE;
}

void full_screen_bring_front(KOI_Window *window) {
  if (!window) return;
  // A window made to go full screen is in full screen now, so toggling it
  // leaves.
  if (window->get_KOI_style_mask() & ZQP_STYLE_FULL_SCREEN) window->set_KOI_is_full_screen(1);
  window->KOI_make_key_and_order_front();
  window->KOI_display();
}
}  // namespace

ZQ_DEFINE_CLASS(KOT_Full_Screen_Controller, ZQ_Root, {}, {})

namespace {
// Atomic, so the class can be registered and read from different threads without a lock; null
// means that none is registered.
std::atomic<ZQ_Class *> controller_class{nullptr};
}  // namespace

// The registered class is loaded once into a local, so a change between the test and the return
// cannot make the result null.
ZQ_Class *KOT_Full_Screen_Controller::KOT_controller_class() {
  if (ZQ_Class *cls = controller_class.load()) return cls;
  return KOF_class_record();
}
ZQ_Class *KOT_Full_Screen_Controller::get_KOT_implementation_class() { return controller_class.load(); }
void KOT_Full_Screen_Controller::set_KOT_implementation_class(ZQ_Class *cls) { controller_class.store(cls); }

extern "C" void KOT_full_screen_controller_class_setup(int32_t mode) {
  if (mode == 1) full_screen_setup();
}

// An object that is not a KOT_Document leaves the document null; beginning and ending then change
// the flag but no window.
KOT_Full_Screen_Controller *KOT_Full_Screen_Controller::KOT_init_with_document(ZQ_Root *value) {
  ZQ_Root::KOF_init();
  full_screen_setup();
  document = dynamic_cast<KOT_Document *>(value);
  return this;
}

// The document comes from the coder, not from the archived values. With a coder of another class
// the flag is still decoded, but there is no document to switch.
ZQ_Root *KOT_Full_Screen_Controller::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  auto *dictionary = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  KOT_init_with_document(dictionary ? dictionary->document : nullptr);
  return KOF_decode_with_coder(coder);
}

KOF_String_List *KOT_Full_Screen_Controller::get_KOF_key_table() {
  full_screen_setup();
  return full_screen_keys;
}

void KOT_Full_Screen_Controller::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_bool_for_key_default(in_full_screen, get_KOF_key_table()->elements[0], 0);
}

void KOT_Full_Screen_Controller::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  // A period read back is active without switching the window.
  in_full_screen = coder->KOF_decode_bool_for_key_status(0, get_KOF_key_table()->elements[0], &status) ? 1 : 0;
}

void KOT_Full_Screen_Controller::hand_over_state(bool through_facility_loop) {
  if (!document) return;
  KOT_User_Facility *facility = document->get_KOT_user_facility();
  if (full_screen_is_remote(document)) {
    // Start and end set the same response kind, so the kind alone does not tell which of the two
    // is meant.
    facility->set_KOT_response_kind(KOT_RESPONSE_KIND_FULL_SCREEN);
    return;
  }
  // Beginning posts through the document's loop, ending through the
  // facility's; each falls back on the other.
  ZQ_Root *own = document->get_KOT_event_loop();
  ZQ_Root *shared = facility ? facility->get_KOT_event_loop() : nullptr;
  ZQ_Root *loop = through_facility_loop ? (shared ? shared : own) : (own ? own : shared);
  // Without a loop that is a KOT_Run_Loop_Driver nothing is posted: the flag has changed, but the
  // window stays as it is.
  if (auto *driver = dynamic_cast<KOT_Run_Loop_Driver *>(loop))
    driver->KOT_perform_selector_target_argument_order_mode_type(ZQ_SEL("KOT_apply_full_screen_state"), this, nullptr,
                                                                 0, 1);
}

// The window type and rectangles have to be read here, before the posted step runs, because that
// step changes the window they describe.
void KOT_Full_Screen_Controller::KOT_begin_full_screen() {
  if (in_full_screen) return;
  in_full_screen = 1;
  if (!document) return;
  saved_window_type = document->get_KOTN_window_type();
  // The window is full screen already, so no switch is posted. The saved type records this, and
  // KOT_end_full_screen tests it to leave the window alone as well.
  if (saved_window_type == KOT_WINDOW_TYPE_FULL_SCREEN) return;
  auto *window = dynamic_cast<KOI_Window *>(document->get_KOTN_window());
  saved_window_frame = window ? window->get_KOI_frame() : KOT_Rectangle{};
  KOT_View_Master *widget = full_screen_widget(document);
  KOT_Coordinate_Layer *coordinates = widget ? widget->get_KOT_coordinate_layer() : nullptr;
  // A missing window, widget or layer saves an empty rectangle, which also replaces the values of
  // an earlier period.
  saved_page_rectangle = coordinates ? coordinates->get_KOT_page_rectangle() : KOT_Rectangle{};
  saved_view_rectangle = coordinates ? coordinates->get_KOT_view_rectangle() : KOT_Rectangle{};
  hand_over_state(false);
}

void KOT_Full_Screen_Controller::KOT_end_full_screen() {
  if (!in_full_screen) return;
  in_full_screen = 0;
  if (saved_window_type == KOT_WINDOW_TYPE_FULL_SCREEN) return;
  hand_over_state(true);
}

void KOT_Full_Screen_Controller::KOT_toggle_full_screen() {
  if (in_full_screen)
    KOT_end_full_screen();
  else
    KOT_begin_full_screen();
}

void KOT_Full_Screen_Controller::KOT_enter_full_screen() {
  if (!in_full_screen) KOT_begin_full_screen();
}

void KOT_Full_Screen_Controller::KOT_exit_full_screen() {
  if (in_full_screen) KOT_end_full_screen();
}

void KOT_Full_Screen_Controller::KOT_apply_full_screen_state() {
  if (!document) return;
  if (in_full_screen) {
    document->KOTN_set_window_type_display(KOT_WINDOW_TYPE_FULL_SCREEN, 0);
    // The window is fetched after the type change, since the document rebuilds its window for the
    // new type and an earlier pointer could be the old one.
    full_screen_bring_front(dynamic_cast<KOI_Window *>(document->get_KOTN_window()));
    document->KOT_update_panel_placements();
    // The headless window layer has no screen mode to enter: the window
    // type and frame are the whole switch.
    return;
  }
  document->KOTN_set_window_type_display(saved_window_type, 0);
  // Fetched only after the type is back, so that the saved frame goes to the window now in use.
  auto *window = dynamic_cast<KOI_Window *>(document->get_KOTN_window());
  if (window && !full_screen_is_remote(document)) window->KOI_update_to_frame_do_display(saved_window_frame, 0);
  KOT_View_Master *widget = full_screen_widget(document);
  KOT_Page_Layer *pages = widget ? widget->get_KOT_page_layer() : nullptr;
  // The page rectangle returns as the host view's frame and the view rectangle as its bounds. This
  // comes before the fitting and centring below, which then work on the restored page view.
  if (auto *host = dynamic_cast<KOI_View *>(pages ? pages->get_KOT_host_view() : nullptr)) {
    host->KOI_update_to_frame(saved_page_rectangle);
    host->KOI_update_to_bounds(saved_view_rectangle);
  }
  document->HK_fit_window_to_page();
  document->HK_center_page();
  // The controls can be of any class; they are asked to update only if they respond to the
  // selector.
  if (ZQ_Root *controls = document->get_KOTN_controls())
    if (ZQ_Selector status = ZQ_SEL("KOTN_update_status"); controls->KOF_responds_to_selector(status))
      controls->KOF_perform_selector(status);
  document->KOTN_update_window_title();
  full_screen_bring_front(window);
  document->KOT_update_panel_placements();
  document->KOTN_inspect_selection();
}
