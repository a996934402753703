// OpenSSL's libcrypto is opened the first time the 189 cloud's sign-in reads a key, not when
// the program starts.
//
// libcrypto is the largest library the program names (some 17,000 relocations for the dynamic
// loader before main()), and only that sign-in uses it. These definitions stand in for the
// libcrypto functions it calls; the program links them instead of libcrypto, and each one
// forwards to the real function, looked up once. Qt's TLS support opens the same library on its
// own when a secure connection first needs it.
//
// The key readers and the error queue's reads can come first. A libcrypto that cannot be opened
// reads no key and has no error to tell, which the sign-in already handles (no key, "unknown
// error"); the other functions take a key libcrypto made, and one of them unresolved means a
// libcrypto without a function its headers declare, which nothing can survive.

#include "core/platform/SharedLibrary.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/opensslv.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

// The file name carries the library's ABI version, the one the headers describe.
static_assert(OPENSSL_VERSION_MAJOR == 3, "check the libcrypto file name below");

namespace {

using orvane::Lookup;
using orvane::realFunction;
using orvane::SharedLibrary;

const SharedLibrary& libcrypto()
{
    static const SharedLibrary library("libcrypto.so.3");
    return library;
}

} // namespace

extern "C" {

EVP_PKEY* d2i_PUBKEY(EVP_PKEY** key, const unsigned char** input, long length)
{
    const auto real = realFunction<libcrypto, &d2i_PUBKEY, Lookup::IfOpened>("d2i_PUBKEY");
    return real ? real(key, input, length) : nullptr;
}

EVP_PKEY* d2i_PublicKey(int type, EVP_PKEY** key, const unsigned char** input, long length)
{
    const auto real = realFunction<libcrypto, &d2i_PublicKey, Lookup::IfOpened>("d2i_PublicKey");
    return real ? real(type, key, input, length) : nullptr;
}

unsigned long ERR_get_error(void)
{
    const auto real = realFunction<libcrypto, &ERR_get_error, Lookup::IfOpened>("ERR_get_error");
    return real ? real() : 0;
}

void ERR_clear_error(void)
{
    if (const auto real = realFunction<libcrypto, &ERR_clear_error, Lookup::IfOpened>("ERR_clear_error"))
        real();
}

void ERR_error_string_n(unsigned long error, char* text, size_t size)
{
    realFunction<libcrypto, &ERR_error_string_n>("ERR_error_string_n")(error, text, size);
}

int EVP_PKEY_get_base_id(const EVP_PKEY* key)
{
    return realFunction<libcrypto, &EVP_PKEY_get_base_id>("EVP_PKEY_get_base_id")(key);
}

void EVP_PKEY_free(EVP_PKEY* key)
{
    realFunction<libcrypto, &EVP_PKEY_free>("EVP_PKEY_free")(key);
}

EVP_PKEY_CTX* EVP_PKEY_CTX_new(EVP_PKEY* key, ENGINE* engine)
{
    return realFunction<libcrypto, &EVP_PKEY_CTX_new>("EVP_PKEY_CTX_new")(key, engine);
}

void EVP_PKEY_CTX_free(EVP_PKEY_CTX* context)
{
    realFunction<libcrypto, &EVP_PKEY_CTX_free>("EVP_PKEY_CTX_free")(context);
}

int EVP_PKEY_encrypt_init(EVP_PKEY_CTX* context)
{
    return realFunction<libcrypto, &EVP_PKEY_encrypt_init>("EVP_PKEY_encrypt_init")(context);
}

int EVP_PKEY_CTX_set_rsa_padding(EVP_PKEY_CTX* context, int padding)
{
    return realFunction<libcrypto, &EVP_PKEY_CTX_set_rsa_padding>("EVP_PKEY_CTX_set_rsa_padding")(context,
                                                                                                  padding);
}

int EVP_PKEY_encrypt(EVP_PKEY_CTX* context, unsigned char* output, size_t* outputLength,
                     const unsigned char* input, size_t inputLength)
{
    return realFunction<libcrypto, &EVP_PKEY_encrypt>("EVP_PKEY_encrypt")(context, output, outputLength,
                                                                          input, inputLength);
}

} // extern "C"
