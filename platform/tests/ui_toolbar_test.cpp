// The headless toolbar: items from the delegate and the standard ones,
// unknown identifiers left out, customisation limited to allowed items,
// and the arrangement autosaved under the identifier and found again by
// the next toolbar of that identifier.
#include "platform/ui/toolbar/zqp_toolbar.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A store in memory, shared by the toolbars of one test.
struct Memory_Store {
  std::map<std::string, std::vector<std::string>> saved;
  int writes = 0;
  // The callbacks hold a pointer to this object, so it must outlive each toolbar that uses them.
  // The tests declare it before their toolbars for that reason.
  ZQP_Toolbar_Store store() {
    ZQP_Toolbar_Store s;
    s.load = [this](const std::string &key, std::vector<std::string> *ids) {
      auto found = saved.find(key);
      // False means that nothing is stored under the key. The list is left untouched and the
      // toolbar falls back to its defaults.
      if (found == saved.end()) return false;
      *ids = found->second;
      return true;
    };
    s.save = [this](const std::string &key, const std::vector<std::string> &ids) {
      saved[key] = ids;
      ++writes;
    };
    return s;
  }
};

// Knows "A" and "B"; defaults A, separator, B; allows A, B and print.
struct Two_Items {
  int added = 0, removed = 0;
  // Captures this object as the store does, with the same demand on its lifetime.
  ZQP_Toolbar_Delegate delegate() {
    ZQP_Toolbar_Delegate d;
    d.item_for_identifier = [](const std::string &id, bool) -> std::shared_ptr<ZQP_Toolbar_Item> {
      // Standard identifiers get null here too, so the separator and the print item in the tests
      // must come from the toolbar itself.
      if (id != "A" && id != "B") return nullptr;
      auto item = std::make_shared<ZQP_Toolbar_Item>();
      item->identifier = id;
      item->label = "label " + id;
      return item;
    };
    // "Z" is listed although no item can be made for it, to show that such an entry is skipped and
    // does not leave a gap.
    d.default_identifiers = [] { return std::vector<std::string>{"A", ZQP_TOOLBAR_SEPARATOR_ITEM, "B", "Z"}; };
    // The separator is a default but not allowed: this list limits what may be inserted later, not
    // what the defaults bring.
    d.allowed_identifiers = [] { return std::vector<std::string>{"A", "B", ZQP_TOOLBAR_PRINT_ITEM}; };
    d.will_add_item = [this](ZQP_Toolbar_Item &item) {
      ++added;
      if (item.identifier == ZQP_TOOLBAR_PRINT_ITEM) item.tool_tip = "mine";
    };
    d.did_remove_item = [this](ZQP_Toolbar_Item &) { ++removed; };
    return d;
  }
};

// The delegate is set last, so that the store and the autosave flag are already in place when the
// toolbar first needs its items.
std::unique_ptr<ZQP_Toolbar> make_toolbar(Memory_Store &memory, Two_Items &items, bool autosave) {
  auto bar = std::make_unique<ZQP_Toolbar>("Test Bar");
  bar->set_store(memory.store());
  bar->set_allows_user_customization(true);
  bar->set_autosaves_configuration(autosave);
  bar->set_delegate(items.delegate());
  return bar;
}

}  // namespace

TEST(Toolbar, DefaultsComeFromTheDelegateAndUnknownIdentifiersAreLeftOut) {
  Memory_Store memory;
  Two_Items items;
  auto bar = make_toolbar(memory, items, false);
  EXPECT_EQ(bar->item_identifiers(), (std::vector<std::string>{"A", ZQP_TOOLBAR_SEPARATOR_ITEM, "B"}));
  EXPECT_EQ(bar->item_at(0)->label, "label A");
  // An index past the end gives null.
  EXPECT_EQ(bar->item_at(3), nullptr);
  // The separator is announced to the delegate as well, not only the items it made itself.
  EXPECT_EQ(items.added, 3);
  EXPECT_EQ(memory.writes, 0) << "no autosave, nothing written";
}

TEST(Toolbar, CustomisationTakesOnlyAllowedItems) {
  Memory_Store memory;
  Two_Items items;
  auto bar = make_toolbar(memory, items, false);
  EXPECT_FALSE(bar->insert_item(ZQP_TOOLBAR_SPACE_ITEM, 0)) << "not in the allowed list";
  EXPECT_FALSE(bar->insert_item("Z", 0));
  // A position past the end is brought back to the end: 99 becomes index 3 behind the three
  // defaults.
  ASSERT_TRUE(bar->insert_item(ZQP_TOOLBAR_PRINT_ITEM, 99));
  EXPECT_EQ(bar->item_at(3)->identifier, ZQP_TOOLBAR_PRINT_ITEM);
  EXPECT_EQ(bar->item_at(3)->tool_tip, "mine") << "the delegate configured the standard item";
  // Removing is stricter than inserting: with four items, index 4 is refused. The delegate hears
  // of the one removal that succeeds.
  EXPECT_FALSE(bar->remove_item_at(4));
  EXPECT_TRUE(bar->remove_item_at(0));
  EXPECT_EQ(items.removed, 1);
  // With customisation off even the allowed "A" is refused.
  bar->set_allows_user_customization(false);
  EXPECT_FALSE(bar->insert_item("A", 0));
  EXPECT_FALSE(bar->remove_item_at(0));
}

TEST(Toolbar, AnAutosavedArrangementIsFoundAgainByTheNextToolbar) {
  Memory_Store memory;
  Two_Items items;
  {
    auto bar = make_toolbar(memory, items, true);
    // A, separator, B becomes A, B. Moving index 1 to 0 then gives B, A.
    ASSERT_TRUE(bar->remove_item_at(1));
    ASSERT_TRUE(bar->move_item(1, 0));
    EXPECT_EQ(bar->item_identifiers(), (std::vector<std::string>{"B", "A"}));
  }
  // The block above has ended, so the first toolbar is gone and the order lives on only in the
  // store, under a fixed prefix and the toolbar's identifier.
  ASSERT_EQ(memory.saved.count("ZQP_toolbar_configuration Test Bar"), 1u);
  auto again = make_toolbar(memory, items, true);
  EXPECT_EQ(again->item_identifiers(), (std::vector<std::string>{"B", "A"}));
  // Without autosave the stored arrangement is not read.
  auto plain = make_toolbar(memory, items, false);
  EXPECT_EQ(plain->item_count(), 3u);
  // Another identifier has its own arrangement.
  ZQP_Toolbar other("Other Bar");
  other.set_store(memory.store());
  other.set_autosaves_configuration(true);
  other.set_delegate(items.delegate());
  // Nothing is stored under this identifier, so the three defaults appear even though the store
  // already holds another bar's arrangement.
  EXPECT_EQ(other.item_count(), 3u);
}

TEST(Toolbar, StandardItemsAreKnownByIdentifier) {
  for (const char *id : {ZQP_TOOLBAR_SEPARATOR_ITEM, ZQP_TOOLBAR_SPACE_ITEM, ZQP_TOOLBAR_FLEXIBLE_SPACE_ITEM,
                         ZQP_TOOLBAR_CUSTOMIZE_ITEM, ZQP_TOOLBAR_SHOW_COLORS_ITEM, ZQP_TOOLBAR_PRINT_ITEM}) {
    EXPECT_TRUE(ZQP_toolbar_is_standard_item(id)) << id;
    // Must hold before the next line reads through the pointer.
    ASSERT_NE(ZQP_toolbar_standard_item(id), nullptr) << id;
    EXPECT_EQ(ZQP_toolbar_standard_item(id)->identifier, id);
  }
  EXPECT_FALSE(ZQP_toolbar_is_standard_item("A"));
  EXPECT_EQ(ZQP_toolbar_standard_item("A"), nullptr);
}
