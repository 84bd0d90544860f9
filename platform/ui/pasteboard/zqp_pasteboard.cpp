/*
 * Holds typed bytes per named pasteboard and fetches promised ones on demand. Declaring types
 * replaces the contents and installs a provider; a later read finds no bytes, calls the provider,
 * and looks again for what it stored through set_data. Each instance has a recursive mutex, which
 * stays held while the provider runs and lets it write back on the same thread.
 */
#include "platform/ui/pasteboard/zqp_pasteboard.h"

#include <algorithm>
#include <memory>

ZQP_Pasteboard *ZQP_Pasteboard::named(const std::string &name) {
  static std::mutex registry_mutex;
  static std::map<std::string, std::unique_ptr<ZQP_Pasteboard>> registry;
  std::lock_guard<std::mutex> lock(registry_mutex);
  // Entries are not erased here, so the returned pointer stays valid while the registry exists.
  auto &slot = registry[name];
  if (!slot) slot.reset(new ZQP_Pasteboard(name));
  return slot.get();
}

int64_t ZQP_Pasteboard::change_count() const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return change_count_;
}

// The caller must hold the mutex, and gets the old owner's callback to run once it has let go of
// it.
void ZQP_Pasteboard::drop_owner_locked(Lost_Ownership *lost) {
  *lost = std::move(lost_);
  lost_ = nullptr;
  provider_ = nullptr;
  types_.clear();
  data_.clear();
  ++change_count_;
}

int64_t ZQP_Pasteboard::clear() {
  Lost_Ownership lost;
  int64_t count;
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    drop_owner_locked(&lost);
    count = change_count_;
  }
  // Called after unlocking, so the callback can wait on another thread that uses this pasteboard.
  if (lost) lost(*this);
  return count;
}

int64_t ZQP_Pasteboard::declare_types(const std::vector<std::string> &types, Provider provide,
                                      Lost_Ownership lost_now) {
  Lost_Ownership lost;
  int64_t count;
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    drop_owner_locked(&lost);
    for (const std::string &type : types)
      if (std::find(types_.begin(), types_.end(), type) == types_.end()) types_.push_back(type);
    provider_ = std::move(provide);
    lost_ = std::move(lost_now);
    count = change_count_;
  }
  // The old owner hears of the loss when the new types are already in place.
  if (lost) lost(*this);
  return count;
}

void ZQP_Pasteboard::set_data(const std::string &type, const std::string &bytes) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (std::find(types_.begin(), types_.end(), type) == types_.end()) types_.push_back(type);
  data_[type] = bytes;
}

bool ZQP_Pasteboard::data_for_type(const std::string &type, std::string *bytes) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (std::find(types_.begin(), types_.end(), type) == types_.end()) return false;
  auto found = data_.find(type);
  if (found == data_.end() && provider_) {
    // The copy also keeps the running function alive if it clears or redeclares the pasteboard.
    Provider provide = provider_;  // the provider may write back through set_data
    provide(*this, type);
    found = data_.find(type);
  }
  if (found == data_.end()) return false;
  if (bytes) *bytes = found->second;
  return true;
}

bool ZQP_Pasteboard::has_type(const std::string &type) const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return std::find(types_.begin(), types_.end(), type) != types_.end();
}

std::vector<std::string> ZQP_Pasteboard::types() const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return types_;
}

bool ZQP_Pasteboard::was_provided(const std::string &type) const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // Counts any stored bytes, written directly or by a provider, and never triggers the provider.
  return data_.count(type) != 0;
}
