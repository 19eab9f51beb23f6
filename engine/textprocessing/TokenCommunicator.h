#pragma once
// Channels between token grammars: after a use of the transmitting token, the
// next use of the receiving token answers once from the channel's own tree.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <json/value.h>

#include "TokenGrammar.h"
#include "VNUnicodeString.h"

namespace TextProc {

class TokenCommunicator {
public:
    enum EventType {
        Substituted = 0, // the grammar answered from its one-time substitute
        OwnTree = 1,     // it answered from its own tree
    };

    using Visitor = std::function<void(TokenGrammar& registered, const TokenGrammar& channel)>;

    TokenCommunicator() = default;
    // The registry points at grammars by address; a copy would point at them
    // without their knowing, so there is none.
    TokenCommunicator(const TokenCommunicator&) = delete;
    TokenCommunicator& operator=(const TokenCommunicator&) = delete;

    // Reads the settings' "grammarCommunication" object.
    static std::shared_ptr<TokenCommunicator> makeFromJson(const Json::Value& json,
                                                           JsonConditionalNodeFactory* nodes,
                                                           JsonActionFactory* actions);

    // Appends a copy of the grammar (its token is the receiving token) to the
    // channels of tx.
    void defineChannel(const VNUnicodeString& tx, const TokenGrammar& grammar);

    // Makes g the grammar that answers for its token. g must stay where it is
    // while registered; it leaves the registry when it goes away.
    void registerToken(TokenGrammar* g);
    void unregisterToken(const TokenGrammar* g);
    TokenGrammar* registeredGrammar(const VNUnicodeString& token) const;

    // The token was deleted from the text: a channel from the token to itself
    // re-arms or disarms so that the next use repeats the deleted one's role.
    void markDeleted(const VNUnicodeString& token);

    void postEvent(const TokenGrammar& g, EventType e);
    // Calls f for each channel of tx whose receiving token has a registered
    // grammar, in channel order.
    void processEvent(const VNUnicodeString& tx, const Visitor& f);

private:
    static void arm(TokenGrammar& registered, const TokenGrammar& channel,
                    const VNUnicodeString& source);
    static void disarm(TokenGrammar& registered);

    std::map<VNUnicodeString, std::vector<TokenGrammar>> channels;
    std::map<VNUnicodeString, TokenGrammar*> registered;
};

} // namespace TextProc
