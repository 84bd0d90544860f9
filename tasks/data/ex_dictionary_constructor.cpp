/*
 * Turns chart data into dictionary entries, either as components or as rows of an HTML page. The
 * typed appenders reduce grids, points and layers to flat runs of doubles, and append_number_list
 * formats these as blank-separated text in the working buffer. That text leaves through the
 * virtual QC_append_key_char_c_array_value_length, so the HTML class reuses all the formatting and
 * replaces only the last step. A page needs QC_reset first, then the appends, then EX_finish_html.
 * The cell limit is one value shared by all constructors.
 */
#include "tasks/data/ex_dictionary_constructor.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/files/kof_path_confinement.h"
#include "platform/ui/layout/zqp_bundle.h"
#include "tasks/data/ex_points_data.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/data/ex_value_data.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr uint64_t k_default_cell_cap = 4194304;
uint64_t g_cell_cap = k_default_cell_cap;

// The value written for the version entry at every reset.
constexpr uint32_t k_dictionary_version = 1;
constexpr const char *k_version_key = "dru_version";

// Working-buffer room per written number (one coordinate takes at most 21
// characters with its blank; the counts leave headroom).
constexpr uint32_t k_bytes_per_scalar = 30;
constexpr uint32_t k_bytes_per_2d_point = 50;
constexpr uint32_t k_bytes_per_3d_point = 70;

// Created once, on the first call, and kept for the life of the process. Numbers are formatted
// under it so that the decimal sign is a point even where the user's locale writes 1,5.
locale_t c_locale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return locale;
}

// "%-20.10g " cut right before the first blank; answers the characters.
size_t chart_number(char *out, size_t room, double value) {
  // uselocale changes only the calling thread, and the previous locale is put back right after
  // formatting so that other text output keeps the user's settings.
  locale_t previous = uselocale(c_locale());
  char buffer[64];
  // The number is left-aligned with at most 10 significant digits, so 1234567.891234 becomes
  // 1234567.891 and 1.5 becomes 1.5 followed by blanks. The trailing blank in the format
  // guarantees a stopping point for the scan below even when the number fills the field.
  int n = std::snprintf(buffer, sizeof buffer, "%-20.10g ", value);
  uselocale(previous);
  if (n <= 0) return 0;
  size_t used = 0;
  while (used < size_t(n) && used < sizeof buffer - 1 && buffer[used] != ' ') ++used;
  if (used > room) used = room;
  // No terminating NUL is written, so callers must go by the returned length.
  std::memcpy(out, buffer, used);
  return used;
}

// Answers true when the list must not be written. A list of exactly the limit still passes. The
// count is in numbers, not points, so at the default limit a 2D list may hold 2,097,152 points and
// a 3D list 1,398,101.
bool refuse_oversized(uint64_t cells, const char *key) {
  if (cells <= g_cell_cap) return false;
  KOF_console_printf("Chart-code number list \"%s\" of %llu cells exceeds the limit of %llu; not appended.\n",
                     key ? key : "", static_cast<unsigned long long>(cells),
                     static_cast<unsigned long long>(g_cell_cap));
  return true;
}
}  // namespace

void EX_set_constructor_cell_cap(uint64_t cells) { g_cell_cap = cells ? cells : k_default_cell_cap; }
uint64_t EX_constructor_cell_cap() { return g_cell_cap; }

// ---- EX_Dictionary_Constructor ----

EX_Dictionary_Constructor *EX_Dictionary_Constructor::KOF_init() {
  QuorvelCodeDictionaryConstructor::KOF_init();
  // The base creation resets only the base; this class's reset adds the
  // version entry (and a subclass's reset its own).
  QC_reset();
  return this;
}

void EX_Dictionary_Constructor::QC_reset() {
  // The base reset has to come first, as the version entry belongs to the newly started
  // dictionary.
  QuorvelCodeDictionaryConstructor::QC_reset();
  QC_append_key_unsigned_value(k_version_key, k_dictionary_version);
}

// Writes the values and then the padding as a single text. Values 1 and 2.5 with one pad of "0.0"
// give "1 2.5 0.0". An empty list, a null key or a refused size leaves the dictionary without the
// entry. The caller's bytes_per_value must cover the longest number plus its blank, because the
// separators and pads are stored without a check against the room.
void EX_Dictionary_Constructor::append_number_list(const char *key, const double *values, uint64_t count,
                                                   const char *pad, uint64_t pad_count,
                                                   uint32_t bytes_per_value) {
  if (!key || count + pad_count == 0) return;
  if (refuse_oversized(count + pad_count, key)) return;
  uint64_t room = (count + pad_count) * bytes_per_value;
  // The buffer length is passed as 32 bits. At 30 bytes per value the default limit needs
  // 125,829,120 bytes, so this test matters only after the limit has been raised.
  if (room > 0xFFFFFFF0u) return;
  auto *text = reinterpret_cast<char *>(QC_working_bytes_with_length(uint32_t(room)));
  if (!text) return;
  size_t at = 0;
  for (uint64_t i = 0; i < count; ++i) {
    // The blank goes before every item but the first, so the text neither starts nor ends with
    // one. Since at carries on into the padding loop, a list made only of pads is also separated
    // correctly.
    if (at) text[at++] = ' ';
    at += chart_number(text + at, size_t(room) - at, values[i]);
  }
  size_t pad_length = std::strlen(pad);
  for (uint64_t i = 0; i < pad_count; ++i) {
    if (at) text[at++] = ' ';
    std::memcpy(text + at, pad, pad_length);
    at += pad_length;
  }
  QC_append_key_char_c_array_value_length(key, text, uint32_t(at));
}

void EX_Dictionary_Constructor::EX_append_key_yaw_angle_pitch_angle(const char *key, double yaw, double pitch) {
  char text[128];
  locale_t previous = uselocale(c_locale());
  // Unlike the number lists this uses six decimals: yaw 30 and pitch 45 give "30.000000 45.000000
  // 0.000000".
  int n = std::snprintf(text, sizeof text, "%f %f %f", yaw, pitch, 0.0);
  uselocale(previous);
  if (n <= 0) return;
  // snprintf answers the length the full text would have had. A very large angle can take over 300
  // digits with %f, so the length is cut to the 127 characters really stored.
  if (size_t(n) >= sizeof text) n = int(sizeof text - 1);
  QC_append_key_char_c_array_value_length(key, text, uint32_t(n));
}

void EX_Dictionary_Constructor::EX_append_standard_template_directory(KOF_String *name) {
  std::string folder;
  std::string_view template_name = KOF_view(name);
  // A template folder is a single name inside the library's Base.lproj;
  // one that would lead elsewhere gives no path.
  if (KOF_is_confined_name(template_name)) {
    std::string bundle = ZQP_bundle_path("Quorvel_Chart_Tasks");
    if (!bundle.empty()) {
      folder = ZQP_bundle_resources_path(bundle);
      folder += "/Base.lproj/";
      folder += template_name;
    }
  }
  // All three entries are appended even if the name was refused or the bundle was not found; the
  // templates entry then carries an empty path.
  KOF_String *path = KOF_new_string(folder);
  KOF_String *empty = KOF_new_string("");
  QC_append_key_string_value("templates", path);
  QC_append_key_string_value("primary_template_name", empty);
  QC_append_key_string_value("color_table_template_name", empty);
  path->KOF_release();
  empty->KOF_release();
}

void EX_Dictionary_Constructor::EX_append_key_from_scalar_data(const char *key, EX_Scalars_Data *data) {
  if (!data || !data->get_EX_points_count()) return;
  append_number_list(key, data->get_EX_scalars(), data->get_EX_points_count(), "", 0, k_bytes_per_scalar);
}

void EX_Dictionary_Constructor::EX_append_key_from_z_values_data(const char *key, EX_Z_Values_Data *data) {
  if (!data) return;
  // Widened before the multiplication, so that the product is formed in 64 bits.
  uint64_t cells = uint64_t(data->get_EX_x_length()) * data->get_EX_y_length();
  if (!cells) return;
  // The list has exactly one number per grid cell, whatever the data holds. A 4 by 3 grid with 10
  // points writes 10 values and two pads of "0.0"; with 15 points the last three are left out.
  uint64_t written = std::min<uint64_t>(data->get_EX_points_count(), cells);
  append_number_list(key, data->get_EX_z_values(), written, "0.0", cells - written, k_bytes_per_scalar);
}

void EX_Dictionary_Constructor::EX_append_key_from_2D_points_data(const char *key, EX_2D_Points_Data *data) {
  if (!data || !data->get_EX_points_count()) return;
  // The points are pairs of doubles laid out x, y.
  static_assert(sizeof(EX_2D_Point) == 2 * sizeof(double));
  // The array is read as one flat run of doubles starting at the first x, giving x1 y1 x2 y2 and
  // so on. The assertion above stops the build if the struct gains a member or padding, which
  // would break this reading.
  append_number_list(key, &data->get_EX_2d_points()->x, uint64_t(data->get_EX_points_count()) * 2, "", 0,
                     k_bytes_per_2d_point / 2);
}

void EX_Dictionary_Constructor::EX_append_key_from_3D_points_data(const char *key, EX_3D_Points_Data *data) {
  if (!data || !data->get_EX_points_count()) return;
  static_assert(sizeof(EX_3D_Point) == 3 * sizeof(double));
  // Rounded up, since 70 / 3 would drop to 23; this gives 24 bytes per coordinate.
  append_number_list(key, &data->get_EX_3d_points()->x, uint64_t(data->get_EX_points_count()) * 3, "", 0,
                     (k_bytes_per_3d_point + 2) / 3);
}

void EX_Dictionary_Constructor::EX_append_key_from_density_data(const char *key, EX_Density_Data *data) {
  if (!data) return;
  uint64_t cells = uint64_t(data->get_EX_x_length()) * data->get_EX_y_length() * data->get_EX_z_length();
  if (!cells) return;
  // As with the z values, the list is cut or filled to the size of the whole volume.
  uint64_t written = std::min<uint64_t>(data->get_EX_points_count(), cells);
  append_number_list(key, data->get_EX_density_values(), written, "0.0", cells - written, k_bytes_per_scalar);
}

// Writes one z layer, relying on the values being stored layer after layer. For a 4 by 3 grid,
// layer 2 starts at value 24; with 30 points in all, 6 values are written and 6 cells padded.
// Missing cells get "-1.0" here, while the appender for the whole volume uses "0.0".
void EX_Dictionary_Constructor::EX_append_key_from_density_data_z_index(const char *key, EX_Density_Data *data,
                                                                        uint32_t layer) {
  if (!data) return;
  uint64_t cells = uint64_t(data->get_EX_x_length()) * data->get_EX_y_length();
  uint64_t start = uint64_t(layer) * cells;
  uint64_t count = data->get_EX_points_count();
  // A layer that begins at or past the end of the data appends nothing. The test also keeps count
  // - start below from wrapping around.
  if (!cells || start >= count) return;
  uint64_t written = std::min<uint64_t>(count - start, cells);
  append_number_list(key, data->get_EX_density_values() + start, written, "-1.0", cells - written,
                     k_bytes_per_scalar);
}

void EX_Dictionary_Constructor::EX_append_key_x1_y1_x2_y2(const char *key, double x1, double y1, double x2,
                                                           double y2) {
  const double values[4] = {x1, y1, x2, y2};
  append_number_list(key, values, 4, "", 0, k_bytes_per_scalar);
}

ZQ_DEFINE_CLASS(EX_Dictionary_Constructor, QuorvelCodeDictionaryConstructor, {}, {})

// ---- EX_HTML_Dictionary_Constructor ----

namespace {
const char k_page_start[] =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<title>Info</title>\n<meta charset=\"utf-8\">\n<style>\n\n"
    ".BodyNormal { FONT-FAMILY:Verdana, Arial, Helvetica; FONT-SIZE: 8pt; COLOR: black; text-decoration: none }\n"
    ".FooterText { FONT-FAMILY:Verdana, Arial, Helvetica; FONT-SIZE: 7pt; COLOR: black; text-decoration: none }\n"
    "table.info { width:100%; border-spacing:2px; margin-left:auto; margin-right:auto; border:0px }\n"
    "td.infoheader { text-align:center; margin-left:auto; margin-right:auto; vertical-align:center; padding:5px; "
    "background-color:#dddddd; white-space:nowrap; font-weight:bold; }\n"
    "td.infosection { margin-left:0px; margin-right:auto; vertical-align:top; padding:5px; "
    "background-color:#eeeeee; white-space: nowrap; }\n"
    "td.infodescription { margin-left:0px; margin-right:auto; vertical-align:top; padding:5px; "
    "background-color:#eeeeee; }\n"
    "</style>\n</head>\n\n"
    "<body class=\"BodyNormal\">\n\n";
const char k_introduction[] =
    "<p>\nThe table below is the complete key-value dictionary encoding of the current graph state: exactly "
    "what a client sends to the chart-code service to make the graph shown in this task. Together with the "
    "template it defines the entire graph state.";
const char k_introduction_template[] =
    " Click the Open Template button to view the template, modify it for your own application or Export To as "
    "Skin to import into this or an iOS application.";
const char k_introduction_end[] = "\n\n<p>\n";
const char k_table_start[] =
    "<table class=\"info\">\n\n<tr>\n<td class=\"infoheader\">Key</td><td class=\"infoheader\">Value</td>\n"
    "</tr>\n\n";
const char k_table_end[] = "\n\n</table>";
const char k_page_end[] =
    "<p>\n<p style=\"text-align:center;\">\n<span class=\"FooterText\">\n"
    "Generated by the Quorvel chart tasks.\n"
    "</span>\n</p>\n</body>\n</html>";

// Keys and values come from the data sets (and so from fetched or typed
// text): every one is written with the HTML special characters escaped.
void append_escaped(std::string &out, std::string_view text) {
  // Working character by character means that the inserted entities are not escaped again: a<b
  // becomes a&lt;b.
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
}

// Without a shared configuration the type counts as 0, and the page then leaves out the sentences
// about the template button.
uint32_t configuration_type() {
  EX_Configuration *configuration = EX_Configuration::EX_shared();
  return configuration ? configuration->get_EX_configuration_type() : 0;
}
}  // namespace

EX_HTML_Dictionary_Constructor *EX_HTML_Dictionary_Constructor::KOF_init() {
  // The base creation's version entry is counted as a row but written
  // nowhere: the page does not exist yet.
  EX_Dictionary_Constructor::KOF_init();
  KOF_String *page = (new KOF_String)->KOF_init_with_capacity(65536);
  // The setter takes its own reference, so the one from creation is released next and the member
  // stays the sole owner. The string is still without page text here; QC_reset must run before
  // rows are appended.
  set_EX_table_string(page);
  page->KOF_release();
  return this;
}

EX_HTML_Dictionary_Constructor::~EX_HTML_Dictionary_Constructor() {
  if (EX_table_string) EX_table_string->KOF_release();
}

void EX_HTML_Dictionary_Constructor::set_EX_table_string(KOF_String *text) {
  // Retaining before releasing keeps the string alive when the same one is set again.
  if (text) text->KOF_retain();
  if (EX_table_string) EX_table_string->KOF_release();
  EX_table_string = text;
}

void EX_HTML_Dictionary_Constructor::QC_reset() {
  // Null during KOF_init, when the inherited creation already calls this reset; only the inherited
  // part runs then.
  if (EX_table_string) {
    std::string page(k_page_start);
    page += k_introduction;
    if (configuration_type() != 0) page += k_introduction_template;
    page += k_introduction_end;
    page += k_table_start;
    // The same string object is emptied and refilled, so a pointer obtained earlier shows the new
    // page.
    EX_table_string->set_KOF_length(0);
    EX_table_string->KOF_append_characters_length(page.data(), uint32_t(page.size()));
  }
  // Must follow the page start: the inherited reset appends the version entry through the
  // overridden method, and that row belongs inside the table just opened.
  EX_Dictionary_Constructor::QC_reset();
}

void EX_HTML_Dictionary_Constructor::EX_finish_html() {
  if (EX_table_string) {
    // The size of the array includes its terminating NUL, hence the - 1.
    EX_table_string->KOF_append_characters_length(k_table_end, uint32_t(sizeof k_table_end - 1));
    EX_table_string->KOF_append_characters_length(k_page_end, uint32_t(sizeof k_page_end - 1));
  }
  // The count is cleared here, so read it before finishing the page.
  EX_number_of_rows = 0;
}

// Every append of this class ends here. The row is counted even when there is no page to write it
// to.
void EX_HTML_Dictionary_Constructor::append_row(const char *key, const char *value, size_t length) {
  ++EX_number_of_rows;
  if (!EX_table_string) return;
  std::string row = "<tr>\n<td class=\"infosection\">";
  append_escaped(row, key ? std::string_view(key) : std::string_view());
  row += "</td><td class=\"infodescription\">";
  append_escaped(row, std::string_view(value, length));
  row += "</td>\n</tr>\n\n";
  // Escaping can lengthen a value up to six times, so the finished row is measured before its size
  // is narrowed to 32 bits.
  if (row.size() > 0xFFFFFFF0u) return;
  EX_table_string->KOF_append_characters_length(row.data(), uint32_t(row.size()));
}

void EX_HTML_Dictionary_Constructor::QC_append_key_string_value(const char *key, KOF_String *value) {
  std::string_view text = KOF_view(value);
  append_row(key, text.data(), text.size());
}

void EX_HTML_Dictionary_Constructor::QC_append_key_data_value(const char *key, KOF_Bytes *data) {
  // Missing or empty data gives no row, whereas an empty string value still gets one.
  if (!data || !data->get_KOF_length()) return;
  append_row(key, reinterpret_cast<const char *>(data->elements), data->get_KOF_length());
}

void EX_HTML_Dictionary_Constructor::QC_append_key_char_c_array_value_length(const char *key, const char *bytes,
                                                                             uint32_t length) {
  if (!bytes) return;
  append_row(key, bytes, length);
}

void EX_HTML_Dictionary_Constructor::QC_append_key_unsigned_value(const char *key, uint32_t value) {
  char text[16];
  int n = std::snprintf(text, sizeof text, "%u", value);
  append_row(key, text, size_t(n));
}

void EX_HTML_Dictionary_Constructor::QC_append_key_double_value(const char *key, double value) {
  char text[64];
  // Uses the number lists' format, so a single value looks the same in the page as in a list.
  append_row(key, text, chart_number(text, sizeof text, value));
}

ZQ_DEFINE_CLASS(EX_HTML_Dictionary_Constructor, EX_Dictionary_Constructor, {}, {})
