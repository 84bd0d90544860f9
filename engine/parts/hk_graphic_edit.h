// The engine's edit part base (slot 7): what a graphic does when the user
// works on it with the mouse. It answers hit tests (against a point drawn
// into the hit-test context, and against a rectangle), finds the resize
// handle under the pointer, runs the resize drag and drag creation with
// their status texts and cursors, builds the context menu, draws through
// the edit part, tells the page-image cache when to render, highlights and
// emphasises the graphic by recolouring it, and keeps the per-graphic
// history of archived snapshots (undo and redo). The edit base is also the
// fallback edit class a record installs when its kind's edit class cannot
// be found.
#pragma once

#include "engine/render/hk_color.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_graphic_edit.h"

class HK_Context_Menu;
class HK_Drawing_Context;
class HK_Graphic_Attributes;
class HK_Hit_Test_Context;
class HK_Kind_Descriptor;
class KOF_String;
class HK_Layer_Edit_Interface;
class KOT_Controls_Holder;
class KOT_Cursor_Selector;
class KOT_Event_Record;
class KOT_Dictionary_Coder;
class KOT_Graphic_Master;
class KOT_Page_Layer;

// Where a layer may create a kind by dragging.
enum HK_Drag_Create_Restriction : uint32_t {
  HK_DRAG_CREATE_ANYWHERE = 0,
  HK_DRAG_CREATE_FROM_PALETTE_ONLY = 1,
  HK_DRAG_CREATE_NOT_IN_GRAPH = 2,
};

// The handle under the pointer and the edges a resize drag moves.
enum HK_Resize_Mode : uint32_t {
  HK_RESIZE_UNDETERMINED = 0,  // decided by the first drag
  HK_RESIZE_LEFT = 1,
  HK_RESIZE_TOP = 2,
  HK_RESIZE_RIGHT = 3,
  HK_RESIZE_BOTTOM = 4,
  HK_RESIZE_LOWER_LEFT = 5,
  HK_RESIZE_UPPER_LEFT = 6,
  HK_RESIZE_UPPER_RIGHT = 7,
  HK_RESIZE_LOWER_RIGHT = 8,
};

// The handle-mask bit of a resize mode (modes 1 to 8).
inline constexpr uint32_t HK_handle_bit(uint32_t mode) { return 1u << mode; }

// Where a resize drag stands.
enum HK_Resize_State : uint32_t {
  HK_RESIZE_STATE_NONE = 0,
  HK_RESIZE_STATE_CREATING = 1,  // drag creation
  HK_RESIZE_STATE_RESIZING = 2,  // resizing an existing frame
};

// Edit modes: 2 hands resize events over to point editing.
enum HK_Edit_Mode : uint32_t {
  HK_EDIT_MODE_FRAME = 0,
  HK_EDIT_MODE_POINTS = 2,
};

// Event types and the modifier of the alternate (option) key.
enum HK_Edit_Event : uint32_t {
  HK_EDIT_EVENT_MOUSE_UP = 2,
  HK_EDIT_EVENT_MOUSE_DRAGGED = 6,
  HK_EDIT_EVENT_ALTERNATE_KEY = 0x80000,
};

// Highlight styles.
enum HK_Highlight_Style : uint32_t {
  HK_HIGHLIGHT_OFF = 0,
  HK_HIGHLIGHT_DEFAULT = 1,
  HK_HIGHLIGHT_KEEP_GRADIENT = 2,
  HK_HIGHLIGHT_RESTORE_ONLY = 101,  // every request becomes mode 2
};

// What one history entry archives.
enum HK_History_Type : uint32_t {
  HK_HISTORY_GRAPHIC = 1,
  HK_HISTORY_LAST_STATE = 2,  // the automatic "Last State" entry
  HK_HISTORY_GRAPHIC_OTHER = 31,
  HK_HISTORY_NAME_PART = 12,
  HK_HISTORY_SOURCE_PART = 13,
  HK_HISTORY_DRAW_PART = 14,  // without its attributes and helper
  HK_HISTORY_CONTAINER_PART = 15,
  HK_HISTORY_EDIT_PART = 18,
  HK_HISTORY_TABLE_DATA = 41,
  HK_HISTORY_ATTRIBUTES = 101,
  HK_HISTORY_VERTEX_HELPER = 102,
  HK_HISTORY_DRAW_OBJECT = 103,
  HK_HISTORY_ARRANGER = 104,
  HK_HISTORY_REFUSED = 0xFFFFFFFFu,
};

// Types from 10 up archive one component of the graphic.
inline constexpr uint32_t HK_HISTORY_FIRST_COMPONENT = 10;

// The coder of one history step. The document's shared copy coder is
// given the graphic's document as its document and context for the step
// only: they are put back as they were when the step ends (when this goes),
// so no copy made with that coder later reads a document closed since.
// Without a shared coder the step has one of its own (`own`).
class HK_History_Coder {
 public:
  HK_History_Coder() = default;
  HK_History_Coder(const HK_History_Coder &) = delete;
  HK_History_Coder &operator=(const HK_History_Coder &) = delete;
  ~HK_History_Coder();
  // Called once, by the history: the coder the step uses.
  KOT_Dictionary_Coder *use(KOT_Dictionary_Coder *coder, ZQ_Root *document);
  ZQ_Ref<KOT_Dictionary_Coder> own;

 private:
  KOT_Dictionary_Coder *shared = nullptr;
  ZQ_Root *saved_document = nullptr, *saved_context = nullptr;
};

class HK_Graphic_Edit : public KOT_Graphic_Edit {
  ZQ_DECLARE_CLASS(HK_Graphic_Edit)

  // Fields in their fixed order.
  double rotation_angle = 0;
  uint8_t does_force_alternate_edit = 0;
  uint8_t does_force_shift_edit = 0;
  uint32_t resize_state = HK_RESIZE_STATE_NONE;
  uint32_t highlight_style = HK_HIGHLIGHT_DEFAULT;
  ZQ_Root *cursor = nullptr;  // not owned: the document's cursor set keeps it
  KOT_Point press_point = {0, 0};
  KOT_Point last_point = {0, 0};
  uint8_t did_change = 0;
  KOT_Rectangle drag_rect = {};
  uint32_t highlight_mode = 0;
  KOT_Color_Record saved_stroke_color = {};
  KOT_Color_Record saved_fill_color = {};
  KOT_Color_Record saved_gradient_end_color = {};
  uint32_t saved_gradient_type = 0;
  uint32_t emphasis_mode = 0;
  // The owner layer draws the edit highlight around the graphic after it.
  uint8_t does_draw_edit_highlight = 0;
  // The same flag as the graphic drawing from its cache reads it.
  uint8_t get_KOT_is_highlighted() const { return does_draw_edit_highlight; }
  // An emphasis begun without a highlight saved the normal colours.
  uint8_t emphasis_holds_normal_colors = 0;
  // HK_EDIT_MODE_POINTS while the graphic's points are edited.
  uint32_t edit_mode = HK_EDIT_MODE_FRAME;

  HK_Graphic_Edit *KOT_init_with_master(ZQ_Root *master) override;

  // ---- Class operations ----
  // The class's descriptor, described on first use with the current run
  // mode (not finished).
  static HK_Kind_Descriptor *HK_kind_descriptor();
  static KOF_String *HK_help_page();
  static uint32_t HK_drag_create_restriction();
  // Where a graphic of the kind may be dropped from a drag: 1 on any
  // layer; a kind that answers 2 lands only on the root layer while the
  // root layer is the active one.
  static uint32_t HK_drop_scope() { return 1; }
  // Where graphics of the kind may be drag-created: 0 anywhere, 1 from a
  // palette only, 2 not inside a graph's layer.
  static uint32_t HK_creation_restriction() { return HK_drag_create_restriction(); }
  // The moves the class allows for the graphic: bit 0 lets the layer drag
  // it with the selection. Every bit is set here.
  static uint32_t KOT_move_permission_for(ZQ_Root *graphic);
  // The handle a press took hold of (1 to 8): the following drags resize by it.
  void set_KOT_grabbed_handle(uint32_t handle) { set_KOT_active_handle(handle); }
  // A new graphic of the master class under the parent, selected and
  // being edited, filled opaque blue.
  static ZQ_Root *HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);

  // ---- Hit tests ----
  // The bounds pre-check, then a hit; kinds refine by painting. This is
  // the engine's form of the toolkit's point hit test (one operation,
  // "KOT_hit_test:", sent by name with a hit-test context), so it hides
  // the toolkit's stand-in on purpose: nothing asks an engine edit part
  // for a bare point.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
  virtual uint8_t KOT_hit_test(HK_Hit_Test_Context *context);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
  // 1 when the query rectangle meets the graphic rectangle widened by the
  // event's tolerance.
  virtual uint8_t HK_hit_test_point(KOT_Rectangle query, ZQ_Root *event);
  // The resize mode of the handle under the view point, 0 for none.
  virtual uint32_t HK_resize_mode_at_point(ZQ_Root *event, KOT_Point point);
  // The handle test as the layers ask it: the handle 1-8 under the point,
  // 0 when the graphic is not selected or its handles are not drawn.
  uint32_t HK_handle_at_event_point(ZQ_Root *event, KOT_Point point) { return HK_resize_mode_at_point(event, point); }
  // The handles the graphic shows (the handle mask).
  virtual uint32_t get_KOT_handle_flags();

  // ---- Resizing ----
  uint8_t KOT_resize_with_event(ZQ_Root *event) override;
  // In edit mode 2 the event goes to point editing, else to the resize
  // drag.
  uint8_t KOT_resize_with_event_record(ZQ_Root *record) override;
  // One step of point editing; kinds with editable points override it.
  virtual uint8_t HK_edit_points_with_mouse(ZQ_Root *event);
  // Hands the resize drag's cursor to the document's cursor set.
  virtual void HK_show_status_text(ZQ_Root *event_source);
  // The status text of a resize mode ("Drag To Create" while the graphic
  // does not draw); nil above 8.
  static const char *HK_resize_status_text_draws(uint32_t mode, uint8_t draws);
  // The maintain-aspect type (the container part's; 0 without one).
  virtual uint32_t get_HK_maintain_aspect_type();
  virtual void set_HK_maintain_aspect_type(uint32_t type);
  // Keeping the aspect ratio when resized is aspect type 1 (0 frees it).
  void set_KOT_does_keep_aspect_ratio(uint8_t keep) { set_HK_maintain_aspect_type(keep ? 1 : 0); }
  // Told when a resize drag flipped the frame along one axis or both,
  // before the new frame is set. Kinds whose source keeps a direction of
  // its own turn it over (the line's slope); the base does nothing.
  virtual void HK_did_flip_vertically(uint8_t x_flipped, uint8_t y_flipped);
  uint32_t KOT_compute_size_state(ZQ_Root *object) override;

  // ---- Vertex index helper and label font ----
  // Gives the draw part a vertex index helper when it has none.
  virtual void HK_ensure_vertex_index_helper();
  // The font of the source of the graphic the helper edits; nil without
  // a helper.
  virtual ZQ_Root *HK_vertex_index_helper_font();
  // A label text coder bound to the graphic the helper edits sets its font
  // (refitting the box when refit is 1).
  virtual void HK_set_label_font_refit(ZQ_Root *font, uint8_t refit);
  virtual void HK_set_label_font(ZQ_Root *font);

  // ---- Context menu ----
  // A new menu (the caller's): the title item, then the edit items.
  virtual HK_Context_Menu *HK_build_context_menu(ZQ_Root *event);

  // ---- Drawing and caching ----
  void HK_draw_in_context(ZQ_Root *context) override;
  uint8_t KOT_draw_from_cache(ZQ_Root *context) override;
  virtual void HK_cache_all_in(ZQ_Root *cache);
  virtual void HK_cache_changed_in(ZQ_Root *cache);
  virtual void HK_cache_stale_in(ZQ_Root *cache);
  // The page-image cache's passes: the whole page and the focus pass cache
  // as HK_cache_all_in:, the stale pass as HK_cache_stale_in: (layers
  // assign their caching roles for the focus pass).
  void KOT_cache_all_with(ZQ_Root *cache) override { HK_cache_all_in(cache); }
  void KOT_cache_stale_with(ZQ_Root *cache) override { HK_cache_stale_in(cache); }
  void KOT_cache_focus_with(ZQ_Root *cache) override { HK_cache_all_in(cache); }
  // 2 filled, 1 stroked, else 0; the colour that paint uses, or nil.
  virtual uint32_t HK_paint_kind();
  virtual KOT_Color_Value *HK_paint_color();
  virtual void HK_size_to_fit();
  void KOT_add_cursor_rectangles() override;
  // The name part's name when not empty, else the descriptor's title.
  KOF_Widestring *get_HK_name() override;

  // ---- Inspector ----
  // The editor of the descriptor's class for the variant that the
  // controller's user facility holds for the controller; nil otherwise.
  ZQ_Root *KOT_editor_for_inspector(ZQ_Root *inspector) override;
  // The controller inspects the master; its answer.
  uint8_t KOT_show_in_inspector(ZQ_Root *inspector) override;
  // The descriptor opens the editor for the master and variant.
  void KOT_update_editor() override;
  void HK_prototypes_menu_title(KOF_Widestring *title) override;
  // The graphic navigator's walk: the edit part of the next child to list,
  // nil at the end (the call after that starts again) and at once for an
  // edit part that hides its children or lists none. None in the base.
  virtual ZQ_Root *HK_next_navigable_child();

  // ---- Highlighting and emphasis ----
  uint8_t HK_set_highlight(uint32_t mode) override;
  uint8_t HK_set_emphasis(uint32_t mode) override;
  void HK_did_edit(KOT_Palette_Resolver *resolver) override;

  // ---- History ----
  uint8_t HK_record_history_type(KOF_Widestring *title, uint32_t type) override;
  uint8_t HK_apply_history_step_mode(uint32_t step, uint32_t mode) override;

  // ---- Archive ----
  // rotation_angle, highlight_style, highlight_mode, gradient_type,
  // stroke_mode, gradient_end_color, fill_color after the base's keys.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // ---- Accessors ----
  double get_HK_rotation_angle() const { return rotation_angle; }
  void set_HK_rotation_angle(double value) { rotation_angle = value; }
  uint8_t get_HK_does_force_alternate_edit() const { return does_force_alternate_edit; }
  void set_HK_does_force_alternate_edit(uint8_t value) { does_force_alternate_edit = value; }
  uint8_t get_HK_does_force_shift_edit() const { return does_force_shift_edit; }
  void set_HK_does_force_shift_edit(uint8_t value) { does_force_shift_edit = value; }
  uint32_t get_HK_resize_state() const { return resize_state; }
  void set_HK_resize_state(uint32_t value) { resize_state = value; }
  // The cursor chosen for the running resize drag.
  ZQ_Root *get_HK_status_text() const { return cursor; }
  // The cursor the edit part last made current (nil for none).
  ZQ_Root *get_HK_current_cursor() const { return cursor; }
  uint32_t get_HK_highlight_style() const { return highlight_style; }
  void set_HK_highlight_style(uint32_t value) { highlight_style = value; }
  uint32_t get_HK_highlight_mode() const { return highlight_mode; }
  uint32_t get_HK_emphasis_mode() const { return emphasis_mode; }
  KOT_Rectangle get_HK_drag_rect() const { return drag_rect; }
  uint8_t get_HK_did_change() const { return did_change; }
  uint32_t get_KOT_edit_mode() const { return edit_mode; }
  void set_KOT_edit_mode(uint32_t value) { edit_mode = value; }
  uint8_t get_KOT_does_draw_edit_highlight() const { return does_draw_edit_highlight; }
  void set_KOT_does_draw_edit_highlight(uint8_t value) { does_draw_edit_highlight = value; }

 protected:
  // The master, its draw part's attributes record, the bounds part.
  KOT_Graphic_Master *hk_master() const;
  HK_Graphic_Attributes *hk_attributes() const;
  // A context-menu title from the "HKB_peak_menu" table (the engine's
  // bundle, then the document's main bundle), else the English text.
  void localize_menu_title(KOF_Widestring *out, const char *english, const char *key);
  // The cursor set of the graphic's document, nil without one.
  ZQ_Root *document_cursor_set() const;
  // The page layer of the graphic's view and its document, nil without.
  KOT_Page_Layer *edit_page_layer() const;
  KOT_Controls_Holder *edit_document() const;
  // Has the document's inspector controller for the graphic refresh its
  // controls (nothing without a document or controller).
  void update_inspector_controls() const;
  // The edit highlight the owning layer draws around the graphic, when it
  // is on and the context draws for the screen.
  void draw_edit_highlight(ZQ_Root *context);
  // The edit part of the layer that owns the graphic, and that layer's
  // read-out panel when it is shown; nil otherwise.
  HK_Layer_Edit_Interface *edit_owner_layer() const;
  KOT_Cursor_Selector *edit_shown_readout() const;

  // ---- Point editing (the kinds whose points are edited one by one) ----
  // The edit part's own hit test at a view point (its hit fields tell
  // what lies there).
  void hit_test_at(KOT_Point view_point);
  // Its start: the inspector shows the graphic, the change begins and the
  // page caches the graphic as it is; the page layer (nil without one).
  KOT_Page_Layer *begin_point_edit();
  // Then, once the status text is set: the read-out follows the cursor,
  // the graphic's indicator rectangle is redrawn, the event is handled.
  void show_point_edit_start(KOT_Page_Layer *page, KOT_Event_Record *record, KOT_Cursor_Selector *readout);
  // The menu while points are edited: the title item, then "Stop Edit".
  HK_Context_Menu *point_edit_context_menu();
  // A resize in points mode edits the points; otherwise it is the plain
  // resize, reported only when the graphic keeps more than 2 device
  // pixels of width or height.
  uint8_t resize_or_edit_points(ZQ_Root *record);
  // The coder history steps are archived with: the copy coder of the
  // document's encoding options, else one of its own held by `use`, for as
  // long as `use` lasts.
  KOT_Dictionary_Coder *history_coder_for(HK_History_Coder &use) const;

 private:
  void resize_press(KOT_Point p, ZQ_Root *event);
  void resize_drag(KOT_Point p, uint32_t modifiers, ZQ_Root *event);
  void resize_end();
  ZQ_Root *helper_edited_graphic() const;
  void choose_cursor();
  uint8_t record_entry(KOF_Widestring *title, uint32_t type);
  uint8_t restore_entry(uint32_t index, uint8_t *restored_master, uint8_t *restored_source);
};

// Class set-up: with 1 describes the kind, finished, in the run mode.
void HK_graphic_edit_class_setup(int32_t mode, uint32_t run_mode);
// A new graphic of the kind under `parent` (nil when the kind has no class
// information), its edit part inspectable, being edited, selected and
// showing its selection: the start of every kind's new graphic.
KOT_Graphic_Master *HK_new_edited_graphic_of_kind(ZQ_Class *kind, ZQ_Root *parent);
// With 1 builds the edit part's key table.
extern "C" void HK_graphic_edit_history_class_setup(int32_t mode);
