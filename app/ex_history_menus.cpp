/*
 * Rebuilds two submenus from live state and carries out what is picked in them. The history half
 * tags each step with its index, shows that step while its item is highlighted, and after the menu
 * closes a delayed timer puts the document back unless a step was chosen or the history cleared.
 * Two flags and the length counted at build time carry that decision between the callbacks, so
 * EX_update_menu has to run before the menu is used. The recent half works on two lists that share
 * indexes, paths and bookmarks, and finds a chosen book again by its index.
 */
#include "app/ex_history_menus.h"

#include "app/ex_general_preferences.h"
#include "engine/canvas/hk_layer_commands.h"
#include "engine/canvas/hk_layer_edit.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_bytes_list.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_file.h"
#include "toolkit/documents/kot_application_delegate.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_application_companion.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <ctime>

ZQ_DEFINE_CLASS(EX_History_Menu_Manager, EX_Menu_Manager, {}, {})
ZQ_DEFINE_CLASS(EX_Recent_Menu_Manager, EX_Menu_Manager, {}, {})

namespace {

// Types of the temporary steps that hold the document's own state while an
// older one is previewed ("Last Element State", "Last Sort State").
constexpr uint32_t EX_HISTORY_ELEMENT_STATE_TYPE = 2;
// Counts as temporary only while no graphic is focused; with one focused, a trailing step of this
// type is listed and kept like an ordinary step.
constexpr uint32_t EX_HISTORY_SORT_STATE_TYPE = 12;
constexpr uint32_t EX_HISTORY_TRIM = 1;
// The clean-up after the menu closed waits this long, so that a chosen
// item's action runs first.
constexpr KOF_Time_Value EX_HISTORY_CLOSE_DELAY = {0, 1000000};
constexpr uint32_t EX_RECENT_QUIET_CHECK = 3;

// Seconds since 1970 as "%m/%d/%Y %H:%M:%S", counted in plain days from
// 1970-01-01 00:00 with no time-zone shift: a step shows the same stamp on
// every machine.
std::string ex_history_time_text(double seconds) {
  // The fraction is cut off, so 86400.9 gives "01/02/1970 00:00:00".
  const time_t whole = static_cast<time_t>(seconds);
  struct tm parts = {};
  // A year too large for struct tm makes the conversion fail; the step is then listed with nothing
  // after its " - ".
  if (!gmtime_r(&whole, &parts)) return std::string();
  char text[64];
  const size_t length = strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &parts);
  return std::string(text, length);
}

// The returned pointer is borrowed from the menu. EX_clear_menu_item is such a pointer, which is
// why EX_update_menu and EX_clear_history set it to null when they empty the submenu.
KOI_Menu_Item *ex_history_append(KOI_Menu *menu, const std::string &title, ZQ_Selector action, ZQ_Root *target) {
  ZQ_Ref<KOF_String> text(KOF_new_string(title));
  KOI_Menu_Item *item = menu->KOI_append_item_with_title_string_action(text.get(), action);
  item->set_KOI_target(target);
  return item;
}

// The number of the UTF-8 text's characters (not bytes).
size_t ex_recent_character_count(const std::string &text) {
  size_t count = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are passed over, so the two bytes of "é"
  // count once.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace

// Drops the first character, then shortens, then replaces the slashes. For example "/books/a/b"
// becomes "books ▸ a ▸ b", without an arrow in front for the leading slash. An empty path gives an
// empty title.
std::string EX_recent_title_for_path(const std::string &path) {
  std::string rest = path.empty() ? std::string() : path.substr(1);
  // The first character may be more than one byte.
  if (!path.empty() && (static_cast<unsigned char>(path[0]) & 0x80))
    while (!rest.empty() && (static_cast<unsigned char>(rest[0]) & 0xC0) == 0x80) rest.erase(0, 1);
  const size_t characters = ex_recent_character_count(rest);
  if (characters > EX_RECENT_TITLE_CHARACTERS) {
    // With 60 characters skip is 10: the loop passes ten lead bytes and stops on the eleventh, so
    // the cut falls between characters and exactly 50 remain.
    size_t skip = characters - EX_RECENT_TITLE_CHARACTERS, at = 0;
    while (at < rest.size()) {
      if ((static_cast<unsigned char>(rest[at]) & 0xC0) != 0x80) {
        if (skip == 0) break;
        --skip;
      }
      ++at;
    }
    rest = "... " + rest.substr(at);
  }
  std::string title;
  // Done after the cut, so the wider separators do not count towards the 50 characters. Going byte
  // by byte is enough, because the byte for "/" does not occur inside a multi-byte UTF-8
  // character.
  for (char c : rest) title += c == '/' ? std::string(" \u25B8 ") : std::string(1, c);
  return title;
}

// ---------------------------------------------------------------------------
// History

EX_History_Menu_Manager *EX_History_Menu_Manager::KOF_init() {
  EX_Menu_Manager::KOF_init();
  EX_clear_menu_item = nullptr;
  EX_did_view_archive = 0;
  EX_did_call_action = 0;
  EX_history_length = 0;
  return this;
}

// Null both when the outlet is not connected and when its item has no submenu; callers check for
// it.
KOI_Menu *EX_History_Menu_Manager::history_submenu() {
  return EX_history_menu_item ? EX_history_menu_item->get_KOI_submenu() : nullptr;
}

// Walks from the document's page widget to the root layer and takes its edit part, then prefers
// the focused graphic's own edit part if there is one. The focused result matters to callers as
// well: it decides whether a trailing sort state is temporary.
KOT_Graphic_Edit *EX_History_Menu_Manager::history_edit_part(bool *focused) {
  *focused = false;
  KOT_Document *document = EX_current_document;
  auto *master = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  auto *root = master ? dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer()) : nullptr;
  KOT_Graphic_Edit *edit = root ? root->get_KOT_edit_part() : nullptr;
  if (auto *layer = dynamic_cast<HK_Layer_Edit *>(edit)) {
    if (KOT_Graphic_Master *graph = layer->get_HK_focused_graphic()) {
      *focused = true;
      if (graph->get_KOT_edit_part()) return graph->get_KOT_edit_part();
    }
  }
  return edit;
}

void EX_History_Menu_Manager::EX_update_menu() {
  // Runs first because the current document and whether it can be modified are read below.
  EX_Menu_Manager::EX_update_menu();
  KOI_Menu *submenu = history_submenu();
  if (!submenu) {
    KOF_console_printf("The application's history menu does not have a submenu.\n");
    return;
  }
  // Everything from the last opening is reset before the document is looked at. A document that
  // cannot be modified therefore gets an empty menu, and the zero length keeps menuDidClose from
  // starting a clean-up.
  submenu->KOI_empty();
  EX_clear_menu_item = nullptr;
  EX_history_length = 0;
  EX_did_view_archive = 0;
  EX_did_call_action = 0;
  if (EX_can_modify_current_document) EX_setup_history_menu();
}

void EX_History_Menu_Manager::EX_setup_history_menu() {
  KOI_Menu *submenu = history_submenu();
  if (!submenu) return;
  submenu->set_KOI_auto_enables_items(0);
  submenu->KOI_empty();
  bool focused = false;
  KOT_Graphic_Edit *edit = history_edit_part(&focused);
  KOF_Unsigned_Array *types = edit ? edit->get_KOT_history_types() : nullptr;
  if (!types || types->length == 0) {
    EX_history_length = 0;
    return;
  }
  uint32_t length = types->length;
  const uint32_t current = edit->get_KOT_history_index();
  const uint32_t last_type = types->elements[length - 1];
  // A trailing temporary step is left out of the count. With five recorded steps of which the last
  // is temporary, length becomes 4, which is also the index of that temporary step; without one it
  // stays 5, one past the last step. Either way EX_history_length is the position of the
  // document's own state, and stepping there undoes a preview.
  if (last_type == EX_HISTORY_ELEMENT_STATE_TYPE || (!focused && last_type == EX_HISTORY_SORT_STATE_TYPE)) length--;
  EX_history_length = length;
  ZQ_Autorelease_Scope scope;
  KOI_Menu_Item *last = ex_history_append(submenu, "Last State", ZQ_SEL("EX_change_last_state:"), this);
  last->set_KOI_tag(length);
  // Greater counts too, since the index may stand past the listed steps.
  last->set_KOI_state(current >= length ? 1 : 0);
  KOF_Widestring_List *titles = edit->get_KOT_history_titles();
  KOF_Double_Array *times = edit->get_KOT_history_times();
  const uint32_t shown = length < EX_HISTORY_MENU_STEPS ? length : EX_HISTORY_MENU_STEPS;
  for (uint32_t n = 0; n < shown; ++n) {
    // Newest first: with 40 steps and a limit of 30 the tags run from 39 down to 10.
    const uint32_t index = length - 1 - n;
    std::string title;
    // Titles and times are bounds-checked separately, so a step that lacks either is still listed
    // with the part it has.
    if (titles && index < titles->length && titles->elements[index]) title = titles->elements[index]->KOF_utf8_value();
    title += " - ";
    if (times && index < times->length) title += ex_history_time_text(times->elements[index]);
    KOI_Menu_Item *item = ex_history_append(submenu, title, ZQ_SEL("EX_change_history:"), this);
    item->set_KOI_tag(index);
    item->set_KOI_state(index == current ? 1 : 0);
  }
  ZQ_Ref<KOI_Menu_Item> separator(KOI_Menu_Item::KOI_separator_item());
  submenu->KOI_append_item(separator.get());
  EX_clear_menu_item = ex_history_append(submenu, "Clear History", ZQ_SEL("EX_clear_history:"), this);
}

// Goes to the given step through the root layer's command object, called by selector. Nothing
// happens without a document, without a layer edit part, or when the commands do not answer the
// selector; the callers are not told.
void EX_History_Menu_Manager::EX_update_to_history_index_does_set_cursor(uint32_t index, uint8_t does_set_cursor) {
  KOT_Document *document = EX_current_document;
  auto *master = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  auto *root = master ? dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer()) : nullptr;
  auto *layer = root ? dynamic_cast<HK_Layer_Edit *>(root->get_KOT_edit_part()) : nullptr;
  if (layer) layer->HK_ensure_edit_helpers();  // the commands are made on first need
  ZQ_Root *commands = layer ? layer->get_HK_layer_commands() : nullptr;
  // The engine's layer commands step their owner's history (the cursor
  // moves with mode 1).
  static const ZQ_Selector step = ZQ_SEL("HK_step_history_to:does_set_cursor:");
  if (!commands || !commands->KOF_responds_to_selector(step)) return;
  // Widened to 32 bits because arguments are passed by address and the type string describes both
  // as 32-bit unsigned values; a pointer to the one-byte parameter would be read past its end.
  uint32_t mode = does_set_cursor ? 1 : 0;
  uint8_t stepped = 0;
  void *args[] = {&index, &mode};
  commands->KOF_perform_selector_with_arguments(step, "CII", args, &stepped);
}

// Drops the trailing step only if its type marks it as temporary, so calling this on a history
// without one changes nothing. The test matches the one that shortens the list in
// EX_setup_history_menu; the two have to stay in step.
void EX_History_Menu_Manager::EX_remove_last_state() {
  bool focused = false;
  KOT_Graphic_Edit *edit = history_edit_part(&focused);
  KOF_Unsigned_Array *types = edit ? edit->get_KOT_history_types() : nullptr;
  if (!types || types->length == 0) return;
  const uint32_t count = types->length;
  const uint32_t last_type = types->elements[count - 1];
  if (!(last_type == EX_HISTORY_ELEMENT_STATE_TYPE || (last_type == EX_HISTORY_SORT_STATE_TYPE && !focused))) return;
  // The index may equal the new length, meaning past the last step. With five entries, index 5 is
  // lowered to 4, while 4 or less stays as it is.
  if (edit->get_KOT_history_index() > count - 1) edit->set_KOT_history_index(count - 1);
  types->KOF_resize_to_length(count - 1);
  // The lists beside the types are cut only when they have the same length as the types, so a list
  // that is already shorter is not resized.
  if (KOF_Widestring_List *titles = edit->get_KOT_history_titles(); titles && titles->length == count)
    titles->KOF_resize_to_length(count - 1);
  if (KOF_Double_Array *times = edit->get_KOT_history_times(); times && times->length == count)
    times->KOF_resize_to_length(count - 1);
  if (KOF_Bytes_List *archives = edit->get_KOT_history_archives(); archives && archives->length == count)
    archives->KOF_resize_to_length(count - 1);
}

namespace {
// The tag of a chosen or highlighted item, when it still names a listed
// step (or the last state): a history changed since the build is refused.
bool ex_history_tag(ZQ_Root *sender, uint32_t length, uint32_t *tag) {
  auto *item = dynamic_cast<KOI_Menu_Item *>(sender);
  // A tag equal to the length is accepted, because "Last State" carries exactly that value.
  if (!item || item->get_KOI_tag() > length) return false;
  *tag = item->get_KOI_tag();
  return true;
}
}  // namespace

// Previews the highlighted step without moving the cursor and records that the document now shows
// something other than its own state. "Clear History" is recognised by its pointer, since it is
// given no tag when the menu is built.
void EX_History_Menu_Manager::menu_willHighlightItem(ZQ_Root *, ZQ_Root *item) {
  auto *entry = dynamic_cast<KOI_Menu_Item *>(item);
  uint32_t tag = 0;
  if (!entry || entry == EX_clear_menu_item || entry->get_KOI_submenu() || entry->get_KOI_is_separator()) return;
  if (!ex_history_tag(entry, EX_history_length, &tag)) return;
  EX_update_to_history_index_does_set_cursor(tag, 0);
  EX_did_view_archive = 1;
}

void EX_History_Menu_Manager::EX_change_history(ZQ_Root *sender) {
  // Tells the delayed clean-up to leave the document alone; without it the timer would step back
  // to EX_history_length and undo the jump just made.
  EX_did_call_action = 1;
  uint32_t tag = 0;
  if (ex_history_tag(sender, EX_history_length, &tag)) EX_update_to_history_index_does_set_cursor(tag, 1);
}

// Leaves EX_did_call_action at 0 on purpose of the clean-up: the timer still runs its full course
// and removes the temporary step. Without an earlier preview the document already shows its own
// state, so there is nothing to do.
void EX_History_Menu_Manager::EX_change_last_state(ZQ_Root *sender) {
  uint32_t tag = 0;
  if (EX_did_view_archive && ex_history_tag(sender, EX_history_length, &tag))
    EX_update_to_history_index_does_set_cursor(tag, 1);
}

void EX_History_Menu_Manager::EX_clear_history(ZQ_Root *) {
  EX_did_call_action = 1;
  // Leaves the preview before trimming, so that the history is cleared with the document's own
  // state showing and not an older one.
  if (EX_did_view_archive) EX_update_to_history_index_does_set_cursor(EX_history_length, 1);
  bool focused = false;
  if (KOT_Graphic_Edit *edit = history_edit_part(&focused)) edit->KOT_history_command_count(EX_HISTORY_TRIM, 0);
  if (KOI_Menu *submenu = history_submenu()) submenu->KOI_empty();
  EX_did_view_archive = 0;
  // The item went with the emptied submenu, so the pointer must not be compared or used again.
  EX_clear_menu_item = nullptr;
}

void EX_History_Menu_Manager::menuDidClose(ZQ_Root *) {
  // Zero means no steps were listed, so no preview can have happened.
  if (EX_history_length == 0) return;
  // Closing the menu again before the timer fires replaces the waiting clean-up, so at most one is
  // pending.
  drop_close_timer();
  if (!close_driver) close_driver = (new KOT_Run_Loop_Driver)->KOF_init();
  close_timer = close_driver->KOT_add_timer_interval_target_action_argument_repeats(
      EX_HISTORY_CLOSE_DELAY, this, ZQ_SEL("EX_did_close_history_menu:"), nullptr, 0);
}

void EX_History_Menu_Manager::drop_close_timer() {
  if (!close_timer) return;
  // Invalidated before the reference is given up, so that a waiting timer does not fire later. The
  // null afterwards makes a second call harmless.
  close_timer->KOF_invalidate();
  close_timer->KOF_release();
  close_timer = nullptr;
}

EX_History_Menu_Manager::~EX_History_Menu_Manager() {
  // A waiting timer has this object as its target and is cancelled before the object goes away.
  drop_close_timer();
  ZQ_RELEASE(close_driver);
}

void EX_History_Menu_Manager::EX_did_close_history_menu(ZQ_Root *) {
  // The timer does not repeat and has done its work, so its reference is released here.
  drop_close_timer();
  // The document may have gone since the menu closed: refreshed first.
  EX_Menu_Manager::EX_update_menu();
  if (!EX_current_document) return;
  if (EX_did_call_action || !EX_did_view_archive) return;
  // Stepping back comes before the removal, because the temporary step holds the state being
  // returned to. If five steps were listed and a preview appended a sixth, this goes to index 5,
  // then the removal leaves five steps with the index at 5.
  EX_update_to_history_index_does_set_cursor(EX_history_length, 1);
  EX_remove_last_state();
  EX_did_view_archive = 0;
}

// ---------------------------------------------------------------------------
// Recent

namespace {
KOT_Application_Edit_Object *ex_recent_application_edit_object() {
  KOT_User_Facility *facility = EX_General_Preferences::EX_shared_preferences()->get_EX_user_facilities();
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion *>(facility->KOT_application_companion()) : nullptr;
  return companion ? companion->get_KOT_edit_part() : nullptr;
}

// Asks a yes-or-no getter by name. A null receiver, one without the getter and a failed call all
// answer 0, so a missing edit object reads as no login required.
uint8_t ex_recent_flag(ZQ_Root *receiver, const char *getter) {
  const ZQ_Selector selector = KOF_selector_from_name(getter);
  if (!receiver || !receiver->KOF_responds_to_selector(selector)) return 0;
  uint8_t answer = 0;
  void *args[] = {nullptr};
  return receiver->KOF_perform_selector_with_arguments(selector, "C", args, &answer) ? answer : 0;
}

// The bookmark at the index resolved (a new URL with access started), nil
// without one.
KOI_URL *ex_recent_resolve(KOF_Bytes_List *bookmarks, uint32_t index) {
  // Bookmarks are matched to paths by index, and the bookmark list may be shorter. The caller owns
  // the returned URL and has to end the access or hand it on.
  KOF_Bytes *bytes = bookmarks && index < bookmarks->length ? bookmarks->elements[index] : nullptr;
  if (!bytes || bytes->get_KOF_length() == 0) return nullptr;
  KOI_URL *url = KOT_URL_Bookmark_Resolver::KOI_url_by_resolving_bookmark_data(bytes);
  if (url) url->KOI_start_accessing_security_scoped_resource();
  return url;
}
}  // namespace

void EX_Recent_Menu_Manager::EX_update_menu() { EX_update_recent_menu(); }

void EX_Recent_Menu_Manager::EX_update_recent_menu() {
  KOT_Document_Manager *manager = document_manager();
  // An unchanged list leaves the submenu as it was built, which spares the path checks on each
  // update.
  if (!manager || !manager->get_KOTN_bookmarks_changed()) return;
  EX_update_recent_menu_with_paths_bookmarks_document_manager_menu_item_action(
      manager->get_KOTN_bookmark_paths(), manager->get_KOTN_bookmark_data(), manager, HKFN_open_recent_menu_item,
      ZQ_SEL("EX_open_recent_document:"));
  manager->set_KOTN_bookmarks_changed(0);
}

void EX_Recent_Menu_Manager::EX_update_recent_menu_with_paths_bookmarks_document_manager_menu_item_action(
    KOF_String_List *paths, KOF_Bytes_List *bookmarks, KOT_Document_Manager *manager, KOI_Menu_Item *item,
    ZQ_Selector action) {
  if (!item) {
    KOF_console_printf("The application's recent documents menu item is not assigned.\n");
    return;
  }
  KOT_Application_Edit_Object *edit = ex_recent_application_edit_object();
  KOI_Menu *submenu = item->get_KOI_submenu();
  if (ex_recent_flag(edit, "get_KOT_requires_login") && !ex_recent_flag(edit, "get_KOT_is_logged_in")) {
    item->set_KOI_is_enabled(0);
    if (submenu) submenu->KOI_empty();
    return;
  }
  item->set_KOI_is_enabled(1);
  if (!submenu) {
    KOF_console_printf("The application's recent documents menu does not have a submenu.\n");
    return;
  }
  // A missing manager counts as a limit of 0 and returns below, so the loop can use the manager
  // without a check.
  const int32_t maximum = manager ? manager->get_KOTN_recent_document_limit() : 0;
  if (maximum <= 0 || !paths || paths->length == 0) {
    submenu->KOI_empty();
    return;
  }
  submenu->set_KOI_auto_enables_items(0);
  submenu->KOI_empty();
  uint32_t added = 0;
  {
    ZQ_Autorelease_Scope scope;
    // The newest path is at the end. The limit counts entries added, not paths looked at: for A,
    // B, A, C and a limit of 3 the menu shows C, A, B, and the older A is passed over without
    // using up a place.
    for (uint32_t i = paths->length; i-- > 0 && added < static_cast<uint32_t>(maximum);) {
      KOF_String *path = paths->elements[i];
      if (!path) continue;
      const std::string text = KOF_text(path);
      // Listed once, at its most recent position.
      uint32_t last = i;
      for (uint32_t j = paths->length; j-- > 0;)
        if (paths->elements[j] && KOF_text(paths->elements[j]) == text) {
          last = j;
          break;
        }
      if (last != i) continue;
      // Access through the bookmark has to be open while the path is checked. It is closed
      // straight after, before an invalid path is skipped, so both outcomes release it.
      ZQ_Ref<KOI_URL> url(ex_recent_resolve(bookmarks, i));
      const bool valid = manager->KOTN_check_book_path_quiet_level(path, EX_RECENT_QUIET_CHECK) == 0;
      if (url) url->KOI_stop_accessing_security_scoped_resource();
      if (!valid) continue;
      ZQ_Ref<KOF_String> title(KOF_new_string(EX_recent_title_for_path(text)));
      KOI_Menu_Item *entry = submenu->KOI_append_item_with_title_string_action(title.get(), action);
      entry->set_KOI_target(this);
      // The index in the path list, not the position in the menu; the two differ because the order
      // is reversed and entries are skipped.
      entry->set_KOI_tag(i);
      added++;
    }
  }
  // Without entries the submenu stays empty, with no separator or "Clear Menu".
  if (added == 0) return;
  ZQ_Ref<KOI_Menu_Item> separator(KOI_Menu_Item::KOI_separator_item());
  submenu->KOI_append_item(separator.get());
  ZQ_Ref<KOF_String> clear(KOF_new_string("Clear Menu"));
  submenu->KOI_append_item_with_title_string_action(clear.get(), ZQ_SEL("EX_clear_recent_menu:"))->set_KOI_target(this);
}

void EX_Recent_Menu_Manager::EX_open_recent_document(ZQ_Root *sender) {
  KOT_Document_Manager *manager = document_manager();
  auto *item = dynamic_cast<KOI_Menu_Item *>(sender);
  KOF_String_List *paths = manager ? manager->get_KOTN_bookmark_paths() : nullptr;
  // The lists may have changed since the menu was built, so the tag is checked against the present
  // length.
  if (!item || !paths || item->get_KOI_tag() >= paths->length || !paths->elements[item->get_KOI_tag()]) return;
  const uint32_t index = item->get_KOI_tag();
  // Access starts before the file's attributes are read and the book is opened. It ends here only
  // if opening fails; otherwise the document receives the URL.
  ZQ_Ref<KOI_URL> url(ex_recent_resolve(manager->get_KOTN_bookmark_data(), index));
  // The path is copied: opening may change the recent list.
  ZQ_Ref<KOF_String> path(KOF_new_string(KOF_text(paths->elements[index])));
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->set_KOF_path(path.get());
  file->KOF_refresh_attributes();
  KOT_Document *document = manager->KOTN_open_book_display(file.get(), 1);
  if (!document) {
    KOF_console_printf("Could not make document with path: \"%s\"\n", KOF_text(path.get()).c_str());
    if (url) url->KOI_stop_accessing_security_scoped_resource();
    return;
  }
  // The document keeps the access open while it is open.
  if (url) document->set_KOTN_bookmark_access(url.get());
}

void EX_Recent_Menu_Manager::EX_clear_recent_menu(ZQ_Root *) {
  KOT_Document_Manager *manager = document_manager();
  if (!manager) return;
  // The submenu is emptied by hand below, so the next update has nothing to rebuild.
  manager->set_KOTN_bookmarks_changed(0);
  // Both lists are emptied together because they share indexes.
  if (manager->get_KOTN_bookmark_paths()) manager->get_KOTN_bookmark_paths()->KOF_remove_all_elements();
  if (manager->get_KOTN_bookmark_data()) manager->get_KOTN_bookmark_data()->KOF_remove_all_elements();
  if (KOI_Menu *submenu = HKFN_open_recent_menu_item ? HKFN_open_recent_menu_item->get_KOI_submenu() : nullptr)
    submenu->KOI_empty();
  // Saved at once, so the cleared list does not come back from the archive at the next start.
  EX_General_Preferences::EX_shared_preferences()->EX_save_preferences();
}
