#include "VNTypingController.h"

#include <algorithm>
#include <cstdio>
#include <cxxabi.h>
#include <typeinfo>

#include "JsonActionFactory.h"
#include "JsonConditionalNodeFactory.h"
#include "SystemsIntegrator.h"
#include "VNConsistencyChecker.h"
#include "VNDataCollector.h"
#include "VNJsonReader.h"
#include "VNKeyTapRecognizer.h"
#include "VNKeyboard.h"
#include "VNKeyboardID.h"
#include "VNLanguageData.h"
#include "VNLocale.h"
#include "VNTapsToWords.h"
#include "VNTextBlock.h"
#include "VNTextBlockCursor.h"
#include "VantleListenerInterface.h"

namespace {

bool gDebugOutput = false;

// The built-in punctuation grammars, in the same form as a language pack's
// settings so that they go through the same factories. A closing mark gets a
// space after it unless one follows already; a quotation mark alternates
// between opening (a space before it, after a word) and closing (a space
// after it) through a channel from the mark to itself.
const char* const kBuiltInGrammar = R"json({
  "actionFactory": [
    {"name": "spaceAfter",
     "action": {"type": "InsertAction", "target": " ", "direction": "Forward"}},
    {"name": "spaceBefore",
     "action": {"type": "InsertAction", "target": " ", "direction": "Backward"}}
  ],
  "nodeFactory": [
    {"name": "closing",
     "node": {"test": "IsSeparatorAfter",
              "ifFalse": {"node": {"test": "TerminalCondition",
                                   "answer": {"postAction": {"action": {"namedAction": "spaceAfter"}}}}}}},
    {"name": "opening",
     "node": {"test": "IsEmptyBefore",
              "ifFalse": {"node": {"test": "IsSeparatorBefore",
                                   "ifFalse": {"node": {"test": "TerminalCondition",
                                                        "answer": {"preAction": {"action": {"namedAction": "spaceBefore"}}}}}}}}}
  ],
  "grammar": [
    {"tokens": [".", "?", "!", ",", ")", "]", ";"], "node": {"namedNode": "closing"}},
    {"tokens": ["\""], "node": {"namedNode": "opening"}}
  ],
  "grammarCommunication": {
    "channels": [{"tx": "\"", "rx": "\"", "node": {"namedNode": "closing"}}]
  }
})json";

Json::Value parseBuiltInGrammar() {
    Json::Value value;
    VNJsonReader::parse(kBuiltInGrammar, value);
    return value;
}

std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status != 0 || name == nullptr) return "<UNKNOWN>";
    std::string readable(name);
    std::free(name);
    return readable;
}

} // namespace

void VNTypingController::setDebugOutput(bool on) {
    gDebugOutput = on;
}
bool VNTypingController::debugOutput() {
    return gDebugOutput;
}

VNTypingController::VNTypingController(VantleListenerInterface& l, SystemsIntegrator* integrator,
                                       VNLanguageData& data,
                                       std::shared_ptr<VNDataCollector> collector)
    : listener(l), languageData(data), dataCollector(std::move(collector)) {
    communicator = std::make_shared<TextProc::TokenCommunicator>();
    installBuiltInGrammars();
    consistencyChecker = std::make_unique<VNConsistencyChecker>(listener, *this);
    autoLearn = std::make_unique<VNAutoLearn>(integrator, dataCollector, listener);
    populateSpecialVectors();
    auto* block = new VNTextBlock();
    textBlocks.push_back(block);
    resetTextBlockCursor(block, 0, 0);
    updater.bind(this);
    systemsIntegrator = integrator;
    versionNumber = VNUnicodeString("196");
}

VNTypingController::~VNTypingController() {
    GCtextBlocks();
    textBlockCursor.reset();
    consistencyChecker.reset();
}

void VNTypingController::installBuiltInGrammars() {
    Json::Value rules = parseBuiltInGrammar();
    TextProc::JsonActionFactory actions;
    TextProc::JsonConditionalNodeFactory nodes;
    actions.parse(rules["actionFactory"]);
    nodes.setActionFactory(&actions);
    nodes.setLanguageData(&languageData);
    nodes.parse(rules["nodeFactory"]);
    GrammarMap grammars = TextProc::TokenGrammar::makeFromJson(rules["grammar"], &nodes, &actions);
    communicator =
        TextProc::TokenCommunicator::makeFromJson(rules["grammarCommunication"], &nodes, &actions);
    grammarsByMode[VNPunctuationSpaceMode_0] = GrammarMap();
    grammarsByMode[VNPunctuationSpaceMode_1] = grammars;
    grammarsByMode[VNPunctuationSpaceMode_SETTINGS] = grammars;
    // Only the grammars in their final place register with the communicator.
    for (auto& [token, grammar] : grammarsByMode[VNPunctuationSpaceMode_SETTINGS])
        grammar.setComm(communicator);
}

void VNTypingController::initializeGrammarRules(const Json::Value& settings) {
    std::shared_ptr<TextProc::TokenCommunicator> newCommunicator;
    TextProc::JsonActionFactory actions;
    TextProc::JsonConditionalNodeFactory nodes;
    try {
        actions.parse(settings["actionFactory"]);
        nodes.setActionFactory(&actions);
        nodes.setLanguageData(&languageData);
        nodes.parse(settings["nodeFactory"]);
        newCommunicator = TextProc::TokenCommunicator::makeFromJson(
            settings["grammarCommunication"], &nodes, &actions);
    } catch (const std::exception&) {
        // Malformed rules leave the built-in grammars in force.
        return;
    }
    GrammarMap grammars;
    try {
        grammars = TextProc::TokenGrammar::makeFromJson(settings["grammar"], &nodes, &actions);
    } catch (const std::exception&) {
        return;
    }
    // Settings without grammars keep the built-in ones, channels included.
    if (grammars.empty()) return;
    communicator = std::move(newCommunicator);
    GrammarMap& settingsGrammars = grammarsByMode[VNPunctuationSpaceMode_SETTINGS];
    settingsGrammars.clear();
    for (auto& [token, grammar] : grammars)
        settingsGrammars.emplace(token, grammar);
    for (auto& [token, grammar] : settingsGrammars)
        grammar.setComm(communicator);
}

const TextProc::TokenGrammar* VNTypingController::getGrammar(VNPunctuationSpaceMode mode,
                                                             const VNUnicodeString& symbol) const {
    auto byMode = grammarsByMode.find(mode);
    if (byMode == grammarsByMode.end()) return nullptr;
    auto found = byMode->second.find(symbol);
    return found == byMode->second.end() ? nullptr : &found->second;
}

void VNTypingController::populateSpecialVectors() {
    for (const char* prefix : {"@", "www", "http", "https", "ftp"})
        urlPrefixes.emplace_back(prefix);
    for (const char* smiley : {"😊", "😃", "😉", "😜", "😞"})
        emoticons.emplace_back(smiley);
    static const std::pair<const char*, const char*> kEmoji[] = {
        {"pizza", "🍕"},     {"car", "🚗"},        {"banana", "🍌"},  {"apple", "🍎"},
        {"beer", "🍺"},      {"cool", "🆒"},       {"cake", "🎂"},    {"pineapple", "🍍"},
        {"money", "💵"},     {"fish", "🐠"},       {"penguin", "🐧"}, {"taxi", "🚕"},
        {"police", "🚓"},    {"jeans", "👖"},      {"crown", "👑"},   {"hamburger", "🍔"},
        {"cherries", "🍒"},  {"strawberry", "🍓"}, {"fries", "🍟"},   {"candy", "🍬"},
        {"lollipop", "🍭"},  {"doughnut", "🍩"},   {"rocket", "🚀"},  {"train", "🚄"},
        {"ambulance", "🚑"}, {"lock", "🔒"},       {"battery", "🔋"}, {"fire", "🔥"},
    };
    for (const auto& [word, emoji] : kEmoji)
        wordToEmoji.emplace(word, emoji);
}

// --- Block ownership -------------------------------------------------------

VNTypingController::HeldBlock::HeldBlock(VNTypingController& c, VNTextBlock* b)
    : controller(c), block(b) {
    controller.heldBlocks.push_back(this);
}

VNTypingController::HeldBlock::~HeldBlock() {
    auto& held = controller.heldBlocks;
    held.erase(std::remove(held.begin(), held.end(), this), held.end());
}

void VNTypingController::retireTextBlock(VNTextBlock* block) {
    if (lastSuggestionsTextBlock == block) lastSuggestionsTextBlock = nullptr;
    if (lastDeletedTextBlock == block) lastDeletedTextBlock = nullptr;
    for (HeldBlock* held : heldBlocks)
        if (held->block == block) held->block = nullptr;
    if (textBlockCursor) textBlockCursor->forgetTextBlock(block);
    // The block's own destructor clears it from the split memo it holds.
}

void VNTypingController::destroyTextBlock(VNTextBlock* block) {
    if (block == nullptr) return;
    retireTextBlock(block);
    delete block;
}

void VNTypingController::GCtextBlocks() {
    std::vector<VNTextBlock*> blocks;
    blocks.swap(textBlocks);
    for (VNTextBlock* block : blocks)
        destroyTextBlock(block);
}

void VNTypingController::resetTextBlockCursor(VNTextBlock* block, int indexInVector,
                                              int indexInBlock) {
    textBlockCursor = std::make_unique<VNTextBlockCursor>(
        textBlocks, block, indexInVector, indexInBlock,
        [this](VNTextBlock* retired) { retireTextBlock(retired); });
}

int VNTypingController::indexOfTextBlock(const VNTextBlock* block) const {
    for (size_t i = 0; i < textBlocks.size(); ++i)
        if (textBlocks[i] == block) return static_cast<int>(i);
    return -1;
}

VNTextBlock* VNTypingController::blockAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= textBlocks.size()) return nullptr;
    return textBlocks[static_cast<size_t>(index)];
}

VNTextBlock* VNTypingController::newEmptyModel() {
    GCtextBlocks();
    auto* block = new VNTextBlock();
    textBlocks.push_back(block);
    resetTextBlockCursor(block, 0, 0);
    return block;
}

// --- Batch edits -----------------------------------------------------------

void VNTypingController::batchEditWithBlock(const char* name, const std::function<void()>& edit) {
    inBatchEdit = true;
    listener.onBeginBatchEdit();
    batchEditName = name ? name : "";
    try {
        edit();
    } catch (const std::exception& e) {
        try {
            onEndBatchEdit();
        } catch (...) {
            // The edit's own failure is the one the caller needs to see.
        }
        std::printf("%s:\t", "batchEditWithBlock");
        // An exception's text may quote typed text; it is shown only with
        // debug output on.
        const char* what = e.what();
        std::printf("Uncaught C++ exception, type: '%s', .what() description:\n%s",
                    readableTypeName(typeid(e)).c_str(),
                    !gDebugOutput     ? "<withheld: debug output is off>"
                    : (what && *what) ? what
                                      : "<no what() description available>");
        std::printf("\n");
        std::fflush(stdout);
        throw;
    } catch (...) {
        try {
            onEndBatchEdit();
        } catch (...) {
        }
        std::printf("%s:\t", "batchEditWithBlock");
        std::printf("Uncaught C++ exception, UNKNOWN type.");
        std::printf("\n");
        std::fflush(stdout);
        throw;
    }
    onEndBatchEdit();
}

void VNTypingController::onEndBatchEdit() {
    inBatchEdit = false;
    // A change the host reported during the edit is applied now, once, with
    // the last values received. Echoes it causes in turn are collected the
    // same way, so the host still sees a single batch.
    try {
        for (int round = 0; pendingSelectionChange && round < 8; ++round) {
            pendingSelectionChange = false;
            inBatchEdit = true;
            if (typingSessionActive && !absorbEcho(pendingSelectionStart, pendingSelectionEnd))
                applySelectionChange(pendingSelectionStart, pendingSelectionEnd);
            inBatchEdit = false;
        }
    } catch (...) {
        inBatchEdit = false;
        pendingSelectionChange = false;
        listener.onEndBatchEdit();
        throw;
    }
    inBatchEdit = false;
    pendingSelectionChange = false;
    listener.onEndBatchEdit();
}

// --- Modes -----------------------------------------------------------------

void VNTypingController::setCorrectionMode(VNCorrectionMode mode) {
    if (mode == correctionMode) return;
    correctionMode = mode;
    updateShiftState(false);
    if (dataCollector) dataCollector->processEvent(VNEventType::AC, {mode});
}

void VNTypingController::setFieldAction(VNFieldAction action) {
    if (action != fieldAction) fieldAction = action;
}

void VNTypingController::setPunctuationSpaceMode(VNPunctuationSpaceMode mode) {
    if (mode != punctuationSpaceMode) punctuationSpaceMode = mode;
}

void VNTypingController::setTextFieldType(VNTextFieldType type) {
    if (type != textFieldType) textFieldType = type;
}

void VNTypingController::setMaxNumberOfSuggestions(int n) {
    // The stored value counts the candidates after the first one.
    if (n >= 1) maxNumberOfSuggestions = n - 1;
}

void VNTypingController::longPress(VNLongPressType type, float x, float y) {
    if (dataCollector)
        dataCollector->processEvent(VNEventType::LP,
                                    {type, static_cast<double>(x), static_cast<double>(y)});
    lastLongPressType = type;
}

bool VNTypingController::setActiveKeyboard(VNKeyboardID id, bool b) {
    std::shared_ptr<VNKeyboard> keyboard =
        systemsIntegrator ? systemsIntegrator->getKeyboard() : nullptr;
    if (!keyboard || !keyboard->isValidKeyboardID(id)) return false;
    if (id != keyboard->getCurrentKeyboardID()) {
        keyboard->setCurrentKeyboardID(id);
        if (dataCollector) dataCollector->processEvent(VNEventType::KB, {id, b});
    }
    return true;
}

VNKeyboardID VNTypingController::getActiveKeyboardID() {
    std::shared_ptr<VNKeyboard> keyboard =
        systemsIntegrator ? systemsIntegrator->getKeyboard() : nullptr;
    return keyboard ? keyboard->getCurrentKeyboardID() : kVNKeyboardIDQWERTY;
}

void VNTypingController::setCapitalizationMode(VNCapitalizationMode mode) {
    if (mode == capitalizationMode) return;
    capitalizationMode = mode;
    listener.onCapitalizationModeChanged(mode);
    updateShiftState(false);
    if (dataCollector) dataCollector->processEvent(VNEventType::CAPS, {mode});
}

// --- Queries ---------------------------------------------------------------

VNUnicodeString VNTypingController::getTextFromTextBlocks() const {
    std::u16string text;
    for (const VNTextBlock* block : textBlocks) {
        text += block->getText().units();
        if (block->getIsSpaceEnabled()) text += u' ';
    }
    return VNUnicodeString(std::move(text));
}

std::string VNTypingController::getTextBlockInfos() const {
    std::string infos;
    for (size_t i = 0; i < textBlocks.size(); ++i)
        infos += textBlocks[i]->getTextBlockInfo(static_cast<int>(i));
    return infos;
}

VNUnicodeString VNTypingController::getVersionNumber() {
    return VNUnicodeString("TypingController v") + versionNumber;
}

int VNTypingController::getSpaceBarState() const {
    const VNTextBlock* current = textBlockCursor->getCurrentTextBlock();
    const VNTextBlock* previous = textBlockCursor->getPreviousTextBlock();
    if (current == nullptr || previous == nullptr) return VNMessageType_SPACEBAR_STATE_CLEAR;
    if (current->getLength() > 0 || correctionMode == VNCorrectionMode_NO_AUTOCORRECTION ||
        !previous->getIsSpaceEnabled() || textBlockCursor->getIndexInTextBlock() != 0)
        return VNMessageType_SPACEBAR_STATE_CLEAR;
    if (!previous->getIsPunctuationInside() || previous->getSuggestionIndex() != 0)
        return VNMessageType_SPACEBAR_STATE_PUNCTUATION;
    return VNMessageType_SPACEBAR_STATE_CLEAR;
}

void VNTypingController::testTBIntegrity() const {
    textBlockCursor->testIntegrity(&textBlocks);
}

std::string VNTypingController::displayString(bool withPoints, bool withBlockLines) const {
    const VNTextBlockCursor& cursor = *textBlockCursor;
    char line[160];
    std::string out;
    std::snprintf(line, sizeof line, "CURSOR     : indexInVector %d, indexInTB %d, pos %d\n",
                  cursor.getIndexOfCurrentTextBlockInVector(), cursor.getIndexInTextBlock(),
                  userCursorPos);
    out += line;
    std::snprintf(line, sizeof line, "COMPOSING  : %zu -> %zu\n",
                  static_cast<size_t>(composingRegionStart),
                  static_cast<size_t>(composingRegionEnd));
    out += line;
    // One mark per block: '+' when a space follows it, '-' when not.
    out += "LONG DISP  :";
    for (size_t i = 0; i < textBlocks.size(); ++i) {
        const VNTextBlock* block = textBlocks[i];
        std::string text =
            block->isNewLineTextBlock() ? std::string("\\n") : block->getText().utf8String();
        if (static_cast<int>(i) == cursor.getIndexOfCurrentTextBlockInVector()) {
            VNUnicodeString units = block->getText();
            int at = std::min(std::max(cursor.getIndexInTextBlock(), 0),
                              static_cast<int>(units.length()));
            text = units.takeFromTo(0, static_cast<size_t>(at)).utf8String() + "|" +
                   units.drop(static_cast<size_t>(at)).utf8String();
        }
        out += " <" + text + ">" + (block->getIsSpaceEnabled() ? "+" : "-");
    }
    out += "\n";
    if (withBlockLines)
        for (size_t i = 0; i < textBlocks.size(); ++i)
            out += textBlocks[i]->displayString(static_cast<int>(i), withPoints) + "\n";
    if (cursor.lostIntegrity(&textBlocks))
        out += "!!!!!!!!!! INVALID TEXT BLOCK CURSOR !!!!!!!!!!\n";
    return out;
}

void VNTypingController::printfTextBlocks(bool withPoints) const {
    if (!gDebugOutput) return;
    std::printf("%s", displayString(withPoints, false).c_str());
}

void VNTypingController::printTextBlocks(bool withPoints) const {
    printfTextBlocks(withPoints);
}

// --- Sessions --------------------------------------------------------------

void VNTypingController::startTypingSession(bool trackCursorUpdates) {
    startTypingSessionWithExtra(trackCursorUpdates, VNFieldAction_SESSION_START,
                                VNKeyboardSize_DEFAULT, VNKeyboardLayout_DEFAULT,
                                VNKeyboardAlpha_DEFAULT);
}

void VNTypingController::startTypingSessionWithExtra(bool trackCursorUpdates, VNFieldAction action,
                                                     VNKeyboardSize size, VNKeyboardLayout layout,
                                                     VNKeyboardAlpha alpha) {
    if (typingSessionActive) endTypingSession();
    skipCursorUpdateExpectation = !trackCursorUpdates;
    typingSessionActive = true;
    lastDeletedWord.clear();
    lastDeletedWordEntered.clear();
    parseExistingText(VNUnicodeString(), -1, false);
    // The case of the first letter follows from where the cursor landed.
    updateShiftState(false);
    sendSpacebarState(true);
    if (dataCollector && dataCollector->isDataCollectionEnabled()) {
        bool spaceBreaks = systemsIntegrator && systemsIntegrator->getSpaceBreaksEnabled();
        bool missingTaps = systemsIntegrator && systemsIntegrator->getMissingTapsEnabled();
        dataCollector->processEvent(VNEventType::STS,
                                    {vn_get_time(), correctionMode, capitalizationMode, shifted,
                                     userCursorPos, deleteMode, action, punctuationSpaceMode,
                                     textFieldType, size, layout, alpha, spaceBreaks, missingTaps,
                                     verticalSwipeInverted});
        VNUnicodeString text = getTextFromTextBlocks();
        dataCollector->processEvent(VNEventType::ST, {text});
    }
}

void VNTypingController::endTypingSession() {
    if (dataCollector && dataCollector->isDataCollectionEnabled() && typingSessionActive) {
        VNUnicodeString text = getTextFromTextBlocks();
        VNUnicodeString infos(getTextBlockInfos());
        dataCollector->processEvent(VNEventType::ET, {text});
        dataCollector->processEvent(VNEventType::TI, {infos});
        dataCollector->processEvent(VNEventType::ETS, {vn_get_time()});
    }
    std::shared_ptr<VNKeyTapRecognizer> recognizer;
    if (systemsIntegrator && systemsIntegrator->getTapsToWords())
        recognizer = systemsIntegrator->getTapsToWords()->getKeyTapRecognizer();
    if (updateNoiseEstimation && recognizer) {
        for (const VNTextBlock* block : textBlocks) {
            const VNUnicodeString& corrected = block->getCorrectedText();
            if (corrected.gLength() < 2) continue;
            VNUnicodeString lower = corrected.lowerCaseString();
            VNUnicodeString first = lower.gCharAt(0);
            bool allSame = true;
            for (int i = 0; allSame && i < static_cast<int>(lower.length());
                 i += lower.lengthOfNextGraphemeAt(i))
                allSame = lower.graphemeAtIndex(i) == first;
            if (allSame) continue;
            std::vector<CGPoint> points = block->getRequest().getPoints(true);
            if (points.empty()) continue;
            recognizer->updateNoiseEstimation(points.data(), points.size(), corrected, 9999);
        }
    }
    typingSessionActive = false;
    reset();
    newEmptyModel();
    doFakeCorrections = false;
}

void VNTypingController::reset() {
    GCtextBlocks();
    userCursorPos = 0;
    ignoreNextCursorUpdateCount = 0;
}
