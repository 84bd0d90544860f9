#include "pageview/dru_library.h"

#include "pageview/core/dru_maker_attributes.h"

#include "pageview/accounts/dru_execute_image_maker.h"
#include "pageview/accounts/dru_file_image_maker.h"
#include "pageview/accounts/dru_service_image_maker.h"
#include "pageview/admin/dru_admin_image_maker.h"
#include "pageview/books/dru_document_book_maker.h"
#include "pageview/charts/dru_sun_times.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_maker_attributes.h"
#include "pageview/server/dru_page_view_server.h"
#include "pageview/web/dru_web_image_maker.h"
#include "pageview/web/dru_web_user_facility.h"

#include <mutex>

static void dru_run_library_start(int32_t mode);

extern "C" void DRU_set_up_library(int32_t mode) {
  if (mode != 1) return;
  DRU_set_up_attributes_records(mode);
  DRU_set_up_sun_times(mode);
  DRU_Admin_Image_Maker::DRU_set_up_class();
  DRU_init_service_image_maker(mode);
  DRU_init_execute_image_maker(mode);
  DRU_init_file_image_maker(mode);
  DRU_init_web_image_maker(mode);
}

namespace {
std::once_flag dru_library_started;
}  // namespace

extern "C" void DRU_start_library(int32_t mode) {
  if (mode != 1) return;
  // The library's initialisers run once; later calls set nothing up again.
  std::call_once(dru_library_started, [mode] { dru_run_library_start(mode); });
}

static void dru_run_library_start(int32_t mode) {
  DRU_set_up_library(mode);
  // The classes a request or a preference names come up before they are needed.
  DRU_Page_View_Server::KOF_class_record();
  DRU_Page_View_Delegate::KOF_class_record();
  DRU_Error_Image_Maker::KOF_class_record();
  DRU_Document_Image_Maker::KOF_class_record();
  DRU_Reference_Image_Maker::KOF_class_record();
  DRU_File_Image_Maker::KOF_class_record();
  DRU_Execute_Image_Maker::KOF_class_record();
  DRU_Web_Image_Maker::KOF_class_record();
  DRU_Web_User_Facility::KOF_class_record();
}
