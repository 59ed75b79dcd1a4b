#pragma once
// The social network without a network: every call is recorded, and answered on a later
// turn with the next scripted answer of its kind, or success by default. The profile
// answered is the one of the settings. Before initialisation every call fails with the
// error "not initialised".

#include <deque>
#include <memory>

#include "platform/device/SocialNetwork.h"

namespace platform {

class HeadlessSocialNetwork : public SocialNetwork,
                              public std::enable_shared_from_this<HeadlessSocialNetwork> {
 public:
  struct Settings {
    bool supported = true;
    bool canSendMail = true;
    SocialProfile profile = defaultProfile();
  };
  struct Answer {
    Outcome outcome = Outcome::Success;
    std::string error;
  };
  struct Photo {
    std::shared_ptr<Object> bitmap;
    std::string message;
  };
  struct Request {
    std::string message;
    std::string title;
  };

  HeadlessSocialNetwork() = default;
  explicit HeadlessSocialNetwork(Settings settings) : settings_(std::move(settings)) {}
  static SocialProfile defaultProfile();

  bool isSupported() const override { return settings_.supported; }
  void initialise(const std::string& applicationId) override;
  bool isInitialised() const override { return !applicationId_.empty(); }
  void logIn(const std::vector<std::string>& readPermissions, Done done) override;
  bool isLoggedIn() const override { return loggedIn_; }
  void logOut() override;
  void requestOwnProfile(RequestDone done) override;
  void feedDialog(const Feed& feed, Done done) override;
  void postPhoto(const std::shared_ptr<Object>& bitmap, const std::string& message,
                 RequestDone done) override;
  void requestDialog(const std::string& message, const std::string& title, Done done) override;
  bool canSendMail() const override { return settings_.supported && settings_.canSendMail; }

  Settings& settings() noexcept { return settings_; }
  // Scripted answers, used once each in order.
  void answerNextLogIn(Answer a) { logInAnswers_.push_back(std::move(a)); }
  void answerNextDialog(Answer a) { dialogAnswers_.push_back(std::move(a)); }
  // Requests answer Success (the profile) or Error (the request failed, with its text).
  void answerNextRequest(Answer a) { requestAnswers_.push_back(std::move(a)); }

  const std::string& applicationId() const noexcept { return applicationId_; }
  int initialiseCount() const noexcept { return initialiseCount_; }
  const std::vector<std::vector<std::string>>& logIns() const noexcept { return logIns_; }
  int logOutCount() const noexcept { return logOuts_; }
  int profileRequestCount() const noexcept { return profileRequests_; }
  const std::vector<Feed>& feeds() const noexcept { return feeds_; }
  const std::vector<Photo>& photos() const noexcept { return photos_; }
  const std::vector<Request>& requests() const noexcept { return requests_; }

 private:
  Answer next(std::deque<Answer>& answers);
  void later(std::function<void(HeadlessSocialNetwork&)> fn);
  void answerDialog(Done done);
  void answerRequest(RequestDone done, bool withProfile);

  Settings settings_;
  std::string applicationId_;
  int initialiseCount_ = 0;
  bool loggedIn_ = false;
  std::deque<Answer> logInAnswers_, dialogAnswers_, requestAnswers_;
  std::vector<std::vector<std::string>> logIns_;
  int logOuts_ = 0;
  int profileRequests_ = 0;
  std::vector<Feed> feeds_;
  std::vector<Photo> photos_;
  std::vector<Request> requests_;
};

}  // namespace platform
