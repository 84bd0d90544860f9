// The file side of relinking an image: the declared data type of a path's
// extension, the confined path of a typed internal target inside the
// document folder, and moving or copying the old file to the new target.
// Files are copied into a temporary name beside the new target and renamed
// into place; a source is removed only once its copy is in place, so a
// failed step never loses the image file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The image data type of a path's extension (the text after the last "."
// compared exactly): "tiff" 1, "jpeg" and "jpg" 2, "png" 3, "gif" 4,
// "pdf" 5, "svg" 6, anything else 0.
uint32_t HKE_image_data_type_of_path(std::string_view path);

// The path of a typed internal target below the document folder, or empty
// when the target is refused ("..", absolute, "~", NUL, empty, or a
// symbolic link that leads out of the folder).
std::string HKE_internal_link_path(std::string_view folder, std::string_view target);

// Writes `bytes` at `to` through a temporary file renamed into place.
bool HKE_write_file_into_place(const std::string &to, std::string_view bytes);
// Copies the file at `from` to `to` the same way; `from` is kept.
bool HKE_copy_file_into_place(const std::string &from, const std::string &to);
// Copies, then removes `from` only when the copy is in place.
bool HKE_move_file_into_place(const std::string &from, const std::string &to);

// The file step of a relink from an old file (empty for an embedded link)
// of kind `old_kind` (1 internal, 2 external) to the new target path: a
// new target that does not exist receives the old file (moved for an
// internal old file, copied for an external one); an existing one leaves
// it, and an internal old file is then removed. Answers whether the new
// target exists afterwards.
bool HKE_relink_file_step(const std::string &old_path, uint32_t old_kind, const std::string &new_path);

// The opacity check of typed text: nil for a number in 0 to 1, else the
// message for below 0, above 1 or no number.
const char *HKE_opacity_input_message(std::string_view text);

// The adapter kind for a typed class name: 0 for an empty name, a name
// with NUL, a name of no class or of a class that is not one of the view
// classes an adapter may make; 2 when the class answers the exposure
// method with such a class; 1 when it may be made but exposes nothing.
// Nothing is made to find out.
uint32_t HKE_adapter_kind_for_name(std::string_view name);
