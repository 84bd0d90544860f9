/*
 * Follows one image drag at a time, from begin through track to end, and remembers the latest
 * event and where it happened. Track and end do nothing unless a begin with a record came first.
 * After the end, the last record and drop point stay readable until another track replaces them.
 */
#include "toolkit/kit/kot_scrolling_image_helper.h"

#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/kit/kot_event_record.h"

ZQ_DEFINE_CLASS(KOT_Scrolling_Image_Helper, ZQ_Root, {}, {})

KOT_Scrolling_Image_Helper *KOT_Scrolling_Image_Helper::KOF_init() { return KOT_init_with_user_facility(nullptr); }

KOT_Scrolling_Image_Helper *KOT_Scrolling_Image_Helper::KOT_init_with_user_facility(ZQ_Root *facility) {
  ZQ_Root::KOF_init();
  user_facility = facility;
  is_image_tracking = 0;
  drop_point = {0, 0};
  return this;
}

KOT_Scrolling_Image_Helper::~KOT_Scrolling_Image_Helper() {
  ZQ_RELEASE(last_event_record);
  ZQ_RELEASE(copy_service);
}

void KOT_Scrolling_Image_Helper::keep_record(KOT_Event_Record *record) {
  // A null or repeated record changes nothing, so ending with null still keeps the earlier drop
  // point.
  if (!record || record == last_event_record) return;
  // Retained before the old record goes, in case that one held the last reference to it.
  record->KOF_retain();
  ZQ_RELEASE(last_event_record);
  last_event_record = record;
  drop_point = record->get_KOT_location();
}

void KOT_Scrolling_Image_Helper::KOT_begin_image_tracking(KOT_Event_Record *record) {
  if (!record) return;
  keep_record(record);
  is_image_tracking = 1;
}

void KOT_Scrolling_Image_Helper::KOT_track_image_event(KOT_Event_Record *record) {
  if (!is_image_tracking) return;
  keep_record(record);
}

void KOT_Scrolling_Image_Helper::KOT_end_image_tracking(KOT_Event_Record *record) {
  if (!is_image_tracking) return;
  keep_record(record);
  is_image_tracking = 0;
}

KOT_Copy_Service *KOT_Scrolling_Image_Helper::get_KOT_copy_service() {
  if (!copy_service) copy_service = (new KOT_Copy_Service)->KOF_init();
  return copy_service;
}
