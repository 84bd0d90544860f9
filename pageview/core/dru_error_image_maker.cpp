#include "pageview/core/dru_error_image_maker.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_user_defaults.h"

ZQ_DEFINE_CLASS(DRU_Error_Report_Page, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(DRU_Error_Image_Maker, DRU_Image_Maker, {}, {})

DRU_Error_Report_Page *DRU_Error_Report_Page::init_DRU_with_image_maker(DRU_Image_Maker *owner) {
  ZQ_Root::KOF_init();
  maker = owner;
  return this;
}

DRU_Error_Report_Page::~DRU_Error_Report_Page() {
  if (note) note->KOF_release();
  if (errors) errors->KOF_release();
}

void DRU_Error_Report_Page::DRU_report_error_length_level(const uint32_t *characters, uint32_t length,
                                                          uint32_t level) {
  status = level;
  switch (level) {
    case DRU_REPORT_NOTHING:
      if (errors) errors->KOF_release();
      errors = nullptr;
      break;
    case DRU_REPORT_NOTE:
      if (!note) note = (new KOF_Widestring)->KOF_init_with_capacity(length + 1);
      note->KOF_widestring_copy_elements_count(characters, characters ? length : 0);
      break;
    case DRU_REPORT_ERROR:
    case DRU_REPORT_SEVERE_ERROR:
      if (!errors) errors = (new KOF_Widestring)->KOF_init_with_capacity(length + 1);
      if (characters) errors->KOF_widestring_append_elements_count(characters, length);
      break;
    default:
      break;
  }
}

void DRU_Error_Report_Page::DRU_clear_errors() {
  if (errors) errors->KOF_release();
  errors = nullptr;
  status = note ? DRU_REPORT_NOTE : DRU_REPORT_NOTHING;
}

KOF_Widestring *DRU_Error_Report_Page::DRU_shown_text() const {
  if (status == DRU_REPORT_NOTE) return note;
  if (status == DRU_REPORT_ERROR || status == DRU_REPORT_SEVERE_ERROR) return errors;
  return nullptr;
}

KOF_String *DRU_Error_Report_Page::DRU_new_request_line() {
  ZQ_Ref<KOF_String> key(KOF_new_string(DRU_CONTACT_ADDRESS_KEY));
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  KOF_String *value = defaults ? defaults->KOF_string_for_key(key.get()) : nullptr;
  const std::string address = value && value->length ? KOF_text(value) : std::string(DRU_DEFAULT_CONTACT_ADDRESS);
  return KOF_new_string(("Please email " + address + " with the following:").c_str());
}

void DRU_Error_Image_Maker::set_DRU_image_expiration(uint32_t) { reply_expiration = 0; }
