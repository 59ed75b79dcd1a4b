#pragma once
// The store's rating prompt: created at start with the store application id, a title
// and a message. The application never shows it; an answer, if one came, goes to the
// answer listener.

#include <functional>
#include <string>

namespace platform {

class RatingPrompt {
 public:
  enum class Answer { Rate, Later, Never };
  using AnswerListener = std::function<void(Answer)>;

  virtual ~RatingPrompt() = default;
  static RatingPrompt& current();

  virtual bool isSupported() const = 0;
  virtual void create(const std::string& storeAppId, const std::string& title,
                      const std::string& message) = 0;
  virtual bool created() const = 0;
  virtual void show() = 0;

  void setAnswerListener(AnswerListener l) { answerListener_ = std::move(l); }

 protected:
  AnswerListener answerListener_;
};

}  // namespace platform
