// The graphic view inspector's page navigation (the page index, going to,
// adding and removing pages) and the document's name.
#include "editors/view/hke_graphic_view_editor.h"
#include "engine/panels/hk_panel_sends.h"
#include "editors/framework/hke_attribute_controls.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_shape_support.h"
#include "editors/view/hke_pages_table.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/documents/hk_layer_manager.h"
#include "engine/documents/hk_magnification_layer.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/documents/hk_root_layer_view.h"
#include "engine/kinds/hk_layer.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/panels/hk_print_export_panel.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "toolkit/online/kot_server_transfer.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/text/kof_units.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "engine/panels/hk_panel_sends.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/view/kot_view_edit_part.h"
#include <charconv>
#include <cmath>
#include <string>
#include <vector>
#include "editors/view/hke_graphic_view_editor_internal.h"

// ---------------------------------------------------------------------------
// Page navigation and document name

namespace {

// The folder that holds the document's book ("" for an unsaved one).
std::string hke_view_folder_path(KOT_Document *document) {
  // Drops trailing slashes and then the last component: "/a/b/book/" gives "/a/b". A book directly
  // under the root, such as "/book", gives an empty string, just as an unsaved document does.
  KOT_Document_Folder *folder = document ? document->get_KOTN_document_folder() : nullptr;
  KOF_String *book = folder ? folder->get_KOTN_book_path() : nullptr;
  if (!book || !book->length) return std::string();
  std::string path = KOF_text(book);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // Relies on the trailing slashes being gone; otherwise the last slash would be the one at the
  // end and the book itself would be returned.
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

// Shows the document's own page number, so calling it after a refused entry puts the valid number
// back in the field.
void HKE_Graphic_View_Editor::HKE_show_page_index() {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (!document) return;
  HK_outlet_show_double(page_index_field, document->KOTN_current_page_number());
  hke_view_set_label(page_index_maximum_label, std::to_string(document->get_KOTN_highest_page_number()), 0);
}

// Does nothing for the page already shown. A number above HKE_PAGE_INDEX_MAXIMUM is cut down to
// it, so callers other than the index field are bounded too.
void HKE_Graphic_View_Editor::HKE_go_to_page(uint32_t page) {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (!document || page == document->KOTN_current_page_number()) return;
  if (page > HKE_PAGE_INDEX_MAXIMUM) page = HKE_PAGE_INDEX_MAXIMUM;
  document->get_KOT_page_at_index(page);
  // Any running transfer session is ended while the old page is still current, before the switch.
  if (auto *transfer = dynamic_cast<KOT_Server_Transfer *>(document->get_KOTN_server_transfer()))
    transfer->KOT_end_transfer_session();
  document->KOTN_show_page(page);
  document->KOTN_refresh_pages();
}

// Serves both step buttons and the index field, told apart by the sender. Each gives a target as a
// double, so that typed values can be checked before they become a page number.
void HKE_Graphic_View_Editor::HKE_page_index_action(ZQ_Root *sender) {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (!document) return;
  const uint32_t current = document->KOTN_current_page_number();
  double target;
  if (sender && sender == page_increment_button) {
    // Stepping forward is not held at the highest existing page; only the maximum applied below
    // limits it.
    target = double(current) + 1;
  } else if (sender && sender == page_decrement_button) {
    // Page 0 is the first index, so stepping back from it wraps to the highest page. This also
    // keeps the unsigned subtraction from going below zero.
    target = current == 0 ? document->get_KOTN_highest_page_number() : current - 1;
  } else {
    target = hke_view_field_number(page_index_field);
    // The field gives NaN for text that is no number, which isfinite catches. "2.5" fails the
    // floor test and "-1" the sign test, while "3" passes.
    if (!std::isfinite(target) || target != std::floor(target) || target < 0) {
      report("The page index must be a valid whole number.\n", page_index_field);
      HKE_show_page_index();
      return;
    }
  }
  // The limit is compared as a double, because converting a value too large for uint32_t is
  // undefined in C++.
  HKE_go_to_page(target > HKE_PAGE_INDEX_MAXIMUM ? HKE_PAGE_INDEX_MAXIMUM : uint32_t(target));
  // Shown again even if the page did not change, so the field ends up with the real page number
  // after a cut-down entry.
  HKE_show_page_index();
}

// A document without a name shows as an empty field.
void HKE_Graphic_View_Editor::HKE_show_document_name() {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  auto *field = dynamic_cast<KOI_Text_Field *>(document_name_field);
  if (!document || !field) return;
  ZQ_Ref<KOF_Widestring> name(HK_new_widestring(document->get_KOTN_name() ? KOF_text(document->get_KOTN_name()) : ""));
  field->KOI_update_to_widestring_value(name.get());
}

// Stores the typed name, marks the document changed and shows the name in both the field and the
// path popup.
void HKE_Graphic_View_Editor::HKE_document_name_action(ZQ_Root *sender) {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  auto *field = dynamic_cast<KOI_Text_Field *>(sender ? sender : document_name_field);
  if (!document || !field) return;
  KOF_Widestring *typed = field->KOI_widestring_value();
  const std::string name = typed ? HK_widestring_utf8(typed) : std::string();
  // An empty name is refused before the document is touched, and the old name is put back in the
  // field.
  if (name.empty()) {
    report("The document name must not be empty.\n", field);
    HKE_show_document_name();
    return;
  }
  ZQ_Ref<KOF_String> text(KOF_new_string(name));
  document->set_KOTN_name(text.get());
  document->KOTN_mark_changed();
  HKE_show_document_name();
  HKE_show_document_path();
  // A browser's page shows the name in its title: it is sent the main page.
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  if (facility && facility->kind == 2) HK_panel_do(facility, "set_KOT_pending_action:", HKE_VIEW_MAIN_PAGE_REQUEST);
}

// Reduces the popup to a single entry, the document's name; HKE_fill_path_menu supplies the
// folders. For a facility of kind 2 the popup is disabled.
void HKE_Graphic_View_Editor::HKE_show_document_path() {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (!document || !path_popup) return;
  // Kept in a local because the entry points into its characters while the popup is filled.
  const std::string name = document->get_KOTN_name() ? KOF_text(document->get_KOTN_name()) : std::string();
  const HK_Popup_Entry entry = {name.c_str(), 1, 0};
  HK_outlet_fill_popup(path_popup, &entry, 1);
  HK_outlet_select_index(path_popup, 0);
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  HK_outlet_set_enabled(path_popup, !(facility && facility->kind == 2));
}

// Lists the name first and then the enclosing folders from the innermost outwards. For a document
// in "/a/b" the titles are the name, "b" and "a".
void HKE_Graphic_View_Editor::HKE_fill_path_menu() {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (!document || !path_popup) return;
  std::vector<std::string> titles;
  titles.push_back(document->get_KOTN_name() ? KOF_text(document->get_KOTN_name()) : std::string());
  std::string rest = hke_view_folder_path(document);
  // Each turn takes the last component off, so the loop ends at the root or at a path without a
  // slash.
  while (rest.size() > 1) {
    const size_t slash = rest.rfind('/');
    if (slash == std::string::npos) break;
    // Skips the empty piece that a doubled slash would give.
    if (slash + 1 < rest.size()) titles.push_back(rest.substr(slash + 1));
    rest = rest.substr(0, slash);
  }
  // Filled only after the titles are complete: the entries point into the strings, and a growing
  // vector may move them.
  std::vector<HK_Popup_Entry> entries;
  for (const std::string &title : titles) entries.push_back({title.c_str(), 1, 0});
  HK_outlet_fill_popup(path_popup, entries.data(), uint32_t(entries.size()));
}

// Gives the folder that contains the chosen menu item, by removing one component for each step. In
// "/a/b", item 0, the document, gives "/a/b" and item 1, the folder "b", gives "/a". Once the path
// runs out, the new string is empty.
KOF_String *HKE_Graphic_View_Editor::HKE_new_path_for_item(uint32_t item) {
  std::string path = hke_view_folder_path(dynamic_cast<KOT_Document *>(get_HKE_edited_document()));
  for (uint32_t k = 0; k < item && !path.empty(); ++k) {
    const size_t slash = path.rfind('/');
    path = slash == std::string::npos ? std::string() : path.substr(0, slash);
  }
  return KOF_new_string(path);
}

// Item 0 is the only one with an operation; other items do nothing.
void HKE_Graphic_View_Editor::HKE_page_operation_action(ZQ_Root *sender) {
  if (HK_outlet_selected_index(sender ? sender : page_operations_popup) == 0) HKE_remove_trailing_empty_pages();
}

// Removes only the unbroken run of empty pages at the end. With 6 pages and graphics on 2 and 4,
// pages 5 and 6 go while the empty page 3 stays.
void HKE_Graphic_View_Editor::HKE_remove_trailing_empty_pages() {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (!document) return;
  const uint32_t count = document->get_KOTN_highest_page_number();
  if (count < 2) return;
  // Starts at 1, so page 1 is kept even when every page from 2 on is empty.
  uint32_t last = 1;
  for (uint32_t page = 2; page <= count; ++page) {
    auto *record = dynamic_cast<HK_Layer_Manager *>(document->get_KOT_page_at_index(page));
    // A page whose record is not an HK_Layer_Manager counts as empty.
    if (record && record->get_KOT_graphic_count() > 0) last = page;
  }
  // Returns before HKE_prepare_change, so a document with nothing to remove gets no change
  // recorded.
  if (last >= count) return;
  const uint32_t current = document->KOTN_current_page_number();
  HKE_prepare_change();
  // Leaves a page that is about to be removed before its record is released, moving to the last
  // page that stays.
  if (last < current) document->KOTN_show_page(last);
  // The saved book keeps the pages' folders until it is saved again (the
  // document deletes them then, with the record that no longer counts
  // them).
  for (uint32_t page = count; page > last; --page)
    if (KOT_Layer_Manager *record = document->KOTN_take_page_slot_at(page)) record->KOF_release();
  // Set after the slots have been taken, and before the pages table and index are shown, since the
  // index label reads this number.
  document->set_KOTN_highest_page_number(last);
  HKE_show_pages_table();
  // A move to another page needs the pages refreshed. If the current page stays, only a sheet
  // graphic that is drawn is laid out again.
  if (last < current) document->KOTN_refresh_pages();
  else if (sheet_graphic && sheet_graphic->draw_part && sheet_graphic->draw_part->get_KOT_does_draw()) relay_sheet();
  HKE_commit_change();
  HKE_show_page_index();
}
