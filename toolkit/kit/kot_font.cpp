/*
 * Turns font names into shared font objects, measures and shortens text with them, and lists
 * families and their members. A request goes from the cover to the family set of its facility,
 * which settles the name, then to the platform for a font, and last to the cover's array, where
 * one KOT_Font stands for each platform font; decoding an archive takes the same path. Facilities
 * of kind 1 and 3 list the platform's fonts, kind 2 the fixed tables of 16 families and 12 styles.
 * Member lists must be loaded for a family before members can be looked up or walked by the font
 * manager.
 */
#include "toolkit/kit/kot_font.h"

#include <atomic>

#include "platform/ui/fonts/zqp_font_panel.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_index_record.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/kof_keyed_coder.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/log/zqp_system_log.h"
#include "platform/text/zqp_fonts.h"
#include "toolkit/coding/kot_once.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace {

// One guard for each class set-up, so that the set-ups can be called from every init at no cost.
// Only the first has work to do, the key table.
KOT_Once font_once("KOT_Font");
KOT_Once family_set_once("KOT_Font_Family_Set");
KOT_Once cover_once("KOT_Font_Cover");
KOT_Once manager_once("KOTN_Font_Manager");

// The 9 is the length of each key. The order matters: the coding methods read the name with
// element 0 and the size with element 1.
const KOF_C_String k_font_keys[2] = {{"font_name", 9}, {"font_size", 9}};
// Null until KOT_init_font(1) has run, so each method that reads it makes that call first.
KOF_String_List *font_key_table;
// Not retained; a cover that is destroyed clears it if it was the default.
KOT_Font_Cover *default_cover;

const char *const k_default_font_name = "HelveticaNeue";
// For kind 2 a position in this table is also the member's traits value, so the order is part of
// the data: "Bold" is 3, "BoldItalic" is 4. Position 0 stands for the plain family name without a
// suffix.
const char *const k_styles[12] = {"Normal", "Italic", "Oblique", "Bold", "BoldItalic", "BoldOblique",
                                  "Bolder", "BolderItalic", "BolderOblique", "Lighter", "LighterItalic",
                                  "LighterOblique"};
// Parallel to k_styles, entry by entry; change both together.
const char *const k_style_displays[12] = {"Normal", "Italic", "Oblique", "Bold", "Bold Italic", "Bold Oblique",
                                          "Bolder", "Bolder Italic", "Bolder Oblique", "Lighter",
                                          "Lighter Italic", "Lighter Oblique"};
// The remote families; "Helvetica" (position 7) reads "FreeSans" for
// system types other than 1 to 4.
const char *const k_remote_families[16] = {"Arial", "Arial Black", "Comic Sans MS", "Courier", "Courier New",
                                           "Geneva", "Georgia", "Helvetica", "Impact", "Lucida Grande",
                                           "Monaco", "Tahoma", "Times", "Times New Roman", "Trebuchet MS",
                                           "Veranda"};

// A null string reads as empty, so callers compare and measure without a check.
std::string utf8_of(const KOF_Widestring *s) { return s ? s->KOF_utf8_value() : std::string(); }

// The caller owns the returned reference.
KOF_Widestring *new_widestring(const std::string &utf8) { return (new KOF_Widestring)->KOF_init_from_utf8(utf8); }

void append_name(KOF_Widestring_List *list, const std::string &utf8) {
  KOF_Widestring *s = new_widestring(utf8);
  list->KOF_widestring_list_append_element(s);
  // Drops the reference that new_widestring handed over; without this each appended name would
  // leak.
  s->KOF_release();
}

// Lower case for characters below 255 only.
std::string lower_latin(const std::string &s) {
  std::string out = s;
  // Only the bytes A to Z change. In UTF-8 the bytes of other letters lie above 0x7F and pass
  // through, so an accented capital keeps its case and compares as different from its small form.
  for (char &c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Reports to the shared console. The callers here go on to their own fallback afterwards.
void fix(ZQ_Selector selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(selector, object,
                                                                                     KOF_note(note));
}

// No facility gives kind 0, which matches none of the kinds 1 to 3 tested in this code.
uint32_t facility_kind(KOF_Index_Record *f) { return f ? f->get_KOF_kind() : 0; }
// No facility gives a value outside the tested system types, so the fallback names apply.
uint32_t facility_system_type(KOF_Index_Record *f) { return f ? f->get_KOF_resource_kind() : 0xFFFFFFFFu; }

// The family set a facility answers (through its selector table).
KOT_Font_Family_Set *family_set_of(KOF_Index_Record *facility) {
  if (!facility) return nullptr;
  const ZQ_Method_Entry *e = facility->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("get_KOT_font_family_set"));
  ZQ_Root *set = nullptr;
  // The method writes its answer through the pointer. Without an entry `set` stays null, and the
  // cast below then gives null, as it does for an object of another class.
  if (e) e->invoke(facility, nullptr, &set);
  return dynamic_cast<KOT_Font_Family_Set *>(set);
}

// An object an object answers by name; nil when it answers nothing such.
ZQ_Root *object_answered(ZQ_Root *object, ZQ_Selector selector) {
  // Null in gives null out, so look-ups can be chained and checked once at the end.
  if (!object) return nullptr;
  const ZQ_Method_Entry *e = object->get_KOF_class()->KOF_instance_method_for_selector(selector);
  // The answer is stored in an object pointer, so only a method whose type string is exactly "@"
  // may be invoked; another result type would not fit there.
  if (!e || std::strcmp(e->types, "@") != 0) return nullptr;
  ZQ_Root *result = nullptr;
  e->invoke(object, nullptr, &result);
  return result;
}

// The font cover of the facility whose document the coder reads; the
// default cover where the coder names no document or the document no
// facility with a cover.
KOT_Font_Cover *cover_of_coder(KOF_Keyed_Coder *coder) {
  // Goes from coder to document to facility to cover; a missing link makes all later ones null and
  // ends at the default cover.
  ZQ_Root *document = object_answered(coder, ZQ_SEL("get_KOT_document"));
  ZQ_Root *facility = object_answered(document, ZQ_SEL("get_KOT_user_facility"));
  if (auto *cover = dynamic_cast<KOT_Font_Cover *>(object_answered(facility, ZQ_SEL("get_KOT_font_cover"))))
    return cover;
  // Can be null when no default was set, so the caller has to check.
  return KOT_Font_Cover::get_KOT_default_cover();
}

}  // namespace

extern "C" {
// Must equal the size of k_remote_families, as must the loops to 16 below.
uint32_t KOT_remote_family_count(void) { return 16; }
const char *KOT_remote_family_at(uint32_t system_type, uint32_t index) {
  if (index >= 16) return nullptr;
  // Tested before the table is read: position 7 gives "Helvetica" for system type 2 but "FreeSans"
  // for type 5 or for no facility.
  if (index == 7 && !(system_type >= 1 && system_type <= 4)) return "FreeSans";
  return k_remote_families[index];
}
void KOT_init_font(int32_t command) {
  // Commands other than 1 do nothing.
  if (command == 1) KOT_run_once(font_once, [] { font_key_table = KOF_string_list_from_records(k_font_keys, 2); });
}
void KOT_init_font_family_set(int32_t command) {
  if (command == 1) KOT_run_once(family_set_once, [] {});
}
void KOT_init_font_cover(int32_t command) {
  if (command == 1) KOT_run_once(cover_once, [] {});
}
void KOTN_init_font_manager(int32_t command) {
  if (command == 1) KOT_run_once(manager_once, [] {});
}
}

// ---------------------------------------------------------------------------
// KOT_Font

ZQ_DEFINE_CLASS(KOT_Font, ZQ_Root, {}, {})

KOF_String_List *KOT_Font::get_KOF_key_table() {
  // The table is built on demand, so it would be null here if no font had been made yet.
  KOT_init_font(1);
  return font_key_table;
}

// Copies the name and takes the family, display name and metrics from the platform font. The cover
// and the platform font are stored as plain pointers; the destructor releases neither.
KOT_Font *KOT_Font::KOT_init_with_cover_font_name_size(KOT_Font_Cover *owner, ZQP_Font *font, KOF_Widestring *name,
                                                       float size) {
  ZQ_Root::KOF_init();
  KOT_init_font(1);
  cover = owner;
  platform_font = font;
  // Lets go of strings from an earlier init, so that running it again on the same object does not
  // leak them.
  ZQ_RELEASE(font_name);
  ZQ_RELEASE(preferred_name);
  ZQ_RELEASE(family_name);
  ZQ_RELEASE(display_name);
  font_name = new_widestring(utf8_of(name));
  // Empty means no preference, and encoding then writes font_name.
  preferred_name = new_widestring("");
  family_name = new_widestring(ZQP_font_family(font));
  display_name = new_widestring(ZQP_font_display_name(font));
  font_size = size;
  // 0xFFFFFFFF marks a position not yet found; the two getters look it up on demand.
  family_index = member_index = 0xFFFFFFFFu;
  ascender = static_cast<float>(ZQP_font_ascender(font));
  // The sign is turned here but not in `bounds`: a descender of -2.5 gives descent 2.5 and
  // bounds[1] = -2.5.
  descent = static_cast<float>(-ZQP_font_descender(font));
  bounds[0] = 0;
  bounds[1] = ZQP_font_descender(font);
  bounds[2] = 0;
  bounds[3] = ZQP_font_ascender(font);
  return this;
}

KOT_Font::~KOT_Font() {
  ZQ_RELEASE(font_name);
  ZQ_RELEASE(preferred_name);
  ZQ_RELEASE(family_name);
  ZQ_RELEASE(display_name);
  // The table may never have been made; deleting null does nothing.
  delete[] width_table;
}

// Needs room for four doubles. Only element 2 depends on the text; 1 and 3 are the font's
// descender and ascender, so the height is the same for all texts, the empty one included.
void KOT_Font::KOT_text_bounds(KOF_Widestring *text, double *rectangle) {
  if (!rectangle) return;
  rectangle[0] = 0;
  rectangle[1] = bounds[1];
  rectangle[2] = ZQP_font_text_width(platform_font, utf8_of(text));
  rectangle[3] = bounds[3];
}

double KOT_Font::KOT_width_of_text(KOF_Widestring *text) { return ZQP_font_text_width(platform_font, utf8_of(text)); }

KOT_Point KOT_Font::KOT_size_of_text(KOF_Widestring *text) {
  // The descender counts below the baseline as a negative number, so subtracting adds it: 11 -
  // (-3) = 14.
  return KOT_Point{ZQP_font_text_width(platform_font, utf8_of(text)),
                   ZQP_font_ascender(platform_font) - ZQP_font_descender(platform_font)};
}

void KOT_Font::make_width_table() {
  // Built once for a font and kept until it is destroyed.
  if (width_table) return;
  width_table = new float[256];
  width_table[0] = 0;
  for (char32_t c = 1; c < 256; ++c) width_table[c] = static_cast<float>(ZQP_font_character_width(platform_font, c));
  // Measured together with the table, so ellipsis_width may be read only after this method has
  // run.
  ellipsis_width = static_cast<float>(ZQP_font_character_width(platform_font, 0x2026));
}

// Writes `source`, cut to the maximum width M, into `result`, where W is the width the caller
// measured for the whole text. The mode chooses which part is kept and where an ellipsis goes.
// Returns 1 when a shortened text was written and 0 otherwise.
uint8_t KOT_Font::KOT_fit_text_into_mode_kind_width_max_width(KOF_Widestring *source, KOF_Widestring *result,
                                                               uint32_t mode, uint32_t kind, float W, float M) {
  if (!result) return 0;
  const uint32_t n = source ? source->length : 0;
  // Hands over the whole text and reports 0, as nothing was cut.
  auto copy_all = [&] {
    if (source) result->KOF_widestring_copy_elements_count(source->characters, n);
    else result->KOF_resize_to_length(0);
    return uint8_t{0};
  };
  if (n == 0) {
    result->KOF_resize_to_length(0);
    return 0;
  }
  // Relies on the caller's W and does not add up the widths first. The comparison is strict, so a
  // text with W equal to M still goes through the cutting below. A single character cannot be
  // shortened and is copied.
  if (mode == 0 || W < M || n == 1) return copy_all();
  // Must come before ellipsis_width and width_table are read.
  make_width_table();
  const float E = ellipsis_width;
  std::vector<float> w(n);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t c = source->characters[i];
    // Codes below 256 come from the table. Above that the platform is asked for each character,
    // except with kind 3, where such characters count as 0 wide.
    w[i] = c < 256 ? width_table[c]
                   : kind == 3 ? 0.0f : static_cast<float>(ZQP_font_character_width(platform_font, c));
  }
  const uint32_t *s = source->characters;
  std::vector<uint32_t> out;
  // Both ends are included and unsigned, so a caller passing e - 1 must first rule out e == 0;
  // otherwise it would wrap and the whole text would be written.
  auto emit = [&](uint32_t from, uint32_t to) {  // inclusive
    for (uint32_t i = from; i <= to && i < n; ++i) out.push_back(s[i]);
  };
  auto finish = [&] {
    result->KOF_widestring_copy_elements_count(out.data(), static_cast<uint32_t>(out.size()));
    return uint8_t{1};
  };
  // Returns 0 just as a whole copy does, so the caller has to look at the length of `result` to
  // tell the two apart.
  auto empty = [&] {
    result->KOF_resize_to_length(0);
    return uint8_t{0};
  };
  switch (mode) {
    case 1: case 3: case 8: case 10: {  // from the start
      // Room for the ellipses is taken off first: mode 3 puts one at each end, mode 10 one at the
      // end, and modes 1 and 8 none.
      float sum = mode == 3 ? 2 * E : mode == 10 ? E : 0;
      // n stands for no cut; a real cut position is always smaller.
      uint32_t e = n;
      for (uint32_t i = 0; i < n; ++i) {
        sum += w[i];
        // Cuts before the first character that does not fit. With mode 10, E = 5, M = 25 and
        // characters 10 wide, the sum runs 15, 25, 35, so e = 2: two characters and the ellipsis
        // fill 25 exactly.
        if (sum > M) {
          e = i;
          break;
        }
      }
      if (e == n) return copy_all();
      // Not even the first character fits. Leaving here also keeps e - 1 below from wrapping.
      if (e == 0) return empty();
      if (mode == 3) out.push_back(0x2026);
      emit(0, e - 1);
      if (mode == 3 || mode == 10) out.push_back(0x2026);
      return finish();
    }
    case 7: case 9: {  // from the end
      // Mode 9 reserves room for the ellipsis that stands before the kept tail.
      float sum = mode == 9 ? E : 0;
      uint32_t e = 0;
      bool exceeded = false;
      for (uint32_t i = n - 1; i >= 1; --i) {
        sum += w[i];
        if (sum > M) {
          e = i;
          exceeded = true;
          break;
        }
      }
      // The kept tail starts after the character that made the sum
      // exceed, so the result fits the width (as the cuts from the start
      // do); a text where nothing exceeded stays whole.
      if (!exceeded) return copy_all();
      if (mode == 9) out.push_back(0x2026);
      // With four characters 10 wide, M = 25 and mode 7, the sum from the end runs 10, 20, 30 and
      // stops at e = 1, so characters 2 and 3 are kept, 20 wide.
      emit(e + 1, n - 1);
      // If even the last character is too wide, the tail is empty: mode 7 then leaves nothing,
      // while mode 9 still leaves its ellipsis and returns 1.
      if (out.empty()) return empty();
      return finish();
    }
    case 2: case 4: {  // from the middle
      // In mode 4 the ellipsis adds to the width that has to shrink: W = 100 and E = 8 start at
      // 108.
      float value = mode == 4 ? W + E : W;
      uint32_t v = n / 2, i = v + 1;
      while (i < n) {
        value -= w[i];
        if (value < M) break;
        value -= w[v];
        if (value < M) break;
        if (v == 0) {
          i = n;
          break;
        }
        --v;
        ++i;
      }
      if (i >= n) v = n % 2 == 0 ? 1 : 0;
      emit(0, v);
      if (mode == 4) out.push_back(0x2026);
      if (i < n) emit(i, n - 1);
      return finish();
    }
    // Modes without a case, such as 5 and 6, leave the text whole.
    default:
      return copy_all();
  }
}

// Acts on the device that is current at the time of the call, so the target has to be made current
// beforehand.
void KOT_Font::KOT_set_in_context() { ZQP_graphics_device_set_font(ZQP_graphics_device_current(), platform_font); }

uint32_t KOT_Font::get_KOT_family_index() {
  if (!cover) {
    fix(ZQ_SEL("get_KOT_family_index"), this, "Font pool not referenced.");
    return 0xFFFFFFFFu;
  }
  // A position once found is kept and not checked against the list again.
  if (family_index != 0xFFFFFFFFu) return family_index;
  KOT_Font_Family_Set *set = family_set_of(cover->user_facility);
  KOF_Widestring_List *families = set ? set->get_KOT_existing_family_names() : nullptr;
  // Compares the names exactly, case included. Only a hit is stored; after a miss the next call
  // searches again.
  for (uint32_t i = 0; families && i < families->length; ++i)
    if (utf8_of(families->elements[i]) == utf8_of(family_name)) return family_index = i;
  return 0xFFFFFFFFu;
}

uint32_t KOT_Font::get_KOT_member_index() {
  if (!cover) {
    fix(ZQ_SEL("get_KOT_member_index"), this, "Font pool not referenced.");
    return 0xFFFFFFFFu;
  }
  if (member_index != 0xFFFFFFFFu) return member_index;
  KOT_Font_Family_Set *set = family_set_of(cover->user_facility);
  // The traits exist only once KOT_load_members_of_family has run on the set; before that there is
  // nothing to search.
  if (!set || !set->member_traits) return 0xFFFFFFFFu;
  const uint32_t traits = set->KOT_traits_of_font(this);
  // Members are matched by traits, not by name, so of two members with equal traits the first one
  // wins.
  for (uint32_t i = 0; i < set->member_traits->length; ++i)
    if (set->member_traits->elements[i] == traits) return member_index = i;
  return 0xFFFFFFFFu;
}

void KOT_Font::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_init_font(1);
  // A non-empty preferred name is written in place of the resolved one, so the archive keeps what
  // was asked for.
  KOF_Widestring *name = preferred_name && preferred_name->length ? preferred_name : font_name;
  // Held in a local because the C string passed below points into it and must stay valid during
  // the call.
  const std::string text = utf8_of(name);
  coder->KOF_encode_c_string_for_key(KOF_C_String{text.c_str(), static_cast<uint32_t>(text.size())},
                                     font_key_table->elements[0]);
  // The default of 12 is the one the decoding methods use; change them together, or sizes would
  // read back differently.
  coder->KOF_encode_float_for_key_default(font_size, font_key_table->elements[1], 12.0f);
}

// Reports first and then still reads the values into this object. An absent name leaves font_name
// as it was.
void KOT_Font::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      ZQ_SEL("KOF_decode_values_from_coder:"), this,
      KOF_note("You are trying to decode to a new font instead of overlaying a shared font. Don't do that."));
  if (!coder) return;
  KOT_init_font(1);
  uint32_t status = 0;
  if (!font_name) font_name = new_widestring("");
  KOF_String *text = (new KOF_String)->KOF_init_with_capacity(64);
  // The coder's answer replaces `text`, so the release below applies to whatever string came back.
  text = coder->KOF_decode_string_for_key_status(text, font_key_table->elements[0], &status);
  if (status != KOF_NOT_FOUND && text) font_name->KOF_set_from_utf8(std::string(text->characters, text->length));
  ZQ_RELEASE(text);
  font_size = coder->KOF_decode_float_for_key_status(12.0f, font_key_table->elements[1], &status);
  // The stored positions belonged to the old name and have to be looked up again.
  family_index = member_index = 0xFFFFFFFFu;
}

ZQ_Root *KOT_Font::KOF_decode_with_coder(KOF_Keyed_Coder *coder) {
  KOT_Font *shared = KOT_decoded_font_with(coder);
  if (cover) return shared;  // a shared font answers the cover's font of the archive
  // A new object made to decode into: the caller takes the shared font
  // (with a reference of its own) in its place.
  if (shared) shared->KOF_retain();
  // This may destroy the object, so after it only the local `shared` is used.
  KOF_release();
  return shared;
}

// Reports, then gives up the new object whatever the archive holds. The caller owns a reference to
// the returned font, or gets null, and must no longer use the object it called this on.
ZQ_Root *KOT_Font::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      ZQ_SEL("KOF_init_and_decode_with_coder:"), this,
      KOF_note("You are trying to init a new font from a dictionary coder instead of overlaying a shared font. "
               "Don't do that."));
  KOT_Font *shared = KOT_decoded_font_with(coder);
  if (shared) shared->KOF_retain();
  KOF_release();
  return shared;
}

// Adds a reference for the caller, where KOT_decoded_font_with returns one that the cover owns.
ZQ_Root *KOT_Font::KOT_decoded_instance_with(KOF_Keyed_Coder *coder) {
  KOT_Font *shared = KOT_decoded_font_with(coder);
  if (shared) shared->KOF_retain();
  return shared;
}

// Reads name and size, then asks the coder's cover for the font. The result is borrowed from the
// cover. It is null without a coder or a cover, or when the default font cannot be had either.
KOT_Font *KOT_Font::KOT_decoded_font_with(KOF_Keyed_Coder *coder) {
  if (!coder) return nullptr;
  KOT_init_font(1);
  uint32_t status = 0;
  KOF_Widestring *name = new_widestring("");
  KOF_String *text = (new KOF_String)->KOF_init_with_capacity(64);
  text = coder->KOF_decode_string_for_key_status(text, font_key_table->elements[0], &status);
  // Saved now, because decoding the size below overwrites `status`.
  const bool absent = status == KOF_NOT_FOUND;
  if (!absent && text) name->KOF_set_from_utf8(std::string(text->characters, text->length));
  ZQ_RELEASE(text);
  const float size = coder->KOF_decode_float_for_key_status(12.0f, font_key_table->elements[1], &status);
  // An absent name and an empty one end alike, at the default name with the decoded size; only the
  // report differs.
  if (absent || name->length == 0) {
    fix(ZQ_SEL("KOT_decoded_instance_with:"), nullptr,
        absent ? "Font name does not exist, using default." : "Font name is empty, using default.");
    name->KOF_set_from_utf8(k_default_font_name);
  }
  KOT_Font_Cover *cover = cover_of_coder(coder);
  KOT_Font *font = nullptr;
  if (!cover) {
    fix(ZQ_SEL("KOT_decoded_instance_with:"), nullptr, "The font pool must not be nil.");
  } else {
    font = cover->KOT_font_named_size(name, size);
    // The name was present but gave no font; the default font is tried at the same size.
    if (!font) font = cover->KOT_font_named_utf8_size(k_default_font_name, size);
  }
  name->KOF_release();
  return font;
}

// ---------------------------------------------------------------------------
// KOT_Font_Cover

ZQ_DEFINE_CLASS(KOT_Font_Cover, ZQ_Root, {}, {})

KOT_Font_Cover *KOT_Font_Cover::get_KOT_default_cover() { return default_cover; }
// Takes no reference, so whoever sets the cover has to keep it alive.
void KOT_Font_Cover::set_KOT_default_cover(KOT_Font_Cover *cover) { default_cover = cover; }

KOT_Font_Cover *KOT_Font_Cover::KOT_init_with_user_facility(KOF_Index_Record *facility) {
  ZQ_Root::KOF_init();
  KOT_init_font_cover(1);
  // Has to be set before the first font is requested, since the name is resolved through this
  // facility. The array below is needed as early, for the same calls.
  user_facility = facility;
  if (!fonts) fonts = (new KOF_Object_Array)->KOF_init_with_capacity(1024);
  // Kinds other than 1 to 3 get no preset fonts here. For kind 2 the names below are still
  // resolved: with system type 2, "HelveticaNeue-Bold" becomes "Helvetica-Bold" and
  // "Menlo-Regular" becomes "Menlo-Normal".
  const uint32_t kind = facility_kind(facility);
  if (kind == 1 || kind == 2) {
    default_font = KOT_font_named_utf8_size("HelveticaNeue", 12);
    small_font = KOT_font_named_utf8_size("HelveticaNeue", 11);
    fixed_font = KOT_font_named_utf8_size("Menlo-Regular", 12);
    graphic_font = alternate_font = default_font;
    large_font = KOT_font_named_utf8_size("HelveticaNeue", 16);
    bold_font = KOT_font_named_utf8_size("HelveticaNeue-Bold", 12);
  } else if (kind == 3) {
    default_font = KOT_font_named_utf8_size("HelveticaNeue", 12);
    small_font = fixed_font = graphic_font = alternate_font = bold_font = default_font;
    large_font = KOT_font_named_utf8_size("HelveticaNeue", 16);
  }
  // Same name and size as the default font, so this ends at the same object whenever the platform
  // answers with the same font.
  if (kind >= 1 && kind <= 3) label_font = KOT_font_named_utf8_size("HelveticaNeue", 12);
  return this;
}

KOT_Font_Cover::~KOT_Font_Cover() {
  // Cleared first, so that the static pointer does not outlive the cover.
  if (default_cover == this) default_cover = nullptr;
  ZQ_RELEASE(fonts);
}

KOT_Font *KOT_Font_Cover::KOT_font_named_utf8_size(const char *name, float size) {
  KOF_Widestring *w = new_widestring(name ? name : "");
  KOT_Font *font = KOT_font_named_size(w, size);
  w->KOF_release();
  return font;
}

// Returns the cover's font for a name and size, making it on first request. The caller gets no
// reference of its own and must retain the font to keep it beyond the cover. Null means the
// platform has no font for the resolved name.
KOT_Font *KOT_Font_Cover::KOT_font_named_size(KOF_Widestring *name, float size) {
  KOF_Widestring *resolved = (new KOF_Widestring)->KOF_init_with_capacity(256);
  KOT_Font_Family_Set *set = family_set_of(user_facility);
  // Without a family set the name is used as given; a null name then leaves `resolved` empty.
  if (set) set->KOT_resolve_font_name_into(name, resolved);
  else if (name) resolved->KOF_widestring_copy_elements_count(name->characters, name->length);
  ZQP_Font *platform = ZQP_font_named(utf8_of(resolved), size);
  if (!platform) {
    fix(ZQ_SEL("KOT_font_named:size:"), this, "Did not retrieve font cover.");
    ZQP_system_log(("font_name_cover: " + utf8_of(resolved)).c_str());
    ZQP_system_log(("preferred_name: " + utf8_of(name)).c_str());
    resolved->KOF_release();
    return nullptr;
  }
  // Fonts are told apart by platform font and not by name, so two names that resolve to the same
  // one share an object. The platform font is requested with its size, which is why the size is
  // not compared.
  for (uint32_t i = 0; i < fonts->length; ++i) {
    auto *f = static_cast<KOT_Font *>(fonts->elements[i]);
    if (f->platform_font == platform) {
      resolved->KOF_release();
      return f;
    }
  }
  // The font is given the resolved name, which may differ from the one requested.
  KOT_Font *font = (new KOT_Font)->KOT_init_with_cover_font_name_size(this, platform, resolved, size);
  KOF_object_array_append(fonts, font);
  font->KOF_release();  // the cover keeps the only reference
  resolved->KOF_release();
  return font;
}

// ---------------------------------------------------------------------------
// KOT_Font_Family_Set

namespace {

bool less_ignoring_case(const std::string &a, const std::string &b) {
  const std::string la = lower_latin(a), lb = lower_latin(b);
  // Names that differ only in case are ordered by their exact bytes, "Arial" before "arial", so
  // the order does not depend on how the platform listed them.
  return la != lb ? la < lb : a < b;
}
}  // namespace

ZQ_DEFINE_CLASS(KOT_Font_Family_Set, ZQ_Root, {}, {})

extern "C" uint32_t KOT_compare_case_insensitively(KOF_Widestring *first, KOF_Widestring *second) {
  const std::string a = lower_latin(utf8_of(first)), b = lower_latin(utf8_of(second));
  // 1 means equal, 2 that the first sorts after the second, 3 that it sorts before: "b" against
  // "A" gives 2. A null string counts as empty.
  return a == b ? 1 : (a > b ? 2 : 3);
}

KOT_Font_Family_Set *KOT_Font_Family_Set::KOT_init_with_user_facility(KOF_Index_Record *facility) {
  ZQ_Root::KOF_init();
  KOT_init_font_family_set(1);
  user_facility = facility;
  return this;
}

// The facility and the selected font are not released, because the set only points to them.
KOT_Font_Family_Set::~KOT_Font_Family_Set() {
  ZQ_RELEASE(font_names);
  ZQ_RELEASE(family_names);
  ZQ_RELEASE(member_names);
  ZQ_RELEASE(member_display_names);
  ZQ_RELEASE(member_traits);
  ZQ_RELEASE(font_manager);
  ZQ_RELEASE(family_keys);
  ZQ_RELEASE(family_key_order);
}

KOF_Widestring_List *KOT_Font_Family_Set::get_KOT_font_names() {
  // Built on first request and kept, so later changes among the platform's fonts do not show.
  // Kinds other than 1 to 3 stay null.
  if (font_names) return font_names;
  const uint32_t kind = facility_kind(user_facility);
  if (kind == 1 || kind == 3) {
    font_names = (new KOF_Widestring_List)->KOF_init();
    for (const std::string &n : ZQP_font_names()) append_name(font_names, n);
  } else if (kind == 2) {
    // 192 is 16 families times 12 styles.
    font_names = (new KOF_Widestring_List)->KOF_init_with_capacity(192);
    for (uint32_t f = 0; f < 16; ++f) {
      const std::string family = KOT_remote_family_at(facility_system_type(user_facility), f);
      append_name(font_names, family);
      // Starts at 1, since style 0 is the bare family name added above: "Arial", then
      // "Arial-Italic" and so on.
      for (uint32_t s = 1; s < 12; ++s) append_name(font_names, family + "-" + k_styles[s]);
    }
  }
  return font_names;
}

KOF_Widestring_List *KOT_Font_Family_Set::get_KOT_family_names() {
  if (family_names) return family_names;
  const uint32_t kind = facility_kind(user_facility);
  if (kind == 1 || kind == 3) {
    family_names = (new KOF_Widestring_List)->KOF_init();
    for (const std::string &n : ZQP_font_families()) append_name(family_names, n);
  } else if (kind == 2) {
    family_names = (new KOF_Widestring_List)->KOF_init_with_capacity(16);
    // Lower-case names at the same positions as family_names. KOT_resolve_font_name_into finds a
    // family here and reads its spelling there.
    family_keys = (new KOF_Widestring_List)->KOF_init_with_capacity(16);
    std::vector<std::string> keys;
    for (uint32_t f = 0; f < 16; ++f) {
      const std::string family = KOT_remote_family_at(facility_system_type(user_facility), f);
      append_name(family_names, family);
      append_name(family_keys, lower_latin(family));
      keys.push_back(lower_latin(family));
    }
    std::vector<uint32_t> order(16);
    std::iota(order.begin(), order.end(), 0u);
    // Sorts positions, not names, so both lists keep the table's order. With "FreeSans" at
    // position 7 the order runs 4, 7, 5, 6, 8 around it, as "freesans" comes before "geneva".
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    family_key_order = (new KOF_Unsigned_Array)->KOF_init_with_capacity(16);
    for (uint32_t i : order) KOF_unsigned_array_append(family_key_order, i);
  }
  return family_names;
}

// Fills three parallel lists, in which one index gives a member's name, display name and traits.
// They describe the family loaded last, and the member look-ups and the font manager read them as
// they stand.
void KOT_Font_Family_Set::KOT_load_members_of_family(KOF_Widestring *family) {
  if (!member_names) member_names = (new KOF_Widestring_List)->KOF_init_with_capacity(32);
  if (!member_display_names) member_display_names = (new KOF_Widestring_List)->KOF_init_with_capacity(32);
  if (!member_traits) member_traits = (new KOF_Unsigned_Array)->KOF_init_with_capacity(32);
  // Emptied before the family is checked, so a null family leaves three empty lists and not those
  // of the previous one.
  member_names->KOF_resize_to_length(0);
  member_display_names->KOF_resize_to_length(0);
  member_traits->KOF_resize_to_length(0);
  if (!family) return;
  const std::string f = utf8_of(family);
  const uint32_t kind = facility_kind(user_facility);
  if (kind == 1 || kind == 3) {
    std::vector<ZQP_Font_Member> members = ZQP_font_members(f);
    // Sorted before the lists are filled, which keeps the three in step.
    std::sort(members.begin(), members.end(),
              [](const ZQP_Font_Member &a, const ZQP_Font_Member &b) { return less_ignoring_case(a.display_name, b.display_name); });
    for (const ZQP_Font_Member &m : members) {
      append_name(member_names, m.name);
      append_name(member_display_names, m.display_name);
      KOF_unsigned_array_append(member_traits, m.traits);
    }
  } else if (kind == 2) {
    for (uint32_t s = 0; s < 12; ++s) {
      // "Arial" with style 4 gives "Arial-BoldItalic"; style 0 gives "Arial" alone.
      append_name(member_names, s == 0 ? f : f + "-" + k_styles[s]);
      append_name(member_display_names, k_style_displays[s]);
      KOF_unsigned_array_append(member_traits, s);
    }
  }
}

// Answers 0 for the first member and also when nothing matches, so 0 does not prove a match.
uint32_t KOT_Font_Family_Set::KOT_member_index_of_font(KOT_Font *font) {
  if (!font || !member_names) return 0;
  const std::string name = utf8_of(font->font_name);
  for (uint32_t i = 0; i < member_names->length; ++i)
    if (utf8_of(member_names->elements[i]) == name) return i;
  return 0;
}

// Gives the value that member_traits holds for the same kind: the platform's traits for 1 and 3,
// the style position for 2. So for kind 2 the right family has to be loaded first; "Arial-Bold"
// then gives 3.
uint32_t KOT_Font_Family_Set::KOT_traits_of_font(KOT_Font *font) {
  const uint32_t kind = facility_kind(user_facility);
  if (!font) return 0;
  if (kind == 1 || kind == 3) return ZQP_font_traits(font->platform_font);
  if (kind == 2) return KOT_member_index_of_font(font);
  return 0;
}

// Returns 1 when the name could be used unchanged and 0 when `result` holds a substitute. Kinds 1
// and 3 pass the name through without a check.
uint8_t KOT_Font_Family_Set::KOT_resolve_font_name_into(KOF_Widestring *preferred, KOF_Widestring *result) {
  if (!result) return 0;
  const std::string p = utf8_of(preferred);
  const uint32_t kind = facility_kind(user_facility);
  if (kind == 1 || kind == 3) {
    result->KOF_set_from_utf8(p);
    return 1;
  }
  // Called for its side effect: it builds family_keys, without which no family would be found.
  if (kind == 2) get_KOT_family_names();
  const size_t dash = p.find('-');
  // Splits at the first dash. A name without one is taken as the family in style "normal", which
  // is in the table, so plain "Arial" passes unchanged.
  const std::string family = dash == std::string::npos ? p : p.substr(0, dash);
  const std::string style = dash == std::string::npos ? "normal" : p.substr(dash + 1);
  const std::string family_key = lower_latin(family), style_key = lower_latin(style);
  int32_t family_found = -1, style_found = -1;
  for (uint32_t i = 0; family_keys && i < family_keys->length; ++i)
    if (utf8_of(family_keys->elements[i]) == family_key) family_found = static_cast<int32_t>(i);
  for (int32_t s = 0; s < 12; ++s)
    if (lower_latin(k_styles[s]) == style_key) style_found = s;
  // Case is ignored in the search but kept in the result: "arial-BOLD" is accepted and returned as
  // written.
  if (family_found >= 0 && style_found >= 0) {
    result->KOF_set_from_utf8(p);
    return 1;
  }
  std::string out;
  // An unknown family is replaced by one chosen from the system type: for a name other than
  // "menlo", type 2 gives "Helvetica", type 5 "FreeSans" and type 4 "Arial".
  if (family_found < 0) {
    const uint32_t t = facility_system_type(user_facility);
    const bool typed = t >= 1 && t <= 3, free_type = t == 5 || t == 6;
    if (family_key == "menlo") out = typed ? "Menlo" : "Courier New";
    else out = typed ? "Helvetica" : free_type ? "FreeSans" : "Arial";
  } else {
    out = utf8_of(family_names->elements[family_found]);
  }
  // A known style is added in the table's spelling, "regular" becomes "-Normal", and other styles
  // are dropped: "arial-Heavy" gives "Arial".
  if (style_found >= 0) out += std::string("-") + k_styles[style_found];
  else if (style_key == "regular") out += "-Normal";
  result->KOF_set_from_utf8(out);
  return 0;
}

void KOT_Font_Family_Set::KOI_set_selected_font_is_multiple(KOT_Font *font, uint8_t is_multiple) {
  // Not retained. A null font clears the selection here but leaves the panel as it is.
  selected_font = font;
  if (!font) return;
  ZQP_Font_Panel *panel = ZQP_font_panel_shared(true);
  ZQP_font_panel_set_selected(panel, font->font_name ? font->font_name->KOF_utf8_value() : std::string(),
                              font->font_size, is_multiple != 0);
}

void KOT_Font_Family_Set::KOT_order_front_font_panel() {
  // The 1 asks for the panel to be made if need be, so the result is not null here.
  ZQP_font_panel_order_front(KOT_Font_Panel::KOT_shared_font_panel(1)->get_KOT_platform_panel());
}

KOT_Font_Panel *KOT_Font_Family_Set::KOT_font_panel_creating(uint8_t create) {
  return KOT_Font_Panel::KOT_shared_font_panel(create);
}

ZQ_DEFINE_CLASS(KOT_Font_Panel, ZQ_Root, {}, {})

KOT_Font_Panel *KOT_Font_Panel::KOT_shared_font_panel(uint8_t create) {
  // Set only once the panel is complete, so a call that must not create one can ask without
  // starting the initialisation below.
  static std::atomic<KOT_Font_Panel *> shared{nullptr};
  if (KOT_Font_Panel *made = shared.load()) return made;
  if (!create) return nullptr;
  // The language runs this initialiser once even when several threads arrive together; the others
  // wait and get the same panel.
  static KOT_Font_Panel *const panel = [] {
    auto *made = static_cast<KOT_Font_Panel *>((new KOT_Font_Panel)->KOF_init());
    made->platform_panel = ZQP_font_panel_shared(true);
    shared.store(made);
    return made;
  }();
  return panel;
}

// Without a platform panel the answer is 0.
uint8_t KOT_Font_Panel::get_KOT_is_visible() { return platform_panel && platform_panel->is_visible ? 1 : 0; }

// The set holds a reference to its manager, while the manager points back without one; a reference
// each way would keep both alive for ever.
void KOT_Font_Family_Set::set_KOT_font_manager(KOTN_Font_Manager *manager) { ZQ_assign_retained(font_manager, manager); }

// ---------------------------------------------------------------------------
// KOTN_Font_Manager

namespace {
// By hand: the font manager answers the platform's own camel-case names,
// which the generator's naming rule (a capital prefix and an underscore)
// does not take.
const ZQ_Method_Entry k_manager_methods[] = {
    ZQ_METHOD("numberOfFonts", &KOTN_Font_Manager::numberOfFonts),
    ZQ_METHOD("fontName", &KOTN_Font_Manager::fontName),
    ZQ_METHOD("nextFontName", &KOTN_Font_Manager::nextFontName),
    ZQ_METHOD("numberOfFamilies", &KOTN_Font_Manager::numberOfFamilies),
    ZQ_METHOD("familyName", &KOTN_Font_Manager::familyName),
    ZQ_METHOD("nextFamilyName", &KOTN_Font_Manager::nextFamilyName),
    ZQ_METHOD("typefaceNameForCurrentFamily", &KOTN_Font_Manager::typefaceNameForCurrentFamily),
    ZQ_METHOD("nextTypefaceNameForCurrentFamily", &KOTN_Font_Manager::nextTypefaceNameForCurrentFamily),
};
}  // namespace

// The table lets the manager's methods be found by name, as scripts call them.
ZQ_DEFINE_CLASS(KOTN_Font_Manager, ZQ_Root, k_manager_methods, {})

namespace {
ZQ_Root *answer(ZQ_Root *object, ZQ_Selector selector) {
  if (!object) return nullptr;
  const ZQ_Method_Entry *e = object->get_KOF_class()->KOF_instance_method_for_selector(selector);
  if (!e || std::strcmp(e->types, "@") != 0) return nullptr;
  ZQ_Root *result = nullptr;
  e->invoke(object, nullptr, &result);
  return result;
}
}  // namespace

KOTN_Font_Manager *KOTN_Font_Manager::KOTN_font_manager_for_script_graphic(ZQ_Root *graphic, ZQ_Root *context) {
  // Each step asks the previous answer, from the graphic to its document and facility. A missing
  // link carries null to the end, where the absent set returns null.
  ZQ_Root *owner = answer(graphic, ZQ_SEL("get_KOT_owner_graphic"));
  ZQ_Root *widget = answer(owner, ZQ_SEL("get_KOT_widget"));
  ZQ_Root *layer = answer(widget, ZQ_SEL("get_KOT_page_layer"));
  ZQ_Root *document = answer(layer, ZQ_SEL("get_KOT_document"));
  auto *facility = dynamic_cast<KOF_Index_Record *>(answer(document, ZQ_SEL("get_KOT_user_facility")));
  KOT_Font_Family_Set *set = family_set_of(facility);
  if (!set) return nullptr;
  // One manager serves a family set, so scripts that use the same set share its filter and its
  // positions in the lists.
  if (!set->font_manager) {
    KOTN_Font_Manager *manager = (new KOTN_Font_Manager)->KOTN_init_with_font_family_set(set);
    set->set_KOT_font_manager(manager);
    manager->KOF_release();
  }
  // Set on each request, since the manager outlives the script that asked for it first.
  set->font_manager->set_KOTN_script_context(context);
  return set->font_manager;
}

KOTN_Font_Manager *KOTN_Font_Manager::KOTN_font_manager_for_script(ZQ_Root *state) {
  // The state does two jobs: it answers the calling graphic and is passed on as the script
  // context.
  return KOTN_font_manager_for_script_graphic(answer(state, ZQ_SEL("get_KOM_caller_object")), state);
}

// Leaves the manager without a family set, so its counts are 0 and its names null.
KOTN_Font_Manager *KOTN_Font_Manager::KOF_init() {
  ZQ_Root::KOF_init();
  KOTN_init_font_manager(1);
  fix(ZQ_SEL("init"), this, "OBSOLETE script, use stored hook instead.");
  return this;
}

KOTN_Font_Manager *KOTN_Font_Manager::KOTN_init_with_font_family_set(KOT_Font_Family_Set *set) {
  ZQ_Root::KOF_init();
  KOTN_init_font_manager(1);
  // Not retained, since the set owns the manager.
  font_family_set = set;
  return this;
}

KOTN_Font_Manager::~KOTN_Font_Manager() { ZQ_RELEASE(filtered_families); }

namespace {
KOF_Widestring_List *names_of(KOT_Font_Family_Set *set) { return set ? set->get_KOT_font_names() : nullptr; }
uint32_t count_of(KOF_Widestring_List *list) { return list ? list->length : 0; }
}  // namespace

uint32_t KOTN_Font_Manager::numberOfFonts() { return count_of(names_of(font_family_set)); }

// Reads the name at the current position without moving on. Out of range is reported here, whereas
// familyName returns null silently.
KOF_Widestring *KOTN_Font_Manager::fontName() {
  KOF_Widestring_List *names = names_of(font_family_set);
  if (font_index >= count_of(names)) {
    fix(ZQ_SEL("fontName"), this, "Font name is out of bounds");
    return nullptr;
  }
  return names->elements[font_index];
}

KOF_Widestring *KOTN_Font_Manager::nextFontName() {
  KOF_Widestring_List *names = names_of(font_family_set);
  // Moves on before reading, so a walk starts with fontName. With three names: fontName gives the
  // first, two calls here the second and third, and the next one null; the position is then back
  // at 0 for another walk.
  ++font_index;
  if (font_index >= count_of(names)) {
    font_index = 0;
    return nullptr;
  }
  return names->elements[font_index];
}

namespace {
KOF_Widestring_List *families_of(KOTN_Font_Manager *m) {
  // A filter that matched nothing is an empty list, not null, so the count is then 0 and not that
  // of all families.
  if (m->filtered_families) return m->filtered_families;
  return m->font_family_set ? m->font_family_set->get_KOT_family_names() : nullptr;
}
}  // namespace

uint32_t KOTN_Font_Manager::numberOfFamilies() { return count_of(families_of(this)); }

KOF_Widestring *KOTN_Font_Manager::familyName() {
  KOF_Widestring_List *families = families_of(this);
  return family_index < count_of(families) ? families->elements[family_index] : nullptr;
}

KOF_Widestring *KOTN_Font_Manager::nextFamilyName() {
  KOF_Widestring_List *families = families_of(this);
  // The same walk as nextFontName, over the filtered list when there is one.
  ++family_index;
  if (family_index >= count_of(families)) {
    family_index = 0;
    return nullptr;
  }
  return families->elements[family_index];
}

KOF_Widestring *KOTN_Font_Manager::typefaceNameForCurrentFamily() {
  // Reads the members last loaded into the set; the manager does not load any itself, and changing
  // the current family does not either.
  KOF_Widestring_List *members = font_family_set ? font_family_set->member_display_names : nullptr;
  if (!members) return nullptr;
  if (typeface_index >= members->length) {
    const std::string note = "Typeface name for current family is out of bounds (" + std::to_string(typeface_index) +
                             "/" + std::to_string(members->length) + ")";
    fix(ZQ_SEL("typefaceNameForCurrentFamily"), this, note.c_str());
    return nullptr;
  }
  return members->elements[typeface_index];
}

KOF_Widestring *KOTN_Font_Manager::nextTypefaceNameForCurrentFamily() {
  KOF_Widestring_List *members = font_family_set ? font_family_set->member_display_names : nullptr;
  ++typeface_index;
  // A list that was not loaded counts as 0 long, so this returns null and the position goes back
  // to 0.
  if (typeface_index >= count_of(members)) {
    typeface_index = 0;
    return nullptr;
  }
  return members->elements[typeface_index];
}

void KOTN_Font_Manager::KOTN_filter_families(KOF_Widestring *text) {
  // The old filter goes first, so an empty text simply ends the filtering.
  ZQ_RELEASE(filtered_families);
  const std::string wanted = lower_latin(utf8_of(text));
  if (wanted.empty()) return;
  // Searches the set's full list and not the filtered one, so a new text replaces the old filter
  // and does not narrow it further.
  KOF_Widestring_List *all = font_family_set ? font_family_set->get_KOT_family_names() : nullptr;
  filtered_families = (new KOF_Widestring_List)->KOF_init();
  // Keeps the names that contain the text anywhere, case ignored for A to Z: "new" finds "Courier
  // New" and "Times New Roman". The names are copied into a list that the manager owns.
  for (uint32_t i = 0; all && i < all->length; ++i)
    if (lower_latin(utf8_of(all->elements[i])).find(wanted) != std::string::npos)
      append_name(filtered_families, utf8_of(all->elements[i]));
}
