// Fuzzes the image relink's typed internal targets against a temporary
// document folder that holds one file and a symbolic link leading out: a
// target that is accepted names a path inside the folder, and the relink
// step from the held file never touches the outside file nor loses the
// held file's bytes (they end up at the old or the new path). The same
// text is also read as a path for its data type and as opacity input.
#include "editors/shapes/hke_relink_files.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace hke_fuzz_fs = std::filesystem;

void hke_relink_fuzz_check(bool ok) {
  if (!ok) std::abort();
}

std::string hke_relink_fuzz_read(const hke_fuzz_fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Hke_Relink_Fuzz_Folder {
  hke_fuzz_fs::path root, document, outside;
  Hke_Relink_Fuzz_Folder() {
    char pattern[] = "/tmp/hke_relink_fuzz_XXXXXX";
    root = mkdtemp(pattern);
    document = root / "doc";
    outside = root / "outside";
    hke_fuzz_fs::create_directories(document);
    hke_fuzz_fs::create_directories(outside);
    std::ofstream(outside / "keep.png", std::ios::binary) << "outside";
    hke_fuzz_fs::create_directory_symlink(outside, document / "leak");
  }
  ~Hke_Relink_Fuzz_Folder() {
    std::error_code ec;
    hke_fuzz_fs::remove_all(root, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 512) return 0;
  static Hke_Relink_Fuzz_Folder folder;
  const std::string text(reinterpret_cast<const char *>(data), size);
  (void)HKE_image_data_type_of_path(text);
  (void)HKE_opacity_input_message(text);
  const std::string doc = folder.document.string();
  const std::string path = HKE_internal_link_path(doc, text);
  if (path.empty()) return 0;
  hke_relink_fuzz_check(path.compare(0, doc.size() + 1, doc + "/") == 0);
  const hke_fuzz_fs::path held = folder.document / "held.png";
  std::ofstream(held, std::ios::binary) << "held";
  HKE_relink_file_step(held.string(), 1, path);
  const bool at_old = hke_fuzz_fs::exists(held) && hke_relink_fuzz_read(held) == "held";
  std::error_code ec;
  const bool at_new = hke_fuzz_fs::is_regular_file(path, ec) && hke_relink_fuzz_read(path) == "held";
  hke_relink_fuzz_check(at_old || at_new);
  hke_relink_fuzz_check(hke_relink_fuzz_read(folder.outside / "keep.png") == "outside");
  // Leave only the fixture behind for the next input.
  for (const auto &entry : hke_fuzz_fs::directory_iterator(folder.document))
    if (entry.path().filename() != "leak") hke_fuzz_fs::remove_all(entry.path(), ec);
  return 0;
}
