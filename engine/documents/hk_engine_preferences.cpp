/*
 * Loads, applies, stores and archives the engine's application preferences. The companion creates
 * the preferences object, which on a local facility fills its fields from the user defaults. A
 * changed field takes effect when its apply or store method runs: export settings go to the image
 * export converter first, then should_store_locally picks the user default, the account or no
 * write. Palettes pass through the defaults as compressed dictionary text and through a keyed
 * coder as objects. Both routes use one key table built once per process, so
 * engine_preferences_setup has to run before a key is looked up.
 */
#include "engine/documents/hk_engine_preferences.h"

#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_compression.h"
#include "foundation/files/kof_user_defaults.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_image_export_converter.h"
#include "toolkit/model/editors/kot_editor.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_palette_resolver.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <mutex>

namespace {

// The user-defaults keys, which are also the archive keys.
const char *const k_engine_preference_names[HK_PREFERENCE_KEY_COUNT] = {
    "export_representation_type",
    "export_color_space_type",
    "export_dpi",
    "export_compression_factor",
    "does_use_cursor_selector",
    "does_use_information_selector",
    "does_use_audio_commands",
    "is_programmer",
    "does_chart_tasks_standalone_inspector",
    "palette_color_names",
    "palette_colors",
};

// The most a stored palette may expand to (a user default of a few
// kilobytes holds thousands of colours).
constexpr uint64_t k_engine_palette_limit = 64u << 20;

// Indexed by HK_Engine_Preference_Key. The names above are matched to the enum by position alone,
// so a new setting has to take the same place in both.
KOF_String_List *engine_preference_keys;
// Stays null unless the setup that wins the once flag was given run mode 2.
ZQ_Class *engine_preference_editor_class;
std::once_flag engine_preference_once;
KOF_String_List *engine_companion_keys;
std::once_flag engine_companion_once;

// Builds the shared key table and, in run mode 2, looks up the editor class. Only the first call
// in the process has an effect: if it passes mode 1, a later call with mode 2 still leaves the
// editor class null. Every accessor below calls this first, so none depends on the class setup
// having run.
void engine_preferences_setup(uint32_t run_mode) {
  std::call_once(engine_preference_once, [run_mode] {
    engine_preference_keys = hk_parts::make_key_table(k_engine_preference_names, HK_PREFERENCE_KEY_COUNT);
    if (run_mode == 2) {
      static const char k_editor[] = "HKE_Application_Editor";
      // The length excludes the closing NUL: the array takes 23 bytes and 22 are passed.
      engine_preference_editor_class = KOT_editor_class_named(k_editor, sizeof k_editor - 1);
    }
  });
}

// The key indexes the table without a range check, so HK_PREFERENCE_KEY_COUNT itself must not be
// passed.
KOF_String *engine_preference_key(HK_Engine_Preference_Key key) {
  engine_preferences_setup(static_cast<uint32_t>(KOT_run_mode()));
  return engine_preference_keys->elements[key];
}

KOF_User_Defaults *engine_defaults() { return KOF_User_Defaults::get_KOF_standard_defaults(); }

// Tells a default that was never written from one holding 0 or false, so that a missing entry
// leaves the field's initial value alone.
bool engine_default_present(HK_Engine_Preference_Key key) {
  ZQ_Root *found = engine_defaults()->KOF_object_for_key(engine_preference_key(key));
  return found != nullptr;
}

// The text dictionary options the palettes are written with.
KOT_Encoding_Options_Record engine_palette_options() {
  KOT_Encoding_Options_Record options = KOT_encoding_options_record_for(KOT_ENCODING_TEXT);
  options.does_keep_silent = 1;
  return options;
}

// Only colour values stay in a decoded palette.
void engine_keep_colors_only(KOF_Object_Array *colors) {
  // Compacts the array in place, keeping the order. With [colour, other, colour], slot 0 stays,
  // slot 1 is passed over, the colour in slot 2 is copied to slot 1, and the array is cut to
  // length 2. Null elements are dropped as well.
  uint32_t kept = 0;
  for (uint32_t i = 0; i < colors->length; ++i) {
    ZQ_Root *element = colors->elements[i];
    if (element && element->KOF_is_kind_of_class(KOT_Color_Value::KOF_class_record())) {
      if (kept != i) {
        // The extra reference keeps the element alive while the array replaces what the target
        // slot held.
        element->KOF_retain();
        KOF_object_array_set(colors, kept, element);
        element->KOF_release();
      }
      ++kept;
    }
  }
  // Cuts off the tail, which still holds rejected elements and the old slots of colours that moved
  // down.
  colors->KOF_truncate_to_length(kept);
}

}  // namespace

// Expands the bytes to text, then parses the text into the object the caller already holds, so
// pointers to that object stay valid. Null arguments, empty bytes and a failed decompression
// return 0 before the object is touched. A parse failure is only known afterwards, so a 0 can also
// follow a change to the object's contents.
extern "C" uint8_t HK_decode_palette_bytes_into(KOF_Bytes *bytes, ZQ_Root *object, uint64_t maximum) {
  if (!bytes || !object || bytes->length == 0) return 0;
  // The text is sized from what the stream expands to, never from a ratio
  // of the stored bytes.
  ZQ_Ref<KOF_String> packed((new KOF_String)->KOF_init_with_capacity(bytes->length));
  packed->KOF_copy_characters_length(reinterpret_cast<const char *>(bytes->elements), bytes->length);
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(256));
  // The text starts at 256 characters, with `maximum` as the limit on its growth. Any result other
  // than 0 ends the decode here.
  if (KOF_decompress_string_to_string_capped(packed.get(), 0, text.get(), maximum) != 0) return 0;
  ZQ_Ref<KOT_Dictionary_Coder> coder(
      (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, engine_palette_options()));
  // The coder is handed a reference of its own. When it returns the same object, that reference is
  // given back below, which leaves the caller's count as it was.
  object->KOF_retain();
  ZQ_Root *read = coder->KOT_decode_root_object_of_class_from_string(object, object->get_KOF_class(), text.get());
  if (read == object) {
    object->KOF_release();
    // Only the colour array is filtered; the list of names is not a KOF_Object_Array and passes
    // through as read.
    if (auto *colors = dynamic_cast<KOF_Object_Array *>(object)) engine_keep_colors_only(colors);
    return coder->parse_failed ? 0 : 1;
  }
  // A different root object is no use to the caller, who holds the original, so it is released and
  // the decode counts as failed.
  if (read) read->KOF_release();
  return 0;
}

// The reverse of HK_decode_palette_bytes_into, using the same coder options so that the text can
// be read back. Returns 0 for a null argument, for an object that encodes to no text, and when the
// compression reports an error.
extern "C" uint8_t HK_encode_palette_bytes(ZQ_Root *object, KOF_Bytes *bytes) {
  if (!object || !bytes) return 0;
  ZQ_Ref<KOT_Dictionary_Coder> coder(
      (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, engine_palette_options()));
  coder->KOT_encode_root_object(object);
  KOF_String *text = coder->get_KOT_encoding();
  if (!text || text->length == 0) return 0;
  // The compressed stream grows the bytes as it needs.
  return KOF_compress_string_to_bytes(text, bytes) == 0 ? 1 : 0;
}

extern "C" void HK_engine_preferences_class_setup(int32_t phase, uint32_t run_mode) {
  // Other phases are ignored. The run mode comes from the caller here, while the accessors ask
  // KOT_run_mode themselves; whichever comes first settles it.
  if (phase == 1) engine_preferences_setup(run_mode);
}

extern "C" void HK_engine_edit_companion_class_setup(int32_t phase) {
  if (phase == 1) HK_Engine_Edit_Companion::get_KOF_key_table();
}

// ---------------------------------------------------------------------------
// HK_Engine_Preferences

ZQ_DEFINE_CLASS(HK_Engine_Preferences, KOT_Application_Edit_Object, {}, {})

KOF_String_List *HK_Engine_Preferences::get_KOF_key_table() {
  engine_preferences_setup(static_cast<uint32_t>(KOT_run_mode()));
  return engine_preference_keys;
}

// Callers have to accept null, which is the answer outside run mode 2. KOT_editor_for_inspector
// and KOT_update_editor both stop on it.
ZQ_Class *HK_Engine_Preferences::get_HK_application_editor_class() {
  engine_preferences_setup(static_cast<uint32_t>(KOT_run_mode()));
  return engine_preference_editor_class;
}

// The order matters: the base is set up first, then both palette lists are created, and only then
// are the defaults read, because the stored palettes are decoded into those lists.
HK_Engine_Preferences *HK_Engine_Preferences::KOT_init_with_master(ZQ_Root *master) {
  engine_preferences_setup(static_cast<uint32_t>(KOT_run_mode()));
  KOT_Application_Edit_Object::KOT_init_with_master(master);
  if (name) name->KOF_set_from_utf8("Zentrac");
  palette_color_names = static_cast<KOF_Widestring_List *>((new KOF_Widestring_List)->KOF_init());
  palette_colors = (new KOF_Object_Array)->KOF_init_with_capacity(16);
  // A facility that isn't local never reads the user defaults here. It turns three switches off,
  // while the other settings keep their initial values, such as 600 for the resolution.
  if (KOT_facility_kind() != KOT_FACILITY_LOCAL) {
    does_use_audio_commands = 0;
    does_use_cursor_selector = 0;
    does_use_information_selector = 0;
    return this;
  }
  read_engine_defaults();
  return this;
}

// The resolver was given both palette lists, so it is released before them.
HK_Engine_Preferences::~HK_Engine_Preferences() {
  ZQ_RELEASE(palette_resolver);
  ZQ_RELEASE(palette_color_names);
  ZQ_RELEASE(palette_colors);  // a retaining array: its colours go with it
}

// Overwrites a field only when its default exists and, for colour space, resolution and
// compression, lies within the accepted range. A refused value isn't corrected or clamped: the
// field simply keeps what it had.
void HK_Engine_Preferences::read_engine_defaults() {
  KOF_User_Defaults *defaults = engine_defaults();
  defaults->KOF_synchronize();
  auto integer = [&](HK_Engine_Preference_Key key) {
    return static_cast<int64_t>(defaults->KOF_integer_for_key(engine_preference_key(key)));
  };
  // Whatever the stored value is, the field ends up as exactly 0 or 1.
  auto flag = [&](HK_Engine_Preference_Key key, uint8_t &field) {
    if (engine_default_present(key)) field = defaults->KOF_bool_for_key(engine_preference_key(key)) ? 1 : 0;
  };
  if (engine_default_present(HK_PREFERENCE_EXPORT_REPRESENTATION))
    export_representation_type = static_cast<uint32_t>(integer(HK_PREFERENCE_EXPORT_REPRESENTATION));
  if (engine_default_present(HK_PREFERENCE_EXPORT_COLOR_SPACE)) {
    const int64_t value = integer(HK_PREFERENCE_EXPORT_COLOR_SPACE);
    // The range is tested on the 64-bit value before it is narrowed. A stored 4294967297 is
    // refused here, whereas narrowed first it would become 1 and pass.
    if (value >= 0 && value <= HK_EXPORT_COLOR_SPACE_MAXIMUM) export_color_space_type = static_cast<uint32_t>(value);
  }
  if (engine_default_present(HK_PREFERENCE_EXPORT_DPI)) {
    const int64_t value = integer(HK_PREFERENCE_EXPORT_DPI);
    // Zero is refused along with negatives, so a stored 0 leaves 600 in place, while 1 and 1200
    // are both accepted.
    if (value >= 1 && value <= HK_EXPORT_DPI_MAXIMUM) export_dpi = static_cast<uint32_t>(value);
  }
  if (engine_default_present(HK_PREFERENCE_EXPORT_COMPRESSION)) {
    const double value = defaults->KOF_double_for_key(engine_preference_key(HK_PREFERENCE_EXPORT_COMPRESSION));
    // A NaN fails both comparisons and so leaves the field unchanged.
    if (value >= 0.0 && value <= 1.0) export_compression_factor = value;
  }
  flag(HK_PREFERENCE_CURSOR_SELECTOR, does_use_cursor_selector);
  flag(HK_PREFERENCE_INFORMATION_SELECTOR, does_use_information_selector);
  flag(HK_PREFERENCE_AUDIO_COMMANDS, does_use_audio_commands);
  flag(HK_PREFERENCE_PROGRAMMER, is_programmer);
  flag(HK_PREFERENCE_CHART_TASKS_INSPECTOR, does_chart_tasks_standalone_inspector);
  const struct {
    HK_Engine_Preference_Key key;
    ZQ_Root *object;
  } palettes[] = {{HK_PREFERENCE_PALETTE_COLOR_NAMES, palette_color_names}, {HK_PREFERENCE_PALETTE_COLORS, palette_colors}};
  // Each palette is decoded on its own and the result is not checked, so a missing or unreadable
  // entry for the names doesn't stop the colours from loading.
  for (const auto &palette : palettes)
    if (KOF_Bytes *bytes = defaults->KOF_bytes_for_key(engine_preference_key(palette.key)))
      HK_decode_palette_bytes_into(bytes, palette.object, k_engine_palette_limit);
}

// Built on the first call and then reused. It is given the palette lists themselves, which this
// class refills in place and never replaces. The facility's colour table is looked up on that
// first call only, and is null when there is no user facility.
KOT_Palette_Resolver *HK_Engine_Preferences::get_KOT_palette_resolver() {
  if (palette_resolver) return palette_resolver;
  palette_resolver = static_cast<KOT_Palette_Resolver *>((new KOT_Palette_Resolver)->KOF_init());
  palette_resolver->set_KOT_own_color_names(palette_color_names);
  palette_resolver->set_KOT_own_colors(palette_colors);
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  palette_resolver->set_KOT_color_table(facility ? facility->get_KOT_color_table() : nullptr);
  palette_resolver->set_KOT_does_resolve_palettes(0);
  return palette_resolver;
}

// Goes from the facility to its document manager to the converter, and gives null as soon as a
// step is absent. The apply methods then skip the converter but still go on to store.
ZQ_Root *HK_Engine_Preferences::HK_export_converter() {
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  auto *manager = facility ? dynamic_cast<KOT_Document_Manager *>(facility->get_KOT_document_manager()) : nullptr;
  return manager ? manager->get_KOT_image_export_converter() : nullptr;
}

// More than a test: on a facility that isn't local it also asks for the account write, and returns
// false so that the caller leaves the user defaults alone. That write isn't tied to one setting,
// so HK_apply_engine_settings can request it nine times, or ten with a palette that isn't empty.
// Call it once per change, and only when a store is meant.
bool HK_Engine_Preferences::should_store_locally() {
  if (!stores_changes) return false;
  if (KOT_facility_kind() != KOT_FACILITY_LOCAL) {
    KOT_write_application_preferences();
    return false;
  }
  return true;
}

namespace {
// Synchronizes after each value, so a change doesn't wait for a later store to be flushed.
void engine_store_integer(HK_Engine_Preference_Key key, int32_t value) {
  engine_defaults()->KOF_set_integer_for_key(value, engine_preference_key(key));
  engine_defaults()->KOF_synchronize();
}
void engine_store_bool(HK_Engine_Preference_Key key, uint8_t value) {
  engine_defaults()->KOF_set_bool_for_key(value, engine_preference_key(key));
  engine_defaults()->KOF_synchronize();
}
}  // namespace

// The pattern for all four export settings: the converter is updated whether or not storing is on,
// and storing is decided afterwards. That is how KOT_apply_display_preferences can bring the
// converter up to date without writing anything.
void HK_Engine_Preferences::HK_apply_export_representation() {
  if (auto *converter = dynamic_cast<KOT_Image_Export_Converter *>(HK_export_converter()))
    converter->set_KOT_export_representation_type(export_representation_type);
  if (should_store_locally())
    engine_store_integer(HK_PREFERENCE_EXPORT_REPRESENTATION, static_cast<int32_t>(export_representation_type));
}

void HK_Engine_Preferences::HK_apply_export_color_space() {
  if (auto *converter = dynamic_cast<KOT_Image_Export_Converter *>(HK_export_converter()))
    converter->set_KOT_export_color_space_type(export_color_space_type);
  if (should_store_locally())
    engine_store_integer(HK_PREFERENCE_EXPORT_COLOR_SPACE, static_cast<int32_t>(export_color_space_type));
}

void HK_Engine_Preferences::HK_apply_export_dpi() {
  if (auto *converter = dynamic_cast<KOT_Image_Export_Converter *>(HK_export_converter()))
    converter->set_KOT_export_dpi(export_dpi);
  if (should_store_locally()) engine_store_integer(HK_PREFERENCE_EXPORT_DPI, static_cast<int32_t>(export_dpi));
}

void HK_Engine_Preferences::HK_apply_export_compression() {
  // The converter takes a float, while the user default below keeps the full double, so the stored
  // value loses no precision.
  if (auto *converter = dynamic_cast<KOT_Image_Export_Converter *>(HK_export_converter()))
    converter->set_KOT_export_compression_factor(static_cast<float>(export_compression_factor));
  if (should_store_locally()) {
    engine_defaults()->KOF_set_double_for_key(export_compression_factor,
                                              engine_preference_key(HK_PREFERENCE_EXPORT_COMPRESSION));
    engine_defaults()->KOF_synchronize();
  }
}

// The five switches have no converter to inform, so their store methods do nothing at all while
// stores_changes is 0.
void HK_Engine_Preferences::HK_store_does_use_cursor_selector() {
  if (should_store_locally()) engine_store_bool(HK_PREFERENCE_CURSOR_SELECTOR, does_use_cursor_selector);
}

void HK_Engine_Preferences::HK_store_does_use_information_selector() {
  if (should_store_locally()) engine_store_bool(HK_PREFERENCE_INFORMATION_SELECTOR, does_use_information_selector);
}

void HK_Engine_Preferences::HK_store_does_use_audio_commands() {
  if (should_store_locally()) engine_store_bool(HK_PREFERENCE_AUDIO_COMMANDS, does_use_audio_commands);
}

void HK_Engine_Preferences::HK_store_is_programmer() {
  if (should_store_locally()) engine_store_bool(HK_PREFERENCE_PROGRAMMER, is_programmer);
}

void HK_Engine_Preferences::HK_store_does_chart_tasks_standalone_inspector() {
  if (should_store_locally())
    engine_store_bool(HK_PREFERENCE_CHART_TASKS_INSPECTOR, does_chart_tasks_standalone_inspector);
}

void HK_Engine_Preferences::HK_store_palettes() {
  // Tested before should_store_locally, so an empty palette doesn't cause an account write either.
  // The colours decide for both lists: names without colours are not stored.
  if (!palette_colors || palette_colors->length == 0) return;
  if (!should_store_locally()) return;
  const struct {
    HK_Engine_Preference_Key key;
    ZQ_Root *object;
  } palettes[] = {{HK_PREFERENCE_PALETTE_COLOR_NAMES, palette_color_names}, {HK_PREFERENCE_PALETTE_COLORS, palette_colors}};
  for (const auto &palette : palettes) {
    // A fresh buffer for each palette, because the encoder appends to the bytes it is given and a
    // shared one would carry the names into the colours' entry.
    ZQ_Ref<KOF_Bytes> bytes((new KOF_Bytes)->KOF_init_with_capacity(256));
    if (HK_encode_palette_bytes(palette.object, bytes.get()))
      engine_defaults()->KOF_set_bytes_for_key(bytes.get(), engine_preference_key(palette.key));
  }
  // One synchronize covers both entries, so names and colours are flushed together.
  engine_defaults()->KOF_synchronize();
}

// Does no storing of its own: each call consults stores_changes, so the same sequence serves both
// the display-only and the storing variant below.
void HK_Engine_Preferences::HK_apply_engine_settings() {
  HK_apply_export_representation();
  HK_apply_export_color_space();
  HK_apply_export_dpi();
  HK_apply_export_compression();
  HK_store_does_use_cursor_selector();
  HK_store_does_use_information_selector();
  HK_store_does_use_audio_commands();
  HK_store_is_programmer();
  HK_store_does_chart_tasks_standalone_inspector();
  HK_store_palettes();
}

void HK_Engine_Preferences::KOT_apply_display_preferences() {
  KOT_Application_Edit_Object::KOT_apply_display_preferences();
  // Storing is off only for the ten calls that follow; the base's display preferences have already
  // run by then. Afterwards the flag is set to 1 whatever it was before.
  stores_changes = 0;
  HK_apply_engine_settings();
  stores_changes = 1;
}

void HK_Engine_Preferences::KOT_apply_all_preferences() {
  KOT_Application_Edit_Object::KOT_apply_all_preferences();
  HK_apply_engine_settings();
}

// Gives null when there is no editor class or no user facility; otherwise the facility supplies an
// editor of that class for the inspector.
ZQ_Root *HK_Engine_Preferences::KOT_editor_for_inspector(ZQ_Root *inspector) {
  ZQ_Class *editor_class = get_HK_application_editor_class();
  if (!editor_class) return nullptr;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  return facility ? facility->KOT_editor_of_class_for_object(editor_class, inspector) : nullptr;
}

// Refreshes the controls only if the inspector is showing this object at the moment. The attached
// editor serves just to find its owner; the editor refreshed is the owner's current one, which may
// be editing something else. A null at any step of the chain ends in no update.
void HK_Engine_Preferences::KOT_update_editor() {
  if (!get_HK_application_editor_class()) return;
  auto *editor = dynamic_cast<KOT_Editor *>(attached_editor);
  auto *owner = editor ? dynamic_cast<KOT_Inspector_Controller *>(editor->get_KOT_owner()) : nullptr;
  auto *shown = owner ? dynamic_cast<KOT_Editor *>(owner->get_KOT_current_editor()) : nullptr;
  if (shown && shown->get_KOT_edited_object() == this) shown->KOT_update_controls();
}

// Uses the same key strings as the user defaults, so renaming a key affects archives and stored
// defaults alike. Each number and switch is passed with a default value, 600 for the resolution
// for instance, while the two palettes are written as objects without one.
void HK_Engine_Preferences::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  KOT_Application_Edit_Object::KOF_encode_with_coder(coder);
  coder->KOF_encode_unsigned_for_key_default(export_representation_type,
                                             engine_preference_key(HK_PREFERENCE_EXPORT_REPRESENTATION), 0);
  coder->KOF_encode_unsigned_for_key_default(export_color_space_type,
                                             engine_preference_key(HK_PREFERENCE_EXPORT_COLOR_SPACE), 0);
  coder->KOF_encode_unsigned_for_key_default(export_dpi, engine_preference_key(HK_PREFERENCE_EXPORT_DPI), 600);
  coder->KOF_encode_double_for_key_default(export_compression_factor,
                                           engine_preference_key(HK_PREFERENCE_EXPORT_COMPRESSION), 1.0);
  coder->KOF_encode_bool_for_key_default(does_use_cursor_selector, engine_preference_key(HK_PREFERENCE_CURSOR_SELECTOR), 1);
  coder->KOF_encode_bool_for_key_default(does_use_information_selector,
                                         engine_preference_key(HK_PREFERENCE_INFORMATION_SELECTOR), 1);
  coder->KOF_encode_bool_for_key_default(does_use_audio_commands, engine_preference_key(HK_PREFERENCE_AUDIO_COMMANDS), 0);
  coder->KOF_encode_bool_for_key_default(is_programmer, engine_preference_key(HK_PREFERENCE_PROGRAMMER), 0);
  coder->KOF_encode_bool_for_key_default(does_chart_tasks_standalone_inspector,
                                         engine_preference_key(HK_PREFERENCE_CHART_TASKS_INSPECTOR), 0);
  coder->KOF_encode_object_for_key(palette_color_names, engine_preference_key(HK_PREFERENCE_PALETTE_COLOR_NAMES));
  coder->KOF_encode_object_for_key(palette_colors, engine_preference_key(HK_PREFERENCE_PALETTE_COLORS));
}

// Each field's current value is passed in along with its key, and the base's values are read
// first. Nothing is applied or stored here: the converter learns of decoded settings only through
// a later apply.
void HK_Engine_Preferences::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_Application_Edit_Object::KOF_decode_values_from_coder(coder);
  uint32_t status = 0;
  export_representation_type = coder->KOF_decode_unsigned_for_key_status(
      export_representation_type, engine_preference_key(HK_PREFERENCE_EXPORT_REPRESENTATION), &status);
  export_color_space_type = coder->KOF_decode_unsigned_for_key_status(
      export_color_space_type, engine_preference_key(HK_PREFERENCE_EXPORT_COLOR_SPACE), &status);
  export_dpi = coder->KOF_decode_unsigned_for_key_status(export_dpi, engine_preference_key(HK_PREFERENCE_EXPORT_DPI), &status);
  export_compression_factor = coder->KOF_decode_double_for_key_status(
      export_compression_factor, engine_preference_key(HK_PREFERENCE_EXPORT_COMPRESSION), &status);
  does_use_cursor_selector = coder->KOF_decode_bool_for_key_status(
      does_use_cursor_selector, engine_preference_key(HK_PREFERENCE_CURSOR_SELECTOR), &status);
  does_use_information_selector = coder->KOF_decode_bool_for_key_status(
      does_use_information_selector, engine_preference_key(HK_PREFERENCE_INFORMATION_SELECTOR), &status);
  does_use_audio_commands = coder->KOF_decode_bool_for_key_status(
      does_use_audio_commands, engine_preference_key(HK_PREFERENCE_AUDIO_COMMANDS), &status);
  is_programmer = coder->KOF_decode_bool_for_key_status(is_programmer, engine_preference_key(HK_PREFERENCE_PROGRAMMER), &status);
  does_chart_tasks_standalone_inspector = coder->KOF_decode_bool_for_key_status(
      does_chart_tasks_standalone_inspector, engine_preference_key(HK_PREFERENCE_CHART_TASKS_INSPECTOR), &status);
  // The lists are read back into the existing ones; another object is
  // dropped.
  const struct {
    HK_Engine_Preference_Key key;
    ZQ_Root *object;
  } palettes[] = {{HK_PREFERENCE_PALETTE_COLOR_NAMES, palette_color_names}, {HK_PREFERENCE_PALETTE_COLORS, palette_colors}};
  for (const auto &palette : palettes) {
    // A list that doesn't exist is skipped, since decoding needs an object to read into.
    if (!palette.object) continue;
    // The same exchange of references as in HK_decode_palette_bytes_into: one is taken for the
    // coder and given back when it returns the same list. Keeping the list's identity matters
    // because the palette resolver may already hold it.
    palette.object->KOF_retain();
    ZQ_Root *read = coder->KOF_decode_object_for_key_status(palette.object, engine_preference_key(palette.key), &status);
    if (read == palette.object) palette.object->KOF_release();
    else if (read) read->KOF_release();
  }
  // The coder may put objects of other classes into the array, so it is filtered here just as
  // after a read from the defaults.
  if (palette_colors) engine_keep_colors_only(palette_colors);
}

// ---------------------------------------------------------------------------
// HK_Engine_Edit_Companion

ZQ_DEFINE_CLASS(HK_Engine_Edit_Companion, KOT_Application_Companion, {}, {})

KOF_String_List *HK_Engine_Edit_Companion::get_KOF_key_table() {
  // Has a once flag of its own, so building this table neither triggers nor waits for the
  // preferences' setup.
  std::call_once(engine_companion_once, [] { engine_companion_keys = hk_parts::make_placeholder_table(); });
  return engine_companion_keys;
}

// Makes sure the key table exists before the base initializer runs.
HK_Engine_Edit_Companion *HK_Engine_Edit_Companion::KOT_init_with_user_facility(ZQ_Root *facility) {
  get_KOF_key_table();
  KOT_Application_Companion::KOT_init_with_user_facility(facility);
  return this;
}

// Creates the preferences with this companion as their master. The local reference is dropped at
// the end of the function, so the object lives on only through the one set_KOT_edit_part takes.
void HK_Engine_Edit_Companion::KOT_make_layers() {
  ZQ_Ref<HK_Engine_Preferences> made(
      static_cast<HK_Engine_Preferences *>((new HK_Engine_Preferences)->KOT_init_with_master(this)));
  set_KOT_edit_part(made.get());
}
