/*
 * Checks a downloaded updater with OpenSSL before it may run: an Ed25519 signature over the whole
 * file under a PEM public key, and an ELF header matching this build's word size and processor.
 * builtInUpdateKey supplies the key that UpdateSource::standard places in the source.
 */
#include "web/update_signature.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

QByteArray builtInUpdateKey()
{
    return QByteArrayLiteral("-----BEGIN PUBLIC KEY-----\n"
                             "MCowBQYDK2VwAyEAstqXjLUb8R02vI6J8K04nNzuNUwipyChHAMED1CSC4U=\n"
                             "-----END PUBLIC KEY-----\n");
}

bool verifyDetachedSignature(const QByteArray& data, const QByteArray& signature,
                             const QByteArray& publicKeyPem)
{
    // Empty inputs are rejected before OpenSSL is touched.
    if (signature.isEmpty() || publicKeyPem.isEmpty())
        return false;
    // Each OpenSSL object is held by a unique_ptr with its matching free function, so every early
    // return releases whatever was created.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())), &BIO_free);
    if (!bio)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
    // A key that parses but is not Ed25519 still gives false.
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 takes no separate digest, so the digest is null and the one-shot EVP_DigestVerify
    // covers all the data. Only a result of 1 counts as valid.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()),
                            reinterpret_cast<const unsigned char*>(data.constData()),
                            size_t(data.size())) == 1;
}

bool isPlatformExecutable(const QByteArray& head)
{
    // e_ident (16 bytes), e_type (2), e_machine (2)
    if (head.size() < 20 || !head.startsWith("\x7f" "ELF"))
        return false;
    // Bytes are read as unsigned so values of 0x80 and above compare as numbers.
    const auto byte = [&head](int i) { return static_cast<unsigned char>(head.at(i)); };
    // The class byte must match this build's pointer size, and the data byte must be 1.
    const int wordClass = sizeof(void*) == 8 ? 2 : 1; // ELFCLASS64 / ELFCLASS32
    if (byte(4) != wordClass || byte(5) != 1)          // little-endian
        return false;
    // The 16-bit fields are read little-endian, low byte first.
    const int type = byte(16) | (byte(17) << 8);
    if (type != 2 && type != 3) // an executable or a position-independent one
        return false;
    const int machine = byte(18) | (byte(19) << 8);
#if defined(__x86_64__)
    return machine == 62;
#elif defined(__aarch64__)
    return machine == 183;
#elif defined(__i386__)
    return machine == 3;
#elif defined(__arm__)
    return machine == 40;
#else
    // A build for an unlisted processor accepts any nonzero machine value.
    return machine != 0;
#endif
}
