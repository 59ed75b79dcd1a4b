#pragma once
// The responsive design engine: design files by name (the design store), the geometry of
// design values, conditions, sizes and positions, the layout of one clip from its entry,
// and the walks that mark a screen's clips and open and close them.
//
// It carries the toolkit's operations as the toolkit has them (it is built on MiscTools and
// calls the toolkit's code), with the few differences of its own kept here: the extra
// traces of Connexion, and the XML and picture loading handed to the services it is given.
//
// Files by theme: ResponsiveTools.cpp (class table, construction, utility differences),
// _XmlLoader and _PictureLoader (loads handed to the services, or the engine's own),
// _Store (design store), _Geometry (values and geometry), _Layout (clip layout), _Driver
// (marking and the open/close walks).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kaLIpe/VodedI/MiscTools.h"

namespace platform {
class DisplayObject;
}

namespace plug {

class ResponsiveTools : public kaLIpe::MiscTools {
  PLATFORM_OBJECT(ResponsiveTools)
 public:
  using DisplayObject = platform::DisplayObject;

  // Linked to the root and the stage of `scene`; the screen size is read from `theScreen`,
  // or the stage when none is given.
  static std::shared_ptr<ResponsiveTools> create(const Value& scene,
                                                 const Value& theScreen = Value::null());
  ResponsiveTools();
  ~ResponsiveTools() override;

  // ---- Utility differences (ResponsiveTools.cpp) ----
  // The toolkit's linking, with traces of its own for a link that cannot be used.
  bool Connexion(const Value& link = Value::null(), const Value& error = true);
  // True when the record has at least one of the keys.
  bool OneIsKey(const Value& record, const Value& keys);
  // TraceObject without the members `Contenu` and `info`.
  void TraceXMLObject(const Value& record, const Value& tab = "\t", const Value& types = true,
                      const Value& level = 0);
  // Hands the load to the XML loader in `PaperTools`, or reads the file itself.
  void XMLLoad(const Value& link, const Value& options = Value::null());
  // Hands the load to the picture loader in `FileProcess`, or loads the picture itself.
  void BitmapLoad(const Value& link, const Value& holder = Value::null(),
                  const Value& options = Value::null());

  // ---- Design store (ResponsiveTools_Store.cpp) ----
  void setDesign(const Value& link, const Value& callback = Value::null(),
                 const Value& errorCallback = Value::null(), const Value& name = "design");
  void setDesign_load(const Value& data, const Value& callback = Value::null(),
                      const Value& name = "design");
  void addDesign(const Value& link, const Value& callback = Value::null(),
                 const Value& errorCallback = Value::null(), const Value& name = "design");
  void addDesign_load(const Value& data, const Value& callback = Value::null(),
                      const Value& name = "design");
  void defineDesign(const Value& name = "design");
  // The entry for a clip (by its recorded entry when `id` is ""), or null.
  Value getDesignById(const Value& clip, const Value& id = "", const Value& get = true);
  std::string getLink(const Value& link);
  void testDesign(const Value& subject = Value::null(), const Value& details = false);
  // The key a clip's instance name matches: every "_" removed, in lower case.
  static std::string designKey(std::string_view instanceName);
  // The entry of the current design that the clip matches (key and `parent`), or null.
  Value matchingEntry(const DisplayObject& clip, std::string* key = nullptr) const;

  // ---- Values and geometry (ResponsiveTools_Geometry.cpp) ----
  void setScreenSize(const Value& width = 0, const Value& height = 0, const Value& ratio = 1,
                     const Value& isDefault = false);
  double getValue(const Value& value, const Value& axis = "horizontal", const Value& base = 0,
                  const Value& range = Value::null());
  bool getCondition(const Value& condition, const Value& axis = "horizontal");
  // {x, y}
  RecordPtr getPosition(const Value& clip, const Value& attributes);
  // {width, height, xShift, yShift}
  RecordPtr getSize(const Value& clip, const Value& attributes);
  // {x, y, width, height}
  RecordPtr getValues(const Value& id, const Value& clip);

  // ---- Clip layout (ResponsiveTools_Layout.cpp) ----
  void applyDesign(const Value& clip, const Value& id = "", const Value& options = Value::null());
  void applyState(const Value& clip, const Value& name, const Value& frames = 0,
                  const Value& curve = 0, const Value& callback = Value::null());
  void applyPosition(const Value& clip, const Value& id = "");
  void applySize(const Value& clip, const Value& id = "");
  void applyFormat(const Value& clip, const Value& id = "", const Value& get = true);
  void applyImage(const Value& clip, const Value& id = "", const Value& callback = Value::null());
  void applyButton(const Value& clip, const Value& id = "", const Value& callback = Value::null());
  void downButton(const Value& event);
  void upButton(const Value& event);

  // ---- Marking and the open/close driver (ResponsiveTools_Driver.cpp) ----
  void setFunctionEnd(const Value& callback = Value::null());
  void addLoadGestion();
  void buildDesign(const Value& top = Value::null(), const Value& options = Value::null());
  // The number of clips handled.
  double totalApplyDesign(const Value& top, const Value& open = true,
                          const Value& options = Value::null());
  void refreshDesign(const Value& options = Value::null());
  void cleanDesign(const Value& clip = Value::null(), const Value& options = Value::null());

  // ---- Fields ----
  struct ScreenSize {
    double width = 0;
    double height = 0;
  };
  // The current design, in which layouts look entries up (null: none).
  Value design = Value::null();
  RecordPtr allDesigns = std::make_shared<Record>();
  ScreenSize screen;
  int screenWidthDefault = 1024;
  int screenHeightDefault = 768;
  double screenRatio = 1;
  std::string pathRoot;
  bool bitmapWait = false;
  bool isForced = false;
  Value functionEndLink = Value::null();
  RecordPtr functionEndGestion;
  ListPtr listElement = std::make_shared<List>();
  RecordPtr listParametres;
  // The XML loader and the picture loader that the loads are handed to.
  Value PaperTools = Value::null();
  Value FileProcess = Value::null();
  // The object whose stageWidth and stageHeight give the screen size.
  kaLIpe::WeakValue ScreenLink;
  // The picture extensions of the engine's own picture loader.
  RecordPtr ExtensionList;

  // The count of design pictures in flight.
  double loadNumber() const;

 private:
  // The engine's operations by name, one name each (it has no alias fields).
  class Table {
   public:
    using Fn = std::function<Value(ResponsiveTools&, const Args&)>;
    explicit Table(platform::ClassInfo& info) : info_(info) {}
    Table& add(std::string_view name, int minArgs, int maxArgs, Fn fn) {
      info_.method(
          {name},
          [fn = std::move(fn)](platform::Object& o, const Args& a) {
            return fn(static_cast<ResponsiveTools&>(o), a);
          },
          minArgs, maxArgs);
      return *this;
    }

   private:
    platform::ClassInfo& info_;
  };
  static void registerFields(platform::ClassInfo& info);
  static void registerUtilityOperations(Table& t);
  static void registerStoreOperations(Table& t);
  static void registerGeometryOperations(Table& t);
  static void registerLayoutOperations(Table& t);
  static void registerDriverOperations(Table& t);
  static void registerXmlLoading(Table& t);
  static void registerPictureLoading(Table& t);

  // The loaders used while no service is given.
  void ownXMLLoad(const Value& link, const Value& options);
  void ownBitmapLoad(const Value& link, const Value& holder, const Value& options);
  int ownRequests_ = 0;

  // Geometry internals. A stand-in gives the size that the gyzmo offsets use (a state's
  // size record) in place of the clip's.
  struct Size {
    double width = 0, height = 0, xShift = 0, yShift = 0;
  };
  struct Place {
    double x = 0, y = 0;
  };
  Size sizeOf(DisplayObject& clip, platform::Record& attributes);
  Place placeOf(DisplayObject& clip, platform::Record& attributes, const Size* standIn = nullptr);
  // The reference of one axis: the screen, the parent or a named clip.
  double reference(DisplayObject& clip, const std::string& target, const std::string& word,
                   bool horizontal);
  DisplayObject* findByName(DisplayObject& from, std::string_view name) const;
  double rangeValue(std::string_view text, bool horizontal, double base, const Value& range) const;

  // Layout internals.
  void layOut(const Value& clip, DisplayObject& object, platform::Record& entry, const Value& id,
              const RecordPtr& options);
  void formatText(DisplayObject& clip, const platform::Record& attributes);
  Value pictureHolder(const Value& clip, platform::Record& parameters, bool markChild);
  // The two button clips and their pictures, `_Normal` below `_Over` unless `normalFirst`
  // is false; the press and release handlers.
  void startButton(const Value& clip, platform::Record& buttonMode, const Value& normalEnd,
                   const Value& overEnd, bool normalFirst);
  void loadPicture(const Value& link, const Value& holder, const Value& end, bool replace);
  // The launch element that lays the clip out again once its picture is in.
  Value layoutEndCallback(const Value& clip, const Value& id, const RecordPtr& options);
  // A function calling an operation of the engine by name, holding the engine weakly.
  Value selfFunction(std::string_view name) const;
  // The entry named by `id` for a partial layout (recorded on the clip), or null.
  Value partialEntry(const Value& clip, const Value& id);
  void rememberElement(const Value& clip);
  // A new empty child clip of that name, which carries `Destroy`.
  Value newChild(const Value& parent, const std::string& name);
  void addLoadCount(double n);

  // Driver internals.
  // Launches the end callback once and clears it.
  void launchEnd();

  // The release handler's name of each design button, unique to the clip.
  std::unordered_map<const platform::Object*, std::string> buttonUpNames_;
  int buttonSerial_ = 0;
};

}  // namespace plug
