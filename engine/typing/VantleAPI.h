#pragma once
// The one object through which the keyboard side drives the engine. Every
// input operation forwards to the typing controller; points are converted
// between the host's keyboard size and the engine's internal one on the way.
// Engine failures surface as Vantle exceptions: the facade catches nothing.
//
//   VantleAPI api(listener);
//   api.setResourceFile("resourceArchive-en-US.jet", "");
//   api.loadResources();
//   api.setPlatformKeyboardSize(375, 216);
//   api.startTypingSession(false);
//   api.sendTap(x, y, 0, 0, "");
//   api.space(1.0f);

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "VNFacadeEnumerations.h"
#include "VNGeometry.h"
#include "VNKeyboard.h"
#include "VNKeyboardID.h"
#include "VNLog.h"
#include "VNUnicodeString.h"

class VantleAPIpImpl;
class VantleListenerInterface;
template <typename Client> struct VantleAPIAccess;

class VantleAPI {
public:
    // The listener must outlive this object.
    explicit VantleAPI(VantleListenerInterface& listener);
    ~VantleAPI();
    VantleAPI(const VantleAPI&) = delete;
    VantleAPI& operator=(const VantleAPI&) = delete;

    // --- Language loading -------------------------------------------------
    // Opens the language pack at path and loads its keyboard (keyboardName,
    // or the pack's default when empty or unknown). One pack per object.
    void setResourceFile(const char* path, VNUnicodeString keyboardName);
    // Loads the rest of the pack once; later calls do nothing.
    void loadResources();
    VNUnicodeString getLanguagePackVersion() const;
    VNUnicodeString getVersion();

    // --- Input gestures ---------------------------------------------------
    void space(float velocity);
    void backspace(float velocity);
    void previousSuggestion(float velocity);
    void nextSuggestion(float velocity);
    void enter(float velocity);
    void toggleShift();
    // A tap at (x, y) in the host's keyboard coordinates; text, when not
    // empty, is the key's own text instead of the nearest key's character.
    void sendTap(float x, float y, long long time, int unused, VNUnicodeString text);
    void longPress(VNLongPressType type, float x, float y);
    void cursorSelectionChanged(int start, int end);

    // --- Sessions and modes -----------------------------------------------
    void startTypingSession(bool trackCursorUpdates);
    void endTypingSession();
    bool setActiveKeyboard(VNKeyboardID id, bool b);
    VNKeyboardID getActiveKeyboardID();
    void setCorrectionMode(VNCorrectionMode mode);
    void setCapitalizationMode(VNCapitalizationMode mode);
    VNCapitalizationMode getCapitalizationMode();
    void setVoiceFeedback(bool on);
    void setDeleteMode(VNDeleteMode mode);
    void setFieldAction(VNFieldAction action);
    VNFieldAction getFieldAction();
    void setPunctuationSpaceMode(VNPunctuationSpaceMode mode);
    void setTextFieldType(VNTextFieldType type);
    bool isShifted();
    bool getRightToLeft() const;
    void setIsTracking(bool tracking);

    // --- Keyboard geometry, in the host's coordinates -----------------------
    void setPlatformKeyboardSize(float width, float height);
    // Character to key centre; keys without a place on the page are left out.
    std::map<VNUnicodeString, CGPoint> getKeymapForKeyboard(VNKeyboardID id, bool all);
    VNKeyboard::KeyMap getPointToCharVectorMapForKeyboard(VNKeyboardID id);
    VNUnicodeString getNearestChar(CGPoint point, VNKeyboardID id, int unused);

    // --- Recognition switches and dictionary --------------------------------
    bool knowsWord(VNUnicodeString word);
    void setSpaceBreaksEnabled(bool enabled);
    void setBlindMode(bool blind);
    void setUseAppleSymbols(bool useAppleSymbols);
    void setKeyDistanceNE(float along, float across);
    void setRotationNE(float mean, float deviation);
    void setKeyDistance2NE(float mean, float deviation);
    bool lockJetContents();
    bool unlockJetContents();

    // Where the engine's diagnostics go (VNLog.h); an empty sink restores
    // standard output.
    static void setLogSink(VNLogSink sink);
    static void setWritableDataDirectory(const std::string& directory);
    static const std::string& getWritableDataDirectory();
    static void dontWriteToDisk();
    static void addWordsToDictionary(const std::vector<VNUnicodeString>& words);
    static void removeWordsFromDictionary(const std::vector<VNUnicodeString>& words);

private:
    // The engine's own tests and tools reach the implementation through a
    // specialisation of VantleAPIAccess for a client type of their own (the
    // tests' is in tests/engine/support/VantleAPITestSeam.h); the keyboard
    // side has none.
    template <typename Client> friend struct VantleAPIAccess;

    std::unique_ptr<VantleAPIpImpl> impl_;
};
