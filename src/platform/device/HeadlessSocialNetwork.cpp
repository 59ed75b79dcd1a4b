/*
 * Each call is recorded first, then takes its answer from the queue of its kind through next(),
 * and hands that to the caller on a later turn through later(). The answer is fixed at the time of
 * the call, while the login state and the profile are touched when the task runs. Log-ins, dialogs
 * and requests have separate queues, so scripting one kind does not shift the others.
 */
#include "platform/device/HeadlessSocialNetwork.h"

#include "platform/core/Runtime.h"

namespace platform {

namespace {
const char* kNotInitialised = "not initialised";
}

// Static because Settings uses it as the default of its profile, before any network object exists.
SocialProfile HeadlessSocialNetwork::defaultProfile() {
  SocialProfile p;
  p.id = "100000000000001";
  p.name = "Camille Martin";
  p.email = "camille.martin@example.org";
  p.gender = "female";
  p.locationName = "Lyon, France";
  p.bio = "";
  p.link = "https://social.example.org/camille.martin";
  p.raw->put("username", Value("camille.martin"));
  p.raw->put("political", Value(""));
  p.raw->put("religion", Value(""));
  p.raw->put("work", Value(""));
  return p;
}

HeadlessSocialNetwork::Answer HeadlessSocialNetwork::next(std::deque<Answer>& answers) {
  // Checked before the queue, so a call made too early does not use up a scripted answer.
  if (!isInitialised()) return Answer{Outcome::Error, kNotInitialised};
  if (answers.empty()) return Answer{};
  Answer a = std::move(answers.front());
  answers.pop_front();
  return a;
}

void HeadlessSocialNetwork::later(std::function<void(HeadlessSocialNetwork&)> fn) {
  // The task holds no ownership: if the network is gone by then, the task does nothing and the
  // caller's function is not called.
  std::weak_ptr<HeadlessSocialNetwork> weak = weak_from_this();
  Runtime::current().loop().post([weak, fn = std::move(fn)] {
    if (auto self = weak.lock()) fn(*self);
  });
}

void HeadlessSocialNetwork::initialise(const std::string& applicationId) {
  // An empty id is ignored because a non-empty applicationId_ is what marks the network as
  // initialised.
  if (!settings_.supported || applicationId.empty()) return;
  applicationId_ = applicationId;
  ++initialiseCount_;
}

void HeadlessSocialNetwork::logIn(const std::vector<std::string>& readPermissions, Done done) {
  logIns_.push_back(readPermissions);
  const Answer a = next(logInAnswers_);
  later([a, done = std::move(done)](HeadlessSocialNetwork& self) {
    // Set before done runs, so a request made from inside done already counts as logged in. A
    // request made in the same turn as logIn() does not.
    if (a.outcome == Outcome::Success) self.loggedIn_ = true;
    if (done) done(a.outcome, a.error);
  });
}

void HeadlessSocialNetwork::logOut() {
  ++logOuts_;
  loggedIn_ = false;
}

void HeadlessSocialNetwork::answerDialog(Done done) {
  const Answer a = next(dialogAnswers_);
  later([a, done = std::move(done)](HeadlessSocialNetwork&) {
    if (done) done(a.outcome, a.error);
  });
}

void HeadlessSocialNetwork::answerRequest(RequestDone done, bool withProfile) {
  Answer a = next(requestAnswers_);
  // A success needs a login at the time of the call. The scripted answer has already left the
  // queue and is replaced; a scripted error keeps its own text.
  if (a.outcome == Outcome::Success && !loggedIn_) a = Answer{Outcome::Error, "not logged in"};
  later([a, withProfile, done = std::move(done)](HeadlessSocialNetwork& self) {
    std::vector<SocialProfile> profiles;
    // The profile is read on the later turn, so a change to the settings made after the call still
    // shows. A failure, or a photo post, hands over an empty list.
    if (a.outcome == Outcome::Success && withProfile) profiles.push_back(self.settings_.profile);
    if (done) done(a.outcome == Outcome::Success, profiles, a.error);
  });
}

void HeadlessSocialNetwork::requestOwnProfile(RequestDone done) {
  ++profileRequests_;
  answerRequest(std::move(done), true);
}

void HeadlessSocialNetwork::feedDialog(const Feed& feed, Done done) {
  feeds_.push_back(feed);
  answerDialog(std::move(done));
}

void HeadlessSocialNetwork::postPhoto(const std::shared_ptr<Object>& bitmap,
                                      const std::string& message, RequestDone done) {
  photos_.push_back(Photo{bitmap, message});
  answerRequest(std::move(done), false);
}

void HeadlessSocialNetwork::requestDialog(const std::string& message, const std::string& title,
                                          Done done) {
  requests_.push_back(Request{message, title});
  answerDialog(std::move(done));
}

}  // namespace platform
