// Reads what the installed thumbnailer made and installed the way a desktop
// does, for the install test:
//   zqql_install_probe png FILE
//     reads the PNG whole with libpng and prints "WIDTH HEIGHT";
//   zqql_install_probe exec ENTRY SIZE URI OUTPUT
//     loads the thumbnailer entry with GLib's key-file reader, prints its
//     TryExec, then its Exec line split as a desktop splits it with %s, %u
//     and %o put in, one word a line.
// Status 1 with the library's message when a file does not read.
#include <glib.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int install_probe_png(const char *path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) {
    std::fprintf(stderr, "libpng: %s\n", image.message);
    return 1;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    std::fprintf(stderr, "libpng: %s\n", image.message);
    png_image_free(&image);
    return 1;
  }
  std::printf("%u %u\n", image.width, image.height);
  return 0;
}

int install_probe_exec(const char *entry_path, const char *size, const char *uri, const char *output) {
  constexpr const char *group = "Thumbnailer Entry";
  GKeyFile *entry = g_key_file_new();
  GError *error = nullptr;
  int status = 1;
  gchar *try_exec = nullptr, *exec = nullptr;
  gchar **words = nullptr;
  if (!g_key_file_load_from_file(entry, entry_path, G_KEY_FILE_NONE, &error) ||
      !(try_exec = g_key_file_get_string(entry, group, "TryExec", &error)) ||
      !(exec = g_key_file_get_string(entry, group, "Exec", &error)) ||
      !g_shell_parse_argv(exec, nullptr, &words, &error)) {
    std::fprintf(stderr, "GLib: %s\n", error ? error->message : "no entry");
  } else {
    std::printf("%s\n", try_exec);
    for (gchar **word = words; *word; ++word) {
      std::string text = *word;
      for (const auto &[code, value] : {std::pair<const char *, const char *>{"%s", size}, {"%u", uri}, {"%o", output}})
        for (size_t at = text.find(code); at != std::string::npos; at = text.find(code, at + std::strlen(value)))
          text.replace(at, 2, value);
      std::printf("%s\n", text.c_str());
    }
    status = 0;
  }
  g_strfreev(words);
  g_free(exec);
  g_free(try_exec);
  if (error) g_error_free(error);
  g_key_file_free(entry);
  return status;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 3 && std::strcmp(argv[1], "png") == 0) return install_probe_png(argv[2]);
  if (argc == 6 && std::strcmp(argv[1], "exec") == 0) return install_probe_exec(argv[2], argv[3], argv[4], argv[5]);
  std::fputs("usage: zqql_install_probe png FILE | exec ENTRY SIZE URI OUTPUT\n", stderr);
  return 2;
}
