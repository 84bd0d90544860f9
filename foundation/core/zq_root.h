// The root class of every class of the system.
#pragma once

#include "foundation/core/zq_runtime.h"

#include <atomic>

// Debug and sanitizer builds check every release against the count: a
// release of an object nobody holds stops the process with a report.
#if !defined(NDEBUG) || defined(ZQ_CHECKED_RELEASE)
#define ZQ_RELEASE_CHECKS 1
#else
#define ZQ_RELEASE_CHECKS 0
#endif

class ZQ_Root;
// Reports a release of an object whose count is already zero, then aborts.
[[noreturn]] void ZQ_report_over_release(const ZQ_Root *object);

class ZQ_Root {
 public:
  ZQ_Root() = default;
  ZQ_Root(const ZQ_Root &) = delete;
  ZQ_Root &operator=(const ZQ_Root &) = delete;

  // Class side.
  static ZQ_Class *KOF_class_record();
  static ZQ_Root *KOF_alloc() { return new ZQ_Root; }

  // The designated plain initialiser. Every override runs its superclass's
  // KOF_init first, sets its own fields, creates what it owns and returns
  // the receiver.
  virtual ZQ_Root *KOF_init() { return this; }

  virtual ZQ_Class *get_KOF_class() const;
  bool KOF_responds_to_selector(ZQ_Selector selector) const;
  // Whether instances of the receiver's class answer the selector (the
  // class-side question, asked through one of its instances).
  bool KOF_instances_respond_to_selector(ZQ_Selector selector) const;
  bool KOF_is_kind_of_class(const ZQ_Class *cls) const;
  bool KOF_is_member_of_class(const ZQ_Class *cls) const { return get_KOF_class() == cls; }
  // Sends an operation with no argument / one object argument; the result
  // is dropped. An operation the receiver does not answer, or one whose
  // arguments do not fit, is reported and not sent.
  void KOF_perform_selector(ZQ_Selector selector);
  void KOF_perform_selector_with_object(ZQ_Selector selector, ZQ_Root *object);
  // Sends any operation by name. `types` spells the result and argument
  // types as the caller holds them (the letters of ZQ_Method_Entry);
  // args[i] points at the i-th argument; the result is stored at `result`
  // when it is given. An operation the receiver does not answer, or whose
  // type string differs from `types`, is reported and not sent (NO).
  bool KOF_perform_selector_with_arguments(ZQ_Selector selector, const char *types,
                                           void *const *args, void *result);

  // Reference counting: a new object has one reference, its creator's.
  void KOF_retain() { reference_count_.fetch_add(1, std::memory_order_relaxed); }
  void KOF_release() {
    uint32_t previous = reference_count_.fetch_sub(1, std::memory_order_acq_rel);
    if constexpr (ZQ_RELEASE_CHECKS) {
      if (previous == 0) ZQ_report_over_release(this);
    }
    if (previous == 1) delete this;
  }
  // Hands one reference to the innermost autorelease scope of the thread.
  ZQ_Root *KOF_autorelease();
  uint32_t get_KOF_retain_count() const { return reference_count_.load(std::memory_order_relaxed); }

  // A new copy with one reference held by the caller. Classes that can be
  // copied override it; the root reports and answers nil.
  virtual ZQ_Root *KOF_copy_object();

  // Archive protocol: an archived class writes each of its keys through the
  // coder and reads them back with the same defaults.
  virtual void KOF_encode_with_coder(KOF_Keyed_Coder *coder);
  virtual void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder);
  // Sends KOF_decode_values_from_coder: and answers the receiver.
  virtual ZQ_Root *KOF_decode_with_coder(KOF_Keyed_Coder *coder);
  // KOF_init, then KOF_decode_with_coder:. Classes whose decoded objects
  // need more than the plain initialiser (an owner taken from the coder)
  // override it.
  virtual ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder);
  // Class operation: the class's archive keys, built once; each archived
  // class declares its own; nil for a class without keys.
  static KOF_String_List *get_KOF_key_table() { return nullptr; }
  // A class name for the coder to write in place of the run-time one, and a
  // preferred class name to write as well; nil for none (the default). The
  // string stays the object's (the coder copies it). A
  // class answers them for itself by listing the class operations
  // "KOF_archive_class_name_for_coder:" and
  // "KOF_archive_preferred_class_name_for_coder:" in its class table.
  virtual KOF_String *KOF_archive_class_name_for_coder(KOF_Keyed_Coder *coder);
  virtual KOF_String *KOF_archive_preferred_class_name_for_coder(KOF_Keyed_Coder *coder);
  // Class operation: a new instance of `cls` (one reference, the caller's)
  // sent KOF_init_and_decode_with_coder:; nil for a nil class. A class
  // whose class table has "KOT_decoded_instance_with:" (coder, answering an
  // object with a reference for the caller) is asked that instead.
  static ZQ_Root *KOT_decoded_instance_with(ZQ_Class *cls, KOF_Keyed_Coder *coder);

 protected:
  virtual ~ZQ_Root() = default;

 private:
  std::atomic<uint32_t> reference_count_{1};
};

// Releases and clears a held reference: ZQ_RELEASE(field).
#define ZQ_RELEASE(p) do { if (p) { (p)->KOF_release(); (p) = nullptr; } } while (0)

// Replaces a retained reference: retains the new object, then releases the old.
template <class T>
inline void ZQ_assign_retained(T *&field, T *object) {
  if (object) object->KOF_retain();
  if (field) field->KOF_release();
  field = object;
}

// Reports that `selector` cannot be sent to `object` (or to the class `cls`
// when object is nil) and why, in the console's report layout.
void ZQ_report_unanswered_selector(ZQ_Selector selector, const ZQ_Root *object,
                                   const ZQ_Class *cls, const char *note);
