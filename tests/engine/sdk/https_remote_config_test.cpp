// HTTPS: the remote document is only taken from a server whose certificate the system trusts.
// A server on loopback with a self-signed certificate answers a client that skips the check, so
// the refusal comes from the check alone.

#include "engine/core/Log.h"
#include "engine/sdk/HttpRemoteConfig.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

namespace {

// Makes and owns a short-lived key and certificate for 127.0.0.1. If either cannot be created, the
// constructor stops early and Ok reports it; the OpenSSL free functions accept null, so the
// destructor needs no check.
struct SelfSigned {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;

    SelfSigned()
    {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        if (!key || !cert) return;
        // The field counts from zero, so 2 means X.509 version 3, the version that allows the
        // extension added below.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        // Valid from now for 3600 seconds, so the dates give no reason for a refusal.
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Naming the subject as its own issuer, and signing with its own key below, is what makes
        // it self-signed.
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        // Lists the loopback address as an IP entry, so the certificate matches the address the
        // client connects to. Adding an extension copies it, so the local one is freed afterwards.
        if (X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1")) {
            X509_add_ext(cert, san, -1);
            X509_EXTENSION_free(san);
        }
        // Signing comes last because the signature covers all the fields set above; a later change
        // would invalidate it.
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSigned()
    {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    bool Ok() const { return key && cert; }
};

TEST(RemoteFetchHttps, AnUntrustedCertificateIsRefused)
{
    SelfSigned identity;
    ASSERT_TRUE(identity.Ok());
    httplib::SSLServer server(identity.cert, identity.key);
    ASSERT_TRUE(server.is_valid());
    server.Get("/c.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"OverallShowAdvertisement": true})", "application/json");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread thread([&] { server.listen_after_bind(); });
    for (int i = 0; i < 200 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A failed ASSERT returns from the test at once, and destroying a thread that is still
    // joinable ends the program. Declared after the server and thread, this guard is destroyed
    // before them and stops and joins first.
    struct Stop {
        httplib::Server& s;
        std::thread& t;
        ~Stop()
        {
            s.stop();
            if (t.joinable()) t.join();
        }
    } stop{server, thread};

    std::string origin = "https://127.0.0.1:" + std::to_string(port);
    {
        // The control: with verification off, the same address answers 200, so the server, port
        // and route are known to work before the refusal is tested.
        httplib::Client careless(origin);
        careless.enable_server_certificate_verification(false);
        careless.set_connection_timeout(std::chrono::seconds(2));
        careless.set_read_timeout(std::chrono::seconds(2));
        auto res = careless.Get("/c.json");
        ASSERT_TRUE(res) << "the test server works: " << httplib::to_string(res.error());
        ASSERT_EQ(res->status, 200);
    }

    Log log;
    log.SetConsole(false);
    HttpRemoteConfig remote(log, RemoteConfigSettings{origin + "/c.json", 2.0, 4096});
    std::optional<ConfigResponse> response;
    struct Sink {
        std::optional<ConfigResponse>* out;
        void Done(const ConfigResponse& r) { *out = r; }
    } sink{&response};
    remote.FetchCompleted.Subscribe(&sink, &Sink::Done);
    remote.FetchConfigs({}, {});
    for (int i = 0; i < 300 && remote.Busy(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        remote.Poll();
    }
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, ConfigRequestStatus::Failed);
    // The text matters as much as the status, since a timeout or a lost connection would also read
    // as Failed.
    EXPECT_NE(response->error.find("certificate is not trusted"), std::string::npos) << response->error;
    EXPECT_FALSE(remote.AppConfig().GetBool("OverallShowAdvertisement", false));
}

}  // namespace
