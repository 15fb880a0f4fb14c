#include "platform/posix/gio_trash.h"

#include <dlfcn.h>
#include <gio/gio.h>

#include <cerrno>

namespace tarvolin::posix {
namespace {

// The GIO calls the trash takes. The library is loaded the first time a file goes into the trash:
// a run that trashes nothing does not pay for loading GIO and the libraries it needs.
struct Gio {
  decltype(&g_file_new_for_path) newForPath = nullptr;
  decltype(&g_file_trash) trash = nullptr;
  decltype(&g_object_unref) unref = nullptr;
  decltype(&g_error_free) freeError = nullptr;
  decltype(&g_io_error_quark) ioErrorQuark = nullptr;

  static const Gio* Loaded() {
    static const Gio gio = Load();
    return gio.newForPath != nullptr ? &gio : nullptr;
  }

 private:
  template <typename Function>
  static bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
  }

  static Gio Load() {
    Gio gio;
    void* library = ::dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr || !Find(library, "g_file_new_for_path", gio.newForPath) ||
        !Find(library, "g_file_trash", gio.trash) || !Find(library, "g_object_unref", gio.unref) ||
        !Find(library, "g_error_free", gio.freeError) ||
        !Find(library, "g_io_error_quark", gio.ioErrorQuark)) {
      return {};
    }
    return gio;  // the library stays loaded for the rest of the run
  }
};

FsStatus StatusOf(const Gio& gio, const GError& error) {
  if (error.domain != gio.ioErrorQuark()) {
    return {FsError::kOther, 0};
  }
  switch (error.code) {
    case G_IO_ERROR_NOT_FOUND:
      return {FsError::kNotFound, ENOENT};
    case G_IO_ERROR_IS_DIRECTORY:
    case G_IO_ERROR_NOT_REGULAR_FILE:
      return {FsError::kNotAFile, 0};
    case G_IO_ERROR_PERMISSION_DENIED:
      return {FsError::kNoPermission, EACCES};
    case G_IO_ERROR_READ_ONLY:
      return {FsError::kReadOnly, EROFS};
    case G_IO_ERROR_NO_SPACE:
      return {FsError::kNoSpace, ENOSPC};
    case G_IO_ERROR_NOT_SUPPORTED:
      return {FsError::kNoTrash, 0};
    default:
      return {FsError::kOther, 0};
  }
}

}  // namespace

FsStatus MoveToTrash(const std::string& host) {
  const Gio* gio = Gio::Loaded();
  if (gio == nullptr) {
    return {FsError::kNoTrash, 0};
  }
  GFile* file = gio->newForPath(host.c_str());
  GError* error = nullptr;
  const bool trashed = gio->trash(file, nullptr, &error) != FALSE;
  gio->unref(file);
  if (trashed) {
    return {};
  }
  const FsStatus status = error != nullptr ? StatusOf(*gio, *error) : FsStatus{FsError::kOther, 0};
  if (error != nullptr) {
    gio->freeError(error);
  }
  return status;
}

}  // namespace tarvolin::posix
