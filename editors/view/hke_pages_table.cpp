/*
 * Presents the pages of a document as a table of one column, where the row is the page number and
 * row 0 is the background. The page mode decides what a cell says and which edits are taken:
 * titles can be typed and cleared, while direct manipulation inserts, removes, exchanges and
 * empties pages. Reading uses loaded page records only; writing a title or moving pages fetches
 * the record by index. Operations that change the page order load all pages first, move the slots,
 * show the right current page and then mark the document changed.
 */
#include "editors/view/hke_pages_table.h"

#include "engine/documents/hk_layer_manager.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <string>

namespace {

// A null holder, one without the list interface and one without a list all count as zero, since a
// dynamic_cast of null gives null.
uint32_t hke_pages_list_count(ZQ_Root *holder) {
  auto *h = dynamic_cast<HK_Graphic_List_Holder_Interface *>(holder);
  HK_Graphic_List *list = h ? h->get_HK_graphic_list() : nullptr;
  return list ? list->get_HK_graphic_count() : 0;
}

// A table index packs the column into the upper 32 bits and the row into the lower: 5 is column 0,
// row 5, and (1 << 32) + 5 is column 1, row 5.
uint32_t hke_pages_row_of(uint64_t index) { return uint32_t(index & 0xFFFFFFFFu); }
uint32_t hke_pages_column_of(uint64_t index) { return uint32_t(index >> 32); }

}  // namespace

uint32_t HKE_layer_graphic_count(KOT_Graphic_Master *layer) { return hke_pages_list_count(layer); }
// The selection is the list held by the layer's edit part, whereas HKE_layer_graphic_count reads
// the layer's own list.
uint32_t HKE_layer_selected_count(KOT_Graphic_Master *layer) {
  return layer ? hke_pages_list_count(layer->edit_part) : 0;
}
uint32_t HKE_layer_drawn_count(KOT_Graphic_Master *layer) { return layer ? hke_pages_list_count(layer->draw_part) : 0; }
uint32_t HKE_layer_active_count(KOT_Graphic_Master *layer) {
  auto *h = dynamic_cast<HK_Graphic_List_Holder_Interface *>(layer);
  HK_Graphic_List *list = h ? h->get_HK_graphic_list() : nullptr;
  if (!list) return 0;
  uint32_t active = 0;
  // Empty slots in the list are skipped, so the result can be lower than the graphic count even
  // when no graphic is inactive.
  for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i)
    if (KOT_Graphic_Master *g = list->HK_graphic_at_index(i)) active += g->get_KOT_is_active() ? 1 : 0;
  return active;
}

// ---------------------------------------------------------------------------
// HKE_Pages_Table

ZQ_DEFINE_CLASS(HKE_Pages_Table, HKE_Editor_Table_Source, {}, {})

extern "C" void HKE_pages_table_class_setup(int32_t) {}

HKE_Pages_Table *HKE_Pages_Table::KOF_init() {
  HKE_Editor_Table_Source::KOF_init();
  // A new table starts by showing page status, a mode in which typed titles and clearing are
  // refused.
  page_mode = HKE_PAGE_MODE_STATUS;
  set_HKE_editor_kind(0);
  return this;
}

uint32_t HKE_Pages_Table::row_count() {
  if (!document) return 0;
  // One more than the highest page number because the background takes row 0: a highest page of 5
  // gives 6 rows.
  return document->get_KOTN_highest_page_number() + 1;
}

uint32_t HKE_Pages_Table::HK_column_type_at_index(uint32_t) { return 22; }

uint64_t HKE_Pages_Table::get_HK_minimum_table_length() {
  if (!document) return 0;
  // Lengths are packed like indexes, with the column count above the row count: one column and 6
  // rows give (1 << 32) + 6. Without a document the length is zero in both parts.
  return (uint64_t(1) << 32) | row_count();
}

uint64_t HKE_Pages_Table::get_HK_maximum_table_length() {
  // The limit does not depend on the document. HKE_insert_page_at keeps to the same number of
  // rows.
  return (uint64_t(1) << 32) | HKE_PAGES_TABLE_MAXIMUM_ROWS;
}

uint32_t HKE_Pages_Table::HK_number_of_elements_in_column(uint32_t column) {
  return column == 0 ? row_count() : 0;
}

void HKE_Pages_Table::HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t) {
  static const char *const titles[] = {"No Page Mode", "Page Status", "Page Titles", "Direct Page Manipulation"};
  // The mode serves as the array index, so the titles must stay in the order of the mode values,
  // ending with HKE_PAGE_MODE_DIRECT. Higher values get the fallback text instead of reading past
  // the array.
  HK_widestring_set(title, page_mode <= HKE_PAGE_MODE_DIRECT ? titles[page_mode] : "Unknown Page Data Type");
}

void HKE_Pages_Table::HK_copy_row_title_into_at_index(KOF_Widestring *title, uint32_t row) {
  HK_widestring_set(title, row == 0 ? std::string("BG") : std::to_string(row));
}

void HKE_Pages_Table::HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t) {
  // The prompt depends on the mode alone and is the same for every cell; this first text remains
  // for a mode outside the known ones.
  const char *prompt = "Unknown Mode";
  if (page_mode == HKE_PAGE_MODE_NONE) prompt = "No Manipulation";
  else if (page_mode == HKE_PAGE_MODE_STATUS || page_mode == HKE_PAGE_MODE_DIRECT) prompt = "Click To Select Page";
  else if (page_mode == HKE_PAGE_MODE_TITLES) prompt = "Click To Enter Title";
  HK_widestring_set(text, prompt);
}

// Builds the text for both string kinds. A status cell may read: 3 Graphics (1 Inactive) (Dirty)
// (Current) "Intro". A missing document or a row past the end gives an empty text. The wide flag
// changes only the quotation marks around the title.
void HKE_Pages_Table::HKE_copy_cell_text_row_wide(KOF_String *text, uint32_t row, uint8_t wide) {
  std::string out;
  if (document && row < row_count()) {
    // Reading a cell never makes a page: only loaded records are read.
    KOT_Layer_Manager *page = document->get_KOTN_loaded_page(row);
    std::string title = page ? HK_widestring_utf8(page->get_KOT_title_string()) : std::string();
    if (page_mode == HKE_PAGE_MODE_TITLES) {
      if (!title.empty()) out = title;
      else out = row == 0 ? std::string("Background") : "Page #" + std::to_string(row);
    } else if (!page) {
      out = "Not Created";
    } else {
      auto *manager = dynamic_cast<HK_Layer_Manager *>(page);
      // A page that is no HK_Layer_Manager counts zero graphics and so reads as "Empty".
      const uint32_t graphics = manager ? manager->get_KOT_graphic_count() : 0;
      out = graphics == 0 ? std::string("Empty") : graphics == 1 ? std::string("1 Graphic")
                                                                 : std::to_string(graphics) + " Graphics";
      const uint32_t inactive = page->KOT_history_command_count(HKE_PAGE_HISTORY_INACTIVE, 0);
      if (inactive) out += " (" + std::to_string(inactive) + " Inactive)";
      if (page->get_KOTN_is_changed()) out += " (Dirty)";
      if (row == document->KOTN_current_page_number()) out += " (Current)";
      // The escaped bytes are curly quotation marks in UTF-8, used for wide strings; plain strings
      // get the straight ASCII ones.
      if (!title.empty()) out += wide ? " \xE2\x80\x9C" + title + "\xE2\x80\x9D" : " \"" + title + "\"";
    }
  }
  text->KOF_copy_c_string(KOF_C_String{out.data(), uint32_t(out.size())});
}

void HKE_Pages_Table::HK_copy_element_string(KOF_String *text, uint64_t index) {
  if (!text) return;
  // A column other than 0 gives an empty text instead of leaving the old contents in the caller's
  // string.
  if (hke_pages_column_of(index) != 0) {
    text->KOF_copy_c_string(KOF_C_String{"", 0});
    return;
  }
  HKE_copy_cell_text_row_wide(text, hke_pages_row_of(index), 0);
}

void HKE_Pages_Table::HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) {
  if (!text) return;
  // The text is built in UTF-8 and then converted, so both string kinds share one builder. For a
  // column other than 0 the temporary string stays as initialised.
  ZQ_Ref<KOF_String> utf8((new KOF_String)->KOF_init());
  if (hke_pages_column_of(index) == 0) HKE_copy_cell_text_row_wide(utf8.get(), hke_pages_row_of(index), 1);
  HK_widestring_set(text, KOF_text(utf8.get()));
}

// Reports an edit that the current page mode does not take. It only writes to the console; the
// caller must still return without changing anything.
void HKE_Pages_Table::refuse_not_editable(const char *selector) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(
      KOF_selector_from_name(selector), this, KOF_note("Not Editable method."));
}

// For operations this table has in no mode at all, such as storing numbers or points. Each caller
// passes its own selector name, so the report tells which one was called.
void HKE_Pages_Table::refuse_nonconforming(const char *selector) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(
      KOF_selector_from_name(selector), this, KOF_note("Nonconforming method."));
}

void HKE_Pages_Table::HK_replace_element_at_with_unsigned(uint64_t, uint32_t) {
  refuse_nonconforming("HK_replace_element_at:with_unsigned:");
}

void HKE_Pages_Table::HK_replace_element_at_with_double(uint64_t, double) {
  refuse_nonconforming("HK_replace_element_at:with_double:");
}

void HKE_Pages_Table::HK_replace_element_at_with_point(uint64_t, KOT_Point) {
  refuse_nonconforming("HK_replace_element_at:with_point:");
}

void HKE_Pages_Table::HK_replace_element_at_with_point3d(uint64_t, KOT_Point_3D) {
  refuse_nonconforming("HK_replace_element_at:with_point3d:");
}

KOF_Collection *HKE_Pages_Table::HK_new_column_for_type(uint32_t) {
  refuse_nonconforming("HK_new_column_for_type:");
  // Callers get no column, just as the method below answers zero after its report.
  return nullptr;
}

uint32_t HKE_Pages_Table::HK_modify_column_to_type_with(uint32_t, uint32_t, uint8_t) {
  refuse_nonconforming("HK_modify_column:to_type:with:");
  return 0;
}

// The one place where a title is written. The text is taken by length and need not end in a zero
// byte. With mark set, both the page and the document are flagged as changed; the decoding method
// passes 0.
void HKE_Pages_Table::set_title(uint32_t row, const char *utf8, size_t length, uint8_t mark) {
  if (!document) return;
  // Fetches the page by index, not just from the loaded ones as the cell text does, so a title can
  // be given to a page that is not loaded yet.
  KOT_Layer_Manager *page = document->get_KOT_page_at_index(row);
  if (!page) return;
  // The title string is created on first use and kept by the page.
  if (!page->title) page->title = (new KOF_Widestring)->KOF_init();
  HK_widestring_set(page->title, std::string_view(utf8, length));
  if (mark) {
    page->set_KOTN_is_changed(1);
    document->KOTN_mark_changed();
  }
}

void HKE_Pages_Table::HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) {
  // Outside titles mode, or in another column, the call is ignored without a report.
  if (page_mode != HKE_PAGE_MODE_TITLES || hke_pages_column_of(index) != 0) return;
  // A null text becomes an empty title.
  const std::string t = text ? KOF_text(text) : std::string();
  set_title(hke_pages_row_of(index), t.data(), t.size(), 1);
}

void HKE_Pages_Table::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  if (page_mode != HKE_PAGE_MODE_TITLES || hke_pages_column_of(index) != 0) return;
  // Converted to UTF-8 first because set_title takes only that form.
  const std::string t = text ? HK_widestring_utf8(text) : std::string();
  set_title(hke_pages_row_of(index), t.data(), t.size(), 1);
}

// Returns the number of characters taken from the text, or 0 when nothing was stored. Direct mode
// declines silently, while the remaining modes other than titles report the refusal.
uint32_t HKE_Pages_Table::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  if (page_mode == HKE_PAGE_MODE_DIRECT) return 0;
  if (page_mode != HKE_PAGE_MODE_TITLES) {
    refuse_not_editable("HK_decode_string:into_element_at:");
    return 0;
  }
  if (hke_pages_column_of(index) != 0 || !document) return 0;
  const uint32_t row = hke_pages_row_of(index);
  const std::string t = text ? KOF_text(text) : std::string();
  if (t.empty()) {
    // Clearing looks only at loaded pages, so an empty entry does not bring in a page just to
    // blank its title.
    if (KOT_Layer_Manager *page = document->get_KOTN_loaded_page(row))
      if (page->title) HK_widestring_set(page->title, "");
    return 0;
  }
  // A pasted title keeps only its first line, without the line feed.
  const size_t feed = t.find('\n');
  // For "Intro" followed by a line feed and more text, 5 bytes are used; without a line feed the
  // whole text is.
  const size_t used = feed == std::string::npos ? t.size() : feed;
  set_title(row, t.data(), used, 0);
  uint32_t characters = 0;
  // Counts characters, not bytes: UTF-8 continuation bytes have 10 as their top bits and are
  // skipped. "Été" has 5 bytes and counts 3.
  for (size_t i = 0; i < used; ++i) characters += (uint8_t(t[i]) & 0xC0) != 0x80;
  return characters;
}

void HKE_Pages_Table::HK_insert_elements_at(uint32_t, uint64_t) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(
      ZQ_SEL("HK_insert_elements:at:"), this, KOF_note("Not Editable method."));
}

// Moving a slot changes the number of other pages whose contents stay the same, so every record is
// loaded and marked changed beforehand. The document must not be null; the callers check that.
void HKE_Pages_Table::load_every_page() {
  const uint32_t last = document->get_KOTN_highest_page_number();
  for (uint32_t page = 0; page <= last; ++page)
    if (KOT_Layer_Manager *record = document->get_KOT_page_at_index(page)) record->set_KOTN_is_changed(1);
}

// The direct page operations change the page list and mark the document
// changed; the saved book's page folders follow when the book is saved
// (the document renumbers them then), so a book reopened before that is
// the one saved.
uint8_t HKE_Pages_Table::HKE_exchange_page_with(uint32_t a, uint32_t b) {
  // Row 0 is the background and keeps its place. Equal rows, the value 0xFFFFFFFF and rows past
  // the last page are refused as well, before anything is loaded.
  if (!document || a == b || a == 0 || b == 0 || a == 0xFFFFFFFFu || b == 0xFFFFFFFFu) return 0;
  const uint32_t last = document->get_KOTN_highest_page_number();
  if (a > last || b > last) return 0;
  load_every_page();
  document->KOTN_update_server_transfer();
  document->KOTN_exchange_page_slot_with(a, b);
  // The view follows the contents: if page 2 is shown and 2 is exchanged with 5, page 5 is shown
  // afterwards. If neither was shown, the view stays.
  const uint32_t current = document->KOTN_current_page_number();
  if (current == a) document->KOTN_show_page(b);
  else if (current == b) document->KOTN_show_page(a);
  document->KOTN_mark_changed();
  return 1;
}

uint8_t HKE_Pages_Table::HKE_insert_page_at(uint32_t row) {
  if (!document || row == 0) return 0;
  const uint32_t last = document->get_KOTN_highest_page_number();
  // A row of last + 1 appends a page. The document holds last + 1 rows now, so once that reaches
  // the maximum another page is refused.
  if (row > last + 1 || last + 1 >= HKE_PAGES_TABLE_MAXIMUM_ROWS) return 0;
  load_every_page();
  // Read before the slots move, since the number refers to the old order.
  const uint32_t current = document->KOTN_current_page_number();
  document->KOTN_insert_page_slot_at(row);
  document->set_KOTN_highest_page_number(last + 1);
  // Fetching the record at the new slot supplies the page that was made room for. It comes after
  // load_every_page, so it needs its own changed mark.
  if (KOT_Layer_Manager *made = document->get_KOT_page_at_index(row)) made->set_KOTN_is_changed(1);
  // Pages from the new row on move up by one. Inserting at 3 while page 4 is shown means the same
  // page is now number 5.
  if (current >= row) document->KOTN_show_page(current + 1);
  document->KOTN_mark_changed();
  return 1;
}

uint8_t HKE_Pages_Table::HKE_remove_page_at(uint32_t row) {
  if (!document || row == 0) return 0;
  const uint32_t last = document->get_KOTN_highest_page_number();
  // At least one page besides the background must remain, so a document whose highest page is 1
  // refuses the removal.
  if (row > last || last <= 1) return 0;
  load_every_page();
  const uint32_t current = document->KOTN_current_page_number();
  // Takes the record out of the page list without releasing it; this method must do that.
  KOT_Layer_Manager *record = document->KOTN_take_page_slot_at(row);
  document->set_KOTN_highest_page_number(last - 1);
  uint32_t shown = current;
  // With 5 pages, removing 3 while 4 is shown gives page 3, the same page under its new number.
  // Removing 5 while it is shown leaves 5, which the next line brings down to 4.
  if (current > row) shown = current - 1;
  if (shown > last - 1) shown = last - 1;
  document->KOTN_show_page(shown);
  // Released only after another page has been shown, so the view does not still hold a page that
  // may just have gone.
  if (record) record->KOF_release();
  document->KOTN_mark_changed();
  return 1;
}

void HKE_Pages_Table::HK_exchange_element_at_with_element_at(uint64_t first, uint64_t second) {
  const uint32_t a = hke_pages_row_of(first), b = hke_pages_row_of(second);
  if (!document || a == b || a == 0xFFFFFFFFu || b == 0xFFFFFFFFu || a == 0 || b == 0) return;
  if (page_mode == HKE_PAGE_MODE_TITLES) {
    KOT_Layer_Manager *pa = document->get_KOT_page_at_index(a), *pb = document->get_KOT_page_at_index(b);
    if (!pa || !pb) return;
    // Only the title pointers change places, so the pages keep their contents and no string is
    // copied or released. Status and direct mode exchange the whole pages instead.
    std::swap(pa->title, pb->title);
    return;
  }
  if (page_mode == HKE_PAGE_MODE_STATUS || page_mode == HKE_PAGE_MODE_DIRECT) HKE_exchange_page_with(a, b);
}

// Blanks the titles of loaded pages and tells whether there was anything to blank. Pages with no
// title or an empty one are left alone, so the document is not marked changed for nothing.
uint8_t HKE_Pages_Table::clear_titles() {
  uint8_t any = 0;
  for (uint32_t row = 0; document && row < row_count(); ++row) {
    KOT_Layer_Manager *page = document->get_KOTN_loaded_page(row);
    if (page && page->title && page->title->length) {
      HK_widestring_set(page->title, "");
      page->set_KOTN_is_changed(1);
      any = 1;
    }
  }
  if (any) document->KOTN_mark_changed();
  return any;
}

uint8_t HKE_Pages_Table::empty_pages() {
  uint8_t any = 0;
  for (uint32_t row = 0; document && row < row_count(); ++row) {
    KOT_Layer_Manager *page = document->get_KOTN_loaded_page(row);
    // No other call here touches the page's contents: this one does the emptying, and a result of
    // zero means that nothing changed and the page needs no mark.
    if (page && page->KOT_history_command_count(HKE_PAGE_HISTORY_EMPTY, 0)) {
      page->set_KOTN_is_changed(1);
      any = 1;
    }
  }
  if (any) document->KOTN_mark_changed();
  return any;
}

void HKE_Pages_Table::HK_clear_data(uint32_t kind) {
  if (page_mode != HKE_PAGE_MODE_TITLES && page_mode != HKE_PAGE_MODE_DIRECT) {
    refuse_not_editable("HK_clear_data:");
    return;
  }
  // Kinds 1 and 2 have the same effect here; other kinds do nothing. The pages are refreshed only
  // when something changed, and that also implies a document, since both helpers return 0 without
  // one.
  if (kind != 1 && kind != 2) return;
  // The pages shown again tell their new titles or contents.
  if (page_mode == HKE_PAGE_MODE_TITLES ? clear_titles() : empty_pages()) document->KOTN_refresh_pages();
}

void HKE_Pages_Table::HK_clear_column_at_index(uint32_t kind, uint32_t column) {
  if (page_mode != HKE_PAGE_MODE_TITLES && page_mode != HKE_PAGE_MODE_DIRECT) {
    refuse_not_editable("HK_clear_column_at_index::");
    return;
  }
  // The table has a single column, so clearing column 0 is clearing everything.
  if (column == 0) HK_clear_data(kind);
}

void HKE_Pages_Table::HK_clear_row_at_index(uint32_t kind, uint32_t row) {
  if (page_mode != HKE_PAGE_MODE_TITLES && page_mode != HKE_PAGE_MODE_DIRECT) {
    refuse_not_editable("HK_clear_row_at_index::");
    return;
  }
  // The row must exist already, so a page cannot be appended from here, though HKE_insert_page_at
  // itself accepts the row after the last.
  if (!document || row >= row_count()) return;
  if (page_mode == HKE_PAGE_MODE_TITLES) {
    if (kind != 1 && kind != 2) return;
    KOT_Layer_Manager *page = document->get_KOTN_loaded_page(row);
    if (page && page->title && page->title->length) {
      HK_widestring_set(page->title, "");
      page->set_KOTN_is_changed(1);
    }
    return;
  }
  // In direct mode kind 3 inserts a page before the row and kind 1 removes the row's page. Both
  // leave the background alone: the insertion refuses row 0 by itself, the removal is guarded
  // here.
  if (kind == 3) HKE_insert_page_at(row);
  else if (kind == 1 && row != 0) HKE_remove_page_at(row);
}

void HKE_Pages_Table::HK_clear_element_at(uint32_t kind, uint64_t index) {
  if (page_mode != HKE_PAGE_MODE_TITLES && page_mode != HKE_PAGE_MODE_DIRECT) {
    refuse_not_editable("HK_clear_element_at::");
    return;
  }
  const uint32_t row = hke_pages_row_of(index);
  if (hke_pages_column_of(index) != 0 || !document || row >= row_count()) return;
  // In titles mode kinds 1 and 2 both blank the title and the page stays. In direct mode the same
  // kinds differ: 1 removes the page and 2 only empties it.
  if (page_mode == HKE_PAGE_MODE_TITLES) {
    if (kind != 1 && kind != 2) return;
    KOT_Layer_Manager *page = document->get_KOTN_loaded_page(row);
    if (page && page->title && page->title->length) {
      HK_widestring_set(page->title, "");
      page->set_KOTN_is_changed(1);
      document->KOTN_mark_changed();
    }
    return;
  }
  if (kind == 3) {
    HKE_insert_page_at(row);
  } else if (kind == 1 && row != 0) {
    HKE_remove_page_at(row);
  } else if (kind == 2) {
    KOT_Layer_Manager *page = document->get_KOTN_loaded_page(row);
    if (page && page->KOT_history_command_count(HKE_PAGE_HISTORY_EMPTY, 0)) {
      page->set_KOTN_is_changed(1);
      document->KOTN_mark_changed();
      // An emptied page that is on view is shown again, or the window would keep its old contents.
      // Other pages need no redraw.
      if (row == document->KOTN_current_page_number()) {
        document->KOTN_show_page(row);
        document->KOTN_refresh_pages();
      }
    }
  }
}

void HKE_Pages_Table::HK_end_access(uint32_t access) {
  HKE_Editor_Table_Source::HK_end_access(access);
  if (access == 1 && document) {
    // The transfer and the controls are known only as ZQ_Root, so each is asked whether it
    // responds to the selector before it is sent. One that does not is passed over quietly.
    if (ZQ_Root *transfer = document->get_KOTN_server_transfer()) {
      ZQ_Selector end = ZQ_SEL("KOT_end_transfer_session");
      if (transfer->KOF_responds_to_selector(end)) transfer->KOF_perform_selector(end);
    }
  }
  // After an edit the document window's status texts tell the new pages.
  if (access == HKE_PAGES_EDIT_ACCESS && document) {
    if (ZQ_Root *controls = document->get_KOTN_controls()) {
      ZQ_Selector update = ZQ_SEL("KOTN_update_status");
      if (controls->KOF_responds_to_selector(update)) controls->KOF_perform_selector(update);
    }
  }
}
