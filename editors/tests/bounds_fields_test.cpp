// The bounds fields' labels, tile texts, validation message and aspect
// modes.
#include "editors/framework/hke_bounds_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

TEST(BoundsFields, TileTextForms) {
  struct Case {
    int32_t first;
    int32_t second;
    uint32_t mode;
    const char *text;
  };
  // Tile numbers count from 0 in the call and from 1 in the text, and -1 stands for off the tiles.
  // A span is put in rising order, so 3 and 0 read the same as 0 and 3. With one end off, the
  // order of the ends is kept: 4 and -1 give "5,Off".
  const Case cases[] = {
      {2, 2, 0, "; Tile #3"},       {0, 3, 0, "; Tiles #1-4"}, {3, 0, 0, "; Tiles #1-4"},
      {-1, -1, 0, "; Off Tile"},    {-1, 1, 0, "; Off,2"},     {4, -1, 0, "; 5,Off"},
      {3, 3, 2, "; \u25A1Tile #4"},
  };
  for (const Case &c : cases) {
    // The function appends to what is there, which is why its text starts with a semicolon: it can
    // follow a label directly.
    std::string text;
    HKE_append_tile_text(text, c.first, c.second, c.mode);
    EXPECT_EQ(text, c.text) << c.first << "," << c.second << " mode " << c.mode;
  }
}

TEST(BoundsFields, LabelsShowTheEdgeUnitTileAndWarning) {
  // A rectangle in the fourth tile of a 2 x 2 tiling, in tile-local mode.
  EXPECT_EQ(HKE_bounds_label_text(HKE_BOUNDS_MIN_X, 3, 3, true, 2, ""), "Left; \u25A1Tile #4");
  // With the tile part switched on, the word "Edge" is left out; with it off, the word returns,
  // and tiles of -1 then put a warning sign in front.
  EXPECT_EQ(HKE_bounds_label_text(HKE_BOUNDS_MIN_X, 3, 3, true, 0, ""), "Left; Tile #4");
  EXPECT_EQ(HKE_bounds_label_text(HKE_BOUNDS_MAX_Y, 0, 0, false, 0, "cm"), "Top Edge (cm)");
  EXPECT_EQ(HKE_bounds_label_text(HKE_BOUNDS_MIN_X, -1, -1, false, 0, ""), "\u26A0\uFE0F Left Edge");
  EXPECT_EQ(HKE_bounds_label_text(HKE_BOUNDS_HEIGHT, 0, 0, false, 0, ""), "Height");
  // A number that names no field gives an empty label.
  EXPECT_EQ(HKE_bounds_label_text(7, 0, 0, false, 0, ""), "");
}

TEST(BoundsFields, ValidationCollectsEveryProblem) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double values[6];
    const char *message;
    uint32_t failing;
  };
  // Each value has its own bit in failing, 1 shifted by its index: width is 16, height 32, and
  // both 48. Two zero sizes share one message, while two negative sizes get one each. An infinite
  // value counts as no valid number, like nan.
  const Case cases[] = {
      {{0, 0, 10, 10, 10, 10}, "", 0},
      {{0, 0, 10, 10, 0, 0}, "Size must not be zero.\n", 48},
      {{0, 0, 10, 10, -5, 10}, "Width must be positive.\n", 16},
      {{nan, 0, 10, nan, -1, -1},
       "X minimum must be a valid decimal number.\nY maximum must be a valid decimal number.\n"
       "Width must be positive.\nHeight must be positive.\n",
       1 | 8 | 16 | 32},
      {{0, 0, 10, 10, HUGE_VAL, 3}, "Width must be a valid decimal number.\n", 16},
  };
  for (const Case &c : cases) {
    HKE_Bounds_Entry entry;
    for (int i = 0; i < 6; ++i) entry.value[i] = c.values[i];
    // Starts at a value no case expects, so a mask of 0 must really be written.
    uint32_t failing = 99;
    EXPECT_EQ(HKE_bounds_problems(entry, &failing), c.message);
    EXPECT_EQ(failing, c.failing);
  }
  // A missing field is not checked.
  HKE_Bounds_Entry entry;
  entry.value[HKE_BOUNDS_MIN_X] = nan;
  entry.present[HKE_BOUNDS_MIN_X] = false;
  // Left unset, the other values are zero and still checked, hence the size message. A null mask
  // pointer is allowed.
  EXPECT_EQ(HKE_bounds_problems(entry, nullptr), "Size must not be zero.\n");
  EXPECT_EQ(std::string("X minimum must be a valid decimal number.\n").size(), 42u);
}

TEST(BoundsFields, AspectModes) {
  struct Case {
    uint32_t mode;
    bool width_sender;
    double width;
    double height;
    bool accepted;
    double out_width;
    double out_height;
  };
  // The graphic is 100 x 50.
  const Case cases[] = {
      {3, true, 200, 50, true, 200, 100},   {3, false, 200, 30, true, 200, 100},
      {4, false, 100, 80, true, 160, 80},   {1, true, 40, 50, true, 40, 40},
      {2, false, 40, 70, true, 70, 70},     {2, true, 0, 50, false, 0, 50},
      {0, true, 7, 9, true, 7, 9},
  };
  for (const Case &c : cases) {
    double w = c.width, h = c.height;
    EXPECT_EQ(HKE_apply_aspect_mode(c.mode, c.width_sender, 100, 50, &w, &h), c.accepted) << c.mode;
    // The results are compared only when accepted, so the test says nothing of the values after a
    // refusal.
    if (c.accepted) {
      EXPECT_DOUBLE_EQ(w, c.out_width) << c.mode;
      EXPECT_DOUBLE_EQ(h, c.out_height) << c.mode;
    }
  }
}
