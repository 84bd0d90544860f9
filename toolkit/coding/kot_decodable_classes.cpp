#include "toolkit/coding/kot_decodable_classes.h"

#include "foundation/core/zq_runtime.h"
#include "platform/log/zqp_system_log.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Tables {
  std::vector<ZQ_Class *> classes;          // in table order
  std::vector<const ZQ_Class *> by_class;   // sorted by identity
  std::vector<uint32_t> index;              // position of by_class[i] in the table
};

Tables &tables() {
  static Tables t;
  return t;
}

std::once_flag tables_once;
// Set once the tables are built: look-ups test it before the once flag
// (whose every entry touches thread-local state).
std::atomic<bool> tables_built{false};

int compare_names(const char *a, uint32_t a_length, const char *b, uint32_t b_length) {
  int c = std::memcmp(a, b, std::min(a_length, b_length));
  if (c) return c;
  return a_length < b_length ? -1 : (a_length > b_length ? 1 : 0);
}

std::string name_text(const char *characters, uint32_t length) {
  return characters ? std::string(characters, length) : std::string();
}

}  // namespace

void KOT_build_decodable_class_tables() {
  if (tables_built.load(std::memory_order_acquire)) return;
  std::call_once(tables_once, [] {
    Tables &t = tables();
    uint32_t n = KOT_decodable_class_name_count;
    t.classes.resize(n);
    std::vector<std::pair<const ZQ_Class *, uint32_t>> order(n);
    for (uint32_t i = 0; i < n; ++i) {
      const char *name = KOT_decodable_class_names[i].char_c_array;
      for (uint32_t a = 0; a < KOT_decodable_class_alias_count; ++a)
        if (std::strcmp(KOT_decodable_class_aliases[a].name.char_c_array, name) == 0)
          name = KOT_decodable_class_aliases[a].class_name.char_c_array;
      t.classes[i] = KOF_class_from_name(name);
      order[i] = {t.classes[i], i};
    }
    std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) {
      return std::less<const ZQ_Class *>()(a.first, b.first);
    });
    for (auto &entry : order) {
      if (!entry.first) continue;  // absent classes can never be looked up
      // A class listed under an older name too is found by its own name.
      if (!t.by_class.empty() && t.by_class.back() == entry.first) {
        if (std::strcmp(KOT_decodable_class_names[entry.second].char_c_array, entry.first->name) == 0)
          t.index.back() = entry.second;
        continue;
      }
      t.by_class.push_back(entry.first);
      t.index.push_back(entry.second);
    }
    tables_built.store(true, std::memory_order_release);
  });
}

uint32_t KOT_decodable_name_index(const char *characters, uint32_t length) {
  if (!characters) return KOF_NOT_FOUND;
  uint32_t low = 0, high = KOT_decodable_class_name_count;
  while (low < high) {
    uint32_t mid = low + (high - low) / 2;
    const KOF_C_String &name = KOT_decodable_class_names[mid];
    int c = compare_names(characters, length, name.char_c_array, name.length);
    if (c == 0) return mid;
    if (c < 0) high = mid;
    else low = mid + 1;
  }
  return KOF_NOT_FOUND;
}

ZQ_Class *KOT_decodable_class_at(uint32_t index) {
  KOT_build_decodable_class_tables();
  return index < tables().classes.size() ? tables().classes[index] : nullptr;
}

uint32_t KOT_decodable_index_of_class(const ZQ_Class *cls) {
  if (!cls) return KOF_NOT_FOUND;
  KOT_build_decodable_class_tables();
  const Tables &t = tables();
  auto hit = std::lower_bound(t.by_class.begin(), t.by_class.end(), cls,
                              std::less<const ZQ_Class *>());
  if (hit == t.by_class.end() || *hit != cls) return KOF_NOT_FOUND;
  return t.index[static_cast<size_t>(hit - t.by_class.begin())];
}

ZQ_Class *KOT_decodable_class_for_characters_tolerant(const char *characters, uint32_t length) {
  ZQ_Class *cls = KOT_decodable_class_at(KOT_decodable_name_index(characters, length));
  if (cls) return cls;
  std::string name = name_text(characters, length);
  // A name with a NUL inside names no class.
  cls = name.find('\0') == std::string::npos ? KOF_class_from_name(name.c_str()) : nullptr;
  KOT_log_decodable_class_line(
      ((cls ? "Promiscuous dictionary class: " : "Nonexistent dictionary class: ") + name).c_str());
  return cls;
}

ZQ_Class *KOT_decodable_class_for_characters(const char *characters, uint32_t length) {
  ZQ_Class *cls = KOT_decodable_class_at(KOT_decodable_name_index(characters, length));
  if (cls) return cls;
  std::string line = "Promiscuous dictionary class name entry (" + name_text(characters, length) +
                     ") denied";
  KOT_log_decodable_class_line(line.c_str());
  return nullptr;
}

ZQ_Class *KOT_registered_class_named(const char *characters, uint32_t length) {
  return KOT_decodable_class_for_characters(characters, length);
}

namespace {
std::atomic<KOT_Class_Log_Handler> decodable_class_log_handler{nullptr};
}  // namespace

void KOT_set_decodable_class_log_handler(KOT_Class_Log_Handler handler) { decodable_class_log_handler.store(handler); }

void KOT_log_decodable_class_line(const char *line) {
  if (KOT_Class_Log_Handler handler = decodable_class_log_handler.load()) return handler(line);
  // The registry's notes are developer notes: they go to the system log
  // where there is one, and are dropped where its lines would land on
  // standard error (a program asks for them there with its own handler).
  if (ZQP_system_log_is_present()) ZQP_system_log(line);
}

#include "foundation/collections/kof_string.h"

ZQ_Class *KOT_decodable_class_for_name(KOF_String *name) {
  if (!name) return nullptr;
  return KOT_decodable_class_for_characters_tolerant(name->characters, name->length);
}
