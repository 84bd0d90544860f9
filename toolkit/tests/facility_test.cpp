// The user facility: the shared facility, loaders, editors, inspector
// controllers, prototype slots and resources; and the facility's fonts.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_pointer_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_method.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_color_table.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/editors/kot_editor.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A facility subclass that forces the remote kind.
class ZQT_Remote_Facility : public KOT_User_Facility {
  ZQ_DECLARE_CLASS(ZQT_Remote_Facility)
 public:
  // The requested kind is dropped and 2 is passed on, so asking the shared-facility factory for
  // kind 1 with this class still builds a kind 2 facility. That mismatch is what sets off the
  // report checked in the first test.
  KOT_User_Facility *KOT_init_with_kind(uint32_t) override { return KOT_User_Facility::KOT_init_with_kind(2); }
};
ZQ_DEFINE_CLASS(ZQT_Remote_Facility, KOT_User_Facility, {}, {})

// Doubles of an editor and an inspector controller.
class ZQT_Editor : public KOT_Editor {
  ZQ_DECLARE_CLASS(ZQT_Editor)
 public:
  // Counters of the two hooks the facility calls. They belong to the object, so an editor handed
  // to a new owner keeps its old counts.
  int preferences_loaded = 0, updates = 0;
  void KOTN_load_preferences() override { ++preferences_loaded; }
  void KOT_update_controls() override { ++updates; }
};
ZQ_DEFINE_CLASS(ZQT_Editor, KOT_Editor, {}, {})

class ZQT_Inspector : public KOT_Inspector_Controller_Interface {
  ZQ_DECLARE_CLASS(ZQT_Inspector)
 public:
  uint32_t index = 0;
  // A plain pointer that takes no reference. The facility reads it through the getter to see
  // whether the controller is busy: null means free.
  ZQ_Root *main_editor = nullptr;
  KOT_Inspector_Controller_Interface *KOT_init_with_user_facility_index(KOF_Index_Record *, uint32_t i) override {
    // Initialises through the root class directly and ignores the record argument; the index is
    // the one thing kept. Returning this matters, because callers go on with the answer of an init
    // and not with the pointer they allocated.
    ZQ_Root::KOF_init();
    index = i;
    return this;
  }
  ZQ_Root *get_KOT_main_editor() override { return main_editor; }
};
ZQ_DEFINE_CLASS(ZQT_Inspector, KOT_Inspector_Controller_Interface, {}, {})

// A chain of doubles from a script's graphic to its facility.
class ZQT_Link : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Link)
 public:
  ZQ_Root *next = nullptr;
  ZQ_Root *get_next() { return next; }
};
namespace {
// One getter stands behind five selector names, so a link can play graphic, widget, page layer,
// document or facility holder, depending on where it sits in a chain. A lookup sending one name
// per step moves one link per step.
const ZQ_Method_Entry k_link_methods[] = {
    ZQ_METHOD("get_KOT_owner_graphic", &ZQT_Link::get_next), ZQ_METHOD("get_KOT_widget", &ZQT_Link::get_next),
    ZQ_METHOD("get_KOT_page_layer", &ZQT_Link::get_next),    ZQ_METHOD("get_KOT_document", &ZQT_Link::get_next),
    ZQ_METHOD("get_KOT_user_facility", &ZQT_Link::get_next),
};
}  // namespace
ZQ_DEFINE_CLASS(ZQT_Link, ZQ_Root, k_link_methods, {})


namespace {

// Builds a facility and prepares its resources with the system type and units mode it already
// holds, so that fonts are ready for the caller. The caller receives the reference and has to
// release it, which the tests do by putting it in a ZQ_Ref.
KOT_User_Facility *facility(uint32_t kind) {
  auto *f = (new KOT_User_Facility)->KOT_init_with_kind(kind);
  f->KOT_prepare_resources_mode(f->get_KOF_system_type(), f->get_KOF_units_mode());
  return f;
}

TEST(UserFacility, SharedFacilityIsKeptUntilForgotten) {
  // The whole exchange runs while standard error is captured, so the empty report below covers
  // each call in it. A failing ASSERT in here leaves the lambda, not the test.
  std::string report = stderr_of([] {
    KOT_User_Facility *first = KOT_User_Facility::KOT_shared_user_facility_of_kind(1);
    ASSERT_NE(first, nullptr);
    // While a shared facility is held, the kind asked for does not matter: a request for 5 answers
    // the one made for kind 1.
    EXPECT_EQ(KOT_User_Facility::KOT_shared_user_facility_of_kind(5), first);
    // Kind 1001 answers null and empties the shared slot, so the next request has to build a new
    // facility. The old one is still referenced until the releases below; its address can't be
    // taken by the second, which makes the inequality check meaningful.
    EXPECT_EQ(KOT_User_Facility::KOT_shared_user_facility_of_kind(1001), nullptr);
    KOT_User_Facility *second = KOT_User_Facility::KOT_shared_user_facility_of_kind(1);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->get_KOF_kind(), 1u);
    EXPECT_EQ(second->get_KOT_selector_mode(), 2u);
    // Emptying the slot does not drop the caller's reference, so both facilities are released by
    // hand. The slot is emptied first, so that later tests do not find a released facility in it.
    KOT_User_Facility::KOT_shared_user_facility_of_kind(1001);
    first->KOF_release();
    second->KOF_release();
  });
  EXPECT_EQ(report, "");
  // A subclass that forces the remote kind is reported, yet kept.
  report = stderr_of([] {
    KOT_User_Facility *f =
        KOT_User_Facility::KOT_shared_user_facility_of_class_kind(ZQT_Remote_Facility::KOF_class_record(), 1);
    EXPECT_EQ(KOT_User_Facility::get_KOT_shared_user_facility(), f);
    KOT_User_Facility::KOT_shared_user_facility_of_kind(1001);
    f->KOF_release();
  });
  EXPECT_NE(report.find("A non-local user facility can not be a shared local user facility."), std::string::npos);
}

TEST(UserFacility, LoadersFollowTheirSortedBundleNames) {
  ZQ_Ref<KOT_User_Facility> all(facility(5));
  ASSERT_NE(all->get_KOT_nib_loaders(), nullptr);
  ASSERT_EQ(all->get_KOT_nib_loaders()->length, 11u);
  for (uint32_t i = 0; i < 11; ++i) EXPECT_NE(all->get_KOT_nib_loaders()->elements[i], nullptr) << i;
  EXPECT_NE(all->get_KOT_default_nib_loader(), nullptr);

  // Unlike kind 5, a kind 1 facility has no loader list after preparation. The lookups below get
  // their loaders on demand.
  ZQ_Ref<KOT_User_Facility> local(facility(1));
  EXPECT_EQ(local->get_KOT_nib_loaders(), nullptr);
  KOF_String *kot = owned("Quorvel_KOT");
  KOT_Bundle_Loader *kot_loader = local->KOT_nib_loader_for_bundle(kot);
  ASSERT_NE(kot_loader, nullptr);
  EXPECT_EQ(KOF_text(kot_loader->get_KOT_bundle_name()), "Quorvel_KOT");
  // A class name outside the eleven joins the sorted names; the loaders follow.
  KOF_String *class_name = owned("KOI_View");
  KOT_Bundle_Loader *class_loader = local->KOT_nib_loader_for_bundle(class_name);
  ASSERT_NE(class_loader, nullptr);
  EXPECT_EQ(local->get_KOT_bundle_names()->length, 12u);
  // "KOI_View" sorts before "Quorvel_KOT" and the other names, so it enters at index 0 and the
  // eleven existing names move up one place.
  EXPECT_EQ(KOF_text(local->get_KOT_bundle_names()->elements[0]), "KOI_View");
  // Loaders are found by the position of their name. Had the loaders not moved up together with
  // the names, this lookup would now answer a neighbour's loader or none.
  EXPECT_EQ(local->KOT_nib_loader_for_bundle(kot), kot_loader);
  EXPECT_EQ(local->KOT_nib_loader_for_bundle(class_name), class_loader);
  KOF_String *nothing = owned("No_Such_Class_Or_Bundle");
  EXPECT_EQ(local->KOT_nib_loader_for_bundle(nothing), nullptr);
  for (KOF_String *s : {kot, class_name, nothing}) s->KOF_release();
}

TEST(UserFacility, EditorsAreReusedPerOwner) {
  ZQ_Ref<KOT_User_Facility> f(facility(3));
  // The create flag is 1, yet the answer is null: without an editor_classes list there is nowhere
  // to register the class.
  EXPECT_EQ(f->KOT_editor_array_for_class_create(ZQT_Editor::KOF_class_record(), 1), nullptr);  // no class list
  // The new list is handed over with its reference, as nothing here releases it. It must be in
  // place before the first editor is requested.
  f->editor_classes = (new KOF_Pointer_Array)->KOF_init();
  ZQ_Ref<ZQ_Root> owner_a((new ZQ_Root)->KOF_init()), owner_b((new ZQ_Root)->KOF_init()),
      owner_c((new ZQ_Root)->KOF_init());
  // The cast holds because the facility instantiates the class record it is given. No editor
  // exists yet, so this call builds one with index 0; the next owner finds that one taken and gets
  // a second with index 1.
  auto *a = static_cast<ZQT_Editor *>(f->KOT_editor_of_class_for_object(ZQT_Editor::KOF_class_record(), owner_a.get()));
  auto *b = static_cast<ZQT_Editor *>(f->KOT_editor_of_class_for_object(ZQT_Editor::KOF_class_record(), owner_b.get()));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->get_KOT_editor_index(), 0u);
  EXPECT_EQ(b->get_KOT_editor_index(), 1u);
  EXPECT_EQ(a->get_KOT_user_facility(), f.get());
  EXPECT_EQ(a->preferences_loaded, 1);
  // The same class and owner lead back to the same editor, so repeated requests do not pile up
  // editors.
  EXPECT_EQ(f->KOT_editor_of_class_for_object(ZQT_Editor::KOF_class_record(), owner_a.get()), a);
  // Without an owner the editor is up for reuse. Link state is planted on it to show that reuse
  // clears it, and on the second editor, which still has its owner, to show that others are left
  // as they are.
  a->owner = nullptr;
  a->is_linked = 1;
  a->linked_editor = owner_a.get();
  b->is_linked = 1;
  // The third owner matches no editor. The ownerless one is rebound to it instead of a third being
  // built, and its link fields are reset so that nothing of the former owner carries over.
  EXPECT_EQ(f->KOT_editor_of_class_for_object(ZQT_Editor::KOF_class_record(), owner_c.get()), a);
  EXPECT_EQ(a->owner, owner_c.get());
  EXPECT_EQ(a->is_linked, 0);
  EXPECT_EQ(a->linked_editor, nullptr);
  EXPECT_EQ(b->is_linked, 1);
  // Only the editors bound to the object refresh.
  b->edited_object = owner_a.get();
  // Refreshing goes by edited_object, not by owner. The second editor belongs to owner_b but edits
  // owner_a, so it is updated once; the first once belonged to owner_a but edits nothing, so its
  // count stays 0.
  f->KOT_update_editors_of_object(owner_a.get());
  EXPECT_EQ(b->updates, 1);
  EXPECT_EQ(a->updates, 0);
  // Detaching nulls edited_object in the editors bound to the object, so they no longer point to
  // it once it goes away.
  f->KOT_detach_editors_from_object(owner_a.get());
  EXPECT_EQ(b->edited_object, nullptr);
  // A null class is reported and answered with null. The inner check runs during the capture, so
  // one call proves both the answer and the message.
  std::string report = stderr_of([&] { EXPECT_EQ(f->KOT_editor_of_class_for_object(nullptr, owner_a.get()), nullptr); });
  EXPECT_NE(report.find("You must assign an editor class."), std::string::npos);
}

TEST(UserFacility, InspectorControllersAndPrototypeSlots) {
  // The implementation class is a setting shared by the whole process, and the facility builds its
  // controllers from it. It has to be set before the first controller is requested, or the cast to
  // the double would be wrong.
  KOT_Inspector_Controller_Interface::set_KOT_implementation_class(ZQT_Inspector::KOF_class_record());
  ZQ_Ref<KOT_User_Facility> f(facility(1));
  auto *first = static_cast<ZQT_Inspector *>(f->KOT_inspector_controller_reusing_for(nullptr, nullptr));
  ASSERT_NE(first, nullptr);
  // Controller indices start at 1, whereas editor indices start at 0.
  EXPECT_EQ(first->index, 1u);
  // A free controller is reused; a busy one is passed over.
  EXPECT_EQ(f->KOT_inspector_controller_reusing_for(nullptr, nullptr), first);
  ZQ_Ref<ZQT_Editor> editor(static_cast<ZQT_Editor *>((new ZQT_Editor)->KOF_init()));
  ZQ_Ref<ZQ_Root> object((new ZQ_Root)->KOF_init());
  editor->edited_object = object.get();
  // A controller counts as busy when its main editor has an edited object. Both assignments are
  // needed: with either missing, the next request would get this controller back instead of a new
  // one with index 2.
  first->main_editor = editor.get();
  auto *second = static_cast<ZQT_Inspector *>(f->KOT_inspector_controller_reusing_for(nullptr, nullptr));
  EXPECT_EQ(second->index, 2u);
  // The candidate whose main editor edits the object is kept though another is free.
  EXPECT_EQ(f->KOT_inspector_controller_reusing_for(first, object.get()), first);
  // Puts the process-wide setting back, so that later tests do not build doubles.
  KOT_Inspector_Controller_Interface::set_KOT_implementation_class(nullptr);

  // Keys and lists belong together and are installed as a pair. Both start empty; the first
  // request for a class adds its list.
  f->prototype_keys = (new KOF_Pointer_Array)->KOF_init_with_capacity(128);
  f->prototype_lists = (new KOF_Object_Array)->KOF_init_with_capacity(128);
  KOF_Object_Array *list = f->KOT_prototype_list_for_class(ZQT_Editor::KOF_class_record());
  ASSERT_NE(list, nullptr);
  // A class gets 32 slots at once, one per variant, so valid variants run from 0 to 31. Slot 31
  // below is the last one, and variant 32 answers null instead of reading past the end.
  EXPECT_EQ(list->length, 32u);
  ZQ_Ref<ZQ_Root> prototype((new ZQ_Root)->KOF_init());
  KOF_object_array_set(list, 31, prototype.get());
  EXPECT_EQ(f->KOT_prototype_for_class_variant(ZQT_Editor::KOF_class_record(), 31), prototype.get());
  EXPECT_EQ(f->KOT_prototype_for_class_variant(ZQT_Editor::KOF_class_record(), 32), nullptr);
  EXPECT_EQ(f->KOT_prototype_list_for_class(ZQT_Inspector::KOF_class_record()) == list, false);
  // Asked again after a second class has been added, to show that the new entry does not disturb
  // the first class's list.
  EXPECT_EQ(f->KOT_prototype_list_for_class(ZQT_Editor::KOF_class_record()), list);
}

// A facility shared by threads guards itself with a lock.
class ZQT_Locking_Facility : public KOT_User_Facility {
 public:
  uint8_t grant = 1;
  int unlocked = 0;
  // The class declares no record or method table of its own. Calls by name go through the
  // inherited table and reach these overrides by virtual dispatch, which is what lets the test
  // below observe them.
  uint8_t KOT_try_lock_facility() override { return grant; }
  void KOT_unlock_facility() override { ++unlocked; }
};

// The animation layer brackets each timed step with the step names; they
// are the facility's lock, so a facility that holds its lock refuses a step.
TEST(UserFacility, TimedStepsTakeTheFacilitysLock) {
  // Both answers are needed: a step that ignored the lock would fail with 0, and one that refused
  // regardless would fail with 1.
  for (uint8_t grant : {uint8_t(0), uint8_t(1)}) {
    // The typed pointer stays around to read the unlock count, while the ZQ_Ref holds the
    // reference.
    auto *made = new ZQT_Locking_Facility;
    made->grant = grant;
    ZQ_Ref<KOT_User_Facility> f(made->KOT_init_with_kind(3));
    for (const char *name : {"KOT_try_begin_timed_step", "KOT_try_lock_facility"}) {
      // 7 is neither of the two possible answers, so a call that wrote nothing would be noticed.
      uint8_t answer = 7;
      // The type string begins with the return type: "C" is a byte answer without arguments,
      // written through the last pointer, and "v" below is no answer at all.
      ASSERT_TRUE(f->KOF_perform_selector_with_arguments(KOF_selector_from_name(name), "C", nullptr, &answer)) << name;
      EXPECT_EQ(answer, grant) << name;
    }
    for (const char *name : {"KOT_end_timed_step", "KOT_unlock_facility"})
      ASSERT_TRUE(f->KOF_perform_selector_with_arguments(KOF_selector_from_name(name), "v", nullptr, nullptr)) << name;
    // Two names were sent, and both must end in the same unlock, hence 2.
    EXPECT_EQ(made->unlocked, 2);
  }
}

TEST(UserFacility, ResourcesAndAbstractOperations) {
  // Made without the helper, since that would already prepare the resources. Here the first
  // preparation gets all-ones for both arguments, and the units mode settles at 1.
  ZQ_Ref<KOT_User_Facility> f((new KOT_User_Facility)->KOT_init_with_kind(3));
  f->KOT_prepare_resources_mode(0xFFFFFFFFu, 0xFFFFFFFFu);
  EXPECT_EQ(f->get_KOF_units_mode(), 1u);
  KOT_Font_Family_Set *set = f->get_KOT_font_family_set();
  ASSERT_NE(set, nullptr);
  ASSERT_NE(f->get_KOT_color_table(), nullptr);
  // Preparing again with nothing changed must keep the family set, because others may hold the
  // pointer. The same address shows that it was not rebuilt.
  f->KOT_prepare_resources_mode(0xFFFFFFFFu, 1);
  EXPECT_EQ(f->get_KOT_font_family_set(), set);
  f->KOT_prepare_resources_mode(2, 1);
  EXPECT_NE(f->get_KOT_font_family_set(), nullptr);
  EXPECT_EQ(f->get_KOF_system_type(), 2u);
  // Opening a URL is left to subclasses: the base reports that and answers 0. Trying the lock, by
  // contrast, has a working default that grants it, so a facility without a lock of its own does
  // not refuse its callers.
  std::string report = stderr_of([&] { EXPECT_EQ(f->KOT_open_url(nullptr), 0); });
  EXPECT_NE(report.find("This method always needs to be overloaded."), std::string::npos);
  EXPECT_EQ(f->KOT_try_lock_facility(), 1);

  ZQ_Ref<KOT_Server_User_Facility> server(
      static_cast<KOT_Server_User_Facility *>((new KOT_Server_User_Facility)->KOT_init_with_kind(3)));
  // A server facility has system type 0 before any preparation, and must still come out of
  // preparation with both a family set and a font cover.
  EXPECT_EQ(server->get_KOF_system_type(), 0u);
  server->KOT_prepare_resources_mode(0, 0);
  EXPECT_NE(server->get_KOT_font_family_set(), nullptr);
  EXPECT_NE(server->get_KOT_font_cover(), nullptr);
}

// ---------------------------------------------------------------------------
// Fonts.

std::string utf8(const KOF_Widestring *s) { return s ? s->KOF_utf8_value() : "<nil>"; }

// A kind 2 facility for a given system type. The type decides which families names are rewritten
// onto: with 2 an unknown name ends at Helvetica, with 5 Helvetica itself ends at FreeSans.
KOT_User_Facility *remote(uint32_t system_type) {
  auto *f = (new KOT_User_Facility)->KOT_init_with_kind(2);
  f->KOT_prepare_resources_mode(system_type, 1);
  return f;
}

TEST(Fonts, RemoteFacilitiesRewriteNamesOntoTheirFamilies) {
  ZQ_Ref<KOT_User_Facility> f(remote(2));
  KOT_Font_Family_Set *set = f->get_KOT_font_family_set();
  // 192 names are 16 families of 12 members; the count of 12 is checked on Georgia further down.
  EXPECT_EQ(set->get_KOT_font_names()->length, 192u);
  EXPECT_EQ(set->get_KOT_family_names()->length, 16u);
  EXPECT_EQ(utf8(set->get_KOT_family_names()->elements[15]), "Veranda");
  struct Case { const char *in, *out; bool same; };
  // An unknown family becomes Helvetica, "Regular" becomes "Normal", and an unknown style such as
  // "Heavy" is dropped while a known family stays. Matching ignores case and keeps the spelling
  // given. The flag is not a plain text comparison: "Menlo-Italic" comes out with the same text
  // but answers 0.
  const Case cases[] = {
      {"Helvetica-Bold", "Helvetica-Bold", true}, {"Futura", "Helvetica-Normal", false},
      {"Futura-Regular", "Helvetica-Normal", false}, {"Futura-Heavy", "Helvetica", false},
      {"Menlo-Italic", "Menlo-Italic", false},    {"courier new-bolditalic", "courier new-bolditalic", true},
      {"Times New Roman-Heavy", "Times New Roman", false},
  };
  for (const Case &c : cases) {
    ZQ_Ref<KOF_Widestring> in((new KOF_Widestring)->KOF_init_from_utf8(c.in));
    ZQ_Ref<KOF_Widestring> out((new KOF_Widestring)->KOF_init());
    EXPECT_EQ(set->KOT_resolve_font_name_into(in.get(), out.get()), c.same ? 1 : 0) << c.in;
    EXPECT_EQ(utf8(out.get()), c.out) << c.in;
  }
  ZQ_Ref<KOF_Widestring> family((new KOF_Widestring)->KOF_init_from_utf8("Georgia"));
  // Loading replaces no names in the full list; it fills the member lists for one family. Member
  // names and display names are read by position, and position 4 is the bold italic face.
  set->KOT_load_members_of_family(family.get());
  EXPECT_EQ(set->get_KOT_member_names()->length, 12u);
  EXPECT_EQ(utf8(set->get_KOT_member_display_names()->elements[4]), "Bold Italic");

  ZQ_Ref<KOT_User_Facility> free_type(remote(5));
  KOT_Font_Family_Set *set5 = free_type->get_KOT_font_family_set();
  ZQ_Ref<KOF_Widestring> helvetica((new KOF_Widestring)->KOF_init_from_utf8("Helvetica"));
  ZQ_Ref<KOF_Widestring> out((new KOF_Widestring)->KOF_init());
  EXPECT_EQ(set5->KOT_resolve_font_name_into(helvetica.get(), out.get()), 0);
  EXPECT_EQ(utf8(out.get()), "FreeSans-Normal");
}

TEST(Fonts, CoverSharesFontsAndFitsText) {
  ZQ_Ref<KOT_User_Facility> f(facility(1));
  KOT_Font_Cover *cover = f->get_KOT_font_cover();
  ASSERT_NE(cover, nullptr);
  ASSERT_NE(cover->get_KOT_default_font(), nullptr);
  EXPECT_EQ(utf8(cover->get_KOT_default_font()->get_KOT_family_name()), "FreeSans");
  ASSERT_NE(cover->get_KOT_fixed_font(), nullptr);
  // The label font: the 12-point face of the standard modes, none in others.
  ASSERT_NE(cover->get_KOT_label_font(), nullptr);
  EXPECT_EQ(cover->get_KOT_label_font()->get_KOT_font_size(), 12);
  EXPECT_EQ(utf8(cover->get_KOT_label_font()->get_KOT_family_name()), "FreeSans");
  {
    // A cover without a facility has no fonts to offer and answers null for both, so callers must
    // be ready for a missing default font.
    ZQ_Ref<KOT_Font_Cover> bare((new KOT_Font_Cover)->KOT_init_with_user_facility(nullptr));
    EXPECT_EQ(bare->get_KOT_label_font(), nullptr);
    EXPECT_EQ(bare->get_KOT_default_font(), nullptr);
  }
  // Fonts are shared by name and size: asking again for 14 points gives the same object, and 15
  // points gives another. The pointer belongs to the cover and is not released here.
  KOT_Font *a = cover->KOT_font_named_utf8_size("Times", 14);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(cover->KOT_font_named_utf8_size("Times", 14), a);
  EXPECT_NE(cover->KOT_font_named_utf8_size("Times", 15), a);
  // On this local facility an unknown family is reported and answered with null; the remote
  // facilities further down rewrite the same name to one of theirs.
  std::string report = stderr_of([&] { EXPECT_EQ(cover->KOT_font_named_utf8_size("Futura", 12), nullptr); });
  EXPECT_NE(report.find("Did not retrieve font cover."), std::string::npos);

  // Without text the width is 0 but the height is still that of a line, here above 14 * 0.9 =
  // 12.6, so an empty text keeps its line height.
  const KOT_Point size = a->KOT_size_of_text(nullptr);
  EXPECT_EQ(size.x, 0);
  EXPECT_GT(size.y, 14 * 0.9);
  double bounds[4];
  ZQ_Ref<KOF_Widestring> word((new KOF_Widestring)->KOF_init_from_utf8("Quorvel"));
  a->KOT_text_bounds(word.get(), bounds);
  EXPECT_LT(bounds[1], 0);
  EXPECT_NEAR(bounds[2], a->KOT_width_of_text(word.get()), 1e-9);
  EXPECT_GT(bounds[2], 14 * 2);

  // "abcdef" where three characters and the ellipsis fit.
  KOT_Font *font = cover->KOT_font_named_utf8_size("Courier", 10);
  ASSERT_NE(font, nullptr);
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("abcdef"));
  ZQ_Ref<KOF_Widestring> result((new KOF_Widestring)->KOF_init());
  const float w = static_cast<float>(font->KOT_width_of_text(text.get()));
  // Courier is a fixed-width face, so a sixth of the width of "abcdef" is the width of one
  // character.
  const float one = w / 6;
  font->KOT_fit_text_into_mode_kind_width_max_width(text.get(), result.get(), 10, 0, w, 0);  // builds the width table
  // ellipsis_width is filled by the fitting call above, so that call has to come first. The limit
  // leaves room for three characters and the ellipsis, and half a character of slack absorbs
  // rounding without admitting a fourth.
  const float limit = 3 * one + font->ellipsis_width + one / 2;
  // The answer tells whether the text was cut: 1 when it was, 0 when it was copied whole. Mode 10
  // cuts the end and adds an ellipsis; mode 0 below leaves the text whole although it is too wide.
  EXPECT_EQ(font->KOT_fit_text_into_mode_kind_width_max_width(text.get(), result.get(), 10, 0, w, limit), 1);
  EXPECT_EQ(utf8(result.get()), "abc\u2026");
  EXPECT_EQ(font->KOT_fit_text_into_mode_kind_width_max_width(text.get(), result.get(), 0, 0, w, limit), 0);
  EXPECT_EQ(utf8(result.get()), "abcdef");
  EXPECT_EQ(font->KOT_fit_text_into_mode_kind_width_max_width(text.get(), result.get(), 1, 0, w, limit), 1);
  // Mode 1 adds no ellipsis, so the room mode 10 kept for it goes to a fourth character.
  EXPECT_EQ(utf8(result.get()), "abcd");
  // Cuts from the end keep a tail that fits.
  EXPECT_EQ(font->KOT_fit_text_into_mode_kind_width_max_width(text.get(), result.get(), 7, 0, w, 3.5f * one), 1);
  // The width allows 3.5 characters, so the last three stay and no ellipsis is added.
  EXPECT_EQ(utf8(result.get()), "def");
  EXPECT_EQ(font->KOT_fit_text_into_mode_kind_width_max_width(text.get(), result.get(), 9, 0, w, limit), 1);
  EXPECT_EQ(utf8(result.get()), "\u2026def");
  EXPECT_LE(font->KOT_width_of_text(result.get()), limit);
  EXPECT_EQ(font->KOT_fit_text_into_mode_kind_width_max_width(text.get(), result.get(), 3, 0, w, limit), 1);
  EXPECT_EQ(utf8(result.get()).find("\u2026"), 0u);
  // Every mode on short and long texts and tight widths stays within the
  // text plus its ellipses.
  for (const char *sample : {"a", "ab", "abc", "abcdefghij", "\u00e9t\u00e9 \u4e2d\u6587 abc"}) {
    ZQ_Ref<KOF_Widestring> s((new KOF_Widestring)->KOF_init_from_utf8(sample));
    const float sw = static_cast<float>(font->KOT_width_of_text(s.get()));
    for (uint32_t mode = 0; mode <= 12; ++mode)
      for (float m : {0.0f, one, 2.5f * one, sw}) {
        // The kind argument runs through 0 to 3 along with the mode. The widths go from nothing,
        // through one and two and a half Courier characters, to the full width of the sample.
        font->KOT_fit_text_into_mode_kind_width_max_width(s.get(), result.get(), mode, mode % 4, sw, m);
        // The allowance of two leaves room for an ellipsis at both ends, even when the limit is
        // too narrow for a single character.
        EXPECT_LE(result->length, s->length + 2) << sample << " mode " << mode;
      }
  }
  // Text that fits is copied unchanged.
  EXPECT_EQ(font->KOT_fit_text_into_mode_kind_width_max_width(text.get(), result.get(), 10, 0, w, w + 1), 0);
  EXPECT_EQ(utf8(result.get()), "abcdef");
}

KOT_Font *round_trip(KOT_Font *font, std::string *archive) {
  // With the class flags set, the archive names the class of its root object, and the decoder uses
  // that name to choose what to build.
  KOT_Encoding_Options_Record o = {};
  o.does_encode_class = 1;
  o.does_decode_class = 1;
  KOF_String *s = owned("");
  KOT_Text_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(font, s, nullptr, o);
  *archive = KOF_text(s);
  KOT_Dictionary_Coder *coder = new_root_coder<KOT_Dictionary_Coder>(o);
  auto *back = static_cast<KOT_Font *>(coder->KOT_decode_root_object_from_string(nullptr, s));
  // The decoded font has a reference of its own, so it outlives the coder and the string. The
  // caller must release it.
  coder->KOF_release();
  s->KOF_release();
  return back;
}

TEST(Fonts, ArchivesDecodeToTheSharedFont) {
  // The archive is decoded without a document, so the font comes from the cover of the shared
  // facility, which must exist before decoding.
  KOT_User_Facility *shared = KOT_User_Facility::KOT_shared_user_facility_of_kind(1);
  KOT_Font *font = shared->get_KOT_font_cover()->KOT_font_named_utf8_size("Times", 18);
  ASSERT_NE(font, nullptr);
  std::string archive;
  KOT_Font *back = round_trip(font, &archive);
  EXPECT_NE(archive.find("font_name = \tTimes;"), std::string::npos) << archive;
  EXPECT_EQ(back, font);
  if (back) back->KOF_release();  // the decoder's reference
  std::string quiet_report = stderr_of([&] {
    KOT_Font *again = round_trip(font, &archive);
    if (again) again->KOF_release();
  });
  EXPECT_EQ(quiet_report.find("instead of overlaying"), std::string::npos) << quiet_report;
  // A fresh font asked to decode itself is told so; the init answers the
  // shared font in its place, the overlay reads the archive into the receiver.
  {
    // No class flag is set, since the receiver is given directly and the archive holds bare
    // values. It is read once, and both attempts below decode from the same reader.
    KOT_Encoding_Options_Record options = {};
    ZQ_Ref<KOF_String> bytes(owned("{font_name = \tTimes;\nfont_size = \t18;\n}"));
    ZQ_Ref<KOT_Dictionary_Coder> reader(new_root_coder<KOT_Dictionary_Coder>(options));
    reader->KOT_read_archive(bytes.get());
    ZQ_Root *made = nullptr;
    // The init may answer another object than the one allocated, as it does here, so the returned
    // pointer is the one to keep.
    std::string report = stderr_of([&] { made = (new KOT_Font)->KOF_init_and_decode_with_coder(reader.get()); });
    EXPECT_NE(report.find("You are trying to init a new font from a dictionary coder instead of overlaying a shared "
                          "font. Don't do that."),
              std::string::npos)
        << report;
    EXPECT_EQ(made, font);
    if (made) made->KOF_release();
    ZQ_Ref<KOT_Font> fresh(static_cast<KOT_Font *>((new KOT_Font)->KOF_init()));
    report = stderr_of([&] { fresh->KOF_decode_values_from_coder(reader.get()); });
    EXPECT_NE(report.find("You are trying to decode to a new font instead of overlaying a shared font. Don't do that."),
              std::string::npos)
        << report;
    // The report does not stop the decoding: the receiver still takes the size from the archive.
    EXPECT_EQ(fresh->get_KOT_font_size(), 18.0f);
  }
  // An archive without a name falls back to the default family at its size.
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  KOF_String *s = owned("{archive_class = \tKOT_Font;\nfont_size = \t18;\n}");
  KOT_Dictionary_Coder *coder = new_root_coder<KOT_Dictionary_Coder>(o);
  KOT_Font *fallback = nullptr;
  std::string report = stderr_of([&] { fallback = static_cast<KOT_Font *>(coder->KOT_decode_root_object_from_string(nullptr, s)); });
  EXPECT_NE(report.find("Font name does not exist, using default."), std::string::npos);
  ASSERT_NE(fallback, nullptr);
  // The archive's size survives the missing name: the result is the shared default family font at
  // 18 points, not at a default size.
  EXPECT_EQ(fallback, shared->get_KOT_font_cover()->KOT_font_named_utf8_size("HelveticaNeue", 18));
  fallback->KOF_release();
  coder->KOF_release();
  s->KOF_release();
  KOT_User_Facility::KOT_shared_user_facility_of_kind(1001);
  shared->KOF_release();
}


TEST(Fonts, ArchivesDecodeThroughTheCoverOfTheirDocumentsFacility) {
  // A remote user's document reads its fonts from that user's cover, which
  // rewrites the names onto the families its browser can show.
  ZQ_Ref<KOT_User_Facility> f(remote(2));
  ZQ_Ref<ZQT_Link> document(new ZQT_Link);
  // The document answers the facility lookup with its next link, so the coder reaches the remote
  // facility without a shared one.
  document->next = f.get();
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  ZQ_Ref<KOT_Dictionary_Coder> coder(
      (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, document.get(), nullptr, o));
  ZQ_Ref<KOF_String> s(owned("{archive_class = \tKOT_Font;\nfont_name = \tFutura;\nfont_size = \t12;\n}"));
  auto *back = static_cast<KOT_Font *>(coder->KOT_decode_root_object_from_string(nullptr, s.get()));
  ASSERT_NE(back, nullptr);
  // The cover finds the same font under the name asked for, "Futura", although the font itself
  // carries the rewritten name.
  EXPECT_EQ(back, f->get_KOT_font_cover()->KOT_font_named_utf8_size("Futura", 12));
  EXPECT_EQ(utf8(back->get_KOT_font_name()), "Helvetica-Normal");
  back->KOF_release();
}

TEST(Fonts, ScriptsFindTheManagerOfTheirDocumentsFacility) {
  ZQ_Ref<KOT_User_Facility> f(remote(2));
  std::vector<ZQ_Ref<ZQT_Link>> chain;
  for (int i = 0; i < 5; ++i) chain.emplace_back(new ZQT_Link);
  // Five links make five steps, one for each getter name in the table, and the last link leads to
  // the facility.
  for (int i = 0; i < 4; ++i) chain[i]->next = chain[i + 1].get();
  chain[4]->next = f.get();
  ZQ_Ref<ZQ_Root> context((new ZQ_Root)->KOF_init());
  KOTN_Font_Manager *m = KOTN_Font_Manager::KOTN_font_manager_for_script_graphic(chain[0].get(), context.get());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(f->get_KOT_font_family_set()->get_KOT_font_manager(), m);
  EXPECT_EQ(m->get_KOTN_script_context(), context.get());
  // Without a context the lookup still finds the manager, which belongs to the family set and is
  // not made anew per script.
  EXPECT_EQ(KOTN_Font_Manager::KOTN_font_manager_for_script_graphic(chain[0].get(), nullptr), m);
  // Breaks the chain in the middle. The lookup must stop at the missing object and answer null
  // although the last link still has its facility.
  chain[2]->next = nullptr;
  EXPECT_EQ(KOTN_Font_Manager::KOTN_font_manager_for_script_graphic(chain[0].get(), nullptr), nullptr);
}

TEST(Fonts, ScriptManagerStepsThroughNames) {
  ZQ_Ref<KOT_User_Facility> f(remote(2));
  ZQ_Ref<KOTN_Font_Manager> m((new KOTN_Font_Manager)->KOTN_init_with_font_family_set(f->get_KOT_font_family_set()));
  EXPECT_EQ(m->numberOfFonts(), 192u);
  EXPECT_EQ(utf8(m->fontName()), "Arial");
  EXPECT_EQ(utf8(m->nextFontName()), "Arial-Italic");
  // 191 is the last of 192 positions. Stepping past it answers null once and returns to position
  // 0; as a step moves before it reads, the next call gives position 1, not "Arial".
  m->font_index = 191;
  EXPECT_EQ(m->nextFontName(), nullptr);
  EXPECT_EQ(utf8(m->nextFontName()), "Arial-Italic");
  ZQ_Ref<KOF_Widestring> filter((new KOF_Widestring)->KOF_init_from_utf8("times"));
  m->KOTN_filter_families(filter.get());
  EXPECT_EQ(m->numberOfFamilies(), 2u);
  // After filtering no family has been stepped to yet, so there is no current typeface to name.
  EXPECT_EQ(m->typefaceNameForCurrentFamily(), nullptr);
}

}  // namespace

// fontconfig keeps its configuration and caches for the life of the
// process; the leak checker of sanitizer builds is told so.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
