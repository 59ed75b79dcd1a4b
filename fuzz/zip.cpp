// ZIP extraction of packages, each once into a folder on one worker and once as a whole
// folder on four: the input's bytes taken as a package, and a package written from the
// input's lines, each "name" or "name<TAB>content" (so that names, the part a damaged
// archive rarely gets right, vary freely). After each: nothing was written outside the target
// folder (it stands deep in a folder of its own, so a name climbing out lands where it is seen), no
// temporary or staging file is left, and a successful extraction left exactly the archive's
// safe entries, byte for byte, the later of two entries of one name winning. A whole-folder
// extraction that fails leaves the folder as it was.
#include <map>
#include <string>

#include "platform/zip/ZipArchive.h"
#include "platform/zip/ZipEntryName.h"
#include "platform/zip/ZipExtraction.h"
#include "platform/zip/ZipWriter.h"
#include "support/FuzzRuntime.h"

namespace fs = std::filesystem;

namespace {

using Tree = std::map<std::string, std::string>;

// The files the archive's safe entries make: name to content. False when an entry that
// would be written cannot be read.
bool expectedTree(const fs::path& archive, Tree& tree) {
  auto zip = platform::ZipArchive::open(archive);
  if (!zip) return false;
  std::map<std::string, std::size_t> last;
  for (const auto& entry : zip->entries()) last[entry.name] = entry.index;
  for (const auto& entry : zip->entries()) {
    if (!platform::isSafeEntryName(entry.name) || entry.isFolder() || entry.size == 0 ||
        last[entry.name] != entry.index)
      continue;
    auto bytes = zip->bytes(entry);
    if (!bytes) return false;
    tree[entry.name] = std::string(bytes->begin(), bytes->end());
  }
  return true;
}

// Every file under the folder, by its path from it; any other kind of entry than files and
// folders breaks the check.
Tree treeOf(const fs::path& folder) {
  Tree tree;
  std::error_code ec;
  if (!fs::exists(folder, ec)) return tree;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) fuzz::fail("cannot walk " + folder.string() + ": " + ec.message());
    const auto status = it->symlink_status();
    if (fs::is_directory(status)) continue;
    const std::string name = it->path().lexically_relative(folder).generic_string();
    fuzz::check(fs::is_regular_file(status),
                "the extraction made something else than a file: " + name);
    tree[name] = fuzz::readFile(it->path());
  }
  return tree;
}

// Everything in the sandbox but the archive and the target folder's own tree.
void checkNothingOutside(const fs::path& sandbox, const fs::path& archive, const fs::path& target) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(sandbox, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path p = it->path();
    if (p == archive) continue;
    const auto fromTarget = p.lexically_relative(target);
    if (!fromTarget.empty() && *fromTarget.begin() != "..") continue;  // inside the target
    const auto toTarget = target.lexically_relative(p);
    if (!toTarget.empty() && *toTarget.begin() != ".." && fs::is_directory(it->symlink_status()))
      continue;  // a folder on the way to the target
    fuzz::fail("the extraction wrote outside its folder: " +
               p.lexically_relative(sandbox).string());
  }
}

std::string describe(const Tree& tree) {
  std::string s;
  for (const auto& [name, bytes] : tree)
    s += "  " + name + " (" + std::to_string(bytes.size()) + " bytes)\n";
  return s;
}

void extract(const fs::path& sandbox, const fs::path& archive, bool wholeFolder,
             const Tree& expected, bool readable) {
  const fs::path target = sandbox / "a/b/c/d/e/f/g/h/target";
  std::error_code ec;
  fs::remove_all(sandbox / "a", ec);
  fs::create_directories(target, ec);
  Tree before;
  if (wholeFolder) {
    fuzz::writeFile(target / "old.txt", "the former version");
    before = treeOf(target);
  }
  platform::ZipExtraction::Options options;
  options.threads = wholeFolder ? 4 : 1;
  options.wholeFolder = wholeFolder;
  auto extraction = platform::ZipExtraction::start(archive, target, options);
  extraction->finishNow();
  const std::string mode = wholeFolder ? "whole folder, 4 workers" : "one worker";
  checkNothingOutside(sandbox, archive, target);
  const Tree after = treeOf(target);
  if (!extraction->failed()) {
    fuzz::check(readable, mode + ": an archive whose entries cannot be read extracted");
    fuzz::check(after == expected, mode + ": the tree differs from the archive's safe entries\n" +
                                       "tree:\n" + describe(after) + "entries:\n" +
                                       describe(expected));
  } else if (wholeFolder) {
    fuzz::check(after == before,
                mode + ": a failed extraction changed the folder: " + extraction->error());
  } else {
    for (const auto& [name, bytes] : after) {
      const auto it = expected.find(name);
      fuzz::check(it != expected.end() && it->second == bytes,
                  mode + ": a failed extraction left a file that is no entry: " + name);
    }
  }
}

void extractBoth(const fs::path& sandbox, const fs::path& archive) {
  Tree expected;
  const bool readable = expectedTree(archive, expected);
  extract(sandbox, archive, false, expected, readable);
  extract(sandbox, archive, true, expected, readable);
}

// The package of the input's lines.
bool writePackage(std::string_view text, const fs::path& archive) {
  platform::ZipWriter writer(archive);
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    const auto tab = line.find('\t');
    std::string name(line.substr(0, tab));
    if (name.empty())
      ;
    else if (tab == std::string_view::npos)
      name.back() == '/' ? writer.addFolder(name) : writer.add(name, "");
    else
      writer.add(name, line.substr(tab + 1),
                 (name.size() & 1) ? platform::ZipWriter::Method::Store
                                   : platform::ZipWriter::Method::Deflate);
    at = end + 1;
  }
  return writer.close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputRuntime input;
  const fs::path sandbox = fuzz::workDir() / "zip";
  std::error_code ec;
  fs::remove_all(sandbox, ec);
  const std::string_view bytes = fuzz::textOf(data, size);
  const fs::path archive = sandbox / "package.zip";
  fuzz::writeFile(archive, bytes);
  extractBoth(sandbox, archive);
  fs::remove(archive, ec);
  if (bytes.size() < 8192 && writePackage(bytes, archive)) extractBoth(sandbox, archive);
  input.drain(3);
  return 0;
}
