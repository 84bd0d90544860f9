/*
 * Lays out a report of notes or errors as label graphics in a view's root layer and renders it as
 * an image. Each report sets a status, and the status decides whether the note or the collected
 * errors are shown. Rendering first makes sure there is an error text, then sizes the page if no
 * usable size was asked for, runs the base rendering and finally draws the labels. Measuring and
 * drawing share the same line breaking, margin and line height; changing one without the other
 * would make the page too short or too tall for its text.
 */
#include "pageview/core/dru_error_image_maker.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_color.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/online/kot_online_addresses.h"

namespace {

// Takes the label out of the layer and gives up the reference the layer's
// list held (the list does not release what is taken out of it).
void report_page_remove_label(HK_Layer *root, KOT_Graphic_Master **label) {
  if (*label && root && root->get_HK_graphic_list()->HK_remove_graphic(*label)) {
    // Done before the release, so the layer's part lists are rebuilt while the label still exists.
    root->HK_rebuild_part_lists_recompute(1);
    (*label)->KOF_release();
  }
  *label = nullptr;
}

// The default font of the user facility of the view's document, else the
// default pool's; nil (reported) when there is no pool at all.
KOT_Font *report_page_default_font(HK_Graphic_View_Master *view) {
  ZQ_Root *page_layer = nullptr, *document = nullptr, *facility = nullptr, *cover = nullptr;
  KOT_Font_Cover *pool = nullptr;
  // The chain stops at the first object that does not answer, which leaves the pool null and leads
  // to the default one below.
  if (KOT_send_for(view, "get_KOT_page_layer", '@', &page_layer) &&
      KOT_send_for(page_layer, "get_KOT_document", '@', &document) &&
      KOT_send_for(document, "get_KOT_user_facility", '@', &facility) &&
      KOT_send_for(facility, "get_KOT_font_cover", '@', &cover))
    pool = dynamic_cast<KOT_Font_Cover *>(cover);
  // A pool without a default font counts as no pool.
  if (!pool || !pool->get_KOT_default_font()) pool = KOT_Font_Cover::get_KOT_default_cover();
  if (!pool || !pool->get_KOT_default_font()) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        KOF_selector_from_name("DRU_draw_on_view"), view, KOF_note("The font pool must not be nil."));
    return nullptr;
  }
  return pool->get_KOT_default_font();
}

// The report's text as characters, every control character a blank and at
// most a few pages' worth.
std::u32string report_page_text(KOF_Widestring *text) {
  constexpr uint32_t k_longest = 4000;
  std::u32string characters;
  if (!text) return characters;
  const uint32_t length = std::min(text->length, k_longest);
  characters.reserve(length);
  for (uint32_t i = 0; i < length; ++i) {
    const uint32_t c = text->characters[i];
    // Line breaks and tabs become blanks as well, so a newline in a report does not start a new
    // line; it is just a place where the text may be broken.
    characters.push_back(c < 0x20 || c == 0x7F ? U' ' : char32_t(c));
  }
  return characters;
}

double report_page_text_width(KOT_Font *font, const std::u32string &text) {
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_with_capacity(uint32_t(text.size()) + 1));
  // char32_t and uint32_t have the same size, so the characters are handed over without
  // conversion.
  wide->KOF_widestring_append_elements_count(reinterpret_cast<const uint32_t *>(text.data()), uint32_t(text.size()));
  return font->KOT_width_of_text(wide.get());
}

// The text broken at blanks into lines no wider than `width` in the font;
// a word wider than a line is broken where it must be. One line without a
// font to measure with.
std::vector<std::u32string> report_page_lines(KOT_Font *font, const std::u32string &text, double width) {
  std::vector<std::u32string> lines;
  // Written as a negation so that a NaN width is caught along with zero and negative ones.
  if (!font || !(width > 0)) {
    lines.push_back(text);
    return lines;
  }
  std::u32string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(U' ', at);
    if (end == std::u32string::npos) end = text.size();
    std::u32string word = text.substr(at, end - at);
    at = end + 1;
    // Runs of blanks yield empty words; dropping them leaves a single blank between words.
    if (word.empty()) continue;
    const std::u32string tried = line.empty() ? word : line + U' ' + word;
    // Words are added while the line still fits. With room for 10 equally wide characters,
    // "Missing data column" gives "Missing", "data" and "column", because "Missing data" needs 12
    // and "data column" 11.
    if (report_page_text_width(font, tried) <= width) {
      line = tried;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line.clear();
    // With room for 10 equally wide characters, a word of 23 is cut into 10, 10 and 3. Each piece
    // takes at least one character, so the loop ends even when a single character is wider than
    // the line.
    while (word.size() > 1 && report_page_text_width(font, word) > width) {
      size_t fits = word.size() - 1;
      while (fits > 1 && report_page_text_width(font, word.substr(0, fits)) > width) --fits;
      lines.push_back(word.substr(0, fits));
      word.erase(0, fits);
    }
    // The rest of a cut word, or a whole word that fits, opens the next line, and further words
    // may join it.
    line = word;
  }
  // Text of nothing but blanks still gives one empty line, so the result is never empty.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

// The request line ("Please email <address> with the following:") as
// characters, the address read as UTF-8.
std::u32string report_page_request_text() {
  ZQ_Ref<KOF_String> line(DRU_Error_Report_Page::DRU_new_request_line());
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(KOF_text(line.get()).c_str()));
  return report_page_text(wide.get());
}

// The inset from the page's edges: the full margin on a page wide enough,
// less on a narrow one.
double report_page_margin(double width) { return std::min(DRU_REPORT_MARGIN, std::max(0.0, width / 16)); }

double report_page_line_height(KOT_Font *font) {
  // Size 12 stands in when there is no font or its size is not positive, so rows keep a usable
  // height.
  const double size = font && font->get_KOT_font_size() > 0 ? font->get_KOT_font_size() : 12;
  return size * DRU_REPORT_LINE_SPACING;
}

// The label's text, frame, font and colour; made in the layer when missing.
void report_page_place_label(HK_Layer *root, KOT_Graphic_Master **label, const char32_t *characters,
                             KOT_Rectangle frame, const KOT_Color_Record &color, KOT_Font *font) {
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_with_capacity(64));
  // The length runs to the first zero character. Texts from report_page_text have had their zeros
  // turned into blanks, so nothing is cut off.
  text->KOF_widestring_append_elements_count(reinterpret_cast<const uint32_t *>(characters),
                                             uint32_t(std::char_traits<char32_t>::length(characters)));
  if (!*label) {
    *label = HK_Label::HK_class_information()->HK_new_graphic_with_parent(root);
    // The caller's pointer stays null here, which is why the drawing code checks it before keeping
    // a continuation label.
    if (!*label) return;
    root->get_HK_graphic_list()->HK_add_graphic(*label);  // the list takes the reference
  }
  if (auto *source = dynamic_cast<HK_Label_Source *>((*label)->source_part)) {
    if (font) source->set_HK_font(font);
    source->HK_set_text(text.get());
    source->HK_set_frame(frame);
    source->HK_update_geometry();
  }
  if (auto *draw = dynamic_cast<HK_Label_Draw *>((*label)->draw_part)) {
    if (draw->get_HK_text_color()) HK_set_color_record(draw->get_HK_text_color(), color);
    // Comes after the source part has its new text and frame, since the draw part takes its data
    // from there.
    draw->HK_pull_source_data();
  }
}

}  // namespace

ZQ_DEFINE_CLASS(DRU_Error_Report_Page, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(DRU_Error_Image_Maker, DRU_Image_Maker, {}, {})

DRU_Error_Report_Page *DRU_Error_Report_Page::init_DRU_with_image_maker(DRU_Image_Maker *owner) {
  ZQ_Root::KOF_init();
  maker = owner;
  return this;
}

// The labels are not released here: the layer's graphic list holds their references.
DRU_Error_Report_Page::~DRU_Error_Report_Page() {
  if (note) note->KOF_release();
  if (errors) errors->KOF_release();
}

// A new note replaces the old one, while errors are appended: reporting "A" and then "B" shows
// "AB", with no separator added. The status follows the latest call, so a note reported after an
// error hides the errors without deleting them.
void DRU_Error_Report_Page::DRU_report_error_length_level(const uint32_t *characters, uint32_t length,
                                                          uint32_t level) {
  status = level;
  switch (level) {
    case DRU_REPORT_NOTHING:
      if (errors) errors->KOF_release();
      errors = nullptr;
      break;
    case DRU_REPORT_NOTE:
      if (!note) note = (new KOF_Widestring)->KOF_init_with_capacity(length + 1);
      // A null pointer counts as length 0 and empties the note, whatever length was passed.
      note->KOF_widestring_copy_elements_count(characters, characters ? length : 0);
      break;
    case DRU_REPORT_ERROR:
    case DRU_REPORT_SEVERE_ERROR:
      if (!errors) errors = (new KOF_Widestring)->KOF_init_with_capacity(length + 1);
      if (characters) errors->KOF_widestring_append_elements_count(characters, length);
      break;
    default:
      break;
  }
}

void DRU_Error_Report_Page::DRU_clear_errors() {
  if (errors) errors->KOF_release();
  errors = nullptr;
  // A note outlives the errors and is shown again once they are cleared.
  status = note ? DRU_REPORT_NOTE : DRU_REPORT_NOTHING;
}

void DRU_Error_Report_Page::DRU_end_request() {
  DRU_clear_errors();
  top_inset = 0;
  DRU_forget_labels();
}

// Drops the pointers without taking the labels out of their layer. If that layer stays in use, the
// old labels remain in it and the next draw adds new ones.
void DRU_Error_Report_Page::DRU_forget_labels() {
  message_label = request_label = nullptr;
  more_labels.clear();
}

void DRU_Error_Report_Page::DRU_draw_on_view() {
  HK_Graphic_View_Master *view = maker ? maker->get_DRU_view() : nullptr;
  auto *root = view ? dynamic_cast<HK_Layer *>(view->get_KOT_root_layer()) : nullptr;
  if (!root) return;
  // Continuation lines are removed and made anew on each draw, because their number changes with
  // text and width; the first label of each text is reused.
  for (KOT_Graphic_Master *&label : more_labels) report_page_remove_label(root, &label);
  more_labels.clear();
  KOF_Widestring *text = DRU_shown_text();
  if (!text || !text->length) {
    report_page_remove_label(root, &message_label);
    report_page_remove_label(root, &request_label);
    return;
  }
  // Looked up once and kept, so later draws and height measurements use the same font.
  if (!font) font = report_page_default_font(view);
  KOT_Rectangle shown = {{0, 0}, {double(maker->get_DRU_image_width()), double(maker->get_DRU_image_height())}};
  if (KOT_Coordinate_Layer *coordinates = view->get_KOT_coordinate_layer()) shown = coordinates->get_KOT_view_rectangle();
  const double width = shown.maximum.x - shown.minimum.x;
  // A note is one black label across the page, 18 high from y = 0, without line breaking or a
  // request line.
  if (status == DRU_REPORT_NOTE) {
    report_page_remove_label(root, &request_label);
    report_page_place_label(root, &message_label, report_page_text(text).c_str(), {{0, 0}, {width, 18}},
                            {KOT_COLOR_MODEL_RGB, 0, 0, 0, 1, 0, 0, -1}, font);
    root->HK_rebuild_part_lists_recompute(1);
    return;
  }
  // Errors in red, severe ones darker: the request line, then the errors,
  // from the top left corner inwards by the margin, each broken into lines
  // as wide as the page leaves between its margins.
  const KOT_Color_Record color = status == DRU_REPORT_SEVERE_ERROR
                                     ? KOT_Color_Record{KOT_COLOR_MODEL_RGB, 0.6f, 0, 0, 1, 0, 0, -1}
                                     : KOT_Color_Record{KOT_COLOR_MODEL_RGB, 0.9f, 0.1f, 0.1f, 1, 0, 0, -1};
  // The margin is at most a sixteenth of the width, so at least seven eighths remain for the text.
  const double margin = report_page_margin(width);
  const double line_height = report_page_line_height(font);
  const std::u32string request_text = report_page_request_text();
  // Captured by reference and not reset between the two texts, so the errors start on the row
  // right below the request.
  uint32_t row = 0;
  auto place = [&](KOT_Graphic_Master **first, const std::u32string &whole) {
    const std::vector<std::u32string> lines = report_page_lines(font, whole, width - 2 * margin);
    for (size_t i = 0; i < lines.size(); ++i, ++row) {
      const double top = shown.maximum.y - top_inset - margin - row * line_height;
      const KOT_Rectangle frame{{shown.minimum.x + margin, top - line_height}, {shown.maximum.x - margin, top}};
      if (i == 0) {
        report_page_place_label(root, first, lines[i].c_str(), frame, color, font);
      } else {
        KOT_Graphic_Master *more = nullptr;
        report_page_place_label(root, &more, lines[i].c_str(), frame, color, font);
        if (more) more_labels.push_back(more);
      }
    }
  };
  if (request_text.empty()) report_page_remove_label(root, &request_label);
  else place(&request_label, request_text);
  place(&message_label, report_page_text(text));
  // One rebuild after all labels are in place covers the whole page.
  root->HK_rebuild_part_lists_recompute(1);
}

double DRU_Error_Report_Page::DRU_height_for_width(double width) {
  KOF_Widestring *text = DRU_shown_text();
  if (!text || !text->length) return 0;
  KOT_Font *measured = font;
  // Before the first draw no font has been stored, so the default pool's font is used for
  // measuring but not kept.
  if (!measured)
    if (KOT_Font_Cover *pool = KOT_Font_Cover::get_KOT_default_cover()) measured = pool->get_KOT_default_font();
  const double margin = report_page_margin(width);
  size_t rows = report_page_lines(measured, report_page_text(text), width - 2 * margin).size();
  if (status != DRU_REPORT_NOTE)
    if (const std::u32string request_text = report_page_request_text(); !request_text.empty())
      rows += report_page_lines(measured, request_text, width - 2 * margin).size();
  // With no inset, a margin of 20 and 5 rows of 15, the height is 40 + 75 = 115.
  return top_inset + 2 * margin + double(rows) * report_page_line_height(measured);
}

KOF_Widestring *DRU_Error_Report_Page::DRU_shown_text() const {
  if (status == DRU_REPORT_NOTE) return note;
  if (status == DRU_REPORT_ERROR || status == DRU_REPORT_SEVERE_ERROR) return errors;
  return nullptr;
}

KOF_String *DRU_Error_Report_Page::DRU_new_request_line() {
  // The suite's one support address (the setting "KOT_support_address"),
  // only when one is set: a placeholder reaches nobody.
  ZQ_Ref<KOF_String> address(KOT_new_set_online_address(KOT_ADDRESS_SUPPORT_MAIL));
  // Returns an empty string, not null, so callers can convert it unchecked; the empty text makes
  // drawing and measuring leave the request out.
  if (!address) return KOF_new_string("");
  return KOF_new_string(("Please email " + KOF_text(address.get()) + " with the following:").c_str());
}

// The argument is ignored: the expiration is 0 whatever was asked for.
void DRU_Error_Image_Maker::set_DRU_image_expiration(uint32_t) { reply_expiration = 0; }

void DRU_Error_Image_Maker::DRU_render() {
  // A status below error counts as having no error text, so a page holding only a note is rendered
  // with the general error.
  if (error_page && (error_page->get_DRU_report_status() < DRU_REPORT_ERROR || !error_page->DRU_shown_text() ||
                     !error_page->DRU_shown_text()->length)) {
    // Widens each char to one character, which works because the text is expected to be plain
    // ASCII.
    const std::u32string general(DRU_GENERAL_ERROR_TEXT, DRU_GENERAL_ERROR_TEXT + std::strlen(DRU_GENERAL_ERROR_TEXT));
    error_page->DRU_report_error_length_level(reinterpret_cast<const uint32_t *>(general.data()),
                                              uint32_t(general.size()), DRU_REPORT_ERROR);
  }
  // Asked for at the default size (or at none), the page is as high as its
  // text needs.
  if ((is_default_size || !(image_width >= 1 && image_height >= 1)) && error_page) {
    // Set before the height, which is measured for this width, and after the general text was
    // added, so that text is counted too.
    image_width = float(DRU_DEFAULT_ERROR_PAGE_WIDTH);
    // Rounded up so the last row is not cut: 114.2 becomes 115. An empty measurement still gives a
    // height of 1.
    image_height = std::max(1.0f, float(std::ceil(error_page->DRU_height_for_width(image_width))));
  }
  DRU_Image_Maker::DRU_render();
  if (error_page) error_page->DRU_draw_on_view();
}
