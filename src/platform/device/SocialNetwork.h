#pragma once
// The social-network client: initialised once with the application id, then log-in with
// read permissions, the logged-in test, log-out, the own profile, the feed dialog, the
// photo post and the request dialog, and whether its mail composer can send. Every
// answer comes on a later turn.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/value/Record.h"

namespace platform {

struct SocialProfile {
  std::string id;
  std::string name;
  std::string email;  // empty when the profile gives none
  std::string gender;
  std::string locationName;  // empty without a location
  std::string bio;
  std::string link;
  // Raw properties of the profile ("political", "religion", "username", "work"...).
  std::shared_ptr<Record> raw = std::make_shared<Record>();
};

class SocialNetwork {
 public:
  // How a log-in or a dialog ended; an error carries the network's error text.
  enum class Outcome { Success, Cancel, Error };
  using Done = std::function<void(Outcome, const std::string& error)>;
  // A request (own profile, photo post): its profiles on success, the error text on failure.
  using RequestDone = std::function<void(bool ok, const std::vector<SocialProfile>& profiles,
                                         const std::string& error)>;

  struct Feed {
    std::string title{};
    std::string caption{};
    std::string message{};
    std::string description{};
    std::string link{};
    std::string picture{};  // address of the picture
  };

  virtual ~SocialNetwork() = default;
  static SocialNetwork& current();

  virtual bool isSupported() const = 0;
  virtual void initialise(const std::string& applicationId) = 0;
  virtual bool isInitialised() const = 0;
  virtual void logIn(const std::vector<std::string>& readPermissions, Done done) = 0;
  virtual bool isLoggedIn() const = 0;
  virtual void logOut() = 0;
  virtual void requestOwnProfile(RequestDone done) = 0;
  virtual void feedDialog(const Feed& feed, Done done) = 0;
  // `bitmap`: the picture to post (a bitmap of the display tree).
  virtual void postPhoto(const std::shared_ptr<Object>& bitmap, const std::string& message,
                         RequestDone done) = 0;
  virtual void requestDialog(const std::string& message, const std::string& title, Done done) = 0;
  virtual bool canSendMail() const = 0;
};

}  // namespace platform
