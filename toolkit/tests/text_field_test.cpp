// Text fields: action, dirty and enter types, commits through the field
// editor, the formatter and the adapter's edit part, number readings.
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "platform/ui/window/zqp_field_editor.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Stands in for the adapter's edit part: it logs each call as a line of text in order, so a test
// can check both what the field asked and when.
class ZQT_Field_Edit_Part : public ZQ_Root, public KOT_Adapter_Edit_Part_Protocol {
  ZQ_DECLARE_CLASS(ZQT_Field_Edit_Part)
 public:
  std::vector<std::string> calls;
  // The answer given to every validation; a test sets it to 0 to have typed text refused.
  uint8_t accepts = 1;
  uint8_t KOT_validate_entered_text(KOF_Widestring *text) override {
    // Null is a case of its own, not an error: the formatter test expects it when editing begins.
    calls.push_back(text ? "check " + text->KOF_utf8_value() : "check nil");
    return accepts;
  }
  // The comma expression logs the call and then returns 1.
  uint8_t HK_set_highlight(uint32_t s) override { return calls.push_back("highlight " + std::to_string(s)), 1; }
  uint8_t HK_set_emphasis(uint32_t s) override { return calls.push_back("emphasis " + std::to_string(s)), 1; }
};
ZQ_DEFINE_CLASS(ZQT_Field_Edit_Part, ZQ_Root, {}, {})

class ZQT_Field_Adapter : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Field_Adapter)
 public:
  // Borrowed, not owned: whoever sets it must release the part itself.
  ZQ_Root *part = nullptr;
  ZQ_Root *edit_part() { return part; }
};
namespace {
// The adapter implements no C++ protocol and offers its part only under this method name, so the
// string must match the name that the field looks up.
const ZQ_Method_Entry k_adapter_methods[] = {ZQ_METHOD("get_KOT_edit_part", &ZQT_Field_Adapter::edit_part)};
}  // namespace
ZQ_DEFINE_CLASS(ZQT_Field_Adapter, ZQ_Root, k_adapter_methods, {})

class ZQT_Field_Target : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Field_Target)
 public:
  std::vector<std::string> texts;
  // The text is read while the action runs, so each entry is the field's value at that moment. The
  // cast is unchecked: only a text field may be the sender.
  void act(ZQ_Root *sender) {
    texts.push_back(static_cast<KOI_Text_Field *>(sender)->KOI_widestring_value()->KOF_utf8_value());
  }
};
namespace {
// The name, colon included, must equal the one given to ZQ_SEL where the tests set the action.
const ZQ_Method_Entry k_field_target_methods[] = {ZQ_METHOD("ZQT_act:", &ZQT_Field_Target::act)};
}  // namespace
ZQ_DEFINE_CLASS(ZQT_Field_Target, ZQ_Root, k_field_target_methods, {})

namespace {

template <class T>
T *made() {
  // The result of KOF_init is dropped and the first pointer returned, so use this only for classes
  // whose init returns the same object. The caller owns it.
  auto *t = new T;
  t->KOF_init();
  return t;
}

// Returns a new string that the caller owns; the tests put it in a ZQ_Ref.
KOF_Widestring *wide(const std::string &text) { return (new KOF_Widestring)->KOF_init_from_utf8(text); }

// A native field in a window, with an adapter and a target.
struct Field_Fixture : ::testing::Test {
  // Members are initialized in the order they are declared, and the editor below is looked up
  // through this window, so the window must stay above it.
  KOT_Platform_Window *window = static_cast<KOT_Platform_Window *>(
      (new KOT_Platform_Window)
          ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{0, 0}, {300, 200}}, 15, 2, 0));
  KOT_Formatted_Text_Field *field = static_cast<KOT_Formatted_Text_Field *>(
      (new KOT_Formatted_Text_Field)->KOI_init_with_frame({{10, 10}, {110, 32}}));
  ZQT_Field_Edit_Part *part = made<ZQT_Field_Edit_Part>();
  ZQT_Field_Adapter *adapter = made<ZQT_Field_Adapter>();
  ZQT_Field_Target *target = made<ZQT_Field_Target>();
  ZQP_Field_Editor &editor = ZQP_Field_Editor::of_window(window->get_KOT_platform_window());

  void SetUp() override {
    // The field is wired up in full before any test body runs: it sits in the window whose editor
    // the tests type into, reaches the edit part through the adapter, and sends its action to the
    // target.
    window->get_KOI_content_view()->KOI_add_subview(field);
    field->set_KOI_window(window);
    adapter->part = part;
    field->set_KOI_adapter(adapter);
    field->set_KOI_target(target);
    field->set_KOI_action(ZQ_SEL("ZQT_act:"));
  }
  void TearDown() override {
    // A test may leave an edit open, as the continuous typing one does. It is ended while the
    // field, part and target still exist, and the editor is forgotten while the window can still
    // give its handle.
    editor.end_editing(ZQP_MOVEMENT_OTHER);
    ZQP_Field_Editor::forget_window(window->get_KOT_platform_window());
    for (ZQ_Root *o : std::initializer_list<ZQ_Root *>{field, window, part, adapter, target}) o->KOF_release();
  }
  // Begins editing, types the text and ends with the movement.
  void type_and_end(const std::string &text, uint32_t movement) {
    // A failed ASSERT here leaves only this helper, not the test that called it. Typing adds to
    // the text already in the field, so calls build on each other: "5", then "6", gives "56".
    ASSERT_TRUE(field->KOT_begin_editing());
    editor.type_text(text);
    editor.end_editing(movement);
  }
};

TEST_F(Field_Fixture, ActionTypeTwoTabSendsReturnCommitsAClickLeavesItEdited) {
  // Under type 2 the movement decides: Tab commits and sends the action, Return commits without
  // it, and any other movement does neither.
  field->set_KOI_text_action_type(2);
  type_and_end("5", ZQP_MOVEMENT_TAB);
  EXPECT_EQ(target->texts, std::vector<std::string>{"5"});
  EXPECT_FALSE(field->get_KOI_is_edited());
  EXPECT_EQ(part->calls.back(), "highlight 1");
  // Cleared so that the next comparison sees the second edit alone, and with it the order: the
  // check comes before the highlight.
  part->calls.clear();
  type_and_end("6", ZQP_MOVEMENT_RETURN);
  EXPECT_EQ(target->texts.size(), 1u);  // committed without the action
  EXPECT_FALSE(field->get_KOI_is_edited());
  EXPECT_EQ(part->calls, (std::vector<std::string>{"check 56", "highlight 1"}));
  type_and_end("7", ZQP_MOVEMENT_OTHER);  // a click elsewhere
  EXPECT_EQ(target->texts.size(), 1u);
  EXPECT_TRUE(field->get_KOI_is_edited());
  // The typed text stays in the field although it was not committed.
  EXPECT_EQ(field->KOI_widestring_value()->KOF_utf8_value(), "567");
}

TEST_F(Field_Fixture, ActionTypeOneReturnCommitsWithoutAction) {
  field->set_KOI_text_action_type(1);
  // Return commits "12" without the action, so the first text the target sees is "123", sent by
  // the Tab that follows.
  type_and_end("12", ZQP_MOVEMENT_RETURN);
  EXPECT_TRUE(target->texts.empty());
  EXPECT_FALSE(field->get_KOI_is_edited());
  EXPECT_EQ(part->calls.back(), "highlight 1");
  type_and_end("3", ZQP_MOVEMENT_TAB);
  EXPECT_EQ(target->texts, std::vector<std::string>{"123"});
  // Without a target the edit stays open.
  field->set_KOI_target(nullptr);
  type_and_end("4", ZQP_MOVEMENT_TAB);
  EXPECT_TRUE(field->get_KOI_is_edited());
}

TEST_F(Field_Fixture, ContinuousTypingSendsEachChangeTheEditPartAccepts) {
  // Under type 4 the action goes out while the edit is still open: "1", then "12". The refused "x"
  // adds no third entry.
  field->set_KOI_text_action_type(4);
  ASSERT_TRUE(field->KOT_begin_editing());
  editor.type_text("1");
  editor.type_text("2");
  part->accepts = 0;
  editor.type_text("x");
  EXPECT_EQ(target->texts, (std::vector<std::string>{"1", "12"}));
  EXPECT_FALSE(field->get_KOI_is_edited());
}

TEST_F(Field_Fixture, DirtyTypeTwoKeepsTheFieldEditedAfterAReturn) {
  field->set_KOI_dirty_type(2);
  // Under dirty type 2 even a value set by the program, not typed, marks the field as edited and
  // calls for emphasis 4 in place of a highlight.
  field->KOI_update_to_double_value(2.5);
  EXPECT_EQ(part->calls, std::vector<std::string>{"emphasis 4"});
  EXPECT_TRUE(field->get_KOI_is_edited());
  EXPECT_EQ(field->KOI_widestring_value()->KOF_utf8_value(), "2.5");
  // In the tests above a Return clears the edited state; here it must survive.
  type_and_end("0", ZQP_MOVEMENT_RETURN);
  EXPECT_TRUE(field->get_KOI_is_edited());
  // Dirty type 0: an update of an edited field highlights and clears it.
  field->set_KOI_dirty_type(0);
  part->calls.clear();
  field->KOI_update_to_integer_value(7);
  EXPECT_EQ(part->calls, std::vector<std::string>{"highlight 1"});
  EXPECT_FALSE(field->get_KOI_is_edited());
}

TEST_F(Field_Fixture, AValidFormatterResultReplacesTheTypedText) {
  ZQ_Ref<KOT_Number_Validator> formatter((new KOT_Number_Validator)->KOF_init_with_value_kind(KOT_NUMBER_KIND_DECIMAL));
  field->KOI_update_to_format_type_font_formatter(0, nullptr, formatter.get());
  EXPECT_EQ(field->get_KOI_keyboard_type(), 2u);  // the formatter's number type
  ASSERT_TRUE(field->KOT_begin_editing());
  EXPECT_EQ(part->calls.front(), "check nil");  // a formatted field starts clean
  editor.type_text("1.50");
  // The validator is run by hand, with the field as its context, and this has to come before
  // editing ends. Once the Return is through, the typed "1.50" reads "1.5".
  formatter->KOT_validate_input_context(field->KOI_widestring_value(), field);
  editor.end_editing(ZQP_MOVEMENT_RETURN);
  EXPECT_EQ(field->KOI_widestring_value()->KOF_utf8_value(), "1.5");
  // An invalid text stays as typed.
  ASSERT_TRUE(field->KOT_begin_editing());
  // This replaces the whole text; typing would have added to the "1.5" left from before.
  editor.replace_text("1.5x");
  formatter->KOT_validate_input_context(field->KOI_widestring_value(), field);
  editor.end_editing(ZQP_MOVEMENT_RETURN);
  EXPECT_EQ(field->KOI_widestring_value()->KOF_utf8_value(), "1.5x");
}

TEST(TextField, FormatTypesSetInputHints) {
  ZQ_Ref<KOI_Text_Field> f(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOI_init_with_frame({{0, 0}, {9, 9}})));
  EXPECT_EQ(f->get_KOI_text_action_type(), 3u);
  // Switched off first, so that the check below proves format type 5 switches it on.
  f->set_KOI_is_bezeled(0);
  f->KOI_update_to_format_type_font_formatter(5, nullptr, nullptr);
  EXPECT_EQ(f->get_KOI_autocomplete_type(), 3u);
  EXPECT_EQ(f->get_KOI_keyboard_type(), 1u);
  EXPECT_TRUE(f->get_KOI_is_bezeled());
  ZQ_Ref<KOT_Number_Validator> formatter((new KOT_Number_Validator)->KOF_init_with_value_kind(1));
  f->KOI_update_to_format_type_font_formatter(0, nullptr, formatter.get());
  EXPECT_EQ(f->get_KOI_formatter(), formatter.get());
  // Off again, this time to show that type 0 leaves it alone.
  f->set_KOI_is_bezeled(0);
  f->KOI_update_to_format_type_font_formatter(0, nullptr, nullptr);  // type 0: only the formatter goes
  EXPECT_EQ(f->get_KOI_formatter(), nullptr);
  EXPECT_FALSE(f->get_KOI_is_bezeled());
  // The 2 came with the formatter and stays after it is gone; the 1 that type 5 had set does not
  // return.
  EXPECT_EQ(f->get_KOI_keyboard_type(), 2u);
}

TEST(TextField, NumbersReadTheLongestLeadingNumber) {
  ZQ_Ref<KOI_Text_Field> f(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOI_init_with_frame({{0, 0}, {9, 9}})));
  struct Reading {
    const char *text;
    int32_t integer;
    double real;
  };
  // The integer reading cuts toward zero, so -3.75 gives -3 and not -4. Text without a leading
  // number, or none at all, reads as 0.
  const Reading readings[] = {{"12abc", 12, 12}, {"abc", 0, 0}, {"", 0, 0}, {"-3.75 kg", -3, -3.75}};
  for (const Reading &r : readings) {
    ZQ_Ref<KOF_Widestring> text(wide(r.text));
    f->KOI_update_to_widestring_value(text.get());
    EXPECT_EQ(f->KOI_integer_value(), r.integer) << r.text;
    EXPECT_EQ(f->KOI_double_value(), r.real) << r.text;
  }
  // Larger than the greatest int32_t, 2147483647, so the value is lost if either direction goes
  // through a signed integer.
  f->KOI_update_to_unsigned_value(4000000000u);
  EXPECT_EQ(f->KOI_unsigned_value(), 4000000000u);
}

TEST(TextField, EnteredTextSendsTheActionOnlyForAnEdit) {
  ZQ_Ref<KOI_Text_Field> f(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOI_init_with_frame({{0, 0}, {9, 9}})));
  ZQ_Ref<ZQT_Field_Target> target(made<ZQT_Field_Target>());
  ZQ_Ref<ZQT_Field_Edit_Part> part(made<ZQT_Field_Edit_Part>());
  ZQ_Ref<ZQT_Field_Adapter> adapter(made<ZQT_Field_Adapter>());
  adapter->part = part.get();
  f->set_KOI_adapter(adapter.get());
  f->set_KOI_target(target.get());
  f->set_KOI_action(ZQ_SEL("ZQT_act:"));
  f->set_KOI_text_action_type(1);
  // The field starts empty, so the first string equals its text and losing focus with it is no
  // edit.
  ZQ_Ref<KOF_Widestring> same(wide("")), typed(wide("ab"));
  f->KOI_update_to_widestring_value_enter_type(same.get(), KOI_ENTER_FOCUS_LOST);
  EXPECT_TRUE(target->texts.empty());
  // The key up puts "ab" in the field without sending. The first loss of focus then sends it, and
  // the second finds no edit left, so three calls give one entry.
  f->KOI_update_to_widestring_value_enter_type(typed.get(), KOI_ENTER_KEY_UP);
  f->KOI_update_to_widestring_value_enter_type(typed.get(), KOI_ENTER_FOCUS_LOST);
  f->KOI_update_to_widestring_value_enter_type(typed.get(), KOI_ENTER_FOCUS_LOST);
  EXPECT_EQ(target->texts, std::vector<std::string>{"ab"});
  // Submission under action type 3 sends whatever happened.
  f->set_KOI_text_action_type(3);
  f->KOI_update_to_widestring_value_enter_type(typed.get(), KOI_ENTER_RETURN);
  EXPECT_EQ(target->texts.size(), 2u);
  f->set_KOI_text_action_type(0);  // submissions ignored
  // Under type 0 the empty string is dropped altogether: no action is sent, and the field keeps
  // "ab".
  f->KOI_update_to_widestring_value_enter_type(same.get(), KOI_ENTER_SUBMIT);
  EXPECT_EQ(target->texts.size(), 2u);
  EXPECT_EQ(f->KOI_widestring_value()->KOF_utf8_value(), "ab");
  f->KOI_empty();
  EXPECT_EQ(f->KOI_widestring_value()->length, 0u);
  EXPECT_FALSE(f->get_KOI_is_edited());
}

TEST(TextField, SecureFieldShowsAndHidesItsText) {
  ZQ_Ref<KOT_Formatted_Secure_Text_Field> f(static_cast<KOT_Formatted_Secure_Text_Field *>(
      (new KOT_Formatted_Secure_Text_Field)->KOI_init_with_frame({{0, 0}, {9, 9}})));
  ZQ_Ref<KOF_Widestring> secret(wide("s3cret"));
  f->KOI_update_to_widestring_value(secret.get());
  EXPECT_TRUE(f->get_KOI_does_obscure_text());
  f->set_KOI_does_obscure_text(2);  // any value but 1 shows the text
  EXPECT_FALSE(f->get_KOI_does_obscure_text());
  f->set_KOI_does_obscure_text(1);
  EXPECT_TRUE(f->get_KOI_does_obscure_text());
  // Hiding affects only how the text is shown; the value still reads back in full.
  EXPECT_EQ(f->KOI_widestring_value()->KOF_utf8_value(), "s3cret");
  ZQ_Ref<KOT_Number_Validator> formatter((new KOT_Number_Validator)->KOF_init_with_value_kind(1));
  ZQ_Ref<KOF_Widestring> number(wide("12abc"));
  f->KOI_update_to_widestring_value(number.get());
  f->set_KOI_formatter(formatter.get());
  EXPECT_EQ(f->KOI_integer_value(), 12);  // read without the formatter
  // The plain secure field hides its text from the start too, with nothing set on it.
  ZQ_Ref<KOI_Secure_Text_Field> facade((new KOI_Secure_Text_Field)->KOF_init());
  EXPECT_TRUE(facade->get_KOI_does_obscure_text());
}

}  // namespace
