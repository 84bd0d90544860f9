// The responder and view facades. KOI_View is the complete model view tree
// the system draws and hit-tests itself: frame, bounds, subviews, the two
// coordinate mappings, auto-resizing layout, conversions, hit tests and
// redraw collection. Model views are never flipped (y grows upwards).
#pragma once

#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/kit/koi_object.h"

// These types appear below only as pointers, so naming them is enough. Code that calls their
// methods has to include their own headers.
class KOF_Object_Array;
class KOF_String;
class KOF_Widestring;
class KOT_Event_Record;
class KOI_Image;
class KOI_View;

// p -> (p.x * sx + tx, p.y * sy + ty).
struct KOT_Mapping {
  // The scale is applied before the translation, so tx and ty are in units of the target space:
  // with sx 2 and tx 10, x 3 maps to 16. {1, 1, 0, 0} leaves a point as it is. Applying A and then
  // B equals one mapping with scale A.sx * B.sx and translation A.tx * B.sx + B.tx, so the order
  // matters. Going backwards divides by the scale, which therefore must not be zero.
  double sx, sy, tx, ty;
};

// Auto-resizing mask bits.
enum KOI_Autoresizing : uint32_t {
  // Each value is a separate bit, so they combine with a bitwise or: a view that stretches both
  // ways has 2 | 16 = 18. The X bits are the low three and the Y bits the next three, in the same
  // order of minimum margin, size, maximum margin.
  KOI_MIN_X_MARGIN = 1,
  KOI_WIDTH_SIZABLE = 2,
  KOI_MAX_X_MARGIN = 4,
  KOI_MIN_Y_MARGIN = 8,
  KOI_HEIGHT_SIZABLE = 16,
  KOI_MAX_Y_MARGIN = 32,
};

// What views draw through: a drawing device (the drawing layer's device
// class overrides these; the base reports that they need overloading).
class KOT_Drawing_Device_Interface : public ZQ_Root {
  // The operations are virtual but not pure, so a device may override just those it supports.
  // Views know only this base type, which keeps them independent of the drawing layer.
  ZQ_DECLARE_CLASS(KOT_Drawing_Device_Interface)
  virtual void KOT_begin_embedded_view_name_flags_frame_bounds(ZQ_Root *view, KOF_String *name, uint32_t flags,
                                                              KOT_Rectangle frame, KOT_Rectangle bounds);
  virtual void KOT_end_embedded_view(ZQ_Root *view);
  // A window's content drawn over its background colour (nil: none).
  virtual void KOT_begin_scrolling_view_color_frame_bounds(ZQ_Root *view, ZQ_Root *color, KOT_Rectangle frame,
                                                           KOT_Rectangle bounds);
  virtual void KOT_end_scrolling_view(ZQ_Root *view);
  // A scrolled block: the scroll view's frame and bounds and the document
  // view's frame (zero without a document view).
  virtual void KOT_begin_overflow_block_color_frame_bounds_document_frame(ZQ_Root *view, ZQ_Root *color,
                                                                          KOT_Rectangle frame, KOT_Rectangle bounds,
                                                                          KOT_Rectangle document_frame);
  // Unlike the other end operations this one gets no view. A device that needs to know which block
  // is closing must remember it from the matching begin call.
  virtual void KOT_end_overflow_block();
  // Draws a facade image (KOI_Image) scaled into the rectangle.
  virtual void KOT_draw_image_composite_type_in_rectangle(KOI_Image *image, int32_t composite,
                                                          KOT_Rectangle rectangle);
  // Embedded views with their kind (2 labels and image views, 3 text) and
  // the background colour (a KOT_Color_Value, or nil for none). Here they
  // forward to the operations above (name nil, the kind as flags).
  virtual void KOT_begin_embedded_view_kind_color_frame_bounds(ZQ_Root *view, uint32_t kind, ZQ_Root *color,
                                                              KOT_Rectangle frame, KOT_Rectangle bounds);
  // The kind is passed again here, so a device can choose how to close the view without having
  // stored the kind at the begin call.
  virtual void KOT_end_embedded_view_kind(ZQ_Root *view, uint32_t kind);
  // Draws a text facade's contents (text and label facades).
  virtual void KOT_draw_view_content(ZQ_Root *view);
};

// Base of whatever can receive events. It holds the first responder flag and a link to the next
// responder, and its event operations report "not handled"; KOI_View replaces them with versions
// that go up the view tree.
class KOI_Responder : public KOI_Object {
  ZQ_DECLARE_CLASS(KOI_Responder)

  uint8_t KOI_can_become_first_responder = 1;
  // The setter stores the plain pointer without retaining it, so whoever sets the link has to
  // clear it before the target is destroyed.
  ZQ_Root *KOI_next_responder = nullptr;  // not owned

  KOI_Responder *KOF_init() override;
  // Static, so a subclass hides it instead of overriding it: the class written at the call decides
  // which version runs, not the type of an object.
  static ZQ_Class *KOI_exposed_class();

  // Agrees without reading KOI_can_become_first_responder, so a caller that cares about the flag
  // must ask for it separately. Overrides can return 0 to refuse.
  virtual uint8_t KOI_become_first_responder() { return 1; }
  virtual uint8_t KOI_resign_first_responder() { return 1; }
  uint8_t get_KOI_can_become_first_responder() { return KOI_can_become_first_responder; }
  void set_KOI_can_become_first_responder(uint8_t value) { KOI_can_become_first_responder = value; }
  ZQ_Root *get_KOI_next_responder() { return KOI_next_responder; }
  void set_KOI_next_responder(ZQ_Root *value) { KOI_next_responder = value; }

  // Event operations: 1 when the receiver handled the event (0 here).
  virtual uint8_t KOI_mouse_down_using_record(KOT_Event_Record *record);
  virtual uint8_t KOI_mouse_dragged_using_record(KOT_Event_Record *record);
  virtual uint8_t KOI_mouse_up_using_record(KOT_Event_Record *record);
  virtual uint8_t KOI_mouse_moved_using_record(KOT_Event_Record *record);
  virtual uint8_t KOI_mouse_entered_using_record(KOT_Event_Record *record);
  virtual uint8_t KOI_mouse_exited_using_record(KOT_Event_Record *record);
  virtual uint8_t KOI_right_mouse_down_using_record(KOT_Event_Record *record);
  virtual uint8_t KOI_right_mouse_dragged_using_record(KOT_Event_Record *record);
  virtual uint8_t KOI_right_mouse_up_using_record(KOT_Event_Record *record);
  virtual uint8_t KOI_other_mouse_up_using_record(KOT_Event_Record *record);
  virtual uint8_t KOI_other_mouse_dragged_using_record(KOT_Event_Record *record);
  virtual uint8_t KOI_key_down_using_record(KOT_Event_Record *record);
  virtual uint8_t KOI_key_up_using_record(KOT_Event_Record *record);
  virtual uint8_t KOI_perform_key_equivalent_using_record(KOT_Event_Record *record);
};

// Which event operation a record climbs the tree with.
enum KOI_Event_Operation : uint32_t {
  // Values run from 0 to 13 in the order in which KOI_Responder declares its event operations. A
  // new event needs an entry here, an operation there and an override in KOI_View that passes the
  // entry on.
  KOI_MOUSE_DOWN, KOI_MOUSE_DRAGGED, KOI_MOUSE_UP, KOI_MOUSE_MOVED, KOI_MOUSE_ENTERED,
  KOI_MOUSE_EXITED, KOI_RIGHT_MOUSE_DOWN, KOI_RIGHT_MOUSE_DRAGGED, KOI_RIGHT_MOUSE_UP,
  KOI_OTHER_MOUSE_UP, KOI_OTHER_MOUSE_DRAGGED, KOI_KEY_DOWN, KOI_KEY_UP, KOI_PERFORM_KEY_EQUIVALENT,
};

// A node of the view tree. Ownership runs downwards through KOI_subviews, while the links to the
// superview, window, next key view and adapter are plain pointers that do not keep their targets
// alive. Frame, bounds and the two mappings describe the same placement, so prefer the update
// methods to writing those fields one by one.
class KOI_View : public KOI_Responder {
  ZQ_DECLARE_CLASS(KOI_View)

  ZQ_Root *KOI_window = nullptr;  // not owned
  // A combination of KOI_Autoresizing bits. The default 0 names no stretchable margin or size.
  uint32_t KOI_auto_resizing_mask = 0;
  uint8_t KOI_does_autoresizes_subviews = 1;
  uint8_t KOI_does_clip_to_bounds = 0;
  uint8_t KOI_is_hidden = 0;
  // Redraw mark: the display requests below set it and KOI_draw_in_rect clears it.
  uint8_t KOI_does_need_displayed = 0;
  ZQ_Root *KOI_next_key_view = nullptr;  // not owned
  ZQ_Root *KOI_adapter = nullptr;        // not owned
  // Owning the superview as well as the subviews would risk a reference cycle in which neither end
  // is ever freed.
  KOI_View *KOI_superview = nullptr;     // not owned
  // Rectangles are held as minimum and maximum corners, not as origin and size: minimum (10, 20)
  // and maximum (110, 70) is 100 wide and 50 high. The default is an empty rectangle at the
  // origin.
  KOT_Rectangle KOI_bounds = {};
  KOT_Rectangle KOI_frame = {};
  uint8_t KOI_is_flipped = 0;
  // Null until an array is created, and get_KOI_subviews returns the field just as it stands.
  KOF_Object_Array *KOI_subviews = nullptr;  // owned
  // Leads from superview coordinates to this view's own. A frame from x 10 to 110 shown over
  // bounds from 0 to 50 corresponds to sx 0.5 and tx -5, since 10 * 0.5 - 5 = 0 and 110 * 0.5 - 5
  // = 50.
  KOT_Mapping KOI_super_to_self_mapping = {1, 1, 0, 0};
  KOT_Mapping KOI_base_to_self_mapping = {1, 1, 0, 0};

  KOI_View *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  // A second way to initialise a view beside KOF_init. A subclass with setup of its own has to
  // cover both, as KOT_Web_View does with a creation step that does nothing when repeated.
  virtual KOI_View *KOI_init_with_frame(KOT_Rectangle frame);

  // Placement and geometry.
  virtual void KOI_reset_to_superview_window(KOI_View *superview, ZQ_Root *window);
  virtual void KOI_update_to_frame_bounds(KOT_Rectangle frame, KOT_Rectangle bounds);
  virtual void KOI_update_to_frame(KOT_Rectangle frame);
  // The record form below unpacks its size and calls this one, so overriding this method changes
  // both.
  virtual void KOI_update_to_frame_size(double width, double height);
  // The form the system sends it in: the size as one record.
  void sent_update_to_frame_size(KOT_Point size) { KOI_update_to_frame_size(size.x, size.y); }
  virtual void KOI_update_to_bounds(KOT_Rectangle bounds);
  virtual void KOI_move_to_frame_origin(KOT_Point origin);
  virtual void KOI_move_to_center();
  virtual void KOI_move_to_left_center();
  virtual void KOI_move_to_right_center();
  // The four move hooks are empty, so an override has no base work to repeat. The "will" pair
  // receives the new window or superview; the "did" pair gets no argument and has to read the
  // view's own fields.
  virtual void KOI_view_will_move_to_window(ZQ_Root *window) { (void)window; }
  virtual void KOI_view_did_move_to_window() {}
  virtual void KOI_view_will_move_to_superview(KOI_View *superview) { (void)superview; }
  virtual void KOI_view_did_move_to_superview() {}

  // The subview tree.
  virtual void KOI_add_subview(KOI_View *view);
  virtual void KOI_insert_subview_at_index(KOI_View *view, uint32_t index);
  virtual void KOI_replace_subview_with(KOI_View *old_view, KOI_View *new_view);
  virtual void KOI_remove_from_superview();
  uint32_t KOI_subviews_count();
  KOI_View *KOI_view_at_index(uint32_t index);

  // Display.
  virtual void KOI_display() { KOI_does_need_displayed = 1; }
  // The rectangle is ignored: asking for a part marks the whole view, because the mark is one flag
  // and not a region.
  virtual void KOI_display_in_rect(KOT_Rectangle) { KOI_does_need_displayed = 1; }
  virtual void KOI_deferred_display_in_rect(KOT_Rectangle) { KOI_does_need_displayed = 1; }
  // Does nothing here, even when the mark is set, so a subclass that needs immediate drawing has
  // to supply it.
  virtual void KOI_display_if_needed() {}
  // Draws nothing itself and only clears the mark. An override that neither calls this nor clears
  // the flag leaves the view marked as needing display.
  virtual void KOI_draw_in_rect(KOT_Rectangle) { KOI_does_need_displayed = 0; }
  virtual void KOI_draw_using_context(KOT_Drawing_Device_Interface *context);
  virtual void KOI_append_changed_views_to_array(KOF_Object_Array *array);
  virtual uint8_t KOI_can_draw() { return 1; }
  // Reports success without calling KOI_lock_focus or KOI_can_draw. A subclass that makes either
  // of those do real work must override this too.
  virtual uint8_t KOI_lock_focus_if_can_draw() { return 1; }
  virtual void KOI_lock_focus() {}
  virtual void KOI_unlock_focus() {}
  virtual uint8_t KOI_does_permit_scrolling() { return 1; }

  // Location and conversion.
  virtual uint8_t KOI_is_descendant_of_view(KOI_View *view);
  virtual KOI_View *KOI_hit_test(KOT_Point point);
  virtual KOI_View *KOI_quorvel_view_at_point(KOT_Point point);
  virtual ZQ_Root *KOI_enclosing_scroll_view();
  virtual KOT_Rectangle KOI_visible_rectangle();
  virtual void KOI_scroll_to_visible_rect(KOT_Rectangle rectangle);
  virtual void KOI_flip_point(KOT_Point *point);
  // Leaves the rectangle unchanged, so callers may send it without first testing
  // get_KOI_is_flipped.
  virtual void KOI_flip_rectangle(KOT_Rectangle *) {}
  // This and the conversions below work in place through the pointer, so a caller that still needs
  // the original point or rectangle must copy it first.
  virtual void KOI_convert_to_base_point(KOT_Point *point);
  virtual void KOI_convert_point_to_view(KOT_Point *point, KOI_View *view);
  virtual void KOI_convert_point_from_view(KOT_Point *point, KOI_View *view);
  virtual void KOI_convert_rectangle_to_view(KOT_Rectangle *rectangle, KOI_View *view);
  virtual void KOI_convert_rectangle_from_view(KOT_Rectangle *rectangle, KOI_View *view);

  // Names, drags, tool tips.
  virtual KOF_String *KOI_registration_name() { return nullptr; }
  virtual KOI_View *KOI_view_with_registration_name(KOF_String *name);
  // The base drops the name, and KOI_registration_name answers null. A subclass that is to be
  // found by name has to override both; the tool tip and background colour pairs below work the
  // same way.
  virtual void KOI_update_to_registration_name(KOF_String *) {}
  virtual void KOI_write_eps_inside_bounds_to_copy_service(KOT_Rectangle, ZQ_Root *) {}
  virtual void KOI_unregister_dragged_types() {}
  virtual void KOI_update_tool_tip_widestring(KOF_Widestring *) {}
  virtual KOF_Widestring *KOI_tool_tip_stringwide() { return nullptr; }
  virtual void KOI_update_background_color(ZQ_Root *) {}
  virtual ZQ_Root *get_KOI_background_color() { return nullptr; }

  // Events climb to the superview (0 at the root).
  uint8_t KOI_mouse_down_using_record(KOT_Event_Record *r) override { return climb(KOI_MOUSE_DOWN, r); }
  // A subclass handles an event by overriding its operation and returning 1. Calling the KOI_View
  // version from the override passes the event on to the superview.
  uint8_t KOI_mouse_dragged_using_record(KOT_Event_Record *r) override { return climb(KOI_MOUSE_DRAGGED, r); }
  uint8_t KOI_mouse_up_using_record(KOT_Event_Record *r) override { return climb(KOI_MOUSE_UP, r); }
  uint8_t KOI_mouse_moved_using_record(KOT_Event_Record *r) override { return climb(KOI_MOUSE_MOVED, r); }
  uint8_t KOI_mouse_entered_using_record(KOT_Event_Record *r) override { return climb(KOI_MOUSE_ENTERED, r); }
  uint8_t KOI_mouse_exited_using_record(KOT_Event_Record *r) override { return climb(KOI_MOUSE_EXITED, r); }
  uint8_t KOI_right_mouse_down_using_record(KOT_Event_Record *r) override { return climb(KOI_RIGHT_MOUSE_DOWN, r); }
  uint8_t KOI_right_mouse_dragged_using_record(KOT_Event_Record *r) override {
    return climb(KOI_RIGHT_MOUSE_DRAGGED, r);
  }
  uint8_t KOI_right_mouse_up_using_record(KOT_Event_Record *r) override { return climb(KOI_RIGHT_MOUSE_UP, r); }
  uint8_t KOI_other_mouse_up_using_record(KOT_Event_Record *r) override { return climb(KOI_OTHER_MOUSE_UP, r); }
  uint8_t KOI_other_mouse_dragged_using_record(KOT_Event_Record *r) override {
    return climb(KOI_OTHER_MOUSE_DRAGGED, r);
  }
  uint8_t KOI_key_down_using_record(KOT_Event_Record *r) override { return climb(KOI_KEY_DOWN, r); }
  uint8_t KOI_key_up_using_record(KOT_Event_Record *r) override { return climb(KOI_KEY_UP, r); }
  // Key equivalents take the same upward route as the other events, so this does not search the
  // subviews.
  uint8_t KOI_perform_key_equivalent_using_record(KOT_Event_Record *r) override {
    return climb(KOI_PERFORM_KEY_EQUIVALENT, r);
  }

  // Accessors.
  KOT_Rectangle get_KOI_frame() { return KOI_frame; }
  KOT_Rectangle get_KOI_bounds() { return KOI_bounds; }
  KOI_View *get_KOI_superview() { return KOI_superview; }
  ZQ_Root *get_KOI_window() { return KOI_window; }
  // Changes this view alone: the subviews keep their window and neither window hook is called.
  // KOI_reset_to_superview_window is the operation that takes superview and window together.
  void set_KOI_window(ZQ_Root *value) { KOI_window = value; }
  uint8_t get_KOI_is_flipped() { return KOI_is_flipped; }
  uint32_t get_KOI_auto_resizing_mask() { return KOI_auto_resizing_mask; }
  // Only stores the mask; nothing is laid out again at this point.
  void set_KOI_auto_resizing_mask(uint32_t value) { KOI_auto_resizing_mask = value; }
  uint8_t get_KOI_does_autoresizes_subviews() { return KOI_does_autoresizes_subviews; }
  void set_KOI_does_autoresizes_subviews(uint8_t value) { KOI_does_autoresizes_subviews = value; }
  uint8_t get_KOI_does_clip_to_bounds() { return KOI_does_clip_to_bounds; }
  void set_KOI_does_clip_to_bounds(uint8_t value) { KOI_does_clip_to_bounds = value; }
  uint8_t get_KOI_is_hidden() { return KOI_is_hidden; }
  // Does not set the redraw mark, so a caller that wants the change drawn has to call KOI_display
  // as well.
  void set_KOI_is_hidden(uint8_t value) { KOI_is_hidden = value; }
  uint8_t get_KOI_does_need_displayed() { return KOI_does_need_displayed; }
  void set_KOI_does_need_displayed(uint8_t value) { KOI_does_need_displayed = value; }
  ZQ_Root *get_KOI_next_key_view() { return KOI_next_key_view; }
  void set_KOI_next_key_view(ZQ_Root *value) { KOI_next_key_view = value; }
  ZQ_Root *get_KOI_adapter() { return KOI_adapter; }
  void set_KOI_adapter(ZQ_Root *value) { KOI_adapter = value; }
  // Returns the view's own array, not a copy. Changing it directly bypasses KOI_add_subview and
  // KOI_remove_from_superview and leaves KOI_superview of the views concerned as it was.
  KOF_Object_Array *get_KOI_subviews() { return KOI_subviews; }
  KOT_Mapping get_KOI_super_to_self_mapping() { return KOI_super_to_self_mapping; }
  // Replaces this one mapping. The frame, the bounds and KOI_base_to_self_mapping are not adjusted
  // to match.
  void set_KOI_super_to_self_mapping(KOT_Mapping value) { KOI_super_to_self_mapping = value; }
  KOT_Mapping get_KOI_base_to_self_mapping() { return KOI_base_to_self_mapping; }
  void set_KOI_base_to_self_mapping(KOT_Mapping value) { KOI_base_to_self_mapping = value; }

 protected:
  // Protected, so outside code can neither delete a view nor place one on the stack; its lifetime
  // goes through the reference count.
  ~KOI_View() override;
  void compute_mappings(KOT_Rectangle frame, KOT_Rectangle bounds);

 private:
  // Shared by all the event overrides above. It is private, so subclasses reach it by calling the
  // KOI_View version of an event operation.
  uint8_t climb(KOI_Event_Operation operation, KOT_Event_Record *record);
};
