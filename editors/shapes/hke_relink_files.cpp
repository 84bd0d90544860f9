/*
 * Does the file work of relinking an image and checks typed opacities and adapter class names. A
 * relink step chooses between move and copy, and both end in one write routine that renames a
 * finished temporary file over the target. File system failures are taken as error codes and
 * answered as false.
 */
#include "editors/shapes/hke_relink_files.h"

#include "engine/kinds/hk_adapter.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_path_confinement.h"
#include "toolkit/kit/koi_object.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <filesystem>

namespace {

namespace hke_relink_fs = std::filesystem;

bool hke_relink_read_file(const std::string &path, std::string *bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

uint32_t HKE_image_data_type_of_path(std::string_view path) {
  const size_t dot = path.rfind('.');
  // Only the last dot counts and case matters: "a.b.png" gives 3, "a.PNG" gives 0.
  if (dot == std::string_view::npos) return 0;
  const std::string_view ext = path.substr(dot + 1);
  struct Row {
    const char *ext;
    uint32_t type;
  };
  static const Row rows[] = {{"gif", 4}, {"jpeg", 2}, {"jpg", 2}, {"pdf", 5}, {"png", 3}, {"svg", 6}, {"tiff", 1}};
  for (const Row &r : rows)
    if (ext == r.ext) return r.type;
  return 0;
}

std::string HKE_internal_link_path(std::string_view folder, std::string_view target) {
  if (folder.empty() || target.empty()) return {};
  return KOF_confined_path(folder, target);
}

bool HKE_write_file_into_place(const std::string &to, std::string_view bytes) {
  if (to.empty()) return false;
  const std::string temporary = to + ".relink-partial";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Flushing before the test brings out write errors still held in the buffer, so a short file
    // is never renamed into place.
    out.flush();
    if (!out) {
      out.close();
      std::remove(temporary.c_str());
      return false;
    }
  }
  std::error_code ec;
  hke_relink_fs::rename(temporary, to, ec);
  if (ec) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool HKE_copy_file_into_place(const std::string &from, const std::string &to) {
  std::string bytes;
  // Identical paths are refused, so a move onto itself stops before its removal step.
  if (from.empty() || from == to || !hke_relink_read_file(from, &bytes)) return false;
  return HKE_write_file_into_place(to, bytes);
}

bool HKE_move_file_into_place(const std::string &from, const std::string &to) {
  if (!HKE_copy_file_into_place(from, to)) return false;
  std::error_code ec;
  // The answer stays true if this removal fails, since the target is already in place.
  hke_relink_fs::remove(from, ec);
  return true;
}

bool HKE_relink_file_step(const std::string &old_path, uint32_t old_kind, const std::string &new_path) {
  if (new_path.empty()) return false;
  std::error_code ec;
  const bool exists = hke_relink_fs::exists(new_path, ec);
  // With no old file, or an unchanged path, nothing is touched and only the target's existence is
  // answered.
  if (old_path.empty() || old_path == new_path) return exists;
  if (!exists) {
    if (old_kind == 1) return HKE_move_file_into_place(old_path, new_path);
    if (old_kind == 2) return HKE_copy_file_into_place(old_path, new_path);
    return false;
  }
  if (old_kind == 1) hke_relink_fs::remove(old_path, ec);
  return true;
}

const char *HKE_opacity_input_message(std::string_view text) {
  const std::string copy(text);
  char *end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // An end equal to the start means no number was read; isfinite turns away "nan" and "inf", which
  // strtod accepts.
  const bool read = end && end != copy.c_str() && std::isfinite(value);
  if (!read) return "The image opacity (alpha) must be a valid positive number between 0 and 1.";
  if (value < 0) return "The image opacity (alpha) must be positive.";
  if (value > 1) return "The image opacity (alpha) must be less than or equal to 1.";
  return nullptr;
}

uint32_t HKE_adapter_kind_for_name(std::string_view name) {
  // A NUL inside the name would cut it short at c_str() and look up a different class.
  if (name.empty() || name.find('\0') != std::string_view::npos) return HK_ADAPTER_NO_VIEW;
  const std::string text(name);
  ZQ_Class *cls = KOF_class_from_name(text.c_str());
  // This test also has to turn down the null class of an unknown name, because cls is used right
  // after it.
  if (!HK_adapter_may_make_class(cls)) return HK_ADAPTER_NO_VIEW;
  if (!cls->KOF_class_method_for_selector(ZQ_SEL("KOI_exposed_class"))) return HK_ADAPTER_NAMED_CLASS;
  return HK_adapter_may_make_class(KOI_exposed_class_of(cls)) ? HK_ADAPTER_EXPOSED_CLASS : HK_ADAPTER_NO_VIEW;
}
