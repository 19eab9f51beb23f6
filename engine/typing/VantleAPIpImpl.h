#pragma once
// What stands behind the facade: the language data, the language pack, the
// systems integrator, the usage-event collector and the typing controller,
// and the loading that turns a language-pack file into a ready engine.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <json/value.h>

#include "VNGeometry.h"
#include "VNLanguageData.h"
#include "VNUnicodeString.h"

class SystemsIntegrator;
class VantleListenerInterface;
class VNDataCollector;
class VNFile;
class VNDawg;
class VNResourceArchive;
class VNTypingController;

// Gives the process-wide language tag back when an engine goes away, so that
// the next engine may set its own.
class VNLocaleAccessor {
public:
    VNLocaleAccessor() = default;
    virtual ~VNLocaleAccessor();
    VNLocaleAccessor(const VNLocaleAccessor&) = delete;
    VNLocaleAccessor& operator=(const VNLocaleAccessor&) = delete;
};

class VantleAPIpImpl : public VNLocaleAccessor {
public:
    explicit VantleAPIpImpl(VantleListenerInterface& listener);
    ~VantleAPIpImpl() override;

    // Opens the archive over file and loads its keyboard. Refuses a second
    // file: the keyboard side builds a new engine to change language.
    void setResourceVNFile(const std::shared_ptr<VNFile>& file,
                           const VNUnicodeString& keyboardName);
    // Loads the word graphs, context files and settings once.
    void loadResources();
    void loadLanguageData(const Json::Value& settings);

    // Between the host's keyboard size and the engine's internal one. Without
    // a host size the point comes back unchanged and, when warn is set, the
    // missing size is reported on standard output.
    CGPoint platformToInternal(CGPoint point, bool warn = true) const;
    CGPoint internalToPlatform(CGPoint point, bool warn = true) const;
    void setPlatformKeyboardSize(float width, float height);

    VNLanguageData& getLanguageData() { return languageData_; }
    const VNLanguageData& getLanguageData() const { return languageData_; }
    const std::shared_ptr<VNResourceArchive>& getArchive() const { return archive_; }
    const std::vector<VNUnicodeString>& getKeyboardNames() const { return keyboardNames_; }
    const VNUnicodeString& getDefaultKeyboardName() const { return defaultKeyboardName_; }
    // The layout member the keyboard was loaded from.
    const std::string& getLayoutMemberName() const { return layoutMemberName_; }
    SystemsIntegrator& getIntegrator() { return *integrator_; }
    VNTypingController& getTypingController() { return *typingController_; }
    const std::shared_ptr<VNDataCollector>& getDataCollector() const { return dataCollector_; }
    CGSize getInternalKeyboardSize() const { return {internalWidth_, internalHeight_}; }
    CGSize getPlatformKeyboardSize() const { return {platformWidth_, platformHeight_}; }
    bool isLoaded() const { return loaded_; }
    bool hasFailed() const { return failed_; }
    VNUnicodeString getLanguagePackVersion() const;

private:
    // Internal units per platform unit in x and y, in single precision; none
    // (and, when warn is set, the warning) without a platform size.
    std::optional<std::pair<float, float>> conversionRatios(bool warn) const;
    void initialize();
    void readKeyboardList();
    void chooseAndLoadKeyboard(VNUnicodeString requested);
    // The pack's main word graph; a missing or damaged one fails the load.
    std::shared_ptr<const VNDawg> masterWordGraph() const;

    VNLanguageData languageData_;
    std::shared_ptr<VNResourceArchive> archive_;
    std::vector<VNUnicodeString> keyboardNames_;
    VNUnicodeString defaultKeyboardName_;
    VantleListenerInterface& listener_;
    std::unique_ptr<SystemsIntegrator> integrator_;
    std::shared_ptr<VNTypingController> typingController_;
    std::shared_ptr<VNDataCollector> dataCollector_;
    double internalWidth_ = 320;
    double internalHeight_ = 216;
    double platformWidth_ = 0;
    double platformHeight_ = 0;
    bool loaded_ = false;
    // Set when loading failed part way: the pack's members may be half taken
    // over by then, so the load is never run again on this object.
    bool failed_ = false;
    std::string layoutMemberName_;
};
