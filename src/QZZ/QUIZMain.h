#pragma once
// The quiz module's entry: the program class of the library clip QUIZ of the graphics
// movie. The host creates QUIZ by class, calls init once, then only pause, resume and
// close; the module talks to the host only through the module callback record it was
// given in init.

#include <functional>
#include <memory>
#include <string>

#include "platform/display/MovieClip.h"
#include "platform/value/Record.h"

namespace platform {
class ClassRegistry;
}

namespace qzz {

class CapsuleAlgo;

class QUIZMain : public platform::MovieClip {
  PLATFORM_OBJECT(QUIZMain)
 public:
  QUIZMain();
  ~QUIZMain() override;

  // A QUIZ clip of the loaded graphics movie (null, traced, when no movie gave it).
  // Without a parent it waits for init; with one (a start of the module on its own) it
  // is added to the parent and plays stand-alone.
  static std::shared_ptr<QUIZMain> create(
      const std::shared_ptr<platform::DisplayObjectContainer>& parent = nullptr);
  // The stand-alone start: loads the quiz movie, then creates the module in the parent
  // (held weakly meanwhile). `done` gets the module, or null when the movie failed.
  static void standalone(const std::shared_ptr<platform::DisplayObjectContainer>& parent,
                         std::function<void(std::shared_ptr<QUIZMain>)> done = {});
  // Registers "QUIZMain", the class that QUIZ clips are made of.
  static void registerClass(platform::ClassRegistry& registry);

  // container = none (the parent), size = none (the container's size), callback = none
  // (stand-alone), path = "" ("data/QZ001/").
  void init(const platform::Value& container = {}, const platform::Value& size = {},
            const platform::Value& callback = {}, const std::string& path = "");
  void define();
  void pause();
  void resume();
  void close();

  // The host's container (held weakly: it usually holds the module).
  std::shared_ptr<platform::DisplayObjectContainer> container() const { return _container.lock(); }
  const std::shared_ptr<platform::Record>& size() const noexcept { return _size; }
  // Null in stand-alone mode.
  const std::shared_ptr<platform::Record>& callback() const noexcept { return _callback; }
  const std::string& path() const noexcept { return _path; }
  QUIZMain* scene() noexcept { return _scene; }
  const std::shared_ptr<CapsuleAlgo>& capsQuiz() const noexcept { return capsQuiz_; }

  // The drawn children.
  std::shared_ptr<platform::MovieClip> BT_MOVE() const { return child("BT_MOVE"); }
  std::shared_ptr<platform::MovieClip> BLOC_SUITE() const { return child("BLOC_SUITE"); }
  std::shared_ptr<platform::MovieClip> BLOC_VALIDER() const { return child("BLOC_VALIDER"); }
  std::shared_ptr<platform::MovieClip> mcQUIZ() const { return child("mcQUIZ"); }
  std::shared_ptr<platform::MovieClip> CADRE() const { return child("CADRE"); }

  static constexpr const char* kDefaultPath = "data/QZ001/";

 private:
  std::shared_ptr<platform::MovieClip> child(std::string_view name) const;

  std::weak_ptr<platform::DisplayObjectContainer> _container;
  std::shared_ptr<platform::Record> _size;
  std::shared_ptr<platform::Record> _callback;
  std::string _path;
  QUIZMain* _scene = nullptr;
  std::shared_ptr<CapsuleAlgo> capsQuiz_;
};

}  // namespace qzz
