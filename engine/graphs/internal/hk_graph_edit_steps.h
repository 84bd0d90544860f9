// What the graph edit parts keep alike: their kind descriptors, described
// once, the finished one (once asked for) answered from then on in place
// of the plain one.
#pragma once

#include "engine/parts/hk_kind_table.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <atomic>
#include <mutex>

namespace hk_graphs {

class Kept_Edit_Descriptor {
 public:
  explicit Kept_Edit_Descriptor(const char *edit_class) : edit_class_(edit_class) {}

  HK_Kind_Descriptor *get(uint8_t finish) {
    if (finish) {
      std::call_once(finished_once_, [this] { finished_.store(describe(1)); });
    }
    if (HK_Kind_Descriptor *finished = finished_.load()) return finished;
    std::call_once(plain_once_, [this] { plain_ = describe(0); });
    return plain_;
  }

 private:
  HK_Kind_Descriptor *describe(uint8_t finish) const {
    return HK_describe_kind(edit_class_, finish, static_cast<uint32_t>(KOT_run_mode()));
  }

  const char *edit_class_;
  std::atomic<HK_Kind_Descriptor *> finished_{nullptr};
  std::once_flag finished_once_, plain_once_;
  HK_Kind_Descriptor *plain_ = nullptr;
};

}  // namespace hk_graphs
