// The edit part (slot 7): the graphic's interactive side. It stores whether
// and how the graphic may be selected, dragged, resized and inspected, the
// selection, lock and edit-mode state, the results of the last hit test, a
// per-graphic undo history of compressed archives of the graphic, and the
// names under which programs reach the graphic. The graph engine's edit
// parts add real hit detection, resizing, cursor rectangles and cached
// drawing; here those operations report that they need to be overloaded.
#pragma once

#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/model/parts/kot_edit_object.h"

class KOF_Bytes_List;
class KOF_Double_Array;
class KOF_Unsigned_Array;
class KOF_Widestring;
class KOF_Widestring_List;
class KOT_Palette_Resolver;

// Codes of KOT_history_command:count:.
enum KOT_History_Command : uint32_t {
  KOT_HISTORY_TRIM = 1,          // keep the newest k steps; k = 0 clears everything
  KOT_HISTORY_TRIM_ALSO = 2,     // the same
  KOT_HISTORY_COUNT_TRIMMED = 11,  // how many steps trimming to k would remove
  KOT_HISTORY_COUNT_TRIMMED_ALSO = 12,
  KOT_HISTORY_IS_ACTIVE = 14,    // 1 when the master is active
  // The bytes the history holds: its archives and, per step, the room of
  // its type, time and title (KOT_HISTORY_STEP_OVERHEAD); graphics that
  // hold others answer the sum over them too. Capped at 0xFFFFFFFF.
  KOT_HISTORY_BYTE_COUNT = 21,
};

// What one history step costs beside its archive: its type, time, title
// and the objects that hold them, as counted by KOT_HISTORY_BYTE_COUNT.
inline constexpr uint32_t KOT_HISTORY_STEP_OVERHEAD = 96;

// Values of size_state.
enum KOT_Size_State : uint32_t {
  KOT_SIZE_STATE_UNSIZED = 0,
  KOT_SIZE_STATE_SIZED = 1,  // larger than 2 units in width or height
  KOT_SIZE_STATE_FIXED = 2,  // after decoding, and for layers and grids of graphs
};

// Values of cache_role (the page-image cache).
enum KOT_Cache_Role : uint32_t {
  KOT_CACHE_ROLE_NONE = 0,
  KOT_CACHE_ROLE_CHILDREN = 1,
  KOT_CACHE_ROLE_WHOLE = 2,
  KOT_CACHE_ROLE_CACHING = 3,
  KOT_CACHE_ROLE_SOME_CHILDREN = 4,  // those in the page-image cache's list
  KOT_CACHE_ROLE_NEVER = 101,
};

// The handle mask a part with a scale mode offers after decoding.
constexpr uint32_t KOT_SCALED_HANDLE_MASK = 480;

class KOT_Graphic_Edit : public KOT_Edit_Object {
  ZQ_DECLARE_CLASS(KOT_Graphic_Edit)

  uint32_t editor_variant = 0;
  uint8_t is_inspectable = 1;
  uint8_t is_locked = 0;
  uint8_t is_geometry_editable = 1;
  // Whether a walk over child edit parts passes this graphic by, and
  // whether the graphic offers children to such a walk at all; plain flags
  // that the graph kinds read (a perspective graph's plane walls skip it).
  uint8_t skips_child_walk = 0;
  uint8_t walks_children = 1;
  uint32_t drag_type = 1;
  uint32_t sizing_option = 0;
  uint32_t scale_mode = 0;
  uint8_t does_show_selection = 1;
  uint8_t does_draw_link = 0;
  uint32_t active_handle = 0;
  uint32_t handle_mask = 0xFFFFFFFFu;
  uint8_t is_selected = 0;
  uint8_t is_being_edited = 0;
  uint8_t is_tracking = 0;
  uint8_t navigator_toggle_state = 0;
  uint8_t has_navigator_toggle = 0;
  uint8_t edit_option_flag = 1;
  uint8_t was_hit = 0;
  uint8_t hit_flag_one = 0;
  uint8_t hit_flag_two = 0;
  uint8_t saved_was_hit = 0;
  uint8_t saved_hit_flag_one = 0;
  uint8_t saved_hit_flag_two = 0;
  uint32_t size_state = KOT_SIZE_STATE_UNSIZED;
  uint8_t does_draw_through_edit_part = 1;
  uint8_t is_editing_in_place = 0;
  // The editor bound to the graphic; not retained.
  ZQ_Root *attached_editor = nullptr;
  uint32_t edit_kind_code = 1;
  uint32_t history_index = 0;
  uint32_t last_history_index = 0xFFFFFFFFu;
  // The four history lists (owned) are made together and always hold the
  // same number of entries; nil without history.
  KOF_Unsigned_Array *history_types = nullptr;
  KOF_Widestring_List *history_titles = nullptr;
  KOF_Double_Array *history_times = nullptr;
  KOF_Bytes_List *history_archives = nullptr;
  uint32_t is_prototype = 0;
  uint32_t inspector_page = 0;
  uint32_t cache_role = KOT_CACHE_ROLE_NONE;
  KOF_String *registration_name = nullptr;  // owned
  KOF_String *controller_name = nullptr;    // owned

  KOT_Graphic_Edit *KOT_init_with_master(ZQ_Root *master) override;
  // When owned: clears the master's edit part and releases the receiver.
  virtual void KOT_detach_edit_part();

  // ---- Class operations ----
  // "Introduction/index.html".
  static KOF_String *HK_help_page();
  // A new graphic of the kind for the parent; the engine's edit classes
  // make it (need-to-overload here, nil).
  static ZQ_Root *HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);
  // YES when graphic lists holding a graphic edited by this class are
  // marked (HK_has_flagged_edit_class); NO in the base.
  static uint8_t KOT_class_marks_graphic_list();
  // The same flag as the graphic list asks it.
  static uint8_t get_KOT_edit_class_flag() { return KOT_class_marks_graphic_list(); }
  static uint32_t KOT_class_code_for(ZQ_Root *object);
  // The name of a graphic whose name part has no description.
  static KOF_Widestring *KOT_generic_widget_name();

  // ---- Names and menus ----
  // The name part's description, else "Generic Widget".
  virtual KOF_Widestring *get_HK_name();
  virtual void HK_prototypes_menu_title(KOF_Widestring *title);
  virtual uint8_t KOT_copy_display_name_into(KOF_Widestring *name);
  // The graphic's data description (its name part's text), empty when it
  // has none; tables of data sets show it.
  virtual void KOT_copy_data_description_into(KOF_Widestring *description);
  virtual ZQ_Root *KOT_mark_as_prototype();
  // Copies of the strings (nil empties an existing field).
  virtual void KOT_set_registration_name_controller_name(KOF_String *registration, KOF_String *controller);

  // ---- Geometry, cache and drawing ----
  virtual KOT_Rectangle KOT_frame_rectangle(ZQ_Root *object);
  virtual KOT_Point KOT_frame_center(ZQ_Root *object);
  virtual uint32_t KOT_compute_size_state(ZQ_Root *object);
  virtual void KOT_reset_size_state();
  virtual void HK_did_edit(KOT_Palette_Resolver *resolver);
  virtual uint8_t HK_set_highlight(uint32_t value);
  virtual uint8_t HK_set_emphasis(uint32_t value);
  virtual void KOT_invalidate_cached_image(ZQ_Root *object);
  virtual void KOT_clear_cached_image(ZQ_Root *object);
  virtual void HK_draw_in_context(ZQ_Root *context);
  virtual uint8_t KOT_draw_from_cache(ZQ_Root *context);
  // The page-image cache's passes (whole page, stale images, focus):
  // nothing in the base; the engine's parts choose what the cache renders.
  virtual void KOT_cache_all_with(ZQ_Root *cache);
  virtual void KOT_cache_stale_with(ZQ_Root *cache);
  virtual void KOT_cache_focus_with(ZQ_Root *cache);
  // The same three under the names the page-image cache hooks also go by.
  void KOT_cache_in_page_cache(ZQ_Root *cache) { KOT_cache_all_with(cache); }
  void KOT_recache_stale_in_page_cache(ZQ_Root *cache) { KOT_cache_stale_with(cache); }
  void KOT_update_cache_role_for_page_cache(ZQ_Root *cache) { KOT_cache_focus_with(cache); }

  // ---- Editing ----
  virtual void HK_begin_change();
  // With 1: the container part captures its auto-resize reference against
  // the view rectangle of the view's coordinate layer, and the image cache
  // is invalidated.
  virtual void HK_end_change(uint32_t kind);
  virtual uint8_t KOT_resize_with_event(ZQ_Root *event);
  virtual uint8_t KOT_resize_with_event_record(ZQ_Root *record);
  virtual void KOT_add_cursor_rectangles();
  virtual uint8_t KOT_describe_missing_edit_capability_event(KOF_Widestring *message, ZQ_Root *record);
  virtual void KOT_focus_did_change(uint32_t focus);
  virtual ZQ_Root *get_KOT_navigator_children();

  // ---- Selection and activity ----
  virtual void KOT_clear_selection_flags();
  virtual void KOT_clear_selection_state();
  virtual void KOT_child_did_become_active(ZQ_Root *child);
  virtual void set_KOT_active_layer(ZQ_Root *layer);
  virtual void KOT_deactivate();

  // ---- Hit detection ----
  virtual uint8_t KOT_hit_test(KOT_Point point);
  virtual void KOT_save_hit_results();

  // ---- Inspector ----
  virtual ZQ_Root *KOT_editor_for_inspector(ZQ_Root *inspector);
  virtual uint8_t KOT_show_in_inspector(ZQ_Root *inspector);
  virtual void KOT_update_editor();
  virtual void KOT_reset_inspector_page();
  virtual void HK_set_user_facility(ZQ_Root *facility);

  // ---- History ----
  // Appends a step: the type, the title, the time and the compressed
  // archive of the master. NO (nothing recorded) when the graphic could
  // not be archived or compressed.
  virtual uint8_t HK_record_history_type(KOF_Widestring *title, uint32_t type);
  // Applies a stored step; the engine does (NO here).
  virtual uint8_t HK_apply_history_step_mode(uint32_t step, uint32_t mode);
  virtual uint32_t KOT_history_command_count(uint32_t command, uint32_t count);
  // The number of recorded steps.
  uint32_t KOT_history_step_count() const;
  // A new string (the caller's) with the archive of a step, inflated no
  // further than the archive limits allow; nil for a step that is not
  // there or does not inflate within them.
  KOF_String *KOT_new_history_archive_at(uint32_t step);

  // ---- Archive ----
  // 21 entries: editor_variant, is_inspectable, is_locked, drag_type,
  // nine reserved, sizing_option, scale_mode, navigator_toggle_state,
  // history_index and the four history lists.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // ---- Accessors ----
  uint32_t get_KOT_editor_variant() const { return editor_variant; }
  void set_KOT_editor_variant(uint32_t v) { editor_variant = v; }
  uint8_t get_KOT_is_inspectable() const { return is_inspectable; }
  // The archived switch under the name the table inspector sets on the
  // charts it builds: whether the graphic may be inspected.
  void set_KOT_edit_flag(uint8_t value) { is_inspectable = value ? 1 : 0; }
  void set_KOT_is_inspectable(uint8_t v) { is_inspectable = v; }
  uint8_t get_KOT_is_locked() const { return is_locked; }
  void set_KOT_is_locked(uint8_t v) { is_locked = v; }
  uint8_t get_KOT_is_geometry_editable() const { return is_geometry_editable; }
  void set_KOT_is_geometry_editable(uint8_t v) { is_geometry_editable = v; }
  uint8_t get_KOT_skips_child_walk() const { return skips_child_walk; }
  void set_KOT_skips_child_walk(uint8_t v) { skips_child_walk = v; }
  uint8_t get_KOT_walks_children() const { return walks_children; }
  void set_KOT_walks_children(uint8_t v) { walks_children = v; }
  uint32_t get_KOT_drag_type() const { return drag_type; }
  void set_KOT_drag_type(uint32_t v) { drag_type = v; }
  uint32_t get_KOT_sizing_option() const { return sizing_option; }
  void set_KOT_sizing_option(uint32_t v) { sizing_option = v; }
  uint32_t get_KOT_scale_mode() const { return scale_mode; }
  void set_KOT_scale_mode(uint32_t v) { scale_mode = v; }
  uint8_t get_KOT_does_show_selection() const { return does_show_selection; }
  void set_KOT_does_show_selection(uint8_t v) { does_show_selection = v; }
  uint8_t get_KOT_does_draw_link() const { return does_draw_link; }
  void set_KOT_does_draw_link(uint8_t v) { does_draw_link = v; }
  uint32_t get_KOT_active_handle() const { return active_handle; }
  void set_KOT_active_handle(uint32_t v) { active_handle = v; }
  uint32_t get_KOT_handle_mask() const { return handle_mask; }
  void set_KOT_handle_mask(uint32_t v) { handle_mask = v; }
  // The resize handles offered (bits 2 to 16 edges, 32 to 256 corners).
  uint32_t get_KOT_resize_handle_mask() const { return get_KOT_handle_mask(); }
  void set_KOT_resize_handle_mask(uint32_t mask) { set_KOT_handle_mask(mask); }
  uint8_t get_KOT_is_selected() const { return is_selected; }
  void set_KOT_is_selected(uint8_t v) { is_selected = v; }
  uint8_t get_KOT_is_being_edited() const { return is_being_edited; }
  void set_KOT_is_being_edited(uint8_t v) { is_being_edited = v; }
  uint8_t get_KOT_is_tracking() const { return is_tracking; }
  void set_KOT_is_tracking(uint8_t v) { is_tracking = v; }
  uint8_t get_KOT_navigator_toggle_state() const { return navigator_toggle_state; }
  void set_KOT_navigator_toggle_state(uint8_t v) { navigator_toggle_state = v; }
  // The flag the graphic navigator toggles on a group.
  void set_KOT_navigator_flag(uint8_t v) { set_KOT_navigator_toggle_state(v); }
  uint8_t get_KOT_has_navigator_toggle() const { return has_navigator_toggle; }
  void set_KOT_has_navigator_toggle(uint8_t v) { has_navigator_toggle = v; }
  // The navigator's names of the two flags: the children are hidden (the
  // grouping is collapsed); the edit part lists children at all.
  uint8_t get_KOT_hides_children() const { return navigator_toggle_state == 1; }
  void set_KOT_hides_children(uint8_t v) { set_KOT_navigator_toggle_state(v ? 1 : 0); }
  // The inspectors' name: whether the graphic's members are left out of
  // the graphic navigator's list (a collapsed grouping).
  uint8_t get_KOT_is_collapsed_in_navigator() const { return get_KOT_hides_children(); }
  uint8_t get_KOT_has_navigable_children() const { return has_navigator_toggle; }
  uint8_t get_KOT_edit_option_flag() const { return edit_option_flag; }
  void set_KOT_edit_option_flag(uint8_t v) { edit_option_flag = v; }
  uint8_t get_KOT_was_hit() const { return was_hit; }
  void set_KOT_was_hit(uint8_t v) { was_hit = v; }
  uint8_t get_KOT_hit_flag_one() const { return hit_flag_one; }
  void set_KOT_hit_flag_one(uint8_t v) { hit_flag_one = v; }
  uint8_t get_KOT_hit_flag_two() const { return hit_flag_two; }
  void set_KOT_hit_flag_two(uint8_t v) { hit_flag_two = v; }
  uint8_t get_KOT_saved_was_hit() const { return saved_was_hit; }
  uint8_t get_KOT_saved_hit_flag_one() const { return saved_hit_flag_one; }
  uint8_t get_KOT_saved_hit_flag_two() const { return saved_hit_flag_two; }
  uint32_t get_KOT_size_state() const { return size_state; }
  void set_KOT_size_state(uint32_t v) { size_state = v; }
  uint8_t get_KOT_does_draw_through_edit_part() const { return does_draw_through_edit_part; }
  void set_KOT_does_draw_through_edit_part(uint8_t v) { does_draw_through_edit_part = v; }
  uint8_t get_KOT_is_editing_in_place() const { return is_editing_in_place; }
  void set_KOT_is_editing_in_place(uint8_t v) { is_editing_in_place = v; }
  ZQ_Root *get_KOT_attached_editor() const { return attached_editor; }
  void set_KOT_attached_editor(ZQ_Root *v) { attached_editor = v; }
  uint32_t get_KOT_edit_kind_code() const { return edit_kind_code; }
  void set_KOT_edit_kind_code(uint32_t v) { edit_kind_code = v; }
  uint32_t get_KOT_history_index() const { return history_index; }
  void set_KOT_history_index(uint32_t v) { history_index = v; }
  uint32_t get_KOT_last_history_index() const { return last_history_index; }
  void set_KOT_last_history_index(uint32_t v) { last_history_index = v; }
  KOF_Unsigned_Array *get_KOT_history_types() const { return history_types; }
  KOF_Widestring_List *get_KOT_history_titles() const { return history_titles; }
  KOF_Double_Array *get_KOT_history_times() const { return history_times; }
  KOF_Bytes_List *get_KOT_history_archives() const { return history_archives; }
  uint32_t get_KOT_is_prototype() const { return is_prototype; }
  // 1 while the graphic serves as a prototype (prototypes menus), else 0.
  uint32_t get_KOT_prototype_state() const { return is_prototype; }
  void set_KOT_is_prototype(uint32_t v) { is_prototype = v; }
  uint32_t get_KOT_inspector_page() const { return inspector_page; }
  void set_KOT_inspector_page(uint32_t v) { inspector_page = v; }
  uint32_t get_KOT_cache_role() const { return cache_role; }
  void set_KOT_cache_role(uint32_t v) { cache_role = v; }
  KOF_String *get_KOT_registration_name() const { return registration_name; }
  KOF_String *get_KOT_controller_name() const { return controller_name; }

 protected:
  ~KOT_Graphic_Edit() override;
  // Drops the four history lists; makes the missing ones (capacity 32).
  void release_history();
  void make_history();
};

// Class set-up: with 1 builds the key table and the generic name once.
extern "C" void KOT_graphic_edit_class_setup(int32_t mode);
