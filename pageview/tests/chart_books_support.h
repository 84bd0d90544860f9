// The chart makers' books written once per test program into a temporary
// configuration folder (below it, its "templates" folder) that the maker
// tests share: they only read the books.
#pragma once

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "pageview/charts/dru_chart_template_books.h"
#include "pageview/core/dru_image_maker.h"

#include <gtest/gtest.h>

#include <string>

// The configuration folder holding the written books; empty when they
// could not be written (the console's lines are added to the failure).
inline std::string dru_test_chart_books_configuration() {
  static ZQ_Temporary_Folder folder("dru_chart_books_shared");
  static const bool written = [] {
    ZQ_Ref<KOF_String> templates(KOF_new_string(folder.path() + "/" + DRU_TEMPLATES_SUBFOLDER));
    ::testing::internal::CaptureStdout();
    const uint8_t made = DRU_write_chart_template_books(templates.get());
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(made) << console;
    return made != 0;
  }();
  return written ? folder.path() : std::string();
}
