// Fuzzes the engine's public objects: the bytes are read as a public
// object's archive through the public-object coder (whatever it makes is
// used and archived again), then drive a public object of one of the
// engine's public classes over a real graphic of its kind: each step picks
// an operation programs may send and arguments from the bytes, and sends
// it by name.
#include "engine/hk_library.h"
#include "engine/public/zqpublic_data.h"
#include "engine/public/zqpublic_graphs.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_public_object_coder.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstdio>
#include <cstring>

namespace {

// Both members are plain function pointers, so the table below can be filled without calling into
// the library before LLVMFuzzerInitialize has set it up.
struct Public_Kind {
  ZQ_Class *(*cls)();
  ZQ_Root *(*make)(ZQ_Root *);
};

// The first input byte picks a row by remainder: with eight rows, byte 10 gives row 2, the
// trajectory. Adding or moving rows changes what a saved input exercises.
const Public_Kind k_public_kinds[] = {
    {ZQPUBLIC_Function::KOF_class_record, ZQPUBLIC_Function::HK_new_engine_graphic_in},
    {ZQPUBLIC_Scatter::KOF_class_record, ZQPUBLIC_Scatter::HK_new_engine_graphic_in},
    {ZQPUBLIC_Trajectory::KOF_class_record, ZQPUBLIC_Trajectory::HK_new_engine_graphic_in},
    {ZQPUBLIC_Polygon::KOF_class_record, ZQPUBLIC_Polygon::HK_new_engine_graphic_in},
    {ZQPUBLIC_Path::KOF_class_record, ZQPUBLIC_Path::HK_new_engine_graphic_in},
    {ZQPUBLIC_Circle::KOF_class_record, ZQPUBLIC_Circle::HK_new_engine_graphic_in},
    {ZQPUBLIC_Rectangle::KOF_class_record, ZQPUBLIC_Rectangle::HK_new_engine_graphic_in},
    {ZQPUBLIC_Label::KOF_class_record, ZQPUBLIC_Label::HK_new_engine_graphic_in},
};

// Operations programs send, with their argument types.
struct Public_Send {
  // Looked up by name at run time; a kind that does not respond to it skips the step.
  const char *selector;
  const char *types;
};
const Public_Send k_public_sends[] = {
    {"emptyData", "v"},
    {"appendXValue:yValue:", "vdd"},
    {"appendSegmentRed:green:blue:alpha:", "vdddd"},
    {"appendMarkerRed:green:blue:alpha:", "vdddd"},
    {"appendBubbleValue:", "vd"},
    {"sort", "v"},
    {"moveToXValue:yValue:", "vdd"},
    {"lineToXValue:yValue:", "vdd"},
    {"closePath", "v"},
    {"applyExampleType:", "vI"},
    {"setWedgeStartAngle:endAngle:", "vdd"},
    {"moveCenterToXValue:yValue:", "vdd"},
    {"moveBottomEdgeToValue:", "vd"},
    {"sizeToCenteredWidth:height:", "vdd"},
    {"rotateAboutCenterByAngle:", "vd"},
    {"setInterfaceThemeBehaviorType:", "vI"},
    {"setIsHidden:", "vC"},
    {"retrieveHitParameters", "v"},
    {"encodeHitMessage", "v"},
    {"resetHitParameters", "v"},
    {"performHit", "v"},
    {"performHover", "v"},
    {"performUnhover", "v"},
    {"performDragged", "v"},
    {"stopRecur", "v"},
    {"updateToUFT8String:", "v*"},
};

// Reads the input front to back without owning it. The position never passes size, so size - at
// cannot wrap below zero.
struct Byte_Reader {
  const uint8_t *data;
  size_t size;
  size_t at = 0;
  uint8_t byte() { return at < size ? data[at++] : 0; }
  // Takes eight raw bytes, so NaN and infinities can come out as well. With fewer than eight left
  // it returns 0 and does not advance, leaving the tail for later byte reads. The copy avoids an
  // unaligned load.
  double number() {
    double value = 0;
    if (size - at >= sizeof value) {
      std::memcpy(&value, data + at, sizeof value);
      at += sizeof value;
    }
    return value;
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  KOT_set_maximum_inflated_size(1 << 20);
  KOT_set_run_mode(1);
  HK_initialize_library(1, 1);
  // Both outcomes return 0, so a failed redirect does not stop the run. Stderr is left alone.
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ZQ_Autorelease_Scope scope;
  // The bytes as an archive of a public object.
  KOF_Bytes *archive = (new KOF_Bytes)->KOF_init_with_capacity(uint32_t(size));
  archive->KOF_bytes_append_elements_count(data, uint32_t(size));
  // An archive that yields no object skips this block. Otherwise the object and its new archive
  // are both owned here and released before the second half begins.
  if (ZQ_Root *object = KOT_Public_Object_Coder::KOT_new_object_from_archive_owner(archive, nullptr)) {
    if (KOF_Bytes *again = KOT_Public_Object_Coder::KOT_new_archive_of_object(object)) again->KOF_release();
    object->KOF_release();
  }
  archive->KOF_release();
  // The bytes as operations on a public object over a graphic of its kind.
  Byte_Reader in{data, size};
  // An input of no bytes reads as 0 and picks the first row.
  const Public_Kind &kind = k_public_kinds[in.byte() % (sizeof k_public_kinds / sizeof *k_public_kinds)];
  auto *graphic = kind.make(nullptr);
  if (!graphic) return 0;
  auto *object = static_cast<ZQPUBLIC_Graphic *>(kind.cls()->KOF_alloc());
  object->init_HK_with_master(graphic);
  char text[17] = {0};
  // Picking an operation uses up a byte, so the loop advances even for operations without
  // arguments, and 64 steps bound a long input.
  for (int step = 0; step < 64 && in.at < in.size; ++step) {
    const Public_Send &send = k_public_sends[in.byte() % (sizeof k_public_sends / sizeof *k_public_sends)];
    ZQ_Selector selector = KOF_selector_from_name(send.selector);
    if (!object->KOF_responds_to_selector(selector)) continue;
    // Argument storage is declared outside the switch because args holds its addresses until the
    // send below.
    double numbers[4];
    uint32_t whole = 0;
    uint8_t flag = 0;
    const char *characters = text;
    void *args[4] = {};
    // The result letter is not an argument: "vdddd" has five letters and gives four, which just
    // fills args.
    const size_t count = std::strlen(send.types) - 1;
    for (size_t i = 0; i < count && i < 4; ++i) {
      switch (send.types[i + 1]) {
        case 'd': numbers[i] = in.number(); args[i] = &numbers[i]; break;
        case 'I': whole = in.byte(); args[i] = &whole; break;
        case 'C': flag = in.byte(); args[i] = &flag; break;
        // Fills 16 of the 17 characters, so the last stays zero and ends the string. The argument
        // is the address of the pointer, not the text itself, since args holds addresses of
        // values.
        default: {
          for (size_t j = 0; j + 1 < sizeof text; ++j) text[j] = char(in.byte());
          args[i] = &characters;
          break;
        }
      }
    }
    object->KOF_perform_selector_with_arguments(selector, send.types, args, nullptr);
  }
  object->KOF_release();
  graphic->KOF_release();
  return 0;
}
