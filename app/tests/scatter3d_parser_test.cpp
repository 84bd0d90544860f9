// The page-view server's 3-D scatter data parser reaches the perspective
// graphs' data coder by name: in the program both are present, so the
// parser fills the 3-D points and reports nothing.
#include "arrays/families/kog_point3d_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "pageview/charts/dru_key_parsers.h"

#include <gtest/gtest.h>

#include <string>

TEST(Scatter3DParser, ReadsThePointsThroughTheDepthGraphsCoder) {
  ZQ_Ref<DRU_Scatter3D_Data_Parser> parser(static_cast<DRU_Scatter3D_Data_Parser *>((new DRU_Scatter3D_Data_Parser)->KOF_init()));
  ZQ_Ref<KOG_Point3D_Array> points((new KOG_Point3D_Array)->KOF_init());
  points->KOG_append_point3d({9, 9, 9});
  const std::string text = "1 2 3\n4 5 6\n7 8";
  ZQ_Ref<KOF_String> s((new KOF_String)->KOF_init());
  s->KOF_append_characters_length(text.data(), static_cast<uint32_t>(text.size()));
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  parser->DRU_parse_scatter3d_text_into(s.get(), points.get());
  const std::string reports = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(reports.find("RP_Scatter3D_Data"), std::string::npos) << reports;
  ASSERT_EQ(points->count, 2u);
  EXPECT_EQ(points->elements[0].x, 1);
  EXPECT_EQ(points->elements[1].z, 6);
  EXPECT_EQ(parser->coder_reported, 0);
}
