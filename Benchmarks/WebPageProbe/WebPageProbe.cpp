// A phone-sized window that shows a web page and then closes it, reporting the process's resident memory at each
// step as one line to descriptor 3 ("before_kb=… loaded_kb=… closed_kb=…"): once the window has drawn without
// a page, once the page has loaded and drawn, and `closedWaitSeconds` after the web view is gone. The page comes
// from an https server of its own on 127.0.0.1, whose throwaway certificate the engine is told to trust (by its
// key, for this process only). The memory benchmark of web pages launches it; nothing else should.

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Network/URL.h"
#include "Platform/UI/App/MainRunLoop.h"
#include "Platform/UI/App/Window.h"
#include "Platform/UI/Navigation/ViewController.h"
#include "Platform/UI/Views/WebView.h"

namespace {

constexpr int reportDescriptor = 3;

// A P-256 key and a self-signed certificate for 127.0.0.1, made for this run.
class Certificate {
public:
    Certificate() : key_(EVP_EC_gen("P-256")), cert_(X509_new()) {
        if (!key_ || !cert_) throw std::runtime_error("cannot make a test key");
        X509_set_version(cert_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert_), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 24 * 3600);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(cert_, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, cert_, cert_, nullptr, nullptr, 0);
        X509_EXTENSION* names = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
        if (!names || !X509_add_ext(cert_, names, -1) || !X509_sign(cert_, key_, EVP_sha256()))
            throw std::runtime_error("cannot sign the test certificate");
        X509_EXTENSION_free(names);
    }
    ~Certificate() {
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }
    Certificate(const Certificate&) = delete;
    Certificate& operator=(const Certificate&) = delete;

    X509* cert() const { return cert_; }
    EVP_PKEY* key() const { return key_; }

    // Base64 of the SHA-256 of the public key's DER: how the engine names a key it is told to trust.
    std::string publicKeyHash() const {
        unsigned char* der = nullptr;
        int length = i2d_PUBKEY(key_, &der);
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int digestLength = 0;
        EVP_Digest(der, static_cast<size_t>(length), digest, &digestLength, EVP_sha256(), nullptr);
        OPENSSL_free(der);
        std::string encoded(4 * ((digestLength + 2) / 3), '\0');
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()), digest, static_cast<int>(digestLength));
        return encoded;
    }

private:
    EVP_PKEY* key_;
    X509* cert_;
};

constexpr double settleSeconds = 1.0;
constexpr double closedWaitSeconds = 5.0;

// A page of some substance: styled text, a table and a script, as a service's privacy page has.
std::string pageText() {
    std::string body = "<!DOCTYPE html><html><head><title>Privacy</title><style>body{font:16px sans-serif;margin:20px}"
                       "td{border:1px solid #ccc;padding:4px}</style></head><body><h1>Privacy policy</h1>";
    for (int section = 0; section < 40; ++section) {
        body += "<h2>Section " + std::to_string(section) + "</h2><p>";
        for (int word = 0; word < 120; ++word) body += "data ";
        body += "</p><table><tr><td>kept</td><td>shared</td><td>sold</td></tr></table>";
    }
    body += "<script>document.title = 'Privacy (' + document.querySelectorAll('p').length + ')';</script></body></html>";
    return body;
}

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = -1;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(4096, '\n');
    }
    return value;
}

struct FinishWatch final : ui::WebViewDelegate {
    bool ended = false;
    void webViewDidFinishLoad(ui::WebView&) override { ended = true; }
    void webViewDidFailLoad(ui::WebView&, const platform::Error&) override {
        std::fprintf(stderr, "the page failed to load\n");
        ::_exit(2);
    }
};

struct Probe {
    std::shared_ptr<ui::Window> window = ui::Window::create(ui::Rect(0, 0, 375, 667));
    std::shared_ptr<ui::ViewController> controller = ui::ViewController::create();
    std::shared_ptr<ui::WebView> web;
    std::shared_ptr<FinishWatch> watch = std::make_shared<FinishWatch>();
    long before = 0, loaded = 0;
    std::string url;
};

void after(double seconds, std::function<void()> step) { platform::DispatchQueue::main().asyncAfter(seconds, step); }

void awaitLoad(Probe& probe) {
    after(0.05, [&probe] {
        if (!probe.watch->ended) return awaitLoad(probe);
        after(settleSeconds, [&probe] {
            probe.loaded = residentKilobytes();
            probe.web->removeFromSuperview();
            probe.web.reset();
            after(closedWaitSeconds, [&probe] {
                ::dprintf(reportDescriptor, "before_kb=%ld loaded_kb=%ld closed_kb=%ld\n", probe.before, probe.loaded,
                          residentKilobytes());
                ::_exit(0);
            });
        });
    });
}

}  // namespace

int main(int argc, char** argv) {
    Certificate certificate;
    std::string flags = "--ignore-certificate-errors-spki-list=" + certificate.publicKeyHash();
    if (const char* given = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS"); given && *given) flags = given + (" " + flags);
    ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
    httplib::SSLServer server(certificate.cert(), certificate.key());
    const std::string page = pageText();
    server.Get("/privacy", [&page](const httplib::Request&, httplib::Response& response) {
        response.set_content(page, "text/html");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) return 1;
    std::thread serving([&server] { server.listen_after_bind(); });
    serving.detach();

    platform::MainRunLoop runLoop(argc, argv);
    static Probe probe;
    probe.url = "https://127.0.0.1:" + std::to_string(port) + "/privacy";
    probe.controller->view()->setBackgroundColor(ui::Color::whiteColor());
    probe.window->setRootViewController(probe.controller);
    probe.window->makeKeyAndVisible();
    after(settleSeconds, [] {
        probe.before = residentKilobytes();
        probe.web = ui::WebView::create(ui::Rect(0, 64, 375, 603));
        probe.web->delegate = probe.watch;
        probe.controller->view()->addSubview(probe.web);
        if (!probe.web->load(*platform::URL::fromString(probe.url))) ::_exit(2);
        awaitLoad(probe);
    });
    return runLoop.run();
}
