// Captures the packet layer's report lines for one test.
#pragma once

#include "net/client/qc_connection.h"

#include <cstdio>
#include <string>

class Report_Capture {
 public:
  explicit Report_Capture(int32_t level) : saved_level_(QC_report_level) {
    file_ = std::tmpfile();
    QC_report_stream = file_;
    QC_report_level = level;
  }
  // The stream pointer is cleared before the file closes, so that no later report line is written
  // to a closed FILE.
  ~Report_Capture() {
    QC_report_stream = nullptr;
    QC_report_level = saved_level_;
    if (file_) std::fclose(file_);
  }
  std::string text() const {
    std::string out;
    // C requires a flush or reposition between writing and reading a stream; the rewind also makes
    // each call start at the first line.
    std::fflush(file_);
    std::rewind(file_);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) out.append(buffer, n);
    return out;
  }

 private:
  FILE *file_;
  int32_t saved_level_;
};
