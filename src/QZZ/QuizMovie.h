#pragma once
// The quiz's clips come from its graphics movie: the library clip QUIZ (made of the
// module class QUIZMain) with its children and frames. This runtime service loads the
// movie once through a Loader; afterwards QUIZ is made by class name.

#include <functional>
#include <memory>
#include <vector>

namespace platform {
class Loader;
class Runtime;
}  // namespace platform

namespace qzz {

class QUIZMain;

class QuizMovie {
 public:
  // The movie of the package folder that holds QUIZ.
  static constexpr const char* kLink = "ORV/data/graphics/Quiz";

  using Done = std::function<void(bool usable)>;

  static QuizMovie& of(platform::Runtime& rt);
  QuizMovie() = default;
  QuizMovie(const QuizMovie&) = delete;
  QuizMovie& operator=(const QuizMovie&) = delete;
  ~QuizMovie();

  // Makes QUIZ available: at once when a movie gave it already, else once the movie is
  // loaded (false after a failed load, which is traced; a later call tries again).
  void load(Done done);

  // A QUIZ made by class name; null and a trace when no movie gave it.
  static std::shared_ptr<QUIZMain> makeQUIZ();
  static bool available();

 private:
  void finish(bool usable);

  std::shared_ptr<platform::Loader> loader_;
  std::vector<Done> waiting_;
};

}  // namespace qzz
