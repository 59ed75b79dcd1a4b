// File groups: named files of a type (a picture, a movie) loaded and unloaded by name
// through the service's operation of that type.
#include "kaLIpe/Global/Values.h"
#include "kaLIpe/Media/FileProcess.h"

namespace kaLIpe {

using platform::arg;
using platform::Args;
using platform::Record;
using platform::Value;

// Keeps a catalogue of files by group and name, and runs the loading or unloading operation that
// suits each file's type. NewFile fills FileGroups; LoadFile and UnloadFile both go through
// runFileOperation, which finds the entry, builds an operation name from its type and calls it on
// the service. An entry must be declared before it is loaded, but its group need not be.
void FileProcess::registerGroupOperations(OperationTable<FileProcess>& t) {
  t.named({"NewFileGroup", "newFileGroup"}, 1, 1, [](FileProcess& f, const Args& a) {
    f.NewFileGroup(arg(a, 0));
    return Value();
  });
  t.named({"NewFile", "newFile"}, 4, 6, [](FileProcess& f, const Args& a) {
    f.NewFile(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4), opt(a, 5, Value::null()));
    return Value();
  });
  t.named({"LoadFile", "loadFile"}, 2, 2, [](FileProcess& f, const Args& a) {
    f.LoadFile(arg(a, 0), arg(a, 1));
    return Value();
  });
  t.named({"UnloadFile", "unloadFile"}, 2, 2, [](FileProcess& f, const Args& a) {
    f.UnloadFile(arg(a, 0), arg(a, 1));
    return Value();
  });
}

void FileProcess::NewFileGroup(const Value& name) {
  const std::string group = textOf(name);
  // An existing group keeps its files, so declaring it again is harmless.
  if (!isPlainRecord(FileGroups->at(group)))
    FileGroups->put(group, Value(std::make_shared<Record>()));
}

void FileProcess::NewFile(const Value& group, const Value& name, const Value& type,
                          const Value& link, const Value& container, const Value& options) {
  // Creates the group if needed, which guarantees that the record dereferenced next exists.
  NewFileGroup(group);
  // A name already in the group gets the new entry in place of the old one; what the old one
  // loaded is left as it is.
  FileGroups->at(textOf(group))
      .ptr<Record>()
      ->put(textOf(name), Value(platform::makeRecord({{"Type", type},
                                                      {"Lien", link},
                                                      {"Conteneur", container},
                                                      {"Parametres", options}})));
}

void FileProcess::LoadFile(const Value& group, const Value& name) {
  runFileOperation(group, name, "Load", "LoadFile", true);
}

void FileProcess::UnloadFile(const Value& group, const Value& name) {
  runFileOperation(group, name, "Unload", "UnloadFile", false);
}

// Each check traces its own message and returns before anything is called. The trace carries the
// public operation's name, so the message points at what the caller used.
void FileProcess::runFileOperation(const Value& group, const Value& name, const char* suffix,
                                   const char* traceName, bool withLink) {
  const std::string groupName = textOf(group), fileName = textOf(name);
  auto* files = FileGroups->at(groupName).ptr<Record>();
  if (!files) {
    TraceError("FileProcess", traceName, Value("Le groupe \"" + groupName + "\" n'existe pas."));
    return;
  }
  const Value entry = files->at(fileName);
  if (!isPlainRecord(entry)) {
    TraceError("FileProcess", traceName,
               Value("Le fichier \"" + fileName + "\" n'existe pas dans le groupe \"" + groupName +
                     "\"."));
    return;
  }
  const std::string type = textOf(readMember(entry, "Type"));
  // Type "Movie" with suffix "Load" gives "MovieLoad", and with "Unload" gives "MovieUnload". A
  // new type therefore needs registered operations named in this pattern.
  const std::string operation = type + suffix;
  // An empty type is refused first, since the suffix alone would otherwise be looked up as an
  // operation.
  if (type.empty() || !classInfo().findMethod(operation)) {
    TraceError("FileProcess", traceName,
               Value("Le type \"" + type + "\" du fichier \"" + fileName +
                     "\" n'existe pas où n'est pas compris par cette fonction."));
    return;
  }
  const Value container = readMember(entry, "Conteneur");
  // Loading passes link, container and options in the order MovieLoad takes them; unloading needs
  // the container alone.
  if (withLink)
    callMethod(operation, {readMember(entry, "Lien"), container, readMember(entry, "Parametres")});
  else
    callMethod(operation, {container});
}

}  // namespace kaLIpe
