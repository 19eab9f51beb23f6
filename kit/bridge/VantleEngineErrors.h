#pragma once
// How the keyboard side's bridge deals with failure:
// - The engine throws; the bridge catches at four calls only. Loading a
//   language pack turns the exception into an error object of the domain
//   below, and the engine counts as not loaded. Ending a typing session, a
//   long press and a shift tap write the exception's description to standard
//   output and tell the client with one of the codes below; the call returns
//   normally.
// - A language without a pack is an error object as well, never an exception.
// - The bridge's own invariants (the listener's link to the keyboard,
//   keyboard states, sound indices) are assertions that name what failed.
// - Nothing the bridge writes out carries typed text.

inline constexpr const char* VANTLE_ENGINE_ERROR_DOMAIN = "com.morravine.vantle";
inline constexpr const char* VANTLE_ENGINE_RESOURCE_LOAD_ERROR = "VantleEngineResourceLoadError";
inline constexpr const char* VANTLE_ENGINE_RESOURCE_NOT_FOUND_ERROR =
    "VantleEngineResourceNotFoundError";

// Codes of the error objects in VANTLE_ENGINE_ERROR_DOMAIN.
enum VantleEngineErrorCode : int {
    // The pack was found but did not load; the engine's text is the reason.
    VantleEngineErrorCode_RESOURCE_LOAD = 1,
    // No pack for the language, nor for the bundled one, or none could be read.
    VantleEngineErrorCode_RESOURCE_NOT_FOUND = 2,
};

// What the client's respondToAPIError is told.
enum VantleAPIErrorCode : int {
    VantleAPIErrorCode_NOT_LOADED = 0, // a session start before a pack was loaded
    VantleAPIErrorCode_LONG_PRESS = 1,
    VantleAPIErrorCode_SHIFT_OR_SESSION_END = 2,
};
