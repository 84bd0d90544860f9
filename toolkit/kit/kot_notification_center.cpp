/*
 * Keeps a list of registrations and, on each post, sends one notification object to the matching
 * ones in the order they were added. Callbacks may add, remove or post again: removal only marks
 * an entry dead, and dead entries are erased when no post is running. The observer class forwards
 * adding and removing to the centre it retains, while posting is done on the centre itself.
 */
#include "toolkit/kit/kot_notification_center.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_once.h"

#include <string>
#include <vector>

namespace {
KOT_Once notification_observer_once("KOT_Notification_Observer");

}  // namespace

struct KOT_Notification_Center_Entries {
  struct Entry {
    ZQ_Root *observer;
    ZQ_Selector selector;
    // Remembers that the name was null, so matching every name does not depend on what text a null
    // name turns into.
    bool any_name;
    std::string name;
    // Compared by address; null accepts any poster.
    ZQ_Root *object;
    bool live;
  };
  std::vector<Entry> list;
  // A count and not a flag, because a callback may post again. The list may shrink only after the
  // outermost post has finished.
  uint32_t posting = 0;  // nesting depth of posts under way
};

ZQ_DEFINE_CLASS(KOT_Notification, ZQ_Root, {}, {})

KOT_Notification *KOT_Notification::KOF_init() {
  ZQ_Root::KOF_init();
  return this;
}

KOT_Notification::~KOT_Notification() {
  if (name) name->KOF_release();
}

ZQ_DEFINE_CLASS(KOT_Notification_Center, ZQ_Root, {}, {})

KOT_Notification_Center *KOT_Notification_Center::KOF_init() {
  ZQ_Root::KOF_init();
  if (!entries_) entries_ = new KOT_Notification_Center_Entries;
  return this;
}

KOT_Notification_Center::~KOT_Notification_Center() { delete entries_; }

KOT_Notification_Center *KOT_Notification_Center::get_KOT_default_center() {
  static KOT_Notification_Center *center = (new KOT_Notification_Center)->KOF_init();
  return center;
}

void KOT_Notification_Center::KOT_add_observer_selector_name_object(ZQ_Root *observer, ZQ_Selector selector,
                                                                    KOF_String *name, ZQ_Root *object) {
  if (!observer || !selector || !entries_) return;
  // There is no check for duplicates: registering the same observer twice makes it hear each
  // matching post twice.
  entries_->list.push_back({observer, selector, name == nullptr, KOF_text(name), object, true});
}

void KOT_Notification_Center::KOT_remove_observer_name_object(ZQ_Root *observer, KOF_String *name,
                                                              ZQ_Root *object) {
  if (!observer || !entries_) return;
  const std::string wanted = KOF_text(name);
  for (auto &e : entries_->list) {
    if (e.observer != observer) continue;
    // A registration for any name survives removal under a particular name and goes only when the
    // name given here is null.
    if (name && (e.any_name || e.name != wanted)) continue;
    // The same holds for objects: a registration for any object stays when a particular object is
    // given.
    if (object && e.object != object) continue;
    e.live = false;
  }
  // Erasing during a post would shift entries that its loop still reaches by index, so the
  // outermost post does it at its end instead.
  if (entries_->posting == 0) std::erase_if(entries_->list, [](const auto &e) { return !e.live; });
}

void KOT_Notification_Center::KOT_remove_observer(ZQ_Root *observer) {
  KOT_remove_observer_name_object(observer, nullptr, nullptr);
}

void KOT_Notification_Center::KOT_post_notification_name_object_user_info(KOF_String *name, ZQ_Root *object,
                                                                          ZQ_Root *user_info) {
  if (!entries_) return;
  ZQ_Ref<KOT_Notification> note((new KOT_Notification)->KOF_init());
  if (name) note->name = (new KOF_String)->KOF_string_init_with_copy_of(name);
  note->object = object;
  note->user_info = user_info;
  const std::string posted = KOF_text(name);
  ++entries_->posting;
  // Observers added while posting hear the next notification, not this one.
  const size_t count = entries_->list.size();
  for (size_t i = 0; i < count; ++i) {
    // A copy and not a reference, since a callback that adds an observer can make the vector move
    // its storage.
    const auto e = entries_->list[i];
    // The live mark is read just before each call. If the first observer removes the third, the
    // third is skipped within the same post.
    if (!e.live || (!e.any_name && e.name != posted) || (e.object && e.object != object)) continue;
    e.observer->KOF_perform_selector_with_object(e.selector, note.get());
  }
  if (--entries_->posting == 0) std::erase_if(entries_->list, [](const auto &e) { return !e.live; });
}

uint32_t KOT_Notification_Center::KOT_registration_count_of(ZQ_Root *observer) {
  if (!entries_) return 0;
  uint32_t n = 0;
  // Entries removed during a post may still be in the list, so only live ones count.
  for (auto &e : entries_->list)
    if (e.live && (!observer || e.observer == observer)) ++n;
  return n;
}

ZQ_DEFINE_CLASS(KOT_Notification_Observer, ZQ_Root, {}, {})

KOT_Notification_Observer *KOT_Notification_Observer::get_KOT_shared_notification_observer() {
  static KOT_Notification_Observer *shared = (new KOT_Notification_Observer)->KOF_init();
  return shared;
}

KOT_Notification_Observer *KOT_Notification_Observer::KOF_init() {
  return KOF_init_with_defaults(KOT_Notification_Center::get_KOT_default_center());
}

KOT_Notification_Observer *KOT_Notification_Observer::KOF_init_with_defaults(KOT_Notification_Center *center) {
  ZQ_Root::KOF_init();
  // Retained before the old one is released, so that passing the centre already held cannot free
  // it in between.
  if (center) center->KOF_retain();
  if (notification_center) notification_center->KOF_release();
  notification_center = center;
  return this;
}

KOT_Notification_Observer::~KOT_Notification_Observer() {
  if (notification_center) notification_center->KOF_release();
}

void KOT_Notification_Observer::KOT_add_observer_selector_name_object(ZQ_Root *observer, ZQ_Selector selector,
                                                                      KOF_String *name, ZQ_Root *object) {
  if (notification_center) notification_center->KOT_add_observer_selector_name_object(observer, selector, name, object);
}

void KOT_Notification_Observer::KOT_remove_observer_name_object(ZQ_Root *observer, KOF_String *name,
                                                                ZQ_Root *object) {
  if (notification_center) notification_center->KOT_remove_observer_name_object(observer, name, object);
}

void KOT_Notification_Observer::KOT_remove_observer(ZQ_Root *observer) {
  if (notification_center) notification_center->KOT_remove_observer(observer);
}

extern "C" void KOT_notification_observer_class_setup(int32_t command) {
  // Making the shared observer also makes the default centre, which its initialiser asks for.
  if (command == 1)
    KOT_run_once(notification_observer_once, [] { KOT_Notification_Observer::get_KOT_shared_notification_observer(); });
}
