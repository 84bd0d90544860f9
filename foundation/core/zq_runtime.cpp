#include "foundation/core/zq_runtime.h"

#include "foundation/core/zq_root.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// ---- Selectors ----------------------------------------------------------

namespace {

struct Selector_Table {
  std::shared_mutex lock;
  std::unordered_map<std::string_view, ZQ_Selector_Record *> by_name;
};

Selector_Table &selector_table() {
  static Selector_Table *table = new Selector_Table;  // lives until exit
  return *table;
}

}  // namespace

extern "C" ZQ_Selector KOF_selector_from_name(const char *name) {
  if (!name) return nullptr;
  Selector_Table &table = selector_table();
  std::string_view key(name);
  {
    std::shared_lock read(table.lock);
    auto it = table.by_name.find(key);
    if (it != table.by_name.end()) return it->second;
  }
  std::unique_lock write(table.lock);
  auto it = table.by_name.find(key);
  if (it != table.by_name.end()) return it->second;
  char *copy = new char[key.size() + 1];
  std::memcpy(copy, name, key.size() + 1);
  auto *record = new ZQ_Selector_Record{copy, uint32_t(key.size())};
  table.by_name.emplace(std::string_view(copy, key.size()), record);
  return record;
}

// ---- Class registry -------------------------------------------------------

namespace {

// A registered class: the function that makes its record, and the record
// once made.
struct Class_Registration {
  ZQ_Class *(*record)();
  ZQ_Class *made;
};

struct Class_Registry {
  std::shared_mutex lock;
  std::unordered_map<std::string_view, Class_Registration> by_name;
  // Registered since the last look-up, in order (a later registration of a
  // name replaces an earlier one).
  std::vector<std::pair<const char *, ZQ_Class *(*)()>> pending;

  // With the lock held for writing.
  void enter_pending() {
    for (const auto &[name, record] : pending) by_name[std::string_view(name)] = Class_Registration{record, nullptr};
    pending.clear();
  }
  static ZQ_Class *made(Class_Registration &registration) {
    if (!registration.made) registration.made = registration.record();
    return registration.made;
  }
};

Class_Registry &class_registry() {
  static Class_Registry *registry = new Class_Registry;
  return *registry;
}

}  // namespace

ZQ_Class_Registrar::ZQ_Class_Registrar(const char *name, ZQ_Class *(*record)()) {
  Class_Registry &registry = class_registry();
  std::unique_lock write(registry.lock);
  registry.pending.emplace_back(name, record);
}

void ZQ_for_each_class(void (*visit)(ZQ_Class *cls, void *context), void *context) {
  std::vector<ZQ_Class *> classes;
  {
    Class_Registry &registry = class_registry();
    std::unique_lock write(registry.lock);
    registry.enter_pending();
    classes.reserve(registry.by_name.size());
    for (auto &[name, registration] : registry.by_name) classes.push_back(Class_Registry::made(registration));
  }
  for (ZQ_Class *cls : classes) visit(cls, context);
}

extern "C" ZQ_Class *KOF_class_from_name(const char *name) {
  if (!name) return nullptr;
  Class_Registry &registry = class_registry();
  std::string_view key(name);
  {
    std::shared_lock read(registry.lock);
    if (registry.pending.empty()) {
      auto it = registry.by_name.find(key);
      if (it == registry.by_name.end()) return nullptr;
      if (it->second.made) return it->second.made;
    }
  }
  std::unique_lock write(registry.lock);
  registry.enter_pending();
  auto it = registry.by_name.find(key);
  return it == registry.by_name.end() ? nullptr : Class_Registry::made(it->second);
}

// ---- Class records ----------------------------------------------------------

unsigned ZQ_Method_Entry::argument_count() const {
  return unsigned(std::strlen(types)) - 1;
}

// One side (instance or class) of a flattened table: open addressing over
// the selector pointers, a power-of-two number of slots at most half full,
// so that a look-up is a multiply, a shift and usually one compare.
struct ZQ_Selector_Side {
  struct Slot {
    ZQ_Selector key = nullptr;
    const ZQ_Method_Entry *entry = nullptr;
  };
  std::vector<Slot> slots;
  unsigned shift = 64;

  static size_t hash(ZQ_Selector key, unsigned shift) {
    return size_t((uint64_t(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull) >> shift);
  }
  void fill(const std::unordered_map<ZQ_Selector, const ZQ_Method_Entry *> &from) {
    unsigned bits = 3;
    while ((size_t(1) << bits) < from.size() * 2) ++bits;
    slots.assign(size_t(1) << bits, Slot{});
    shift = 64 - bits;
    size_t mask = slots.size() - 1;
    for (const auto &[key, entry] : from) {
      size_t i = hash(key, shift);
      while (slots[i].key) i = (i + 1) & mask;
      slots[i] = Slot{key, entry};
    }
  }
  const ZQ_Method_Entry *find(ZQ_Selector key) const {
    size_t mask = slots.size() - 1;
    for (size_t i = hash(key, shift);; i = (i + 1) & mask) {
      if (slots[i].key == key) return slots[i].entry;
      if (!slots[i].key) return nullptr;
    }
  }
};

// The selector tables of a class and all its superclasses, flattened so that
// a look-up is one probe. Built on first use.
struct ZQ_Class_Tables {
  ZQ_Selector_Side instance_side;
  ZQ_Selector_Side class_side;
};

ZQ_Class::ZQ_Class(const char *class_name, ZQ_Class *super, ZQ_Factory make,
                   ZQ_Method_List instance_list, ZQ_Method_List class_list,
                   ZQ_Generated_Writer generated, const char *library_name)
    : name(class_name), superclass(super), factory(make),
      instance_methods(instance_list), class_methods(class_list), library(library_name),
      generated_writer_(generated) {}

ZQ_Method_Entry *ZQ_generated_entries(ZQ_Generated_Methods *out, size_t instance_count, size_t class_count) {
  auto *entries = new ZQ_Method_Entry[instance_count + class_count];  // lives until exit
  out->instance_methods = ZQ_Method_List(entries, instance_count);
  out->class_methods = ZQ_Method_List(entries + instance_count, class_count);
  return entries;
}

namespace {
std::mutex &tables_lock() {
  static std::mutex *lock = new std::mutex;
  return *lock;
}

struct Category {
  const ZQ_Class *cls;
  const char *name;
  ZQ_Method_List instance_methods;
  ZQ_Method_List class_methods;
};

// Every category added, in order (under the tables' lock).
std::vector<Category> &categories() {
  static auto *list = new std::vector<Category>;  // lives until exit
  return *list;
}

// The flattened tables ever published, so that the ones a category makes
// stale can be made again.
std::vector<const ZQ_Class *> &flattened_classes() {
  static auto *list = new std::vector<const ZQ_Class *>;  // lives until exit
  return *list;
}
}  // namespace

void ZQ_add_category(ZQ_Class *cls, const char *category_name, ZQ_Method_List instance_methods,
                     ZQ_Method_List class_methods) {
  if (!cls) return;
  std::lock_guard guard(tables_lock());
  categories().push_back(Category{cls, category_name, instance_methods, class_methods});
  // Classes whose tables were flattened with this one in their chain look
  // their tables up again; the old tables are kept, as a reader may still
  // be probing them.
  for (const ZQ_Class *flattened : flattened_classes())
    if (flattened->KOF_is_subclass_of_class(cls)) flattened->forget_tables_locked();
}

size_t ZQ_category_count(const ZQ_Class *cls) {
  std::lock_guard guard(tables_lock());
  size_t n = 0;
  for (const Category &category : categories()) n += category.cls == cls;
  return n;
}

const char *ZQ_category_name(const ZQ_Class *cls, size_t index) {
  std::lock_guard guard(tables_lock());
  for (const Category &category : categories())
    if (category.cls == cls && index-- == 0) return category.name;
  return nullptr;
}

void ZQ_Class::forget_tables_locked() const {
  // Kept until exit: another thread may be probing them.
  static auto *retired = new std::vector<ZQ_Class_Tables *>;
  if (ZQ_Class_Tables *old = std::atomic_ref<ZQ_Class_Tables *>(flattened_).exchange(nullptr)) retired->push_back(old);
}

// Called with the tables' lock held.
const ZQ_Generated_Methods *ZQ_Class::generated_methods_locked() const {
  if (!generated_ && generated_writer_) {
    auto *lists = new ZQ_Generated_Methods;  // lives until exit
    generated_writer_(lists);
    generated_ = lists;
  }
  return generated_;
}

const ZQ_Generated_Methods *ZQ_Class::generated_methods() const {
  std::lock_guard guard(tables_lock());
  return generated_methods_locked();
}

const ZQ_Class_Tables &ZQ_Class::tables() const {
  // The pointer is published under the lock; a category added later
  // clears it (the tables it pointed to stay alive) and the next look-up
  // publishes new ones.
  std::atomic_ref<ZQ_Class_Tables *> published(flattened_);
  if (ZQ_Class_Tables *t = published.load(std::memory_order_acquire)) return *t;
  std::lock_guard guard(tables_lock());
  if (ZQ_Class_Tables *t = published.load(std::memory_order_relaxed)) return *t;
  auto *t = new ZQ_Class_Tables;
  std::unordered_map<ZQ_Selector, const ZQ_Method_Entry *> instance_side, class_side;
  std::vector<const ZQ_Class *> chain;
  for (const ZQ_Class *c = this; c; c = c->superclass) chain.push_back(c);
  auto add = [](std::unordered_map<ZQ_Selector, const ZQ_Method_Entry *> &side,
                const ZQ_Method_List &list) {
    for (size_t i = 0; i < list.count; ++i)
      side[KOF_selector_from_name(list.entries[i].name)] = &list.entries[i];
  };
  // From the root down, so that a subclass's entry replaces its superclass's;
  // within a class the hand-written entries come after the generated ones.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const ZQ_Class *c = *it;
    if (const ZQ_Generated_Methods *generated = c->generated_methods_locked()) {
      add(instance_side, generated->instance_methods);
      add(class_side, generated->class_methods);
    }
    add(instance_side, c->instance_methods);
    add(class_side, c->class_methods);
    for (const Category &category : categories()) {
      if (category.cls != c) continue;
      add(instance_side, category.instance_methods);
      add(class_side, category.class_methods);
    }
  }
  t->instance_side.fill(instance_side);
  t->class_side.fill(class_side);
  flattened_classes().push_back(this);
  published.store(t, std::memory_order_release);
  return *t;
}

bool ZQ_Class::KOF_is_subclass_of_class(const ZQ_Class *other) const {
  for (const ZQ_Class *c = this; c; c = c->superclass)
    if (c == other) return true;
  return false;
}

const ZQ_Method_Entry *ZQ_Class::KOF_instance_method_for_selector(ZQ_Selector selector) const {
  if (!selector) return nullptr;
  return tables().instance_side.find(selector);
}

const ZQ_Method_Entry *ZQ_Class::KOF_class_method_for_selector(ZQ_Selector selector) const {
  if (!selector) return nullptr;
  return tables().class_side.find(selector);
}

bool ZQ_Class::KOF_responds_to_selector(ZQ_Selector selector) const {
  return KOF_class_method_for_selector(selector) != nullptr;
}

bool ZQ_Class::KOF_instances_respond_to_selector(ZQ_Selector selector) const {
  return KOF_instance_method_for_selector(selector) != nullptr;
}

void ZQ_Class::KOF_perform_selector(ZQ_Selector selector) const {
  const ZQ_Method_Entry *e = KOF_class_method_for_selector(selector);
  if (!e) return ZQ_report_unanswered_selector(selector, nullptr, this, "Class does not answer the selector, nothing performed.");
  if (e->argument_count() != 0)
    return ZQ_report_unanswered_selector(selector, nullptr, this, "Selector takes arguments, nothing performed.");
  e->invoke(nullptr, nullptr, nullptr);
}

void ZQ_Class::KOF_perform_selector_with_object(ZQ_Selector selector, ZQ_Root *object) const {
  const ZQ_Method_Entry *e = KOF_class_method_for_selector(selector);
  if (!e) return ZQ_report_unanswered_selector(selector, nullptr, this, "Class does not answer the selector, nothing performed.");
  if (e->argument_count() != 1 || e->argument_type(0) != '@')
    return ZQ_report_unanswered_selector(selector, nullptr, this, "Selector does not take one object argument, nothing performed.");
  void *args[1] = {&object};
  e->invoke(nullptr, args, nullptr);
}

bool ZQ_Class::KOF_perform_selector_with_arguments(ZQ_Selector selector, const char *types,
                                                   void *const *args, void *result) const {
  const ZQ_Method_Entry *e = KOF_class_method_for_selector(selector);
  if (!e) {
    ZQ_report_unanswered_selector(selector, nullptr, this, "Class does not answer the selector, nothing performed.");
    return false;
  }
  if (!types || std::strcmp(types, e->types) != 0) {
    ZQ_report_unanswered_selector(selector, nullptr, this, "Arguments do not fit the selector, nothing performed.");
    return false;
  }
  e->invoke(nullptr, args, result);
  return true;
}

// ---- Autorelease scopes -----------------------------------------------------

namespace {

struct Autorelease_Stack {
  std::vector<ZQ_Root *> pending;
  // Releases everything from `mark` on; objects released may autorelease
  // further objects into the same scope, which are released too.
  void drain_to(size_t mark) {
    while (pending.size() > mark) {
      ZQ_Root *object = pending.back();
      pending.pop_back();
      object->KOF_release();
    }
  }
  ~Autorelease_Stack() { drain_to(0); }
};

Autorelease_Stack &autorelease_stack() {
  thread_local Autorelease_Stack stack;
  return stack;
}

}  // namespace

ZQ_Autorelease_Scope::ZQ_Autorelease_Scope() : mark_(autorelease_stack().pending.size()) {}

ZQ_Autorelease_Scope::~ZQ_Autorelease_Scope() { autorelease_stack().drain_to(mark_); }

void ZQ_Autorelease_Scope::KOF_drain() { autorelease_stack().drain_to(mark_); }

size_t ZQ_autorelease_pending_count() { return autorelease_stack().pending.size(); }

ZQ_Root *ZQ_Root::KOF_autorelease() {
  autorelease_stack().pending.push_back(this);
  return this;
}
