/*
 * Checks that WebRequest refuses an HTTPS server whose certificate no authority has signed. The
 * server class makes a key and certificate in memory, listens on a loopback port and handles one
 * connection on its own thread. The test sends a request there, steps frames until the callback
 * runs, and expects a certificate error on the client side and no reply sent on the server side.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "framework/WebRequest.h"
#include "support/Harness.h"
#include "support/WebWait.h"

using Mirel::WebRequest;

namespace {

// A TLS server on 127.0.0.1 with a certificate it signed itself (for
// "127.0.0.1"): no client that checks certificates may accept it. It serves
// one connection attempt, then stops.
class SelfSignedTlsServer {
 public:
  SelfSignedTlsServer() {
    key_ = EVP_RSA_gen(2048);
    cert_ = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
    // Valid from now for 3600 seconds, so the dates give the client no reason to refuse.
    X509_gmtime_adj(X509_getm_notBefore(cert_), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
    X509_set_pubkey(cert_, key_);
    X509_NAME* name = X509_get_subject_name(cert_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                               -1, 0);
    // Issuer and subject are the same name, which makes the certificate self-signed. Signing comes
    // last because the signature covers the fields set above.
    X509_set_issuer_name(cert_, name);
    X509_sign(cert_, key_, EVP_sha256());
    ctx_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ctx_, cert_);
    SSL_CTX_use_PrivateKey(ctx_, key_);

    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one, and getsockname reads it back for Url.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd_, 4);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, because Serve uses the socket and the TLS context at once.
    thread_ = std::thread([this] { Serve(); });
  }
  ~SelfSignedTlsServer() {
    // The thread must be joined before the socket and context it uses are released.
    stop_ = true;
    thread_.join();
    close(fd_);
    SSL_CTX_free(ctx_);
    X509_free(cert_);
    EVP_PKEY_free(key_);
  }
  std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/secret"; }
  bool Answered() const { return answered_; }

 private:
  void Serve() {
    for (int i = 0; i < 250 && !stop_; ++i) {  // at most five seconds
      pollfd p{fd_, POLLIN, 0};
      // The short wait lets the loop look at the stop flag about every 20 ms when nobody connects.
      if (poll(&p, 1, 20) <= 0) continue;
      const int c = accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      SSL* ssl = SSL_new(ctx_);
      SSL_set_fd(ssl, c);
      // A client that rejects the certificate breaks off the handshake, so no reply is written and
      // the answered flag stays false.
      if (SSL_accept(ssl) == 1) {
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nsecret";
        SSL_write(ssl, reply.data(), static_cast<int>(reply.size()));
        answered_ = true;
      }
      SSL_free(ssl);
      close(c);
      return;
    }
  }
  EVP_PKEY* key_ = nullptr;
  X509* cert_ = nullptr;
  SSL_CTX* ctx_ = nullptr;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false}, answered_{false};
  std::thread thread_;
};

TEST(WebRequestTlsTest, UntrustedCertificateIsRefused) {
  testing_support::Harness h;
  SelfSignedTlsServer server;
  std::optional<WebRequest::Result> got;
  WebRequest::Instance()->Send(server.Url(), [&](WebRequest::Result& r) { got = r; });
  ASSERT_TRUE(testing_support::FramesUntil(h, [&] { return got.has_value(); }));
  EXPECT_FALSE(got->IsSuccess());
  // The wording matters: a failure for another reason, such as a refused connection, must not pass
  // this test.
  EXPECT_NE(got->Error().find("certificate"), std::string::npos) << got->Error();
  EXPECT_TRUE(got->Bytes().empty());
  EXPECT_FALSE(server.Answered());
}

}  // namespace
