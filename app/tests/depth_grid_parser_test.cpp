// The page-view server's grid parsers reach the perspective graphs' point
// map and volume by name: the grid metrics arrive through the sources'
// setters, and the data companions the surface and volume makers bind are
// found by their class names.
#include "depthgraphs/graph/rp_depth_point_map.h"
#include "depthgraphs/graph/rp_depth_volume.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "pageview/charts/dru_key_parsers.h"

#include <gtest/gtest.h>

TEST(DepthGridParsers, GridsReachThePointMapAndVolumeSources) {
  EXPECT_EQ(KOF_class_from_name("RP_Point_Map3D_Data"), RP_Point_Map3D_Data::KOF_class_record());
  EXPECT_EQ(KOF_class_from_name("RP_Volume3D_Data"), RP_Volume3D_Data::KOF_class_record());

  ZQ_Ref<DRU_Grid_Parser> grid(static_cast<DRU_Grid_Parser *>((new DRU_Grid_Parser)->KOF_init()));
  grid->x_length = 3;
  grid->x_minimum = -1;
  grid->x_maximum = 2;
  grid->y_length = 4;
  grid->y_maximum = 5;
  ZQ_Ref<RP_Point_Map3D_Source> map(static_cast<RP_Point_Map3D_Source *>((new RP_Point_Map3D_Source)->KOT_init_with_master(nullptr)));
  ASSERT_TRUE(map);
  grid->DRU_apply_grid_to(map.get());
  EXPECT_EQ(map->x_length, 3u);
  EXPECT_EQ(map->x_minimum, -1);
  EXPECT_EQ(map->x_maximum, 2);
  EXPECT_EQ(map->y_length, 4u);
  EXPECT_EQ(map->y_maximum, 5);

  ZQ_Ref<DRU_Grid3D_Parser> grid3(static_cast<DRU_Grid3D_Parser *>((new DRU_Grid3D_Parser)->KOF_init()));
  grid3->x_length = 2;
  grid3->z_length = 7;
  grid3->z_minimum = 1;
  grid3->z_maximum = 9;
  ZQ_Ref<RP_Volume3D_Source> volume(static_cast<RP_Volume3D_Source *>((new RP_Volume3D_Source)->KOT_init_with_master(nullptr)));
  ASSERT_TRUE(volume);
  grid3->DRU_apply_grid_to(volume.get());
  EXPECT_EQ(volume->x_length, 2u);
  EXPECT_EQ(volume->z_length, 7u);
  EXPECT_EQ(volume->z_minimum, 1);
  EXPECT_EQ(volume->z_maximum, 9);
}
