// Cursors and cursor sets. A cursor set hands out a cursor per role (the
// 25 roles of KOT_Cursor_Role) and makes one current. The native set's
// cursors are window-system cursors (KOI_Cursor over platform/ui/cursor:
// standard ones, or the toolkit's cursor images with hot spot (7, 7)); the
// CSS set's are named items holding CSS declarations for served pages. A
// set with a holder (a document or controls holder) borrows every cursor
// from its owner's set (the user facility's get_KOT_cursor_set), so all of
// a user's documents share one set of cursors.
#pragma once

#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/kit/koi_object.h"

class KOF_String;
struct ZQP_Cursor;

// The roles, in slot order.
enum KOT_Cursor_Role : uint32_t {
#define KOT_CURSOR_ROLE(role, getter, native, css) KOT_CURSOR_ROLE_##role,
#include "toolkit/kit/kot_cursor_roles.def"
#undef KOT_CURSOR_ROLE
  KOT_CURSOR_ROLE_COUNT
};

// The window-system cursor facade.
class KOI_Cursor : public KOI_Object {
  ZQ_DECLARE_CLASS(KOI_Cursor)

  KOF_String *KOI_name = nullptr;  // not owned
  ZQP_Cursor *platform_cursor = nullptr;  // one reference

  KOI_Cursor *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  // A cursor over a window-system cursor (a reference is taken).
  virtual KOI_Cursor *KOT_init_with_platform_cursor(ZQP_Cursor *cursor);
  // The standard window-system cursors (shared, never released).
  static KOI_Cursor *KOI_arrow_cursor();
  static KOI_Cursor *KOI_selection_cursor();
  static KOI_Cursor *KOI_insertion_cursor();
  static KOI_Cursor *KOI_contextual_menu_cursor();
  static KOI_Cursor *KOI_grab_cursor();
  static KOI_Cursor *KOI_grabbing_cursor();
  static KOI_Cursor *KOI_not_allowed_cursor();
  static KOI_Cursor *KOI_copy_cursor();
  static KOI_Cursor *KOI_no_drop_cursor();
  static void KOI_pop();
  static void KOI_hide();
  static void KOI_unhide();
  virtual void KOI_set();
  virtual void KOI_push();
  virtual void KOI_pop_cursor();
  KOF_String *get_KOI_name() { return KOI_name; }
  void set_KOI_name(KOF_String *value) { KOI_name = value; }
  ZQP_Cursor *get_KOT_platform_cursor() { return platform_cursor; }
  KOT_Point KOT_hot_spot();

 protected:
  ~KOI_Cursor() override;
};

// A window-system cursor with its hot spot, as the native set hands out.
class KOT_Native_Cursor : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Native_Cursor)

  KOI_Cursor *window_cursor = nullptr;  // owned
  KOT_Point hot_spot = {0, 0};

  // Takes a reference on the cursor (nil: a cursor that shows nothing) and
  // copies its hot spot.
  virtual KOT_Native_Cursor *KOT_init_with_cursor(KOI_Cursor *cursor);
  // The toolkit's cursor image of the name (subfolder "cursor_images" of
  // the "Quorvel_KOT" bundle of the shared user facility); without the
  // image the cursor has no window-system cursor.
  virtual KOT_Native_Cursor *KOT_init_with_image_name_hot_spot(KOF_String *name, KOT_Point point);
  // 0 without a window-system cursor; 2 when the other holds a different
  // one; else 1 when the window system shows this one, 3 when not.
  virtual uint32_t KOT_compare_with_cursor(KOT_Native_Cursor *other);
  virtual void KOT_set();
  virtual void KOT_push();
  virtual void KOT_pop();
  KOI_Cursor *get_KOT_window_cursor() { return window_cursor; }
  KOT_Point get_KOT_hot_spot() { return hot_spot; }

 protected:
  ~KOT_Native_Cursor() override;
};

class KOT_Cursor_Set : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Cursor_Set)

  ZQ_Root *owner = nullptr;           // answers get_KOT_cursor_set; not owned
  ZQ_Root *holder = nullptr;          // not owned
  ZQ_Root *current_cursor = nullptr;  // not owned

  // Stores both, then makes the default cursor current.
  virtual KOT_Cursor_Set *KOT_init_with_owner_holder(ZQ_Root *owner_object, ZQ_Root *holder_object);
  // The cursor of a role; the base reports that it needs overloading.
  virtual ZQ_Root *KOT_cursor_for_role(uint32_t role);
  ZQ_Root *get_KOT_default_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_DEFAULT); }
  ZQ_Root *get_KOT_not_allowed_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_NOT_ALLOWED); }
  ZQ_Root *get_KOT_copy_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_COPY); }
  ZQ_Root *get_KOT_no_drop_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_NO_DROP); }
  ZQ_Root *get_KOT_arrow_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_ARROW); }
  ZQ_Root *get_KOT_cross_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_CROSS); }
  ZQ_Root *get_KOT_cross_hair_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_CROSS_HAIR); }
  ZQ_Root *get_KOT_magnifier_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_MAGNIFIER); }
  ZQ_Root *get_KOT_selection_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_SELECTION); }
  ZQ_Root *get_KOT_insertion_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_INSERTION); }
  ZQ_Root *get_KOT_contextual_menu_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_CONTEXTUAL_MENU); }
  ZQ_Root *get_KOT_grab_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_GRAB); }
  ZQ_Root *get_KOT_grabbing_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_GRABBING); }
  ZQ_Root *get_KOT_rotate_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_ROTATE); }
  ZQ_Root *get_KOT_move_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_MOVE); }
  ZQ_Root *get_KOT_resize_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_RESIZE); }
  ZQ_Root *get_KOT_horizontal_resize_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_HORIZONTAL_RESIZE); }
  ZQ_Root *get_KOT_vertical_resize_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_VERTICAL_RESIZE); }
  ZQ_Root *get_KOT_nesw_resize_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_NESW_RESIZE); }
  ZQ_Root *get_KOT_nwse_resize_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_NWSE_RESIZE); }
  // Corner resizing: lower left and upper right along one diagonal, upper
  // left and lower right along the other.
  ZQ_Root *get_KOT_lower_left_resize_cursor() { return get_KOT_nesw_resize_cursor(); }
  ZQ_Root *get_KOT_upper_left_resize_cursor() { return get_KOT_nwse_resize_cursor(); }
  ZQ_Root *get_KOT_down_resize_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_DOWN_RESIZE); }
  ZQ_Root *get_KOT_up_resize_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_UP_RESIZE); }
  ZQ_Root *get_KOT_left_resize_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_LEFT_RESIZE); }
  ZQ_Root *get_KOT_right_resize_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_RIGHT_RESIZE); }
  ZQ_Root *get_KOT_none_cursor() { return KOT_cursor_for_role(KOT_CURSOR_ROLE_NONE); }
  // Nil: the default cursor.
  virtual void KOT_set_cursor_or_arrow(ZQ_Root *cursor);
  // Nil: the selection cursor (the base set: the default cursor).
  virtual void KOT_set_cursor_or_selection_cursor(ZQ_Root *cursor);
  // Nil: the selection cursor in the native set, the default cursor else.
  virtual void KOT_reset_cursor(ZQ_Root *cursor);
  virtual void KOT_hide_cursor() {}
  virtual void KOT_unhide_cursor() {}
  ZQ_Root *get_KOT_current_cursor() { return current_cursor; }
  // Only stores the cursor (nil: none) as current; the system cursor is
  // left as it is.
  void set_KOT_current_cursor(ZQ_Root *cursor) { current_cursor = cursor; }
  ZQ_Root *get_KOT_owner() { return owner; }
  ZQ_Root *get_KOT_holder() { return holder; }
  // The getter name of a role ("get_KOT_cross_cursor"), nil past the roles.
  static const char *KOT_getter_name_of_role(uint32_t role);
};

// What the native and CSS sets share: the slots, filled on first use
// (made, or borrowed from the owner's set when there is a holder).
class KOT_Role_Cursor_Set : public KOT_Cursor_Set {
  ZQ_DECLARE_CLASS(KOT_Role_Cursor_Set)

  ZQ_Root *slots[KOT_CURSOR_ROLE_COUNT] = {};
  ZQ_Root *remembered_cursor = nullptr;  // not owned

  KOT_Role_Cursor_Set *KOT_init_with_owner_holder(ZQ_Root *owner_object, ZQ_Root *holder_object) override;
  ZQ_Root *KOT_cursor_for_role(uint32_t role) override;
  // A new cursor of the role (the subclasses).
  virtual ZQ_Root *KOT_make_cursor_for_role(uint32_t role);
  // YES when the slots were made by the set (no holder).
  uint8_t KOT_owns_cursors() { return holder == nullptr; }

 protected:
  ~KOT_Role_Cursor_Set() override;
};

class KOT_Native_Cursor_Set : public KOT_Role_Cursor_Set {
  ZQ_DECLARE_CLASS(KOT_Native_Cursor_Set)
  ZQ_Root *KOT_make_cursor_for_role(uint32_t role) override;
  void KOT_set_cursor_or_arrow(ZQ_Root *cursor) override;
  void KOT_set_cursor_or_selection_cursor(ZQ_Root *cursor) override;
  void KOT_reset_cursor(ZQ_Root *cursor) override;
  void KOT_hide_cursor() override;
  void KOT_unhide_cursor() override;

 private:
  void make_current(ZQ_Root *cursor);
};

class KOT_CSS_Cursor_Set : public KOT_Role_Cursor_Set {
  ZQ_DECLARE_CLASS(KOT_CSS_Cursor_Set)

  uint8_t cursor_did_change = 0;

  KOT_CSS_Cursor_Set *KOT_init_with_owner_holder(ZQ_Root *owner_object, ZQ_Root *holder_object) override;
  ZQ_Root *KOT_make_cursor_for_role(uint32_t role) override;
  void KOT_set_cursor_or_arrow(ZQ_Root *cursor) override;
  void KOT_set_cursor_or_selection_cursor(ZQ_Root *cursor) override;
  void KOT_reset_cursor(ZQ_Root *cursor) override;
  void KOT_hide_cursor() override;
  void KOT_unhide_cursor() override;
  uint8_t get_KOT_cursor_did_change() { return cursor_did_change; }
  void set_KOT_cursor_did_change(uint8_t value) { cursor_did_change = value; }
  // The browser front's names of the same flag.
  uint8_t get_KOT_cursor_changed() { return get_KOT_cursor_did_change(); }
  void set_KOT_cursor_changed(uint8_t value) { set_KOT_cursor_did_change(value); }

 private:
  void change_to(ZQ_Root *cursor);
};

extern "C" void KOT_cursor_set_class_setup(int32_t command);
