/*
 * Puts a served address in place of a mark, in plain text or inside the text entries of a ZIP held
 * in memory. The ZIP path opens the bytes as a libzip archive, reads each text entry, fills it
 * with the same function as plain text and queues a replacement. Closing the archive writes the
 * result into its source, from which the new bytes are read back. The caller's string is assigned
 * only after every step has succeeded.
 */
#include "BoardAddress.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace board {

namespace {

struct SourceUnref {
  void operator()(zip_source_t* s) const { zip_source_free(s); }
};
using Source = std::unique_ptr<zip_source_t, SourceUnref>;

struct ArchiveDiscard {
  void operator()(zip_t* z) const { zip_discard(z); }
};
using Archive = std::unique_ptr<zip_t, ArchiveDiscard>;

bool readEntry(zip_t* archive, zip_uint64_t index, zip_uint64_t size, std::string& out) {
  zip_file_t* file = zip_fopen_index(archive, index, 0);
  if (!file) return false;
  out.assign(size, '\0');
  zip_uint64_t done = 0;
  // One read may give fewer bytes than asked, so reading goes on until the size is reached; an
  // early end or an error leaves `done` short and the answer false.
  while (done < size) {
    const zip_int64_t n = zip_fread(file, out.data() + done, size - done);
    if (n <= 0) break;
    done += static_cast<zip_uint64_t>(n);
  }
  zip_fclose(file);
  return done == size;
}

// Replaces the entry's data by the text, keeping its compression and date.
bool replaceEntry(zip_t* archive, const zip_stat_t& entry, const std::string& text) {
  // libzip reads the data only when the archive closes, after `text` is gone, so it gets a heap
  // copy that it frees itself. At least one byte is asked for because `malloc(0)` may return null.
  void* copy = std::malloc(std::max<std::size_t>(text.size(), 1));
  if (!copy) return false;
  std::memcpy(copy, text.data(), text.size());
  zip_source_t* data = zip_source_buffer(archive, copy, text.size(), 1);
  if (!data) {
    std::free(copy);
    return false;
  }
  if (zip_file_replace(archive, entry.index, data, ZIP_FL_ENC_UTF_8) != 0) {
    // A replacement that fails does not take the source, so it is still ours to free; after
    // success the archive owns it.
    zip_source_free(data);
    return false;
  }
  const zip_int32_t method = (entry.valid & ZIP_STAT_COMP_METHOD)
                                 ? static_cast<zip_int32_t>(entry.comp_method)
                                 : ZIP_CM_DEFLATE;
  zip_set_file_compression(archive, entry.index, method, 0);
  if (entry.valid & ZIP_STAT_MTIME) zip_file_set_mtime(archive, entry.index, entry.mtime, 0);
  return true;
}

}  // namespace

bool holdsText(const std::filesystem::path& name) {
  std::string ext = name.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".xml" || ext == ".html" || ext == ".htm" || ext == ".js" || ext == ".css" ||
         ext == ".json" || ext == ".txt";
}

bool fillAddress(std::string& text, std::string_view mark, std::string_view address) {
  if (mark.empty()) return false;
  bool found = false;
  for (auto at = text.find(mark); at != std::string::npos;
       at = text.find(mark, at + address.size())) {
    text.replace(at, mark.size(), address);
    found = true;
  }
  return found;
}

bool fillAddressInZip(std::string& zip, std::string_view mark, std::string_view address) {
  if (mark.empty()) return false;
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves the bytes owned by `zip`, which must therefore stay unchanged while the archive
  // may still read them.
  zip_source_t* buffer = zip_source_buffer_create(zip.data(), zip.size(), 0, &error);
  zip_error_fini(&error);
  if (!buffer) return false;
  zip_error_init(&error);
  Archive archive(zip_open_from_source(buffer, 0, &error));
  zip_error_fini(&error);
  if (!archive) {
    zip_source_free(buffer);  // not taken by a failed open
    return false;
  }
  // A reference of our own: the source keeps the rewritten archive once the archive closes.
  zip_source_keep(buffer);
  Source source(buffer);

  bool changed = false;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t entry;
    zip_stat_init(&entry);
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &entry) != 0) return false;
    if (!(entry.valid & ZIP_STAT_NAME) || !(entry.valid & ZIP_STAT_SIZE) || !holdsText(entry.name))
      continue;
    std::string text;
    if (!readEntry(archive.get(), entry.index, entry.size, text)) return false;
    if (!fillAddress(text, mark, address)) continue;
    if (!replaceEntry(archive.get(), entry, text)) return false;
    changed = true;
  }
  if (!changed) return false;
  // The replacements are carried out here; on failure the archive stays open and its holder
  // discards it.
  if (zip_close(archive.get()) != 0) return false;
  archive.release();  // closed: nothing left to discard

  zip_stat_t written;
  zip_stat_init(&written);
  if (zip_source_stat(source.get(), &written) != 0 || !(written.valid & ZIP_STAT_SIZE) ||
      zip_source_open(source.get()) != 0)
    return false;
  std::string out(written.size, '\0');
  const zip_int64_t n = zip_source_read(source.get(), out.data(), written.size);
  zip_source_close(source.get());
  source.reset();
  // A short read leaves `zip` as it was.
  if (n < 0 || static_cast<zip_uint64_t>(n) != written.size) return false;
  zip = std::move(out);
  return true;
}

}  // namespace board
