// Declared interfaces of the makers later work adds to this library: the
// statistics maker (a process-wide recording of the
// processor load). A request binds a maker
// by the class name of its table entry; the class that later takes a
// family on derives from the family's interface as well, and until it
// overrides them every operation sends the need-to-overload report and
// answers 0/nil.
#pragma once

#include <cstdint>

class DRU_Image_Maker;
class KOF_String;
class ZQ_Root;

// What every later family answers: its class-wide set-up, run by the
// library's start-up (mode 1 runs every set-up).
class DRU_Later_Maker_Interface {
 public:
  virtual void DRU_set_up_family(int32_t mode);

 protected:
  virtual ~DRU_Later_Maker_Interface() = default;
  // The need-to-overload report for this object.
  void DRU_report_later_maker(const char *selector);
};

// "statistics": the processor-load recording its set-up starts.
class DRU_Statistics_Maker_Interface : public DRU_Later_Maker_Interface {
 public:
  virtual uint8_t DRU_has_recording();
};

// The class names of the later families, in the order their set-ups run.
inline constexpr const char *DRU_LATER_MAKER_CLASSES[] = {"DRU_Statistics_Image_Maker"};

// Runs the set-up of each later family whose class is present (a class
// that is not there yet, or does not take the family's interface on, is
// skipped); nothing unless mode is 1.
void DRU_set_up_later_makers(int32_t mode);
