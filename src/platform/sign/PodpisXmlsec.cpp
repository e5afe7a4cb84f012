/*
 * Makes and checks XML signatures with signed properties, using xmlsec for the XML side and
 * OpenSSL or a PKCS#11 token for the keys. To sign, a profile and PIN open a key, Podpisz fills a
 * signature template around the report, signs it and verifies the result before returning it. A
 * batch opens the key once with PodpisFragmentuInit and keeps it until ZakonczSesje or the next
 * PodpisFragmentuInit. Verification gathers its faults in a list and judges signature, certificate
 * dates and issuer chain separately. Operations share one process-wide message list, which each
 * Zbieracz clears, so two of them must not overlap.
 */
#include "platform/sign/PodpisXmlsec.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QRandomGenerator>
#include <QStringList>
#include <QUuid>

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlerror.h>

#include <xmlsec/xmlsec.h>
#include <xmlsec/errors.h>
#include <xmlsec/keys.h>
#include <xmlsec/transforms.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>
#include <xmlsec/openssl/app.h>
#include <xmlsec/openssl/crypto.h>
#include <xmlsec/openssl/evp.h>

#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <libp11.h>

#include <mutex>

namespace podpis {

namespace {

const char *const NS_DS = "http://www.w3.org/2000/09/xmldsig#";
const char *const NS_XADES = "http://uri.etsi.org/01903/v1.3.2#";
const char *const C14N_WYL = "http://www.w3.org/2001/10/xml-exc-c14n#";
const char *const SHA256 = "http://www.w3.org/2001/04/xmlenc#sha256";

// ---- messages of the libraries ----------------------------------------------------------

// What xmlsec, libxml2 and OpenSSL reported during one operation; none of
// them writes to the standard error output.
QStringList &komunikatyBibliotek()
{
    // The callbacks registered with the libraries are plain functions that know nothing of the
    // operation in progress, so the messages meet in this one list. Being local, it is built at
    // its first use.
    static QStringList k;
    return k;
}

// Builds one line from the parts that are present, in the form "xmlsec: function (subject):
// reason; text". The source file, the line and the object are dropped, because they say nothing to
// a user.
void bladXmlsec(const char *plik, int wiersz, const char *funkcja, const char *obiekt, const char *temat, int powod,
                const char *tekst)
{
    (void)plik;
    (void)wiersz;
    (void)obiekt;
    QString opis;
    // xmlsec keeps its reason texts in a table whose end is a null message. A code that is not in
    // the table leaves the description empty, and that part of the line is then left out.
    for (xmlSecSize i = 0; xmlSecErrorsGetMsg(i) != nullptr; ++i)
        if (xmlSecErrorsGetCode(i) == powod) {
            opis = QString::fromUtf8(xmlSecErrorsGetMsg(i));
            break;
        }
    QString s = QStringLiteral("xmlsec: ") + QString::fromUtf8(funkcja ? funkcja : "");
    if (temat)
        s += QStringLiteral(" (") + QString::fromUtf8(temat) + QLatin1Char(')');
    if (!opis.isEmpty())
        s += QStringLiteral(": ") + opis;
    if (tekst && *tekst)
        s += QStringLiteral("; ") + QString::fromUtf8(tekst);
    komunikatyBibliotek() << s;
}

void bladLibxml(void *, xmlErrorPtr blad)
{
    if (!blad || !blad->message)
        return;
    // libxml2 ends its messages with a line break, which trimmed() takes off so that the joined
    // details stay on one line.
    komunikatyBibliotek() << QStringLiteral("wiersz %1: %2").arg(blad->line).arg(QString::fromUtf8(blad->message).trimmed());
}

void zbierzBledyOpenSsl()
{
    // ERR_get_error takes the oldest entry off the calling thread's queue, so after this loop the
    // queue is empty and a second call adds nothing twice.
    unsigned long e;
    while ((e = ERR_get_error()) != 0) {
        char bufor[256];
        ERR_error_string_n(e, bufor, sizeof bufor);
        komunikatyBibliotek() << QStringLiteral("OpenSSL: ") + QString::fromUtf8(bufor);
    }
}

// One operation's messages: cleared at its start, the libraries' handlers in place.
struct Zbieracz {
    // Stands at the start of an operation, before the library calls whose messages it is to
    // gather. The handlers are set again here although Inicjuj sets them too: Inicjuj does it
    // once, while libxml2 keeps its structured handler per thread.
    Zbieracz()
    {
        komunikatyBibliotek().clear();
        ERR_clear_error();
        xmlSetStructuredErrorFunc(nullptr, bladLibxml);
        xmlSecErrorsSetCallback(bladXmlsec);
    }
    // The messages so far, the repeated ones once.
    QString szczegoly()
    {
        // The OpenSSL queue is emptied only now, so its messages follow those that the callbacks
        // have already put in the list. The list itself is not cleared, so a later call in the
        // same operation still has the earlier messages.
        zbierzBledyOpenSsl();
        QStringList s = komunikatyBibliotek();
        s.removeDuplicates();
        // xmlsec reports a failure at every level on the way out: the first
        // few say what went wrong.
        if (s.size() > 4)
            s = s.mid(0, 4);
        return s.join(QStringLiteral("; "));
    }
};

bool zainicjowano = false;

// Starts the libraries once per process and gives the same answer ever after: a start that failed
// is not tried again. Every public operation that reaches xmlsec calls this first.
bool Inicjuj()
{
    static std::once_flag raz;
    std::call_once(raz, [] {
        // Old PKCS#12 files (RC2, 3DES) need the legacy provider; loading a
        // provider by name stops the default one from loading by itself.
        OSSL_PROVIDER_load(nullptr, "legacy");
        // Neither result is looked at: without the legacy provider the program still works, and
        // just the old files that need it fail to open later.
        OSSL_PROVIDER_load(nullptr, "default");
        xmlInitParser();
        xmlSetStructuredErrorFunc(nullptr, bladLibxml);
        xmlSecErrorsSetCallback(bladXmlsec);
        // The order matters: the xmlsec core comes first, then the version check (1 means
        // compatible), then the OpenSSL layer beneath it. The chain stops at the first step that
        // fails.
        zainicjowano = xmlSecInit() >= 0 && xmlSecCheckVersion() == 1 && xmlSecOpenSSLAppInit(nullptr) >= 0
                       && xmlSecOpenSSLInit() >= 0;
    });
    return zainicjowano;
}

// ---- owners ---------------------------------------------------------------------------------

struct ZwolnijDoc { void operator()(xmlDocPtr d) const { xmlFreeDoc(d); } };
struct ZwolnijKontekst { void operator()(xmlSecDSigCtxPtr c) const { xmlSecDSigCtxDestroy(c); } };
struct ZwolnijX509 { void operator()(X509 *x) const { X509_free(x); } };
struct ZwolnijStore { void operator()(X509_STORE *s) const { X509_STORE_free(s); } };
struct ZwolnijStoreCtx { void operator()(X509_STORE_CTX *s) const { X509_STORE_CTX_free(s); } };
// Frees the stack and drops one reference of each certificate on it, so whoever pushes a
// certificate that has another owner must raise its reference count first.
struct ZwolnijStos { void operator()(STACK_OF(X509) *s) const { sk_X509_pop_free(s, X509_free); } };
struct ZwolnijBio { void operator()(BIO *b) const { BIO_free(b); } };
struct ZwolnijPkcs12 { void operator()(PKCS12 *p) const { PKCS12_free(p); } };
using Doc = std::unique_ptr<xmlDoc, ZwolnijDoc>;
using Certyfikat = std::unique_ptr<X509, ZwolnijX509>;

const xmlChar *x(const char *s) { return reinterpret_cast<const xmlChar *>(s); }

// Joins the text of the node and of everything under it. libxml2 allocates the result, so it is
// copied and freed here; a null result becomes an empty string.
QString tekstWezla(xmlNodePtr w)
{
    xmlChar *t = xmlNodeGetContent(w);
    const QString s = QString::fromUtf8(reinterpret_cast<const char *>(t));
    xmlFree(t);
    return s;
}

// A missing attribute gives a null string. The value that xmlGetProp returns is an allocated copy,
// which has to be freed after the conversion.
QString atrybut(xmlNodePtr w, const char *nazwa)
{
    xmlChar *t = xmlGetProp(w, x(nazwa));
    if (!t)
        return {};
    const QString s = QString::fromUtf8(reinterpret_cast<const char *>(t));
    xmlFree(t);
    return s;
}

// Whether `w` is an element of this name and namespace; a null `ns` accepts any namespace. For
// "KeyInfo" with NS_DS it accepts a KeyInfo in that namespace under any prefix, and an element
// literally named "ds:KeyInfo" whose prefix was not resolved, but not a bare KeyInfo without a
// namespace. Null and text nodes give false, so callers can pass them unchecked.
bool jest(xmlNodePtr w, const char *nazwa, const char *ns)
{
    if (!w || w->type != XML_ELEMENT_NODE)
        return false;
    // A stored signature element cut out of a package whose root declared
    // "ds" keeps the prefix without its declaration: "ds:Name", no namespace.
    if (ns && !w->ns)
        return QByteArray(reinterpret_cast<const char *>(w->name)) == QByteArray("ds:") + nazwa;
    // Reading w->ns is sound here: with a namespace asked for, an element that has none has
    // already been answered above.
    return xmlStrEqual(w->name, x(nazwa)) && (ns == nullptr || xmlStrEqual(w->ns->href, x(ns)));
}

// Compares just the start of the namespace, so the signed properties are recognised in whichever
// version of the XAdES namespace another program wrote them, not only in the one Podpisz writes.
// Unlike jest, it does not accept an element whose prefix was left unresolved.
bool jestXades(xmlNodePtr w, const char *nazwa)
{
    return w && w->type == XML_ELEMENT_NODE && xmlStrEqual(w->name, x(nazwa)) && w->ns
           && QByteArray(reinterpret_cast<const char *>(w->ns->href)).startsWith("http://uri.etsi.org/01903/");
}

// The first element under `w` (itself included) that `warunek` accepts, depth first.
template <class F>
xmlNodePtr znajdz(xmlNodePtr w, F warunek)
{
    // The loop also goes on to the siblings after `w`. To search inside an element, callers
    // therefore pass its children; passing the element itself would let the search run on into
    // what follows it.
    for (; w; w = w->next) {
        if (w->type != XML_ELEMENT_NODE)
            continue;
        if (warunek(w))
            return w;
        if (xmlNodePtr d = znajdz(w->children, warunek))
            return d;
    }
    return nullptr;
}

// Calls `f` for the elements among `w` and its later siblings and for all those below them, a
// parent before its children. The children and the next sibling are read after the call, so `f`
// must not unlink or free the node it is given.
template <class F>
void kazdy(xmlNodePtr w, F f)
{
    for (; w; w = w->next) {
        if (w->type != XML_ELEMENT_NODE)
            continue;
        f(w);
        kazdy(w->children, f);
    }
}

// A node counts as inside itself. The walk goes up through the parents and ends with false above
// the document; a null `w` gives false as well.
bool wewnatrz(xmlNodePtr w, xmlNodePtr przodek)
{
    for (; w; w = w->parent)
        if (w == przodek)
            return true;
    return false;
}

// Every element of the tree below and with `w`, in document order.
template<typename F>
void kazdyElementPodpisu(xmlNodePtr w, F f)
{
    for (; w; w = w->next)
        if (w->type == XML_ELEMENT_NODE) {
            f(w);
            kazdyElementPodpisu(w->children, f);
        }
}

// Registers the identifier attributes "Id", "ID" and "id" of the tree, which
// the references "#..." of a signature point at.
void DodajId(xmlDocPtr doc, xmlNodePtr w)
{
    // Without a DTD the parser does not know that these attributes are identifiers, and neither
    // xmlGetID nor a "#..." reference would find anything. xmlSecAddIDs stops at the null that
    // ends the list.
    static const xmlChar *ids[] = {x("Id"), x("ID"), x("id"), nullptr};
    xmlSecAddIDs(doc, w, ids);
}

// Gives null for text that is not well-formed; the parser's messages are then in the shared list.
// An undeclared namespace prefix is reported but does not stop the parsing, which is what lets
// jest see names such as "ds:Signature".
Doc Czytaj(const QByteArray &utf8)
{
    // Always as UTF-8, whatever the declaration says; no network, no entity expansion.
    return Doc(xmlReadMemory(utf8.constData(), int(utf8.size()), "podpis.xml", "UTF-8", XML_PARSE_NONET));
}

// Given a null buffer, i2d_X509 allocates one of the right size, which must go back through
// OPENSSL_free. A certificate that cannot be encoded gives an empty array.
QByteArray Der(X509 *c)
{
    unsigned char *bufor = nullptr;
    const int n = i2d_X509(c, &bufor);
    if (n <= 0)
        return {};
    QByteArray der(reinterpret_cast<const char *>(bufor), n);
    OPENSSL_free(bufor);
    return der;
}

// Null for bytes that are not a certificate. d2i_X509 moves the pointer it is given past what it
// has read, hence the separate variable.
Certyfikat ZDer(const QByteArray &der)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(der.constData());
    return Certyfikat(d2i_X509(nullptr, &p, long(der.size())));
}

// A null or unreadable time gives an invalid QDateTime, whose date CertyfikatWaznyWDniu then
// refuses. The fields of tm count years from 1900 and months from 0: 125 and 2 stand for March
// 2025.
QDateTime CzasAsn1(const ASN1_TIME *t)
{
    struct tm tm {};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return {};
    return QDateTime(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec),
                     Qt::UTC);
}

// With tylkoCN, gives the first common name, and falls back to the whole name when there is none
// or it cannot be converted. Otherwise gives the RFC 2253 form, last part first, such as
// "CN=Test,O=Firma,C=PL".
QString NazwaX509(X509_NAME *nazwa, bool tylkoCN)
{
    if (tylkoCN) {
        const int i = X509_NAME_get_index_by_NID(nazwa, NID_commonName, -1);
        if (i >= 0) {
            unsigned char *utf8 = nullptr;
            const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nazwa, i)));
            if (n >= 0) {
                const QString s = QString::fromUtf8(reinterpret_cast<const char *>(utf8), n);
                OPENSSL_free(utf8);
                return s;
            }
        }
    }
    std::unique_ptr<BIO, ZwolnijBio> bio(BIO_new(BIO_s_mem()));
    // Without ESC_MSB the letters outside ASCII stay as UTF-8; with it "ó" would come out as
    // "\C3\B3".
    X509_NAME_print_ex(bio.get(), nazwa, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    // The pointer leads into the BIO's own memory: it is not freed here, and the text is copied
    // before the BIO goes.
    char *dane = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &dane);
    return QString::fromUtf8(dane, n);
}

QString NumerSeryjny(X509 *c)
{
    // A serial number can be up to 20 bytes long, more than a built-in integer holds, so it goes
    // through a BIGNUM to decimal, the form that X509SerialNumber carries: the bytes 01 00 become
    // "256".
    BIGNUM *bn = ASN1_INTEGER_to_BN(X509_get0_serialNumber(c), nullptr);
    char *dec = bn ? BN_bn2dec(bn) : nullptr;
    const QString s = QString::fromLatin1(dec ? dec : "0");
    OPENSSL_free(dec);
    BN_free(bn);
    return s;
}

// The digest method behind an algorithm identifier. An identifier not listed here gives nullopt,
// and CzytajCertyfikaty then treats the named certificate as not found.
std::optional<QCryptographicHash::Algorithm> Skrot(const QString &uri)
{
    if (uri == QLatin1String("http://www.w3.org/2000/09/xmldsig#sha1"))
        return QCryptographicHash::Sha1;
    if (uri == QLatin1String(SHA256))
        return QCryptographicHash::Sha256;
    if (uri == QLatin1String("http://www.w3.org/2001/04/xmldsig-more#sha384"))
        return QCryptographicHash::Sha384;
    if (uri == QLatin1String("http://www.w3.org/2001/04/xmlenc#sha512"))
        return QCryptographicHash::Sha512;
    return std::nullopt;
}

// The certificates of a signature's KeyInfo and the one its signed
// properties name (SigningCertificate); the signer's is the named one, or the
// first when the properties name none.
struct CertyfikatyPodpisu {
    std::vector<Certyfikat> wszystkie;
    // Points into `wszystkie` and owns nothing, so it is valid only as long as this structure
    // lives; null when KeyInfo held no readable certificate.
    X509 *podpisujacego = nullptr;
    bool wskazany = false;        // the signed properties name a certificate
    bool zgodny = true;           // ... and it is among those of KeyInfo
};

// Reads the certificates but does not judge the signature: the result says which certificate to
// check with and whether the signed properties agree with that choice.
CertyfikatyPodpisu CzytajCertyfikaty(xmlNodePtr podpis)
{
    CertyfikatyPodpisu c;
    xmlNodePtr info = znajdz(podpis->children, [](xmlNodePtr w) { return jest(w, "KeyInfo", NS_DS); });
    if (info)
        kazdy(info->children, [&](xmlNodePtr w) {
            if (!jest(w, "X509Certificate", NS_DS))
                return;
            // fromBase64 skips characters outside its alphabet, so text broken into lines decodes
            // too. An entry that does not decode to a certificate is left out.
            if (Certyfikat cert = ZDer(QByteArray::fromBase64(tekstWezla(w).toLatin1())))
                c.wszystkie.push_back(std::move(cert));
        });
    // Looked for by its own name, whatever element wraps it; if there are several, the first in
    // document order counts.
    xmlNodePtr skrot = znajdz(podpis->children, [](xmlNodePtr w) { return jestXades(w, "CertDigest"); });
    if (skrot) {
        c.wskazany = true;
        // Taken as a mismatch until a digest proves otherwise, so an unknown digest method or a
        // missing value also leaves it false.
        c.zgodny = false;
        xmlNodePtr metoda = znajdz(skrot->children, [](xmlNodePtr w) { return jest(w, "DigestMethod", NS_DS); });
        xmlNodePtr wartosc = znajdz(skrot->children, [](xmlNodePtr w) { return jest(w, "DigestValue", NS_DS); });
        const auto alg = metoda ? Skrot(atrybut(metoda, "Algorithm")) : std::nullopt;
        if (alg && wartosc) {
            const QByteArray oczekiwany = QByteArray::fromBase64(tekstWezla(wartosc).trimmed().toLatin1());
            // The order in KeyInfo does not matter: with the issuer first and the signer second,
            // the digest of the second one matches and it becomes the signer's.
            for (const Certyfikat &cert : c.wszystkie)
                if (QCryptographicHash::hash(Der(cert.get()), *alg) == oczekiwany) {
                    c.podpisujacego = cert.get();
                    c.zgodny = true;
                    break;
                }
        }
    }
    // This also applies when a certificate was named but not found. Weryfikuj then still has an
    // owner and dates to show, and reports the mismatch from `zgodny`.
    if (!c.podpisujacego && !c.wszystkie.empty())
        c.podpisujacego = c.wszystkie.front().get();
    return c;
}

// The search starts at the root itself, so it finds a signature that is the whole document as well
// as one inside a package. With several signatures, the first in document order is taken.
xmlNodePtr ZnajdzPodpis(xmlDocPtr doc)
{
    return znajdz(xmlDocGetRootElement(doc), [](xmlNodePtr w) { return jest(w, "Signature", NS_DS); });
}

// Hides the PIN in a message: with PIN "1234", "login 1234" becomes "login ****". The test for an
// empty PIN is needed because replacing an empty text would put the stars between all the letters.
QString BezPinu(QString tekst, const QString &pin)
{
    if (!pin.isEmpty())
        tekst.replace(pin, QStringLiteral("****"));
    return tekst;
}

// The trusted certificates of a folder: every file in it, PEM (one or more
// certificates) or DER.
int WczytajZaufane(X509_STORE *store, const QString &folder)
{
    int ile = 0;
    if (folder.isEmpty())
        return 0;
    const QFileInfoList pliki = QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &plik : pliki) {
        QFile f(plik.absoluteFilePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray dane = f.readAll();
        std::unique_ptr<BIO, ZwolnijBio> bio(BIO_new_mem_buf(dane.constData(), int(dane.size())));
        int wPliku = 0;
        // The read returns null after the last PEM block, or at once when the file holds none. The
        // store takes its own reference to a certificate, so ours is freed whether or not it was
        // added.
        while (X509 *c = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
            if (X509_STORE_add_cert(store, c) == 1)
                ++wPliku;
            X509_free(c);
        }
        // Nothing read as PEM, so the same bytes are tried as one DER certificate. A file that is
        // neither adds 0 and is passed over.
        if (wPliku == 0)
            if (Certyfikat c = ZDer(dane))
                wPliku += X509_STORE_add_cert(store, c.get()) == 1;
        ile += wPliku;
        // The read that ends the PEM loop leaves an error in the queue even for a good file;
        // without this it would turn up among the details of the verification.
        ERR_clear_error();
    }
    return ile;
}

// OpenSSL calls this for each step of the chain, with `ok` 0 when it found a problem; returning 1
// makes it go on. Only the two date errors can be overruled here, so a bad signature in the chain
// or an unknown issuer still ends the check.
int ZweryfikujCzas(int ok, X509_STORE_CTX *ctx)
{
    if (ok)
        return ok;
    const int blad = X509_STORE_CTX_get_error(ctx);
    if (blad != X509_V_ERR_CERT_HAS_EXPIRED && blad != X509_V_ERR_CERT_NOT_YET_VALID)
        return ok;
    // The signer's certificate is judged on its own (certyfikatWazny); a
    // certificate above it counts through its valid-until day, as the
    // signer's does.
    if (X509_STORE_CTX_get_error_depth(ctx) == 0)
        return 1;
    // The day that Weryfikuj attached to the context. If an issuer's certificate ends at 10:00 and
    // the signature was made at 15:00 the same day, OpenSSL reports it expired, but the comparison
    // by days accepts it.
    const QDate *dzien = static_cast<const QDate *>(X509_STORE_CTX_get_app_data(ctx));
    X509 *c = X509_STORE_CTX_get_current_cert(ctx);
    if (dzien && c
        && CertyfikatWaznyWDniu(CzasAsn1(X509_get0_notBefore(c)).toLocalTime().date(),
                                CzasAsn1(X509_get0_notAfter(c)).toLocalTime().date(), *dzien)) {
        X509_STORE_CTX_set_error(ctx, X509_V_OK);
        return 1;
    }
    return ok;
}

void DopuscPrzeksztalcenia(xmlSecDSigCtxPtr ctx)
{
    // Only what a report signature needs: canonicalisation, the enveloped
    // signature, the SHA digests and the RSA and ECDSA signatures; nothing
    // that reaches outside the document or runs XSLT.
    const xmlSecTransformId kanon[] = {xmlSecTransformInclC14NId, xmlSecTransformInclC14NWithCommentsId,
                                       xmlSecTransformInclC14N11Id, xmlSecTransformInclC14N11WithCommentsId,
                                       xmlSecTransformExclC14NId, xmlSecTransformExclC14NWithCommentsId};
    // SHA-1 is accepted as a digest here and with RSA below, but not with ECDSA: such a signature
    // ends as a method that the program does not support.
    const xmlSecTransformId skroty[] = {xmlSecOpenSSLTransformSha1Id, xmlSecOpenSSLTransformSha256Id,
                                        xmlSecOpenSSLTransformSha384Id, xmlSecOpenSSLTransformSha512Id};
    const xmlSecTransformId podpisy[] = {xmlSecOpenSSLTransformRsaSha1Id,   xmlSecOpenSSLTransformRsaSha256Id,
                                         xmlSecOpenSSLTransformRsaSha384Id, xmlSecOpenSSLTransformRsaSha512Id,
                                         xmlSecOpenSSLTransformEcdsaSha256Id, xmlSecOpenSSLTransformEcdsaSha384Id,
                                         xmlSecOpenSSLTransformEcdsaSha512Id};
    // With no list xmlsec allows every transform it knows; the first one enabled turns the list
    // into the complete set of allowed ones. This must therefore be done before the verification
    // starts. Canonicalisation goes into both lists, because it is used on the references and on
    // SignedInfo.
    for (auto id : kanon) {
        xmlSecDSigCtxEnableReferenceTransform(ctx, id);
        xmlSecDSigCtxEnableSignatureTransform(ctx, id);
    }
    xmlSecDSigCtxEnableReferenceTransform(ctx, xmlSecTransformEnvelopedId);
    for (auto id : skroty)
        xmlSecDSigCtxEnableReferenceTransform(ctx, id);
    for (auto id : podpisy)
        xmlSecDSigCtxEnableSignatureTransform(ctx, id);
    // References may point at the whole document (an empty URI) or at an element by "#" and its
    // identifier; a file or network address makes the verification fail.
    ctx->enabledReferenceUris = xmlSecTransformUriType(xmlSecTransformUriTypeSameDocument | xmlSecTransformUriTypeEmpty);
}

// Wraps an OpenSSL key for xmlsec. The caller keeps its own reference to `klucz` and owns the
// result, which both Podpisz and Weryfikuj hand to a context that destroys it.
xmlSecKeyPtr KluczXmlsec(EVP_PKEY *klucz)
{
    xmlSecKeyPtr k = xmlSecKeyCreate();
    if (!k)
        return nullptr;
    // xmlSecOpenSSLEvpKeyAdopt takes over a reference, so one is added for it. If it fails, nobody
    // has taken the reference and it is dropped here.
    EVP_PKEY_up_ref(klucz);
    xmlSecKeyDataPtr dane = xmlSecOpenSSLEvpKeyAdopt(klucz);
    if (!dane) {
        EVP_PKEY_free(klucz);
        xmlSecKeyDestroy(k);
        return nullptr;
    }
    // From here on the key data belongs to `k`. Only when the call fails are the two still
    // separate, and each has to be destroyed.
    if (xmlSecKeySetValue(k, dane) < 0) {
        xmlSecKeyDataDestroy(dane);
        xmlSecKeyDestroy(k);
        return nullptr;
    }
    return k;
}

// For text that goes into the signature template: an identifier or issuer name containing "&", "<"
// or a quotation mark would otherwise break the XML.
QString Xml(const QString &s) { return s.toHtmlEscaped(); }

// The PKCS#11 error code of the last failure of libp11 (CKR_...), 0 when none.
unsigned long KodPkcs11()
{
    // Only looks at the last error and leaves it in the queue, so that the details of a message
    // can still quote it. An error that came from another library than the token's gives 0.
    const unsigned long e = ERR_peek_last_error();
    return e && int(ERR_GET_LIB(e)) == ERR_get_CKR_code() ? ERR_GET_REASON(e) : 0;
}


// The canonical form (exclusive, without comments) of one element and what
// lies under it: what a signature value is computed over.
QByteArray Kanoniczny(xmlDocPtr doc, xmlNodePtr element)
{
    xmlOutputBufferPtr bufor = xmlAllocOutputBuffer(nullptr);
    if (!bufor)
        return {};
    // Asked for each node of the document, since xmlC14NExecute walks all of it; answering 1 only
    // under the chosen element cuts out just that part. For an attribute the walk up starts at the
    // element that carries it.
    const auto widoczny = [](void *dane, xmlNodePtr w, xmlNodePtr rodzic) -> int {
        xmlNodePtr korzen = static_cast<xmlNodePtr>(dane);
        // A namespace node carries no parent of its own: its element is `rodzic`.
        xmlNodePtr n = (w == nullptr || w->type == XML_NAMESPACE_DECL) ? rodzic : w;
        return wewnatrz(n, korzen) ? 1 : 0;
    };
    QByteArray wynik;
    if (xmlC14NExecute(doc, widoczny, element, XML_C14N_EXCLUSIVE_1_0, nullptr, 0, bufor) >= 0)
        wynik = QByteArray(reinterpret_cast<const char *>(xmlOutputBufferGetContent(bufor)), int(xmlOutputBufferGetSize(bufor)));
    // Closing frees the buffer, so its content has been copied before this. A failed run leaves
    // the result empty, which Podpisz takes as no signature.
    xmlOutputBufferClose(bufor);
    return wynik;
}

// A key of the program's own, of the kind of a token's key, for the first
// pass of a signature whose value the token then computes (xmlsec takes a key
// it cannot read the private part of for a public one).
EVP_PKEY *KluczZastepczy(int rodzaj)
{
    // One key of each kind is kept for the whole run, because generating an RSA key takes time.
    // The caller only borrows it. Its size need not match the token's key, since the value made
    // with it is replaced.
    static EVP_PKEY *rsa = nullptr;
    static EVP_PKEY *ec = nullptr;
    EVP_PKEY *&k = rodzaj == EVP_PKEY_EC ? ec : rsa;
    // If the generation fails the pointer stays null, so the next call tries again.
    if (!k)
        k = rodzaj == EVP_PKEY_EC ? EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256")
                                  : EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(2048));
    return k;
}

// The signature value of `dane` with SHA-256 as XML signatures carry it: RSA
// PKCS#1 v1.5, or ECDSA as r and s side by side.
QByteArray WartoscPodpisu(EVP_PKEY *klucz, const QByteArray &dane)
{
    EVP_MD_CTX *md = EVP_MD_CTX_new();
    size_t dlugosc = 0;
    QByteArray podpis;
    // The first EVP_DigestSign, without a buffer, only asks for the greatest length; the second
    // one signs and gives the real length. An ECDSA signature is often a little shorter than that
    // limit, hence the second resize.
    if (md && EVP_DigestSignInit(md, nullptr, EVP_sha256(), nullptr, klucz) == 1
        && EVP_DigestSign(md, nullptr, &dlugosc, reinterpret_cast<const unsigned char *>(dane.constData()), size_t(dane.size())) == 1) {
        podpis.resize(qsizetype(dlugosc));
        if (EVP_DigestSign(md, reinterpret_cast<unsigned char *>(podpis.data()), &dlugosc,
                           reinterpret_cast<const unsigned char *>(dane.constData()), size_t(dane.size())) == 1)
            podpis.resize(qsizetype(dlugosc));
        else
            podpis.clear();
    }
    EVP_MD_CTX_free(md);
    if (!podpis.isEmpty() && EVP_PKEY_base_id(klucz) == EVP_PKEY_EC) {
        const unsigned char *p = reinterpret_cast<const unsigned char *>(podpis.constData());
        ECDSA_SIG *sig = d2i_ECDSA_SIG(nullptr, &p, long(podpis.size()));
        // The bytes that one number takes, rounded up: 256 bits give 32, so the result has 64
        // bytes; 521 bits give 66, so it has 132.
        const int n = (EVP_PKEY_get_bits(klucz) + 7) / 8;
        QByteArray rs(2 * n, '\0');
        // OpenSSL gives r and s in a DER structure without leading zeros. BN_bn2binpad pads each
        // to `n` bytes, so a 31-byte r still leaves s starting at byte `n`, where the reader of
        // the signature expects it. Any failure empties the result.
        if (!sig || BN_bn2binpad(ECDSA_SIG_get0_r(sig), reinterpret_cast<unsigned char *>(rs.data()), n) != n
            || BN_bn2binpad(ECDSA_SIG_get0_s(sig), reinterpret_cast<unsigned char *>(rs.data()) + n, n) != n)
            rs.clear();
        ECDSA_SIG_free(sig);
        podpis = rs;
    }
    return podpis;
}

// What tells a batch's session from another: the profile and the PIN, hashed
// with a salt of the run (the PIN itself is not kept).
QByteArray OdciskSesji(const ProfilPodpisu &profil, const QString &pin)
{
    // Drawn once per run, four 32-bit numbers filling the 16 bytes. It must stay the same during
    // the run, or no later call would match the open session.
    static const QByteArray sol = [] {
        QByteArray s(16, '\0');
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(s.data()), 4);
        return s;
    }();
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(sol);
    for (const QString &czesc : {profil.nazwa, profil.rodzaj, profil.modul, profil.token, profil.plik, pin}) {
        h.addData(czesc.toUtf8());
        // A zero byte ends each part, so that "ab" with "c" and "a" with "bc" give different
        // hashes. The length is given outright because the text would otherwise end at that very
        // zero.
        h.addData(QByteArrayView("\0", 1));
    }
    return h.result();
}

} // namespace

// Looks in the certificate's qcStatements extension for the statement compared below. Bytes that
// are no certificate, a certificate without the extension and an extension that cannot be read all
// give false.
bool CertyfikatKwalifikowanyWModule(const QByteArray &der)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(der.constData());
    Certyfikat cert(d2i_X509(nullptr, &p, long(der.size())));
    if (!cert)
        return false;
    bool kwalifikowany = false;
    const int ind = X509_get_ext_by_NID(cert.get(), NID_qcStatements, -1);
    X509_EXTENSION *rozszerzenie = ind >= 0 ? X509_get_ext(cert.get(), ind) : nullptr;
    const ASN1_OCTET_STRING *dane = rozszerzenie ? X509_EXTENSION_get_data(rozszerzenie) : nullptr;
    if (dane) {
        // QCStatements ::= SEQUENCE OF SEQUENCE { statementId OID, statementInfo ANY OPTIONAL }
        const unsigned char *q = ASN1_STRING_get0_data(dane);
        STACK_OF(ASN1_TYPE) *deklaracje = d2i_ASN1_SEQUENCE_ANY(nullptr, &q, ASN1_STRING_length(dane));
        for (int i = 0; deklaracje && i < sk_ASN1_TYPE_num(deklaracje) && !kwalifikowany; ++i) {
            const ASN1_TYPE *d = sk_ASN1_TYPE_value(deklaracje, i);
            if (ASN1_TYPE_get(d) != V_ASN1_SEQUENCE)
                continue;
            // A value of the SEQUENCE kind keeps its whole encoding, tag and length included, so
            // it can be read again by the same function as the outer list.
            const unsigned char *r = ASN1_STRING_get0_data(d->value.sequence);
            STACK_OF(ASN1_TYPE) *pola = d2i_ASN1_SEQUENCE_ANY(nullptr, &r, ASN1_STRING_length(d->value.sequence));
            if (pola && sk_ASN1_TYPE_num(pola) > 0 && ASN1_TYPE_get(sk_ASN1_TYPE_value(pola, 0)) == V_ASN1_OBJECT) {
                char oid[80] = {};
                // The last argument asks for the dotted numbers rather than a name, so the
                // comparison does not depend on which names OpenSSL knows.
                OBJ_obj2txt(oid, sizeof oid, sk_ASN1_TYPE_value(pola, 0)->value.object, 1);
                kwalifikowany = qstrcmp(oid, "0.4.0.1862.1.1") == 0;
            }
            sk_ASN1_TYPE_pop_free(pola, ASN1_TYPE_free);
        }
        sk_ASN1_TYPE_pop_free(deklaracje, ASN1_TYPE_free);
    }
    // Failed reads above may have left errors in the queue; they must not show up in the messages
    // of a later operation.
    ERR_clear_error();
    return kwalifikowany;
}

// Both ends count as whole days, so a certificate is valid on its first and on its last day. An
// invalid date gives false. Weryfikuj uses this for the signer's certificate and ZweryfikujCzas
// for those above it, so both follow the same rule.
bool CertyfikatWaznyWDniu(const QDate &od, const QDate &do_, const QDate &dzien)
{
    return od.isValid() && do_.isValid() && dzien.isValid() && od <= dzien && dzien <= do_;
}

// ---- the key --------------------------------------------------------------------------------

struct PodpisXmlsec::Klucz {
    EVP_PKEY *klucz = nullptr;
    X509 *certyfikat = nullptr;
    // Set only for a key on a token; Podpisz tells the two kinds of key apart by it. A key from a
    // file leaves this and the slots empty.
    PKCS11_CTX *ctx = nullptr;
    PKCS11_SLOT *sloty = nullptr;
    unsigned int liczbaSlotow = 0;

    // The order is the reverse of the opening: the key and certificate first, then the slots, then
    // the module, and last the context that the earlier steps still need. OtworzKlucz relies on
    // this at each early return, so a half-opened key is released the same way.
    ~Klucz()
    {
        EVP_PKEY_free(klucz);
        X509_free(certyfikat);
        if (ctx) {
            if (sloty)
                PKCS11_release_all_slots(ctx, sloty, liczbaSlotow);
            PKCS11_CTX_unload(ctx);
            PKCS11_CTX_free(ctx);
        }
    }
};

PodpisXmlsec::PodpisXmlsec() = default;
PodpisXmlsec::~PodpisXmlsec() = default;

// Keeps the latest description, replacing the one before. A caller that had the PIN at hand passes
// it, so that no text quoted from a library can show it.
void PodpisXmlsec::Blad(const QString &opis, const QString &pin) { m_opisBledu = BezPinu(opis, pin); }

// Opens the key that the profile names; on failure returns null with the description set. The
// checks go from the settings to the module, the card, the PIN and the certificate, so the message
// names the first obstacle.
std::unique_ptr<PodpisXmlsec::Klucz> PodpisXmlsec::OtworzKlucz(const ProfilPodpisu &profil, const QString &pin)
{
    Zbieracz z;
    auto k = std::make_unique<Klucz>();
    const auto zeSzczegolami = [&](const QString &opis) {
        const QString s = z.szczegoly();
        Blad(s.isEmpty() ? opis : opis + QStringLiteral(" (") + s + QLatin1Char(')'), pin);
    };
    if (profil.rodzaj == QLatin1String("pkcs12")) {
        QFile f(profil.plik);
        if (profil.plik.isEmpty() || !QFileInfo(profil.plik).isFile() || !f.open(QIODevice::ReadOnly)) {
            Blad(QStringLiteral("Nie znaleziono pliku z certyfikatem „%1” (profil „%2”).").arg(profil.plik, profil.nazwa), pin);
            return nullptr;
        }
        const QByteArray dane = f.readAll();
        std::unique_ptr<BIO, ZwolnijBio> bio(BIO_new_mem_buf(dane.constData(), int(dane.size())));
        std::unique_ptr<PKCS12, ZwolnijPkcs12> p12(d2i_PKCS12_bio(bio.get(), nullptr));
        if (!p12) {
            Blad(QStringLiteral("Plik „%1” nie jest plikiem certyfikatu PKCS#12 (.p12, .pfx).").arg(profil.plik), pin);
            return nullptr;
        }
        const QByteArray haslo = pin.toUtf8();
        // The password is tested on its own first, so that a wrong one gets its own message and is
        // not mistaken for a damaged file. A file without a MAC cannot be tested this way and goes
        // straight on to the parsing.
        if (PKCS12_mac_present(p12.get()) && !PKCS12_verify_mac(p12.get(), haslo.constData(), int(haslo.size()))) {
            Blad(QStringLiteral("Nieprawidłowy PIN (hasło) pliku z certyfikatem „%1”.").arg(profil.plik), pin);
            return nullptr;
        }
        STACK_OF(X509) *ca = nullptr;
        // The key and certificate become the property of `k`. The further certificates of the file
        // are not used: the signature carries only the signer's own.
        if (!PKCS12_parse(p12.get(), haslo.constData(), &k->klucz, &k->certyfikat, &ca)) {
            zeSzczegolami(QStringLiteral("Nie udało się odczytać klucza z pliku „%1”.").arg(profil.plik));
            return nullptr;
        }
        sk_X509_pop_free(ca, X509_free);
        if (!k->klucz || !k->certyfikat) {
            Blad(QStringLiteral("Plik „%1” nie zawiera klucza prywatnego z certyfikatem.").arg(profil.plik), pin);
            return nullptr;
        }
        // Counts the times a key was opened with its PIN. For a card this happens right after the
        // login, even if no usable certificate is found afterwards; a signature made in an open
        // session does not add to it.
        ++m_liczbaOtwarc;
        return k;
    }
    if (profil.rodzaj != QLatin1String("pkcs11")) {
        Blad(QStringLiteral("Profil podpisu „%1” nie wskazuje ani karty (pkcs11), ani pliku z certyfikatem (pkcs12); "
                            "popraw go w pliku podpis.ini.")
                 .arg(profil.nazwa));
        return nullptr;
    }
    if (profil.modul.isEmpty() || !QFileInfo(profil.modul).isFile()) {
        Blad(QStringLiteral("Nie udało się załadować modułu PKCS#11 „%1” (profil „%2”): nie ma takiego pliku.")
                 .arg(profil.modul, profil.nazwa));
        return nullptr;
    }
    k->ctx = PKCS11_CTX_new();
    if (!k->ctx || profil.modul.isEmpty() || PKCS11_CTX_load(k->ctx, QFile::encodeName(profil.modul).constData()) != 0) {
        // The module was not loaded, so the context is only freed. Setting it to null keeps the
        // destructor from unloading it and freeing it a second time.
        if (k->ctx) {
            PKCS11_CTX_free(k->ctx);
            k->ctx = nullptr;
        }
        zeSzczegolami(QStringLiteral("Nie udało się załadować modułu PKCS#11 „%1” (profil „%2”).").arg(profil.modul, profil.nazwa));
        return nullptr;
    }
    if (PKCS11_enumerate_slots(k->ctx, &k->sloty, &k->liczbaSlotow) != 0) {
        // After a failed listing there are no slots to give back, and the null tells the
        // destructor so.
        k->sloty = nullptr;
        zeSzczegolami(QStringLiteral("Moduł PKCS#11 „%1” nie podał listy czytników.").arg(profil.modul));
        return nullptr;
    }
    PKCS11_SLOT *slot = nullptr;
    // Takes the first slot with an initialised token, and when the profile names a token, the
    // first whose label is that name. Labels on a token are padded with spaces, which trimmed()
    // removes before the comparison.
    for (unsigned int i = 0; i < k->liczbaSlotow && !slot; ++i) {
        PKCS11_SLOT *s = &k->sloty[i];
        if (s->token && s->token->initialized
            && (profil.token.isEmpty() || QString::fromUtf8(s->token->label).trimmed() == profil.token))
            slot = s;
    }
    if (!slot) {
        Blad(profil.token.isEmpty()
                 ? QStringLiteral("Nie znaleziono karty w czytniku (moduł „%1”). Sprawdź, czy karta jest włożona.").arg(profil.modul)
                 : QStringLiteral("Nie znaleziono karty „%1” (moduł „%2”). Sprawdź, czy karta jest włożona do czytnika.")
                       .arg(profil.token, profil.modul));
        return nullptr;
    }
    // Checked before the login, so the PIN is not sent to a card that has already locked it.
    if (slot->token->userPinLocked) {
        Blad(QStringLiteral("PIN karty „%1” jest zablokowany.").arg(QString::fromUtf8(slot->token->label).trimmed()));
        return nullptr;
    }
    if (PKCS11_login(slot, 0, pin.toUtf8().constData()) != 0) {
        // Read before anything else touches the queue: zeSzczegolami empties it, and the code
        // would then be gone.
        const unsigned long kod = KodPkcs11();
        if (kod == 0xA0) // CKR_PIN_INCORRECT
            Blad(QStringLiteral("Nieprawidłowy PIN karty."), pin);
        else if (kod == 0xA4) // CKR_PIN_LOCKED
            Blad(QStringLiteral("PIN karty jest zablokowany."), pin);
        else if (kod == 0xA1 || kod == 0xA2) // CKR_PIN_INVALID, CKR_PIN_LEN_RANGE
            Blad(QStringLiteral("PIN ma niedozwoloną długość lub znaki."), pin);
        else
            zeSzczegolami(QStringLiteral("Logowanie do karty nie powiodło się."));
        return nullptr;
    }
    ++m_liczbaOtwarc;
    PKCS11_CERT *certyfikaty = nullptr;
    unsigned int ile = 0;
    // A listing that fails counts as an empty one and ends in the message that the card has no
    // usable certificate.
    if (PKCS11_enumerate_certs(slot->token, &certyfikaty, &ile) != 0)
        ile = 0;
    // The certificate with a private key, one for non-repudiation first (a
    // qualified card also keeps an authentication key).
    PKCS11_CERT *wybrany = nullptr;
    PKCS11_KEY *klucz = nullptr;
    for (unsigned int i = 0; i < ile; ++i) {
        // A certificate without a private key on the card, such as an issuer's, is passed over.
        PKCS11_KEY *kl = PKCS11_find_key(&certyfikaty[i]);
        if (!kl || !certyfikaty[i].x509)
            continue;
        const bool niezaprzeczalnosc = X509_get_key_usage(certyfikaty[i].x509) & KU_NON_REPUDIATION;
        // The first usable certificate is taken, and replaced only by one for non-repudiation when
        // it is not such itself. From authentication, signing, signing the second is chosen.
        // OpenSSL reports all usages for a certificate that does not limit them, so that one
        // counts as non-repudiation too.
        if (!wybrany || (niezaprzeczalnosc && !(X509_get_key_usage(wybrany->x509) & KU_NON_REPUDIATION))) {
            wybrany = &certyfikaty[i];
            klucz = kl;
        }
    }
    if (!wybrany) {
        Blad(QStringLiteral("Na karcie nie ma certyfikatu z kluczem prywatnym do złożenia podpisu."));
        return nullptr;
    }
    k->klucz = PKCS11_get_private_key(klucz);
    // A copy, because the listed certificates belong to the token's structures, while this one is
    // freed by Klucz on its own.
    k->certyfikat = X509_dup(wybrany->x509);
    if (!k->klucz || !k->certyfikat) {
        zeSzczegolami(QStringLiteral("Nie udało się użyć klucza prywatnego z karty."));
        return nullptr;
    }
    return k;
}

// Opens the key for a batch, so that the signatures after it need no further login. False means
// that no session is open; the description says why.
bool PodpisXmlsec::PodpisFragmentuInit(const ProfilPodpisu &profil, const QString &pin)
{
    m_opisBledu.clear();
    // The old session goes before the new key is opened, so the card is free for it, and a failed
    // opening does not leave the previous key in use.
    ZakonczSesje();
    if (!Inicjuj()) {
        Blad(QStringLiteral("Nie udało się uruchomić biblioteki podpisu (xmlsec)."));
        return false;
    }
    auto k = OtworzKlucz(profil, pin);
    if (!k)
        return false;
    m_sesja = std::move(k);
    // Stored only once the key is open. PodpisFragmentu compares it to decide whether the session
    // belongs to its caller.
    m_odciskSesji = OdciskSesji(profil, pin);
    return true;
}

void PodpisXmlsec::ZakonczSesje()
{
    m_sesja.reset();
    m_odciskSesji.clear();
}

std::optional<CertyfikatKlucza> PodpisXmlsec::CertyfikatSesji() const
{
    if (!m_sesja || !m_sesja->certyfikat)
        return std::nullopt;
    X509 *c = m_sesja->certyfikat;
    // Certificate times are in UTC and are turned into local days: an end at 23:00 UTC is already
    // the next day in Poland. Weryfikuj converts the same way, so both show the same dates.
    return CertyfikatKlucza{NazwaX509(X509_get_subject_name(c), true), CzasAsn1(X509_get0_notBefore(c)).toLocalTime().date(),
                            CzasAsn1(X509_get0_notAfter(c)).toLocalTime().date()};
}

// Signs with the open session when the profile and the PIN are the ones it was opened with.
// Otherwise it opens a key for this one signature and releases it on return, leaving the session
// as it was. Fifty reports in a session need one opening; without a session they need fifty.
std::optional<QByteArray> PodpisXmlsec::PodpisFragmentu(const ProfilPodpisu &profil, const QString &pin,
                                                        const QByteArray &xmlUtf8, const QString &idFragmentu)
{
    m_opisBledu.clear();
    if (!Inicjuj()) {
        Blad(QStringLiteral("Nie udało się uruchomić biblioteki podpisu (xmlsec)."));
        return std::nullopt;
    }
    const QByteArray odcisk = OdciskSesji(profil, pin);
    if (m_sesja && odcisk == m_odciskSesji) {
        auto wynik = Podpisz(*m_sesja, xmlUtf8, idFragmentu);
        // Podpisz does not get the PIN and so cannot hide it in its messages; that is done here,
        // after it.
        m_opisBledu = BezPinu(m_opisBledu, pin);
        return wynik;
    }
    auto k = OtworzKlucz(profil, pin);
    if (!k)
        return std::nullopt;
    auto wynik = Podpisz(*k, xmlUtf8, idFragmentu);
    m_opisBledu = BezPinu(m_opisBledu, pin);
    return wynik;
}

// Returns the signature element alone, wrapped in "Podpisz", not the signed document. The report
// is parsed into a tree of its own, so the caller's bytes stay as they are. On failure it gives
// nullopt with the description set.
std::optional<QByteArray> PodpisXmlsec::Podpisz(Klucz &klucz, const QByteArray &xmlUtf8, const QString &idFragmentu)
{
    Zbieracz z;
    // The identifier may come as a reference: "#S1" and "S1" both mean the element S1.
    QString id = idFragmentu.trimmed();
    if (id.startsWith(QLatin1Char('#')))
        id.remove(0, 1);
    if (xmlUtf8.trimmed().isEmpty()) {
        Blad(QStringLiteral("Brak XML sprawozdania do podpisania."));
        return std::nullopt;
    }
    if (id.isEmpty()) {
        Blad(QStringLiteral("Nie wskazano elementu XML sprawozdania do podpisania."));
        return std::nullopt;
    }
    Doc doc = Czytaj(xmlUtf8);
    xmlNodePtr stary = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!stary) {
        Blad(QStringLiteral("XML sprawozdania nie jest poprawnym dokumentem XML (%1).").arg(z.szczegoly()));
        return std::nullopt;
    }
    // The signature is made beside the document's element, as it stands in
    // the package that a verification reads: the report and its signature
    // side by side in "PaczkaSprawozdan".
    xmlNodePtr paczka = xmlNewDocNode(doc.get(), nullptr, x("PaczkaSprawozdan"), nullptr);
    // Setting a new root unlinks the old one without freeing it, so `stary` is still valid and can
    // be hung under the package on the next line.
    xmlDocSetRootElement(doc.get(), paczka);
    xmlAddChild(paczka, stary);

    // The same bytes go into KeyInfo and into the digest of the signed properties, so the two
    // always name the same certificate.
    const QByteArray der = Der(klucz.certyfikat);
    // A fresh identifier for each signature keeps it and its properties apart from the identifiers
    // of the report and of other signatures in one package.
    const QString idPodpisu = QStringLiteral("Podpis-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString idWlasciwosci = idPodpisu + QStringLiteral("-WlasciwosciPodpisu");
    // A clock that was set replaces the system's. The time is written in UTC, so it reads the same
    // wherever the signature is checked.
    const QDateTime czas = (m_zegar ? m_zegar() : QDateTime::currentDateTimeUtc()).toUTC();
    // A key that is not EC is signed for as RSA. Both methods use SHA-256, the digest that
    // WartoscPodpisu applies for a card.
    const QString algorytm = EVP_PKEY_base_id(klucz.klucz) == EVP_PKEY_EC
                                 ? QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#ecdsa-sha256")
                                 : QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256");
    const QString c14n = QString::fromLatin1(C14N_WYL);
    const QString sha256 = QString::fromLatin1(SHA256);
    // The first reference covers the report element, the second the signed properties, and so the
    // signing time and the certificate's digest. The empty digest and signature values are filled
    // in by xmlsec. Each arg call with several texts replaces its places in one pass, so a "%2"
    // inside an inserted value is left alone.
    const QString szablon =
        QStringLiteral("<ds:Signature xmlns:ds=\"%1\" Id=\"%2\">"
                       "<ds:SignedInfo>"
                       "<ds:CanonicalizationMethod Algorithm=\"%3\"/>"
                       "<ds:SignatureMethod Algorithm=\"%4\"/>"
                       "<ds:Reference URI=\"#%5\"><ds:Transforms>"
                       "<ds:Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
                       "<ds:Transform Algorithm=\"%3\"/></ds:Transforms>"
                       "<ds:DigestMethod Algorithm=\"%6\"/><ds:DigestValue></ds:DigestValue></ds:Reference>"
                       "<ds:Reference URI=\"#%7\" Type=\"http://uri.etsi.org/01903#SignedProperties\"><ds:Transforms>"
                       "<ds:Transform Algorithm=\"%3\"/></ds:Transforms>"
                       "<ds:DigestMethod Algorithm=\"%6\"/><ds:DigestValue></ds:DigestValue></ds:Reference>"
                       "</ds:SignedInfo>"
                       "<ds:SignatureValue></ds:SignatureValue>"
                       "<ds:KeyInfo><ds:X509Data><ds:X509Certificate>%8</ds:X509Certificate></ds:X509Data></ds:KeyInfo>"
                       "<ds:Object><xades:QualifyingProperties xmlns:xades=\"%9\" Target=\"#%2\">")
            .arg(QString::fromLatin1(NS_DS), idPodpisu, c14n, algorytm, Xml(id), sha256, idWlasciwosci,
                 QString::fromLatin1(der.toBase64()), QString::fromLatin1(NS_XADES))
        + QStringLiteral("<xades:SignedProperties Id=\"%1\"><xades:SignedSignatureProperties>"
                         "<xades:SigningTime>%2</xades:SigningTime>"
                         "<xades:SigningCertificate><xades:Cert><xades:CertDigest>"
                         "<ds:DigestMethod Algorithm=\"%3\"/><ds:DigestValue>%4</ds:DigestValue></xades:CertDigest>"
                         "<xades:IssuerSerial><ds:X509IssuerName>%5</ds:X509IssuerName>"
                         "<ds:X509SerialNumber>%6</ds:X509SerialNumber></xades:IssuerSerial>"
                         "</xades:Cert></xades:SigningCertificate>"
                         "</xades:SignedSignatureProperties></xades:SignedProperties>"
                         "</xades:QualifyingProperties></ds:Object></ds:Signature>")
              .arg(idWlasciwosci, czas.toString(Qt::ISODate), sha256,
                   QString::fromLatin1(QCryptographicHash::hash(der, QCryptographicHash::Sha256).toBase64()),
                   Xml(NazwaX509(X509_get_issuer_name(klucz.certyfikat), false)), NumerSeryjny(klucz.certyfikat));
    Doc wzor = Czytaj(szablon.toUtf8());
    if (!wzor) {
        Blad(QStringLiteral("Nie udało się przygotować podpisu (%1).").arg(z.szczegoly()));
        return std::nullopt;
    }
    // A deep copy made for the target document: the template's own tree is freed with `wzor`, and
    // the copy is freed with `doc`.
    xmlNodePtr podpis = xmlDocCopyNode(xmlDocGetRootElement(wzor.get()), doc.get(), 1);
    xmlAddChild(paczka, podpis);
    // Done only now that the signature hangs in the package: both the report's identifier and that
    // of the signed properties must be known for the two references to resolve.
    DodajId(doc.get(), paczka);
    xmlAttrPtr element = xmlGetID(doc.get(), x(id.toUtf8().constData()));
    // An identifier that leads into the signature itself is refused as well, because it would name
    // no part of the report.
    if (!element || wewnatrz(element->parent, podpis)) {
        Blad(QStringLiteral("W XML sprawozdania nie ma elementu o identyfikatorze „%1”.").arg(id));
        return std::nullopt;
    }
    // A key of a file is xmlsec's to use; a token's key signs the canonical
    // SignedInfo that xmlsec made with a key of the same kind.
    const bool zKarty = klucz.ctx != nullptr;
    // With a card this key only lets xmlsec go through the signing; the digests it fills in do not
    // depend on the key and remain in the result.
    EVP_PKEY *kluczXmlsec = zKarty ? KluczZastepczy(EVP_PKEY_base_id(klucz.klucz)) : klucz.klucz;
    std::unique_ptr<xmlSecDSigCtx, ZwolnijKontekst> ctx(xmlSecDSigCtxCreate(nullptr));
    if (!ctx || !kluczXmlsec || !(ctx->signKey = KluczXmlsec(kluczXmlsec))) {
        Blad(QStringLiteral("Nie udało się przygotować klucza do podpisu (%1).").arg(z.szczegoly()));
        return std::nullopt;
    }
    ctx->enabledReferenceUris = xmlSecTransformUriTypeSameDocument;
    // Computes the digests of both references, writes them into SignedInfo and then signs that.
    // The order is fixed: the signature value covers the digests.
    if (xmlSecDSigCtxSign(ctx.get(), podpis) < 0) {
        Blad(QStringLiteral("Złożenie podpisu nie powiodło się (%1).").arg(z.szczegoly()));
        return std::nullopt;
    }
    if (zKarty) {
        xmlNodePtr info = znajdz(podpis->children, [](xmlNodePtr n) { return jest(n, "SignedInfo", NS_DS); });
        xmlNodePtr wartosc = znajdz(podpis->children, [](xmlNodePtr n) { return jest(n, "SignatureValue", NS_DS); });
        // Taken after xmlsec has filled in the digests. The canonical form must be the one that
        // the template names as its method, or the card would sign other bytes than a verification
        // computes.
        const QByteArray kanon = info ? Kanoniczny(doc.get(), info) : QByteArray();
        const QByteArray wynikKarty = kanon.isEmpty() ? QByteArray() : WartoscPodpisu(klucz.klucz, kanon);
        if (!wartosc || wynikKarty.isEmpty()) {
            Blad(QStringLiteral("Karta nie złożyła podpisu (%1).").arg(z.szczegoly()));
            return std::nullopt;
        }
        // Replaces the value made with the substitute key by the card's; from here on the
        // signature belongs to the card's certificate.
        xmlNodeSetContent(wartosc, x(wynikKarty.toBase64().constData()));
    }
    // The signature is checked with the certificate before it is given out:
    // a key that does not match its certificate signs nothing.
    {
        std::unique_ptr<xmlSecDSigCtx, ZwolnijKontekst> kontrola(xmlSecDSigCtxCreate(nullptr));
        EVP_PKEY *publiczny = X509_get0_pubkey(klucz.certyfikat);
        // A wrong signature is not an error to xmlsec: the call then succeeds and only the status
        // tells. A negative result means that the check could not be carried out, so both are
        // tested.
        if (!kontrola || !publiczny || !(kontrola->signKey = KluczXmlsec(publiczny))
            || xmlSecDSigCtxVerify(kontrola.get(), podpis) < 0 || kontrola->status != xmlSecDSigStatusSucceeded) {
            Blad(QStringLiteral("Złożony podpis nie zgadza się z certyfikatem „%1” (%2).")
                     .arg(NazwaX509(X509_get_subject_name(klucz.certyfikat), true), z.szczegoly()));
            return std::nullopt;
        }
    }
    xmlBufferPtr bufor = xmlBufferCreate();
    // Written without indentation: added spaces inside SignedInfo would change the signed bytes.
    // The signature declares its namespaces itself, so it can stand outside the package.
    xmlNodeDump(bufor, doc.get(), podpis, 0, 0);
    QByteArray wynik = QByteArrayLiteral("<Podpisz>");
    wynik += QByteArray(reinterpret_cast<const char *>(xmlBufferContent(bufor)), xmlBufferLength(bufor));
    wynik += QByteArrayLiteral("</Podpisz>");
    xmlBufferFree(bufor);
    return wynik;
}

// ---- verification ---------------------------------------------------------------------------

WynikWeryfikacji PodpisXmlsec::Weryfikuj(const QByteArray &paczkaUtf8)
{
    WynikWeryfikacji w;
    if (!Inicjuj()) {
        w.opis = QStringLiteral("Nie udało się uruchomić biblioteki podpisu (xmlsec).");
        return w;
    }
    Zbieracz z;
    Doc doc = Czytaj(paczkaUtf8);
    if (!doc || !xmlDocGetRootElement(doc.get())) {
        w.opis = QStringLiteral("Pakiet do weryfikacji nie jest poprawnym dokumentem XML.");
        w.szczegoly = z.szczegoly();
        return w;
    }
    DodajId(doc.get(), xmlDocGetRootElement(doc.get()));
    xmlNodePtr podpis = ZnajdzPodpis(doc.get());
    if (!podpis) {
        w.opis = QStringLiteral("Pakiet nie zawiera podpisu elektronicznego.");
        return w;
    }
    // How many elements carry each identifier: a reference to one that two
    // elements carry could be checked against the one and read from the other.
    QHash<QString, int> identyfikatory;
    kazdyElementPodpisu(xmlDocGetRootElement(doc.get()), [&](xmlNodePtr e) {
        // A set, so that an element carrying the same value as both "Id" and "ID" counts once. Two
        // elements with the value "A" give 2, and a reference to "#A" is then refused.
        QSet<QString> wlasne;
        for (const char *n : {"Id", "ID", "id"})
            if (xmlHasProp(e, x(n)))
                wlasne.insert(atrybut(e, n));
        for (const QString &v : std::as_const(wlasne))
            ++identyfikatory[v];
    });
    CertyfikatyPodpisu certyfikaty = CzytajCertyfikaty(podpis);
    X509 *cert = certyfikaty.podpisujacego;
    if (!cert) {
        w.opis = QStringLiteral("Podpis nie zawiera certyfikatu osoby podpisującej.");
        return w;
    }
    w.wlasciciel = NazwaX509(X509_get_subject_name(cert), true);
    const QDateTime od = CzasAsn1(X509_get0_notBefore(cert)).toLocalTime();
    const QDateTime do_ = CzasAsn1(X509_get0_notAfter(cert)).toLocalTime();
    w.waznyOd = od.date();
    w.waznyDo = do_.date();

    // From here on a fault is noted and the work goes on, so one result can name a changed report,
    // an outdated certificate and an unknown issuer together.
    QStringList bledy, szczegoly;
    // The signature itself: digests and signature value with the certificate's key.
    std::unique_ptr<xmlSecDSigCtx, ZwolnijKontekst> ctx(xmlSecDSigCtxCreate(nullptr));
    EVP_PKEY *publiczny = X509_get0_pubkey(cert);
    if (!ctx || !publiczny || !(ctx->signKey = KluczXmlsec(publiczny))) {
        bledy << QStringLiteral("Nie udało się odczytać klucza publicznego z certyfikatu podpisu.");
        szczegoly << z.szczegoly();
    } else {
        DopuscPrzeksztalcenia(ctx.get());
        // A negative result means the signature could not be processed, which includes a method
        // left out by DopuscPrzeksztalcenia. A signature that was processed but does not match is
        // told by the status.
        if (xmlSecDSigCtxVerify(ctx.get(), podpis) < 0) {
            bledy << QStringLiteral("Podpisu nie udało się sprawdzić: jego zapis jest uszkodzony albo używa metody, której "
                                    "program nie obsługuje.");
            szczegoly << z.szczegoly();
        } else if (ctx->status != xmlSecDSigStatusSucceeded)
            bledy << QStringLiteral("Podpis jest nieprawidłowy: podpisane dane zostały zmienione po złożeniu podpisu "
                                    "albo podpis nie pasuje do certyfikatu.");
    }
    // What it covers: the report element beside it, and the signed properties
    // (signing time and certificate) when the signature has them.
    xmlNodePtr wlasciwosci = znajdz(podpis->children, [](xmlNodePtr n) { return jestXades(n, "SignedProperties"); });
    bool sprawozdanie = false, objeteWlasciwosci = false;
    QStringList niejednoznaczne;
    if (xmlNodePtr info = znajdz(podpis->children, [](xmlNodePtr n) { return jest(n, "SignedInfo", NS_DS); }))
        for (xmlNodePtr r = info->children; r; r = r->next) {
            if (!jest(r, "Reference", NS_DS))
                continue;
            const QString uri = atrybut(r, "URI");
            // An empty URI means the whole document, so the report is covered, but there is no
            // single element to name in the result.
            if (uri.isEmpty()) {
                sprawozdanie = true;
                continue;
            }
            if (!uri.startsWith(QLatin1Char('#')))
                continue;
            if (identyfikatory.value(uri.mid(1)) > 1) {
                niejednoznaczne << uri.mid(1);
                continue;
            }
            xmlAttrPtr a = xmlGetID(doc.get(), x(uri.mid(1).toUtf8().constData()));
            xmlNodePtr cel = a ? a->parent : nullptr;
            if (!cel)
                continue;
            // The properties lie inside the signature, so they are recognised first. Another
            // target inside the signature counts for nothing; one outside it is taken as the
            // report, and the last such target gives the name shown.
            if (wlasciwosci && cel == wlasciwosci) {
                objeteWlasciwosci = true;
            } else if (!wewnatrz(cel, podpis)) {
                sprawozdanie = true;
                w.sprawozdanie = QStringLiteral("%1 „%2”").arg(QString::fromUtf8(reinterpret_cast<const char *>(cel->name)), uri.mid(1));
            }
        }
    if (!niejednoznaczne.isEmpty()) {
        bledy << QStringLiteral("Identyfikator „%1” podpisanego elementu występuje w pakiecie więcej niż raz: nie wiadomo, "
                                "co podpisano.").arg(niejednoznaczne.join(QStringLiteral("”, „")));
        // The name may have come from another reference that was clear; with one in doubt, none is
        // shown.
        w.sprawozdanie.clear();
    } else if (bledy.isEmpty() && !sprawozdanie) {
        bledy << QStringLiteral("Podpis nie obejmuje sprawozdania.");
    }
    // This check and the next add a message only when no earlier fault was found, so a signature
    // that already failed is not given further reasons that may just follow from the first.
    if (bledy.isEmpty() && wlasciwosci && !objeteWlasciwosci)
        bledy << QStringLiteral("Właściwości podpisu (czas złożenia, certyfikat) nie są objęte podpisem.");
    if (bledy.isEmpty() && !certyfikaty.zgodny)
        bledy << QStringLiteral("Certyfikat dołączony do podpisu nie jest certyfikatem wskazanym w podpisanych "
                                "właściwościach.");
    // Settled before the checks of dates and issuer add their faults to the same list; those two
    // have flags of their own in the result.
    w.podpisPoprawny = bledy.isEmpty();

    // The stated time is used only when the signature covers it, since otherwise it could have
    // been changed afterwards; without it, today's date is used below.
    if (wlasciwosci && objeteWlasciwosci)
        if (xmlNodePtr t = znajdz(wlasciwosci->children, [](xmlNodePtr n) { return jestXades(n, "SigningTime"); })) {
            const QString tekst = tekstWezla(t).trimmed();
            w.czasPodpisu = QDateTime::fromString(tekst, Qt::ISODateWithMs);
            if (!w.czasPodpisu.isValid())
                w.czasPodpisu = QDateTime::fromString(tekst, Qt::ISODate);
        }
    // The certificate on the signing day (today when the signature does not
    // say when it was made), both its first and its last day whole.
    const QDate dzien = (w.czasPodpisu.isValid() ? w.czasPodpisu.toLocalTime() : QDateTime::currentDateTime()).date();
    w.certyfikatWazny = CertyfikatWaznyWDniu(w.waznyOd, w.waznyDo, dzien);
    if (!w.certyfikatWazny)
        bledy << (dzien < w.waznyOd ? QStringLiteral("Certyfikat jeszcze nieważny w dniu podpisu %1 (ważny od %2 do %3).")
                                    : QStringLiteral("Certyfikat już nieważny w dniu podpisu %1 (ważny od %2 do %3)."))
                     .arg(dzien.toString(QStringLiteral("yyyy-MM-dd")), w.waznyOd.toString(QStringLiteral("yyyy-MM-dd")),
                          w.waznyDo.toString(QStringLiteral("yyyy-MM-dd")));

    // The chain to a trusted certificate of the workstation.
    std::unique_ptr<X509_STORE, ZwolnijStore> store(X509_STORE_new());
    // With no trusted certificate there is nothing to build a chain to, so the chain check is
    // skipped and only the reason is noted.
    const int zaufanych = WczytajZaufane(store.get(), m_folderZaufanych);
    if (zaufanych == 0) {
        bledy << (m_folderZaufanych.isEmpty()
                      ? QStringLiteral("Nie wskazano folderu zaufanych certyfikatów (plik podpis.ini, sekcja „Podpis”, klucz „Zaufane”).")
                      : QStringLiteral("W folderze zaufanych certyfikatów „%1” nie ma żadnego certyfikatu.").arg(m_folderZaufanych));
    } else {
        std::unique_ptr<STACK_OF(X509), ZwolnijStos> posrednie(sk_X509_new_null());
        // The other certificates of the signature only help to link the signer to an issuer; trust
        // comes from the store alone. Each gets a further reference, because the stack and
        // `certyfikaty` both release it.
        for (const Certyfikat &c : certyfikaty.wszystkie)
            if (c.get() != cert && X509_up_ref(c.get()) == 1)
                sk_X509_push(posrednie.get(), c.get());
        std::unique_ptr<X509_STORE_CTX, ZwolnijStoreCtx> sctx(X509_STORE_CTX_new());
        QDate dzienLancucha = dzien;
        if (sctx && X509_STORE_CTX_init(sctx.get(), store.get(), cert, posrednie.get()) == 1) {
            // The context keeps just the address, so the date has to outlive the verification.
            // ZweryfikujCzas reads it back from there.
            X509_STORE_CTX_set_app_data(sctx.get(), &dzienLancucha);
            const QDateTime czasLancucha = w.czasPodpisu.isValid() ? w.czasPodpisu : QDateTime::currentDateTimeUtc();
            // The chain is judged at the moment of signing, not now, so a signature does not lose
            // its issuer when a certificate above it expires later.
            X509_VERIFY_PARAM_set_time(X509_STORE_CTX_get0_param(sctx.get()), time_t(czasLancucha.toSecsSinceEpoch()));
            X509_STORE_CTX_set_verify_cb(sctx.get(), ZweryfikujCzas);
            w.lancuchZaufany = X509_verify_cert(sctx.get()) == 1;
            if (!w.lancuchZaufany) {
                bledy << QStringLiteral("Certyfikat podpisu nie pochodzi od zaufanego wystawcy.");
                szczegoly << QStringLiteral("OpenSSL: ")
                                 + QString::fromUtf8(X509_verify_cert_error_string(X509_STORE_CTX_get_error(sctx.get())));
            }
        } else {
            bledy << QStringLiteral("Nie udało się sprawdzić wystawcy certyfikatu podpisu.");
        }
    }
    ERR_clear_error();
    w.opis = bledy.join(QLatin1Char('\n'));
    // A step that gathered no library messages adds an empty text, which would leave a stray
    // separator in the joined details.
    szczegoly.removeAll(QString());
    w.szczegoly = szczegoly.join(QStringLiteral("; "));
    return w;
}

// Reads out the signer's certificate without checking the signature. The result is empty when the
// text is not XML, holds no signature or carries no readable certificate.
QByteArray PodpisXmlsec::CertyfikatPodpisu(const QByteArray &podpisUtf8)
{
    if (!Inicjuj())
        return {};
    Zbieracz z;
    Doc doc = Czytaj(podpisUtf8);
    if (!doc)
        return {};
    xmlNodePtr podpis = ZnajdzPodpis(doc.get());
    if (!podpis)
        return {};
    const CertyfikatyPodpisu c = CzytajCertyfikaty(podpis);
    return c.podpisujacego ? Der(c.podpisujacego) : QByteArray();
}

} // namespace podpis
