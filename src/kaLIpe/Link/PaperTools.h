#pragma once
// The XML file service: loads a text file by address (HTTP, or a file of the package or
// storage folder), parses it into the toolkit's XML object (or its XML list, or leaves it
// as text) and hands the result to a launch element; loads an index file and every file it
// names; lifts the attributes of an XML object onto its nodes.
//
// Construction: `PaperTools::create(link, load)`.

#include <memory>
#include <string>

#include "kaLIpe/VodedI/MiscTools.h"

namespace kaLIpe {

class PaperTools : public MiscTools {
  PLATFORM_OBJECT(PaperTools)
 public:
  static std::shared_ptr<PaperTools> create(const Value& link = Value::null(),
                                            const Value& load = Value::null());
  PaperTools();
  ~PaperTools() override;

  // ---- Loading (PaperTools_Load.cpp) ----
  // `options`: nothing; a launch element that receives the result (a function, a method
  // name, a list, or a record with `Fonction` and no `fonctionFinal`); or the options record
  // (`fonction`/`fonctionEnd`, `fonctionError`, `fonctionCompilationError`, `compilation`,
  // `get`, `noCache`, `remove`, `named`, `loadControl`, `fonctionFinal`). The options are
  // read, never written.
  void XMLLoad(const Value& link, const Value& options = Value());
  void MultiXMLLoad(const Value& link, const Value& options = Value());

  // ---- Attribute lifting (PaperTools_Smooth.cpp) ----
  Value XMLSmooth(const Value& object);

  // The link as requested before its query: ".xml" appended unless it holds ".xml",
  // ".php", ".txt" or "xml=".
  static std::string fileLink(const std::string& link);
  // The file's link with its query: the `get` pairs in key order, then "uniq=" and the
  // time in milliseconds with `noCache`.
  static std::string requestAddress(const std::string& fileLink, const Value& get, bool noCache,
                                    double epochMs);
  // The name a `named` result carries: the last piece of the file link, without ".xml".
  static std::string fileName(const std::string& fileLink);

  Value Load = Value::null();

 private:
  struct Job;
  static void registerLoadOperations(OperationTable<PaperTools>& t);
  void onLoaded(const std::shared_ptr<Job>& job, const Value& data);
  void onFailed(const std::shared_ptr<Job>& job);
  void endRequest(const std::shared_ptr<Job>& job);
  Value parse(const Job& job, std::string text, bool& failed);

  // Names the registrations of each request apart.
  unsigned long requests_ = 0;
};

}  // namespace kaLIpe
