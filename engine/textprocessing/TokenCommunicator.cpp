/*
 * Lets the use of one token change how another answers next. A grammar reports each answer through
 * postEvent, which looks up the channels of the transmitting token and visits the registered
 * receivers to arm or disarm them. The channels are owned copies of grammars, whereas the registry
 * holds plain pointers, so a grammar has to leave it before it is destroyed or moved elsewhere.
 */
#include "TokenCommunicator.h"

#include "JsonConditionalNodeFactory.h"
#include "JsonRead.h"
#include "VNException.h"

namespace TextProc {

std::shared_ptr<TokenCommunicator>
TokenCommunicator::makeFromJson(const Json::Value& json, JsonConditionalNodeFactory* nodes,
                                JsonActionFactory* actions) {
    auto communicator = std::make_shared<TokenCommunicator>();
    const Json::Value* list = JsonRead::member(json, "channels");
    // Settings without channels still give a usable communicator, whose events simply find no
    // receiver.
    if (!list) return communicator;
    for (const Json::Value& channel : *list) {
        const Json::Value* tx = JsonRead::member(channel, "tx");
        const Json::Value* rx = JsonRead::member(channel, "rx");
        const Json::Value* node = JsonRead::member(channel, "node");
        if (!tx || !rx || !node)
            VN_THROW(IOError, "%s", "GrammarCommunication needs tx, rx, and node blocks");
        TokenGrammar grammar(VNUnicodeString(JsonRead::text(*rx, "rx")));
        grammar.setTree(
            TokenGrammar::Tree(JsonConditionalNodeFactory::makeNode(*node, nodes, actions)));
        communicator->defineChannel(VNUnicodeString(JsonRead::text(*tx, "tx")), grammar);
    }
    return communicator;
}

void TokenCommunicator::defineChannel(const VNUnicodeString& tx, const TokenGrammar& grammar) {
    // Order matters when two channels of tx share a receiver: arming replaces the earlier
    // substitute, so the later channel wins.
    TokenGrammar& channel = channels[tx].emplace_back(grammar);
    // A channel answers; it never posts events of its own (and holding this
    // communicator would keep it alive for ever).
    channel.communicator.reset();
}

void TokenCommunicator::registerToken(TokenGrammar* g) {
    auto found = registered.find(g->token);
    // Handing a grammar its own communicator again changes nothing.
    if (found != registered.end() && found->second == g) return;
    if (found != registered.end())
        VN_THROW(PlainException, "%s", "TokenCommunitor cannot register two similar tokens!");
    registered.emplace(g->token, g);
}

void TokenCommunicator::unregisterToken(const TokenGrammar* g) {
    // Matching by address rather than by token means a grammar that never got registered cannot
    // remove another one that holds the same token.
    std::erase_if(registered, [g](const auto& entry) { return entry.second == g; });
}

TokenGrammar* TokenCommunicator::registeredGrammar(const VNUnicodeString& token) const {
    auto found = registered.find(token);
    return found == registered.end() ? nullptr : found->second;
}

void TokenCommunicator::arm(TokenGrammar& registered, const TokenGrammar& channel,
                            const VNUnicodeString& source) {
    // The channel is captured by value, so the substitute does not depend on the channel list
    // staying in place.
    registered.oneTimeSubstitute(
        [channel](const VNUnicodeString& before, const VNUnicodeString& after) {
            return channel.apply(before, after);
        });
    // The receiver remembers who armed it, so that its Substituted event can find the same
    // transmitter's channels again.
    registered.substituteSource = source;
}

void TokenCommunicator::disarm(TokenGrammar& registered) {
    // substituteSpent is left alone here: markDeleted still needs it to tell that the last answer
    // came from a channel.
    registered.resetSubstitute();
    registered.substituteSource = VNUnicodeString();
}

void TokenCommunicator::processEvent(const VNUnicodeString& tx, const Visitor& f) {
    auto list = channels.find(tx);
    if (list == channels.end()) return;
    for (const TokenGrammar& channel : list->second)
        if (TokenGrammar* r = registeredGrammar(channel.token)) f(*r, channel);
}

void TokenCommunicator::postEvent(const TokenGrammar& g, EventType e) {
    if (e == OwnTree) {
        // Copied: arming g itself replaces its source while we still read it.
        VNUnicodeString source = g.token;
        processEvent(source, [&source](TokenGrammar& r, const TokenGrammar& channel) {
            arm(r, channel, source);
        });
    } else {
        // Copied because disarming g itself clears its source during the visit. All registered
        // receivers of that source are disarmed: if "a" transmits to "b" and "c", an answer of "b"
        // from its channel also cancels the one waiting in "c".
        VNUnicodeString source = g.substituteSource;
        processEvent(source, [](TokenGrammar& r, const TokenGrammar&) { disarm(r); });
    }
}

void TokenCommunicator::markDeleted(const VNUnicodeString& deleted) {
    VNUnicodeString token = deleted;
    processEvent(token, [&token](TokenGrammar& r, const TokenGrammar& channel) {
        // Take a quote mark with a channel to itself: the first use answers from its own tree and
        // arms it, the second from the channel. Deleting the second finds the substitute spent and
        // arms it again; deleting the first finds it unspent and disarms, so the next use is a
        // first one again.
        if (channel.token == token && r.substituteSpent) {
            // The deleted token had answered from the channel: the next one does again.
            arm(r, channel, token);
        } else {
            disarm(r);
        }
    });
}

} // namespace TextProc
