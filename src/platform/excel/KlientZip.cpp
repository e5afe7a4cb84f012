// The calls of libzip the program makes, each handing on to the library,
// which is loaded at the first of them, not at the program's start: libzip
// brings OpenSSL's crypto library with it, and a program that writes or reads
// no archive, workbook or package needs neither. Every call of libzip the
// program (and its tests) make is here; nothing is linked to libzip.
#include "platform/base/Errors.h"
#include "platform/base/BibliotekaDzielona.h"

#include <dlfcn.h>
#include <zip.h>

#include <QString>
#include <mutex>

namespace {

// Gives every caller the same handle, loading the library at the first call. Null is turned into
// an EAbstractError here, so funkcja can pass the result to dlsym without a check of its own.
void *biblioteka()
{
    // Static, so that the lambda can use them without a capture and the text of a failed load is
    // still there for later calls.
    static void *b = nullptr;
    static QString blad;
    static std::once_flag raz;
    // Threads that arrive together wait here for one load. The flag is spent also when Wczytaj
    // returns null, so such a failure is not tried again: each later call throws with the same
    // text.
    std::call_once(raz, [] {
        b = biblioteki::Wczytaj({"libzip.so.4", "libzip.so"}, QStringLiteral("archiwów ZIP (libzip)"), blad);
    });
    if (!b)
        throw EAbstractError(blad);
    return b;
}

// The library's function of that name, looked up once by each caller below;
// the library stays loaded for the rest of the program.
template <typename F>
F funkcja(const char *nazwa)
{
    // The search goes through the library's handle, so it finds libzip's own function. The
    // wrappers below bear the same names in this program, and one that found itself would call
    // itself without end.
    void *f = ::dlsym(biblioteka(), nazwa);
    // A library that loads but lacks a function fails only when that function is first wanted,
    // with its name in the message; the other calls go on working.
    if (!f)
        throw EAbstractError(QStringLiteral("Biblioteka archiwów ZIP (libzip) nie ma funkcji %1.").arg(QLatin1String(nazwa)));
    // dlsym gives an untyped pointer. F is taken by decltype from the declaration in zip.h, so the
    // signature is the header's and is not typed again by hand.
    return reinterpret_cast<F>(f);
}

} // namespace

extern "C" {

// The pattern of all the wrappers: the name, C linkage and parameters match zip.h, so the
// program's calls link to these definitions. A new libzip call needs a wrapper of its own here.
// The name in quotes must agree with the one in decltype, because the compiler cannot compare
// them.
int zip_close(zip_t *_Nonnull a0)
{
    // The lookup runs when control first passes here, and the language lets one thread do it while
    // others wait. If funkcja throws, f stays uninitialised and the next call looks again. The
    // operand of decltype is not evaluated, so it makes no link-time reference.
    static const auto f = funkcja<decltype(&::zip_close)>("zip_close");
    return f(a0);
}

// Ends the archive without writing its changes. The handle is gone afterwards, so any error text
// must be fetched before.
void zip_discard(zip_t *_Nonnull a0)
{
    static const auto f = funkcja<decltype(&::zip_discard)>("zip_discard");
    f(a0);
}

int zip_error_code_zip(const zip_error_t *_Nonnull a0)
{
    static const auto f = funkcja<decltype(&::zip_error_code_zip)>("zip_error_code_zip");
    return f(a0);
}

void zip_error_fini(zip_error_t *_Nonnull a0)
{
    static const auto f = funkcja<decltype(&::zip_error_fini)>("zip_error_fini");
    f(a0);
}

void zip_error_init(zip_error_t *_Nonnull a0)
{
    static const auto f = funkcja<decltype(&::zip_error_init)>("zip_error_init");
    f(a0);
}

void zip_error_set(zip_error_t *_Nullable a0, int a1, int a2)
{
    static const auto f = funkcja<decltype(&::zip_error_set)>("zip_error_set");
    f(a0, a1, a2);
}

zip_int64_t zip_error_to_data(const zip_error_t *_Nonnull a0, void *_Nonnull a1, zip_uint64_t a2)
{
    static const auto f = funkcja<decltype(&::zip_error_to_data)>("zip_error_to_data");
    return f(a0, a1, a2);
}

int zip_fclose(zip_file_t *_Nonnull a0)
{
    static const auto f = funkcja<decltype(&::zip_fclose)>("zip_fclose");
    return f(a0);
}

// On success the archive takes over the source a2. On a negative result the source stays with the
// caller, who must free it.
zip_int64_t zip_file_add(zip_t *_Nonnull a0, const char *_Nonnull a1, zip_source_t *_Nonnull a2, zip_flags_t a3)
{
    static const auto f = funkcja<decltype(&::zip_file_add)>("zip_file_add");
    return f(a0, a1, a2, a3);
}

zip_error_t *_Nonnull zip_file_get_error(zip_file_t *_Nonnull a0)
{
    static const auto f = funkcja<decltype(&::zip_file_get_error)>("zip_file_get_error");
    return f(a0);
}

int zip_file_set_encryption(zip_t *_Nonnull a0, zip_uint64_t a1, zip_uint16_t a2, const char *_Nullable a3)
{
    static const auto f = funkcja<decltype(&::zip_file_set_encryption)>("zip_file_set_encryption");
    return f(a0, a1, a2, a3);
}

int zip_file_set_external_attributes(zip_t *_Nonnull a0, zip_uint64_t a1, zip_flags_t a2, zip_uint8_t a3, zip_uint32_t a4)
{
    static const auto f = funkcja<decltype(&::zip_file_set_external_attributes)>("zip_file_set_external_attributes");
    return f(a0, a1, a2, a3, a4);
}

const char *_Nonnull zip_file_strerror(zip_file_t *_Nonnull a0)
{
    static const auto f = funkcja<decltype(&::zip_file_strerror)>("zip_file_strerror");
    return f(a0);
}

zip_file_t *_Nullable zip_fopen(zip_t *_Nonnull a0, const char *_Nonnull a1, zip_flags_t a2)
{
    static const auto f = funkcja<decltype(&::zip_fopen)>("zip_fopen");
    return f(a0, a1, a2);
}

zip_file_t *_Nullable zip_fopen_index(zip_t *_Nonnull a0, zip_uint64_t a1, zip_flags_t a2)
{
    static const auto f = funkcja<decltype(&::zip_fopen_index)>("zip_fopen_index");
    return f(a0, a1, a2);
}

// Gives the number of bytes read, 0 at the end and a negative value on an error, so a read loop
// that stops must tell the last two apart.
zip_int64_t zip_fread(zip_file_t *_Nonnull a0, void *_Nonnull a1, zip_uint64_t a2)
{
    static const auto f = funkcja<decltype(&::zip_fread)>("zip_fread");
    return f(a0, a1, a2);
}

zip_error_t *_Nonnull zip_get_error(zip_t *_Nonnull a0)
{
    static const auto f = funkcja<decltype(&::zip_get_error)>("zip_get_error");
    return f(a0);
}

// The name belongs to the archive and must be copied if it is needed after the archive is closed.
const char *_Nullable zip_get_name(zip_t *_Nonnull a0, zip_uint64_t a1, zip_flags_t a2)
{
    static const auto f = funkcja<decltype(&::zip_get_name)>("zip_get_name");
    return f(a0, a1, a2);
}

zip_int64_t zip_get_num_entries(zip_t *_Nonnull a0, zip_flags_t a1)
{
    static const auto f = funkcja<decltype(&::zip_get_num_entries)>("zip_get_num_entries");
    return f(a0, a1);
}

// When this is the first libzip call, a library that cannot be loaded shows as an EAbstractError
// thrown from here, not as a null result with a code in a2.
zip_t *_Nullable zip_open(const char *_Nonnull a0, int a1, int *_Nullable a2)
{
    static const auto f = funkcja<decltype(&::zip_open)>("zip_open");
    return f(a0, a1, a2);
}

// a3 is the state handed to the callback a1, and a2 is the function that releases it.
int zip_register_cancel_callback_with_state(zip_t *_Nonnull a0, zip_cancel_callback _Nullable a1,
                                            void (*_Nullable a2)(void *_Nullable), void *_Nullable a3)
{
    static const auto f = funkcja<decltype(&::zip_register_cancel_callback_with_state)>("zip_register_cancel_callback_with_state");
    return f(a0, a1, a2, a3);
}

int zip_register_progress_callback_with_state(zip_t *_Nonnull a0, double a1, zip_progress_callback _Nullable a2,
                                              void (*_Nullable a3)(void *_Nullable), void *_Nullable a4)
{
    static const auto f =
        funkcja<decltype(&::zip_register_progress_callback_with_state)>("zip_register_progress_callback_with_state");
    return f(a0, a1, a2, a3, a4);
}

int zip_set_default_password(zip_t *_Nonnull a0, const char *_Nullable a1)
{
    static const auto f = funkcja<decltype(&::zip_set_default_password)>("zip_set_default_password");
    return f(a0, a1);
}

int zip_set_file_compression(zip_t *_Nonnull a0, zip_uint64_t a1, zip_int32_t a2, zip_uint32_t a3)
{
    static const auto f = funkcja<decltype(&::zip_set_file_compression)>("zip_set_file_compression");
    return f(a0, a1, a2, a3);
}

// With a3 equal to 0 the buffer stays the caller's, who must keep it unchanged until the archive
// is closed.
zip_source_t *_Nullable zip_source_buffer(zip_t *_Nonnull a0, const void *_Nullable a1, zip_uint64_t a2, int a3)
{
    static const auto f = funkcja<decltype(&::zip_source_buffer)>("zip_source_buffer");
    return f(a0, a1, a2, a3);
}

zip_source_t *_Nullable zip_source_file(zip_t *_Nonnull a0, const char *_Nonnull a1, zip_uint64_t a2, zip_int64_t a3)
{
    static const auto f = funkcja<decltype(&::zip_source_file)>("zip_source_file");
    return f(a0, a1, a2, a3);
}

// Only for a source that no archive has taken over, such as one that zip_file_add refused.
void zip_source_free(zip_source_t *_Nullable a0)
{
    static const auto f = funkcja<decltype(&::zip_source_free)>("zip_source_free");
    f(a0);
}

zip_source_t *_Nullable zip_source_function(zip_t *_Nonnull a0, zip_source_callback _Nonnull a1, void *_Nullable a2)
{
    static const auto f = funkcja<decltype(&::zip_source_function)>("zip_source_function");
    return f(a0, a1, a2);
}

// The fields of a3 count only where its valid bits say so; callers test the bit before they use a
// field.
int zip_stat_index(zip_t *_Nonnull a0, zip_uint64_t a1, zip_flags_t a2, zip_stat_t *_Nonnull a3)
{
    static const auto f = funkcja<decltype(&::zip_stat_index)>("zip_stat_index");
    return f(a0, a1, a2, a3);
}

void zip_stat_init(zip_stat_t *_Nonnull a0)
{
    static const auto f = funkcja<decltype(&::zip_stat_init)>("zip_stat_init");
    f(a0);
}

// The text belongs to the archive, so it must be copied before zip_discard.
const char *_Nonnull zip_strerror(zip_t *_Nonnull a0)
{
    static const auto f = funkcja<decltype(&::zip_strerror)>("zip_strerror");
    return f(a0);
}

} // extern "C"
