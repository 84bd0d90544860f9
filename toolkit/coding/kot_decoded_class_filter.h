// A narrowing of what the dictionary coders of one thread may make while
// they read: for as long as a filter scope lives, a stored class name
// resolves only to one of the scope's classes (exact class, no
// subclasses); any other name reads as a class that is not present, so
// the object is not made and its key reads as nil. Readers of outside
// files that hold a known, small set of classes (palette files) open a
// scope around their decode. Scopes nest; the innermost one holds.
#pragma once

#include <cstdint>

struct ZQ_Class;

class KOT_Decoded_Class_Filter {
 public:
  // The classes are not copied: they must outlive the scope.
  KOT_Decoded_Class_Filter(ZQ_Class *const *classes, uint32_t count);
  ~KOT_Decoded_Class_Filter();
  KOT_Decoded_Class_Filter(const KOT_Decoded_Class_Filter &) = delete;
  KOT_Decoded_Class_Filter &operator=(const KOT_Decoded_Class_Filter &) = delete;

  // YES without a scope on this thread, else whether the scope lists the
  // class.
  static bool KOT_admits_class(const ZQ_Class *cls);

 private:
  ZQ_Class *const *classes_;
  uint32_t count_;
  const KOT_Decoded_Class_Filter *outer_;
};
