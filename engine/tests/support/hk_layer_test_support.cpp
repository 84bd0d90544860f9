/*
 * Builds the class information of the two test graphics and defines the classes that it refers to
 * by name. Each builder runs on the first call and keeps its result in a static, so later calls
 * get the same pointer whatever the run mode is by then.
 */
#include "engine/tests/support/hk_layer_test_support.h"

HK_Class_Information *ZQT_Box::HK_class_information() {
  static HK_Class_Information *information = [] {
    Quiet_Log quiet;
    // Each number is the length of the name beside it, as 7 for "ZQT_Box", and must change with
    // it. A slot's position carries its meaning, so unused ones stay as null entries.
    static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
        {"ZQT_Box", 7},        {"ZQT_Box_Source", 14}, {"ZQT_Box_Draw", 12}, {nullptr, 0},
        {nullptr, 0},          {nullptr, 0},           {nullptr, 0},         {"HK_Graphic_Edit", 15},
        {nullptr, 0},          {nullptr, 0},           {nullptr, 0}};
    const int32_t mode = KOT_run_mode();
    KOT_set_run_mode(1);
    HK_Class_Information *r = HK_new_engine_class_information(table);
    KOT_set_run_mode(mode);
    return r;
  }();
  return information;
}

HK_Class_Information *ZQT_Group::HK_class_information() {
  static HK_Class_Information *information = [] {
    Quiet_Log quiet;
    // The group borrows the box's draw class, but takes the layer's source class to have a list
    // for its children.
    static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
        {"ZQT_Group", 9}, {"HK_Layer_Source", 15}, {"ZQT_Box_Draw", 12}, {nullptr, 0},
        {nullptr, 0},     {nullptr, 0},            {nullptr, 0},         {"HK_Graphic_Edit", 15},
        {nullptr, 0},     {nullptr, 0},            {nullptr, 0}};
    const int32_t mode = KOT_run_mode();
    KOT_set_run_mode(1);
    HK_Class_Information *r = HK_new_engine_class_information(table);
    KOT_set_run_mode(mode);
    return r;
  }();
  return information;
}

namespace {
const ZQ_Method_Entry k_group_class_methods[] = {
    ZQ_METHOD("HK_class_information", &ZQT_Group::HK_class_information),
};
const ZQ_Method_Entry k_box_class_methods[] = {
    ZQ_METHOD("HK_class_information", &ZQT_Box::HK_class_information),
};
}  // namespace

ZQ_DEFINE_CLASS(ZQT_Box, HK_Graphic_Master, {}, k_box_class_methods)
ZQ_DEFINE_CLASS(ZQT_Box_Source, HK_Graphic_Source, {}, {})
ZQ_DEFINE_CLASS(ZQT_Box_Draw, HK_Graphic_Draw, {}, {})
ZQ_DEFINE_CLASS(ZQT_Group, HK_Graphic_Master, {}, k_group_class_methods)
