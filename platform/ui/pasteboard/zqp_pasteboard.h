// In-memory pasteboards: named stores of typed bytes with a change count,
// where an owner may promise types and write each one only when a reader
// asks for it. They stand where a desktop's clipboard would; a real
// window-system back end can later sit under the same interface.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The pasteboard types the system exchanges (MIME-style names).
namespace zqp_pasteboard_type {
inline constexpr const char *k_string = "text/plain;charset=utf-8";
inline constexpr const char *k_file_names = "text/uri-list";
inline constexpr const char *k_file_contents = "application/octet-stream";
inline constexpr const char *k_pdf = "application/pdf";
inline constexpr const char *k_tiff = "image/tiff";
inline constexpr const char *k_rtf = "text/rtf";
inline constexpr const char *k_rtfd = "application/x-rtfd";
inline constexpr const char *k_tabular_text = "text/tab-separated-values";
inline constexpr const char *k_font = "application/x-quorvel-font";
inline constexpr const char *k_ruler = "application/x-quorvel-ruler";
inline constexpr const char *k_color = "application/x-quorvel-color";
inline constexpr const char *k_url = "text/x-moz-url";
}  // namespace zqp_pasteboard_type

class ZQP_Pasteboard {
 public:
  // Asked for the data of one promised type; writes it with set_data.
  using Provider = std::function<void(ZQP_Pasteboard &, const std::string &type)>;
  // Told that another writer took the pasteboard over.
  using Lost_Ownership = std::function<void(ZQP_Pasteboard &)>;

  // The shared pasteboard of a name ("general", "drag", ...), made at first use.
  static ZQP_Pasteboard *named(const std::string &name);

  const std::string &name() const { return name_; }
  // Goes up with every clear and declaration.
  int64_t change_count() const;
  // Empties the pasteboard (the owner is told it lost ownership).
  int64_t clear();
  // Empties it and promises `types`: a reader's request of one of them
  // asks `provide` first. Answers the new change count.
  int64_t declare_types(const std::vector<std::string> &types, Provider provide,
                        Lost_Ownership lost);
  // Stores bytes for a type (added to the types when not declared).
  void set_data(const std::string &type, const std::string &bytes);
  // The bytes of a type, asking the provider for a promised one; false
  // when the type has none.
  bool data_for_type(const std::string &type, std::string *bytes);
  // Whether a type is on the pasteboard (declared or written).
  bool has_type(const std::string &type) const;
  std::vector<std::string> types() const;
  // Whether a type was produced by its provider (for tests of laziness).
  bool was_provided(const std::string &type) const;

 private:
  explicit ZQP_Pasteboard(std::string name) : name_(std::move(name)) {}
  void drop_owner_locked(Lost_Ownership *lost);

  std::string name_;
  mutable std::recursive_mutex mutex_;
  int64_t change_count_ = 0;
  std::vector<std::string> types_;
  std::map<std::string, std::string> data_;
  Provider provider_;
  Lost_Ownership lost_;
};
