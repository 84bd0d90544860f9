// Cursor sets: the native set's window-system cursors (standard ones and
// the toolkit's cursor images), the CSS set's declarations, sets that
// borrow from their owner's set, and what reaches the window system.
#include <gtest/gtest.h>

#include <string>

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "platform/ui/cursor/zqp_cursor.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_named_item.h"
#include "toolkit/tests/support/kot_test_support.h"

namespace {

// Answers its set by name, as a user facility does.
class ZQT_Cursor_Owner : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Cursor_Owner)
 public:
  // A bare pointer that the class neither retains nor releases: the test's own ZQ_Ref must keep
  // the set alive for as long as anything asks the owner for it.
  ZQ_Root *set = nullptr;
  ZQ_Root *get_KOT_cursor_set() { return set; }
};
const ZQ_Method_Entry k_cursor_owner_methods[] = {
    ZQ_METHOD("get_KOT_cursor_set", &ZQT_Cursor_Owner::get_KOT_cursor_set),
};
ZQ_DEFINE_CLASS(ZQT_Cursor_Owner, ZQ_Root, k_cursor_owner_methods, {})

std::string css_of(ZQ_Root *cursor) {
  // The cast gives null for a null cursor as well as for one of another class, and both come out
  // as an empty text, so a wrong cursor fails the comparison instead of crashing the test.
  auto *item = dynamic_cast<KOT_Named_Item *>(cursor);
  return item ? KOF_text(item->get_KOT_item_name()) : "";
}

class CursorSets : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 1 overwrites a LANG that is already set, so the tests do not depend on the locale
    // of whoever runs them.
    setenv("LANG", "C", 1);
    ZQ_Ref<KOF_String> root(owned(ZQ_TEST_DATA_DIR "/../../resources/Bundles"));
    KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
    KOT_User_Facility::KOT_shared_user_facility_of_kind(1);
  }
  // Built with the fixture object, thus before SetUp runs: the owner's initialisation cannot count
  // on the frameworks directory set there.
  ZQ_Ref<ZQT_Cursor_Owner> owner{static_cast<ZQT_Cursor_Owner *>((new ZQT_Cursor_Owner)->KOF_init())};
};

TEST_F(CursorSets, NativeCursorsAreMadeOnceAndHoldersBorrowThem) {
  // With a null holder the set makes its own cursors. The borrowed set further down names the
  // owner as holder and answers with this set's cursors instead.
  ZQ_Ref<KOT_Native_Cursor_Set> set(
      static_cast<KOT_Native_Cursor_Set *>((new KOT_Native_Cursor_Set)->KOT_init_with_owner_holder(owner.get(), nullptr)));
  // Has to come before the borrowed set is asked for a cursor, since until then the owner answers
  // null.
  owner->set = set.get();
  ZQ_Root *cross = set->get_KOT_cross_cursor();
  EXPECT_EQ(set->get_KOT_cross_cursor(), cross);
  auto *native = dynamic_cast<KOT_Native_Cursor *>(cross);
  ASSERT_NE(native, nullptr);
  ASSERT_NE(native->get_KOT_window_cursor(), nullptr) << "cursor image not found";
  EXPECT_EQ(native->get_KOT_hot_spot().x, 7.0);
  EXPECT_EQ(native->get_KOT_hot_spot().y, 7.0);
  EXPECT_NE(ZQP_cursor_image(native->get_KOT_window_cursor()->get_KOT_platform_cursor()), nullptr);
  // The default and the arrow are two separate objects, so code that compares cursors by pointer
  // must not treat them as one.
  EXPECT_NE(set->get_KOT_default_cursor(), set->get_KOT_arrow_cursor());
  EXPECT_EQ(set->get_KOT_current_cursor(), set->get_KOT_default_cursor());
  EXPECT_EQ(dynamic_cast<KOT_Native_Cursor *>(set->get_KOT_none_cursor())->get_KOT_window_cursor(), nullptr);

  ZQ_Ref<KOT_Native_Cursor_Set> borrowed(static_cast<KOT_Native_Cursor_Set *>(
      (new KOT_Native_Cursor_Set)->KOT_init_with_owner_holder(owner.get(), owner.get())));
  for (uint32_t role = 0; role < KOT_CURSOR_ROLE_COUNT; ++role) {
    SCOPED_TRACE(KOT_Cursor_Set::KOT_getter_name_of_role(role));
    ZQ_Root *mine = borrowed->KOT_cursor_for_role(role);
    // Checked first because two null answers would pass the equality test below without any cursor
    // having been borrowed.
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine, set->KOT_cursor_for_role(role));
  }
}

// Every role's native cursor has the hot spot its record gives: (7, 7) for
// the image cursors, found or not, the window-system cursor's own for the
// standard ones, none for the none cursor.
TEST_F(CursorSets, NativeHotSpotsAreTheRecordsOnes) {
  ZQ_Ref<KOT_Native_Cursor_Set> set(
      static_cast<KOT_Native_Cursor_Set *>((new KOT_Native_Cursor_Set)->KOT_init_with_owner_holder(owner.get(), nullptr)));
  for (uint32_t role = 0; role < KOT_CURSOR_ROLE_COUNT; ++role) {
    SCOPED_TRACE(KOT_Cursor_Set::KOT_getter_name_of_role(role));
    auto *native = dynamic_cast<KOT_Native_Cursor *>(set->KOT_cursor_for_role(role));
    ASSERT_NE(native, nullptr);
    // Zero remains the expected hot spot for a role that has no window cursor, as with the none
    // cursor.
    double x = 0, y = 0;
    if (KOI_Cursor *window = native->get_KOT_window_cursor()) {
      // Only the toolkit's image cursors answer an image here. A standard cursor answers null, and
      // its expected hot spot is then read from the window system.
      if (ZQP_cursor_image(window->get_KOT_platform_cursor())) {
        x = y = 7;
      } else {
        ZQP_cursor_hot_spot(window->get_KOT_platform_cursor(), &x, &y);
      }
    }
    EXPECT_EQ(native->get_KOT_hot_spot().x, x);
    EXPECT_EQ(native->get_KOT_hot_spot().y, y);
  }
  // The pointing hand and the text cursor point away from their corner.
  EXPECT_EQ(dynamic_cast<KOT_Native_Cursor *>(set->get_KOT_selection_cursor())->get_KOT_hot_spot().x, 5.0);
  EXPECT_EQ(dynamic_cast<KOT_Native_Cursor *>(set->get_KOT_insertion_cursor())->get_KOT_hot_spot().y, 8.0);
  // An image cursor whose picture is missing keeps the hot spot given.
  struct Row {
    const char *name;
    KOT_Point hot_spot;
  } rows[] = {{"KOT_no_such_cursor", {7, 7}}, {"KOT_no_such_cursor", {3, 11}}, {"KOT_move_cursor", {2, 9}}};
  // The rows vary the hot spot under the same missing name, {7, 7} and then {3, 11}, so a built-in
  // 7 could not pass for the value handed in. The third repeats this with {2, 9} under another
  // name.
  for (const Row &row : rows) {
    ZQ_Ref<KOF_String> name(owned(row.name));
    ZQ_Ref<KOT_Native_Cursor> made((new KOT_Native_Cursor)->KOT_init_with_image_name_hot_spot(name.get(), row.hot_spot));
    EXPECT_EQ(made->get_KOT_hot_spot().x, row.hot_spot.x) << row.name;
    EXPECT_EQ(made->get_KOT_hot_spot().y, row.hot_spot.y) << row.name;
  }
}

TEST_F(CursorSets, TheWindowSystemHearsOnlyRealChanges) {
  ZQ_Ref<KOT_Native_Cursor_Set> set(
      static_cast<KOT_Native_Cursor_Set *>((new KOT_Native_Cursor_Set)->KOT_init_with_owner_holder(owner.get(), nullptr)));
  // For the native set a reset chooses the selection cursor, the pointing hand, whereas the CSS
  // set goes back to its default declaration.
  set->KOT_reset_cursor(nullptr);
  EXPECT_EQ(set->get_KOT_current_cursor(), set->get_KOT_selection_cursor());
  EXPECT_EQ(ZQP_cursor_standard_id(ZQP_cursor_current()), uint32_t{ZQP_CURSOR_POINTING_HAND});

  // The count keeps running between calls, so the test compares it with a reading taken just
  // before and not with a fixed number.
  uint32_t sets = ZQP_cursor_set_count();
  set->KOT_set_cursor_or_arrow(set->get_KOT_selection_cursor());  // already current and shown
  EXPECT_EQ(ZQP_cursor_set_count(), sets);
  // Null selects the default cursor, not the object that the arrow getter returns. It differs from
  // the one shown, so the window system is told exactly once.
  set->KOT_set_cursor_or_arrow(nullptr);
  EXPECT_EQ(ZQP_cursor_set_count(), sets + 1);
  EXPECT_EQ(set->get_KOT_current_cursor(), set->get_KOT_default_cursor());

  // A cursor whose image is missing is made current but never shown.
  ZQ_Ref<KOF_String> missing(owned("KOT_no_such_cursor"));
  ZQ_Ref<KOT_Native_Cursor> blank((new KOT_Native_Cursor)->KOT_init_with_image_name_hot_spot(missing.get(), {7, 7}));
  EXPECT_EQ(blank->get_KOT_window_cursor(), nullptr);
  EXPECT_EQ(blank->KOT_compare_with_cursor(nullptr), 0u);
  // Read again because the null call above has already raised the count by one.
  sets = ZQP_cursor_set_count();
  ZQP_Cursor *shown = ZQP_cursor_current();
  set->KOT_set_cursor_or_selection_cursor(blank.get());
  EXPECT_EQ(set->get_KOT_current_cursor(), blank.get());
  EXPECT_EQ(ZQP_cursor_set_count(), sets);
  EXPECT_EQ(ZQP_cursor_current(), shown);

  // Gives the unhide below something other than the default to return to, which proves that hiding
  // remembers the cursor it replaced.
  set->KOT_set_cursor_or_arrow(set->get_KOT_move_cursor());
  set->KOT_hide_cursor();
  EXPECT_TRUE(ZQP_cursor_is_hidden());
  EXPECT_EQ(set->get_KOT_current_cursor(), set->get_KOT_none_cursor());
  set->KOT_unhide_cursor();
  EXPECT_FALSE(ZQP_cursor_is_hidden());
  EXPECT_EQ(set->get_KOT_current_cursor(), set->get_KOT_move_cursor());
}

TEST_F(CursorSets, CSSCursorsAreDeclarationsAndFlagTheirChanges) {
  ZQ_Ref<KOT_CSS_Cursor_Set> set(
      static_cast<KOT_CSS_Cursor_Set *>((new KOT_CSS_Cursor_Set)->KOT_init_with_owner_holder(owner.get(), nullptr)));
  // A new set starts out flagged, so its first cursor counts as a change even though nobody has
  // set one.
  EXPECT_EQ(set->get_KOT_cursor_did_change(), 1);
  // The prefixed form stands first: a browser skips a value it doesn't know and lets the last one
  // it understands win, so the standard grab takes precedence where it is supported.
  EXPECT_EQ(css_of(set->get_KOT_grab_cursor()), "cursor:-webkit-grab; cursor:grab;");
  EXPECT_EQ(css_of(set->get_KOT_nwse_resize_cursor()), "cursor:nwse-resize;");
  set->KOT_set_cursor_or_arrow(set->get_KOT_move_cursor());
  // Cleared by hand so that a 1 read afterwards can only come from the next call. Setting the move
  // cursor a second time must leave it at 0.
  set->set_KOT_cursor_did_change(0);
  set->KOT_set_cursor_or_arrow(set->get_KOT_move_cursor());
  EXPECT_EQ(set->get_KOT_cursor_did_change(), 0);
  set->KOT_reset_cursor(nullptr);
  EXPECT_EQ(css_of(set->get_KOT_current_cursor()), "cursor:default;");
  EXPECT_EQ(set->get_KOT_cursor_did_change(), 1);

  set->set_KOT_cursor_did_change(0);
  set->KOT_hide_cursor();
  EXPECT_EQ(css_of(set->get_KOT_current_cursor()), "cursor:none;");
  set->set_KOT_cursor_did_change(0);
  set->KOT_hide_cursor();  // already hidden
  EXPECT_EQ(set->get_KOT_cursor_did_change(), 0);
  // One unhide undoes both hides. Had the second hide stored the none cursor as the one to return
  // to, the text below would still be "cursor:none;".
  set->KOT_unhide_cursor();
  EXPECT_EQ(css_of(set->get_KOT_current_cursor()), "cursor:default;");

  ZQ_Ref<KOT_Named_Item> same((new KOT_Named_Item)->KOT_init_with_name(static_cast<KOT_Named_Item *>(
                                                                            set->get_KOT_default_cursor())
                                                                            ->get_KOT_name()));
  // The comparison answers 1 for equal names and 2 for different ones. Both are nonzero, so the
  // result cannot be used as a plain truth value. Default and arrow share one declaration and give
  // 1, while move gives 2.
  EXPECT_EQ(same->KOT_compare_name(static_cast<KOT_Named_Item *>(set->get_KOT_arrow_cursor())), 1u);
  EXPECT_EQ(same->KOT_compare_name(static_cast<KOT_Named_Item *>(set->get_KOT_move_cursor())), 2u);
}

}  // namespace
