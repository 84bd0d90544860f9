/*
 * Holds a document's print settings, reads and writes them through a keyed coder, and answers
 * geometry questions about them. Presets and system settings rewrite groups of fields, then go
 * through KOT_set_imageable_rect, which derives the printable rect from paper size and margins, so
 * those two must be in place first. Decoding ends with the same step. The free functions at the
 * end convert between page points and tile numbers and look a size up in the paper table. The key
 * list is built once and shared by all instances.
 */
#include "toolkit/documents/kot_print_info.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_keyed_coder.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_once.h"

#include <atomic>

#include <cmath>
#include <string>

namespace {

// Guards the building of print_info_keys, so setup may be called from several places and the list
// is still made once.
KOT_Once print_info_once("KOT_Print_Info");
// Null until print_info_setup has run. Code here reaches it through get_KOF_key_table, which runs
// the setup first.
KOF_String_List *print_info_keys = nullptr;

// The archive's keys, in archive order.
enum Print_Info_Key : uint32_t {
  // These values index k_print_info_key_records and the key list built from it, so a new key must
  // go at the same position in both. PRINT_KEY_COUNT stays last because it sizes the table.
  PRINT_KEY_VARIANT, PRINT_KEY_PAPER_SIZE, PRINT_KEY_LEFT_MARGIN, PRINT_KEY_RIGHT_MARGIN, PRINT_KEY_TOP_MARGIN,
  PRINT_KEY_BOTTOM_MARGIN, PRINT_KEY_ORIENTATION, PRINT_KEY_FIRST_PAGE, PRINT_KEY_LAST_PAGE,
  PRINT_KEY_PAGE_RANGE_MODE, PRINT_KEY_PAGE_SELECTION_MODE, PRINT_KEY_HORIZONTAL_PAGINATION,
  PRINT_KEY_VERTICAL_PAGINATION, PRINT_KEY_HORIZONTALLY_CENTERED, PRINT_KEY_VERTICALLY_CENTERED, PRINT_KEY_SCALE,
  PRINT_KEY_PAGES_ACROSS, PRINT_KEY_PAGES_DOWN, PRINT_KEY_REVERSES_PAGE_ORDER, PRINT_KEY_COPIES,
  PRINT_KEY_IMAGEABLE_RECT, PRINT_KEY_JOB_TITLE, PRINT_KEY_PAPER_NAME, PRINT_KEY_LOCALIZED_PAPER_NAME,
  PRINT_KEY_TILE_SIZE, PRINT_KEY_TILE_COLUMNS, PRINT_KEY_TILE_ROWS, PRINT_KEY_TILE_MAPPING_MODE, PRINT_KEY_COUNT
};

// The length leaves out the terminating zero: "scale" occupies 6 bytes and is recorded as 5. This
// holds for string literals only, since sizeof on a pointer would give the pointer's size.
#define PRINT_INFO_KEY(text) {text, sizeof(text) - 1}
// Same order as Print_Info_Key. Too many records fail to compile, but a forgotten one does not: it
// shifts the records after it and leaves the last one zeroed.
const KOF_C_String k_print_info_key_records[PRINT_KEY_COUNT] = {
    PRINT_INFO_KEY("print_variant"), PRINT_INFO_KEY("paper_size"), PRINT_INFO_KEY("left_margin"),
    PRINT_INFO_KEY("right_margin"), PRINT_INFO_KEY("top_margin"), PRINT_INFO_KEY("bottom_margin"),
    PRINT_INFO_KEY("orientation"), PRINT_INFO_KEY("first_page"), PRINT_INFO_KEY("last_page"),
    PRINT_INFO_KEY("page_range_mode"), PRINT_INFO_KEY("page_selection_mode"),
    PRINT_INFO_KEY("horizontal_pagination"), PRINT_INFO_KEY("vertical_pagination"),
    PRINT_INFO_KEY("horizontally_centered"), PRINT_INFO_KEY("vertically_centered"), PRINT_INFO_KEY("scale"),
    PRINT_INFO_KEY("pages_across"), PRINT_INFO_KEY("pages_down"), PRINT_INFO_KEY("reverses_page_order"),
    PRINT_INFO_KEY("copies"), PRINT_INFO_KEY("imageable_rect"), PRINT_INFO_KEY("job_title"),
    PRINT_INFO_KEY("paper_name"), PRINT_INFO_KEY("localized_paper_name"), PRINT_INFO_KEY("tile_size"),
    PRINT_INFO_KEY("tile_columns"), PRINT_INFO_KEY("tile_rows"), PRINT_INFO_KEY("tile_mapping_mode"),
};
#undef PRINT_INFO_KEY

void print_info_setup() {
  KOT_run_once(print_info_once,
               [] { print_info_keys = KOF_string_list_from_records(k_print_info_key_records, PRINT_KEY_COUNT); });
}

struct Paper_Row {
  const char *name;
  double width, height;
};
// The row number is the paper kind. Tabloid and Ledger are the same sheet turned, so which one a
// size matches depends on the orientation asked for. The last two rows have no size and only
// supply names; the searches stop before them, so a 0 by 0 size cannot match them.
const Paper_Row k_paper_table[] = {
    {"US Letter", 612, 792},  {"Tabloid", 792, 1224},        {"Ledger", 1224, 792},
    {"Legal", 612, 1008},     {"Executive", 540, 720},       {"A3", 842, 1190},
    {"A4", 595, 842},         {"A5", 420, 595},              {"B4", 729, 1032},
    {"B5", 516, 729},         {"Business Envelope", 684, 297}, {"Personal Envelope", 468, 261},
    {"Printable Area", 0, 0}, {"Custom", 0, 0},
};
// Checks the number of rows (14), not their order; moving a row would silently change what the
// KOT_Paper_Kind values mean.
static_assert(std::size(k_paper_table) == KOT_PAPER_CUSTOM + 1);

bool print_info_same(double a, double b) { return std::fabs(a - b) < 1e-6; }

// The system's print settings: the window layer has no printer, so they
// are its defaults, a US Letter sheet printed whole.
struct Print_System_Settings {
  KOT_Point paper_size = {612, 792};
  const char *paper_name = "US Letter";
  KOT_Rectangle imageable_rect = {{0, 0}, {612, 792}};
  float margins[4] = {0, 0, 0, 0};  // left, right, top, bottom
  float scale = 1.0f;
  int32_t copies = 1;
  uint32_t orientation = KOT_PRINT_ORIENTATION_PORTRAIT;
  int32_t first_page = -1, last_page = -1;
  int32_t pages_across = 1, pages_down = 1;
  // Selects the page range mode when the settings are copied: nonzero gives KOT_PAGE_RANGE_ALL,
  // zero KOT_PAGE_RANGE_FIRST_TO_LAST.
  uint8_t all_pages = 1;
  uint32_t horizontal_pagination = KOT_PAGINATION_AUTOMATIC, vertical_pagination = KOT_PAGINATION_AUTOMATIC;
  uint8_t horizontally_centered = 1, vertically_centered = 1, reverses = 0;
};
const Print_System_Settings k_print_system_settings;

// Gives the plain and the localized name the same text. Both string objects are changed in place,
// so KOF_init must have created them.
void print_info_set_names(KOT_Print_Info *info, const char *name) {
  info->paper_name->KOF_set_from_text_encoding_type(name, 4);
  info->localized_paper_name->KOF_set_from_utf8(name);
}

// Paper kind, names and orientation from the paper size (presets 1, 2 and
// the resets).
void print_info_match_paper(KOT_Print_Info *info) {
  // The search works on a copy of the orientation, which is also its input: a portrait setting
  // keeps the table from being searched for turned sheets.
  uint32_t orientation = info->orientation;
  const uint32_t kind = KOT_match_paper_size(&orientation, info, info->paper_size.x, info->paper_size.y);
  // Only kinds 0 to 11 update the orientation. A printable area match may have set the copy to
  // landscape, and that value is dropped here; a custom size leaves the setting as it was.
  if (kind < KOT_PAPER_PRINTABLE_AREA) info->orientation = orientation;
  print_info_set_names(info, KOT_paper_name_of_kind(kind).char_c_array);
}

// Resets what the reset presets have in common. Variant, paper size, pagination, names, rectangles
// and tile grid are left to the caller. It sets portrait, so it has to run before
// print_info_match_paper, which reads the orientation.
void print_info_reset_common(KOT_Print_Info *info) {
  info->left_margin = info->right_margin = info->top_margin = info->bottom_margin = 0;
  info->orientation = KOT_PRINT_ORIENTATION_PORTRAIT;
  info->first_page = 0;
  info->last_page = -1;
  info->page_range_mode = KOT_PAGE_RANGE_ALL;
  info->page_selection_mode = KOT_PAGE_SELECTION_CURRENT;
  info->is_horizontally_centered = info->is_vertically_centered = 1;
  info->scale = 1.0f;
  info->reverses_page_order = 0;
  info->pages_across = info->pages_down = 1;
  info->copies = 1;
}

// Column and row of a point (false outside the grid, for a negative or
// missing (NaN) coordinate, or an empty tile).
bool print_info_cell(const KOT_Print_Info *info, double x, double y, uint32_t *column, uint32_t *row) {
  // The tests are written as negated comparisons because a comparison with NaN is false; writing x
  // < 0 instead would let NaN through. The tile size tests also keep the divisions below from
  // dividing by zero.
  if (!(x >= 0) || !(y >= 0) || !(info->tile_size.x > 0) || !(info->tile_size.y > 0)) return false;
  // A point on a shared edge belongs to the higher cell: with tiles 612 wide, x = 611.9 is column
  // 0 and x = 612 is column 1, which is outside a one-column grid. The cells stay doubles until
  // checked against the counts, since converting an out-of-range double to uint32_t is undefined.
  const double c = std::floor(x / info->tile_size.x), r = std::floor(y / info->tile_size.y);
  // Not below the counts, NaN included (an infinite point over an infinite tile).
  if (!(c < info->tile_columns) || !(r < info->tile_rows)) return false;
  *column = static_cast<uint32_t>(c);
  *row = static_cast<uint32_t>(r);
  return true;
}

}  // namespace

ZQ_DEFINE_CLASS(KOT_Print_Info, ZQ_Root, {}, {})

namespace {
// The class to use for print info objects in place of this one; null means none is registered.
std::atomic<ZQ_Class *> print_info_class{nullptr};
}  // namespace

ZQ_Class *KOT_Print_Info::KOT_print_info_class() {
  // The pointer is loaded once and that value is both tested and returned, so a concurrent change
  // cannot turn the answer into null.
  if (ZQ_Class *cls = print_info_class.load()) return cls;
  return KOF_class_record();
}
// Answers the raw registration, null when there is none, whereas KOT_print_info_class falls back
// to this class.
ZQ_Class *KOT_Print_Info::get_KOT_implementation_class() { return print_info_class.load(); }
void KOT_Print_Info::set_KOT_implementation_class(ZQ_Class *cls) { print_info_class.store(cls); }

// Builds the key list ahead of use for mode 1 and does nothing for other modes. The call is
// optional, because KOF_init and get_KOF_key_table run the same setup.
extern "C" void KOT_print_info_class_setup(int32_t mode) {
  if (mode == 1) print_info_setup();
}

// Creates the four strings; the other fields keep their initial values from the class declaration.
// Until this has run the strings are null, and the presets, the system settings and decoding all
// write into them.
KOT_Print_Info *KOT_Print_Info::KOF_init() {
  ZQ_Root::KOF_init();
  print_info_setup();
  job_title = (new KOF_String)->KOF_init();
  paper_name = (new KOF_String)->KOF_init();
  localized_paper_name = (new KOF_Widestring)->KOF_init();
  printer_name = (new KOF_Widestring)->KOF_init();
  return this;
}

// Gives up the references to the strings made in KOF_init and to system_print_info. The localized
// name may by now be a string that decoding put in its place.
KOT_Print_Info::~KOT_Print_Info() {
  ZQ_RELEASE(job_title);
  ZQ_RELEASE(paper_name);
  ZQ_RELEASE(localized_paper_name);
  ZQ_RELEASE(printer_name);
  ZQ_RELEASE(system_print_info);
}

KOF_String_List *KOT_Print_Info::get_KOF_key_table() {
  print_info_setup();
  return print_info_keys;
}

// Writes the fields in key order. The printable rect and its flag are not written, as decoding
// derives them again; the printer name, border type and system settings state are not archived
// either.
void KOT_Print_Info::KOF_encode_with_coder(KOF_Keyed_Coder *keyed) {
  auto *coder = dynamic_cast<KOT_Dictionary_Coder *>(keyed);
  // A null coder or one of another kind ends up here, and nothing is written.
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(nullptr);
  KOF_String **keys = get_KOF_key_table()->elements;
  coder->KOF_encode_unsigned_for_key_default(variant, keys[PRINT_KEY_VARIANT], 1);
  coder->KOT_encode_point_for_key(&paper_size, keys[PRINT_KEY_PAPER_SIZE]);
  coder->KOF_encode_float_for_key_default(left_margin, keys[PRINT_KEY_LEFT_MARGIN], 0);
  coder->KOF_encode_float_for_key_default(right_margin, keys[PRINT_KEY_RIGHT_MARGIN], 0);
  coder->KOF_encode_float_for_key_default(top_margin, keys[PRINT_KEY_TOP_MARGIN], 0);
  coder->KOF_encode_float_for_key_default(bottom_margin, keys[PRINT_KEY_BOTTOM_MARGIN], 0);
  coder->KOF_encode_unsigned_for_key_default(orientation, keys[PRINT_KEY_ORIENTATION], 0);
  coder->KOF_encode_unsigned_for_key_default(static_cast<uint32_t>(first_page), keys[PRINT_KEY_FIRST_PAGE], 0);
  // Signed fields travel as unsigned values. A last page of -1 goes out as 0xFFFFFFFF, which is
  // also the default given here, and the cast in decoding turns it back into -1.
  coder->KOF_encode_unsigned_for_key_default(static_cast<uint32_t>(last_page), keys[PRINT_KEY_LAST_PAGE],
                                             0xFFFFFFFFu);
  coder->KOF_encode_unsigned_for_key_default(page_range_mode, keys[PRINT_KEY_PAGE_RANGE_MODE], 3);
  coder->KOF_encode_unsigned_for_key_default(page_selection_mode, keys[PRINT_KEY_PAGE_SELECTION_MODE], 1);
  coder->KOF_encode_unsigned_for_key_default(horizontal_pagination, keys[PRINT_KEY_HORIZONTAL_PAGINATION], 0);
  coder->KOF_encode_unsigned_for_key_default(vertical_pagination, keys[PRINT_KEY_VERTICAL_PAGINATION], 0);
  coder->KOF_encode_bool_for_key_default(is_horizontally_centered, keys[PRINT_KEY_HORIZONTALLY_CENTERED], 1);
  coder->KOF_encode_bool_for_key_default(is_vertically_centered, keys[PRINT_KEY_VERTICALLY_CENTERED], 1);
  coder->KOF_encode_float_for_key_default(scale, keys[PRINT_KEY_SCALE], 1.0f);
  coder->KOF_encode_unsigned_for_key_default(static_cast<uint32_t>(pages_across), keys[PRINT_KEY_PAGES_ACROSS], 1);
  coder->KOF_encode_unsigned_for_key_default(static_cast<uint32_t>(pages_down), keys[PRINT_KEY_PAGES_DOWN], 1);
  coder->KOF_encode_bool_for_key_default(reverses_page_order, keys[PRINT_KEY_REVERSES_PAGE_ORDER], 0);
  coder->KOF_encode_unsigned_for_key_default(static_cast<uint32_t>(copies), keys[PRINT_KEY_COPIES], 1);
  coder->KOT_encode_rect_for_key(&imageable_rect, keys[PRINT_KEY_IMAGEABLE_RECT]);
  coder->KOF_encode_string_for_key(job_title, keys[PRINT_KEY_JOB_TITLE]);
  coder->KOF_encode_string_for_key(paper_name, keys[PRINT_KEY_PAPER_NAME]);
  // Written as an object, unlike the two strings before it, and read back as one with a check on
  // its class.
  coder->KOF_encode_object_for_key(localized_paper_name, keys[PRINT_KEY_LOCALIZED_PAPER_NAME]);
  coder->KOT_encode_point_for_key(&tile_size, keys[PRINT_KEY_TILE_SIZE]);
  coder->KOF_encode_unsigned_for_key_default(tile_columns, keys[PRINT_KEY_TILE_COLUMNS], 1);
  coder->KOF_encode_unsigned_for_key_default(tile_rows, keys[PRINT_KEY_TILE_ROWS], 1);
  coder->KOF_encode_unsigned_for_key_default(tile_mapping_mode, keys[PRINT_KEY_TILE_MAPPING_MODE], 0);
}

// Reads the fields in the order KOF_encode_with_coder writes them. With a null coder or one of
// another kind the object stays unchanged.
void KOT_Print_Info::KOF_decode_values_from_coder(KOF_Keyed_Coder *keyed) {
  auto *coder = dynamic_cast<KOT_Dictionary_Coder *>(keyed);
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(this);
  KOF_String **keys = get_KOF_key_table()->elements;
  uint32_t status = 0;
  // These three helpers hand the field's current value to the coder along with the key, and the
  // caller stores the answer back into the field. They share one status variable.
  auto u = [&](uint32_t value, Print_Info_Key key) { return coder->KOF_decode_unsigned_for_key_status(value, keys[key], &status); };
  auto f = [&](float value, Print_Info_Key key) { return coder->KOF_decode_float_for_key_status(value, keys[key], &status); };
  auto b = [&](uint8_t value, Print_Info_Key key) { return coder->KOF_decode_bool_for_key_status(value, keys[key], &status); };
  variant = u(variant, PRINT_KEY_VARIANT);
  coder->KOT_decode_point_for_key_status(&paper_size, keys[PRINT_KEY_PAPER_SIZE], &status);
  left_margin = f(left_margin, PRINT_KEY_LEFT_MARGIN);
  right_margin = f(right_margin, PRINT_KEY_RIGHT_MARGIN);
  top_margin = f(top_margin, PRINT_KEY_TOP_MARGIN);
  bottom_margin = f(bottom_margin, PRINT_KEY_BOTTOM_MARGIN);
  orientation = u(orientation, PRINT_KEY_ORIENTATION);
  first_page = static_cast<int32_t>(u(static_cast<uint32_t>(first_page), PRINT_KEY_FIRST_PAGE));
  last_page = static_cast<int32_t>(u(static_cast<uint32_t>(last_page), PRINT_KEY_LAST_PAGE));
  page_range_mode = u(page_range_mode, PRINT_KEY_PAGE_RANGE_MODE);
  page_selection_mode = u(page_selection_mode, PRINT_KEY_PAGE_SELECTION_MODE);
  horizontal_pagination = u(horizontal_pagination, PRINT_KEY_HORIZONTAL_PAGINATION);
  vertical_pagination = u(vertical_pagination, PRINT_KEY_VERTICAL_PAGINATION);
  is_horizontally_centered = b(is_horizontally_centered, PRINT_KEY_HORIZONTALLY_CENTERED);
  is_vertically_centered = b(is_vertically_centered, PRINT_KEY_VERTICALLY_CENTERED);
  scale = f(scale, PRINT_KEY_SCALE);
  pages_across = static_cast<int32_t>(u(static_cast<uint32_t>(pages_across), PRINT_KEY_PAGES_ACROSS));
  pages_down = static_cast<int32_t>(u(static_cast<uint32_t>(pages_down), PRINT_KEY_PAGES_DOWN));
  reverses_page_order = b(reverses_page_order, PRINT_KEY_REVERSES_PAGE_ORDER);
  copies = static_cast<int32_t>(u(static_cast<uint32_t>(copies), PRINT_KEY_COPIES));
  // Read into a local first: the rectangle is applied at the end, once paper size and margins have
  // their decoded values.
  KOT_Rectangle rect = imageable_rect;
  coder->KOT_decode_rect_for_key_status(&rect, keys[PRINT_KEY_IMAGEABLE_RECT], &status);
  // The job title and paper name are read into the existing string objects, so pointers to them
  // stay valid, while the localized name below is replaced by another object.
  coder->KOF_decode_string_for_key_status(job_title, keys[PRINT_KEY_JOB_TITLE], &status);
  coder->KOF_decode_string_for_key_status(paper_name, keys[PRINT_KEY_PAPER_NAME], &status);
  // Only a wide string is taken for the localized name.
  if (ZQ_Root *read = coder->KOT_decode_object_of_class_for_key_status(
          nullptr, KOF_Widestring::KOF_class_record(), keys[PRINT_KEY_LOCALIZED_PAPER_NAME], &status)) {
    // Reached only when a string was read; otherwise the old name stays. The new reference is
    // stored without a retain, and the destructor releases it.
    localized_paper_name->KOF_release();
    localized_paper_name = static_cast<KOF_Widestring *>(read);
  }
  coder->KOT_decode_point_for_key_status(&tile_size, keys[PRINT_KEY_TILE_SIZE], &status);
  tile_columns = u(tile_columns, PRINT_KEY_TILE_COLUMNS);
  tile_rows = u(tile_rows, PRINT_KEY_TILE_ROWS);
  tile_mapping_mode = u(tile_mapping_mode, PRINT_KEY_TILE_MAPPING_MODE);
  // Derives the printable rect from the decoded paper size, margins and rectangle; called any
  // earlier, it would use the values from before decoding.
  KOT_set_imageable_rect(rect);
}

// The setters for margins and paper size only store their value, so the printable rect goes stale
// until this is called again.
void KOT_Print_Info::KOT_set_imageable_rect(KOT_Rectangle r) {
  imageable_rect = r;
  // A rectangle covering the whole sheet with no margins makes the printable rect exactly the
  // sheet. The comparison is exact, so a tiny deviation takes the general path below.
  if (r.minimum.x == 0 && r.minimum.y == 0 && r.maximum.x == paper_size.x && r.maximum.y == paper_size.y &&
      left_margin == 0 && right_margin == 0 && top_margin == 0 && bottom_margin == 0) {
    printable_rect = {{0, 0}, paper_size};
    printable_rect_differs = 0;
    return;
  }
  const double w = paper_size.x, h = paper_size.y;
  // On each side the larger of the margin and the unprintable strip wins. On a 612 wide sheet with
  // a left margin of 36 and an imageable rect from 18 to 594, the left edge becomes 36; with no
  // right margin the right edge is 612 - max(0, 18) = 594. The y axis points up, so the bottom
  // margin raises the minimum and the top margin lowers the maximum.
  printable_rect.minimum.x = std::max<double>(left_margin, r.minimum.x);
  printable_rect.minimum.y = std::max<double>(bottom_margin, r.minimum.y);
  // The type is spelled out because the margin is a float and the strip a double, from which
  // std::max could not deduce one type.
  printable_rect.maximum.x = w - std::max<double>(right_margin, w - r.maximum.x);
  printable_rect.maximum.y = h - std::max<double>(top_margin, h - r.maximum.y);
  // Tells that the general path was taken, not that the rectangles were compared. An imageable
  // rect larger than a sheet without margins still yields the whole sheet here, with the flag set.
  printable_rect_differs = 1;
}

// Each known code sets its fields and then shares the two calls after the switch. These are
// virtual, so a subclass can extend them.
void KOT_Print_Info::KOT_apply_preset(uint32_t code) {
  const KOT_Rectangle whole_tile = {{0, 0}, tile_size};
  switch (code) {
    case KOT_PRINT_PRESET_PAGE_PER_SHEET:
    case KOT_PRINT_PRESET_TILES:
      variant = code == KOT_PRINT_PRESET_TILES ? KOT_PRINT_VARIANT_TILES : KOT_PRINT_VARIANT_PAGE_PER_SHEET;
      paper_size = tile_size;
      imageable_rect = whole_tile;
      // One page per sheet forces a single tile; the tile preset keeps the grid already set.
      if (code == KOT_PRINT_PRESET_PAGE_PER_SHEET) tile_columns = tile_rows = 1;
      print_info_match_paper(this);
      break;
    case KOT_PRINT_PRESET_SYSTEM:
      // Changes no other setting here, but the calls after the switch still bring the printable
      // rect up to date.
      variant = KOT_PRINT_VARIANT_SYSTEM_PAGINATION;
      break;
    case KOT_PRINT_PRESET_RESET_PAGE_PER_SHEET:
    case KOT_PRINT_PRESET_RESET_TILES:
      variant = code == KOT_PRINT_PRESET_RESET_TILES ? KOT_PRINT_VARIANT_TILES : KOT_PRINT_VARIANT_PAGE_PER_SHEET;
      paper_size = tile_size;
      // Must precede the paper match, which starts from the portrait orientation set here.
      print_info_reset_common(this);
      horizontal_pagination = vertical_pagination = KOT_PAGINATION_CLIP;
      print_info_match_paper(this);
      // The margins are now zero and the paper equals the tile, so the call after the switch takes
      // the whole-sheet branch and arrives at these same values.
      imageable_rect = printable_rect = whole_tile;
      printable_rect_differs = 0;
      break;
    case KOT_PRINT_PRESET_RESET_SYSTEM:
      variant = KOT_PRINT_VARIANT_SYSTEM_PAGINATION;
      paper_size = {612, 792};
      print_info_reset_common(this);
      horizontal_pagination = vertical_pagination = KOT_PAGINATION_AUTOMATIC;
      // The size is fixed, so the names come straight from the table without a search, and the
      // portrait orientation from the reset stands.
      print_info_set_names(this, k_paper_table[KOT_PAPER_US_LETTER].name);
      imageable_rect = printable_rect = {{0, 0}, paper_size};
      printable_rect_differs = 0;
      tile_size = paper_size;
      break;
    case KOT_PRINT_PRESET_FROM_SYSTEM: {
      variant = KOT_PRINT_VARIANT_SYSTEM_PAGINATION;
      const Print_System_Settings &s = k_print_system_settings;
      paper_size = s.paper_size;
      print_info_set_names(this, s.paper_name);
      imageable_rect = s.imageable_rect;
      // The array order is left, right, top, bottom. The margins must be stored before the switch
      // ends, because the printable rect is computed from them right after it.
      left_margin = s.margins[0];
      right_margin = s.margins[1];
      top_margin = s.margins[2];
      bottom_margin = s.margins[3];
      scale = s.scale;
      copies = s.copies;
      orientation = s.orientation;
      first_page = s.first_page;
      last_page = s.last_page;
      pages_across = s.pages_across;
      pages_down = s.pages_down;
      page_range_mode = s.all_pages ? KOT_PAGE_RANGE_ALL : KOT_PAGE_RANGE_FIRST_TO_LAST;
      horizontal_pagination = s.horizontal_pagination;
      vertical_pagination = s.vertical_pagination;
      is_horizontally_centered = s.horizontally_centered;
      is_vertically_centered = s.vertically_centered;
      reverses_page_order = s.reverses;
      tile_size = paper_size;
      break;
    }
    default:
      // An unknown code returns before the shared calls, so the object is left untouched.
      return;
  }
  KOT_set_imageable_rect(imageable_rect);
  KOT_make_system_print_info();
}

void KOT_Print_Info::KOT_load_system_print_info() {
  if (variant != KOT_PRINT_VARIANT_SYSTEM_PAGINATION) return;
  // The preset applied below ends in the same call; this one sets the flag before any field is
  // overwritten.
  if (!has_system_print_info) KOT_make_system_print_info();
  printer_name->KOF_set_from_utf8("");
  // The preset assigns the variant itself, so the value from before is put back afterwards.
  const uint32_t keep_variant = variant;
  KOT_apply_preset(KOT_PRINT_PRESET_FROM_SYSTEM);
  variant = keep_variant;
}

// Works for any variant and takes over less than KOT_load_system_print_info: margins, scale,
// copies, page range, pagination and tile size stay as they are.
void KOT_Print_Info::KOT_take_system_print_info() {
  const Print_System_Settings &s = k_print_system_settings;
  printer_name->KOF_set_from_utf8("");
  imageable_rect = s.imageable_rect;
  print_info_set_names(this, s.paper_name);
  paper_size = s.paper_size;
  orientation = s.orientation;
  // Comes after the new paper size and uses the margins that were kept: with a left margin of 36
  // the printable rect starts at x = 36.
  KOT_set_imageable_rect(imageable_rect);
}

// Runs at the end of each known preset and may be repeated freely, since it only sets a flag.
void KOT_Print_Info::KOT_make_system_print_info() {
  // The print runner reads the fields themselves; there is no separate
  // settings object to fill in.
  has_system_print_info = 1;
}

// ---------------------------------------------------------------------------
// Tile and paper functions.

extern "C" uint32_t KOT_tile_index_at_point(KOT_Print_Info *info, double x, double y) {
  uint32_t c = 0, r = 0;
  if (!info || !print_info_cell(info, x, y, &c, &r)) return 0xFFFFFFFFu;
  // Cells count rows from the bottom, tile numbers from the top left. In a grid of 3 columns and 2
  // rows, the middle tile of the bottom row (column 1, row 0) is 1 + 3 * (2 - 1 - 0) = 4.
  uint32_t index = c + info->tile_columns * (info->tile_rows - 1 - r);
  // Reversing mirrors the numbering: tile 4 of 6 becomes 6 - 1 - 4 = 1.
  if (info->reverses_page_order) index = info->tile_columns * info->tile_rows - 1 - index;
  return index;
}

// With tiles of 612 by 792 and at least two columns, the point (700, 100) lies in column 1, row 0
// and becomes (88, 100). A null info or a point outside the grid also gives the point back
// unchanged.
extern "C" KOT_Point KOT_point_in_tile(KOT_Print_Info *info, double x, double y) {
  uint32_t c = 0, r = 0;
  if (!info || info->tile_mapping_mode != KOT_TILE_MAPPING_INTO_TILE || !print_info_cell(info, x, y, &c, &r))
    return {x, y};
  return {x - c * info->tile_size.x, y - r * info->tile_size.y};
}

extern "C" uint32_t KOT_move_point_into_tile(KOT_Point *point, uint32_t tile_index, KOT_Print_Info *info) {
  // Zero columns are refused because the column count is a divisor below. This and the other early
  // returns leave the point as it was.
  if (!point || !info || info->tile_columns == 0) return 0xFFFFFFFFu;
  uint64_t i = tile_index;
  // Computed in 64 bits, as the product of two 32-bit counts may not fit in 32.
  const uint64_t count = static_cast<uint64_t>(info->tile_columns) * info->tile_rows;
  if (info->reverses_page_order) {
    // Has to come before the subtraction, which would wrap around for an index past the last tile.
    if (i >= count) return 0xFFFFFFFFu;
    i = count - 1 - i;
  }
  if (i / info->tile_columns >= info->tile_rows) return 0xFFFFFFFFu;
  // Adds the tile's lower left corner, undoing the numbering of KOT_tile_index_at_point: tile 4 in
  // 3 columns and 2 rows is column 4 % 3 = 1 and row 2 - 4 / 3 - 1 = 0, so with 612 wide tiles x
  // grows by 612 and y by 0.
  point->x += static_cast<double>(i % info->tile_columns) * info->tile_size.x;
  point->y += static_cast<double>(info->tile_rows - i / info->tile_columns - 1) * info->tile_size.y;
  // The answer is looked up from the moved point, so it can differ from tile_index. In that grid,
  // the point (700, 0) sent to tile 3 stays at x = 700, which is in tile 4. If it lands outside
  // the grid the answer is 0xFFFFFFFF, though the point has already been moved.
  return KOT_tile_index_at_point(info, point->x, point->y);
}

// Tries the table upright, then turned, then the printable area of info, and settles for a custom
// size. Both pointers may be null: without an orientation either way is accepted, and without info
// the printable area is skipped.
extern "C" uint32_t KOT_match_paper_size(uint32_t *orientation, KOT_Print_Info *info, double width, double height) {
  uint32_t o = orientation ? *orientation : KOT_PRINT_ORIENTATION_ANY;
  auto set = [&](uint32_t value) {
    if (orientation) *orientation = value;
  };
  // Upright matches come first, so with either orientation allowed 1224 by 792 is an upright
  // Ledger; asked for landscape only, it is a turned Tabloid.
  if (o == KOT_PRINT_ORIENTATION_ANY || o == KOT_PRINT_ORIENTATION_PORTRAIT)
    for (uint32_t kind = 0; kind < KOT_PAPER_TABLE_COUNT; ++kind)
      if (print_info_same(k_paper_table[kind].width, width) && print_info_same(k_paper_table[kind].height, height)) {
        set(KOT_PRINT_ORIENTATION_PORTRAIT);
        return kind;
      }
  // Width and height are swapped: 792 by 612 finds US Letter and reports landscape.
  if (o == KOT_PRINT_ORIENTATION_ANY || o == KOT_PRINT_ORIENTATION_LANDSCAPE)
    for (uint32_t kind = 0; kind < KOT_PAPER_TABLE_COUNT; ++kind)
      if (print_info_same(k_paper_table[kind].width, height) && print_info_same(k_paper_table[kind].height, width)) {
        set(KOT_PRINT_ORIENTATION_LANDSCAPE);
        return kind;
      }
  // Reads the printable rect as it stands at the time. During a preset that is still the previous
  // one, since the new one is derived only after the switch.
  if (info && (o == KOT_PRINT_ORIENTATION_ANY || o == KOT_PRINT_ORIENTATION_PORTRAIT)) {
    const double pw = info->printable_rect.maximum.x - info->printable_rect.minimum.x;
    const double ph = info->printable_rect.maximum.y - info->printable_rect.minimum.y;
    // An upright match leaves the caller's orientation alone, so a search begun with either way
    // allowed still reads 0 afterwards.
    if (print_info_same(pw, width) && print_info_same(ph, height)) return KOT_PAPER_PRINTABLE_AREA;
    // Unlike the table search, this accepts a turned sheet even when portrait was asked for, and
    // then reports landscape.
    if (print_info_same(pw, height) && print_info_same(ph, width)) {
      set(KOT_PRINT_ORIENTATION_LANDSCAPE);
      return KOT_PAPER_PRINTABLE_AREA;
    }
  }
  // The orientation has not been written on this path.
  return KOT_PAPER_CUSTOM;
}

extern "C" KOF_C_String KOT_paper_name_of_kind(uint32_t kind) {
  // Kinds past the end of the table are named "Custom" instead of reading beyond it.
  if (kind > KOT_PAPER_CUSTOM) kind = KOT_PAPER_CUSTOM;
  const char *name = k_paper_table[kind].name;
  // The text is a string literal, so it stays valid and the caller does not free it. The length
  // excludes the terminating zero: 9 for "US Letter".
  return {name, static_cast<uint32_t>(std::char_traits<char>::length(name))};
}

extern "C" uint32_t KOT_find_paper_kind(uint32_t *orientation, KOT_Print_Info *info, double width, double height) {
  return KOT_match_paper_size(orientation, info, width, height);
}
