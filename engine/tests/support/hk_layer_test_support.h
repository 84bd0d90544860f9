// A counted test graphic for the layer and list tests: a box whose source
// part records the frames and transforms it is given, whose draw part
// counts pulls and fills its frame in its own colour, with an edit part,
// and whose master counts how often it is destroyed. Layers are made with
// one page-point subcoordinate so that children bind quietly.
#pragma once

#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_graphic_parts.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstring>

inline int zqt_boxes_destroyed = 0;

class ZQT_Box : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(ZQT_Box)
 public:
  static HK_Class_Information *HK_class_information();

 protected:
  ~ZQT_Box() override { ++zqt_boxes_destroyed; }
};

class ZQT_Box_Source : public HK_Graphic_Source {
  ZQ_DECLARE_CLASS(ZQT_Box_Source)
 public:
  int frames = 0;
  int transforms = 0;
  KOT_Transform last_transform{1, 0, 0, 1, 0, 0};
  void HK_set_frame(KOT_Rectangle frame) override {
    ++frames;
    HK_Graphic_Source::HK_set_frame(frame);
  }
  void KOT_compute_linear_mapping(KOT_Transform t) override {
    ++transforms;
    last_transform = t;
  }
};

class ZQT_Box_Draw : public HK_Graphic_Draw {
  ZQ_DECLARE_CLASS(ZQT_Box_Draw)
 public:
  int pulls = 0;
  int draws = 0;
  float red = 0, green = 0, blue = 0;
  void HK_pull_source_data() override {
    ++pulls;
    HK_update_view_frame();
  }
  void HK_draw_in_context(ZQ_Root *object) override {
    ++draws;
    auto *context = dynamic_cast<HK_Drawing_Context *>(object);
    auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
    if (!context || !m || !m->bounds_part) return;
    const KOT_Rectangle r = m->bounds_part->bounds.frame;
    KOT_Color_Value *color = (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(red, green, blue, 1);
    context->HK_set_fill_color(color);
    color->KOF_release();
    context->HK_begin_path();
    context->HK_move_to(KOG_Float_Point{float(r.minimum.x), float(r.minimum.y)});
    context->HK_line_to(KOG_Float_Point{float(r.maximum.x), float(r.minimum.y)});
    context->HK_line_to(KOG_Float_Point{float(r.maximum.x), float(r.maximum.y)});
    context->HK_line_to(KOG_Float_Point{float(r.minimum.x), float(r.maximum.y)});
    context->HK_close_path();
    context->HK_fill_path();
  }
};

// A new box under `owner` with its reference rectangle and frame set.
// A box with its edit part (made in run mode 1, which is then put back).
inline ZQT_Box *zqt_new_box(KOT_Graphic_Master *owner, KOT_Rectangle r, float red = 0, float green = 0,
                            float blue = 0) {
  const int32_t mode = KOT_run_mode();
  KOT_set_run_mode(1);
  auto *box = static_cast<ZQT_Box *>(ZQT_Box::HK_class_information()->HK_new_graphic_with_parent(owner));
  KOT_set_run_mode(mode);
  box->bounds_part->bounds.reference = r;
  auto *draw = static_cast<ZQT_Box_Draw *>(box->draw_part);
  draw->red = red;
  draw->green = green;
  draw->blue = blue;
  draw->HK_update_view_frame();
  return box;
}

// A mapping ten times finer than the page's view units: data (0, 0) to
// (width, height) onto ten times that in view units, through the page.
inline ZQ_Ref<HK_Coordinate_Mapping> zqt_ten_times_finer_mapping(HK_Page_Point_Mapping *page, double width,
                                                                 double height) {
  ZQ_Ref<HK_Coordinate_Mapping> fine((new HK_Coordinate_Mapping)->KOF_init());
  fine->HK_set_data_rect({{0, 0}, {width, height}});
  fine->HK_set_view_rect({{0, 0}, {10 * width, 10 * height}});
  fine->set_HK_device_mapping(page);
  fine->HK_update_maps();
  fine->set_HK_page_point_mapping(page);
  return fine;
}

// A group: container kind 101, its children in its source part's list.
class ZQT_Group : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(ZQT_Group)
 public:
  static HK_Class_Information *HK_class_information();
  ZQT_Group *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override {
    if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
    container_kind = HK_CONTAINER_GROUP;
    return this;
  }

 protected:
  ~ZQT_Group() override {
    if (HK_Graphic_List *list = HK_graphic_list_of(source_part)) list->HK_release_all_graphics();
  }
};

inline ZQT_Box_Source *zqt_source(KOT_Graphic_Master *g) { return static_cast<ZQT_Box_Source *>(g->source_part); }
inline ZQT_Box_Draw *zqt_draw(KOT_Graphic_Master *g) { return static_cast<ZQT_Box_Draw *>(g->draw_part); }

// The page-point mapping the test layers hand their children.
inline HK_Coordinate_Mapping *zqt_page_mapping() {
  static HK_Coordinate_Mapping *mapping = (new HK_Page_Point_Mapping)->KOF_init();
  return mapping;
}

// A new root layer with one subcoordinate, made in run mode 0 (no edit
// parts) whatever run mode an earlier test of the process left.
inline HK_Layer *zqt_new_layer(KOT_Graphic_Master *owner = nullptr) {
  Quiet_Log quiet;
  KOT_set_run_mode(0);
  auto *layer = static_cast<HK_Layer *>(HK_Layer::HK_class_information()->HK_new_graphic_with_parent(owner));
  // The layer's record keeps the run mode of the first layer the process
  // made: an edit part it brings from an earlier mode is taken off.
  if (KOT_Graphic_Edit *edit = layer->edit_part) {
    layer->set_KOT_edit_part(nullptr);
    if (edit->is_owned) edit->KOF_release();
  }
  if (auto *draw = dynamic_cast<HK_Layer_Draw *>(layer->draw_part))
    if (draw->get_HK_subcoordinates()->length == 0) draw->HK_add_subcoordinate(zqt_page_mapping());
  return layer;
}
