#include "IntrospectionEndpoint.h"

#include <httplib.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace vantle::test {

struct IntrospectionEndpoint::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<int> requests{0};
    std::atomic<bool> listening{true};
};

IntrospectionEndpoint::IntrospectionEndpoint(std::string token, std::string email) : impl_(std::make_unique<Impl>()) {
    Impl* impl = impl_.get();
    impl->server.Post("/introspect", [impl, token, email](const httplib::Request& request, httplib::Response& response) {
        ++impl->requests;
        // A server that ignores the status would let an error page through:
        // refusal is in the body, always with 200.
        bool active = request.has_param("token") && request.get_param_value("token") == token;
        response.set_content(active ? R"({"active": true, "email": ")" + email + R"("})" : R"({"active": false})",
                             "application/json");
    });
    impl->port = impl->server.bind_to_any_port("127.0.0.1");
    if (impl->port <= 0) throw std::runtime_error("introspection endpoint: cannot bind 127.0.0.1");
    // Bound and listening already: connections wait in the backlog until the
    // thread accepts them.
    impl->thread = std::thread([impl] {
        impl->server.listen_after_bind();
        impl->listening = false;
    });
    // stop() does nothing to a server not yet running, which would then run
    // for ever: the endpoint is only handed out once it runs.
    while (!impl->server.is_running() && impl->listening) std::this_thread::yield();
}

IntrospectionEndpoint::~IntrospectionEndpoint() {
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

std::string IntrospectionEndpoint::url() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + "/introspect";
}

int IntrospectionEndpoint::requestCount() const { return impl_->requests.load(); }

} // namespace vantle::test
