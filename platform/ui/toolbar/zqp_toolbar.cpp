/*
 * Keeps a toolbar's item list in step with a delegate and an optional store. set_delegate and
 * reload pick a list of identifiers, stored or default, and lay_out turns it into items through
 * make_item. The user edits insert_item, remove_item_at and move_item work on the same list and
 * finish with save, which writes identifiers only. A stored arrangement is read during
 * set_delegate or reload, so the store and the autosave flag have to be set before those calls to
 * take part.
 */
#include "platform/ui/toolbar/zqp_toolbar.h"

#include <algorithm>
#include <mutex>

namespace {

struct ZQP_Toolbar_Standard {
  const char *identifier;
  const char *label;
  const char *tool_tip;
};
// The standard items, written once.
const ZQP_Toolbar_Standard k_zqp_toolbar_standard_items[] = {
    {ZQP_TOOLBAR_SEPARATOR_ITEM, "", ""},
    {ZQP_TOOLBAR_SPACE_ITEM, "", ""},
    {ZQP_TOOLBAR_FLEXIBLE_SPACE_ITEM, "", ""},
    {ZQP_TOOLBAR_CUSTOMIZE_ITEM, "Customize", "Customize Toolbar"},
    {ZQP_TOOLBAR_SHOW_COLORS_ITEM, "Colors", "Show Color Panel"},
    {ZQP_TOOLBAR_PRINT_ITEM, "Print", "Print"},
};

std::mutex zqp_toolbar_store_lock;
// A function-local static is built on first use, so a toolbar made during static initialisation
// still finds a constructed store.
ZQP_Toolbar_Store &zqp_toolbar_default_store() {
  static ZQP_Toolbar_Store store;
  return store;
}

// The key an arrangement is stored under.
std::string zqp_toolbar_key(const std::string &identifier) { return "ZQP_toolbar_configuration " + identifier; }

}  // namespace

bool ZQP_toolbar_is_standard_item(const std::string &identifier) {
  for (const auto &item : k_zqp_toolbar_standard_items)
    if (identifier == item.identifier) return true;
  return false;
}

// Each call makes a separate object, so two separators in one toolbar do not share their enabled
// flag or label.
std::shared_ptr<ZQP_Toolbar_Item> ZQP_toolbar_standard_item(const std::string &identifier) {
  for (const auto &standard : k_zqp_toolbar_standard_items) {
    if (identifier != standard.identifier) continue;
    auto item = std::make_shared<ZQP_Toolbar_Item>();
    item->identifier = identifier;
    item->label = item->palette_label = standard.label;
    item->tool_tip = standard.tool_tip;
    // A standard item's identifier doubles as the name of its system image.
    item->image_name = identifier;
    item->system_image = true;
    return item;
  }
  return nullptr;
}

void ZQP_toolbar_set_default_store(const ZQP_Toolbar_Store &store) {
  std::lock_guard<std::mutex> hold(zqp_toolbar_store_lock);
  zqp_toolbar_default_store() = store;
}

ZQP_Toolbar::ZQP_Toolbar(std::string identifier) : identifier_(std::move(identifier)) {}

// The flag decides, not the contents: a toolbar given an empty store of its own does not fall back
// to the default one and so neither loads nor saves.
const ZQP_Toolbar_Store &ZQP_Toolbar::store() const { return has_store_ ? store_ : zqp_toolbar_default_store(); }

void ZQP_Toolbar::set_autosaves_configuration(bool flag) {
  autosaves_configuration_ = flag;
  // With no items yet there is nothing to write, so turning autosave on before set_delegate leaves
  // a stored arrangement intact for the load that follows.
  if (flag && !items_.empty()) save();
}

void ZQP_Toolbar::set_delegate(const ZQP_Toolbar_Delegate &delegate) {
  delegate_ = delegate;
  reload();
}

void ZQP_Toolbar::reload() {
  std::vector<std::string> identifiers;
  const ZQP_Toolbar_Store &from = store();
  // A load that answers true with an empty list counts as stored and gives an empty toolbar, not
  // the defaults.
  const bool stored = autosaves_configuration_ && from.load && from.load(zqp_toolbar_key(identifier_), &identifiers);
  if (!stored) identifiers = delegate_.default_identifiers ? delegate_.default_identifiers() : std::vector<std::string>();
  lay_out(identifiers);
}

std::shared_ptr<ZQP_Toolbar_Item> ZQP_Toolbar::make_item(const std::string &identifier, bool will_insert) {
  // Standard identifiers are tested first, so the delegate is never asked for them and cannot
  // replace them.
  if (ZQP_toolbar_is_standard_item(identifier)) return ZQP_toolbar_standard_item(identifier);
  return delegate_.item_for_identifier ? delegate_.item_for_identifier(identifier, will_insert) : nullptr;
}

void ZQP_Toolbar::lay_out(const std::vector<std::string> &identifiers) {
  for (auto &item : items_)
    if (delegate_.did_remove_item) delegate_.did_remove_item(*item);
  items_.clear();
  for (const std::string &identifier : identifiers) {
    std::shared_ptr<ZQP_Toolbar_Item> item = make_item(identifier, true);
    // Unknown identifiers leave no gap, and the next save writes the arrangement without them.
    if (!item) continue;
    if (delegate_.will_add_item) delegate_.will_add_item(*item);
    items_.push_back(item);
  }
}

ZQP_Toolbar_Item *ZQP_Toolbar::item_at(std::size_t index) const {
  return index < items_.size() ? items_[index].get() : nullptr;
}

std::vector<std::string> ZQP_Toolbar::item_identifiers() const {
  std::vector<std::string> out;
  for (const auto &item : items_) out.push_back(item->identifier);
  return out;
}

std::vector<std::string> ZQP_Toolbar::allowed_identifiers() const {
  return delegate_.allowed_identifiers ? delegate_.allowed_identifiers() : std::vector<std::string>();
}

bool ZQP_Toolbar::insert_item(const std::string &identifier, std::size_t index) {
  if (!allows_user_customization_) return false;
  const std::vector<std::string> allowed = allowed_identifiers();
  // Standard items need to be in the allowed list too. An identifier already in the toolbar is not
  // refused, so several spaces can be inserted.
  if (std::find(allowed.begin(), allowed.end(), identifier) == allowed.end()) return false;
  std::shared_ptr<ZQP_Toolbar_Item> item = make_item(identifier, true);
  if (!item) return false;
  if (delegate_.will_add_item) delegate_.will_add_item(*item);
  // The index is clamped to the end: with 3 items, index 10 inserts at 3.
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), item);
  save();
  return true;
}

bool ZQP_Toolbar::remove_item_at(std::size_t index) {
  if (!allows_user_customization_ || index >= items_.size()) return false;
  // This copy keeps the item alive for did_remove_item after the list has let go of it.
  std::shared_ptr<ZQP_Toolbar_Item> item = items_[index];
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  if (delegate_.did_remove_item) delegate_.did_remove_item(*item);
  save();
  return true;
}

bool ZQP_Toolbar::move_item(std::size_t from, std::size_t to) {
  if (!allows_user_customization_ || from >= items_.size() || to >= items_.size()) return false;
  std::shared_ptr<ZQP_Toolbar_Item> item = items_[from];
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(from));
  // The target is the item's index in the finished list: moving 0 to 2 in A B C D erases A,
  // leaving B C D, and inserts at 2 for B C A D. The last index is still valid after the erase,
  // where it means the end. The delegate hears nothing of a move.
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(to), item);
  save();
  return true;
}

void ZQP_Toolbar::validate_visible_items() {
  for (auto &item : items_) item->enabled = delegate_.validate_item ? delegate_.validate_item(*item) : true;
}

void ZQP_Toolbar::save() {
  if (!autosaves_configuration_) return;
  const ZQP_Toolbar_Store &to = store();
  if (to.save) to.save(zqp_toolbar_key(identifier_), item_identifiers());
}
