// A throwaway key and self-signed certificate for 127.0.0.1, for the programs that run the real web engine against
// an https server of their own, and the hash by which the engine is told to trust that key.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>
#include <string>

namespace testsupport {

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

}  // namespace testsupport
