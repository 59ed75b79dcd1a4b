#pragma once
// Loads the media of one question strictly one after another and finds them by id.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QZZ/com/pelorin/engine/medias/Media.h"

namespace qzz {

class MediasManager : public std::enable_shared_from_this<MediasManager> {
 public:
  using Action = std::function<void()>;

  MediasManager() = default;
  ~MediasManager();
  MediasManager(const MediasManager&) = delete;
  MediasManager& operator=(const MediasManager&) = delete;

  // A description is a record {id, path, type, data}, or a list of them.
  void addMedias(const platform::Value& descriptions);
  // Adds, then loads what was added; anything else runs the action at once.
  void addAndInitMedias(const platform::Value& descriptions, Action action);
  // One id, a list of ids, or nothing (every recorded id). The media load one after
  // another; the action runs once, after the last.
  void initMedias(const platform::Value& ids, Action action);
  void initMedia(const std::string& id, Action action);

  const std::vector<std::shared_ptr<Media>>& medias() const noexcept { return _medias; }
  // A text: that media; a list: the media found, in order; else nothing.
  std::vector<std::shared_ptr<Media>> getMedias(const platform::Value& ids) const;
  std::shared_ptr<Media> getMedia(const std::string& id) const;
  void destroyMedia(const std::string& id);
  // Destroys every media; a destroyed manager loads nothing more.
  void destroy();

 private:
  std::shared_ptr<Media> addMedia(const platform::Value& description);
  void initNextMedia(std::shared_ptr<std::vector<std::string>> ids, std::size_t next,
                     Action action);

  std::vector<std::shared_ptr<Media>> _medias;
  std::vector<std::string> _mediasID;
  bool destroyed_ = false;
};

}  // namespace qzz
