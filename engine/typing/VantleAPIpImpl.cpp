#include "VantleAPIpImpl.h"

#include <array>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <json/value.h>

#include "SystemsIntegrator.h"
#include "VNAsyncDawgManager.h"
#include "VNDataCollector.h"
#include "VNDawg.h"
#include "VNException.h"
#include "VNFile.h"
#include "VNKeyTapRecognizer.h"
#include "VNKeyboard.h"
#include "VNKeys.h"
#include "VNLocale.h"
#include "VNLog.h"
#include "VNPackLayout.h"
#include "VNResourceArchive.h"
#include "VNTapsToWords.h"
#include "VNTypingController.h"
#include "VantleAPI.h"
#include "VantleUtilities.h"

using VNPackLayout::kCommonLayoutMember;
using VNPackLayout::kContextMembers;
using VNPackLayout::keyboardNameInMembers;
using VNPackLayout::kKeyboardListMember;
using VNPackLayout::kLegacyLayoutMember;
using VNPackLayout::kMasterWordGraphMember;
using VNPackLayout::kSecondaryWordsMember;
using VNPackLayout::kSettingsMember;
using VNPackLayout::layoutMemberName;

namespace {

constexpr const char* kDefaultKeyboardName = "DEFAULT";

// A list of strings from the settings; throws when the value is not a list
// or one of its elements has no text form.
std::vector<VNUnicodeString> stringList(const Json::Value& value) {
    if (!value.isArray()) throw std::runtime_error("not a list of strings");
    std::vector<VNUnicodeString> list;
    for (const Json::Value& item : value)
        list.emplace_back(item.asString());
    return list;
}

} // namespace

VNLocaleAccessor::~VNLocaleAccessor() {
    VNLocale::resetLang();
}

VantleAPIpImpl::VantleAPIpImpl(VantleListenerInterface& listener) : listener_(listener) {
    integrator_ = std::make_unique<SystemsIntegrator>(languageData_);
    dataCollector_ =
        std::make_shared<VNDataCollector>(listener_, VantleAPI::getWritableDataDirectory());
    typingController_ = std::make_shared<VNTypingController>(listener_, integrator_.get(),
                                                             languageData_, dataCollector_);
}

VantleAPIpImpl::~VantleAPIpImpl() {
    // The controller points into the integrator and the language data: it
    // goes first.
    typingController_.reset();
    integrator_.reset();
}

// --- Setting the resource file -----------------------------------------------

void VantleAPIpImpl::setResourceVNFile(const std::shared_ptr<VNFile>& file,
                                       const VNUnicodeString& keyboardName) {
    if (archive_)
        VN_THROW(PlainException, "resourceArchive already set. Reloading is not yet supported");
    if (!file) VN_THROW(InvalidArguments, "No resource file given.");
    archive_ = std::make_shared<VNResourceArchive>(file);
    try {
        VNLocale::setLang(archive_->getLanguageCode());
        languageData_.languageIndex = archive_->getLanguage();
        // The usage-event file that would carry the pack version in its header
        // is not written in this system; getLanguagePackVersion answers it.
        readKeyboardList();
        chooseAndLoadKeyboard(keyboardName);
    } catch (...) {
        failed_ = true;
        throw;
    }
}

void VantleAPIpImpl::readKeyboardList() {
    keyboardNames_.clear();
    defaultKeyboardName_.clear();
    std::shared_ptr<VNFile> list = archive_->VNFileForFileName(kKeyboardListMember);
    if (!list) {
        keyboardNames_.emplace_back(kDefaultKeyboardName);
        defaultKeyboardName_ = kDefaultKeyboardName;
        return;
    }
    for (const VNUnicodeString& line : list->getLines(true, false, kVNPackMemberKey)) {
        VNUnicodeString name = line.rtrim("\r");
        if (name.startsWith("*")) {
            name = name.drop(1);
            defaultKeyboardName_ = name;
        }
        if (!name.empty()) keyboardNames_.push_back(name);
    }
}

void VantleAPIpImpl::chooseAndLoadKeyboard(VNUnicodeString requested) {
    requested = keyboardNameInMembers(requested);
    defaultKeyboardName_ = keyboardNameInMembers(defaultKeyboardName_);

    std::shared_ptr<VNFile> layout;
    std::shared_ptr<VNFile> common = archive_->VNFileForFileName(kCommonLayoutMember);
    if (common) {
        std::vector<std::string> tries;
        if (!requested.empty()) tries.push_back(layoutMemberName(requested));
        if (!defaultKeyboardName_.empty() && !(defaultKeyboardName_ == kDefaultKeyboardName))
            tries.push_back(layoutMemberName(defaultKeyboardName_));
        for (const std::string& name : tries) {
            if ((layout = archive_->VNFileForFileName(name.c_str()))) {
                layoutMemberName_ = name;
                break;
            }
        }
    }
    if (!layout) {
        // A pack whose named layouts are all missing still loads from the
        // legacy layout when it has one; the common text does not apply to it.
        common.reset();
        layout = archive_->VNFileForFileName(kLegacyLayoutMember);
        if (!layout) VN_THROW(PlainException, "Unable to load any keyboard file.");
        layoutMemberName_ = kLegacyLayoutMember;
    }

    // Which member a broken layout came from is what the pack's maker needs.
    const std::string members =
        common ? layoutMemberName_ + " with " + kCommonLayoutMember : layoutMemberName_;
    try {
        integrator_->loadKeyboardData(layout, common);
    } catch (const Vantle::Exception& e) {
        VN_THROW(PlainException, "The language pack's keyboard layout (%s) cannot be read: %s",
                 members.c_str(), e.message().c_str());
    }
    std::shared_ptr<VNKeyboard> keyboard = integrator_->getKeyboard();
    if (!keyboard) VN_THROW(PlainException, "Unable to load any keyboard file.");
    // Taps are read against the letter page; without its keys nothing typed
    // could be recognized.
    if (keyboard->getKeymapForKeyboard(kVNKeyboardIDQWERTY, false).empty())
        VN_THROW(PlainException, "The language pack's keyboard layout (%s) yields no keys.",
                 members.c_str());
    CGSize size = keyboard->getKeyboardSize();
    internalWidth_ = size.width;
    internalHeight_ = size.height;
}

// --- Initialization ----------------------------------------------------------

void VantleAPIpImpl::loadResources() {
    if (!archive_)
        VN_THROW(PlainException,
                 "No resource file set: call setResourceFile before loadResources.");
    if (failed_)
        VN_THROW(PlainException,
                 "The language pack failed to load; a new engine is needed to load it again.");
    if (loaded_) return;
    try {
        initialize();
    } catch (...) {
        failed_ = true;
        throw;
    }
    typingController_->postLoadSetup();
}

void VantleAPIpImpl::initialize() {
    // The user's words are built into their graph before the first request.
    (void)VNAsyncDawgManager::shared().getDawg();
    auto tapsToWords = std::make_shared<VNTapsToWords>(integrator_->getKeyboard(), languageData_);
    integrator_->setTapsToWords(tapsToWords);

    tapsToWords->getKeyTapRecognizer()->setDawgFile(masterWordGraph());

    integrator_->initSecondaryUserWords(archive_->VNFileForFileName(kSecondaryWordsMember));

    std::array<std::shared_ptr<VNFile>, 3> contextFiles;
    for (size_t i = 0; i < contextFiles.size(); ++i)
        contextFiles[i] = archive_->VNFileForFileName(kContextMembers[i]);

    Json::Value settings;
    std::string problem;
    bool parsed = VNResourceArchive::parseJson(*archive_, kSettingsMember, settings, &problem);
    // Without its settings a pack would load with none of its grammar,
    // spelling or ranking; a pack that has none at all keeps the defaults.
    if (!parsed && archive_->getFileEntry(kSettingsMember)) {
        if (problem.empty()) problem = "the member is empty";
        VN_THROW(PlainException, "The language pack's settings (%s) cannot be read: %s.",
                 kSettingsMember, problem.c_str());
    }
    if (parsed) {
        // The grammar's conditions take their own copy of the language's
        // punctuation when they are built: the pack's lists come first.
        loadLanguageData(settings);
        typingController_->initializeGrammarRules(settings);
        tapsToWords->setSpellingOptions(settings);
    } else {
        settings = Json::Value();
    }
    tapsToWords->setNgramContextMaps(contextFiles, settings);

    integrator_->getUtilities().setTapsToWords(tapsToWords);
    integrator_->setMissingTapsEnabled(true);
    integrator_->postload();
    loaded_ = true;
}

std::shared_ptr<const VNDawg> VantleAPIpImpl::masterWordGraph() const {
    std::shared_ptr<VNFile> member = archive_->VNFileForFileName(kMasterWordGraphMember);
    if (!member)
        VN_THROW(PlainException, "The language pack has no word list (%s).",
                 kMasterWordGraphMember);
    // A damaged word list would load as an empty graph, and the keyboard
    // would then correct nothing without a word said: it fails the load.
    if (std::string problem = VNDawg::imageProblem(*member); !problem.empty())
        VN_THROW(PlainException, "The language pack's word list (%s) is damaged: %s.",
                 kMasterWordGraphMember, problem.c_str());
    auto graph = std::make_shared<const VNDawg>(member);
    // The builder's graphs pass this check; the check reads every node once.
    if (int code = graph->validate(); code != 0)
        VN_THROW(PlainException, "The language pack's word list (%s) is damaged: %s.",
                 kMasterWordGraphMember, VNDawg::validationProblem(code));
    return graph;
}

void VantleAPIpImpl::loadLanguageData(const Json::Value& settings) {
    if (!settings.isObject()) return;
    // A value of the wrong kind ends the reading; what was read before it
    // stays in place.
    const char* key = "";
    auto has = [&](const char* name) {
        key = name;
        return settings.isMember(name);
    };
    auto isSet = [&](const char* name) { return settings[name].asString() != "false"; };
    try {
        if (has("punctuations")) languageData_.punctuations = stringList(settings[key]);
        if (has("fullStops")) languageData_.fullStops = stringList(settings[key]);
        if (has("usesCaps")) languageData_.usesCaps = isSet(key);
        if (has("rightToLeft")) languageData_.rightToLeft = isSet(key);
        if (has("tallCandies")) languageData_.tallCandies = isSet(key);
    } catch (const std::exception& e) {
        vnLog(VNLogLevel::Warning, std::string("The language pack's settings give \"") + key +
                                       "\" a value of the wrong kind (" + e.what() +
                                       "); the language data from there on keep their defaults.");
    }
}

// --- Points ------------------------------------------------------------------

std::optional<std::pair<float, float>> VantleAPIpImpl::conversionRatios(bool warn) const {
    if (platformWidth_ == 0 || platformHeight_ == 0) {
        if (warn)
            vnLog(VNLogLevel::Warning, "WARNING: no keyboard size set. You need to call "
                                       "VantleAPI::setPlatformKeyboardSize(float width, float "
                                       "height)");
        return std::nullopt;
    }
    return std::pair{static_cast<float>(internalWidth_) / static_cast<float>(platformWidth_),
                     static_cast<float>(internalHeight_) / static_cast<float>(platformHeight_)};
}

CGPoint VantleAPIpImpl::platformToInternal(CGPoint point, bool warn) const {
    auto ratios = conversionRatios(warn);
    if (!ratios) return point;
    return {point.x * ratios->first, point.y * ratios->second};
}

CGPoint VantleAPIpImpl::internalToPlatform(CGPoint point, bool warn) const {
    auto ratios = conversionRatios(warn);
    if (!ratios) return point;
    return {point.x / ratios->first, point.y / ratios->second};
}

void VantleAPIpImpl::setPlatformKeyboardSize(float width, float height) {
    platformWidth_ = width;
    platformHeight_ = height;
    dataCollector_->processEvent(VNEventType::KS, {width, height});
}

VNUnicodeString VantleAPIpImpl::getLanguagePackVersion() const {
    if (!archive_) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d", archive_->getJetMajor(), archive_->getJetMinor());
    return text;
}
