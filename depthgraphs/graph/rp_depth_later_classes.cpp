/*
 * Answers the operations declared for the table listings and the public programming classes by
 * sending a need-to-overload report to the shared console. Each method passes its own object and
 * its selector name to later_report, then returns 0 or null where an answer is due. No state is
 * kept and no argument is read, so the calls may come in any order.
 */
#include "depthgraphs/graph/rp_depth_later_classes.h"

#include "foundation/core/kof_console.h"

namespace {

// The selector is plain text, so renaming a method means changing its string too; the compiler
// will not notice a mismatch. A colon stands for an argument, as in "HK_row_value:".
void later_report(const ZQ_Root *object, const char *selector) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(KOF_selector_from_name(selector),
                                                                                object, KOF_note(""));
}

}  // namespace

void RP_Scatter3D_Table_Interface::HK_update_listing() { later_report(this, "HK_update_listing"); }
void RP_Scatter3D_Table_Interface::HK_apply_table_change() { later_report(this, "HK_apply_table_change"); }
void RP_Scatter3D_Table_Interface::HK_reload_from_table() { later_report(this, "HK_reload_from_table"); }
void RP_Scatter3D_Table_Interface::RP_detach_from_table() { later_report(this, "RP_detach_from_table"); }
// The 0 is also the header's answer for a row past the points, so a caller cannot tell the two
// cases apart by value.
double RP_Scatter3D_Table_Interface::HK_row_value(uint32_t) {
  later_report(this, "HK_row_value:");
  return 0;
}
void RP_Scatter3D_Table_Interface::HK_write_info_text(KOF_Widestring *) { later_report(this, "HK_write_info_text:"); }
void RP_Scatter3D_Table_Interface::HK_write_row_text(KOF_Widestring *) { later_report(this, "HK_write_row_text:"); }

// Answers null and not this object, so a caller has to test the returned pointer as after a failed
// init.
RP_Perspective_Scatter_Public_Interface *RP_Perspective_Scatter_Public_Interface::init_HK_with_master(ZQ_Root *) {
  later_report(this, "init_HK_with_master:");
  return nullptr;
}
void RP_Perspective_Scatter_Public_Interface::HK_write_hit_message(KOF_Widestring *) {
  later_report(this, "HK_write_hit_message:");
}

void RP_Surface3D_Table_Interface::HK_update_listing() { later_report(this, "HK_update_listing"); }
void RP_Surface3D_Table_Interface::HK_reload_from_table() { later_report(this, "HK_reload_from_table"); }
void RP_Surface3D_Table_Interface::RP_detach_from_table() { later_report(this, "RP_detach_from_table"); }

RP_Perspective_Surface_Public_Interface *RP_Perspective_Surface_Public_Interface::init_HK_with_master(ZQ_Root *) {
  later_report(this, "init_HK_with_master:");
  return nullptr;
}
void RP_Perspective_Surface_Public_Interface::HK_write_hit_message(KOF_Widestring *) {
  later_report(this, "HK_write_hit_message:");
}

RP_Perspective_Volume_Public_Interface *RP_Perspective_Volume_Public_Interface::init_HK_with_master(ZQ_Root *) {
  later_report(this, "init_HK_with_master:");
  return nullptr;
}

// The superclass named here repeats the C++ base in the header; the two have to change together.
ZQ_DEFINE_CLASS(RP_Scatter3D_Table_Interface, KOT_Arranger, {}, {})
ZQ_DEFINE_CLASS(RP_Surface3D_Table_Interface, KOT_Arranger, {}, {})
ZQ_DEFINE_CLASS(RP_Perspective_Surface_Public_Interface, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(RP_Perspective_Volume_Public_Interface, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(RP_Perspective_Scatter_Public_Interface, ZQ_Root, {}, {})
