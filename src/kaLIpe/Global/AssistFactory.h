#pragma once
// The configurators: each loads an XML archive with the factory's own XML loader and turns
// its XML object into calls on the service it configures (the sound manager's groups,
// sounds and noises; a record; class libraries from movies; an intelligence manager; a
// text manager's texts and subtitles), then runs its callback without arguments. A
// missing archive runs the `fonctionError` of the options, or the loader's trace, and
// configures nothing. `multiArchive` runs several archives one after another.
//
// Construction: `AssistFactory::create(link)`.

#include <functional>
#include <memory>
#include <string>

#include "kaLIpe/VodedI/MiscTools.h"

namespace kaLIpe {

class FileProcess;
class PaperTools;

class AssistFactory : public MiscTools {
  PLATFORM_OBJECT(AssistFactory)
 public:
  static std::shared_ptr<AssistFactory> create(const Value& link = Value::null());
  AssistFactory();
  ~AssistFactory() override;

  // ---- The sound archive (AssistFactory_Sound.cpp) ----
  // Groups with a `Noise` attribute are noise groups; the others sound groups whose
  // children are sounds. The manager is told when the archive is applied
  // (`endRegistration`), so its end-of-load callback runs even for an archive of no sound.
  void archiveSound(const Value& manager, const Value& link, const Value& callback = Value(),
                    const Value& options = Value());

  // ---- Records and class libraries (AssistFactory_Archives.cpp) ----
  // Stores the XML object as target.Cible[target.Nom].
  void archiveData(const Value& target, const Value& link, const Value& callback = Value(),
                   const Value& options = Value());
  // Loads, one after another, the movie named by every entry's `Lien` as a class library.
  // Only movies of the application package or of the storage folder are loaded.
  void archiveClass(const Value& link, const Value& callback = Value(),
                    const Value& options = Value());

  // ---- Modules of the framework (AssistFactory_Modules.cpp) ----
  void archiveBrain(const Value& player, const Value& link, const Value& callback = Value(),
                    const Value& options = Value());
  void archiveText(const Value& texts, const Value& link, const Value& callback = Value(),
                   const Value& options = Value());
  void archiveSubTitle(const Value& texts, const Value& link, const Value& callback = Value(),
                       const Value& options = Value());

  // ---- Chains (AssistFactory_Multi.cpp) ----
  // Descriptions {Archivage, Script, Lien, Parametres, Fonction} run in order; after each,
  // its `Fonction` or else `step`; after the last, `end`. An archive that cannot be loaded
  // runs its own `fonctionError` (or writes a trace), then `error` with true and its link,
  // and the chain stops.
  void multiArchive(const Value& list, const Value& end = Value(), const Value& step = Value(),
                    const Value& error = Value());

  // The XML object's entries: its keys but `Parametres` and `Contenu`.
  static std::vector<std::string> entryKeys(const Value& node);
  // The node's attributes as texts (an empty record for none).
  static RecordPtr attributesOf(const Value& node);

 private:
  static void registerOperations(OperationTable<AssistFactory>& t);
  std::weak_ptr<AssistFactory> weakSelf();
  // Loads the archive; `apply` receives its XML object once it is in.
  void loadArchive(const Value& link, const Value& options,
                   std::function<void(AssistFactory&, const Value&)> apply);
  // One movie of an archiveClass list, then the next.
  void loadClassLibrary(std::shared_ptr<std::vector<std::string>> links, std::size_t index,
                        const Value& callback);
  void runArchive(std::shared_ptr<std::vector<Value>> entries, std::size_t index, const Value& end,
                  const Value& step, const Value& error);

  std::shared_ptr<PaperTools> Paper;
  std::shared_ptr<FileProcess> Files;
};

}  // namespace kaLIpe
