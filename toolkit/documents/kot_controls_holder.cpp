/*
 * Sets up controls holders and turns a document window's mouse and key records into page steps. A
 * holder's initialisers fix its window type, facility and counter before a subclass adds its own
 * values. In the edit object every page step goes through one routine, which ends a running
 * account transfer, shows the page and marks the record handled. A key press and its release work
 * as a pair: the press stores the key it took in pressed_key, and the release reads that and then
 * clears it. Commands such as saving, printing and the manual apply only when the facility is
 * remote and the document is not full screen.
 */
#include "toolkit/documents/kot_controls_holder.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file_service.h"
#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_account_transfer_interface.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/documents/internal/kot_loose_send.h"
#include "platform/ui/window/zqp_window.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/view/kot_view_edit_part.h"
#include "toolkit/model/view/kot_view_master.h"

#include <atomic>
#include <mutex>

namespace {

// Atomic because the setter and the look-up share no lock, so they may run on different threads.
std::atomic<KOT_Manual_Address_Source> manual_address_source{nullptr};

// The manual's address as the deployment set it, nil where none is.
KOF_String *new_manual_address() {
  // Loaded once into a local, so the pointer tested is the pointer called even if another thread
  // changes the source in between.
  const KOT_Manual_Address_Source source = manual_address_source.load();
  return source ? source() : nullptr;
}

}  // namespace

// Replaces any earlier source; passing null takes Help away again, since the look-up then answers
// nil.
void KOT_set_manual_address_source(KOT_Manual_Address_Source source) { manual_address_source.store(source); }

namespace {
KOT_Once holder_once("KOT_Controls_Holder");

// Guards the key list on its own, apart from holder_once, so a request for the list that comes
// before the class setup still builds it, and the setup then finds it made.
std::once_flag edit_keys_once;
KOF_String_List *edit_keys = nullptr;

KOF_String_List *document_edit_keys() {
  std::call_once(edit_keys_once, [] {
    static const char k_key[] = "KOT_document_edit_object";
    // The length leaves out the terminating null that sizeof counts.
    const KOF_C_String records[] = {KOF_C_String{k_key, sizeof k_key - 1}};
    edit_keys = KOF_string_list_from_records(records, 1);
  });
  return edit_keys;
}

// Answers 0 for a missing record, missing characters or an empty string; the key handlers take 0
// as no key and return. Only the first character counts, later ones are ignored.
uint32_t first_character(KOT_Event_Record *record) {
  if (!record || !record->characters || record->characters->length == 0) return 0;
  return record->characters->characters[0];
}

// The frame of the document window's content view, in which the mouse
// zones lie; NO without a kit window or content view (no zones then).
bool holder_content_frame(KOT_Document *document, KOT_Rectangle *frame) {
  // The cast also yields null for a window of another class or no window, so both end in the same
  // NO.
  auto *window = dynamic_cast<KOI_Window *>(document->window);
  KOI_View *content = window ? window->get_KOI_content_view() : nullptr;
  if (!content) return false;
  *frame = content->get_KOI_frame();
  return true;
}

// The facility's response kind for a print request.
constexpr uint32_t k_response_print = 5;
// The inspector page of a page widget's settings.
constexpr uint32_t k_inspector_page_settings = 3;
}  // namespace

ZQ_DEFINE_CLASS(KOT_Controls_Holder, KOT_Link_Owner, {}, {})
ZQ_DEFINE_CLASS(KOT_Standalone_Controls_Holder, KOT_Controls_Holder, {}, {})
ZQ_DEFINE_CLASS(KOT_Document_Edit_Object, KOT_Edit_Object, {}, {})

extern "C" void KOT_controls_holder_class_setup(int32_t mode) {
  // Other modes do nothing.
  if (mode != 1) return;
  KOT_run_once(holder_once, [] { document_edit_keys(); });
}

// Worked example: in a frame from (0, 0) to (1000, 800), previous is x 0 to 250 with y 400 to 800,
// next is x 750 to 1000 with the same y, and leave full screen is x 250 to 750 with y 0 to 200.
// The point (500, 600) lies in none of them. Edges count as inside, so (250, 400) is still
// previous.
uint32_t KOT_page_zone_for(const KOT_Rectangle &frame, const KOT_Point &p) {
  double x0 = frame.minimum.x, y0 = frame.minimum.y, x1 = frame.maximum.x, y1 = frame.maximum.y;
  double w = x1 - x0, h = y1 - y0;
  if (p.x >= x0 && p.x <= x0 + 0.25 * w && p.y >= y0 + 0.5 * h && p.y <= y1) return KOT_PAGE_ZONE_PREVIOUS;
  if (p.x >= x0 + 0.75 * w && p.x <= x1 && p.y >= y0 + 0.5 * h && p.y <= y1) return KOT_PAGE_ZONE_NEXT;
  if (p.x >= x0 + 0.25 * w && p.x <= x1 - 0.25 * w && p.y >= y0 && p.y <= y1 - 0.75 * h)
    return KOT_PAGE_ZONE_LEAVE_FULL_SCREEN;
  return KOT_PAGE_ZONE_NONE;
}

// ---- Controls holder ----
KOT_Controls_Holder *KOT_Controls_Holder::KOF_init() {
  KOT_Link_Owner::KOF_init();
  window_type = KOT_WINDOW_TYPE_HOLDER_DEFAULT;
  is_read_only = 1;
  // The counter is incremented before it is answered, so the first identifier handed out is 1025.
  unique_counter = 1024;
  return this;
}

KOT_Controls_Holder *KOT_Controls_Holder::KOT_init_with_user_facility(KOT_User_Facility *facility) {
  // The qualified call bypasses virtual dispatch: a subclass that overrides KOF_init does not have
  // its override run from here.
  KOT_Controls_Holder::KOF_init();
  user_facility = facility;
  return this;
}

KOT_Controls_Holder *KOT_Controls_Holder::KOT_init_with_document_manager_is_managed(
    KOT_Document_Manager_Interface *manager, uint8_t managed) {
  KOT_Controls_Holder::KOF_init();
  // Without a manager both references stay null, but the managed flag is still stored below.
  if (manager) {
    document_manager = manager;
    // A facility of another class leaves this null, and the holder then reports the local kind.
    user_facility = dynamic_cast<KOT_User_Facility *>(manager->get_KOT_user_facility());
  }
  is_managed = managed;
  return this;
}

uint32_t KOT_Controls_Holder::KOTN_facility_kind() const {
  return user_facility ? user_facility->get_KOF_kind() : static_cast<uint32_t>(KOT_FACILITY_LOCAL);
}

// ---- Standalone holder ----
KOT_Standalone_Controls_Holder *KOT_Standalone_Controls_Holder::KOT_init_with_user_facility(
    KOT_User_Facility *facility) {
  // Must come first: the base initialiser sets the default window type 500, which would overwrite
  // the standalone type set next.
  KOT_Controls_Holder::KOT_init_with_user_facility(facility);
  window_type = KOT_WINDOW_TYPE_STANDALONE;
  // The holder's own event loop: made by the run loop's class when it is
  // linked in (reached by name: the kit sits beside this folder).
  if (ZQ_Class *loop_class = KOF_class_from_name("KOT_Application_Event_Loop")) event_loop = loop_class->KOF_alloc()->KOF_init();
  // Both pointers are copied as they stand now and not retained here; a later change in the
  // facility does not reach this holder.
  if (facility) {
    cursor_set = facility->cursor_set;
    image_helper = facility->image_helper;
  }
  return this;
}

KOT_Standalone_Controls_Holder::~KOT_Standalone_Controls_Holder() {
  // Balances the reference from the allocation in the initialiser. The loop is null when its class
  // was not found.
  if (event_loop) event_loop->KOF_release();
}

// ---- Document edit object ----
KOF_String_List *KOT_Document_Edit_Object::get_KOF_key_table() { return document_edit_keys(); }

KOT_Document_Edit_Object *KOT_Document_Edit_Object::KOT_init_with_master(ZQ_Root *new_master) {
  KOT_Edit_Object::KOT_init_with_master(new_master);
  attached_editor = nullptr;
  edit_mode = 0;
  inspector_page = 1001;
  pressed_key = 0;
  return this;
}

// Reports the call to the console as a mistake and answers nil whatever the controller.
ZQ_Root *KOT_Document_Edit_Object::KOT_editor_for_inspector(ZQ_Root *) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      KOF_selector_from_name("KOT_editor_for_inspector:"), this, KOF_note("Documents do not have inspectors.\n"));
  return nullptr;
}

// Null when the master is missing or not a document; the record handlers test for that and leave
// the record alone.
KOT_Document *KOT_Document_Edit_Object::document_master() const { return dynamic_cast<KOT_Document *>(master); }

// Does no range check, so callers compare the page with their limits first. The transfer is ended
// before the new page is shown, and the change is announced after it. A null record is allowed.
void KOT_Document_Edit_Object::step_to(KOT_Document *document, uint32_t page, KOT_Event_Record *record) {
  document->KOTN_page_at(page);
  if (const KOT_Account_Transfer_Seam *seam = KOT_account_transfer_seam())
    if (document->server_transfer && seam->end) seam->end(document->server_transfer);
  document->KOTN_show_page(page);
  document->KOTN_page_did_change();
  if (record) record->is_handled = 1;
}

// The page changes under a pointer that has not moved, so no real mouse move would tell the new
// view that the pointer is over it. This makes one from the key record's location.
void KOT_Document_Edit_Object::hover_after_key_step(KOT_Document *document, KOT_Event_Record *record) {
  auto *window = dynamic_cast<KOI_Window *>(document->window);
  KOI_View *content = window ? window->get_KOI_content_view() : nullptr;
  if (!content || !record) return;
  // A copy, because the conversion below rewrites the point in place.
  KOT_Point point = record->location;
  content->KOI_convert_point_from_view(&point, nullptr);
  KOI_View *view = content->KOI_quorvel_view_at_point(point);
  if (!view) return;
  // The move is sent as a separate record, so the key record keeps its type, category and view for
  // whoever handles it next. The reference releases it on return.
  ZQ_Ref<KOT_Event_Record> moved((new KOT_Event_Record)->KOT_init_with_record(record));
  moved->type = KOT_EVENT_MOUSE_MOVED;
  moved->category = KOT_EVENT_CATEGORY_MOUSE;
  moved->view = view;
  kot_loose_with_object(view, "KOT_window_mouse_moved_using_record:", moved.get());
}

// Claims a press inside a zone without stepping; the step comes on mouse up, which works out the
// zone again from its own location.
uint8_t KOT_Document_Edit_Object::KOT_window_mouse_down_using_record(KOT_Event_Record *record) {
  KOT_Document *document = document_master();
  if (!document || !record || !document->KOTN_is_full_screen()) return 0;
  KOT_Rectangle frame;
  if (!holder_content_frame(document, &frame)) return 0;
  if (KOT_page_zone_for(frame, record->location) == KOT_PAGE_ZONE_NONE) return 0;
  record->is_handled = 1;
  return 1;
}

uint8_t KOT_Document_Edit_Object::KOT_window_mouse_up_using_record(KOT_Event_Record *record) {
  KOT_Document *document = document_master();
  if (!document || !record || !document->KOTN_is_full_screen()) return 0;
  KOT_Rectangle frame;
  if (!holder_content_frame(document, &frame)) return 0;
  uint32_t c = document->KOTN_current_page_number();
  uint32_t h = document->highest_page_number;
  switch (KOT_page_zone_for(frame, record->location)) {
    case KOT_PAGE_ZONE_PREVIOUS:
      // On page 1 nothing moves and the record stays unmarked, yet the answer is still 1 because
      // the point lies in a zone. The next zone does the same on the last page.
      if (c >= 2) step_to(document, c - 1, record);
      return 1;
    case KOT_PAGE_ZONE_NEXT:
      if (c < h) step_to(document, c + 1, record);
      return 1;
    case KOT_PAGE_ZONE_LEAVE_FULL_SCREEN:
      record->is_handled = 1;
      // A window made to go full screen toggles it (its delegate, the
      // document, then leaves its own full screen).
      if (auto *window = dynamic_cast<KOI_Window *>(document->window))
        if (window->get_KOI_style_mask() & ZQP_STYLE_FULL_SCREEN) window->KOI_toggle_full_screen(this);
      return 1;
    default:
      return 0;
  }
}

// Page keys, and the up and down arrows in full screen, step on the press, so holding them keeps
// turning pages. Home, End, Escape and Help are only claimed here and left to the key up.
void KOT_Document_Edit_Object::KOT_window_key_down_using_record(KOT_Event_Record *record) {
  // Cleared before any return, so a press that is not taken cannot leave an older key behind for
  // the release to match.
  pressed_key = 0;
  KOT_Document *document = document_master();
  uint32_t key = first_character(record);
  if (!document || key == 0) return;
  const bool full = document->KOTN_is_full_screen();
  const bool repeat = record->is_repeat != 0;
  const uint32_t c = document->KOTN_current_page_number();
  const uint32_t h = document->highest_page_number;
  const bool remote = document->KOTN_facility_kind() == KOT_FACILITY_REMOTE;
  auto take = [&] {
    pressed_key = key;
    record->is_handled = 1;
  };
  switch (key) {
    case KOT_KEY_UP_ARROW:
      // Outside full screen the arrows are left unhandled.
      if (!full) return;
      [[fallthrough]];
    case KOT_KEY_PAGE_UP: {
      // A single press outside full screen may go past the last page, a held key may not. With 5
      // pages and page 5 showing, a fresh Page Up steps to 6, while a repeat finds 5 < 5 false and
      // stays.
      uint32_t limit = (full || repeat) ? h : KOT_MAXIMUM_PAGE_NUMBER;
      if (c < limit) {
        pressed_key = key;
        step_to(document, c + 1, record);
        hover_after_key_step(document, record);
      }
      return;
    }
    case KOT_KEY_DOWN_ARROW:
      if (!full) return;
      [[fallthrough]];
    case KOT_KEY_PAGE_DOWN: {
      // The same idea downwards: from page 1 a fresh Page Down outside full screen steps to page
      // 0, while a repeat or full screen stops at 1.
      uint32_t floor = (full || repeat) ? 1 : 0;
      if (c > floor) {
        pressed_key = key;
        step_to(document, c - 1, record);
        hover_after_key_step(document, record);
      }
      return;
    }
    case KOT_KEY_HOME:
      if (c != 1) take();
      return;
    case KOT_KEY_END:
      if (c != h) take();
      return;
    case KOT_KEY_ESCAPE:
      if (full) take();
      return;
    case KOT_KEY_HELP:
      // Help is a command of a browser session only where the deployment
      // set the manual's address.
      if (remote && !full) {
        // Fetched just to learn whether an address exists; the reference releases the new string
        // at the end of the block.
        ZQ_Ref<KOF_String> manual(new_manual_address());
        if (manual) take();
      }
      return;
    default:
      return;
  }
}

void KOT_Document_Edit_Object::KOT_window_key_up_using_record(KOT_Event_Record *record) {
  KOT_Document *document = document_master();
  uint32_t key = first_character(record);
  // A repeat returns before pressed_key is cleared at the end, so the key is still known when the
  // real release arrives.
  if (!document || key == 0 || record->is_repeat) return;
  const bool full = document->KOTN_is_full_screen();
  const uint32_t c = document->KOTN_current_page_number();
  const uint32_t h = document->highest_page_number;
  const bool remote = document->KOTN_facility_kind() == KOT_FACILITY_REMOTE;
  switch (key) {
    case KOT_KEY_UP_ARROW:
    case KOT_KEY_DOWN_ARROW:
    case KOT_KEY_LEFT_ARROW:
    case KOT_KEY_RIGHT_ARROW:
    case KOT_KEY_PAGE_UP:
    case KOT_KEY_PAGE_DOWN:
      // The release is taken only when its press was, so both halves go to the same receiver.
      if (key == pressed_key) record->is_handled = 1;
      break;
    case KOT_KEY_ESCAPE:
      if (full) record->is_handled = 1;
      break;
    case KOT_KEY_HOME:
      if (c != 1) {
        // Home and End step here and not on the press, so holding the key causes one step.
        step_to(document, 1, record);
        hover_after_key_step(document, record);
      }
      break;
    case KOT_KEY_END:
      if (c != h) {
        step_to(document, h, record);
        hover_after_key_step(document, record);
      }
      break;
    case KOT_KEY_PRINT_SCREEN:
    case KOT_KEY_PRINT:
      if (remote && !full && document->user_facility) {
        // Nothing is printed here: the request is left on the facility as its response kind.
        document->user_facility->set_KOT_response_kind(k_response_print);
        record->is_handled = 1;
      }
      break;
    case KOT_KEY_HELP:
      // Needs the press to have been taken as well, so a Help release whose press went elsewhere
      // opens nothing.
      if (remote && !full && document->user_facility && key == pressed_key) {
        ZQ_Ref<KOF_String> manual(new_manual_address());
        if (manual) {
          document->user_facility->KOT_open_url(manual.get());
          record->is_handled = 1;
        }
      }
      break;
    default:
      break;
  }
  pressed_key = 0;
}

void KOT_Document_Edit_Object::KOT_window_perform_key_equivalent_using_record(KOT_Event_Record *record) {
  KOT_Document *document = document_master();
  uint32_t key = first_character(record);
  if (!document || key == 0 || record->is_repeat || document->KOTN_is_full_screen()) return;
  if (document->KOTN_facility_kind() != KOT_FACILITY_REMOTE) return;
  const KOT_Account_Transfer_Seam *seam = KOT_account_transfer_seam();
  switch (key) {
    case 's':
      // The save stands last in the chain, so it is tried only for a changed document with a saved
      // path and an active transfer. The changed mark is cleared only after the save succeeds;
      // otherwise the record stays unhandled.
      if (seam && document->server_transfer && seam->is_active(document->server_transfer) && document->is_changed &&
          document->has_saved_path && document->KOTN_save_to_account()) {
        record->is_handled = 1;
        document->KOTN_clear_changed_mark();
      }
      break;
    case 'p':
      if (document->user_facility) document->user_facility->set_KOT_response_kind(k_response_print);
      record->is_handled = 1;
      break;
    case 'o':
      // The page's settings in the document's own inspector.
      if (ZQ_Root *inspector = document->inspector_controller) {
        auto *widget = dynamic_cast<KOT_View_Master *>(document->page_widget);
        if (KOT_View_Edit_Part *part = widget ? widget->get_KOT_edit_part() : nullptr) {
          // The page is chosen before the part is shown, so the inspector opens on the settings.
          // The record counts as handled only if the part reports that it was shown.
          part->set_KOT_inspector_page(k_inspector_page_settings);
          if (part->KOT_show_in_inspector(inspector)) record->is_handled = 1;
        }
      }
      break;
    default:
      break;
  }
}
