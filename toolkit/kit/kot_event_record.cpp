/*
 * Turns window-system events, explicit values or other records into event records that the toolkit
 * can pass around. Each initialiser first resets the source part, then clears the record's own
 * fields, and only then fills in what the event type provides. Records made from native mouse
 * events also store their position in a variable shared by all records, from which native key and
 * scroll events take their location. Copying duplicates the character strings but gives the copy a
 * fresh time and no native event.
 */
#include "toolkit/kit/kot_event_record.h"

#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "platform/ui/zqp_clock.h"
#include "platform/ui/zqp_native_event.h"
#include "toolkit/coding/kot_once.h"

#include <cmath>

namespace {

KOT_Once source_once("KOT_Event_Source");
KOT_Once record_once("KOT_Event_Record");
// Shared by all records and written by native mouse events and the static setter. It stays (0, 0)
// until one of them runs.
KOT_Point last_mouse_location = {0, 0};

// The time of day on the window layer's clock.
KOF_Time_Value now_time_value() {
  const double t = ZQP_clock_now();
  const double whole = std::floor(t);
  // Splits the clock value into whole units and billionths: 12.25 becomes 12 and 250000000.
  return KOF_Time_Value{static_cast<uint64_t>(whole), static_cast<uint64_t>((t - whole) * 1e9)};
}

KOF_Widestring *new_widestring_of(const std::u32string &text) {
  // One more than the text length, so that even an empty text asks for a capacity of at least 1.
  // The caller owns the new string.
  KOF_Widestring *s = (new KOF_Widestring)->KOF_init_with_capacity(static_cast<uint32_t>(text.size()) + 1);
  for (char32_t c : text) KOF_widestring_append(s, static_cast<uint32_t>(c));
  return s;
}

KOF_Widestring *new_widestring_of_character(uint32_t character) {
  KOF_Widestring *s = (new KOF_Widestring)->KOF_init_with_capacity(12);
  KOF_widestring_append(s, character);
  return s;
}

}  // namespace

extern "C" void KOT_event_source_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(source_once, [] {});
}

extern "C" void KOT_event_record_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(record_once, [] {});
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(KOT_Native_Event, ZQ_Root, {}, {})

KOT_Native_Event *KOT_Native_Event::KOT_init_with_platform_event(const ZQP_Native_Event *value) {
  ZQ_Root::KOF_init();
  delete event;
  // The wrapper keeps its own copy, so the caller's event need not outlive it. A nil value gives a
  // default event, which leaves the pointer usable after this initialiser.
  event = value ? new ZQP_Native_Event(*value) : new ZQP_Native_Event;
  return this;
}

KOT_Native_Event::~KOT_Native_Event() { delete event; }

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(KOT_Event_Source, ZQ_Root, {}, {})

KOT_Event_Source *KOT_Event_Source::KOF_init() {
  ZQ_Root::KOF_init();
  KOT_event_source_class_setup(1);
  owner_object = nullptr;
  is_repeat = 0;
  is_handled = 0;
  return this;
}

KOT_Event_Source *KOT_Event_Source::KOT_init_with_owner(ZQ_Root *owner) {
  // The qualified call stays at this level even when the object is a KOT_Event_Record, whose own
  // KOF_init would also clear the record and make strings.
  KOT_Event_Source::KOF_init();
  owner_object = owner;
  return this;
}

KOT_Event_Source *KOT_Event_Source::KOT_init_with_record(KOT_Event_Source *record) {
  KOT_Event_Source::KOF_init();
  KOT_Event_Source::KOT_copy_from(record);
  return this;
}

void KOT_Event_Source::KOT_copy_from(KOT_Event_Source *record) {
  // Cleared before the nil test, so a copy starts out unhandled whatever the source says, even
  // when there is no source.
  is_handled = 0;
  if (!record) return;
  owner_object = record->owner_object;
  is_repeat = record->is_repeat;
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(KOT_Event_Record, KOT_Event_Source, {}, {})

KOT_Point KOT_Event_Record::KOT_last_mouse_location() { return last_mouse_location; }
void KOT_Event_Record::KOT_set_last_mouse_location(KOT_Point point) { last_mouse_location = point; }

// Brings every field of the record level to a known state, so the initialisers need to set only
// what differs. The time becomes the present time, not zero, and the strings are released without
// replacements; an initialiser that needs strings makes them afterwards.
void KOT_Event_Record::clear_record_fields() {
  category = type = pressed_buttons = modifier_flags = 0;
  time_stamp = now_time_value();
  location = KOT_Point{0, 0};
  window = view = nullptr;
  ZQ_RELEASE(characters);
  ZQ_RELEASE(characters_ignoring_modifiers);
  click_count = button_number = event_number = key_code = tracking_number = 0;
  pressure = delta_x = delta_y = delta_z = 0;
  user_data = nullptr;
  ZQ_RELEASE(native_event);
  hit_tolerance = 3.0;
}

KOT_Event_Record *KOT_Event_Record::KOF_init() {
  KOT_Event_Source::KOF_init();
  KOT_event_record_class_setup(1);
  clear_record_fields();
  characters = (new KOF_Widestring)->KOF_init();
  characters_ignoring_modifiers = (new KOF_Widestring)->KOF_init();
  return this;
}

KOT_Event_Record *KOT_Event_Record::KOT_init_with_native_event_view(KOT_Native_Event *native, ZQ_Root *target_view) {
  KOT_Event_Source::KOF_init();
  KOT_event_record_class_setup(1);
  clear_record_fields();
  // Without a native event the result is still a valid record, with type and category 0, the
  // present time and no strings.
  if (!native || !native->event) return this;
  const ZQP_Native_Event &e = *native->event;
  native_event = native;
  // The record holds this reference until it is destroyed, cleared or copied into.
  native->KOF_retain();
  type = e.type;
  // The buttons are read from the shared queue when the record is made, not from the event, so
  // they show the state at that moment.
  pressed_buttons = ZQP_Event_Queue::shared().pressed_mouse_buttons();
  modifier_flags = static_cast<uint32_t>(e.modifier_flags);
  window = static_cast<ZQ_Root *>(e.window);
  view = target_view;
  // Negative times become 0, because converting a negative number to an unsigned type is
  // undefined. A stamp of 7.5 gives 7 and 500000000, and -2 gives 0 and 0.
  const double t = e.timestamp > 0 ? e.timestamp : 0;
  const double whole = std::floor(t);
  time_stamp = KOF_Time_Value{static_cast<uint64_t>(whole), static_cast<uint64_t>((t - whole) * 1e9)};
  // The type decides which event fields are read. Fields a case does not mention keep their
  // cleared values; mouse and scroll records, for example, get no character strings here.
  switch (type) {
    case 1: case 2: case 3: case 4: case 6: case 7:
      category = KOT_EVENT_CATEGORY_MOUSE;
      // Storing the position in the shared variable as well lets later key and scroll events
      // report it.
      location = last_mouse_location = KOT_Point{e.x, e.y};
      is_repeat = 0;
      click_count = e.click_count;
      pressure = e.pressure;
      button_number = e.button_number;
      event_number = static_cast<uint32_t>(e.event_number);
      break;
    // This type carries movement deltas where the previous group carries click, pressure and
    // button data.
    case 5:
      category = KOT_EVENT_CATEGORY_MOUSE;
      location = last_mouse_location = KOT_Point{e.x, e.y};
      is_repeat = 0;
      delta_x = e.delta_x;
      delta_y = e.delta_y;
      delta_z = e.delta_z;
      break;
    case 8: case 9: case 17:
      category = KOT_EVENT_CATEGORY_MOUSE;
      location = last_mouse_location = KOT_Point{e.x, e.y};
      is_repeat = 0;
      event_number = static_cast<uint32_t>(e.event_number);
      user_data = e.user_data;
      tracking_number = static_cast<uint32_t>(e.tracking_number);
      break;
    case 10: case 11:
      category = KOT_EVENT_CATEGORY_KEY;
      // The event's own x and y are not used here. After a mouse event at (40, 12), a key event is
      // located at (40, 12) too.
      location = last_mouse_location;
      characters = new_widestring_of(e.characters);
      characters_ignoring_modifiers = new_widestring_of(e.characters_ignoring_modifiers);
      key_code = e.key_code;
      is_repeat = e.is_repeat ? 1 : 0;
      break;
    // Only the key code is taken: the characters are not read and the repeat flag is set to 0.
    case 12:
      category = KOT_EVENT_CATEGORY_KEY;
      location = last_mouse_location;
      key_code = e.key_code;
      is_repeat = 0;
      break;
    case 22:
      category = KOT_EVENT_CATEGORY_SCROLL_WHEEL;
      location = last_mouse_location;
      delta_x = e.delta_x;
      delta_y = e.delta_y;
      delta_z = e.delta_z;
      break;
    // Other types keep their type, flags, window, view and time, but have category 0 and location
    // (0, 0).
    default:
      break;
  }
  return this;
}

KOT_Event_Record *
KOT_Event_Record::KOT_init_with_type_modifier_flags_character_character_ignoring_modifiers_is_repeat_key_code(
    uint32_t event_type, uint32_t flags, uint32_t character, uint32_t character_ignoring_modifiers,
    uint8_t repeat, uint32_t code) {
  KOT_Event_Source::KOF_init();
  KOT_event_record_class_setup(1);
  clear_record_fields();
  type = event_type;
  modifier_flags = flags;
  // Records built from explicit values keep location (0, 0) and neither read nor change the shared
  // mouse location. For mouse and scroll types only the category is added; the character and key
  // arguments are ignored.
  switch (event_type) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9:
      category = KOT_EVENT_CATEGORY_MOUSE;
      break;
    case 10: case 11:
      category = KOT_EVENT_CATEGORY_KEY;
      characters = new_widestring_of_character(character);
      characters_ignoring_modifiers = new_widestring_of_character(character_ignoring_modifiers);
      key_code = code;
      is_repeat = repeat ? 1 : 0;
      break;
    case 12:
      category = KOT_EVENT_CATEGORY_KEY;
      key_code = code;
      is_repeat = repeat ? 1 : 0;
      break;
    case 22:
      category = KOT_EVENT_CATEGORY_SCROLL_WHEEL;
      break;
    default:
      break;
  }
  return this;
}

KOT_Event_Record *KOT_Event_Record::KOT_init_with_record(KOT_Event_Source *record) {
  KOT_Event_Source::KOF_init();
  KOT_event_record_class_setup(1);
  // Clearing comes first because the copy returns early for a nil source or one that is not an
  // event record, and the fields must then already hold their defaults.
  clear_record_fields();
  KOT_copy_from(record);
  return this;
}

namespace {
// Copies the source's characters into the receiver's own string (made
// when missing), or empties it when the source has none.
void copy_characters(KOF_Widestring *&target, KOF_Widestring *source) {
  // The target is a reference to the record's pointer, so a string made here is stored in the
  // record. Copying the elements keeps the two records from sharing one string.
  if (!target) target = (new KOF_Widestring)->KOF_init();
  if (source) target->KOF_widestring_copy_elements_count(source->characters, source->length);
  else target->KOF_resize_to_length(0);
}
}  // namespace

void KOT_Event_Record::KOT_copy_from(KOT_Event_Source *source) {
  KOT_Event_Source::KOT_copy_from(source);
  // The copy is stamped with the present time, not the source's, and drops its native event. Both
  // happen before the source is examined, so they also apply to a nil source or a copy onto
  // itself.
  time_stamp = now_time_value();
  ZQ_RELEASE(native_event);
  auto *r = dynamic_cast<KOT_Event_Record *>(source);
  // A plain event source has only the owner and repeat flag to give, which the base call has
  // already copied. A record copied onto itself stops here too, as its fields are already right.
  if (!r || r == this) return;
  category = r->category;
  type = r->type;
  pressed_buttons = r->pressed_buttons;
  modifier_flags = r->modifier_flags;
  location = r->location;
  window = r->window;
  view = r->view;
  click_count = r->click_count;
  pressure = r->pressure;
  button_number = r->button_number;
  event_number = r->event_number;
  key_code = r->key_code;
  tracking_number = r->tracking_number;
  user_data = r->user_data;
  delta_x = r->delta_x;
  delta_y = r->delta_y;
  delta_z = r->delta_z;
  hit_tolerance = r->hit_tolerance;
  copy_characters(characters, r->characters);
  copy_characters(characters_ignoring_modifiers, r->characters_ignoring_modifiers);
}

void KOT_Event_Record::set_KOT_characters(KOF_Widestring *v) { ZQ_assign_retained(characters, v); }

void KOT_Event_Record::set_KOT_characters_ignoring_modifiers(KOF_Widestring *v) {
  ZQ_assign_retained(characters_ignoring_modifiers, v);
}

// Only the strings and the native event are released. The window, view and user data are stored
// without a reference, so they remain their owners' business.
KOT_Event_Record::~KOT_Event_Record() {
  ZQ_RELEASE(characters);
  ZQ_RELEASE(characters_ignoring_modifiers);
  ZQ_RELEASE(native_event);
}
