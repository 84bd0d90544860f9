/*
 * Supplies cursors by role and tracks which one is current. A table built from the role
 * definitions gives each role a getter name, a native cursor and a CSS text. Role sets make a
 * cursor on first request and cache it, or borrow it from the owner's set when they have a holder.
 * The native set passes changes on to the window system through KOT_Native_Cursor and KOI_Cursor,
 * while the CSS set records the new cursor and raises a change flag.
 */
#include "toolkit/kit/kot_cursor_set.h"

#include <cstring>
#include <mutex>

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "platform/ui/cursor/zqp_cursor.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/kot_named_item.h"

namespace {

struct Cursor_Role_Entry {
  const char *getter;
  const char *native;
  const char *css;
};

// The definition file is expanded into one row per role, and the role number is the row index. The
// order of entries in that file therefore has to follow the role numbers.
const Cursor_Role_Entry k_cursor_roles[KOT_CURSOR_ROLE_COUNT] = {
#define KOT_CURSOR_ROLE(role, getter, native, css) {getter, native, css},
#include "toolkit/kit/kot_cursor_roles.def"
#undef KOT_CURSOR_ROLE
};


KOT_Once cursor_set_once("KOT_Cursor_Set");

// Shared by every cursor made from an image, whatever the image.
constexpr KOT_Point k_cursor_image_hot_spot = {7, 7};

// Creates the eight standard cursors together on the first call, and call_once makes concurrent
// first callers wait until all are ready. Slot 0 stays empty so that an id can serve as the index;
// ids 0 and 9 answer nil. The table keeps its references, so callers receive a shared cursor they
// must not release unless they retained it.
KOI_Cursor *cursor_standard(uint32_t id) {
  static KOI_Cursor *cursors[9] = {};
  static std::once_flag once;
  std::call_once(once, [] {
    for (uint32_t i = 1; i <= 8; ++i) cursors[i] = (new KOI_Cursor)->KOT_init_with_platform_cursor(ZQP_cursor_standard(i));
  });
  return id >= 1 && id <= 8 ? cursors[id] : nullptr;
}

// The KOI_Cursor class operation of a name.
KOI_Cursor *cursor_of_class_operation(const char *name) {
  struct Named {
    const char *name;
    KOI_Cursor *(*make)();
  };
  static const Named named[] = {
      {"KOI_arrow_cursor", &KOI_Cursor::KOI_arrow_cursor},
      {"KOI_selection_cursor", &KOI_Cursor::KOI_selection_cursor},
      {"KOI_insertion_cursor", &KOI_Cursor::KOI_insertion_cursor},
      {"KOI_contextual_menu_cursor", &KOI_Cursor::KOI_contextual_menu_cursor},
      {"KOI_grab_cursor", &KOI_Cursor::KOI_grab_cursor},
      {"KOI_grabbing_cursor", &KOI_Cursor::KOI_grabbing_cursor},
      {"KOI_not_allowed_cursor", &KOI_Cursor::KOI_not_allowed_cursor},
      {"KOI_copy_cursor", &KOI_Cursor::KOI_copy_cursor},
      {"KOI_no_drop_cursor", &KOI_Cursor::KOI_no_drop_cursor},
  };
  for (const Named &entry : named)
    if (std::strcmp(entry.name, name) == 0) return entry.make();
  // An unlisted name gives nil, which KOT_Native_Cursor accepts as having no window cursor.
  return nullptr;
}

// The shared user facility (sent by name: it is a class of the documents).
ZQ_Root *cursor_shared_facility() {
  ZQ_Class *facility_class = KOF_class_from_name("KOT_User_Facility");
  ZQ_Selector shared = ZQ_SEL("get_KOT_shared_user_facility");
  // The class is looked up at run time, so each step may fail, and each failure answers nil.
  if (!facility_class || !facility_class->KOF_responds_to_selector(shared)) return nullptr;
  ZQ_Root *facility = nullptr;
  if (!facility_class->KOF_perform_selector_with_arguments(shared, "@", nullptr, &facility)) return nullptr;
  return facility;
}

// The cursor set of the owner (its get_KOT_cursor_set), nil when none.
ZQ_Root *cursor_set_of_owner(ZQ_Root *owner) {
  ZQ_Selector getter = ZQ_SEL("get_KOT_cursor_set");
  if (!owner || !owner->KOF_responds_to_selector(getter)) return nullptr;
  ZQ_Root *set = nullptr;
  if (!owner->KOF_perform_selector_with_arguments(getter, "@", nullptr, &set)) return nullptr;
  return set;
}

// The caller owns the string it gets; the uses below hand it to a ZQ_Ref at once.
KOF_String *cursor_string(const char *text) {
  auto *s = (new KOF_String)->KOF_init_with_capacity(32);
  s->KOF_append_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
  return s;
}

}  // namespace

void KOT_cursor_set_class_setup(int32_t command) {
  // Asking for one standard cursor is enough to create all of them.
  if (command == 1) KOT_run_once(cursor_set_once, [] { cursor_standard(1); });
}

// ---------------------------------------------------------------------------
// KOI_Cursor

ZQ_DEFINE_CLASS(KOI_Cursor, KOI_Object, {}, {})

KOI_Cursor *KOI_Cursor::KOF_init() {
  KOI_Object::KOF_init();
  return this;
}

KOI_Cursor::~KOI_Cursor() { ZQP_cursor_release(platform_cursor); }

ZQ_Class *KOI_Cursor::KOI_exposed_class() { return KOF_class_record(); }

KOI_Cursor *KOI_Cursor::KOT_init_with_platform_cursor(ZQP_Cursor *cursor) {
  KOF_init();
  // Retain comes before release because both may be the same cursor. Releasing first could drop
  // its last reference before it is stored again.
  ZQP_cursor_retain(cursor);
  ZQP_cursor_release(platform_cursor);
  platform_cursor = cursor;
  return this;
}

KOI_Cursor *KOI_Cursor::KOI_arrow_cursor() { return cursor_standard(ZQP_CURSOR_ARROW); }
KOI_Cursor *KOI_Cursor::KOI_selection_cursor() { return cursor_standard(ZQP_CURSOR_POINTING_HAND); }
KOI_Cursor *KOI_Cursor::KOI_insertion_cursor() { return cursor_standard(ZQP_CURSOR_IBEAM); }
KOI_Cursor *KOI_Cursor::KOI_contextual_menu_cursor() { return cursor_standard(ZQP_CURSOR_CONTEXTUAL_MENU); }
KOI_Cursor *KOI_Cursor::KOI_grab_cursor() { return cursor_standard(ZQP_CURSOR_OPEN_HAND); }
KOI_Cursor *KOI_Cursor::KOI_grabbing_cursor() { return cursor_standard(ZQP_CURSOR_CLOSED_HAND); }
KOI_Cursor *KOI_Cursor::KOI_not_allowed_cursor() { return cursor_standard(ZQP_CURSOR_NOT_ALLOWED); }
KOI_Cursor *KOI_Cursor::KOI_copy_cursor() { return cursor_standard(ZQP_CURSOR_DRAG_COPY); }
// Shares its id with KOI_not_allowed_cursor, so both answer the same object.
KOI_Cursor *KOI_Cursor::KOI_no_drop_cursor() { return cursor_standard(ZQP_CURSOR_NOT_ALLOWED); }
void KOI_Cursor::KOI_pop() { ZQP_cursor_pop(); }
void KOI_Cursor::KOI_hide() { ZQP_cursor_hide(); }
void KOI_Cursor::KOI_unhide() { ZQP_cursor_unhide(); }
void KOI_Cursor::KOI_set() { ZQP_cursor_set(platform_cursor); }
void KOI_Cursor::KOI_push() { ZQP_cursor_push(platform_cursor); }
// Takes the top cursor off the window system's stack, whichever object pushed it.
void KOI_Cursor::KOI_pop_cursor() { ZQP_cursor_pop(); }

KOT_Point KOI_Cursor::KOT_hot_spot() {
  KOT_Point point{0, 0};
  ZQP_cursor_hot_spot(platform_cursor, &point.x, &point.y);
  return point;
}

// ---------------------------------------------------------------------------
// KOT_Native_Cursor

ZQ_DEFINE_CLASS(KOT_Native_Cursor, ZQ_Root, {}, {})

KOT_Native_Cursor::~KOT_Native_Cursor() { ZQ_RELEASE(window_cursor); }

KOT_Native_Cursor *KOT_Native_Cursor::KOT_init_with_cursor(KOI_Cursor *cursor) {
  ZQ_Root::KOF_init();
  // Retained before the old one is released, in case the same cursor is passed again.
  if (cursor) cursor->KOF_retain();
  ZQ_RELEASE(window_cursor);
  window_cursor = cursor;
  hot_spot = cursor ? cursor->KOT_hot_spot() : KOT_Point{0, 0};
  return this;
}

// Looks the image up by name and builds a window-system cursor from its pixels. A missing image,
// missing pixels or a failed creation all lead to the same fallback, an object without a window
// cursor that still knows its hot spot.
KOT_Native_Cursor *KOT_Native_Cursor::KOT_init_with_image_name_hot_spot(KOF_String *name, KOT_Point point) {
  ZQ_Ref<KOF_String> folder(cursor_string("cursor_images"));
  ZQ_Ref<KOF_String> bundle(cursor_string("Quorvel_KOT"));
  ZQ_Ref<KOI_Image> image(KOI_Image::KOI_image_from_name_resource_name_collection_name_user_facilities(
      name, folder.get(), bundle.get(), cursor_shared_facility()));
  ZQP_Image *pixels = image ? image->KOI_cg_image() : nullptr;
  ZQP_Cursor *made = pixels ? ZQP_cursor_create_with_image(pixels, point.x, point.y) : nullptr;
  if (!made) {
    // No window-system cursor, but the hot spot the role's record gives.
    KOT_init_with_cursor(nullptr);
    // Must follow the initialization, which resets the hot spot to 0, 0 when there is no cursor.
    hot_spot = point;
    return this;
  }
  ZQ_Ref<KOI_Cursor> cursor((new KOI_Cursor)->KOT_init_with_platform_cursor(made));
  // The wrapper has retained the platform cursor, so the reference from its creation is given up
  // here.
  ZQP_cursor_release(made);
  return KOT_init_with_cursor(cursor.get());
}

// Tells whether this cursor still has to be set. 0 means it has no window cursor, 2 that the other
// one differs or has none, 1 that both match and it is showing, and 3 that both match but the
// window system shows something else. Platform cursors are compared by address, so two wrappers of
// one platform cursor count as equal.
uint32_t KOT_Native_Cursor::KOT_compare_with_cursor(KOT_Native_Cursor *other) {
  ZQP_Cursor *own = window_cursor ? window_cursor->get_KOT_platform_cursor() : nullptr;
  if (!own) return 0;
  ZQP_Cursor *theirs = other && other->window_cursor ? other->window_cursor->get_KOT_platform_cursor() : nullptr;
  if (theirs != own) return 2;
  return ZQP_cursor_current() == own ? 1 : 3;
}

void KOT_Native_Cursor::KOT_set() {
  if (window_cursor) window_cursor->KOI_set();
}
// Push and pop both do nothing without a window cursor, so a matched pair leaves the cursor stack
// balanced.
void KOT_Native_Cursor::KOT_push() {
  if (window_cursor) window_cursor->KOI_push();
}
void KOT_Native_Cursor::KOT_pop() {
  if (window_cursor) window_cursor->KOI_pop_cursor();
}

// ---------------------------------------------------------------------------
// KOT_Cursor_Set

ZQ_DEFINE_CLASS(KOT_Cursor_Set, ZQ_Root, {}, {})

KOT_Cursor_Set *KOT_Cursor_Set::KOT_init_with_owner_holder(ZQ_Root *owner_object, ZQ_Root *holder_object) {
  ZQ_Root::KOF_init();
  // Owner and holder are stored before any cursor is requested, since the role lookup in
  // KOT_Role_Cursor_Set depends on both.
  owner = owner_object;
  holder = holder_object;
  current_cursor = get_KOT_default_cursor();
  return this;
}

const char *KOT_Cursor_Set::KOT_getter_name_of_role(uint32_t role) {
  return role < KOT_CURSOR_ROLE_COUNT ? k_cursor_roles[role].getter : nullptr;
}

// The base set has no cursors of its own. It reports the missing override under the role's getter
// name, or under this method's name when the role is out of range, and answers nil.
ZQ_Root *KOT_Cursor_Set::KOT_cursor_for_role(uint32_t role) {
  const char *getter = KOT_getter_name_of_role(role);
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(getter ? getter : "KOT_cursor_for_role:"), this,
      KOF_note("This method always needs to be overloaded."));
  return nullptr;
}

void KOT_Cursor_Set::KOT_set_cursor_or_arrow(ZQ_Root *cursor) {
  current_cursor = cursor ? cursor : get_KOT_default_cursor();
}
void KOT_Cursor_Set::KOT_set_cursor_or_selection_cursor(ZQ_Root *cursor) {
  current_cursor = cursor ? cursor : get_KOT_default_cursor();
}
void KOT_Cursor_Set::KOT_reset_cursor(ZQ_Root *cursor) { current_cursor = cursor ? cursor : get_KOT_default_cursor(); }

// ---------------------------------------------------------------------------
// KOT_Role_Cursor_Set

ZQ_DEFINE_CLASS(KOT_Role_Cursor_Set, KOT_Cursor_Set, {}, {})

KOT_Role_Cursor_Set *KOT_Role_Cursor_Set::KOT_init_with_owner_holder(ZQ_Root *owner_object, ZQ_Root *holder_object) {
  KOT_Cursor_Set::KOT_init_with_owner_holder(owner_object, holder_object);
  get_KOT_arrow_cursor();
  get_KOT_selection_cursor();
  return this;
}

KOT_Role_Cursor_Set::~KOT_Role_Cursor_Set() {
  // Only a set without a holder made its own cursors. With a holder the slots point to cursors of
  // the owner's set, and releasing them here would take away references this set does not have.
  if (!holder) {
    for (ZQ_Root *&slot : slots) ZQ_RELEASE(slot);
  }
}

ZQ_Root *KOT_Role_Cursor_Set::KOT_cursor_for_role(uint32_t role) {
  if (role >= KOT_CURSOR_ROLE_COUNT) return nullptr;
  // A cursor is looked up or made once and then reused. A nil result is not remembered, so the
  // next request tries again.
  if (slots[role]) return slots[role];
  if (holder) {
    auto *shared = dynamic_cast<KOT_Cursor_Set *>(cursor_set_of_owner(owner));
    // The comparison with this prevents endless recursion when the owner's set is this very set.
    // Borrowed cursors are not retained, so the lending set has to outlive this one.
    if (shared && shared != this) slots[role] = shared->KOT_cursor_for_role(role);
  } else {
    slots[role] = KOT_make_cursor_for_role(role);
  }
  return slots[role];
}

// Subclasses answer a new cursor, and the slot takes over its reference.
ZQ_Root *KOT_Role_Cursor_Set::KOT_make_cursor_for_role(uint32_t) { return nullptr; }

// ---------------------------------------------------------------------------
// KOT_Native_Cursor_Set

ZQ_DEFINE_CLASS(KOT_Native_Cursor_Set, KOT_Role_Cursor_Set, {}, {})

ZQ_Root *KOT_Native_Cursor_Set::KOT_make_cursor_for_role(uint32_t role) {
  // The role indexes the table unchecked here; KOT_cursor_for_role has already rejected numbers
  // out of range.
  const char *native = k_cursor_roles[role].native;
  // The prefix is six characters long, so image:grab asks for the image named grab. Any other text
  // is taken as the name of a KOI_Cursor class operation.
  if (std::strncmp(native, "image:", 6) == 0) {
    ZQ_Ref<KOF_String> name(cursor_string(native + 6));
    return (new KOT_Native_Cursor)->KOT_init_with_image_name_hot_spot(name.get(), k_cursor_image_hot_spot);
  }
  return (new KOT_Native_Cursor)->KOT_init_with_cursor(cursor_of_class_operation(native));
}

// Sets the window-system cursor only where needed, then records the new one. If the arrow is
// current and requested again while something else has put up a text cursor, the comparison gives
// 3 and the arrow is set anew. A cursor of another class is recorded without touching the window
// system.
void KOT_Native_Cursor_Set::make_current(ZQ_Root *cursor) {
  auto *next = dynamic_cast<KOT_Native_Cursor *>(cursor);
  if (next) {
    const uint32_t compared = next->KOT_compare_with_cursor(dynamic_cast<KOT_Native_Cursor *>(current_cursor));
    if (compared == 2 || compared == 3) next->KOT_set();
  }
  current_cursor = cursor;
}

void KOT_Native_Cursor_Set::KOT_set_cursor_or_arrow(ZQ_Root *cursor) {
  make_current(cursor ? cursor : get_KOT_default_cursor());
}

void KOT_Native_Cursor_Set::KOT_set_cursor_or_selection_cursor(ZQ_Root *cursor) {
  make_current(cursor ? cursor : get_KOT_selection_cursor());
}

void KOT_Native_Cursor_Set::KOT_reset_cursor(ZQ_Root *cursor) {
  ZQ_Root *next = cursor ? cursor : get_KOT_selection_cursor();
  // Unlike make_current, a reset sets the cursor without comparing first.
  if (auto *native = dynamic_cast<KOT_Native_Cursor *>(next)) native->KOT_set();
  current_cursor = next;
}

void KOT_Native_Cursor_Set::KOT_hide_cursor() {
  // Saved first, because the last step replaces the current cursor with the one for none.
  remembered_cursor = current_cursor;
  KOI_Cursor::KOI_hide();
  current_cursor = get_KOT_none_cursor();
}

void KOT_Native_Cursor_Set::KOT_unhide_cursor() {
  KOI_Cursor::KOI_unhide();
  current_cursor = remembered_cursor;
}

// ---------------------------------------------------------------------------
// KOT_CSS_Cursor_Set

ZQ_DEFINE_CLASS(KOT_CSS_Cursor_Set, KOT_Role_Cursor_Set, {}, {})

KOT_CSS_Cursor_Set *KOT_CSS_Cursor_Set::KOT_init_with_owner_holder(ZQ_Root *owner_object, ZQ_Root *holder_object) {
  KOT_Role_Cursor_Set::KOT_init_with_owner_holder(owner_object, holder_object);
  // Raised at the start so that the initial cursor counts as a change too.
  cursor_did_change = 1;
  return this;
}

ZQ_Root *KOT_CSS_Cursor_Set::KOT_make_cursor_for_role(uint32_t role) {
  ZQ_Ref<KOF_String> text(cursor_string(k_cursor_roles[role].css));
  // The cursor is just a named item carrying the CSS text; no window-system object is involved.
  return (new KOT_Named_Item)->KOT_init_with_name(text.get());
}

void KOT_CSS_Cursor_Set::change_to(ZQ_Root *cursor) {
  // Comparing addresses is enough because each role's item is cached in its slot. Choosing the
  // current cursor again leaves the flag as it was.
  if (cursor == current_cursor) return;
  current_cursor = cursor;
  cursor_did_change = 1;
}

void KOT_CSS_Cursor_Set::KOT_set_cursor_or_arrow(ZQ_Root *cursor) { change_to(cursor ? cursor : get_KOT_default_cursor()); }
void KOT_CSS_Cursor_Set::KOT_set_cursor_or_selection_cursor(ZQ_Root *cursor) {
  change_to(cursor ? cursor : get_KOT_selection_cursor());
}
void KOT_CSS_Cursor_Set::KOT_reset_cursor(ZQ_Root *cursor) { change_to(cursor ? cursor : get_KOT_default_cursor()); }

void KOT_CSS_Cursor_Set::KOT_hide_cursor() {
  ZQ_Root *none = get_KOT_none_cursor();
  // A second hide must stop here, or the none cursor would replace the remembered one and unhiding
  // could not bring the earlier cursor back.
  if (current_cursor == none) return;
  remembered_cursor = current_cursor;
  current_cursor = none;
  cursor_did_change = 1;
}

void KOT_CSS_Cursor_Set::KOT_unhide_cursor() {
  // Nothing to restore when the remembered cursor is already current, so no change is flagged.
  if (current_cursor == remembered_cursor) return;
  current_cursor = remembered_cursor;
  cursor_did_change = 1;
}
