// Built against the toolkit library only (no value-array headers, no
// value-array library on the link line).
#include "foundation/collections/kof_collection.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

TEST(ToolkitAlone, ArchivedValueArraysResolveByName) {
  for (const char *name : {"KOG_Point_Array", "KOG_Rect_Array", "KOG_Float_Point_Pair_Array",
                           "KOG_Byte_Quad_Array"})
    EXPECT_NE(KOF_class_from_name(name), nullptr) << name;

  Quiet_Class_Log quiet;
  KOT_Encoding_Options_Record options{};
  options.security_type = 2;
  KOT_Dictionary_Coder *coder = new_root_coder<KOT_Text_Dictionary_Coder>(options);
  KOF_String *text = owned("{archive_class = KOG_Point_Array; archive_contents = {1 2, 3 4};}");
  ZQ_Root *object = coder->KOT_decode_root_object_from_string(nullptr, text);
  ASSERT_NE(object, nullptr);
  EXPECT_STREQ(object->get_KOF_class()->name, "KOG_Point_Array");
  EXPECT_EQ(static_cast<KOF_Collection *>(object)->get_KOF_length(), 2u);
  object->KOF_release();
  text->KOF_release();
  coder->KOF_release();
}
