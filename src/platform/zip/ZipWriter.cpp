/*
 * Entries are held in memory until closing, when libzip writes them to a sibling file that is then
 * renamed over the target. libzip reads the buffers it is given only while it closes the archive,
 * so the queued items must stay alive and unchanged until then. Failures leave through one helper,
 * which fills the optional error text and returns false.
 */
#include "platform/zip/ZipWriter.h"

#include <zip.h>

#include <cstdio>

namespace platform {

void ZipWriter::add(std::string name, std::string_view content, Method method) {
  items_.push_back(Item{std::move(name), std::string(content), method, false});
}

void ZipWriter::addFolder(std::string name) {
  items_.push_back(Item{std::move(name), {}, Method::Store, true});
}

bool ZipWriter::close(std::string* error) {
  auto fail = [&](std::string text) {
    if (error) *error = std::move(text);
    return false;
  };
  // The suffix keeps the temporary file in the target's folder, so the rename need not cross file
  // systems: `a.zip` is first written as `a.zip.writing`.
  std::filesystem::path temp = path_;
  temp += ".writing";
  std::error_code ec;
  std::filesystem::remove(temp, ec);
  int code = 0;
  zip_t* z = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!z) return fail("cannot create " + temp.string());
  for (const Item& item : items_) {
    zip_int64_t index;
    if (item.folder) {
      index = zip_dir_add(z, item.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      zip_source_t* src = zip_source_buffer(z, item.content.data(), item.content.size(), 0);
      index =
          src ? zip_file_add(z, item.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
      // Only a failed add leaves the source with the caller; after a successful one the archive
      // owns it, and freeing it here would release it twice.
      if (index < 0 && src) zip_source_free(src);
      if (index >= 0)
        zip_set_file_compression(z, static_cast<zip_uint64_t>(index),
                                 item.method == Method::Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    if (index < 0) {
      // The message is copied first, since the text from zip_strerror belongs to the archive that
      // zip_discard frees.
      std::string text = "cannot add " + item.name + ": " + zip_strerror(z);
      zip_discard(z);
      return fail(text);
    }
  }
  if (zip_close(z) != 0) {
    std::string text = std::string("cannot write archive: ") + zip_strerror(z);
    zip_discard(z);
    std::filesystem::remove(temp, ec);
    return fail(text);
  }
  if (!std::filesystem::exists(temp, ec)) {
    // libzip writes nothing for an archive without entries: write its end record alone.
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    static const unsigned char kEmpty[22] = {'P', 'K', 5, 6};
    const bool ok = f && std::fwrite(kEmpty, 1, sizeof kEmpty, f) == sizeof kEmpty;
    if (f && std::fclose(f) != 0) return fail("cannot write " + temp.string());
    if (!ok) return fail("cannot write " + temp.string());
  }
  std::filesystem::rename(temp, path_, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return fail("cannot move archive into place: " + path_.string());
  }
  return true;
}

}  // namespace platform
