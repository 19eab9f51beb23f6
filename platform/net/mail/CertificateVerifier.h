#pragma once
// The check a mail connection passes before it sends any credential: the
// server's certificate chain leads to a trusted root (the system's store,
// plus an optional CA file) and its leaf names the host that was dialled.
// OpenSSL does the checking, whatever TLS library carried the handshake.

#include "Error.h"

#include <string>
#include <vector>

namespace vantle {

// `chain` holds DER certificates, the server's own first. `host` is a DNS
// name or an IP address literal. None when the chain is good for the host.
MaybeError verifyServerCertificate(const std::vector<std::string>& chain, const std::string& host,
                                   const std::string& caFile);

} // namespace vantle
