/*
 * Decides which selectors a protected script may send and holds the process-wide limits of a
 * protected run. Hosts register names per class and side; a query first applies the fixed
 * refusals, then looks the name up along the superclass chain. One mutex guards both name tables,
 * while the limits and the generation number are atomics read without it. Each registration raises
 * the generation, which tells callers that keep answers to ask again.
 */
#include "script/core/kom_script_protection.h"

#include "foundation/core/zq_runtime.h"

#include <atomic>
#include <cctype>
#include <iterator>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

constexpr double k_protection_default_seconds = 5.0;
constexpr uint64_t k_protection_default_steps = 100000000ull;
constexpr uint64_t k_protection_default_text = 1ull << 20;

std::atomic<double> g_protection_seconds{k_protection_default_seconds};
std::atomic<uint64_t> g_protection_steps{k_protection_default_steps};
std::atomic<uint64_t> g_protection_text{k_protection_default_text};
// Starts at 1 and goes up, so a kept value of 0 can stand for "nothing asked yet".
std::atomic<uint64_t> g_protection_generation{1};

// The transparent comparator std::less<> lets a lookup take a string_view without building a
// std::string.
struct Protection_Lists {
  std::mutex lock;
  std::unordered_map<const ZQ_Class *, std::set<std::string, std::less<>>> instance_side, class_side;
};

// The lists are never destroyed, so calls made while static objects are torn down still find a
// valid mutex and tables.
Protection_Lists &protection_lists() {
  static Protection_Lists *lists = new Protection_Lists;  // lives as long as the process
  return *lists;
}

// Operations that change the life of a host object or make a new one:
// never sent by a protected script, whichever class lists them.
const char *const k_protection_refused_instance[] = {
    "KOF_autorelease", "KOF_dealloc", "KOF_release", "KOF_retain", "dealloc", "release", "retain", "autorelease",
};
const char *const k_protection_refused_class_prefixes[] = {"KOF_alloc", "KOF_new", "KOF_copy", "alloc", "new",
                                                           "copy"};

bool protection_name_in(const char *const *names, size_t count, std::string_view name) {
  for (size_t i = 0; i < count; ++i)
    if (name == names[i]) return true;
  return false;
}

}  // namespace

extern "C" void KOM_register_script_operations(ZQ_Class *cls, const char *const *selectors, uint32_t count,
                                               uint8_t class_side) {
  if (!cls || !selectors) return;
  Protection_Lists &lists = protection_lists();
  std::lock_guard<std::mutex> hold(lists.lock);
  auto &names = (class_side ? lists.class_side : lists.instance_side)[cls];
  // Names are copied into the set, so the caller's array need not outlive the call; null entries
  // are skipped.
  for (uint32_t i = 0; i < count; ++i)
    if (selectors[i]) names.insert(selectors[i]);
  // Raised after the names are in, even when all of them were already listed.
  g_protection_generation.fetch_add(1, std::memory_order_release);
}

// Read this before asking KOM_script_may_send: a registration in between then makes the kept
// number old, and the answer is asked for again.
extern "C" uint64_t KOM_script_operations_generation(void) {
  return g_protection_generation.load(std::memory_order_acquire);
}

extern "C" uint8_t KOM_is_refused_host_operation(const char *selector, uint32_t length, uint8_t class_side) {
  if (!selector) return 1;
  // The length rules, not a terminator, so a name with a NUL inside is refused rather than
  // compared in part.
  const std::string_view name(selector, length);
  if (name.find('\0') != std::string_view::npos) return 1;
  // Reference counting and deallocation, on either side.
  if (protection_name_in(k_protection_refused_instance, std::size(k_protection_refused_instance), name)) return 1;
  if (class_side) {
    // A prefix counts only as a whole word: "new", "new:" and "newObject" are refused, "newspaper"
    // is not.
    for (const char *prefix : k_protection_refused_class_prefixes) {
      const std::string_view p(prefix);
      if (name.substr(0, p.size()) == p && (name.size() == p.size() || name[p.size()] == '_' ||
                                             name[p.size()] == ':' || std::isupper(uint8_t(name[p.size()]))))
        return 1;
    }
  }
  return 0;
}

extern "C" uint8_t KOM_script_may_send(const ZQ_Class *cls, const char *selector, uint32_t length,
                                       uint8_t class_side) {
  if (!cls || KOM_is_refused_host_operation(selector, length, class_side)) return 0;
  const std::string_view name(selector, length);
  Protection_Lists &lists = protection_lists();
  std::lock_guard<std::mutex> hold(lists.lock);
  const auto &table = class_side ? lists.class_side : lists.instance_side;
  // A name listed for a superclass holds for its subclasses; a subclass has no way to withdraw it.
  for (const ZQ_Class *c = cls; c; c = c->superclass) {
    auto found = table.find(c);
    if (found != table.end() && found->second.find(name) != found->second.end()) return 1;
  }
  return 0;
}

extern "C" void KOM_set_script_time_budget(double seconds) {
  // A NaN also fails the comparison and so restores the default.
  g_protection_seconds.store(seconds > 0 ? seconds : k_protection_default_seconds);
}
extern "C" double KOM_script_time_budget(void) { return g_protection_seconds.load(); }

extern "C" void KOM_set_script_node_budget(uint64_t steps) {
  g_protection_steps.store(steps ? steps : k_protection_default_steps);
}
extern "C" uint64_t KOM_script_node_budget(void) { return g_protection_steps.load(); }

extern "C" void KOM_set_script_text_limit(uint64_t bytes) {
  g_protection_text.store(bytes ? bytes : k_protection_default_text);
}
extern "C" uint64_t KOM_script_text_limit(void) { return g_protection_text.load(); }
