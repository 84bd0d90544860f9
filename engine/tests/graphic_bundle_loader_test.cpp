// The graphic bundle loader: a user's graphic kind loaded from a bundle
// only under the plug-in rules, kept in the user defaults, and put into
// the first dynamic slot of new graphic selectors while it is permanent.
// Loading code changes the process for good: those tests run in a fresh
// process of their own.
#include "engine/documents/hk_graphic_bundle_loader.h"
#include "engine/documents/hk_graphic_selector_base.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_pointer_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_preferences.h"
#include "platform/log/zqp_system_log.h"
#include "platform/ui/panels/zqp_file_panel.h"
#include "toolkit/model/view/kot_selector_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace graphic_bundle_loader_test {

namespace fs = std::filesystem;

std::vector<std::string> &logged_lines() {
  static std::vector<std::string> lines;
  return lines;
}
void keep_log_line(const char *line) { logged_lines().push_back(line ? line : ""); }

bool logged(const std::string &part) {
  for (const std::string &line : logged_lines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

bool stored(KOF_String *key) {
  ZQ_Autorelease_Scope scope;
  return KOF_Preferences::get_KOF_standard_preferences()->KOF_object_for_key(key) != nullptr;
}

// A process that loads bundles keeps its user defaults in a folder of its
// own (other test programs running beside it share the user's).
void own_defaults_folder() {
  static ZQ_Temporary_Folder config{"graphic_bundle_defaults"};
  ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
}

// A temporary bundle root, the system log kept, and the loader's keys and
// the shared loader's state put back afterwards.
struct Bundle_Scene {
  Shared_Facility_Scope shared;
  ZQ_Temporary_Folder folder{"graphic_bundles"};
  HK_Graphic_Bundle_Loader *loader = HK_Graphic_Bundle_Loader::get_HK_shared_bundle_loader();
  ZQ_Ref<HK_Screen_User_Facility> facility{(new HK_Screen_User_Facility)->KOT_init_with_kind(1)};
  ZQ_Ref<KOT_Selector_Manager> list{(new KOT_Selector_Manager)->KOT_init_with_user_facility(facility.get())};

  Bundle_Scene() {
    logged_lines().clear();
    ZQP_set_system_log_sink(keep_log_line);
    forget();
  }
  ~Bundle_Scene() {
    ZQP_set_system_log_sink(nullptr);
    forget();
    loader->set_HK_bundle_class(nullptr);
    loader->set_HK_is_permanent(0);
  }
  void forget() {
    KOF_Preferences *defaults = KOF_Preferences::get_KOF_standard_preferences();
    for (KOF_String *key : {HK_Graphic_Bundle_Loader::get_HK_bundle_path_key(),
                            HK_Graphic_Bundle_Loader::get_HK_bundle_bookmark_key(),
                            HK_Graphic_Bundle_Loader::get_HK_bundle_permanent_key()})
      defaults->KOF_remove_object_for_key(key);
  }
  // "<root>/<name>.zqigraphic/<name>.so", the test bundle's code.
  std::string make_bundle(const std::string &name) {
    const std::string bundle = folder.file(name + ".zqigraphic");
    fs::create_directories(bundle);
    fs::permissions(bundle, fs::perms(0755));
    fs::copy_file(HK_TEST_GRAPHIC_BUNDLE_FILE, bundle + "/" + name + ".so", fs::copy_options::overwrite_existing);
    fs::permissions(bundle + "/" + name + ".so", fs::perms(0755));
    return bundle;
  }
  void load(const std::string &bundle) {
    ZQ_Ref<KOF_String> path(KOF_new_string(bundle));
    ZQ_Ref<KOF_Bytes> bookmark((new KOF_Bytes)->KOF_init());
    loader->HK_load_bundle_at_path_bookmark_data(path.get(), bookmark.get());
  }
  ZQ_Ref<HK_Graphic_Selector_Base> selector() {
    return ZQ_Ref<HK_Graphic_Selector_Base>(static_cast<HK_Graphic_Selector_Base *>(
        (new HK_Graphic_Selector_Base)->KOT_init_with_host_attachment_list_variant(list.get(), 0)));
  }
};

const char *class_name_at(HK_Graphic_Selector_Base *selector, uint32_t slot) {
  auto *cls = static_cast<ZQ_Class *>(selector->tool_classes->elements[slot]);
  return cls ? cls->name : "(none)";
}

}  // namespace graphic_bundle_loader_test

using namespace graphic_bundle_loader_test;

TEST(GraphicBundleLoader, APermanentBundleTakesOnlyTheFirstDynamicSlotOfNewSelectors) {
  ZQ_run_in_fresh_process([] {
    own_defaults_folder();
    Bundle_Scene scene;
    scene.load(scene.make_bundle("Sample"));
    ASSERT_NE(scene.loader->get_HK_bundle_class(), nullptr);
    EXPECT_STREQ(scene.loader->get_HK_bundle_class()->name, "ZQT_Bundle_Graphic");
    EXPECT_TRUE(logged("Loading graphic bundle"));
    EXPECT_TRUE(stored(HK_Graphic_Bundle_Loader::get_HK_bundle_path_key()));
    EXPECT_TRUE(stored(HK_Graphic_Bundle_Loader::get_HK_bundle_bookmark_key()));
    // Not permanent: every dynamic slot stays HK_Dynamic.
    {
      ZQ_Ref<HK_Graphic_Selector_Base> selector = scene.selector();
      for (uint32_t slot = 29; slot < 64; ++slot) EXPECT_STREQ(class_name_at(selector.get(), slot), "HK_Dynamic") << slot;
    }
    // Permanent, with nothing loaded in this run: the stored bundle is
    // restored and takes slot 29 only, its name with it.
    scene.loader->HK_store_is_permanent(1);
    EXPECT_TRUE(stored(HK_Graphic_Bundle_Loader::get_HK_bundle_permanent_key()));
    scene.loader->set_HK_bundle_class(nullptr);
    ZQ_Ref<HK_Graphic_Selector_Base> selector = scene.selector();
    EXPECT_STREQ(class_name_at(selector.get(), 29), "ZQT_Bundle_Graphic");
    EXPECT_EQ(KOF_text(selector->tool_class_names->KOF_string_list_element_at_index(29)), "ZQT_Bundle_Graphic");
    for (uint32_t slot = 30; slot < 64; ++slot) EXPECT_STREQ(class_name_at(selector.get(), slot), "HK_Dynamic") << slot;
    EXPECT_STREQ(class_name_at(selector.get(), 0), "HK_Rectangle") << "named slots are left alone";
  });
}

TEST(GraphicBundleLoader, BundlesOthersCanWriteLinksAndNonGraphicClassesAreRefusedAndForgotten) {
  ZQ_run_in_fresh_process([] {
    own_defaults_folder();
    Bundle_Scene scene;
    struct Case {
      const char *name;
      const char *expected;
    };
    const Case cases[] = {{"world", "writable by group or others"},
                          {"group_folder", "writable by group or others"},
                          {"linked", "symbolic link"},
                          {"not_graphic", "is no graphic master"}};
    for (const Case &c : cases) {
      const std::string bundle = scene.make_bundle(c.name);
      const std::string code = bundle + "/" + c.name + ".so";
      if (std::string(c.name) == "world") fs::permissions(code, fs::perms(0757));
      if (std::string(c.name) == "group_folder") fs::permissions(bundle, fs::perms(0775));
      if (std::string(c.name) == "linked") {
        fs::remove(code);
        fs::create_symlink(HK_TEST_GRAPHIC_BUNDLE_FILE, code);
      }
      if (std::string(c.name) == "not_graphic") ::setenv("HK_TEST_BUNDLE_PRINCIPAL", "KOF_String", 1);
      // A location stored before: a refusal removes it.
      ZQ_Ref<KOF_String> old(KOF_new_string("/old/place.zqigraphic"));
      KOF_Preferences::get_KOF_standard_preferences()->KOF_set_string_for_key(old.get(),
                                                                              HK_Graphic_Bundle_Loader::get_HK_bundle_path_key());
      logged_lines().clear();
      scene.load(bundle);
      ::unsetenv("HK_TEST_BUNDLE_PRINCIPAL");
      EXPECT_EQ(scene.loader->get_HK_bundle_class(), nullptr) << c.name;
      EXPECT_TRUE(logged(c.expected)) << c.name;
      EXPECT_TRUE(logged("not loaded")) << c.name;
      EXPECT_FALSE(stored(HK_Graphic_Bundle_Loader::get_HK_bundle_path_key())) << c.name;
    }
    // A path that names no bundle changes nothing and logs nothing.
    logged_lines().clear();
    scene.load(scene.folder.file("nothing.zqigraphic"));
    EXPECT_TRUE(logged_lines().empty());
  });
}

TEST(GraphicBundleLoader, ACancelledOpenPanelReturnsTheSelectorToItsSelectionTool) {
  Bundle_Scene scene;
  ZQ_Ref<HK_Graphic_Bundle_Loader> loader(static_cast<HK_Graphic_Bundle_Loader *>((new HK_Graphic_Bundle_Loader)->KOF_init()));
  ZQ_Ref<HK_Graphic_Selector_Base> selector = scene.selector();
  selector->HK_select_tool_index(31);
  ASSERT_EQ(selector->get_HK_tool_index(), 31u);
  ZQP_file_panel_clear_history();
  ZQP_file_panel_queue_cancel();
  loader->HK_open_bundle_for_selector_window(selector.get(), nullptr);
  EXPECT_EQ(selector->get_HK_tool_index(), 0u);
  EXPECT_EQ(loader->get_HK_graphic_selector(), nullptr);
  EXPECT_EQ(loader->get_HK_bundle_class(), nullptr);
  const auto history = ZQP_file_panel_history();
  ASSERT_FALSE(history.empty());
  EXPECT_EQ(history.back().panel.title, "Open Graphic Bundle");
  EXPECT_EQ(history.back().panel.message, "Open Graphic Bundle");
  EXPECT_EQ(history.back().panel.allowed_types, (std::vector<std::string>{"zqigraphic"}));
  EXPECT_FALSE(history.back().panel.allows_multiple);
}

TEST(GraphicBundleLoader, AChosenBundleBecomesTheClassOfTheCurrentTool) {
  ZQ_run_in_fresh_process([] {
    own_defaults_folder();
    Bundle_Scene scene;
    const std::string bundle = scene.make_bundle("Chosen");
    ZQ_Ref<HK_Graphic_Selector_Base> selector = scene.selector();
    selector->HK_select_tool_index(31);
    ZQP_file_panel_queue_paths({bundle});
    scene.loader->HK_open_bundle_for_selector_window(selector.get(), nullptr);
    ASSERT_NE(scene.loader->get_HK_bundle_class(), nullptr);
    EXPECT_EQ(selector->get_HK_tool_class(), scene.loader->get_HK_bundle_class());
    ZQ_Autorelease_Scope scope;
    KOF_String *path = KOF_Preferences::get_KOF_standard_preferences()->KOF_string_for_key(
        HK_Graphic_Bundle_Loader::get_HK_bundle_path_key());
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(KOF_text(path), bundle);
  });
}
