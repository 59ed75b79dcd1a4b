/*
 * Holds the quiz's pictures and prepares them strictly one after another. Descriptions become
 * medias in addMedia(); initMedias() settles the list of ids, and initNextMedia() starts one media
 * and goes on from its completion until the list ends and the final action runs. After destroy()
 * the chain stops without running that action.
 */
#include "QZZ/com/pelorin/engine/managers/MediasManager.h"

#include <algorithm>

#include "QZZ/com/pelorin/engine/medias/MediaImage.h"
#include "platform/core/Runtime.h"
#include "platform/value/Function.h"
#include "platform/value/List.h"

namespace qzz {

using platform::Value;

MediasManager::~MediasManager() {
  destroy();
}

std::shared_ptr<Media> MediasManager::addMedia(const Value& description) {
  const std::string type = description.get("type").toText();
  // Other types, "jpeg" included, are refused with a trace and a null result.
  if (type != "png" && type != "jpg") {
    platform::Runtime::current().trace().write("MediasManager: no media of type \"" + type + "\"");
    return nullptr;
  }
  auto image = std::make_shared<MediaImage>();
  image->path = description.get("path").toText();
  image->id = description.get("id").toText();
  image->type = type;
  if (auto data = description.get("data").as<platform::Record>()) image->data = data;
  _medias.push_back(image);
  return image;
}

void MediasManager::addMedias(const Value& descriptions) {
  auto add = [this](const Value& d) {
    _mediasID.push_back(d.get("id").toText());
    addMedia(d);
  };
  if (auto list = descriptions.as<platform::List>()) {
    for (const auto& d : list->items()) add(d);
  } else if (descriptions.isObject()) {
    add(descriptions);
  }
}

void MediasManager::addAndInitMedias(const Value& descriptions, Action action) {
  // An empty list still reaches the action, through initNextMedia(). A value that is neither list
  // nor record has nothing to prepare, so the action runs at once.
  if (auto list = descriptions.as<platform::List>()) {
    addMedias(descriptions);
    auto ids = platform::makeList();
    for (const auto& d : list->items()) ids->push(d.get("id"));
    initMedias(Value(ids), std::move(action));
  } else if (descriptions.isRecord()) {
    addMedias(descriptions);
    initMedias(descriptions.get("id"), std::move(action));
  } else if (action) {
    action();
  }
}

void MediasManager::initMedias(const Value& ids, Action action) {
  // Shared by all steps of the chain, which outlive this call. With no ids given it takes every id
  // noted by addMedias(), in that order.
  auto order = std::make_shared<std::vector<std::string>>();
  if (auto list = ids.as<platform::List>()) {
    for (const auto& id : list->items()) order->push_back(id.toText());
  } else if (ids.isNothing()) {
    *order = _mediasID;
  } else {
    order->push_back(ids.toText());
  }
  initNextMedia(std::move(order), 0, std::move(action));
}

void MediasManager::initNextMedia(std::shared_ptr<std::vector<std::string>> ids, std::size_t next,
                                  Action action) {
  if (destroyed_) return;
  if (next >= ids->size()) {
    if (action) action();
    return;
  }
  // A pending completion must neither keep the manager alive nor touch a dead one. The manager
  // must be owned by a shared_ptr, or lock() fails and the chain ends after its first media.
  std::weak_ptr<MediasManager> weak = weak_from_this();
  initMedia((*ids)[next], [weak, ids, next, action] {
    if (auto self = weak.lock()) self->initNextMedia(ids, next + 1, action);
  });
}

void MediasManager::initMedia(const std::string& id, Action action) {
  auto media = getMedia(id);
  // The action is not called here, so an unknown id ends a running chain at this point.
  if (!media || destroyed_) {
    platform::Runtime::current().trace().write("MediasManager: no media \"" + id + "\"");
    return;
  }
  media->init(Value(platform::Function::make0(std::move(action), "initMedia")));
}

std::vector<std::shared_ptr<Media>> MediasManager::getMedias(const Value& ids) const {
  std::vector<std::shared_ptr<Media>> out;
  if (ids.isText()) {
    if (auto m = getMedia(ids.asText())) out.push_back(m);
  } else if (auto list = ids.as<platform::List>()) {
    for (const auto& id : list->items())
      if (auto m = getMedia(id.toText())) out.push_back(m);
  }
  return out;
}

std::shared_ptr<Media> MediasManager::getMedia(const std::string& id) const {
  // When several medias share an id, the one added first is found.
  for (const auto& m : _medias)
    if (m->id == id) return m;
  return nullptr;
}

void MediasManager::destroyMedia(const std::string& id) {
  // Keeps the remaining medias in order and the removed pointers intact at the end, so they can be
  // destroyed before the erase; std::remove_if would leave unspecified values there.
  auto doomed = std::stable_partition(_medias.begin(), _medias.end(),
                                      [&](const auto& m) { return m->id != id; });
  for (auto it = doomed; it != _medias.end(); ++it) (*it)->destroy();
  _medias.erase(doomed, _medias.end());
}

void MediasManager::destroy() {
  // Set before the medias are destroyed, so a completion raised meanwhile cannot start the next
  // one. A second call, as from the destructor, finds an empty list.
  destroyed_ = true;
  for (const auto& m : _medias) m->destroy();
  _medias.clear();
}

}  // namespace qzz
