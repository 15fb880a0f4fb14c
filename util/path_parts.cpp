#include "util/path_parts.h"

namespace tarvolin {
namespace {

std::size_t FileNameStart(std::string_view path) {
  const auto separator = path.find_last_of("\\:");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

}  // namespace

std::string_view DirectoryPart(std::string_view path) {
  return path.substr(0, FileNameStart(path));
}

std::string_view FileNamePart(std::string_view path) {
  return path.substr(FileNameStart(path));
}

std::string_view ExtensionPart(std::string_view path) {
  const std::string_view name = FileNamePart(path);
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

std::string DirectoryWithBackslash(std::string_view path) {
  std::string dir(DirectoryPart(path));
  if (!dir.empty() && dir.back() != '\\') {
    dir += '\\';
  }
  return dir;
}

}  // namespace tarvolin
