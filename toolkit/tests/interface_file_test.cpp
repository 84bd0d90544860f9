// Bundles, interface files (layouts) and the component registry.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_method.h"
#include "foundation/files/kof_file.h"
#include "toolkit/kit/koi_facades.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_component_registry.h"
#include "toolkit/kit/kot_layout_reader.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// An owner with outlets the layout fills.
class ZQT_Panel_Owner : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Panel_Owner)
 public:
  // Plain pointers to what the layout made. Null means that the outlet was not connected, which
  // the tests use to tell a refused layout.
  ZQ_Root *content_view = nullptr;
  ZQ_Root *ok_button = nullptr;
  void set_content_view(ZQ_Root *v) { content_view = v; }
  void set_ok_button(ZQ_Root *v) { ok_button = v; }
};
namespace {
// An outlet called content_view in a layout is filled through the selector "set_content_view:", so
// these names have to match the outlet names in the layouts.
const ZQ_Method_Entry k_owner_methods[] = {
    ZQ_METHOD("set_content_view:", &ZQT_Panel_Owner::set_content_view),
    ZQ_METHOD("set_ok_button:", &ZQT_Panel_Owner::set_ok_button),
};
}  // namespace
ZQ_DEFINE_CLASS(ZQT_Panel_Owner, ZQ_Root, k_owner_methods, {})

// An owner that wakes after its outlets were connected.
class ZQT_Waking_Owner : public ZQT_Panel_Owner {
  ZQ_DECLARE_CLASS(ZQT_Waking_Owner)
 public:
  int wakes = 0;
  // A copy taken at the moment of waking. Comparing it with content_view afterwards shows that the
  // outlet was connected before the call and not after it.
  ZQ_Root *content_at_wake = nullptr;
  void awake() {
    ++wakes;
    content_at_wake = content_view;
  }
};
namespace {
const ZQ_Method_Entry k_waking_methods[] = {
    ZQ_METHOD("awakeFromNib", &ZQT_Waking_Owner::awake),
};
}  // namespace
ZQ_DEFINE_CLASS(ZQT_Waking_Owner, ZQT_Panel_Owner, k_waking_methods, {})

// Test doubles of a graphic, its parts and its control.
class ZQT_Control : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Control)
 public:
  // Records the last target, action and adapter it was given. A null adapter shows that the
  // registry left the control alone.
  ZQ_Root *target = nullptr, *adapter = nullptr;
  ZQ_Selector action = nullptr;
  void append_target(ZQ_Root *t, ZQ_Selector a, uint32_t) {
    target = t;
    action = a;
  }
  void set_adapter(ZQ_Root *a) { adapter = a; }
};
// One class plays two roles: as draw part it answers the control through value, as edit part it
// takes the registration names.
class ZQT_Part : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Part)
 public:
  ZQ_Root *value = nullptr;
  std::string registration, controller;
  ZQ_Root *get_value() { return value; }
  // The texts are copied into C++ strings, because connect() in the registry test releases the
  // name before the copies are compared.
  void set_names(ZQ_Root *name, ZQ_Root *controller_name) {
    registration = KOF_text(static_cast<KOF_String *>(name));
    controller = KOF_text(static_cast<KOF_String *>(controller_name));
  }
};
class ZQT_Graphic : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Graphic)
 public:
  // Not owned by the graphic: graphic_with_control makes both parts and release_graphic gives them
  // back.
  ZQT_Part *draw_part = nullptr, *edit_part = nullptr;
  ZQ_Root *get_draw() { return draw_part; }
  ZQ_Root *get_edit() { return edit_part; }
};
namespace {
// The registry reaches a control by these selectors: from the graphic to its draw part, then
// get_HK_adapter_value, then target and adapter.
const ZQ_Method_Entry k_control_methods[] = {
    ZQ_METHOD("KOI_append_target:action:type:", &ZQT_Control::append_target),
    ZQ_METHOD("set_KOI_adapter:", &ZQT_Control::set_adapter),
};
const ZQ_Method_Entry k_part_methods[] = {
    ZQ_METHOD("get_HK_adapter_value", &ZQT_Part::get_value),
    ZQ_METHOD("KOT_set_registration_name:controller_name:", &ZQT_Part::set_names),
};
const ZQ_Method_Entry k_graphic_methods[] = {
    ZQ_METHOD("get_HK_draw_part", &ZQT_Graphic::get_draw),
    ZQ_METHOD("get_KOT_edit_part", &ZQT_Graphic::get_edit),
};
}  // namespace
ZQ_DEFINE_CLASS(ZQT_Control, ZQ_Root, k_control_methods, {})
ZQ_DEFINE_CLASS(ZQT_Part, ZQ_Root, k_part_methods, {})
ZQ_DEFINE_CLASS(ZQT_Graphic, ZQ_Root, k_graphic_methods, {})

namespace {

class Bundles : public ::testing::Test {
 protected:
  void SetUp() override {
    // LC_ALL and LC_MESSAGES take precedence over LANG, so both are removed. Otherwise the locale
    // of the machine could choose another localisation than the tests expect.
    setenv("LANG", "C", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    KOF_String *root = owned(ZQ_TEST_DATA_DIR "/Bundles");
    KOT_Bundle_Loader::KOT_set_frameworks_directory(root);
    // The test gives up its reference at once, and the directory can still be read afterwards, as
    // ResourcePathsAndTheFrameworksDirectory does.
    root->KOF_release();
  }
  // The caller owns the answered loader; the tests put it into a ZQ_Ref. A name without a bundle
  // still gives a loader, with has_bundle at 0.
  KOT_Bundle_Loader *loader(const char *name) {
    KOF_String *n = owned(name);
    auto *l = (new KOT_Bundle_Loader)->KOT_init_with_user_facility_bundle_name(nullptr, n);
    n->KOF_release();
    return l;
  }
};

TEST_F(Bundles, InterfaceFilesMakeRegisteredViewsAndFillOutlets) {
  ZQ_Ref<KOT_Bundle_Loader> kit(loader("Quorvel_KOT"));
  ASSERT_EQ(kit->has_bundle, 1);
  ZQ_Ref<ZQT_Panel_Owner> owner(new ZQT_Panel_Owner);
  KOF_String *panel = owned("Panel");
  EXPECT_EQ(kit->KOT_load_nib_named_owner(panel, owner.get()), 1);
  ASSERT_NE(owner->content_view, nullptr);
  auto *content = static_cast<KOI_View *>(owner->content_view);
  // The width tells the layouts apart: 200 in the base one, 240 in the German one.
  EXPECT_EQ(content->get_KOI_frame().maximum.x, 200);  // the base localisation
  EXPECT_EQ(content->get_KOI_auto_resizing_mask(), 18u);
  ASSERT_EQ(content->KOI_subviews_count(), 2u);
  EXPECT_EQ(content->KOI_view_at_index(0), owner->ok_button);
  EXPECT_TRUE(owner->ok_button->KOF_is_kind_of_class(KOI_Button::KOF_class_record()));
  EXPECT_EQ(content->KOI_view_at_index(1)->get_KOI_is_hidden(), 1);
  // Only the content view counts as top level; its two subviews belong to it.
  EXPECT_EQ(kit->get_KOT_top_level_objects()->length, 1u);

  // A German user gets the German layout; a missing one falls back to Base.
  setenv("LANG", "de_DE.UTF-8", 1);
  ZQ_Ref<ZQT_Panel_Owner> german(new ZQT_Panel_Owner);
  EXPECT_EQ(kit->KOT_load_nib_named_owner(panel, german.get()), 1);
  EXPECT_EQ(static_cast<KOI_View *>(german->content_view)->get_KOI_frame().maximum.x, 240);
  KOF_String *cancel = owned("Cancel");
  KOF_String *key = owned("Cancel");
  // The first string is replaced in place by the translation of the key. Without a table name the
  // bundle's default strings are used.
  kit->KOT_localize_string_key_table(cancel, key, nullptr);
  EXPECT_EQ(KOF_text(cancel), "Abbrechen");
  setenv("LANG", "C", 1);
  // The starting text, the key "Save_As" and the expected result with its ellipsis all differ, so
  // only a real lookup can give the last one.
  KOF_String *save = owned("Save As");
  KOF_String *save_key = owned("Save_As");
  kit->KOT_localize_string_key_table(save, save_key, nullptr);
  EXPECT_EQ(KOF_text(save), "Save As…");
  for (KOF_String *s : {panel, cancel, key, save, save_key}) s->KOF_release();
}

TEST_F(Bundles, TheOwnerWakesOncePerLoadWithItsOutletsConnected) {
  ZQ_Ref<KOT_Bundle_Loader> kit(loader("Quorvel_KOT"));
  ZQ_Ref<ZQT_Waking_Owner> owner(new ZQT_Waking_Owner);
  EXPECT_EQ(kit->KOT_load_nib_named_characters_owner("Panel", owner.get()), 1);
  // Two outlets were connected in this load but the owner woke once, so waking goes with the load
  // and not with each outlet.
  EXPECT_EQ(owner->wakes, 1);
  ASSERT_NE(owner->content_at_wake, nullptr);
  EXPECT_EQ(owner->content_at_wake, owner->content_view);
  // A file that does not load wakes nobody.
  std::string out = stderr_of([&] { EXPECT_EQ(kit->KOT_load_nib_named_characters_owner("Absent", owner.get()), 0); });
  EXPECT_EQ(owner->wakes, 1);
  // An owner without the operation is loaded as before.
  ZQ_Ref<ZQT_Panel_Owner> plain(new ZQT_Panel_Owner);
  EXPECT_EQ(kit->KOT_load_nib_named_characters_owner("Panel", plain.get()), 1);
  EXPECT_NE(plain->content_view, nullptr);
}

TEST_F(Bundles, MissingOrRefusedInterfaceFilesReportAndAnswerNo) {
  ZQ_Ref<KOT_Bundle_Loader> kit(loader("Quorvel_KOT"));
  KOF_String *name = owned("Absent");
  KOF_String *dir = owned("Inspectors");
  // The report names the subdirectory only when one was given, as the shorter message further down
  // shows.
  std::string out = stderr_of([&] { EXPECT_EQ(kit->KOT_load_nib_named_in_directory_owner(name, dir, nullptr), 0); });
  EXPECT_NE(out.find("Could not load nib named: Absent in subdirectory: Inspectors\n"), std::string::npos);
  out = stderr_of([&] { EXPECT_EQ(kit->KOT_load_nib_named_characters_owner("Absent", nullptr), 0); });
  EXPECT_NE(out.find("Could not load nib named: Absent\n"), std::string::npos);
  // A layout naming a class that is not a registered view class.
  KOF_String *refused = owned("Refused");
  // The file is found this time. The load still answers 0, because a layout may name only view
  // classes that are registered.
  out = stderr_of([&] { EXPECT_EQ(kit->KOT_load_nib_named_in_directory_owner(refused, dir, nullptr), 0); });
  EXPECT_NE(out.find("Layout view class not registered: KOT_Color_Value"), std::string::npos);
  // Paths that would leave the bundle find nothing.
  KOF_String *escape = owned("../../main/Resources/readme");
  out = stderr_of([&] { EXPECT_EQ(kit->KOT_load_nib_named_owner(escape, nullptr), 0); });
  // An absent bundle loads nothing.
  ZQ_Ref<KOT_Bundle_Loader> none(loader("Quorvel_Nothing"));
  EXPECT_EQ(none->has_bundle, 0);
  // The list is empty but not null, so a caller can read its length without a check.
  EXPECT_EQ(none->get_KOT_preferred_localizations()->length, 0u);
  for (KOF_String *s : {name, dir, refused, escape}) s->KOF_release();
}

TEST(LayoutWindows, AWindowIsMadeWithItsContentAndAnUnregisteredClassIsRefused) {
  // The window and the button inside it each name an outlet, so one owner receives both. The
  // window's outlet is content_view, although what it gets there is the window.
  const char *layout =
      "{ layout_window = { content_rectangle = 0 0 400 300; style_mask = 7; minimum_size = 350 320; "
      "outlet = content_view; content_views = { view_1 = { view_class = KOI_Button; frame = 10 10 60 30; "
      "outlet = ok_button; }; }; }; }";
  ZQ_Ref<ZQT_Panel_Owner> owner(new ZQT_Panel_Owner);
  ZQ_Ref<KOF_Object_Array> top((new KOF_Object_Array)->KOF_init());
  ZQ_Ref<KOF_String> bytes(KOF_new_string(layout));
  ASSERT_EQ(KOT_instantiate_layout(bytes.get(), owner.get(), top.get()), 1);
  // The outlet holds a general object, so the cast is also the check that a window and not a view
  // was made.
  auto *window = dynamic_cast<KOI_Window *>(owner->content_view);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->get_KOI_minimum_size().x, 350);
  // The content rectangle 0 0 400 300 becomes the frame of the window's content view, hence 400 as
  // its right edge.
  EXPECT_EQ(window->get_KOI_content_view()->get_KOI_frame().maximum.x, 400);
  ASSERT_EQ(window->get_KOI_content_view()->KOI_subviews_count(), 1u);
  EXPECT_EQ(window->get_KOI_content_view()->KOI_view_at_index(0), owner->ok_button);
  EXPECT_EQ(top->length, 0u);  // the window keeps itself
  // The window is not in the top level list and keeps itself, so it has to be closed here for it
  // to go.
  window->KOI_close();
  // Without an owner to take it the window is closed at once (the
  // sanitizer build's leak check sees one left behind).
  EXPECT_EQ(KOT_instantiate_layout(bytes.get(), nullptr, top.get()), 1);
  EXPECT_EQ(top->length, 0u);

  ZQ_Ref<ZQT_Panel_Owner> refused(new ZQT_Panel_Owner);
  // KOI_View is a class the toolkit knows, but not one registered for windows, so being known is
  // not enough.
  ZQ_Ref<KOF_String> other(KOF_new_string("{ layout_window = { window_class = KOI_View; outlet = content_view; }; }"));
  const std::string out = stderr_of([&] { EXPECT_EQ(KOT_instantiate_layout(other.get(), refused.get(), top.get()), 0); });
  EXPECT_NE(out.find("Layout window class not registered: KOI_View"), std::string::npos);
  // The refused layout named this outlet too, so null shows that nothing was connected before the
  // refusal.
  EXPECT_EQ(refused->content_view, nullptr);
}

TEST_F(Bundles, ResourcePathsAndTheFrameworksDirectory) {
  EXPECT_EQ(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory()), ZQ_TEST_DATA_DIR "/Bundles");
  ZQ_Ref<KOT_Bundle_Loader> kit(loader("Quorvel_KOT"));
  // The path below is answered without being owned by the test; the scope collects it when the
  // test ends.
  ZQ_Autorelease_Scope scope;
  KOF_String *selector = owned("Selector");
  KOF_String *path = kit->KOT_path_for_book_resource_in_directory(selector, nullptr);
  ASSERT_NE(path, nullptr);
  // The name was given without folder or extension. With LANG at "C" the search ends in
  // Base.lproj, and the extension for books is added.
  EXPECT_EQ(KOF_text(path), ZQ_TEST_DATA_DIR "/Bundles/Quorvel_KOT/Resources/Base.lproj/Selector.zqibook");
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  KOF_String *readme = owned("readme.txt");
  ZQ_Ref<KOT_Bundle_Loader> main_loader((new KOT_Bundle_Loader)->KOT_init_with_user_facility(nullptr));
  // A loader made without a bundle name stands for the program itself, whose bundle is called
  // "main".
  EXPECT_EQ(KOF_text(main_loader->get_KOT_bundle_name()), "main");
  main_loader->KOT_get_resource_file_named(file.get(), readme);
  EXPECT_EQ(file->get_KOF_exists(), 1);
  // The bundle of the library holding a class is named after the library
  // (several libraries share one shared object); a program's class has
  // the program's bundle.
  ZQ_Ref<KOT_Bundle_Loader> of_class((new KOT_Bundle_Loader)->KOT_init_for_class(KOI_View::KOF_class_record()));
  EXPECT_EQ(KOF_text(of_class->get_KOT_bundle_name()), "Quorvel_KOT");
  // The class is looked up by name, so the test needs no header of it. It lies in another library
  // than KOI_View and so gets another bundle name.
  EXPECT_EQ(KOT_bundle_name_of_class(KOF_class_from_name("KOF_Date")), "Quorvel_KOF");
  EXPECT_EQ(KOT_bundle_name_of_class(ZQT_Part::KOF_class_record()), "Quorvel_KOT_tests");
  EXPECT_EQ(KOT_bundle_name_of_class(nullptr), "");
  selector->KOF_release();
  readme->KOF_release();
}

// A bundle resource that is a link out of the bundle's resources is not
// found; one inside is.
TEST_F(Bundles, ResourcesLinkedOutOfTheBundleAreNotFound) {
  ZQ_Temporary_Folder folder("kot_bundle");
  const std::string base = folder.path();
  const std::string resources = base + "/Frameworks/Quorvel_Linked/Resources/Base.lproj";
  // Makes one real file, one link to it inside the same folder, and one link to a file above the
  // bundle. The steps are joined with &&, so a single failure makes the result differ from 0.
  ASSERT_EQ(system(("mkdir -p '" + resources + "' && echo secret > '" + base + "/secret.zqibook' && echo x > '" +
                    resources + "/Inside.zqibook' && ln -s '" + base + "/secret.zqibook' '" + resources +
                    "/Outside.zqibook' && ln -s Inside.zqibook '" + resources + "/Alias.zqibook'")
                       .c_str()),
            0);
  KOF_String *root = owned((base + "/Frameworks").c_str());
  // Replaces the directory that SetUp chose. SetUp runs before each test and sets it again.
  KOT_Bundle_Loader::KOT_set_frameworks_directory(root);
  root->KOF_release();
  ZQ_Ref<KOT_Bundle_Loader> linked(loader("Quorvel_Linked"));
  ZQ_Autorelease_Scope scope;
  // The last name holds a line break and no file is called so; it must be answered with null like
  // the link that leads out.
  for (const char *name : {"Inside", "Alias", "Outside", "In\nside"}) {
    KOF_String *text = owned(name);
    KOF_String *path = linked->KOT_path_for_book_resource_in_directory(text, nullptr);
    // Alias is a link as well, but its target lies within the resources. So it is the place a link
    // leads to that decides, not its being a link.
    EXPECT_EQ(path != nullptr, std::string(name) == "Inside" || std::string(name) == "Alias") << name;
    text->KOF_release();
  }
}

// Makes four objects, each with one reference that belongs to the caller. The control is also
// handed out, because the tests look into it directly.
ZQT_Graphic *graphic_with_control(ZQT_Control **control) {
  auto *g = new ZQT_Graphic;
  g->draw_part = new ZQT_Part;
  g->edit_part = new ZQT_Part;
  *control = new ZQT_Control;
  g->draw_part->value = *control;
  return g;
}
// The order counts: the control is reached through the draw part and the parts through the
// graphic, so each is released before the object that points to it.
void release_graphic(ZQT_Graphic *g) {
  g->draw_part->value->KOF_release();
  g->draw_part->KOF_release();
  g->edit_part->KOF_release();
  g->KOF_release();
}

TEST(ComponentRegistry, NamesOutletsCollectorsAndStates) {
  ZQ_Ref<ZQT_Panel_Owner> owner(new ZQT_Panel_Owner);
  ZQ_Ref<KOT_Component_Registry> r((new KOT_Component_Registry)->KOI_init_with_owner_suffix_variant(owner.get(), nullptr, 0));
  EXPECT_EQ(KOF_text(r->get_KOT_registry_name()), "ZQT_Panel_Owner");
  KOF_String *suffix = owned("_tools");
  ZQ_Ref<KOT_Component_Registry> named(
      (new KOT_Component_Registry)->KOI_init_with_owner_suffix_variant(owner.get(), suffix, 101));
  // The variant is written in hexadecimal between class name and suffix: 101 is 6 * 16 + 5, so
  // "65". A variant of 0, as above, adds nothing.
  EXPECT_EQ(KOF_text(named->get_KOT_registry_name()), "ZQT_Panel_Owner65_tools");
  suffix->KOF_release();

  ZQ_Root *zeta = nullptr, *alpha = nullptr;
  ZQ_Ref<KOF_Object_Array> swatches((new KOF_Object_Array)->KOF_init());
  // The length is passed with the name, 4 for "zeta". The names are registered out of alphabetical
  // order, so the sorting below has something to move.
  r->KOI_register_component_length_outlet_action("zeta", 4, &zeta, ZQ_SEL("changed:"));
  r->KOI_register_component_length_outlet_action("alpha", 5, &alpha, nullptr);
  // A collector takes every control of its name, where an outlet holds a single one.
  r->KOI_register_component_length_collector_action("swatch", 6, swatches.get(), ZQ_SEL("pick:"));
  r->KOI_register_component_length_outlet_action("never", 5, nullptr, nullptr);
  // Comes after the last registration and before the first connection. Sorting moves entries, so
  // an index should be asked for only afterwards.
  r->KOI_sort_components();

  std::vector<ZQT_Control *> controls;
  std::vector<ZQT_Graphic *> graphics;
  // Graphic and control are pushed together, so the same index finds both: 0 is zeta, 1 to 3 are
  // the swatches, 4 is the unregistered one.
  auto connect = [&](const char *name) {
    ZQT_Control *c;
    graphics.push_back(graphic_with_control(&c));
    controls.push_back(c);
    KOF_String *n = owned(name);
    r->KOI_connect_control_named_context(graphics.back(), n, 0);
    n->KOF_release();
  };
  connect("zeta");
  connect("swatch");
  connect("swatch");
  connect("swatch");
  connect("unregistered");
  EXPECT_EQ(zeta, controls[0]);
  EXPECT_EQ(controls[0]->target, owner.get());
  EXPECT_EQ(controls[0]->action, ZQ_SEL("changed:"));
  // The adapter is the graphic itself, not its draw part, through which the control was found.
  EXPECT_EQ(controls[0]->adapter, graphics[0]);
  EXPECT_EQ(graphics[0]->edit_part->registration, "zeta");
  EXPECT_EQ(graphics[0]->edit_part->controller, "ZQT_Panel_Owner");
  EXPECT_EQ(alpha, nullptr);
  ASSERT_EQ(swatches->length, 3u);
  // The collector keeps the order of connection: its third element is the third swatch,
  // controls[3].
  EXPECT_EQ(swatches->elements[2], controls[3]);
  EXPECT_EQ(controls[4]->adapter, nullptr);  // not registered: untouched

  const KOF_C_String swatch = {"swatch", 6}, never = {"never", 5}, missing = {"missing", 7};
  EXPECT_TRUE(r->KOI_is_component_connected(swatch));
  // State 1 is connected. The three swatches share one entry, so connecting again leaves it at 1.
  EXPECT_EQ(r->KOT_state_of_component_at(static_cast<uint32_t>(r->KOI_index_of_component_named(swatch))), 1u);
  EXPECT_FALSE(r->KOI_is_component_connected(never));
  std::string err = stderr_of([&] { EXPECT_FALSE(r->KOI_is_component_connected(missing)); });
  EXPECT_EQ(err, "Error: Checking registration for a component that does not exist.\n");
  EXPECT_EQ(r->KOI_component_named({"zeta", 4}), controls[0]);
  {
    // Loaded components are found by name; one only registered is not.
    KOF_String *loaded = owned("zeta"), *registered = owned("never");
    EXPECT_EQ(r->KOI_loaded_component_named(loaded), controls[0]);
    EXPECT_EQ(r->KOI_loaded_component_named(registered), nullptr);
    loaded->KOF_release();
    registered->KOF_release();
  }

  // Turns connected components into final ones. Afterwards KOI_component_named no longer finds
  // them and KOI_final_component_named does, while a name that was only registered stays as it
  // was.
  r->KOT_configure_controls();
  KOF_String *zeta_name = owned("zeta"), *never_name = owned("never");
  EXPECT_EQ(r->KOI_loaded_component_named(zeta_name), controls[0]);  // final counts as loaded
  EXPECT_EQ(r->KOI_loaded_component_named(never_name), nullptr);
  EXPECT_EQ(r->KOI_component_named({"zeta", 4}), nullptr);
  EXPECT_EQ(r->KOI_final_component_named(zeta_name), controls[0]);
  EXPECT_EQ(r->KOI_final_component_named(never_name), nullptr);
  // Loaded stays YES once final, where connected no longer holds; a name
  // only registered was never loaded; an unknown one is reported.
  EXPECT_TRUE(r->KOI_is_component_loaded(swatch));
  EXPECT_FALSE(r->KOI_is_component_connected(swatch));
  EXPECT_FALSE(r->KOI_is_component_loaded(never));
  EXPECT_EQ(stderr_of([&] { EXPECT_FALSE(r->KOI_is_component_loaded(missing)); }),
            "Error: Checking registration for a component that does not exist.\n");
  EXPECT_EQ(r->KOI_index_of_component_named({"never", 5}), r->KOI_index_of_component_named({"never", 5}));
  zeta_name->KOF_release();
  never_name->KOF_release();
  // The general registry cannot connect widgets; it only reports that a subclass has to, so null
  // arguments do here.
  std::string report = stderr_of([&] { r->KOI_connect_widget_named_context(nullptr, nullptr, 0); });
  EXPECT_NE(report.find("This method always needs to be overloaded."), std::string::npos);
  // Left to the end because zeta and the controls list point at these objects without owning them.
  for (ZQT_Graphic *g : graphics) release_graphic(g);
}

TEST(ComponentRegistry, ArraySlotsTakeNumberedNames) {
  ZQ_Ref<ZQT_Panel_Owner> owner(new ZQT_Panel_Owner);
  ZQ_Ref<KOT_Component_Registry> r((new KOT_Component_Registry)->KOI_init_with_owner_suffix_variant(owner.get(), nullptr, 0));
  // Three slots that start out null; the names tab_1 to tab_3 are made for them from the format.
  ZQ_Ref<KOF_Object_Array> slots((new KOF_Object_Array)->KOF_init_with_length(3));
  slots->set_KOF_ownership_mode(0);
  r->KOI_register_components_in_array_format_action(slots.get(), "tab_%u", ZQ_SEL("tab:"));
  r->KOI_sort_components();
  ZQT_Control *c;
  ZQT_Graphic *g = graphic_with_control(&c);
  KOF_String *n = owned("tab_2");
  r->KOI_connect_control_named_context(g, n, 0);
  // The numbers in the names start at 1 and the elements at 0, so "tab_2" fills elements[1] and
  // its neighbour stays null.
  EXPECT_EQ(slots->elements[1], c);
  EXPECT_EQ(slots->elements[0], nullptr);
  n->KOF_release();
  release_graphic(g);
}

}  // namespace
