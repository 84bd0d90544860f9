// Notifications: a centre of our own that tells registered observers when
// something named happens, and the notification observer, the thin
// wrapper the kit's classes hold. Observers are not retained: an observer
// removes itself before it goes away.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String;
struct KOT_Notification_Center_Entries;

// What an observer receives: the name, the object that posted and any
// further information (not owned; valid while the observer runs).
class KOT_Notification : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Notification)

  KOF_String *name = nullptr;   // owned copy
  ZQ_Root *object = nullptr;    // not owned
  ZQ_Root *user_info = nullptr; // not owned

  KOT_Notification *KOF_init() override;
  KOF_String *get_KOT_name() { return name; }
  ZQ_Root *get_KOT_object() { return object; }
  ZQ_Root *get_KOT_user_info() { return user_info; }

 protected:
  ~KOT_Notification() override;
};

class KOT_Notification_Center : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Notification_Center)

  KOT_Notification_Center *KOF_init() override;
  // The process's default centre.
  static KOT_Notification_Center *get_KOT_default_center();

  // The observer receives `selector` with the notification whenever a
  // notification of the name (nil: any name) from the object (nil: any
  // object) is posted.
  virtual void KOT_add_observer_selector_name_object(ZQ_Root *observer, ZQ_Selector selector, KOF_String *name,
                                                     ZQ_Root *object);
  // Removes the observer's registrations for the name and object; a nil
  // name (object) matches every name (object).
  virtual void KOT_remove_observer_name_object(ZQ_Root *observer, KOF_String *name, ZQ_Root *object);
  virtual void KOT_remove_observer(ZQ_Root *observer);
  virtual void KOT_post_notification_name_object_user_info(KOF_String *name, ZQ_Root *object, ZQ_Root *user_info);
  // How many registrations the observer has (0 for nil: all of them).
  virtual uint32_t KOT_registration_count_of(ZQ_Root *observer);

 protected:
  ~KOT_Notification_Center() override;

 private:
  KOT_Notification_Center_Entries *entries_ = nullptr;
};

class KOT_Notification_Observer : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Notification_Observer)

  KOT_Notification_Center *notification_center = nullptr;  // retained

  // The shared observer of the default centre (made on first call).
  static KOT_Notification_Observer *get_KOT_shared_notification_observer();
  KOT_Notification_Observer *KOF_init() override;
  virtual KOT_Notification_Observer *KOF_init_with_defaults(KOT_Notification_Center *center);
  virtual void KOT_add_observer_selector_name_object(ZQ_Root *observer, ZQ_Selector selector, KOF_String *name,
                                                     ZQ_Root *object);
  virtual void KOT_remove_observer_name_object(ZQ_Root *observer, KOF_String *name, ZQ_Root *object);
  virtual void KOT_remove_observer(ZQ_Root *observer);
  KOT_Notification_Center *get_KOT_notification_center() { return notification_center; }

 protected:
  ~KOT_Notification_Observer() override;
};

extern "C" void KOT_notification_observer_class_setup(int32_t command);
