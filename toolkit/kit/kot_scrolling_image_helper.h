// The in-window image helper of a user facility: while the pointer drags an
// image inside one window (a picture scrolled or moved within its view),
// the helper is "tracking"; it keeps the last event of the track and the
// point where the image would drop, and a copy service of its own for what
// the image carries. A facility makes one on first need; the web sessions
// ask it whether a track is running before they call a body update done.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

class KOT_Copy_Service;
class KOT_Event_Record;

class KOT_Scrolling_Image_Helper : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Scrolling_Image_Helper)

  ZQ_Root *user_facility = nullptr;  // not retained: the facility owns the helper
  uint8_t is_image_tracking = 0;
  KOT_Event_Record *last_event_record = nullptr;  // retained
  KOT_Point drop_point = {0, 0};                  // window coordinates
  KOT_Copy_Service *copy_service = nullptr;       // owned, made on first use

  KOT_Scrolling_Image_Helper *KOF_init() override;
  virtual KOT_Scrolling_Image_Helper *KOT_init_with_user_facility(ZQ_Root *facility);
  // A mouse-down on an image starts a track: the flag rises, the record is
  // kept and its location is the drop point so far.
  virtual void KOT_begin_image_tracking(KOT_Event_Record *record);
  // A drag inside the track moves the drop point; nothing outside a track.
  virtual void KOT_track_image_event(KOT_Event_Record *record);
  // The mouse-up that ends the track: the last record and drop point stay
  // for the drop, the flag falls. Nothing outside a track.
  virtual void KOT_end_image_tracking(KOT_Event_Record *record);
  // The helper's own internal copy service (never the shared pasteboard's).
  virtual KOT_Copy_Service *get_KOT_copy_service();

  uint8_t get_KOT_is_image_tracking() const { return is_image_tracking; }
  KOT_Event_Record *get_KOT_last_event_record() const { return last_event_record; }
  KOT_Point get_KOT_drop_point() const { return drop_point; }
  ZQ_Root *get_KOT_user_facility() const { return user_facility; }

 protected:
  ~KOT_Scrolling_Image_Helper() override;

 private:
  void keep_record(KOT_Event_Record *record);
};
