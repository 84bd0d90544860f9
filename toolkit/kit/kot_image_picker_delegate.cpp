/*
 * Each end of a picking session stores result code 0 and sends the completion action to the target
 * with the delegate as its argument, so the receiver can read the chosen paths from it. The path
 * list made in KOF_init is kept until the destructor.
 */
#include "toolkit/kit/kot_image_picker_delegate.h"

#include "foundation/collections/kof_string_list.h"
#include "foundation/files/kof_file.h"

ZQ_DEFINE_CLASS(KOT_Image_Picker_Delegate, ZQ_Root, {}, {})

KOT_Image_Picker_Delegate *KOT_Image_Picker_Delegate::KOF_init() {
  ZQ_Root::KOF_init();
  chosen_paths = (new KOF_String_List)->KOF_init_with_capacity(8);
  file = (new KOF_File)->KOF_init();
  return this;
}

KOT_Image_Picker_Delegate::~KOT_Image_Picker_Delegate() {
  ZQ_RELEASE(chosen_paths);
  ZQ_RELEASE(file);
  ZQ_RELEASE(extra);
}

uint8_t KOT_Image_Picker_Delegate::KOT_show_relative_to(ZQ_Root *) { return 0; }

uint8_t KOT_Image_Picker_Delegate::KOT_present_at_in_view_mode(ZQ_Root *graphic, ZQ_Root *, uint32_t) {
  // Asked for its bounds part as the picker would be placed by it; nothing
  // is shown.
  if (graphic && graphic->KOF_responds_to_selector(ZQ_SEL("get_HK_bounds_part")))
    graphic->KOF_perform_selector(ZQ_SEL("get_HK_bounds_part"));
  return 0;
}

void KOT_Image_Picker_Delegate::set_KOT_chosen_paths(KOF_String_List *paths) {
  // Null leaves the paths unchanged. Otherwise the strings go into the existing list, so a pointer
  // taken earlier from the getter stays valid.
  if (!paths || paths == chosen_paths) return;
  chosen_paths->KOF_string_list_copy_from(paths);
}

void KOT_Image_Picker_Delegate::notify() {
  // Unless both are set, the session ends without a message.
  if (completion_target && completion_action)
    completion_target->KOF_perform_selector_with_object(completion_action, this);
}

void KOT_Image_Picker_Delegate::KOT_picker_did_finish_picking(ZQ_Root *) {
  result_code = 0;
  notify();
}

void KOT_Image_Picker_Delegate::KOT_picker_did_cancel(ZQ_Root *) {
  chosen_paths->KOF_remove_all_elements();
  result_code = 0;
  notify();
}
