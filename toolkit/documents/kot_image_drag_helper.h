// Dragging an image from one view to another: a floating image view
// follows the mouse, the cursor tells whether the view under it takes the
// image ("KOT_accepts_drag_from:"), a taken drop is handed over
// ("KOT_take_drag_from:" with the helper, whose dragged item the target
// reads), and a refused drop slides back to where it came from in eight
// steps of a 0.1 s timer on the holder's (or the owner's) event loop.
#pragma once

#include "foundation/core/zq_root.h"
#include "platform/ui/drag/zqp_drag_session.h"
#include "toolkit/coding/kot_coded_values.h"

class KOI_Image;
class KOI_Image_View;
class KOI_View;
class KOT_Copy_Service;
class KOT_Event_Record;
class KOT_Timer_Source;

class KOT_Image_Drag_Helper : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Image_Drag_Helper)

  ZQ_Root *owner = nullptr;   // the user facility; not retained
  ZQ_Root *holder = nullptr;  // document or controls holder, or nil; not retained
  KOT_Copy_Service *copy_service = nullptr;  // owned when made for a holder
  uint8_t owns_copy_service = 0;
  uint8_t does_slide_back = 1;
  KOI_Image_View *drag_image_view = nullptr;  // owned
  ZQ_Root *dragged_item = nullptr;            // owned during the drag
  KOI_View *source_view = nullptr;            // not retained
  uint8_t scrolling_was_enabled = 0;
  KOT_Timer_Source *timer = nullptr;               // owned
  KOT_Event_Record *current_event_record = nullptr;  // retained
  KOT_Point image_size = {0, 0};
  KOT_Point grab_offset = {0, 0};
  KOT_Point drop_origin = {0, 0};
  ZQP_Drag_Session session;  // start and drop points, slide-back step

  virtual KOT_Image_Drag_Helper *KOT_init_with_owner_holder(ZQ_Root *owner_object, ZQ_Root *holder_object);
  // Starts a drag of `image` shown over `rectangle` (page units of the
  // source view) and hands `item` over on a drop.
  virtual void KOT_begin_image_drag_from_view_event_rectangle_item(KOI_Image *image, KOI_View *view,
                                                                  KOT_Event_Record *record, KOT_Rectangle rectangle,
                                                                  ZQ_Root *item);
  // The same without a source rectangle: the image is held by its centre
  // under the event's location (grab offset zero).
  virtual void KOT_begin_image_drag_from_view_event_item(KOI_Image *image, KOI_View *view, KOT_Event_Record *record,
                                                         ZQ_Root *item);
  // Each answers NO without a record (and moves nothing).
  virtual uint8_t KOT_window_mouse_down_using_record(KOT_Event_Record *record);
  virtual uint8_t KOT_window_mouse_dragged_using_record(KOT_Event_Record *record);
  // The drop; answers whether a view took the image.
  virtual uint8_t KOT_window_mouse_up_using_record(KOT_Event_Record *record);
  virtual void KOT_step_slide_back(ZQ_Root *ignored);

  uint8_t get_KOT_does_slide_back() { return does_slide_back; }
  void set_KOT_does_slide_back(uint8_t value) { does_slide_back = value; }
  ZQ_Root *get_KOT_dragged_item() { return dragged_item; }
  KOT_Copy_Service *get_KOT_copy_service() { return copy_service; }
  KOT_Event_Record *get_KOT_current_event_record() { return current_event_record; }
  KOT_Point get_KOT_drop_origin() { return drop_origin; }
  uint8_t get_KOT_is_active() { return session.is_dragging ? 1 : 0; }
  KOI_Image_View *get_KOT_drag_image_view() { return drag_image_view; }
  uint32_t get_KOT_step() { return session.step; }

 protected:
  ~KOT_Image_Drag_Helper() override;

 private:
  void remember_record(KOT_Event_Record *record);
  void begin_drag(KOI_Image *image, KOI_View *view, KOT_Event_Record *record, const KOT_Rectangle *source,
                  ZQ_Root *item);
  KOI_View *content_view() const;
  KOI_View *view_under(KOT_Point window_location) const;
  ZQ_Root *cursor_set() const;
  void center_image_at(KOT_Point point);
  void remove_image_view();
};

