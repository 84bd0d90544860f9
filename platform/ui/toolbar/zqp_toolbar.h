// A headless toolbar: an identifier, an ordered list of items and a
// delegate that makes the items, names the default arrangement and the
// items the user may add, and hears of items added or removed. The
// standard items (separator, space, flexible space, customise, show
// colours, print) are made by the toolbar itself. With autosave on, every
// change of the arrangement is written through a store under the
// toolbar's identifier, and a toolbar made later with the same identifier
// starts from the stored arrangement. A desktop back end would draw the
// items laid out here.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The identifiers of the standard items.
inline constexpr char ZQP_TOOLBAR_SEPARATOR_ITEM[] = "ZQPToolbarSeparatorItem";
inline constexpr char ZQP_TOOLBAR_SPACE_ITEM[] = "ZQPToolbarSpaceItem";
inline constexpr char ZQP_TOOLBAR_FLEXIBLE_SPACE_ITEM[] = "ZQPToolbarFlexibleSpaceItem";
inline constexpr char ZQP_TOOLBAR_CUSTOMIZE_ITEM[] = "ZQPToolbarCustomizeToolbarItem";
inline constexpr char ZQP_TOOLBAR_SHOW_COLORS_ITEM[] = "ZQPToolbarShowColorsItem";
inline constexpr char ZQP_TOOLBAR_PRINT_ITEM[] = "ZQPToolbarPrintItem";

// Display modes.
enum ZQP_Toolbar_Display_Mode : int {
  ZQP_TOOLBAR_DISPLAY_DEFAULT = 0,
  ZQP_TOOLBAR_DISPLAY_ICON_AND_LABEL = 1,
  ZQP_TOOLBAR_DISPLAY_ICON_ONLY = 2,
  ZQP_TOOLBAR_DISPLAY_LABEL_ONLY = 3,
};

struct ZQP_Toolbar_Item {
  std::string identifier;
  std::string label;
  std::string palette_label;
  std::string tool_tip;
  // An image name: a system image when `system_image`, else a resource.
  std::string image_name;
  bool system_image = false;
  // The receiver and the name of the action it is sent (opaque here).
  void *target = nullptr;
  std::string action;
  bool enabled = true;
};

// Whether the identifier names one of the standard items.
bool ZQP_toolbar_is_standard_item(const std::string &identifier);
// A new standard item (nullptr for any other identifier).
std::shared_ptr<ZQP_Toolbar_Item> ZQP_toolbar_standard_item(const std::string &identifier);

struct ZQP_Toolbar_Delegate {
  // A new item for an identifier the delegate knows; nullptr otherwise.
  std::function<std::shared_ptr<ZQP_Toolbar_Item>(const std::string &identifier, bool will_insert)> item_for_identifier;
  std::function<std::vector<std::string>()> default_identifiers;
  std::function<std::vector<std::string>()> allowed_identifiers;
  std::function<void(ZQP_Toolbar_Item &)> will_add_item;
  std::function<void(ZQP_Toolbar_Item &)> did_remove_item;
  // Whether an item is enabled (absent: every item is).
  std::function<bool(ZQP_Toolbar_Item &)> validate_item;
};

// Where autosaved arrangements go (the defaults store of the system).
struct ZQP_Toolbar_Store {
  std::function<bool(const std::string &key, std::vector<std::string> *identifiers)> load;
  std::function<void(const std::string &key, const std::vector<std::string> &identifiers)> save;
};

// The store toolbars without one of their own use (empty: none).
void ZQP_toolbar_set_default_store(const ZQP_Toolbar_Store &store);

class ZQP_Toolbar {
 public:
  explicit ZQP_Toolbar(std::string identifier);

  const std::string &identifier() const { return identifier_; }
  bool allows_user_customization() const { return allows_user_customization_; }
  void set_allows_user_customization(bool flag) { allows_user_customization_ = flag; }
  bool autosaves_configuration() const { return autosaves_configuration_; }
  // Turning autosave on writes the current arrangement.
  void set_autosaves_configuration(bool flag);
  int display_mode() const { return display_mode_; }
  void set_display_mode(int mode) { display_mode_ = mode; }
  void set_store(const ZQP_Toolbar_Store &store) { store_ = store; has_store_ = true; }

  // Takes the delegate (copied) and lays the items out: the stored
  // arrangement when autosave is on and one is stored, else the
  // delegate's default arrangement. Identifiers that are neither standard
  // nor made by the delegate are left out.
  void set_delegate(const ZQP_Toolbar_Delegate &delegate);
  // Lays the items out again from the store or the defaults.
  void reload();

  std::size_t item_count() const { return items_.size(); }
  ZQP_Toolbar_Item *item_at(std::size_t index) const;
  std::vector<std::string> item_identifiers() const;
  // The identifiers the user may add (the delegate's allowed list).
  std::vector<std::string> allowed_identifiers() const;

  // The user's customisation: inserts an allowed item at the index (the
  // end when past it), or removes the item at an index. Refused (false)
  // without customisation, for items outside the allowed list, or an
  // index past the items.
  bool insert_item(const std::string &identifier, std::size_t index);
  bool remove_item_at(std::size_t index);
  bool move_item(std::size_t from, std::size_t to);
  // Asks the delegate whether each item is enabled.
  void validate_visible_items();

 private:
  std::shared_ptr<ZQP_Toolbar_Item> make_item(const std::string &identifier, bool will_insert);
  void lay_out(const std::vector<std::string> &identifiers);
  void save();
  const ZQP_Toolbar_Store &store() const;

  std::string identifier_;
  bool allows_user_customization_ = false;
  bool autosaves_configuration_ = false;
  int display_mode_ = ZQP_TOOLBAR_DISPLAY_DEFAULT;
  ZQP_Toolbar_Delegate delegate_;
  ZQP_Toolbar_Store store_;
  bool has_store_ = false;
  std::vector<std::shared_ptr<ZQP_Toolbar_Item>> items_;
};
