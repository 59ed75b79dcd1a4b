/*
 * Turns a movie's bytes into a display element in two stages. Parsing comes first and can end the
 * load at once, with an error or with a LegacyMovie. Otherwise a shared Job requests the pictures,
 * and the last reply to arrive builds the library and hands its root to the callback. The reply
 * handlers hold the Job, which keeps it alive after decode() has returned.
 */
#include "platform/movie/MovieDecoder.h"

#include <memory>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/display/LoaderBackend.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/movie/LegacyMovie.h"
#include "platform/movie/MovieDomain.h"
#include "platform/movie/MovieFile.h"
#include "platform/movie/MovieFormat.h"
#include "platform/movie/MovieRoot.h"

namespace platform {

namespace {

std::string failure(const std::string& url, const MovieError& e) {
  return "Graphics movie \"" + url + "\": " + e.describe();
}

// One movie waiting for its pictures.
struct Job {
  std::shared_ptr<const MovieDefinition> movie;
  std::string url;
  LoaderDecoder::Done done;
  std::vector<std::shared_ptr<BitmapData>> pictures;
  std::vector<std::string> errors;
  std::size_t pending = 0;

  void arrived(std::size_t i, std::shared_ptr<BitmapData> picture, std::string error) {
    pictures[i] = std::move(picture);
    errors[i] = std::move(error);
    // Failures count as arrivals too, so finish() runs once, after every request has answered.
    if (--pending == 0) finish();
  }

  void finish() {
    MovieLibrary::Pictures byFile;
    // Checking in file order makes the reported error independent of timing: if picture 2 fails
    // first and picture 0 later, the message names picture 0.
    for (std::size_t i = 0; i < movie->files.size(); ++i) {
      if (!pictures[i])
        return done(nullptr, failure(url, MovieFile::pictureError(movie->files[i], errors[i])));
      byFile.emplace(movie->files[i].file, pictures[i]);
    }
    auto library = MovieLibrary::build(movie, std::move(byFile), url);
    done(MovieDomain::of(Runtime::current()).admit(library, Runtime::current()), {});
  }
};

}  // namespace

MovieDecoder& MovieDecoder::install(Runtime& rt) {
  // A second call must not add another decoder to the loader's list.
  if (auto* d = rt.find<MovieDecoder>()) return *d;
  auto decoder = std::make_shared<MovieDecoder>();
  LoaderDecoders::of(rt).add(decoder);
  return rt.add(decoder);
}

bool MovieDecoder::accepts(std::string_view bytes, const std::string& url) const {
  return MovieFormat::looksLikeMovie(bytes, url);
}

std::string MovieDecoder::contentType(std::string_view) const {
  return "application/x-graphics-movie";
}

void MovieDecoder::decode(std::string bytes, const std::string& url, Done done) {
  MovieParseResult parsed = MovieParser::parse(bytes);
  if (!parsed.ok()) return done(nullptr, failure(url, parsed.error));
  // Decided before any picture is requested, so an old movie costs no further loading.
  if (parsed.movie->generation < MovieFormat::kGeneration)
    return done(std::make_shared<LegacyMovie>(parsed.movie->generation), {});
  auto job = std::make_shared<Job>();
  job->movie = parsed.movie;
  job->url = url;
  job->done = std::move(done);
  const auto& files = job->movie->files;
  // The slots and the full count must be in place before the first request starts: replies write
  // by index, and a reply that came during start() would otherwise bring the count to zero too
  // early.
  job->pictures.resize(files.size());
  job->errors.resize(files.size());
  job->pending = files.size();
  // Without pictures no reply would ever trigger the build.
  if (files.empty()) return job->finish();
  LoaderBackend& backend = LoaderBackend::of(Runtime::current());
  for (std::size_t i = 0; i < files.size(); ++i) {
    HttpRequest request;
    request.url = MovieFormat::besideMovie(url, files[i].file);
    HttpHandlers h;
    h.complete = [job, i](HttpReply& reply) {
      std::string error;
      // Undecodable bytes give a null picture, which finish() treats like a failed request.
      auto picture = PictureCodec::decode(reply.body, error);
      job->arrived(i, std::move(picture), error);
    };
    h.error = [job, i](const HttpError& e) { job->arrived(i, nullptr, e.message); };
    backend.start(std::move(request), std::move(h));
  }
}

}  // namespace platform
