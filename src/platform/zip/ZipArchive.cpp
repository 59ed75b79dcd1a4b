/*
 * Wraps one read-only libzip handle: open() copies the table of entries once, and reads go back to
 * the handle by entry index. read() streams one entry and checks its length against the table;
 * bytes() only collects what read() delivers. Both advance one byte counter that runs on over all
 * entries, which lets a caller show progress in archive bytes. Handle and counter have no lock, so
 * an object serves one thread at a time; ZipExtraction opens one per worker.
 */
#include "platform/zip/ZipArchive.h"

#include <zip.h>

namespace platform {

struct ZipArchive::Handle {
  zip_t* zip = nullptr;
  ~Handle() {
    if (zip) zip_discard(zip);
  }
};

namespace {
void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// The text belongs to the error object, so it is copied before zip_error_fini() releases it.
std::string describe(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  std::string text = zip_error_strerror(&e);
  zip_error_fini(&e);
  return text;
}

struct FileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
}  // namespace

// Defined here because unique_ptr needs the complete Handle to delete it, and the header only
// declares it.
ZipArchive::~ZipArchive() = default;

std::unique_ptr<ZipArchive> ZipArchive::open(const std::filesystem::path& path,
                                             std::string* error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    setError(error, "cannot read " + path.string() + ": " + ec.message());
    return nullptr;
  }
  int code = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (!z) {
    setError(error, "not a readable archive: " + path.string() + " (" + describe(code) + ")");
    return nullptr;
  }
  std::unique_ptr<ZipArchive> a(new ZipArchive());
  a->path_ = path;
  a->handle_ = std::make_unique<Handle>();
  // From here the object owns the handle, so the early return on a damaged entry closes it too.
  a->handle_->zip = z;
  a->fileSize_ = size;
  const zip_int64_t count = zip_get_num_entries(z, 0);
  a->entries_.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_NAME)) {
      setError(error, "damaged archive: " + path.string() + " (entry " + std::to_string(i) + ")");
      return nullptr;
    }
    ZipEntry e;
    e.index = static_cast<std::size_t>(i);
    e.name = st.name;
    // An entry with no stated size counts as 0 bytes, so read() fails on it as soon as any content
    // comes.
    e.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    e.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
    a->entries_.push_back(std::move(e));
  }
  return a;
}

bool ZipArchive::read(const ZipEntry& entry, const ChunkSink& sink, std::string* error) {
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(handle_->zip, entry.index, 0));
  if (!file) {
    setError(error, "cannot read entry " + entry.name + ": " + zip_strerror(handle_->zip));
    return false;
  }
  // One byte more than announced keeps the buffer from being empty for an empty entry, where a
  // read of 0 must mean the end. A 10-byte entry gets 11 bytes, a 1 MiB entry the full 256 KiB.
  std::vector<std::uint8_t> buffer(
      static_cast<std::size_t>(std::min<std::uint64_t>(kChunkSize, entry.size + 1)));
  std::uint64_t total = 0;
  std::uint64_t counted = 0;  // compressed bytes added to bytesRead_ for this entry
  for (;;) {
    const zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
    if (n < 0) {
      setError(error, "damaged entry " + entry.name + ": " + zip_file_strerror(file.get()));
      return false;
    }
    if (n == 0) break;
    total += static_cast<std::uint64_t>(n);
    // Checked before the sink is called, so a chunk that runs over the announced size is not
    // passed on.
    if (total > entry.size) {
      setError(error, "entry " + entry.name + " is longer than its announced size");
      return false;
    }
    // With 400 bytes packed into 100, the share is 50 after 200 bytes and 100 at the end; only the
    // difference is added each time. It is added before the sink runs, so bytesRead() already
    // covers the chunk the sink receives.
    const std::uint64_t share = entry.size ? entry.compressedSize * total / entry.size : 0;
    bytesRead_ += share - counted;
    counted = share;
    if (!sink(buffer.data(), static_cast<std::size_t>(n))) {
      setError(error, "reading of entry " + entry.name + " stopped");
      return false;
    }
  }
  if (total != entry.size) {
    setError(error, "entry " + entry.name + " is shorter than its announced size");
    return false;
  }
  // Matters for an empty entry, whose share stayed 0: its compressed bytes are added here.
  // Otherwise the difference is already 0.
  bytesRead_ += entry.compressedSize - counted;
  return true;
}

std::optional<std::vector<std::uint8_t>> ZipArchive::bytes(const ZipEntry& entry,
                                                           std::string* error) {
  std::vector<std::uint8_t> out;
  // Reserves at most 64 MiB on the word of the announced size; larger content grows the vector as
  // it arrives.
  out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(entry.size, 64ull << 20)));
  if (!read(
          entry,
          [&](const std::uint8_t* d, std::size_t n) {
            out.insert(out.end(), d, d + n);
            return true;
          },
          error))
    return std::nullopt;
  return out;
}

}  // namespace platform
