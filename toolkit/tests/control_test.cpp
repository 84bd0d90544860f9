// Controls, cells, buttons, matrices and boxes in both forms: the facade
// objects store what they are given; the native forms keep the window
// system's codes, which checks the code tables.
#include <gtest/gtest.h>

#include <string>

#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/core/zq_method.h"
#include "toolkit/kit/kot_control_codes.h"
#include "toolkit/kit/kot_native_controls.h"
#include "toolkit/tests/support/kot_test_support.h"

namespace {

KOF_Widestring *wide(const std::string &utf8) { return (new KOF_Widestring)->KOF_init_from_utf8(utf8); }

// A target that counts the actions it receives and keeps their sender.
class ZQT_Action_Target : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Action_Target)
 public:
  int count = 0;
  ZQ_Root *sender = nullptr;
  void ZQT_act(ZQ_Root *from) {
    ++count;
    sender = from;
  }
};

}  // namespace

namespace {
const ZQ_Method_Entry k_target_methods[] = {ZQ_METHOD("ZQT_act:", &ZQT_Action_Target::ZQT_act)};
}  // namespace
ZQ_DEFINE_CLASS(ZQT_Action_Target, ZQ_Root, k_target_methods, {})

namespace {

TEST(ControlCodes, ButtonTablesReachTheWindowSystemAndBack) {
  ZQ_Ref<KOT_Native_Button> button((new KOT_Native_Button)->KOF_init());
  const struct {
    uint32_t code;
    int32_t native;
    uint32_t back;
  } bezels[] = {{0, 1, 1}, {16, 1, 1}, {1, 1, 1}, {2, 2, 2}, {15, 15, 15}};
  for (const auto &c : bezels) {
    button->set_KOI_bezel_style_type(c.code);
    EXPECT_EQ(button->native.bezel_style, c.native) << c.code;
    EXPECT_EQ(button->get_KOI_bezel_style_type(), c.back) << c.code;
  }
  button->native.bezel_style = 0;
  EXPECT_EQ(button->get_KOI_bezel_style_type(), 1u);

  const struct {
    uint32_t code;
    int32_t native;
    uint32_t back;
  } scalings[] = {{0, 2, 0}, {1, 1, 1}, {2, 3, 2}, {3, 0, 3}, {4, 2, 0}};
  for (const auto &c : scalings) {
    button->set_KOI_image_scaling_type(c.code);
    EXPECT_EQ(button->native.image_scaling, c.native) << c.code;
    EXPECT_EQ(button->get_KOI_image_scaling_type(), c.back) << c.code;
  }
  button->native.image_scaling = 7;
  EXPECT_EQ(button->get_KOI_image_scaling_type(), 0u);

  for (uint32_t code : {0u, 1u, 9u}) {
    button->KOI_update_to_button_type(code);
    EXPECT_EQ(button->native.button_type, 0) << code;
  }
  for (uint32_t code = 2; code <= 8; ++code) {
    button->KOI_update_to_button_type(code);
    EXPECT_EQ(button->native.button_type, int32_t(code) - 1);
  }
}

TEST(ControlCodes, AlignmentAndLineBreaks) {
  ZQ_Ref<KOT_Native_Control> native((new KOT_Native_Control)->KOF_init());
  ZQ_Ref<KOI_Control> facade((new KOI_Control)->KOF_init());
  for (uint32_t code : {0u, 6u}) {
    native->set_KOI_text_alignment_type(code);
    EXPECT_EQ(native->native.alignment, ZQP_ALIGN_LEFT);
    EXPECT_EQ(native->get_KOI_text_alignment_type(), 1u);
    facade->set_KOI_text_alignment_type(code);
    EXPECT_EQ(facade->get_KOI_text_alignment_type(), code);  // stored unchanged
  }
  for (uint32_t code = 1; code <= 5; ++code) {
    native->set_KOI_text_alignment_type(code);
    EXPECT_EQ(native->native.alignment, int32_t(code) - 1);
    EXPECT_EQ(native->get_KOI_text_alignment_type(), code);
  }
  native->set_KOI_line_break_type(5);
  EXPECT_EQ(native->native.line_break_mode, ZQP_BREAK_TRUNCATE_TAIL);
  EXPECT_EQ(native->get_KOI_line_break_type(), 5u);
  native->set_KOI_line_break_type(7);
  EXPECT_EQ(native->native.line_break_mode, ZQP_BREAK_WORD_WRAP);
  native->native.line_break_mode = 6;
  EXPECT_EQ(native->get_KOI_line_break_type(), 0u);

  ZQ_Ref<KOT_Plain_Formatted_Text_Field> label((new KOT_Plain_Formatted_Text_Field)->KOF_init());
  EXPECT_EQ(label->get_KOI_does_draw_background(), 0);
  label->set_KOI_line_break_type(0);
  EXPECT_EQ(label->native.line_break_mode, ZQP_BREAK_WORD_WRAP);
  label->set_KOI_line_break_type(6);
  EXPECT_EQ(label->native.line_break_mode, ZQP_BREAK_TRUNCATE_MIDDLE);
  label->set_KOI_number_of_lines(3);
  EXPECT_EQ(label->get_KOI_number_of_lines(), 0u);
  label->set_KOI_text_alignment_type(0);
  EXPECT_EQ(label->get_KOI_text_alignment_type(), 1u);
}

TEST(Controls, NativeValuesGoThroughTheText) {
  ZQ_Autorelease_Scope scope;
  ZQ_Ref<KOT_Native_Control> control((new KOT_Native_Control)->KOF_init());
  ZQ_Ref<KOF_String> minus_three(owned("-3"));
  control->KOI_update_to_string_value(minus_three.get());
  EXPECT_EQ(control->KOI_unsigned_value(), 4294967293u);
  EXPECT_EQ(control->KOI_integer_value(), -3);
  control->KOI_update_to_double_value(0.5);
  EXPECT_EQ(KOF_text(control->KOI_string_value()), "0.5");
  EXPECT_DOUBLE_EQ(control->KOI_double_value(), 0.5);
  control->KOI_update_to_unsigned_value(4000000000u);
  EXPECT_EQ(KOF_text(control->KOI_string_value()), "4000000000");
  ZQ_Ref<KOF_Widestring> accented(wide("\xC3\xA9t\xC3\xA9"));
  control->KOI_update_to_widestring_value(accented.get());
  EXPECT_EQ(KOF_text(control->KOI_utf8_string_value()), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(KOF_text(control->KOI_string_value()), "?t?");  // ASCII with lossy conversion
  EXPECT_EQ(control->KOI_widestring_value()->length, 3u);
  ZQ_Ref<KOF_String> words(owned("abc"));
  control->KOI_update_to_string_value(words.get());
  EXPECT_EQ(control->KOI_integer_value(), 0);
  EXPECT_EQ(control->KOI_unsigned_value(), 0u);
}

TEST(Controls, TheFacadeValueVocabularyNeedsOverloading) {
  ZQ_Ref<KOI_Control> control((new KOI_Control)->KOF_init());
  std::string report = stderr_of([&] { EXPECT_EQ(control->KOI_integer_value(), 0); });
  EXPECT_NE(report.find("Need to overload selector: "), std::string::npos);
  EXPECT_NE(report.find("KOI_integer_value"), std::string::npos);
  EXPECT_DOUBLE_EQ(KOI_Control::KOI_maximum_control_value(), 1.7976931348623157e308);
}

TEST(Controls, DefaultActionsNeedTargetAndAction) {
  ZQ_Autorelease_Scope scope;
  ZQ_Ref<ZQT_Action_Target> target(new ZQT_Action_Target);
  ZQ_Ref<KOT_Native_Control> control((new KOT_Native_Control)->KOF_init());
  control->KOI_perform_default_action();  // neither set: nothing
  control->KOI_append_target_action_type(target.get(), ZQ_SEL("ZQT_act:"), 9);
  ZQ_Ref<KOF_String> before(owned("before"));
  control->KOI_update_to_string_value(before.get());
  control->KOI_perform_default_action_with_widestring(nullptr);
  EXPECT_EQ(target->count, 0);
  EXPECT_EQ(KOF_text(control->KOI_string_value()), "before");
  ZQ_Ref<KOF_Widestring> after(wide("after"));
  control->KOI_perform_default_action_with_widestring(after.get());
  EXPECT_EQ(target->count, 1);
  EXPECT_EQ(target->sender, control.get());
  EXPECT_EQ(KOF_text(control->KOI_string_value()), "after");
  control->KOI_remove_target_action_type(nullptr, nullptr, 0);
  EXPECT_EQ(control->get_KOI_target(), nullptr);
  EXPECT_EQ(control->get_KOI_action(), nullptr);
  control->KOI_perform_default_action();
  EXPECT_EQ(target->count, 1);
}

TEST(Cells, StatesAndValues) {
  ZQ_Autorelease_Scope scope;
  ZQ_Ref<KOT_Native_Button_Cell> cell((new KOT_Native_Button_Cell)->KOF_init());
  cell->native.state = ZQP_STATE_MIXED;
  EXPECT_EQ(cell->get_KOI_state(), 1);
  cell->set_KOI_state(2);
  EXPECT_EQ(cell->native.state, ZQP_STATE_OFF);
  cell->set_KOI_state(1);
  EXPECT_EQ(cell->native.state, ZQP_STATE_ON);
  cell->KOI_update_to_integer_value(42);
  EXPECT_EQ(cell->KOI_integer_value(), 42);
  cell->KOI_empty();
  EXPECT_EQ(KOF_text(cell->KOI_string_value()), "");
  ZQ_Ref<KOI_Cell> facade((new KOI_Cell)->KOF_init());
  facade->KOI_update_to_integer_value(42);
  EXPECT_EQ(facade->KOI_integer_value(), 0);
  EXPECT_EQ(facade->KOI_string_value(), nullptr);
  facade->set_KOI_state(2);
  EXPECT_EQ(facade->get_KOI_state(), 2);  // the facade stores what it is given
}

TEST(Matrices, NoneIndicesAnswerNil) {
  ZQ_Ref<KOT_Native_Matrix> matrix((new KOT_Native_Matrix)->KOF_init());
  matrix->KOT_make_cells_rows_columns(4, 2);
  EXPECT_EQ(matrix->KOI_entry_at_2D_index({3, KOI_NO_INDEX}), nullptr);
  EXPECT_NE(matrix->KOI_entry_at_2D_index({3, 1}), nullptr);
  EXPECT_EQ(matrix->KOI_entry_at_2D_index({4, 0}), nullptr);
  KOI_2D_Index none = matrix->get_KOI_selected_2D_index();
  EXPECT_EQ(none.index_1, KOI_NO_INDEX);
  matrix->KOI_select_entry_at_2D_index({2, 1});
  EXPECT_EQ(matrix->KOI_selected_entry(), matrix->KOI_entry_at_2D_index({2, 1}));
  matrix->set_KOI_selected_2D_index({KOI_NO_INDEX, 1});
  EXPECT_EQ(matrix->get_KOI_selected_2D_index().index_2, KOI_NO_INDEX);
  EXPECT_EQ(matrix->get_KOI_2D_length().index_1, 4u);
  matrix->native.rows = -1;
  EXPECT_EQ(matrix->get_KOI_2D_length().index_1, KOI_NO_INDEX);

  ZQ_Ref<KOI_Matrix> facade((new KOI_Matrix)->KOF_init());
  facade->set_KOI_2D_length({3, 3});
  facade->KOI_select_entry_at_2D_index({1, 1});  // does nothing on the facade
  EXPECT_EQ(facade->get_KOI_selected_2D_index().index_1, KOI_NO_INDEX);
  EXPECT_EQ(facade->KOI_entry_at_2D_index({1, 1}), nullptr);
}

TEST(Boxes, TheContentViewIsTheFirstSubview) {
  ZQ_Ref<KOI_Box> box((new KOI_Box)->KOF_init());
  EXPECT_EQ(box->KOI_content_view(), nullptr);
  ZQ_Ref<KOI_View> content((new KOI_View)->KOF_init());
  ZQ_Ref<KOI_View> second((new KOI_View)->KOF_init());
  box->KOI_add_subview(content.get());
  box->KOI_add_subview(second.get());
  EXPECT_EQ(box->KOI_content_view(), content.get());
}

TEST(Buttons, TitlesAndStatesInBothForms) {
  ZQ_Autorelease_Scope scope;
  ZQ_Ref<KOF_Widestring> title(wide("OK"));
  ZQ_Ref<KOI_Button> facade((new KOI_Button)->KOF_init());
  facade->set_KOI_title(title.get());
  EXPECT_EQ(facade->get_KOI_title(), title.get());
  facade->KOI_update_to_state(1);
  EXPECT_EQ(facade->get_KOI_state(), 0);
  ZQ_Ref<KOT_Native_Button> native((new KOT_Native_Button)->KOF_init());
  native->set_KOI_title(title.get());
  EXPECT_EQ(native->native.title, u"OK");
  EXPECT_EQ(native->get_KOI_title()->KOF_utf8_value(), "OK");
  native->native.state = ZQP_STATE_MIXED;
  EXPECT_EQ(native->get_KOI_state(), 0xFF);  // the state cut to a byte
}

}  // namespace
