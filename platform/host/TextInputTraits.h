#pragma once
// What a host field tells the keyboard about itself. The values are the
// platform's own numbering: the keyboard side maps them to engine modes by
// number, and a value outside the named ones still passes through.

namespace vantle {

enum class KeyboardType : int {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
    DecimalPad = 8,
    Twitter = 9,
    WebSearch = 10,
};

enum class ReturnKeyType : int {
    Default = 0,
    Go = 1,
    SearchEngine = 2, // the platform's first web-search-engine key
    Join = 3,
    Next = 4,
    Route = 5,
    Search = 6,
    Send = 7,
    OtherSearchEngine = 8, // the second one
    Done = 9,
    EmergencyCall = 10,
};

enum class AutocapitalizationType : int {
    None = 0,
    Words = 1,
    Sentences = 2,
    AllCharacters = 3,
};

enum class AutocorrectionType : int {
    Default = 0,
    No = 1,
    Yes = 2,
};

struct TextInputTraits {
    KeyboardType keyboardType = KeyboardType::Default;
    ReturnKeyType returnKeyType = ReturnKeyType::Default;
    AutocapitalizationType autocapitalizationType = AutocapitalizationType::Sentences;
    AutocorrectionType autocorrectionType = AutocorrectionType::Default;
    bool secureTextEntry = false;

    friend bool operator==(const TextInputTraits&, const TextInputTraits&) = default;
};

} // namespace vantle
