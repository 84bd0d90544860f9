/*
 * Gives objects a run-time class, lets callers send them operations by name and supplies default
 * answers for copying and archiving. Each send looks the selector up in the tables of the
 * receiver's run-time class, checks the entry's type string and then calls its invoke function
 * with the addresses of the arguments. A failed look-up or check goes to the shared console
 * instead. Decoding starts from a class record, which either makes the object through its own
 * class operation or allocates one that is then initialised and filled from the coder.
 */
#include "foundation/core/zq_root.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"

#include <cstdlib>

namespace {

ZQ_Class *root_get_class() { return ZQ_Root::KOF_class_record(); }

// By hand: a class answers get_KOF_class too (the class itself); the
// instance member of that name is virtual, so no static member can share it.
const ZQ_Method_Entry k_root_class_methods[] = {
    ZQ_METHOD("get_KOF_class", &root_get_class),
};

}  // namespace

extern "C" void zq_generated_methods_ZQ_Root(ZQ_Generated_Methods *) __attribute__((weak, visibility("hidden")));

// The record is a local static, made on the first call and the same one afterwards, so classes can
// be compared by address. Its null superclass ends the walks up the class chain.
ZQ_Class *ZQ_Root::KOF_class_record() {
  static ZQ_Class record("ZQ_Root", nullptr, []() -> ZQ_Root * { return new ZQ_Root; },
                         ZQ_Method_List(), ZQ_Method_List(k_root_class_methods),
                         &zq_generated_methods_ZQ_Root, ZQ_THIS_LIBRARY);
  return &record;
}

static const ZQ_Class_Registrar zq_registrar_ZQ_Root("ZQ_Root", &ZQ_Root::KOF_class_record);

// The look-ups below start from this virtual answer; a subclass without its own override is
// treated as its nearest ancestor that has one.
ZQ_Class *ZQ_Root::get_KOF_class() const { return KOF_class_record(); }

// KOF_release has already subtracted when it calls this, so a count of 0 has wrapped to
// 4294967295; the call must not return.
void ZQ_report_over_release(const ZQ_Root *object) {
  // The object's class record may be gone with it: only its address is named.
  KOF_console_printf("Released an object nobody holds (%p): more releases than retains.\n",
                     static_cast<const void *>(object));
  std::abort();
}

bool ZQ_Root::KOF_responds_to_selector(ZQ_Selector selector) const {
  return get_KOF_class()->KOF_instances_respond_to_selector(selector);
}

bool ZQ_Root::KOF_instances_respond_to_selector(ZQ_Selector selector) const {
  return get_KOF_class()->KOF_instances_respond_to_selector(selector);
}

bool ZQ_Root::KOF_is_kind_of_class(const ZQ_Class *cls) const {
  return cls && get_KOF_class()->KOF_is_subclass_of_class(cls);
}

void ZQ_Root::KOF_perform_selector(ZQ_Selector selector) {
  const ZQ_Method_Entry *e = get_KOF_class()->KOF_instance_method_for_selector(selector);
  if (!e) return ZQ_report_unanswered_selector(selector, this, nullptr, "Object does not answer the selector, nothing performed.");
  // The count is the type string's length less the result letter: "v" gives 0 and passes, "v@"
  // gives 1 and is reported.
  if (e->argument_count() != 0)
    return ZQ_report_unanswered_selector(selector, this, nullptr, "Selector takes arguments, nothing performed.");
  e->invoke(this, nullptr, nullptr);
}

void ZQ_Root::KOF_perform_selector_with_object(ZQ_Selector selector, ZQ_Root *object) {
  const ZQ_Method_Entry *e = get_KOF_class()->KOF_instance_method_for_selector(selector);
  if (!e) return ZQ_report_unanswered_selector(selector, this, nullptr, "Object does not answer the selector, nothing performed.");
  // "v@" passes, while "vi" is refused because invoke would read an int32 where a pointer is
  // stored.
  if (e->argument_count() != 1 || e->argument_type(0) != '@')
    return ZQ_report_unanswered_selector(selector, this, nullptr, "Selector does not take one object argument, nothing performed.");
  // Invoke expects the address of each argument, so the slot points at the parameter itself, which
  // lives until the call is over. A null object is passed on as an argument.
  void *args[1] = {&object};
  e->invoke(this, args, nullptr);
}

bool ZQ_Root::KOF_perform_selector_with_arguments(ZQ_Selector selector, const char *types,
                                                  void *const *args, void *result) {
  const ZQ_Method_Entry *e = get_KOF_class()->KOF_instance_method_for_selector(selector);
  if (!e) {
    ZQ_report_unanswered_selector(selector, this, nullptr, "Object does not answer the selector, nothing performed.");
    return false;
  }
  // The type strings are short; comparing them is the whole check.
  const char *a = types, *b = e->types;
  // Stops at the first difference or at the end of the caller's string. For "v@" against "v@i" it
  // stops with the terminator facing 'i', which the next test refuses; equal strings end with both
  // at their terminators.
  if (a)
    while (*a && *a == *b) ++a, ++b;
  if (!a || *a != *b) {
    ZQ_report_unanswered_selector(selector, this, nullptr, "Arguments do not fit the selector, nothing performed.");
    return false;
  }
  e->invoke(this, args, result);
  return true;
}

ZQ_Root *ZQ_Root::KOF_copy_object() {
  ZQ_report_unanswered_selector(ZQ_SEL("KOF_copy_object"), this, nullptr, "Class cannot be copied, no copy made.");
  return nullptr;
}

void ZQ_Root::KOF_encode_with_coder(KOF_Keyed_Coder *) {}

void ZQ_Root::KOF_decode_values_from_coder(KOF_Keyed_Coder *) {}

ZQ_Root *ZQ_Root::KOF_decode_with_coder(KOF_Keyed_Coder *coder) {
  KOF_decode_values_from_coder(coder);
  return this;
}

// Decoding goes to the object KOF_init answered, which need not be the receiver; a null answer
// ends it with null.
ZQ_Root *ZQ_Root::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  ZQ_Root *object = KOF_init();
  return object ? object->KOF_decode_with_coder(coder) : nullptr;
}

KOF_String *ZQ_Root::KOF_archive_class_name_for_coder(KOF_Keyed_Coder *) { return nullptr; }

KOF_String *ZQ_Root::KOF_archive_preferred_class_name_for_coder(KOF_Keyed_Coder *) { return nullptr; }

ZQ_Root *ZQ_Root::KOT_decoded_instance_with(ZQ_Class *cls, KOF_Keyed_Coder *coder) {
  if (!cls) return nullptr;
  // A class that makes its decoded objects itself (a shared object in place
  // of a new one) answers the class operation; its answer is the caller's.
  if (const ZQ_Method_Entry *e = cls->KOF_class_method_for_selector(ZQ_SEL("KOT_decoded_instance_with:"))) {
    // An entry of another shape is passed over and the plain path below runs. The tests go left to
    // right, so a one-letter string such as "@" fails at its terminator and is not read further.
    if (e->types[0] == '@' && e->types[1] == '@' && e->types[2] == 0) {
      ZQ_Root *made = nullptr;
      void *args[1] = {&coder};
      e->invoke(nullptr, args, &made);
      return made;
    }
  }
  ZQ_Root *object = cls->KOF_alloc();
  return object ? object->KOF_init_and_decode_with_coder(coder) : nullptr;
}

void ZQ_report_unanswered_selector(ZQ_Selector selector, const ZQ_Root *object,
                                   const ZQ_Class *cls, const char *note) {
  // Through the shared console, so that the report is counted and can be silenced.
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  if (object) return console->KOF_report_need_to_implement_object_note(selector, object, KOF_note(note));
  // The length leaves out the terminating zero: the array has 29 bytes, the text 28.
  static const char k_opening[] = "Need to implement selector: ";
  console->KOF_report_opening_selector_class_note(KOF_C_String{k_opening, sizeof k_opening - 1},
                                                  selector, cls, KOF_note(note));
}
